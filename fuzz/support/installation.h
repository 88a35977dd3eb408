// The sample installation as the engine of a fuzz target's component.
#pragma once

#include <string>

#include "mt/engine/component/vantrel_component_rep.h"

namespace fuzz {

// Points root 0 of the file-space registry at `folder` (ending in "/") and
// answers a component body's setup over it (the real server).
Vantrel::BodySetup FuzzInstallationSetup(const std::string& folder);

}  // namespace fuzz
