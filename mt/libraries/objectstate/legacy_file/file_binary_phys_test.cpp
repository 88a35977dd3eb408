/*
 * Runs disk files through create, open, seek, read and delete in a scratch folder, which SetUp
 * makes the base directory so that a bare name such as "data.bin" lands there. An open that fails
 * shows up as a null pointer, while a failed operation on an open file leaves an error code in the
 * object. The tests also look at the disk itself, to tell what an object reports from what really
 * happened to the file.
 */
#include "mt/libraries/objectstate/legacy_file/file_binary_phys.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

class FileBinaryPhysTest : public ::testing::Test {
  protected:
    void SetUp() override { MTFileInitDirectories(dir_.Path().c_str()); }

    testing::ScratchDir dir_;
};

TEST_F(FileBinaryPhysTest, WriteSeekReadAndLength) {
    std::unique_ptr<CFileBinaryPhys> file(MTFileCreateBinary(0, "data.bin"));
    ASSERT_NE(file, nullptr);
    file->Write("abcdefgh", 8);
    EXPECT_EQ(file->Tell(), 8);
    EXPECT_EQ(file->GetLength(), 8);
    file->Seek(2);
    char buffer[4] = {};
    file->Read(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "cde");
    EXPECT_EQ(file->GetError(), kMTFileErrorNone);

    uint32_t count = 0;
    // Seek to 2 and a read of 3 put the position at 5, so a request for 4 bytes gets the 3 that
    // are left.
    file->ReadSome(buffer, 4, &count);
    EXPECT_EQ(count, 3u);
    file->ReadSome(buffer, 4, &count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(file->GetError(), kMTFileErrorNone);  // the end is no error for ReadSome

    // Read wants its full count, unlike ReadSome, so a single byte at the end sets the error. The
    // later Seek to 0 does not clear it.
    file->Read(buffer, 1);
    EXPECT_EQ(file->GetError(), kMTFileErrorRead);
    EXPECT_EQ(file->Tell(), -1);  // every later operation is ignored
    file->Seek(0);
    file->ReadSome(buffer, 1, &count);
    EXPECT_EQ(count, 0u);
}

TEST_F(FileBinaryPhysTest, ClosedFileReopensAtSavedPosition) {
    dir_.Write("data.bin", "0123456789");
    std::unique_ptr<CFileBinaryPhys> file(MTFileOpenBinary(0, "data.bin"));
    ASSERT_NE(file, nullptr);
    file->Seek(4);
    file->Close();
    EXPECT_TRUE(file->IsClosed());
    EXPECT_EQ(file->GetHandle(), -1);
    char c = 0;
    // Reading from the closed object opens the file again by itself and goes on at position 4.
    file->Read(&c, 1);
    EXPECT_FALSE(file->IsClosed());
    EXPECT_EQ(c, '4');
}

TEST_F(FileBinaryPhysTest, OpenFindsNameInAnyCase) {
    dir_.Write("table.dat", "x");
    std::unique_ptr<CFileBinary> file(MTFileOpenRead(0, "TABLE.DAT"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetLength(), 1);
    EXPECT_TRUE(MTFileExists(0, "Table.Dat"));
}

TEST_F(FileBinaryPhysTest, OpenErrors) {
    EXPECT_EQ(MTFileOpenBinary(0, "missing.bin"), nullptr);
    EXPECT_EQ(MTFileOpenRead(0, "missing.bin"), nullptr);
    EXPECT_EQ(MTFileCreateBinary(0, "no/such/folder/x.bin"), nullptr);
    EXPECT_FALSE(MTFileExists(0, "missing.bin"));

    dir_.Write("ro.bin", "abc");
    std::unique_ptr<CFileBinary> file(MTFileOpenRead(0, "ro.bin"));
    ASSERT_NE(file, nullptr);
    // MTFileOpenRead gives an object for reading only, so the write sets its error and the disk
    // bytes stay as they were.
    file->Write("x", 1);
    EXPECT_EQ(file->GetError(), kMTFileErrorWrite);
    EXPECT_EQ(dir_.Read("ro.bin"), "abc");
}

TEST_F(FileBinaryPhysTest, CloseAndDeleteRemovesTheFile) {
    std::unique_ptr<CFileBinaryPhys> file(MTFileCreateBinary(0, "gone.bin"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(MTFileExists(0, "gone.bin"));
    file->CloseAndDelete();
    EXPECT_FALSE(MTFileExists(0, "gone.bin"));
}

}  // namespace
}  // namespace MTBase
