/*
 * Checks which language each exception text uses, and that every tested non-zero code throws. The
 * message language is shared by the whole process, so the tests set it explicitly and the fixture
 * puts English back after each one.
 */
#include "comserver/program/engine_exceptions.h"

#include <gtest/gtest.h>

namespace comserver {
namespace {

class EngineExceptionsTest : public ::testing::Test {
  protected:
    // Without this reset, a language chosen in one test would carry over into the next.
    void TearDown() override { SetMessageLanguage(kMessageLanguageEnglish); }
};

// Makes one exception under German and one under English, then reads both under German. Only the
// stored language can explain the two different texts.
TEST_F(EngineExceptionsTest, AnErrorCodeKeepsTheLanguageOfItsMaking) {
    SetMessageLanguage(kMessageLanguageGerman);
    const MTErrorException german(121, "LoadLanguagePair", GetMessageLanguage());
    SetMessageLanguage(kMessageLanguageEnglish);
    const MTErrorException english(121, "LoadLanguagePair", GetMessageLanguage());
    SetMessageLanguage(kMessageLanguageGerman);
    EXPECT_EQ(german.GetMessage(), "Fehler während der Übersetzung, Fehler = 121.");
    EXPECT_EQ(english.GetMessage(), "Error = 121.");
    EXPECT_EQ(english.Operation(), "LoadLanguagePair");
}

// The reverse case: built with English but read under Spanish, code 128 follows the current
// language and ignores the constructor's argument.
TEST_F(EngineExceptionsTest, EntryExistsFollowsTheLanguageWhenShown) {
    const MTErrorException exists(128, "CreateTranslation", kMessageLanguageEnglish);
    SetMessageLanguage(kMessageLanguageSpanish);
    EXPECT_EQ(exists.GetMessage(), "La entrada ya existe en el diccionario.");
}

TEST_F(EngineExceptionsTest, TextsByLanguage) {
    struct Case {
        MessageLanguage kind;
        const char* error;
        const char* cannotFind;
    };
    const Case cases[] = {
        {kMessageLanguageEnglish, "Error = -3.", "Cannot find needed DLLs"},
        {kMessageLanguageFrench, "Erreur en cours de traduction, erreur = -3.",
         "DLL nécessaires introuvables"},
        {kMessageLanguageChinese, "错误 = -3.", "不能发现需要 DLLs"},
        {kMessageLanguageRussian, "Error = -3.", "Cannot find needed DLLs"},
        {kMessageLanguageJapanese, "Error = -3.", "Cannot find needed DLLs"},
        {999, "Error = -3.", "Cannot find needed DLLs"},
    };
    for (const Case& c : cases) {
        // Needed for the loader text, which takes no language argument; the exception below is
        // given its language directly. Russian, Japanese and the unknown 999 have no row in the
        // table and so expect English.
        SetMessageLanguage(c.kind);
        EXPECT_EQ(MTErrorException(-3, "x", c.kind).GetMessage(), c.error) << c.kind;
        EXPECT_EQ(LoaderFailureText(LoaderFailure::kCannotFindLibrary), c.cannotFind) << c.kind;
        EXPECT_EQ(TranslationTimeoutException().GetMessage(), "Translation timed out");
    }
    SetMessageLanguage(kMessageLanguagePortuguese);
    EXPECT_EQ(LoaderFailureText(LoaderFailure::kCannotCreateTranslator),
              "Falha na criação de objeto tradutor");
}

TEST_F(EngineExceptionsTest, ThrowIfErrorThrowsForEveryNonZeroCode) {
    EXPECT_NO_THROW(MTErrorException::ThrowIfError(0, "Translate"));
    // Includes a negative code and 128, since the throw depends only on the code not being 0; 128
    // is special for the message alone.
    for (int32_t code : {1, -1, 109, 128}) {
        try {
            MTErrorException::ThrowIfError(code, "Translate");
            // Records a failure without leaving the loop, so the remaining codes are still tried.
            ADD_FAILURE() << code;
        } catch (const MTErrorException& e) {
            EXPECT_EQ(e.Code(), code);
            EXPECT_EQ(e.Operation(), "Translate");
        }
    }
    EXPECT_FALSE(SilentException().ShouldReport());
}

}  // namespace
}  // namespace comserver
