// Files the program deletes when it exits.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace comserver {

// A list of file paths, each held once. Thread-safe.
class FileDeletionList {
  public:
    FileDeletionList() = default;
    FileDeletionList(const FileDeletionList&) = delete;
    FileDeletionList& operator=(const FileDeletionList&) = delete;
    // Deletes the listed files.
    ~FileDeletionList() { DeleteAll(); }

    // Appends `path` unless an equal path (exact comparison) is listed.
    void Add(const std::string& path);
    // Deletes every listed file in list order, passing over one that is gone
    // or cannot be deleted, and empties the list. Reports nothing.
    void DeleteAll();
    std::vector<std::string> Paths() const;

  private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_paths;
};

// The process's list. Its files are deleted when the process exits normally
// (main returns or exit is called). Made on first use and never destroyed,
// so it outlives every object that registers; a path registered after the
// deletion at exit is left alone.
FileDeletionList& FilesToDeleteAtExit();

}  // namespace comserver
