#include "mt/engine/dictionary/dictdata/dictionary_data.h"

#include <new>

#include "mt/engine/dictionary/dictdata/lexicon_data_rep.h"

namespace MTBase {

CDictionaryDataVirtual::CDictionaryDataVirtual(const CDictionaryDataVirtual& other)
    : CCacheableObject(other), body_(other.body_) {
    if (body_ != nullptr) ++body_->refcount;
}

CDictionaryDataVirtual& CDictionaryDataVirtual::operator=(const CDictionaryDataVirtual& other) {
    if (this == &other) return *this;
    if (other.body_ != nullptr) ++other.body_->refcount;
    ReleaseBody();
    body_ = other.body_;
    state = other.state;
    return *this;
}

void CDictionaryDataVirtual::ReleaseBody() {
    if (body_ != nullptr && --body_->refcount == 0) delete body_;
    body_ = nullptr;
}

void CDictionaryDataVirtual::MakeUnique() {
    if (body_ == nullptr) {
        body_ = CreateBody();
        if (body_ == nullptr) state = kObjectStateNoMemory;
        return;
    }
    if (body_->refcount == 1) return;
    CDictionaryDataRep* clone = body_->Clone();
    --body_->refcount;
    body_ = clone;
    if (clone == nullptr) {
        state = kObjectStateNoMemory;
        return;
    }
    clone->refcount = 1;
}

CDictionaryDataRep* CDictionaryDataVirtual::UniqueBody() {
    MakeUnique();
    return body_;
}

void CDictionaryDataVirtual::AdoptBody(CDictionaryDataRep* body) {
    ReleaseBody();
    body_ = body;
}

void CDictionaryDataVirtual::CheckLineIndex(uint32_t& i) const {
    if (body_ != nullptr) body_->CheckLineIndex(i);
}

void CDictionaryDataVirtual::RemoveAllLines() {
    if (CDictionaryDataRep* body = UniqueBody()) body->RemoveAllLines();
}

bool CDictionaryDataVirtual::HasMarkedLine() const {
    return body_ != nullptr && body_->HasMarkedLine();
}
bool CDictionaryDataVirtual::IsLineMarked(uint32_t i) const {
    return body_ != nullptr && body_->IsLineMarked(i);
}
bool CDictionaryDataVirtual::HasLineOfPos(uint8_t pos) const {
    return body_ != nullptr && body_->HasLineOfPos(pos);
}
int32_t CDictionaryDataVirtual::GetSourceLanguage() const {
    return body_ != nullptr ? body_->sourceLanguage : kLanguageUnknown;
}
int32_t CDictionaryDataVirtual::GetTargetLanguage() const {
    return body_ != nullptr ? body_->targetLanguage : kLanguageUnknown;
}

void CDictionaryDataVirtual::CompactLines() {
    if (body_ != nullptr) body_->CompactLines();
}

bool CDictionaryDataVirtual::RestrictToPos(uint8_t pos) {
    CDictionaryDataRep* body = UniqueBody();
    return body != nullptr && body->RestrictToPos(pos);
}

bool CDictionaryDataVirtual::RestrictToPosAttrs(uint8_t pos, const CDictAttrSet& set) {
    CDictionaryDataRep* body = UniqueBody();
    return body != nullptr && body->RestrictToPosAttrs(pos, set);
}

bool CDictionaryDataVirtual::MergeLinesFrom(const CDictionaryDataVirtual& other) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return false;
    return other.body_ == nullptr || body->MergeLinesFrom(*other.body_);
}

bool CDictionaryDataVirtual::MergeIfNew(const CDictionaryDataVirtual& other) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return false;
    if (other.body_ == nullptr) {
        // The other reads as data without lines: line 0 has an empty
        // headword and no forms, and there is nothing to merge.
        CDictionaryDataRep none;
        return body->MergeIfNew(none);
    }
    return body->MergeIfNew(*other.body_);
}

void CDictionaryDataVirtual::ResetToWord(const CStrDyn& text) {
    if (CDictionaryDataRep* body = UniqueBody()) body->ResetToWord(text);
}

bool CDictionaryDataVirtual::AddLine(const CDictLine& line) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return false;
    body->lines.Add(line);
    return body->lines.state == kObjectStateSound;
}

void CDictionaryDataVirtual::AssignLines(const CArrayDyn<CDictLine>& lines) {
    if (CDictionaryDataRep* body = UniqueBody()) body->lines.Assign(lines);
}

bool CDictionaryDataVirtual::SetLine(uint32_t i, const CDictLine& line) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return false;
    body->lines.SetAt(i, line);
    return body->lines.state == kObjectStateSound;
}

bool CDictionaryDataVirtual::CopyLineFrom(uint32_t i, const CDictionaryDataVirtual& other,
                                          uint32_t j) {
    // Copied before this body changes: the other may be this very handle.
    const CDictLine line = other.body_ != nullptr ? other.body_->lines.GetAt(j) : CDictLine();
    return SetLine(i, line);
}

bool CDictionaryDataVirtual::ExtendToCount(uint32_t n) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return false;
    while (body->lines.GetSize() < n && body->lines.Add(CDictLine())) {
    }
    return body->lines.state == kObjectStateSound;
}

uint32_t CDictionaryDataVirtual::GetLineCount() const {
    return body_ != nullptr ? body_->GetLineCount() : 0;
}
CStrDyn CDictionaryDataVirtual::GetFirstHeadword() const {
    return body_ != nullptr ? body_->GetFirstHeadword() : CStrDyn();
}
CStrDyn CDictionaryDataVirtual::GetFirstHeadwordKey() const {
    return body_ != nullptr ? body_->GetFirstHeadwordKey() : CStrDyn();
}
CStrDyn CDictionaryDataVirtual::GetSelectedHeadword() const {
    return body_ != nullptr ? body_->GetSelectedHeadword() : CStrDyn();
}
CStrDyn CDictionaryDataVirtual::GetLineHeadword(uint32_t i) const {
    return body_ != nullptr ? body_->GetLineHeadword(i) : CStrDyn();
}
uint32_t CDictionaryDataVirtual::FindLineOfPos(uint8_t pos) const {
    return body_ != nullptr ? body_->FindLineOfPos(pos) : 0;
}
uint32_t CDictionaryDataVirtual::FindFirstWordLine() const {
    return body_ != nullptr ? body_->FindFirstWordLine() : 0;
}

CDictLine& CDictionaryDataVirtual::GetLineRef(uint32_t i) const {
    if (body_ != nullptr) {
        if (CDictLine* line = body_->lines.ElementAt(i)) return *line;
    }
    static CDictLine fallback;
    return ResetFallback(fallback);
}

CStrDyn CDictionaryDataVirtual::GetLexiconLineTranslation(uint32_t i) const {
    return body_ != nullptr ? body_->GetLexiconLineTranslation(i) : CStrDyn();
}

namespace {

// Line i of a unique body for changing; null without body or lines.
template <typename Change>
void ChangeLine(CDictionaryDataRep* body, uint32_t i, Change change) {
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
void CDictionaryDataVirtual::SetLineFeature(uint32_t i, uint32_t cell, uint8_t value) {
    ChangeLine(UniqueBody(), i, [&](CDictLine& line) { line.RefFeatureMap().SetAt(cell, value); });
}
void CDictionaryDataVirtual::SetLineAttrSet(uint32_t i, const CDictAttrSet& set) {
    ChangeLine(UniqueBody(), i, [&](CDictLine& line) { line.RefAttrSet().CBitMap::Assign(set); });
}
void CDictionaryDataVirtual::SetLineTranslation(uint32_t i, const CStrDyn& text) {
    ChangeLine(UniqueBody(), i, [&](CDictLine& line) { line.SetTranslation(text); });
}
void CDictionaryDataVirtual::SetLineFlag(uint32_t i, uint8_t value) {
    if (CDictionaryDataRep* body = UniqueBody()) body->SetLineFlag(i, value);
}

uint8_t CDictionaryDataVirtual::GetLinePos(uint32_t i, bool phraseAsPhrase) const {
    return body_ != nullptr ? body_->GetLinePos(i, phraseAsPhrase) : 0;
}
uint8_t CDictionaryDataVirtual::GetLineMorphCode(uint32_t i) const {
    return body_ != nullptr ? body_->LineAt(i).GetMorphCode() : 0;
}
CInflectionMap CDictionaryDataVirtual::GetLineFeatureMap(uint32_t i) const {
    return body_ != nullptr ? body_->LineAt(i).GetFeatureMap() : CInflectionMap();
}
uint8_t CDictionaryDataVirtual::GetLineFeature(uint32_t i, uint32_t cell) const {
    return GetLineFeatureMap(i).GetAt(cell);
}
CDictAttrSet CDictionaryDataVirtual::GetLineAttrSet(uint32_t i) const {
    return body_ != nullptr ? body_->LineAt(i).GetAttrSet() : CDictAttrSet();
}
CStrDyn CDictionaryDataVirtual::GetLineTranslation(uint32_t i) const {
    return body_ != nullptr ? body_->LineAt(i).GetTranslation() : CStrDyn();
}
uint8_t CDictionaryDataVirtual::GetLineFlag(uint32_t i) const {
    return body_ != nullptr ? body_->LineAt(i).GetLineFlag() : 0;
}
bool CDictionaryDataVirtual::LineHasPhrase(uint32_t i) const {
    return body_ != nullptr && body_->LineHasPhrase(i);
}
bool CDictionaryDataVirtual::LineHasAnyAttr(uint32_t i, const CDictAttrSet& set) const {
    return body_ != nullptr && body_->LineHasAnyAttr(i, set);
}

uint8_t CDictionaryDataVirtual::GetCommonPos() const {
    return body_ != nullptr ? body_->GetCommonPos() : 0;
}
CDictAttrSet CDictionaryDataVirtual::GetSelectedAttrSet() const {
    return body_ != nullptr ? body_->GetSelectedAttrSet() : CDictAttrSet();
}
CStrDyn CDictionaryDataVirtual::GetSelectedTranslation() const {
    return body_ != nullptr ? body_->GetSelectedTranslation() : CStrDyn();
}
bool CDictionaryDataVirtual::IsSingleLine() const {
    return body_ != nullptr && body_->IsSingleLine();
}
void CDictionaryDataVirtual::SetLookupKey(const CStrDyn& text) {
    if (CDictionaryDataRep* body = UniqueBody()) body->SetLookupKey(text);
}
CStrDyn CDictionaryDataVirtual::GetLookupKey() const {
    return body_ != nullptr ? body_->GetLookupKey() : CStrDyn();
}
void CDictionaryDataVirtual::SetOriginalText(const CStrDyn& text) {
    if (CDictionaryDataRep* body = UniqueBody()) body->SetOriginalText(text);
}
bool CDictionaryDataVirtual::HasOriginalText() const {
    return body_ != nullptr && body_->HasOriginalText();
}
CStrDyn CDictionaryDataVirtual::GetOriginalText() const {
    return body_ != nullptr ? body_->GetOriginalText() : CStrDyn();
}
uint32_t CDictionaryDataVirtual::GetAnalysisCount() const {
    return body_ != nullptr ? body_->GetAnalysisCount() : 0;
}
CDictAnalysis CDictionaryDataVirtual::GetAnalysis(uint32_t i) const {
    return body_ != nullptr ? body_->GetAnalysis(i) : CDictAnalysis();
}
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
    return body_ != nullptr ? body_->GetSelectedLine() : CDictLine();
}
bool CDictionaryDataVirtual::HasSelectedLine() const {
    return body_ != nullptr && body_->HasSelectedLine();
}

void CDictionaryDataVirtual::ClearLines() {
    if (CDictionaryDataRep* body = UniqueBody()) body->ClearLines();
}
void CDictionaryDataVirtual::AssignLinesFull(const CDictionaryDataVirtual& other) {
    CDictionaryDataRep* body = UniqueBody();
    if (body == nullptr) return;
    if (other.body_ != nullptr) {
        body->AssignLinesFull(*other.body_);
    } else {
        body->AssignLinesFull(CDictionaryDataRep());
    }
}
void CDictionaryDataVirtual::CopyLinesTo(CDictionaryDataVirtual& other) const {
    if (body_ != nullptr && other.body_ != nullptr) body_->CopyLinesTo(*other.body_);
}
void CDictionaryDataVirtual::RemoveLine(uint32_t i) {
    if (CDictionaryDataRep* body = UniqueBody()) body->RemoveLine(i);
}
void CDictionaryDataVirtual::ResetLineEditFields(uint32_t i) {
    if (CDictionaryDataRep* body = UniqueBody()) body->ResetLineEditFields(i);
}

CDictionaryData::CDictionaryData(int32_t sourceLanguage, int32_t targetLanguage) {
    AdoptBody(new (std::nothrow) CDictionaryDataRep(sourceLanguage, targetLanguage));
}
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

void CLexiconData::ConvertFrom(const CDictionaryDataVirtual& other) {
    // Read the other before this body goes: the other may share it.
    CLexiconDataRep* rep =
        new (std::nothrow) CLexiconDataRep(other.GetSourceLanguage(), other.GetTargetLanguage());
    if (rep != nullptr) {
        for (uint32_t i = 0; i < other.GetLineCount(); ++i) rep->lines.Add(other.GetLineRef(i));
    }
    const int32_t otherState = other.state;
    AdoptBody(rep);
    state = otherState;
}

}  // namespace MTBase
