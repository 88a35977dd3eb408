/*
 * Turns program paths, server names and language pairs into registry key and value names, and
 * picks the hive that holds a server's cache. A server text goes through NormalizeServerName,
 * whose result both forms the cache key path and tells UsesMachineServerCache whether the local
 * machine is meant. ServerCachePrefs joins the two answers when it is built. The limited-user
 * answer is shared by the whole process: it is probed on the first question and kept until
 * ResetLimitedUserProbe clears it.
 */
#include "comserver/common/settings/server_settings.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "comserver/common/files/file_utilities.h"
#include "comserver/common/names/language_pair_names.h"
#include "comserver/common/settings/config_prefs.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

constexpr char kRunKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kMakerKeyPath[] = "Software\\Tessaro";
constexpr std::string_view kHttpPrefix = "http://";

// Whether the machine hive would accept a change to the maker key: the hive
// is whole and holds "Software", is not marked read-only, and its folder may
// be written or, while that is missing, created in the nearest existing
// folder above it.
bool MachineHiveAcceptsChanges() {
    platform::RegistryHive& hive = platform::RegistryHive::Of(HKEY_LOCAL_MACHINE);
    if (hive.IsReadOnly() || !hive.KeyExists("Software")) return false;
    std::string folder = hive.Folder();
    // Climbs one folder per turn until a path exists: a missing "/a/b/c" leads to "/a/b", "/a" and
    // then "/"; a relative "x/y" leads to "x" and then ".". The test for "." and "/" below ends
    // the loop, since nothing lies above them.
    for (;;) {
        struct stat st;
        if (::stat(folder.c_str(), &st) == 0) {
            // Adding an entry to a folder takes both write and search permission. AT_EACCESS asks
            // for the effective user, the one a real write would run as. An existing path that is
            // no folder means refusal.
            return S_ISDIR(st.st_mode) &&
                   ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
        }
        if (folder == "." || folder == "/") return false;
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos) {
            folder = ".";
        } else {
            // A slash at index 0 is the root itself and must stay: "/a" becomes "/", not an empty
            // path.
            folder.erase(slash == 0 ? 1 : slash);
        }
    }
}

// Held during a probe and during a reset, so that the two never overlap.
std::mutex g_probeMutex;
std::atomic<int> g_limitedUser{-1};  // -1 not yet probed, 0 not limited, 1 limited

// Steps 3 and 4 of NormalizeServerName.
std::string CutSuffixesAndSeparators(std::string text) {
    Registry maker(HKEY_LOCAL_MACHINE, kMakerKeyPath);
    for (std::string_view valueName : kServerDomainSuffixValues) {
        const std::string suffix = maker.GetString(valueName, "");
        if (suffix.empty()) continue;
        // The first occurrence counts wherever it stands, and all text after it goes too. The
        // second suffix searches what the first one left: with ".corp.example" and ".example",
        // "srv.example.corp.example" becomes "srv.example" and then "srv".
        const size_t at = text.find(suffix);
        if (at != std::string::npos) text.erase(at);
    }
    // Must follow the cutting: the suffixes begin with ".", which would no longer be found once
    // dots are spaces. Backslashes have to go because they would split the name into several keys.
    for (char& c : text) {
        if (c == '.' || c == '/' || c == '\\') c = ' ';
    }
    return text;
}

}  // namespace

RunAtStartupRegistry::RunAtStartupRegistry() : Registry(HKEY_CURRENT_USER, kRunKeyPath) {}

std::string GetRunValueName(std::string_view programPath) {
    const size_t separator = programPath.find_last_of("/\\");
    if (separator == std::string_view::npos) return std::string();
    std::string_view name = programPath.substr(separator + 1);
    // Searched in the file name alone, so a dot in a folder name does not count. "tool.beta.exe"
    // gives "tool.beta", and ".hidden" gives an empty name.
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

bool IsRunAtStartup(std::string_view programPath) {
    std::string text;
    return RunAtStartupRegistry().ReadString(GetRunValueName(programPath), &text);
}

void SetRunAtStartup(std::string_view programPath, bool enable) {
    RunAtStartupRegistry run;
    const std::string name = GetRunValueName(programPath);
    if (enable) {
        run.WriteString(name, std::string(programPath));
    } else {
        run.DeleteValue(name);
    }
}

std::string GetLocalHostName() {
    // The initialiser of a local static runs once even when threads arrive together. A failed
    // gethostname is kept as well, as an empty name.
    static const std::string name = [] {
        char buffer[HOST_NAME_MAX + 1] = {};
        // The last byte is withheld from gethostname and stays zero, so the buffer ends in NUL
        // even when the name is cut short.
        if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
        return std::string(buffer);
    }();
    return name;
}

bool IsLimitedUser() {
    // Once the flag is set, callers get by without the mutex. The flag is read again under the
    // lock because another thread may have finished the probe while this one waited.
    int flag = g_limitedUser.load(std::memory_order_acquire);
    if (flag < 0) {
        std::lock_guard<std::mutex> hold(g_probeMutex);
        flag = g_limitedUser.load(std::memory_order_relaxed);
        if (flag < 0) {
            flag = MachineHiveAcceptsChanges() ? 0 : 1;
            g_limitedUser.store(flag, std::memory_order_release);
        }
    }
    return flag != 0;
}

void ResetLimitedUserProbe() {
    // Waits for a running probe; without the lock that probe could store its old answer after the
    // reset.
    std::lock_guard<std::mutex> hold(g_probeMutex);
    g_limitedUser.store(-1, std::memory_order_release);
}

std::string NormalizeServerName(std::string_view server) {
    if (server.starts_with(kHttpPrefix)) server.remove_prefix(kHttpPrefix.size());
    const std::string localHost = GetLocalHostName();
    const std::string_view host = server.substr(0, server.find_first_of(":/"));
    if (host == localHost || host == kLoopbackAddress) server = localHost;
    return CutSuffixesAndSeparators(std::string(server));
}

bool UsesMachineServerCache(std::string_view server) {
    // Both sides have passed through the same cuts, so "pc.lan" meets itself as "pc lan". The hive
    // is probed only when the names match; a remote server never causes a probe.
    return NormalizeServerName(server) == CutSuffixesAndSeparators(GetLocalHostName()) &&
           !IsLimitedUser();
}

std::string MakeServerCacheKeyPath(std::string_view cacheName, std::string_view server) {
    std::string path = "Software\\";
    path += kUserWord;
    path += "\\ServerCache\\";
    path += NormalizeServerName(server);
    path += '\\';
    path += cacheName;
    return path;
}

ServerCachePrefs::ServerCachePrefs(std::string_view cacheName, std::string_view server)
    : Registry(UsesMachineServerCache(server) ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
               MakeServerCacheKeyPath(cacheName, server)) {}

std::string MakeLanguagePairKeyName(const std::u16string& source, const std::u16string& target,
                                    bool simplified, const std::u16string& suffix) {
    std::string name = WideToNarrowAcp(FormatLanguagePairName(source, target));
    // Compared before the suffix is added, so only the bare pair matches. A target of "zh_s"
    // already differs from "zh" and gets no second mark.
    if (name == "en to zh" || name == "zh to en") name += simplified ? "_s" : "_t";
    name += '_';
    name += WideToNarrowAcp(suffix);
    return name;
}

}  // namespace comserver
