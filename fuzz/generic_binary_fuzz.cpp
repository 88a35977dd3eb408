// The binary form of generic values: what reads writes, and the written
// bytes read back to a value that writes the same bytes and prints the same
// text.
#include <cstring>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/memory_file.h"
#include "mt/libraries/mtbase/streams/xfile.h"

using namespace MTBase;

namespace {

// Checks that a generic value's binary form is stable. The input goes through ReadBinary once, and
// the value it gives is judged only by what WriteBinary and ToText make of it. MemoryStream hands
// each buffer over rewound, and Written collects a value's output for comparison.
CXFile MemoryStream(const void* bytes, size_t size) {
    CXFile stream(new CXMemoryFile(CStr("fuzz"), kXFileBinary));
    if (size != 0) stream.WriteBlock(bytes, static_cast<uint32_t>(size));
    stream.SeekFromStart(0);
    return stream;
}

std::vector<uint8_t> Written(const CGeneric& value) {
    CXFile stream = MemoryStream(nullptr, 0);
    value.WriteBinary(stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
    // Writing moves the position forward, so reading the bytes from the first one needs a rewind.
    stream.SeekFromStart(0);
    if (!bytes.empty()) stream.ReadBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CXFile stream = MemoryStream(data, size);
    CGeneric value;
    try {
        value.ReadBinary(stream);
    } catch (const CMTException&) {
        return 0;
    }

    // The reference is this first written form, not the input: input that reads but would be
    // written differently still passes.
    const std::vector<uint8_t> first = Written(value);
    CXFile again = MemoryStream(first.data(), first.size());
    CGeneric back;
    try {
        back.ReadBinary(again);
    } catch (const CMTException&) {
        fuzz::FuzzCheck(false, "written bytes do not read back");
    }
    fuzz::FuzzCheck(Written(back) == first, "binary round trip");
    fuzz::FuzzCheck(back.ToText().Equals(value.ToText()), "text of the value read back");
    (void)value.ToIndentedText(0);
    return 0;
}
