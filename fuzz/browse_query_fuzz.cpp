// The search options of a browse request (fuzz::FuzzUnits: one unit per
// byte, or UTF-16LE after a first byte 0xFF). Checks that reading ends,
// that matching and the completeness test run on whatever was read, and
// that writing what was read and reading it again gives the same query
// unless a member holds "<" or NUL, which the text form cannot carry.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "comserver/catalogues/browsing/browse_query.h"
#include "fuzz/support/fuzz_support.h"

namespace {

constexpr std::u16string_view kBreaks(u"<\0", 2);

bool Writable(std::u16string_view text) {
    return text.find_first_of(kBreaks) == std::u16string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace comserver;
    BrowseQuery query;
    query.ParseXml(fuzz::FuzzUnits(data, size));
    query.IsComplete(2);
    query.MatchesEntry(query.Text, query.Text, query.Pos);

    bool writable = Writable(query.SearchWhere) && Writable(query.SearchType) &&
                    Writable(query.Pos) && Writable(query.Text);
    for (const std::u16string_view name : query.Dictionaries) writable = writable && Writable(name);
    if (writable) {
        BrowseQuery again;
        again.ParseXml(query.ToXml());
        fuzz::FuzzCheck(again == query, "query written and read back differs");
    }
    return 0;
}
