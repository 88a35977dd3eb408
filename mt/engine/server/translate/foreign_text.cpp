#include "mt/engine/server/translate/foreign_text.h"

#include <cstdint>

#include "mt/libraries/mtbase/strings/code_page.h"

using MTBase::CWStrDyn;

namespace {

bool IsForeign(char16_t unit) {
    uint8_t byte = 0;
    return unit == CForeignText::kStandIn || !MTBase::MTUnicodeToAnsi(unit, &byte);
}

// Builds the result unit by unit: a client's text may hold NUL units, which a
// construction from a NUL-terminated text would cut at.
CWStrDyn WithCapacity(uint32_t n) {
    CWStrDyn text;
    text.Reserve(n);
    return text;
}

}  // namespace

CWStrDyn CForeignText::TakeOut(const CWStrDyn& text) {
    runs_.clear();
    const char16_t* units = text.GetText();
    const uint32_t n = text.GetLength();
    uint32_t i = 0;
    while (i < n && !IsForeign(units[i])) ++i;
    if (i == n) return text;
    CWStrDyn out = WithCapacity(n);
    for (uint32_t k = 0; k < i; ++k) out.AppendChar(units[k]);
    while (i < n) {
        if (!IsForeign(units[i])) {
            out.AppendChar(units[i++]);
            continue;
        }
        const uint32_t start = i;
        while (i < n && IsForeign(units[i])) ++i;
        // Neighbouring foreign units form one run, so three Cyrillic letters are kept as a single
        // run of length 3.
        runs_.emplace_back(units + start, i - start);
        for (uint32_t k = start; k < i; ++k) out.AppendChar(kStandIn);
    }
    return out;
}

CWStrDyn CForeignText::PutBack(const CWStrDyn& translation) const {
    if (runs_.empty()) return translation;
    const char16_t* units = translation.GetText();
    const uint32_t n = translation.GetLength();
    CWStrDyn out = WithCapacity(n);
    size_t next = 0;
    for (uint32_t i = 0; i < n;) {
        if (units[i] != kStandIn) {
            out.AppendChar(units[i++]);
            continue;
        }
        const uint32_t start = i;
        while (i < n && units[i] == kStandIn) ++i;
        // Kept runs of other lengths are passed over as lost words. With kept lengths 1 and 2, a
        // translation holding only a run of 2 gets the second.
        size_t match = next;
        while (match < runs_.size() && runs_[match].size() != i - start) ++match;
        if (match == runs_.size()) {
            for (uint32_t k = start; k < i; ++k) out.AppendChar(kStandIn);
            continue;
        }
        for (char16_t unit : runs_[match]) out.AppendChar(unit);
        // Passed-over runs are given up for good, while a run without a match leaves `next` alone,
        // so later runs can still find theirs.
        next = match + 1;
    }
    return out;
}
