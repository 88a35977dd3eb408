// The confidence-model slots: each forwards to the model host (which has
// its own lock; the engine lock is not taken) and stores the host's
// answer as the last result.
#include "mt/engine/component/vantrel_component_rep.h"

namespace Vantrel {

// Null pointers and short buffers are the host's to judge: both arguments go to it as the caller
// gave them.
int CVantrelComponentRep::LoadConfidenceModels(char16_t* names, uint32_t* length) {
    return Answer(m_models.LoadModels(names, length));
}

// Nothing about the choice is stored here beyond the last result.
int CVantrelComponentRep::SelectConfidenceModel(const char16_t* name) {
    return Answer(m_models.SelectModel(name));
}

// The host call is the argument of Answer, so it has returned before the last result is stored.
// There is no output argument: the code is the whole answer.
int CVantrelComponentRep::ConfidenceModelQueryA() {
    return Answer(m_models.CallModelA());
}

int CVantrelComponentRep::ConfidenceModelQueryB() {
    return Answer(m_models.CallModelB());
}

int CVantrelComponentRep::ConfidenceModelListA(char16_t* out, uint32_t* length) {
    return Answer(m_models.ListModelA(out, length));
}

int CVantrelComponentRep::ConfidenceModelListB(const char16_t* text, char16_t* out,
                                               uint32_t* length) {
    return Answer(m_models.ListModelB(text, out, length));
}

// The value passes through unchanged, zero and negative numbers included, so limits on it are the
// host's to set.
int CVantrelComponentRep::ConfidenceModelCallC(const char16_t* text, int value) {
    return Answer(m_models.CallModelC(text, value));
}

int CVantrelComponentRep::ConfidenceModelConvert(const char16_t* text, char16_t* out,
                                                 uint32_t* length) {
    return Answer(m_models.ConvertWithModel(text, out, length));
}

int CVantrelComponentRep::ConfidenceModelCallD(const char16_t* text1, const char16_t* text2) {
    return Answer(m_models.CallModelD(text1, text2));
}

int CVantrelComponentRep::ConfidenceModelCallE(int value1, int value2) {
    return Answer(m_models.CallModelE(value1, value2));
}

// Both texts and the value keep their order on the way; the host alone decides which combinations
// it accepts.
int CVantrelComponentRep::ConfidenceModelCallF(const char16_t* text1, const char16_t* text2,
                                               int value) {
    return Answer(m_models.CallModelF(text1, text2, value));
}

}  // namespace Vantrel
