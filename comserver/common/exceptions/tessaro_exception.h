// The program's exception family.
//
// Every member derives from TessaroException, is thrown by value and caught
// by reference to the root, and describes itself with GetMessage as UTF-8
// text. Messages that report system failures follow the message language in
// force on the thread that calls GetMessage (message_language.h), read when
// GetMessage runs, not when the exception was raised.
//
// Raising: construct the member (its constructor calls OnRaise once its
// fields are set), then throw it. Copies do not call OnRaise again.
#pragma once

#include <string>

#include "platform/hresult.h"

namespace comserver {

class TessaroException {
  public:
    // `report` is false only for failures that are signals, never shown to a
    // client.
    explicit TessaroException(bool report) : m_report(report) {}
    TessaroException(const TessaroException&) = default;
    TessaroException& operator=(const TessaroException&) = default;
    virtual ~TessaroException() = default;

    // "Unknown exception." for the root.
    virtual std::string GetMessage() const;

    bool ShouldReport() const { return m_report; }

    // The one place that sees every exception the program raises; does
    // nothing.
    void OnRaise() {}

  private:
    bool m_report;
};

// A failure that carries its message text as it stands.
class StringException : public TessaroException {
  public:
    explicit StringException(std::string message);

    std::string GetMessage() const override;

  private:
    std::string m_message;
};

// A failed system call: the operation's name (may be empty) and its errno.
class SystemErrorException : public TessaroException {
  public:
    SystemErrorException(std::string operation, int errorCode);

    // "Error when calling <operation>, error = <code>." or, without an
    // operation name, "System error, error = <code>.", in the message
    // language: English and Chinese show the code in lower-case hexadecimal,
    // the other languages in signed decimal.
    std::string GetMessage() const override;

    const std::string& Operation() const { return m_operation; }
    int ErrorCode() const { return m_errorCode; }

  private:
    std::string m_operation;
    int m_errorCode;
};

// A failed COM call.
class HResultException : public TessaroException {
  public:
    explicit HResultException(platform::HRESULT hr);

    // Returns when `hr` is 0 or positive; raises HResultException otherwise.
    static void ThrowIfFailed(platform::HRESULT hr);

    // "System error, hresult = <code>." in the message language, the code
    // shown as SystemErrorException shows its own.
    std::string GetMessage() const override;

    platform::HRESULT Result() const { return m_hr; }

  private:
    platform::HRESULT m_hr;
};

}  // namespace comserver
