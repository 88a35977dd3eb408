#include "mt/engine/morphology/inflection/english_inflector.h"

namespace MTBase {
namespace {

struct AuxiliaryWord {
    int32_t modal;
    const char* text;
};

constexpr AuxiliaryWord kAuxiliaryWords[] = {
    {1020, "be"},    {1021, "have"},    {1022, "will"}, {1023, "would"},   {1024, "should"},
    {1025, "might"}, {1026, "may"},     {1027, "can"},  {1028, "could"},   {1029, "do"},
    {1030, "must"},  {1031, "used to"}, {1032, "to"},   {1033, "want to"}, {1084, "going"},
};

struct Contraction {
    const char* full;
    const char* contracted;
};

constexpr Contraction kContractions[] = {
    {"do not", "don't"},
    {"will not", "won't"},
    {"does not", "doesn't"},
    {"did not", "didn't"},
};

const CStrDyn kReflexiveMarker(" oneself");

}  // namespace

bool CEnglishInflector::StripReflexiveMarker(CStrDyn* headword) {
    uint32_t at = 0;
    if (headword == nullptr || !headword->FindStr(kReflexiveMarker, at) ||
        at >= headword->GetLength()) {
        return false;
    }
    headword->Delete(at, kReflexiveMarker.GetLength());
    return true;
}

CStrDyn CEnglishInflector::GetAuxiliaryWord(int32_t modal) {
    for (const AuxiliaryWord& a : kAuxiliaryWords) {
        if (a.modal == modal) return CStrDyn(a.text);
    }
    return CStrDyn();
}

CStrDyn CEnglishInflector::ContractNegation(const CStrDyn& aux) {
    for (const Contraction& c : kContractions) {
        if (aux.EqualsText(c.full)) return CStrDyn(c.contracted);
    }
    return aux;
}

const char* CEnglishInflector::OrdinalSuffix(const CStrDyn& number) {
    const uint32_t n = number.GetLength();
    const char* text = number.GetText();
    if (n == 0) return "th";
    if (n >= 2 && text[n - 2] == '1') return "th";
    switch (text[n - 1]) {
        case '1':
            return "st";
        case '2':
            return "nd";
        case '3':
            return "rd";
        default:
            return "th";
    }
}

}  // namespace MTBase
