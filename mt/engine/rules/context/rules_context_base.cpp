#include "mt/engine/rules/context/rules_context_base.h"

// The destructors are the classes' key functions: their vtables and type
// information live here.
CDorlicException::~CDorlicException() = default;

CRulesContextBase::~CRulesContextBase() = default;

CKeyedRulesCallback::~CKeyedRulesCallback() = default;
