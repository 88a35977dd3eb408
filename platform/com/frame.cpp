// Layout: see frame.h.
#include "platform/com/frame.h"

#include "platform/com/variant.h"

namespace platform::com {

namespace {

// Builds a frame in one growing buffer, each wider field made from narrower ones, low part first:
// U16(0x1234) appends 34 then 12. It checks nothing; the order of calls is the wire layout, and
// Reader must take the same fields in the same order.
class Writer {
  public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // The first three fields go low byte first and data4 in array order, so IID_IDispatch, whose
    // data1 is 0x00020400, starts with 00 04 02 00.
    void Guid(const Iid& iid) {
        U32(iid.data1);
        U16(iid.data2);
        U16(iid.data3);
        for (uint8_t b : iid.data4) U8(b);
    }
    void Text(const Bstr& text) {
        const std::u16string& units = text.Units();
        U8(text.IsNull() ? 1 : 0);
        U32(static_cast<uint32_t>(units.size()));
        size_t at = m_bytes.size();
        // Grows the buffer once for all units, then fills it by index from the old end; three
        // units take six bytes.
        m_bytes.resize(at + 2 * units.size());
        for (char16_t c : units) {
            m_bytes[at++] = static_cast<uint8_t>(c);
            m_bytes[at++] = static_cast<uint8_t>(c >> 8);
        }
    }
    void Object(const WireObject& object) {
        U8(static_cast<uint8_t>(object.owner));
        U64(object.id);
    }
    void Value(const WireValue& value) {
        U16(value.type);
        switch (value.type) {
            case VT_I4:
            case VT_ERROR:
                I32(value.number);
                break;
            case VT_BOOL:
                // Keeps the low 16 bits, so -1 travels as FFFF and Reader's signed cast turns it
                // back into -1.
                U16(static_cast<uint16_t>(value.number));
                break;
            case VT_BSTR:
                Text(value.text);
                break;
            case VT_DISPATCH:
            case VT_UNKNOWN:
                Object(value.object);
                break;
            // VT_EMPTY and VT_NULL have no payload; the type alone is the value.
            default:
                break;
        }
    }
    // The method an Invoke or InvokeBatch frame calls.
    void Target(const Frame& frame) {
        U64(frame.objectId);
        Guid(frame.iid);
        I32(frame.dispId);
        U16(frame.flags);
    }
    void Values(const std::vector<WireValue>& values) {
        U32(static_cast<uint32_t>(values.size()));
        for (const WireValue& value : values) Value(value);
    }
    // Overwrites the first four bytes, so those must have been reserved and every field already
    // written. A Release frame holds 4 + 1 + 4 + 8 = 17 bytes, which gives a length of 13, stored
    // as 0D 00 00 00.
    void PatchLength() {
        const uint32_t length = static_cast<uint32_t>(m_bytes.size() - kFrameLengthSize);
        for (size_t i = 0; i < kFrameLengthSize; ++i) {
            m_bytes[i] = static_cast<uint8_t>(length >> (8 * i));
        }
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

  private:
    std::vector<uint8_t> m_bytes;
};

// Reads fields off the body; the first fault sticks and every later read
// gives zeros.
class Reader {
  public:
    // Keeps a view rather than a copy, so the bytes must outlive the Reader.
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // An empty message means no fault, so Fail has to be given a non-empty text.
    bool Ok() const { return m_what.empty(); }
    const std::string& What() const { return m_what; }
    size_t Remaining() const { return m_bytes.size() - m_at; }
    void Fail(const char* what) {
        // Keeps the first message, because zeros read after a fault can trigger further complaints
        // that would hide the real cause.
        if (m_what.empty()) m_what = what;
    }

    uint8_t U8() {
        if (!Take(1)) return 0;
        // Take has already moved m_at past the byte, so it lies just behind.
        return m_bytes[m_at - 1];
    }
    uint16_t U16() {
        if (!Take(2)) return 0;
        return static_cast<uint16_t>(m_bytes[m_at - 2] | (m_bytes[m_at - 1] << 8));
    }
    uint32_t U32() {
        // The low half is read in its own statement because C++ doesn't fix the order in which the
        // operands of | are evaluated; joining both reads in one expression could swap the halves.
        const uint32_t low = U16();
        return low | (static_cast<uint32_t>(U16()) << 16);
    }
    uint64_t U64() {
        const uint64_t low = U32();
        return low | (static_cast<uint64_t>(U32()) << 32);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    Iid Guid() {
        Iid iid;
        iid.data1 = U32();
        iid.data2 = U16();
        iid.data3 = U16();
        for (uint8_t& b : iid.data4) b = U8();
        return iid;
    }
    // A count of items of at least `itemSize` bytes each, checked against
    // what remains.
    uint32_t Count(size_t itemSize, const char* what) {
        const uint32_t n = U32();
        // Dividing avoids the overflow that n * itemSize could cause: with 10 bytes left and items
        // of 4, a count of 2 passes and 3 fails. This bounds what callers allocate or loop over.
        // If the count itself is cut off midway, its low half can still be returned with the fault
        // set, so the loops in Values and DecodeFrameBody test Ok() as well.
        if (Ok() && n > Remaining() / itemSize) {
            Fail(what);
            return 0;
        }
        return n;
    }
    Bstr Text() {
        const uint8_t null = U8();
        if (null > 1) Fail("text null flag is neither 0 nor 1");
        const uint32_t n = Count(2, "text runs past the frame's end");
        if (null == 1) {
            // Units after a null flag would be lost in the null Bstr, and the frame would no
            // longer encode back to the same bytes. A null text also stays distinct from an empty
            // one, which has flag 0 and count 0.
            if (n != 0) Fail("null text with units");
            return Bstr();
        }
        std::u16string units(n, u'\0');
        for (uint32_t i = 0; i < n; ++i) units[i] = static_cast<char16_t>(U16());
        return Bstr(std::move(units));
    }
    WireObject Object() {
        WireObject object;
        const uint8_t owner = U8();
        object.id = U64();
        if (owner > 2) Fail("unknown object owner");
        // The cast is well defined even for an owner above 2, since the enum has a fixed
        // underlying type, but the result means nothing until the caller has seen Ok().
        object.owner = static_cast<ObjectOwner>(owner);
        if (object.owner == ObjectOwner::kNull && object.id != 0) Fail("null object with an id");
        return object;
    }
    WireValue Value() {
        WireValue value;
        value.type = U16();
        switch (value.type) {
            case VT_EMPTY:
            case VT_NULL:
                break;
            case VT_I4:
            case VT_ERROR:
                value.number = I32();
                break;
            case VT_BOOL:
                // Going through int16_t extends the sign, so FFFF becomes -1 rather than 65535.
                value.number = static_cast<int16_t>(U16());
                break;
            case VT_BSTR:
                value.text = Text();
                break;
            case VT_DISPATCH:
            case VT_UNKNOWN:
                value.object = Object();
                break;
            default:
                // The size of an unknown type's payload can't be told, so there is no way to skip
                // it and find the next field.
                Fail("unknown value type");
                break;
        }
        return value;
    }
    // Must read in the same order as Writer::Target, for both Invoke and InvokeBatch.
    void Target(Frame* frame) {
        frame->objectId = U64();
        frame->iid = Guid();
        frame->dispId = I32();
        frame->flags = U16();
    }
    std::vector<WireValue> Values() {
        std::vector<WireValue> values;
        // A value may be as short as its u16 type, so at most half the remaining byte count is
        // accepted as the number of values.
        const uint32_t n = Count(kMinValueSize, "argument count past the frame's end");
        for (uint32_t i = 0; i < n && Ok(); ++i) values.push_back(Value());
        return values;
    }

  private:
    // The fewest bytes of a value on the wire.
    static constexpr size_t kMinValueSize = 2;

    // Takes all n bytes or none: on a shortage m_at stays put and the fault is recorded. Every
    // read passes through here, which makes the first fault stick.
    bool Take(size_t n) {
        if (!Ok()) return false;
        if (Remaining() < n) {
            Fail("field runs past the frame's end");
            return false;
        }
        m_at += n;
        return true;
    }

    std::span<const uint8_t> m_bytes;
    // Never exceeds m_bytes.size(), since Take checks before advancing; Remaining relies on this
    // to avoid wrapping around.
    size_t m_at = 0;
    std::string m_what;
};

// The fewest bytes of a text on the wire.
constexpr size_t kMinTextSize = 5;

}  // namespace

std::vector<uint8_t> EncodeFrame(const Frame& frame) {
    Writer w;
    // Holds the place of the length, which is known only once the body is written; PatchLength
    // fills it in.
    w.U32(0);
    w.U8(static_cast<uint8_t>(frame.kind));
    w.U32(frame.callId);
    switch (frame.kind) {
        case FrameKind::kCreate:
            w.Guid(frame.classId);
            w.Guid(frame.iid);
            break;
        case FrameKind::kQueryInterface:
            w.U64(frame.objectId);
            w.Guid(frame.iid);
            break;
        case FrameKind::kRelease:
            w.U64(frame.objectId);
            break;
        case FrameKind::kGetIDsOfNames:
            w.U64(frame.objectId);
            w.Guid(frame.iid);
            w.U32(static_cast<uint32_t>(frame.names.size()));
            for (const Bstr& name : frame.names) w.Text(name);
            break;
        case FrameKind::kInvoke:
            w.Target(frame);
            w.Values(frame.args);
            break;
        case FrameKind::kInvokeBatch:
            w.Target(frame);
            w.U32(static_cast<uint32_t>(frame.batch.size()));
            // Each call carries its own argument count, so the calls of a batch may differ in
            // length.
            for (const std::vector<WireValue>& args : frame.batch) w.Values(args);
            break;
        case FrameKind::kReply:
            w.I32(frame.result);
            w.Value(frame.value);
            w.U32(static_cast<uint32_t>(frame.dispIds.size()));
            for (int32_t id : frame.dispIds) w.I32(id);
            w.I32(frame.excepCode);
            w.Text(frame.excepSource);
            w.Text(frame.excepDescription);
            break;
        case FrameKind::kError:
            w.I32(frame.result);
            w.Text(frame.excepDescription);
            break;
    }
    w.PatchLength();
    // Bytes() returns a reference, so without the move the whole buffer would be copied.
    return std::move(w.Bytes());
}

FrameStatus CheckFrameLength(uint32_t length) {
    // The 5 bytes are the kind (1) and the call id (4), which every frame has even when its body
    // is empty.
    if (length < 5) return FrameStatus::kTooShort;
    if (length > kMaxFrameLength) return FrameStatus::kTooLong;
    return FrameStatus::kOk;
}

uint32_t ReadFrameLength(const uint8_t bytes[kFrameLengthSize]) {
    // Each byte is widened to unsigned before shifting; a plain byte would promote to int, and
    // 0x80 or more shifted by 24 would reach the sign bit. The caller must supply four readable
    // bytes.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

FrameStatus DecodeFrameBody(std::span<const uint8_t> body, Frame* frame, std::string* what) {
    *frame = Frame();
    // Sizes over the limit are replaced by the limit plus one before narrowing to 32 bits. Cast
    // directly, a size of 2^32 + 5 would become 5 and pass.
    const FrameStatus lengthStatus = CheckFrameLength(static_cast<uint32_t>(
        body.size() > kMaxFrameLength ? kMaxFrameLength + 1ull : body.size()));
    if (lengthStatus != FrameStatus::kOk) {
        *what = lengthStatus == FrameStatus::kTooShort ? "frame shorter than its header"
                                                       : "frame over the size limit";
        return lengthStatus;
    }
    Reader r(body);
    // The length check guarantees five bytes, so these two header reads can't fail.
    const uint8_t kind = r.U8();
    frame->callId = r.U32();
    // The range test works because the FrameKind values run from 1 to 8 without gaps and
    // kInvokeBatch is the highest; a kind added after it must move the upper bound.
    if (kind < static_cast<uint8_t>(FrameKind::kCreate) ||
        kind > static_cast<uint8_t>(FrameKind::kInvokeBatch)) {
        *what = "unknown frame kind";
        return FrameStatus::kUnknownKind;
    }
    frame->kind = static_cast<FrameKind>(kind);
    switch (frame->kind) {
        case FrameKind::kCreate:
            frame->classId = r.Guid();
            frame->iid = r.Guid();
            break;
        case FrameKind::kQueryInterface:
            frame->objectId = r.U64();
            frame->iid = r.Guid();
            break;
        case FrameKind::kRelease:
            frame->objectId = r.U64();
            break;
        case FrameKind::kGetIDsOfNames: {
            frame->objectId = r.U64();
            frame->iid = r.Guid();
            // The shortest text is a flag byte and a u32 count, 5 bytes, so 23 remaining bytes
            // allow at most 4 names.
            const uint32_t n = r.Count(kMinTextSize, "name count past the frame's end");
            for (uint32_t i = 0; i < n && r.Ok(); ++i) frame->names.push_back(r.Text());
            break;
        }
        case FrameKind::kInvoke:
            r.Target(frame);
            frame->args = r.Values();
            break;
        case FrameKind::kInvokeBatch: {
            r.Target(frame);
            // Each call needs at least its own u32 argument count, hence 4 bytes. The batch limit
            // is tested separately, and failing it also keeps the loop below from running.
            const uint32_t calls = r.Count(4, "call count past the frame's end");
            if (r.Ok() && (calls == 0 || calls > kMaxBatchCalls)) {
                r.Fail("call count of a batch outside 1 to its limit");
            }
            for (uint32_t i = 0; i < calls && r.Ok(); ++i) frame->batch.push_back(r.Values());
            break;
        }
        case FrameKind::kReply: {
            frame->result = r.I32();
            frame->value = r.Value();
            const uint32_t n = r.Count(4, "dispatch id count past the frame's end");
            for (uint32_t i = 0; i < n && r.Ok(); ++i) frame->dispIds.push_back(r.I32());
            frame->excepCode = r.I32();
            frame->excepSource = r.Text();
            frame->excepDescription = r.Text();
            break;
        }
        case FrameKind::kError:
            frame->result = r.I32();
            frame->excepDescription = r.Text();
            break;
    }
    // Runs after the body has been read, when any byte left over belongs to no field.
    if (r.Ok() && r.Remaining() != 0) r.Fail("bytes after the frame's last field");
    // One test covers the whole body: reads after a fault are harmless, and What() still names the
    // first one.
    if (!r.Ok()) {
        *what = r.What();
        return FrameStatus::kDamaged;
    }
    return FrameStatus::kOk;
}

FrameStatus DecodeFrame(std::span<const uint8_t> bytes, Frame* frame, std::string* what) {
    if (bytes.size() < kFrameLengthSize) {
        *what = "frame shorter than its length field";
        return FrameStatus::kTooShort;
    }
    const uint32_t length = ReadFrameLength(bytes.data());
    // The range is tested before the comparison with the actual size, so an out-of-range length is
    // reported as too short or too long rather than as a mismatch.
    const FrameStatus status = CheckFrameLength(length);
    if (status != FrameStatus::kOk) {
        *what = status == FrameStatus::kTooShort ? "frame shorter than its header"
                                                 : "frame over the size limit";
        return status;
    }
    // Catches both missing and extra bytes: a 17-byte frame must state 13. The subtraction can't
    // wrap because the size was checked at the top.
    if (bytes.size() - kFrameLengthSize != length) {
        *what = "frame length does not match its bytes";
        return FrameStatus::kDamaged;
    }
    return DecodeFrameBody(bytes.subspan(kFrameLengthSize), frame, what);
}

}  // namespace platform::com
