// CompileRuleSource of any bytes as a call procedure, a rule procedure and
// a verb-frame procedure: a record that comes back must read back and
// decode instruction by instruction.
#include <cstddef>
#include <cstdint>
#include <new>

#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/image/procedure_image.h"
#include "mt/engine/rules/image/rule_opcodes.h"
#include "mt/engine/rules/symbols/rule_keyword_table.h"
#include "mt/engine/rules/symbols/rule_symbol_table.h"

namespace {

void CheckRecord(const MTBase::CStrDyn& record) {
    using namespace MTBase;
    CProcedureImageRef image(new (std::nothrow) CProcedureImage());
    if (image.IsEmpty()) return;
    image->Deserialize(reinterpret_cast<const uint8_t*>(record.GetText()), record.GetLength());
    if (image->state != 0) __builtin_trap();
    for (uint32_t at = 0; at < image->GetCodeLength();) {
        RuleInstruction instruction;
        if (!DecodeRuleInstruction(image->GetCode(), image->GetCodeLength(), at, instruction))
            __builtin_trap();
        (void)image->DisassembleAt(at);
        at = static_cast<uint32_t>(instruction.next);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace MTBase;
    const CStrDyn source(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    for (int32_t kind : {10, 12, 15}) {
        // Identifiers of one input do not pile up in the symbol table.
        RuleSymbolTable().Clear();
        ResetRuleKeywordTableOnceFlag();
        RuleCompileState().keywordsReady = false;
        CStrDyn message;
        int32_t line = 0;
        const CStrDyn record = CompileRuleSource(source, kind, false, message, line);
        if (record.GetLength() != 0) CheckRecord(record);
        if (record.GetLength() == 0 && message.GetLength() == 0) __builtin_trap();
    }
    return 0;
}
