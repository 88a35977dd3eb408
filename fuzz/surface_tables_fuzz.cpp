// The surface parser's table files: the first byte chooses the loader
// (even: parser table ".llr", odd: lexer table ".dfa"), the rest is the
// file. A table either loads, writes back to the same bytes and drives a
// parse of a short text to its end, or is refused with CParserKitException.
//
// Input: one selector byte, then the file's bytes.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/lr_parser/dfa_table.h"
#include "platform/lr_parser/lr_parser.h"
#include "platform/lr_parser/lr_table.h"
#include "platform/lr_parser/parser_kit_exception.h"
#include "platform/lr_parser/testing/list_grammar.h"

using namespace lr_parser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        if (data[0] % 2 == 0) {
            const CLrTable table = CLrTable::FromBytes(bytes);
            fuzz::FuzzCheck(table.ToBytes() == bytes, "a parser table does not write back");
            CDfaTable lexerTable = testing_tables::ListLexer();
            for (int32_t& token : lexerTable.tokens) {
                if (token >= static_cast<int32_t>(table.TerminalCount())) token = CDfaTable::kSkip;
            }
            CLexStringConsumer input(u"a ab c a");
            CDfaLexer lexer(input, lexerTable);
            CLrParser parser(lexer, table);
            parser.Parse();
        } else {
            const CDfaTable table = CDfaTable::FromBytes(bytes);
            fuzz::FuzzCheck(table.ToBytes() == bytes, "a lexer table does not write back");
            CLexStringConsumer input(u"Hello, world. 1,000 \u00BFQu\u00E9? \u201Cx\u201D\n");
            CDfaLexer lexer(input, table);
            CLexeme lexeme;
            int32_t end = 0;
            while (lexer.Next(&lexeme)) {
                fuzz::FuzzCheck(
                    lexeme.offset >= end && lexeme.length > 0 &&
                        static_cast<size_t>(lexeme.offset + lexeme.length) <= input.Text().size(),
                    "a lexeme outside the text or out of order");
                end = lexeme.offset + lexeme.length;
            }
        }
    } catch (const CParserKitException&) {
    }
    return 0;
}
