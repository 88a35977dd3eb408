// The configuration file "Vantrel.cfg": the loads and unloads of language
// pairs and domains that make up the engine's first resources, one command
// a line, read from root 0 (the engine folder).
//
// A line is lower-cased and trimmed of blanks at both ends; an empty line
// is skipped. It must start with one of the command words, tested in this
// order: "loadall" folder, "loadlp" pair folder, "loaddomain" pair folder
// domain, "unloaddomain" pair number, "unloadlp" pair, "unloadall" (the rest
// of the line ignored), "loadcustom" pair folder and "unloadcustom" pair
// (both read, nothing done). Any text may follow the word directly. A
// trailing carriage return is no part of a line; a NUL ends one.
//
// Tokens (NextConfigToken) are separated by blanks outside double quotes.
// A pair is two language letters (e, s, g, f, i, p), source then target;
// any other token names no language (0 and 0). A folder loses one leading
// and one trailing quote and gains a trailing separator (NormalizeFolder).
// A number that is not one reads as 0.
//
// The first line that is no command, or whose operation answers non-zero,
// stops the file; "VantrelCFG_Error.txt" is then created anew in the
// writable data folder (file kind 6) with the lines
// "Error found in the following configuration line:" and the line exactly
// as read, and both lines go to the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "mt/libraries/objectstate/str_dyn.h"

// The operations a configuration line can ask for, with the language
// arguments as Windows primary language ids; each answers 0 on success.
class CConfigCommands {
  public:
    virtual ~CConfigCommands() = default;
    virtual int32_t LoadAll(const MTBase::CStrDyn& folder) = 0;
    virtual int32_t LoadLanguagePair(int32_t source, int32_t target,
                                     const MTBase::CStrDyn& folder) = 0;
    // `index` receives the member index the domain was given.
    virtual int32_t LoadDomain(int32_t source, int32_t target, const MTBase::CStrDyn& folder,
                               int32_t& index, const MTBase::CStrDyn& domain) = 0;
    virtual int32_t UnloadDomain(int32_t source, int32_t target, int32_t member) = 0;
    virtual int32_t UnloadLanguagePair(int32_t source, int32_t target) = 0;
    virtual int32_t UnloadAll() = 0;
};

inline constexpr const char* kConfigFileName = "Vantrel.cfg";
inline constexpr const char* kConfigErrorFileName = "VantrelCFG_Error.txt";
inline constexpr const char* kConfigErrorHeading =
    "Error found in the following configuration line:";

// The next token of `text` from `pos`, which moves past the blank that ends
// it; empty at the end of the text. Quotes stay in the token.
MTBase::CStrDyn NextConfigToken(const MTBase::CStrDyn& text, uint32_t& pos);

// A folder token without its enclosing quotes, ending in a separator; an
// empty one stays empty (root 0).
MTBase::CStrDyn NormalizeFolder(const MTBase::CStrDyn& token);

// Carries out the lines of `text`; the first line that failed, exactly as
// read, or nothing when every line was carried out.
std::optional<MTBase::CStrDyn> RunConfigurationText(std::string_view text,
                                                    CConfigCommands& commands);

// Reads "Vantrel.cfg" from root 0 and carries it out. True when the file
// was there and every line was carried out; false when it is missing or
// unreadable, or a line failed (then the error file is written).
bool ReadConfiguration(CConfigCommands& commands);
