/*
 * Turns the text of one rule set into the bytes of a stored procedure image. Under a process-wide
 * mutex the driver wraps and escapes the text, takes the name and options from the message, resets
 * the scanner and runs the parser, whose scanner pulls the text back in blocks through
 * ReadRuleSourceBlock. These steps hand their data on through the shared compile state, so their
 * order matters. A parse that stops with a type change is repeated once under the declared kind;
 * after that the image is serialised, or a message and line are returned.
 */
#include "mt/engine/rules/compiler/front/compile_rule_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "mt/engine/rules/compiler/emit/ir_procedure.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"
#include "mt/engine/rules/compiler/front/rule_lexer.h"
#include "mt/engine/rules/compiler/front/rule_parse.h"
#include "mt/engine/rules/compiler/front/rule_source_escape.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/executor/rule_profiler.h"
#include "mt/engine/rules/image/procedure_image.h"
#include "mt/engine/rules/symbols/rule_keyword_table.h"

namespace MTBase {
namespace {

constexpr char kFromApi[] = "FromAPI :";
constexpr char kOptimisedPrefix[] = "@?*%_";
constexpr int32_t kEmptyProcedureKind = 17;
constexpr uint8_t kOpReturn = 193;

CStrDyn& ListingFolder() {
    static CStrDyn folder;
    return folder;
}

bool StartsWith(const CStrDyn& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return text.GetLength() >= n && std::memcmp(text.GetText(), prefix, n) == 0;
}

// `from` must not pass the length, or the unsigned subtraction wraps; the callers test the prefix
// or the block length first.
CStrDyn Tail(const CStrDyn& text, uint32_t from) {
    return CStrDyn(text.GetText() + from, text.GetLength() - from);
}

// Clearing each pointer makes a repeated call harmless and lets the next compile open the files
// again.
void CloseListingFiles(CRuleCompileState& compile) {
    for (std::FILE** file : {&compile.ruleListFile, &compile.propertyKeyFile}) {
        if (*file != nullptr) std::fclose(*file);
        *file = nullptr;
    }
}

// Sets both out-parameters and gives the empty record that stands for failure, so a caller can
// return it in one statement.
CStrDyn Fail(CStrDyn& message, int32_t& line, const char* text) {
    message = CStrDyn(text);
    line = 0;
    return CStrDyn();
}

CStrDyn Serialised(CProcedureImage& image) {
    const CBlockDyn bytes = image.Serialize();
    return CStrDyn(reinterpret_cast<const char*>(bytes.GetBytes()), bytes.GetLength());
}

// Why a built image gave no record: the limits of the stored record named.
const char* SerialiseFailure(const CProcedureImage& image) {
    // The operand limit is tested before the image size, so it is the one named when both states
    // are set.
    if (image.GetOperands().state == kOperandsTooLarge)
        return "The rule set has more constants or node addresses than a compiled rule set holds "
               "(65535 bytes or entries)";
    if (image.state == kImageTooLarge) return "The compiled rule set passes 65535 bytes";
    return "Error generating object code";
}

// The procedure of kind 17: one Return, whatever the source.
CStrDyn CompileEmptyProcedure(CStrDyn& message, int32_t& line) {
    std::unique_ptr<CProcedureImageBuilder> builder(new (std::nothrow) CProcedureImageBuilder());
    if (builder == nullptr) return Fail(message, line, "Out of Memory");
    builder->PushByte(kOpReturn);
    builder->SetTraversalKind(kEmptyProcedureKind);
    builder->SetName(CStrDyn("qqq"));
    const CStrDyn result = Serialised(*builder);
    if (result.GetLength() == 0) return Fail(message, line, "Error generating object code");
    message.Release();
    line = 0;
    return result;
}

// Wraps and escapes the rule-set text under the header of `kind` and
// starts a new procedure; false when there is no memory for it.
bool Prepare(CRuleCompileState& compile, const CStrDyn& text, int32_t kind) {
    compile.headerKeyword = CStrDyn(RuleHeaderKeyword(kind));
    CStrDyn wrapped = compile.headerKeyword;
    wrapped.Append(CStrDyn(" XXXYYYZZZ()\n    {\n"));
    // Measured before the text is appended, so it covers the header alone: 28 characters for
    // "Procedure", 32 for "DepthTraverse".
    compile.headerLength = wrapped.GetLength();
    wrapped.Append(text);
    // The line feed before the brace ends a // comment on the last source line, which would
    // otherwise swallow the brace.
    wrapped.Append(CStrDyn("\n}\n"));
    // With no last block, the next ReadRuleSourceBlock call counts as the first one and skips the
    // header.
    compile.consumedText.Release();
    compile.lastBlock.Release();
    compile.blockSkip = 0;
    compile.source = EscapeRuleSource(wrapped);
    compile.procedure.reset(new (std::nothrow) CIrProcedure());
    return compile.procedure != nullptr;
}

std::FILE* OpenListing(const char* name) {
    return OpenRuleLogFile(name, ListingFolder());
}

// Example: "FromAPI :@?*%_abc" names the set "abc" and puts the flag into `optimise`; "FromAPI
// :abc" gives the same name but puts the flag into `listing`.
void ApplyMessage(CRuleCompileState& compile, bool flag, CStrDyn& message) {
    if (!StartsWith(message, kFromApi)) {
        compile.optimise = flag;
        return;
    }
    compile.ruleSetName = Tail(message, static_cast<uint32_t>(std::strlen(kFromApi)));
    if (StartsWith(compile.ruleSetName, kOptimisedPrefix)) {
        compile.ruleSetName =
            Tail(compile.ruleSetName, static_cast<uint32_t>(std::strlen(kOptimisedPrefix)));
        compile.optimise = flag;
    } else {
        compile.listing = flag;
        if (flag) {
            if (compile.ruleListFile == nullptr) compile.ruleListFile = OpenListing("rulelist.txt");
            if (compile.propertyKeyFile == nullptr)
                compile.propertyKeyFile = OpenListing("propkeys.txt");
        }
    }
    message.Release();
}

int32_t Parse() {
    // The scanner's state is process-wide and still holds the end of the previous scan, so it is
    // reset before the parser asks for a token.
    ResetRuleLexer();
    return RuleParse();
}

}  // namespace

std::recursive_mutex& RuleCompileMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

void SetRuleListingFolder(const CStrDyn& folder) {
    // Waits for a running compile, so the folder cannot change between the opening of its two
    // listing files.
    std::lock_guard<std::recursive_mutex> lock(RuleCompileMutex());
    ListingFolder() = folder;
}

const char* RuleHeaderKeyword(int32_t kind) {
    switch (kind) {
        case 12:
            return "DepthTraverse";
        case 13:
            return "RightReduce";
        case 14:
            return "TopTraverse";
        case 15:
            return "VERBFRAME";
        case 16:
            return "REDUCESETXXX";
        case 18:
            return "BottomUp";
        default:
            return "Procedure";
    }
}

// A block reaches the consumed text only when the next one is requested; until then it stays in
// `lastBlock`, where the scanner's place is counted. With a 28-character header and a first block
// of 128, the second call appends the last 100 characters.
void ReadRuleSourceBlock(char* buffer, int32_t& count, int32_t max) {
    CRuleCompileState& compile = RuleCompileState();
    const uint32_t last = compile.lastBlock.GetLength();
    if (last != 0) {
        if (compile.blockSkip < last)
            compile.consumedText.Append(Tail(compile.lastBlock, compile.blockSkip));
        compile.blockSkip = 0;
    } else {
        compile.blockSkip = compile.headerLength;
    }
    const uint32_t length = compile.source.GetLength();
    // Clamping the position keeps `length - read` from wrapping, and a negative `max` counts as 0.
    const uint32_t read = std::min(compile.sourceRead, length);
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(std::max(max, 0)), length - read);
    compile.lastBlock = CStrDyn(compile.source.GetText() + read, n);
    compile.sourceRead = read + n;
    if (n != 0) std::memcpy(buffer, compile.lastBlock.GetText(), n);
    count = static_cast<int32_t>(n);
}

CStrDyn CompileRuleSource(const CStrDyn& source, int32_t kind, bool flag, CStrDyn& message,
                          int32_t& line) {
    std::lock_guard<std::recursive_mutex> lock(RuleCompileMutex());
    CRuleCompileState& compile = RuleCompileState();
    // Dropped first, so that an image left by an earlier compile cannot pass for the result of
    // this one.
    compile.image.reset();
    if (!compile.keywordsReady) {
        InitRuleKeywordTable();
        compile.keywordsReady = true;
    }
    if (kind == kEmptyProcedureKind) return CompileEmptyProcedure(message, line);

    int32_t result = 1;
    // The second pass runs only after a type change. If that pass stops with one too, the loop
    // ends and the parser's error is handled below like any other.
    for (int pass = 0; pass < 2; ++pass) {
        if (!Prepare(compile, source, pass == 0 ? kind : compile.declaredKind)) {
            CloseListingFiles(compile);
            return Fail(message, line, "Out of Memory");
        }
        ApplyMessage(compile, flag, message);
        result = Parse();
        const bool typeChange = result == 1 && StartsWith(compile.errorText, "Type change");
        if (!typeChange) break;
        compile.procedure.reset();
    }

    compile.procedure.reset();
    CloseListingFiles(compile);
    // The state outlives this call, so the optimiser request is taken back before the next
    // compile.
    compile.optimise = false;
    if (compile.errorFlag) {
        message = compile.errorText;
        line = compile.errorLine >= 2 ? compile.errorLine - 2 : 0;
        return CStrDyn();
    }
    // A parse that returns 0 but leaves no image counts as a failure too.
    if (result != 0 || compile.image == nullptr) return Fail(message, line, "Compile failed!");
    const CStrDyn bytes = Serialised(*compile.image);
    if (bytes.GetLength() == 0) return Fail(message, line, SerialiseFailure(*compile.image));
    message.Release();
    line = 0;
    return bytes;
}

}  // namespace MTBase
