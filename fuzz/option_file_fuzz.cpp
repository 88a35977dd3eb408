// The option-file reader: the input read as an option file's bytes, then
// every query of the set and of a session over it, in range and just out of
// range, for every engine language and one unknown code; then a session's
// rename by value name, which must leave the read set as it was.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/pipeline/options/option_lines.h"
#include "mt/engine/pipeline/options/option_set.h"
#include "mt/engine/pipeline/options/session_options.h"

using MTBase::CStrDyn;

namespace {

// Options and values asked for, at most (an input of a few kilobytes
// holds fewer).
constexpr int32_t kMaxQueries = 64;

// The names of option 0 and of its first value for the language, and its
// value count: what a rename must not change in the set.
struct FirstOption {
    CStrDyn name;
    CStrDyn firstValue;
    int32_t values;
};

FirstOption Snapshot(const COptionSet& set, int32_t language) {
    return {set.GetOptionName(0, language), set.GetValueName(0, 0, language), set.GetValueCount(0)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    COptionSet set;
    COptionLineReader lines(bytes);
    const int32_t status = set.ReadFile(lines);
    fuzz::FuzzCheck(status == 0 || status == 1, "a status other than 0 or 1");
    fuzz::FuzzCheck(status == set.GetStatus(), "the returned status differs from the set's");
    const int32_t count = set.GetOptionCount();
    fuzz::FuzzCheck(set.GetDefaults().GetSize() == static_cast<uint32_t>(count),
                    "not one default per option");

    const int32_t options = std::min(count, kMaxQueries);
    for (int32_t language = 999; language <= 1005; ++language) {
        for (int32_t option = -1; option <= options; ++option) {
            const bool inside = option >= 0 && option < count;
            const CStrDyn name = set.GetOptionName(option, language);
            fuzz::FuzzCheck(name.GetLength() <= size, "an option name longer than the file");
            fuzz::FuzzCheck(inside || name.GetLength() == 0, "a name outside the options");
            // Outside the options: the empty option's flag, false without a body.
            fuzz::FuzzCheck(inside || set.GetListed(option) == (set.GetRefCount() > 0),
                            "an outside option's flag");
            const int32_t found = set.FindOption(name, language);
            fuzz::FuzzCheck(!inside || (found >= 0 && found <= option),
                            "an option not found by its own name");
            const int32_t valueCount = set.GetValueCount(option);
            fuzz::FuzzCheck(valueCount >= 0 && static_cast<size_t>(valueCount) <= size,
                            "a value count beyond the file");
            fuzz::FuzzCheck(inside || valueCount == 0, "values outside the options");
            for (int32_t value = -1; value <= std::min(valueCount, kMaxQueries); ++value) {
                const CStrDyn valueName = set.GetValueName(option, value, language);
                fuzz::FuzzCheck(valueName.GetLength() <= size, "a value name longer than the file");
                fuzz::FuzzCheck((value >= 0 && value < valueCount) || valueName.GetLength() == 0,
                                "a name outside the values");
                // The values searched are those of the first option of that name.
                const int32_t v = set.FindValue(name, valueName, language);
                fuzz::FuzzCheck(v >= -1 && v < set.GetValueCount(found),
                                "a value found outside the option's values");
                fuzz::FuzzCheck(
                    found != option || value < 0 || value >= valueCount || (v >= 0 && v <= value),
                    "a value not found by its own name");
            }
        }

        CSessionOptions session(set, language);
        for (int32_t option = -1; option <= options; ++option) {
            const bool inside = option >= 0 && option < count;
            fuzz::FuzzCheck(
                session.GetValue(option) ==
                    (inside ? set.GetDefaults().GetAt(static_cast<uint32_t>(option)) : -1),
                "a session does not start at the defaults");
            session.SetValue(option, 0);
            fuzz::FuzzCheck(session.GetCurrentValueName(option).GetLength() <= size,
                            "a current value name longer than the file");
        }
        const CStrDyn text("\x01no value of the file");
        const FirstOption before = Snapshot(set, language);
        if (count == 0 || set.FindValue(before.name, text, language) >= 0) continue;
        session.SetValueByName(before.name, text);
        const FirstOption after = Snapshot(set, language);
        fuzz::FuzzCheck(after.name.Equals(before.name) &&
                            after.firstValue.Equals(before.firstValue) &&
                            after.values == before.values,
                        "a session's rename changed the shared set");
        fuzz::FuzzCheck(session.GetOptionSet().GetValueName(0, 0, language).Equals(text),
                        "the session's rename did not reach its own set");
    }
    return 0;
}
