// Syntax-list resources: the input is the stored form of one language's
// lists (mark, UTF-16LE text). Checks that the loader and the parser take
// any bytes, and that the lists they give scan a text and the resource's own
// text into sentence spans whose gaps and spans cover the text exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comserver/common/scanner/syntax_registry.h"
#include "comserver/resources/resource_table.h"
#include "fuzz/support/sentence_spans.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace comserver;
    // A block of exactly the input's size, so a read past it is seen.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ProgramResource table[] = {{"SYTX", "KSYNTAX_FUZZ", bytes}};
    ScopedResourceTable installed(table);
    const std::u16string text = SyntaxRegistry::LoadSyntaxText("Fuzz");
    if (text.size() > size / 2) std::abort();

    SyntaxLists lists("he");
    SyntaxRegistry::ParseLists(text, &lists);
    fuzz::CheckSentenceSpans(
        lists, u"Dr. Smith met 2. the (www.example.com.) \"team\"\u00B7 ok\n\tnext!!!");
    fuzz::CheckSentenceSpans(lists, text);
    return 0;
}
