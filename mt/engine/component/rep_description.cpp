// The engine's description through the component: languages, pairs, parts
// of speech, the active pair's dictionaries, version, name and notice.
#include <mutex>

#include "mt/engine/component/api_buffers.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/objectstate/dict_info.h"

namespace Vantrel {

using MTApi2::kResultBadInterfaceLanguage;
using MTApi2::kResultException;
using MTApi2::kResultNoActivePair;
using MTApi2::kResultNullArgument;
using MTApi2::kResultOk;

namespace {

// The supported languages, in the order they are listed.
constexpr uint32_t kLanguages[] = {9, 12, 7, 16, 22, 10};

}  // namespace

// Declared outside the unnamed namespace, so other sources can link to it. The ids are compared as
// int, so a negative number matches none; 0 isn't in the list either, which is why
// GetLanguageName3 treats it apart.
bool IsSupportedLanguage(int language) {
    for (const uint32_t id : kLanguages) {
        if (static_cast<int>(id) == language) return true;
    }
    return false;
}

namespace {

// The check of the names that need an active pair: 121 without one, 112
// for an unsupported interface language, else 0.
int PairAndLanguageCheck(bool hasPair, int uiLanguage) {
    // The pair is tested first: without a pair, an unsupported language answers 121 too, not 112.
    if (!hasPair) return kResultNoActivePair;
    return IsSupportedLanguage(uiLanguage) ? kResultOk : kResultBadInterfaceLanguage;
}

// An 8-bit text, each byte the character of the same value.
std::u16string BytesToU16(const MTBase::CStrDyn& text) {
    std::u16string out;
    out.reserve(static_cast<size_t>(text.GetLength()));
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        // The step through unsigned char matters where char is signed: byte 0xE9 would otherwise
        // be sign-extended to 0xFFE9 instead of becoming 0x00E9.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(text.GetText()[i])));
    }
    return out;
}

// An extra session of the server for one question, released on every path.
class CShortSession {
  public:
    // A negative handle means that no session was opened; the destructor then has nothing to
    // release. The server is held by reference and must outlive this object.
    explicit CShortSession(CLevel2Base& server)
        : m_server(server), m_handle(server.OpenSession()) {}
    ~CShortSession() {
        if (m_handle >= 0) m_server.ReleaseSession(m_handle);
    }
    // Not copyable, since two objects with one handle would release the session twice.
    CShortSession(const CShortSession&) = delete;
    CShortSession& operator=(const CShortSession&) = delete;
    bool IsOpen() const { return m_handle >= 0; }
    int32_t Handle() const { return m_handle; }

  private:
    CLevel2Base& m_server;
    int32_t m_handle;
};

// The engine numbers the server reports parts of speech for.
constexpr int32_t kReportedPartsOfSpeech = 21;

}  // namespace

// m_server must not be null here. The methods below test it, or ask HasActivePair(), before they
// call this.
CLevel2Base& CVantrelComponentRep::Server() const {
    return *m_server;
}

// ---- Languages and pairs

int CVantrelComponentRep::GetLanguages3(std::vector<uint32_t>& ids) {
    return Guarded(static_cast<int>(kResultException), [&] {
        // Static, so one lock serves all component objects. The caller's vector is cleared before
        // it is taken.
        static std::mutex listLock;
        ids.clear();
        {
            const std::lock_guard<std::mutex> listing(listLock);
            // The order of kLanguages is kept, so the list starts with 9 and ends with 10.
            ids.assign(std::begin(kLanguages), std::end(kLanguages));
        }
        return Answer(kResultOk);
    });
}

// Counts the list that GetLanguages3 fills instead of keeping a number of its own, so a language
// added to kLanguages is counted too.
int CVantrelComponentRep::GetLanguageCount3() {
    return CountOf([&](auto& ids) { return GetLanguages3(ids); });
}

int CVantrelComponentRep::GetLanguagePairCount3() {
    return Guarded(0, [&] {
        // Without a server the count is 0 and the last result still OK, whereas GetLanguagePairs3
        // answers kResultException in that state.
        const int count = m_server != nullptr ? Server().GetLanguagePairCount() : 0;
        SetLastResult(kResultOk);
        return count;
    });
}

int CVantrelComponentRep::GetLanguagePairs3(std::vector<LanguagePair>& pairs) {
    return Guarded(static_cast<int>(kResultException), [&] {
        pairs.clear();
        if (m_server == nullptr) return Answer(kResultException);
        CLevel2Base& server = Server();
        const CShortSession session(server);
        // A session that can't be opened gives an empty list with the code OK. The pair queries
        // take an index and no handle; the session is merely held open around them and released
        // when the lambda ends.
        if (session.IsOpen()) {
            const int32_t count = server.GetLanguagePairCount();
            for (int32_t i = 0; i < count; ++i) {
                pairs.push_back({server.GetPairSourceLanguage(i), server.GetPairTargetLanguage(i)});
            }
        }
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::GetActiveLanguagePair3(LanguagePair& pair) {
    return Guarded(static_cast<int>(kResultException), [&] {
        // Answers OK whether or not a pair is active; a caller who needs to know that has
        // CheckActivePairA.
        pair = m_activePair;
        return Answer(kResultOk);
    });
}

std::u16string CVantrelComponentRep::GetLanguageName3(int uiLanguage, int language) {
    return Guarded(std::u16string(), [&] {
        // The interface language is checked before the language itself, so even language 0 is
        // refused with an unsupported one. An empty text alone doesn't tell the reason; the last
        // result does.
        if (!IsSupportedLanguage(uiLanguage)) {
            SetLastResult(kResultBadInterfaceLanguage);
            return std::u16string();
        }
        SetLastResult(kResultOk);
        // 0 stands for no language and gives "None" for each supported interface language. Other
        // values go to the language table without a check against kLanguages.
        if (language == 0) return std::u16string(u"None");
        return BytesToU16(MTBase::GetLanguageNameIn(language, uiLanguage));
    });
}

// ---- Parts of speech

int CVantrelComponentRep::GetPartsOfSpeech3(std::vector<uint32_t>& codes) {
    return Guarded(static_cast<int>(kResultException), [&] {
        // Cleared before the checks, so a refused call never leaves old codes in the caller's
        // list.
        codes.clear();
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        CLevel2Base& server = Server();
        const CShortSession session(server);
        // The server's count only tells whether there are parts of speech at all. It doesn't bound
        // the loop below, which goes through the numbers 0 to 20.
        if (!session.IsOpen() || server.GetPartOfSpeechCount() == 0) {
            return Answer(kResultException);
        }
        for (int32_t number = 0; number < kReportedPartsOfSpeech; ++number) {
            const uint32_t code = EngineToApiPartOfSpeech(number);
            // A code of 0 means that the number has no counterpart in the API, so the list can be
            // shorter than 21.
            if (code != 0) codes.push_back(code);
        }
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::GetPartOfSpeechCount3() {
    return CountOf([&](auto& codes) { return GetPartsOfSpeech3(codes); });
}

std::u16string CVantrelComponentRep::GetPartOfSpeechName3(int uiLanguage, uint32_t code) {
    return Guarded(std::u16string(), [&] {
        const int refused = PairAndLanguageCheck(HasActivePair(), uiLanguage);
        if (refused != kResultOk) {
            SetLastResult(refused);
            return std::u16string();
        }
        // A code not found in the map leaves 0, and the server is then asked for number 0. The
        // loop doesn't stop at a match: if several engine numbers share a code, the last one
        // visited is used.
        int32_t number = 0;
        for (const auto& [engineNumber, apiCode] : m_partOfSpeechMap) {
            if (apiCode == code) number = engineNumber;
        }
        CLevel2Base& server = Server();
        const CShortSession session(server);
        // The interface language is set on the short session, before the name is asked for, so the
        // session behind the active pair keeps its own.
        server.SetSessionUiLanguage(session.Handle(), uiLanguage);
        const std::u16string name =
            BytesToU16(server.GetAttributeDescriptor(session.Handle(), number).first);
        SetLastResult(kResultOk);
        return name;
    });
}

// ---- The active pair's dictionaries

int CVantrelComponentRep::GetDictionaryCount3(int reserved) {
    // Several cases return 0, and the last result tells them apart: 121 without a pair, OK for a
    // reserved value other than 0, kResultException without a session.
    return Guarded(0, [&] {
        if (!HasActivePair()) {
            SetLastResult(kResultNoActivePair);
            return 0;
        }
        if (reserved != 0) {
            SetLastResult(kResultOk);
            return 0;
        }
        if (m_session < 0) {
            SetLastResult(kResultException);
            return 0;
        }
        SetLastResult(kResultOk);
        return static_cast<int>(Server().GetDictionaryCount(m_session));
    });
}

int CVantrelComponentRep::GetDictionaryNames3(int reserved, std::vector<std::u16string>& names) {
    return Guarded(static_cast<int>(kResultException), [&] {
        names.clear();
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        if (Server().GetLastError(m_session) != 0) return Answer(kResultException);
        const int count = GetDictionaryCount3(reserved);
        // A count of 0 is an error here. A reserved value other than 0, which GetDictionaryCount3
        // answers with 0 and OK, therefore ends as kResultException, and this answer replaces the
        // OK stored by that call.
        if (count == 0) return Answer(kResultException);
        for (int i = 0; i < count; ++i) {
            names.push_back(BytesToU16(Server().GetDictionaryInfo(m_session, i).name));
        }
        return Answer(kResultOk);
    });
}

std::u16string CVantrelComponentRep::GetDictionaryName3(int uiLanguage, int index) {
    return Guarded(std::u16string(), [&] {
        // The interface language is only checked: the name comes from the dictionary's own
        // information and is the same for each supported language. It is read through m_session,
        // not a short session, because it belongs to the active pair.
        const int refused = PairAndLanguageCheck(HasActivePair(), uiLanguage);
        if (refused != kResultOk) {
            SetLastResult(refused);
            return std::u16string();
        }
        const std::u16string name = BytesToU16(Server().GetDictionaryInfo(m_session, index).name);
        SetLastResult(kResultOk);
        return name;
    });
}

// ---- The engine's texts

std::u16string CVantrelComponentRep::GetEngineVersion3() {
    return ServerText([](CLevel2Base& server) { return server.GetVersion(); });
}

// The language is captured inside the lambda, so ServerText can't check it; it reaches the server
// as given.
std::u16string CVantrelComponentRep::GetEngineName3(int language) {
    return ServerText([language](CLevel2Base& server) { return server.GetEngineName(language); });
}

std::u16string CVantrelComponentRep::GetCopyright3(int language) {
    return ServerText([language](CLevel2Base& server) { return server.GetCopyright(language); });
}

int CVantrelComponentRep::QueryStringValue3(const std::u16string& text) {
    return Guarded(0, [&] {
        int value = 0;
        // Without a server the value is 0 and the last result OK, so a 0 doesn't show whether a
        // server was asked.
        if (m_server != nullptr) {
            MTBase::CWStrDyn wide;
            // The server takes its own wide string type, so the text is copied unit by unit; a
            // surrogate pair goes in as two units.
            for (const char16_t unit : text) wide.AppendChar(unit);
            value = Server().QueryStringValue(wide);
        }
        SetLastResult(kResultOk);
        return value;
    });
}

// ---- C forms

int CVantrelComponentRep::GetLanguageCount(int* count) {
    return CountOut(count, [&] { return GetLanguageCount3(); });
}

int CVantrelComponentRep::GetLanguagePairCount(int* count) {
    return CountOut(count, [&] { return GetLanguagePairCount3(); });
}

int CVantrelComponentRep::GetPartOfSpeechCount(int* count) {
    return CountOut(count, [&] { return GetPartOfSpeechCount3(); });
}

int CVantrelComponentRep::GetDictionaryCount(int reserved, int* count) {
    return CountOut(count, [&] { return GetDictionaryCount3(reserved); });
}

int CVantrelComponentRep::GetLanguages(uint32_t* ids, uint32_t* count) {
    return Guarded(static_cast<int>(kResultException), [&] {
        std::vector<uint32_t> list;
        GetLanguages3(list);
        // Passes its own code for a missing array, where the other array forms use the default of
        // WriteArrayOut.
        return Answer(WriteArrayOut(list, ids, count, MTApi2::kResultNullArray));
    });
}

int CVantrelComponentRep::GetLanguagePairs(int* pairs, uint32_t* count) {
    return CollectOut<std::vector<LanguagePair>>(
        [&](auto& list) { return GetLanguagePairs3(list); },
        [&](const auto& list) {
            // Each pair becomes two ints, source before target, so the count is in ints: three
            // pairs need room for 6, twice what GetLanguagePairCount gives.
            std::vector<int32_t> flat;
            for (const LanguagePair& pair : list) {
                flat.push_back(pair.source);
                flat.push_back(pair.target);
            }
            return WriteArrayOut(flat, pairs, count);
        });
}

int CVantrelComponentRep::GetPartsOfSpeech(uint32_t* codes, uint32_t* count) {
    return CollectOut<std::vector<uint32_t>>(
        [&](auto& list) { return GetPartsOfSpeech3(list); },
        [&](const auto& list) { return WriteArrayOut(list, codes, count); });
}

int CVantrelComponentRep::GetDictionaryNames(int reserved, char16_t* out, uint32_t* length) {
    return CollectOut<std::vector<std::u16string>>(
        [&](auto& names) { return GetDictionaryNames3(reserved, names); },
        [&](const auto& names) { return WriteListOut(names, out, length); });
}

int CVantrelComponentRep::GetDictionaryIds(int reserved, uint32_t* ids, uint32_t* count) {
    return CollectOut<std::vector<std::u16string>>(
        [&](auto& names) { return GetDictionaryNames3(reserved, names); },
        [&](const auto& names) {
            // The ids are the positions in the list of names, which GetDictionaryName takes as its
            // index: three dictionaries give 0, 1, 2. Since the names are collected first, the
            // conditions for failure are those of GetDictionaryNames.
            std::vector<uint32_t> list;
            for (uint32_t i = 0; i < names.size(); ++i) list.push_back(i);
            return WriteArrayOut(list, ids, count);
        });
}

// The first argument is ignored and the names are asked for in language 9. As 9 is supported, this
// form can't be refused for its interface language, unlike GetLanguageName3.
int CVantrelComponentRep::GetLanguageName(int, int language, char16_t* out, uint32_t* length) {
    return TextOut(out, length, [&] { return GetLanguageName3(9, language); });
}

int CVantrelComponentRep::GetPartOfSpeechName(int uiLanguage, uint32_t code, char16_t* out,
                                              uint32_t* length) {
    return TextOut(out, length, [&] { return GetPartOfSpeechName3(uiLanguage, code); });
}

int CVantrelComponentRep::GetDictionaryName(int uiLanguage, int index, char16_t* out,
                                            uint32_t* length) {
    return TextOut(out, length, [&] { return GetDictionaryName3(uiLanguage, index); });
}

int CVantrelComponentRep::GetEngineVersion(char16_t* out, uint32_t* length) {
    return TextOut(out, length, [&] { return GetEngineVersion3(); });
}

int CVantrelComponentRep::GetEngineName(int language, char16_t* out, uint32_t* length) {
    return TextOut(out, length, [&] { return GetEngineName3(language); });
}

int CVantrelComponentRep::GetCopyright(int language, char16_t* out, uint32_t* length) {
    return TextOut(out, length, [&] { return GetCopyright3(language); });
}

int CVantrelComponentRep::GetActiveLanguagePair(int* source, int* target) {
    return Guarded(static_cast<int>(kResultException), [&] {
        // Both pointers are tested before either is written, so a call with one of them null
        // changes nothing.
        if (source == nullptr || target == nullptr) return Answer(kResultNullArgument);
        LanguagePair pair;
        const int code = GetActiveLanguagePair3(pair);
        *source = pair.source;
        *target = pair.target;
        return Answer(code);
    });
}

int CVantrelComponentRep::QueryStringValue(const char16_t* text, int* value) {
    return Guarded(static_cast<int>(kResultException), [&] {
        // Must come before the call below, which builds a std::u16string from text; that isn't
        // allowed with a null pointer. The string ends at the first NUL.
        if (text == nullptr || value == nullptr) return Answer(kResultNullArgument);
        *value = QueryStringValue3(text);
        // QueryStringValue3 returns the value and not a code, so the code is read back from the
        // last result it stored. Nothing that stores another result may come between the two.
        return Answer(m_lastResults.Get());
    });
}

// Both arguments are ignored; the answer is 0 with an active pair and 121 without one.
int CVantrelComponentRep::CheckActivePairA(int, int) {
    return Guarded(static_cast<int>(kResultException),
                   [&] { return Answer(HasActivePair() ? kResultOk : kResultNoActivePair); });
}

int CVantrelComponentRep::CheckActivePairB(int) {
    // The zeros have no effect, as CheckActivePairA doesn't read its arguments.
    return CheckActivePairA(0, 0);
}

}  // namespace Vantrel
