#include "mt/engine/pipeline/engine/sentence_steps.h"

#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/pipeline/options/session_options.h"
#include "mt/engine/rules/tree/tree_walker.h"
#include "mt/libraries/objectstate/char_tables.h"

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
namespace Attr = MTBase::RuleAttr;
namespace Global = MTBase::RuleGlobal;
namespace Value = MTBase::RuleValue;

namespace {

struct AddressValue {
    const char* name;
    int32_t value;
};
constexpr AddressValue kAddressValues[] = {
    {"Formal", Value::SX_Formal},
    {"Familiar", Value::SX_Familiar},
    {"Formal Plural", Value::SX_FormalPlural},
    {"Familiar Plural", Value::SX_FamiliarPlural},
    {"Informal", Value::SX_InformalSingular},
    {"Informal Plural", Value::SX_InformalPlural},
    {"Formal Masculine", Value::SX_FormalMasculineSingular},
    {"Formal Masculine Plural", Value::SX_FormalMasculinePlural},
    {"Formal Feminine", Value::SX_FormalFeminineSingular},
    {"Formal Feminine Plural", Value::SX_FormalFemininePlural},
};

struct TextVariable {
    const char* option;
    int32_t global;
};
constexpr TextVariable kTextVariables[] = {{"Var1", Global::Var1},
                                           {"Var2", Global::Var2},
                                           {"Var3", Global::Var3},
                                           {"Var4", Global::Var4},
                                           {"Var5", Global::Var5}};

CVarDyn Int(int32_t value) {
    return CVarDyn::ConstructInt(value);
}

bool IsLowerCaseLetter(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return MTBase::DynCharTables::UpperCaseTable[byte] != byte;
}

}  // namespace

void SetRootOptions(const CTreeNode& root, const CSessionOptions& options, bool parenthetical) {
    const auto option = [&](const char* name) { return options.GetValueTextByName(name); };
    root.SetRootValue(Global::AuthorGender,
                      Int(option("Author Gender").EqualsText("Feminine") ? Value::GEN_Feminine
                                                                         : Value::GEN_Masculine));
    root.SetRootValue(Global::Audience, Int(option("Audience").EqualsText("Direct Audience")
                                                ? Value::DirectAudience
                                                : Value::IndirectAudience));
    root.SetRootValue(Global::VariantSpelling,
                      Int(option("Old Spelling").EqualsText("Yes") ? Value::Yes : Value::No));
    const CStrDyn address = option("Address");
    for (const AddressValue& entry : kAddressValues) {
        if (address.EqualsText(entry.name)) {
            root.SetRootValue(Global::AddressType, Int(entry.value));
            break;
        }
    }
    if (parenthetical) root.SetRootValue(Global::Parenthetical, Int(Value::False));
    for (const TextVariable& variable : kTextVariables) {
        root.SetRootValue(variable.global, CVarDyn::ConstructStr(option(variable.option)));
    }
}

void ClearCapitalsAfterHyphens(const CTreeNode& root, const MTBase::CAlignmentRecord& alignment) {
    const MTBase::CWordIndexTable words = alignment.GetSourceIndexTable();
    const std::vector<int32_t> positions = words.GetPositionsOfWords();
    const MTBase::CStrTripleList units =
        alignment.GetUnitList(MTBase::CAlignmentRecord::kSourceUnits);
    int32_t index = -1;
    for (CTreeNode node = root.GetFirstChild(); !node.IsEmpty(); node.MoveToNextSibling()) {
        const int32_t word = index++;
        if (node.GetAttrValue(CNodeAddress(), Attr::Capitalized).ToInt() == 0) continue;
        int32_t unit = 0;
        int32_t offset = 0;
        int32_t length = 0;
        if (word < 0 || !words.FindWord(positions, word, unit, offset, length) || offset <= 0)
            continue;
        const CStrDyn text = units.GetFirstAt(unit);
        const auto at = static_cast<uint32_t>(offset);
        if (text.GetCharAt(at) == '-' && IsLowerCaseLetter(text.GetCharAt(at + 1))) {
            node.SetAttrValue(CNodeAddress(), Attr::Capitalized, Int(Value::False));
        }
    }
}

void CEngine20::RemoveRedundantCommas(const CTreeNode& tree) {
    if (tree.GetChildCount() == 0) return;
    CTreeNode last;
    const auto isComma = [](const CTreeNode& node) {
        return !node.IsEmpty() && node.GetRep()->GetPunctKind() == MTBase::RulePunct::Comma;
    };
    CTreeWalker walker(tree, CTreeNode());
    do {
        CTreeNode node = walker.GetCurrentNode();
        if (node.IsEmpty() || node.GetChildCount() > 0) continue;
        if (isComma(node)) {
            if (isComma(last)) last.Remove();
            last = node;
        } else if (node.GetNodeType() == MTBase::RuleNodeType::End) {
            if (isComma(last)) last.Remove();
        } else {
            last = node;
        }
    } while (walker.Advance());
}
