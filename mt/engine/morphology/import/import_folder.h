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
// dictionary. Commit swaps the dictionary's files: it moves the files of
// the dictionary in the folder (in any letter case) aside into the
// temporary folder, then moves the new ones in; when a move fails it moves
// everything back, so that afterwards the folder holds the old dictionary
// whole or the new one whole. The destructor removes the temporary folder
// with whatever is left in it.
//
// A reader that opens the dictionary while Commit runs can meet part of
// each: callers commit while no one has the dictionary open.
#pragma once

#include <functional>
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
    // False when a move fails; the folder then holds the old dictionary.
    bool Commit();

    // A move of one file that must not replace one; true when done. Tests
    // give one that fails where they choose.
    using Move = std::function<bool(const std::string& from, const std::string& to)>;
    void SetMove(Move move) { move_ = std::move(move); }

  private:
    // The names in `folder` that belong to the dictionary.
    std::vector<std::string> DictionaryFiles(const std::string& folder) const;

    std::string folder_;
    std::string stem_;
    std::string work_;
    Move move_;
};

}  // namespace MTBase
