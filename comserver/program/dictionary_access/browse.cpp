// The engine session's dictionary browse: a walk from headword to headword
// through the selected dictionaries, the entries sent to the client's sink
// in batches, then the matching patch phrases.
#include <chrono>
#include <set>
#include <utility>

#include "comserver/catalogues/browsing/browse_query.h"
#include "comserver/catalogues/code_maps.h"
#include "comserver/catalogues/field_vocabulary.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/dictionary_access/accent_folding.h"
#include "comserver/program/dictionary_access/browse_entries.h"
#include "comserver/program/dictionary_access/browse_thread.h"
#include "comserver/program/dictionary_access/entry_words.h"
#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_session.h"
#include "comserver/program/entry_fields.h"
#include "comserver/program/patch_phrase_list.h"

namespace comserver {

namespace {

// The walk's result buffer, grown when a headword's entries need more.
constexpr uint32_t kBrowseBufferSize = 98304;
// A batch of collected entries goes out at this many, or when this much
// time has passed since the last batch.
constexpr size_t kBatchEntries = 100;
constexpr std::chrono::milliseconds kBatchInterval{200};

constexpr std::u16string_view kEntryElement = u"F";
constexpr std::u16string_view kWordElement = u"W";
constexpr std::u16string_view kSearchTypeExact = u"Exact";
constexpr std::u16string_view kSearchTypeStart = u"Start";
constexpr std::u16string_view kSearchTypeUndefinedWords = u"FindUndefinedWords";

// The escaping runs over the finished inner document, tags included, so the client has to unescape
// the content of F once before it can read the fields.
std::u16string BrowseEntry(const std::u16string& inner) {
    return XmlWriteElement(kEntryElement, XmlEscape(inner));
}

// Sets the engine's dictionary order back to the set-up's when the browse
// ends, however it ends.
class DomainPriorityRestorer {
  public:
    // Construct this before the order is changed, and keep the holder alive longer: only a
    // reference is stored, and the destructor reads the numbers from it at the end of the browse.
    explicit DomainPriorityRestorer(EngineHolder& holder) : m_holder(holder) {}
    ~DomainPriorityRestorer() {
        const std::vector<uint32_t>& numbers = m_holder.DictionaryNumbers();
        // With no set-up numbers or no translator there is no order to put back. The result of the
        // call below is dropped, since a destructor that may run during an exception has no way to
        // report it.
        if (numbers.empty() || !m_holder.Translator()) return;
        m_holder.Translator()->SetDomainPriority(numbers.data(), static_cast<int>(numbers.size()));
    }
    DomainPriorityRestorer(const DomainPriorityRestorer&) = delete;
    DomainPriorityRestorer& operator=(const DomainPriorityRestorer&) = delete;

  private:
    EngineHolder& m_holder;
};

}  // namespace

// The source and translation come as separate arguments because the texts in `entry` may still
// carry the head marker. The caller strips them first and hands over the cleaned text together
// with the head word that was taken out.
std::u16string DictionaryBrowseEntry(const ParsedBrowseEntry& entry, std::u16string_view source,
                                     std::u16string_view sourceHead,
                                     std::u16string_view translation,
                                     std::u16string_view translationHead,
                                     std::u16string_view sourceInflections) {
    return BrowseEntry(XmlWriteElement(kField_Source, source) +
                       XmlWriteElement(kField_Translation, translation) +
                       XmlWriteElement(kField_POS, entry.posName) +
                       XmlWriteElement(kField_Inflection_Pattern, entry.pattern) +
                       XmlWriteElement(kField_Gender, entry.gender) +
                       XmlWriteElement(kField_Headword, sourceHead) +
                       XmlWriteElement(kField_TranslationHeadword, translationHead) +
                       XmlWriteElement(kField_SemanticFeatures, entry.semanticFeatures) +
                       XmlWriteElement(kField_Dictionary, entry.dictionary) +
                       XmlWriteElement(kField_Source_Inflections, sourceInflections));
}

std::u16string PatchPhraseBrowseEntry(std::u16string_view phrase, std::u16string_view translation,
                                      std::u16string_view dictionary) {
    return BrowseEntry(
        XmlWriteElement(kField_Source, phrase) + XmlWriteElement(kField_Translation, translation) +
        XmlWriteElement(kField_POS, kPOS_Special) + XmlWriteElement(kField_POS, kPOS_Special) +
        XmlWriteElement(kField_Dictionary, dictionary));
}

std::u16string UndefinedWordBrowseEntry(std::u16string_view word) {
    return BrowseEntry(XmlWriteElement(kField_Source, word));
}

// Resolves the dictionary names to engine ids, makes them the engine's order for the length of the
// browse, then runs one walk for each search text, followed by the patch phrases that match. A
// sink failure or an engine error leaves by exception, and the restorer puts the order back on
// that way too.
void EngineSession::Browse(std::u16string_view searchOptions, BrowseSinkRef& sink) {
    BrowseQuery query;
    query.ParseXml(searchOptions);
    const bool phrases = query.MatchesPos(kPOS_Special);

    std::vector<int32_t> ids;
    std::vector<std::pair<PatchPhraseList*, std::u16string>> phraseSources;
    auto select = [&](std::u16string_view name) {
        const int32_t id = m_holder.FindDictionaryId(name);
        // An unknown name is passed over, so a browse still runs on the names that are known; it
        // fails below when none of them is.
        if (id != -1) ids.push_back(id);
    };
    for (std::u16string_view name : query.Dictionaries) {
        select(name);
        // The general dictionary also brings in the system user dictionaries. Phrase lists are
        // looked up for the other names only, and just when the query's part of speech admits
        // "Special".
        if (name == kGeneralDictionaryDisplayName) {
            std::vector<std::u16string> names;
            std::vector<std::u16string> files;
            m_holder.AddSystemUserDictionaries(m_options, &names, &files);
            for (const std::u16string& systemName : names) select(systemName);
        } else if (phrases) {
            if (PatchPhraseList* list = m_holder.FindPatchPhraseList(MakeAsciiFileName(name))) {
                phraseSources.emplace_back(list, std::u16string(name));
            }
        }
    }
    if (ids.empty()) throw MTErrorException(9, "SetDomainPriority", m_messageLanguage);

    // Stands before the change, so that the throw on a failed SetDomainPriority below restores the
    // order as well. The throw above comes earlier and has nothing to undo.
    DomainPriorityRestorer restorer(m_holder);
    const std::vector<uint32_t> priority(ids.begin(), ids.end());
    const int result = m_holder.Translator()->SetDomainPriority(priority.data(),
                                                                static_cast<int>(priority.size()));
    if (result != 0) throw MTErrorException(result, "SetDomainPriority", m_messageLanguage);

    std::vector<std::u16string> texts;
    // The text holds one W element per word, so "<W>car</W><W>zzz</W>" becomes two searches, each
    // an exact one. The type is rewritten before the matcher is made, and the flag keeps the fact
    // that only a known-or-not answer is wanted.
    if (query.SearchType == kSearchTypeUndefinedWords) {
        texts = XmlGetAllElements(query.Text, kWordElement);
        query.SearchType = kSearchTypeExact;
        query.findUndefinedWords = true;
    } else {
        texts.push_back(query.Text);
    }
    const BrowseEntryMatcher matcher = query.Matcher();
    for (const std::u16string& text : texts) {
        BrowseText(query, ids, text, sink);
        for (auto& [list, name] : phraseSources) {
            list->Load();
            const auto& phraseTexts = list->Phrases();
            const auto& translations = list->Translations();
            // Phrases and translations are parallel lists; stopping at the shorter one keeps both
            // indexes in range.
            for (size_t i = 0; i < phraseTexts.size() && i < translations.size(); ++i) {
                if (matcher.MatchesEntry(phraseTexts[i], translations[i], kPOS_Special)) {
                    sink.AddEntry(PatchPhraseBrowseEntry(phraseTexts[i], translations[i], name));
                }
            }
        }
        sink.Flush();
    }
}

// Each pass looks up the current headword, then asks the engine for the one that follows. Exact
// stops after the first lookup, Start at the first headword past the text, and other types when
// the engine offers no new headword. Whatever was collected by then is sent after the loop.
void EngineSession::BrowseText(const BrowseQuery& query, const std::vector<int32_t>& ids,
                               std::u16string_view searchText, BrowseSinkRef& sink) {
    using Clock = std::chrono::steady_clock;
    const bool exact = query.SearchType == kSearchTypeExact;
    const bool start = query.SearchType == kSearchTypeStart;
    BrowseWalk walk{std::u16string(searchText)};
    std::u16string headword(searchText);
    // An engine that offers a headword walked already would lead the walk
    // round in a circle: it ends there.
    std::set<std::u16string> walked{headword};
    std::vector<std::u16string> collected;
    WideBuffer buffer(kBrowseBufferSize);
    Clock::time_point sent = Clock::now();
    for (;;) {
        // An empty search text has no entries of its own; it only serves as the point from which
        // the engine gives its first headword.
        if (!headword.empty()) FindEntriesForHeadword(headword, &collected, ids, buffer);
        if (exact) break;

        const std::u16string request = BuildEntryText({{kWordKey, headword}});
        // The length goes in as the capacity and comes back as the engine's count. It is read anew
        // on each pass because the lookup above may have grown the buffer.
        uint32_t length = buffer.Capacity();
        if (m_holder.Translator()->GetEntryDetails(request.c_str(), buffer.Data(), &length) != 0) {
            break;
        }
        // The minimum keeps the read inside the buffer if the engine reports a length beyond it.
        const auto items = ReadEntryList(buffer.Data(), std::min(length, buffer.Capacity()));
        std::u16string next =
            items.empty() ? std::u16string() : GetEntryField(items[0], kHeadwordKey);
        if (next.empty() || !walked.insert(next).second) break;
        headword = std::move(next);
        // With the text "car", "card" compares as 0 and stays, while "cat" gives -1 since r sorts
        // before t, and the walk ends. A headword that sorts before the text gives 1 and is walked
        // through.
        if (start && CompareFoldedPrefix(searchText, headword) < 0) break;

        // The check comes after a whole headword's entries, so a batch can pass the limit: 99
        // collected and a headword with two entries make 101. The time limit is tested only here,
        // between headwords, and not while nothing is collected.
        if (!collected.empty() &&
            (collected.size() >= kBatchEntries || Clock::now() - sent > kBatchInterval)) {
            SendBrowseEntries(collected, query, walk, sink);
            collected.clear();
            sent = Clock::now();
        }
    }
    if (!collected.empty()) SendBrowseEntries(collected, query, walk, sink);
}

// Parses, filters and sends one batch. `walk` is shared by the batches of one search text, so an
// undefined-words answer given in one batch silences the later ones.
void EngineSession::SendBrowseEntries(const std::vector<std::u16string>& entries,
                                      const BrowseQuery& query, BrowseWalk& walk,
                                      BrowseSinkRef& sink) {
    const bool oneDictionary = query.Dictionaries.size() == 1;
    for (const std::u16string& text : entries) {
        if (walk.answered) break;
        ParsedBrowseEntry entry;
        ParseBrowseEntry(text, query.findUndefinedWords, !oneDictionary, &entry);
        // With a single dictionary its name comes from the query, which is why the parser is told
        // not to look it up by domain number.
        if (oneDictionary) entry.dictionary = query.Dictionaries[0];
        if (!query.MatchesPos(entry.posName)) continue;
        std::u16string sourceHead;
        const std::u16string source = StripHeadMarker(entry.source, &sourceHead);
        if (query.findUndefinedWords) {
            // Only an entry with a source text proves the word known. The answer then carries the
            // searched word itself, not the entry's source.
            if (source.empty()) continue;
            sink.AddEntry(UndefinedWordBrowseEntry(walk.searched));
            walk.answered = true;
            break;
        }
        std::u16string translationHead;
        const std::u16string translation = StripHeadMarker(entry.translation, &translationHead);
        sink.AddEntry(DictionaryBrowseEntry(
            entry, source, sourceHead, translation, translationHead,
            SourceInflectionsText(source, entry.posName, entry.pattern, sourceHead)));
    }
    // The walk's batch reaches the client now, not with the next one.
    sink.Flush();
}

void EngineSession::ParseBrowseEntry(std::u16string_view text, bool undefinedWords,
                                     bool wantDictionary, ParsedBrowseEntry* entry) {
    entry->source = GetEntryField(text, kPhraseKey);
    if (entry->source.empty()) entry->source = GetEntryField(text, kHeadwordKey);
    entry->translation = GetEntryField(text, kTranslationKey);
    entry->posCode = GetEntryField(text, kPartOfSpeechKey);
    // The name has to be found before the pattern, because an inflection pattern code is
    // translated for a given part of speech.
    entry->posName = PosCodeToName(entry->posCode);
    if (!undefinedWords) {
        entry->patternCode = GetEntryField(text, kMorphologyKey);
        entry->pattern = InflectionPatternCodeToName(entry->posName, entry->patternCode);
        entry->semanticFeatures = GetEntryField(text, kAttributeKey);
        // For a source other than English the gender moves out of the features into its own field:
        // "+Feminine+Count" gives the gender Feminine and leaves "+Count". An English source keeps
        // the features whole.
        if (m_options.SourceLanguage() != u"en") {
            entry->gender = GenderCodeToName(entry->semanticFeatures);
            if (!entry->gender.empty()) {
                const std::u16string word = u"+" + GenderAttributeWord(entry->gender);
                const size_t at = entry->semanticFeatures.find(word);
                if (at != std::u16string::npos) entry->semanticFeatures.erase(at, word.size());
            }
        }
    }
    if (wantDictionary) {
        const auto& names = m_holder.NamesByNumber();
        const auto found = names.find(GetEntryDomainId(text));
        // A domain number without a name leaves the dictionary field empty; the entry is still
        // sent.
        if (found != names.end()) entry->dictionary = found->second;
    }
}

}  // namespace comserver
