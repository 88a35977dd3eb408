/*
 * Holds a source and a target word and passes most calls straight to one of them, chosen by the
 * side in the reference. The real work is in ApplyDictionaryData, which splits the target's
 * headword into leading words, head and trailing words, looks up the head and fills the target
 * from the dictionary line that fits the source's part of speech. It reads the source word but
 * changes only the target. InitFromText or ReadFrom supplies the words it starts from, and
 * SetHeadword replaces the target text and runs it again.
 */
#include "mt/engine/dictionary/units/translation_pair.h"

#include <new>
#include <vector>

#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/engine/dictionary/language/reflexive.h"
#include "mt/engine/dictionary/wordinfo/word_info_archive.h"

namespace MTBase {
namespace {

constexpr uint8_t kVerb = 3;
// Stands in as the language when there is no lexicon to ask.
constexpr int32_t kNoLexiconLanguage = 999;

bool IsTextEqual(const CStrDyn& a, const char* b) {
    return a.CompareText(b, kStrDynExact) == kStrDynEqual;
}

// Takes its argument by value, so the caller's text keeps its blanks.
CStrDyn Trimmed(CStrDyn text) {
    text.TrimChar(' ');
    return text;
}

// The blank-separated words of a text, each trimmed; empty pieces skipped.
std::vector<CStrDyn> SplitWords(const CStrDyn& text) {
    std::vector<CStrDyn> words;
    const uint32_t n = text.GetLength();
    uint32_t start = 0;
    // The loop runs one step past the last character so that the end of the text closes the final
    // word, as a blank would. "a  b" gives "a" and "b".
    for (uint32_t i = 0; i <= n; ++i) {
        if (i == n || text.GetCharAt(i) == ' ') {
            if (i > start) words.push_back(text.Mid(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

// The range is half open: `to` is not included, and equal bounds give an empty text.
CStrDyn JoinWords(const std::vector<CStrDyn>& words, size_t from, size_t to) {
    CStrDyn out;
    for (size_t i = from; i < to; ++i) {
        if (i > from) out.AppendChar(' ');
        out.Append(words[i]);
    }
    return out;
}

bool EndsWithStar(const CStrDyn& word) {
    return word.GetLength() != 0 && word.CharFromEnd(0) == '*';
}

bool Lookup(CLexiconServices* lexicon, const CStrDyn& word, CLexiconData& data, bool notHeadword) {
    // A missing lexicon counts as a word not found, so callers need no null test of their own.
    return lexicon != nullptr && lexicon->LookupInto(word, data, notHeadword);
}

// Some line of the data has the part of speech.
bool HasLineOfPos(const CLexiconData& data, uint8_t pos) {
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        if (data.GetLinePos(i, false) == pos) return true;
    }
    return false;
}

}  // namespace

CTranslationUnitBase* CTranslationPair::Clone() const {
    CTranslationPair* copy = new (std::nothrow) CTranslationPair;
    if (copy == nullptr) return nullptr;
    copy->state = state;
    copy->source = source;
    copy->target = target;
    return copy;
}

// Reads into a local pair first, so a failed read leaves default words here and not one new and
// one old.
bool CTranslationPair::ReadFrom(CArchiveReader& reader) {
    CTranslationPair read;
    const bool whole = reader.ReadInt32(read.state) && ArchiveReadWordInfo(reader, read.source) &&
                       ArchiveReadWordInfo(reader, read.target);
    if (!whole) read = CTranslationPair();
    state = read.state;
    source = read.source;
    target = read.target;
    return whole || ArchiveReadFailed(reader, *this);
}

// The order has to match ReadFrom: state, source, target.
CArchiveWriter& CTranslationPair::WriteTo(CArchiveWriter& writer) const {
    writer.WriteInt32(state);
    ArchiveWriteWordInfo(writer, source);
    return ArchiveWriteWordInfo(writer, target);
}

bool CTranslationPair::IsAttr(const CAttrRef& ref, const CAttrQuery& query) const {
    return Side(ref).TestAttr(query);
}

bool CTranslationPair::HasAttr(const CAttrRef& ref, const CAttrQuery& query) const {
    // With one word on each side there are no parts to tell apart, so both tests are the same.
    return IsAttr(ref, query);
}

bool CTranslationPair::SubtractAttr(const CAttrRef& ref, const CAttrQuery& query) {
    return Side(ref).ApplyAttr(query);
}

CStrDyn CTranslationPair::DebugText(int32_t flags) const {
    CStrDyn out("(");
    const auto appendWord = [&](const CWordInfo& word) {
        // Only the low byte counts: flags of 0x100 print no part of speech.
        if ((flags & 0xff) != 0) {
            out.Append(CStrDyn::ConstructFromULong(word.GetPartOfSpeech(), 2));
            out.Append(" : ");
        }
        out.Append(word.GetWordText(0));
    };
    appendWord(source);
    out.Append(", ");
    appendWord(target);
    out.AppendChar(')');
    return out;
}

CVarDyn CTranslationPair::GetAttrValue(const CAttrRef& ref, int32_t index) const {
    return Side(ref).GetAttrValues().GetValue(static_cast<uint32_t>(index));
}

void CTranslationPair::GetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                                     std::span<CVarDyn> out) const {
    // Only the start of `out` is passed on, so the caller must make it at least as long as
    // `indexes`.
    Side(ref).GetAttrValues().GetValues(indexes, out.data());
}

void CTranslationPair::SetAttrValue(const CAttrRef& ref, int32_t index, const CVarDyn& value) {
    Side(ref).RefAttrValues().SetValue(static_cast<uint32_t>(index), value);
}

void CTranslationPair::SetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                                     std::span<const CVarDyn> values) {
    Side(ref).RefAttrValues().SetValues(indexes, values);
}

CWordInfo CTranslationPair::GetWordInfo(const CAttrRef& ref) const {
    return Side(ref);
}

CVarDyn CTranslationPair::GetNamedAttr(const CAttrRef& ref, uint8_t, const CStrDyn& name) const {
    return Side(ref).GetAttrNames().GetValue(name);
}

void CTranslationPair::InitFromText(const CStrDyn& sourceText, uint8_t partOfSpeech, int32_t flag,
                                    const CStrDyn& targetText, int32_t sourceLanguage,
                                    int32_t targetLanguage) {
    source.InitFromText(sourceText, partOfSpeech, flag, sourceLanguage);
    // Without a target text, the source text serves as its own translation, under the target
    // language.
    target.InitFromText(targetText.GetLength() != 0 ? targetText : sourceText, partOfSpeech, flag,
                        targetLanguage);
}

uint8_t CTranslationPair::GetPartOfSpeech(const CAttrRef& ref) const {
    return Side(ref).GetPartOfSpeech();
}

CInflectionMap CTranslationPair::GetFeatureMap2(const CAttrRef& ref) const {
    return Side(ref).GetFeatureMap2();
}

CInflectionMap CTranslationPair::GetFeatureMap3(const CAttrRef& ref) const {
    return Side(ref).GetFeatureMap3();
}

void CTranslationPair::SwapSides() {
    const CWordInfo old = source;
    source = target;
    target = old;
}

// The reference is ignored: the target is always the side that changes. Both word lists are
// emptied before the lookup, because a failed lookup keeps lists that are already texts, and the
// old words would then surround the new headword.
void CTranslationPair::SetHeadword(const CAttrRef&, const CStrDyn& text,
                                   CLexiconServices* lexicon) {
    target.RefHeadword() = text;
    target.RefAttrValues().SetValue(kAttrTrailingWords, CVarDyn::ConstructStr(CStrDyn()));
    target.RefAttrValues().SetValue(kAttrLeadingWords, CVarDyn::ConstructStr(CStrDyn()));
    ApplyDictionaryData(lexicon, false);
}

void CTranslationPair::SetFeatureMaps(const CAttrRef& ref, const CInflectionMap& featureMap,
                                      const CInflectionMap& featureMap2,
                                      const CInflectionMap& featureMap3) {
    // SideOne takes any side but 1 as the source, whereas Side takes any side but 0 as the target.
    // The two differ for other side values.
    CWordInfo& word = SideOne(ref);
    word.RefFeatureMap() = featureMap;
    word.RefFeatureMap2() = featureMap2;
    word.RefFeatureMap3() = featureMap3;
}

void CTranslationPair::CollectHeadword(const CAttrRef& ref, CStrList& list) const {
    SideOne(ref).CollectHeadword(list);
}

CStrDyn CTranslationPair::DescribeAttributes(const CAttrRef& ref) const {
    return SideOne(ref).DescribeAttributes();
}

// On success the target gets the line, the word lists and its full word text. On failure the
// method returns early and the target's word text and headword stay as they were.
void CTranslationPair::ApplyDictionaryData(CLexiconServices* lexicon, bool rejoin) {
    const int32_t language = lexicon != nullptr ? lexicon->GetLanguage() : kNoLexiconLanguage;
    const uint8_t sourcePos = source.GetPartOfSpeech();
    const bool nonHead = source.GetAttrNames().Contains("NonHeadwordInTrans");
    // The languages are given target first, since the translation is the word being looked up.
    CLexiconData data(target.GetLanguage(), source.GetLanguage());

    // The translation, with the words that follow the head when rejoining.
    CStrDyn text = target.GetHeadword();
    if (rejoin) {
        const CStrDyn trailing = target.GetAttrValues().GetValue(kAttrTrailingWords).ToStrDyn();
        // A list reading "0" counts as having no words. Otherwise headword "look" with trailing
        // "after" becomes "look after".
        if (trailing.GetLength() != 0 && !IsTextEqual(trailing, "0")) {
            text = StrDynConcat(StrDynConcat(text, ' '), trailing);
        }
    }
    // Taken before trimming and before any star is removed; it becomes the target's word text at
    // the end.
    CStrDyn original = text;
    text.TrimChar(' ');
    CStrDyn head = text;
    CStrDyn leading;

    // A reflexive pronoun in front of a verb stays with the head.
    uint32_t offset = 0;
    if (sourcePos == kVerb) {
        const CStrDyn before = text;
        // The call may rewrite the text; the offset it returns is where the search for the blank
        // after the head starts, so a blank inside the skipped prefix does not end the head.
        offset = static_cast<uint32_t>(SkipReflexivePrefix(language, text));
        if (!text.Equals(before)) {
            head = text;
            original = text;
        }
    }

    uint32_t blank = 0;
    // One word, or a prefix and one word: all of it is the head and no trailing words remain. A
    // star before a hyphen is dropped, so "porte*-avions" is looked up as "porte-avions"; a star
    // at the very end stays for the test further down.
    if (!text.FindChar(' ', blank, kStrDynExact, offset) || blank >= text.GetLength()) {
        head = text;
        head.ReplaceAll("*-", "-", kStrDynExact, 0);
        text = CStrDyn();
    } else {
        bool starredHead = false;
        if (text.ContainsChar('*')) {
            // The head is the starred word that no later starred word
            // follows, or an earlier starred word found with a line of the
            // source's part of speech; the walk stops at the last word.
            const std::vector<CStrDyn> words = SplitWords(text);
            // For "to* give* up", "to*" has a starred word after it and wins only if "to" is found
            // with the source's part of speech. Otherwise "give*" is the head, "to*" the leading
            // words, star included, and "up" the trailing words.
            size_t k = 0;
            for (; k + 1 < words.size(); ++k) {
                if (!EndsWithStar(words[k])) continue;
                bool laterStar = false;
                for (size_t j = k + 1; j < words.size(); ++j) {
                    laterStar = laterStar || words[j].ContainsChar('*');
                }
                if (!laterStar) break;
                CStrDyn bare = words[k];
                bare.DropRight(1);
                CLexiconData probe(target.GetLanguage(), source.GetLanguage());
                if (Lookup(lexicon, bare, probe, nonHead) && HasLineOfPos(probe, sourcePos)) break;
            }
            // The walk can also end on the last word without having tested it, so the star is
            // checked here. A star that ends no word, as in "a*b c", leaves the choice to the
            // first-word rule below.
            if (k < words.size() && EndsWithStar(words[k])) {
                starredHead = true;
                leading = Trimmed(JoinWords(words, 0, k));
                head = words[k];
                text = JoinWords(words, k + 1, words.size());
            }
        }
        if (!starredHead) {
            text.FindChar(' ', blank, kStrDynExact, offset);
            // The position found is relative to the offset. In "se laver vite" with offset 3 the
            // blank is found at 5, which becomes 8, so the head is "se laver" and the rest "vite".
            blank += offset;
            head = text.Mid(0, blank);
            text = text.Mid(blank + 1, text.GetLength());
            leading = CStrDyn();
        }
    }

    const bool headStarred = EndsWithStar(head);
    // The star is only a mark and must be gone before the lookup.
    if (headStarred) head.DropRight(1);

    bool found = Lookup(lexicon, head, data, nonHead);
    bool reflexive = false;
    // The marker is stripped only after the full form has failed, so a verb listed with its marker
    // keeps its own entry. The second lookup does not pass on the non-headword setting.
    if (!found && sourcePos == kVerb && StripReflexiveMarker(language, head)) {
        reflexive = true;
        found = Lookup(lexicon, head, data, false);
    }
    if (!found) {
        // A translation the target dictionaries lack keeps all its words in
        // the headword and the word lists it had; a list never set becomes
        // empty text, so that no rule reads a number where it wants words.
        for (const int32_t list : {kAttrTrailingWords, kAttrLeadingWords}) {
            if (target.GetAttrValues().GetValue(list).type != kVarDynStr) {
                target.RefAttrValues().SetValue(list, CVarDyn::ConstructStr(CStrDyn()));
            }
        }
        // The head checked here may already have lost its star and its reflexive marker. The part
        // of speech is the target's own, not the source's.
        target.RefMorphCode() =
            lexicon != nullptr ? lexicon->CheckWordAttribute(head, target.GetPartOfSpeech(), 0) : 0;
        return;
    }

    uint8_t pos = sourcePos;
    CAttrQuery hasLabel;
    hasLabel.code = kAttrQueryAttrName;
    hasLabel.partOfSpeech = sourcePos;
    hasLabel.value = CVarDyn::ConstructStr("TPofS");
    // A "TPofS" name on the source overrides its part of speech for choosing the line. The text is
    // tried as a label, then as a name; when both give 0, the source's part of speech stays.
    if (source.TestAttr(hasLabel)) {
        const CStrDyn label = source.GetAttrNames().GetValue("TPofS").ToStrDyn();
        uint8_t named = FindPartOfSpeechByLabel(label);
        if (named == 0) named = FindPartOfSpeechByName(label);
        if (named != 0) pos = named;
    }

    const auto takeLine = [&](const CWordInfoVirtual& line) {
        target.SetFromDictLine(data.GetLookupKey(), line, true, language);
        CWordAttrValuesRef& values = target.RefAttrValues();
        // Written after the line is taken over, so that the words split from this translation
        // stand whatever the line puts in these values.
        values.SetValue(kAttrTrailingWords, CVarDyn::ConstructStr(text));
        values.SetValue(kAttrLeadingWords, CVarDyn::ConstructStr(leading));
        if (headStarred) values.SetValue(kAttrModal2, CVarDyn::ConstructInt(1));
    };
    // A line that matches the source's headword as well as the part of speech comes first. Failing
    // that, the first line with the part of speech is used; if there is none, no line is taken,
    // but the steps after the loop still run.
    if (data.SelectLineByPosHeadword(source.GetHeadword(), pos)) {
        takeLine(data.GetSelectedLine());
    } else {
        if (reflexive && pos == kVerb) {
            // The restriction has to come before the loop, which then sees only what it leaves.
            data.RestrictToPosAttrs(kVerb, CDictAttrSet::ConstructFromBits(0x80));
        }
        for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
            if (data.GetLinePos(i, true) == pos) {
                takeLine(data.GetLineRef(i));
                break;
            }
        }
    }
    // This tests the part of speech chosen above, so a "TPofS" name can make the value be set for
    // a source that is no verb; it is then false, as the marker is stripped only for verb sources.
    if (pos == kVerb) {
        target.RefAttrValues().SetValue(
            kAttrVerbReflexive, CVarDyn::ConstructInt(reflexive ? kValueTrue : kValueFalse));
    }
    // Comes last so that the word text is the full translation, such as "give* up", and not just
    // the head that was looked up.
    target.RefWord() = original;
}

}  // namespace MTBase
