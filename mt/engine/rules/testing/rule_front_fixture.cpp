/*
 * Sets up a scratch menu text file for tests of the rule compiler and turns what the compiler
 * returns into text a test can compare. SetUpTestSuite writes the file, opens it and only then
 * rebuilds the keyword table, which takes its words from it. A test then hands source to the
 * compile helpers, which give back either an error line or the listing of the record. The open
 * menu, the symbol table and the compile state are global, so what one test changes there is seen
 * by the next.
 */
#include "mt/engine/rules/testing/rule_front_fixture.h"

#include <cstdio>
#include <new>

#include "mt/engine/dictionary/attributes/name_table_texts.h"
#include "mt/engine/dictionary/attributes/name_tables.h"
#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/image/procedure_image.h"
#include "mt/engine/rules/image/rule_opcodes.h"
#include "mt/engine/rules/symbols/rule_keyword_table.h"
#include "mt/engine/rules/symbols/rule_symbol_table.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"
#include "mt/libraries/objectstate/menu_text_file_writer.h"

namespace MTBase::testing {

// The position of a text is its key: text i is stored as menu entry 390 + i, so the third one is
// entry 392. Adding or removing a line shifts each later text to another entry, and equal texts
// still need a slot each.
const char* const kParseErrorTexts[] = {
    "at the start of the rule source",
    "at the start of the rule source",
    "where a procedure definition should begin",
    "after a procedure definition",
    "in a verb-frame procedure: expected its name, \"()\" and a body in braces",
    "after VERBFRAME: expected the procedure's name",
    "in a verb-frame body: expected a verb pattern, a setting or \"}\"",
    "in a verb-frame rule: expected \"==>\", the production and \";\"",
    "after a procedure kind: expected \";\"",
    "in a verb pattern: expected a frame slot or \"==>\"",
    "in the slots of a verb pattern",
    "in a frame slot: expected \"(\", a literal, an optional test and \")\"",
    "after a frame object: expected \"(\"",
    "in the test of a frame slot",
    "in the test of a frame slot",
    "in a verb-frame production: expected an action or \";\"",
    "in the actions of a verb-frame production",
    "in a verb-frame action: check its arguments",
    "in a call procedure: expected its name, \"()\" and a body in braces",
    "after Procedure: expected the procedure's name",
    "in a call procedure's body: expected a call, a print, a setting or \"}\"",
    "in a call statement: expected \"()\" and \";\"",
    "in a print statement: expected \"(\", a value and \")\"",
    "in a rule procedure: expected its name, \"()\" and a body in braces",
    "after the traversal kind: expected the procedure's name",
    "in a rule procedure's body: expected a rule, a setting or \"}\"",
    "in a rule or a setting: expected \"=\", a value and \";\"",
    "at the start of a rule: expected a pattern node in \"<>\" or \"[]\"",
    "in a pattern: expected another node, \"/\", \"\\\" or \"==>\"",
    "after a pattern node",
    "in an {ALL} marker",
    "after \"/\" in a pattern: expected a child node or {ALL}",
    "after \"\\\" in a pattern",
    "in the tests of a pattern node",
    "in a test expression: expected \"&&\", \"||\" or the closing bracket",
    "where a test should stand: expected a test, \"(\" or \"!\"",
    "in a test: check its operands",
    "after a word class",
    "after a node address: expected an attribute test or action",
    "after a node selector: expected NodeType or PunctType",
    "after Primary or Referents: expected \".\"",
    "in a node path: expected CurNode, its steps and \".\"",
    "in the steps of a node path",
    "in a step of a node path",
    "after a translation index: expected \".\"",
    "in a translation index: expected \"[\", a number, a part of speech, First or Last and \"]\"",
    "after First or Last: expected \"]\"",
    "after a pair index: expected \".\"",
    "in a pair index: expected \"[\", a number, First or Last and \"]\"",
    "after Source or Target: expected \".\"",
    "in an attribute test",
    "after IsAttr or HasAttr: expected a part of speech or an attribute",
    "in an attribute parameter",
    "after a morphology class: expected \":\" and a form",
    "after a literal",
    "in an attribute value",
    "in a production: expected another element or \";\"",
    "after a production element",
    "after \"/\" in a production: expected the child elements",
    "after \"\\\" in a production",
    "in a production element: check its brackets and arguments",
    "after an auxiliary-node word: expected Node(n)",
    "in the node references of AddGroup",
    "in AddTargetWord or AddSourceWord: expected a value, a part of speech and \")\"",
    "in an {n} reference: expected \"}\"",
    "after a node reference in a production: expected actions and the closing bracket",
    "in a node reference: expected numbers joined by \".\"",
    "in the actions of a node: expected an action or the closing bracket",
    "in an action",
    "after SetPrimary or AddSecondary: expected \"(\", a node reference and \")\"",
    "in an intrinsic call: expected \"()\"",
    "in an attribute action",
    "in the parameter of an attribute action",
    "after SetAttr, ExcludeAttr or ExcludeMorph: expected a parameter",
    "in a value",
    "after a value",
};
const uint32_t kParseErrorTextCount = std::size(kParseErrorTexts);

namespace {

constexpr uint8_t kSection = 9;
constexpr uint16_t kEntries = 480;
// The 76 texts fill entries 390 to 465, which has to stay below kEntries.
constexpr uint32_t kFirstErrorEntry = 390;

}  // namespace

// Reads the record back through Deserialize, so a listing also checks that the stored form can be
// loaded. A failed allocation gives "no memory" and a non-zero state "bad record", both without a
// line end, unlike a real listing.
std::string RecordListing(const CStrDyn& record) {
    CProcedureImageRef image(new (std::nothrow) CProcedureImage());
    if (image.IsEmpty()) return "no memory";
    image->Deserialize(reinterpret_cast<const uint8_t*>(record.GetText()), record.GetLength());
    if (image->state != 0) return "bad record";
    std::string text = std::to_string(image->GetTraversalKind()) + " " +
                       std::string(image->GetName().GetText()) + "\n";
    // Instructions differ in length, so the walk goes from one decoded end to the next: if the one
    // at 0 has next 3, the following round starts at 3. Code that does not decode ends the listing
    // with "undecodable" after the lines already made, as there is no offset to go on from.
    for (uint32_t at = 0; at < image->GetCodeLength();) {
        RuleInstruction instruction;
        if (!DecodeRuleInstruction(image->GetCode(), image->GetCodeLength(), at, instruction))
            return text + "undecodable\n";
        text += std::string(image->DisassembleAt(at).GetText()) + "\n";
        at = static_cast<uint32_t>(instruction.next);
    }
    return text;
}

// Takes the message by value, so the text the compiler leaves in it is dropped; CompileMessage
// hands it back to the caller.
std::string RuleFrontTest::Compile(const std::string& source, int32_t kind, std::string message,
                                   bool flag) {
    return CompileMessage(source, kind, message, flag);
}

std::string RuleFrontTest::CompileMessage(const std::string& source, int32_t kind,
                                          std::string& message, bool flag) {
    CStrDyn text(message.data(), static_cast<uint32_t>(message.size()));
    // Starts at -1, a value that success does not allow: the check for 0 below then fails if the
    // compiler never set the line.
    int32_t line = -1;
    const CStrDyn record = CompileRuleSource(
        CStrDyn(source.data(), static_cast<uint32_t>(source.size())), kind, flag, text, line);
    message.assign(text.GetText(), text.GetLength());
    if (record.GetLength() == 0) return "error " + std::to_string(line) + ": " + message;
    // A successful compile must also leave the message empty, even if the caller passed one in.
    // These checks do not stop the function, so the listing is still returned for comparison.
    EXPECT_EQ(line, 0);
    EXPECT_EQ(message, "");
    return RecordListing(record);
}

void RuleFrontTest::SetUpTestSuite() {
    dir_ = new ScratchDir;
    CMenuTextFileWriter menu(kEntries);
    const CPosNameEntry* table = PosNameTable();
    // The bound is inclusive, so kPosNote gets its names too. Each part of speech has two entries,
    // its English name and a made-up one such as "Pos12" for number 12, so sources can use either.
    for (uint32_t pos = 0; pos <= kPosNote; ++pos) {
        const std::string english(GetPartOfSpeechEnglishName(pos).GetText());
        menu.Set(kSection, static_cast<uint16_t>(table[pos].textEntries[1]), english);
        menu.Set(kSection, static_cast<uint16_t>(table[pos].textEntries[2]),
                 "Pos" + std::to_string(pos));
    }
    for (uint32_t i = 0; i < kParseErrorTextCount; ++i)
        menu.Set(kSection, static_cast<uint16_t>(kFirstErrorEntry + i), kParseErrorTexts[i]);
    dir_->Write(kMenuTextFileName, menu.Build());
    // The directories must be set before OpenMenu, which opens the file by its bare name. A
    // failure here leaves the function at once, with the keyword table not rebuilt.
    ASSERT_TRUE(MTFileInitDirectories(CStrDyn(dir_->Path().c_str())));
    OpenMenu();
    // An earlier suite in the same process may have filled the table already. It is emptied and
    // the once flag reset so that InitRuleKeywordTable runs again on the menu just opened;
    // keywordsReady turns true only after that.
    RuleSymbolTable().Clear();
    ResetRuleKeywordTableOnceFlag();
    RuleCompileState().keywordsReady = false;
    InitRuleKeywordTable();
    RuleCompileState().keywordsReady = true;
}

void RuleFrontTest::TearDownTestSuite() {
    // The menu is closed before dir_ goes, as its file lies in that directory. dir_ is one static
    // shared by the suites derived from this fixture, and each set-up allocates it anew.
    MenuTextFile().Close();
    delete dir_;
    dir_ = nullptr;
}

void RuleFrontTest::CloseMenu() {
    MenuTextFile().Close();
    // Moving the file away as well keeps it from being opened again by its name until OpenMenu
    // puts it back. Closing comes first because some platforms refuse to rename an open file.
    std::rename(dir_->File(kMenuTextFileName).c_str(), dir_->File("moved").c_str());
}

void RuleFrontTest::OpenMenu() {
    // In the first call, from SetUpTestSuite, there is no "moved" file; the rename fails, its
    // result is ignored and the freshly written menu stays in place.
    std::rename(dir_->File("moved").c_str(), dir_->File(kMenuTextFileName).c_str());
    ASSERT_TRUE(MenuTextFile().Open(CStrDyn(kMenuTextFileName)));
}

}  // namespace MTBase::testing
