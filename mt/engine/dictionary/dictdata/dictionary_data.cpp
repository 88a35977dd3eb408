/*
 * Implements dictionary data as a handle on a body that several handles may share. Reading calls
 * go straight to the body and answer an empty, zero, false or unknown value when there is none.
 * Changing calls such as AddLine or SetLine first get a body of their own through UniqueBody, so
 * that other handles keep their contents, and then work only on the pointer it returned. The
 * derived classes at the end differ in the kind of body they create and clone, and ConvertFrom
 * builds a lexicon body out of any other data.
 */
#include "mt/engine/dictionary/dictdata/dictionary_data.h"

#include <new>

#include "mt/engine/dictionary/dictdata/lexicon_data_rep.h"

namespace MTBase {

void CDictionaryDataVirtual::MakeUnique() {
    UniqueBody();
}

// The lambda calls CreateBody on the actual class, so a body made here has the kind that belongs
// to the handle. The result can be null when memory runs out, so callers must test it. Pointers
// and references into the body obtained before this call may belong to a body this handle no
// longer uses.
CDictionaryDataRep* CDictionaryDataVirtual::UniqueBody() {
    return handle_.MakeUnique(*this, [this] { return CreateBody(); });
}

// The index is passed by reference so the body can correct it; without a body it keeps its value.
void CDictionaryDataVirtual::CheckLineIndex(uint32_t& i) const {
    if (Body() != nullptr) Body()->CheckLineIndex(i);
}

void CDictionaryDataVirtual::RemoveAllLines() {
    if (CDictionaryDataRep* body = UniqueBody()) body->RemoveAllLines();
}

bool CDictionaryDataVirtual::HasMarkedLine() const {
    return Body() != nullptr && Body()->HasMarkedLine();
}
bool CDictionaryDataVirtual::IsLineMarked(uint32_t i) const {
    return Body() != nullptr && Body()->IsLineMarked(i);
}
bool CDictionaryDataVirtual::HasLineOfPos(uint8_t pos) const {
    return Body() != nullptr && Body()->HasLineOfPos(pos);
}
// Without a body the language is unknown instead of 0, so callers need not handle a missing body
// separately.
int32_t CDictionaryDataVirtual::GetSourceLanguage() const {
    return Body() != nullptr ? Body()->sourceLanguage : kLanguageUnknown;
}
int32_t CDictionaryDataVirtual::GetTargetLanguage() const {
    return Body() != nullptr ? Body()->targetLanguage : kLanguageUnknown;
}

void CDictionaryDataVirtual::CompactLines() {
    if (Body() != nullptr) Body()->CompactLines();
}

// The body is made unique before it is known whether any line will go, so the handle stops sharing
// even when the answer is false. False also stands for a body that could not be had.
bool CDictionaryDataVirtual::RestrictToPos(uint8_t pos) {
    CDictionaryDataRep* body = UniqueBody();
    return body != nullptr && body->RestrictToPos(pos);
}

bool CDictionaryDataVirtual::RestrictToPosAttrs(uint8_t pos, const CDictAttrSet& set) {
    CDictionaryDataRep* body = UniqueBody();
    return body != nullptr && body->RestrictToPosAttrs(pos, set);
}

// An other without a body counts as a merge of nothing and gives true; false can come from this
// handle having no body or from the body's own merge. The other's body is read only after
// UniqueBody, so it is the current one even if both are the same handle.
bool CDictionaryDataVirtual::MergeLinesFrom(const CDictionaryDataVirtual& other) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return false;
    return other.Body() == nullptr || body->MergeLinesFrom(*other.Body());
}

bool CDictionaryDataVirtual::MergeIfNew(const CDictionaryDataVirtual& other) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return false;
    if (other.Body() == nullptr) {
        // The other reads as data without lines: line 0 has an empty
        // headword and no forms, and there is nothing to merge.
        CDictionaryDataRep none;
        // The body's own rule decides the answer here, instead of a fixed true as in
        // MergeLinesFrom.
        return body->MergeIfNew(none);
    }
    return body->MergeIfNew(*other.Body());
}

void CDictionaryDataVirtual::ResetToWord(const CStrDyn& text) {
    if (CDictionaryDataRep* body = UniqueBody()) body->ResetToWord(text);
}

// The answer is the state of the array after the add, so a failed allocation inside the array
// shows up as false.
bool CDictionaryDataVirtual::AddLine(const CDictLine& line) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return false;
    body->lines.Add(line);
    return body->lines.state == kObjectStateSound;
}

bool CDictionaryDataVirtual::RemoveFirstLineTranslated(const CStrDyn& text) {
    const uint32_t count = GetLineCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (Body()->lines.GetAt(i).GetTranslation().Compare(text, kStrDynExact) != kStrDynEqual) {
            continue;
        }
        // When no body of its own can be had, the handle is left without
        // one, so without this line too; state 3000 tells of the loss.
        if (CDictionaryDataRep* body = UniqueBody()) RemoveDictLineAt(body->lines, i);
        return true;
    }
    return false;
}

void CDictionaryDataVirtual::AssignLines(const CArrayDyn<CDictLine>& lines) {
    if (CDictionaryDataRep* body = UniqueBody()) body->lines.Assign(lines);
}

// As with AddLine, the result is read from the array's state, since SetAt itself is not asked for
// one.
bool CDictionaryDataVirtual::SetLine(uint32_t i, const CDictLine& line) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return false;
    body->lines.SetAt(i, line);
    return body->lines.state == kObjectStateSound;
}

// An other without a body supplies a default line, so line i is then overwritten with an empty one
// and not left alone.
bool CDictionaryDataVirtual::CopyLineFrom(uint32_t i, const CDictionaryDataVirtual& other,
                                          uint32_t j) {
    // Copied before this body changes: the other may be this very handle.
    const CDictLine line = other.Body() != nullptr ? other.Body()->lines.GetAt(j) : CDictLine();
    return SetLine(i, line);
}

// Grows only: with 2 lines and n = 5 three empty lines are added, with n = 1 none. The loop also
// ends when Add fails, as the size would otherwise stay below n for good; the array's state then
// tells the caller.
bool CDictionaryDataVirtual::ExtendToCount(uint32_t n) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return false;
    while (body->lines.GetSize() < n && body->lines.Add(CDictLine())) {
    }
    return body->lines.state == kObjectStateSound;
}

uint32_t CDictionaryDataVirtual::GetLineCount() const {
    return Body() != nullptr ? Body()->GetLineCount() : 0;
}
CStrDyn CDictionaryDataVirtual::GetFirstHeadword() const {
    return Body() != nullptr ? Body()->GetFirstHeadword() : CStrDyn();
}
CStrDyn CDictionaryDataVirtual::GetFirstHeadwordKey() const {
    return Body() != nullptr ? Body()->GetFirstHeadwordKey() : CStrDyn();
}
CStrDyn CDictionaryDataVirtual::GetSelectedHeadword() const {
    return Body() != nullptr ? Body()->GetSelectedHeadword() : CStrDyn();
}
CStrDyn CDictionaryDataVirtual::GetLineHeadword(uint32_t i) const {
    return Body() != nullptr ? Body()->GetLineHeadword(i) : CStrDyn();
}
// Without a body the answer is 0, which is also the number of the first line. HasLineOfPos tells
// the two apart.
uint32_t CDictionaryDataVirtual::FindLineOfPos(uint8_t pos) const {
    return Body() != nullptr ? Body()->FindLineOfPos(pos) : 0;
}
uint32_t CDictionaryDataVirtual::FindFirstWordLine() const {
    return Body() != nullptr ? Body()->FindFirstWordLine() : 0;
}

// The reference points into the current body without making it unique, although the method is
// const. A caller that writes through it has to call MakeUnique first if the change is to stay
// within this handle.
CDictLine& CDictionaryDataVirtual::GetLineRef(uint32_t i) const {
    if (Body() != nullptr) {
        if (CDictLine* line = Body()->lines.ElementAt(i)) return *line;
    }
    // One object serves all calls that find no line, and it goes through ResetFallback on each of
    // them. Such a reference must therefore not be kept across another call, nor used to store
    // anything.
    static CDictLine fallback;
    return ResetFallback(fallback);
}

// The body works out this translation itself, while GetLineTranslation reads the one stored in the
// line; the two need not agree.
CStrDyn CDictionaryDataVirtual::GetLexiconLineTranslation(uint32_t i) const {
    return Body() != nullptr ? Body()->GetLexiconLineTranslation(i) : CStrDyn();
}

namespace {

// Line i of a unique body for changing; null without body or lines.
template <typename Change>
void ChangeLine(CDictionaryDataRep* body, uint32_t i, Change change) {
    // The setters below return nothing, so a missing body or line simply leaves the data as it
    // was. Their argument UniqueBody() is evaluated before the line is looked up, so the line
    // changed belongs to this handle's own body.
    if (body == nullptr) return;
    if (CDictLine* line = body->MutableLineAt(i)) change(*line);
}

}  // namespace

void CDictionaryDataVirtual::SetLineWord(uint32_t i, const CStrDyn& text) {
    ChangeLine(UniqueBody(), i, [&](CDictLine& line) { line.RefWord() = text; });
}
void CDictionaryDataVirtual::SetLinePos(uint32_t i, uint8_t pos) {
    ChangeLine(UniqueBody(), i, [&](CDictLine& line) { line.RefPartOfSpeech() = pos; });
}
void CDictionaryDataVirtual::SetLineMorphCode(uint32_t i, uint8_t code) {
    ChangeLine(UniqueBody(), i, [&](CDictLine& line) { line.RefMorphCode() = code; });
}
void CDictionaryDataVirtual::SetLineFeatureMap(uint32_t i, const CInflectionMap& map) {
    ChangeLine(UniqueBody(), i, [&](CDictLine& line) { line.RefFeatureMap().Assign(map); });
}
// Changes a single cell in place, where SetLineFeatureMap replaces the whole map.
void CDictionaryDataVirtual::SetLineFeature(uint32_t i, uint32_t cell, uint8_t value) {
    ChangeLine(UniqueBody(), i, [&](CDictLine& line) { line.RefFeatureMap().SetAt(cell, value); });
}
void CDictionaryDataVirtual::SetLineAttrSet(uint32_t i, const CDictAttrSet& set) {
    // The qualified name picks the Assign of the CBitMap base, whatever CDictAttrSet itself may
    // declare under that name.
    ChangeLine(UniqueBody(), i, [&](CDictLine& line) { line.RefAttrSet().CBitMap::Assign(set); });
}
void CDictionaryDataVirtual::SetLineTranslation(uint32_t i, const CStrDyn& text) {
    ChangeLine(UniqueBody(), i, [&](CDictLine& line) { line.SetTranslation(text); });
}
// Goes through the body and not through ChangeLine, because the caller gets to know whether the
// flag was set.
bool CDictionaryDataVirtual::SetLineFlag(uint32_t i, uint8_t value) {
    CDictionaryDataRep* body = UniqueBody();
    return body != nullptr && body->SetLineFlag(i, value);
}

uint8_t CDictionaryDataVirtual::GetLinePos(uint32_t i, bool phraseAsPhrase) const {
    return Body() != nullptr ? Body()->GetLinePos(i, phraseAsPhrase) : 0;
}
uint8_t CDictionaryDataVirtual::GetLineMorphCode(uint32_t i) const {
    return Body() != nullptr ? Body()->LineAt(i).GetMorphCode() : 0;
}
CInflectionMap CDictionaryDataVirtual::GetLineFeatureMap(uint32_t i) const {
    return Body() != nullptr ? Body()->LineAt(i).GetFeatureMap() : CInflectionMap();
}
// Reads the cell from a copy of the map, so without a body it answers what an empty map holds
// there.
uint8_t CDictionaryDataVirtual::GetLineFeature(uint32_t i, uint32_t cell) const {
    return GetLineFeatureMap(i).GetAt(cell);
}
CDictAttrSet CDictionaryDataVirtual::GetLineAttrSet(uint32_t i) const {
    return Body() != nullptr ? Body()->LineAt(i).GetAttrSet() : CDictAttrSet();
}
CStrDyn CDictionaryDataVirtual::GetLineTranslation(uint32_t i) const {
    return Body() != nullptr ? Body()->LineAt(i).GetTranslation() : CStrDyn();
}
uint8_t CDictionaryDataVirtual::GetLineFlag(uint32_t i) const {
    return Body() != nullptr ? Body()->LineAt(i).GetLineFlag() : 0;
}
bool CDictionaryDataVirtual::LineHasPhrase(uint32_t i) const {
    return Body() != nullptr && Body()->LineHasPhrase(i);
}
bool CDictionaryDataVirtual::LineHasAnyAttr(uint32_t i, const CDictAttrSet& set) const {
    return Body() != nullptr && Body()->LineHasAnyAttr(i, set);
}

uint8_t CDictionaryDataVirtual::GetCommonPos() const {
    return Body() != nullptr ? Body()->GetCommonPos() : 0;
}
// The selection is kept in the body, so this and the other selected-line calls give defaults when
// there is none.
CDictAttrSet CDictionaryDataVirtual::GetSelectedAttrSet() const {
    return Body() != nullptr ? Body()->GetSelectedAttrSet() : CDictAttrSet();
}
CStrDyn CDictionaryDataVirtual::GetSelectedTranslation() const {
    return Body() != nullptr ? Body()->GetSelectedTranslation() : CStrDyn();
}
bool CDictionaryDataVirtual::IsSingleLine() const {
    return Body() != nullptr && Body()->IsSingleLine();
}
// The key belongs to the body like the lines do, so setting it also ends any sharing.
void CDictionaryDataVirtual::SetLookupKey(const CStrDyn& text) {
    if (CDictionaryDataRep* body = UniqueBody()) body->SetLookupKey(text);
}
CStrDyn CDictionaryDataVirtual::GetLookupKey() const {
    return Body() != nullptr ? Body()->GetLookupKey() : CStrDyn();
}
void CDictionaryDataVirtual::SetOriginalText(const CStrDyn& text) {
    if (CDictionaryDataRep* body = UniqueBody()) body->SetOriginalText(text);
}
bool CDictionaryDataVirtual::HasOriginalText() const {
    return Body() != nullptr && Body()->HasOriginalText();
}
CStrDyn CDictionaryDataVirtual::GetOriginalText() const {
    return Body() != nullptr ? Body()->GetOriginalText() : CStrDyn();
}
uint32_t CDictionaryDataVirtual::GetAnalysisCount() const {
    return Body() != nullptr ? Body()->GetAnalysisCount() : 0;
}
CDictAnalysis CDictionaryDataVirtual::GetAnalysis(uint32_t i) const {
    return Body() != nullptr ? Body()->GetAnalysis(i) : CDictAnalysis();
}
// False covers both a missing body and a refusal by the body itself.
bool CDictionaryDataVirtual::SetAnalysis(uint32_t i, const CDictAnalysis& record) {
    CDictionaryDataRep* body = UniqueBody();
    return body != nullptr && body->SetAnalysis(i, record);
}
bool CDictionaryDataVirtual::AddAnalysis(const CDictAnalysis& record) {
    CDictionaryDataRep* body = UniqueBody();
    return body != nullptr && body->AddAnalysis(record);
}
bool CDictionaryDataVirtual::FilterSuffixLines(uint8_t pos) {
    CDictionaryDataRep* body = UniqueBody();
    return body != nullptr && body->FilterSuffixLines(pos);
}
// Choosing a line changes the body, so it needs a unique one; otherwise the choice would also
// appear in the other handles on that body.
void CDictionaryDataVirtual::SelectLine(uint32_t i) {
    if (CDictionaryDataRep* body = UniqueBody()) body->SelectLine(i);
}
bool CDictionaryDataVirtual::SelectLineByHeadword(const CStrDyn& headword) {
    CDictionaryDataRep* body = UniqueBody();
    return body != nullptr && body->SelectLineByHeadword(headword);
}
bool CDictionaryDataVirtual::SelectLineByPosHeadword(const CStrDyn& headword, uint8_t pos) {
    CDictionaryDataRep* body = UniqueBody();
    return body != nullptr && body->SelectLineByPosHeadword(headword, pos);
}
CDictLine CDictionaryDataVirtual::GetSelectedLine() const {
    return Body() != nullptr ? Body()->GetSelectedLine() : CDictLine();
}
bool CDictionaryDataVirtual::HasSelectedLine() const {
    return Body() != nullptr && Body()->HasSelectedLine();
}

void CDictionaryDataVirtual::ClearLines() {
    if (CDictionaryDataRep* body = UniqueBody()) body->ClearLines();
}
void CDictionaryDataVirtual::AssignLinesFull(const CDictionaryDataVirtual& other) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return;
    if (other.Body() != nullptr) {
        body->AssignLinesFull(*other.Body());
    } else {
        // An other without a body is treated as freshly made, empty data. The temporary lives only
        // until this statement ends, so the body must not keep a reference to it.
        body->AssignLinesFull(CDictionaryDataRep());
    }
}
// Does nothing unless both sides have a body: a target without one stays so, and a source without
// one does not empty the target.
void CDictionaryDataVirtual::CopyLinesTo(CDictionaryDataVirtual& other) const {
    if (Body() != nullptr && other.Body() != nullptr) Body()->CopyLinesTo(*other.Body());
}
void CDictionaryDataVirtual::RemoveLine(uint32_t i) {
    if (CDictionaryDataRep* body = UniqueBody()) body->RemoveLine(i);
}
void CDictionaryDataVirtual::ResetLineEditFields(uint32_t i) {
    if (CDictionaryDataRep* body = UniqueBody()) body->ResetLineEditFields(i);
}

// The nothrow form gives null instead of an exception when memory is short, so a handle can exist
// without a body. That is why the methods above test for one.
CDictionaryData::CDictionaryData(int32_t sourceLanguage, int32_t targetLanguage) {
    AdoptBody(new (std::nothrow) CDictionaryDataRep(sourceLanguage, targetLanguage));
}
// The caller owns the new object and must check for null. Each derived class has its own Clone, so
// the copy keeps its actual type.
CDictionaryData* CDictionaryData::Clone() const {
    return new (std::nothrow) CDictionaryData(*this);
}
CDictionaryDataRep* CDictionaryData::CreateBody() const {
    return new (std::nothrow) CDictionaryDataRep;
}

CDictionaryDataFull::CDictionaryDataFull(int32_t value, int32_t sourceLanguage,
                                         int32_t targetLanguage) {
    AdoptBody(new (std::nothrow) CDictionaryDataFullRep(value, sourceLanguage, targetLanguage));
}
CDictionaryDataFull* CDictionaryDataFull::Clone() const {
    return new (std::nothrow) CDictionaryDataFull(*this);
}
CDictionaryDataRep* CDictionaryDataFull::CreateBody() const {
    // No arguments reach this call, so such a body starts with value 1 and unknown languages,
    // whatever the constructor was given.
    return new (std::nothrow) CDictionaryDataFullRep(1, kLanguageUnknown, kLanguageUnknown);
}

CLexiconData::CLexiconData(int32_t sourceLanguage, int32_t targetLanguage) {
    AdoptBody(new (std::nothrow) CLexiconDataRep(sourceLanguage, targetLanguage));
}
CLexiconData* CLexiconData::Clone() const {
    return new (std::nothrow) CLexiconData(*this);
}
CDictionaryDataRep* CLexiconData::CreateBody() const {
    return new (std::nothrow) CLexiconDataRep;
}

// Takes over the two languages, the lines and the state. The lookup key, original text, analyses
// and selection are not copied, so callers that need them must set them again.
void CLexiconData::ConvertFrom(const CDictionaryDataVirtual& other) {
    // Read the other before this body goes: the other may share it.
    CLexiconDataRep* rep =
        new (std::nothrow) CLexiconDataRep(other.GetSourceLanguage(), other.GetTargetLanguage());
    if (rep != nullptr) {
        for (uint32_t i = 0; i < other.GetLineCount(); ++i) rep->lines.Add(other.GetLineRef(i));
    }
    // Read before the bodies are swapped: if the other is this very object, its state could
    // already have changed afterwards.
    const int32_t otherState = other.state;
    AdoptBody(rep);
    state = otherState;
}

}  // namespace MTBase
