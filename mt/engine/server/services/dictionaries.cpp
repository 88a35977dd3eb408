// The dictionaries of a session and their entries: the members of the
// session's source lexicon's dictionary list, their descriptors, the
// session's dictionary order, attaching a new user dictionary, and reading
// and editing entries.
//
// A bad handle answers the operation's default and sets no error; so does
// a session without a direction, with session error 1. Unless an operation
// says otherwise it applies the session's order to the lexicons first and
// leaves the list's status, taken and cleared, as the session error. The
// four entry edits clear the source lexicon's word-lookup cache first. An
// edit refused because another process writes the dictionary answers 26
// (logged with the dictionary's name).
//
// Member indexes are the list's; the list answers an index out of range.
// Keys and words are narrowed to Windows-1252, texts widened back.
#include <memory>
#include <new>

#include "mt/engine/dictionary/dict_list/t_dict_list.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/server/resources/physical_rule.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using MTBase::CArrayDyn;
using MTBase::CDictEntryList;
using MTBase::CDictInfo;
using MTBase::CIntPair;
using MTBase::CLexicon;
using MTBase::CStrDyn;
using MTBase::CWStrDyn;
using MTBase::T_DICT;

namespace {

// Session error for a source lexicon without a body or without a dictionary list.
constexpr int32_t kUnbound = 1;
// Answered when the table object cannot be allocated or the list takes no further member.
constexpr int32_t kNotAttached = 3;
constexpr int32_t kAnotherWriter = 26;
// Covers each refused user-dictionary name, both the reserved ones and those that are not a plain
// stem.
constexpr int32_t kReservedName = 48;
// Member kind of an attached user dictionary.
constexpr int32_t kUserDictionaryKind = 3;

// Null when the source lexicon has no body, or when the body has no list. Callers go through
// BoundDictionaries, which turns both cases into the same session error.
T_DICT* SourceDictionaries(CServerSession& session) {
    const MTBase::CLexiconRep* body = session.block.GetSourceLexicon().GetBody();
    return body != nullptr ? body->GetDictionaries() : nullptr;
}

// The list of a bound session; null, with session error 1, without one.
T_DICT* BoundDictionaries(CServerSession& session) {
    // Writes the session error only on failure. A caller that succeeds and does not set the error
    // itself leaves an earlier one standing, as GetDictionaryCount and GetDictionaryInfo do.
    T_DICT* list = SourceDictionaries(session);
    if (list == nullptr) session.lastError = kUnbound;
    return list;
}

CStrDyn Narrow(const CWStrDyn& text) {
    return CStrDyn(text);
}

// Applies the session's order, runs `op` on the list and keeps the list's
// status as the session error.
template <typename Result, typename Op>
Result WithOrder(CVantrelServer& server, int32_t h, Result fallback, Op op) {
    // A bad handle returns before anything is touched, since there is no session to hold an error.
    // The order is applied before the list is fetched, so `op` sees the members as this session
    // wants them searched.
    CServerSession* session = server.GetSession(h);
    if (session == nullptr) return fallback;
    server.ApplyDictionaryOrder(*session);
    T_DICT* list = BoundDictionaries(*session);
    if (list == nullptr) return fallback;
    // The status is taken after `op` has run, so a status that `op` sets on the list, such as 26
    // in EditEntry, reaches the session error. Taking it also clears it, which keeps it from being
    // reported again by the next operation.
    Result result = op(*list);
    session->lastError = list->TakeStatus();
    return result;
}

// Selects the lexicon call in EditEntry. AddEntryRecord uses kApplyA and AddEntryRecordAlt uses
// kApplyB.
enum class EntryEdit { kApplyA, kApplyB, kReplace, kDelete };

// One of the four entry edits through the source lexicon.
int32_t EditEntry(CVantrelServer& server, int32_t h, EntryEdit edit, int32_t dictionary,
                  const CWStrDyn& key, const CDictEntryList* entries) {
    // The fallback 0 is also what a successful edit answers. For an unbound session the difference
    // shows only in the session error, which is then 1.
    return WithOrder(server, h, 0, [&](T_DICT& list) {
        // WithOrder runs this only with a valid session and a list that is not null. The list
        // comes from the source lexicon's body, so neither the session nor that body needs another
        // null check here.
        CLexicon& lexicon = server.GetSession(h)->block.GetSourceLexicon();
        // Cached lookups were made from the entries as they were before the edit. They are dropped
        // whatever the edit's result, so a refused edit costs only new lookups.
        lexicon.GetBody()->GetLookupCache().Clear();
        // The target lexicon keeps the translations it looked up.
        MTBase::CLexiconRep* target = server.GetSession(h)->block.GetTargetLexicon().GetBody();
        // The target lexicon's body was not checked on the way here, unlike the source's, so it is
        // tested first.
        if (target != nullptr) target->GetLookupCache().Clear();
        // The edits get a list local to this call. A delete passes null and leaves the empty list
        // unused.
        CDictEntryList records = entries != nullptr ? *entries : CDictEntryList();
        const CStrDyn word = Narrow(key);
        int32_t result = 0;
        switch (edit) {
            case EntryEdit::kApplyA:
                result = lexicon.ApplyEntryRecordA(dictionary, word, records);
                break;
            case EntryEdit::kApplyB:
                result = lexicon.ApplyEntryRecordB(dictionary, word, records);
                break;
            case EntryEdit::kReplace:
                result = lexicon.ReplaceEntryRecord(dictionary, word, records);
                break;
            case EntryEdit::kDelete:
                result = lexicon.DeleteEntry(dictionary, word);
                break;
        }
        // The other results are returned as they are. Only this one is logged and put on the list
        // here.
        if (result == kAnotherWriter) {
            const CStrDyn name = list.GetMemberName(dictionary);
            MTBase::CLogManager::Global().LogA(
                2, "dictionary %.*s: not changed, another process writes it",
                static_cast<int>(name.GetLength()), name.GetText());
            // WithOrder takes the list's status right after this returns, so this is how 26
            // becomes the session error as well as the answer.
            list.SetStatus(kAnotherWriter);
        }
        return result;
    });
}

// A user-dictionary name is one plain file-name stem, not a reserved name.
bool IsUserDictionaryName(const CStrDyn& name) {
    // The comparison is made in upper case, so "user" and "Gen" are refused like "USER" and "GEN".
    // The name goes into a file path unchanged, so the plain-name check must stay ahead of any use
    // of it.
    const CStrDyn upper = name.ToUpper();
    return name.GetLength() > 0 && CPhysicalRule::IsPlainName(name) &&
           upper.Compare(CStrDyn("USER"), MTBase::kStrDynExact) != MTBase::kStrDynEqual &&
           upper.Compare(CStrDyn("GEN"), MTBase::kStrDynExact) != MTBase::kStrDynEqual;
}

}  // namespace

// Counts the members the list reports, whether or not the session's order names them. The order is
// not applied, and the session error changes only when there is no list.
int32_t CVantrelServer::GetDictionaryCount(int32_t h) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return 0;
    T_DICT* list = BoundDictionaries(*session);
    if (list == nullptr) return 0;
    CArrayDyn<CDictInfo> infos;
    list->CollectInfo(infos);
    return static_cast<int32_t>(infos.GetSize());
}

// A negative `i` is a position in the session's order: -1 is the first, -2 the second. From 0 up,
// `i` is the member index itself. With the order {1,1},{0,0}, -1 gives member 1 as enabled, while
// 0 gives member 0 as not enabled.
CDictInfo CVantrelServer::GetDictionaryInfo(int32_t h, int32_t i) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return {};
    T_DICT* list = BoundDictionaries(*session);
    if (list == nullptr) return {};
    CArrayDyn<CDictInfo> infos;
    list->CollectInfo(infos);
    const CArrayDyn<CIntPair>& order = session->dictionaryOrder;
    int32_t index = i;
    // Stays 0 for a member that the order does not name, so such a member is reported as not
    // searched.
    uint8_t enabled = 0;
    if (i < 0) {
        // Turns -1 into 0 and -3 into 2. The lowest int32_t gives the highest one, so the
        // subtraction cannot overflow.
        const int32_t position = -1 - i;
        if (position >= static_cast<int32_t>(order.GetSize())) return {};
        index = order.GetAt(position).first;
        enabled = static_cast<uint8_t>(order.GetAt(position).second);
    } else {
        // The first pair for the member decides if the order names it more than once.
        for (uint32_t p = 0; p < order.GetSize(); ++p) {
            if (order.GetAt(p).first == i) {
                enabled = static_cast<uint8_t>(order.GetAt(p).second);
                break;
            }
        }
    }
    // Needed on both paths, because SetDictionaryOrder stores pairs unchecked. With two members
    // and the order {0,1},{5,1}, `i` = -2 leads to index 5 and gets the empty descriptor.
    if (index < 0 || index >= static_cast<int32_t>(infos.GetSize())) return {};
    CDictInfo info = infos.GetAt(index);
    // Replaces whatever the list collected with this session's own setting.
    info.enabled = enabled;
    return info;
}

// Creates the dictionary's file, then makes it a member of the source lexicon's list. Answers 0 on
// success, -1 for a bad handle or a missing list, and otherwise the code that is also kept as the
// session error. The session's order is not extended, so the caller must add the new member there
// to have it searched.
int32_t CVantrelServer::AttachUserDictionary(int32_t h, const CWStrDyn& name, bool alternative,
                                             const CWStrDyn& description) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return -1;
    const CStrDyn stem = Narrow(name);
    // Checked before the list, so a refused name answers 48 even in a session without a direction.
    // No path has been built at this point.
    if (!IsUserDictionaryName(stem)) {
        session->lastError = kReservedName;
        return kReservedName;
    }
    // Members can be added only through T_DICT_LIST. The cast gives null for a null list and for a
    // list of another type, and both are treated as unbound.
    auto* list = dynamic_cast<MTBase::T_DICT_LIST*>(BoundDictionaries(*session));
    if (list == nullptr) {
        session->lastError = kUnbound;
        return -1;
    }
    // WithOrder is not used here, so an earlier error has to be cleared by hand. From here on each
    // failure sets its own.
    session->lastError = 0;
    const int32_t source = session->block.GetSourceLexicon().GetLanguage();
    const int32_t target = session->block.GetTargetLexicon().GetLanguage();
    CStrDyn folder = MTBase::MTFileGetKindDir6();
    // The alternative folder is used only when one is set. Otherwise the request falls back to the
    // usual folder.
    if (alternative && MTBase::MTFileGetKindDir7().GetLength() > 0) {
        folder = MTBase::MTFileGetKindDir7();
    }
    // The path is the folder, the letters of source and target, then the stem: "mine" for English
    // to Spanish gives the folder followed by ESmine. Nothing is put between folder and letters,
    // so the folder text must end with its own separator.
    CStrDyn path = folder;
    path.AppendChar(MTBase::GetLanguageLetter(source));
    path.AppendChar(MTBase::GetLanguageLetter(target));
    path.Append(stem);
    // The unique_ptr deletes the table on each early return below, until the list has accepted it.
    std::unique_ptr<MTBase::T_DICT_TBL> dictionary(new (std::nothrow) MTBase::T_DICT_TBL(
        source, target, path, MTBase::T_DICT_TBL::kCreate, Narrow(description)));
    if (dictionary == nullptr) {
        session->lastError = kNotAttached;
        return kNotAttached;
    }
    // The constructor cannot return a code, so a failed creation shows up here, and its status
    // becomes both answer and session error.
    if (dictionary->HasError()) {
        session->lastError = dictionary->TakeStatus();
        return session->lastError;
    }
    dictionary->SetLocationFlag(alternative ? 1 : 0);
    // A full list keeps the new file but cannot search it.
    if (!list->AddMember(dictionary.get(), path, kUserDictionaryKind)) {
        session->lastError = kNotAttached;
        return kNotAttached;
    }
    // Gives up ownership only after the list has accepted the member. Without this the table would
    // be deleted on return while the list still points to it.
    dictionary.release();
    return 0;
}

// Answers the order as it was stored, including pairs for members the list does not have. It needs
// no direction and leaves the session error alone.
CArrayDyn<CIntPair> CVantrelServer::GetDictionaryOrder(int32_t h) {
    CServerSession* session = GetSession(h);
    return session != nullptr ? session->dictionaryOrder : CArrayDyn<CIntPair>();
}

int32_t CVantrelServer::SetDictionaryOrder(int32_t h, const CArrayDyn<CIntPair>& order) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return 0;
    // Stored before it is applied and kept whatever the list makes of it, because later operations
    // apply it again from here.
    session->dictionaryOrder = order;
    ApplyDictionaryOrder(*session);
    return 0;
}

int32_t CVantrelServer::Reserved114(int32_t, const CWStrDyn&) {
    return 0;
}

// Answers a count of entries and changes no setting. `value` serves only as a yes-or-no flag for
// the count.
int32_t CVantrelServer::AccessSessionSetting(int32_t h, int32_t value) {
    return WithOrder(*this, h, 0, [&](T_DICT& list) { return list.CountEntries(value != 0); });
}

bool CVantrelServer::HasEntry(int32_t h, int32_t dictionary, const CWStrDyn& key) {
    return WithOrder(*this, h, false,
                     [&](T_DICT& list) { return list.HasHeadword(dictionary, Narrow(key)); });
}

CDictEntryList CVantrelServer::GetEntries(int32_t h, int32_t dictionary, const CWStrDyn& key) {
    return WithOrder(*this, h, CDictEntryList(),
                     [&](T_DICT& list) { return list.GetEntries(dictionary, Narrow(key)); });
}

// Differs from GetEntries in using the list's GetEntriesForUpdate, the read meant to come before
// an edit.
CDictEntryList CVantrelServer::GetEntriesAlt(int32_t h, int32_t dictionary, const CWStrDyn& key) {
    return WithOrder(*this, h, CDictEntryList(), [&](T_DICT& list) {
        return list.GetEntriesForUpdate(dictionary, Narrow(key));
    });
}

int32_t CVantrelServer::AddEntryRecord(int32_t h, int32_t dictionary, const CWStrDyn& key,
                                       const CDictEntryList& entries) {
    return EditEntry(*this, h, EntryEdit::kApplyA, dictionary, key, &entries);
}

int32_t CVantrelServer::AddEntryRecordAlt(int32_t h, int32_t dictionary, const CWStrDyn& key,
                                          const CDictEntryList& entries) {
    return EditEntry(*this, h, EntryEdit::kApplyB, dictionary, key, &entries);
}

int32_t CVantrelServer::ReplaceEntryRecord(int32_t h, int32_t dictionary, const CWStrDyn& key,
                                           const CDictEntryList& entries) {
    return EditEntry(*this, h, EntryEdit::kReplace, dictionary, key, &entries);
}

// Has no records to pass, so EditEntry gets null and makes an empty list.
int32_t CVantrelServer::DeleteEntry(int32_t h, int32_t dictionary, const CWStrDyn& key) {
    return EditEntry(*this, h, EntryEdit::kDelete, dictionary, key, nullptr);
}

// Calls the list's ReleaseEntry and clears no lookup cache. Deleting an entry goes through
// DeleteEntry above.
int32_t CVantrelServer::RemoveWord(int32_t h, int32_t dictionary, const CWStrDyn& key) {
    return WithOrder(*this, h, 0,
                     [&](T_DICT& list) { return list.ReleaseEntry(dictionary, Narrow(key)); });
}

// Answers one headword, the one after `key` in the given dictionary. GetEntryTextsAlt is its
// counterpart for the one before.
CWStrDyn CVantrelServer::GetEntryTexts(int32_t h, int32_t dictionary, const CWStrDyn& key) {
    return CWStrDyn(WithOrder(*this, h, CStrDyn(), [&](T_DICT& list) {
        return list.GetNextHeadword(dictionary, Narrow(key));
    }));
}

CWStrDyn CVantrelServer::GetEntryTextsAlt(int32_t h, int32_t dictionary, const CWStrDyn& key) {
    return CWStrDyn(WithOrder(*this, h, CStrDyn(), [&](T_DICT& list) {
        return list.GetPrevHeadword(dictionary, Narrow(key));
    }));
}

// Steps forward over the whole list instead of one dictionary, so it takes no member index.
// BrowseDictionary steps backward in the same way.
CWStrDyn CVantrelServer::GetEntryText(int32_t h, const CWStrDyn& key) {
    return CWStrDyn(WithOrder(*this, h, CStrDyn(),
                              [&](T_DICT& list) { return list.GetNextEntryWord(Narrow(key)); }));
}

CWStrDyn CVantrelServer::BrowseDictionary(int32_t h, const CWStrDyn& key) {
    return CWStrDyn(WithOrder(*this, h, CStrDyn(),
                              [&](T_DICT& list) { return list.GetPrevEntryWord(Narrow(key)); }));
}

namespace {

// Applies the session's order and runs `op` on the source lexicon; the
// lexicon body's status, taken and cleared, becomes the session error.
template <typename Result, typename Op>
Result WithLexicon(CVantrelServer& server, int32_t h, Result fallback, Op op) {
    // Works like WithOrder but asks for a lexicon body only, not for a dictionary list, and takes
    // the status from that body.
    CServerSession* session = server.GetSession(h);
    if (session == nullptr) return fallback;
    server.ApplyDictionaryOrder(*session);
    CLexicon& lexicon = session->block.GetSourceLexicon();
    // Checked before `op` runs, so the word queries below need no check of their own.
    if (lexicon.GetBody() == nullptr) {
        session->lastError = kUnbound;
        return fallback;
    }
    Result result = op(lexicon);
    // Read after `op`, which may set it, and then reset so that the next query does not report it
    // again.
    session->lastError = lexicon.GetBody()->status;
    lexicon.GetBody()->status = 0;
    return result;
}

// The same for a word query answering text.
template <typename Op>
CWStrDyn LexiconText(CVantrelServer& server, int32_t h, Op op) {
    // The empty CStrDyn fixes the result type, so `op` must answer narrow text. Widening happens
    // once, here, for answers and fallback alike.
    return CWStrDyn(WithLexicon(server, h, CStrDyn(), op));
}

}  // namespace

bool CVantrelServer::IsKnownWord(int32_t h, const CWStrDyn& word) {
    return WithLexicon(*this, h, false,
                       [&](CLexicon& lexicon) { return lexicon.IsKnownWord(Narrow(word)); });
}

CWStrDyn CVantrelServer::NormaliseHeadword(int32_t h, const CWStrDyn& word) {
    return LexiconText(*this, h,
                       [&](CLexicon& lexicon) { return lexicon.NormaliseHeadword(Narrow(word)); });
}

CWStrDyn CVantrelServer::FindBaseForm(int32_t h, const CWStrDyn& word) {
    return LexiconText(*this, h,
                       [&](CLexicon& lexicon) { return lexicon.FindBaseFormSimple(Narrow(word)); });
}

CWStrDyn CVantrelServer::FindBaseFormFull(int32_t h, const CWStrDyn& word) {
    return LexiconText(*this, h,
                       [&](CLexicon& lexicon) { return lexicon.FindBaseFormFull(Narrow(word)); });
}

CArrayDyn<CWStrDyn> CVantrelServer::GetAbbreviations(int32_t h) {
    // The result type follows from the fallback, so the entries are widened one by one inside the
    // callback rather than after it.
    return WithLexicon(*this, h, CArrayDyn<CWStrDyn>(), [&](CLexicon& lexicon) {
        const CArrayDyn<CStrDyn> entries = lexicon.GetAbbreviations();
        CArrayDyn<CWStrDyn> out;
        for (uint32_t i = 0; i < entries.GetSize(); ++i) out.Add(CWStrDyn(entries.GetAt(i)));
        return out;
    });
}

CWStrDyn CVantrelServer::GetFirstAbbreviation(int32_t h) {
    return LexiconText(*this, h, [&](CLexicon& lexicon) { return lexicon.GetFirstAbbreviation(); });
}

CWStrDyn CVantrelServer::FindAbbreviationPartner(int32_t h, const CWStrDyn& word) {
    return LexiconText(
        *this, h, [&](CLexicon& lexicon) { return lexicon.FindAbbreviationPartner(Narrow(word)); });
}
