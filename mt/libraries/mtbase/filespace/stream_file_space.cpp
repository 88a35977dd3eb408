/*
 * Refuses the stored-file operations for spaces whose names are connections: apart from FindFiles,
 * each body here just calls ThrowUnsupported with its own line, which raises kMTErrorMisuse with
 * the text given to the constructor.
 */
#include "mt/libraries/mtbase/filespace/stream_file_space.h"

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"

namespace MTBase {

// Being declared noreturn, it lets the overrides that return a value end without a return
// statement. Were it ever to return, those callers would run off their end.
void CXStreamFileSpace::ThrowUnsupported(int line) const {
    MTThrowXFileError(kMTErrorMisuse, m_unsupported, line);
}

CXFile CXStreamFileSpace::OpenForAppend(const CStr&, bool, int32_t) {
    ThrowUnsupported(__LINE__);
}
CXFile CXStreamFileSpace::OpenMemoryMapped(const CStr&, bool, int32_t, int32_t) {
    ThrowUnsupported(__LINE__);
}
CXFile CXStreamFileSpace::CreateMemoryMapped(const CStr&, int32_t, int32_t) {
    ThrowUnsupported(__LINE__);
}
bool CXStreamFileSpace::MakeDirectory(const CStr&) {
    ThrowUnsupported(__LINE__);
}
bool CXStreamFileSpace::Exists(const CStr&) {
    ThrowUnsupported(__LINE__);
}
bool CXStreamFileSpace::IsReadOnly(const CStr&) {
    ThrowUnsupported(__LINE__);
}
bool CXStreamFileSpace::Delete(const CStr&) {
    ThrowUnsupported(__LINE__);
}
bool CXStreamFileSpace::Rename(const CStr&, const CStr&) {
    ThrowUnsupported(__LINE__);
}
int32_t CXStreamFileSpace::GetLength(const CStr&) {
    ThrowUnsupported(__LINE__);
}
bool CXStreamFileSpace::GetCreationTime(const CStr&, uint32_t*, uint32_t*) {
    ThrowUnsupported(__LINE__);
}
bool CXStreamFileSpace::FindFiles(std::vector<CStr>& names, const CStr&, bool, bool, bool) {
    // Cleared so that entries from an earlier search are not taken for results.
    names.clear();
    return false;
}

}  // namespace MTBase
