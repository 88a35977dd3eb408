// One language's surface parser: its lexer and parser tables, the lexer
// over a reusable input, the grammar (surface_yacc.h), the message of the
// last failure and the lock that serialises its callers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/component/parser/surface_yacc.h"
#include "mt/engine/server/parser/parser_component.h"
#include "mt/libraries/mtbase/lock.h"
#include "platform/lr_parser/dfa_lexer.h"
#include "platform/lr_parser/dfa_table.h"
#include "platform/lr_parser/lr_table.h"

namespace SurfaceParser {

class CLanguageSurfaceParser : public CSurfaceLanguageParser {
  public:
    // Loads folder + base + ".dfa" and ".llr" (`folder` ends with "/") and
    // base + ".cfg" from root 0. A failure leaves its text as the message
    // (Message() not empty) and the members not yet made empty; a memory
    // exception passes through.
    CLanguageSurfaceParser(const std::u16string& base, const std::string& folder);

    // The sentences of `text`. A text that does not end with CR or LF is
    // parsed with an LF appended, which the records then lose. With
    // `realign` the records are realigned to `text` (RealignRecords). A
    // failure sets the message (prefix, the failure, the text and the
    // records so far) and returns the records so far, realigned. The caller
    // holds Lock().
    std::vector<SurfaceSentence> Parse(const std::u16string& text, bool realign);

    const std::u16string& Message() const { return m_message; }
    void SetMessage(const std::u16string& message) { m_message = message; }
    CSurfaceYacc* Grammar() const { return m_grammar.get(); }
    MTBase::CQuickLock& Lock() { return m_lock; }

  private:
    std::unique_ptr<lr_parser::CDfaTable> m_lexerTable;
    std::unique_ptr<lr_parser::CLexStringConsumer> m_input;
    std::unique_ptr<lr_parser::CDfaLexer> m_lexer;
    std::unique_ptr<lr_parser::CLrTable> m_parserTable;
    std::unique_ptr<CSurfaceYacc> m_grammar;
    std::u16string m_message;
    MTBase::CQuickLock m_lock;
};

// Makes the records' texts join to `text`: each record's text is looked for
// from where the previous one ended and the units skipped are put in front
// of it; a record not found takes the units up to the next record found
// (or is dropped when that is not found either); a last record not found
// takes the rest of the text, and what follows the last record is appended
// to it. Empty records are passed over. The texts then join to `text`.
void RealignRecords(std::vector<SurfaceSentence>* records, const std::u16string& text);

}  // namespace SurfaceParser
