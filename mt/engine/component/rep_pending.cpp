// The operations of families still to come: each stores and answers 127
// (not implemented), the text and translation family 121 first while no
// language pair is active. Counts answer 0, strings and lists empty.
#include "mt/engine/component/vantrel_component_rep.h"

namespace Vantrel {

// What NotBuilt returns is dropped because this method returns a count: passing the code on would
// read as 127 options. The caller learns of the refusal from the last result.
int CVantrelComponentRep::GetOptionCount3() {
    NotBuilt();
    return 0;
}

int CVantrelComponentRep::GetOptionValueCount3(int) {
    NotBuilt();
    return 0;
}

int CVantrelComponentRep::GetVarOptionCount3() {
    NotBuilt();
    return 0;
}

// The list is not touched, so it holds after the call whatever the caller put in it. When a body
// is added, clearing the list becomes its first duty.
int CVantrelComponentRep::GetOptionIds3(std::vector<int>&) {
    return NotBuilt();
}

int CVantrelComponentRep::GetOptionValues3(int, std::vector<int>&) {
    return NotBuilt();
}

int CVantrelComponentRep::GetOptionNames3(std::vector<std::u16string>&) {
    return NotBuilt();
}

// An empty text alone does not say why it is empty; only the stored code does.
std::u16string CVantrelComponentRep::GetOptionName3(int, int) {
    NotBuilt();
    return {};
}

std::u16string CVantrelComponentRep::GetOptionValueName3(int, int, int) {
    NotBuilt();
    return {};
}

// The return value is the code itself here, so NotBuilt's answer goes straight back. The
// parameters have no names because none of them is read.
int CVantrelComponentRep::ImportTextDictionary3(const std::u16string&, const std::u16string&,
                                                const std::u16string&) {
    return NotBuilt();
}

// 0 is also the number of an option's first value, so the return by itself must not be taken for a
// setting.
int CVantrelComponentRep::GetOptionValue3(int) {
    NotBuilt();
    return 0;
}

std::u16string CVantrelComponentRep::GetOptionValueByName3(const std::u16string&) {
    NotBuilt();
    return {};
}

int CVantrelComponentRep::SetOptionValue3(int, int) {
    return NotBuilt();
}

int CVantrelComponentRep::SetOptionValueByName3(const std::u16string&, const std::u16string&) {
    return NotBuilt();
}

// Neither the text nor the alignment list is handed on, so both stay as the caller passed them.
int CVantrelComponentRep::TranslateWithAlignment3(const std::u16string&, std::u16string&,
                                                  std::vector<WordAlignment>&) {
    return NotBuiltForPair();
}

int CVantrelComponentRep::TranslateSegmentWithAlignment3(const std::u16string&, std::u16string&,
                                                         std::vector<WordAlignment>&) {
    return NotBuiltForPair();
}

// The pointer is neither tested nor written: a null one gets the same answer, and a caller's
// variable keeps its old number. The other pointer forms in this group behave alike.
int CVantrelComponentRep::GetOptionCount(int*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetOptionValueCount(int, int*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetVarOptionCount(int*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetOptionIds(int*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetOptionValues(int, int*, uint32_t*) {
    return NotBuilt();
}

// Neither the buffer nor the length is written, so after this answer a caller must not read the
// buffer as text or take the length as a needed size.
int CVantrelComponentRep::GetOptionNames(char16_t*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetOptionName(int, int, char16_t*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetOptionValueName(int, int, int, char16_t*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::ImportTextDictionary(const char16_t*, const char16_t*, const char16_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::TranslateWithAlignment(const char16_t*, char16_t*, uint32_t*, int*,
                                                 uint32_t*, int*, uint32_t*, int*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetOptionValue(int, int*) {
    return NotBuilt();
}

int CVantrelComponentRep::GetOptionValueByName(const char16_t*, char16_t*, uint32_t*) {
    return NotBuilt();
}

// Null names and values are not told apart from good ones, as the arguments are not looked at.
int CVantrelComponentRep::SetOptionValueByName(const char16_t*, const char16_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::TranslateWithAlignmentEx(const char16_t*, char16_t*, uint32_t*, int*,
                                                   uint32_t*, int*, uint32_t*, int*, uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::TranslateSegmentWithAlignment(const char16_t*, char16_t*, uint32_t*, int*,
                                                        uint32_t*, int*, uint32_t*, int*,
                                                        uint32_t*) {
    return NotBuilt();
}

int CVantrelComponentRep::BuildAlignmentRecords(const char16_t*, char16_t*, uint32_t*) {
    return NotBuilt();
}

// Nothing is loaded and no state is kept, so there is nothing for UnloadCustomDictionary to undo.
int CVantrelComponentRep::LoadCustomDictionary(int, int) {
    return NotBuilt();
}

int CVantrelComponentRep::UnloadCustomDictionary(int) {
    return NotBuilt();
}

}  // namespace Vantrel
