/*
 * Keeps one process-wide factory for parser bodies and passes a handle's calls on to the body it
 * holds, answering with empty results when it holds none. The factory must be registered before
 * Create runs, or Create leaves the handle empty.
 */
#include "mt/engine/server/parser/parser_component.h"

#include <atomic>

namespace {

std::atomic<ParserComponentFactory>& Factory() {
    // Built on first use, so a registration made during static initialisation already finds it.
    static std::atomic<ParserComponentFactory> factory{nullptr};
    return factory;
}

}  // namespace

void CParserComponentHandle::RegisterFactory(ParserComponentFactory factory) {
    Factory().store(factory);
}

void CParserComponentHandle::Create() {
    const ParserComponentFactory factory = Factory().load();
    // The factory runs before Reset is entered, so if it throws, the handle keeps its earlier
    // body.
    Reset(factory != nullptr ? factory() : nullptr);
}

SurfaceParserRef CParserComponentHandle::GetLanguageParser(const std::u16string& language) const {
    if (!*this) return {};
    return Get()->GetParser(language);
}

std::vector<SurfaceSentence> CParserComponentHandle::ParseSentence(const std::u16string& text,
                                                                   SurfaceParserRef& parser) const {
    if (!*this) return {};
    return Get()->ParseSentence(parser, text);
}

bool CParserComponentHandle::AddAbbreviations(const std::vector<std::u16string>& words,
                                              SurfaceParserRef& parser) const {
    if (!*this) return false;
    return Get()->AddAbbreviations(parser, words);
}
