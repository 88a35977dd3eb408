// Reference counts and the body base classes of every handle/body type.
#pragma once

#include <cstdint>

namespace MTBase {

// Locked increment and decrement of a body's count; each returns true when
// the result is zero (after MTAtomicDecrement the caller destroys the body).
bool MTAtomicIncrement(int32_t* count);
bool MTAtomicDecrement(int32_t* count);

// Root of every reference-counted body.
class CRepBase {
public:
    virtual ~CRepBase() = default;
};

// A body with its reference count, changed only through the two functions
// above. A new body starts at 0; the handle that takes it increments.
class CBodyBase : public CRepBase {
public:
    int32_t m_refCount = 0;
};

}  // namespace MTBase
