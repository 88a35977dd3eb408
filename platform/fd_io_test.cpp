#include "platform/fd_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace platform {
namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        read = fds[0];
        write = fds[1];
    }
    ~Pipe() {
        CloseWrite();
        if (read >= 0) ::close(read);
    }
    void CloseWrite() {
        if (write >= 0) ::close(write);
        write = -1;
    }
};

// More than a pipe holds, so the writer waits for the reader and the reads
// come back in pieces.
std::string Big() {
    std::string text(300000, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST(FdIoTest, WriteAllAndReadFullMoveEveryByteThroughShortTransfers) {
    Pipe pipe;
    const std::string text = Big();
    bool written = false;
    std::thread writer([&] {
        written = WriteAll(pipe.write, text.data(), text.size());
        pipe.CloseWrite();
    });
    std::string got(text.size() + 10, '\0');
    size_t done = 0;
    EXPECT_TRUE(ReadFull(pipe.read, got.data(), got.size(), &done));
    writer.join();
    EXPECT_TRUE(written);
    ASSERT_EQ(done, text.size());  // the file ended before the buffer was full
    got.resize(done);
    EXPECT_EQ(got, text);
}

TEST(FdIoTest, ReadAllAppendsEverythingAndReadBlocksStopsWhenAsked) {
    const std::string text = Big();
    {
        Pipe pipe;
        std::thread writer([&] {
            WriteAll(pipe.write, text.data(), text.size());
            pipe.CloseWrite();
        });
        std::string got = "<";
        EXPECT_TRUE(ReadAll(pipe.read, &got));
        writer.join();
        EXPECT_EQ(got, "<" + text);
    }
    {
        Pipe pipe;
        ASSERT_TRUE(WriteAll(pipe.write, "abc", 3));
        int calls = 0;
        EXPECT_FALSE(ReadBlocks(pipe.read, [&](const char*, size_t) {
            ++calls;
            return false;
        }));
        EXPECT_EQ(calls, 1);
    }
}

TEST(FdIoTest, FailuresAnswerFalseWithErrno) {
    Pipe pipe;
    char byte = 'x';
    size_t done = 7;
    errno = 0;
    EXPECT_FALSE(WriteAll(pipe.read, &byte, 1));  // the read end
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(ReadFull(-1, &byte, 1, &done));
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(done, 0u);
    std::string text;
    EXPECT_FALSE(ReadAll(-1, &text));
    EXPECT_TRUE(WriteAll(pipe.write, &byte, 0));  // nothing to write
}

}  // namespace
}  // namespace platform
