/*
 * Maps a file kind, 0 to 7, to a directory and puts that directory in front of bare names. The
 * directories live in one static table for the whole process, empty until they are set. They are
 * stored with forward slashes and a closing "/", so making a path is plain appending.
 */
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "platform/disk_path.h"

namespace MTBase {
namespace {

constexpr int32_t kKindCount = 8;

CStrDyn* KindDirs() {
    static CStrDyn dirs[kKindCount];
    return dirs;
}

// The text with every "\" taken as "/".
CStrDyn WithSlashes(const CStrDyn& path) {
    CStrDyn out = path;
    out.ReplaceAll("\\", "/", kStrDynExact, 0);
    return out;
}

// A directory text ending with "/" unless empty.
CStrDyn AsDirectory(const CStrDyn& dir) {
    CStrDyn out = WithSlashes(dir);
    out.EnsureTrailingBackslash();
    return out;
}

bool HasFolderPart(const CStrDyn& name) {
    for (uint32_t i = 0; i < name.GetLength(); ++i) {
        char c = name.GetCharAt(i);
        if (c == '/' || c == '\\' || c == ':') return true;
    }
    return false;
}

}  // namespace

bool MTFileInitDirectories(const CStrDyn& base) {
    CStrDyn* dirs = KindDirs();
    // Must come before kind 1 is overwritten below, as kind 4 keeps the directory that kind 1 had
    // until this call.
    dirs[4] = dirs[1];
    dirs[5] = AsDirectory(platform::TemporaryFolder().c_str());
    dirs[0] = AsDirectory(base);
    dirs[1] = dirs[0];
    dirs[2] = CStrDyn();
    return true;
}

CStrDyn MTFileMakePath(int32_t kind, const CStrDyn& name) {
    if (HasFolderPart(name)) return WithSlashes(name);
    // Kind 3 and kinds outside the table give the name back without a directory.
    if (kind < 0 || kind >= kKindCount || kind == 3) return name;
    CStrDyn path = KindDirs()[kind];
    path.Append(name);
    return path;
}

CStrDyn MTFileGetKindDir0() {
    return KindDirs()[0];
}
CStrDyn MTFileGetKindDir6() {
    return KindDirs()[6];
}
CStrDyn MTFileGetKindDir7() {
    return KindDirs()[7];
}

void MTFileSetKindDir1(const CStrDyn& dir) {
    KindDirs()[1] = AsDirectory(dir);
}

void MTFileSetKindDir2(const CStrDyn& dir) {
    KindDirs()[2] = AsDirectory(dir);
}

void MTFileSetKindDir6(const CStrDyn& dir) {
    KindDirs()[6] = AsDirectory(dir);
}

void MTFileSetKindDir7(const CStrDyn& dir) {
    KindDirs()[7] = AsDirectory(dir);
}

}  // namespace MTBase
