/*
 * Puts a copy-on-write handle in front of translation bodies. A read goes to the current body
 * through GetBody and answers a default when there is none. A change usually goes through
 * UniqueBody first, which yields a body this handle alone holds, or null, and then the change is
 * dropped. AppendCompound, ApplyDictionaryData and CollectHeadword skip that step, and
 * InitFromText replaces the body outright. A failed allocation is recorded in the handle's own
 * state, so callers of the void operations have to look there. AgreesWith joins two handles,
 * handing over to a compound on either side before it compares feature maps itself.
 */
#include "mt/engine/dictionary/units/translation_unit.h"

#include <new>

#include "mt/engine/dictionary/units/translation_compound.h"
#include "mt/engine/dictionary/units/translation_pair.h"
#include "mt/engine/dictionary/wordinfo/word_info_access.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {

// Must mirror WriteTo: one 32-bit integer, the state. The handle does not override the two, so on
// a CTranslationUnit they carry the handle's state and not its body.
bool CTranslationUnitBase::ReadFrom(CArchiveReader& reader) {
    return reader.ReadInt32(state);
}

CArchiveWriter& CTranslationUnitBase::WriteTo(CArchiveWriter& writer) const {
    writer.WriteInt32(state);
    return writer;
}

// `out` must be at least as long as `indexes`, since the spans are indexed without a check. The
// loop calls the virtual GetAttrValue, so a body that overrides just the single form still answers
// the batch form correctly.
void CTranslationUnitBase::GetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                                         std::span<CVarDyn> out) const {
    for (size_t i = 0; i < indexes.size(); ++i) out[i] = GetAttrValue(ref, indexes[i]);
}

// Values are set in the order given, so an index that appears twice is set twice, the later value
// last. `values` must be at least as long as `indexes`.
void CTranslationUnitBase::SetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                                         std::span<const CVarDyn> values) {
    for (size_t i = 0; i < indexes.size(); ++i) SetAttrValue(ref, indexes[i], values[i]);
}

// Reached by calling a body that has no version of its own, such as a pair. The handle's
// AppendCompound stops earlier with a different message, so the text tells which way the call
// came.
int32_t CTranslationUnitBase::AppendCompound(const CTranslationSlot&) {
    DynTraceMessage("AppendCompound called on base class!");
    return 0;
}

CTranslationUnit::CTranslationUnit(const CWordInfoVirtual& source, const CWordInfoVirtual& target) {
    CTranslationPair* pair = new (std::nothrow) CTranslationPair;
    // handle_ is still empty at this point, so the new unit reads as one without a body and its
    // state tells why.
    if (pair == nullptr) {
        state = kObjectStateNoMemory;
        return;
    }
    pair->source = CWordInfoAccess(source);
    pair->target = CWordInfoAccess(target);
    handle_.Adopt(pair);
    // The handle already holds the pair here, so the raw pointer is still valid. An unsound pair
    // stays attached: IsNull is then false although the state reports a failure, and whatever the
    // pair's own state was, the handle shows kObjectStateNoMemory.
    if (pair->state != kObjectStateSound) state = kObjectStateNoMemory;
}

void CTranslationUnit::Assign(const CTranslationUnit& other) {
    // Covers self-assignment and handles that already share a body. Two handles without a body
    // compare equal too. In these cases the state is left as it was.
    if (handle_.Get() == other.handle_.Get()) return;
    handle_ = other.handle_;
    state = other.state;
}

void CTranslationUnit::MakeUnique() {
    UniqueBody();
}

// Passes the handle itself along so that a failed allocation can be noted in its state. The lambda
// supplies the body for an empty handle, which is why a first change produces a pair and not a
// compound. A body pointer fetched before this call may be out of date afterwards, because a
// shared body is swapped for its clone; use the returned one.
CTranslationUnitBase* CTranslationUnit::UniqueBody() {
    return handle_.MakeUnique(
        *this, []() -> CTranslationUnitBase* { return new (std::nothrow) CTranslationPair; });
}

bool CTranslationUnit::IsCompound() const {
    return GetBody() != nullptr && GetBody()->IsCompound();
}

int32_t CTranslationUnit::GetPartCount() const {
    return GetBody() != nullptr ? GetBody()->GetPartCount() : 0;
}

bool CTranslationUnit::IsAttr(const CAttrRef& ref, const CAttrQuery& query) const {
    return GetBody() != nullptr && GetBody()->IsAttr(ref, query);
}

bool CTranslationUnit::HasAttr(const CAttrRef& ref, const CAttrQuery& query) const {
    return GetBody() != nullptr && GetBody()->HasAttr(ref, query);
}

CStrDyn CTranslationUnit::GetLiteralText() const {
    return GetBody() != nullptr ? GetBody()->GetLiteralText() : CStrDyn();
}

CStrDyn CTranslationUnit::DebugText(int32_t flags) const {
    return GetBody() != nullptr ? GetBody()->DebugText(flags) : CStrDyn();
}

CVarDyn CTranslationUnit::GetAttrValue(const CAttrRef& ref, int32_t index) const {
    return GetBody() != nullptr ? GetBody()->GetAttrValue(ref, index) : CVarDyn();
}

void CTranslationUnit::GetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                                     std::span<CVarDyn> out) const {
    // Hands the whole batch to the body in one call instead of looping here, so that a body with a
    // faster batch form gets to use it.
    if (GetBody() != nullptr) {
        GetBody()->GetAttrValues(ref, indexes, out);
        return;
    }
    // Overwrites the caller's old contents, so that values left in `out` from an earlier call are
    // not taken for answers.
    for (size_t i = 0; i < indexes.size(); ++i) out[i] = CVarDyn();
}

CWordInfo CTranslationUnit::GetWordInfo(const CAttrRef& ref) const {
    return GetBody() != nullptr ? GetBody()->GetWordInfo(ref) : CWordInfo();
}

CStrDyn CTranslationUnit::GetCompoundText() const {
    return GetBody() != nullptr ? GetBody()->GetCompoundText() : CStrDyn();
}

CVarDyn CTranslationUnit::GetNamedAttr(const CAttrRef& ref, uint8_t partOfSpeech,
                                       const CStrDyn& name) const {
    return GetBody() != nullptr ? GetBody()->GetNamedAttr(ref, partOfSpeech, name) : CVarDyn();
}

uint8_t CTranslationUnit::GetPartOfSpeech(const CAttrRef& ref) const {
    return GetBody() != nullptr ? GetBody()->GetPartOfSpeech(ref) : 0;
}

CInflectionMap CTranslationUnit::GetFeatureMap2(const CAttrRef& ref) const {
    return GetBody() != nullptr ? GetBody()->GetFeatureMap2(ref) : CInflectionMap();
}

CInflectionMap CTranslationUnit::GetFeatureMap3(const CAttrRef& ref) const {
    return GetBody() != nullptr ? GetBody()->GetFeatureMap3(ref) : CInflectionMap();
}

CStrDyn CTranslationUnit::DescribeAttributes(const CAttrRef& ref) const {
    return GetBody() != nullptr ? GetBody()->DescribeAttributes(ref) : CStrDyn();
}

int32_t CTranslationUnit::CountAlternatives(const CAttrRef& ref) const {
    return GetBody() != nullptr ? GetBody()->CountAlternatives(ref) : 0;
}

void CTranslationUnit::ApplyDictionaryData(CLexiconServices* lexicon, bool rejoin) {
    // Uses GetBody, not UniqueBody: the handles sharing the body are meant to see the dictionary
    // data, and an empty handle stays empty instead of gaining a pair.
    if (GetBody() != nullptr) GetBody()->ApplyDictionaryData(lexicon, rejoin);
}

void CTranslationUnit::CollectHeadword(const CAttrRef& ref, CStrList& list) const {
    if (GetBody() != nullptr) GetBody()->CollectHeadword(ref, list);
}

void CTranslationUnit::SetAttr(const CAttrRef& ref, const CAttrQuery& query) {
    if (CTranslationUnitBase* body = UniqueBody()) body->SetAttr(ref, query);
}

void CTranslationUnit::ExcludeAttr(const CAttrRef& ref, const CAttrQuery& query) {
    if (CTranslationUnitBase* body = UniqueBody()) body->ExcludeAttr(ref, query);
}

// False also stands for a body that could not be allocated; the handle's state tells that case
// from the body's own false.
bool CTranslationUnit::SubtractAttr(const CAttrRef& ref, const CAttrQuery& query) {
    CTranslationUnitBase* body = UniqueBody();
    return body != nullptr && body->SubtractAttr(ref, query);
}

void CTranslationUnit::SetAttrValue(const CAttrRef& ref, int32_t index, const CVarDyn& value) {
    if (CTranslationUnitBase* body = UniqueBody()) body->SetAttrValue(ref, index, value);
}

void CTranslationUnit::SetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                                     std::span<const CVarDyn> values) {
    if (CTranslationUnitBase* body = UniqueBody()) body->SetAttrValues(ref, indexes, values);
}

// Making the body unique comes first because the caller may write through the pointer, and a
// pointer into a shared body would let that write reach the other handles. On an empty handle this
// creates a pair, so use PeekWord for plain reading.
CWordInfo* CTranslationUnit::RefWord(const CAttrRef& ref) {
    CTranslationUnitBase* body = UniqueBody();
    return body != nullptr ? body->RefWord(ref) : nullptr;
}

const CWordInfo* CTranslationUnit::PeekWord(const CAttrRef& ref) const {
    return GetBody() != nullptr ? GetBody()->PeekWord(ref) : nullptr;
}

void CTranslationUnit::SwapSides() {
    if (CTranslationUnitBase* body = UniqueBody()) body->SwapSides();
}

void CTranslationUnit::SetHeadword(const CAttrRef& ref, const CStrDyn& text,
                                   CLexiconServices* lexicon) {
    if (CTranslationUnitBase* body = UniqueBody()) body->SetHeadword(ref, text, lexicon);
}

void CTranslationUnit::SetFeatureMaps(const CAttrRef& ref, const CInflectionMap& featureMap,
                                      const CInflectionMap& featureMap2,
                                      const CInflectionMap& featureMap3) {
    if (CTranslationUnitBase* body = UniqueBody()) {
        body->SetFeatureMaps(ref, featureMap, featureMap2, featureMap3);
    }
}

void CTranslationUnit::InitLiteral(const CStrDyn& text) {
    if (CTranslationUnitBase* body = UniqueBody()) body->InitLiteral(text);
}

void CTranslationUnit::InitFromText(const CStrDyn& sourceText, uint8_t partOfSpeech, int32_t flag,
                                    const CStrDyn& targetText, int32_t sourceLanguage,
                                    int32_t targetLanguage) {
    // Does not go through UniqueBody, which would clone old contents just to discard them. Other
    // handles keep the old body. If the allocation fails, the handle adopts null and ends up
    // empty. Success does not clear a state left by an earlier failure.
    handle_.Adopt(new (std::nothrow) CTranslationPair);
    if (GetBody() == nullptr) {
        state = kObjectStateNoMemory;
        return;
    }
    GetBody()->InitFromText(sourceText, partOfSpeech, flag, targetText, sourceLanguage,
                            targetLanguage);
}

int32_t CTranslationUnit::AppendCompound(const CTranslationSlot& part) {
    // An empty handle is dealt with here rather than by UniqueBody, whose factory would make a
    // pair, and a pair takes no parts.
    if (GetBody() == nullptr) {
        handle_.Adopt(new (std::nothrow) CTranslationCompound);
        if (GetBody() == nullptr) {
            state = kObjectStateNoMemory;
            return 0;
        }
        return GetBody()->AppendCompound(part);
    }
    // No unique step: the part goes into the body as it is, so the part count grows for every
    // handle sharing it.
    if (GetBody()->IsCompound()) return GetBody()->AppendCompound(part);
    DynTraceMessage("AppendCompound called on a non-compound type.");
    return 0;
}

namespace {

constexpr uint8_t kAnyPos2 = 64;  // any part of speech; compare feature map 2
constexpr uint8_t kAnyPos3 = 65;  // any part of speech; compare feature map 3
constexpr uint8_t kVerb = 3;

// Whether the units are compared by their second feature maps (else the
// third); false in `compare` when they are not compared at all.
bool UsesMap2(uint8_t posThis, uint8_t posOther, bool& compare) {
    compare = true;
    // 64 asks for the second maps and 65 for the third, so together they name no common map to
    // compare.
    if ((posThis == kAnyPos2 && posOther == kAnyPos3) ||
        (posThis == kAnyPos3 && posOther == kAnyPos2)) {
        compare = false;
        return false;
    }
    // From here at most one kind of wildcard is present, and a wildcard decides the map. Without
    // one, a verb on either side selects the third maps and other words the second: (3, 64) gives
    // true, (3, 3) false, (1, 1) true and (1, 65) false.
    if (posThis == kAnyPos2) return true;
    if (posThis == kAnyPos3) return false;
    if (posThis == kVerb || posOther == kVerb) return posOther == kAnyPos2;
    return posOther != kAnyPos3;
}

}  // namespace

bool CTranslationUnit::AgreesWith(const CTranslationUnit& other, uint8_t posThis,
                                  uint8_t posOther) const {
    if (GetBody() == nullptr || other.GetBody() == nullptr) return false;
    if (GetBody()->IsCompound()) return GetBody()->AgreesWith(other, posThis, posOther);
    if (other.GetBody()->IsCompound()) {
        // The receiver changes, so the two parts of speech change places with it; each requirement
        // has to stay with its own unit.
        return other.GetBody()->AgreesWith(*this, posOther, posThis);
    }
    const CAttrRef zero;
    const auto anyPos = [](uint8_t pos) { return pos == kAnyPos2 || pos == kAnyPos3; };
    // A definite requirement must match the word's actual part of speech, while 64 and 65 skip the
    // check. A pair of nouns (1) asked with posOther 3 fails here, before the maps are looked at.
    if (!anyPos(posOther) && other.GetPartOfSpeech(zero) != posOther) return false;
    if (!anyPos(posThis) && GetPartOfSpeech(zero) != posThis) return false;
    bool compare = false;
    const bool map2 = UsesMap2(posThis, posOther, compare);
    if (!compare) return false;
    CInflectionMap mine = map2 ? GetFeatureMap2(zero) : GetFeatureMap3(zero);
    const CInflectionMap theirs = map2 ? other.GetFeatureMap2(zero) : other.GetFeatureMap3(zero);
    // `mine` is a local copy, so neither unit changes. One common bit is enough: 0x03 and 0x01
    // leave 0x01 and agree, 0x10 and 0x20 leave nothing and do not. Two empty maps therefore do
    // not agree.
    mine.AndWith(theirs);
    return !mine.IsAllZero();
}

}  // namespace MTBase
