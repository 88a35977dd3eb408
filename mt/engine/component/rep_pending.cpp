// The operations of families still to come: each stores and answers 127
// (not implemented), the text and translation family 121 first while no
// language pair is active. Counts answer 0, strings and lists empty.
#include "mt/engine/component/vantrel_component_rep.h"

namespace Vantrel {

int CVantrelComponentRep::CreateTranslation3(const std::u16string&) {
    return NotBuilt();
}

int CVantrelComponentRep::DeleteTranslation3(const std::u16string&) {
    return NotBuilt();
}

std::vector<std::u16string> CVantrelComponentRep::GetAvailableMorphologies3(const std::u16string&) {
    NotBuilt();
    return {};
}

std::vector<std::u16string> CVantrelComponentRep::FindTranslations3(const std::u16string&) {
    NotBuilt();
    return {};
}

std::u16string CVantrelComponentRep::GetEntryDetails3(const std::u16string&) {
    NotBuilt();
    return {};
}

std::u16string CVantrelComponentRep::BrowseDictionary3(const std::u16string&) {
    NotBuilt();
    return {};
}

std::vector<std::u16string> CVantrelComponentRep::InflectWord3(const std::u16string&) {
    NotBuilt();
    return {};
}

std::vector<std::u16string> CVantrelComponentRep::GetEntryForms3(const std::u16string&) {
    NotBuilt();
    return {};
}

int CVantrelComponentRep::ReplaceTranslations3(const std::u16string&,
                                               const std::vector<std::u16string>&) {
    return NotBuilt();
}

int CVantrelComponentRep::CreateTranslation(const char16_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::DeleteTranslation(const char16_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetAvailableMorphologies(const char16_t*, char16_t*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::FindTranslations(const char16_t*, char16_t*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetEntryDetails(const char16_t*, char16_t*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::BrowseDictionary(const char16_t*, char16_t*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::InflectWord(const char16_t*, char16_t*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetEntryForms(const char16_t*, char16_t*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::ReplaceTranslations(const char16_t*, const char16_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::LookupWordTranslations(const char16_t*, char16_t*, uint32_t*) {
    return NotBuilt();
}

}  // namespace Vantrel
