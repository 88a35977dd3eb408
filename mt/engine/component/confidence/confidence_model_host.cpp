/*
 * Loads scoring models from shared libraries in a folder, keeps them in a list and forwards calls
 * to the one selected by name. LoadModels drops the earlier models, opens each matching file,
 * creates its model and returns the names; SelectModel then stores an index into that list, and
 * the call methods reach the model through WithSelected. The parameter and folder are read while
 * loading, so they must be set before LoadModels to have an effect on it. One recursive mutex
 * guards the list, the selection and the settings.
 */
#include "mt/engine/component/confidence/confidence_model_host.h"

#include <dirent.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "mt/engine/component/api_buffers.h"
#include "platform/engine_api/result_codes.h"
#include "platform/shared_library.h"

namespace Vantrel {

using MTApi2::kResultException;
using MTApi2::kResultModelBufferTooSmall;
using MTApi2::kResultNoModelSelected;
using MTApi2::kResultNullArgument;
using MTApi2::kResultOk;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// The running program's folder with a trailing "/"; empty when unknown.
std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink adds no NUL, so the string below is built from the returned count.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    const std::string full(path, static_cast<size_t>(n));
    // Adding 1 keeps the slash: "/opt/app/run" gives "/opt/app/". With no slash, npos + 1 wraps to
    // 0 and the result is empty.
    return full.substr(0, full.rfind('/') + 1);
}

// Deletes the model (when made) and closes the library.
void Discard(CConfidenceScoreModel* model, void* library) {
    // The model goes first because its code lives in the library; closing the library before the
    // delete would leave the destructor unmapped. A NULL model is fine for delete.
    delete model;
    platform::CloseSharedLibrary(library);
}

}  // namespace

CConfidenceModelHost::~CConfidenceModelHost() {
    // An exception leaving a destructor would end the program, so it is swallowed here.
    try {
        UnloadModels();
    } catch (...) {
    }
}

void CConfidenceModelHost::SetModelParameter(std::uintptr_t parameter) {
    // Only stores the value; models already loaded keep the parameter they were given.
    const Guard guard(m_mutex);
    m_parameter = parameter;
}

void CConfidenceModelHost::SetPluginFolder(const std::string& folder) {
    const Guard guard(m_mutex);
    m_folder = folder;
}

std::vector<std::string> CConfidenceModelHost::ListPluginFiles() const {
    // An empty setting means the program's own folder. If that is unknown too, opendir fails on
    // the empty path and the list comes back empty.
    std::string folder = m_folder.empty() ? ProgramFolder() : m_folder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::vector<std::string> files;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return files;
    while (const dirent* entry = ::readdir(dir)) {
        // The pattern must match the whole name: "cm_a.so" is taken, "cm_a.so.1" is not.
        if (::fnmatch("cm_*.so", entry->d_name, 0) == 0) files.push_back(folder + entry->d_name);
    }
    ::closedir(dir);
    // readdir promises no order. Sorting fixes the load order, and with it the order of the names
    // and which of two models with the same name is found first.
    std::sort(files.begin(), files.end());
    return files;
}

int CConfidenceModelHost::LoadModels(char16_t* names, uint32_t* length) {
    // Refused before anything is unloaded, so a call with NULL leaves the current models and
    // selection in place.
    if (names == nullptr || length == nullptr) return kResultNullArgument;
    const Guard guard(m_mutex);
    try {
        // From here the old models and the selection are gone, whatever the rest of the call
        // answers.
        UnloadModelsLocked();
        for (const std::string& file : ListPluginFiles()) {
            std::string fullPath;
            // A file that gets any other answer is skipped without an error. The path opened below
            // is the one filled in by this check, not the one listed.
            if (platform::CheckLibraryFile(file, &fullPath) !=
                platform::LibraryFileCheck::kTrusted) {
                continue;
            }
            void* library = platform::OpenSharedLibrary(fullPath);
            if (library == nullptr) continue;
            const auto create = reinterpret_cast<CreateConfidenceScoreModelFunction>(
                platform::FindSharedLibrarySymbol(library, kCreateConfidenceScoreModelExport));
            CConfidenceScoreModel* model = nullptr;
            // The inner try confines a failing plug-in to its own file: its model and library are
            // discarded and the loop goes on. If create itself throws, model is still NULL.
            try {
                if (create != nullptr) model = create();
                if (model == nullptr) {
                    Discard(nullptr, library);
                    continue;
                }
                model->SetParameter(m_parameter);
                std::u16string name;
                model->GetName(name);
                // The list now owns the model and the library; UnloadModelsLocked releases both.
                m_models.push_back({model, library, std::move(name)});
            } catch (...) {
                Discard(model, library);
            }
        }
        std::vector<std::u16string> loaded;
        for (const CConfidenceModelEntry& entry : m_models) loaded.push_back(entry.name);
        // A too-small answer leaves the models loaded, and repeating the call with a larger buffer
        // unloads and loads them all again. The names buffer is not cleared in that case.
        return WriteListOut(loaded, names, length, kResultModelBufferTooSmall);
    } catch (...) {
        return kResultException;
    }
}

void CConfidenceModelHost::UnloadModels() {
    const Guard guard(m_mutex);
    UnloadModelsLocked();
}

// The caller must hold m_mutex.
void CConfidenceModelHost::UnloadModelsLocked() {
    m_selected = -1;
    std::vector<CConfidenceModelEntry> models;
    // The list is emptied before any model is deleted. As the mutex is recursive, a call back into
    // the host on this thread during a delete finds no models instead of half-deleted ones.
    models.swap(m_models);
    for (const CConfidenceModelEntry& entry : models) Discard(entry.model, entry.library);
}

int CConfidenceModelHost::SelectModel(const char16_t* name) {
    const Guard guard(m_mutex);
    if (name == nullptr) return kResultNullArgument;
    // An unknown name leaves nothing selected, while a NULL name returned above and kept the old
    // selection.
    m_selected = -1;
    for (size_t i = 0; i < m_models.size(); ++i) {
        // Names must match exactly, and the first match in load order wins.
        if (m_models[i].name == name) {
            m_selected = static_cast<int32_t>(i);
            return kResultOk;
        }
    }
    return kResultNullArgument;
}

// Runs call on the selected model, or answers unselected when there is none. The lock is held for
// the whole call, so another thread can neither unload the model meanwhile nor run a second model
// call. An exception from the model becomes a result code.
template <class Call>
int CConfidenceModelHost::WithSelected(Call call, int unselected) {
    const Guard guard(m_mutex);
    if (m_selected < 0 || static_cast<size_t>(m_selected) >= m_models.size()) return unselected;
    try {
        return call(*m_models[static_cast<size_t>(m_selected)].model);
    } catch (...) {
        return kResultException;
    }
}

int CConfidenceModelHost::CallModelA() {
    return WithSelected([](CConfidenceScoreModel& model) { return model.QueryA(); });
}

int CConfidenceModelHost::CallModelB() {
    // Unlike the other calls, this one names its own answer for no selection, and that answer is
    // success.
    return WithSelected([](CConfidenceScoreModel& model) { return model.QueryB(); }, kResultOk);
}

int CConfidenceModelHost::ListModelA(char16_t* out, uint32_t* length) {
    // Pointers are checked before the selection, so NULL is reported even when no model is
    // selected.
    if (out == nullptr || length == nullptr) return kResultNullArgument;
    return WithSelected([&](CConfidenceScoreModel& model) {
        std::vector<std::u16string> items;
        const int result = model.ListA(items);
        const int written = WriteListOut(items, out, length, kResultModelBufferTooSmall);
        // The items are written whatever code the model gave. A failure to write them hides that
        // code; otherwise it is passed on.
        return written != kResultOk ? written : result;
    });
}

int CConfidenceModelHost::ListModelB(const char16_t* text, char16_t* out, uint32_t* length) {
    if (text == nullptr || out == nullptr || length == nullptr) return kResultNullArgument;
    return WithSelected([&](CConfidenceScoreModel& model) {
        std::vector<std::u16string> items;
        const int result = model.ListB(text, items);
        const int written = WriteListOut(items, out, length, kResultModelBufferTooSmall);
        return written != kResultOk ? written : result;
    });
}

int CConfidenceModelHost::CallModelC(const char16_t* text, int value) {
    if (text == nullptr) return kResultNullArgument;
    return WithSelected([&](CConfidenceScoreModel& model) { return model.CallC(text, value); });
}

int CConfidenceModelHost::ConvertWithModel(const char16_t* text, char16_t* out, uint32_t* length) {
    if (text == nullptr || out == nullptr || length == nullptr) return kResultNullArgument;
    return WithSelected([&](CConfidenceScoreModel& model) {
        std::u16string converted;
        const int result = model.Convert(text, converted);
        // The text and its NUL must both fit: "abc" is refused at a capacity of 3 and accepted at
        // 4. A refusal leaves the buffer and *length as they were.
        if (*length <= converted.size()) return static_cast<int>(kResultModelBufferTooSmall);
        std::copy(converted.begin(), converted.end(), out);
        out[converted.size()] = 0;
        *length = static_cast<uint32_t>(converted.size());
        // On this path *length is the text without its NUL, 3 for "abc", where WriteTextOut would
        // report 4.
        return result;
    });
}

int CConfidenceModelHost::CallModelD(const char16_t* text1, const char16_t* text2) {
    if (text1 == nullptr || text2 == nullptr) return kResultNullArgument;
    return WithSelected([&](CConfidenceScoreModel& model) { return model.CallD(text1, text2); });
}

int CConfidenceModelHost::CallModelE(int value1, int value2) {
    return WithSelected([&](CConfidenceScoreModel& model) { return model.CallE(value1, value2); });
}

int CConfidenceModelHost::CallModelF(const char16_t* text1, const char16_t* text2, int value) {
    // Only the texts are checked here; value goes to the model as it is.
    if (text1 == nullptr || text2 == nullptr) return kResultNullArgument;
    return WithSelected(
        [&](CConfidenceScoreModel& model) { return model.CallF(text1, text2, value); });
}

}  // namespace Vantrel
