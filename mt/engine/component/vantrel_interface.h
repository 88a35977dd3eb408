// The library's class object and class table, and the component creation
// behind the exports (platform/engine_api/exports.h).
#pragma once

#include <string>

#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/libraries/mtbase/component/component.h"
#include "platform/engine_api/translator.h"

namespace Vantrel {

// The factory of the class "VantrelComponent". Its bodies are built with
// the setup given last (a default setup until then). Set it before
// components are created, on one thread.
class CVantrelInterface : public MTBase::CComponentInterface {
  public:
    MTBase::CUniStr GetClassName() const override;
    // Sets `out` to a new CVantrelComponentRep; CMemoryError when it cannot
    // be allocated; the body's own exceptions pass through.
    void CreateBody(MTBase::CComponent& out) override;

    void SetBodySetup(const BodySetup& setup) { m_setup = setup; }

    // The library's one instance.
    static CVantrelInterface& Instance();

  private:
    BodySetup m_setup;
};

// The library's class table; each call adds the entry ("VantrelComponent",
// the class object) once more.
MTBase::CComponentLibrary* AddLibraryClass();

// CreateTranslator's work with a given setup: lists the class table with the
// process's component manager (once, under `libraryPath`), creates the
// component "VantrelComponent" through the manager and returns its facade;
// null when the facade cannot be allocated or the creation throws. Runs
// under the engine lock, as does AddLibraryClass.
MTApi3::ZUvavezeravo3* CreateComponentWith(const BodySetup& setup, const std::string& libraryPath);

}  // namespace Vantrel
