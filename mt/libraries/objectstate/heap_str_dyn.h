// CHeapStrDyn<CharT>: the shared core of CWStrDyn (UTF-16) and CAStrDyn
// (8-bit), reference-counted strings on plain heap bodies.
//
// Body layout:
//   int32  reference count
//   int32  length in characters (without the NUL)
//   int32  capacity in characters (the NUL's slot included)
//   CharT  characters, NUL-terminated
//
// A null body is the empty string. Copies share the body; a change first
// makes it the handle's own. When a body cannot be allocated the handle
// releases its body and becomes empty. Reference counts are plain integers:
// one thread at a time (the engine admits one call at a time). A text
// pointer from GetText lives until the string is next changed or released.
#pragma once

#include <cstdint>

namespace MTBase {

template <typename CharT>
class CHeapStrDyn {
  public:
    CHeapStrDyn() = default;
    CHeapStrDyn(const CHeapStrDyn& other);
    CHeapStrDyn& operator=(const CHeapStrDyn& other) {
        Assign(other);
        return *this;
    }
    ~CHeapStrDyn() { Release(); }

    // Shares the other body.
    void Assign(const CHeapStrDyn& other);
    void Release();

    // Nothing when the handle owns its body alone and n < capacity; else the
    // text moves to a new body of capacity n + 32. False (and the string
    // empty) when the body cannot be allocated.
    bool Reserve(uint32_t n);

    const CharT* GetText() const;
    uint32_t GetLength() const {
        return body_ != nullptr ? static_cast<uint32_t>(body_->length) : 0;
    }

  protected:
    // Appends n characters; they may lie in this string's own text.
    void AppendUnits(const CharT* units, uint32_t n);

  private:
    struct Body {
        int32_t refCount;
        int32_t length;
        int32_t capacity;
        CharT* Units() { return reinterpret_cast<CharT*>(this + 1); }
    };

    Body* body_ = nullptr;
};

extern template class CHeapStrDyn<char>;
extern template class CHeapStrDyn<char16_t>;

}  // namespace MTBase
