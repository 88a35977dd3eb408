// CPhysical: the resources of the language pairs as the engine's tables
// read them: it names the per-language files, finds them in the resource
// folder (or, failing that, by the bare name in the file layer's kind-7
// location, once that is set) and reads the morphology table file into a
// table object. The translation server's resource manager derives from it.
//
// A table file is built into its content (CMorphTableContent) once: every
// table of the same language whose file holds the same bytes, while any of
// them lives, shares the content built first. The tables hold the content;
// the manager only remembers it, so tables may outlive the manager and end
// in any order. A file whose bytes changed is built anew.
//
// While a load round lasts (LoadRound), each language's table file and
// module are opened once per resource folder: the tables and inflection
// tables made in the round take the first one's content and rows, so
// loading several pairs of one language reads its files once.
//
// It also reads a language's inflection module (".MOD") into an
// inflection table; a module that cannot be opened or read sets the
// manager's status to 3.
//
// It also keeps the engine's switch table (not owned; may be null), through
// which the engine's layers test switches.
//
// Messages go to the support library's hook (DynTraceMessage): "Couldn't
// open " and the name for a missing file, "Table Version mismatch!" for a
// table written for another format, "Damaged morphology table" for a table
// whose counts or references do not fit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mt/engine/morphology/inflection/inflection_table.h"
#include "mt/libraries/objectstate/legacy_file/mt_file.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CCommandLineWordmate;
class CMorphTableRep;
class CMorphTableContent;

// The manager's status after a module that could not be read.
inline constexpr int32_t kPhysicalModuleFailed = 3;

class CPhysical {
  public:
    // `resourceFolder` is the folder searched first ("" for none); a
    // trailing "/" is added when missing. The switch table, when given,
    // must outlive the manager.
    explicit CPhysical(const CStrDyn& resourceFolder, CCommandLineWordmate* commandLine = nullptr);
    virtual ~CPhysical() = default;

    void SetResourceFolder(const CStrDyn& folder);
    const CStrDyn& GetResourceFolder() const { return folder_; }

    // Opens the ".VER" file of the table's language for reading; the
    // caller owns the file (delete it to close it). False (null file) when
    // neither location holds it.
    virtual bool OpenFileByExtension(const CMorphTableRep& table, CFileBinary*& file);
    // Gives the table the content of its language's file (read and built,
    // or shared as the file comment says); false when the file is missing
    // or damaged.
    virtual bool LoadTable(CMorphTableRep& table);
    // Reads the language's module (its file name + ".MOD") into the
    // table; false when it is missing or damaged: status 3, an error line
    // naming the file in the log, and "File I/O error" to the trace hook
    // for a short row area.
    virtual bool ReadModule(CInflectionTable& table, int32_t language);

    // A load round of the manager, from construction to destruction; rounds
    // nest, the outermost one's end forgets what was read.
    class LoadRound {
      public:
        explicit LoadRound(CPhysical& physical);
        ~LoadRound();
        LoadRound(const LoadRound&) = delete;
        LoadRound& operator=(const LoadRound&) = delete;

      private:
        CPhysical& physical_;
    };

    // The switch table; null when the manager was made without one.
    CCommandLineWordmate* GetCommandLine() const { return commandLine_; }
    void SetCommandLine(CCommandLineWordmate* commandLine) { commandLine_ = commandLine; }
    // The interface language of the part-of-speech names the rule
    // language registers: English (9).
    int32_t GetDefaultUiLangId() const { return 9; }

    int32_t GetStatus() const { return status_; }
    void SetStatus(int32_t status) { status_ = status; }

    // Reads n bytes at the file's position; true when all n arrived and the
    // file reports no error (false for a null file).
    static bool ReadExact(CFileBinary* file, void* buffer, uint32_t n);

    // The table file name of a language: its file name + ".VER", upper-cased.
    static CStrDyn GetTableFileName(int32_t language);
    // The module file name of a language: its file name + ".MOD".
    static CStrDyn GetModuleFileName(int32_t language);

    // The loaded pairs' feature flags. SetPairFeatureFlags records a pair
    // (replacing an earlier record of the same languages);
    // GetPairFeatureFlag answers the first flag of the pair (language,
    // other), the second when only the reverse pair is recorded, 0 when
    // neither is.
    void SetPairFeatureFlags(int32_t language, int32_t other, uint8_t first, uint8_t second);
    uint8_t GetPairFeatureFlag(int32_t language, int32_t other) const;

  private:
    struct PairFlags {
        int32_t language;
        int32_t other;
        uint8_t first;
        uint8_t second;
    };

    // A built table content and the language and file bytes it was built
    // from.
    struct BuiltTable {
        int32_t language;
        std::vector<char> bytes;
        std::weak_ptr<const CMorphTableContent> content;
    };

    // What the running load round read of a language in a folder.
    struct RoundFiles {
        int32_t language;
        CStrDyn folder;
        std::shared_ptr<const CMorphTableContent> table;  // null until read
        bool moduleRead = false;
        int16_t rowCount = 0;
        int16_t rowBytes = 0;
        std::vector<CInflectionTableRow> rows;
    };

    // Opens a resource file in the folder, else by the bare name (kind 7).
    CFileBinary* OpenResource(const CStrDyn& name) const;
    // The round's files of the language in the resource folder; null when
    // no round is running.
    RoundFiles* RoundFilesOf(int32_t language);
    // The content built from these bytes of the language, when a table
    // still holds it; forgets the contents no table holds any more.
    std::shared_ptr<const CMorphTableContent> FindBuiltTable(int32_t language,
                                                             const std::vector<char>& bytes);

    CStrDyn folder_;
    CCommandLineWordmate* commandLine_ = nullptr;
    int32_t status_ = 0;
    std::vector<PairFlags> pairFlags_;
    std::vector<BuiltTable> builtTables_;
    int32_t roundDepth_ = 0;
    std::vector<RoundFiles> roundFiles_;
};

}  // namespace MTBase
