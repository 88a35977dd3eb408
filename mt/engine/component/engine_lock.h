// The engine's one lock.
//
// The engine keeps process-wide state that has no lock of its own: the
// block allocator of its counted strings, the reference counts of the
// string and object bodies that servers share, the process-wide parser
// component, the engine description's server, the component manager's
// tables. Every entry into the engine therefore holds this one lock for its
// whole run, whichever component it is made on and whichever thread makes
// it: each operation of a component (the confidence-model slots, which reach
// only the model host, and Reserved55/56 excepted), a component's creation,
// copy and end, and the library's exports. Several components in one
// process, on any threads, thus run one call at a time.
//
// The lock is recursive: an operation may call another of the same or of
// another component on its thread. It is built on first use and never
// destroyed, so that static objects ended at exit may still take it.
#pragma once

#include "mt/libraries/mtbase/lock.h"

namespace Vantrel {

MTBase::CQuickLock& EngineLock();

}  // namespace Vantrel
