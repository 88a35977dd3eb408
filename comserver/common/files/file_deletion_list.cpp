/*
 * Collects file paths, without duplicates, and unlinks them on DeleteAll; one shared list does so
 * at normal process exit. A mutex guards the paths.
 */
#include "comserver/common/files/file_deletion_list.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace comserver {

void FileDeletionList::Add(const std::string& path) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end()) m_paths.push_back(path);
}

void FileDeletionList::DeleteAll() {
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        // Taken out under the lock, so the unlinks run without it and a second call does not
        // repeat them.
        paths.swap(m_paths);
    }
    for (const std::string& path : paths) ::unlink(path.c_str());
}

std::vector<std::string> FileDeletionList::Paths() const {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_paths;
}

FileDeletionList& FilesToDeleteAtExit() {
    static FileDeletionList* const list = [] {
        auto* made = new FileDeletionList;
        // The list is never deleted, so it is still there when this handler runs.
        std::atexit([] { FilesToDeleteAtExit().DeleteAll(); });
        return made;
    }();
    return *list;
}

}  // namespace comserver
