#include <dirent.h>
#include <errno.h>
#include <fnmatch.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {
namespace {

// The running search: every matching name, read when the search starts.
struct FileSearch {
    bool running = false;
    std::vector<std::string> names;
    size_t next = 0;
};

FileSearch& Search() {
    static FileSearch search;
    return search;
}

DIR* OpenFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr && (errno == EMFILE || errno == ENFILE)) {
        MTFileCloseIdleFile();
        dir = ::opendir(folder.c_str());
    }
    return dir;
}

}  // namespace

void MTFileFindFirst(const CStrDyn& pattern, CStrDyn& out) {
    MTFileFindClose();
    out = CStrDyn();
    const CStrDyn leaf = pattern.GetFileNamePart();
    CStrDyn folderPart = pattern.GetDirPart();
    folderPart.ReplaceAll("\\", "/", kStrDynExact, 0);
    std::string folder(folderPart.GetText(), folderPart.GetLength());
    if (pattern.GetLength() > leaf.GetLength() && folder.empty()) folder = "/";
    if (folder.empty()) folder = ".";
    DIR* dir = OpenFolder(folder);
    if (dir == nullptr) return;

    FileSearch& search = Search();
    search.running = true;
    const std::string wanted(leaf.GetText(), leaf.GetLength());
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::fnmatch(wanted.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
            search.names.push_back(std::move(name));
        }
    }
    ::closedir(dir);
    std::sort(search.names.begin(), search.names.end());
    MTFileFindNext(out);
}

void MTFileFindNext(CStrDyn& out) {
    FileSearch& search = Search();
    if (!search.running || search.next >= search.names.size()) {
        out = CStrDyn();
        return;
    }
    out = CStrDyn(search.names[search.next++].c_str());
}

void MTFileFindClose() {
    Search() = FileSearch();
}

}  // namespace MTBase
