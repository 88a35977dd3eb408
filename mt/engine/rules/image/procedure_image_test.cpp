/*
 * Tests procedure images and their operand tables: the stored record, the numbering of operands,
 * the reading of code and its disassembly. Most cases build an image by hand, turn it into bytes
 * and read it back, or feed in hand-made bytes and look at the resulting states. The image and its
 * operands keep separate states, and many checks depend on which of the two reports a fault. Code
 * bytes are written as plain numbers, words with the low byte first.
 */
#include "mt/engine/rules/image/procedure_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

using Bytes = std::vector<uint8_t>;

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

Bytes ToBytes(const CBlockDyn& block) {
    return Bytes(block.GetBytes(), block.GetBytes() + block.GetLength());
}

CProcedureImageRef NewImage() {
    return CProcedureImageRef(new (std::nothrow) CProcedureImage());
}

// The image is returned even when the record was refused, so that callers can look at its state
// and that of its operands.
CProcedureImageRef FromRecord(const Bytes& record) {
    CProcedureImageRef image = NewImage();
    image->Deserialize(record.data(), record.size());
    return image;
}

// Every field that is stored gets a value other than 0 when the two indexes do, since fields of 0
// are left out of the stored form. The side is 1 and the name index 7.
CNodeAddress Address(int32_t pairIndex, int32_t translationIndex, uint8_t child) {
    CNodePath path;
    path.AppendStep(kNodeStepChild, child);
    return CNodeAddress(1, path, kNodeAddressPrimary, pairIndex, translationIndex, 7);
}

// "main", kind 12, entry offset 0: one node address, two constants, code
// "PushConstant 1; Return".
CProcedureImageRef SampleImage() {
    CProcedureImageRef image = NewImage();
    image->SetName("main");
    image->SetTraversalKind(kTraversalDepth);
    CProcedureOperands& operands = image->GetOperands();
    // Operand numbers start at 1 in each table, as 0 stands for no operand. The address and the
    // first constant therefore both get 1.
    EXPECT_EQ(operands.AddNodeAddress(Address(kNodeAddressLast, kNodeAddressByName, 2)), 1);
    EXPECT_EQ(operands.AddConstant(CVarDyn::ConstructStr("abc")), 1);
    EXPECT_EQ(operands.AddConstant(CVarDyn::ConstructInt(1015)), 2);
    // The code becomes the four bytes 185, 1, 0, 193: the instruction, its constant index as a
    // word, and the Return.
    image->PushByte(185);
    image->PushWord(1);
    image->PushByte(193);
    return image;
}

TEST(ProcedureImageTest, RecordsRoundTrip) {
    CProcedureImageRef image = SampleImage();
    const Bytes record = ToBytes(image->Serialize());
    ASSERT_FALSE(record.empty());
    // kind, "main", 0, entry offset, A, block, B, code.
    ASSERT_EQ(record[0], kTraversalDepth);
    EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 5), "main");
    // The kind is at offset 0, the name at 1 to 4, its 0 at 5 and the entry offset at 6 and 7, so
    // A starts at 8.
    const size_t a = record[8] | (record[9] << 8);
    // Four bytes of name; eight for the kind, the name's 0, the entry offset, A and B; then the
    // operand block and four bytes of code.
    EXPECT_EQ(record.size(), 4u + 8u + a + 4u);
    EXPECT_EQ(Bytes(record.end() - 4, record.end()), (Bytes{185, 1, 0, 193}));

    CProcedureImageRef back = FromRecord(record);
    ASSERT_TRUE(back->IsRunnable());
    EXPECT_EQ(Text(back->GetName()), "main");
    EXPECT_EQ(back->GetTraversalKind(), kTraversalDepth);
    const CNodeAddress& address = back->GetOperandEntry(1);
    EXPECT_EQ(address.pairIndex, kNodeAddressLast);
    EXPECT_EQ(address.translationIndex, kNodeAddressByName);
    EXPECT_EQ(address.nameIndex, 7);
    EXPECT_EQ(address.part, kNodeAddressPrimary);
    EXPECT_EQ(address.side, 1);
    // The two negative indexes must keep their sign through the stored form; the named values are
    // expected to format just as -2 and -3 do.
    EXPECT_EQ(Text(address.Format()), Text(Address(-2, -3, 2).Format()));
    EXPECT_EQ(Text(back->GetConstant(1).text), "abc");
    EXPECT_EQ(back->GetConstant(2).value, 1015);
    // Writing the image that was read gives the same bytes, so the order of the operands, and with
    // it the indexes in the code, is kept.
    EXPECT_EQ(ToBytes(back->Serialize()), record);

    // The empty name is one 0 byte; no operands give a block of four 0
    // bytes (A = 4).
    CProcedureImageRef bare = NewImage();
    bare->PushByte(193);
    const Bytes bareRecord = ToBytes(bare->Serialize());
    // In order: kind 0, the empty name, entry offset 0, A = 4, an address count and a constant
    // count of 0, B = 1 and the Return.
    EXPECT_EQ(bareRecord, (Bytes{0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 193}));
    EXPECT_EQ(Text(FromRecord(bareRecord)->GetName()), "");
    EXPECT_TRUE(FromRecord(bareRecord)->IsRunnable());
}

TEST(ProcedureImageTest, ConstantsAndAddressesAreInterned) {
    CProcedureOperands operands;
    // An empty value takes no place in the table and is no error; it gets the index for "no
    // operand".
    EXPECT_EQ(operands.AddConstant(CVarDyn()), 0);
    EXPECT_EQ(operands.GetConstantCount(), 0u);
    EXPECT_EQ(operands.AddNodeAddress(CNodeAddress()), 0);
    EXPECT_EQ(operands.AddConstant(CVarDyn::ConstructStr("abc")), 1);
    EXPECT_EQ(operands.AddConstant(CVarDyn::ConstructInt(5)), 2);
    EXPECT_EQ(operands.AddConstant(CVarDyn::ConstructStr("abc")), 1);
    // The count includes the unused place 0, so two constants give 3.
    EXPECT_EQ(operands.GetConstantCount(), 3u);
    // Addresses are numbered apart from constants and start again at 1. The second address differs
    // only in its child step, which must be enough to keep them apart.
    EXPECT_EQ(operands.AddNodeAddress(Address(1, 0, 3)), 1);
    EXPECT_EQ(operands.AddNodeAddress(Address(1, 0, 4)), 2);
    EXPECT_EQ(operands.AddNodeAddress(Address(1, 0, 3)), 1);

    // Stored types 3 and 4 come back as 1 and 2.
    CVarDyn flag = CVarDyn::ConstructInt(-9);
    flag.type = kVarDynIntFlag;
    CVarDyn marker = CVarDyn::ConstructStr("m");
    marker.type = kVarDynStrMarker;
    for (const CVarDyn& value : {flag, marker}) {
        Bytes form;
        // The form keeps the original type byte, but ReadConstant rebuilds the value with
        // ConstructInt or ConstructStr, which give the plain types.
        CProcedureOperands::WriteConstant(value, form);
        CVarDyn back;
        ASSERT_TRUE(CProcedureOperands::ReadConstant(form.data(), form.size(), back));
        EXPECT_EQ(back.type, value.type - 2);
        EXPECT_EQ(back.value, value.type == kVarDynIntFlag ? -9 : 0);
        EXPECT_EQ(Text(back.text), value.type == kVarDynStrMarker ? "m" : "");
    }
}

TEST(ProcedureImageTest, LookupsPastTheEnd) {
    CProcedureImageRef image = SampleImage();
    // Index 0 is "no operand": empty, no error.
    EXPECT_EQ(image->GetConstant(0).type, kVarDynEmpty);
    EXPECT_EQ(image->GetOperandEntry(0).path.GetStepCount(), 0u);
    EXPECT_EQ(image->GetOperands().state, 0);
    // Index = count: empty, 3002, and the image can no longer be stored.
    EXPECT_EQ(image->GetConstant(3).type, kVarDynEmpty);
    EXPECT_EQ(image->GetOperands().state, kOperandsIndexOutOfRange);
    // The fault stays in the operands' state, and an image whose operands are not sound gives an
    // empty record.
    EXPECT_EQ(image->Serialize().GetLength(), 0u);
    std::vector<uint8_t> block;
    image->GetOperands().Write(block);
    EXPECT_TRUE(block.empty());

    CProcedureImageRef other = SampleImage();
    // The sample has one address, so 2 is past the end and the shared empty address comes back.
    EXPECT_EQ(other->GetOperandEntry(2).part, 0);
    EXPECT_EQ(other->GetOperands().state, kOperandsIndexOutOfRange);
}

TEST(ProcedureImageTest, CodeLimitAndOperandReads) {
    CProcedureImageRef image = NewImage();
    image->ReserveCode(kImageMaxCode);
    EXPECT_EQ(image->state, 0);
    EXPECT_GE(image->GetCodeCapacity(), kImageMaxCode);
    // The code is six bytes: 25 at 0, the step count 2 at 1, the steps 1 and 2 at 2 and 3, and the
    // word 3 at 4 and 5. The positions below refer to these.
    image->PushByte(25);  // ChildCount 1.2 (3)
    image->PushByte(2);
    image->PushByte(1);
    image->PushByte(2);
    image->PushWord(3);

    uint32_t position = 1;
    CTreePos pos;
    ASSERT_TRUE(image->ReadOperandBytes(position, 0, pos));  // count 0: {1}, nothing read
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(Text(pos.Format()), "1");
    position = 2;
    // Reads the steps at 2 and 3 and moves the position to 4, where the word starts.
    ASSERT_TRUE(image->ReadOperandBytes(position, 2, pos));
    EXPECT_EQ(Text(pos.Format()), "1.2");
    int16_t word = 0;
    ASSERT_TRUE(image->ReadWord(position, word));
    EXPECT_EQ(word, 3);
    EXPECT_EQ(position, 6u);
    // Past the code, or more than 48 steps: refused, position kept.
    EXPECT_FALSE(image->ReadWord(position, word));
    // One byte is left at position 5, while the word and the two steps each need two.
    position = 5;
    EXPECT_FALSE(image->ReadWord(position, word));
    EXPECT_FALSE(image->ReadOperandBytes(position, 2, pos));
    position = 0;
    EXPECT_FALSE(image->ReadOperandBytes(position, 49, pos));
    EXPECT_EQ(position, 0u);

    // One byte over the limit costs the image the code it already had: the length falls to 0 and
    // the buffer is gone.
    image->ReserveCode(kImageMaxCode + 1);
    EXPECT_EQ(image->state, kImageTooLarge);
    EXPECT_EQ(image->GetCodeLength(), 0);
    EXPECT_EQ(image->GetCode(), nullptr);
    EXPECT_FALSE(image->IsRunnable());
    EXPECT_EQ(image->Serialize().GetLength(), 0u);
}

TEST(ProcedureImageTest, DamagedRecordsAreRefused) {
    const Bytes good = ToBytes(SampleImage()->Serialize());
    // The whole record has to be good first, or the refusals below would prove nothing about the
    // cuts.
    ASSERT_TRUE(FromRecord(good)->IsRunnable());
    // Every cut of the record, and one byte more.
    for (size_t n = 0; n < good.size(); ++n) {
        // Starts with the empty record, n = 0, and ends one byte short of the whole; the streamed
        // n names the cut that fails.
        EXPECT_EQ(FromRecord(Bytes(good.begin(), good.begin() + n))->state, kImageDamaged) << n;
    }
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_EQ(FromRecord(longer)->state, kImageDamaged);

    struct Case {
        const char* what;
        Bytes record;
        int32_t imageState;
        int32_t operandsState;
    };
    // After kind, name and entry offset comes A, then the block. The count 0xFFFF is refused
    // because two bytes remain for its entries. The entry length 9 has two bytes behind it. The
    // cut integer has its type byte 1 but not the four bytes of its value. In the last case the
    // entry starts with 0x11 instead of 0x10, yet all lengths fit, so only the operands report a
    // fault and the image state stays 0.
    const Case cases[] = {
        {"code length 0", {12, 'm', 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}, kImageDamaged, 0},
        {"entry offset past the code",
         {12, 'm', 0, 1, 0, 4, 0, 0, 0, 0, 0, 1, 0, 193},
         kImageDamaged,
         0},
        {"address count past the block",
         {12, 'm', 0, 0, 0, 4, 0, 0xFF, 0xFF, 0, 0, 1, 0, 193},
         kImageDamaged,
         kOperandsDamaged},
        {"entry length past the block",
         {12, 'm', 0, 0, 0, 6, 0, 1, 0, 9, 0, 0x10, 0x86, 1, 0, 193},
         kImageDamaged,
         kOperandsDamaged},
        {"constant count missing",
         {12, 'm', 0, 0, 0, 2, 0, 0, 0, 1, 0, 193},
         kImageDamaged,
         kOperandsDamaged},
        {"cut integer constant",
         {12, 'm', 0, 0, 0, 7, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 193},
         kImageDamaged,
         kOperandsDamaged},
        {"address without its mark",
         {12, 'm', 0, 0, 0, 8, 0, 1, 0, 2, 0, 0x11, 0x86, 0, 0, 1, 0, 193},
         0,
         kOperandsBadAddress},
    };
    for (const Case& c : cases) {
        CProcedureImageRef image = FromRecord(c.record);
        EXPECT_EQ(image->state, c.imageState) << c.what;
        EXPECT_EQ(image->GetOperands().state, c.operandsState) << c.what;
    }
}

TEST(ProcedureImageTest, OversizedRecordsAreNotWritten) {
    // A constant whose stored form passes 65,535 bytes.
    CProcedureImageRef constant = NewImage();
    // The stored form adds a type byte and a closing 0 to the text, which makes 70,002 bytes.
    constant->GetOperands().AddConstant(CVarDyn::ConstructStr(CStrDyn('x', 70000)));
    constant->PushByte(193);
    EXPECT_EQ(constant->Serialize().GetLength(), 0u);
    EXPECT_EQ(constant->GetOperands().state, kOperandsTooLarge);

    // Entries that fit, in a block that does not.
    CProcedureImageRef block = NewImage();
    // Each constant takes 40,002 bytes and fits by itself. With two counts and two entry lengths
    // the block would need 80,012.
    block->GetOperands().AddConstant(CVarDyn::ConstructStr(CStrDyn('x', 40000)));
    block->GetOperands().AddConstant(CVarDyn::ConstructStr(CStrDyn('y', 40000)));
    block->PushByte(193);
    EXPECT_EQ(block->Serialize().GetLength(), 0u);
    EXPECT_EQ(block->GetOperands().state, kOperandsTooLarge);

    // A record that passes 65,535 bytes with a full code block.
    CProcedureImageRef record = NewImage();
    record->SetName(CStrDyn('n', 34000));
    for (uint32_t i = 0; i < kImageMaxCode; ++i) record->PushByte(193);
    // Filling the code to the limit is still allowed, so the refusal below comes from the record
    // as a whole. The fault is then the image's own and not the operands'.
    ASSERT_EQ(record->GetCodeLength(), kImageMaxCode);
    EXPECT_EQ(record->Serialize().GetLength(), 0u);
    EXPECT_EQ(record->state, kImageTooLarge);
}

TEST(ProcedureImageTest, CodeAllocationFailureDropsTheCode) {
    CProcedureImageRef image = NewImage();
    image->PushByte(193);
    const DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
    // The growth is refused, and the Return pushed before is lost with it: no image is left with
    // part of its code.
    image->ReserveCode(500);
    DynHeapSetFailHook(previous);
    EXPECT_EQ(image->state, kObjectStateNoMemory);
    EXPECT_EQ(image->GetCodeLength(), 0);
    EXPECT_FALSE(image->IsRunnable());
}

// Code for one instruction, with operand tables to resolve it.
CStrDyn Disassemble(const Bytes& code) {
    CProcedureImageRef image = NewImage();
    CProcedureOperands& operands = image->GetOperands();
    // The order of these calls fixes the indexes that the code bytes in the cases use.
    operands.AddConstant(CVarDyn::ConstructStr("abc"));         // 1
    operands.AddConstant(CVarDyn::ConstructInt(1015));          // 2
    operands.AddConstant(CVarDyn::ConstructInt(0));             // 3
    operands.AddNodeAddress(Address(kNodeAddressFirst, 0, 2));  // 1
    for (uint8_t byte : code) image->PushByte(byte);
    return image->DisassembleAt(0);
}

TEST(ProcedureImageTest, DisassembleAt) {
    // The expected address and label come from the same functions the disassembler's output is
    // compared with, so this test does not pin down their wording.
    const std::string address = Text(Address(kNodeAddressFirst, 0, 2).Format());
    const std::string noun = Text(GetPartOfSpeechLabel(1));
    struct Case {
        Bytes code;
        std::string text;
    };
    // The first case has the step count 0, which stands for the root "1", and then the word 3.
    // PushConstant shows the constant behind the index and, for a number, its label too. GroupNode
    // has address index 0, so no address is printed between the position and the name.
    // CallIntrinsic reads 0x2C, 0x01 as the word 300. The last case promises two steps and has
    // one, so no operands are shown.
    const Case cases[] = {
        {{25, 0, 3, 0}, "1.ChildCount(3)"},
        {{25, 2, 1, 2, 3, 0}, "1.2.ChildCount(3)"},
        {{185, 1, 0}, "PushConstant(abc)"},
        {{185, 2, 0}, "PushConstant(1015(NUM_Singular))"},
        {{185, 3, 0}, "PushConstant(0(None))"},
        {{193}, "Return"},
        {{189, 0x34, 0x12}, "Jump"},
        {{5}, "Unknown"},
        // Name alone, whatever the instruction carries.
        {{192, 1, 1, 4}, "SetNodeRack"},
        // A test with an address and a silent class: an empty place.
        {{17, 2, 1, 2, 1, 0, 0x90, 0, 1, 0, 1, 0},
         "1.2." + address + ".HasAttr(,abc," + noun + ")"},
        {{22, 0, 0, 0, 50, 0}, "1.GroupNode(WordNode)"},
        {{210, 0x2C, 0x01}, "CallIntrinsic(InflectWord)"},
        {{183, 4, 0}, "SetGlobal(global variable)"},
        // The address of PushProdSynth follows its slot byte.
        {{208, 0xFF, 1, 0, 2, 0}, address + ".PushProdSynth(Tense)"},
        // A cut instruction gives its name alone.
        {{25, 2, 1}, "ChildCount"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(Disassemble(c.code)), c.text);
    // Without code, even offset 0 is past the end, and the text is empty.
    EXPECT_EQ(Text(NewImage()->DisassembleAt(0)), "");
}

}  // namespace
}  // namespace MTBase
