// The host of confidence-score model plug-ins (see
// platform/engine_api/confidence_score_model.h for the plug-in's side).
//
// LoadModels opens every "cm_*.so" of the plug-in folder (the running
// program's folder unless SetPluginFolder named another), in name order, by
// its full path, and keeps one model from each; a file that is not a
// trusted library (platform/shared_library.h), lacks the export, makes no
// model or throws while it is set up is skipped. Models are selected by
// exact name; the Call / List / Convert operations forward to the selected
// model and answer its result code.
//
// Result codes: 0 success (or the model's own result), 14 a caller's buffer
// too small, 102 an exception, 116 a NULL argument or an unknown name, 350
// no model selected (CallModelB answers 0 there). A NULL text, buffer or
// length answers 116 before any model is called.
//
// Every operation takes the host's own recursive mutex, so a model may
// call back into the host's engine on the same thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine_api/confidence_score_model.h"

namespace Vantrel {

struct CConfidenceModelEntry {
    CConfidenceScoreModel* model = nullptr;  // owned
    void* library = nullptr;                 // owned, closed after the model is deleted
    std::u16string name;
};

class CConfidenceModelHost {
  public:
    CConfidenceModelHost() = default;
    ~CConfidenceModelHost();
    CConfidenceModelHost(const CConfidenceModelHost&) = delete;
    CConfidenceModelHost& operator=(const CConfidenceModelHost&) = delete;

    // The value each model receives through SetParameter when it is made.
    void SetModelParameter(std::uintptr_t parameter);
    // The folder LoadModels lists from now on; empty: the running program's.
    void SetPluginFolder(const std::string& folder);

    // Unloads the models, loads the plug-ins again and writes the models'
    // names as a list (each name and two NULs): *length becomes the length
    // needed; 14 when the capacity was smaller (nothing written), else 0.
    // The selection is cleared.
    int LoadModels(char16_t* names, uint32_t* length);
    // Deletes every model and closes its library; the selection is cleared.
    void UnloadModels();
    // 0 and selected when a model has exactly this name; otherwise 116 and
    // no selection.
    int SelectModel(const char16_t* name);

    int CallModelA();
    int CallModelB();
    // The model's list, written as LoadModels writes names.
    int ListModelA(char16_t* out, uint32_t* length);
    int ListModelB(const char16_t* text, char16_t* out, uint32_t* length);
    int CallModelC(const char16_t* text, int value);
    // The model's text: copied with a NUL when the capacity exceeds its
    // length, *length then its length; otherwise 14 and *length unchanged.
    int ConvertWithModel(const char16_t* text, char16_t* out, uint32_t* length);
    int CallModelD(const char16_t* text1, const char16_t* text2);
    int CallModelE(int value1, int value2);
    int CallModelF(const char16_t* text1, const char16_t* text2, int value);

  private:
    // Runs `call` on the selected model: 350 without selection (`unselected`
    // for CallModelB), 102 when the model throws.
    template <class Call>
    int WithSelected(Call call, int unselected = 350);
    void UnloadModelsLocked();
    std::vector<std::string> ListPluginFiles() const;

    mutable std::recursive_mutex m_mutex;
    std::vector<CConfidenceModelEntry> m_models;
    int32_t m_selected = -1;
    std::uintptr_t m_parameter = 0;
    std::string m_folder;
};

}  // namespace Vantrel
