#include "mt/engine/morphology/import/import_folder.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/disk_path.h"

namespace MTBase {

namespace {

constexpr const char* kExtensions[] = {".CDS", ".CDD", ".CDI", ".CID",
                                       ".CII", ".CJS", ".CJD", ".CJI"};

}  // namespace

CImportFolder::~CImportFolder() {
    if (work_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(work_, ignored);
}

std::vector<std::string> CImportFolder::DictionaryFiles(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        for (const char* extension : kExtensions) {
            if (strcasecmp(name.c_str(), (stem_ + extension).c_str()) == 0) names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool CImportFolder::Prepare(const std::string& folder, const std::string& stem) {
    folder_ = folder;
    stem_ = stem;
    std::string pattern = folder + "/.import-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    work_ = pattern;
    for (const std::string& name : DictionaryFiles(folder_)) {
        std::error_code error;
        std::filesystem::copy_file(folder_ + "/" + name, work_ + "/" + name, error);
        if (error) return false;
        copied_.push_back(name);
    }
    return true;
}

bool CImportFolder::Commit() {
    for (const std::string& name : DictionaryFiles(work_)) {
        const std::string from = work_ + "/" + name;
        const std::string to = folder_ + "/" + name;
        if (std::find(copied_.begin(), copied_.end(), name) != copied_.end()) {
            std::error_code error;
            std::filesystem::rename(from, to, error);
            if (error) return false;
        } else if (!platform::MoveDiskFileNoReplace(from, to)) {
            return false;
        }
    }
    return true;
}

}  // namespace MTBase
