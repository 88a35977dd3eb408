/*
 * Exercises the keyed store through its public calls, from superfiles with members and data files
 * paired with an index down to searches, locks, crash recovery, copying and deletion. The fixture
 * gives a test its own temporary directory and keeps a list of open store numbers, which it closes
 * before the directory is removed. Tests typically create a data and index pair, write and read
 * through small helpers that pad keys to the fixed length, then close and reopen to see what
 * persisted. Two tests fork a second process to check what a killed or competing writer leaves
 * behind.
 */
#include "platform/keyed_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace platform {
namespace {

// Passed to the store when an index is created, and the size of the buffers that receive found
// keys. Those buffers have no terminator, so strings are built from them with this length.
constexpr int kKeyLength = 40;

// Pads with spaces or cuts to exactly 40 bytes: "HOUSE" becomes five letters and 35 spaces. A
// space sorts below letters and digits, so padded keys keep the order of their texts, "K1" before
// "K10". Texts that agree in their first 40 bytes give the same key.
std::string Key(const std::string& text) {
    std::string key = text.substr(0, kKeyLength);
    key.resize(kKeyLength, ' ');
    return key;
}

// prefix followed by the decimal number.
std::string Numbered(const char* prefix, uint32_t n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// Builds a resource as the id in four bytes, low byte first, four zero bytes, the name with its
// NUL, then the value with two NULs. Id 66000 is 0x101D0 and starts D0 01 01 00, so it needs the
// third byte. With an empty value the result serves as the request when a resource is looked up.
std::string Resource(uint32_t id, const std::string& name, const std::string& value) {
    std::string r(8, '\0');
    for (int i = 0; i < 4; ++i) r[i] = static_cast<char>(id >> (8 * i));
    r += name;
    r += '\0';
    r += value;
    r += '\0';
    r += '\0';
    return r;
}

class KeyedStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/keyed_store_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // Closes what a test left open, also after a failed assertion cut it short, and only then
    // deletes the files. Numbers go in the order they were tracked, so a superfile closes before
    // its members, while the tests' own loops close members first.
    void TearDown() override {
        for (int no : open_) StoreClose(no);
        std::filesystem::remove_all(dir_);
    }
    int Track(int no) {
        open_.push_back(no);
        return no;
    }
    // Checks the result, unlike TearDown, and forgets the number so that TearDown does not close
    // it a second time. A number that was not tracked is fine, since the erase then finds nothing.
    void Close(int no) {
        EXPECT_EQ(StoreClose(no), kStoreOk);
        std::erase(open_, no);
    }

    // Creates a data file (or member) with its index and returns both numbers.
    void CreatePair(const std::string& data, const std::string& index, int* data_no,
                    int* index_no) {
        // Fatal assertions need a function returning void, which is why both numbers come back
        // through pointers. The index is created against the open data number, so the data file
        // has to come first.
        ASSERT_EQ(StoreCreateData(data, data_no), kStoreOk);
        Track(*data_no);
        ASSERT_EQ(StoreCreateIndex(*data_no, index, kKeyLength, index_no), kStoreOk);
        Track(*index_no);
    }
    void OpenPair(const std::string& data, const std::string& index, bool read_only, int* data_no,
                  int* index_no) {
        ASSERT_EQ(StoreOpenData(data, read_only, data_no), kStoreOk);
        Track(*data_no);
        ASSERT_EQ(StoreOpenIndex(*data_no, index, index_no), kStoreOk);
        Track(*index_no);
    }

    // Writes under the padded key and returns the record's address, which tests use for direct
    // reads and for locks. Writing an existing key replaces its record and yields a new address,
    // so an address kept from an earlier call goes stale.
    static uint32_t Put(int data_no, int index_no, const std::string& key,
                        const std::string& record) {
        uint32_t address = 0;
        EXPECT_EQ(StoreWriteRecord(data_no, index_no, Key(key).data(), record.data(),
                                   static_cast<uint32_t>(record.size()), &address),
                  kStoreOk);
        return address;
    }
    // The record under `key`, or "<missing>".
    static std::string Get(int data_no, int index_no, const std::string& key) {
        // Reading takes two steps: an exact search in the index gives the address, then the data
        // file is read at that address.
        char found[kKeyLength];
        uint32_t address = 0;
        if (StoreFindKey(index_no, StoreSearch::kExact, Key(key).data(), found, &address) !=
            kStoreOk) {
            return "<missing>";
        }
        std::string out;
        uint32_t length = 0;
        // The callback learns the record's length, sizes the string and hands its buffer back to
        // be filled. Returning null from it makes the read end with kStoreNoMemory.
        int rc = StoreReadRecord(
            data_no, address,
            [&](uint32_t n) {
                out.resize(n);
                return out.data();
            },
            &length);
        // A key that is found but whose record cannot be read gives "<error>", so it cannot pass
        // for a missing key.
        return rc == kStoreOk ? out : "<error>";
    }

    std::string dir_;
    std::vector<int> open_;
};

TEST_F(KeyedStoreTest, SuperfileMembersKeepTheirRecordsApartAndPersist) {
    const std::string super = dir_ + "/dict.cds";
    int s, d1, i1, d2, i2;
    ASSERT_EQ(StoreCreateSuperfile(super, &s), kStoreOk);
    Track(s);
    CreatePair(super + "!ENTRY.DAT", super + "!ENTRY.IDX", &d1, &i1);
    CreatePair(super + "!FORMS.DAT", super + "!FORMS.IDX", &d2, &i2);
    // The same key goes into both members with different records, so a mix-up between members
    // would show in the reads below.
    Put(d1, i1, "HOUSE", "entry-house");
    Put(d2, i2, "HOUSE", "form-house");
    // The explicit length of 8 keeps the embedded NUL: four letters, the NUL and three more
    // letters. Records are counted bytes, not C strings.
    Put(d1, i1, "TREE", std::string("with\0nul", 8));
    ASSERT_EQ(StoreAddResource(d1, Resource(66000, "version", "v1")), kStoreOk);
    for (int no : {i2, d2, i1, d1, s}) Close(no);

    ASSERT_EQ(StoreOpenSuperfile(super, false, &s), kStoreOk);
    Track(s);
    OpenPair(super + "!ENTRY.DAT", super + "!ENTRY.IDX", false, &d1, &i1);
    OpenPair(super + "!FORMS.DAT", super + "!FORMS.IDX", false, &d2, &i2);
    EXPECT_EQ(Get(d1, i1, "HOUSE"), "entry-house");
    EXPECT_EQ(Get(d2, i2, "HOUSE"), "form-house");
    EXPECT_EQ(Get(d1, i1, "TREE"), std::string("with\0nul", 8));
    std::string resource;
    // The request carries only id and name; what comes back is the whole stored resource, value
    // included.
    ASSERT_EQ(StoreGetResource(d1, Resource(66000, "version", ""), &resource), kStoreOk);
    EXPECT_EQ(resource, Resource(66000, "version", "v1"));
    // The resource was added to the first member, so the second one does not have it although both
    // live in the same superfile.
    EXPECT_EQ(StoreGetResource(d2, Resource(66000, "version", ""), &resource), kStoreNoResource);
    uint64_t count = 0;
    ASSERT_EQ(StoreEntryCount(i1, &count), kStoreOk);
    // HOUSE and TREE; the entry of the other member is not counted.
    EXPECT_EQ(count, 2u);
}

TEST_F(KeyedStoreTest, WriteReplacesAndDeleteRemovesTheKeyAndItsRecord) {
    int d, i;
    CreatePair(dir_ + "/PLAIN.DAT", dir_ + "/PLAIN.IDX", &d, &i);
    uint32_t first = Put(d, i, "A", "one");
    uint32_t second = Put(d, i, "A", "two");
    EXPECT_NE(first, second);
    EXPECT_EQ(Get(d, i, "A"), "two");
    uint64_t count = 0;
    ASSERT_EQ(StoreEntryCount(i, &count), kStoreOk);
    EXPECT_EQ(count, 1u);
    uint32_t length;
    // Refuses to supply a buffer. For the replaced record the read reports that the record is
    // gone, while for the live one it gets as far as asking for memory, so the two results tell
    // the cases apart.
    auto reserve = [](uint32_t) -> void* { return nullptr; };
    EXPECT_EQ(StoreReadRecord(d, first, reserve, &length), kStoreNoSuchRecord);
    EXPECT_EQ(StoreReadRecord(d, second, reserve, &length), kStoreNoMemory);

    // Deleting needs the key together with its current address. The stale address is refused and
    // removes nothing, as the successful delete right after it shows.
    EXPECT_EQ(StoreDeleteRecord(d, i, Key("A").data(), first), kStoreNoKey);
    EXPECT_EQ(StoreDeleteRecord(d, i, Key("A").data(), second), kStoreOk);
    EXPECT_EQ(Get(d, i, "A"), "<missing>");
    ASSERT_EQ(StoreEntryCount(i, &count), kStoreOk);
    EXPECT_EQ(count, 0u);
}

TEST_F(KeyedStoreTest, ReplaceRecordsSwapsTheWholeContentInOneTransaction) {
    const std::string super = dir_ + "/dict.cds";
    int s, d, i, other_d, other_i;
    ASSERT_EQ(StoreCreateSuperfile(super, &s), kStoreOk);
    Track(s);
    CreatePair(super + "!FORMS.DAT", super + "!FORMS.IDX", &d, &i);
    CreatePair(super + "!ENTRY.DAT", super + "!ENTRY.IDX", &other_d, &other_i);
    const uint32_t old_go = Put(d, i, "GO", "went gone");
    Put(d, i, "SHEEP", "sheep");
    Put(other_d, other_i, "GO", "ir");
    ASSERT_EQ(StoreAddResource(d, Resource(7, "kept", "yes")), kStoreOk);
    // Takes a snapshot of four keys plus the entry count. Before the replacement it is "went
    // gone", "sheep", two times "<missing>" and "2"; the count would reveal a key that is not
    // among the four.
    auto content = [&] {
        std::vector<std::string> out;
        for (const char* key : {"GO", "SHEEP", "WENT", "GONE"}) out.push_back(Get(d, i, key));
        uint64_t count = 0;
        EXPECT_EQ(StoreEntryCount(i, &count), kStoreOk);
        out.push_back(std::to_string(count));
        return out;
    };
    const std::vector<std::string> old_content = content();
    const std::vector<StoreRecord> turned = {{Key("WENT"), "go"}, {Key("GONE"), "go"}};
    // This resource is handed over with the new records and must appear or stay absent together
    // with them.
    const std::string marker = Resource(66004, "forms", "form");
    std::string resource;

    // Refused before anything changes: keys that clash or have the wrong
    // length; a write that fails.
    EXPECT_EQ(StoreReplaceRecords(d, i, {{Key("A"), "1"}, {Key("A"), "2"}}, marker),
              kStoreKeyExists);
    EXPECT_EQ(StoreReplaceRecords(d, i, {{"A", "1"}}, marker), kStoreBadName);
    // Arms a failure that hits the next replacement. It is spent by then, because the same call
    // succeeds further down.
    StoreFailWrite(1);
    EXPECT_EQ(StoreReplaceRecords(d, i, turned, marker), kStoreWriteFailed);
    // After three refused calls both the records and the resources must be as before, which shows
    // that a failed write leaves no half-done content.
    EXPECT_EQ(content(), old_content);
    EXPECT_EQ(StoreGetResource(d, Resource(66004, "forms", ""), &resource), kStoreNoResource);

    // A lock owner is just a pointer, here the fixture itself. The lock is taken on a record that
    // the replacement is about to remove.
    ASSERT_EQ(StoreLockRecord(d, this, StoreLockMode::kLock, old_go), kStoreOk);
    ASSERT_EQ(StoreReplaceRecords(d, i, turned, marker), kStoreOk);
    EXPECT_EQ(content(), (std::vector<std::string>{"<missing>", "<missing>", "go", "go", "2"}));
    // Locks vanish with the records they were on, so the owner no longer holds this one.
    EXPECT_EQ(StoreLockRecord(d, this, StoreLockMode::kHeld, old_go), kStoreNotLocked);
    ASSERT_EQ(StoreGetResource(d, Resource(66004, "forms", ""), &resource), kStoreOk);
    EXPECT_EQ(resource, marker);
    // Other resources, other members and new writes are unaffected.
    ASSERT_EQ(StoreGetResource(d, Resource(7, "kept", ""), &resource), kStoreOk);
    EXPECT_EQ(Get(other_d, other_i, "GO"), "ir");
    // The new address lies above the one from before the replacement, so an old address cannot
    // come to mean a new record.
    EXPECT_GT(Put(d, i, "GO", "again"), old_go);
    EXPECT_EQ(Get(d, i, "WENT"), "go");
}

TEST_F(KeyedStoreTest, SearchesFollowBytewiseKeyOrder) {
    int d, i;
    CreatePair(dir_ + "/T.DAT", dir_ + "/T.IDX", &d, &i);
    // Gaps between the letters let targets fall before, between and after the stored keys.
    for (const char* k : {"B", "D", "F"}) Put(d, i, k, k);
    struct Case {
        StoreSearch search;
        const char* target;
        const char* expected;  // null: kStoreNoKey
    } cases[] = {
        {StoreSearch::kExact, "D", "D"},
        {StoreSearch::kExact, "C", nullptr},
        {StoreSearch::kGreaterOrEqual, "C", "D"},
        {StoreSearch::kGreaterOrEqual, "D", "D"},
        {StoreSearch::kGreaterOrEqual, "G", nullptr},
        {StoreSearch::kGreater, "D", "F"},
        {StoreSearch::kGreater, "F", nullptr},
        {StoreSearch::kGreater, "A", "B"},
        {StoreSearch::kLess, "D", "B"},
        {StoreSearch::kLess, "B", nullptr},
        {StoreSearch::kLess, "Z", "F"},
        {StoreSearch::kLessOrEqual, "E", "D"},
        {StoreSearch::kLessOrEqual, "D", "D"},
        {StoreSearch::kLessOrEqual, "A", nullptr},
        {StoreSearch::kFirst, "", "B"},
        {StoreSearch::kLast, "", "F"},
    };
    // When no exact match exists, the searches step to the nearest key on their side: from C,
    // greater-or-equal gives D, and from E, less-or-equal gives D. Beyond either end there is no
    // neighbour and the result is kStoreNoKey.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " search " + std::to_string(int(c.search)));
        char found[kKeyLength];
        uint32_t address = 0;
        int rc = StoreFindKey(i, c.search, Key(c.target).data(), found, &address);
        if (c.expected == nullptr) {
            EXPECT_EQ(rc, kStoreNoKey);
        } else {
            ASSERT_EQ(rc, kStoreOk);
            // The found key comes back in full padded length, so the comparison covers all 40
            // bytes.
            EXPECT_EQ(std::string(found, kKeyLength), Key(c.expected));
            // Put starts its address at 0, so a found entry has to bring a different value.
            EXPECT_NE(address, 0u);
        }
    }
    // A walk: each search starts from the key the previous one found.
    std::string walk;
    char key[kKeyLength];
    uint32_t address;
    int rc = StoreFindKey(i, StoreSearch::kFirst, key, key, &address);
    while (rc == kStoreOk) {
        walk += key[0];
        // The target is a copy that lives until the call returns, so the search does not read from
        // the buffer it writes its result into. Starting from B the loop finds D, then F, then
        // fails and ends.
        rc = StoreFindKey(i, StoreSearch::kGreater, std::string(key, kKeyLength).data(), key,
                          &address);
    }
    EXPECT_EQ(walk, "BDF");
}

TEST_F(KeyedStoreTest, FindKeysCopiesEntriesAheadInTheDirectionAsked) {
    int d, i;
    CreatePair(dir_ + "/R.DAT", dir_ + "/R.IDX", &d, &i);
    for (const char* k : {"B", "D", "F", "H"}) Put(d, i, k, std::string("r") + k);
    // Renders each entry as its key's first letter, its record and a space. The entry D with
    // record "rD" becomes "DrD ", so the expected strings show keys, records and order at once.
    auto keys = [](const StoreEntries& entries) {
        std::string out;
        for (size_t n = 0; n < entries.size(); ++n) {
            out += entries.key(n)[0];
            out += std::string(entries.record(n)) + " ";
        }
        return out;
    };
    StoreEntries entries;
    constexpr auto kForward = StoreDirection::kForward;
    constexpr auto kBackward = StoreDirection::kBackward;
    // The search picks the first entry and the direction decides how to go on, independently of
    // each other: less-or-equal to E lands on D and then runs forward to F and H. The count is an
    // upper limit, so asking for 5 from E returns just the two entries left.
    struct Case {
        StoreSearch search;
        const char* target;
        int count;
        StoreDirection direction;
        const char* expected;
    } cases[] = {
        {StoreSearch::kGreater, "B", 2, kForward, "DrD FrF "},
        {StoreSearch::kGreaterOrEqual, "E", 5, kForward, "FrF HrH "},
        {StoreSearch::kLess, "H", 3, kBackward, "FrF DrD BrB "},
        {StoreSearch::kLessOrEqual, "E", 3, kForward, "DrD FrF HrH "},
        {StoreSearch::kLessOrEqual, "F", 2, kBackward, "FrF DrD "},
        {StoreSearch::kLast, "", 1, kBackward, "HrH "},
        {StoreSearch::kExact, "D", 1, kForward, "DrD "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ASSERT_EQ(StoreFindKeys(i, c.search, Key(c.target).data(), c.count, c.direction, &entries),
                  kStoreOk);
        EXPECT_EQ(keys(entries), c.expected);
    }
    EXPECT_EQ(StoreFindKeys(i, StoreSearch::kGreater, Key("H").data(), 4, kForward, &entries),
              kStoreNoKey);
    // The last case left an entry in here, and a search that finds nothing must clear it.
    EXPECT_EQ(entries.size(), 0u);

    // The cursor stays on the last entry copied: the walk goes on from there.
    ASSERT_EQ(StoreFindKeys(i, StoreSearch::kFirst, Key("").data(), 2, kForward, &entries),
              kStoreOk);
    char key[kKeyLength];
    uint32_t address = 0;
    // The call above copied B and D. Searching on from the second entry must give F, neither
    // repeating D nor skipping ahead by the number of copied entries.
    ASSERT_EQ(StoreFindKey(i, StoreSearch::kGreater, entries.key(1), key, &address), kStoreOk);
    EXPECT_EQ(std::string(key, kKeyLength), Key("F"));
    // No file is open under this number, and that is reported before any search result.
    EXPECT_EQ(StoreFindKeys(99, StoreSearch::kFirst, key, 1, kForward, &entries), kStoreNotOpen);
}

// A walk steps from the cursor's entry; a commit between steps must still
// show: the cursor is renewed and the record read comes from the new state.
TEST_F(KeyedStoreTest, AWalkSeesWritesCommittedBetweenItsSteps) {
    int d, i;
    CreatePair(dir_ + "/W.DAT", dir_ + "/W.IDX", &d, &i);
    Put(d, i, "B", "b");
    Put(d, i, "F", "f");
    char key[kKeyLength];
    uint32_t address = 0;
    // Places the cursor on B before two commits change the index around it.
    ASSERT_EQ(StoreFindKey(i, StoreSearch::kExact, Key("B").data(), key, &address), kStoreOk);
    const uint32_t old_b = address;
    Put(d, i, "D", "d");
    // B gets a new record at a new address, while the D written just before now sits directly
    // behind it.
    const uint32_t new_b = Put(d, i, "B", "b2");
    std::string out;
    uint32_t length = 0;
    auto reserve = [&](uint32_t n) {
        out.resize(n);
        return out.data();
    };
    EXPECT_EQ(StoreReadRecord(d, old_b, reserve, &length), kStoreNoSuchRecord);
    ASSERT_EQ(StoreReadRecord(d, new_b, reserve, &length), kStoreOk);
    EXPECT_EQ(out, "b2");

    // D did not exist when the cursor was placed. A walk that kept to its old view would step from
    // B to F.
    ASSERT_EQ(StoreFindKey(i, StoreSearch::kGreater, Key("B").data(), key, &address), kStoreOk);
    EXPECT_EQ(std::string(key, kKeyLength), Key("D"));
    // Replaces D while `address` still holds its former place. The read below must fail, and a new
    // search, coming back from F, must deliver the new address and "d2".
    Put(d, i, "D", "d2");
    ASSERT_EQ(StoreReadRecord(d, address, reserve, &length), kStoreNoSuchRecord);
    ASSERT_EQ(StoreFindKey(i, StoreSearch::kLess, Key("F").data(), key, &address), kStoreOk);
    ASSERT_EQ(StoreReadRecord(d, address, reserve, &length), kStoreOk);
    EXPECT_EQ(out, "d2");
}

// A file opened for writing is only mapped for writing at its first write:
// reads before it, a walk across it, members opened on either side of it and
// later readers all see one store.
TEST_F(KeyedStoreTest, TheFirstWriteAfterReadsKeepsEveryOpenMemberAndWalk) {
    const std::string super = dir_ + "/rules.rul";
    int s, d1, i1, d2, i2, d3, i3;
    ASSERT_EQ(StoreCreateSuperfile(super, &s), kStoreOk);
    Track(s);
    CreatePair(super + "!GROUPS.DAT", super + "!GROUPS.IDX", &d1, &i1);
    CreatePair(super + "!SETS.DAT", super + "!SETS.IDX", &d2, &i2);
    CreatePair(super + "!KEYS.DAT", super + "!KEYS.IDX", &d3, &i3);
    for (const char* key : {"A", "C", "E"}) Put(d1, i1, key, std::string("g") + key);
    Put(d2, i2, "S", "s");
    // Everything is closed so that the reopened superfile has seen no write yet.
    for (int no : {i3, d3, i2, d2, i1, d1, s}) Close(no);

    ASSERT_EQ(StoreOpenSuperfile(super, false, &s), kStoreOk);
    Track(s);
    OpenPair(super + "!GROUPS.DAT", super + "!GROUPS.IDX", false, &d1, &i1);
    OpenPair(super + "!SETS.DAT", super + "!SETS.IDX", false, &d2, &i2);
    EXPECT_EQ(Get(d2, i2, "S"), "s");
    char key[kKeyLength];
    uint32_t address = 0;
    // Starts a walk in the first member; it has to survive the first write.
    ASSERT_EQ(StoreFindKey(i1, StoreSearch::kExact, Key("A").data(), key, &address), kStoreOk);

    // The first write goes to the other member, so the walk is affected by a change that was not
    // made through its own numbers. The second one inserts B right behind the walk's position.
    Put(d2, i2, "T", "t");
    Put(d1, i1, "B", "gB");
    ASSERT_EQ(StoreFindKey(i1, StoreSearch::kGreater, Key("A").data(), key, &address), kStoreOk);
    EXPECT_EQ(std::string(key, kKeyLength), Key("B"));
    // Target and result share one buffer here. The walk goes from A to the new B and on to C.
    ASSERT_EQ(StoreFindKey(i1, StoreSearch::kGreater, key, key, &address), kStoreOk);
    EXPECT_EQ(std::string(key, kKeyLength), Key("C"));
    EXPECT_EQ(Get(d1, i1, "E"), "gE");
    EXPECT_EQ(Get(d2, i2, "S"), "s");
    // This member is opened after the first write, the other two before it.
    OpenPair(super + "!KEYS.DAT", super + "!KEYS.IDX", false, &d3, &i3);
    Put(d3, i3, "K", "k");
    for (int no : {i3, d3, i2, d2, i1, d1, s}) Close(no);

    // A fresh read-only open must find the writes of all three members.
    ASSERT_EQ(StoreOpenSuperfile(super, true, &s), kStoreOk);
    Track(s);
    OpenPair(super + "!GROUPS.DAT", super + "!GROUPS.IDX", true, &d1, &i1);
    OpenPair(super + "!SETS.DAT", super + "!SETS.IDX", true, &d2, &i2);
    OpenPair(super + "!KEYS.DAT", super + "!KEYS.IDX", true, &d3, &i3);
    EXPECT_EQ(Get(d1, i1, "B"), "gB");
    EXPECT_EQ(Get(d2, i2, "T"), "t");
    EXPECT_EQ(Get(d3, i3, "K"), "k");
    uint64_t count = 0;
    ASSERT_EQ(StoreEntryCount(i1, &count), kStoreOk);
    // A, C and E from the start, plus B.
    EXPECT_EQ(count, 4u);
}

TEST_F(KeyedStoreTest, KeyAtPercentage) {
    int d, i;
    CreatePair(dir_ + "/P.DAT", dir_ + "/P.IDX", &d, &i);
    char key[kKeyLength];
    // An empty index has no key at any percentage.
    EXPECT_EQ(StoreKeyAtPercentage(i, 50, key), kStoreNoKey);
    for (int n = 0; n < 1000; ++n) {
        char text[8];
        // Zero padding makes byte order equal to number order; without it "K10" would sort before
        // "K2" and the expected positions would be wrong.
        snprintf(text, sizeof text, "K%04d", n);
        Put(d, i, text, "");
    }
    // Of 1000 keys, 50 percent falls on number 500, counted from 0. At 100 percent the same sum
    // would give 1000, one past the end, and the answer is the last key, K0999.
    ASSERT_EQ(StoreKeyAtPercentage(i, 50, key), kStoreOk);
    EXPECT_EQ(std::string(key, kKeyLength), Key("K0500"));
    ASSERT_EQ(StoreKeyAtPercentage(i, 0, key), kStoreOk);
    EXPECT_EQ(std::string(key, kKeyLength), Key("K0000"));
    ASSERT_EQ(StoreKeyAtPercentage(i, 100, key), kStoreOk);
    EXPECT_EQ(std::string(key, kKeyLength), Key("K0999"));
}

TEST_F(KeyedStoreTest, OpenAndCreateFailures) {
    int no;
    EXPECT_EQ(StoreOpenData(dir_ + "/MISSING.DAT", false, &no), kStoreNoSuchFile);
    EXPECT_EQ(StoreOpenSuperfile(dir_ + "/missing.cds", true, &no), kStoreNoSuchFile);
    // A member of a superfile that is not open.
    EXPECT_EQ(StoreOpenData(dir_ + "/missing.cds!A.DAT", false, &no), kStoreNoSuchFile);
    {
        // The inner block closes the stream, so the bytes are on file before the store tries to
        // open it.
        std::ofstream junk(dir_ + "/JUNK.DAT");
        junk << std::string(20000, 'x');
    }
    EXPECT_EQ(StoreOpenData(dir_ + "/JUNK.DAT", false, &no), kStoreBadFile);
    // Creation refuses an existing file whatever it contains, even one that cannot be opened as a
    // store.
    EXPECT_EQ(StoreCreateData(dir_ + "/JUNK.DAT", &no), kStoreFileExists);

    int s, d, i;
    ASSERT_EQ(StoreCreateSuperfile(dir_ + "/s.cds", &s), kStoreOk);
    Track(s);
    EXPECT_EQ(StoreCreateSuperfile(dir_ + "/s.cds", &no), kStoreFileExists);
    CreatePair(dir_ + "/s.cds!A.DAT", dir_ + "/s.cds!A.IDX", &d, &i);
    EXPECT_EQ(StoreCreateData(dir_ + "/s.cds!A.DAT", &no), kStoreFileExists);
    // In an open superfile, a member that does not exist gives the same result as a file that does
    // not exist.
    EXPECT_EQ(StoreOpenData(dir_ + "/s.cds!B.DAT", false, &no), kStoreNoSuchFile);
    EXPECT_EQ(StoreOpenIndex(d, dir_ + "/s.cds!B.IDX", &no), kStoreNoSuchFile);
    EXPECT_EQ(StoreClose(12345), kStoreNotOpen);
}

TEST_F(KeyedStoreTest, FilesAreFoundInAnyLetterCase) {
    int s, d, i, no;
    ASSERT_EQ(StoreCreateSuperfile(dir_ + "/Dict.cds", &s), kStoreOk);
    // Created as "Dict.cds", the superfile is addressed here in two other spellings, and both must
    // reach the one already open.
    CreatePair(dir_ + "/DICT.CDS!A.DAT", dir_ + "/dict.cds!A.IDX", &d, &i);
    for (int n : {i, d, s}) Close(n);
    // A name that differs only in case counts as taken; otherwise two files could exist that later
    // opens could not tell apart.
    EXPECT_EQ(StoreCreateSuperfile(dir_ + "/DICT.CDS", &no), kStoreFileExists);
    ASSERT_EQ(StoreOpenSuperfile(dir_ + "/DICT.CDS", false, &s), kStoreOk);
    Track(s);
    OpenPair(dir_ + "/dict.CDS!A.DAT", dir_ + "/dict.CDS!A.IDX", false, &d, &i);
}

TEST_F(KeyedStoreTest, MemberNamesThatLeaveTheirPlaceAreRefused) {
    int s, d, i, no;
    ASSERT_EQ(StoreCreateSuperfile(dir_ + "/s.cds", &s), kStoreOk);
    Track(s);
    CreatePair(dir_ + "/s.cds!A.DAT", dir_ + "/s.cds!A.IDX", &d, &i);
    // Covers parent and current directory, an empty name, both kinds of slash, a drive colon, a
    // wildcard and a control character. Data and index creation apply the same check.
    for (const std::string member : {"..", ".", "", "a/b", "..\\x", "c:x", "a*", "a\nb"}) {
        SCOPED_TRACE(member);
        EXPECT_EQ(StoreCreateData(dir_ + "/s.cds!" + member, &no), kStoreBadName);
        EXPECT_EQ(StoreCreateIndex(d, dir_ + "/s.cds!" + member, kKeyLength, &no), kStoreBadName);
    }
    // Data and index members share one set of names, so an index cannot take the name of a data
    // member.
    EXPECT_EQ(StoreCreateIndex(d, dir_ + "/s.cds!A.DAT", kKeyLength, &no), kStoreFileExists);
    // The check also holds for plain paths outside a superfile.
    EXPECT_EQ(StoreCreateData(dir_ + "/..", &no), kStoreBadName);
}

TEST_F(KeyedStoreTest, ReadOnlyOpensRefuseChanges) {
    int d, i;
    CreatePair(dir_ + "/R.DAT", dir_ + "/R.IDX", &d, &i);
    Put(d, i, "A", "a");
    Close(i);
    Close(d);

    ASSERT_EQ(chmod((dir_ + "/R.DAT").c_str(), 0444), 0);
    int no;
    // Permission bits do not stop root, so the refusal is only checked for other users.
    if (geteuid() != 0) {
        EXPECT_EQ(StoreOpenData(dir_ + "/R.DAT", false, &no), kStoreAccessDenied);
    }
    OpenPair(dir_ + "/R.DAT", dir_ + "/R.IDX", true, &d, &i);
    EXPECT_EQ(Get(d, i, "A"), "a");
    uint32_t address;
    // Writes through a read-only number are refused for records and resources alike.
    EXPECT_EQ(StoreWriteRecord(d, i, Key("B").data(), "b", 1, &address), kStoreReadOnly);
    EXPECT_EQ(StoreAddResource(d, Resource(1, "x", "y")), kStoreReadOnly);
    // This process holds the file read-only: a read-write open must not
    // share that handle.
    EXPECT_EQ(StoreOpenData(dir_ + "/R.DAT", false, &no), kStoreFileBusy);
}

TEST_F(KeyedStoreTest, LocksBelongToTheirOwner) {
    int d, i;
    CreatePair(dir_ + "/L.DAT", dir_ + "/L.IDX", &d, &i);
    // Only the addresses of these two matter; they stand for two owners and their values are not
    // used.
    int a = 0, b = 0;
    EXPECT_EQ(StoreLockFile(d, &a), kStoreOk);
    // Locking again as the same owner succeeds but is not counted: a single unlock below is enough
    // for the other owner to get the file.
    EXPECT_EQ(StoreLockFile(d, &a), kStoreOk);
    EXPECT_EQ(StoreLockFile(d, &b), kStoreLocked);
    EXPECT_EQ(StoreUnlockFile(d, &b), kStoreNotLocked);
    EXPECT_EQ(StoreUnlockFile(d, &a), kStoreOk);
    EXPECT_EQ(StoreLockFile(d, &b), kStoreOk);
    EXPECT_EQ(StoreUnlockFile(d, &b), kStoreOk);

    uint32_t r1 = Put(d, i, "R1", "1");
    uint32_t r2 = Put(d, i, "R2", "2");
    EXPECT_EQ(StoreLockRecord(d, &a, StoreLockMode::kLock, r1), kStoreOk);
    EXPECT_EQ(StoreLockRecord(d, &a, StoreLockMode::kLock, r2), kStoreOk);
    EXPECT_EQ(StoreLockRecord(d, &b, StoreLockMode::kLock, r1), kStoreLocked);
    // Only the holder can free a record, so this attempt leaves the first owner's lock in place.
    EXPECT_EQ(StoreLockRecord(d, &b, StoreLockMode::kFree, r1), kStoreNotLocked);
    EXPECT_EQ(StoreLockRecord(d, &a, StoreLockMode::kFree, r1), kStoreOk);
    EXPECT_EQ(StoreLockRecord(d, &b, StoreLockMode::kLock, r1), kStoreOk);
    // kHeld asks whether this owner has the lock and changes nothing.
    EXPECT_EQ(StoreLockRecord(d, &b, StoreLockMode::kHeld, r1), kStoreOk);
    EXPECT_EQ(StoreLockRecord(d, &a, StoreLockMode::kHeld, r1), kStoreNotLocked);
    EXPECT_EQ(StoreLockRecord(d, &a, StoreLockMode::kHeld, r2), kStoreOk);
    // Drops every record lock of this owner, so the address is given as 0. The other owner's lock
    // on the first record stays.
    EXPECT_EQ(StoreLockRecord(d, &a, StoreLockMode::kFreeAll, 0), kStoreOk);
    EXPECT_EQ(StoreLockRecord(d, &a, StoreLockMode::kHeld, r2), kStoreNotLocked);
    EXPECT_EQ(StoreLockRecord(d, &b, StoreLockMode::kHeld, r1), kStoreOk);  // unchanged
    EXPECT_EQ(StoreLockRecord(d, &b, StoreLockMode::kLock, r2), kStoreOk);
    // A replaced record takes its locks with it.
    Put(d, i, "R2", "2b");
    // The second owner held this address until the replacement. That the first owner can lock it
    // now shows the old lock is gone.
    EXPECT_EQ(StoreLockRecord(d, &a, StoreLockMode::kLock, r2), kStoreOk);
}

TEST_F(KeyedStoreTest, AFullMapGrowsWithoutLosingWrites) {
    // The small size is in force only while this pair is created; the larger value is set right
    // afterwards so that later tests do not start with a tiny map.
    StoreSetInitialMapSize(64 * 1024);
    int d, i;
    CreatePair(dir_ + "/G.DAT", dir_ + "/G.IDX", &d, &i);
    StoreSetInitialMapSize(size_t{256} << 20);
    const std::string payload(3000, 'p');
    // 400 records of a little over 3000 bytes come to about 1.2 MB, far more than 64 KiB, so the
    // map has to grow while writes are going on.
    for (int n = 0; n < 400; ++n) Put(d, i, Numbered("K", n), payload + std::to_string(n));
    Close(i);
    Close(d);
    OpenPair(dir_ + "/G.DAT", dir_ + "/G.IDX", false, &d, &i);
    // Samples eleven records, 0, 37, 74 and so on up to 370, spread over the whole run of writes.
    for (int n = 0; n < 400; n += 37) {
        EXPECT_EQ(Get(d, i, Numbered("K", n)), payload + std::to_string(n));
    }
}

// Runs `child` in a forked process that reports progress through a pipe.
pid_t ForkWriter(int* read_end, const std::function<void(int write_end)>& child) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    // The child ends with _exit, so it does not return into the test framework or run the parent's
    // exit handlers and fixture cleanup.
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(0);
    }
    // The parent gives up its copy of the write end. Otherwise its reads would wait forever after
    // the child's death instead of reaching end of file.
    close(fds[1]);
    *read_end = fds[0];
    return pid;
}

TEST_F(KeyedStoreTest, KilledWriterLosesNoCommittedRecord) {
    const std::string super = dir_ + "/crash.cds";
    int s, d, i;
    ASSERT_EQ(StoreCreateSuperfile(super, &s), kStoreOk);
    CreatePair(super + "!E.DAT", super + "!E.IDX", &d, &i);
    // The parent lets go of the file before forking, because the child could not open it for
    // writing while another process holds it so.
    for (int no : {i, d, s}) Close(no);

    int progress = -1;
    pid_t pid = ForkWriter(&progress, [&](int out) {
        int cs, cd, ci;
        if (StoreOpenSuperfile(super, false, &cs) != kStoreOk ||
            StoreOpenData(super + "!E.DAT", false, &cd) != kStoreOk ||
            StoreOpenIndex(cd, super + "!E.IDX", &ci) != kStoreOk) {
            _exit(1);
        }
        // Has no end of its own: the loop runs until the parent kills the process. The exit codes
        // belong to failures.
        for (uint32_t n = 0;; ++n) {
            // Rewrites keep replacing records, so the killed transaction may
            // be a replacement as well as an insertion.
            std::string key = Key(Numbered("K", n % 300));
            std::string record = Numbered("record ", n);
            uint32_t address;
            if (StoreWriteRecord(cd, ci, key.data(), record.data(), record.size(), &address) !=
                kStoreOk) {
                _exit(2);
            }
            // A number is reported only after its write returned kStoreOk, so whatever the parent
            // reads from the pipe must have been committed.
            if (write(out, &n, sizeof n) != sizeof n) _exit(3);
        }
    });
    ASSERT_GT(pid, 0);
    uint32_t last = 0;
    // With 500 reports the numbers 0 to 499 are through, so all 300 keys exist and K0 to K199 have
    // been replaced at least once.
    for (int got = 0; got < 500;) {
        ASSERT_EQ(read(progress, &last, sizeof last), static_cast<ssize_t>(sizeof last));
        ++got;
    }
    kill(pid, SIGKILL);
    // Reports may still sit in the pipe after the kill. Reading to end of file makes `last` the
    // highest number reported.
    uint32_t n;
    while (read(progress, &n, sizeof n) == sizeof n) last = n;
    close(progress);
    int status;
    waitpid(pid, &status, 0);
    // Proves that the kill ended the child, and not one of its own failure exits.
    ASSERT_TRUE(WIFSIGNALED(status));

    // The writer's lock died with it: the file opens for writing again.
    ASSERT_EQ(StoreOpenSuperfile(super, false, &s), kStoreOk);
    Track(s);
    OpenPair(super + "!E.DAT", super + "!E.IDX", false, &d, &i);
    for (uint32_t k = 0; k < 300; ++k) {
        // Every key's record is the last one reported for it, or a later one.
        uint32_t newest = last - (last % 300) + k;
        if (newest > last) newest -= 300;
        if (newest > last) continue;  // never written
        std::string record = Get(d, i, Numbered("K", k));
        // rfind from position 0 tests for the prefix, so "<missing>" and "<error>" fail here
        // before the number is parsed.
        ASSERT_EQ(record.rfind("record ", 0), 0u) << record;
        // A later number is allowed, because the writer may have committed a record and been
        // killed before reporting it.
        EXPECT_GE(std::stoul(record.substr(7)), newest);
    }
    uint32_t address;
    EXPECT_EQ(StoreWriteRecord(d, i, Key("AFTER").data(), "x", 1, &address), kStoreOk);
}

TEST_F(KeyedStoreTest, SecondProcessCannotOpenAFileHeldForWriting) {
    int d, i;
    CreatePair(dir_ + "/W.DAT", dir_ + "/W.IDX", &d, &i);
    Close(i);
    Close(d);
    int progress = -1;
    // Keeps the child alive with the file open until the parent has made its attempts.
    int release[2];
    ASSERT_EQ(pipe(release), 0);
    pid_t pid = ForkWriter(&progress, [&](int out) {
        // The child must drop its own copy of the write end, or its read below would not see end
        // of file when the parent closes its end.
        close(release[1]);
        int no;
        char ready = StoreOpenData(dir_ + "/W.DAT", false, &no) == kStoreOk ? 'y' : 'n';
        if (write(out, &ready, 1) != 1) _exit(3);
        if (read(release[0], &ready, 1) < 0) _exit(4);
    });
    ASSERT_GT(pid, 0);
    close(release[0]);
    char ready = 0;
    // Waits until the child has the file open; without this the parent could get there first.
    ASSERT_EQ(read(progress, &ready, 1), 1);
    ASSERT_EQ(ready, 'y');
    int no;
    EXPECT_EQ(StoreOpenData(dir_ + "/W.DAT", false, &no), kStoreFileBusy);
    // A writer in another process excludes a second writer but not a reader.
    ASSERT_EQ(StoreOpenData(dir_ + "/W.DAT", true, &no), kStoreOk);
    Close(no);
    // Closing this end makes the child's read return 0, which is not an error, so the child leaves
    // with status 0.
    close(release[1]);
    close(progress);
    int status;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child ended without closing its store number, and its hold on the file went with the
    // process.
    ASSERT_EQ(StoreOpenData(dir_ + "/W.DAT", false, &no), kStoreOk);
    Track(no);
}

// A store file copies as a whole store that opens with its records, from
// an environment this process holds open as from one it does not; the copy
// replaces the destination, and no "-lock" file comes along.
TEST_F(KeyedStoreTest, CopiedStoreFileOpensWithItsRecords) {
    int s, d, i;
    ASSERT_EQ(StoreCreateSuperfile(dir_ + "/A.CDS", &s), kStoreOk);
    Track(s);
    CreatePair(dir_ + "/A.CDS!A.DAT", dir_ + "/A.CDS!A.IDX", &d, &i);
    Put(d, i, "house", "casa");
    // Puts something that is not a store in the place of the destination, to be replaced by the
    // copy.
    std::ofstream(dir_ + "/B.CDS") << "an older file";

    // The source is open here and "dog" is written only afterwards, so B has "house" alone. The
    // second copy is taken after closing and has both.
    ASSERT_EQ(StoreCopyFile(dir_ + "/A.CDS", dir_ + "/B.CDS"), kStoreOk);
    Put(d, i, "dog", "perro");
    for (int no : {i, d, s}) Close(no);
    ASSERT_EQ(StoreCopyFile(dir_ + "/A.CDS", dir_ + "/C.CDS"), kStoreOk);
    // Checked before the copies are opened, since opening one creates its lock file, as the
    // listing at the end shows.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/B.CDS-lock"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/C.CDS-lock"));

    for (const auto& [file, dog] : {std::pair{"B", "<missing>"}, std::pair{"C", "perro"}}) {
        const std::string path = dir_ + "/" + file + ".CDS";
        ASSERT_EQ(StoreOpenSuperfile(path, false, &s), kStoreOk) << file;
        Track(s);
        OpenPair(path + "!A.DAT", path + "!A.IDX", false, &d, &i);
        EXPECT_EQ(Get(d, i, "house"), "casa") << file;
        EXPECT_EQ(Get(d, i, "dog"), dog) << file;
        for (int no : {i, d, s}) Close(no);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted first. The exact list also rules out
    // leftover temporary files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.CDS", "A.CDS-lock", "B.CDS", "B.CDS-lock",
                                               "C.CDS", "C.CDS-lock"}));
}

TEST_F(KeyedStoreTest, MembersOfASuperfileAreListed) {
    // The old entry must not survive: a successful listing replaces the content of the vector
    // rather than adding to it.
    std::vector<std::string> members{"stale"};
    EXPECT_EQ(StoreListMembers(dir_ + "/A.CDS", &members), kStoreNoSuchFile);
    int s, d, i;
    ASSERT_EQ(StoreCreateSuperfile(dir_ + "/A.CDS", &s), kStoreOk);
    Track(s);
    ASSERT_EQ(StoreListMembers(dir_ + "/A.CDS", &members), kStoreOk);
    EXPECT_TRUE(members.empty());
    CreatePair(dir_ + "/A.CDS!X.CDD", dir_ + "/A.CDS!X.CDI", &d, &i);
    // A backslash works as a path separator too. Names come back without the superfile's path,
    // data and index members alike.
    ASSERT_EQ(StoreListMembers(dir_ + "\\A.CDS", &members), kStoreOk);
    EXPECT_EQ(members, (std::vector<std::string>{"X.CDD", "X.CDI"}));
}

// A failed copy leaves the destination as it was and no temporary file.
TEST_F(KeyedStoreTest, FailedCopyLeavesNothingBehind) {
    std::ofstream(dir_ + "/text.CDS") << "not a store";
    std::ofstream(dir_ + "/kept.CDS") << "kept";
    int s;
    ASSERT_EQ(StoreCreateSuperfile(dir_ + "/A.CDS", &s), kStoreOk);
    Close(s);
    struct Case {
        std::string source, destination;
        int result;
    };
    // The cases fail at different points: no source, a source that is not a store, and a
    // destination folder that does not exist.
    for (const Case& c :
         {Case{dir_ + "/missing.CDS", dir_ + "/kept.CDS", kStoreNoSuchFile},
          Case{dir_ + "/text.CDS", dir_ + "/kept.CDS", kStoreBadFile},
          Case{dir_ + "/A.CDS", dir_ + "/no/such/folder.CDS", kStoreCreateFailed}}) {
        EXPECT_EQ(StoreCopyFile(c.source, c.destination), c.result) << c.source;
    }
    std::ifstream kept(dir_ + "/kept.CDS");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        // Counts the files that are not temporary, while the next line reports any temporary one
        // by itself.
        files += entry.path().filename().string().find(".copy-") == std::string::npos;
        EXPECT_EQ(entry.path().filename().string().find(".copy-"), std::string::npos);
    }
    EXPECT_EQ(files, 4u);  // text, kept, A and its lock file
}

TEST_F(KeyedStoreTest, DeletedStoreFileTakesItsLockFile) {
    int s;
    ASSERT_EQ(StoreCreateSuperfile(dir_ + "/A.CDS", &s), kStoreOk);
    Track(s);
    // A store that this process has open cannot be deleted, and the refusal leaves it usable, as
    // the normal close shows.
    EXPECT_EQ(StoreDeleteFile(dir_ + "/A.CDS"), kStoreFileBusy);
    Close(s);
    ASSERT_TRUE(std::filesystem::exists(dir_ + "/A.CDS-lock"));
    // The path is given in lower case: deletion finds the file in any spelling and removes the
    // lock file that closing left behind.
    EXPECT_EQ(StoreDeleteFile(dir_ + "/a.cds"), kStoreOk);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/A.CDS"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/A.CDS-lock"));
    EXPECT_EQ(StoreDeleteFile(dir_ + "/A.CDS"), kStoreNoSuchFile);
}

}  // namespace
}  // namespace platform
