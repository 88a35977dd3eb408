// The sample installation's "tarn.cfg" over a few sentences of each
// language, as the engine hands them over: every unit is the Windows-1252
// byte of the character widened (so the curly quotes are U+0092-U+0094 and
// the ellipsis U+0085).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/component/scanner/tarn_component_rep.h"
#include "mt/engine/component/testing/tarn_fixture.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "platform/testing/sentence_rows.h"

namespace MTTarn {
namespace {

// The scanner component over the installed "tarn.cfg".
class SampleScanTest : public ::testing::Test {
  protected:
    // Creating the body loads the configuration file. A fatal failure in SetUp keeps gtest from
    // running the test body, so the tests may use `scanner` without a null check of their own.
    void SetUp() override {
        handle.Create();
        scanner = handle.GetTarnRep();
        ASSERT_NE(scanner, nullptr);
    }

    // Declared before the handle on purpose: the root is in place before SetUp loads the
    // configuration file, and since members are destroyed in reverse order it goes away after the
    // component.
    const MTBase::testing::RootZero root{VANTREL_TEST_DATA_DIR};
    CTarnComponentHandle handle;
    // Not owned. It points into the body that `handle` holds, so it stays valid only while the
    // handle keeps that body.
    CTarnComponentRepBase* scanner = nullptr;
};

// The expected sentences joined together are the input text, so each blank between two sentences
// has to stand somewhere in the list. It leads the later one, because a record ends with the token
// of its boundary character and the next record starts right behind it.
TEST_F(SampleScanTest, SentencesOfEachLanguage) {
    const struct {
        const char16_t* configuration;
        std::vector<std::u16string> sentences;
    } cases[] = {
        {u"eng",
         {u"Dr. Smith paid $3.50 for the U.S. edition on 3 May.",
          u" \u0093Is that all?\u0094 she asked.", u" Well\u0085 it was cheap!",
          u" Mr. Jones didn\u0092t agree."}},
        // A period after a number is an ordinal here. A closing quote goes
        // with the "!" before it, and a noun's capital after one starts no
        // sentence.
        {u"deu",
         {u"Am 3. Oktober kostete das Buch z.B. 12,50 Euro.",
          u" Herr Dr. Weber rief \u0084Das ist zu teuer!\u0093",
          u" Der \"kleine\" Hund und der \u0084rote\u0093 Wagen sind alt.",
          u" Na ja\u0085 wir kauften es trotzdem.", u" Das war\u0092s."}},
        {u"esp",
         {u"El Sr. Garc\u00EDa lleg\u00F3 a las 10:30 con 2.500 euros.",
          u" \u00BFD\u00F3nde est\u00E1 la Sra. L\u00F3pez?",
          u" Luego dijo \u0093no lo s\u00E9\u0085\u0094 y se fue.", u" \u00A1Qu\u00E9 d\u00EDa!",
          u" Los EE. UU. son grandes."}},
        {u"fra",
         {u"M. Dupont a pay\u00E9 3,50 euros pour le journal.", u" Vraiment ?",
          u" Oui\u0085 mais le prix a augment\u00E9 de 5 % en 2023, p. ex. pour les livres.",
          u" C\u0092est la vie."}},
        {u"ita",
         {u"Il sig. Rossi ha pagato 3,50 euro all\u0092edicola.",
          u" \u0093Davvero?\u0094 chiese Maria.", u" Beh\u0085 costava poco!",
          u" Lo dice anche il dott. Bianchi.", u" Il Dr. Verdi e il Prof. Neri mangiano."}},
        {u"por",
         {u"O Sr. Silva pagou R$ 3,50 pelo jornal \u00E0s 9h.",
          u" \u0093S\u00E9rio?\u0094 perguntou a D. Ana.", u" Bem\u0085 era barato!",
          u" Veja a p\u00E1g. 12 do livro."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::u16string(c.configuration).size());
        // A name that is not known returns null and leaves the earlier selection in place. Without
        // this check a case could run with the tables of the language before it.
        ASSERT_FALSE(
            scanner->SelectConfiguration(MTBase::CSymbol::ConstructFromWide(c.configuration))
                .IsNull());
        std::u16string text;
        for (const std::u16string& sentence : c.sentences) text += sentence;
        const MTBase::CUniStr units(text.data(), static_cast<int32_t>(text.size()), true);
        std::vector<std::u16string> found;
        int32_t next = 0;
        for (const testing::SentenceRecord& record :
             testing::Records(scanner->ScanText(units, 0))) {
            // Records must follow each other without gap or overlap. In the first English case the
            // last period has index 50, so the record is start 0, length 51, and the next one must
            // start at 51, on the blank.
            EXPECT_EQ(record.start, next);
            next = record.start + record.length;
            found.push_back(
                text.substr(static_cast<size_t>(record.start), static_cast<size_t>(record.length)));
        }
        // Together with the check in the loop this proves that the records cover the whole text.
        // ScanText adds a record for what follows the last boundary, so this holds even when the
        // text does not end in one.
        EXPECT_EQ(next, static_cast<int32_t>(text.size()));
        EXPECT_EQ(found, c.sentences);
    }
}

// Compares trimmed sentence texts only, not starts and lengths, so blanks at the cuts do not
// matter here as they do in the test above.
TEST_F(SampleScanTest, SentenceRowsEveryScannerCutsAlike) {
    for (const platform::testing::SentenceRow& row : platform::testing::SentenceRows()) {
        const std::u16string text = platform::testing::RowText(row);
        // Each unit is narrowed to one char for the trace message alone; the scan below gets the
        // full units.
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        ASSERT_FALSE(scanner->SelectConfiguration(MTBase::CSymbol::ConstructFromWide(row.tarnCode))
                         .IsNull());
        const MTBase::CUniStr units(text.data(), static_cast<int32_t>(text.size()), true);
        std::vector<std::u16string> found;
        for (const testing::SentenceRecord& record :
             testing::Records(scanner->ScanText(units, 0))) {
            // A closing mark accepted after its sentence's end gives an
            // empty record.
            const std::u16string sentence = platform::testing::Trimmed(
                text.substr(static_cast<size_t>(record.start), static_cast<size_t>(record.length)));
            // A record whose text trims to nothing, such as blanks left after the last boundary,
            // is dropped here as well.
            if (!sentence.empty()) found.push_back(sentence);
        }
        EXPECT_EQ(found, platform::testing::RowSentences(row));
    }
}

}  // namespace
}  // namespace MTTarn
