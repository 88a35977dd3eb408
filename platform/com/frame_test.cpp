/*
 * Checks the frame codec in both directions: sample frames are encoded, decoded and encoded again,
 * and damaged byte strings must be turned away with the right status. Header and Join build much
 * of the damaged input by hand, so those cases do not lean on the encoder. A frame is a 4-byte
 * little-endian length, a kind byte, a 4-byte call id and a body that depends on the kind; the
 * length counts what follows the length field itself.
 */
#include "platform/com/frame.h"

#include <gtest/gtest.h>

#include "platform/com/dispatch.h"

namespace platform::com {
namespace {

constexpr Iid kSomeIid{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

WireValue TextValue(Bstr text) {
    WireValue v;
    v.type = VT_BSTR;
    v.text = std::move(text);
    return v;
}

// The values sit where a codec tends to slip: a call id with all bits set, an object id wider than
// 32 bits, negative dispatch ids, null beside empty text, and a batch with an empty call in the
// middle.
std::vector<Frame> SampleFrames() {
    std::vector<Frame> frames;
    Frame create;
    create.kind = FrameKind::kCreate;
    create.callId = 7;
    create.classId = kSomeIid;
    create.iid = IID_IDispatch;
    frames.push_back(create);

    Frame invoke;
    invoke.kind = FrameKind::kInvoke;
    invoke.callId = 0xFFFFFFFF;
    invoke.objectId = 0x0102030405060708ull;
    invoke.iid = kSomeIid;
    invoke.dispId = -5;
    invoke.flags = 3;
    invoke.args.push_back(TextValue(Bstr()));
    invoke.args.push_back(TextValue(Bstr(u"")));
    // The explicit length keeps the embedded zero from ending the text after one unit: 'a', 0,
    // 'b', 0xD800 make four. The last is half of a surrogate pair, so the text is not valid UTF-16
    // and has to come through as raw units.
    invoke.args.push_back(TextValue(Bstr(std::u16string(u"a\0b\xD800", 4))));
    WireValue number;
    number.type = VT_I4;
    number.number = -2;
    invoke.args.push_back(number);
    WireValue flag;
    flag.type = VT_BOOL;
    flag.number = VARIANT_TRUE;
    invoke.args.push_back(flag);
    WireValue object;
    object.type = VT_DISPATCH;
    object.object = {ObjectOwner::kReceiver, 9};
    invoke.args.push_back(object);
    invoke.args.push_back(WireValue());
    frames.push_back(invoke);

    Frame batch;
    batch.kind = FrameKind::kInvokeBatch;
    batch.callId = 12;
    batch.objectId = 4;
    batch.iid = kSomeIid;
    batch.dispId = 1;
    batch.flags = 1;
    batch.batch = {{TextValue(Bstr(u"first"))}, {}, {TextValue(Bstr()), number}};
    frames.push_back(batch);

    Frame names;
    names.kind = FrameKind::kGetIDsOfNames;
    names.objectId = 3;
    names.names = {Bstr(u"TranslateText"), Bstr()};
    frames.push_back(names);

    Frame reply;
    reply.kind = FrameKind::kReply;
    reply.result = DISP_E_EXCEPTION;
    reply.value = TextValue(Bstr(u"La casa es grande."));
    reply.dispIds = {3, -1};
    reply.excepCode = E_FAIL;
    reply.excepSource = Bstr(u"source");
    frames.push_back(reply);

    Frame release;
    release.kind = FrameKind::kRelease;
    release.objectId = 42;
    frames.push_back(release);

    Frame error;
    error.kind = FrameKind::kError;
    error.result = E_ACCESSDENIED;
    error.excepDescription = Bstr(u"no");
    frames.push_back(error);
    return frames;
}

TEST(FrameTest, EveryKindRoundTripsByteForByte) {
    for (const Frame& frame : SampleFrames()) {
        const std::vector<uint8_t> bytes = EncodeFrame(frame);
        Frame back;
        std::string what;
        ASSERT_EQ(DecodeFrame(bytes, &back, &what), FrameStatus::kOk) << what;
        EXPECT_EQ(back.kind, frame.kind);
        EXPECT_EQ(back.callId, frame.callId);
        // Comparing the second encoding with the first covers fields that are not compared one by
        // one. A field missed by both directions would still pass, which is why the checks below
        // look at decoded values.
        EXPECT_EQ(EncodeFrame(back), bytes);
        if (frame.kind == FrameKind::kInvokeBatch) {
            ASSERT_EQ(back.batch.size(), 3u);
            EXPECT_EQ(back.batch[0][0].text, Bstr(u"first"));
            EXPECT_TRUE(back.batch[1].empty());
            EXPECT_EQ(back.batch[2][1].number, -2);
        }
        if (frame.kind == FrameKind::kInvoke) {
            EXPECT_TRUE(back.args[0].text.IsNull());
            EXPECT_FALSE(back.args[1].text.IsNull());
            EXPECT_EQ(back.args[2].text.Units().size(), 4u);
            EXPECT_EQ(back.args[4].number, VARIANT_TRUE);
            EXPECT_EQ(back.args[5].object, frame.args[5].object);
            EXPECT_EQ(back.objectId, frame.objectId);
            EXPECT_EQ(back.iid, kSomeIid);
            EXPECT_EQ(back.dispId, -5);
        }
    }
}

TEST(FrameTest, HeaderIsLengthKindAndCallIdLittleEndian) {
    Frame release;
    release.kind = FrameKind::kRelease;
    release.callId = 0x01020304;
    release.objectId = 0x1122334455667788ull;
    // Length 13 is 1 byte of kind, 4 of call id and 8 of object id; 3 is the release kind, and
    // both ids follow lowest byte first.
    const std::vector<uint8_t> expected = {13,   0,    0,    0,    3,    4,    3,    2,   1,
                                           0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(EncodeFrame(release), expected);
}

// Replaces bytes of an encoded frame; the length field is fixed up unless
// the case is about it.
struct DamageCase {
    const char* name;
    std::vector<uint8_t> bytes;
    FrameStatus status;
};

// Builds the nine bytes before a body, with call id 0. The length is written as given, so a case
// can lie about it: Header(14, 7) starts 14, 0, 0, 0, 7 and promises nine body bytes.
std::vector<uint8_t> Header(uint32_t length, uint8_t kind) {
    return {static_cast<uint8_t>(length),
            static_cast<uint8_t>(length >> 8),
            static_cast<uint8_t>(length >> 16),
            static_cast<uint8_t>(length >> 24),
            kind,
            0,
            0,
            0,
            0};
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FrameTest, DamagedFramesAreRefused) {
    const std::vector<uint8_t> errorBody = {5,    0,    0,    0x80, 0,
                                            0xFF, 0xFF, 0xFF, 0x7F};  // text past end
    // In 5 + n the 5 is kind and call id, and n the body. An error body is 4 bytes of result, 1 of
    // null flag, 4 of unit count and 2 for each unit, so one unit makes 11; a release body is the
    // 8-byte object id. The last case promises nine body bytes and brings four.
    const std::vector<DamageCase> cases = {
        {"length field alone", {1, 0}, FrameStatus::kTooShort},
        {"length below the header", Header(4, 7), FrameStatus::kTooShort},
        {"length over 16 MiB", Header(kMaxFrameLength + 1, 7), FrameStatus::kTooLong},
        {"unknown kind", Header(5, 9), FrameStatus::kUnknownKind},
        {"kind zero", Header(5, 0), FrameStatus::kUnknownKind},
        {"text count past the end", Join(Header(5 + 9, 7), errorBody), FrameStatus::kDamaged},
        {"release without its id", Join(Header(5 + 4, 3), {1, 2, 3, 4}), FrameStatus::kDamaged},
        {"trailing byte", Join(Header(5 + 9, 3), {1, 0, 0, 0, 0, 0, 0, 0, 9}),
         FrameStatus::kDamaged},
        {"null flag 2", Join(Header(5 + 9, 7), {0, 0, 0, 0, 2, 0, 0, 0, 0}), FrameStatus::kDamaged},
        {"null text with units", Join(Header(5 + 11, 7), {0, 0, 0, 0, 1, 1, 0, 0, 0, 65, 0}),
         FrameStatus::kDamaged},
        {"length disagrees with the bytes", Join(Header(5 + 9, 3), {1, 0, 0, 0}),
         FrameStatus::kDamaged},
    };
    for (const DamageCase& c : cases) {
        Frame frame;
        std::string what;
        EXPECT_EQ(DecodeFrame(c.bytes, &frame, &what), c.status) << c.name;
        if (c.status != FrameStatus::kOk) {
            EXPECT_FALSE(what.empty()) << c.name;
        }
    }
}

TEST(FrameTest, ArgumentAndNameCountsAreCheckedAgainstTheRest) {
    Frame invoke;
    invoke.kind = FrameKind::kInvoke;
    // Without arguments the count is four zero bytes; its top byte comes last, so 0x40 there makes
    // 0x40000000.
    std::vector<uint8_t> bytes = EncodeFrame(invoke);
    // The argument count is the frame's last field: claim a billion.
    bytes[bytes.size() - 1] = 0x40;
    Frame back;
    std::string what;
    EXPECT_EQ(DecodeFrame(bytes, &back, &what), FrameStatus::kDamaged);
    EXPECT_TRUE(back.args.empty());

    WireValue bad;
    bad.type = 77;
    invoke.args.push_back(bad);
    EXPECT_EQ(DecodeFrame(EncodeFrame(invoke), &back, &what), FrameStatus::kDamaged);
}

TEST(FrameTest, DamagedBatchesAreRefused) {
    // The body of a batch up to its call count: object, iid, dispatch id, flags.
    const std::vector<uint8_t> head(8 + 16 + 4 + 2, 0);
    auto u32 = [](uint32_t v) {
        return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                    static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    };
    // Puts a correct length and the batch kind, 8, before the head and the given rest, so a
    // refusal comes from the rest and not from the header.
    auto batch = [&](const std::vector<uint8_t>& rest) {
        const std::vector<uint8_t> body = Join(head, rest);
        return Join(Header(static_cast<uint32_t>(5 + body.size()), 8), body);
    };
    // One call over the limit, with an empty call really present for each one claimed, so the
    // limit itself must refuse it and not a shortage of bytes.
    std::vector<uint8_t> tooMany = u32(kMaxBatchCalls + 1);
    for (uint32_t i = 0; i <= kMaxBatchCalls; ++i) tooMany = Join(tooMany, u32(0));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"no calls", batch(u32(0))},
        {"more calls than a batch holds", batch(tooMany)},
        {"call count past the end", batch(Join(u32(3), Join(u32(0), u32(0))))},
        {"a call's argument count past the end", batch(Join(u32(2), Join(u32(0), u32(9))))},
        {"a call's argument damaged", batch(Join(u32(1), Join(u32(1), {77, 0})))},
        {"bytes after the last call", batch(Join(u32(1), Join(u32(0), {0})))},
    };
    Frame frame;
    std::string what;
    // A well-formed batch from the same helpers must pass first; otherwise a wrong head could make
    // the cases below succeed for the wrong reason.
    ASSERT_EQ(DecodeFrame(batch(Join(u32(2), Join(u32(0), u32(0)))), &frame, &what),
              FrameStatus::kOk)
        << what;
    EXPECT_EQ(frame.batch.size(), 2u);
    for (const Case& c : cases) {
        // A message left from the case before would hide a refusal that gives none.
        what.clear();
        EXPECT_EQ(DecodeFrame(c.bytes, &frame, &what), FrameStatus::kDamaged) << c.name;
        EXPECT_FALSE(what.empty()) << c.name;
    }
}

}  // namespace
}  // namespace platform::com
