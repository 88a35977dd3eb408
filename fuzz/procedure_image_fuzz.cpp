// The stored record of a procedure image, as the rules database hands it to
// the engine: Deserialize reads any bytes without reading past them; an
// image it accepts is runnable, lists every instruction the decoder reads,
// and writes a record that reads back to itself (a second write gives the
// same bytes); an image it refuses has a status.
#include <new>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/rules/image/procedure_image.h"
#include "mt/engine/rules/image/rule_opcodes.h"

using namespace MTBase;

namespace {

std::vector<uint8_t> Bytes(const CBlockDyn& block) {
    return std::vector<uint8_t>(block.GetBytes(), block.GetBytes() + block.GetLength());
}

// Lists the code instruction by instruction, stepping one byte over what
// the decoder refuses, and reads a word and a node reference everywhere.
void ListCode(const CProcedureImage& image) {
    const uint8_t* code = image.GetCode();
    const uint32_t length = image.GetCodeLength();
    for (uint32_t at = 0; at < length;) {
        const CStrDyn text = image.DisassembleAt(at);
        fuzz::FuzzCheck(text.GetLength() != 0, "an instruction lists as nothing");
        uint32_t position = at + 1;
        int16_t word = 0;
        CTreePos pos;
        const bool read = image.ReadWord(position, word);
        fuzz::FuzzCheck(read == (length - at >= 3), "a word read past the code");
        position = at + 1;
        image.ReadOperandBytes(position, code[at], pos);
        fuzz::FuzzCheck(position <= length, "a node reference read past the code");
        RuleInstruction instruction;
        at = DecodeRuleInstruction(code, length, at, instruction) ? instruction.next : at + 1;
    }
    fuzz::FuzzCheck(image.DisassembleAt(length).GetLength() == 0, "a listing past the code");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CProcedureImageRef image(new (std::nothrow) CProcedureImage());
    image->Deserialize(data, size);
    if (!image->IsRunnable()) {
        fuzz::FuzzCheck(image->state != 0, "a refused record leaves no status");
        return 0;
    }
    fuzz::FuzzCheck(image->GetEntryOffset() < image->GetCodeLength(),
                    "the entry lies past the code");
    ListCode(*image.Get());

    const std::vector<uint8_t> written = Bytes(image->Serialize());
    if (written.empty()) {
        fuzz::FuzzCheck(image->state == kImageTooLarge || image->GetOperands().state != 0,
                        "a sound image is not written");
        return 0;
    }
    CProcedureImageRef again(new (std::nothrow) CProcedureImage());
    again->Deserialize(written.data(), written.size());
    fuzz::FuzzCheck(again->IsRunnable() && again->GetOperands().state == 0,
                    "a written record does not read back");
    fuzz::FuzzCheck(again->GetName().Equals(image->GetName()) &&
                        again->GetTraversalKind() == image->GetTraversalKind() &&
                        again->GetEntryOffset() == image->GetEntryOffset() &&
                        again->GetCodeLength() == image->GetCodeLength(),
                    "a written record reads back changed");
    fuzz::FuzzCheck(Bytes(again->Serialize()) == written, "a second write gives other bytes");
    return 0;
}
