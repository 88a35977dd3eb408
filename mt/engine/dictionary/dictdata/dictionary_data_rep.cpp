/*
 * Reads, filters and merges the lines of one body in place; whether that body may be changed is
 * settled earlier, by the handle. Single-line access clamps the index through one accessor pair,
 * while loops that stay below the count may read the array directly. A filter is a predicate on
 * line indexes, which KeepLines runs over the old array before replacing it. Merging appends line
 * handles, so both bodies then share the line bodies.
 */
#include "mt/engine/dictionary/dictdata/dictionary_data_rep.h"

#include <new>

#include "mt/engine/dictionary/attributes/name_tables.h"
#include "mt/libraries/objectstate/str_dyn_lang.h"

namespace MTBase {
namespace {

bool IsTextEqual(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

}  // namespace

CDictionaryDataRep* CDictionaryDataRep::Clone() const {
    return new (std::nothrow) CDictionaryDataRep(*this);
}

const CDictLine& CDictionaryDataRep::LineAt(uint32_t i) const {
    CheckLineIndex(i);
    return lines.GetAt(i);
}

CDictLine* CDictionaryDataRep::MutableLineAt(uint32_t i) {
    CheckLineIndex(i);
    return lines.ElementAt(i);
}

bool CDictionaryDataRep::IsLineMarked(uint32_t i) const {
    return LineAt(i).GetTranslation().GetCharAt(0) == '@';
}

bool CDictionaryDataRep::HasMarkedLine() const {
    for (uint32_t i = 0; i < GetLineCount(); ++i) {
        if (IsLineMarked(i)) return true;
    }
    return false;
}

// A phrase outranks the stored part of speech: a line stored as 1 with the phrase "b c" gives 11
// with phraseAsPhrase and 1 without.
uint8_t CDictionaryDataRep::GetLinePos(uint32_t i, bool phraseAsPhrase) const {
    if (phraseAsPhrase && LineHasPhrase(i)) return kPosPhrase;
    return LineAt(i).GetPartOfSpeech();
}

bool CDictionaryDataRep::LineHasPhrase(uint32_t i) const {
    return LineAt(i).GetPhrase().GetLength() != 0;
}

bool CDictionaryDataRep::LineHasAnyAttr(uint32_t i, const CDictAttrSet& set) const {
    // The full mask is tested first so that a line with no attributes passes too; an intersection
    // needs a shared bit.
    return set.GetBits32() == 0xFFFFFFFFu || LineAt(i).GetAttrSet().Intersects(set);
}

CStrDyn CDictionaryDataRep::GetFirstHeadwordKey() const {
    if (GetLineCount() == 0) return CStrDyn();
    CStrDynLang key(sourceLanguage, LineAt(0).GetHeadword());
    key.Fold();
    return key.ToUpper();
}

uint32_t CDictionaryDataRep::FindLineOfPos(uint8_t pos) const {
    for (uint32_t i = 0; i < GetLineCount(); ++i) {
        if (GetLinePos(i, true) == pos) return i;
    }
    return kNoLine;
}

uint32_t CDictionaryDataRep::FindFirstWordLine() const {
    for (uint32_t i = 0; i < GetLineCount(); ++i) {
        if (!LineHasPhrase(i)) return i;
    }
    return kNoLine;
}

void CDictionaryDataRep::CompactLines() {
    // A slot without a line body reads as flagged, so empty lines go as well.
    KeepLines([this](uint32_t i) { return lines.GetAt(i).GetLineFlag() == 0; });
}

bool CDictionaryDataRep::HasLineOfPos(uint8_t pos) const {
    for (uint32_t i = 0; i < GetLineCount(); ++i) {
        if (!LineHasPhrase(i) && GetLinePos(i, false) == pos) return true;
    }
    return false;
}

CStrDyn CDictionaryDataRep::GetFirstHeadword() const {
    return GetLineCount() != 0 ? LineAt(0).GetHeadword() : CStrDyn();
}

bool CDictionaryDataRep::SetLineFlag(uint32_t i, uint8_t value) {
    CDictLine* line = MutableLineAt(i);
    if (line == nullptr) return false;
    line->SetLineFlag(value);
    // A line without a body reads as flag 1, so without the IsNull test a failed write of 1 would
    // pass for a success.
    return !line->IsNull() && line->GetLineFlag() == value;
}

bool CDictionaryDataRep::RestrictToPos(uint8_t pos) {
    // The qualified call skips the overrides, so all lines count here even when a selection
    // exists.
    if (!CDictionaryDataRep::HasLineOfPos(pos)) return false;
    auto kept = [this, pos](uint32_t i) {
        const uint8_t linePos = GetLinePos(i, true);
        return lines.GetAt(i).GetLineFlag() == 0 && (linePos == kPosPhrase || linePos == pos) &&
               lines.GetAt(i).GetPartOfSpeech() != 255;
    };
    // The check above ignores flags, so the only line of `pos` may be one that `kept` rejects. The
    // lines then stay whole and the result is still true.
    bool keepsPos = false;
    for (uint32_t i = 0; i < GetLineCount(); ++i) {
        keepsPos = keepsPos || (kept(i) && GetLinePos(i, true) == pos);
    }
    if (keepsPos) KeepLines(kept);
    return true;
}

bool CDictionaryDataRep::RestrictToPosAttrs(uint8_t pos, const CDictAttrSet& set) {
    // A set without storage stands for every attribute; one with storage is
    // taken as it is, even when all its bits are clear.
    const CDictAttrSet wanted = set.IsNull() ? CDictAttrSet::ConstructFromBits(0xFFFFFFFFu) : set;
    auto qualifies = [this, pos, &wanted](uint32_t i) {
        return GetLinePos(i, true) == pos && !LineHasPhrase(i) && LineHasAnyAttr(i, wanted);
    };
    bool any = false;
    for (uint32_t i = 0; i < GetLineCount() && !any; ++i) any = qualifies(i);
    if (!any) return false;
    KeepLines(qualifies);
    return true;
}

bool CDictionaryDataRep::MergeLinesFrom(const CDictionaryDataRep& other) {
    // Fixed before the loop because `other` may be this body, where each append would push the end
    // further away.
    const uint32_t count = other.GetLineCount();
    for (uint32_t i = 0; i < count; ++i) {
        const CDictLine line = other.lines.GetAt(i);
        if (line.GetTranslation().GetCharAt(0) == '@') {
            const CStrDyn target = line.GetTranslation().Mid(1, UINT32_MAX);
            bool known = false;
            // The count is read afresh, so headwords appended earlier in this merge are known too.
            // With Haus present, a line marked "@Haus" is skipped.
            for (uint32_t k = 0; k < GetLineCount() && !known; ++k) {
                known = IsTextEqual(lines.GetAt(k).GetHeadword(), target);
            }
            if (known) continue;
        }
        if (line.GetLineFlag() != 0) continue;
        if (!lines.Add(line)) return false;
    }
    return true;
}

namespace {

// The form text of the line's first inflection form; empty without one.
CStrDyn FirstFormText(const CDictLine& line) {
    CDictLine reader = line;  // RefInflForms reads the shared list
    return reader.RefInflForms().GetAt(0).form;
}

}  // namespace

bool CDictionaryDataRep::MergeIfNew(const CDictionaryDataRep& other) {
    if (GetLineCount() == 0) return MergeLinesFrom(other);  // nothing to compare with
    const CStrDyn headword = other.GetLineHeadword(0);
    const CStrDyn form = FirstFormText(other.LineAt(0));
    for (uint32_t i = 0; i < GetLineCount(); ++i) {
        const CDictLine& line = lines.GetAt(i);
        if (IsTextEqual(line.GetHeadword(), headword) && IsTextEqual(FirstFormText(line), form)) {
            return true;
        }
    }
    return MergeLinesFrom(other);
}

void CDictionaryDataRep::ResetToWord(const CStrDyn& text) {
    lines.RemoveAll();
    lines.Add(CDictLine(text, 0, kMorphCodeFromText, CInflectionMap(), CDictAttrSet(), text,
                        CStrDyn(), CStrDyn()));
}

// Without this override a clone would be a plain body, whose RemoveLine and ClearLines do nothing.
CDictionaryDataRep* CDictionaryDataFullRep::Clone() const {
    return new (std::nothrow) CDictionaryDataFullRep(*this);
}

void CDictionaryDataFullRep::RemoveLine(uint32_t i) {
    RemoveDictLineAt(lines, i);
}

void CDictionaryDataFullRep::ResetLineEditFields(uint32_t i) {
    CDictLine* line = lines.ElementAt(i);
    if (line == nullptr) return;
    CDictLineFull fresh;
    fresh.SetInclusion('*');
    fresh.SetSecondMark('1');
    *line = fresh;
}

void RemoveDictLineAt(CArrayDyn<CDictLine>& lines, uint32_t i) {
    const uint32_t count = lines.GetSize();
    if (i >= count) return;
    for (uint32_t k = i; k + 1 < count; ++k) *lines.ElementAt(k) = lines.GetAt(k + 1);
    *lines.ElementAt(count - 1) = CDictLine();
    lines.RemoveAt(count - 1);
}

}  // namespace MTBase
