/*
 * Finds files by pattern in the style of a first/next/close search. The first call lists the
 * folder once, keeps the matching names sorted, and hands out the first; later calls step through
 * that list, so changes on disk in between are not seen. There is a single search per process:
 * starting one ends the one before. An empty name means that nothing is left.
 */
#include <errno.h>
#include <fnmatch.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "platform/disk_path.h"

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

// The folder's names; false when it cannot be listed. A process out of
// descriptors closes an idle file and tries once more.
bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
    if (platform::ListDiskFolder(folder, names)) return true;
    // Only a shortage of descriptors, in the process or the system, is worth a second try.
    if (errno != EMFILE && errno != ENFILE) return false;
    MTFileCloseIdleFile();
    return platform::ListDiskFolder(folder, names);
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
    std::vector<std::string> names;
    if (!ListFolder(folder, names)) return;

    FileSearch& search = Search();
    search.running = true;
    const std::string wanted(leaf.GetText(), leaf.GetLength());
    for (std::string& name : names) {
        if (::fnmatch(wanted.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
            search.names.push_back(std::move(name));
        }
    }
    // Byte order, so "FR-EN.LEX" comes before "en-de.lex".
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
