/*
 * Lets a dictionary be changed as a copy and then put in place as a whole. Prepare creates a work
 * folder inside the target folder and copies the dictionary's files there; Commit moves the old
 * files aside and the new ones in, stepping back if a move fails. The destructor deletes the work
 * folder with whatever it still holds.
 */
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
    // A folder that cannot be read gives an empty list, since the error is not passed on.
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
    // mkdtemp has replaced the X's in place. Set before copying, so that the destructor also
    // cleans up after a failed copy.
    work_ = pattern;
    for (const std::string& name : DictionaryFiles(folder_)) {
        std::error_code error;
        std::filesystem::copy_file(folder_ + "/" + name, work_ + "/" + name, error);
        if (error) return false;
    }
    return true;
}

bool CImportFolder::Commit() {
    const Move move = move_ ? move_ : [](const std::string& from, const std::string& to) {
        return platform::MoveDiskFileNoReplace(from, to);
    };
    // Lies inside the work folder, so the old files are deleted together with it.
    const std::string aside = work_ + "/.old";
    std::error_code error;
    if (!std::filesystem::create_directory(aside, error)) return false;
    std::vector<std::pair<std::string, std::string>> done;
    auto moveAll = [&](const std::string& from, const std::string& to) {
        for (const std::string& name : DictionaryFiles(from)) {
            if (!move(from + "/" + name, to + "/" + name)) return false;
            done.emplace_back(from + "/" + name, to + "/" + name);
        }
        return true;
    };
    if (moveAll(folder_, aside) && moveAll(work_, folder_)) return true;
    // Newest first: new files must leave the folder before old ones can return under the same
    // names.
    for (auto step = done.rbegin(); step != done.rend(); ++step) {
        platform::MoveDiskFileNoReplace(step->second, step->first);
    }
    return false;
}

}  // namespace MTBase
