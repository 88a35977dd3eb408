// MTRefArray<T>: a reference-counted body holding a growable array.
//
// Held by CBodyHandle<MTRefArray<T>> (or any handle of the library's
// sharing rules); a new body starts at count 0. Elements are copied with
// their own copy rules (strings share their bodies). Indices passed to the
// accessors must lie in 0..GetCount()-1; SetAtGrow takes any index and
// refuses a negative one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "mt/libraries/mtbase/ref_count.h"

namespace MTBase {

template <class T>
class MTRefArray : public CBodyBase {
  public:
    MTRefArray() = default;
    // `count` elements, each a copy of `value`.
    MTRefArray(int32_t count, const T& value) : m_elements(count, value) {}
    ~MTRefArray() override = default;

    // A new body (count 0) holding a copy of every element; null when it
    // cannot be allocated.
    virtual MTRefArray* Clone() const {
        try {
            return new MTRefArray(*this);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    int32_t GetCount() const { return static_cast<int32_t>(m_elements.size()); }
    const T& operator[](int32_t index) const { return m_elements[index]; }
    T& operator[](int32_t index) { return m_elements[index]; }

    // Stores `value` at `index`, first growing the array to index + 1
    // elements (new ones value-initialised, 0 for numbers) when needed.
    // False, with the array unchanged, for a negative index or when the
    // array cannot grow.
    bool SetAtGrow(int32_t index, const T& value) {
        if (index < 0) return false;
        try {
            if (index >= GetCount()) m_elements.resize(static_cast<std::size_t>(index) + 1);
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_elements[index] = value;
        return true;
    }
    void Add(const T& value) { m_elements.push_back(value); }

  private:
    MTRefArray(const MTRefArray& other) : CBodyBase(), m_elements(other.m_elements) {}

    std::vector<T> m_elements;
};

}  // namespace MTBase
