// The model object of a confidence-score plug-in.
//
// A plug-in is a shared library named "cm_*.so" that exports the C function
// CreateConfidenceScoreModel (kCreateConfidenceScoreModelExport): no
// arguments, a new model owned by the caller, or null when it cannot make
// one. The engine deletes the model through its virtual destructor before it
// closes the library. Strings and lists cross by reference as the standard
// types, so a plug-in is built with the same compiler and standard library
// as the engine. Every operation may throw; the engine catches everything.
//
// What the operations compute is the plug-in's business; the engine only
// forwards the caller's arguments in this order and returns the result code.
// Output strings and lists arrive empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vantrel {

class CConfidenceScoreModel {
  public:
    virtual ~CConfidenceScoreModel() = default;
    // The model's name, as clients select it (exact UTF-16 comparison).
    virtual void GetName(std::u16string& name) = 0;
    virtual int QueryA() = 0;
    virtual int QueryB() = 0;
    virtual int ListA(std::vector<std::u16string>& items) = 0;
    virtual int ListB(const std::u16string& text, std::vector<std::u16string>& items) = 0;
    virtual int CallC(const std::u16string& text, int32_t value) = 0;
    virtual int Convert(const std::u16string& text, std::u16string& out) = 0;
    virtual int CallD(const std::u16string& text1, const std::u16string& text2) = 0;
    virtual int CallE(int32_t value1, int32_t value2) = 0;
    virtual int CallF(const std::u16string& text1, const std::u16string& text2, int32_t value) = 0;
    // Called once before GetName with the hosting engine's parameter: the
    // address of its MTApi3::ZUvavezeravo3 interface, valid while the model
    // lives. Calls through it must come from the thread that called the
    // model.
    virtual void SetParameter(std::uintptr_t parameter) = 0;
};

inline constexpr const char* kCreateConfidenceScoreModelExport = "CreateConfidenceScoreModel";
using CreateConfidenceScoreModelFunction = CConfidenceScoreModel* (*)();

}  // namespace Vantrel
