/*
 * Turns member names into dispatch ids by scanning a caller's table in order, so the first of two
 * equal names wins. An unmatched name affects the returned status but doesn't stop the remaining
 * names from being resolved.
 */
#include "platform/com/dispatch.h"

namespace platform::com {

namespace {

char16_t FoldAscii(char16_t c) {
    // Folds only A to Z, so accented letters must match exactly.
    return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

}  // namespace

HRESULT LookUpDispIds(const DispMember* members, size_t count,
                      const std::vector<std::u16string>& names, std::vector<DispId>* ids) {
    ids->assign(names.size(), DISPID_UNKNOWN);
    HRESULT hr = S_OK;
    for (size_t n = 0; n < names.size(); ++n) {
        for (size_t m = 0; m < count; ++m) {
            if (SameName(names[n], members[m].name)) {
                (*ids)[n] = members[m].id;
                break;
            }
        }
        if ((*ids)[n] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

}  // namespace platform::com
