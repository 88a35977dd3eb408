/*
 * Turns configuration text into calls on a CConfigCommands object. Text is split into lines, each
 * is lower-cased and trimmed, the word it starts with selects the operation, and the rest is read
 * as tokens from left to right. The first line that fails ends the run; operations already carried
 * out are not undone. When the text came from the configuration file, that line is also logged and
 * written to an error file.
 */
#include "mt/engine/server/resources/config_file.h"

#include <array>
#include <memory>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/server/resources/resource_text.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using MTBase::CStrDyn;

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

enum class Command {
    kLoadAll,
    kLoadPair,
    kLoadDomain,
    kUnloadDomain,
    kUnloadPair,
    kUnloadAll,
    kLoadCustom,
    kUnloadCustom,
};

struct CommandWord {
    const char* word;
    Command command;
};

// Tested in this order: the first word the line starts with decides.
constexpr std::array<CommandWord, 8> kCommandWords{{
    {"loadall", Command::kLoadAll},
    {"loadlp", Command::kLoadPair},
    {"loaddomain", Command::kLoadDomain},
    {"unloaddomain", Command::kUnloadDomain},
    {"unloadlp", Command::kUnloadPair},
    {"unloadall", Command::kUnloadAll},
    {"loadcustom", Command::kLoadCustom},
    {"unloadcustom", Command::kUnloadCustom},
}};

struct PairIds {
    int32_t source = 0;
    int32_t target = 0;
};

// A token of another length does not fail the line: "loadlp esp data" still calls
// LoadLanguagePair, with 0 and 0, and the operation's answer decides.
PairIds ReadPair(const CStrDyn& token) {
    if (token.GetLength() != 2) return {};
    return {MTBase::LanguageLetterToLangId(token.GetCharAt(0)),
            MTBase::LanguageLetterToLangId(token.GetCharAt(1))};
}

int32_t ReadNumber(const CStrDyn& token) {
    int32_t value = 0;
    token.GetInt(value, 0);
    return value;
}

// Carries out one working line; false when it is no command or its
// operation failed.
bool RunLine(const CStrDyn& line, CConfigCommands& commands) {
    for (const CommandWord& entry : kCommandWords) {
        const CStrDyn word(entry.word);
        // No word in the table is the beginning of another, so at most one can match. A new word
        // that begins a longer one would have to stand after it.
        if (!line.StartsWith(word)) continue;
        // Reading starts right behind the word, so "loadalldata" continues at 7 and gives the
        // folder "data".
        uint32_t pos = word.GetLength();
        const auto next = [&line, &pos] { return NextConfigToken(line, pos); };
        switch (entry.command) {
            case Command::kLoadAll:
                return commands.LoadAll(NormalizeFolder(next())) == 0;
            case Command::kLoadPair: {
                const PairIds pair = ReadPair(next());
                return commands.LoadLanguagePair(pair.source, pair.target,
                                                 NormalizeFolder(next())) == 0;
            }
            case Command::kLoadDomain: {
                const PairIds pair = ReadPair(next());
                // Folder and domain are read in separate statements because C++ leaves the order
                // of evaluating call arguments open, and each next() moves `pos`.
                const CStrDyn folder = NormalizeFolder(next());
                const CStrDyn domain = next();
                // LoadDomain needs somewhere to store the index; a configuration line has no use
                // for it.
                int32_t index = 0;
                return commands.LoadDomain(pair.source, pair.target, folder, index, domain) == 0;
            }
            case Command::kUnloadDomain: {
                const PairIds pair = ReadPair(next());
                return commands.UnloadDomain(pair.source, pair.target, ReadNumber(next())) == 0;
            }
            case Command::kUnloadPair: {
                const PairIds pair = ReadPair(next());
                return commands.UnloadLanguagePair(pair.source, pair.target) == 0;
            }
            case Command::kUnloadAll:
                return commands.UnloadAll() == 0;
            // Accepted without calling an operation, so the lines after it still run.
            case Command::kLoadCustom:
            case Command::kUnloadCustom:
                return true;
        }
    }
    return false;
}

// Logs the report and writes it to the writable data folder; nothing is
// written when that folder is not set.
void WriteErrorFile(const CStrDyn& line) {
    MTBase::CLogManager::Global().LogA(2, "%s", kConfigErrorHeading);
    MTBase::CLogManager::Global().LogA(2, "%s", line.GetText());
    if (MTBase::MTFileGetKindDir6().GetLength() == 0) return;
    std::unique_ptr<MTBase::CFileAscii> file(
        MTBase::MTFileCreateAscii(6, CStrDyn(kConfigErrorFileName), 't'));
    // The log already has both lines by now, so only the file is lost.
    if (file == nullptr || file->GetError() != MTBase::kMTFileErrorNone) return;
    file->WriteLine(CStrDyn(kConfigErrorHeading));
    file->WriteLine(line);
    file->Close();
}

}  // namespace

// For `a"b c"d e` the blank at 3 lies inside quotes and is kept; the one at 7 ends the token, and
// `pos` becomes 8. An unclosed quote makes the token run to the end of the text.
CStrDyn NextConfigToken(const CStrDyn& text, uint32_t& pos) {
    const uint32_t length = text.GetLength();
    while (pos < length && IsBlank(text.GetCharAt(pos))) ++pos;
    const uint32_t start = pos;
    bool quoted = false;
    while (pos < length) {
        const char c = text.GetCharAt(pos);
        if (c == '"') quoted = !quoted;
        if (IsBlank(c) && !quoted) break;
        ++pos;
    }
    CStrDyn token = text;
    token.CropToRange(start, pos - start);
    if (pos < length) ++pos;  // the blank that ended the token
    // Only an unclosed quote can leave blanks at the token's end; the leading ones were skipped
    // above.
    return TrimBlanks(token);
}

CStrDyn NormalizeFolder(const CStrDyn& token) {
    CStrDyn folder = token;
    if (folder.GetCharAt(0) == '"') folder.Delete(0, 1);
    // A token that was a lone quote is empty by now, hence the length check.
    if (folder.GetLength() > 0 && folder.CharFromEnd(0) == '"') folder.DropRight(1);
    folder.EnsureTrailingBackslash();
    return folder;
}

std::optional<CStrDyn> RunConfigurationText(std::string_view text, CConfigCommands& commands) {
    std::optional<CStrDyn> failed;
    ForEachTextLine(text, [&](const CStrDyn& line) {
        CStrDyn working = line;
        working.MakeLower();
        working = TrimBlanks(working);
        if (working.GetLength() == 0 || RunLine(working, commands)) return true;
        // Keeps the untouched line, not the lower-cased copy, so the report shows it as it was
        // written.
        failed = line;
        return false;
    });
    return failed;
}

bool ReadConfiguration(CConfigCommands& commands) {
    std::optional<std::string> text = ReadResourceText(0, CStrDyn(kConfigFileName));
    // A missing file gives the same answer as a failed line, but leaves no error file.
    if (!text) return false;
    const std::optional<CStrDyn> failed = RunConfigurationText(*text, commands);
    if (!failed) return true;
    WriteErrorFile(*failed);
    return false;
}
