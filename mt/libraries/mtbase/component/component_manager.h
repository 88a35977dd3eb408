// The component manager: loads component libraries, finds the factory of a
// class name and creates components.
//
// CComponenentManagerRep is the abstract manager, CWin32ComponentManager
// the one over shared libraries, CComponentManager the handle of the
// process-wide manager (Global).
//
// Loading a library (LoadLibrary):
//   1. A name equal, ignoring case, to a name already loaded gives that
//      library's object again, and so does another name of a file already
//      loaded; nothing is loaded twice.
//   2. A name without a folder is looked for in the folders of root 0 of
//      the registry only, a relative name with folders below them, a rooted
//      name as it stands; every candidate goes through the disk lookup
//      (exact name, then any case) and is opened by its full path. The
//      system's library search path is never used.
//   3. A file that others may change (group or other write permission on it
//      or its folder, or an owner other than the process's user and root)
//      is not loaded; a warning names it.
//   4. The library must itself export GetLibraryClass (component.h)
//      returning its table (one imported from a library it links does not
//      count); one that does not, or returns null, is unloaded again.
// A library that cannot be loaded gives null and is not counted.
// Libraries stay loaded until UnloadAll; destroying the manager forgets
// them but unloads nothing (their objects may still be in use at exit).
//
// LoadComponentsInDirectory lists "*." + extension in the folder (through
// the registry, root 0) and loads each file whose name does not end in
// "mtbase.so" (any case), in the order listed; it returns how many loaded.
// LoadListedLibraries reads a text file (root 0, CR LF lines) of library
// names, one a line, blanks trimmed and empty lines skipped; a file that
// cannot be opened gives 0.
//
// Names holding a unit above 255 throw 10600 (CUniStr::ToCStr).
//
// Threads: the manager takes no lock. Fill it on one thread at start-up;
// afterwards several threads may read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/component/component.h"
#include "mt/libraries/mtbase/filespace/file_name.h"
#include "mt/libraries/mtbase/generic/mt_ref_array.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CXFileSpaceRegistry;

class CComponenentManagerRep {
  public:
    virtual ~CComponenentManagerRep() = default;

    virtual CComponentLibrary* LoadLibrary(const CUniStr& name) = 0;
    // Lists a class table that is already in the process (a library's own
    // table) under `name`, as if loaded from that file; nothing is opened
    // or unloaded for it. A name already listed (ignoring case) keeps its
    // first table, which is returned.
    virtual CComponentLibrary* AddLibrary(const CUniStr& name, CComponentLibrary* library) = 0;
    // Forgets every library and unloads it; components they made must be
    // released first.
    virtual void UnloadAll() = 0;
    virtual int32_t LoadListedLibraries(const CUniStr& listFile) = 0;
    virtual int32_t LoadComponentsInDirectory(const CUniStr& extension,
                                              const CUniStr& directory) = 0;
    // The factory of the first library (in load order) that offers the
    // class; null when none.
    virtual CComponentInterface* FindFactory(const CUniStr& className) = 0;
    // The folder ("/"-terminated) and the file name of the name under which
    // the first library offering the class was loaded; empty when none.
    virtual CUniStr GetComponentDirectory(const CUniStr& className) = 0;
    virtual CUniStr GetComponentFileName(const CUniStr& className) = 0;
    // A new component of the class; empty when no library offers it.
    virtual CComponent CreateComponent(const CUniStr& className) = 0;
    // Every factory's class name, in load order and entry order.
    virtual CBodyHandle<MTRefArray<CUniStr>> ListClassNames() = 0;
    // Whether the first library with an entry whose factory's class name is
    // `className` itself exports `exportName` (a symbol it imports does not
    // count); a decorated name "_Name@N" stands for "Name". False when no
    // library offers the class.
    virtual bool HasExport(const CUniStr& className, const CUniStr& exportName) = 0;
};

class CWin32ComponentManager : public CComponenentManagerRep {
  public:
    // `registry` (null for the global one) lists folders and gives root 0;
    // it must outlive the manager.
    explicit CWin32ComponentManager(CXFileSpaceRegistry* registry = nullptr);
    ~CWin32ComponentManager() override;

    CComponentLibrary* LoadLibrary(const CUniStr& name) override;
    CComponentLibrary* AddLibrary(const CUniStr& name, CComponentLibrary* library) override;
    void UnloadAll() override;
    int32_t LoadListedLibraries(const CUniStr& listFile) override;
    int32_t LoadComponentsInDirectory(const CUniStr& extension, const CUniStr& directory) override;
    CComponentInterface* FindFactory(const CUniStr& className) override;
    CUniStr GetComponentDirectory(const CUniStr& className) override;
    CUniStr GetComponentFileName(const CUniStr& className) override;
    CComponent CreateComponent(const CUniStr& className) override;
    CBodyHandle<MTRefArray<CUniStr>> ListClassNames() override;
    bool HasExport(const CUniStr& className, const CUniStr& exportName) override;

  private:
    CXFileSpaceRegistry& Registry() const;
    // The library listed under `name` (ignoring case); null when none.
    CComponentLibrary* FindListed(const CUniStr& name) const;
    // The index of the first library offering the class, -1 when none.
    int32_t FindLibraryOf(const CUniStr& className) const;
    // The parsed name under which that library was loaded; an empty name
    // (empty texts) when none.
    CXFileName LibraryNameOf(const CUniStr& className) const;

    CXFileSpaceRegistry* m_registry;
    // Index i of each list describes the same library.
    std::vector<CUniStr> m_names;
    std::vector<std::string> m_paths;  // the files, so one file loads once
    std::vector<void*> m_modules;
    std::vector<CComponentLibrary*> m_libraries;
};

// A handle of a manager (not counted: managers live as long as the
// process or the test that made them). Every operation answers the empty
// result when the handle has no manager.
class CComponentManager {
  public:
    CComponentManager() = default;
    explicit CComponentManager(CComponenentManagerRep* rep) : m_rep(rep) {}

    // The process-wide manager over the global registry.
    static CComponentManager& Global();

    int32_t LoadComponentsInDirectory(const CUniStr& extension, const CUniStr& directory) const;
    CComponentLibrary* AddLibrary(const CUniStr& name, CComponentLibrary* library) const;
    CUniStr GetComponentDirectory(const CUniStr& className) const;
    // Sets `out` to a new component of the class, or empty.
    void CreateComponent(CComponent& out, const CUniStr& className) const;

    CComponenentManagerRep* GetRep() const { return m_rep; }

  private:
    CComponenentManagerRep* m_rep = nullptr;
};

}  // namespace MTBase
