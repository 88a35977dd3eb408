// Test support: a stand-in surface-parser component body over the token
// cutter of the sentence builder's tests (pipeline/testing/token_cutter.h).
//
// Each UTF-16 unit is cut as its Windows-1252 byte ('.' when the page lacks
// it), so offsets are true unit offsets into the parsed text and a word's
// text is the parsed text's own units. Classes: "Number" for digits only,
// "LDQuote"/"RDQuote" for a double quote opening/closing a word,
// "LQuote"/"RQuote" for a single one, "Punct" for a lone punctuation mark,
// "AngleBracketTag" for a tag, otherwise "Word". A sentence ends after ".",
// "!" or "?". Its parsers are those of the languages it is built with;
// another language's request raises 12402, as the component does.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/server/parser/parser_component.h"

namespace MTBase::testing {

class StandInLanguageParser : public CSurfaceLanguageParser {
  public:
    std::vector<std::u16string> abbreviations;
};

class StandInParserBody : public CParserComponentRepBase {
  public:
    explicit StandInParserBody(std::vector<std::u16string> languages = {u"eng", u"spa", u"ger",
                                                                        u"fre", u"ita", u"por"});

    CUniStr GetComponentClassName() const override;
    SurfaceParserRef GetParser(const std::u16string& language) override;
    std::vector<SurfaceSentence> ParseSentence(SurfaceParserRef& parser,
                                               const std::u16string& text) override;
    bool AddAbbreviations(SurfaceParserRef& parser,
                          const std::vector<std::u16string>& words) override;

    // The language's parser; null when the body has none.
    StandInLanguageParser* Find(const std::u16string& language) const;
    // Every text ParseSentence was given, in order, while recordTexts holds.
    std::vector<std::u16string> parsedTexts;
    bool recordTexts = true;

  private:
    std::map<std::u16string, std::unique_ptr<StandInLanguageParser>> parsers_;
};

// Makes a new stand-in body (all six languages) the process-wide component
// and returns it; the component holds the reference.
StandInParserBody* InstallStandInParser(std::vector<std::u16string> languages = {
                                            u"eng", u"spa", u"ger", u"fre", u"ita", u"por"});

}  // namespace MTBase::testing
