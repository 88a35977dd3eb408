// The exception family of the support library.
//
// Every exception is thrown and caught by reference. CMTSimpleException and
// its subclasses log themselves once when built, through MTLogEntryW with
// kind 1 (error), as
//   "Exception Thrown in <module>(<line>):  code=<code>: <message>\n"
// Copies do not log again. CMTUnloggedException carries the same fields and
// never logs.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

// Error codes of the support library.
constexpr int32_t kMTErrorOutOfMemory = 1001;
constexpr int32_t kMTErrorBase = 1002;
constexpr int32_t kMTErrorIllegalOperation = 10002;  // task queue stopping, generic values
constexpr int32_t kMTErrorSyntax = 10003;            // generic stream text form
constexpr int32_t kMTErrorThreadOrType = 10005;      // threads, sets, stream text types
constexpr int32_t kMTErrorEvent = 10006;             // counting event
constexpr int32_t kMTErrorMemoryStream = 10008;      // memory stream allocation
constexpr int32_t kMTErrorMisuse = 10009;            // initialisation order, stream misuse
constexpr int32_t kMTErrorUnicodeConversion = 10600;
constexpr int32_t kMTErrorInputOutput = 11001;
constexpr int32_t kMTErrorFileNotFound = 11002;
constexpr int32_t kMTErrorSubcomponent = 15601;

// The root: code 1002, "Base Exception".
class CMTException {
  public:
    CMTException() = default;
    CMTException(const CMTException&) = default;
    CMTException& operator=(const CMTException&) = default;
    virtual ~CMTException() = default;

    virtual int32_t GetCode() const;
    virtual CUniStr GetMessage() const;
};

// Code 1001, "Out of memory", for an allocation that has no recovery.
class CMemoryError : public CMTException {
  public:
    int32_t GetCode() const override;
    CUniStr GetMessage() const override;
};

// An exception with its own code, message, source module name and line.
class CMTSimpleException : public CMTException {
  public:
    // ConstructFromUniStr. `sourceFile` is a zero-terminated 8-bit module name
    // (null for none). Logs the exception.
    CMTSimpleException(int32_t code, const CUniStr& message, const char* sourceFile, int32_t line);
    // ConstructFromWide: the same with a zero-terminated UTF-16 message.
    CMTSimpleException(int32_t code, const char16_t* message, const char* sourceFile, int32_t line);
    // Copies all four fields; does not log.
    CMTSimpleException(const CMTSimpleException&) = default;
    CMTSimpleException& operator=(const CMTSimpleException&) = default;

    int32_t GetCode() const override;
    // The stored message, empty when none was given.
    CUniStr GetMessage() const override;
    // The same code as GetCode.
    virtual int32_t GetErrorCode() const;
    // The source module name; empty when none was given.
    virtual CUniStr GetSourceFile() const;
    virtual int32_t GetLine() const;

  private:
    CUniStr m_message;
    int32_t m_code;
    CUniStr m_sourceFile;
    int32_t m_line;
};

// The same four fields as CMTSimpleException; never logged.
class CMTUnloggedException : public CMTException {
  public:
    CMTUnloggedException(int32_t code, const CUniStr& message, const char* sourceFile,
                         int32_t line);
    CMTUnloggedException(int32_t code, const char16_t* message, const char* sourceFile,
                         int32_t line);

    int32_t GetCode() const override;
    CUniStr GetMessage() const override;
    virtual int32_t GetErrorCode() const;
    virtual CUniStr GetSourceFile() const;
    virtual int32_t GetLine() const;

  private:
    CUniStr m_message;
    int32_t m_code;
    CUniStr m_sourceFile;
    int32_t m_line;
};

// A component that cannot be initialised (code kMTErrorSubcomponent).
class CMTSubcomponentException : public CMTSimpleException {
  public:
    using CMTSimpleException::CMTSimpleException;
};

// Stream and file failures (kMTErrorInputOutput, kMTErrorMisuse,
// kMTErrorThreadOrType, kMTErrorFileNotFound).
class CMTXFileException : public CMTSimpleException {
  public:
    using CMTSimpleException::CMTSimpleException;
};

// A memory stream that cannot grow (kMTErrorMemoryStream, "Out of memory!").
class CMTMemoryException : public CMTSimpleException {
  public:
    using CMTSimpleException::CMTSimpleException;
};

}  // namespace MTBase
