/*
 * Turns assembler text into a procedure image for tests. Run reads the text line by line, and
 * Statement sends each line to the header, a label, the rule structure or a single instruction,
 * which append bytes to code_ and put operands into the image's tables. A jump is written with a
 * zero target and noted in fixups_; targets are filled in after the last line, when every label is
 * known, and only then do the bytes go into the image. The first error stops the work and comes
 * back as text, and an empty text means success.
 */
#include "mt/engine/rules/testing/rule_assembler.h"

#include <cstdlib>
#include <map>
#include <new>
#include <sstream>
#include <vector>

#include "mt/engine/rules/image/rule_opcodes.h"

namespace MTBase {
namespace {

// The first five are written by the rule, or, produce and end statements and by pattern lines,
// without being named in the text. kPrint is what the word "print" stands for.
constexpr uint8_t kJumpIfFalse = 191;
constexpr uint8_t kJump = 189;
constexpr uint8_t kBeginRule = 217;
constexpr uint8_t kPushRuleAllowed = 211;
constexpr uint8_t kRuleSucceed = 195;
constexpr uint8_t kPrint = 223;

// Splits a line into blank-separated words; a quoted text is one word
// (quotes kept).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // A # starts a comment only at the start of a word and only when no digit follows, because
        // #5 is a constant's index (see Constant).
        if (line[i] == '#' && (i + 1 >= line.size() || !isdigit(line[i + 1]))) break;
        size_t end = i + 1;
        if (line[i] == '"') {
            while (end < line.size() && line[end] != '"') ++end;
            // Steps past the closing quote. When there is none, substr stops at the end of the
            // line and the word lacks its last quote, which Constant reports as unclosed text.
            ++end;
        } else {
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        }
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// Base 0 accepts decimal, hexadecimal (0x1F is 31) and octal (010 is 8). The whole word must be
// used up, so "12x" fails. The empty word needs its own test, since strtol would stop at its end
// and look successful.
bool ParseNumber(const std::string& word, long& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtol(word.c_str(), &end, 0);
    return *end == 0;
}

class Assembler {
  public:
    explicit Assembler(CProcedureImage& image) : image_(image) {}

    std::string Run(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            ++lineNumber_;
            const std::vector<std::string> words = Words(line);
            if (words.empty()) continue;
            if (!Statement(words)) return Error(error_);
        }
        if (!sawHeader_) return Error("no procedure header");
        if (inRule_) return Error("rule without end");
        // Targets are offsets from the start of the code, low byte first: a label at 300 (0x012C)
        // is written as 2C 01. Errors here carry no line number, because reading has already
        // reached the end of the text.
        for (const auto& [at, label] : fixups_) {
            const auto found = labels_.find(label);
            if (found == labels_.end()) return "unknown label " + label;
            code_[at] = static_cast<uint8_t>(found->second);
            code_[at + 1] = static_cast<uint8_t>(found->second >> 8);
        }
        // Resolved last, so the entry line may come before its label. Without an entry line the
        // image's entry offset is left as it was.
        if (!entry_.empty()) {
            const auto found = labels_.find(entry_);
            if (found == labels_.end()) return "unknown entry label " + entry_;
            image_.SetEntryOffset(static_cast<uint16_t>(found->second));
        }
        image_.ReserveCode(static_cast<uint32_t>(code_.size()));
        for (uint8_t byte : code_) image_.PushByte(byte);
        return std::string();
    }

  private:
    std::string Error(const std::string& text) const {
        return "line " + std::to_string(lineNumber_) + ": " + text;
    }

    bool Fail(const std::string& text) {
        error_ = text;
        return false;
    }

    bool Statement(const std::vector<std::string>& words) {
        const std::string& head = words[0];
        if (head == "procedure") {
            long kind = 0;
            if (words.size() != 3 || !ParseNumber(words[1], kind)) {
                return Fail("expected: procedure KIND NAME");
            }
            image_.SetTraversalKind(static_cast<uint8_t>(kind));
            image_.SetName(CStrDyn(words[2].c_str()));
            sawHeader_ = true;
            return true;
        }
        if (!sawHeader_) return Fail("expected the procedure header first");
        if (head == "entry") {
            if (words.size() != 2) return Fail("expected: entry LABEL");
            entry_ = words[1];
            return true;
        }
        if (head.back() == ':' && words.size() == 1) {
            // A label stands for the offset of the next byte written. Labels from the text share
            // one map with the generated ones, so a jump can name RuleDone_1 as its target, and a
            // text's own labels must avoid such names.
            labels_[head.substr(0, head.size() - 1)] = Here();
            return true;
        }
        if (head == "bytes") {
            for (size_t i = 1; i < words.size(); ++i) {
                long value = 0;
                if (!ParseNumber(words[i], value)) return Fail("bad byte " + words[i]);
                code_.push_back(static_cast<uint8_t>(value));
            }
            return true;
        }
        if (head == "rule") return BeginRule(words);
        if (head == "or" && inRule_ && !inProductions_) return NextAlternative();
        if (head == "produce" && inRule_ && !inProductions_) return Produce();
        if (head == "end" && inRule_) return EndRule();
        if (!Instruction(words)) return false;
        // In the pattern part of a rule each instruction is a test: a false result leaves for the
        // end of the current alternative. Productions and code outside rules get no such jump.
        if (inRule_ && !inProductions_) EmitJump(kJumpIfFalse, FailLabel());
        return true;
    }

    uint32_t Here() const { return static_cast<uint32_t>(code_.size()); }

    void EmitWord(uint16_t value) {
        code_.push_back(static_cast<uint8_t>(value));
        code_.push_back(static_cast<uint8_t>(value >> 8));
    }

    // Writes the opcode and a two-byte gap, and notes where the gap is. The position must be taken
    // after the opcode and before the gap.
    void EmitJump(uint8_t opcode, const std::string& label) {
        code_.push_back(opcode);
        fixups_.emplace_back(Here(), label);
        EmitWord(0);
    }

    // Built from the rule number, so numbers must differ within one text; a repeated number would
    // move the earlier rule's targets to the later rule.
    std::string RuleLabel(const char* kind) const { return kind + std::to_string(rule_); }
    std::string FailLabel() const { return "PatternFail_" + std::to_string(alternative_); }

    bool BeginRule(const std::vector<std::string>& words) {
        long number = 0;
        if (inRule_) return Fail("rule inside a rule");
        if (words.size() != 2 || !ParseNumber(words[1], number)) return Fail("expected: rule N");
        inRule_ = true;
        inProductions_ = false;
        rule_ = number;
        // Counts on through the whole procedure and is not reset per rule, so each alternative has
        // a fail label of its own.
        ++alternative_;
        code_.push_back(kBeginRule);
        EmitWord(static_cast<uint16_t>(number));
        return true;
    }

    // Ends a pattern whose tests all held: opcode 211 gets the rule number, a false result leaves
    // the rule, and otherwise control jumps to the productions. The fail label comes after these
    // jumps, so a failed test lands on what follows, which is the next alternative or the jump
    // that Produce writes.
    void CloseAlternative() {
        code_.push_back(kPushRuleAllowed);
        EmitWord(static_cast<uint16_t>(rule_));
        EmitJump(kJumpIfFalse, RuleLabel("RuleDone_"));
        EmitJump(kJump, RuleLabel("RuleProduction_"));
        labels_[FailLabel()] = Here();
    }

    bool NextAlternative() {
        CloseAlternative();
        ++alternative_;
        return true;
    }

    // For rule 1 with one test the code runs: 217 1, test, 191 PatternFail_1, 211 1, 191
    // RuleDone_1, 189 RuleProduction_1, then at PatternFail_1 189 RuleDone_1, then at
    // RuleProduction_1 the productions, 195, and RuleDone_1 after it. The jump written here keeps
    // a failed last alternative out of the productions.
    bool Produce() {
        CloseAlternative();
        EmitJump(kJump, RuleLabel("RuleDone_"));
        labels_[RuleLabel("RuleProduction_")] = Here();
        inProductions_ = true;
        return true;
    }

    bool EndRule() {
        if (!inProductions_) return Fail("rule without produce");
        // Placed before the RuleDone_ label, so only the path through the productions runs it; a
        // failed or disallowed rule jumps past it.
        code_.push_back(kRuleSucceed);
        labels_[RuleLabel("RuleDone_")] = Here();
        inRule_ = false;
        return true;
    }

    bool FindOpcode(const std::string& name, uint8_t& out) {
        if (name == "print") {
            out = kPrint;
            return true;
        }
        // @N gives an opcode by its number, which also reaches opcodes that the table search below
        // skips.
        if (name[0] == '@') {
            long number = 0;
            if (!ParseNumber(name.substr(1), number) || number < 0 || number > 255) {
                return Fail("bad opcode number " + name);
            }
            out = static_cast<uint8_t>(number);
            return true;
        }
        for (int op = 0; op < 256; ++op) {
            // Opcodes without a layout are passed over before their name is read.
            if (RuleOpcodeLayout(static_cast<uint8_t>(op)) != nullptr &&
                name == RuleOpcodeTable[op].name) {
                out = static_cast<uint8_t>(op);
                return true;
            }
        }
        return Fail("unknown opcode " + name);
    }

    bool Instruction(const std::vector<std::string>& words) {
        uint8_t opcode = 0;
        if (!FindOpcode(words[0], opcode)) return false;
        const char* layout = RuleOpcodeLayout(opcode);
        // The layout has one letter for each operand, so its length is the operand count. An
        // opcode without a layout, reachable by @N, takes none.
        const std::string letters = layout != nullptr ? layout : "";
        if (words.size() - 1 != letters.size()) {
            return Fail(words[0] + " takes " + std::to_string(letters.size()) + " operands");
        }
        code_.push_back(opcode);
        for (size_t i = 0; i < letters.size(); ++i) {
            if (!Operand(letters[i], words[i + 1])) return false;
        }
        return true;
    }

    bool Operand(char letter, const std::string& word) {
        long number = 0;
        switch (letter) {
            case 'N':
                return NodeReference(word);
            case 'A':
                return Address(word);
            case 'C':
                return Constant(word);
            case 'J':
                // The word is a label, which may be defined further down; Run fills in the target.
                fixups_.emplace_back(Here(), word);
                EmitWord(0);
                return true;
            case 'B':
                if (!ParseNumber(word, number)) return Fail("bad byte " + word);
                code_.push_back(static_cast<uint8_t>(number));
                return true;
            default:
                if (!ParseNumber(word, number)) return Fail("bad number " + word);
                // Keeps the low 16 bits, so -1 is written as FF FF.
                EmitWord(static_cast<uint16_t>(number));
                return true;
        }
    }

    // Writes a count byte and then one byte for each step: "." gives 00, and "2.1" gives 02 02 01.
    bool NodeReference(const std::string& word) {
        std::vector<uint8_t> steps;
        if (word != ".") {
            std::istringstream parts(word);
            std::string part;
            while (std::getline(parts, part, '.')) {
                long step = 0;
                if (!ParseNumber(part, step)) return Fail("bad node reference " + word);
                steps.push_back(static_cast<uint8_t>(step));
            }
        }
        code_.push_back(static_cast<uint8_t>(steps.size()));
        code_.insert(code_.end(), steps.begin(), steps.end());
        return true;
    }

    // Writes the index of an address in the image's operand table, or 0 for "-". Steps are joined
    // by dots and applied from left to right, as in child(2).item(1); a step without brackets has
    // the argument 0. The words primary, referents and target set fields of the address and add no
    // step, so their place in the chain does not matter.
    bool Address(const std::string& word) {
        if (word == "-") {
            EmitWord(0);
            return true;
        }
        CNodeAddress address;
        std::istringstream parts(word);
        std::string part;
        while (std::getline(parts, part, '.')) {
            const size_t open = part.find('(');
            long arg = 0;
            const std::string name = part.substr(0, open);
            if (open != std::string::npos &&
                !ParseNumber(part.substr(open + 1, part.size() - open - 2), arg)) {
                return Fail("bad address step " + part);
            }
            if (name == "item") {
                address.path.AppendStep(kNodeStepItem, 0, static_cast<uint8_t>(arg));
            } else if (name == "child") {
                address.path.AppendStep(kNodeStepChild, static_cast<uint8_t>(arg));
            } else if (name == "parent") {
                address.path.AppendStep(kNodeStepParent, 0);
            } else if (name == "ancestor") {
                address.path.AppendStep(kNodeStepAncestor, static_cast<uint8_t>(arg));
            } else if (name == "primary") {
                address.part = kNodeAddressPrimary;
            } else if (name == "referents") {
                address.part = kNodeAddressReferents;
            } else if (name == "target") {
                address.side = 1;
            } else {
                return Fail("bad address step " + part);
            }
        }
        EmitWord(image_.GetOperands().AddNodeAddress(address));
        return true;
    }

    bool Constant(const std::string& word) {
        long number = 0;
        if (word == "-") {
            EmitWord(0);
        } else if (word[0] == '#') {
            // #5 writes index 5 as it stands and adds nothing to the table, while a plain 5 adds
            // the integer 5 and writes the index it was given.
            if (!ParseNumber(word.substr(1), number)) return Fail("bad constant index " + word);
            EmitWord(static_cast<uint16_t>(number));
        } else if (word[0] == '"') {
            if (word.size() < 2 || word.back() != '"') return Fail("unclosed text " + word);
            const std::string text = word.substr(1, word.size() - 2);
            EmitWord(
                image_.GetOperands().AddConstant(CVarDyn::ConstructStr(CStrDyn(text.c_str()))));
        } else if (ParseNumber(word, number)) {
            EmitWord(image_.GetOperands().AddConstant(CVarDyn::ConstructInt(int32_t(number))));
        } else {
            return Fail("bad constant " + word);
        }
        return true;
    }

    CProcedureImage& image_;
    std::vector<uint8_t> code_;
    std::map<std::string, uint32_t> labels_;
    // Offset of each two-byte gap in code_, with the label whose offset belongs there.
    std::vector<std::pair<uint32_t, std::string>> fixups_;
    std::string entry_;
    std::string error_;
    int lineNumber_ = 0;
    bool sawHeader_ = false;
    bool inRule_ = false;
    bool inProductions_ = false;
    long rule_ = 0;
    int alternative_ = 0;
};

}  // namespace

AssembledProcedure AssembleRuleProcedure(const std::string& text) {
    AssembledProcedure out;
    // The nothrow form gives null when memory runs out, so the caller gets an error text and no
    // exception from this allocation.
    out.image = CProcedureImageRef(new (std::nothrow) CProcedureImage());
    if (out.image.IsEmpty()) {
        out.error = "out of memory";
        return out;
    }
    Assembler assembler(*out.image.Get());
    out.error = assembler.Run(text);
    // The record is made only from a complete image. After an error it keeps its initial state,
    // while the image may already hold a name and operands.
    if (out.error.empty()) out.record = out.image->Serialize();
    return out;
}

// The binary is stored under the name in the procedure header and replaces one of the same name.
// On an error the database, and so its change count, stays as it was.
std::string AssembleInto(CMemoryRuleDB& db, const std::string& text) {
    AssembledProcedure assembled = AssembleRuleProcedure(text);
    if (assembled.error.empty())
        db.StoreRuleSetBinary(assembled.image->GetName(), assembled.record);
    return assembled.error;
}

}  // namespace MTBase
