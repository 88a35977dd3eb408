/*
 * Feeds configuration text to the scanner's loader through a memory file, and turns the generic
 * lists of a scan into plain structs that tests can compare.
 */
#include "mt/engine/component/testing/tarn_fixture.h"

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/generic/generic_number.h"

namespace MTTarn::testing {

using namespace MTBase;

CTarnConfigurations LoadTarnBytes(const std::string& bytes) {
    CXFile stream = CXFileSpaceRegistry::Global().CreateMemoryFile(0);
    stream.WriteBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The write leaves the position at the end, so the loader would find nothing to read without
    // this rewind.
    stream.SeekFromStart(0);
    return LoadTarnConfigurations(stream);
}

// Elements 0, 1 and 2 are start, length and tokensRead: a list of 4, 7, 2 gives {4, 7, 2}.
SentenceRecord Record(const CGenericList& record) {
    auto field = [&](int32_t i) {
        return static_cast<int32_t>(record.GetAt(i).AsNumber().GetValue());
    };
    return {field(0), field(1), field(2)};
}

// An empty list gives an empty vector.
std::vector<SentenceRecord> Records(const CGenericList& list) {
    std::vector<SentenceRecord> records;
    for (int32_t i = 0, n = list.GetCount(); i < n; ++i) {
        records.push_back(Record(CGenericList::ConstructFromGeneric(list.GetAt(i))));
    }
    return records;
}

}  // namespace MTTarn::testing
