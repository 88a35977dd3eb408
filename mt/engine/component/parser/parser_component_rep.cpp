/*
 * Hands out one shared parser per language and runs parses on it. GetParser picks the folder,
 * builds the parser and stores it only when its message is empty; the reference it returns is what
 * the parse methods and AddAbbreviations need. ParseBuffer and ParseSentence both go through
 * Parse, which copies the parser's message into the caller's reference. ListGrammars reads the
 * file names in root 0 and does not touch the cache. The remaining functions create bodies, either
 * without a folder or with the one the component manager reports.
 */
#include "mt/engine/component/parser/parser_component_rep.h"

#include <unistd.h>

#include <new>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/lang/lang_defs.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace SurfaceParser {

using namespace MTBase;

const char16_t* const kParserComponentClassName = u"ParserComponent";

namespace {

constexpr int32_t kUnknownLanguage = 999;

std::string Narrow(const std::u16string& text) {
    return CUniStr(text.c_str()).ToCStrLossy().GetText();
}

std::string WithSlash(std::string folder) {
    // An empty folder must stay empty: it means that none was given, while "/" would name the root
    // of the file system.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

CParserComponentRep::CParserComponentRep(std::string componentFolder)
    : m_componentFolder(WithSlash(std::move(componentFolder))) {}

CParserComponentRep::~CParserComponentRep() = default;

CParserComponentRep* CParserComponentRep::Clone() const {
    return new (std::nothrow) CParserComponentRep(m_componentFolder);
}

CUniStr CParserComponentRep::GetComponentClassName() const {
    return CUniStr(kParserComponentClassName);
}

std::string CParserComponentRep::TableFolder(const std::u16string& base) const {
    // A given folder is taken without looking for the files, so a missing table shows up as a
    // failed load.
    if (!m_componentFolder.empty()) return m_componentFolder;
    const std::string lexerTable = Narrow(base) + ".dfa";
    const std::vector<CStr> folders = CXFileSpaceRegistry::Global().GetRootDirectories(0);
    for (const CStr& folder : folders) {
        const std::string candidate = WithSlash(folder.GetText());
        if (::access((candidate + lexerTable).c_str(), R_OK) == 0) return candidate;
    }
    // None holds it: the load fails in the first one.
    return folders.empty() ? std::string() : WithSlash(folders[0].GetText());
}

SurfaceParserRef CParserComponentRep::GetParser(const std::u16string& language) {
    // Held through the build, so that two callers asking for a new language at once do not both
    // build it. Requests for other languages wait as well.
    CTLockGuard guard(&m_lock);
    // The map owns the parser and no method here removes an entry, so the plain pointer is valid
    // as long as this component lives.
    if (auto it = m_parsers.find(language); it != m_parsers.end()) return {it->second.get(), {}};
    const std::u16string base = language + u"Surface";
    std::unique_ptr<CLanguageSurfaceParser> parser;
    // The empty handlers leave the parser null, so running out of memory ends in the same
    // exception as a failed load.
    try {
        // Without a folder nothing is read (never the current directory).
        const std::string folder = TableFolder(base);
        if (!folder.empty()) parser = std::make_unique<CLanguageSurfaceParser>(base, folder);
    } catch (const std::bad_alloc&) {
    } catch (const CMemoryError&) {
    }
    // Null means no folder or no memory; a message means that the tables or the configuration
    // failed to load. Throwing before the emplace lets the next request try again.
    if (parser == nullptr || !parser->Message().empty()) {
        throw CMTSimpleException(
            kParserInitFailed,
            CUniStr((u"failed to initialize parser with language " + language).c_str()),
            ".\\ParseApi", __LINE__);
    }
    CLanguageSurfaceParser* raw = parser.get();
    m_parsers.emplace(language, std::move(parser));
    return {raw, {}};
}

std::vector<SurfaceSentence> CParserComponentRep::Parse(SurfaceParserRef& ref,
                                                        const std::u16string& text, bool realign,
                                                        const char16_t* nullMessage) {
    // The cast is not checked at run time, so the reference must come from this class's GetParser.
    auto* parser = static_cast<CLanguageSurfaceParser*>(ref.parser);
    if (parser == nullptr) {
        ref.message = nullMessage;
        return {};
    }
    // The lock must also cover the copy of the message, which the next caller's parse would clear.
    CTLockGuard guard(&parser->Lock());
    std::vector<SurfaceSentence> records = parser->Parse(text, realign);
    ref.message = parser->Message();
    return records;
}

std::vector<SurfaceSentence> CParserComponentRep::ParseBuffer(SurfaceParserRef& parser,
                                                              const std::u16string& text) {
    return Parse(parser, text, true, u"Called ParseBuffer with null curParser");
}

std::vector<SurfaceSentence> CParserComponentRep::ParseSentence(SurfaceParserRef& parser,
                                                                const std::u16string& text) {
    return Parse(parser, text, false, u"Called ParseSentence with null curParser");
}

bool CParserComponentRep::AddAbbreviations(SurfaceParserRef& ref,
                                           const std::vector<std::u16string>& words) {
    auto* parser = static_cast<CLanguageSurfaceParser*>(ref.parser);
    if (parser == nullptr) {
        ref.message = u"Called ParseSentence with null curParser";
        return false;
    }
    CTLockGuard guard(&parser->Lock());
    // The words go into the shared parser, so they hold for every reference to this language, not
    // just the caller's.
    for (const std::u16string& word : words) parser->Grammar()->Abbreviations().insert(word);
    return true;
}

std::u16string CParserComponentRep::GetMessage(const SurfaceParserRef& parser) const {
    return parser.message;
}

std::vector<std::u16string> CParserComponentRep::ListGrammars() const {
    std::vector<std::u16string> languages;
    std::vector<CStr> names;
    CXFileSpaceRegistry& registry = CXFileSpaceRegistry::Global();
    registry.FindFiles(0, names, CStr("*.llr"), false, false, false);
    for (const CStr& name : names) {
        std::string file = name.GetText();
        if (const size_t slash = file.find_last_of('/'); slash != std::string::npos) {
            file = file.substr(slash + 1);
        }
        file = file.substr(0, file.size() - 4);
        // 7 is the length of "surface". A shorter name would make the subtraction below wrap
        // around. "EnglishSurface.llr" comes here as "EnglishSurface" and gives "English".
        if (file.size() < 7) continue;
        std::string suffix = file.substr(file.size() - 7);
        for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (suffix != "surface") continue;
        const std::string language = file.substr(0, file.size() - 7);
        const int32_t code = MTLangEngineCodeFromName(CUniStr(language.c_str()));
        if (code == 0 || code == kUnknownLanguage) continue;
        if (!registry.Exists(0, CStr((language + "Surface.cfg").c_str())) ||
            !registry.Exists(0, CStr((language + "Surface.dfa").c_str()))) {
            continue;
        }
        languages.emplace_back(language.begin(), language.end());
    }
    return languages;
}

CParserComponentRepBase* CreateParserComponent() {
    auto* body = new (std::nothrow) CParserComponentRep();
    if (body == nullptr) throw CMemoryError();
    return body;
}

void RegisterParserComponentFactory() {
    CParserComponentHandle::RegisterFactory(&CreateParserComponent);
}

CUniStr CParserInterface::GetClassName() const {
    return CUniStr(kParserComponentClassName);
}

void CParserInterface::CreateBody(CComponent& out) {
    // Asked anew for each body, so a body takes the folder reported at the time it is created.
    const CUniStr folder = m_manager.GetComponentDirectory(CUniStr(kParserComponentClassName));
    auto* body = new (std::nothrow) CParserComponentRep(folder.ToCStrLossy().GetText());
    if (body == nullptr) throw CMemoryError();
    out.SetRep(body);
}

CParserInterface& CParserInterface::Instance() {
    static CParserInterface instance;
    return instance;
}

}  // namespace SurfaceParser
