// The object model's text value: UTF-16 with a null flag.
//
// A null Bstr (the default) is distinct on the wire from an empty one, but
// every reader of a text argument takes a null one as empty (ToWide). A
// Bstr may hold NUL characters; ToWide stops at the first.
#pragma once

#include <string>
#include <string_view>

namespace platform::com {

class Bstr {
  public:
    Bstr() = default;
    // A non-null text (empty allowed).
    explicit Bstr(std::u16string text) : m_text(std::move(text)), m_null(false) {}
    explicit Bstr(std::u16string_view text) : m_text(text), m_null(false) {}
    explicit Bstr(const char16_t* text) : Bstr(std::u16string_view(text)) {}

    static Bstr Null() { return Bstr(); }

    bool IsNull() const { return m_null; }
    // Every unit held, NULs included; empty for a null Bstr.
    const std::u16string& Units() const { return m_text; }
    // The text up to its first NUL; empty for a null Bstr.
    std::u16string ToWide() const { return m_text.substr(0, m_text.find(u'\0')); }

    friend bool operator==(const Bstr& a, const Bstr& b) {
        return a.m_null == b.m_null && a.m_text == b.m_text;
    }

  private:
    std::u16string m_text;
    bool m_null = true;
};

}  // namespace platform::com
