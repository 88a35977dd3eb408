// Every form of the sample words in the compiled sample tables of the
// installation (data/morphology), cell by cell.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mt/engine/dictionary/features/infl_feature_services.h"
#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/morph_fixture.h"

namespace MTBase {
namespace {

// One word with every cell expected of it. The position in columns and forms stands for the
// category: index 0 is category 1. The two vectors must have the same length, because the test
// loops over columns and indexes forms without a bounds check. The members are filled in order by
// aggregate initialization, so a new member belongs at the end, with a default, or every row has
// to change.
struct SampleWord {
    // Selects the table the word is tried against. The test visits 1000 to 1005, so a row with
    // another number would be passed over without a failure.
    int32_t language;
    // Given in a single-byte encoding, with letters outside ASCII written as hex escapes, such as
    // \xFC for the u with two dots in the German word for door. UTF-8 text here would give two
    // bytes for that letter and would not match.
    const char* headword;
    // The same numbers serve all six languages. Among the rows, house has 1, walk 3, tall 4, fast
    // 5, the German article der 9 and the pronoun I 14.
    uint8_t pos;
    // Numbered separately for each language and part of speech: house and walk both have 1, yet
    // belong to different patterns. Words that inflect alike share a code, as walk and want do.
    // One headword may also appear under two codes: the German verb with codes 115 and 171 is
    // listed once with ss spellings and once with sharp s. The test also requires the code not to
    // exceed the table's highest one for the part of speech, so volere with 188 needs at least 188
    // Italian verb codes.
    uint8_t code;
    // How many columns to ask for in each category, counted from 1. The width can differ within
    // one word: machen has 3 in its first category, for the infinitive and the two participles,
    // and 6 in the others. Categories after the end of the list are not asked for, so a short list
    // says nothing about them.
    std::vector<int> columns;        // per category
    // Each string holds the cells of one category in column order, with exactly one space between
    // them, because the test compares the joined line as a whole. The number of entries must equal
    // the matching number in columns. A dash keeps the place of a cell without a form: in "fast
    // faster fastest -" the fourth column yields nothing. Other marks are literal, so the @ in
    // "@be" is part of what the generator must return.
    std::vector<std::string> forms;  // per category: the columns' forms, "-" for none
    // Passed unchanged to the generator. Among the rows only anfangen sets it, to 0x40; the others
    // rely on the default or write 0 to reach the next member.
    uint32_t attrs = 0;
    // Also passed unchanged to the generator. Only Bahnhof sets it, and it must spell out a 0 for
    // attrs first because the initializers go by position.
    const char* attrNames = "";
};

// The rows may stand in any order, since the test picks them by language; French and Italian ones
// are in fact mixed. Some strings are cut into adjacent literals for a reason: a hex escape in C++
// takes every hex digit that follows, so in the plural of Bahnhof the letters f and e after \xF6
// would be swallowed into the escape. Ending the literal there stops it, and the compiler joins
// the pieces again. Do this whenever a letter from a to f or a digit follows an escape.
const SampleWord kWords[] = {
    {1000, "house", 1, 1, {4}, {"house houses house's houses'"}},
    {1000, "city", 1, 2, {4}, {"city cities city's cities'"}},
    {1000, "box", 1, 3, {4}, {"box boxes box's boxes'"}},
    {1000, "man", 1, 4, {4}, {"man men man's men's"}},
    {1000, "walk", 3, 1, {5}, {"walk walks walked walked walking"}},
    {1000, "want", 3, 1, {5}, {"want wants wanted wanted wanting"}},
    {1000, "like", 3, 2, {5}, {"like likes liked liked liking"}},
    {1000, "stop", 3, 3, {5}, {"stop stops stopped stopped stopping"}},
    {1000, "do", 3, 17, {5}, {"do does did done doing"}},
    {1000, "be", 3, 32, {5}, {"be @be @was been being"}},
    {1000, "have", 3, 43, {5}, {"have has had had having"}},
    {1000, "tall", 4, 1, {3}, {"tall taller tallest"}},
    {1000, "hot", 4, 2, {3}, {"hot hotter hottest"}},
    {1000, "happy", 4, 3, {3}, {"happy happier happiest"}},
    {1000, "good", 4, 4, {3}, {"good better best"}},
    {1000, "fast", 5, 1, {4}, {"fast faster fastest -"}},
    {1000, "I", 14, 1, {4}, {"I me mine myself"}},
    {1000, "he", 14, 2, {4}, {"he him his himself"}},
    {1002,
     "Haus",
     1,
     1,
     {6, 6, 6, 6, 6, 6},
     {"- - - - - -", "- - - - - -", "- - - - - -", "- - - - - -", "Haus Haus Haus Hauses - Hause",
      "H\xE4user H\xE4user H\xE4usern H\xE4user - -"}},
    {1002,
     "T\xFCr",
     1,
     2,
     {6, 6, 6, 6, 6, 6},
     {"- - - - - -", "- - - - - -", "T\xFCr T\xFCr T\xFCr T\xFCr - -",
      "T\xFCren T\xFCren T\xFCren T\xFCren - -", "- - - - - -", "- - - - - -"}},
    {1002,
     "machen",
     3,
     1,
     {3, 6, 6, 6, 6, 6, 6, 6},
     {"machen gemacht machend", "mache machst macht machen macht machen",
      "mache machest mache machen machet machen", "machte machtest machte machten machtet machten",
      "machte machtest machte machten machtet machten", "- mache - machen macht machen",
      "gemachte gemachten gemachten gemachten gemachte gemachten",
      "machende machenden machenden machenden machende machenden"}},
    {1002,
     "Bahnhof",
     1,
     3,
     {6, 6},
     {"Bahnhof Bahnhof Bahnhof Bahnhofes - Bahnhofe",
      "Bahnh\xF6"
      "fe Bahnh\xF6"
      "fe Bahnh\xF6"
      "fen Bahnh\xF6"
      "fe - -"},
     0,
     "+GerNounPl=3"},
    {1002,
     "klein",
     4,
     1,
     {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
     {"kleine kleinen kleinen kleinen klein",
      "kleine kleine kleinen kleinen klein",
      "kleine kleine kleinen kleinen klein",
      "kleinen kleinen kleinen kleinen klein",
      "kleiner kleinen kleinem kleinen klein",
      "kleine kleine kleiner kleiner klein",
      "kleines kleines kleinem kleinen klein",
      "kleine kleine kleinen kleiner klein",
      "kleinere kleineren kleineren kleineren kleiner",
      "kleinere kleinere kleineren kleineren kleiner",
      "kleinere kleinere kleineren kleineren kleiner",
      "kleineren kleineren kleineren kleineren kleiner",
      "kleinerer kleineren kleinerem kleineren kleiner",
      "kleinere kleinere kleinerer kleinerer kleiner",
      "kleineres kleineres kleinerem kleineren kleiner",
      "kleinere kleinere kleineren kleinerer kleiner",
      "kleinste kleinsten kleinsten kleinsten kleinst",
      "kleinste kleinste kleinsten kleinsten kleinst",
      "kleinste kleinste kleinsten kleinsten kleinst",
      "kleinsten kleinsten kleinsten kleinsten kleinst"}},
    {1002,
     "Garten",
     1,
     11,
     {6, 6},
     {"Garten Garten Garten Gartens - -", "G\xE4rten G\xE4rten G\xE4rten G\xE4rten - -"}},
    {1002,
     "werden",
     3,
     159,
     {3, 6, 6, 6, 6, 6},
     {"werden geworden werdend", "werde wirst wird werden werdet werden",
      "werde werdest werde werden werdet werden",
      "w\xFCrde w\xFCrdest w\xFCrde w\xFCrden w\xFCrdet w\xFCrden",
      "wurde wurdest wurde wurden wurdet wurden", "- werde - werden werdet werden"}},
    {1002,
     "k\xF6nnen",
     3,
     100,
     {3, 6, 6, 6, 6, 6},
     {"k\xF6nnen gekonnt k\xF6nnend", "kann kannst kann k\xF6nnen k\xF6nnt k\xF6nnen",
      "k\xF6nne k\xF6nnest k\xF6nne k\xF6nnen k\xF6nnet k\xF6nnen",
      "k\xF6nnte k\xF6nntest k\xF6nnte k\xF6nnten k\xF6nntet k\xF6nnten",
      "konnte konntest konnte konnten konntet konnten", "- - - - - -"}},
    {1002,
     "m\xFCssen",
     3,
     115,
     {3, 6, 6, 6, 6, 6},
     {"m\xFCssen gemusst m\xFCssend", "muss musst muss m\xFCssen m\xFCsst m\xFCssen",
      "m\xFCsse m\xFCssest m\xFCsse m\xFCssen m\xFCsset m\xFCssen",
      "m\xFCsste m\xFCsstest m\xFCsste m\xFCssten m\xFCsstet m\xFCssten",
      "musste musstest musste mussten musstet mussten", "- - - - - -"}},
    {1002,
     "m\xFCssen",
     3,
     171,
     {3, 6, 6, 6, 6, 6},
     {"m\xFCssen gemu\xDFt m\xFCssend", "mu\xDF mu\xDFt mu\xDF m\xFCssen m\xFC\xDFt m\xFCssen",
      "m\xFCsse m\xFCssest m\xFCsse m\xFCssen m\xFCsset m\xFCssen",
      "m\xFC\xDFte m\xFC\xDFtest m\xFC\xDFte m\xFC\xDFten m\xFC\xDFtet m\xFC\xDFten",
      "mu\xDFte mu\xDFtest mu\xDFte mu\xDFten mu\xDFtet mu\xDFten", "- - - - - -"}},
    {1002,
     "sollen",
     3,
     145,
     {3, 6, 6, 6, 6, 6},
     {"sollen gesollt sollend", "soll sollst soll sollen sollt sollen",
      "solle sollest solle sollen sollet sollen", "sollte solltest sollte sollten solltet sollten",
      "sollte solltest sollte sollten solltet sollten", "- - - - - -"}},
    {1002,
     "wollen",
     3,
     162,
     {3, 6, 6, 6, 6, 6},
     {"wollen gewollt wollend", "will willst will wollen wollt wollen",
      "wolle wollest wolle wollen wollet wollen", "wollte wolltest wollte wollten wolltet wollten",
      "wollte wolltest wollte wollten wolltet wollten", "- - - - - -"}},
    {1002,
     "m\xF6gen",
     3,
     114,
     {3, 6, 6, 6, 6, 6},
     {"m\xF6gen gemocht m\xF6gend", "mag magst mag m\xF6gen m\xF6gt m\xF6gen",
      "m\xF6ge m\xF6gest m\xF6ge m\xF6gen m\xF6get m\xF6gen",
      "m\xF6"
      "chte m\xF6"
      "chtest m\xF6"
      "chte m\xF6"
      "chten m\xF6"
      "chtet m\xF6"
      "chten",
      "mochte mochtest mochte mochten mochtet mochten", "- - - - - -"}},
    {1002,
     "d\xFCrfen",
     3,
     69,
     {3, 6, 6, 6, 6, 6},
     {"d\xFCrfen gedurft d\xFCrfend", "darf darfst darf d\xFCrfen d\xFCrft d\xFCrfen",
      "d\xFCrfe d\xFCrfest d\xFCrfe d\xFCrfen d\xFCrfet d\xFCrfen",
      "d\xFCrfte d\xFCrftest d\xFCrfte d\xFCrften d\xFCrftet d\xFCrften",
      "durfte durftest durfte durften durftet durften", "- - - - - -"}},
    {1002, "gern", 5, 1, {3}, {"gern lieber liebsten"}},
    {1002,
     "der",
     9,
     1,
     {4, 4, 4, 4},
     {"der den dem des", "die die der der", "das das dem des", "die die den der"}},
    {1002, "ich", 14, 1, {4}, {"ich mich mir meiner"}},
    {1002,
     "dunkel",
     4,
     2,
     {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
     {"dunkle dunklen dunklen dunklen dunkel",
      "dunkle dunkle dunklen dunklen dunkel",
      "dunkle dunkle dunklen dunklen dunkel",
      "dunklen dunklen dunklen dunklen dunkel",
      "dunkler dunklen dunklem dunklen dunkel",
      "dunkle dunkle dunkler dunkler dunkel",
      "dunkles dunkles dunklem dunklen dunkel",
      "dunkle dunkle dunklen dunkler dunkel",
      "dunklere dunkleren dunkleren dunkleren dunkler",
      "dunklere dunklere dunkleren dunkleren dunkler",
      "dunklere dunklere dunkleren dunkleren dunkler",
      "dunkleren dunkleren dunkleren dunkleren dunkler",
      "dunklerer dunkleren dunklerem dunkleren dunkler",
      "dunklere dunklere dunklerer dunklerer dunkler",
      "dunkleres dunkleres dunklerem dunkleren dunkler",
      "dunklere dunklere dunkleren dunklerer dunkler",
      "dunkelste dunkelsten dunkelsten dunkelsten dunkelst",
      "dunkelste dunkelste dunkelsten dunkelsten dunkelst",
      "dunkelste dunkelste dunkelsten dunkelsten dunkelst",
      "dunkelsten dunkelsten dunkelsten dunkelsten dunkelst"}},
    {1002,
     "bestellen",
     3,
     1,
     {3, 6, 6, 6, 6, 6, 6, 6},
     {"bestellen bestellt bestellend", "bestelle bestellst bestellt bestellen bestellt bestellen",
      "bestelle bestellest bestelle bestellen bestellet bestellen",
      "bestellte bestelltest bestellte bestellten bestelltet bestellten",
      "bestellte bestelltest bestellte bestellten bestelltet bestellten",
      "- bestelle - bestellen bestellt bestellen",
      "bestellte bestellten bestellten bestellten bestellte bestellten",
      "bestellende bestellenden bestellenden bestellenden bestellende bestellenden"}},
    {1002,
     "studieren",
     3,
     1,
     {3, 6, 6, 6, 6, 6, 6, 6},
     {"studieren studiert studierend", "studiere studierst studiert studieren studiert studieren",
      "studiere studierest studiere studieren studieret studieren",
      "studierte studiertest studierte studierten studiertet studierten",
      "studierte studiertest studierte studierten studiertet studierten",
      "- studiere - studieren studiert studieren",
      "studierte studierten studierten studierten studierte studierten",
      "studierende studierenden studierenden studierenden studierende studierenden"}},
    {1002,
     "anfangen",
     3,
     3,
     {3, 6, 6, 6, 6, 6, 6, 6},
     {"anfangen angefangen anfangend", "anfange anf\xE4ngst anf\xE4ngt anfangen anfangt anfangen",
      "anfange anfangest anfange anfangen anfanget anfangen",
      "anfinge anfingest anfinge anfingen anfinget anfingen",
      "anfing anfingst anfing anfingen anfingt anfingen", "- anfang - anfangen anfangt anfangen",
      "- - - - - -", "- - - - - -"},
     0x40},
    {1002,
     "haben",
     3,
     89,
     {3, 6, 6, 6, 6, 6, 6, 6},
     {"haben gehabt habend", "habe hast hat haben habt haben", "habe habest habe haben habet haben",
      "h\xE4tte h\xE4ttest h\xE4tte h\xE4tten h\xE4ttet h\xE4tten",
      "hatte hattest hatte hatten hattet hatten", "- hab - haben habt haben", "- - - - - -",
      "- - - - - -"}},
    {1002,
     "sein",
     3,
     139,
     {3, 6, 6, 6, 6, 6, 6, 6},
     {"sein gewesen seiend", "bin bist ist sind seid sind", "sei seiest sei seien seiet seien",
      "w\xE4re w\xE4rest w\xE4re w\xE4ren w\xE4ret w\xE4ren", "war warst war waren wart waren",
      "- sei - seien seid seien", "- - - - - -", "- - - - - -"}},
    {1001, "casa", 1, 1, {4, 4}, {"casa casa casas casas", "- - - -"}},
    {1001, "joven", 1, 2, {4}, {"joven joven j\xF3venes j\xF3venes"}},
    {1001,
     "hablar",
     3,
     1,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"hablando hablado hablada hablados habladas -",
      "hablo hablas habla hablamos habl\xE1is hablan",
      "habl\xE9 hablaste habl\xF3 hablamos hablasteis hablaron",
      "hablaba hablabas hablaba habl\xE1"
      "bamos hablabais hablaban",
      "hablar\xE9 hablar\xE1s hablar\xE1 hablaremos hablar\xE9is hablar\xE1n",
      "hablar\xED"
      "a hablar\xED"
      "as hablar\xED"
      "a hablar\xED"
      "amos hablar\xED"
      "ais hablar\xED"
      "an",
      "hable hables hable hablemos habl\xE9is hablen",
      "hablara hablaras hablara habl\xE1ramos hablarais hablaran",
      "hables habla hable hablemos hablad hablen",
      "hablare hablares hablare habl\xE1remos hablareis hablaren",
      "hablado hablada hablados habladas - -"}},
    {1001,
     "dar",
     3,
     5,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"dando dado dada dados dadas -", "doy das da damos dais dan",
      "di diste dio dimos disteis dieron",
      "daba dabas daba d\xE1"
      "bamos dabais daban",
      "dar\xE9 dar\xE1s dar\xE1 daremos dar\xE9is dar\xE1n",
      "dar\xED"
      "a dar\xED"
      "as dar\xED"
      "a dar\xED"
      "amos dar\xED"
      "ais dar\xED"
      "an",
      "d\xE9 des d\xE9 demos deis den", "diera dieras diera di\xE9ramos dierais dieran",
      "des da d\xE9 demos dad den", "diere dieres diere di\xE9remos diereis dieren",
      "dado dada dados dadas - -"}},
    {1003,
     "fatiguer",
     3,
     1,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"fatiguant fatigu\xE9 fatigu\xE9"
      "e fatigu\xE9s fatigu\xE9"
      "es -",
      "fatigue fatigues fatigue fatiguons fatiguez fatiguent",
      "fatiguai fatiguas fatigua fatigu\xE2mes fatigu\xE2tes fatigu\xE8rent",
      "fatiguais fatiguais fatiguait fatiguions fatiguiez fatiguaient",
      "fatiguerai fatigueras fatiguera fatiguerons fatiguerez fatigueront",
      "fatiguerais fatiguerais fatiguerait fatiguerions fatigueriez fatigueraient",
      "fatigue fatigues fatigue fatiguions fatiguiez fatiguent",
      "fatiguasse fatiguasses fatigu\xE2t fatiguassions fatiguassiez fatiguassent",
      "fatigue fatigue - fatiguons fatiguez -",
      "fatigu\xE9 fatigu\xE9"
      "e fatigu\xE9s fatigu\xE9"
      "es - -"}},
    {1003,
     "\xEAtre",
     3,
     6,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"\xE9tant \xE9t\xE9 \xE9t\xE9 \xE9t\xE9 \xE9t\xE9 -", "suis es est sommes \xEAtes sont",
      "fus fus fut f\xFBmes f\xFBtes furent",
      "\xE9tais \xE9tais \xE9tait \xE9tions \xE9tiez \xE9taient",
      "serai seras sera serons serez seront", "serais serais serait serions seriez seraient",
      "sois sois soit soyons soyez soient", "fusse fusses f\xFBt fussions fussiez fussent",
      "sois sois - soyons soyez -", "\xE9t\xE9 \xE9t\xE9 \xE9t\xE9 \xE9t\xE9 - -"}},
    {1004,
     "amare",
     3,
     1,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"amando amato amata amati amate -", "amo ami ama amiamo amate amano",
      "amai amasti am\xF2 amammo amaste amarono", "amavo amavi amava amavamo amavate amavano",
      "amer\xF2 amerai amer\xE0 ameremo amerete ameranno",
      "amerei ameresti amerebbe ameremmo amereste amerebbero", "ami ami ami amiamo amiate amino",
      "amassi amassi amasse amassimo amaste amassero", "amare ama ami amiamo amate amino",
      "amante amante amanti amanti - -"}},
    {1004,
     "stare",
     3,
     163,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"stando stato stata stati state -", "sto stai sta stiamo state stanno",
      "stetti stesti stette stemmo steste stettero", "stavo stavi stava stavamo stavate stavano",
      "star\xF2 starai star\xE0 staremo starete staranno",
      "starei staresti starebbe staremmo stareste starebbero",
      "stia stia stia stiamo stiate stiano", "stessi stessi stesse stessimo steste stessero",
      "stare sta' stia stiamo state stiano", "stante stante stanti stanti - -"}},
    {1003,
     "avoir",
     3,
     5,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"ayant eu eue eus eues -", "ai as a avons avez ont", "eus eus eut e\xFBmes e\xFBtes eurent",
      "avais avais avait avions aviez avaient", "aurai auras aura aurons aurez auront",
      "aurais aurais aurait aurions auriez auraient", "aie aies ait ayons ayez aient",
      "eusse eusses e\xFBt eussions eussiez eussent", "aie aie - ayons ayez -",
      "eu eue eus eues - -"}},
    {1003,
     "devoir",
     3,
     42,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"devant d\xFB due dus dues -", "dois dois doit devons devez doivent",
      "dus dus dut d\xFBmes d\xFBtes durent", "devais devais devait devions deviez devaient",
      "devrai devras devra devrons devrez devront",
      "devrais devrais devrait devrions devriez devraient",
      "doive doives doive devions deviez doivent", "dusse dusses d\xFBt dussions dussiez dussent",
      "dois dois - devons devez -", "d\xFB due dus dues - -"}},
    {1003,
     "pouvoir",
     3,
     43,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"pouvant pu pu pu pu -", "peux peux peut pouvons pouvez peuvent",
      "pus pus put p\xFBmes p\xFBtes purent", "pouvais pouvais pouvait pouvions pouviez pouvaient",
      "pourrai pourras pourra pourrons pourrez pourront",
      "pourrais pourrais pourrait pourrions pourriez pourraient",
      "puisse puisses puisse puissions puissiez puissent",
      "pusse pusses p\xFBt pussions pussiez pussent", "- - - - - -", "pu pu pu pu - -"}},
    {1003,
     "faire",
     3,
     62,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"faisant fait faite faits faites -", "fais fais fait faisons faites font",
      "fis fis fit f\xEEmes f\xEEtes firent", "faisais faisais faisait faisions faisiez faisaient",
      "ferai feras fera ferons ferez feront", "ferais ferais ferait ferions feriez feraient",
      "fasse fasses fasse fassions fassiez fassent", "fisse fisses f\xEEt fissions fissiez fissent",
      "fais fais - faisons faites -", "fait faite faits faites - -"}},
    {1003,
     "vouloir",
     3,
     48,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"voulant voulu voulue voulus voulues -", "veux veux veut voulons voulez veulent",
      "voulus voulus voulut voul\xFBmes voul\xFBtes voulurent",
      "voulais voulais voulait voulions vouliez voulaient",
      "voudrai voudras voudra voudrons voudrez voudront",
      "voudrais voudrais voudrait voudrions voudriez voudraient",
      "veuille veuilles veuille voulions vouliez veuillent",
      "voulusse voulusses voul\xFBt voulussions voulussiez voulussent",
      "veuille veuille - veuillons veuillez -", "voulu voulue voulus voulues - -"}},
    {1003,
     "manger",
     3,
     3,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"mangeant mang\xE9 mang\xE9"
      "e mang\xE9s mang\xE9"
      "es -",
      "mange manges mange mangeons mangez mangent",
      "mangeai mangeas mangea mange\xE2mes mange\xE2tes mang\xE8rent",
      "mangeais mangeais mangeait mangions mangiez mangeaient",
      "mangerai mangeras mangera mangerons mangerez mangeront",
      "mangerais mangerais mangerait mangerions mangeriez mangeraient",
      "mange manges mange mangions mangiez mangent",
      "mangeasse mangeasses mange\xE2t mangeassions mangeassiez mangeassent",
      "mange mange - mangeons mangez -",
      "mang\xE9 mang\xE9"
      "e mang\xE9s mang\xE9"
      "es - -"}},
    {1003, "homme", 1, 1, {4}, {"homme homme hommes hommes"}},
    {1003, "h\xE9ros", 1, 2, {4}, {"h\xE9ros h\xE9ros h\xE9ros h\xE9ros"}},
    {1003, "ami", 1, 3, {4}, {"ami amie amis amies"}},
    {1003, "petit", 4, 1, {4}, {"petit petite petits petites"}},
    {1003, "il", 14, 1, {6}, {"il le lui lui sien se"}},
    {1004,
     "essere",
     3,
     70,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"essendo stato stata stati state -", "sono sei \xE8 siamo siete sono",
      "fui fosti fu fummo foste furono", "ero eri era eravamo eravate erano",
      "sar\xF2 sarai sar\xE0 saremo sarete saranno",
      "sarei saresti sarebbe saremmo sareste sarebbero", "sia sia sia siamo siate siano",
      "fossi fossi fosse fossimo foste fossero", "essere sii sia siamo siate siano",
      "- - - - - -"}},
    {1004,
     "avere",
     3,
     18,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"avendo avuto avuta avuti avute -", "ho hai ha abbiamo avete hanno",
      "ebbi avesti ebbe avemmo aveste ebbero", "avevo avevi aveva avevamo avevate avevano",
      "avr\xF2 avrai avr\xE0 avremo avrete avranno",
      "avrei avresti avrebbe avremmo avreste avrebbero",
      "abbia abbia abbia abbiamo abbiate abbiano", "avessi avessi avesse avessimo aveste avessero",
      "avere abbi abbia abbiamo abbiate abbiano", "avente avente aventi aventi - -"}},
    {1004,
     "dovere",
     3,
     60,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"dovendo dovuto dovuta dovuti dovute -", "devo devi deve dobbiamo dovete devono",
      "dovetti dovesti dovette dovemmo doveste dovettero",
      "dovevo dovevi doveva dovevamo dovevate dovevano",
      "dovr\xF2 dovrai dovr\xE0 dovremo dovrete dovranno",
      "dovrei dovresti dovrebbe dovremmo dovreste dovrebbero",
      "debba debba debba dobbiamo dobbiate debbano",
      "dovessi dovessi dovesse dovessimo doveste dovessero", "- - - - - -", "- - - - - -"}},
    {1004,
     "potere",
     3,
     119,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"potendo potuto potuta potuti potute -", "posso puoi pu\xF2 possiamo potete possono",
      "potei potesti pot\xE9 potemmo poteste poterono",
      "potevo potevi poteva potevamo potevate potevano",
      "potr\xF2 potrai potr\xE0 potremo potrete potranno",
      "potrei potresti potrebbe potremmo potreste potrebbero",
      "possa possa possa possiamo possiate possano",
      "potessi potessi potesse potessimo poteste potessero", "- - - - - -",
      "potente potente potenti potenti - -"}},
    {1004,
     "fare",
     3,
     73,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"facendo fatto fatta fatti fatte -", "faccio fai fa facciamo fate fanno",
      "feci facesti fece facemmo faceste fecero", "facevo facevi faceva facevamo facevate facevano",
      "far\xF2 farai far\xE0 faremo farete faranno",
      "farei faresti farebbe faremmo fareste farebbero",
      "faccia faccia faccia facciamo facciate facciano",
      "facessi facessi facesse facessimo faceste facessero",
      "fare fa' faccia facciamo fate facciano", "facente facente facenti facenti - -"}},
    {1004,
     "volere",
     3,
     188,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"volendo voluto voluta voluti volute -", "voglio vuoi vuole vogliamo volete vogliono",
      "volli volesti volle volemmo voleste vollero",
      "volevo volevi voleva volevamo volevate volevano",
      "vorr\xF2 vorrai vorr\xE0 vorremo vorrete vorranno",
      "vorrei vorresti vorrebbe vorremmo vorreste vorrebbero",
      "voglia voglia voglia vogliamo vogliate vogliano",
      "volessi volessi volesse volessimo voleste volessero", "- - - - - -",
      "volente volente volenti volenti - -"}},
    {1004,
     "dare",
     3,
     20,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"dando dato data dati date -", "do dai d\xE0 diamo date danno",
      "diedi desti diede demmo deste diedero", "davo davi dava davamo davate davano",
      "dar\xF2 darai dar\xE0 daremo darete daranno",
      "darei daresti darebbe daremmo dareste darebbero", "dia dia dia diamo diate diano",
      "dessi dessi desse dessimo deste dessero", "dare da' dia diamo date diano", "- - - - - -"}},
    {1004,
     "dire",
     3,
     61,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"dicendo detto detta detti dette -", "dico dici dice diciamo dite dicono",
      "dissi dicesti disse dicemmo diceste dissero",
      "dicevo dicevi diceva dicevamo dicevate dicevano",
      "dir\xF2 dirai dir\xE0 diremo direte diranno",
      "direi diresti direbbe diremmo direste direbbero", "dica dica dica diciamo diciate dicano",
      "dicessi dicessi dicesse dicessimo diceste dicessero", "dire di' dica diciamo dite dicano",
      "- - - - - -"}},
    {1004,
     "mangiare",
     3,
     2,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"mangiando mangiato mangiata mangiati mangiate -",
      "mangio mangi mangia mangiamo mangiate mangiano",
      "mangiai mangiasti mangi\xF2 mangiammo mangiaste mangiarono",
      "mangiavo mangiavi mangiava mangiavamo mangiavate mangiavano",
      "manger\xF2 mangerai manger\xE0 mangeremo mangerete mangeranno",
      "mangerei mangeresti mangerebbe mangeremmo mangereste mangerebbero",
      "mangi mangi mangi mangiamo mangiate mangino",
      "mangiassi mangiassi mangiasse mangiassimo mangiaste mangiassero",
      "mangiare mangia mangi mangiamo mangiate mangino",
      "mangiante mangiante mangianti mangianti - -"}},
    {1004,
     "alzarsi",
     3,
     3,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"alzando alzato alzata alzati alzate -", "alzo alzi alza alziamo alzate alzano",
      "alzai alzasti alz\xF2 alzammo alzaste alzarono",
      "alzavo alzavi alzava alzavamo alzavate alzavano",
      "alzer\xF2 alzerai alzer\xE0 alzeremo alzerete alzeranno",
      "alzerei alzeresti alzerebbe alzeremmo alzereste alzerebbero",
      "alzi alzi alzi alziamo alziate alzino",
      "alzassi alzassi alzasse alzassimo alzaste alzassero",
      "alzare alza alzi alziamo alzate alzino", "alzante alzante alzanti alzanti - -"}},
    {1005,
     "falar",
     3,
     1,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"falando falado falada falados faladas -", "falo falas fala falamos falais falam",
      "falei falaste falou fal\xE1mos falastes falaram",
      "falava falavas falava fal\xE1vamos fal\xE1veis falavam",
      "falarei falar\xE1s falar\xE1 falaremos falareis falar\xE3o",
      "falaria falarias falaria falar\xED"
      "amos falar\xED"
      "eis falariam",
      "fale fales fale falemos faleis falem",
      "falasse falasses falasse fal\xE1ssemos fal\xE1sseis falassem",
      "fales fala fale falemos falai falem",
      "falara falaras falara fal\xE1ramos fal\xE1reis falaram",
      "falar falares falar falarmos falardes falarem",
      "falar falares falar falarmos falardes falarem", "- - - - - -"}},
    {1005,
     "ter",
     3,
     37,
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {"tendo tido tida tidos tidas -", "tenho tens tem temos tendes t\xEAm",
      "tive tiveste teve tivemos tivestes tiveram",
      "tinha tinhas tinha t\xEDnhamos t\xEDnheis tinham",
      "terei ter\xE1s ter\xE1 teremos tereis ter\xE3o",
      "teria terias teria ter\xED"
      "amos ter\xED"
      "eis teriam",
      "tenha tenhas tenha tenhamos tenhais tenham",
      "tivesse tivesses tivesse tiv\xE9ssemos tiv\xE9sseis tivessem",
      "tenhas tem tenha tenhamos tende tenham",
      "tivera tiveras tivera tiv\xE9ramos tiv\xE9reis tiveram",
      "tiver tiveres tiver tivermos tiverdes tiverem", "ter teres ter termos terdes terem",
      "- - - - - -"}},
};

// Generates each listed cell on its own, joins a category's cells into one line and compares it
// with the expected line. The tables are loaded one language at a time, and each is released
// before the next is made.
TEST(SampleTables, EveryFormOfTheSampleWords) {
    // One manager serves all six languages. It is declared outside the loop so that it outlives
    // the tables made with it. The folder has to hold the table files of languages 1000 to 1005.
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    // The upper bound is inclusive. When rows for a further language are added, this range has to
    // grow with them, or they are skipped silently.
    for (int32_t language = 1000; language <= 1005; ++language) {
        // The factory returns a raw pointer that the test owns; the unique_ptr frees the table at
        // the end of each turn, also when the assertion below leaves the test early.
        std::unique_ptr<CMorphTableRep> tableBody(
            CreateMorphTableRep(&physical, nullptr, language));
        CMorphTableRep& table = *tableBody;
        // An assertion rather than an expectation: with a table that did not load, every
        // comparison below would be noise. It ends the whole test, so the languages after the
        // failing one are not tried in that run.
        ASSERT_EQ(table.GetStatus(), 0) << language;
        // The full list is scanned once for each language. That costs little and spares the rows
        // any grouping or sorting.
        for (const SampleWord& word : kWords) {
            if (word.language != language) continue;
            // The table counts the word's code among its part of speech's.
            EXPECT_LE(word.code, table.GetHighestMorphCode(word.pos)) << word.headword;
            // The index runs from 0 for the vectors, while the generator counts categories from 1,
            // hence the + 1 in the call and in the failure message. For casa, index 1 is category
            // 2, whose four cells are all expected to be empty.
            for (size_t cat = 0; cat < word.columns.size(); ++cat) {
                // Starts empty for each category, so a mismatch in one does not spill into the
                // next.
                std::string got;
                // Columns count from 1 up to and including the listed width. Starting at 0 would
                // shift every expected line by one cell.
                for (int col = 1; col <= word.columns[cat]; ++col) {
                    // Asks for a single cell; the first part of the result tells whether the table
                    // has a form there, the second is the form. The narrowing casts lose nothing:
                    // the longest rows, such as klein, have 20 categories, and no category has
                    // more than 6 columns.
                    const auto [ok, form] = testing::Generate(
                        table, word.headword, word.pos, word.code, static_cast<uint8_t>(cat + 1),
                        static_cast<uint8_t>(col), word.attrs, word.attrNames);
                    // The separator goes before every cell but the first, so the line has no
                    // trailing space. For tall it grows from "tall" to "tall taller" to "tall
                    // taller tallest".
                    if (!got.empty()) got += " ";
                    // A refused cell must leave a mark, or the later forms would slide to the left
                    // and a gap could not be told from a shorter row. The sixth category of
                    // machen, "- mache - machen macht machen", has such gaps in columns 1 and 3.
                    got += ok ? form : "-";
                }
                // Comparing the joined line shows the whole category in the failure message, which
                // makes a shifted column easy to spot. As an expectation it lets the remaining
                // categories and words run, so one run lists every mismatch.
                EXPECT_EQ(got, word.forms[cat]) << word.headword << " category " << cat + 1;
            }
        }
    }
}

// The irregular forms of the sample vocabulary, from the words' codes in
// the sample dictionaries.
TEST(SampleTables, IrregularFormsOfTheSampleVocabulary) {
    // Each entry names a single cell, unlike the rows of kWords, which spell out whole categories.
    // The cell numbers follow the same layout. For example, wrote is category 1, column 3 of a
    // verb, where walk has walked.
    const struct {
        int32_t language;
        const char* headword;
        uint8_t pos;
        // Has to agree with the sample dictionary's entry for the word. man and woman share code
        // 4, while child has 5.
        uint8_t code;
        // Counted from 1 and passed to the generator as it stands. Where a form lives depends on
        // the code: the plural of Mann, with code 5, is in category 2, but that of Kind, with code
        // 1, is in category 6, just as Haus, also code 1, has its plural there in kWords.
        uint8_t category;
        // Also counted from 1. Column 3 of category 5 gives ging for gehen, the same cell that
        // gives hatte for haben. For nouns the plural column varies by language: men is in column
        // 2, but hommes and uomini are in column 3, after two singular cells.
        uint8_t column;
        // Written in the same single-byte encoding as kWords, so letters with accents are hex
        // escapes here too.
        const char* form;
    } cases[] = {
        {1000, "man", 1, 4, 1, 2, "men"},          {1000, "woman", 1, 4, 1, 2, "women"},
        {1000, "child", 1, 5, 1, 2, "children"},   {1000, "write", 3, 49, 1, 3, "wrote"},
        {1000, "eat", 3, 45, 1, 3, "ate"},         {1000, "run", 3, 47, 1, 3, "ran"},
        {1000, "go", 3, 44, 1, 3, "went"},         {1000, "see", 3, 48, 1, 3, "saw"},
        {1002, "Mann", 1, 5, 2, 1, "M\xE4nner"},   {1002, "Kind", 1, 1, 6, 1, "Kinder"},
        {1002, "gehen", 3, 4, 5, 3, "ging"},       {1001, "hombre", 1, 1, 1, 3, "hombres"},
        {1001, "ser", 3, 62, 3, 3, "fue"},         {1003, "homme", 1, 1, 1, 3, "hommes"},
        {1003, "aller", 3, 2, 1, 2, "all\xE9"},    {1004, "uomo", 1, 4, 1, 3, "uomini"},
        {1004, "andare", 3, 165, 3, 3, "and\xF2"}, {1005, "homem", 1, 2, 1, 3, "homens"},
        {1005, "ir", 3, 65, 3, 3, "foi"},
    };
    // Shared by all cases. No load round is open, so the manager itself keeps no table content
    // alive from one case to the next; it only remembers it through weak references.
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    for (const auto& c : cases) {
        // A table of its own for every case, so nothing selected or generated for one word can
        // influence the next. It also lets the cases stand in any order of languages.
        std::unique_ptr<CMorphTableRep> table(CreateMorphTableRep(&physical, nullptr, c.language));
        // The attribute arguments are left at 0 and an empty string, so the form has to follow
        // from the code and the cell alone.
        const auto [ok, form] =
            testing::Generate(*table, c.headword, c.pos, c.code, c.category, c.column, 0, "");
        // Checked apart from the text, so that a cell without a form is told apart from a cell
        // with the wrong one. Both checks let the loop go on to the remaining words.
        EXPECT_TRUE(ok) << c.headword;
        EXPECT_EQ(form, c.form) << c.headword;
    }
}

// Checks what the tables say about their cells rather than the cells themselves. Selecting a code
// sets the table's current map, which is then turned into a list of feature names. The order
// matters: GetCurrentMap answers for the code selected last, so each description follows its own
// selection.
TEST(SampleTables, MapsAndLabels) {
    // Declared before the three tables, which are destroyed in reverse order and so end before the
    // manager they were given.
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    CMorphTableRep english(&physical, nullptr, 1000);
    // The arguments are the part of speech and then the code; 1 and 1 are those of house in
    // kWords. An assertion is needed because the map read next depends on the selection having
    // worked.
    ASSERT_TRUE(english.SelectMorphCode(1, 1));
    // Reused for all four descriptions. Since each comparison is against the full string, the
    // tests also require that a new description replaces the old text instead of being added to
    // it.
    CStrDyn text;
    // The feature table's language and the part of speech passed here are the ones the code was
    // selected under; they have to be changed together with the selection.
    InflFeatureDescribe(GetInflectionFeatureTable(1000), text, 1, english.GetCurrentMap());
    // The list names features, not cells: house has four forms in kWords, but only three names
    // appear, because the possessive is named once for singular and plural.
    EXPECT_STREQ(text.GetText(), "Singular, Plural, Possessive");
    // Part of speech 3 and code 32 are those of be in kWords, so this replaces the noun selection
    // made above on the same table.
    ASSERT_TRUE(english.SelectMorphCode(3, 32));
    InflFeatureDescribe(GetInflectionFeatureTable(1000), text, 3, english.GetCurrentMap());
    // The names do not follow the column order. The row of be starts with the infinitive and has
    // been in column 4, while here Infinitive comes last and Past Participle third.
    EXPECT_STREQ(text.GetText(), "Present, Preterite, Past Participle, Gerund, Infinitive");
    CStrDyn label;
    // This text comes from the table itself, not from the feature table, which is why its second
    // word is in lower case, unlike in the list above. The numbers 3 and 4 fit the fourth column
    // of the verb rows, where do has done.
    EXPECT_STREQ(english.GetHeaderTextField(label, 3, 4).GetText(), "Past participle");
    // Only asks that there are some patterns, so adding or removing one in the sample data does
    // not break the test.
    EXPECT_GT(english.GetAttrPatternCount(), 0u);

    // Lives alongside the English table under the same manager. The two languages have separate
    // files and separate selections, so selecting a code here leaves the English one as it was.
    CMorphTableRep german(&physical, nullptr, 1002);
    ASSERT_TRUE(german.SelectMorphCode(1, 2));  // Tür
    InflFeatureDescribe(GetInflectionFeatureTable(1002), text, 1, german.GetCurrentMap());
    // Two groups with four cases each give eight names. They match the eight filled cells of this
    // word in kWords: columns 1 to 4 of category 3 for the singular and of category 4 for the
    // plural. The other categories hold only dashes and add no name.
    EXPECT_STREQ(text.GetText(),
                 "FeminineNominative, FeminineAccusative, FeminineDative, FeminineGenitive, "
                 "PluralNominative, PluralAccusative, PluralDative, PluralGenitive");

    CMorphTableRep spanish(&physical, nullptr, 1001);
    // Part of speech 3 and code 1 are those of hablar in kWords.
    ASSERT_TRUE(spanish.SelectMorphCode(3, 1));
    InflFeatureDescribe(GetInflectionFeatureTable(1001), text, 3, spanish.GetCurrentMap());
    // There are eleven names and hablar has eleven categories, but they do not pair up one to one.
    // Its first category alone, "hablando hablado hablada hablados habladas -", holds both the
    // gerund and the past participle, which are two separate names near the end of this list. Do
    // not use a name's position as a category number.
    EXPECT_STREQ(text.GetText(),
                 "Present, Preterite, Imperfect, Future, Conditional, Present Subjunctive, "
                 "Past Subjunctive, Imperative, Past Participle, Gerund, Infinitive");
}

}  // namespace
}  // namespace MTBase
