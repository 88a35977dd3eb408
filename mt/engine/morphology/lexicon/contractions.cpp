// CLexiconRep::SplitContraction: a source word split into up to three
// pieces before lookup: prepositions fused with articles or pronouns,
// elisions, German pronominal adverbs and zu-infinitives, and a few more.
// The split reads only the written word and the tables below; the one
// dictionary access is the zu-infinitive's check of its verb.
#include "mt/engine/morphology/lexicon/contractions.h"

#include <array>
#include <iterator>
#include <string_view>

#include "mt/engine/dictionary/attributes/german_prefixes.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/lexicon/lexicon_utils.h"
#include "mt/engine/morphology/lexicon/word_text.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

// Word classes used as restrictions on a piece. Zero is kept for "no restriction":
// SplitContraction clears all three restrictions first, and Pieces::Take skips a zero. No rule
// here sets restriction 3, so it leaves the split as zero.
constexpr uint8_t kVerb = 3;
constexpr uint8_t kPreposition = 6;
constexpr uint8_t kArticle = 9;
constexpr uint8_t kPersonalPronoun = 14;

// Both texts of a row carry a blank at each end, which SplitItalian trims before comparing. A
// surface ending in an apostrophe matches because the word is cut just after its first apostrophe:
// "dell'amico" arrives as "dell'" with "amico" already in piece 3, and becomes "di", "l'",
// "amico".
constexpr CItalianContraction kItalianContractions[] = {
    {" gliw lo ", " glielo "}, {" gliw la ", " gliela "}, {" gliw li ", " glieli "},
    {" gliw le ", " gliele "}, {" gliw l' ", " gliel' "}, {" gliw ne ", " gliene "},
    {" a il ", " al "},        {" a lo ", " allo "},      {" a l' ", " all' "},
    {" a i ", " ai "},         {" a gli ", " agli "},     {" a gli ", " agli' "},
    {" a la ", " alla "},      {" a le ", " alle "},      {" da il ", " dal "},
    {" da lo ", " dallo "},    {" da l' ", " dall' "},    {" da i ", " dai "},
    {" da gli ", " dagli "},   {" da gli ", " dagli' "},  {" da la ", " dalla "},
    {" da le ", " dalle "},    {" su il ", " sul "},      {" su lo ", " sullo "},
    {" su l' ", " sull' "},    {" su i ", " sui "},       {" su gli ", " sugli "},
    {" su gli ", " sugli' "},  {" su la ", " sulla "},    {" su le ", " sulle "},
    {" di il ", " del "},      {" di lo ", " dello "},    {" di l' ", " dell' "},
    {" di i ", " dei "},       {" di gli ", " degli "},   {" di gli ", " degli' "},
    {" di la ", " della "},    {" di le ", " delle "},    {" in il ", " nel "},
    {" in lo ", " nello "},    {" in i ", " nei "},       {" in gli ", " negli "},
    {" in gli ", " negli' "},  {" in la ", " nella "},    {" in l' ", " nell' "},
    {" in le ", " nelle "},    {" con il ", " col "},     {" con i ", " coi "},
    {" un' ", " un' "},        {" l' ", " l' "},          {" dove ", " dov' "},
    {" come ", " com' "},      {" quando ", " quand' "},  {" cosa ", " cos' "},
    {" tutt_ ", " tutt' "},    {" senza ", " senz' "},    {" quest_ ", " quest' "},
};

// Rows here expand to one word, and the text after the apostrophe then moves up to piece 2, unlike
// a match in the contraction table, which leaves it in piece 3. "vent'anni" gives "venti" and
// "anni". The surface must end in the apostrophe, since that is how the cut leaves the word.
constexpr CItalianElision kItalianElisions[] = {
    {"bell'", "bell'"},
    {"quell'", "quell'"},
    {"anch'", "anche"},
    {"vent'", "venti"},
    {"trent'", "trenta"},
    {"quarant'", "quaranta"},
    {"cinquant'", "cinquanta"},
    {"sessant'", "sessanta"},
    {"settant'", "settanta"},
    {"ottant'", "ottanta"},
    {"novant'", "novanta"},
    {"cent'", "cento"},
    {"ventun'", "ventuno"},
    {"trentun'", "trentuno"},
    {"quarantun'", "quarantuno"},
    {"cinquantun'", "cinquantuno"},
    {"sessantun'", "sessantuno"},
    {"settantun'", "settantuno"},
    {"ottantun'", "ottantuno"},
    {"novantun'", "novantuno"},
    {"centun'", "centuno"},
    {"duecent'", "duecento"},
    {"trecent'", "trecento"},
    {"quattrocent'", "quattrocento"},
    {"cinquecent'", "cinquecento"},
    {"seicent'", "seicento"},
    {"settecent'", "settecento"},
    {"ottocent'", "ottocento"},
    {"novecent'", "novecento"},
    {"duecentun'", "duecentuno"},
    {"trecentun'", "trecentuno"},
    {"quattrocentun'", "quattrocentuno"},
    {"cinquecentun'", "cinquecentuno"},
    {"seicentun'", "seicentuno"},
    {"settecentun'", "settecentuno"},
    {"ottocentun'", "ottocentuno"},
    {"novecentun'", "novecentuno"},
};

// A whole word and its pieces.
struct WordRule {
    // Must be non-empty, because FindWord reads its first byte, and in lower case, because the
    // comparison is exact and SplitContraction lowers the word beforehand.
    std::string_view word;
    const char* piece1;
    const char* piece2;
    // Zero leaves the caller's restriction as it is rather than clearing it. This matters for
    // German, where restriction 2 is preset to the article class before the table is searched.
    uint8_t restriction1 = 0;
    uint8_t restriction2 = 0;
};

// Searched before the general "'s" rule in SplitEnglish, which would keep the ending as written:
// "it's" gives "it" and "is", while "bob's" gives "bob" and "'s".
constexpr WordRule kEnglishIsForms[] = {
    {"what's", "what", "is"}, {"how's", "how", "is"}, {"when's", "when", "is"},
    {"that's", "that", "is"}, {"it's", "it", "is"},   {"he's", "he", "is"},
    {"she's", "she", "is"},   {"who's", "who", "is"}, {"there's", "there", "is"},
};

// The last row is a plain replacement with an empty second piece. It still counts as a match,
// since SplitContraction accepts Spanish words when either of the first two pieces has text.
constexpr WordRule kSpanishWords[] = {
    {"del", "de", "el"}, {"conmigo", "con", "m\xED"}, {"contigo", "con", "ti"},
    {"al", "a", "el"},   {"vd", "Ud.", ""},
};

// The pronominal adverbs, prepositions with articles and verbs with "es";
// the German split also restricts piece 2 to articles unless a row says
// otherwise.
constexpr WordRule kGermanWords[] = {
    {"am", "an", "dem"},
    {"dabei", "bei", "es"},
    {"dadurch", "durch", "es"},
    {"daf\xFCr", "f\xFCr", "es"},
    {"dagegen", "gegen", "es"},
    {"dahinter", "hinter", "es"},
    {"danach", "nach", "es"},
    {"daneben", "neben", "es"},
    {"dar\xFC"
     "ber",
     "\xFC"
     "ber",
     "es"},
    {"daran", "an", "es"},
    {"darauf", "auf", "es"},
    {"daraus", "aus", "es"},
    {"darein", "in", "es"},
    {"darin", "in", "es"},
    {"darnach", "nach", "es"},
    {"darneben", "neben", "es"},
    {"darum", "um", "es"},
    {"darunter", "unter", "es"},
    {"davon", "von", "es"},
    {"davor", "vor", "es"},
    {"dazu", "zu", "es"},
    {"dazwischen", "zwischen", "es"},
    {"wobei", "bei", "was"},
    {"wodurch", "durch", "was"},
    {"wof\xFCr", "f\xFCr", "was"},
    {"wogegen", "gegen", "was"},
    {"wohinter", "hinter", "was"},
    {"womit", "mit", "was"},
    {"wonach", "nach", "was"},
    {"woneben", "neben", "was"},
    {"wor\xFC"
     "ber",
     "\xFC"
     "ber",
     "was"},
    {"woran", "an", "was"},
    {"worauf", "auf", "was"},
    {"woraus", "aus", "was"},
    {"worein", "in", "was"},
    {"worin", "in", "was"},
    {"worum", "um", "was"},
    {"worunter", "unter", "was"},
    {"wovon", "von", "was"},
    {"wovor", "vor", "was"},
    {"wozu", "zu", "was"},
    {"wozwischen", "zwischen", "was"},
    {"ans", "an", "das"},
    {"beim", "bei", "dem"},
    {"ins", "in", "das"},
    {"im", "in", "dem"},
    {"zum", "zu", "dem"},
    {"zur", "zu", "der"},
    {"vom", "von", "dem"},
    {"aufs", "auf", "das"},
    {"durchs", "durch", "das"},
    {"f\xFCrs", "f\xFCr", "das"},
    {"ums", "um", "das"},
    {"\xFC"
     "bers",
     "\xFC"
     "ber",
     "das"},
    {"vors", "vor", "das"},
};

constexpr WordRule kFrenchWords[] = {
    {"au", "\xE0", "le"}, {"aux", "\xE0", "les"}, {"des", "de", "les"}, {"du", "de", "le"}};

// Rows without classes leave both pieces unrestricted, and a row may restrict piece 1 alone: "do"
// asks for a preposition but leaves "o" open, whereas "ao" fixes both sides.
constexpr WordRule kPortugueseWords[] = {
    {"comigo", "com", "mim"},
    {"connosco", "com", "n\xF3s"},
    {"conosco", "com", "n\xF3s"},
    {"contigo", "com", "ti"},
    {"convosco", "com", "v\xF3s"},
    {"ao", "a", "o", kPreposition, kArticle},
    {"aos", "a", "os", kPreposition, kArticle},
    {"\xE0", "a", "a"},
    {"\xE0s", "a", "as"},
    {"aonde", "a", "onde"},
    {"\xE0quele", "a", "aquele"},
    {"\xE0queles", "a", "aqueles"},
    {"\xE0quela", "a", "aquela"},
    {"\xE0quelas", "a", "aquelas"},
    {"\xE0quilo", "a", "aquilo"},
    {"da\xED", "de", "a\xED"},
    {"dali", "de", "ali"},
    {"daqui", "de", "aqui"},
    {"daquele", "de", "aquele"},
    {"daqueles", "de", "aqueles"},
    {"daquela", "de", "aquela"},
    {"daquelas", "de", "aquelas"},
    {"daquilo", "de", "aquilo"},
    {"dele", "de", "ele", kPreposition, kPersonalPronoun},
    {"deles", "de", "eles", kPreposition, kPersonalPronoun},
    {"dela", "de", "ela", kPreposition, kPersonalPronoun},
    {"delas", "de", "elas", kPreposition, kPersonalPronoun},
    {"dessa", "de", "essa"},
    {"dessas", "de", "essas"},
    {"deste", "de", "este"},
    {"desta", "de", "esta"},
    {"destes", "de", "estes"},
    {"destas", "de", "estas"},
    {"disso", "de", "isso"},
    {"disto", "de", "isto"},
    {"donde", "de", "onde"},
    {"do", "de", "o", kPreposition},
    {"dos", "de", "os", kPreposition},
    {"da", "de", "a", kPreposition},
    {"das", "de", "as", kPreposition},
    {"dum", "de", "um", kPreposition, kArticle},
    {"duma", "de", "uma", kPreposition, kArticle},
    {"duns", "de", "uns", kPreposition, kArticle},
    {"dumas", "de", "umas", kPreposition, kArticle},
    {"naquele", "em", "aquele"},
    {"naqueles", "em", "aqueles"},
    {"naquela", "em", "aquela"},
    {"naquelas", "em", "aquelas"},
    {"naquilo", "em", "aquilo", kPreposition, kArticle},
    {"nele", "em", "ele", kPreposition, kPersonalPronoun},
    {"neles", "em", "eles", kPreposition, kPersonalPronoun},
    {"nela", "em", "ela", kPreposition, kPersonalPronoun},
    {"nelas", "em", "elas", kPreposition, kPersonalPronoun},
    {"nesse", "em", "esse"},
    {"nessa", "em", "essa"},
    {"nesses", "em", "esses"},
    {"nessas", "em", "essas"},
    {"neste", "em", "este"},
    {"nesta", "em", "esta"},
    {"nestes", "em", "estes"},
    {"nestas", "em", "estas"},
    {"nisso", "em", "isso"},
    {"nisto", "em", "isto"},
    {"no", "em", "o"},
    {"noutro", "em", "outro"},
    {"noutra", "em", "outra"},
    {"noutros", "em", "outros"},
    {"noutras", "em", "outras"},
    {"na", "em", "a"},
    {"nas", "em", "as"},
    {"num", "em", "um", kPreposition, kArticle},
    {"numa", "em", "uma", kPreposition, kArticle},
    {"nuns", "em", "uns", kPreposition, kArticle},
    {"numas", "em", "umas", kPreposition, kArticle},
    {"pelo", "por", "o", kPreposition, kArticle},
    {"pelos", "por", "os", kPreposition, kArticle},
    {"pela", "por", "a", kPreposition, kArticle},
    {"pelas", "por", "as", kPreposition, kArticle},
};

// Returns a view into the argument, so the text must outlive the result; the table literals do.
// Being constexpr lets SplitItalian trim its surfaces during compilation. Text made of blanks
// alone gives an empty view.
constexpr std::string_view Trimmed(const char* text) {
    std::string_view v(text);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
}

bool StartsNoCase(std::string_view word, std::string_view prefix) {
    if (word.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The cast comes first because a plain char may be signed, and letters above 0x7F, such as
        // the accented ones in these tables, would then index the case table with a negative
        // number.
        const auto a = static_cast<uint8_t>(word[i]);
        const auto b = static_cast<uint8_t>(prefix[i]);
        if (DynCharTables::UpperCaseTable[a] != DynCharTables::UpperCaseTable[b]) return false;
    }
    return true;
}

bool EqualsNoCase(std::string_view word, std::string_view other) {
    return word.size() == other.size() && StartsNoCase(word, other);
}

// The position of `what` in the word, compared on upper-cased copies; npos
// when absent.
size_t FindNoCase(std::string_view word, std::string_view what) {
    // The bound is written as a sum so that a search text longer than the word ends the loop at
    // once, where an unsigned subtraction would wrap around.
    for (size_t p = 0; p + what.size() <= word.size(); ++p) {
        if (StartsNoCase(word.substr(p), what)) return p;
    }
    return std::string_view::npos;
}

// Returns the first row equal to the word, or null. The comparison is case-sensitive, so a capital
// inside a mixed-case word prevents a match. The result points into the static table and needs no
// release.
template <size_t N>
const WordRule* FindWord(const WordRule (&rules)[N], std::string_view word) {
    const char first = word.empty() ? '\0' : word[0];
    for (const WordRule& rule : rules) {
        // The first byte turns most rules away before their word is measured.
        if (rule.word[0] == first && word == rule.word) return &rule;
    }
    return nullptr;
}

// The pieces and restrictions a split fills in.
struct Pieces {
    // References to the output arguments of SplitContraction, so a rule writes its result straight
    // to the caller. The helpers below return true so that a rule can fill the pieces and report
    // the match in one return statement.
    CStrDyn& p1;
    CStrDyn& p2;
    CStrDyn& p3;
    uint8_t& r1;
    uint8_t& r2;

    bool Take(const WordRule& rule) {
        p1 = rule.piece1;
        p2 = rule.piece2;
        if (rule.restriction1 != 0) r1 = rule.restriction1;
        if (rule.restriction2 != 0) r2 = rule.restriction2;
        return true;
    }
    // Leaves piece 3 alone. Where the apostrophe cut has run, its text therefore stays as the
    // third piece: "degl'italiani" gives "di", "gli", "italiani".
    bool Set(std::string_view a, std::string_view b) {
        p1 = TextOf(a);
        p2 = TextOf(b);
        return true;
    }
    // Piece 3 (the text after the apostrophe) moves to piece 2.
    bool MoveThird(std::string_view a) {
        p1 = TextOf(a);
        // Piece 3 has to be copied before the next line clears it, or the text after the
        // apostrophe would be lost.
        p2 = p3;
        p3 = CStrDyn();
        return true;
    }
};

bool SplitEnglish(std::string_view w, Pieces& out) {
    // This word and "an" contain no apostrophe, so they are handled before the test that turns
    // away such words.
    if (w == "cannot") {
        out.r1 = kVerb;
        return out.Set("can", "not");
    }
    if (w == "an") return out.Set("a", "");
    if (w.find('\'') == std::string_view::npos) return false;
    // "won't" and "can't" must come before the general "n't" rule, which cuts in front of the n
    // and would leave "wo" and "ca".
    if (w == "won't") {
        out.r1 = kVerb;
        return out.Set("will", "not");
    }
    if (w == "can't") {
        out.r1 = kVerb;
        return out.Set("can", "not");
    }
    if (const WordRule* rule = FindWord(kEnglishIsForms, w)) return out.Take(*rule);
    if (w == "i'm") return out.Set("I", "am");
    // Everything before the n is the verb: in "isn't" the match is at 2, giving "is" and "not".
    if (const size_t p = w.find("n't"); p != std::string_view::npos) {
        return out.Set(w.substr(0, p), "not");
    }
    // Restricting piece 2 to verbs keeps the noun reading of "will" out.
    if (const size_t p = w.find("'ll"); p != std::string_view::npos) {
        out.r2 = kVerb;
        return out.Set(w.substr(0, p), "will");
    }
    if (const size_t p = w.find("'re"); p != std::string_view::npos) {
        return out.Set(w.substr(0, p), "are");
    }
    if (const size_t p = w.find("'ve"); p != std::string_view::npos) {
        return out.Set(w.substr(0, p), "have");
    }
    // The ending stays as "'d" because it can stand for "had" or "would". Three-character words
    // are refused except "i'd", so a single letter with this ending stays whole; the "'s" rule
    // below has the same length limit without an exception.
    if (w.ends_with("'d") && (w.size() > 3 || w == "i'd")) {
        return out.Set(w.substr(0, w.size() - 2), "'d");
    }
    if (w.ends_with("'s") && w.size() > 3) return out.Set(w.substr(0, w.size() - 2), "'s");
    return false;
}

// Works on the uncut word, since French is exempt from the apostrophe cut. Elisions are tried
// first, then whole words, then hyphenated endings, then the linking "-t-". The elided one-letter
// forms match only at the start, so "aujourd'hui" passes through unsplit.
bool SplitFrench(std::string_view w, Pieces& out) {
    static constexpr std::pair<std::string_view, const char*> kElided[] = {
        {"L'", "l'"}, {"D'", "de"}, {"J'", "je"}, {"M'", "me"},
        {"N'", "ne"}, {"T'", "te"}, {"C'", "ce"},
    };
    // Every elision rule needs an apostrophe.
    if (w.find('\'') != std::string_view::npos) {
        for (const auto& [prefix, piece] : kElided) {
            if (!StartsNoCase(w, prefix)) continue;
            const std::string_view rest = w.substr(2);
            // The elided word hides a second contraction, so all three pieces are needed: "d'au"
            // gives "de", "\xE0", "le". The test reads the table's capital D, which makes it
            // independent of the case in the word.
            if (prefix[0] == 'D' && rest == "au") {
                out.p3 = "le";
                return out.Set(piece, "\xE0");
            }
            if (prefix[0] == 'D' && rest == "aux") {
                out.p3 = "les";
                return out.Set(piece, "\xE0");
            }
            return out.Set(piece, rest);
        }
        // These two come before the general "S'" rule, which would turn "s'il" into "se" and "il"
        // instead of "si" and "il".
        if (EqualsNoCase(w, "S'ILS")) return out.Set("si", "ils");
        if (EqualsNoCase(w, "S'IL")) return out.Set("si", "il");
        if (StartsNoCase(w, "S'")) return out.Set("se", w.substr(2));
        // The match may lie anywhere, which covers longer conjunctions. For "lorsqu'il" it is at
        // 4: piece 1 starts as "lors", gets "que" appended to make "lorsque", and piece 2 is "il".
        // For "qu'il" piece 1 starts empty and becomes "que".
        if (const size_t p = FindNoCase(w, "QU'"); p != std::string_view::npos) {
            out.Set(w.substr(0, p), w.substr(p + 3));
            out.p1.Append("que");
            return true;
        }
    }
    if (const WordRule* rule = FindWord(kFrenchWords, w)) return out.Take(*rule);
    static constexpr std::string_view kDemonstratives[] = {"celui", "celle", "ceux", "celles"};
    const auto isDemonstrative = [&](std::string_view stem) {
        for (const std::string_view d : kDemonstratives) {
            if (stem == d) return true;
        }
        return false;
    };
    // Each ending is three bytes long in this single-byte text, and the code below subtracts a
    // fixed 3; an ending of another length would need that changed.
    static constexpr std::string_view kEndings[] = {"-ci", "-l\xE0"};
    for (const std::string_view ending : kEndings) {
        // The demonstratives are kept whole, so "celui-ci" is not split while "livre-ci" becomes
        // "livre" and "ci". The hyphen is dropped from the second piece.
        if (!w.ends_with(ending) || isDemonstrative(w.substr(0, w.size() - 3))) continue;
        return out.Set(w.substr(0, w.size() - 3), ending.substr(1));
    }
    // The text after the last cut goes to piece 3, not piece 2: "va-t-il" gives "va", an empty
    // piece 2 and "il". Piece 2 is filled only when a second "-t-" follows, and otherwise relies
    // on having been cleared by SplitContraction.
    if (const size_t p = w.find("-t-"); p != std::string_view::npos) {
        std::string_view rest = w.substr(p + 3);
        out.p1 = TextOf(w.substr(0, p));
        if (const size_t q = rest.find("-t-"); q != std::string_view::npos) {
            out.p2 = TextOf(rest.substr(0, q));
            rest = rest.substr(q + 3);
        }
        out.p3 = TextOf(rest);
        return true;
    }
    return false;
}

// The Italian rules after the apostrophe cut.
bool SplitItalian(std::string_view w, Pieces& out) {
    // The surfaces without their blanks, trimmed once at compile time.
    static constexpr auto kSurfaces = [] {
        // The size is taken from the table, so the indexes of both stay in step and a new row
        // needs no change here.
        std::array<std::string_view, std::size(kItalianContractions)> surfaces{};
        for (size_t i = 0; i < surfaces.size(); ++i) {
            surfaces[i] = Trimmed(kItalianContractions[i].surface);
        }
        return surfaces;
    }();
    for (size_t i = 0; i < kSurfaces.size(); ++i) {
        if (kSurfaces[i] != w) continue;
        const std::string_view expansion = Trimmed(kItalianContractions[i].expansion);
        // A blank separates two pieces, as in "di gli". Without one the row restores a single
        // word, such as "quando" for "quand'", and piece 2 stays empty while the text after the
        // apostrophe remains in piece 3.
        const size_t blank = expansion.find(' ');
        if (blank == std::string_view::npos) {
            out.p1 = TextOf(expansion);
        } else {
            out.Set(expansion.substr(0, blank), expansion.substr(blank + 1));
        }
        return true;
    }
    if (w.ends_with('\'')) {
        for (const CItalianElision& row : kItalianElisions) {
            if (w == row.surface) return out.MoveThird(row.expansion);
        }
    }
    // A view of piece 3, which MoveThird clears. The rules below therefore read it before making
    // that call.
    const std::string_view third = TextView(out.p3);
    // The short form is accepted only before an i: "gl'italiani" gives "gli" and "italiani".
    if (w == "gl'" && third.starts_with('i')) {
        out.r1 = kPersonalPronoun;
        return out.MoveThird("gli");
    }
    if (w == "d'") {
        out.r1 = kPreposition;
        return out.MoveThird("di");
    }
    // The gender is chosen from the next letter: "buon'amica" gives "buona", and a following
    // letter other than a gives "buono". With nothing after the apostrophe there is no letter to
    // read, so the rule is skipped.
    if (w == "buon'" && !third.empty()) return out.MoveThird(third[0] == 'a' ? "buona" : "buono");
    if (w == "m'" || w == "t'" || w == "v'" || w == "c'" || w == "s'") {
        // The array has no terminating zero, hence the explicit length of 2. "m'ama" gives "mi"
        // and "ama".
        const char stem[] = {w[0], 'i'};
        return out.MoveThird(std::string_view(stem, 2));
    }
    if (w == "degl'") return out.Set("di", "gli");
    return false;
}

bool SplitPortuguese(std::string_view w, Pieces& out) {
    // The cut has already left just "d'" here, so piece 2 comes out empty and the noun stays in
    // piece 3.
    if (StartsNoCase(w, "D'")) return out.Set("de", w.substr(2));
    if (const WordRule* rule = FindWord(kPortugueseWords, w)) return out.Take(*rule);
    return false;
}

}  // namespace

// The span covers the static table that SplitItalian also reads and stays valid for the whole run.
// Its texts still have their surrounding blanks.
std::span<const CItalianContraction> ItalianContractionTable() {
    return kItalianContractions;
}

std::span<const CItalianElision> ItalianElisionTable() {
    return kItalianElisions;
}

// Splits words such as "derselbe" into "der" and "selbe", or "diejenigen" into "die" and
// "jenigen". The article's first letter may be a capital, but the rest must be lower case. The
// pieces are left untouched on failure.
bool CLexiconRep::SplitGermanArticlePrefix(const CStrDyn& word, CStrDyn& piece1, CStrDyn& piece2) {
    const std::string_view w = TextView(word);
    if (w.size() < 2) return false;
    const auto first = static_cast<uint8_t>(w[0]);
    if (DynCharTables::LowerCaseTable[first] != 'd') return false;
    if (w[1] != 'e' && w[1] != 'i' && w[1] != 'a') return false;
    // The stem must first occur at exactly 3, right after a three-letter article. A match there
    // also proves that the word is long enough for the two cuts below.
    if (w.find("jenig") != 3 && w.find("selb") != 3) return false;
    piece1 = TextOf(w.substr(0, 3));
    piece2 = TextOf(w.substr(3));
    return true;
}

// Tries the separable prefixes until one is followed by "zu", then removes the "zu" and asks the
// dictionary about the rest. "aufzumachen" has the prefix "auf", so piece 1 is "zu" and piece 2 is
// "aufmachen".
bool CLexiconRep::SplitGermanZuInfinitive(const CStrDyn& word, CStrDyn& piece1, CStrDyn& piece2) {
    const std::string_view w = TextView(word);
    if (!w.ends_with('n')) return false;
    CStrDyn prefix;
    for (;;) {
        // The previous prefix is passed back in so that the search moves on after a rejected one;
        // an empty result ends the loop.
        prefix = FindGermanSeparablePrefix(word, prefix);
        const size_t l = prefix.GetLength();
        if (l == 0) return false;
        // The two characters after the prefix exist before they are read.
        if (l + 2 > w.size() || w.substr(l, 2) != "zu") continue;
        // At least four characters must follow "zu", which keeps out words that merely contain
        // these letters. "zutun" is let through by name because "tun" has three.
        const bool longEnough = w.size() > l + 5 || w.substr(l) == "zutun";
        if (!longEnough) continue;
        piece1 = "zu";
        piece2 = TextOf(w.substr(0, l));
        piece2.Append(TextOf(w.substr(l + 2)));
        // A scratch entry: only the answer whether the verb can be looked up is used. The first
        // prefix that passes the tests above decides, and a failed lookup clears both pieces and
        // ends the search without trying another.
        CLexiconData verb(language_, otherLanguage_);
        if (InflectEntry(piece2, verb, 0)) return true;
        piece1 = CStrDyn();
        piece2 = CStrDyn();
        return false;
    }
}

bool CLexiconRep::SplitContraction(CStrDyn word, CStrDyn& piece1, CStrDyn& piece2, CStrDyn& piece3,
                                   uint8_t& restriction1, uint8_t& restriction2,
                                   uint8_t& restriction3) {
    // Case marks: the rules see the word in lower case.
    const bool allCaps = IsUpperCaseText(word);
    // Lowering the whole word here means the first letter no longer counts as a capital below, so
    // the two case marks are restored separately at the end.
    if (allCaps) word = word.ToLower();
    const auto c0 = static_cast<uint8_t>(word.GetCharAt(0));
    const bool capitalFirst = c0 == DynCharTables::UpperCaseTable[c0];
    if (capitalFirst && word.GetLength() != 0) {
        word.SetCharAt(0, static_cast<char>(DynCharTables::LowerCaseTable[c0]));
    }

    // The outputs are cleared before any rule runs. Several rules fill only some pieces, and the
    // Spanish, Italian and Portuguese cases decide on a match by looking at pieces 1 and 2.
    piece1 = piece2 = piece3 = CStrDyn();
    restriction1 = restriction2 = restriction3 = 0;
    Pieces out{piece1, piece2, piece3, restriction1, restriction2};

    // The apostrophe cut: the text after the first apostrophe becomes
    // piece 3 (the German adjective endings of names excepted).
    if (language_ != kEnglish && language_ != kFrench) {
        uint32_t apostrophe = 0;
        const std::string_view w = TextView(word);
        const bool germanAdjective =
            language_ == kGerman && (w.ends_with("'sche") || w.ends_with("'schen") ||
                                     w.ends_with("'sches") || w.ends_with("'scher"));
        // The apostrophe stays with the first part, as the tables expect. The cut is not undone
        // when no rule matches, so piece 3 can hold text even though the result is false.
        if (!germanAdjective && word.FindChar('\'', apostrophe) && apostrophe < word.GetLength()) {
            piece3 = word.Mid(apostrophe + 1, word.GetLength());
            word = word.Mid(0, apostrophe + 1);
        }
    }

    // Taken after the cut because the cut replaces the word this view points into. The word must
    // not be changed again while the rules use the view.
    const std::string_view w = TextView(word);
    bool matched = false;
    switch (language_) {
        case kEnglish:
            matched = SplitEnglish(w, out);
            break;
        case kSpanish:
            if (const WordRule* rule = FindWord(kSpanishWords, w)) out.Take(*rule);
            matched = piece1.GetLength() != 0 || piece2.GetLength() != 0;
            break;
        case kGerman: {
            // The default for the table rows; branches that produce another kind of second piece
            // replace it. A German word that matches nothing also returns with this value set.
            restriction2 = kArticle;
            if (const WordRule* rule = FindWord(kGermanWords, w)) {
                matched = out.Take(*rule);
            } else if ((w == "war'" || w == "w\xE4r'") && TextView(piece3) == "s") {
                // The "s" from the cut becomes "es" in piece 2, so piece 3 is emptied to avoid
                // passing it on twice: "war's" gives "war" and "es".
                matched = out.Set(w == "war'" ? "war" : "w\xE4re", "es");
                piece3 = CStrDyn();
            } else if (SplitGermanArticlePrefix(word, piece1, piece2)) {
                // The article is now the first piece, so the restriction moves there and the
                // preset on piece 2 is lifted.
                restriction1 = kArticle;
                restriction2 = 0;
                matched = true;
            } else if (SplitGermanZuInfinitive(word, piece1, piece2)) {
                restriction2 = kVerb;
                matched = true;
            } else if (w.size() >= 6 && w.ends_with("'sche")) {
                // The minimum length leaves at least one character for the name before the
                // five-byte ending; the branch below does the same for six bytes. "Grimm'sche"
                // gives "Grimm" and "'sche" once the capital is restored.
                matched = out.Set(w.substr(0, w.size() - 5), "'sche");
            } else if (w.size() >= 7 &&
                       (w.ends_with("'schen") || w.ends_with("'sches") || w.ends_with("'scher"))) {
                matched = out.Set(w.substr(0, w.size() - 6), w.substr(w.size() - 6));
            }
            break;
        }
        case kFrench:
            matched = SplitFrench(w, out);
            break;
        case kItalian:
            SplitItalian(w, out);
            // Judged by the pieces, not by the helper's result. Text in piece 3 alone does not
            // count, since the cut puts it there for any word with an apostrophe.
            matched = piece1.GetLength() != 0 || piece2.GetLength() != 0;
            break;
        case kPortuguese:
            SplitPortuguese(w, out);
            matched = piece1.GetLength() != 0 || piece2.GetLength() != 0;
            break;
        default:
            break;
    }

    // Case marks go back to piece 1 alone: "Im" gives "In" and "dem", and "DELL'AMICO" gives "DI",
    // "l'" and "amico".
    if (capitalFirst && piece1.GetLength() != 0) {
        const auto first = static_cast<uint8_t>(piece1.GetCharAt(0));
        piece1.SetCharAt(0, static_cast<char>(DynCharTables::UpperCaseTable[first]));
    }
    if (allCaps) piece1 = piece1.ToUpper();
    return matched;
}

}  // namespace MTBase
