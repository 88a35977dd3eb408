/*
 * Exercises file, blob and DAG values through the text reader, the text writer, the binary form
 * and comparisons. Tests that open files by name use a fixture which swaps root directory list 0
 * for a temporary folder and puts it back afterwards. The file value and blob tests below them
 * need no folder, as they work on memory streams and buffers.
 */
#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/generic/dag.h"
#include "mt/libraries/mtbase/generic/generic_blob.h"
#include "mt/libraries/mtbase/generic/generic_file.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"

namespace MTBase {
namespace {

std::u16string Text(const CUniStr& text) {
    return text.GetText();
}

// Points root 0 at a private folder for the test's life.
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The registry is global, so the old list must be saved before it is replaced, or later
        // tests would see this folder.
        m_saved = CXFileSpaceRegistry::Global().GetRootDirectories(0);
        CXFileSpaceRegistry::Global().SetRootDirectories(0, CStr(m_folder.Path("").c_str()));
    }
    void TearDown() override {
        CStr list;
        // Rebuilds one text from the saved folders, with a separator before each: a and b become
        // ";a;b".
        for (const CStr& folder : m_saved)
            list = CStr::ConcatStrStr(CStr::ConcatStrText(list, ";"), folder);
        CXFileSpaceRegistry::Global().SetRootDirectories(0, list);
    }

    testing::TempDir m_folder;
    std::vector<CStr> m_saved;
};

using GenericFileTest = DataFolderTest;

TEST_F(GenericFileTest, AtNameOpensADataFileReadOnly) {
    testing::WriteFileBytes(m_folder.Path("table.dat"), "abc");
    const CGeneric value = MTGenericParse(CUniStr(u"(@table.dat x)"));
    const auto* file = dynamic_cast<const CGenericXFileRep*>(
        CGenericList::ConstructFromGeneric(value).GetHead().GetRep());
    // ASSERT rather than EXPECT, since the lines below dereference the pointer.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Text(file->GetName()), u"table.dat");
    EXPECT_EQ(const_cast<CXFile&>(file->StreamRef()).GetSize(), 3);
    EXPECT_EQ(Text(MTGenericToText(value)), u"(@table.dat x)");
    // Read-only: writing through the value's stream changes nothing.
    try {
        // Both a throw and a quiet refusal are accepted; the bytes on disk checked below decide
        // the test.
        const_cast<CXFile&>(file->StreamRef()).WriteBlock("zz", 2);
    } catch (const CMTException&) {
    }
    EXPECT_EQ(testing::ReadFileBytes(m_folder.Path("table.dat")), "abc");
}

TEST_F(GenericFileTest, CompactTextOfFilesInASetOrBundleReadsBack) {
    testing::WriteFileBytes(m_folder.Path("a.dat"), "a");
    testing::WriteFileBytes(m_folder.Path("b.dat"), "b");
    // The compact form drops the space after a comma, so this also checks that a file name ends at
    // the comma. The k= and m= members put file values inside associations.
    for (const char16_t* text : {u"[@a.dat, @b.dat, k=@a.dat]", u"{k=@a.dat, m=@b.dat}"}) {
        const CGeneric value = MTGenericParse(CUniStr(text));
        const CUniStr compact = MTGenericToText(value);
        EXPECT_TRUE(MTGenericParse(compact) == value);
    }
    // Members are given in reverse but print in name order.
    EXPECT_EQ(Text(MTGenericToText(MTGenericParse(CUniStr(u"[@b.dat, @a.dat]")))),
              u"[@a.dat,@b.dat]");
}

TEST_F(GenericFileTest, OnlyPlainNamesInsideTheDataFolder) {
    testing::WriteFileBytes(m_folder.Path("table.dat"), "abc");
    // Each text must fail with 10003, the refusal of the name itself; a plain name with no file
    // behind it gives 11002 further down.
    for (const char16_t* text : {u"@../table.dat", u"@/etc/passwd", u"@sub/table.dat",
                                 u"@SOCKET:localhost:80", u"@TTPIPE:x", u"@..", u"@", u"@a\\b"}) {
        try {
            MTGenericParse(CUniStr(text));
            ADD_FAILURE() << "accepted";
        } catch (const CMTSimpleException& e) {
            EXPECT_EQ(e.GetCode(), 10003);
        }
    }
    try {
        MTGenericParse(CUniStr(u"@missing.dat"));
        ADD_FAILURE();
    } catch (const CMTSimpleException& e) {
        EXPECT_EQ(e.GetCode(), 11002);
        EXPECT_EQ(Text(e.GetMessage()), u"File not found : missing.dat");
    }
}

TEST(GenericFileValueTest, NameComparisonAndBinaryRoundTrip) {
    CXFile stream = CXFileSpaceRegistry::Global().CreateMemoryFile(0);
    stream.WriteBlock("hello", 5);
    const CGenericXFile unnamed = CGenericXFile::Construct(stream, CUniStr());
    EXPECT_EQ(Text(MTGenericToText(unnamed)),
              u"@" + std::u16string(CUniStr(stream.GetName()).GetText()));

    const CGenericXFile a = CGenericXFile::Construct(stream, CUniStr(u"same"));
    // This stream is empty while the first holds 5 bytes, so equality can only come from the name.
    const CGenericXFile b = CGenericXFile::Construct(
        CXFileSpaceRegistry::Global().CreateMemoryFile(0), CUniStr(u"same"));
    EXPECT_TRUE(a == b);
    // The clone is a separate body, so the pointer shortcut does not apply and the names are
    // really compared.
    EXPECT_TRUE(CGeneric(a.GetRep()->Clone()) == a);
    EXPECT_TRUE(CGenericXFile::Construct(stream, CUniStr(u"sam")) < a);

    CXFile out = CXFileSpaceRegistry::Global().CreateMemoryFile(0);
    a.GetRep()->WriteBinary(out);
    // Kind code 4, name length 4, four units of 2 bytes each, content size 4 and content 5 make 25
    // bytes.
    EXPECT_EQ(out.GetSize(), 4 + 4 + 8 + 4 + 5);
    // Skips the kind code, because ReadBinary expects the stream to stand at the payload.
    out.SeekFromStart(4);
    CGenericXFileRep back(CXFile(), CUniStr(u"x"));
    back.ReadBinary(out);
    EXPECT_EQ(Text(back.GetName()), u"same");
    char content[5] = {};
    // Reads without seeking first, which shows that ReadBinary left the new stream at its start.
    EXPECT_EQ(back.StreamRef().ReadBlock(content, 5), 5u);
    EXPECT_EQ(std::string(content, 5), "hello");

    // A stored size larger than what follows is refused.
    CXFile damaged = CXFileSpaceRegistry::Global().CreateMemoryFile(0);
    // Name length 0, then the little-endian size 0x0000FFFF, that is 65535, with a single byte
    // following.
    const unsigned char bytes[] = {0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 'a'};
    damaged.WriteBlock(bytes, sizeof bytes);
    damaged.SeekFromStart(0);
    // Braces are needed: with parentheses this line would declare a function.
    CGenericXFileRep refused{CXFile(), CUniStr()};
    EXPECT_THROW(refused.ReadBinary(damaged), CMTException);
}

TEST(GenericBlobTest, EqualityOrderAndText) {
    const CGeneric empty1(new CGenericBlobRep());
    const CGeneric empty2(new CGenericBlobRep());
    // Has a buffer of length 0, unlike the two blobs above, which have none; that difference alone
    // makes it unequal to them.
    const CGeneric withBytes(new CGenericBlobRep(CBlob(CBlobRep::ConstructFromBuffer(nullptr, 0))));
    EXPECT_TRUE(empty1 == empty2);
    EXPECT_FALSE(empty1 == withBytes);
    EXPECT_FALSE(empty1 < withBytes);
    EXPECT_FALSE(withBytes < empty1);
    CGenericSet set;
    set.Insert(empty1);
    // Neither blob is less than the other, so the set takes them for the same member and the count
    // stays 1.
    set.Insert(withBytes);
    EXPECT_EQ(set.GetSetRep()->GetMembers().GetCount(), 1);
    EXPECT_EQ(Text(MTGenericToText(withBytes)), u"#BLOB#");
    EXPECT_EQ(Text(MTGenericToIndentedText(withBytes, 0)), u"#BLOB 0 #");
}

TEST(DagTest, DumpsNodesWithNumbersAndFormats) {
    CDagOfGenerics dag;
    const CGeneric value(new CGenericDagRep(dag));
    EXPECT_EQ(Text(MTGenericToText(value)), u"    Root\n");
    EXPECT_EQ(Text(MTGenericToIndentedText(value, 0)), u"    Root\n");
    EXPECT_TRUE(CGeneric(value.GetRep()->Clone()) == value);
    // Both DAGs hold just a root at this point, so equal shape is not enough to make two DAG
    // values equal.
    EXPECT_FALSE(CGeneric(new CGenericDagRep(CDagOfGenerics())) == value);

    CDagNodeGeneric root = dag.GetRoot();
    CDagNodeGeneric first = root.AddChild(MTGenericParse(CUniStr(u"{w=\"a\", n=1}")));
    root.AddChild(MTGenericParse(CUniStr(u"({w=\"b\"} {w=\"b\"} {w=\"c\"})")));
    // Nodes are numbered in the order they are added, not by depth: this grandchild gets 2
    // although it prints between 0 and 1.
    first.AddChild(CGeneric());
    EXPECT_EQ(first.GetNumber(), 0);
    EXPECT_EQ(root.GetNumber(), kDagNodeNotFound);
    // The root has children 0 and 1; an index past the last gives a null node, whereas asking a
    // null node for a child throws.
    EXPECT_TRUE(root.GetChildIdx(2).IsNull());
    EXPECT_THROW(CDagNode().GetChildIdx(0), CMTSimpleException);

    // "@w" prints just the value under w. The list holds "b", "b" and "c", and the repeated "b"
    // shows as "...".
    EXPECT_EQ(Text(dag.Dump(CUniStr(u"@w"))),
              u"    Root\n        0    \"a\"\n            2    \n        1    (\"b\" ... \"c\")\n");
    // "--" hides contents but keeps the brackets, so a bundle and a list can still be told apart.
    EXPECT_EQ(Text(dag.Dump(CUniStr(u"--"))),
              u"    Root\n        0    {--}\n            2    Null\n        1    (--)\n");
    // The layout keeps key n alone: the first bundle prints as {n=1}, and the three without n
    // become {} followed by two repeats.
    dag.SetDisplayLayout(MTGenericParse(CUniStr(u"(n)")));
    EXPECT_EQ(Text(dag.Dump(CUniStr())),
              u"    Root\n        0    {n=1}\n            2    \n        1    ({} ... ...)\n");
}

}  // namespace
}  // namespace MTBase
