// The engine driver's members of the exception family (the root and the
// general members are in comserver/common/exceptions/tessaro_exception.h).
//
// Messages are UTF-8, chosen by message language (message_language.h);
// languages without texts of their own take the English ones.
#pragma once

#include <cstdint>
#include <string>

#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/exceptions/tessaro_exception.h"

namespace comserver {

// A failed engine call: its result code, the message language current when
// it was made, and the operation's name (never shown).
class MTErrorException : public TessaroException {
  public:
    MTErrorException(int32_t code, std::string operation, MessageLanguage language);

    // Returns for 0; else throws MTErrorException with the current message
    // language.
    static void ThrowIfError(int32_t code, const std::string& operation);

    // Code 128: "Entry already exists within the dictionary." in the message
    // language current now. Any other code: "Error = <code>." in the
    // language stored at construction.
    std::string GetMessage() const override;

    int32_t Code() const { return m_code; }
    const std::string& Operation() const { return m_operation; }

  private:
    int32_t m_code;
    MessageLanguage m_language;
    std::string m_operation;
};

// The internal signal to skip one dictionary; never shown.
class SilentException : public TessaroException {
  public:
    SilentException();
    std::string GetMessage() const override { return "Silent Exception"; }
};

// The engine gave up on a text.
class TranslationTimeoutException : public TessaroException {
  public:
    TranslationTimeoutException();
    std::string GetMessage() const override { return "Translation timed out"; }
};

// The engine loader's two failure texts in the current message language.
enum class LoaderFailure { kCannotFindLibrary, kCannotCreateTranslator };
std::string LoaderFailureText(LoaderFailure failure);

}  // namespace comserver
