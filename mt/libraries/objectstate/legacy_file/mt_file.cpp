/*
 * Sets up the state shared by the file classes and hands errors from an inner file to its user.
 */
#include "mt/libraries/objectstate/legacy_file/mt_file.h"

namespace MTBase {

CMTFile::CMTFile(bool write, bool share, bool read) : share_(share), write_(write), read_(read) {}

CMTFile::CMTFile(const CStrDyn& name, bool write, bool share, bool read)
    : share_(share), write_(write), read_(read), name_(name) {}

void CMTFile::SetName(const CStrDyn& name, bool share) {
    name_ = name;
    share_ = share;
}

void CMTFile::TakeError(CMTFile& inner) {
    if (inner.error_ == kMTFileErrorNone) return;
    // An earlier code here wins, yet inner's is cleared all the same.
    SetError(inner.error_);
    inner.error_ = kMTFileErrorNone;
}

}  // namespace MTBase
