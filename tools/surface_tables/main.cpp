// surface_tables REPORT TABLES LEXER CONFIG OUTPUT_BASE
//
// Builds a surface parser's files from the generators' output:
//   REPORT  the XML report of the grammar ("bison --xml")
//   TABLES  the lexer's serialized tables ("flex -Cfe --tables-file")
//   LEXER   the lexer's source, for the token each rule returns
//   CONFIG  the hand-written grammar configuration (UTF-8), or "-" for none
// and writes OUTPUT_BASE + ".llr" (parser table), ".dfa" (lexer table) and,
// with a CONFIG, ".cfg": the configuration with the generated
// "Productions" bundle (every rule but 0 under the name "<lhs>_<n>", the
// n-th rule of that left-hand side) put first, in Windows-1252.
//
// The configuration is read with the parser's own reader and checked
// against the grammar (every production it names exists, every word
// element lies within its production). Any refusal names the file (and
// line) and leaves no output; outputs are written under temporary names
// and renamed when complete.
#include <iostream>
#include <stdexcept>
#include <string>

#include "mt/engine/component/parser/surface_configuration.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "platform/lr_parser/parser_kit_exception.h"
#include "tools/support/tool_files.h"
#include "tools/support/tool_text.h"
#include "tools/surface_tables/bison_report.h"
#include "tools/surface_tables/flex_tables.h"

namespace {

using namespace MTBase;

struct CRefusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

CUniStr WidenLatin1(const std::string& bytes) {
    std::u16string units(bytes.begin(), bytes.end());
    for (size_t i = 0; i < bytes.size(); ++i) units[i] = static_cast<unsigned char>(bytes[i]);
    return CUniStr(units.data(), static_cast<int32_t>(units.size()), true);
}

int LineAt(const std::string& text, size_t position) {
    int line = 1;
    for (size_t i = 0; i < position && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// The line of the first whole-word occurrence of `word`; 1 when none.
int LineOfWord(const std::string& text, const std::string& word) {
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at > 0 && isName(text[at - 1]);
        const bool after = at + word.size() < text.size() && isName(text[at + word.size()]);
        if (!before && !after) return LineAt(text, at);
    }
    return 1;
}

// The line where the generic reader stopped: the end of the context its
// message quotes.
int LineOfSyntaxError(const std::string& text, const std::string& message) {
    size_t open = message.find('"');
    if (open == std::string::npos) open = message.find('\n');
    if (open == std::string::npos) return LineAt(text, text.size());
    std::string context = message.substr(open + 1);
    while (!context.empty() && (context.back() == '"' || context.back() == '\n'))
        context.pop_back();
    const size_t at = context.empty() ? std::string::npos : text.find(context);
    return LineAt(text, at == std::string::npos ? text.size() : at + context.size());
}

// The configuration text with the generated productions, checked.
std::string BuildConfiguration(const std::string& source, const std::string& sourceName,
                               const surface_tables::CBisonGrammar& grammar) {
    std::string bytes;
    if (const int line = tools::SourceToWindows1252(source, &bytes); line != 0) {
        throw CRefusal(sourceName + ":" + std::to_string(line) +
                       ": a character outside Windows-1252 (or malformed UTF-8)");
    }
    try {
        const CGeneric parsed = MTGenericParse(WidenLatin1(bytes));
        if (parsed.GetKind() != kGenericBundle) throw CRefusal(sourceName + ":1: not a bundle");
        if (parsed.AsBundle().Contains(CSymbol::ConstructFromWide(u"Productions"))) {
            throw CRefusal(sourceName + ":" + std::to_string(LineOfWord(bytes, "Productions")) +
                           ": Productions is generated, not written by hand");
        }
    } catch (const CMTException& e) {
        const std::string message = e.GetMessage().ToCStrLossy().GetText();
        throw CRefusal(sourceName + ":" + std::to_string(LineOfSyntaxError(bytes, message)) + ": " +
                       message);
    }
    // The source is a bundle: its first "{" outside comments opens it.
    size_t open = 0;
    while (open < bytes.size()) {
        if (bytes.compare(open, 2, "//") == 0) {
            open = bytes.find('\n', open);
        } else if (bytes.compare(open, 2, "/*") == 0) {
            open = bytes.find("*/", open);
            if (open != std::string::npos) open += 2;
        } else if (bytes[open] == '{') {
            break;
        } else {
            ++open;
        }
        if (open == std::string::npos) open = bytes.size();
    }
    std::string productions =
        "\n  // Generated from the grammar: its rule numbers.\n  Productions = {";
    bool first = true;
    for (const auto& [name, number] : grammar.productions) {
        productions += (first ? "\n    " : ",\n    ") + name + " = " + std::to_string(number);
        first = false;
    }
    productions += "\n  }";
    const size_t rest = bytes.find_first_not_of(" \t\r\n", open + 1);
    const bool empty = rest != std::string::npos && bytes[rest] == '}';
    std::string joined =
        bytes.substr(0, open + 1) + productions + (empty ? "\n" : ",") + bytes.substr(open + 1);

    SurfaceParser::CSurfaceConfiguration configuration;
    try {
        configuration = SurfaceParser::ReadSurfaceConfiguration(WidenLatin1(joined));
    } catch (const CMTException& e) {
        const std::string message = e.GetMessage().ToCStrLossy().GetText();
        const size_t name = message.find("unknown production name ");
        const int line =
            name == std::string::npos ? 1 : LineOfWord(bytes, message.substr(name + 24));
        throw CRefusal(sourceName + ":" + std::to_string(line) + ": " + message);
    }
    // Every word element within its production.
    for (const auto& [name, number] : grammar.productions) {
        const size_t rule = static_cast<size_t>(number);
        if (rule >= configuration.wordElements.size()) continue;
        for (int32_t element : configuration.wordElements[rule]) {
            if (element < 1 || static_cast<uint32_t>(element) > grammar.table.rules[rule].length) {
                throw CRefusal(sourceName + ":" + std::to_string(LineOfWord(bytes, name)) +
                               ": element " + std::to_string(element) + " lies outside " + name);
            }
        }
    }
    return joined;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: surface_tables REPORT TABLES LEXER CONFIG OUTPUT_BASE\n";
        return 2;
    }
    const std::string reportName = argv[1];
    const std::string tablesName = argv[2];
    const std::string lexerName = argv[3];
    const std::string configName = argv[4];
    const std::string base = argv[5];
    std::string report;
    std::string tables;
    std::string lexer;
    std::string config;
    if (!tools::ReadToolInput(reportName, &report) || !tools::ReadToolInput(tablesName, &tables) ||
        !tools::ReadToolInput(lexerName, &lexer) ||
        (configName != "-" && !tools::ReadToolInput(configName, &config))) {
        return 1;
    }
    try {
        const surface_tables::CBisonGrammar grammar =
            surface_tables::ReadBisonReport(report, reportName);
        const lr_parser::CDfaTable dfa =
            surface_tables::ReadFlexTables(tables, tablesName, lexer, lexerName, grammar.table);
        const std::string cfg =
            configName == "-" ? std::string() : BuildConfiguration(config, configName, grammar);
        const std::string llrBytes = grammar.table.ToBytes();
        const std::string dfaBytes = dfa.ToBytes();
        if (!tools::WriteToolOutput(base + ".llr", llrBytes) ||
            !tools::WriteToolOutput(base + ".dfa", dfaBytes) ||
            (configName != "-" && !tools::WriteToolOutput(base + ".cfg", cfg))) {
            std::remove((base + ".llr").c_str());
            std::remove((base + ".dfa").c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
