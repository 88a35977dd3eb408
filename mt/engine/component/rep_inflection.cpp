// Inflection queries through entry texts: the inflection patterns the
// source language offers for a word, every form of a word under a pattern,
// and the headwords the lexicon analyses a word under.
//
// A form's label reads "[" part of speech "] " category " - " value; the
// part-of-speech name is the one at position p of the server's list of 21
// names, which starts with engine number 0, so that p names its own part
// of speech.
#include <deque>

#include "mt/engine/component/entries/entry_text.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/server/vantrel_server.h"

namespace Vantrel {

using MTApi2::kResultMissingField;
using MTApi2::kResultNegativeChoices;
using MTApi2::kResultNoActivePair;
using MTApi2::kResultNothingFound;
using MTApi2::kResultOk;
using MTBase::CDictEntryRecord;
using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

using Items = std::vector<std::u16string>;

// What CheckAttribute answers when no pattern fits the word.
constexpr uint8_t kNoDerivedPattern = 0xFF;

bool HasAll(const CDictEntryRecord& record, std::initializer_list<MTBase::EntryField> fields) {
    for (const MTBase::EntryField field : fields) {
        if (record.Get(field).GetLength() == 0) return false;
    }
    return true;
}

// The gender an attribute text names: 1 masculine, 2 feminine, 3 neuter,
// 4 both genders, else 0.
int32_t GenderOfAttributes(const CStrDyn& attributes) {
    const std::string text(attributes.GetText(), attributes.GetLength());
    int32_t gender = 1;
    for (const char* name : {"+Masculine", "+Feminine", "+Neuter", "+BothGenders"}) {
        if (text.find(name) != std::string::npos) return gender;
        ++gender;
    }
    return 0;
}

// The gender selector of an entry: its Gender field, else the gender its
// attributes name.
int32_t EntryGender(const CDictEntryRecord& record) {
    const CStrDyn genderText = record.Get(MTBase::kEntryGender);
    return genderText.GetLength() != 0 ? ReadEntryNumber(genderText)
                                       : GenderOfAttributes(record.Get(MTBase::kEntryAttribute));
}

// The Gender value of an entry gender selector (1-3); 0 for none.
int32_t GenderValue(int32_t gender) {
    switch (gender) {
        case 1:
            return MTBase::RuleValue::GEN_Masculine;
        case 2:
            return MTBase::RuleValue::GEN_Feminine;
        case 3:
            return MTBase::RuleValue::GEN_Neuter;
        default:
            return 0;
    }
}

CStrDyn Concatenation(std::initializer_list<CStrDyn> parts) {
    CStrDyn text;
    for (const CStrDyn& part : parts) text.Append(part);
    return text;
}

// A session of the reverse pair, whose target lexicon generates the forms
// of the active pair's source language; the session itself when the
// reverse pair is not loaded or no session can be had.
class CReverseSession {
  public:
    CReverseSession(CLevel2Base& server, int32_t session, const LanguagePair& pair)
        : m_server(server), m_session(session), m_clone(server.CloneSession(session)) {
        const int32_t reverse = server.FindLanguagePair(pair.target, pair.source);
        if (m_clone >= 0 && reverse >= 0) {
            server.SetSessionLanguagePair(m_clone, reverse);
        } else if (m_clone >= 0) {
            server.ReleaseSession(m_clone);
            m_clone = -1;
        }
    }
    ~CReverseSession() {
        if (m_clone >= 0) m_server.ReleaseSession(m_clone);
    }
    CReverseSession(const CReverseSession&) = delete;
    CReverseSession& operator=(const CReverseSession&) = delete;
    int32_t Handle() const { return m_clone >= 0 ? m_clone : m_session; }

  private:
    CLevel2Base& m_server;
    int32_t m_session;
    int32_t m_clone;
};

}  // namespace

Items CVantrelComponentRep::GetAvailableMorphologies3(const std::u16string& entry) {
    return Guarded(Items(), [&] {
        if (!HasActivePair()) {
            SetLastResult(kResultNoActivePair);
            return Items();
        }
        const CDictEntryRecord record = ReadEntryRecord(entry);
        if (!HasAll(record, {MTBase::kEntryWord, MTBase::kEntryPartOfSpeech})) {
            SetLastResult(kResultMissingField);
            return Items();
        }
        const int32_t gender = EntryGender(record);
        const int32_t partOfSpeech = ApiToEnginePartOfSpeech(
            static_cast<uint32_t>(ReadEntryNumber(record.Get(MTBase::kEntryPartOfSpeech))));
        const CWStrDyn word(record.Get(MTBase::kEntryWord));
        CLevel2Base& server = Server();
        const int32_t count = server.GetAttributeValueCount(m_session, word, partOfSpeech, gender);
        const uint8_t derived = server.CheckAttribute(m_session, word, partOfSpeech, gender);
        std::deque<std::u16string> choices;
        for (int32_t i = 0; i < count; ++i) {
            const MTBase::CStrFlag choice =
                server.GetAttributeValue(m_session, word, partOfSpeech, gender, i);
            CDictEntryRecord item;
            item.Set(MTBase::kEntryMorphology, FormatEntryNumber(choice.flag));
            item.Set(MTBase::kEntryComment, choice.text);
            if (choice.flag == derived) {
                choices.push_front(EntryRecordText(item));
            } else {
                choices.push_back(EntryRecordText(item));
            }
        }
        if (choices.empty()) {
            if (count < 0) {
                SetLastResult(kResultNegativeChoices);
                return Items();
            }
            CDictEntryRecord none;
            none.Set(MTBase::kEntryMorphology, FormatEntryNumber(0));
            choices.push_back(EntryRecordText(none));
        }
        SetLastResult(kResultOk);
        return Items(choices.begin(), choices.end());
    });
}

Items CVantrelComponentRep::InflectWord3(const std::u16string& entry) {
    return Guarded(Items(), [&] {
        const CDictEntryRecord record = ReadEntryRecord(entry);
        if (!HasActivePair()) {
            SetLastResult(kResultNoActivePair);
            return Items();
        }
        if (!HasAll(record,
                    {MTBase::kEntryWord, MTBase::kEntryPartOfSpeech, MTBase::kEntryMorphology})) {
            SetLastResult(kResultMissingField);
            return Items();
        }
        const int32_t partOfSpeech = ApiToEnginePartOfSpeech(
            static_cast<uint32_t>(ReadEntryNumber(record.Get(MTBase::kEntryPartOfSpeech))));
        const MTBase::CDictAttrList attributes = EntryFromRecord(record, true).GetAttributes();
        MTBase::CWordInfo word;
        word.RefHeadword() = record.Get(MTBase::kEntryWord);
        word.RefPartOfSpeech() = static_cast<uint8_t>(partOfSpeech);
        word.RefMorphCode() =
            static_cast<uint8_t>(ReadEntryNumber(record.Get(MTBase::kEntryMorphology)));
        word.RefAttrNames() = attributes;

        CLevel2Base& server = Server();
        // Pattern 0 ("Standard", an entry added without a pattern) is the
        // pattern the word's ending gives it, else the part of speech's
        // regular pattern 1.
        if (word.GetMorphCode() == 0) {
            const uint8_t derived =
                server.CheckAttribute(m_session, CWStrDyn(record.Get(MTBase::kEntryWord)),
                                      partOfSpeech, EntryGender(record));
            word.RefMorphCode() = derived != 0 && derived != kNoDerivedPattern ? derived : 1;
        }
        const MTBase::CArrayDyn<CStrDyn> names = server.GetPartOfSpeechNames(m_session);
        const CStrDyn name =
            partOfSpeech >= 0 ? names.GetAt(static_cast<uint32_t>(partOfSpeech)) : CStrDyn();
        const CReverseSession generator(server, m_session, m_activePair);
        const int32_t gender = GenderValue(EntryGender(record));
        Items forms;
        for (int32_t i = 0; i < server.GetInflectionCount(m_session, partOfSpeech); ++i) {
            for (int32_t j = 0; j < server.GetInflectionValue(m_session, partOfSpeech, i); ++j) {
                const CStrDyn label = Concatenation(
                    {"[", name, "] ", server.GetInflectionName(m_session, partOfSpeech, i), " - ",
                     server.GetInflectionForm(m_session, partOfSpeech, i, j)});
                server.Inflect(m_session, word, partOfSpeech, i, j);
                // A form that leaves the gender open keeps the word's own
                // (a German noun declines in its gender's forms).
                MTBase::CWordAttrValuesRef& values = word.RefAttrValues();
                if (values.GetValue(MTBase::RuleAttr::Gender).type == MTBase::kVarDynEmpty &&
                    gender != 0) {
                    values.SetValue(MTBase::RuleAttr::Gender,
                                    MTBase::CVarDyn::ConstructInt(gender));
                }
                MTBase::CTranslationSlot slot;
                slot.AddAlternative(MTBase::CTranslationUnit(word, word));
                CDictEntryRecord item;
                item.Set(MTBase::kEntryWord,
                         CStrDyn(server.LookupWordTranslations(generator.Handle(), slot)));
                item.Set(MTBase::kEntryComment, label);
                forms.push_back(EntryRecordText(item));
            }
        }
        SetLastResult(forms.empty() ? kResultNothingFound : kResultOk);
        return forms;
    });
}

Items CVantrelComponentRep::GetEntryForms3(const std::u16string& entry) {
    return Guarded(Items(), [&] {
        if (!HasActivePair()) {
            SetLastResult(kResultNoActivePair);
            return Items();
        }
        const CWStrDyn word(ReadEntryRecord(entry).Get(MTBase::kEntryWord));
        const MTBase::CArrayDyn<MTBase::CTranslationSlot> slots = LookupWord(word);
        const MTBase::CTranslationSlotRep* slot = slots.GetAt(0).GetRep();
        Items headwords;
        for (uint32_t a = 0; slot != nullptr && a < slot->GetCount(); ++a) {
            CDictEntryRecord item;
            item.Set(MTBase::kEntryHeadword,
                     slot->alternatives.GetAt(a).GetWordInfo(MTBase::CAttrRef()).GetHeadword());
            const std::u16string text = EntryRecordText(item);
            if (std::find(headwords.begin(), headwords.end(), text) == headwords.end()) {
                headwords.push_back(text);
            }
        }
        SetLastResult(headwords.empty() ? kResultNothingFound : kResultOk);
        return headwords;
    });
}

// ---- C forms

int CVantrelComponentRep::GetAvailableMorphologies(const char16_t* entry, char16_t* out,
                                                   uint32_t* length) {
    return EntryListOut(entry, out, length, [&](const std::u16string& text) {
        return GetAvailableMorphologies3(text);
    });
}

int CVantrelComponentRep::InflectWord(const char16_t* entry, char16_t* out, uint32_t* length) {
    return EntryListOut(entry, out, length,
                        [&](const std::u16string& text) { return InflectWord3(text); });
}

int CVantrelComponentRep::GetEntryForms(const char16_t* entry, char16_t* out, uint32_t* length) {
    return EntryListOut(entry, out, length,
                        [&](const std::u16string& text) { return GetEntryForms3(text); });
}

}  // namespace Vantrel
