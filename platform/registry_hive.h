// The settings hives that stand where the system registry stood.
//
// There are two hives, the machine-wide one and the current user's. Each is
// a folder holding one text file (registry_hive_text.h describes its
// contents and form):
//   machine  $VERBATRIX_MACHINE_HIVE, else /var/lib/verbatrix
//   user     $VERBATRIX_USER_HIVE, else $XDG_CONFIG_HOME/verbatrix when that
//            is an absolute path, else $HOME/.config/verbatrix (the account
//            entry's home folder when HOME is not set); with no home folder
//            the user hive has no folder: it reads as empty, every change
//            fails with ENOENT and Damage() says why
// The environment is read on every Of() call, so a test can move a hive by
// setting the variable before its next use (not while other threads use it).
//
// Several processes share a hive. A change takes an open-file-description
// lock on the folder's lock file, reads the file again, writes the whole new
// text to a temporary file, syncs it, renames it over the hive file and
// syncs the folder, so a reader, which takes no lock, always sees a whole
// file. The user hive's file is readable by the user alone (0600).
// A reader parses the file again only when its identity (inode, size, times)
// changed since it last parsed it.
//
// A hive is read-only when its folder cannot be written or holds the marker
// file "read-only"; every change then fails with EROFS. A damaged hive file
// reads as an empty hive and refuses every change (EBADMSG); it is never
// overwritten. Its message names the file and the line.
//
// Thread-safe. A hive object lives until the process ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_hive_text.h"

namespace platform {

enum class HiveRoot { kLocalMachine, kCurrentUser };

// What tells one version of a hive file from another; `present` is false
// while there is no file.
struct HiveFileStamp {
    bool present = false;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    bool operator==(const HiveFileStamp&) const = default;
};

class RegistryHive {
  public:
    // The hive the environment names for `root` now.
    static RegistryHive& Of(HiveRoot root);
    // The hive kept in `folder`; one object per folder name.
    static RegistryHive& AtFolder(const std::string& folder);
    static std::string FolderOf(HiveRoot root);

    explicit RegistryHive(std::string folder);
    RegistryHive(const RegistryHive&) = delete;
    RegistryHive& operator=(const RegistryHive&) = delete;

    const std::string& Folder() const { return m_folder; }
    std::string FilePath() const;

    // Reads see the file as it is now. They fail quietly (false, empty)
    // when the key or value is missing or the file is unreadable or damaged.
    bool KeyExists(std::string_view path);
    bool GetValue(std::string_view path, std::string_view name, HiveValue* value);
    std::vector<std::string> ValueNames(std::string_view path);
    std::vector<std::string> SubKeyNames(std::string_view path);

    // Changes return 0 or an errno value: EROFS (read-only hive), EBADMSG
    // (damaged file), EINVAL (invalid path), ENOENT (missing key or value),
    // or the failure of the file system. A change that leaves the tree as
    // it was writes nothing.
    int CreateKey(std::string_view path);
    int SetValue(std::string_view path, std::string_view name, uint32_t type,
                 std::string_view data);
    int DeleteValue(std::string_view path, std::string_view name);
    int DeleteKey(std::string_view path);

    bool IsReadOnly() const;

    // "<file>:<line>: <what>" for the damaged file last read, or why a hive
    // without a folder cannot be used; empty when the file read last was
    // whole.
    std::string Damage();

  private:
    // Tests stand in for a file system whose times are too coarse to tell
    // two versions of the file apart.
    friend struct RegistryHiveTestPeer;

    enum class State { kUnread, kWhole, kDamaged, kUnreadable };

    // Brings m_document up to date with the file; m_mutex is held.
    void Refresh();
    template <typename Change>
    int Modify(Change change);
    int WriteFile(const HiveDocument& document, HiveFileStamp* stamp);

    const std::string m_folder;
    std::atomic<bool> m_private = false;  // the user's hive: its file is 0600
    std::mutex m_writeMutex;              // one change at a time within the process
    std::mutex m_mutex;                   // guards the fields below
    State m_state = State::kUnread;
    int m_readError = 0;
    HiveFileStamp m_stamp;
    HiveDocument m_document;
    std::string m_damage;
};

}  // namespace platform
