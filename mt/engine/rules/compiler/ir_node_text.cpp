// The listing text of a tuple (CIrNodeRef::Describe): what the compiler's
// listings and property-key lines print for one intermediate instruction.
#include "mt/engine/core/rule_code_names.h"
#include "mt/engine/dictionary/attributes/attr_names.h"
#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/engine/rules/compiler/ir_node.h"
#include "mt/engine/rules/compiler/rule_code_name.h"
#include "mt/engine/rules/image/rule_opcodes.h"

namespace MTBase {
namespace {

// Part-of-speech values from this number on have no name to look up and print as nothing.
constexpr uint32_t kPartOfSpeechRecords = 24;
// Keeps the shift in AttributeTest below the width of a 32-bit mask.
constexpr int32_t kConstantBits = 32;

// Collects the text of one tuple in text_: the opcode selects the layout, and for attribute tests
// the class selects the ending. It keeps references only, so the tuple and the operands must
// outlive it; Describe uses it as a temporary within one expression.
class CTupleText {
  public:
    CTupleText(const CIrNode& tuple, CProcedureOperands& operands)
        : tuple_(tuple), operands_(operands) {}

    // Several cases only append and count on text_ being empty at the start, so one object serves
    // for one call.
    CStrDyn Build() {
        switch (tuple_.opcode) {
            case 17:
            case 18:
            case 19:
            case 20:
            case 21:
            case 49:
            case 50:
            case 204:
                // Prints the address, a dot, the name, a space and the test; opcode 204 also shows
                // its extra number at the end.
                AddressAndName();
                text_.Append(" ");
                AttributeTest();
                if (tuple_.opcode == 204) Add(" ", Decimal(tuple_.extra));
                break;
            case 22:
            case 178:
                Add(Name(), " ", RuleNodeTypeName(tuple_.attrClass));
                break;
            case 26:
            case 58:
                AddressAndName();
                // The constant follows the colon; with constant index 0 the text ends after the
                // colon and space.
                Add("(", RuleCodeName(tuple_.attrClass, kRuleCodeAttribute),
                    ") : ", Constant(tuple_.constant));
                break;
            case 27:
            case 28:
            case 59:
            case 60:
                Add(Name(), " ", tuple_.second.Format());
                break;
            case 29:
            case 61:
                AddressAndName();
                // The part-of-speech field holds a constant index here.
                Add("(", Decimal(tuple_.attrClass), ", ",
                    Constant(static_cast<uint16_t>(tuple_.partOfSpeech)));
                Add(") == ", Constant(tuple_.constant));
                break;
            case 205:
            case 215:
            case 216:
                AddressAndName();
                break;
            case 213:
                text_ = Name();
                // A class of 1 is left unsaid. Class 2 at position 1.3 prints the name, then 2,
                // then (1.3).
                if (tuple_.attrClass != 1) text_.Append(Decimal(tuple_.attrClass));
                Add("(", tuple_.primary.Format(), ")");
                break;
            case 214:
                Add(Name(), "(", Decimal(tuple_.attrClass), ")");
                break;
            case 219:
                AddressAndName();
                Add("(", PartOfSpeech(tuple_.attrClass), ")");
                break;
            case 220:
            case 221:
                Add(Name(), " ", tuple_.second.Format());
                // For opcodes 219 to 221 the part of speech is taken from the class field, not
                // from partOfSpeech.
                Add("(", PartOfSpeech(tuple_.attrClass), ")");
                break;
            default:
                text_ = Name();
                break;
        }
        return text_;
    }

  private:
    // Appends two to four pieces in order; the defaults are empty strings and add nothing.
    void Add(const CStrDyn& a, const CStrDyn& b, const CStrDyn& c = CStrDyn(),
             const CStrDyn& d = CStrDyn()) {
        text_.Append(a);
        text_.Append(b);
        text_.Append(c);
        text_.Append(d);
    }

    static CStrDyn Decimal(int32_t value) { return CStrDyn::ConstructFromLong(value); }
    CStrDyn Name() const { return CStrDyn(RuleOpcodeTable[tuple_.opcode].name); }
    // Index 0 stands for no constant and gives empty text without asking the operands.
    CStrDyn Constant(uint16_t index) const {
        return index != 0 ? operands_.GetConstant(index).ToStrDyn() : CStrDyn();
    }
    static CStrDyn PartOfSpeech(int32_t value) {
        // Only the low byte counts: 0x0103 is looked up as 3, while 0x00FF is 255, past the last
        // record, and gives empty text.
        const uint32_t pos = static_cast<uint32_t>(value) & 0xFF;
        return pos < kPartOfSpeechRecords ? GetPartOfSpeechName(pos) : CStrDyn();
    }
    // The form is a number held in the constant; without a constant, form 0 is looked up.
    CStrDyn FormName() const {
        const int32_t form =
            tuple_.constant != 0 ? operands_.GetConstant(tuple_.constant).ToInt() : 0;
        return RuleCodeName(form, kRuleCodeMorphologyForm);
    }

    // Assigns text_ instead of appending, so it has to come before anything else in a layout.
    void AddressAndName() {
        text_ = operands_.GetNodeAddress(tuple_.address).Format();
        Add(".", Name());
    }

    // A class not listed here adds nothing, and the text then ends with the space Build put after
    // the name.
    void AttributeTest() {
        const CStrDyn pos = PartOfSpeech(tuple_.partOfSpeech);
        switch (tuple_.attrClass) {
            case kIrClassPartOfSpeech:
                text_.Append(pos);
                break;
            case kIrClassDictionaryAttr:
                text_.Append(pos);
                // For this class the constant field is a bit number, not an index into the
                // constants: 5 gives the mask 32, and 37 gives the same because of the modulus.
                text_.Append(DescribeAttrMask(static_cast<uint8_t>(tuple_.partOfSpeech & 0xFF),
                                              1u << (tuple_.constant % kConstantBits), true));
                break;
            case kIrClassStringAttr:
                Add(pos, "+\"", Constant(tuple_.constant), "\"");
                break;
            case kIrClassHeadword:
                Add(pos, ":\"", Constant(tuple_.constant), "\"");
                break;
            case kIrClassGeneralMorphology:
                // Part of speech 1 prints as Nominal and every other value as Verbal.
                Add(tuple_.partOfSpeech == 1 ? "Nominal" : "Verbal", ":GenMorph(", FormName(), ")");
                break;
            case kIrClassCategory:
                text_.Append("category test");
                break;
            case kIrClassSynthetic:
                text_.Append("SynthAttr test");
                break;
            case kIrClassMorphologyQuery:
                Add(pos, ":MorphQuery(", FormName(), ")");
                break;
            default:
                break;
        }
    }

    const CIrNode& tuple_;
    CProcedureOperands& operands_;
    CStrDyn text_;
};

}  // namespace

CStrDyn CIrNode::Describe(CProcedureOperands& operands) const {
    return CTupleText(*this, operands).Build();
}

// A handle without a body gives empty text.
CStrDyn CIrNodeRef::Describe(CProcedureOperands& operands) const {
    return Get() != nullptr ? Get()->Describe(operands) : CStrDyn();
}

}  // namespace MTBase
