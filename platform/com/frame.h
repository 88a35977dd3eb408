// The frames of the object transport between a client and the server.
//
// Every integer is little-endian and of the width given. A frame is
//
//   u32 length    bytes that follow this field (kind, call id, body);
//                 at least 5, at most kMaxFrameLength
//   u8  kind      FrameKind
//   u32 call id   a request's number, chosen by its sender; its reply
//                 carries the same number (0 for Release and Error)
//   body          by kind, below
//
// Bodies ("iid" is 16 bytes: u32, u16, u16, 8 × u8):
//   Create          iid class, iid interface
//   QueryInterface  u64 object, iid interface
//   Release         u64 object
//   GetIDsOfNames   u64 object, iid interface, u32 n, n × text
//   Invoke          u64 object, iid interface, i32 dispatch id, u16 flags,
//                   u32 n, n × value (the arguments, first parameter first)
//   InvokeBatch     u64 object, iid interface, i32 dispatch id, u16 flags,
//                   u32 c (1 to kMaxBatchCalls), c × (u32 n, n × value): the
//                   arguments of c calls of one method, made in order; the
//                   receiver stops at the first failure and answers once,
//                   with that failure (or success) as the result and the
//                   number of calls made, the failing one included, as the
//                   value (VT_I4)
//   Reply           i32 result, value, u32 n, n × i32 dispatch id,
//                   i32 exception code, text source, text description
//   Error           i32 result, text message (the sender closes afterwards)
//
//   text    u8 null (0 or 1), u32 n (0 when null), n × u16 UTF-16 units
//   value   u16 type, then by type: VT_EMPTY, VT_NULL nothing; VT_I4,
//           VT_ERROR i32; VT_BOOL i16; VT_BSTR text; VT_DISPATCH,
//           VT_UNKNOWN object
//   object  u8 owner, u64 id: owner 0 null (id 0), 1 an object of the
//           frame's sender, 2 an object of its receiver (passed back)
//
// An object id names an entry of the sender's (owner 1) or the receiver's
// (owner 2) table of objects handed out over the connection.
//
// Decoding checks every count against the bytes that remain and refuses
// trailing bytes, so an accepted frame encodes back to the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/hresult.h"

namespace platform::com {

// The largest length field accepted (16 MiB).
inline constexpr uint32_t kMaxFrameLength = 16u << 20;
// Bytes of the length field.
inline constexpr size_t kFrameLengthSize = 4;
// The most calls one InvokeBatch frame carries.
inline constexpr uint32_t kMaxBatchCalls = 1024;

enum class FrameKind : uint8_t {
    kCreate = 1,
    kQueryInterface = 2,
    kRelease = 3,
    kGetIDsOfNames = 4,
    kInvoke = 5,
    kReply = 6,
    kError = 7,
    kInvokeBatch = 8,
};

enum class ObjectOwner : uint8_t { kNull = 0, kSender = 1, kReceiver = 2 };

struct WireObject {
    ObjectOwner owner = ObjectOwner::kNull;
    uint64_t id = 0;
    friend bool operator==(const WireObject&, const WireObject&) = default;
};

// A Variant as it travels: objects as table ids.
struct WireValue {
    uint16_t type = 0;  // VarType
    int32_t number = 0;
    Bstr text;
    WireObject object;
};

// One frame; only the fields of its kind are used (see above).
struct Frame {
    FrameKind kind = FrameKind::kError;
    uint32_t callId = 0;
    uint64_t objectId = 0;
    Iid classId;
    Iid iid;
    int32_t dispId = 0;
    uint16_t flags = 0;
    std::vector<WireValue> args;
    std::vector<std::vector<WireValue>> batch;  // the arguments of each call
    std::vector<Bstr> names;
    HRESULT result = S_OK;
    WireValue value;
    std::vector<int32_t> dispIds;
    HRESULT excepCode = S_OK;
    Bstr excepSource;
    Bstr excepDescription;  // the message of an Error frame
};

// The whole frame, length field included.
std::vector<uint8_t> EncodeFrame(const Frame& frame);

enum class FrameStatus { kOk, kTooShort, kTooLong, kUnknownKind, kDamaged };

// Checks a length field read from the stream.
FrameStatus CheckFrameLength(uint32_t length);
uint32_t ReadFrameLength(const uint8_t bytes[kFrameLengthSize]);

// Decodes the bytes after the length field (exactly `length` of them).
// On failure *frame is unspecified and *what names the fault.
FrameStatus DecodeFrameBody(std::span<const uint8_t> body, Frame* frame, std::string* what);

// Decodes a whole frame (length field first, nothing after it).
FrameStatus DecodeFrame(std::span<const uint8_t> bytes, Frame* frame, std::string* what);

}  // namespace platform::com
