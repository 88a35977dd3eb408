// rule_db_build: builds the rules database of a translation direction from
// a UTF-8 rules source.
//
//   rule_db_build SOURCE FOLDER XY [MENU]
//
// X and Y are the direction's language letters (E, S, G, F, I, P); the
// database is FOLDER/XYGEN.RUL. MENU, when given, is the menu text file the
// compiler reads its part-of-speech names and message texts from.
//
// Source: the format of mt/engine/rules/ruledb/rule_db_source.h, in UTF-8
// (converted to Windows-1252; a line with a character the code page lacks
// is refused). Every rule set is added and compiled in order, with the
// optimising emitter (opt_code_gen.h): one decision tree over the patterns
// of all its rules instead of every alternative re-testing its pattern.
//
// A line that cannot be read, a rule set in a group the source never
// declares, a rule set that does not compile (reported at the body's line
// the compiler names), and a declared key the database cannot hold (empty
// or over 40 characters) are reported as SOURCE:LINE; the tool then exits
// with 1 (2 for wrong arguments) and leaves FOLDER as it was. The database
// is built in a scratch folder inside FOLDER and moved to its name when
// complete.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/rules/compiler/front/rule_parse.h"
#include "mt/engine/rules/ruledb/rule_db_imp.h"
#include "mt/engine/rules/ruledb/rule_db_source.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"
#include "tools/support/tool_files.h"
#include "tools/support/tool_text.h"

namespace {

using MTBase::CStrDyn;

constexpr size_t kMaxKeyLength = 40;
// Asks the compiler for the optimising emitter (compile_rule_source.h).
const std::string kOptimised = "@?*%_";

CStrDyn Str(const std::string& text) {
    return CStrDyn(text.data(), static_cast<uint32_t>(text.size()));
}

// Whether every field of the key list the last compile declared can be
// stored.
bool KeysStorable() {
    if (MTBase::RuleParseStage() <= 0) return true;
    const CStrDyn keys = MTBase::RuleParseKeys();
    if (keys.GetLength() == 0) return true;
    for (const std::string_view field :
         MTBase::SplitRuleKeyList(std::string_view(keys.GetText(), keys.GetLength())))
        if (field.empty() || field.size() > kMaxKeyLength) return false;
    return true;
}

class Builder {
  public:
    Builder(std::string source, MTBase::CRuleDBImp& db) : source_(std::move(source)), db_(db) {}

    // Reads, adds and compiles everything; false after reporting the first
    // fault.
    bool Run(const std::string& bytes) {
        std::vector<MTBase::RuleDbSourceItem> items;
        MTBase::RuleDbSourceFault fault;
        if (!MTBase::ParseRuleDbSource(bytes, &items, &fault)) return Fail(fault.line, fault.what);
        for (const MTBase::RuleDbSourceItem& item : items)
            if (!(item.ruleSet ? RuleSet(item) : Group(item))) return false;
        return true;
    }

  private:
    bool Fail(int line, const std::string& what) {
        std::cerr << source_ << ":" << line << ": " << what << "\n";
        return false;
    }

    bool Group(const MTBase::RuleDbSourceItem& group) {
        if (db_.AddGroup(Str(group.name), Str(group.text)) != 0)
            return Fail(group.line, "the group cannot be stored (status " +
                                        std::to_string(db_.TakeError()) + ")");
        return true;
    }

    bool RuleSet(const MTBase::RuleDbSourceItem& set) {
        if (db_.AddRuleSet(Str(set.group), Str(set.name), Str(set.text), set.kind) != 0)
            return Fail(set.line, "the rule set cannot be stored in group \"" + set.group + "\"");
        std::lock_guard<std::recursive_mutex> hold(MTBase::RuleCompileMutex());
        const int32_t result = db_.CompileRuleSet(Str(kOptimised + set.name), true);
        if (result == -1) {
            const CStrDyn message = db_.GetCompileMessage();
            return Fail(set.line + 1 + db_.GetCompileErrorLine(),
                        std::string(message.GetText(), message.GetLength()));
        }
        if (result != 0)
            return Fail(set.line, "the compiled rule set cannot be stored (status " +
                                      std::to_string(result) + ")");
        if (!KeysStorable())
            return Fail(set.line, "a declared key is empty or longer than 40 characters");
        return true;
    }

    std::string source_;
    MTBase::CRuleDBImp& db_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: rule_db_build SOURCE FOLDER XY [MENU]\n";
        return 2;
    }
    const std::string sourcePath = argv[1];
    const std::filesystem::path folder = std::filesystem::absolute(argv[2]);
    const std::string direction = argv[3];
    const int32_t from = direction.size() == 2 ? MTBase::LanguageLetterToCode(direction[0]) : 0;
    const int32_t to = direction.size() == 2 ? MTBase::LanguageLetterToCode(direction[1]) : 0;
    if (from <= 0 || to <= 0) {
        std::cerr << "rule_db_build: \"" << direction << "\" is not a direction\n";
        return 2;
    }
    if (argc == 5) {
        const std::filesystem::path menu = std::filesystem::absolute(argv[4]);
        if (!MTBase::MTFileInitDirectories(Str(menu.parent_path().string())) ||
            !MTBase::MenuTextFile().Open(Str(menu.filename().string()))) {
            std::cerr << argv[4] << ": not a menu text file\n";
            return 1;
        }
    }
    std::string source;
    if (!tools::ReadToolInput(sourcePath, &source)) return 1;
    std::string bytes;
    if (const int line = tools::SourceToWindows1252(source, &bytes); line != 0) {
        std::cerr << sourcePath << ":" << line
                  << ": not UTF-8, or a character outside Windows-1252\n";
        return 1;
    }

    const std::string name = direction + "GEN";
    std::filesystem::path scratch = folder / ("." + name + ".build-XXXXXX");
    std::string scratchName = scratch.string();
    if (mkdtemp(scratchName.data()) == nullptr) {
        std::cerr << folder.string() << ": no scratch folder can be made there\n";
        return 1;
    }
    scratch = scratchName;
    bool built = false;
    {
        // A name with its folder: the database is never looked for elsewhere.
        MTBase::CRuleDBImp db(Str((scratch / name).string()), from, to, CStrDyn());
        built = db.GetError() == 0 && Builder(sourcePath, db).Run(bytes);
    }
    std::error_code ec;
    const std::string file = name + ".RUL";
    if (built) {
        std::filesystem::rename(scratch / file, folder / file, ec);
        if (ec) {
            std::cerr << (folder / file).string() << ": cannot be replaced: " << ec.message()
                      << "\n";
            built = false;
        }
    }
    std::filesystem::remove_all(scratch, ec);
    return built ? 0 : 1;
}
