// The surface-parser component: finds, loads, caches and guards one
// surface parser per language for the server (parser_component.h).
//
// A language L's parser reads L + "Surface.dfa" and L + "Surface.llr" from
// the component folder, or, for a body without one, from the first folder
// of root 0 of the file-space registry that holds the lexer table; and
// L + "Surface.cfg" through root 0. The current directory is never
// changed.
//
// Threads: GetParser holds the component lock while it looks up and builds
// a parser; each parse and AddAbbreviations hold that language's parser
// lock, so one language serves one caller at a time while languages work
// in parallel.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/component/parser/language_surface_parser.h"
#include "mt/engine/server/parser/parser_component.h"
#include "mt/libraries/mtbase/component/component.h"
#include "mt/libraries/mtbase/component/component_manager.h"
#include "mt/libraries/mtbase/lock.h"

namespace SurfaceParser {

// "ParserComponent".
extern const char16_t* const kParserComponentClassName;
// The code of a parser that cannot be built.
constexpr int32_t kParserInitFailed = 12402;

class CParserComponentRep : public CParserComponentRepBase {
  public:
    // `componentFolder` ("/"-terminated, or empty) holds the table files.
    explicit CParserComponentRep(std::string componentFolder = {});
    ~CParserComponentRep() override;

    // A new, empty body (parsers are not copied); null when it cannot be
    // allocated.
    virtual CParserComponentRep* Clone() const;
    // The languages whose three files lie in root 0 and whose name the
    // language definitions know as a full name, in the listing's order.
    virtual std::vector<std::u16string> ListGrammars() const;
    // The language's parser, built on the first request. Throws
    // CMTSimpleException 12402 "failed to initialize parser with language "
    // + language when it cannot be built; nothing is cached then.
    SurfaceParserRef GetParser(const std::u16string& language) override;
    // As ParseSentence, with the records realigned to the text so that
    // their texts join to it; "Called ParseBuffer with null curParser" for
    // an empty reference.
    virtual std::vector<SurfaceSentence> ParseBuffer(SurfaceParserRef& parser,
                                                     const std::u16string& text);
    std::vector<SurfaceSentence> ParseSentence(SurfaceParserRef& parser,
                                               const std::u16string& text) override;
    bool AddAbbreviations(SurfaceParserRef& parser,
                          const std::vector<std::u16string>& words) override;
    virtual std::u16string GetMessage(const SurfaceParserRef& parser) const;

    MTBase::CUniStr GetComponentClassName() const override;

  private:
    std::vector<SurfaceSentence> Parse(SurfaceParserRef& parser, const std::u16string& text,
                                       bool realign, const char16_t* nullMessage);
    // The folder ("/"-terminated) of the table files of `base`; empty when
    // there is none to look in.
    std::string TableFolder(const std::u16string& base) const;

    std::map<std::u16string, std::unique_ptr<CLanguageSurfaceParser>> m_parsers;
    std::string m_componentFolder;
    mutable MTBase::CQuickLock m_lock;
};

// A new body without component folder (the server's factory): its tables
// are found through root 0.
CParserComponentRepBase* CreateParserComponent();
// Makes CParserComponentHandle::Create build CParserComponentRep bodies. The
// engine calls it at start-up, before the first session.
void RegisterParserComponentFactory();

// The component's class factory, for a component library's class table
// (entry kParserComponentClassName).
class CParserInterface : public MTBase::CComponentInterface {
  public:
    // Bodies take their folder from `manager`.
    explicit CParserInterface(
        MTBase::CComponentManager manager = MTBase::CComponentManager::Global())
        : m_manager(manager) {}

    MTBase::CUniStr GetClassName() const override;
    // A new body whose component folder is the one the manager reports for
    // the class "ParserComponent" (empty, so root 0, when no library it
    // loaded offers the class). Throws CMemoryError when it cannot be
    // allocated.
    void CreateBody(MTBase::CComponent& out) override;
    // The instance over the process-wide manager.
    static CParserInterface& Instance();

  private:
    MTBase::CComponentManager m_manager;
};

}  // namespace SurfaceParser
