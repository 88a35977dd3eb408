/*
 * Checks pipes mostly through a space handle, with both ends often driven from one thread. That
 * works only where a transfer need not wait: writes must fit the 4095-byte ring, and reads must
 * find data or a closed pipe. Tests that need real waiting run the other side in a second thread
 * and join it before checking results. The last tests go through the global registry and assign a
 * space handle to itself.
 */
#include "mt/libraries/mtbase/filespace/thread_pipe_space.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"

namespace MTBase {
namespace {

using testing::CaughtCode;

// Each test gets its own space, so the default name "TTPIPE:p" can be used again without meeting
// pipes of another test. The two helpers differ only in the readOnly argument, which picks the
// end.
class PipeSpaceTest : public ::testing::Test {
  protected:
    CXFile Reader(const char* name = "TTPIPE:p") { return space_->Open(name, false, 0, true, 0); }
    CXFile Writer(const char* name = "TTPIPE:p") { return space_->Open(name, false, 0, false, 0); }

    CXFileSpaceManager space_{new CXThreadToThreadPipeSpace()};
};

std::vector<unsigned char> Pattern(size_t size) {
    std::vector<unsigned char> bytes(size);
    // The i / 256 term keeps the bytes from repeating every 256: byte 0 is 0, byte 256 is 1792 +
    // 1, which is stored as 1. Data misplaced by a whole ring of 4096 bytes differs by 16 and
    // shows up too.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 256);
    return bytes;
}

TEST_F(PipeSpaceTest, BigWriteAgainstSmallReadsArrivesInOrderWhicheverEndOpensFirst) {
    for (bool readerFirst : {true, false}) {
        CXFile reader, writer;
        if (readerFirst) reader = Reader();
        writer = Writer();
        if (!readerFirst) reader = Reader();

        const std::vector<unsigned char> sent = Pattern(10000);
        uint32_t written = 0;
        // The write needs its own thread: 10000 bytes do not fit the ring, so WriteBlock must wait
        // for the reads below.
        std::thread producer([&] {
            written = writer.WriteBlock(sent.data(), static_cast<uint32_t>(sent.size()));
            // Ends the reading loop. Without the release, the read after the last byte would wait
            // forever and the join would not be reached.
            writer.Release();
        });
        std::vector<unsigned char> received;
        unsigned char block[1000];
        for (uint32_t n; (n = reader.ReadBlock(block, sizeof block)) != 0;) {
            received.insert(received.end(), block, block + n);
        }
        // `written` is set by the producer, so it may be read only after the join.
        producer.join();
        EXPECT_EQ(10000u, written) << readerFirst;
        EXPECT_EQ(sent, received) << readerFirst;
        EXPECT_TRUE(reader.GetRep()->AtEnd());
    }
}

TEST_F(PipeSpaceTest, ClosingEitherEndEndsThePipe) {
    {  // writer closes: the reader drains what is left, then sees the end
        CXFile reader = Reader();
        CXFile writer = Writer();
        writer.GetRep()->PutByte('a');
        writer.GetRep()->PutUnit(0x4142);
        writer.Release();
        EXPECT_TRUE(space_->Exists("TTPIPE:p"));
        // Three bytes are still unread here; AtEnd reports the close, not an empty ring.
        EXPECT_TRUE(reader.GetRep()->AtEnd());
        EXPECT_EQ(uint32_t{'a'}, reader.GetRep()->GetByte());
        // PutUnit stored 0x42 then 0x41 behind the 'a', and GetUnit puts them together again as
        // 0x4142.
        EXPECT_EQ(0x4142u, reader.GetRep()->GetUnit());
        char byte;
        EXPECT_EQ(0u, reader.ReadBlock(&byte, 1));
        EXPECT_EQ(kXFileEnd, reader.GetRep()->GetByte());
        EXPECT_EQ(kXFileEnd, reader.GetRep()->GetUnit());
    }
    EXPECT_FALSE(space_->Exists("TTPIPE:p"));
    {  // reader closes: the writer's transfers fail
        // Both earlier ends are gone, so the same name now makes a new, open pipe.
        CXFile reader = Reader();
        CXFile writer = Writer();
        reader.Release();
        EXPECT_EQ(0u, writer.WriteBlock("xyz", 3));
        EXPECT_EQ(kXFileEnd, writer.GetRep()->PutByte('x'));
        EXPECT_EQ(kXFileEnd, writer.GetRep()->PutUnit('x'));
        EXPECT_TRUE(writer.GetRep()->AtEnd());
    }
}

TEST_F(PipeSpaceTest, WriterClosingAloneFreesTheName) {
    CXFile writer = Writer();
    EXPECT_EQ(5u, writer.WriteBlock("lost!", 5));
    writer.Release();
    EXPECT_FALSE(space_->Exists("TTPIPE:p"));

    CXFile reader = Reader();
    EXPECT_TRUE(space_->Exists("TTPIPE:p"));
    EXPECT_FALSE(reader.GetRep()->AtEnd()) << "a new pipe, not the closed one";
    // This writer joins the reader's pipe and closes it without sending anything. The read below
    // then gives 0 instead of waiting, and would give a byte if the first pipe's data had
    // survived.
    Writer().Release();
    char byte;
    EXPECT_EQ(0u, reader.ReadBlock(&byte, 1)) << "the bytes of the first pipe are gone";
}

TEST_F(PipeSpaceTest, UnitWrittenAcrossTheEndOfTheRingIsReadWhole) {
    CXFile reader = Reader();
    CXFile writer = Writer();
    // Move both indices to the last byte of the ring.
    const std::vector<unsigned char> fill = Pattern(4095);
    // Exactly the ring's capacity, so one thread can write it all and read it back without
    // waiting. Both indices end at 4095.
    ASSERT_EQ(4095u, writer.WriteBlock(fill.data(), 4095));
    std::vector<unsigned char> drained(4095);
    ASSERT_EQ(4095u, reader.ReadBlock(drained.data(), 4095));

    // 4095 + 2 passes the ring's end, so the unit takes the path through Write: 0xEF goes to index
    // 4095 and 0xBE to index 0. The next unit starts at index 1.
    EXPECT_EQ(0xBEEFu, writer.GetRep()->PutUnit(0xBEEF));
    EXPECT_EQ(0xBEEFu, reader.GetRep()->GetUnit());
    EXPECT_EQ(0x1234u, writer.GetRep()->PutUnit(0x1234));  // now stored directly
    EXPECT_EQ(0x1234u, reader.GetRep()->GetUnit());
}

// Each side waits for the other's single byte: a transfer that does not
// wake a waiting reader stalls this at once.
TEST_F(PipeSpaceTest, ByteWiseRequestAndResponseOverTwoPipes) {
    // The main thread writes requests and reads responses, and the server opens the opposite ends.
    // It does not matter if the first request comes before the server has opened its end, as the
    // byte waits in the ring.
    CXFile requests = Writer("TTPIPE:request");
    CXFile responses = Reader("TTPIPE:response");
    std::thread server([this] {
        CXFile in = Reader("TTPIPE:request");
        CXFile out = Writer("TTPIPE:response");
        for (uint32_t byte; (byte = in.GetRep()->GetByte()) != kXFileEnd;) {
            out.GetRep()->PutByte(byte + 1);
        }
    });
    bool allAnswered = true;
    for (uint32_t i = 0; i < 2000; ++i) {
        // Masked to 0 to 127, so the answer is at most 128 and cannot be mistaken for kXFileEnd.
        requests.GetRep()->PutByte(i & 0x7F);
        // After a wrong answer the responses are no longer read, yet the loop still finishes: 2000
        // bytes fit in a ring without waiting.
        allAnswered = allAnswered && responses.GetRep()->GetByte() == (i & 0x7F) + 1;
    }
    // Gives the server's GetByte the end value, so its loop stops. Its own ends are released as
    // the lambda returns, which is why the last read below sees the end of the responses.
    requests.Release();
    server.join();
    EXPECT_TRUE(allAnswered);
    EXPECT_EQ(kXFileEnd, responses.GetRep()->GetByte());
}

TEST_F(PipeSpaceTest, TheWholeTextAfterThePrefixNamesThePipe) {
    CXFile first = Writer("TTPIPE:a:chan");
    EXPECT_FALSE(space_->Exists("TTPIPE:b:chan"));
    CXFile second = Writer("TTPIPE:b:chan");
    CXFile reader = Reader("TTPIPE:b:chan");
    EXPECT_EQ(1u, second.WriteBlock("b", 1));
    // Both pipes hold a byte before the read, so the 'b' below shows that they are kept apart
    // although the names share the text after the second colon.
    EXPECT_EQ(1u, first.WriteBlock("a", 1));
    EXPECT_EQ(uint32_t{'b'}, reader.GetRep()->GetByte());
    EXPECT_TRUE(space_->Exists("TTPIPE:a:chan"));
    EXPECT_FALSE(space_->Exists("TTPIPE:chan"));
}

TEST_F(PipeSpaceTest, MisuseRaises10009) {
    // Both ends stay open for all the cases, so that a further Reader, Writer or Create meets a
    // side or a name already taken.
    CXFile reader = Reader();
    CXFile writer = Writer();
    const struct {
        const char* message;
        std::function<void()> action;
    } cases[] = {
        {"Not a ttpipe", [&] { space_->Open("SOCKET:*:1", false, 0, true, 0); }},
        {"Not a ttpipe", [&] { space_->Create("plain.txt", false, 0); }},
        {"This pipe already has a reader", [&] { Reader(); }},
        {"This pipe already has a writer", [&] { Writer(); }},
        {"Create called for a pipe that already exists",
         [&] { space_->Create("TTPIPE:p", false, 0); }},
        {"ReadBlock called on the write-only side of a pipe.", [&] { writer.GetRep()->GetByte(); }},
        {"Write called on the read-only side of a pipe.", [&] { reader.WriteBlock("x", 1); }},
        {"Not supported for pipes", [&] { reader.GetSize(); }},
        {"Not supported for pipes", [&] { writer.SeekFromStart(0); }},
        {"Not supported for pipes", [&] { reader.ReadAllText(); }},
        {"Not supported for pipes", [&] { space_->OpenForAppend("TTPIPE:q", false, 0); }},
        {"Not supported for pipes", [&] { space_->Delete("TTPIPE:p"); }},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(10009, CaughtCode(c.action, &message)) << c.message;
        // The message is compared as well, because every case raises the same code.
        EXPECT_EQ(c.message, message);
    }
    // These calls throw in CXStreamFileSpace; the pipe space overrides them with plain answers.
    EXPECT_FALSE(space_->IsReadOnly("TTPIPE:p"));
    EXPECT_EQ(0, space_->GetLength("TTPIPE:p"));
}

TEST(PipeRegistryTest, PipesAreReachedThroughTheRegistry) {
    CXFileSpaceRegistry& registry = CXFileSpaceRegistry::Global();
    // The lower-case prefix is accepted as well, and the colon and backslash belong to the pipe
    // name. The registry is global, so the name must not be live elsewhere in the process.
    const CStr name = "ttpipe:any:\\name";
    EXPECT_FALSE(registry.Exists(0, name));
    {
        CXFile writer = registry.Create(0, name, false, 0);
        EXPECT_TRUE(registry.Exists(0, name));
        std::string message;
        // Asks for a second writer. The space refuses with 10009, but the registry reports 11002
        // and a file-not-found text.
        EXPECT_EQ(11002, CaughtCode([&] { registry.Open(0, name, false, 0, false, 0); }, &message));
        EXPECT_EQ("File not found : ttpipe:any:\\name", message);
        CXFile reader = registry.Open(0, name, false, 0, true, 0);
        EXPECT_EQ(3u, writer.WriteBlock("abc", 3));
        char text[3];
        EXPECT_EQ(3u, reader.ReadBlock(text, 3));
        EXPECT_EQ("abc", std::string(text, 3));
    }
    EXPECT_FALSE(registry.Exists(0, name));
}

TEST_F(PipeSpaceTest, SpaceHandleAssignedToItselfKeepsItsSpace) {
    const CXFileSpaceManager& same = space_;
    // `same` refers to space_ itself, which is the only handle on the space. An assignment that
    // let go of the old space before taking the new one would destroy it here.
    space_ = same;
    ASSERT_NE(space_.GetRep(), nullptr);
    EXPECT_FALSE(space_->Exists("TTPIPE:p"));
}

}  // namespace
}  // namespace MTBase
