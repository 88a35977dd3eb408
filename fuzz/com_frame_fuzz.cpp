// The object transport's frame reader: it ends on every input, reads
// nothing past it, and an accepted frame encodes back to the same bytes.
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "platform/com/frame.h"

using namespace platform::com;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A private copy, so the sanitizer sees any read past the input's end.
    std::vector<uint8_t> bytes(data, data + size);
    Frame frame;
    std::string what;
    if (DecodeFrame(bytes, &frame, &what) == FrameStatus::kOk) {
        fuzz::FuzzCheck(EncodeFrame(frame) == bytes, "accepted frame does not encode back");
    } else {
        fuzz::FuzzCheck(!what.empty(), "refused frame without a reason");
    }
    return 0;
}
