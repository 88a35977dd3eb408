#include "comserver/common/exceptions/tessaro_exception.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "comserver/common/exceptions/message_language.h"

namespace comserver {
namespace {

// The message formats of one language; all UTF-8. Each takes the code as an
// int and, where it names one, the operation as a string. A format with "%x"
// is handed the code's 32 bits as unsigned.
struct MessageFormats {
    MessageLanguage kind;
    const char* callFailed;    // "%s" operation, then the code
    const char* systemError;   // the code
    const char* hresultError;  // the code
};

// English first: every language not listed takes it.
constexpr MessageFormats kMessageFormats[] = {
    {kMessageLanguageEnglish, "Error when calling %s, error = %x.", "System error, error = %x.",
     "System error, hresult = %x."},
    {kMessageLanguageChinese, "当呼叫%s出现错误, 错误 = %x.", "System error, error = %x.",
     "系统错误, hresult = %x."},
    {kMessageLanguageDutch, "Fout tijdens het aanroepen %s, fout = %d.", "System fout, fout = %d.",
     "Systeem fout, hresult = %d."},
    {kMessageLanguageFrench, "Erreur en cours d'appel %s, erreur = %d.",
     "Erreur système, erreur = %d.", "Erreur système, résultat = %d."},
    {kMessageLanguageGerman, "Fehler beim Aufruf von %s, Fehler = %d.",
     "Systemfehler, Fehler = %d.", "Systemfehler, hresult = %d."},
    {kMessageLanguageItalian, "Errore durante la chiamata di %s, errore = %d.",
     "Errore di sistema, errore = %d.", "Errore di sistema, hresult = %d."},
    {kMessageLanguagePortuguese, "Erro ao chamar %s, erro = %d.", "Erro de sistema, erro = %d.",
     "Erro de sistema, hresult = %d."},
    {kMessageLanguageSpanish, "Error al llamar a %s, error = %d.", "Error del sistema, error = %d.",
     "Error del sistema, hresult = %d."},
};

const MessageFormats& FormatsOf(MessageLanguage kind) {
    for (const MessageFormats& formats : kMessageFormats) {
        if (formats.kind == kind) return formats;
    }
    return kMessageFormats[0];
}

// Formats one of the formats above; the result has no length limit.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// Formats `lead` (the operation name, or nothing) and then the code, as the
// format wants it: its 32 bits for "%x", signed for "%d".
template <typename... Lead>
std::string FormatWithCode(const char* format, int32_t code, Lead... lead) {
    if (std::string_view(format).find("%x") != std::string_view::npos)
        return Format(format, lead..., static_cast<unsigned>(static_cast<uint32_t>(code)));
    return Format(format, lead..., static_cast<int>(code));
}

}  // namespace

std::string TessaroException::GetMessage() const {
    return "Unknown exception.";
}

StringException::StringException(std::string message)
    : TessaroException(true), m_message(std::move(message)) {
    OnRaise();
}

std::string StringException::GetMessage() const {
    return m_message;
}

SystemErrorException::SystemErrorException(std::string operation, int errorCode)
    : TessaroException(true), m_operation(std::move(operation)), m_errorCode(errorCode) {
    OnRaise();
}

std::string SystemErrorException::GetMessage() const {
    const MessageFormats& formats = FormatsOf(GetMessageLanguage());
    if (m_operation.empty()) return FormatWithCode(formats.systemError, m_errorCode);
    return FormatWithCode(formats.callFailed, m_errorCode, m_operation.c_str());
}

HResultException::HResultException(platform::HRESULT hr) : TessaroException(true), m_hr(hr) {
    OnRaise();
}

void HResultException::ThrowIfFailed(platform::HRESULT hr) {
    if (hr < 0) throw HResultException(hr);
}

std::string HResultException::GetMessage() const {
    return FormatWithCode(FormatsOf(GetMessageLanguage()).hresultError, m_hr);
}

}  // namespace comserver
