// The thirteen-field entry text: Parse, ToText, Parse again gives the same
// record, and its text is a fixed point.
#include "fuzz/support/fuzz_support.h"
#include "mt/engine/dictionary/entries/dict_entry_record.h"

using namespace MTBase;

namespace {

// Compares the records field by field through Get and stops at the first difference. Each view is
// built with its explicit length, so bytes after an embedded NUL still count.
bool SameRecord(const CDictEntryRecord& a, const CDictEntryRecord& b) {
    for (uint32_t f = 0; f < kEntryFieldCount; ++f) {
        const auto field = static_cast<EntryField>(f);
        const CStrDyn x = a.Get(field);
        const CStrDyn y = b.Get(field);
        if (std::string_view(x.GetText(), x.GetLength()) !=
            std::string_view(y.GetText(), y.GetLength())) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size is passed along because the fuzzer's bytes have no terminating NUL and may contain
    // zeros.
    const CStrDyn text(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    const CDictEntryRecord record = CDictEntryRecord::ConstructFromText(text);
    // Runs before anything is printed, so a stray separator is reported here and not later as a
    // round-trip mismatch.
    for (uint32_t f = 0; f < kEntryFieldCount; ++f) {
        fuzz::FuzzCheck(CDictEntryRecord::IsStorableText(record.Get(static_cast<EntryField>(f))),
                        "a parsed field holds TAB, CR or LF");
    }
    // The printed text is never compared with the raw input, so the first parse may normalise;
    // only later passes must agree.
    const CStrDyn printed = record.ToText();
    const CDictEntryRecord back = CDictEntryRecord::ConstructFromText(printed);
    fuzz::FuzzCheck(SameRecord(record, back), "entry text round trip");
    const CStrDyn reprinted = back.ToText();
    fuzz::FuzzCheck(std::string_view(printed.GetText(), printed.GetLength()) ==
                        std::string_view(reprinted.GetText(), reprinted.GetLength()),
                    "entry text is not a fixed point");
    return 0;
}
