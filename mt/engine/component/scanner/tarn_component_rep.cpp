/*
 * Decides which candidates end a sentence and cuts the text into records that follow each other.
 * StartText sets a new scanner on the text; NextSentence draws candidates from it until one is a
 * break or wins in IsSentenceBoundary, and moves m_sentenceStart behind it. ScanText collects the
 * records, while FirstSentence and NextSentenceText hand out the text one piece at a time. The
 * potential characters are fixed at StartText, but the model is looked up by m_current at each
 * decision.
 */
#include "mt/engine/component/scanner/tarn_component_rep.h"

#include <cmath>
#include <new>
#include <vector>

#include "mt/engine/component/scanner/configuration_keys.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTTarn {

using namespace MTBase;

const char16_t* const kTarnComponentClassName = u"TarnComponent";

namespace {

// The pointer leads into the map, so it is good only while the map keeps that entry; null means
// the name has no entry.
template <class TValue>
const TValue* Find(const CConfigurationMap<TValue>& map, const CSymbol& name) {
    auto it = map.find(name);
    return it != map.end() ? &it->second : nullptr;
}

// (start, length, tokens read) as a list of numbers.
CGenericList SentenceRecord(int32_t start, int32_t length, int32_t tokensRead) {
    CGenericList record;
    // Walks the values backwards because ConstructCons adds at the front, which leaves start at
    // index 0, length at 1 and tokens read at 2, as RecordField expects.
    for (int32_t value : {tokensRead, length, start}) {
        record = CGenericList::ConstructCons(
            CGenericNumber::ConstructFromUnsigned(static_cast<uint32_t>(value)), record);
    }
    return record;
}

int32_t RecordField(const CGenericList& record, int32_t index) {
    return TruncateToInt32(record.GetAt(index).AsNumber().GetValue());
}

}  // namespace

CUniStr CTarnComponentRepBase::GetComponentClassName() const {
    return CUniStr(kTarnComponentClassName);
}

CTarnComponentRep::CTarnComponentRep() : CTarnComponentRep(LoadTarnConfigurationFile()) {}

// The first name is selected from the start, so `tables` must hold at least one name.
CTarnComponentRep::CTarnComponentRep(const CTarnConfigurations& tables)
    : m_tables(tables), m_current(tables.names.front()) {}

CTarnComponentRepBase* CTarnComponentRep::Clone() const {
    // The scanner body is shared with the copy until NextSentence or Rewind makes it private.
    auto* copy = new (std::nothrow) CTarnComponentRep(*this);
    // The copy's count starts again: no handle holds it yet.
    if (copy != nullptr) copy->m_refCount = 0;
    return copy;
}

CGenericSet CTarnComponentRep::GetConfigurationNames() const {
    CGenericSet names;
    names.MakeUnique();
    for (const CSymbol& name : m_tables.names) names.Insert(name);
    return names;
}

CGeneric CTarnComponentRep::GetConfiguration() const {
    return m_current;
}

// A null symbol or an unknown name returns null and leaves the selection as it was.
CGeneric CTarnComponentRep::SelectConfiguration(const CGeneric& name) {
    const CSymbol symbol = name.AsSymbol();
    for (const CSymbol& known : m_tables.names) {
        if (!symbol.IsNull() && known == symbol) {
            m_current = known;
            return known;
        }
    }
    return CGeneric();
}

bool CTarnComponentRep::StartText(const CUniStr& text) {
    m_text = text;
    const CUniStr* potential = Find(m_tables.potentialChars, m_current);
    // Without an entry for the selected configuration, only breaks are candidates.
    auto* scanner = new (std::nothrow) CScannerRep(text, potential != nullptr ? *potential : u"\t");
    if (scanner == nullptr) throw CMemoryError();
    m_scanner.Reset(scanner);
    m_sentenceStart = 0;
    return true;
}

bool CTarnComponentRep::Rewind() {
    // Also works before any StartText, as MakePrivate then makes a scanner over an empty text.
    // Scanner and m_sentenceStart must go back together, because lengths are counted from one to
    // the other.
    MakePrivate(&m_scanner)->Restart();
    m_sentenceStart = 0;
    return true;
}

bool CTarnComponentRep::IsSentenceBoundary(const BoundaryCandidate& candidate) const {
    const CBodyHandle<CFeaturesRep>* features = Find(m_tables.featureSets, m_current);
    const std::vector<double>* weights = Find(m_tables.weights, m_current);
    const double* divisor = Find(m_tables.divisors, m_current);
    // With an incomplete model no candidate passes, and sentences end at breaks alone.
    if (features == nullptr || weights == nullptr || divisor == nullptr) return false;
    const std::vector<double>& w = *weights;
    // Scratch vectors kept per thread, so that no evaluation allocates.
    thread_local std::vector<double> f0;
    thread_local std::vector<double> f1;
    (*features)->ComputeFeatures(candidate, 0, &f0);
    (*features)->ComputeFeatures(candidate, 1, &f1);
    // Loading refuses a configuration whose weights do not match its
    // features, so both vectors have one element per weight.
    const size_t n = w.size();
    // Each class gets the product of the weights of its fired features, times the last weight
    // raised to the correction element. With features (1 2), C = 2 and weights 2, 3, 5, both
    // corrections are 1, so p0 is 2 * 5 = 10 and p1 is 3 * 5 = 15; the ratio is 10 / 25 = 0.4, no
    // boundary. A tie at 0.5 is none either.
    double p0 = 1.0;
    double p1 = 1.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        if (f0[i] != 0.0) p0 *= w[i];
        if (f1[i] != 0.0) p1 *= w[i];
    }
    p0 *= std::pow(w[n - 1], f0[n - 1]);
    p1 *= std::pow(w[n - 1], f1[n - 1]);
    const double n0 = p0 / *divisor;
    const double n1 = p1 / *divisor;
    const double ratio = n0 / (n0 + n1);
    return ratio > 0.5;  // false for NaN
}

CGenericList CTarnComponentRep::NextSentence(int32_t) {
    CScannerRep* scanner = MakePrivate(&m_scanner);
    BoundaryCandidate candidate;
    int32_t tokensRead = 0;
    while (scanner->NextCandidate(&candidate, &tokensRead)) {
        // A break is accepted before the model is asked.
        if (!CScannerRep::IsBreak(candidate.character) && !IsSentenceBoundary(candidate)) {
            continue;
        }
        // The sentence takes in the rest of its token. For "Hi.'" the period at 2 with right part
        // "'" gives 2 + 1 - 0 + 1 = 4. If the quote at 3 is accepted next, it gives 3 + 0 - 4 + 1
        // = 0, an empty record.
        const int32_t length =
            candidate.position + candidate.rightPart.GetLength() - m_sentenceStart + 1;
        CGenericList record = SentenceRecord(m_sentenceStart, length, tokensRead);
        m_sentenceStart += length;
        return record;
    }
    // The empty list means no more boundaries; text left after the last one is not reported here.
    return CGenericList();
}

CGenericList CTarnComponentRep::ScanText(const CUniStr& text, int32_t unused) {
    if (text.GetLength() == 0) return CGenericList();
    StartText(text);
    std::vector<CGenericList> records;
    // A record of length 0 still has three fields, so it does not end the loop.
    for (CGenericList record = NextSentence(unused); !record.IsEmpty();
         record = NextSentence(unused)) {
        records.push_back(std::move(record));
    }
    // Text after the last boundary becomes a record of its own. If "Hi. " is cut at its period,
    // m_sentenceStart is 3 and the blank gives start 3, length 1.
    if (m_sentenceStart != text.GetLength()) {
        records.push_back(SentenceRecord(m_sentenceStart, text.GetLength() - m_sentenceStart,
                                         m_scanner->GetTokensRead()));
    }
    CGenericList list;
    // Goes backwards since each record is put in front of the list, which restores text order.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        list = CGenericList::ConstructCons(CGeneric::ConstructFromList(*it), list);
    }
    return list;
}

CUniStr CTarnComponentRep::FirstSentence(const CUniStr& text) {
    if (text.GetLength() == 0) return CUniStr();
    StartText(text);
    return NextSentenceText();
}

// Continues from m_sentenceStart, so it follows a FirstSentence or an earlier call on the same
// text.
CUniStr CTarnComponentRep::NextSentenceText() {
    if (m_text.GetLength() == 0) return CUniStr();
    const CGenericList record = NextSentence(1);
    if (record.IsEmpty()) return CUniStr();
    return m_text.Mid(RecordField(record, 0), RecordField(record, 1));
}

void CTarnComponentHandle::Create() {
    auto* body = new (std::nothrow) CTarnComponentRep();
    if (body == nullptr) throw CMemoryError();
    SetRep(body);
}

CTarnComponentRepBase* CTarnComponentHandle::GetTarnRep() const {
    // Null when the handle is empty or holds a body of another kind.
    return dynamic_cast<CTarnComponentRepBase*>(GetRep());
}

// Call before changing a body that other handles may hold. Unlike the template for scanner bodies,
// it returns null for an empty handle instead of making a new one.
CTarnComponentRepBase* CTarnComponentHandle::MakePrivate() {
    CTarnComponentRepBase* body = GetTarnRep();
    if (body == nullptr || !IsShared()) return body;
    CTarnComponentRepBase* copy = body->Clone();
    if (copy == nullptr) throw CMemoryError();
    SetRep(copy);
    return copy;
}

CUniStr CTarnInterface::GetClassName() const {
    return CUniStr(kTarnComponentClassName);
}

void CTarnInterface::CreateBody(CComponent& out) {
    CTarnComponentHandle handle;
    handle.Create();
    // The local handle ends with this function, so from then on the body depends on the hold that
    // `out` has on it.
    out.SetRep(handle.GetRep());
}

CTarnInterface& CTarnInterface::Instance() {
    // Built at the first call; the language makes that initialization happen once even when
    // threads race.
    static CTarnInterface instance;
    return instance;
}

}  // namespace MTTarn
