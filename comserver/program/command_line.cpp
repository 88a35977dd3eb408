/*
 * Turns argv into a ProgramRequest that tells the program to serve, translate, print a text or
 * refuse. ParseCommandLine chooses by the first argument: what follows "translate" goes to
 * ParseTranslateArguments, which fills the request or an error text, while other command lines
 * must pass IsServerSwitch argument by argument before FindProgramSwitch scans the joined line.
 * That check has to come first, because the scan answers kServe for whatever it does not
 * recognize. Nothing is kept between calls.
 */
#include "comserver/program/command_line.h"

#include "comserver/common/text/text_conversion.h"

namespace comserver {

// Since the whole rest of the line is compared, marks inside the program path are tried as well
// and normally fail. For "verbatrix /Configure /RegServer" the first slash leaves "Configure
// /RegServer", which matches nothing, and the second leaves "RegServer", so the result is
// kRegServer.
ProgramSwitch FindProgramSwitch(std::string_view commandLine) {
    struct Known {
        std::string_view name;
        ProgramSwitch value;
    };
    static constexpr Known kSwitches[] = {{"UnregServer", ProgramSwitch::kUnregServer},
                                          {"RegServer", ProgramSwitch::kRegServer},
                                          {"Configure", ProgramSwitch::kConfigure}};
    // Resuming one character further lets a doubled dash work: "--RegServer" fails at the first
    // dash as "-RegServer" and matches at the second.
    for (size_t at = commandLine.find_first_of("-/"); at != std::string_view::npos;
         at = commandLine.find_first_of("-/", at + 1)) {
        // A mark at the very end of the line gives substr an index equal to the length, which is
        // allowed and yields an empty candidate.
        const std::string_view candidate = commandLine.substr(at + 1);
        for (const Known& known : kSwitches) {
            if (StringEqualsNoCase(candidate, known.name)) return known.value;
        }
    }
    return ProgramSwitch::kServe;
}

// Blanks inside an argument are not quoted, so the line cannot be split back into the same
// arguments. The switch scan does not need that, as it depends on how the line ends.
std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) line += ' ';
        line += argv[i];
    }
    return line;
}

namespace {

// The engine's languages.
bool IsLanguageCode(std::string_view code) {
    // The match is exact, so "EN" is refused. The same six codes are spelled out in the --pair
    // message and in UsageText, and must change together with this list.
    for (std::string_view known : {"en", "es", "de", "fr", "it", "pt"}) {
        if (code == known) return true;
    }
    return false;
}

bool IsServerSwitch(std::string_view arg) {
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) return false;
    // One mark is removed, no more: "--RegServer" becomes "-RegServer" and is refused here,
    // although FindProgramSwitch alone would accept it.
    arg.remove_prefix(1);
    for (std::string_view name :
         {"RegServer", "UnregServer", "Configure", "Embedding", "Automation"}) {
        if (StringEqualsNoCase(arg, name)) return true;
    }
    return false;
}

bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h" || arg == "help";
}

// The value of option `name` at args[*i], written "NAME VALUE" or
// "NAME=VALUE"; false when args[*i] is another argument. A missing value
// sets *error.
bool TakeValue(const std::vector<std::string>& args, size_t* i, std::string_view name,
               std::string* value, std::string* error) {
    const std::string& arg = args[*i];
    // The next argument is taken whatever it looks like, so "--file --xml" names a file "--xml".
    // Advancing *i makes the caller's loop skip the value.
    if (arg == name) {
        if (*i + 1 >= args.size()) {
            *error = std::string(name) + " needs a value";
        } else {
            *value = args[++*i];
        }
        // True even when the value is missing, so callers must look at *error to tell the two
        // apart, and it must be empty before the call.
        return true;
    }
    // The "=" has to follow the name directly: "--pairs" is not taken for "--pair". "--pair="
    // gives an empty value without setting *error.
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
        arg[name.size()] == '=') {
        *value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

bool ParseTranslateArguments(const std::vector<std::string>& args, TranslateRequest* request,
                             std::string* error) {
    bool havePair = false;
    bool haveInput = false;
    bool optionsEnded = false;
    // Shared by text, "-" and --file, so that a second input of whatever kind is refused. For "-"
    // the dash itself lands in request->text, which has no meaning with kStandardInput.
    auto input = [&](TranslateRequest::Input kind, const std::string& what) {
        if (haveInput) {
            *error =
                "one text only: \"" + what + "\" is one too many (quote a text of several words)";
            return false;
        }
        haveInput = true;
        request->input = kind;
        (kind == TranslateRequest::Input::kFile ? request->file : request->text) = what;
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        // After "--" even "-" or another "--" is text. An empty argument counts as text too, not
        // as a missing input.
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            if (!input(TranslateRequest::Input::kText, arg)) return false;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-") {
            if (!input(TranslateRequest::Input::kStandardInput, arg)) return false;
        } else if (arg == "--xml") {
            request->xml = true;
        } else if (TakeValue(args, &i, "--pair", &value, error)) {
            if (!error->empty()) {
                *error = "--pair needs a value: two language codes such as en-es";
                return false;
            }
            // The length is tested first, which keeps value[2] and substr(3) in range. "en-es"
            // splits into "en" and "es"; the codes are checked one by one, not whether the
            // combination is available.
            if (value.size() != 5 || value[2] != '-' || !IsLanguageCode(value.substr(0, 2)) ||
                !IsLanguageCode(value.substr(3))) {
                *error =
                    "--pair takes two language codes of en, es, de, fr, it, pt, such as en-es, "
                    "not \"" +
                    value + "\"";
                return false;
            }
            // A repeated --pair overwrites the earlier one, unlike a repeated input.
            request->source = value.substr(0, 2);
            request->target = value.substr(3);
            havePair = true;
        } else if (TakeValue(args, &i, "--file", &value, error)) {
            if (!error->empty()) {
                *error = "--file needs a value: the path of a UTF-8 text file";
                return false;
            }
            if (!input(TranslateRequest::Input::kFile, value)) return false;
        } else {
            *error =
                "unknown option \"" + arg + "\" (a text that begins with \"-\" goes after \"--\")";
            return false;
        }
    }
    // Checked after the loop because --pair may stand before or after the input.
    if (!havePair) {
        *error = "--pair is missing: say which direction, such as --pair en-es";
        return false;
    }
    if (!haveInput) request->input = TranslateRequest::Input::kStandardInput;
    return true;
}

ProgramRequest ParseCommandLine(int argc, char** argv) {
    ProgramRequest request;
    // With argc 0 there is no program path to skip, and the range is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Returning the defaults here also keeps the program's own path from being scanned for a
    // switch.
    if (args.empty()) return request;
    if (IsHelp(args[0])) {
        request.kind = ProgramRequest::Kind::kHelp;
    } else if (args[0] == "--version") {
        request.kind = ProgramRequest::Kind::kVersion;
    } else if (args[0] == "translate") {
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // Help counts only as the sole argument after "translate"; in "translate --pair en-es
        // help" the word is text to translate.
        if (rest.size() == 1 && IsHelp(rest[0])) {
            request.kind = ProgramRequest::Kind::kHelp;
        } else if (ParseTranslateArguments(rest, &request.translate, &request.error)) {
            request.kind = ProgramRequest::Kind::kTranslate;
        } else {
            request.kind = ProgramRequest::Kind::kRefused;
        }
    } else {
        for (const std::string& arg : args) {
            if (!IsServerSwitch(arg)) {
                request.kind = ProgramRequest::Kind::kRefused;
                request.error = "unknown command or switch \"" + arg + "\"";
                return request;
            }
        }
        // A switch followed by another argument has no effect: "/RegServer -Embedding" passes the
        // check above and still yields kServe.
        request.serverSwitch = FindProgramSwitch(JoinCommandLine(argc, argv));
        // Compared exactly, so "/Embedding" and "-embedding" are accepted as switches but leave
        // forClient false.
        request.forClient = args.size() == 1 && args[0] == "-Embedding";
    }
    return request;
}

std::string VersionText() {
    return "verbatrix 3.1.0.9\n";
}

std::string UsageText() {
    // A raw string, so quotes and line breaks stand as printed; the text must not contain a
    // closing parenthesis directly followed by a quote, which would end it.
    return R"(usage: verbatrix translate --pair S-T [--xml] [TEXT | - | --file PATH]
       verbatrix [SWITCH]
       verbatrix --help | --version

translate   Translates TEXT, else the file PATH, else standard input (also
            with "-"), through the server of the runtime folder; a server is
            started when none answers. Input is UTF-8 of any length: it is
            read and sent as it comes, paragraph by paragraph, in pieces of
            at most 1250 characters cut at sentence ends, and each piece's
            translation is printed (and flushed) as it comes back.
  --pair S-T    the direction: two language codes (en, es, de, fr, it, pt),
                such as en-es
  --file PATH   translate the file PATH
  --xml         print the server's replies as they are, one per piece
  --            what follows is text, even when it begins with "-"

Without arguments the program is the server: it serves clients on the
socket of the runtime folder until the last client's objects are released
(a server that never had one serves until stopped by SIGTERM or SIGINT).
SWITCH, written behind "-" or "/" in any letter case:
  RegServer     register the server in the machine settings hive
  UnregServer   remove that registration
  Configure     mark the installed translation directions
  Embedding, Automation   serve (as when started for a client)

Environment and folders:
  VERBATRIX_RUNTIME_DIR   the runtime folder, holding the server's socket
                          (engine.sock) and lock file (engine.lock, with
                          the server's process id); else
                          $XDG_RUNTIME_DIR/verbatrix, else
                          /tmp/verbatrix-UID. It must be a folder of the
                          user alone (mode 0700), not a symbolic link.
  VERBATRIX_MACHINE_HIVE  the machine settings hive (else /var/lib/verbatrix)
  VERBATRIX_USER_HIVE     the user's settings hive (else
                          $XDG_CONFIG_HOME/verbatrix, else
                          ~/.config/verbatrix)
  MT_DEBUG_OUTPUT         "stderr" or a file: the engine's debug output
The engine library libVantrelEngineWrapper.so and its data lie in the
program's own folder.

Exit status: 0 done, 1 failed (the reason goes to standard error),
2 wrong arguments.
)";
}

}  // namespace comserver
