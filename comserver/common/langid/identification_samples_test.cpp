// Identification with the built-in profiles of texts that are not in their
// corpora, and identification from several threads at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "comserver/common/langid/language_identifier.h"

namespace comserver {
namespace {

// Runs the shared identifier on short texts labelled with thirteen language codes and checks the
// code it returns, first serially and then from four threads. A sample pairs the expected code
// with one sentence and with a longer text of three. Some texts hold a letter that settles the
// language before scoring and others go through the n-gram profiles; the second table holds texts
// of the latter kind alone. The thread test identifies the first table serially, then compares
// what the threads get with those results, field by field.
struct Sample {
    const char* code;
    const char16_t* sentence;
    const char16_t* threeSentences;
};

// The texts take both routes through Identify. The Italian ones hold U+00EC and are settled by
// that letter, while the German ones have umlauts but no U+00DF and must be scored.
const Sample kSamples[] = {
    {"en", u"The train to the coast was full, so we stood in the corridor all the way.",
     u"My brother has finally painted his kitchen a warm shade of yellow. He says it makes "
     u"breakfast feel like summer. I think it looks like the inside of a lemon."},
    {"es", u"El tren hacia la costa iba lleno, así que viajamos de pie todo el camino.",
     u"Mi hermano por fin ha pintado su cocina de un color amarillo muy alegre. Dice que así "
     u"el desayuno parece de verano. A mí me recuerda el interior de un limón."},
    {"de", u"Der Zug an die Küste war voll, deshalb standen wir die ganze Fahrt im Gang.",
     u"Mein Bruder hat seine Küche endlich in einem warmen Gelb gestrichen. Er meint, dann "
     u"fühle sich das Frühstück wie Sommer an. Ich finde, sie sieht aus wie eine Zitrone von "
     u"innen."},
    {"fr", u"Le train pour la côte était plein, alors nous sommes restés debout dans le couloir.",
     u"Mon frère a enfin peint sa cuisine dans un jaune chaleureux. Il dit que le petit "
     u"déjeuner a maintenant un air d'été. Moi, je trouve qu'on se croirait dans un citron."},
    {"it", u"Il treno per la costa era pieno, così siamo rimasti in piedi nel corridoio.",
     u"Mio fratello ha finalmente dipinto la sua cucina di un giallo caldo. Dice che così la "
     u"colazione sembra estate. Secondo me sembra di stare dentro un limone."},
    {"pt", u"O comboio para a costa ia cheio, por isso fomos de pé no corredor o caminho todo.",
     u"O meu irmão finalmente pintou a cozinha de um amarelo quente. Diz que assim o "
     u"pequeno-almoço parece verão. Eu acho que parece o interior de um limão."},
    {"nl", u"De trein naar de kust was vol, dus we hebben de hele reis in het gangpad gestaan.",
     u"Mijn broer heeft zijn keuken eindelijk warm geel geverfd. Hij zegt dat het ontbijt nu "
     u"naar zomer voelt. Ik vind dat het lijkt alsof je in een citroen zit."},
    {"pl", u"Pociąg nad morze był pełny, więc całą drogę staliśmy na korytarzu.",
     u"Mój brat w końcu pomalował kuchnię na ciepły żółty kolor. Mówi, że teraz śniadanie "
     u"smakuje jak lato. Moim zdaniem wygląda to jak wnętrze cytryny."},
    {"tr", u"Sahile giden tren doluydu, bu yüzden bütün yol boyunca koridorda ayakta durduk.",
     u"Ağabeyim sonunda mutfağını sıcak bir sarıya boyadı. Kahvaltının artık yaz gibi "
     u"geldiğini söylüyor. Bence bir limonun içinde oturuyormuş gibi görünüyor."},
    {"ru", u"Вчера вечером мы долго гуляли по набережной и разговаривали о книгах.",
     u"Мой брат наконец покрасил свою кухню в тёплый жёлтый цвет. Он говорит, что теперь "
     u"завтрак похож на лето. А мне кажется, что сидишь внутри лимона."},
    {"uk", u"Вчора ввечері ми довго гуляли набережною і розмовляли про книжки.",
     u"Мій брат нарешті пофарбував свою кухню в теплий жовтий колір. Він каже, що тепер "
     u"сніданок схожий на літо. А мені здається, що сидиш усередині лимона."},
    {"zh_s", u"昨天晚上我们在河边散步，一直聊到很晚才回家，路上还买了两个烤红薯。",
     u"我哥哥终于把厨房刷成了暖暖的黄色。他说这样吃早饭的时候就像在过夏天。我倒觉得像坐在一个柠檬里"
     u"面。"},
    {"zh_t", u"昨天晚上我們在河邊散步，一直聊到很晚才回家，路上還買了兩個烤地瓜。",
     u"我哥哥終於把廚房漆成了溫暖的黃色。他說這樣吃早餐的時候就像在過夏天。我倒覺得像坐在一顆檸檬裡"
     u"面。"},
};

TEST(LanguageIdentifier, BuiltInProfilesIdentifyTextsOutsideTheirCorpora) {
    LanguageIdentifier& identifier = LanguageIdentifier::Instance();
    // The identifier knows 18 codes, so a missing or damaged resource fails here and not just as a
    // wrong guess further down.
    EXPECT_EQ(identifier.LoadedLanguages().size(), 18u);
    for (const Sample& sample : kSamples) {
        EXPECT_EQ(identifier.Identify(sample.sentence).code, sample.code) << "one sentence";
        EXPECT_EQ(identifier.Identify(sample.threeSentences).code, sample.code)
            << "three sentences";
    }
}

// Texts without a letter that settles their language at once: they are
// scored against the profiles.
const Sample kMarkless[] = {
    {"pl", u"Moja siostra mieszka w dużym domu na wsi i ma trzy koty.",
     u"Moja siostra mieszka w dużym domu na wsi. Ma trzy koty i jednego psa. Jutro jedziemy do "
     u"niej na obiad."},
    {"tr", u"Her gün okula beraber gidiyoruz.",
     u"Evde üç kedi var. Her gün okula beraber gidiyoruz. Bu gün çok güzel bir gün oldu."},
    {"pt", u"A minha casa fica perto do rio e tem um jardim pequeno.",
     u"A minha casa fica perto do rio. Todos os dias vou a pé para o trabalho. Ao domingo "
     u"almoçamos com os meus pais."},
};

// A guess settled by a letter could pass a check of the code alone. The test therefore shows first
// that pre-detection leaves the text open, then that Identify really scored it.
TEST(LanguageIdentifier, BuiltInProfilesScoreTextsWithoutTellingLetters) {
    LanguageIdentifier& identifier = LanguageIdentifier::Instance();
    for (const Sample& sample : kMarkless) {
        for (const char16_t* text : {sample.sentence, sample.threeSentences}) {
            // Starts as true so that the assertion below proves that PreDetectLanguage wrote
            // false.
            bool definitive = true;
            PreDetectLanguage(text, &definitive, nullptr);
            // Stops the test if a new sample contains a telling letter, because the scoring checks
            // below would then not apply. U+017C in the Polish texts and U+00FC in the Turkish
            // ones are fine, as neither settles a language.
            ASSERT_FALSE(definitive) << sample.code;
            const LanguageGuess guess = identifier.Identify(text);
            EXPECT_EQ(guess.code, sample.code);
            // A settled guess keeps length 0 and an empty candidate list, so these two checks tell
            // a scored text from a settled one.
            EXPECT_GT(guess.length, 0);
            EXPECT_FALSE(guess.candidates.empty());
        }
    }
}

TEST(LanguageIdentifier, ThreadsIdentifyingAtOnceGetTheSerialResults) {
    LanguageIdentifier& identifier = LanguageIdentifier::Instance();
    std::vector<std::u16string> texts;
    std::vector<LanguageGuess> serial;
    for (const Sample& sample : kSamples) {
        texts.push_back(sample.sentence);
        texts.push_back(sample.threeSentences);
    }
    // These reference results are complete before a thread starts. Identify has to give the same
    // answer whatever text it handled before.
    for (const std::u16string& text : texts) serial.push_back(identifier.Identify(text));

    // Sized before the threads start and not resized while they run, so each thread can fill its
    // own inner vector without a lock.
    std::vector<std::vector<LanguageGuess>> results(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        // The loop goes on changing t while the threads run, so each takes its own copy. The rest
        // is captured by reference and stays alive until the joins below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (std::size_t k = 0; k < texts.size(); ++k) {
                    // Each thread walks the texts from another start.
                    const std::size_t index = (k + t * 5) % texts.size();
                    // The first index written can be 15 (thread 3 with k at 0), so the vector
                    // needs its full size before the first store. Later calls in round 0 ask for
                    // the same size and change nothing.
                    if (round == 0) results[t].resize(texts.size());
                    results[t][index] = identifier.Identify(texts[index]);
                }
            }
        });
    }
    // The results may be read only after the joins, which also make the threads' writes visible
    // here.
    for (std::thread& thread : threads) thread.join();
    for (const auto& result : results) {
        for (std::size_t k = 0; k < texts.size(); ++k) {
            EXPECT_EQ(result[k].code, serial[k].code);
            // Exact equality holds for the floats because the same text goes through the same
            // arithmetic. A difference would point to counts or flags carried over from another
            // text.
            EXPECT_EQ(result[k].confidence, serial[k].confidence);
            EXPECT_EQ(result[k].length, serial[k].length);
            // Asserted, since the loop below indexes both lists by the size of one.
            ASSERT_EQ(result[k].candidates.size(), serial[k].candidates.size());
            for (std::size_t c = 0; c < result[k].candidates.size(); ++c) {
                EXPECT_EQ(result[k].candidates[c].code, serial[k].candidates[c].code);
                EXPECT_EQ(result[k].candidates[c].distance, serial[k].candidates[c].distance);
            }
        }
    }
}

}  // namespace
}  // namespace comserver
