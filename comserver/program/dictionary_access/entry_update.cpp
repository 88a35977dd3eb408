// The engine session's editing of user-dictionary entries: an old and a new
// entry description, the old entry removed and the new one added, through
// the engine for table entries and through the dictionary's patch-phrase
// list for entries of the part of speech "Special".
//
// An entry description is a run of XML elements read as they stand:
// Dictionary, Source, Translation, POS, Headword, and for the new entry
// also Inflection_Pattern (or "Inflection Pattern"), Gender,
// TranslationHeadword, SemanticFeatures and IMPORTING.
#include <stdexcept>

#include "comserver/catalogues/code_maps.h"
#include "comserver/catalogues/field_vocabulary.h"
#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/text/text_utilities.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/dictionary_access/entry_words.h"
#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_session.h"
#include "comserver/program/entry_fields.h"
#include "comserver/program/patch_phrase_list.h"
#include "comserver/program/user_dictionaries/user_dictionary_backup.h"
#include "comserver/program/user_dictionaries/user_dictionary_counts.h"

namespace comserver {

namespace {

constexpr uint32_t kEntryBufferSize = 98304;
constexpr std::u16string_view kOldPatternElement = u"Inflection Pattern";
constexpr std::u16string_view kImportingElement = u"IMPORTING";
constexpr std::u16string_view kStandardPattern = u"Standard";

// A failure that UpdateEntry answers with "Error": an unknown dictionary,
// an entry that is not there, a patch-phrase list that is missing.
class EntryArgumentError : public std::invalid_argument {
  public:
    EntryArgumentError() : std::invalid_argument("invalid entry argument") {}
};

struct EntryDescription {
    std::u16string dictionary;
    std::u16string source;
    std::u16string translation;
    std::u16string pos;
    std::u16string headword;
    std::u16string pattern;
    std::u16string gender;
    std::u16string translationHeadword;
    std::u16string semanticFeatures;
    std::u16string importing;

    explicit EntryDescription(std::u16string_view text)
        : dictionary(XmlGetElement(text, kField_Dictionary)),
          source(XmlGetElement(text, kField_Source)),
          translation(XmlGetElement(text, kField_Translation)),
          pos(XmlGetElement(text, kField_POS)),
          headword(XmlGetElement(text, kField_Headword)),
          pattern(XmlGetElement(text, kField_Inflection_Pattern)),
          gender(XmlGetElement(text, kField_Gender)),
          translationHeadword(XmlGetElement(text, kField_TranslationHeadword)),
          semanticFeatures(XmlGetElement(text, kField_SemanticFeatures)),
          importing(XmlGetElement(text, kImportingElement)) {
        if (pattern.empty()) pattern = XmlGetElement(text, kOldPatternElement);
    }

    // Refuses (StringException) a value that would split an entry text or
    // a patch-phrase line.
    void Check() const {
        for (const std::u16string* value :
             {&dictionary, &source, &translation, &pos, &headword, &pattern, &gender,
              &translationHeadword, &semanticFeatures}) {
            CheckEntryValue(*value);
        }
    }
};

// Blank, TAB, LF, VT, FF, CR and the Unicode space separators.
bool IsTrailingSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x205F || c == 0x3000;
}

void TrimTrailingSpace(std::u16string& text) {
    while (!text.empty() && IsTrailingSpace(text.back())) text.pop_back();
}

// The word at the head position: the first or the last.
std::u16string HeadWord(const std::vector<std::u16string>& words, bool first) {
    return first ? words.front() : words.back();
}

// What DeleteEntries removed, to put back when the change cannot be
// completed.
struct RemovedEntries {
    std::u16string dictionary;
    std::vector<std::u16string> entryTexts;  // engine entries, as found
    PatchPhraseList* phraseList = nullptr;   // a removed patch phrase's list
    std::u16string phrase;
    std::u16string phraseTranslation;
    bool hadPhrase = false;
    bool decremented = false;
};

}  // namespace

std::u16string EngineSession::UpdateEntry(std::u16string_view oldEntry,
                                          std::u16string_view newEntry) {
    try {
        ApplyEntryUpdate(oldEntry, newEntry, true);
        return {};
    } catch (const HResultException& e) {
        // A count adjustment of a dictionary without a count entry.
        if (e.Result() == platform::E_INVALIDARG) return u"Error";
        ScopedMessageLanguage language(m_messageLanguage);
        return NarrowToWideAcp(e.GetMessage());
    } catch (const TessaroException& e) {
        ScopedMessageLanguage language(m_messageLanguage);
        return NarrowToWideAcp(e.GetMessage());
    } catch (...) {
        return u"Error";
    }
}

namespace {

// The patch-phrase list of a dictionary, found by its file-system-safe
// name; EntryArgumentError when the set-up has none.
PatchPhraseList& PhraseListOf(EngineHolder& holder, std::u16string_view dictionary) {
    PatchPhraseList* list = holder.FindPatchPhraseList(MakeAsciiFileName(dictionary));
    if (!list) throw EntryArgumentError();
    return *list;
}

// Completes an imported entry: part of speech, head words, and a pattern
// given as bare hexadecimal digits read as a code.
void CompleteImportedEntry(EngineSession& session, EntryDescription& entry) {
    if (entry.pos.empty()) entry.pos = kPOS_Noun;
    const std::u16string& source = session.Options().SourceLanguage();
    const std::u16string& target = session.Options().TargetLanguage();
    const bool first = (source == u"en" && target == u"it" && entry.pos == kPOS_Verb) ||
                       (source == u"fr" && (entry.pos == kPOS_Noun || entry.pos == kPOS_Verb ||
                                            entry.pos == kPOS_Adjective));
    const std::vector<std::u16string> words = SplitWide(entry.source, u' ');
    if (entry.headword.empty() && words.size() >= 2) {
        entry.headword = HeadWord(words, first);
    } else if (!entry.headword.empty() && words.size() < 2) {
        entry.headword.clear();
    }
    if (entry.translationHeadword.empty()) {
        const std::vector<std::u16string> translated = SplitWide(entry.translation, u' ');
        if (translated.size() >= 2 || (translated.size() == 1 && !entry.headword.empty())) {
            entry.translationHeadword = HeadWord(translated, first);
        }
    }
    if (entry.headword.empty() && IsHexDigits(entry.pattern)) {
        entry.pattern = FormatPatternCode(HexDigitsToInt(entry.pattern));
    }
}

// A single-word table entry given without a pattern takes the first the
// engine offers for the word (the one it derives): the engine stores no
// entry without one.
void CompletePattern(EngineSession& session, EntryDescription& entry) {
    if (!entry.headword.empty() || !entry.pattern.empty() || entry.pos.empty()) return;
    const auto patterns = session.GetAvailableMorphologies(entry.source, entry.pos, entry.gender);
    if (!patterns.empty()) entry.pattern = patterns.front();
}

// Deletes the matching entries of `dictionary` (DeleteTranslation); the
// texts deleted go to *deleted.
int DeleteMatchingEntries(EngineSession& session, std::u16string_view dictionary,
                          std::u16string_view key, std::u16string_view phrase,
                          std::u16string_view translation, std::vector<std::u16string>* deleted) {
    EngineHolder& holder = session.Holder();
    const int32_t id = holder.FindDictionaryId(dictionary);
    if (id == -1) throw EntryArgumentError();
    std::vector<std::u16string> entries;
    WideBuffer buffer(kEntryBufferSize);
    session.FindEntriesForHeadword(key, &entries, {id}, buffer);
    const std::u16string wanted = StripAsterisks(translation);
    int kept = 0;
    for (const std::u16string& entry : entries) {
        const bool phraseMatches =
            phrase.empty() || phrase == key || phrase == GetEntryField(entry, kPhraseKey);
        if (!phraseMatches) continue;
        if (StripAsterisks(GetEntryField(entry, kTranslationKey)) != wanted) {
            ++kept;
            continue;
        }
        const int result = holder.Translator()->DeleteTranslation(entry.c_str());
        if (result != 0) throw MTErrorException(result, "DeleteTranslation", session.Language());
        deleted->push_back(entry);
    }
    if (deleted->empty()) throw EntryArgumentError();
    BackupUserDictionary(session, dictionary);
    return kept;
}

// Puts back what a change removed before its add failed; a failure here
// leaves the first failure to be reported.
void RestoreRemoved(EngineSession& session, const RemovedEntries& removed) noexcept {
    try {
        if (removed.hadPhrase) {
            removed.phraseList->Set(removed.phrase, removed.phraseTranslation);
        }
        for (const std::u16string& text : removed.entryTexts) {
            session.Holder().Translator()->CreateTranslation(text.c_str());
        }
        if (!removed.entryTexts.empty()) BackupUserDictionary(session, removed.dictionary);
        if (removed.decremented) IncrementUserDictionaryCount(session, removed.dictionary);
    } catch (...) {
    }
}

}  // namespace

void EngineSession::ApplyEntryUpdate(std::u16string_view oldEntry, std::u16string_view newEntry,
                                     bool adjustCounts) {
    const EntryDescription old(oldEntry);
    EntryDescription added(newEntry);
    TrimTrailingSpace(added.source);
    old.Check();
    added.Check();
    if (!added.importing.empty()) CompleteImportedEntry(*this, added);

    const bool special = added.pos == kPOS_Special;
    if (!special && !newEntry.empty()) CompletePattern(*this, added);
    const bool changed = old.source != added.source || old.dictionary != added.dictionary;
    const bool adjust = adjustCounts && changed;

    RemovedEntries removed;
    removed.dictionary = old.dictionary;
    if (!old.source.empty()) {
        if (old.pos == kPOS_Special) {
            PatchPhraseList& list = PhraseListOf(m_holder, old.dictionary);
            list.Load();
            const auto& phrases = list.Phrases();
            for (size_t i = 0; i < phrases.size(); ++i) {
                if (phrases[i] == old.source) {
                    removed.phraseList = &list;
                    removed.phrase = old.source;
                    removed.phraseTranslation = list.Translations()[i];
                    removed.hadPhrase = true;
                    break;
                }
            }
            list.Remove(old.source);
        } else {
            const std::u16string& key = old.headword.empty() ? old.source : old.headword;
            DeleteMatchingEntries(*this, old.dictionary, key,
                                  MarkHeadwordInPhrase(old.source, old.headword), old.translation,
                                  &removed.entryTexts);
        }
        if (adjust) {
            DecrementUserDictionaryCount(*this, old.dictionary);
            removed.decremented = true;
        }
    }
    if (newEntry.empty()) return;
    try {
        if (special) {
            PhraseListOf(m_holder, added.dictionary).Set(added.source, added.translation);
        } else {
            CreateTranslation(added.dictionary, added.source, added.translation, added.pos,
                              added.pattern, added.gender, added.headword,
                              added.translationHeadword, added.semanticFeatures);
        }
    } catch (...) {
        RestoreRemoved(*this, removed);
        throw;
    }
    if (adjust) IncrementUserDictionaryCount(*this, added.dictionary);
}

int EngineSession::DeleteTranslation(std::u16string_view dictionary, std::u16string_view key,
                                     std::u16string_view phrase, std::u16string_view translation) {
    std::vector<std::u16string> deleted;
    return DeleteMatchingEntries(*this, dictionary, key, phrase, translation, &deleted);
}

void EngineSession::CreateTranslation(std::u16string_view dictionary, std::u16string_view source,
                                      std::u16string_view translation, std::u16string_view pos,
                                      std::u16string_view pattern, std::u16string_view gender,
                                      std::u16string_view headword,
                                      std::u16string_view translationHeadword,
                                      std::u16string_view semanticFeatures) {
    const int32_t id = m_holder.FindDictionaryId(dictionary);
    if (id == -1) throw EntryArgumentError();
    const bool phraseEntry = !headword.empty();
    const std::u16string phrase =
        phraseEntry ? MarkHeadwordInPhrase(source, headword) : std::u16string();
    const std::u16string translated = translationHeadword.empty()
                                          ? std::u16string(translation)
                                          : MarkHeadwordInPhrase(translation, translationHeadword);
    const std::u16string posCode = PosNameToCode(pos);
    const std::u16string genderCode = gender.empty() ? std::u16string() : GenderNameToCode(gender);
    const std::u16string domain = FormatDomainId(id);
    std::u16string morphology;
    if (phraseEntry) {
        morphology = InflectionPatternNameToCode(pos, kStandardPattern);
    } else if (!pattern.empty()) {
        morphology = InflectionPatternNameToCode(pos, pattern);
    }
    const std::u16string record = BuildEntryText({{kHeadwordKey, phraseEntry ? headword : source},
                                                  {kPhraseKey, phrase},
                                                  {kTranslationKey, translated},
                                                  {kPartOfSpeechKey, posCode},
                                                  {kGenderKey, genderCode},
                                                  {kDomainKey, domain},
                                                  {kMorphologyKey, morphology},
                                                  {kAttributeKey, semanticFeatures}});
    const int result = m_holder.Translator()->CreateTranslation(record.c_str());
    if (result != 0) throw MTErrorException(result, "CreateTranslation", m_messageLanguage);
    BackupUserDictionary(*this, dictionary);
}

}  // namespace comserver
