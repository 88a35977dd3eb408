// Smaller settings services: the start-up entry of a program, the per-server
// cache keys with the limited-user probe that picks their hive, and the key
// name of a language pair.
//
// The start-up entry is a string value of the user hive's Run key, named
// after the program file; it records the wish and starts nothing by itself.
#pragma once

#include <string>
#include <string_view>

#include "comserver/common/settings/registry.h"

namespace comserver {

// "Software\Microsoft\Windows\CurrentVersion\Run" of the user hive.
class RunAtStartupRegistry : public Registry {
  public:
    RunAtStartupRegistry();
};

// The file name of `programPath` (the text after its last "/" or "\")
// without its extension (everything from the name's last "."); empty when
// the path holds no separator.
std::string GetRunValueName(std::string_view programPath);

// True when the Run key holds a string value named GetRunValueName
// (programPath), whatever its text; a number of that name does not count.
bool IsRunAtStartup(std::string_view programPath);

// Enabling writes that value with `programPath` as its text, disabling
// deletes it. Both open the Run key for writing (creating it below
// "Software"); when that fails they throw RegistryKeyMissing.
void SetRunAtStartup(std::string_view programPath, bool enable);

// The machine's host name as gethostname reports it, read once per process.
std::string GetLocalHostName();

// The dotted IPv4 loopback address, taken for the local host.
inline constexpr std::string_view kLoopbackAddress = "127.0.0.1";

// Machine-hive settings of the key "Software\Tessaro": the two domain
// suffixes (each beginning with ".") that NormalizeServerName cuts off. Empty
// or missing, a suffix cuts nothing.
inline constexpr std::string_view kServerDomainSuffixValues[2] = {"ServerDomainSuffix1",
                                                                  "ServerDomainSuffix2"};

// True when the user may not change machine-wide settings: the machine hive
// would refuse a change to the key "Software\Tessaro" (it is read-only or
// damaged, lacks "Software", or its folder cannot be written or created).
// The question is answered without changing the hive. Probed once per
// process; concurrent first calls share the one probe. Thread-safe.
bool IsLimitedUser();

// Makes the next IsLimitedUser probe the machine hive again, as after a
// change of the hive's access.
void ResetLimitedUserProbe();

// A server name fit to be one key name:
// 1. a leading "http://" (case-sensitive) is removed;
// 2. when the host part (the text up to the first ":" or "/", or all of it)
//    is the local host name or kLoopbackAddress, the whole text becomes the
//    local host name;
// 3. the text is cut before the first occurrence of the first domain suffix,
//    then of the second;
// 4. every ".", "/" and "\" becomes a space.
std::string NormalizeServerName(std::string_view server);

// True when `server` names the local machine and the user is not limited.
// The local host name is compared in its normalised form too, so that a
// host name with dots matches.
bool UsesMachineServerCache(std::string_view server);

// "Software\Orvane\ServerCache\<NormalizeServerName(server)>\<cacheName>",
// under either hive, however long. A server that normalises to an empty name,
// or an empty cache name, gives a path that reads find nothing under and that
// no write can open (RegistryKeyMissing).
std::string MakeServerCacheKeyPath(std::string_view cacheName, std::string_view server);

// The cache `cacheName` of `server`: machine-wide when
// UsesMachineServerCache(server), else the user's.
class ServerCachePrefs : public Registry {
  public:
    ServerCachePrefs(std::string_view cacheName, std::string_view server);
};

// "<source> to <target>" in the program's narrow text; for "en to zh" and
// "zh to en" followed by "_s" when `simplified` and "_t" otherwise; then "_"
// and the suffix. Codes and suffix are UTF-16.
std::string MakeLanguagePairKeyName(const std::u16string& source, const std::u16string& target,
                                    bool simplified, const std::u16string& suffix);

}  // namespace comserver
