// Word lookups of a session outside a sentence translation, and the
// inflection definitions of its source language.
//
// Every lookup first gives the session's dictionary order to its lexicons,
// then works on the source lexicon; a lexicon left with a status, or a
// session without a direction, becomes session error 11 (the result found
// so far is still returned). Entries whose first line carries the
// UnknownWord attribute are not returned.
//
// Word translations: the unit's lines are narrowed to its chosen headword
// and part of speech, a word node is made of it, and the target lexicon's
// inflector generates the word on the node's target side (the side every
// inflector writes), with the source lexicon as the other language; a verb
// reads its group (Aux, Aux2, the word, Aux3), any other word its word,
// without the French mute-h mark (a note for the sentence's clean-up).
#include <memory>
#include <new>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/morphology/inflection/french_inflector.h"
#include "mt/engine/morphology/inflection/inflector.h"
#include "mt/engine/rules/symbols/inflection_def.h"
#include "mt/engine/rules/symbols/inflection_def_helpers.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/engine/server/vantrel_server.h"

using MTBase::CArrayDyn;
using MTBase::CAttrRef;
using MTBase::CLexicon;
using MTBase::CStrDyn;
using MTBase::CTranslationSlot;
using MTBase::CWStrDyn;

namespace {

constexpr int32_t kLexiconError = 11;
constexpr int32_t kVerb = 3;
constexpr int32_t kLastCopiedAttribute = 80;

int32_t UnknownWordValue(const CTranslationSlot& slot) {
    return slot.GetAttrValue(CAttrRef(), MTBase::RuleAttr::UnknownWord).ToInt();
}

// Reads and clears the lexicon's status; true when it was sound.
bool TakeStatus(CLexicon& lexicon) {
    MTBase::CLexiconRep* body = lexicon.GetBody();
    if (body == nullptr) return false;
    const int32_t status = body->status;
    body->status = 0;
    return status == 0;
}

// The unit's alternatives narrowed to the headword and part of speech.
void KeepHeadword(CTranslationSlot& unit, uint8_t partOfSpeech, const CStrDyn& headword) {
    MTBase::CAttrQuery query;
    query.code = MTBase::kAttrQueryHeadword;
    query.partOfSpeech = partOfSpeech;
    query.value = MTBase::CVarDyn::ConstructStr(headword);
    unit.SetAttr(CAttrRef(), query);
}

// The generated text of a word node: its word or, for a verb, its group.
CStrDyn GeneratedText(const CTreeNode& node, bool verb) {
    CStrDyn text;
    if (verb) {
        for (const int32_t attr : {MTBase::RuleAttr::Aux, MTBase::RuleAttr::Aux2,
                                   MTBase::RuleAttr::TargetWord, MTBase::RuleAttr::Aux3}) {
            const MTBase::CVarDyn value = node.GetAttrValue(MTBase::kTargetWordAddress, attr);
            if (value.type != MTBase::kVarDynStr) continue;
            text.Append(" ");
            text.Append(value.text);
        }
        text.TrimChar(' ');
    } else {
        text = node.GetAttrValue(MTBase::kTargetWordAddress, MTBase::RuleAttr::TargetWord)
                   .ToStrDyn();
    }
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        if (text.GetCharAt(i) == MTBase::kMuteHMark && (i == 0 || text.GetCharAt(i - 1) == ' ')) {
            text.Delete(i, 1);
        }
    }
    return text;
}

}  // namespace

int32_t CVantrelServer::CheckAbbreviation(int32_t h, const CWStrDyn& word) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return 0;
    ApplyDictionaryOrder(*session);
    CLexicon lexicon = session->block.GetSourceLexicon();
    const CStrDyn narrow(word);
    MTBase::CStrDynLang key(lexicon.GetLanguage(), narrow);
    key.Fold();
    key.MakeUpper();
    const MTBase::CAbbreviation* set = session->block.GetSourceAbbreviations();
    if (set == nullptr) set = MTBase::CAbbreviation::GetSharedEmpty();
    if (!set->Contains(key)) return 0;
    const CArrayDyn<CTranslationSlot> slots = lexicon.LookupSourceWord(narrow, 0, nullptr);
    const int32_t unknown = UnknownWordValue(slots.GetAt(0));
    if (!TakeStatus(lexicon)) session->lastError = kLexiconError;
    return slots.GetSize() != 0 && unknown == 0 ? 1 : 0;
}

CArrayDyn<CTranslationSlot> CVantrelServer::LookupWord(int32_t h, const CWStrDyn& word) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return {};
    ApplyDictionaryOrder(*session);
    CLexicon lexicon = session->block.GetSourceLexicon();
    CArrayDyn<CTranslationSlot> slots = lexicon.LookupSourceWord(CStrDyn(word), 1, nullptr);
    if (UnknownWordValue(slots.GetAt(0)) != 0) slots.RemoveAll();
    if (!TakeStatus(lexicon)) session->lastError = kLexiconError;
    return slots;
}

CArrayDyn<CTranslationSlot> CVantrelServer::LookupWordInfo(int32_t h, const CWStrDyn& word) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return {};
    ApplyDictionaryOrder(*session);
    CLexicon lexicon = session->block.GetSourceLexicon();
    MTBase::CTokenCursorList cursors;
    lexicon.LookupWordNode(CStrDyn(word), 1, &cursors);
    CArrayDyn<CTranslationSlot> out;
    for (uint32_t i = 0; i < cursors.GetCount(); ++i) out.Add(cursors.GetAt(i).GetSlot());
    if (!TakeStatus(lexicon)) session->lastError = kLexiconError;
    return out;
}

CWStrDyn CVantrelServer::LookupWordTranslations(int32_t h, const CTranslationSlot& unit) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return {};
    ApplyDictionaryOrder(*session);
    CLexicon source = session->block.GetSourceLexicon();
    CLexicon target = session->block.GetTargetLexicon();
    const CTranslationSlot original = unit;
    CTranslationSlot work = unit;

    const MTBase::CWordInfo info = work.GetWordInfo(CAttrRef());
    const uint8_t partOfSpeech = info.GetPartOfSpeech();
    const CStrDyn headword = info.GetHeadword();
    KeepHeadword(work, partOfSpeech, headword);
    const MTBase::CTranslationSlotRep* rep = work.GetRep();
    if (rep != nullptr && rep->GetCount() != 0 && rep->alternatives.GetAt(0).IsCompound()) {
        work = source.LookupWordNode(headword, 0, nullptr);
        KeepHeadword(work, partOfSpeech, headword);
        for (int32_t a = 2; a <= kLastCopiedAttribute; ++a) {
            work.SetAttrValue(CAttrRef(), a, original.GetAttrValue(CAttrRef(), a));
        }
    }

    const CTreeNode node = TreeMakeWordNode(work);
    const bool verb = partOfSpeech == kVerb;
    if (verb) {
        target.InflectVerbForms(node, CTreeNode(), &source);
    } else {
        target.InflectNominal(node, CTreeNode(), &source);
    }
    CStrDyn text = GeneratedText(node, verb);
    if (node.GetAttrValue(MTBase::CNodeAddress(), MTBase::RuleAttr::UnknownWord).ToInt() ==
        MTBase::RuleValue::True) {
        text = CStrDyn();
    }
    const bool sourceSound = TakeStatus(source);
    const bool targetSound = TakeStatus(target);
    if (!sourceSound || !targetSound) session->lastError = kLexiconError;
    return CWStrDyn(text);
}

CArrayDyn<CStrDyn> CVantrelServer::GetPartOfSpeechNames(int32_t h) {
    const CServerSession* session = GetSession(h);
    if (session == nullptr) return {};
    CArrayDyn<MTBase::CStrPair> descriptors;
    CArrayDyn<CStrDyn> names;
    for (uint32_t pos = 0; pos <= 20; ++pos) {
        descriptors.RemoveAll();
        MTBase::BuildPartOfSpeechDescriptor(descriptors, pos,
                                            static_cast<uint32_t>(session->uiLanguage));
        names.Add(descriptors.GetAt(0).first);
    }
    return names;
}

const MTBase::CInflectionDef* CVantrelServer::FindInflectionDef(int32_t h) {
    if (GetSession(h) == nullptr) return nullptr;
    const int32_t language = GetSessionSourceLanguage(h);
    for (uint32_t i = 0; i < inflectionDefs_.GetSize(); ++i) {
        const InflectionDefEntry& entry = inflectionDefs_.GetAt(i);
        if (entry.language == language) return entry.definition.get();
    }
    const int32_t code = MTBase::LangIdToLanguageCode(language);
    CStrDyn fileName = MTBase::GetLanguageFileName(code);
    InflectionDefEntry entry;
    entry.language = language;
    if (fileName.GetLength() != 0) {
        fileName.Append(".idf");
        auto definition = std::make_shared<const MTBase::CInflectionDef>(
            code, static_cast<uint32_t>(GetSession(h)->uiLanguage), fileName);
        if (definition->GetStatus() == 0) entry.definition = std::move(definition);
    }
    if (!inflectionDefs_.Add(entry)) return nullptr;
    return entry.definition.get();
}

int32_t CVantrelServer::GetInflectionCount(int32_t h, int32_t key) {
    const MTBase::CInflectionDef* definition = FindInflectionDef(h);
    return definition != nullptr ? MTBase::CountAttributeRows(*definition, key) : 0;
}

CStrDyn CVantrelServer::GetInflectionName(int32_t h, int32_t key, int32_t n) {
    const MTBase::CInflectionDef* definition = FindInflectionDef(h);
    return definition != nullptr ? definition->GetAttributeName(static_cast<uint8_t>(key), n)
                                 : CStrDyn();
}

int32_t CVantrelServer::GetInflectionValue(int32_t h, int32_t key, int32_t secondKey) {
    const MTBase::CInflectionDef* definition = FindInflectionDef(h);
    return definition != nullptr ? definition->CountValues(static_cast<uint8_t>(key), secondKey)
                                 : 0;
}

CStrDyn CVantrelServer::GetInflectionForm(int32_t h, int32_t key, int32_t secondKey, int32_t n) {
    const MTBase::CInflectionDef* definition = FindInflectionDef(h);
    return definition != nullptr ? definition->GetValueName(static_cast<uint8_t>(key), secondKey, n)
                                 : CStrDyn();
}

void CVantrelServer::Inflect(int32_t h, MTBase::CWordInfo& word, int32_t a, int32_t b, int32_t c) {
    if (const MTBase::CInflectionDef* definition = FindInflectionDef(h)) {
        definition->ApplyForm(word, static_cast<uint8_t>(a), b, c);
    }
}
