/*
 * Pins the binary form of generic values byte by byte and checks that the reader restores what was
 * written. Values are built with the helpers from generic_values.h, turned into bytes by BinaryOf
 * and read by ReadBack, while streams built by hand cover input the writer would not produce. The
 * later tests feed truncated, oversized and deeply nested data and expect read errors.
 * CShortStream finally overstates its size, so that only the checks on transfer counts can notice
 * the missing bytes.
 */
#include "mt/libraries/mtbase/generic/generic_binary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/generic/association.h"
#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/dag.h"
#include "mt/libraries/mtbase/generic/generic_blob.h"
#include "mt/libraries/mtbase/generic/generic_file.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/testing/generic_values.h"
#include "mt/libraries/mtbase/generic/tree_node_rep.h"

namespace MTBase {
namespace {

using testing::BinaryOf;
using testing::ExpectMTError;
using testing::ListOf;
using testing::Narrow;
using testing::NewMemoryStream;
using testing::Num;
using testing::ReadBack;
using testing::Str;
using testing::StreamOf;
using testing::Sym;
using Bytes = std::vector<uint8_t>;

// Joins byte runs in the order given, so an expected stream can be spelled out field by field.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Spells out the little-endian bytes by shifting, independently of the writer under test. Going
// through uint32_t makes negative values well defined: -2 becomes FE FF FF FF.
Bytes Int32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

// Twelve bytes: the kind code 3, then the IEEE double 1.0 (0x3FF0000000000000) with its lowest
// byte first.
const Bytes kNumberOne = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
const Bytes kNumberTwo = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x40};
const Bytes kNullMarker = {0, 0, 0, 0};

// A symbol with a one-unit name: the kind code, the length 2 in bytes, then the unit. The high
// byte is fixed at 0, so only units below 0x100 are represented correctly.
Bytes SymbolBytes(char16_t unit) {
    return {1, 0, 0, 0, 2, 0, 0, 0, uint8_t(unit), 0};
}

TEST(GenericBinaryTest, WritesTheDocumentedBytes) {
    struct Case {
        const char* what;
        CGeneric value;
        Bytes bytes;
    };
    // Null is inserted after 1 but expected before it in the bytes, which shows that members are
    // written in set order and not in order of insertion.
    CGenericSet setWithNull;
    setWithNull.Insert(Num(1));
    setWithNull.Insert(CGeneric());
    CAssociationBundle bundle;
    bundle.SetNull(Sym(u"a"));
    const CGenericList dotted =
        CGenericList::ConstructCons(Num(1), CGenericList::ConstructFromGeneric(CGeneric()));
    // Replaces the tail cell by a plain number, which makes the list (1 . 2). Such a tail is not
    // stored, so the expected bytes hold the element 1 alone.
    dotted.GetListRep()->SetTail(Num(2));
    // The two lists with a null element or a dotted tail expect a count of 1, because the count
    // covers only the elements the writer stores. Null members elsewhere do take part, as a
    // four-byte marker.
    const std::vector<Case> cases = {
        {"number 3", Num(3), {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x40}},
        {"string ab", Str(u"ab"), {2, 0, 0, 0, 4, 0, 0, 0, 0x61, 0, 0x62, 0}},
        {"empty string", Str(u""), {2, 0, 0, 0, 0, 0, 0, 0}},
        {"string U+20AC", Str(u"\u20AC"), {2, 0, 0, 0, 2, 0, 0, 0, 0xAC, 0x20}},
        {"symbol a", Sym(u"a"), SymbolBytes(u'a')},
        {"null", CGeneric(), kNullMarker},
        {"association a=1", CAssociation::ConstructFromText(CUniStr(u"a"), Num(1)),
         Cat({{4, 0, 0, 0}, SymbolBytes(u'a'), kNumberOne})},
        {"association without name or value", CAssociation::Construct(CSymbol(), CGeneric()),
         Cat({{4, 0, 0, 0}, kNullMarker, kNullMarker})},
        {"bundle a=null", bundle, Cat({{5, 0, 0, 0}, Int32(1), SymbolBytes(u'a'), kNullMarker})},
        {"set of null and 1", setWithNull, Cat({{6, 0, 0, 0}, Int32(2), kNullMarker, kNumberOne})},
        {"list 1 null 2", CGeneric::ConstructFromList(ListOf({Num(1), CGeneric(), Num(2)})),
         Cat({{7, 0, 0, 0}, Int32(1), kNumberOne})},
        {"dotted list (1 . 2)", CGeneric::ConstructFromList(dotted),
         Cat({{7, 0, 0, 0}, Int32(1), kNumberOne})},
        {"list 1 2", CGeneric::ConstructFromList(ListOf({Num(1), Num(2)})),
         Cat({{7, 0, 0, 0}, Int32(2), kNumberOne, kNumberTwo})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BinaryOf(c.value), c.bytes);
    }
}

// A value holding every kind with a binary form, nested.
CGeneric SampleValue() {
    CGenericSet set;
    set.Insert(Num(2));
    set.Insert(Str(u"t"));
    // A null member makes the reader meet a bare kind code between members that carry a payload.
    set.Insert(CGeneric());
    set.Insert(Sym(u"SampleMember"));
    CAssociationBundle inner;
    inner.Set(Sym(u"SampleInner"), Num(-7.25));
    CAssociationBundle bundle;
    // The units U+00E4 and U+4E2D lie outside ASCII, and the second has a nonzero high byte, so
    // swapped or lost bytes would change the text.
    bundle.Set(Sym(u"SampleName"), Str(u"x\u00E4\u4E2D"));
    bundle.Set(Sym(u"SampleList"),
               CGeneric::ConstructFromList(ListOf({Num(1), Str(u"s"), Sym(u"SampleSym")})));
    bundle.Set(Sym(u"SampleSet"), set);
    bundle.Set(Sym(u"SampleAssoc"), CAssociation::ConstructFromText(CUniStr(u"k"), CGeneric()));
    bundle.Set(Sym(u"SampleBundle"), inner);
    // A member with a null value is still written, as its name followed by the null marker, so it
    // has to survive the round trip too.
    bundle.SetNull(Sym(u"SampleNull"));
    return bundle;
}

TEST(GenericBinaryTest, EveryKindReadsBackEqual) {
    const std::vector<CGeneric> values = {
        Sym(u"RoundTrip"),
        Str(u""),
        Str(u"abc\u0000\uFFFF"),
        Num(std::numeric_limits<double>::lowest()),
        Num(-0.0),
        CAssociation::ConstructFromText(CUniStr(u"a"), Num(1)),
        CAssociation::Construct(CSymbol(), CGeneric()),
        CAssociationBundle(new CAssociationBundleRep()),
        CGenericSet(new CGenericSetRep()),
        CGeneric::ConstructFromList(
            ListOf({Num(1), CGeneric::ConstructFromList(ListOf({Num(2)})), Str(u"z")})),
        SampleValue(),
    };
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        // The value passes through bytes alone, so nothing but the binary form can carry
        // information from the original to the copy.
        const CGeneric back = ReadBack(BinaryOf(values[i]));
        EXPECT_EQ(back.GetKind(), values[i].GetKind());
        EXPECT_TRUE(back == values[i]);
        // Handles sharing a body compare equal without looking inside it. Different bodies prove
        // that the equality above was decided by the contents.
        EXPECT_NE(back.GetRep(), values[i].GetRep());
    }
    EXPECT_TRUE(ReadBack(kNullMarker).IsNull());
    // Negative zero compares equal to zero, so the loop above would not notice a lost sign; the
    // sign bit has to be tested directly.
    EXPECT_TRUE(std::signbit(ReadBack(BinaryOf(Num(-0.0))).AsNumber().GetValue()));
}

TEST(GenericBinaryTest, ReaderResolvesOddAndRepeatedInput) {
    // A list written with no elements reads as one empty cell.
    const CGenericList empty =
        CGenericList::ConstructFromGeneric(ReadBack(Cat({{7, 0, 0, 0}, Int32(0)})));
    ASSERT_FALSE(empty.IsEmpty());
    EXPECT_TRUE(empty.GetHead().IsNull());
    EXPECT_TRUE(empty.GetTail().IsNull());

    // A null element ends a list, as it ends what the writer stores: the
    // elements after it are read past, and the list writes and reads back
    // as read.
    const Bytes withNull = Cat({{7, 0, 0, 0}, Int32(3), kNumberOne, kNullMarker, kNumberTwo});
    // The number 2 follows the list in the same stream. Reading it correctly afterwards proves
    // that the reader consumed all three elements, although it kept only the first.
    CXFile listStream = StreamOf(Cat({withNull, kNumberTwo}));
    CGeneric list;
    list.ReadBinary(listStream);
    EXPECT_EQ(Narrow(list.ToText()), "(1)");
    EXPECT_TRUE(ReadBack(BinaryOf(list)) == list);
    CGeneric after;
    after.ReadBinary(listStream);
    EXPECT_EQ(after.AsNumber().GetValue(), 2.0);

    // A repeated bundle name keeps the last value.
    const CAssociationBundle bundle = ReadBack(Cat({{5, 0, 0, 0},
                                                    Int32(2),
                                                    SymbolBytes(u'a'),
                                                    kNumberOne,
                                                    SymbolBytes(u'a'),
                                                    kNumberTwo}))
                                          .AsBundle();
    EXPECT_EQ(bundle.Lookup(Sym(u"a")).AsNumber().GetValue(), 2.0);
    // Lookup shows only that the later value won; walking the members shows that the earlier one
    // was replaced and not kept beside it.
    int members = 0;
    for (auto it = bundle.Begin(); it != bundle.End(); ++it) ++members;
    EXPECT_EQ(members, 1);

    // A set drops a member equal to one already read.
    const CGenericSet set = ReadBack(Cat({{6, 0, 0, 0}, Int32(2), kNumberOne, kNumberOne})).AsSet();
    EXPECT_TRUE(set.Contains(Num(1)));
    // One step from the beginning reaches the end, so exactly one member is left.
    EXPECT_EQ(++set.Begin(), set.End());

    // An odd length takes the whole units and drops the last byte.
    CXFile odd = StreamOf({2, 0, 0, 0, 3, 0, 0, 0, 0x61, 0, 0x62, 0x63});
    CGeneric text;
    text.ReadBinary(odd);
    EXPECT_EQ(Narrow(text.AsString().GetText()), "a");
    // Four bytes of kind code, four of length and three of content make 11. The final byte 0x63
    // lies beyond the stated length and must stay unread.
    EXPECT_EQ(odd.GetRep()->GetPosition(), 11);
}

// A name that is not a symbol (here a string) is refused, in a bundle
// member as in an association.
TEST(GenericBinaryTest, NamesThatAreNotSymbolsAreRefused) {
    // A complete string value with a length of 0. It is well formed, so the refusal can only come
    // from its kind.
    const Bytes stringName = {2, 0, 0, 0, 0, 0, 0, 0};
    for (const Bytes& bytes : {Cat({{5, 0, 0, 0}, Int32(1), stringName, kNumberOne}),
                               Cat({{4, 0, 0, 0}, stringName, kNumberOne})}) {
        ExpectMTError([&] { ReadBack(bytes); }, 11001, u"Read operation failed");
    }
    // A null name is accepted in an association, unlike a name of another kind.
    const CGeneric unnamed = ReadBack(Cat({{4, 0, 0, 0}, kNullMarker, kNumberOne}));
    const auto* pair = dynamic_cast<const CAssociationRep*>(unnamed.GetRep());
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->GetName().IsNull());
}

// A typed handle takes only the null value or its own kind; anything else
// is refused and the handle keeps its value.
TEST(GenericBinaryTest, TypedHandlesRefuseOtherKinds) {
    CSymbol symbol = Sym(u"kept");
    // The quotes make the text a string, so parsing succeeds and it is the kind test in ParseKind
    // that refuses it.
    ExpectMTError([&] { symbol.Parse(CUniStr(u"\"text\"")); }, 10003);
    EXPECT_EQ(Narrow(symbol.GetName()), "kept");
    CXFile stream = StreamOf(BinaryOf(Str(u"text")));
    // The same mismatch is reported as a read failure here, since ReadBinaryKind treats a value of
    // another kind like damaged input.
    ExpectMTError([&] { symbol.ReadBinary(stream); }, 11001, u"Read operation failed");
    EXPECT_EQ(Narrow(symbol.GetName()), "kept");

    symbol.Parse(CUniStr(u"other"));
    EXPECT_EQ(Narrow(symbol.GetName()), "other");
    CXFile null = StreamOf(kNullMarker);
    // The null marker is the one input without a symbol that the handle takes; it replaces the
    // name instead of being refused.
    symbol.ReadBinary(null);
    EXPECT_TRUE(symbol.IsNull());

    CGenericNumber number;
    ExpectMTError([&] { number.Parse(CUniStr(u"{a=1}")); }, 10003);
    CXFile one = StreamOf(kNumberOne);
    number.ReadBinary(one);
    EXPECT_EQ(number.GetValue(), 1.0);
    CGenericSet set;
    // An empty bundle is complete and valid, so the set refuses it for its kind and stays null as
    // it was.
    CXFile bundle = StreamOf(Cat({{5, 0, 0, 0}, Int32(0)}));
    ExpectMTError([&] { set.ReadBinary(bundle); }, 11001);
    EXPECT_TRUE(set.IsNull());
}

TEST(GenericBinaryTest, CodesWithoutReaderGiveNullAndConsumeTheCode) {
    // Codes 8 and 9 are kinds without a binary form, 0 is the null marker, and 99 and -1 are
    // unknown.
    for (int32_t code : {8, 9, 0, 99, -1}) {
        SCOPED_TRACE(code);
        CXFile stream = StreamOf(Cat({Int32(code), kNumberOne}));
        // Starts from a value that is not null, so the test also shows that the old value is
        // dropped.
        CGeneric value = Num(5);
        value.ReadBinary(stream);
        EXPECT_TRUE(value.IsNull());
        // Only the four bytes of the code are consumed; the number behind it stays in the stream,
        // because a reader that does not know a kind cannot tell how long its payload would be.
        EXPECT_EQ(stream.GetRep()->GetPosition(), 4);
    }
}

CGeneric FileValue(const char* content, const char16_t* name) {
    CXFile stream = NewMemoryStream();
    const auto size = static_cast<uint32_t>(std::strlen(content));
    // With no content nothing is written, but the file value still has a stream, unlike one
    // constructed from an empty CXFile.
    if (size > 0) stream.WriteBlock(content, size);
    return CGenericXFile::Construct(stream, CUniStr(name));
}

std::string ContentOf(const CGeneric& file) {
    auto* rep = dynamic_cast<CGenericXFileRep*>(file.GetRep());
    // The marker text keeps a file without a stream apart from one whose stream is empty, which
    // would give an empty string.
    if (rep == nullptr || rep->StreamRef().IsEmpty()) return "(no stream)";
    std::string content(static_cast<size_t>(rep->StreamRef().GetSize()), '\0');
    // Reads from wherever the stream stands, so the result is the whole content only if the stream
    // is at its start. Bytes that are not delivered remain zero characters and make the comparison
    // in the caller fail.
    if (!content.empty()) rep->StreamRef().ReadBlock(content.data(), uint32_t(content.size()));
    return content;
}

TEST(GenericBinaryTest, FilesDagsAndBlobsReadBack) {
    const Bytes hello = BinaryOf(FileValue("hello", u"f"));
    EXPECT_EQ(hello, Cat({{10, 0, 0, 0}, Int32(2), {'f', 0}, Int32(5), {'h', 'e', 'l', 'l', 'o'}}));
    const CGeneric file = ReadBack(hello);
    EXPECT_EQ(file.GetKind(), kGenericFile);
    // Equality holds although the contents are \"hello\" and nothing, so it does not depend on the
    // content. That is why the content is compared separately below.
    EXPECT_TRUE(file == FileValue("", u"f"));
    EXPECT_EQ(ContentOf(file), "hello");

    const CGeneric withoutStream = CGenericXFile::Construct(CXFile(), CUniStr(u"none"));
    const CGeneric emptyFile = ReadBack(BinaryOf(withoutStream));
    EXPECT_TRUE(emptyFile == withoutStream);
    // A file written without a stream comes back with an empty one: the result is an empty string
    // and not the marker for a missing stream.
    EXPECT_EQ(ContentOf(emptyFile), "");

    // DAGs and blobs store only their code: they read back empty.
    CDagOfGenerics dag;
    // Gives the DAG a node, so that losing it in the round trip can be seen in the text form
    // below.
    dag.GetRoot().AddChild(Num(1));
    const Bytes dagBytes = BinaryOf(CGeneric(new CGenericDagRep(dag)));
    EXPECT_EQ(dagBytes, Bytes({11, 0, 0, 0}));
    EXPECT_EQ(ReadBack(dagBytes).GetKind(), kGenericDag);
    EXPECT_EQ(Narrow(ReadBack(dagBytes).ToText()), "    Root\n");  // no nodes
    CXFile alternate = StreamOf(Cat({{12, 0, 0, 0}, kNumberOne}));
    CGeneric fromTwelve;
    fromTwelve.ReadBinary(alternate);
    // Code 12 is accepted on input but is not kept: the value reports the ordinary DAG kind.
    EXPECT_EQ(fromTwelve.GetKind(), kGenericDag);
    EXPECT_EQ(alternate.GetRep()->GetPosition(), 4);

    unsigned char* bytes = static_cast<unsigned char*>(std::malloc(3));
    std::memcpy(bytes, "abc", 3);
    const CGeneric blob(new CGenericBlobRep(CBlob(CBlobRep::ConstructFromBuffer(bytes, 3))));
    const Bytes blobBytes = BinaryOf(blob);
    EXPECT_EQ(blobBytes, Bytes({13, 0, 0, 0}));
    const CGeneric blobBack = ReadBack(blobBytes);
    EXPECT_EQ(blobBack.GetKind(), kGenericBlob);
    EXPECT_TRUE(blobBack == CGeneric(new CGenericBlobRep()));
    // Comparing with the original as well shows that blob equality looks at the bytes, so the
    // match with an empty blob above means something.
    EXPECT_FALSE(blobBack == blob);

    // Tree nodes have no binary form; code 9 reads as null (above).
    CGeneric node;
    CTreeNodeRep::MakeUnique(node);
    CXFile stream = NewMemoryStream();
    ExpectMTError([&] { node.WriteBinary(stream); }, 10002, u"illegal operation");
}

TEST(GenericBinaryTest, DamagedFilesDagsAndBlobsAreRefused) {
    const Bytes full = BinaryOf(FileValue("content", u"name"));
    // The full form has 27 bytes: 4 for the code, 4 + 8 for the name and 4 + 7 for the content.
    // The loop covers lengths 0 to 26, so it cuts inside each of these fields and between them.
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        ExpectMTError([&] { ReadBack(Bytes(full.begin(), full.begin() + length)); },
                      kMTErrorInputOutput, u"Read operation failed");
    }
    const std::vector<Bytes> damaged = {
        Cat({{10, 0, 0, 0}, Int32(-2)}),                           // negative name length
        Cat({{10, 0, 0, 0}, Int32(0x7FFFFFFF), Int32(0)}),         // name past the end
        Cat({{10, 0, 0, 0}, Int32(0), Int32(-1)}),                 // negative size
        Cat({{10, 0, 0, 0}, Int32(0), Int32(0x7FFFFFFF), {'a'}}),  // size past the end
        {11, 0, 0},                                                // short codes
        {12, 0},
        {13},
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectMTError([&] { ReadBack(damaged[i]); }, kMTErrorInputOutput, u"Read operation failed");
    }
}

TEST(GenericBinaryTest, SymbolNamesReadFromAStreamAreChecked) {
    // The bytes are well formed and name a symbol consisting of one space. The error is therefore
    // 10001 from the check on the name and not a read failure.
    ExpectMTError([] { ReadBack({1, 0, 0, 0, 2, 0, 0, 0, 0x20, 0}); }, 10001);
}

TEST(GenericBinaryTest, EveryTruncationIsRefused) {
    const Bytes full = BinaryOf(SampleValue());
    // Requires a sample of some size, so that the cuts below fall into many different fields and
    // nesting levels.
    ASSERT_GT(full.size(), 100u);
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        CXFile stream = StreamOf(Bytes(full.begin(), full.begin() + length));
        CGeneric value;
        ExpectMTError([&] { value.ReadBinary(stream); }, kMTErrorInputOutput,
                      u"Read operation failed");
    }
}

TEST(GenericBinaryTest, TruncatedCompositeKeepsWhatWasRead) {
    // The second number has its code but only one of its eight payload bytes. The 17 bytes after
    // the count suffice for two members of at least 4 bytes, so the count passes and the failure
    // comes later, inside the second member.
    const Bytes bytes = Cat({{6, 0, 0, 0}, Int32(2), kNumberOne, {3, 0, 0, 0, 0}});
    CXFile stream = StreamOf(bytes);
    CGeneric value;
    ExpectMTError([&] { value.ReadBinary(stream); }, kMTErrorInputOutput);
    // The first member is still there because the set body was attached to the handle before its
    // payload was read.
    EXPECT_TRUE(value.AsSet().Contains(Num(1)));
}

TEST(GenericBinaryTest, ImpossibleLengthsAndCountsAreRefusedBeforeUse) {
    // The counts are judged by the least space their members can take. Four list elements need at
    // least 16 bytes where 12 are left; two bundle members, a name and a value of 4 bytes each,
    // also need 16 where three null markers supply 12. The last case has no count and fails in the
    // transfer of the double.
    const std::vector<Bytes> damaged = {
        Cat({{2, 0, 0, 0}, Int32(-2)}),  // negative length
        Cat({{1, 0, 0, 0}, Int32(std::numeric_limits<int32_t>::min())}),
        Cat({{2, 0, 0, 0}, Int32(6), {0x61, 0, 0x62, 0}}),   // longer than the rest
        Cat({{2, 0, 0, 0}, Int32(0x7FFFFFFF)}),              // huge length
        Cat({{6, 0, 0, 0}, Int32(0x7FFFFFFF), kNumberOne}),  // huge count
        Cat({{6, 0, 0, 0}, Int32(-1)}),                      // negative count
        Cat({{7, 0, 0, 0}, Int32(4), kNumberOne}),           // more elements than bytes
        Cat({{5, 0, 0, 0}, Int32(2), kNullMarker, kNullMarker, kNullMarker}),
        Cat({{3, 0, 0, 0}, {0, 0, 0, 0}}),  // short double
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectMTError([&] { ReadBack(damaged[i]); }, kMTErrorInputOutput, u"Read operation failed");
    }
}

// Wraps the number 1 in `depth` lists of one element. A level adds 8 bytes, its kind code and the
// count 1, so reading the result takes depth + 1 nested reads including the number itself.
Bytes NestedLists(int depth) {
    Bytes bytes;
    for (int i = 0; i < depth; ++i) {
        const Bytes level = Cat({{7, 0, 0, 0}, Int32(1)});
        bytes.insert(bytes.end(), level.begin(), level.end());
    }
    bytes.insert(bytes.end(), kNumberOne.begin(), kNumberOne.end());
    return bytes;
}

TEST(GenericBinaryTest, NestingIsBounded) {
    // 255 lists and the number inside them make 256 nested reads, the most that is allowed.
    CGeneric value = ReadBack(NestedLists(kGenericMaxNesting - 1));
    for (int i = 0; i < kGenericMaxNesting - 1; ++i) {
        ASSERT_EQ(value.GetKind(), kGenericList);
        // Steps one level inward by taking the head, so after the loop the value must be the
        // innermost number.
        value = CGenericList::ConstructFromGeneric(value).GetHead();
    }
    EXPECT_EQ(value.AsNumber().GetValue(), 1.0);
    // One more list makes the number the 257th nested read, which is refused. The depth of 100000
    // below shows that the read stops at the limit however far the input goes on.
    ExpectMTError([] { ReadBack(NestedLists(kGenericMaxNesting)); }, kMTErrorInputOutput);
    ExpectMTError([] { ReadBack(NestedLists(100000)); }, kMTErrorInputOutput);
}

// A stream that says it holds far more than it does, and takes at most
// `capacity` bytes of writes: the transfers' own counts must be checked.
class CShortStream : public CXFileRep {
  public:
    CShortStream(Bytes content, size_t capacity)
        : CXFileRep(CStr("short"), kXFileBinary),
          m_content(std::move(content)),
          m_capacity(capacity) {}

    void SeekFromStart(int32_t position) override { m_position = position; }
    int32_t SeekFromEnd(int32_t) override { return m_position; }
    void SeekFromCurrent(int32_t offset) override { m_position += offset; }
    int32_t GetPosition() override { return m_position; }
    // Claims 2^30 bytes whatever the content, so the lengths in the sample pass MTGenericReadCount
    // and the missing bytes come to light only in the block reads.
    int32_t GetSize() override { return 1 << 30; }
    uint32_t ReadBlock(void* buffer, uint32_t count) override {
        // Limiting the position to the content size keeps the unsigned subtraction from wrapping
        // when the position lies past the end; nothing is left then.
        const size_t left = m_content.size() - std::min<size_t>(m_position, m_content.size());
        const auto moved = static_cast<uint32_t>(std::min<size_t>(count, left));
        // Skips the copy when nothing moves, as the data pointer of an empty vector may be null.
        if (moved > 0) std::memcpy(buffer, m_content.data() + m_position, moved);
        m_position += static_cast<int32_t>(moved);
        return moved;
    }
    uint32_t WriteBlock(const void* buffer, uint32_t count) override {
        // The capacity counts the bytes already held, and the inner minimum keeps the difference
        // from wrapping. With a capacity of 2, writing a four-byte kind code takes 2 bytes and
        // returns 2, which WriteExactly reports as a failure.
        const auto taken = static_cast<uint32_t>(
            std::min<size_t>(count, m_capacity - std::min(m_capacity, m_content.size())));
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        // Appends at the end whatever the position is, which suits the purely sequential writes
        // made here.
        m_content.insert(m_content.end(), bytes, bytes + taken);
        return taken;
    }
    // The single byte and unit calls just report the end, since the field readers and writers use
    // only block transfers.
    uint32_t PutByte(uint32_t) override { return kXFileEnd; }
    uint32_t GetByte() override { return kXFileEnd; }
    uint32_t PutUnit(uint32_t) override { return kXFileEnd; }
    uint32_t GetUnit() override { return kXFileEnd; }
    void Flush() override {}
    bool AtEnd() override { return true; }
    void Truncate(int32_t) override {}

  private:
    Bytes m_content;
    size_t m_capacity;
    int32_t m_position = 0;
};

TEST(GenericBinaryTest, ShortTransfersAreFailures) {
    const Bytes full = BinaryOf(SampleValue());
    // A length of 2 stops inside the first kind code, 30 stops further inside the value, and the
    // last one lacks a single byte.
    for (size_t length : {size_t{2}, size_t{30}, full.size() - 1}) {
        SCOPED_TRACE(length);
        CXFile reader(new CShortStream(Bytes(full.begin(), full.begin() + length), 0));
        CGeneric value;
        ExpectMTError([&] { value.ReadBinary(reader); }, kMTErrorInputOutput,
                      u"Read operation failed");
        // Here the length serves as the capacity. It is smaller than the full binary form in each
        // case, so some write must come up short.
        CXFile writer(new CShortStream({}, length));
        ExpectMTError([&] { SampleValue().WriteBinary(writer); }, kMTErrorInputOutput,
                      u"Write operation failed");
    }
}

}  // namespace
}  // namespace MTBase
