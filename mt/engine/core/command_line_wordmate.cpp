/*
 * Turns the first line of engine.cfg into numbered switch texts and hands the resulting folders to
 * the file layer. SetUpEngine works out the program folder first, because the configuration is
 * looked up there; SplitSwitchLine then cuts the line into words and ParseSwitch consumes them in
 * order through a shared index. Results go into the inherited argument table, except the step
 * limit, which has its own field. The file layer is touched only after the whole line is accepted,
 * so a refused argument leaves its folders alone while the switches read before it stay stored.
 */
#include "mt/engine/core/command_line_wordmate.h"

#include <charconv>
#include <fstream>

#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {
namespace {

constexpr char kConfigName[] = "engine.cfg";
constexpr std::string_view kStepsPrefix = "STEPS=";

// The text made absolute against the current folder, "\" taken as "/".
CStrDyn FullPath(const CStrDyn& text) {
    CStrDyn path = text;
    path.ReplaceAll("\\", "/", kStrDynExact, 0);
    return path.MakeFullPath();
}

CStrDyn FullFolder(const CStrDyn& text) {
    CStrDyn folder = FullPath(text);
    folder.EnsureTrailingBackslash();
    return folder;
}

// A positive decimal number that fits 32 bits; 0 for anything else.
int32_t ParseStepLimit(std::string_view digits) {
    int32_t value = 0;
    // Both checks are needed: 99999999999 consumes every digit but reports an error, while "12x"
    // reports none but stops before the end.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool whole = error == std::errc() && end == digits.data() + digits.size();
    return whole && value > 0 ? value : 0;
}

void ReportUnknownSwitch(const CStrDyn& name) {
    std::string text = "Unrecognized command line switch: '";
    text.append(name.GetText(), name.GetLength());
    text += "' !\n\nValid switches are: \n";
    for (uint32_t i = 0; i < kSwitchNameCount; ++i) {
        if (i != 0) text += ", ";
        text += CCommandLineWordmate::kSwitchNames[i];
    }
    DynTraceMessage(text.c_str());
}

// The first line of the file (CR, LF and CR LF each end a line), or empty
// when it cannot be read.
std::string ReadFirstLine(const CStrDyn& path) {
    std::ifstream in(std::string(path.GetText(), path.GetLength()), std::ios::binary);
    std::string line;
    // Stopping at CR as well as LF keeps a CR out of the last argument when the file has CR LF
    // ends. A file that did not open fails the first get, which gives the empty line.
    for (char c; in.get(c) && c != '\n' && c != '\r';) line.push_back(c);
    return line;
}

}  // namespace

// The position of a name is its switch number, so the order must agree with the kSwitch constants:
// RULESLOG is entry 11, as is kSwitchRulesLog.
const char* const CCommandLineWordmate::kSwitchNames[kSwitchNameCount] = {
    "DEVELOP",   "ADVANCED",  "ZUNT",     "DUMP",       "BACKGROUND",    "LOCALIZED",
    "BTREE",     "LIVE",      "VANTREL",  "AUTOMATION", "NOTRANSLATION", "RULESLOG",
    "FIREBREAK", "OPTRESULT", "PATTERNS", "OPTSTEPS",   "DECISIONS",
};

std::vector<std::string> SplitSwitchLine(std::string_view line) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    // The cut comes after the trim, so leading blanks do not use up the 255 characters. It can
    // fall inside a word, which is then kept shortened.
    line = line.substr(0, kSwitchLineLength);
    std::vector<std::string> words;
    for (size_t start = 0; start < line.size();) {
        // Without a further blank, find gives npos and min turns that into the end of the line.
        // Two blanks in a row give end == start, so no empty word is stored.
        const size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            if (words.size() == kSwitchLineArguments) {
                DynTraceMessage("engine.cfg: arguments after the 19th are ignored");
                break;
            }
            words.emplace_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

int32_t CCommandLineWordmate::FindSwitch(const CStrDyn& name) {
    for (uint32_t i = 0; i < kSwitchNameCount; ++i) {
        if (name.CompareText(kSwitchNames[i], kStrDynIgnoreCase) == kStrDynEqual) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool CCommandLineWordmate::ParseSwitch(int argc, const char* const* argv, int* index) {
    if (*index < 0 || *index >= argc || argv[*index] == nullptr) return false;
    // The index moves past the argument before anything is decided, so each later test of *index
    // sees the position of the next one.
    const char* const argument = argv[(*index)++];
    // "/" and "-" are both stripped, but only "/" marks the word as meant for a switch and gets an
    // unknown name reported.
    const bool slashed = argument[0] == '/';
    CStrDyn word = CStrDyn(argument).ToUpper();
    if (slashed || argument[0] == '-') word.Delete(0, 1);

    // A single letter takes a value with or without its prefix, so "q data" reads like "/q data".
    // The value comes from argv again, because only the word was upper-cased and paths keep their
    // case.
    if (word.GetLength() == 1) {
        const char letter = word.GetCharAt(0);
        if (*index >= argc || argv[*index] == nullptr) {
            DynTraceMessage(("Missing parameter for " + std::string(1, letter)).c_str());
            return true;
        }
        const CStrDyn value(argv[*index]);
        switch (letter) {
            case 'A':
            case 'D':
            case 'P':
            case 'Q': {
                const uint32_t number = letter == 'A'   ? kSwitchAlternateDir
                                        : letter == 'D' ? kSwitchDataDir
                                        : letter == 'P' ? kSwitchProgramDir
                                                        : kSwitchQueryDir;
                ++*index;
                return SetSwitchValue(number, FullPath(value));
            }
            case 'I':
                ++*index;
                SetSwitchValue(kSwitchInputFile, FullPath(value));
                // Whatever follows the file is taken as the pair, even a mode name: "/I x live"
                // stores "LIVE" here and sets no mode.
                if (*index < argc && argv[*index] != nullptr) {
                    return SetSwitchValue(kSwitchInputPair, CStrDyn(argv[(*index)++]).ToUpper());
                }
                DynTraceMessage(
                    "Missing language-specifier for /I switch. Defaulting to "
                    "English->Spanish...");
                return SetSwitchValue(kSwitchInputPair, "ES");
            default:
                // The value is not consumed, so it is read next as an argument of its own: in "/Z
                // foo", "foo" is then refused as a plain word in second place.
                DynTraceMessage(("Unrecognized parameter: " + std::string(1, letter)).c_str());
                return true;
        }
    }

    const std::string_view text(word.GetText(), word.GetLength());
    if (text.substr(0, kStepsPrefix.size()) == kStepsPrefix) {
        const int32_t limit = ParseStepLimit(text.substr(kStepsPrefix.size()));
        // An unusable number leaves an earlier limit in force and still counts as read.
        if (limit != 0) stepLimit_ = limit;
        return true;
    }
    const int32_t mode = FindSwitch(word);
    if (mode >= 0) return SetSwitchValue(static_cast<uint32_t>(mode), "T");
    if (slashed) ReportUnknownSwitch(word);
    // The index is already past the word, so 2 means it was argv[1], the first after the program's
    // path. An unknown "/nonsense" there is reported and still becomes the document.
    if (*index != 2) return false;
    return SetSwitchValue(kSwitchDocument, FullPath(word));
}

bool CCommandLineWordmate::SetUpEngine(int argc, const char* const* argv, const CStrDyn& path) {
    const CStrDyn program =
        path.GetLength() != 0 || argc < 1 || argv == nullptr ? path : CStrDyn(argv[0]);
    CStrDyn folder = program.GetDirPart();
    // A quoted path leaves its opening quote on the folder part, which would spoil the full path.
    folder.TrimChar('"');
    SetSwitchValue(kSwitchProgramDir, FullFolder(folder));

    const std::vector<std::string> words = SplitSwitchLine(
        ReadFirstLine(StrDynConcat(GetSwitchValue(kSwitchProgramDir), kConfigName)));
    // These are borrowed pointers: `program` and `words` must outlive the loop and stay unchanged.
    std::vector<const char*> args{program.GetText()};
    for (const std::string& word : words) args.push_back(word.c_str());
    const int count = static_cast<int>(args.size());
    // There is no increment here; ParseSwitch advances i by at least one for each argument, which
    // is what ends the loop.
    for (int i = 1; i < count;) {
        if (!ParseSwitch(count, args.data(), &i)) return false;
    }

    const CStrDyn query = HasSwitchValue(kSwitchQueryDir) ? GetSwitchValue(kSwitchQueryDir)
                                                          : GetSwitchValue(kSwitchProgramDir);
    SetSwitchValue(kSwitchQueryDir, FullFolder(query));
    MTFileInitDirectories(GetSwitchValue(kSwitchProgramDir));
    MTFileSetKindDir1(GetSwitchValue(kSwitchProgramDir));
    // Kind 1 has just received the program folder, so this has to come after it to win.
    if (HasSwitchValue(kSwitchAlternateDir)) MTFileSetKindDir1(GetSwitchValue(kSwitchAlternateDir));
    if (HasSwitchValue(kSwitchDataDir)) MTFileSetKindDir2(GetSwitchValue(kSwitchDataDir));
    MTFileSetKindDir6(GetSwitchValue(kSwitchQueryDir));
    return true;
}

bool CCommandLineWordmate::SetSwitchValue(uint32_t number, const CStrDyn& value) {
    // Only the low byte counts, so 275 addresses number 19; GetSwitchValue masks alike and the two
    // must agree.
    return arguments.SetAt(number & 0xFF, value);
}

const CStrDyn& CCommandLineWordmate::GetSwitchValue(uint32_t number) const {
    return arguments.GetAt(number & 0xFF);
}

bool CCommandLineWordmate::HasSwitchValue(uint32_t number) const {
    return GetSwitchValue(number).GetLength() != 0;
}

}  // namespace MTBase
