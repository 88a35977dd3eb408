// The session's option values and interface language.
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/server/vantrel_server.h"

using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

// Serves the option settings and interface language of one session, found by handle on each call.
// Readers answer an unknown handle with a fixed value, and setters then do nothing. Names come
// from the session's option set in the language derived from its stored id, while current values
// live in the session's options object, which keeps a language code of its own.
// SetSessionUiLanguage therefore updates both together.
constexpr int32_t kUnknownLanguage = 999;

// The engine language (1000-1005) names are shown in.
int32_t NameLanguage(const CServerSession& session) {
    return MTBase::LangIdToLanguageCode(session.uiLanguage);
}

// Not shared between sessions: a value renamed in one session leaves the names in another as they
// were.
const COptionSet& OptionSetOf(const CServerSession& session) {
    return session.options.GetOptionSet();
}

}  // namespace

void CVantrelServer::SetSessionUiLanguage(int32_t h, int32_t languageId) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return;
    const int32_t code = MTBase::LangIdToLanguageCode(languageId);
    // Tested before anything is written, so a refused id leaves the old language working: after 7
    // and then 17, the session still reports 7.
    if (code == kUnknownLanguage) {
        session->lastError = 10;
        return;
    }
    session->uiLanguage = languageId;
    // The options object takes the engine code, while uiLanguage keeps the caller's id, so 1036
    // reads back as 1036.
    session->options.SetLanguage(code);
}

int32_t CVantrelServer::GetSessionUiLanguage(int32_t h) {
    const CServerSession* session = GetSession(h);
    return session == nullptr ? -1 : session->uiLanguage;
}

int32_t CVantrelServer::GetOptionCount(int32_t h) {
    const CServerSession* session = GetSession(h);
    return session == nullptr ? 0 : OptionSetOf(*session).GetOptionCount();
}

CWStrDyn CVantrelServer::GetOptionName(int32_t h, int32_t i) {
    const CServerSession* session = GetSession(h);
    if (session == nullptr) return {};
    return CWStrDyn(OptionSetOf(*session).GetOptionName(i, NameLanguage(*session)));
}

int32_t CVantrelServer::GetOptionValueCount(int32_t h, int32_t i) {
    const CServerSession* session = GetSession(h);
    // -1 means no such session; an option number out of range gives 0 instead.
    return session == nullptr ? -1 : OptionSetOf(*session).GetValueCount(i);
}

CWStrDyn CVantrelServer::GetOptionValueName(int32_t h, int32_t i, int32_t v) {
    const CServerSession* session = GetSession(h);
    if (session == nullptr) return {};
    return CWStrDyn(OptionSetOf(*session).GetValueName(i, v, NameLanguage(*session)));
}

CWStrDyn CVantrelServer::GetOptionCurrentValueName(int32_t h, int32_t i) {
    const CServerSession* session = GetSession(h);
    if (session == nullptr) return {};
    // Takes no language argument, because the options object uses the one set through SetLanguage.
    return CWStrDyn(session->options.GetCurrentValueName(i));
}

int32_t CVantrelServer::GetOptionValue(int32_t h, int32_t i) {
    const CServerSession* session = GetSession(h);
    return session == nullptr ? -1 : session->options.GetValue(i);
}

void CVantrelServer::SetOptionValueByName(int32_t h, int32_t i, const CWStrDyn& valueName) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return;
    // SetValueByName wants the option's name, so the number is first turned into one, in the same
    // language the options object was given.
    const CStrDyn optionName = OptionSetOf(*session).GetOptionName(i, NameLanguage(*session));
    // An option number out of range, such as -1, yields an empty name and ends here without an
    // error.
    if (optionName.GetLength() == 0) return;
    session->options.SetValueByName(optionName, CStrDyn(valueName));
}

void CVantrelServer::SetOptionValue(int32_t h, int32_t i, int32_t v) {
    if (CServerSession* session = GetSession(h)) session->options.SetValue(i, v);
}

int32_t CVantrelServer::GetOptionFlag(int32_t h, int32_t i) {
    const CServerSession* session = GetSession(h);
    // The null test binds tighter than the conditional, so an unknown handle gives 0.
    return session != nullptr && OptionSetOf(*session).GetListed(i) ? 1 : 0;
}
