// The translation slots of the lexicon's work area: the alternatives of a
// looked-up word, one compound alternative (or one slot per part) for a
// word analysed in parts, and token cursors for its phrase lines.
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/lexicon/word_text.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kPhrase = 11;
constexpr uint8_t kNote = 21;
constexpr int32_t kAttrUnknownWord = 60;
constexpr int32_t kAttrIsFromCompound = 64;
constexpr int32_t kAttrBeginCompound = 70;
constexpr int32_t kAttrEndCompound = 71;

void SetTrue(CTranslationSlot& slot, int32_t attribute) {
    slot.SetAttrValue(CAttrRef(), attribute, CVarDyn::ConstructInt(kValueTrue));
}

// The analysis range of the work area, checked against its lines.
struct LineRange {
    uint32_t first;
    uint32_t end;
};

LineRange RangeOf(const CLexiconData& data, uint32_t a) {
    const CDictAnalysis record = data.GetAnalysis(a);
    const uint32_t count = data.GetLineCount();
    const uint32_t first =
        record.values[4] < 0 ? 0 : std::min(static_cast<uint32_t>(record.values[4]), count);
    const uint32_t n = record.values[5] < 0 ? 0 : static_cast<uint32_t>(record.values[5]);
    return {first, std::min(count, first + std::min(n, count))};
}

}  // namespace

namespace {

// Builds slots from one work area for one lexicon.
class CSlotBuilder {
  public:
    CSlotBuilder(CLexiconData& data, CWordLookupCache& cache, int32_t language,
                 int32_t otherLanguage, CTokenCursorList* cursors)
        : data_(data),
          cache_(cache),
          language_(language),
          otherLanguage_(otherLanguage),
          cursors_(cursors) {
        wordText_ = data.GetLineRef(0).GetWord();
    }

    bool IsUsable(uint32_t i) const {
        return i < data_.GetLineCount() && !data_.LineHasPhrase(i) && data_.GetLineFlag(i) == 0;
    }

    // The alternative of line i when it is usable and has a translation.
    bool AddLineAlternative(CTranslationSlot& slot, uint32_t i) {
        return IsUsable(i) && AddTranslatedLine(slot, i);
    }

    // The alternative of a usable line i when it has a translation.
    bool AddTranslatedLine(CTranslationSlot& slot, uint32_t i) {
        if (data_.GetLexiconLineTranslation(i).GetLength() == 0) return false;
        slot.AddAlternative(MakePair(i, wordText_));
        return true;
    }

    // A phrase line (mark clear, not a phrase as its plain part of speech)
    // becomes a cursor when cursors are collected; true when it was a
    // phrase line. A verb's phrase ("look after") is one too.
    bool HandlePhraseLine(uint32_t i) {
        if (!data_.LineHasPhrase(i)) return false;
        const uint8_t plainPos = data_.GetLinePos(i, false);
        if (data_.GetLineFlag(i) != 0 || plainPos == kPhrase || cursors_ == nullptr) {
            return true;
        }
        CDictLine& line = data_.GetLineRef(i);
        CTranslationSlot phraseSlot;
        CTokenCursor cursor;
        CStrDyn pattern = StrDynConcat(line.GetPhrase(), ':');
        pattern.Append(line.GetTranslation());
        // A verb's cursor keeps the verb's part of speech, so that any form
        // of the verb opens the phrase ("looks after").
        cursor.Init(language_, line.GetHeadword(),
                    plainPos == kVerb ? kVerb : data_.GetLinePos(i, true), line.GetMorphCode(),
                    pattern, phraseSlot);
        CStrDyn text;
        for (uint32_t k = 1; k <= cursor.GetTokenCount(); ++k) {
            if (!cursor.NextTokenInRange()) {
                text = CStrDyn();
                break;
            }
            text.AppendChar(' ');
            text.Append(cursor.GetToken());
        }
        text.TrimChar(' ');
        if (text.GetLength() == 0) text = line.GetPhrase();
        line.RefHeadword() = text;
        phraseSlot.AddAlternative(MakePair(i, text));
        cursor.SetSlot(phraseSlot);
        cursors_->MakeUnique();
        cursors_->Add(cursor);
        return true;
    }

    // The alternatives of every line without analyses; the unknown word of
    // the lookup key when none was made.
    void BuildPlain(CTranslationSlot& out) {
        out.Release();
        bool added = false;
        const uint32_t count = data_.GetLineCount();
        for (uint32_t i = 0; i < count; ++i) {
            if (data_.GetLineFlag(i) != 0) continue;
            // A phrase line counts as a phrase, never as a note.
            if (data_.LineHasPhrase(i)) {
                HandlePhraseLine(i);
                continue;
            }
            if (data_.GetLinePos(i, false) == kNote) continue;
            added |= AddTranslatedLine(out, i);
        }
        if (!added) {
            const CStrDyn key = data_.GetLookupKey();
            out.InitFromText(key, kNoun, 0, key, language_, otherLanguage_);
        }
    }

  private:
    // A new pair of the words of line i; words made from the same line
    // before are taken from the lookup cache.
    CTranslationUnit MakePair(uint32_t i, const CStrDyn& text) const {
        const CDictLine& line = data_.GetLineRef(i);
        CWordInfo source;
        CWordInfo target;
        if (!cache_.FindLineWords(line, source, target)) {
            source.SetFromDictLine(text, line, true, language_);
            target.SetFromDictLine(text, line, false, otherLanguage_);
            cache_.InsertLineWords(line, source, target);
        }
        return CTranslationUnit(source, target);
    }

    CLexiconData& data_;
    CWordLookupCache& cache_;
    int32_t language_;
    int32_t otherLanguage_;
    CTokenCursorList* cursors_;
    CStrDyn wordText_;
};

}  // namespace

bool CLexiconRep::UsesSlotList() const {
    return physical_ != nullptr && physical_->GetPairFeatureFlag(language_, otherLanguage_) != 0;
}

CTranslationSlot& CLexiconRep::BuildTranslationSlot(CTranslationSlot& out,
                                                    CTokenCursorList* phraseCursors) {
    CSlotBuilder builder(data_, lookupCache_, language_, otherLanguage_, phraseCursors);
    out.Release();
    if (!data_.HasAnalyses()) {
        builder.BuildPlain(out);
        return out;
    }
    CTranslationUnit compound;
    for (uint32_t a = 0; a < data_.GetAnalysisCount(); ++a) {
        CTranslationSlot part;
        const LineRange range = RangeOf(data_, a);
        for (uint32_t i = range.first; i < range.end; ++i) builder.AddLineAlternative(part, i);
        compound.AppendCompound(part);
    }
    out.AddAlternative(compound);
    return out;
}

CArrayDyn<CTranslationSlot>& CLexiconRep::BuildTranslationSlots(CArrayDyn<CTranslationSlot>& out,
                                                                const CStrDyn& word, bool,
                                                                CTokenCursorList* phraseCursors) {
    CSlotBuilder builder(data_, lookupCache_, language_, otherLanguage_, phraseCursors);
    out.RemoveAll();
    if (!data_.HasAnalyses()) {
        CTranslationSlot slot;
        builder.BuildPlain(slot);
        out.Add(slot);
        return out;
    }
    const uint32_t analyses = data_.GetAnalysisCount();
    const bool german = language_ == kGerman;

    // The head part's part of speech: its first usable line's; a German
    // word written with a capital takes the noun, a lower-case one another
    // reading than the noun when the head part offers one.
    uint8_t head = 0;
    bool haveHead = false;
    uint8_t other = 0;
    bool haveOther = false;
    const LineRange last = RangeOf(data_, analyses - 1);
    for (uint32_t i = last.first; i < last.end; ++i) {
        if (!builder.IsUsable(i)) continue;
        const uint8_t pos = data_.GetLinePos(i, false);
        if (!haveHead) {
            head = pos;
            haveHead = true;
        } else if (!haveOther && pos != head) {
            other = pos;
            haveOther = true;
        }
    }
    if (haveOther && german) {
        if (IsCapitalLetter(word.GetCharAt(0))) {
            head = kNoun;
        } else if (head == kNoun) {
            head = other;
        }
    }
    const bool oneSlot = german && head != kNoun;

    CTranslationUnit compound;
    for (uint32_t a = 0; a < analyses; ++a) {
        CTranslationSlot part;
        const LineRange range = RangeOf(data_, a);
        if (range.first < range.end && data_.GetLinePos(range.first, false) == 0) {
            const CStrDyn text = data_.GetLineTranslation(range.first);
            part.InitFromText(text, kNoun, 0, text, language_, otherLanguage_);
            SetTrue(part, kAttrUnknownWord);
        } else {
            for (uint32_t i = range.first; i < range.end; ++i) {
                if (!builder.HandlePhraseLine(i)) builder.AddLineAlternative(part, i);
            }
        }
        if (oneSlot) {
            compound.AppendCompound(part);
            continue;
        }
        SetTrue(part, kAttrIsFromCompound);
        if (a == 0) SetTrue(part, kAttrBeginCompound);
        if (a + 1 == analyses) SetTrue(part, kAttrEndCompound);
        out.Add(part);
    }
    if (oneSlot) {
        CTranslationSlot slot;
        slot.AddAlternative(compound);
        out.Add(slot);
    }
    return out;
}

}  // namespace MTBase
