/*
 * Answers calls about a word made of parts by passing them on to its part slots. Attribute tests
 * pick the slot through TestedPart, attribute changes through ChangedPart, and word operations
 * through HeadPart or the last slot directly. These choices accept different kinds and selectors,
 * so one cannot stand in for another. The side counts matter only to the selector rules of the
 * first two and to the archive format; other methods go by the size of the part list. Parts have
 * to be in place before InitLiteral, which writes through the head part.
 */
#include "mt/engine/dictionary/units/translation_compound.h"

#include <new>
#include <unordered_set>
#include <vector>

#include "mt/engine/dictionary/units/translation_archive.h"

namespace MTBase {
namespace {

CAttrRef TargetRef() {
    CAttrRef ref;
    ref.side = 1;
    return ref;
}

// The text of a string value, empty for any other value.
bool StringOf(const CVarDyn& value, CStrDyn& text) {
    // On false the text is left as it was, so a caller that reuses one string must test the answer
    // before reading it.
    if (value.type != kVarDynStr) return false;
    text = value.text;
    return true;
}

// Whether `body` is an alternative of `slot`, or of a slot among the parts
// of a compound alternative, at any depth. Bodies shared along several
// paths are looked at once.
bool Reaches(const CTranslationSlot& slot, const CTranslationUnitBase* body) {
    // The walk uses its own stack instead of recursion, so deeply nested compounds do not use up
    // the call stack.
    std::vector<const CTranslationSlotRep*> pending;
    std::unordered_set<const void*> seen;
    if (slot.GetRep() != nullptr) pending.push_back(slot.GetRep());
    while (!pending.empty()) {
        const CTranslationSlotRep* rep = pending.back();
        pending.pop_back();
        // One set holds the addresses of both slot bodies and compounds; a second visit to either
        // is dropped here or below, which also makes the walk end.
        if (!seen.insert(rep).second) continue;
        for (uint32_t i = 0; i < rep->GetCount(); ++i) {
            const CTranslationUnitBase* unit = rep->alternatives.GetAt(i).GetBody();
            if (unit == body) return true;
            const auto* compound = dynamic_cast<const CTranslationCompound*>(unit);
            if (compound == nullptr || !seen.insert(compound).second) continue;
            for (uint32_t k = 0; k < compound->parts.GetSize(); ++k) {
                if (const CTranslationSlotRep* next = compound->parts.GetAt(k).GetRep()) {
                    pending.push_back(next);
                }
            }
        }
    }
    return false;
}

}  // namespace

// The copy's part list reports a failed copy through its state, not through an exception. Such a
// copy is deleted, so the caller gets either a complete compound or null.
CTranslationUnitBase* CTranslationCompound::Clone() const {
    CTranslationCompound* copy = new (std::nothrow) CTranslationCompound;
    if (copy == nullptr) return nullptr;
    copy->state = state;
    copy->kind = kind;
    copy->parts = parts;
    copy->sourceCount = sourceCount;
    copy->targetCount = targetCount;
    if (copy->parts.state != kObjectStateSound) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Everything is read into a local compound first and the chain stops at the first failed read.
// After a failure this object holds the defaults, with no parts and kind 0, and never a mixture of
// old and new fields.
bool CTranslationCompound::ReadFrom(CArchiveReader& reader) {
    CTranslationCompound read;
    uint8_t kindByte = 0;
    const bool whole = reader.ReadInt32(read.state) && reader.ReadByte(kindByte) &&
                       ArchiveReadTranslationSlotList(reader, read.parts) &&
                       reader.ReadInt32(read.sourceCount) && reader.ReadInt32(read.targetCount);
    if (!whole) read = CTranslationCompound();
    state = read.state;
    // The kind was read as a byte into its own variable, so read.kind is still the default and
    // must not be used here.
    kind = whole ? kindByte : kCompoundEmpty;
    parts.Swap(read.parts);
    sourceCount = read.sourceCount;
    targetCount = read.targetCount;
    return whole || ArchiveReadFailed(reader, *this);
}

// The order and widths have to match ReadFrom: state, kind as one byte, parts, then the two
// counts.
CArchiveWriter& CTranslationCompound::WriteTo(CArchiveWriter& writer) const {
    writer.WriteInt32(state);
    writer.WriteByte(static_cast<uint8_t>(kind));
    ArchiveWriteTranslationSlotList(writer, parts);
    writer.WriteInt32(sourceCount);
    writer.WriteInt32(targetCount);
    return writer;
}

// Takes selectors against the count of the side asked for. With kind 1 and both counts 3, selector
// 0 gives part 3, selector 2 gives part 2, and selector 5 falls back to part 1. With kind 3,
// selector 0 gives part 1 instead.
const CTranslationSlot* CTranslationCompound::TestedPart(const CAttrRef& ref) const {
    const uint32_t count = parts.GetSize();
    if (count == 0 || kind <= kCompoundEmpty || kind > kCompoundLiteral) return nullptr;
    const int32_t sideCount = ref.side == 0 ? sourceCount : ref.side == 1 ? targetCount : 0;
    const bool knownSide = ref.side == 0 || ref.side == 1;
    const int32_t n = ref.partSelector;
    int32_t number = 1;  // 1-based; the first part unless a rule below names another
    if (n == kPartLast || (n == 0 && kind != 3)) {
        // A zero count or a side other than 0 and 1 leaves the first part chosen.
        if (knownSide && sideCount != 0) number = sideCount;
    } else if (n == kPartFirst || n == 0) {
        number = 1;
    } else if (!knownSide) {
        return nullptr;
    } else if (n >= 1 && n <= sideCount) {
        number = n;
    }
    if (number < 1) return nullptr;
    const CTranslationSlot& part = parts.GetAt(static_cast<uint32_t>(number - 1));
    return &part;
}

// Stricter than TestedPart: a numbered selector is checked against sourceCount on both sides, and
// one out of range gives null instead of the first part. With sourceCount 2 and targetCount 3,
// selector 3 on the target side tests part 3 but changes nothing. Selector 0 means the last part
// here for kind 3 too.
CTranslationSlot* CTranslationCompound::ChangedPart(const CAttrRef& ref) {
    if (kind < kCompoundParts || kind > kCompoundLiteral) return nullptr;
    const int32_t n = ref.partSelector;
    int32_t number = 0;
    if (n == kPartFirst) {
        number = 1;
    } else if (n == 0 || n == kPartLast) {
        const int32_t sideCount = ref.side != 0 ? targetCount : sourceCount;
        number = sideCount != 0 ? sideCount : 1;
    } else if (n > 0 && n <= sourceCount) {
        number = n;
    }
    return number >= 1 ? parts.ElementAt(static_cast<uint32_t>(number - 1)) : nullptr;
}

// Kind 2 gets no head here, although TestedPart and ChangedPart accept it.
const CTranslationSlot* CTranslationCompound::HeadPart() const {
    if (state != kObjectStateSound || parts.GetSize() == 0) return nullptr;
    if (kind != kCompoundParts && kind != 3 && kind != kCompoundLiteral) return nullptr;
    return &parts.GetAt(parts.GetSize() - 1);
}

// The part receives the same ref, selector included, so a compound nested in the part applies that
// selector again to its own parts.
bool CTranslationCompound::IsAttr(const CAttrRef& ref, const CAttrQuery& query) const {
    const CTranslationSlot* part = TestedPart(ref);
    return part != nullptr && part->IsAttr(ref, query);
}

bool CTranslationCompound::HasAttr(const CAttrRef& ref, const CAttrQuery& query) const {
    const CTranslationSlot* part = TestedPart(ref);
    return part != nullptr && part->HasAttr(ref, query);
}

void CTranslationCompound::SetAttr(const CAttrRef& ref, const CAttrQuery& query) {
    if (CTranslationSlot* part = ChangedPart(ref)) part->SetAttr(ref, query);
}

void CTranslationCompound::ExcludeAttr(const CAttrRef& ref, const CAttrQuery& query) {
    if (CTranslationSlot* part = ChangedPart(ref)) part->ExcludeAttr(ref, query);
}

// Goes to the last part whatever the kind or state, and drops the part's own answer.
bool CTranslationCompound::SubtractAttr(const CAttrRef& ref, const CAttrQuery& query) {
    if (parts.GetSize() != 0) parts.ElementAt(parts.GetSize() - 1)->SubtractAttr(ref, query);
    return false;
}

CStrDyn CTranslationCompound::DebugText(int32_t flags) const {
    CStrDyn out("Compound(");
    for (uint32_t i = 0; i < parts.GetSize(); ++i) out.Append(parts.GetAt(i).DebugText(flags));
    out.AppendChar(')');
    return out;
}

CVarDyn CTranslationCompound::GetAttrValue(const CAttrRef& ref, int32_t index) const {
    const CTranslationSlot* head = HeadPart();
    return head != nullptr ? head->GetAttrValue(ref, index) : CVarDyn();
}

void CTranslationCompound::SetAttrValue(const CAttrRef& ref, int32_t index, const CVarDyn& value) {
    // HeadPart gives a const slot, so it serves only as the test; the slot to be written is
    // fetched again from the list.
    if (HeadPart() != nullptr) {
        parts.ElementAt(parts.GetSize() - 1)->SetAttrValue(ref, index, value);
    }
}

// The head rule decides first whether there is an answer at all, even for a selector that names
// another part. With three parts, selector 2 gives the second, while 0, the last-part selector and
// 7 give the head.
CWordInfo CTranslationCompound::GetWordInfo(const CAttrRef& ref) const {
    const CTranslationSlot* head = HeadPart();
    if (head == nullptr) return CWordInfo();
    const int32_t n = ref.partSelector;
    if (n == kPartFirst) return parts.GetAt(0).GetWordInfo(ref);
    if (n >= 1 && static_cast<uint32_t>(n) <= parts.GetSize()) {
        return parts.GetAt(static_cast<uint32_t>(n - 1)).GetWordInfo(ref);
    }
    return head->GetWordInfo(ref);
}

CStrDyn CTranslationCompound::GetCompoundText() const {
    if (state != kObjectStateSound || parts.GetSize() == 0 || kind != kCompoundParts) {
        return CStrDyn();
    }
    const CAttrRef target = TargetRef();
    CStrDyn out;
    // The head is left out, but each piece before it gets its hyphen: parts A, B and C give
    // "A-B-", and a single part gives an empty text.
    for (uint32_t i = 0; i + 1 < parts.GetSize(); ++i) {
        const CWordInfo word = parts.GetAt(i).GetWordInfo(target);
        const CWordAttrValuesRef values = word.GetAttrValues();
        CStrDyn piece;
        CStrDyn text;
        if (StringOf(values.GetValue(kAttrLeadingWords), text)) {
            piece.Append(text);
            piece.AppendChar(' ');
        }
        piece.Append(word.GetHeadword());
        if (StringOf(values.GetValue(kAttrTrailingWords), text)) {
            piece.AppendChar(' ');
            piece.Append(text);
        }
        // An empty but set word list still adds its blank, which is trimmed away here so that it
        // does not end up beside the hyphen.
        piece.TrimChar(' ');
        out.Append(piece);
        out.AppendChar('-');
    }
    return out;
}

CVarDyn CTranslationCompound::GetNamedAttr(const CAttrRef& ref, uint8_t partOfSpeech,
                                           const CStrDyn& name) const {
    if (parts.GetSize() == 0) return CVarDyn();
    return parts.GetAt(parts.GetSize() - 1).GetNamedAttr(ref, partOfSpeech, name);
}

// Each part is resolved by itself, on the target side. Only the state is checked, so parts of any
// kind are resolved.
void CTranslationCompound::ApplyDictionaryData(CLexiconServices* lexicon, bool rejoin) {
    if (state != kObjectStateSound) return;
    const CAttrRef target = TargetRef();
    for (uint32_t i = 0; i < parts.GetSize(); ++i) {
        parts.ElementAt(i)->ApplyDictionaryData(target, lexicon, rejoin);
    }
}

uint8_t CTranslationCompound::GetPartOfSpeech(const CAttrRef& ref) const {
    const CTranslationSlot* head = HeadPart();
    // Without a head the answer is 1, not 0.
    return head != nullptr ? head->GetWordInfo(ref).GetPartOfSpeech() : 1;
}

CInflectionMap CTranslationCompound::GetFeatureMap2(const CAttrRef& ref) const {
    const CTranslationSlot* head = HeadPart();
    return head != nullptr ? head->GetWordInfo(ref).GetFeatureMap2() : CInflectionMap();
}

CInflectionMap CTranslationCompound::GetFeatureMap3(const CAttrRef& ref) const {
    const CTranslationSlot* head = HeadPart();
    return head != nullptr ? head->GetWordInfo(ref).GetFeatureMap3() : CInflectionMap();
}

int32_t CTranslationCompound::AppendCompound(const CTranslationSlot& part) {
    // This must come before the part is added: a compound inside itself would send a walk through
    // the parts round in a circle.
    if (Reaches(part, this)) return 0;
    parts.Add(part);
    // The kind becomes 1 whatever it was, so adding a part to a literal ends its being one. Adding
    // a third part sets both counts to 3 and returns 3.
    kind = kCompoundParts;
    sourceCount = static_cast<int32_t>(parts.GetSize());
    targetCount = sourceCount;
    return sourceCount;
}

void CTranslationCompound::SetFeatureMaps(const CAttrRef& ref, const CInflectionMap& featureMap,
                                          const CInflectionMap& featureMap2,
                                          const CInflectionMap& featureMap3) {
    if (parts.GetSize() == 0) return;
    parts.ElementAt(parts.GetSize() - 1)->SetFeatureMaps(ref, featureMap, featureMap2, featureMap3);
}

void CTranslationCompound::InitLiteral(const CStrDyn& text) {
    // The kind has to be set before the values, because SetAttrValue asks HeadPart, which gives
    // nothing for kind 0.
    kind = kCompoundLiteral;
    const CAttrRef target = TargetRef();
    SetAttrValue(target, kAttrTargetWord, CVarDyn::ConstructStr(text));
    SetAttrValue(target, kAttrMorphologyDone, CVarDyn::ConstructInt(kValueTrue));
}

bool CTranslationCompound::AgreesWith(const CTranslationUnit& other, uint8_t posThis,
                                      uint8_t posOther) const {
    if (parts.GetSize() == 0) return false;
    // Slots are compared with slots, so the other unit is wrapped as the only alternative of a
    // temporary one.
    CTranslationSlot single;
    single.AddAlternative(other);
    return parts.GetAt(parts.GetSize() - 1).AgreesWith(single, posThis, posOther);
}

CStrDyn CTranslationCompound::DescribeAttributes(const CAttrRef& ref) const {
    // The same kinds as in HeadPart, but the state is not looked at.
    if (parts.GetSize() == 0 || (kind != kCompoundParts && kind != 3 && kind != kCompoundLiteral)) {
        return CStrDyn();
    }
    return parts.GetAt(parts.GetSize() - 1).DescribeAttributes(ref);
}

// Selectors count against the number of parts here, not the side counts, and one out of range
// gives 0 instead of another part. With two parts, selector 0 counts the second and selector 3
// gives 0.
int32_t CTranslationCompound::CountAlternatives(const CAttrRef& ref) const {
    const uint32_t count = parts.GetSize();
    const int32_t n = ref.partSelector;
    // 64 bits hold both the unsigned part count and the signed selector, so the range test below
    // compares them without wrapping.
    int64_t number = 0;
    if (n == 0 || n == kPartLast) {
        number = count;
    } else if (n == kPartFirst) {
        number = 1;
    } else if (n > 0) {
        number = n;
    }
    if (number < 1 || number > count) return 0;
    return parts.GetAt(static_cast<uint32_t>(number - 1)).CountAlternatives(ref);
}

}  // namespace MTBase
