// CPhysical: the resources of the language pairs as the engine's tables
// read them: it names the per-language files, finds them in the resource
// folder (or, failing that, by the bare name in the file layer's kind-7
// location) and reads the morphology table file into a table object. The
// translation server's resource manager derives from it.
//
// Messages go to the support library's hook (DynTraceMessage): "Couldn't
// open " and the name for a missing file, "Table Version mismatch!" for a
// table written for another format, "Damaged morphology table" for a table
// whose counts or references do not fit.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/legacy_file/mt_file.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CMorphTableRep;

class CPhysical {
  public:
    // `resourceFolder` is the folder searched first ("" for none); a
    // trailing "/" is added when missing.
    explicit CPhysical(const CStrDyn& resourceFolder);
    virtual ~CPhysical() = default;

    void SetResourceFolder(const CStrDyn& folder);
    const CStrDyn& GetResourceFolder() const { return folder_; }

    // Opens the ".VER" file of the table's language for reading; the
    // caller owns the file (delete it to close it). False (null file) when
    // neither location holds it.
    virtual bool OpenFileByExtension(const CMorphTableRep& table, CFileBinary*& file);
    // Reads the table's file into it (CMorphTableRep::RefFileData).
    virtual bool LoadTable(CMorphTableRep& table);

    // Reads n bytes at the file's position; true when all n arrived and the
    // file reports no error (false for a null file).
    static bool ReadExact(CFileBinary* file, void* buffer, uint32_t n);

    // The table file name of a language: its file name + ".VER", upper-cased.
    static CStrDyn GetTableFileName(int32_t language);

  private:
    CStrDyn folder_;
};

}  // namespace MTBase
