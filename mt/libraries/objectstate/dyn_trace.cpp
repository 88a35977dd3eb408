/*
 * Hands diagnostic text to one process-wide hook, and drops it when the hook or the text is null.
 */
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

DynTraceHook g_traceHook = nullptr;

}  // namespace

void DynTraceMessage(const char* text) {
    if (g_traceHook != nullptr && text != nullptr) g_traceHook(text);
}

DynTraceHook DynSetTraceHook(DynTraceHook hook) {
    DynTraceHook previous = g_traceHook;
    g_traceHook = hook;
    return previous;
}

}  // namespace MTBase
