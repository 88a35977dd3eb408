/*
 * Refuses the operations that need a position, a size, a view or a region lock by throwing the
 * misuse error with the text the derived kind gave the constructor. Each override passes its own
 * line number to ThrowUnsupported, so the exception tells which one was called.
 */
#include "mt/libraries/mtbase/streams/sequential_file_rep.h"

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"

namespace MTBase {

void CXSequentialFileRep::ThrowUnsupported(int line) const {
    MTThrowXFileError(kMTErrorMisuse, m_unsupported, line);
}

void CXSequentialFileRep::SeekFromStart(int32_t) {
    ThrowUnsupported(__LINE__);
}
int32_t CXSequentialFileRep::SeekFromEnd(int32_t) {
    ThrowUnsupported(__LINE__);
}
void CXSequentialFileRep::SeekFromCurrent(int32_t) {
    ThrowUnsupported(__LINE__);
}
// No return statement is needed, since ThrowUnsupported is declared noreturn.
int32_t CXSequentialFileRep::GetPosition() {
    ThrowUnsupported(__LINE__);
}
int32_t CXSequentialFileRep::GetSize() {
    ThrowUnsupported(__LINE__);
}
const void* CXSequentialFileRep::GetMappedView(int32_t, int32_t) {
    ThrowUnsupported(__LINE__);
}
int32_t CXSequentialFileRep::LockRegion(int32_t, int32_t) {
    ThrowUnsupported(__LINE__);
}
void CXSequentialFileRep::UnlockRegion(int32_t) {
    ThrowUnsupported(__LINE__);
}
void CXSequentialFileRep::Truncate(int32_t) {
    ThrowUnsupported(__LINE__);
}
// Throws before touching the blob, whereas the base version empties it first.
void CXSequentialFileRep::ReadAllToBlob(CBlob&) {
    ThrowUnsupported(__LINE__);
}

}  // namespace MTBase
