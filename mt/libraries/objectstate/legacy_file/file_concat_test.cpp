/*
 * Checks containers from two sides: directly, by letting a CFileConcat read a directory, and
 * through registration, where the open functions serve members as if they were files. Each test
 * builds the same three-member container in memory, changes single bytes where it needs a special
 * or damaged one, and writes it to a scratch folder. Sizes and error codes are checked on the
 * direct object, contents on the files opened through the registry. The registry is shared by the
 * whole process, so the fixture empties it around each test.
 */
#include "mt/libraries/objectstate/legacy_file/file_concat.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/legacy_file/file_redirect.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/container_file_builder.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

using testing::ContainerFileBuilder;
using testing::PutLe32;

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

class FileConcatTest : public ::testing::Test {
  protected:
    // The registry is emptied before the test as well as after it, because a container left
    // registered could answer for the member names used here.
    void SetUp() override {
        MTFileUnregisterAllContainers();
        MTFileInitDirectories(dir_.Path().c_str());
        builder_.Add("alpha.tab", "AAAA")
            .Add("Beta.Tab", "bbbbbbbb")
            .Add("gamma", "line1\r\nline2");
    }
    void TearDown() override { MTFileUnregisterAllContainers(); }

    // Returns the whole content whatever the position was before, as it seeks to 0 first. The
    // length must not be negative, since it sizes the string.
    std::string ReadAll(CFileBinary& file) {
        std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
        file.Seek(0);
        file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return bytes;
    }

    testing::ScratchDir dir_;
    ContainerFileBuilder builder_;
};

TEST_F(FileConcatTest, MembersOpenAsFilesWhenNotOnDisk) {
    dir_.Write("pair.lex", builder_.Build());
    ASSERT_TRUE(MTFileRegisterContainer("pair.lex"));
    EXPECT_EQ(Str(MTFileGetContainerHeaderName1()), "Tolvex lexicon");
    EXPECT_EQ(Str(MTFileGetContainerHeaderName2()), "EN-DE");

    // The member is stored as "Beta.Tab" and still opens under another spelling: opening ignores
    // case, while MTFileExists below does not.
    std::unique_ptr<CFileBinary> beta(MTFileOpenRead(0, "beta.tab"));
    ASSERT_NE(beta, nullptr);
    // The dynamic type shows that the bytes come out of the container and not from a file on disk.
    EXPECT_NE(dynamic_cast<CFileRedirect*>(beta.get()), nullptr);
    EXPECT_EQ(beta->GetLength(), 8);
    EXPECT_EQ(ReadAll(*beta), "bbbbbbbb");
    EXPECT_EQ(beta->GetError(), kMTFileErrorNone);

    char c;
    // Gamma's bytes follow beta's directly in the container, so this read would find data if it
    // were not held to the member's own range.
    beta->Read(&c, 1);  // past the member's end
    EXPECT_EQ(beta->GetError(), kMTFileErrorRead);

    std::unique_ptr<CFileBinary> gamma(MTFileOpenRead(0, "GAMMA"));
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(ReadAll(*gamma), "line1\r\nline2");  // the last member runs to the end

    EXPECT_TRUE(MTFileExists(0, "ALPHA.TAB"));
    EXPECT_FALSE(MTFileExists(0, "alpha.tab"));  // member names compare exactly, upper case
    int32_t error = kMTFileErrorNone;
    EXPECT_EQ(MTFileOpenRead(0, "delta", &error), nullptr);
    EXPECT_EQ(error, kMTFileErrorOpen);
}

TEST_F(FileConcatTest, FileOnDiskWinsOverMember) {
    dir_.Write("pair.lex", builder_.Build());
    // The container has an alpha.tab too, with "AAAA", so the content tells which of the two was
    // opened.
    dir_.Write("alpha.tab", "disk");
    ASSERT_TRUE(MTFileRegisterContainer("pair.lex"));
    std::unique_ptr<CFileBinary> alpha(MTFileOpenRead(0, "alpha.tab"));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(ReadAll(*alpha), "disk");
}

TEST_F(FileConcatTest, MemberOnlyFromContainerOfSameFolderUnlessAnyContainer) {
    std::filesystem::create_directory(dir_.File("sub"));
    dir_.Write("sub/pair.lex", builder_.Build());
    ASSERT_TRUE(MTFileRegisterContainer(dir_.File("sub/pair.lex").c_str()));
    // The bare name resolves to the scratch folder, but the container lies in "sub", so its
    // members are not considered. The any-container function below drops that condition.
    EXPECT_EQ(MTFileOpenRead(0, "alpha.tab"), nullptr);
    std::unique_ptr<CFileBinary> any(MTFileOpenReadAnyContainer(0, "alpha.tab"));
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(ReadAll(*any), "AAAA");
    // The name brings its own folder, so the kind does not matter here, and that folder is the one
    // the container lies in.
    std::unique_ptr<CFileBinary> same(MTFileOpenRead(1, dir_.File("sub/ALPHA.TAB").c_str()));
    ASSERT_NE(same, nullptr);
}

TEST_F(FileConcatTest, MemberEndsAtNextLargerOffset) {
    std::string bytes = builder_.Build();
    // Entry 0 now starts two bytes into gamma: member sizes follow the next
    // larger offset, not the directory order.
    const uint32_t gammaOffset = static_cast<uint32_t>(builder_.MemberOffset(2));
    // The offset field lies 16 bytes into a directory entry.
    PutLe32(bytes, ContainerFileBuilder::EntryOffset(0) + 16, gammaOffset + 2);
    dir_.Write("pair.lex", bytes);

    CFileConcat container;
    CStrDyn first, second;
    container.ReadDirectory(dir_.File("pair.lex").c_str(), first, second);
    ASSERT_EQ(container.GetError(), kMTFileErrorNone);
    ASSERT_EQ(container.GetMemberCount(), 3u);
    EXPECT_EQ(Str(container.GetMember(0).name), "ALPHA.TAB");
    // Alpha now has the largest offset and takes the rest of the file: gamma's 12 bytes less the
    // first 2, which makes 10.
    EXPECT_EQ(container.GetMember(0).size, bytes.size() - gammaOffset - 2);
    EXPECT_EQ(container.GetMember(1).size, 8u);
    EXPECT_EQ(container.GetMember(2).size, 2u);  // up to alpha's new start
}

TEST_F(FileConcatTest, DamagedOrForeignContainersAreRefused) {
    const std::string good = builder_.Build();
    struct Case {
        const char* what;
        std::string bytes;
        int32_t error;
    };
    // Copies the good container with one byte replaced, so that a case has a single defect.
    auto with = [&](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The same for the four-byte offset field of one directory entry.
    auto offset = [&](size_t entry, uint32_t value) {
        std::string bytes = good;
        PutLe32(bytes, ContainerFileBuilder::EntryOffset(entry) + 16, value);
        return bytes;
    };
    // The bad lengths are the smallest ones refused: 36, 10 and 13 are each one above the limit.
    // Setting byte 53 to 1 changes the high byte of the count, which turns 3 members into 259 and
    // asks for 54 + 259 * 24 = 6270 bytes. The bad offset is the file size plus one, because an
    // offset equal to the size is still accepted. The cut directory ends 5 bytes into its third
    // entry.
    const Case cases[] = {
        {"version V2.02", with(51, '2'), kMTFileErrorOpen},
        {"version v2.01", with(47, 'v'), kMTFileErrorOpen},
        {"version length 4", with(46, 4), kMTFileErrorOpen},
        {"first name length 36", with(0, 36), kMTFileErrorOpen},
        {"second name length 10", with(36, 10), kMTFileErrorOpen},
        {"member name length 13", with(ContainerFileBuilder::EntryOffset(1), 13), kMTFileErrorOpen},
        {"member count past the file", with(53, 1), kMTFileErrorOpen},
        {"offset past the file", offset(2, static_cast<uint32_t>(good.size() + 1)),
         kMTFileErrorOpen},
        {"truncated header", good.substr(0, 53), kMTFileErrorOpen},
        {"truncated directory", good.substr(0, ContainerFileBuilder::EntryOffset(2) + 5),
         kMTFileErrorOpen},
    };
    // Each case goes through both ways in: the direct read must report the error code, and
    // registration must return false.
    for (const Case& c : cases) {
        dir_.Write("bad.lex", c.bytes);
        CFileConcat container;
        CStrDyn first, second;
        container.ReadDirectory(dir_.File("bad.lex").c_str(), first, second);
        EXPECT_EQ(container.GetError(), c.error) << c.what;
        EXPECT_FALSE(MTFileRegisterContainer("bad.lex")) << c.what;
    }
    // A refused container must leave nothing behind in the registry, or this member name could
    // still be found.
    EXPECT_FALSE(MTFileExists(0, "ALPHA.TAB"));
    EXPECT_FALSE(MTFileRegisterContainer("absent.lex"));
}

TEST_F(FileConcatTest, PlaceholderMemberIsListedButOnlyItFailsToOpen) {
    std::string bytes = builder_.Build();
    const uint32_t gammaOffset = static_cast<uint32_t>(builder_.MemberOffset(2));
    // The two values are the ends of the placeholder range, the first offset that counts as one
    // and the largest that 32 bits can hold.
    for (uint32_t placeholder : {kContainerNoOffset, 0xFFFFFFFFu}) {
        PutLe32(bytes, ContainerFileBuilder::EntryOffset(1) + 16, placeholder);
        dir_.Write("pair.lex", bytes);
        // The path is the same in both rounds, and registering a known path again keeps the
        // container already open, so without this the second round would not see the new bytes.
        MTFileUnregisterAllContainers();

        CFileConcat container;
        CStrDyn first, second;
        container.ReadDirectory(dir_.File("pair.lex").c_str(), first, second);
        ASSERT_EQ(container.GetError(), kMTFileErrorNone) << placeholder;
        ASSERT_EQ(container.GetMemberCount(), 3u);
        EXPECT_EQ(Str(container.GetMember(1).name), "BETA.TAB");
        EXPECT_EQ(container.GetMember(1).size, 0u);
        // A placeholder does not end the member before it, so alpha runs on over beta's old bytes
        // up to gamma: 4 + 8 = 12 bytes.
        EXPECT_EQ(container.GetMember(0).size, gammaOffset - builder_.MemberOffset(0));

        CFileRedirect redirect("beta.tab", &container, true, true, true);
        EXPECT_FALSE(redirect.IsOpen());
        EXPECT_EQ(redirect.GetError(), kMTFileErrorOpen);

        ASSERT_TRUE(MTFileRegisterContainer("pair.lex"));
        int32_t error = kMTFileErrorNone;
        EXPECT_EQ(MTFileOpenRead(0, "beta.tab", &error), nullptr);
        EXPECT_EQ(error, kMTFileErrorOpen) << "the placeholder's own error reaches the caller";
        // Reset, so that the code checked next must come from the second function and not from the
        // call before.
        error = kMTFileErrorNone;
        EXPECT_EQ(MTFileOpenReadAnyContainer(0, "beta.tab", &error), nullptr);
        EXPECT_EQ(error, kMTFileErrorOpen);
        // The variable still holds the error of the failed open, so the check below shows that a
        // successful open sets it back to none.
        std::unique_ptr<CFileBinary> gamma(MTFileOpenRead(0, "gamma", &error));
        ASSERT_NE(gamma, nullptr);
        EXPECT_EQ(error, kMTFileErrorNone);
        EXPECT_EQ(ReadAll(*gamma), "line1\r\nline2");
        std::unique_ptr<CFileBinary> alpha(MTFileOpenRead(0, "alpha.tab"));
        ASSERT_NE(alpha, nullptr);
        // Only the first four bytes are alpha's own; beta's old bytes follow them.
        EXPECT_EQ(ReadAll(*alpha).substr(0, 4), "AAAA");
    }
}

TEST_F(FileConcatTest, RegisteringTheSamePathTwiceRegistersOnce) {
    dir_.Write("pair.lex", builder_.Build());
    ASSERT_TRUE(MTFileRegisterContainer(dir_.File("pair.lex").c_str()));
    ASSERT_TRUE(MTFileRegisterContainer(dir_.File("pair.lex").c_str()));
    ASSERT_TRUE(MTFileRegisterContainer("pair.lex"));  // the same path, made from kind 0
    // Once registered, removing the file on disk does not matter: the
    // container stays open.
    std::filesystem::remove(dir_.File("pair.lex"));
    // POSIX keeps the data of a removed file for as long as a descriptor is open on it, which is
    // what serves this read.
    std::unique_ptr<CFileBinary> alpha(MTFileOpenRead(0, "alpha.tab"));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(ReadAll(*alpha), "AAAA");
}

TEST_F(FileConcatTest, TextFileReadsLinesFromMember) {
    dir_.Write("pair.lex", builder_.Build());
    ASSERT_TRUE(MTFileRegisterContainer("pair.lex"));
    std::unique_ptr<CFileAscii> text(MTFileOpenAsciiRead(0, "gamma", 't'));
    ASSERT_NE(text, nullptr);
    CStrDyn line;
    text->ReadLine(line);
    EXPECT_EQ(Str(line), "line1");
    // The member ends without a line break, so its end finishes the second line. The "\r\n" after
    // the first line is not part of the text returned.
    text->ReadLine(line);
    EXPECT_EQ(Str(line), "line2");
    EXPECT_TRUE(text->IsAtEnd());
}

}  // namespace
}  // namespace MTBase
