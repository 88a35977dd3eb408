/*
 * Forwards the operations of the word handles to the reference-counted body behind them. Reads use
 * the body as it is and answer a fixed default when there is none. Most changes first go through
 * UniqueBody, which creates a missing body with the class's CreateBody or clones a shared one, and
 * are dropped when it yields null. SetSecondText, SetIndex and RefInflForms skip that step and
 * write into the body that all sharers see. The constructors of the dictionary lines fill a new
 * body before the handle adopts it.
 */
#include "mt/engine/dictionary/wordinfo/word_info.h"

#include <new>

namespace MTBase {

void CWordInfoVirtual::MakeUnique() {
    UniqueBody();
}

// The lambda runs only for a handle without a body. CreateBody is virtual, so the new body fits
// the handle's own class. The result is null when no memory could be had, and each caller that
// uses it has to test it.
CWordInfoVirtualRep* CWordInfoVirtual::UniqueBody() {
    return handle_.MakeUnique(*this, [this] { return CreateBody(); });
}

// Self-assignment must return before ReleaseBody, which could otherwise destroy the only body
// before it is cloned. Another handle sharing the same body needs no such test: it holds its own
// reference, so the body outlives the release.
bool CWordInfoVirtual::AssignCopy(const CWordInfoVirtual& other) {
    if (this == &other) return Body() != nullptr && Body()->state == kObjectStateSound;
    ReleaseBody();
    // By now the old body is gone, so copying from an empty handle empties this one, while its
    // state stays as it was.
    if (other.Body() == nullptr) return false;
    state = other.state;
    AdoptBody(other.Body()->Clone());
    // A failed clone leaves no body although the state was already copied, so success is judged by
    // the body and not by the handle's state.
    return Body() != nullptr && Body()->state == kObjectStateSound;
}

// Reads go through the body's reference operations, which only hand out
// the field (or a fresh fall-back of a body class that lacks it).
CStrDyn CWordInfoVirtual::GetWord() const {
    // This is the body's RefWord, which leaves a shared body shared. The handle's own RefWord
    // would clone it just for a read.
    return Body() != nullptr ? Body()->RefWord() : CStrDyn();
}
CStrDyn CWordInfoVirtual::GetHeadword() const {
    return Body() != nullptr ? Body()->RefHeadword() : CStrDyn();
}
// A 0 can be a stored code or the default of a handle without a body; IsNull tells the two apart.
uint8_t CWordInfoVirtual::GetMorphCode() const {
    return Body() != nullptr ? Body()->RefMorphCode() : 0;
}
CDictAttrSet CWordInfoVirtual::GetAttrSet() const {
    return Body() != nullptr ? Body()->RefAttrSet() : CDictAttrSet();
}
CDictAttrList CWordInfoVirtual::GetAttrNames() const {
    return Body() != nullptr ? Body()->RefAttrNames() : CDictAttrList();
}
CWordAttrValuesRef CWordInfoVirtual::GetAttrValues() const {
    return ReadAttrValues();
}

// Returns a reference, so the stand-by for an empty handle has to outlive the call. It is one
// constant object for all empty handles, and callers cannot write to it.
const CWordAttrValuesRef& CWordInfoVirtual::ReadAttrValues() const {
    static const CWordAttrValuesRef none;
    return Body() != nullptr ? Body()->RefAttrValues() : none;
}
CInflectionMap CWordInfoVirtual::GetFeatureMap2() const {
    return Body() != nullptr ? Body()->RefFeatureMap2() : CInflectionMap();
}
CInflectionMap CWordInfoVirtual::GetFeatureMap3() const {
    return Body() != nullptr ? Body()->RefFeatureMap3() : CInflectionMap();
}
CInflectionMap CWordInfoVirtual::GetFeatureMap() const {
    return Body() != nullptr ? Body()->RefFeatureMap() : CInflectionMap();
}
uint8_t CWordInfoVirtual::GetPartOfSpeech() const {
    return Body() != nullptr ? Body()->RefPartOfSpeech() : 0;
}

void CWordInfoVirtual::SetFromDictLine(const CStrDyn& text, const CWordInfoVirtual& line, bool full,
                                       int32_t language) {
    // A second reference keeps the line's values while this body changes:
    // the line may be this very handle, whose body is then cloned first.
    CWordInfoBase source;
    // The cast selects the base assignment, which accepts a line of any class; CWordInfoBase's own
    // takes only its own kind. When the line is this handle with a refcount of 1, the assignment
    // raises it to 2, which forces UniqueBody to clone.
    static_cast<CWordInfoVirtual&>(source) = line;
    if (CWordInfoVirtualRep* body = UniqueBody())
        body->SetFromDictLine(text, source, full, language);
}

bool CWordInfoVirtual::TestAttr(const CAttrQuery& query) const {
    return Body() != nullptr && Body()->TestAttr(query);
}

bool CWordInfoVirtual::ApplyAttr(const CAttrQuery& query) {
    // The body is made unique before the query is looked at, so even a query that changes nothing
    // can cost a clone or give an empty handle a body.
    CWordInfoVirtualRep* body = UniqueBody();
    return body != nullptr && body->ApplyAttr(query);
}

// Each generated operation has its own static fall-back, because a reference must refer to
// something even when no body can be made. It is shared by all handles and reset at each hand-out:
// what is written there never reaches a word, and an earlier reference to it sees the reset.
#define WORD_INFO_REF(Type, Name)                                          \
    Type& CWordInfoVirtual::Name() {                                       \
        if (CWordInfoVirtualRep* body = UniqueBody()) return body->Name(); \
        static Type fallback;                                              \
        return ResetFallback(fallback);                                    \
    }
WORD_INFO_REF(CStrDyn, RefWord)
WORD_INFO_REF(CStrDyn, RefHeadword)
WORD_INFO_REF(uint8_t, RefMorphCode)
WORD_INFO_REF(CDictAttrSet, RefAttrSet)
WORD_INFO_REF(CDictAttrList, RefAttrNames)
WORD_INFO_REF(CWordAttrValuesRef, RefAttrValues)
WORD_INFO_REF(CInflectionMap, RefFeatureMap2)
WORD_INFO_REF(CInflectionMap, RefFeatureMap3)
WORD_INFO_REF(CInflectionMap, RefFeatureMap)
WORD_INFO_REF(uint8_t, RefPartOfSpeech)
#undef WORD_INFO_REF

CStrDyn CWordInfoVirtual::GetWordText(int32_t unused) const {
    // The default is the four-letter text NULL, so a test for an empty text does not detect a
    // missing body here, as it would with GetWord.
    return Body() != nullptr ? Body()->GetWordText(unused) : CStrDyn("NULL");
}
int32_t CWordInfoVirtual::GetLanguage() const {
    return Body() != nullptr ? Body()->GetLanguage() : kLanguageUnknown;
}

void CWordInfoVirtual::InitFromText(const CStrDyn& text, uint8_t partOfSpeech, int32_t flag,
                                    int32_t language) {
    if (CWordInfoVirtualRep* body = UniqueBody()) {
        body->InitFromText(text, partOfSpeech, flag, language);
    }
}

void CWordInfoVirtual::CollectHeadword(CStrList& list) const {
    if (Body() != nullptr) Body()->CollectHeadword(list);
}

uint8_t CWordInfoVirtual::GetLineFlag() const {
    return Body() != nullptr ? Body()->GetLineFlag() : 1;
}
CStrDyn CWordInfoVirtual::GetTranslation() const {
    return Body() != nullptr ? Body()->GetTranslation() : CStrDyn();
}
CStrDyn CWordInfoVirtual::GetSecondText() const {
    return Body() != nullptr ? Body()->GetSecondText() : CStrDyn();
}
// Does not call UniqueBody: with three handles on one body, all three show the new text. Call
// MakeUnique first to change one handle alone. Without a body the text is dropped and no body is
// created.
void CWordInfoVirtual::SetSecondText(const CStrDyn& text) {
    if (Body() != nullptr) Body()->SetSecondText(text);
}
uint8_t CWordInfoVirtual::GetLineCode() const {
    return Body() != nullptr ? Body()->GetLineCode() : 0;
}
CDictAttrList CWordInfoVirtual::GetAttrNamesCopy() const {
    return Body() != nullptr ? Body()->GetAttrNamesCopy() : CDictAttrList();
}
CArrayDyn<char> CWordInfoVirtual::GetLineCodeList() const {
    return Body() != nullptr ? Body()->GetLineCodeList() : CArrayDyn<char>();
}
CStrDyn CWordInfoVirtual::GetComment() const {
    return Body() != nullptr ? Body()->GetComment() : CStrDyn();
}
int32_t CWordInfoVirtual::GetIndex() const {
    return Body() != nullptr ? Body()->GetIndex() : -1;
}
void CWordInfoVirtual::SetIndex(int32_t index) {
    if (Body() != nullptr) Body()->SetIndex(index);
}
// An empty handle gets no body here, so forms added to the fall-back list are lost at the next
// hand-out. Call MakeUnique first when the forms must stay with the word.
CArrayDyn<CInflForm>& CWordInfoVirtual::RefInflForms() {
    if (Body() != nullptr) return Body()->RefInflForms();
    static CArrayDyn<CInflForm> fallback;
    return ResetFallback(fallback);
}
CStrDyn CWordInfoVirtual::GetPhrase() const {
    return Body() != nullptr ? Body()->GetPhrase() : CStrDyn();
}
char CWordInfoVirtual::GetInclusion() const {
    return Body() != nullptr ? Body()->GetInclusion() : ' ';
}
char CWordInfoVirtual::GetSecondMark() const {
    return Body() != nullptr ? Body()->GetSecondMark() : ' ';
}
int32_t CWordInfoVirtual::GetLineValue() const {
    return Body() != nullptr ? Body()->GetLineValue() : 0;
}
CStrDyn CWordInfoVirtual::GetUser() const {
    return Body() != nullptr ? Body()->GetUser() : CStrDyn();
}
int32_t CWordInfoVirtual::GetDate() const {
    return Body() != nullptr ? Body()->GetDate() : 0;
}

// These setters create a body when there is none, so even setting a 0 turns an empty handle into
// one for which IsNull is false.
#define WORD_INFO_SET(Name, Arg)                                         \
    void CWordInfoVirtual::Name(Arg value) {                             \
        if (CWordInfoVirtualRep* body = UniqueBody()) body->Name(value); \
    }
WORD_INFO_SET(SetLineFlag, uint8_t)
WORD_INFO_SET(SetLineCode, uint8_t)
WORD_INFO_SET(SetInclusion, char)
WORD_INFO_SET(SetSecondMark, char)
WORD_INFO_SET(SetLineValue, int32_t)
WORD_INFO_SET(SetUser, const CStrDyn&)
WORD_INFO_SET(SetDate, int32_t)
WORD_INFO_SET(SetTranslation, const CStrDyn&)
#undef WORD_INFO_SET

CWordInfoVirtualRep* CWordInfoBase::CreateBody() const {
    // The nothrow form gives null instead of an exception, which is what the null tests on the
    // body rely on.
    return new (std::nothrow) CWordInfoBaseRep;
}

// ArchiveReadWordInfo casts the body made here to CWordInfoRep, so the two must be changed
// together.
CWordInfoVirtualRep* CWordInfo::CreateBody() const {
    return new (std::nothrow) CWordInfoRep;
}

CStrDyn CWordInfo::DescribeAttributes() const {
    return Body() != nullptr ? Body()->DescribeAttributes() : CStrDyn();
}

CWordInfoVirtualRep* CDictLine::CreateBody() const {
    return new (std::nothrow) CDictLineRep;
}

// Also serves CDictLineFull, whose body is passed as a CDictLineRep. It writes the fields
// directly, which is right only while the body is fresh and no handle shares it. Fields not set
// here keep their initial values.
void CDictLine::FillFields(CDictLineRep& rep, const CStrDyn& word, uint8_t partOfSpeech,
                           uint8_t morphCode, const CInflectionMap& featureMap,
                           const CDictAttrSet& attrSet, const CStrDyn& translation,
                           const CStrDyn& comment, const CStrDyn& phrase) {
    rep.word = word;
    rep.headword = word;
    rep.partOfSpeech = partOfSpeech;
    rep.morphCode = morphCode;
    rep.featureMap = featureMap;
    rep.attrSet = attrSet;
    rep.translation = translation;
    rep.comment = comment;
    rep.phrase = phrase;
}

CDictLine::CDictLine(const CStrDyn& word, uint8_t partOfSpeech, uint8_t morphCode,
                     const CInflectionMap& featureMap, const CDictAttrSet& attrSet,
                     const CStrDyn& translation, const CStrDyn& comment, const CStrDyn& phrase) {
    CDictLineRep* rep = new (std::nothrow) CDictLineRep;
    // The handle then stays without a body; IsNull tells the caller.
    if (rep == nullptr) return;
    FillFields(*rep, word, partOfSpeech, morphCode, featureMap, attrSet, translation, comment,
               phrase);
    AdoptBody(rep);
}

CWordInfoVirtualRep* CDictLineFull::CreateBody() const {
    return new (std::nothrow) CDictLineFullRep;
}

// Starts from the default CDictLine constructor. Using the one with parameters would first
// allocate a body of the CDictLine class, only to replace it.
CDictLineFull::CDictLineFull(const CStrDyn& word, uint8_t partOfSpeech, uint8_t morphCode,
                             const CInflectionMap& featureMap, const CDictAttrSet& attrSet,
                             const CStrDyn& translation, const CStrDyn& comment,
                             const CStrDyn& phrase) {
    CDictLineFullRep* rep = new (std::nothrow) CDictLineFullRep;
    if (rep == nullptr) return;
    FillFields(*rep, word, partOfSpeech, morphCode, featureMap, attrSet, translation, comment,
               phrase);
    AdoptBody(rep);
}

// A handle without a body is not even equal to itself. Index, line flag, line value, user, date
// and attribute values are not compared, so two lines that differ only in their index are equal.
bool LineEquals(const CWordInfoVirtual& a, const CWordInfoVirtual& b) {
    if (a.IsNull() || b.IsNull()) return false;
    auto same = [](const CStrDyn& x, const CStrDyn& y) {
        return x.Compare(y, kStrDynExact) == kStrDynEqual;
    };
    return same(a.GetWord(), b.GetWord()) && same(a.GetHeadword(), b.GetHeadword()) &&
           a.GetMorphCode() == b.GetMorphCode() && a.GetAttrSet().Equals(b.GetAttrSet()) &&
           a.GetFeatureMap().Equals(b.GetFeatureMap()) &&
           a.GetPartOfSpeech() == b.GetPartOfSpeech() && a.GetLanguage() == b.GetLanguage() &&
           same(a.GetTranslation(), b.GetTranslation()) && a.GetLineCode() == b.GetLineCode() &&
           same(a.GetComment(), b.GetComment()) && same(a.GetPhrase(), b.GetPhrase()) &&
           same(a.GetSecondText(), b.GetSecondText());
}

}  // namespace MTBase
