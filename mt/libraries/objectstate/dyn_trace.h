// Diagnostics of the object-state layer.
//
// The layer reports its own diagnostics (allocator failures, calls that a
// derived class should have overridden) through DynTraceMessage, which hands
// the text to a settable hook. No hook is set by default, so the messages go
// nowhere; tests and tools install one to see them.
#pragma once

namespace MTBase {

using DynTraceHook = void (*)(const char* text);

// Passes a NUL-terminated text to the hook, when one is set.
void DynTraceMessage(const char* text);

// Installs the hook (null: none); returns the previous one.
DynTraceHook DynSetTraceHook(DynTraceHook hook);

}  // namespace MTBase
