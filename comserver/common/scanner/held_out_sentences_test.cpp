// Sentence scanning of held-out texts: a few sentences per language written
// for these tests, with numbers, abbreviations that hold blanks, Cyrillic
// abbreviations and Japanese brackets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comserver/common/scanner/sentence_splitter.h"
#include "platform/testing/sentence_rows.h"

namespace comserver {
namespace {

// One sample: a language code, a text, and the sentences expected from it in text order, without
// the blanks that separate them.
struct HeldOutText {
    const char16_t* code;
    std::u16string text;
    std::vector<std::u16string> sentences;
};

// The samples place full stops where they must not end a sentence. The English text has six: those
// in "1.2", "3.75" and "Mr." stay inside, and the three after "million", "work" and "ribbon" end
// sentences. "Mr. Hale" and "ул. Пушкина" show that a capital after the full stop is not enough to
// end one. In German, "z. B." also holds a blank within the abbreviation. The Japanese text has no
// blanks at all, and its bracketed heading counts as a sentence of its own.
const HeldOutText kTexts[] = {
    {u"en",
     u"The bridge is 1.2 km long and cost 3.75 million. It opened in May after two years of "
     u"work. Mr. Hale, the engineer, cut the ribbon.",
     {u"The bridge is 1.2 km long and cost 3.75 million.",
      u"It opened in May after two years of work.", u"Mr. Hale, the engineer, cut the ribbon."}},
    {u"de",
     u"Viele Fr\u00FCchte (z. B. \u00C4pfel und Birnen) lagern gut im Keller. Der Preis stieg "
     u"um 2.5 Prozent, d. h. kaum. Das steht u. a. im Bericht der Stadt.",
     {u"Viele Fr\u00FCchte (z. B. \u00C4pfel und Birnen) lagern gut im Keller.",
      u"Der Preis stieg um 2.5 Prozent, d. h. kaum.", u"Das steht u. a. im Bericht der Stadt."}},
    {u"fr",
     u"Certains fruits, p. ex. les pommes, se gardent tout l'hiver. Le taux est pass\u00E9 \u00E0 "
     u"1.5 pour cent. C'est peu.",
     {u"Certains fruits, p. ex. les pommes, se gardent tout l'hiver.",
      u"Le taux est pass\u00E9 \u00E0 1.5 pour cent.", u"C'est peu."}},
    {u"es",
     u"Algunas frutas, p. ej. las manzanas, duran todo el invierno. La tasa subi\u00F3 al 2.5 por "
     u"ciento. No es mucho.",
     {u"Algunas frutas, p. ej. las manzanas, duran todo el invierno.",
      u"La tasa subi\u00F3 al 2.5 por ciento.", u"No es mucho."}},
    {u"pt",
     u"Algumas frutas, p. ex. as ma\u00E7\u00E3s, duram todo o inverno. A taxa subiu para 2.5 "
     u"por cento. \u00C9 pouco.",
     {u"Algumas frutas, p. ex. as ma\u00E7\u00E3s, duram todo o inverno.",
      u"A taxa subiu para 2.5 por cento.", u"\u00C9 pouco."}},
    {u"ru",
     u"Музей находится на ул. Пушкина, недалеко от центра. Экскурсии проходят каждый день, т.е. "
     u"и в выходные. Вход стоит 2.5 тыс. руб.",
     {u"Музей находится на ул. Пушкина, недалеко от центра.",
      u"Экскурсии проходят каждый день, т.е. и в выходные.", u"Вход стоит 2.5 тыс. руб."}},
    {u"uk",
     u"Музей розташований на вул. Шевченка, біля парку. У залах є книги, листи, фото і т.д., а "
     u"також картини. Квиток коштує 1.5 гривні.",
     {u"Музей розташований на вул. Шевченка, біля парку.",
      u"У залах є книги, листи, фото і т.д., а також картини.", u"Квиток коштує 1.5 гривні."}},
    {u"ja",
     u"本日は休館日です。【お知らせ】展示は明日から再開します。",
     {u"本日は休館日です。", u"【お知らせ】", u"展示は明日から再開します。"}},
};

TEST(HeldOutSentences, TextsSplitWhereTheirSentencesEnd) {
    for (const HeldOutText& sample : kTexts) {
        // Names the language in each failure. Taking exactly two units relies on every code in the
        // table having two letters.
        SCOPED_TRACE(std::string(sample.code, sample.code + 2));
        std::vector<SentenceSpan> spans;
        SentenceSplitter(sample.code, false).FindSentences(sample.text, &spans);
        std::vector<std::u16string> sentences;
        for (const SentenceSpan& span : spans) {
            // Start and Length leave out the gaps on either side, so the pieces can be compared
            // with the expected sentences without trimming.
            sentences.push_back(sample.text.substr(static_cast<size_t>(span.Start),
                                                   static_cast<size_t>(span.Length)));
        }
        // Comparing whole lists also catches a sentence too many or too few, not just a wrong cut.
        EXPECT_EQ(sentences, sample.sentences);
    }
}

TEST(HeldOutSentences, SentenceRowsEveryScannerCutsAlike) {
    // These rows come from the shared testing code, which supplies the language code, the text and
    // the expected sentences alike; only the splitting is done here.
    for (const platform::testing::SentenceRow& row : platform::testing::SentenceRows()) {
        const std::u16string text = platform::testing::RowText(row);
        std::vector<SentenceSpan> spans;
        SentenceSplitter(row.programCode, false).FindSentences(text, &spans);
        std::vector<std::u16string> sentences;
        for (const SentenceSpan& span : spans) {
            // Here each piece goes through Trimmed before it is compared, unlike in the test
            // above.
            sentences.push_back(platform::testing::Trimmed(
                text.substr(static_cast<size_t>(span.Start), static_cast<size_t>(span.Length))));
        }
        EXPECT_EQ(sentences, platform::testing::RowSentences(row))
            << std::string(text.begin(), text.end());
    }
}

// A number at the start of a line is a list number: the sentence before it
// ends, and its own full stop ends nothing; inside a line it ends its
// sentence only before a capital.
TEST(HeldOutSentences, ListNumbersStartLines) {
    // The English list ends with "See 2. below, then leave.", where the number stands inside a
    // line before a small letter and so must not split the sentence. The other lists check only
    // numbers that start a line.
    const struct {
        const char16_t* code;
        std::vector<std::u16string> sentences;  // each but the last ends its line
    } lists[] = {
        {u"en",
         {u"We need two things.", u"1. Apples from the farm.", u"2. Pears.",
          u"See 2. below, then leave."}},
        {u"de",
         {u"Wir brauchen zwei Dinge.", u"1. \u00C4pfel vom Hof.", u"2. Birnen.",
          u"Das ist alles."}},
        {u"es",
         {u"Necesitamos dos cosas.", u"1. Manzanas de la granja.", u"2. Peras.", u"Eso es todo."}},
        {u"fr",
         {u"Il nous faut deux choses.", u"1. Des pommes de la ferme.", u"2. Des poires.",
          u"C'est tout."}},
        {u"it",
         {u"Ci servono due cose.", u"1. Mele della fattoria.", u"2. Pere.", u"\u00C8 tutto."}},
        {u"pt",
         {u"Precisamos de duas coisas.", u"1. Ma\u00E7\u00E3s da quinta.", u"2. Peras.",
          u"\u00C9 tudo."}},
    };
    for (const auto& list : lists) {
        std::u16string text;
        for (const std::u16string& sentence : list.sentences) {
            // The line feed goes between sentences only, so the text neither starts nor ends with
            // one. None of the expected sentences contains a line feed: it must fall into the gap
            // between two spans.
            if (!text.empty()) text += u'\n';
            text += sentence;
        }
        std::vector<SentenceSpan> spans;
        SentenceSplitter(list.code, false).FindSentences(text, &spans);
        std::vector<std::u16string> sentences;
        for (const SentenceSpan& span : spans) {
            sentences.push_back(
                text.substr(static_cast<size_t>(span.Start), static_cast<size_t>(span.Length)));
        }
        // A list number must stay with its item: "1. Apples from the farm." is one sentence, not
        // "1." followed by another.
        EXPECT_EQ(sentences, list.sentences) << std::string(text.begin(), text.end());
    }
}

TEST(HeldOutSentences, JapaneseBracketsAreNotPartOfWords) {
    const std::u16string text = u"【お知らせ】展示は明日から再開します。";
    // A word range is an offset and a length, as the substr call below uses it, not a pair of
    // offsets.
    std::vector<WordRange> words;
    SentenceSplitter(u"ja", false).FindWords(text, &words);
    // Stops the test here if no word was found, because words[0] would then be out of range.
    ASSERT_FALSE(words.empty());
    // The opening bracket takes unit 0, so the first word has to start at unit 1 and run for four
    // units, up to the closing bracket.
    EXPECT_EQ(
        text.substr(static_cast<size_t>(words[0].first), static_cast<size_t>(words[0].second)),
        u"お知らせ");
}

}  // namespace
}  // namespace comserver
