/*
 * Gives each exception its code and text, and writes the log line for those that report
 * themselves. A CMTSimpleException takes its four fields when built and logs in the constructor
 * body; its getters then only hand the stored values back. CMTUnloggedException follows the same
 * path without the log call, while the two plain classes answer with fixed values and store
 * nothing.
 */
#include "mt/libraries/mtbase/mt_exception.h"

#include "mt/libraries/mtbase/log_entry.h"
#include "mt/libraries/mtbase/utf16_format.h"

namespace MTBase {

int32_t CMTException::GetCode() const {
    return kMTErrorBase;
}

CUniStr CMTException::GetMessage() const {
    return CUniStr(u"Base Exception");
}

int32_t CMemoryError::GetCode() const {
    return kMTErrorOutOfMemory;
}

CUniStr CMemoryError::GetMessage() const {
    return CUniStr(u"Out of memory");
}

CMTSimpleException::CMTSimpleException(int32_t code, const CUniStr& message, const char* sourceFile,
                                       int32_t line)
    : m_message(message), m_code(code), m_sourceFile(sourceFile), m_line(line) {
    MTLogEntryW(1, MTFormatW(u"Exception Thrown in %s(%d):  code=%d: %s\n", m_sourceFile.GetText(),
                             m_line, m_code, m_message.GetText()));
}

// Delegates instead of repeating the body, so one construction still gives one log line.
CMTSimpleException::CMTSimpleException(int32_t code, const char16_t* message,
                                       const char* sourceFile, int32_t line)
    : CMTSimpleException(code, CUniStr(message), sourceFile, line) {}

int32_t CMTSimpleException::GetCode() const {
    return m_code;
}
CUniStr CMTSimpleException::GetMessage() const {
    return m_message;
}
int32_t CMTSimpleException::GetErrorCode() const {
    return m_code;
}
CUniStr CMTSimpleException::GetSourceFile() const {
    return m_sourceFile;
}
int32_t CMTSimpleException::GetLine() const {
    return m_line;
}

CMTUnloggedException::CMTUnloggedException(int32_t code, const CUniStr& message,
                                           const char* sourceFile, int32_t line)
    : m_message(message), m_code(code), m_sourceFile(sourceFile), m_line(line) {}

CMTUnloggedException::CMTUnloggedException(int32_t code, const char16_t* message,
                                           const char* sourceFile, int32_t line)
    : CMTUnloggedException(code, CUniStr(message), sourceFile, line) {}

int32_t CMTUnloggedException::GetCode() const {
    return m_code;
}
CUniStr CMTUnloggedException::GetMessage() const {
    return m_message;
}
int32_t CMTUnloggedException::GetErrorCode() const {
    return m_code;
}
CUniStr CMTUnloggedException::GetSourceFile() const {
    return m_sourceFile;
}
int32_t CMTUnloggedException::GetLine() const {
    return m_line;
}

}  // namespace MTBase
