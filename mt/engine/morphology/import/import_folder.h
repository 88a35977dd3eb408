// CImportFolder: where a text import builds its dictionary, so that an
// import that is refused or fails leaves the user's folder as it was.
//
// Prepare makes a temporary folder ".import-XXXXXX" inside the dictionary's
// folder (the same file system, so the final moves are renames) and copies
// into it the files of the dictionary when it exists: its store (STEM.CDS),
// plain member pairs (.CDD/.CDI, .CID/.CII) and journal (.CJS, .CJD,
// .CJI), matched in any letter case; the store's lock files are not
// copied. The import then writes the dictionary under GetBase(); its file
// names, and the member names inside its store, are those of the final
// dictionary. Commit moves every file of the dictionary back: a copy
// replaces its original, a new file must not meet one of its name in any
// letter case. The destructor removes the temporary folder with whatever
// is left in it.
//
// Commit is not atomic over several files: a failure part way (a full
// disk, a file of the name that appeared meanwhile) can leave some moved.
#pragma once

#include <string>
#include <vector>

namespace MTBase {

class CImportFolder {
  public:
    CImportFolder() = default;
    CImportFolder(const CImportFolder&) = delete;
    CImportFolder& operator=(const CImportFolder&) = delete;
    ~CImportFolder();

    // False when the temporary folder cannot be made or a file of the
    // dictionary cannot be copied.
    bool Prepare(const std::string& folder, const std::string& stem);
    // The dictionary's base path (without extension) in the temporary
    // folder.
    std::string GetBase() const { return work_ + "/" + stem_; }
    // False when a move fails.
    bool Commit();

  private:
    // The names in `folder` that belong to the dictionary.
    std::vector<std::string> DictionaryFiles(const std::string& folder) const;

    std::string folder_;
    std::string stem_;
    std::string work_;
    // Names (as spelled on disk) of the files copied from the folder.
    std::vector<std::string> copied_;
};

}  // namespace MTBase
