// Components: objects created by class name from the class factories that
// component libraries publish.
//
// A component library is a CComponentLibrary object: a table of (class
// name, factory) entries in the order added. A separately built library
// hands its object out through the exported C function GetLibraryClass
// (kComponentLibraryExport, a function without arguments); such a library
// must not link its own copy of the support layer: it uses the one of the
// process that loads it. Factories are not owned by the table.
//
// (The classes here are defined in component_manager.cpp, so that every
// program using the manager holds them.)
//
// CComponent is the counted handle of a component body; a body's code
// lives in the library that made it, so bodies must be released before
// that library is unloaded.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/ref_count.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CComponentManager;
class CComponenentManagerRep;

// The export every component library provides.
constexpr const char* kComponentLibraryExport = "GetLibraryClass";

// The base of every component body.
class CComponentBodyBase : public CBodyBase {
  public:
    ~CComponentBodyBase() override = default;
    // The class name the body was created for.
    virtual CUniStr GetComponentClassName() const = 0;
};

class CComponent : public CBodyHandle<CComponentBodyBase> {
  public:
    using CBodyHandle::CBodyHandle;

    // Releases the old body and shares `rep` (may be null).
    void SetRep(CComponentBodyBase* rep) { Reset(rep); }
    CComponentBodyBase* GetRep() const { return Get(); }
};

// A class factory.
class CComponentInterface {
  public:
    virtual ~CComponentInterface() = default;
    virtual CUniStr GetClassName() const = 0;
    // Sets `out` to a new body of the class; may throw CMemoryError.
    virtual void CreateBody(CComponent& out) = 0;
    // Sets `out` to empty.
    virtual void CreateEmpty(CComponent& out);
};

class CComponentLibrary {
  public:
    CComponentLibrary() = default;
    virtual ~CComponentLibrary();
    CComponentLibrary(const CComponentLibrary&) = delete;
    CComponentLibrary& operator=(const CComponentLibrary&) = delete;

    // The manager the library's module uses from now on.
    virtual void SetManager(const CComponentManager& manager);
    // No effect.
    virtual void Reserved();
    // The empty text.
    virtual CUniStr GetName() const;
    virtual int32_t GetCount() const;
    // Null when `index` is out of range.
    virtual CComponentInterface* GetFactoryAt(int32_t index) const;
    // The factory of the first entry whose name equals `className` exactly
    // (case-sensitive); null when none.
    virtual CComponentInterface* FindFactory(const CUniStr& className) const;

    // Appends an entry; duplicates are kept.
    void AddClass(const CUniStr& className, CComponentInterface* factory);

    // The manager given to SetManager, null before.
    CComponenentManagerRep* GetManager() const { return m_manager; }

  private:
    struct Entry {
        CUniStr className;
        CComponentInterface* factory;
    };
    std::vector<Entry> m_entries;
    CComponenentManagerRep* m_manager = nullptr;
};

}  // namespace MTBase
