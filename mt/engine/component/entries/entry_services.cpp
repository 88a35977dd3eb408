// The component's entry services: entries made from entry records, the
// dictionary an entry goes to, a word's entries per dictionary and their
// entry texts.
#include <algorithm>
#include <string_view>

#include "mt/engine/component/entries/entry_text.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/core/attr_ref.h"
#include "mt/engine/server/vantrel_server.h"

namespace Vantrel {

using MTBase::CDictAttrList;
using MTBase::CDictEntry;
using MTBase::CDictEntryRecord;
using MTBase::CStrDyn;

namespace {

// Indexed by the record's gender number less one, so the order is fixed: 1 is masculine, 4 both
// genders.
constexpr const char* kGenderAttributes[] = {"+Masculine", "+Feminine", "+Neuter", "+BothGenders"};
// Stands in the text of an entry that has no body.
constexpr uint8_t kNoMorphology = 255;
constexpr uint8_t kPlaceholderPartOfSpeech = 1;
constexpr int kEnglishInterface = 9;

// Compares by length, not up to a NUL. The view owns nothing and is valid only while the string's
// buffer lives.
std::string_view Bytes(const CStrDyn& text) {
    return {text.GetText(), text.GetLength()};
}

}  // namespace

// Copies only the fields read here; a record's domain, for one, is dropped, since the group an
// entry is put in decides its dictionary.
CDictEntry CVantrelComponentRep::EntryFromRecord(const CDictEntryRecord& record,
                                                 bool withGender) const {
    CDictEntry entry;
    entry.SetHeadword(record.Get(MTBase::kEntryHeadword));
    // Without a body these three fields are skipped, while the setters below still run.
    if (MTBase::CDictEntryRep* rep = entry.GetMutableRep()) {
        rep->partOfSpeech = static_cast<uint8_t>(ApiToEnginePartOfSpeech(
            static_cast<uint32_t>(ReadEntryNumber(record.Get(MTBase::kEntryPartOfSpeech)))));
        // The cast keeps the low byte: 0x102 becomes 2.
        rep->morphCode =
            static_cast<uint8_t>(ReadEntryNumber(record.Get(MTBase::kEntryMorphology)));
        const CStrDyn inclusion = record.Get(MTBase::kEntryInclusion);
        // Only the first byte counts, so "+x" is stored as '+', and an empty field as 0.
        rep->inclusion = inclusion.GetLength() != 0 ? inclusion.GetText()[0] : 0;
    }
    CDictAttrList attributes =
        CDictAttrList::ConstructFromText(record.Get(MTBase::kEntryAttribute));
    if (withGender) {
        const int32_t gender = ReadEntryNumber(record.Get(MTBase::kEntryGender));
        // Keeps the index inside the four names. A missing or unreadable gender reads as 0 and
        // adds nothing, as does 5.
        if (gender >= 1 && gender <= 4) {
            // Merging does not double an attribute the record already has: "+Feminine" with gender
            // 2 stays "+Feminine".
            attributes.Merge(CDictAttrList::ConstructFromText(kGenderAttributes[gender - 1]));
        }
    }
    entry.SetAttributes(attributes);
    entry.SetTranslation(record.Get(MTBase::kEntryTranslation));
    entry.SetComment(record.Get(MTBase::kEntryComment));
    entry.SetPhrase(record.Get(MTBase::kEntryPhrase));
    entry.SetUser(record.Get(MTBase::kEntryUser));
    return entry;
}

// Each pair holds a dictionary index and a flag that is not 0 when it is enabled. The session's
// order is kept: {2,1}, {1,0}, {0,1} gives 2, 0.
std::vector<int32_t> CVantrelComponentRep::EnabledDictionaries() {
    const MTBase::CArrayDyn<MTBase::CIntPair> order = Server().GetDictionaryOrder(m_session);
    std::vector<int32_t> enabled;
    for (uint32_t i = 0; i < order.GetSize(); ++i) {
        if (order.GetAt(i).second != 0) enabled.push_back(order.GetAt(i).first);
    }
    return enabled;
}

// Finds the lowest-numbered dictionary that has the same name as `domain`. Only `domain` itself
// must be enabled; the one found need not be. `target` is written only when the answer is true.
bool CVantrelComponentRep::FindTargetDictionary(int32_t domain, int32_t& target) {
    const std::vector<int32_t> enabled = EnabledDictionaries();
    if (std::find(enabled.begin(), enabled.end(), domain) == enabled.end()) return false;
    // Called for the result code it leaves in m_lastResults; the name it returns is not used.
    GetDictionaryName3(kEnglishInterface, domain);
    if (m_lastResults.Get() != MTApi2::kResultOk) return false;
    // The names compare as the server keeps them (8-bit).
    CLevel2Base& server = Server();
    const CStrDyn name = server.GetDictionaryInfo(m_session, domain).name;
    for (int32_t j = 0, n = server.GetDictionaryCount(m_session); j < n; ++j) {
        // The temporary info lives until the end of this condition, so the view into its name
        // stays valid for the comparison.
        if (Bytes(server.GetDictionaryInfo(m_session, j).name) == Bytes(name)) {
            target = j;
            return true;
        }
    }
    return false;
}

MTBase::CArrayDyn<MTBase::CTranslationSlot> CVantrelComponentRep::LookupWord(
    const MTBase::CWStrDyn& word) {
    return Server().LookupWord(m_session, word);
}

// Works in two steps: gathers the distinct headwords of the slot's alternatives, then asks the
// enabled dictionaries for each one. Groups are thus ordered by headword first and by dictionary
// order second.
bool CVantrelComponentRep::CollectEntryGroups(const MTBase::CTranslationSlot& slot,
                                              CDictEntryGroupList& groups) {
    const std::vector<int32_t> enabled = EnabledDictionaries();
    std::vector<CStrDyn> headwords;
    MTBase::CAttrRef source;
    // Alternatives are numbered from 1, and the count is taken once, before the selector changes.
    for (int32_t j = 1, n = slot.CountAlternatives(source); j <= n; ++j) {
        source.alternativeSelector = j;
        const CStrDyn headword = slot.GetWordInfo(source).GetHeadword();
        // Several alternatives may share a headword; without this check its groups would be added
        // once for each of them.
        const bool seen = std::any_of(headwords.begin(), headwords.end(), [&](const CStrDyn& h) {
            return Bytes(h) == Bytes(headword);
        });
        if (!seen) headwords.push_back(headword);
    }
    groups.RemoveAll();
    CLevel2Base& server = Server();
    for (const CStrDyn& headword : headwords) {
        const MTBase::CWStrDyn key(headword);
        for (const int32_t dictionary : enabled) {
            if (!server.HasEntry(m_session, dictionary, key)) continue;
            CDictEntryGroup group{dictionary, server.GetEntries(m_session, dictionary, key)};
            // An empty group reads as no group to callers, so none is stored.
            if (group.entries.entries.GetSize() != 0) groups.Add(group);
        }
    }
    // Tests the headwords, not the groups: a word with headwords but no entries in the enabled
    // dictionaries leaves the list empty, without a placeholder.
    if (headwords.empty()) {
        CDictEntry placeholder;
        if (MTBase::CDictEntryRep* rep = placeholder.GetMutableRep()) {
            rep->Reset();
            // Set after Reset, so that Reset cannot overwrite it.
            rep->partOfSpeech = kPlaceholderPartOfSpeech;
        }
        CDictEntryGroup group;
        group.entries.entries.Add(placeholder);
        groups.Add(group);
    }
    return true;
}

// Appends one text per entry and leaves what `texts` already holds. The group boundaries are lost;
// only the domain field still tells the dictionary.
void CVantrelComponentRep::EntryGroupsToTexts(const CDictEntryGroupList& groups,
                                              std::vector<CStrDyn>& texts) const {
    for (uint32_t g = 0; g < groups.GetSize(); ++g) {
        const CDictEntryGroup& group = groups.GetAt(g);
        for (uint32_t e = 0; e < group.entries.entries.GetSize(); ++e) {
            const CDictEntry& entry = group.entries.entries.GetAt(e);
            const MTBase::CDictEntryRep* rep = entry.GetRep();
            CDictEntryRecord record;
            record.Set(MTBase::kEntryHeadword, entry.GetHeadword());
            record.Set(MTBase::kEntryPhrase, entry.GetPhrase());
            record.Set(MTBase::kEntryTranslation, entry.GetTranslation());
            record.Set(MTBase::kEntryComment, entry.GetComment());
            record.Set(MTBase::kEntryUser, entry.GetUser());
            record.Set(MTBase::kEntryPartOfSpeech,
                       FormatEntryNumber(EngineToApiPartOfSpeech(rep ? rep->partOfSpeech : 0)));
            record.Set(MTBase::kEntryMorphology,
                       FormatEntryNumber(rep ? rep->morphCode : kNoMorphology));
            record.Set(MTBase::kEntryDomain,
                       FormatEntryNumber(static_cast<uint32_t>(group.dictionary)));
            const CDictAttrList attributes = entry.GetAttributes();
            // Leaves the field out of the text when there are no attributes. A gender merged in
            // earlier appears here, not as a field of its own.
            if (attributes.GetSize() != 0) record.Set(MTBase::kEntryAttribute, attributes.ToText());
            texts.push_back(record.ToText());
        }
    }
}

}  // namespace Vantrel
