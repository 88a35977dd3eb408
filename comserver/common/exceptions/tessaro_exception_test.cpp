/*
 * Checks the texts the exception family gives and when they are made. The language table builds
 * its exceptions once and asks them for their message under different thread kinds, because
 * GetMessage picks the format at the time of the call. English and Chinese formats print the code
 * in hexadecimal, the others in signed decimal, so one code can have two expected spellings.
 */
#include "comserver/common/exceptions/tessaro_exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "comserver/common/exceptions/message_language.h"

namespace comserver {
namespace {

using platform::E_ACCESSDENIED;
using platform::E_FAIL;

TEST(TessaroExceptionTest, MessagesInEveryLanguage) {
    const SystemErrorException open("CFile::Open", 5);
    // 0x57 is 87, so the two number bases give different texts: 57 in English, 87 in German. The
    // empty name selects the systemError format.
    const SystemErrorException unnamed("", 0x57);
    const HResultException denied(E_ACCESSDENIED);
    const HResultException failed(E_FAIL);
    struct Case {
        MessageLanguage kind;
        // A reference, since a TessaroException held by value would be sliced and answer "Unknown
        // exception."
        const TessaroException& exception;
        const char* expected;
    };
    // E_ACCESSDENIED holds the bits 80070005. Printed signed, that is 2147942405 - 4294967296 =
    // -2147024891, the number the German row expects.
    const Case cases[] = {
        {kMessageLanguageEnglish, open, "Error when calling CFile::Open, error = 5."},
        {kMessageLanguageFrench, open, "Erreur en cours d'appel CFile::Open, erreur = 5."},
        {kMessageLanguageChinese, open, "当呼叫CFile::Open出现错误, 错误 = 5."},
        {kMessageLanguageEnglish, unnamed, "System error, error = 57."},
        {kMessageLanguageGerman, unnamed, "Systemfehler, Fehler = 87."},
        {kMessageLanguageChinese, unnamed, "System error, error = 57."},
        {kMessageLanguageDutch, unnamed, "System fout, fout = 87."},
        {kMessageLanguageEnglish, denied, "System error, hresult = 80070005."},
        {kMessageLanguageGerman, denied, "Systemfehler, hresult = -2147024891."},
        {kMessageLanguageChinese, denied, "系统错误, hresult = 80070005."},
        {kMessageLanguageFrench, failed, "Erreur système, résultat = -2147467259."},
        {kMessageLanguageSpanish, failed, "Error del sistema, hresult = -2147467259."},
        {kMessageLanguagePortuguese, open, "Erro ao chamar CFile::Open, erro = 5."},
        {kMessageLanguageItalian, unnamed, "Errore di sistema, errore = 87."},
        // Languages without texts of their own, and numbers outside the table.
        {kMessageLanguagePolish, open, "Error when calling CFile::Open, error = 5."},
        {kMessageLanguageUkrainian, denied, "System error, hresult = 80070005."},
        {kMessageLanguageFarsi, unnamed, "System error, error = 57."},
        {99, unnamed, "System error, error = 57."},
    };
    for (const Case& c : cases) {
        ScopedMessageLanguage guard(c.kind);
        EXPECT_EQ(c.exception.GetMessage(), c.expected) << "kind " << c.kind;
    }
}

TEST(TessaroExceptionTest, LanguageIsReadWhenTheMessageIsAsked) {
    try {
        // This guard is gone once the handler runs, so only the German one made there can decide
        // the text.
        ScopedMessageLanguage english(kMessageLanguageEnglish);
        throw SystemErrorException("CreateEvent", 2);
    } catch (const TessaroException& e) {
        ScopedMessageLanguage german(kMessageLanguageGerman);
        EXPECT_EQ(e.GetMessage(), "Fehler beim Aufruf von CreateEvent, Fehler = 2.");
        EXPECT_TRUE(e.ShouldReport());
    }
}

TEST(TessaroExceptionTest, RootAndStringMessages) {
    const TessaroException root(true);
    EXPECT_EQ(root.GetMessage(), "Unknown exception.");
    EXPECT_FALSE(TessaroException(false).ShouldReport());
    try {
        throw StringException("Cannot find needed DLLs");
    } catch (const TessaroException& e) {
        EXPECT_EQ(e.GetMessage(), "Cannot find needed DLLs");
        EXPECT_TRUE(e.ShouldReport());
    }
}

TEST(TessaroExceptionTest, LongOperationNamesAreKeptWhole) {
    // Format measures the text before it allocates, so the length must not matter. The code -1 has
    // all 32 bits set, which "%x" prints as ffffffff.
    const std::string name(3000, 'n');
    ScopedMessageLanguage guard(kMessageLanguageEnglish);
    EXPECT_EQ(SystemErrorException(name, -1).GetMessage(),
              "Error when calling " + name + ", error = ffffffff.");
}

TEST(TessaroExceptionTest, ThrowIfFailedThrowsForNegativeResultsOnly) {
    // 0 and 1 both count as success, and the limits of the type show that only the sign decides.
    for (platform::HRESULT hr : {0, 1, INT32_MAX}) {
        EXPECT_NO_THROW(HResultException::ThrowIfFailed(hr)) << hr;
    }
    for (platform::HRESULT hr : {-1, E_FAIL, E_ACCESSDENIED, INT32_MIN}) {
        try {
            HResultException::ThrowIfFailed(hr);
            // Reached only when nothing was thrown; it records the failure and lets the loop go
            // on.
            ADD_FAILURE() << "no exception for " << hr;
        } catch (const HResultException& e) {
            EXPECT_EQ(e.Result(), hr);
        }
    }
}

}  // namespace
}  // namespace comserver
