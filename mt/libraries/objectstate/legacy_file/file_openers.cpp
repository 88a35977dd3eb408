/*
 * Opens files either on disk or as views of members of registered containers, and holds the two
 * process-wide states this needs: the container registry and the list of open files. A read
 * request builds its path, looks on disk first and turns to the containers only when nothing is
 * there; if they have nothing either, the disk open still runs and supplies the error code.
 * Containers have to be registered before the reads that rely on them. Physical files join the
 * list once opened, so that MTFileCloseIdleFile can free a descriptor by closing one.
 */
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "mt/libraries/objectstate/legacy_file/file_concat.h"
#include "mt/libraries/objectstate/legacy_file/file_redirect.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "platform/disk_path.h"

namespace MTBase {
namespace {

// The sentinel of the open-file list; tracked files follow it, the most
// recently opened first.
T_LIST_NODE& OpenFileList() {
    // The list owns no file; a deleted file unlinks itself through its base destructor.
    static T_LIST_NODE sentinel;
    return sentinel;
}

struct ContainerRegistry {
    std::vector<std::unique_ptr<CFileConcat>> containers;
    CStrDyn headerName1;
    CStrDyn headerName2;
};

ContainerRegistry& Registry() {
    static ContainerRegistry registry;
    return registry;
}

bool OnDisk(const CStrDyn& path) {
    struct stat st;
    const std::string name(path.GetText(), path.GetLength());
    return ::stat(platform::ResolveDiskPath(name).c_str(), &st) == 0;
}

// Upper-cased so that folders compare without regard to case.
CStrDyn UpperDirPart(const CStrDyn& path) {
    return path.GetDirPart().ToUpper();
}

// Stores `code` where the caller asked for it (error may be null).
void Report(int32_t* error, int32_t code) {
    if (error != nullptr) *error = code;
}

// A view of `path` in a registered container without error; with
// `sameFolder`, only containers in the path's folder qualify. Null if none;
// then *memberError is the error of a member that was found but could not
// be opened (a placeholder), else kMTFileErrorNone.
CFileRedirect* OpenMember(const CStrDyn& path, bool sameFolder, int32_t* memberError) {
    *memberError = kMTFileErrorNone;
    const CStrDyn dir = UpperDirPart(path);
    for (const auto& container : Registry().containers) {
        if (container->GetError() != kMTFileErrorNone) continue;
        if (sameFolder && !UpperDirPart(container->GetName()).Equals(dir)) continue;
        auto member = std::make_unique<CFileRedirect>(path, container.get(), true, true, true);
        if (member->IsOpen()) return member.release();
        // A placeholder does not end the search: a later container may still hold a member that
        // opens, and the first placeholder's error is kept in case none does.
        if (*memberError == kMTFileErrorNone) *memberError = member->GetError();
    }
    return nullptr;
}

// The file is owned here until it has opened without error, so a failed open deletes it and leaves
// it untracked.
CFileBinaryPhys* OpenPhysical(const CStrDyn& path, bool write, bool share, bool create,
                              int32_t* error = nullptr) {
    auto file = std::make_unique<CFileBinaryPhys>(path, write, share, true);
    if (create) {
        file->Create();
    } else {
        file->Open();
    }
    Report(error, file->GetError());
    if (file->GetError() != kMTFileErrorNone) return nullptr;
    MTFileTrackOpenFile(file.get());
    return file.release();
}

CFileBinary* OpenForReading(int32_t kind, const CStrDyn& name, bool anyContainer, int32_t* error) {
    CStrDyn path = MTFileMakePath(kind, name);
    // Kind 1 limits the check to the disk; kind 0 would also report a container member and so skip
    // the lookup below.
    if (!MTFileExists(1, path)) {
        int32_t memberError = kMTFileErrorNone;
        if (CFileRedirect* member = OpenMember(path, !anyContainer, &memberError)) {
            Report(error, kMTFileErrorNone);
            return member;
        }
        if (memberError != kMTFileErrorNone) {
            Report(error, memberError);  // listed, but cannot be opened
            return nullptr;
        }
    }
    if (anyContainer) return OpenPhysical(path, true, kind != 0, false, error);
    return OpenPhysical(path, false, true, false, error);
}

CFileAscii* OpenAscii(int32_t kind, const CStrDyn& name, char mode, bool write, bool share,
                      bool create) {
    auto file = std::make_unique<CFileAscii>(MTFileMakePath(kind, name), write, share, true);
    file->SetMode(mode);
    if (create) {
        file->Create();
    } else {
        file->Activate();
    }
    if (file->GetError() != kMTFileErrorNone) return nullptr;
    return file.release();
}

}  // namespace

CFileBinaryPhys* MTFileOpenBinary(int32_t kind, const CStrDyn& name) {
    return OpenPhysical(MTFileMakePath(kind, name), true, true, false);
}

CFileBinaryPhys* MTFileCreateBinary(int32_t kind, const CStrDyn& name) {
    return OpenPhysical(MTFileMakePath(kind, name), true, true, true);
}

CFileBinary* MTFileOpenRead(int32_t kind, const CStrDyn& name, int32_t* error) {
    return OpenForReading(kind, name, false, error);
}

CFileBinary* MTFileOpenReadAnyContainer(int32_t kind, const CStrDyn& name, int32_t* error) {
    return OpenForReading(kind, name, true, error);
}

CFileAscii* MTFileOpenAsciiUpdate(int32_t kind, const CStrDyn& name, char mode) {
    return OpenAscii(kind, name, mode, true, true, false);
}

CFileAscii* MTFileOpenAsciiRead(int32_t kind, const CStrDyn& name, char mode) {
    return OpenAscii(kind, name, mode, false, true, false);
}

CFileAscii* MTFileCreateAscii(int32_t kind, const CStrDyn& name, char mode) {
    return OpenAscii(kind, name, mode, true, false, true);
}

bool MTFileExists(int32_t kind, const CStrDyn& name) {
    CStrDyn path = MTFileMakePath(kind, name);
    if (path.GetLength() == 0) return false;
    if (OnDisk(path)) return true;
    if (kind != 0) return false;
    // Only the file-name part is looked up, so the folder in the path does not matter here. A
    // placeholder counts as existing although opening it fails.
    const CStrDyn fileName = path.GetFileNamePart();
    for (const auto& container : Registry().containers) {
        if (container->GetError() != kMTFileErrorNone) continue;
        if (container->FindMember(fileName) != nullptr) return true;
    }
    return false;
}

bool MTFileRegisterContainer(const CStrDyn& name) {
    CStrDyn path = MTFileMakePath(0, name);
    ContainerRegistry& registry = Registry();
    for (const auto& container : registry.containers) {
        // A repeated registration succeeds without reading the file again and leaves the header
        // names as they are.
        if (container->GetName().Equals(path)) return true;
    }
    if (!MTFileExists(1, path)) return false;
    auto container = std::make_unique<CFileConcat>();
    // Filled as locals so that a refused container leaves the kept header names unchanged.
    CStrDyn first;
    CStrDyn second;
    container->ReadDirectory(path, first, second);
    container->Open();
    // One check covers both calls above, since a file keeps its first error.
    if (container->GetError() != kMTFileErrorNone) return false;
    registry.headerName1 = first;
    registry.headerName2 = second;
    registry.containers.push_back(std::move(container));
    return true;
}

CStrDyn MTFileGetContainerHeaderName1() {
    return Registry().headerName1;
}
CStrDyn MTFileGetContainerHeaderName2() {
    return Registry().headerName2;
}

// Views made by OpenMember keep a raw pointer to their container, so they must not be read after
// this. The header names stay.
void MTFileUnregisterAllContainers() {
    Registry().containers.clear();
}

// InsertAfter unlinks the file first, so tracking one twice only moves it to the front.
void MTFileTrackOpenFile(CMTFile* file) {
    T_LIST_NODE::InsertAfter(&OpenFileList(), file);
}

void MTFileCloseIdleFile() {
    T_LIST_NODE* sentinel = &OpenFileList();
    for (T_LIST_NODE* node = T_LIST_NODE::LastNode(sentinel); node != sentinel;
         node = node->Prev()) {
        auto* file = static_cast<CMTFile*>(node);
        if (file->IsClosed() || !file->CanSuspend()) continue;
        file->Close();
        // Opening a and then b gives the list b, a; the first call closes a and leaves a, b, so
        // the next one closes b.
        T_LIST_NODE::InsertAfter(sentinel, file);
        return;
    }
}

}  // namespace MTBase
