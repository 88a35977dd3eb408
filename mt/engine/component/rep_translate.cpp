// Text translation in C form over the string-side operations.
#include "mt/engine/component/api_buffers.h"
#include "mt/engine/component/vantrel_component_rep.h"

namespace Vantrel {

using MTApi2::kResultException;
using MTApi2::kResultOk;
using MTBase::CTLockGuard;

int CVantrelComponentRep::TextToText(const char16_t* text, char16_t* out, uint32_t* length,
                                     int (CVantrelComponentRep::*run)(const std::u16string&,
                                                                      std::u16string&)) {
    const CTLockGuard guard(&m_lock);
    if (text == nullptr || out == nullptr || length == nullptr) {
        if (length != nullptr) *length = 0;
        return Answer(MTApi2::kResultNullArgument);
    }
    if (text[0] == 0) {
        *length = 0;
        return Answer(MTApi2::kResultEmptyText);
    }
    try {
        std::u16string result;
        const int code = (this->*run)(std::u16string(text), result);
        if (code != kResultOk) return Answer(code);
        return Answer(WriteTextOut(result, out, length));
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::Translate(const char16_t* text, char16_t* out, uint32_t* length) {
    return TextToText(text, out, length, &CVantrelComponentRep::Translate3);
}

int CVantrelComponentRep::TranslateSegment(const char16_t* text, char16_t* out, uint32_t* length) {
    return TextToText(text, out, length, &CVantrelComponentRep::TranslateSegment3);
}

}  // namespace Vantrel
