/*
 * Runs CTableCT against real files in a temporary folder, from creation and properties through
 * cursor walks, snapshots and locks to refused names. Tables of one test share the fixture's
 * codec: a write takes its key and payload from there and a read decodes into it, so it holds
 * whatever was handled last. A table reports through its state word, which helpers and tests clear
 * when a failure is expected. Tests that need a second process fork and pace the two sides with
 * pipes, a byte or message marking each point reached.
 */
#include "mt/engine/dictionary/table/table_ct.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "mt/engine/dictionary/testing/bytes_codec.h"
#include "platform/keyed_store.h"

namespace MTBase {

namespace {

// Takes the length from the string object, so trailing blanks survive; KeyAtPosition compares a
// key with its 35 padding blanks.
std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// prefix followed by the decimal number.
std::string Numbered(const char* prefix, int64_t n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// The flag makes "version" a required property: a file without it then does not open. With false
// the default text stands in for the missing value. "desc" is optional either way.
CTableProperties DictionaryProperties(bool versionRequired) {
    CTableProperties list;
    list.Add({66000, "version", "default version", versionRequired});
    list.Add({66001, "desc", "no description", false});
    return list;
}

// Gives each test its own folder and codec. Forked children leave through _exit, which runs
// neither TearDown nor destructors, so the folder survives for the parent to go on using.
class TableCTTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the unique suffix into its argument, hence a writable array and not a
        // string literal.
        char pattern[] = "/tmp/table_ct_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    CStrDyn Path(const std::string& name) const { return CStrDyn((dir_ + "/" + name).c_str()); }

    // A new plain table holding `keys`, each with the payload "p:" + key.
    std::unique_ptr<CTableCT> NewTable(std::initializer_list<const char*> keys,
                                       const CTableProperties& properties = CTableProperties()) {
        // The files do not exist yet, so this yields a closed object with a status set. Create is
        // then called on that same object; its lower-case names and the upper-case ones here mean
        // the same files.
        auto table = CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, properties);
        EXPECT_FALSE(table->IsOpen());
        // Drops the status of the failed open, so that a non-zero state after Create is Create's
        // own.
        table->state = 0;
        EXPECT_TRUE(table->Create("", Path("t.dat"), Path("t.idx"), false)) << table->state;
        for (const char* key : keys) Put(*table, key, std::string("p:") + key);
        return table;
    }
    // Write reads its input from the codec, so key and payload go there first. They stay there
    // afterwards, and a later Delete or Write without new values would use them.
    void Put(CTableCT& table, const std::string& key, const std::string& payload) {
        codec_.key = key;
        codec_.payload = payload;
        table.Write();
        EXPECT_EQ(table.state, 0) << key;
    }
    // The current key after a cursor operation, or "status N".
    static std::string Cursor(CTableCT& table) {
        // Clears the status it reports but leaves the current key alone. Calling it twice after a
        // Next past the end at "I" therefore answers "status 2" and then "I".
        if (table.state != 0) {
            int32_t status = table.state;
            table.state = 0;
            return Numbered("status ", status);
        }
        return Str(table.GetCurrentKey());
    }
    // Reads the record at the current position through the shared codec. Unlike Cursor it leaves a
    // failure status in the table.
    std::string ReadPayload(CTableCT& table) {
        table.ReadCurrent();
        if (table.state != 0) return Numbered("status ", table.state);
        return codec_.payload;
    }

    std::string dir_;
    // Tables are handed its address, so it must outlive them; they are locals of the test bodies
    // and go before the fixture does.
    BytesCodec codec_;
};

TEST_F(TableCTTest, CreateOpenAndProperties) {
    {
        // The inner block closes this table, so the checks after it read the properties back from
        // the file and not from memory.
        auto table = NewTable({"HOUSE"}, DictionaryProperties(true));
        EXPECT_TRUE(table->UpdateProperty(66001, "desc", "my words"));
        EXPECT_TRUE(table->UpdateProperty(1, "", "ignored"));
        EXPECT_FALSE(table->UpdateProperty(5, "nosuch", "x"));
        EXPECT_EQ(table->state, 23);
    }
    // Names are upper-cased in their file-name part: the lower-case names
    // find the files created above.
    auto table = CTableCT::ConstructOpen("", Path("t.dat"), Path("t.idx"), &codec_,
                                         DictionaryProperties(true));
    ASSERT_TRUE(table->IsOpen()) << table->state;
    EXPECT_FALSE(table->IsReadOnly());
    EXPECT_EQ(Str(table->GetName()), "T.DAT");
    // Nobody updated "version": Create stored the list's default, and that satisfies the required
    // flag on reopening.
    EXPECT_EQ(Str(table->GetVersion()), "default version");
    EXPECT_EQ(Str(table->GetProperties().FindById(66001)), "my words");
    EXPECT_EQ(table->GetEntryCount(), 1);
    table->FindExact("HOUSE");
    EXPECT_EQ(ReadPayload(*table), "p:HOUSE");
}

TEST_F(TableCTTest, MissingRequiredPropertyLeavesTableClosedWithoutStatus) {
    // The temporary table is destroyed at the end of the statement, which closes the files before
    // they are opened again.
    NewTable({"A"});  // written without properties
    CTableProperties optional = DictionaryProperties(false);
    auto opened = CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, optional);
    ASSERT_TRUE(opened->IsOpen());
    EXPECT_EQ(Str(opened->GetProperties().FindById(66000)), "default version");
    opened.reset();

    auto closed = CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_,
                                          DictionaryProperties(true));
    EXPECT_FALSE(closed->IsOpen());
    // A closed table with state 0 is possible, so an owner has to ask IsOpen and cannot infer
    // success from the status.
    EXPECT_EQ(closed->state, 0);
    // A missing table is status 25.
    auto missing = CTableCT::ConstructOpen("", Path("NONE.DAT"), Path("NONE.IDX"), &codec_,
                                           CTableProperties());
    EXPECT_FALSE(missing->IsOpen());
    EXPECT_EQ(missing->state, 25);
}

TEST_F(TableCTTest, SuperfileWithSeveralMembers) {
    const CStrDyn super = Path("Dict.cds");
    {
        auto entries = CTableCT::ConstructOpen(super, Path("DICT.CDD"), Path("DICT.CDI"), &codec_,
                                               DictionaryProperties(true));
        ASSERT_FALSE(entries->IsOpen());
        entries->state = 0;
        ASSERT_TRUE(entries->Create(super, Path("dict.cdd"), Path("dict.cdi"), false));
        Put(*entries, "WORD", "entry");
        // The forms table shares the entries table's superfile.
        CStrDyn member = MTBase::StrDynConcat(super, "!DICT.CID");
        CStrDyn index = MTBase::StrDynConcat(super, "!DICT.CII");
        // Works on the superfile number that entries opened. The members do not exist yet, so the
        // object comes back closed with status 25 and CreateTable makes them.
        auto forms = CTableCT::ConstructCreate(entries->GetSuperfileNo(), member, index, &codec_,
                                               CTableProperties());
        EXPECT_FALSE(forms->IsOpen());
        EXPECT_EQ(forms->state, 25);
        ASSERT_TRUE(forms->CreateTable(0, member, index, false));
        // Both tables now carry the same superfile number. forms is destroyed first, and without
        // the -1 its destructor would close the superfile while entries still uses it.
        forms->SetSuperfileNo(-1);
        Put(*forms, "WORD", "form");
    }
    // The "x/" folder does not exist; a member name is built from the file-name part alone, so the
    // member DICT.CDD is still found.
    auto entries = CTableCT::ConstructOpen(super, Path("x/DICT.CDD"), Path("x/DICT.CDI"), &codec_,
                                           DictionaryProperties(true));
    ASSERT_TRUE(entries->IsOpen()) << entries->state;
    // This open takes its own superfile number, so nothing has to be given up afterwards. The
    // version must be optional here because forms was created with an empty property list.
    auto forms = CTableCT::ConstructOpen(super, Path("DICT.CID"), Path("DICT.CII"), &codec_,
                                         DictionaryProperties(false));
    ASSERT_TRUE(forms->IsOpen()) << forms->state;
    entries->FindExact("WORD");
    EXPECT_EQ(ReadPayload(*entries), "entry");
    forms->FindExact("WORD");
    EXPECT_EQ(ReadPayload(*forms), "form");
}

TEST_F(TableCTTest, RulesSuperfileIsOpenedWithoutProperties) {
    const CStrDyn super = Path("rules.RUL");
    {
        auto table = CTableCT::ConstructOpen(super, Path("G.DAT"), Path("G.IDX"), &codec_,
                                             CTableProperties());
        table->state = 0;
        ASSERT_TRUE(table->Create(super, Path("G.DAT"), Path("G.IDX"), false));
    }
    // The list requires a version that was never stored. The open succeeds because the superfile's
    // ending skips the property read, and the upper-case ".RUL" counts as that ending too.
    auto table = CTableCT::ConstructOpen(super, Path("G.DAT"), Path("G.IDX"), &codec_,
                                         DictionaryProperties(true));
    EXPECT_TRUE(table->IsOpen());
    const int superNo = table->GetSuperfileNo();
    // The lower-case member part must still find G.DAT and G.IDX.
    CStrDyn member = MTBase::StrDynConcat(super, "!g.dat");
    CStrDyn index = MTBase::StrDynConcat(super, "!g.idx");
    auto shared =
        CTableCT::ConstructCreate(superNo, member, index, &codec_, DictionaryProperties(true));
    EXPECT_TRUE(shared->IsOpen()) << shared->state;
    // shared is destroyed before table and would otherwise close the superfile number that table
    // owns.
    shared->SetSuperfileNo(-1);
}

TEST_F(TableCTTest, OwnWritesAreSeenAtOnceEvenInsideAWalk) {
    auto table = NewTable({"A", "C"});
    table->Seek("A");
    ASSERT_EQ(Cursor(*table), "A");
    // Written after the Seek took its snapshot. The walk below must nevertheless meet B between A
    // and C.
    Put(*table, "B", "p:B");
    table->FindExact("A");
    table->Next();
    EXPECT_EQ(Cursor(*table), "B");
    // Dropping the snapshot does not lose the place: the next step starts from the current key B
    // in a new snapshot and reaches C.
    table->EndRead();
    table->Next();
    EXPECT_EQ(Cursor(*table), "C");
}

// Steps read entries ahead; a write of this process, through another table
// too, must not be hidden by them.
TEST_F(TableCTTest, EntriesReadAheadGiveWayToOwnWrites) {
    auto table = NewTable({"A", "C", "E", "G", "I"});
    // Two tables of one process may both have the file open for writing; the one-writer rule holds
    // between processes.
    auto other =
        CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
    ASSERT_TRUE(other->IsOpen());
    table->First();
    table->Next();
    ASSERT_EQ(Cursor(*table), "C");  // E was read with it
    Put(*other, "D", "p:D");
    Put(*other, "C", "new C");
    // The record read with the key is gone: the write gave C a new record.
    EXPECT_EQ(ReadPayload(*table), "status 28");
    // The step goes by the key C and not by the lost record, so it finds the new D instead of the
    // E read earlier.
    table->Next();
    EXPECT_EQ(Cursor(*table), "D");
    table->Next();
    table->Next();
    EXPECT_EQ(Cursor(*table), "G");
    EXPECT_EQ(ReadPayload(*table), "p:G");
    // Turning round must not hand out entries read for the forward direction: from G the step back
    // is E, with E's own record.
    table->Prev();
    EXPECT_EQ(Cursor(*table), "E");
    EXPECT_EQ(ReadPayload(*table), "p:E");
    table->Next();
    table->Next();
    EXPECT_EQ(Cursor(*table), "I");
    table->Next();
    EXPECT_EQ(Cursor(*table), "status 2");
    EXPECT_EQ(Cursor(*table), "I");
}

// A positioning after a walk reads as far ahead as the walk went; what it
// read must give way to own writes as a step's entries do.
TEST_F(TableCTTest, EntriesReadByAPositioningGiveWayToOwnWrites) {
    auto table = NewTable({"A", "C", "E", "G"});
    auto other =
        CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
    ASSERT_TRUE(other->IsOpen());
    // B is absent, so Seek settles on the key before it, A. The three steps that follow take the
    // walk to G and make the next positioning read three entries beyond its own.
    table->Seek("B");
    std::string walk = Cursor(*table);
    for (int i = 0; i < 3; ++i) {
        table->Next();
        walk += Cursor(*table);
    }
    EXPECT_EQ(walk, "ACEG");
    table->Seek("B");  // reads A to G
    Put(*other, "B", "p:B");
    Put(*other, "E", "new E");
    // The entry read after A was C, but B has been stored since, so the step has to ask the store
    // again.
    table->Next();
    EXPECT_EQ(Cursor(*table), "B");
    table->Next();
    table->Next();
    EXPECT_EQ(ReadPayload(*table), "new E");
    table->Prev();
    EXPECT_EQ(Cursor(*table), "C");
}

// A table's keys travel in buffers of its own key length: an index made
// with another one is refused, not read.
TEST_F(TableCTTest, IndexWithAnotherKeyLengthIsRefused) {
    int data = -1;
    int index = -1;
    // Uses the store directly because a table makes its indexes with 40-byte keys, and this one
    // needs 200.
    ASSERT_EQ(platform::StoreCreateData(Str(Path("K.DAT")), &data), platform::kStoreOk);
    ASSERT_EQ(platform::StoreCreateIndex(data, Str(Path("K.IDX")), 200, &index),
              platform::kStoreOk);
    // The key is handed over as a bare pointer, so it must fill the index's whole key length of
    // 200 bytes.
    const std::string key(200, 'K');
    uint32_t address = 0;
    ASSERT_EQ(platform::StoreWriteRecord(data, index, key.data(), "r", 1, &address),
              platform::kStoreOk);
    platform::StoreClose(index);
    platform::StoreClose(data);
    auto table =
        CTableCT::ConstructOpen("", Path("K.DAT"), Path("K.IDX"), &codec_, CTableProperties());
    EXPECT_FALSE(table->IsOpen());
    EXPECT_EQ(table->state, 24);
}

// Another process's commits reach a reader at its next positioning call; a
// walk stays in the snapshot its positioning took.
TEST_F(TableCTTest, AnotherProcessesWritesAppearAtTheNextPositioning) {
    // Closed before the fork, so that the child can become the one process writing the file and
    // inherits no open table.
    NewTable({"A", "C", "E"}).reset();
    int command[2], answer[2];
    ASSERT_EQ(pipe(command), 0);
    ASSERT_EQ(pipe(answer), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // Each side closes the pipe ends it does not use. Otherwise its own copy of the write end
        // would keep a read from ever seeing the end of the pipe.
        close(command[1]);
        close(answer[0]);
        auto writer =
            CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
        char c = writer->IsOpen() && !writer->IsReadOnly() ? 'y' : 'n';
        if (write(answer[1], &c, 1) != 1 || read(command[0], &c, 1) != 1) _exit(1);
        // After the fork this codec is the child's own copy; filling it does not disturb the
        // parent's.
        for (const char* key : {"B", "D"}) {
            codec_.key = key;
            codec_.payload = key;
            writer->Write();
        }
        c = writer->state == 0 ? 'y' : 'n';
        // The second read blocks with the writer still open until the parent closes its end. That
        // gives 0, which counts as success here; a negative result is an error.
        if (write(answer[1], &c, 1) != 1 || read(command[0], &c, 1) < 0) _exit(1);
        _exit(0);
    }
    close(command[0]);
    close(answer[1]);
    char c = 0;
    ASSERT_EQ(read(answer[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    auto reader =
        CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
    ASSERT_TRUE(reader->IsOpen());
    reader->Seek("A");
    EXPECT_EQ(Cursor(*reader), "A");
    // Lets the child write B and D. Waiting for its answer makes sure both writes are done before
    // the walk goes on, so that C as the next key proves the snapshot held.
    ASSERT_EQ(write(command[1], "w", 1), 1);
    ASSERT_EQ(read(answer[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    // The walk goes on in its snapshot.
    reader->Next();
    EXPECT_EQ(Cursor(*reader), "C");
    EXPECT_EQ(ReadPayload(*reader), "p:C");
    reader->Next();
    EXPECT_EQ(Cursor(*reader), "E");
    // A new positioning sees the other process's keys.
    reader->Seek("A");
    reader->Next();
    EXPECT_EQ(Cursor(*reader), "B");
    reader->FindExact("D");
    EXPECT_EQ(ReadPayload(*reader), "D");
    reader.reset();
    // Ends the child's last read, which lets it exit; waitpid would hang without this.
    close(command[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(answer[0]);
}

TEST_F(TableCTTest, ReadOnlyFallbackWhileAnotherProcessWrites) {
    // The parent must not keep the file open for writing, or the child would get it read-only and
    // answer 'n'.
    NewTable({"A"}).reset();
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        close(release[1]);
        auto writer =
            CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
        char c = writer->IsOpen() && !writer->IsReadOnly() ? 'y' : 'n';
        // Reports whether the open was for writing, then holds the file until the parent closes
        // the release pipe.
        if (write(ready[1], &c, 1) != 1 || read(release[0], &c, 1) < 0) _exit(1);
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    ASSERT_EQ(c, 'y');
    {
        auto table =
            CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
        ASSERT_TRUE(table->IsOpen()) << table->state;
        EXPECT_TRUE(table->IsReadOnly());
        table->FindExact("A");
        EXPECT_EQ(ReadPayload(*table), "p:A");
        codec_.key = "B";
        table->Write();
        EXPECT_EQ(table->state, 43);
        // The store refuses to replace A: the record lock the write took goes.
        codec_.key = "A";
        table->Write();
        EXPECT_EQ(table->state, 43);
        auto other =
            CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
        other->FindExact("A");
        // Record locks live in the process's lock table, so even read-only tables take them.
        // Status 0 shows that the refused write on A left none behind.
        other->ReadCurrentLocked();
        EXPECT_EQ(other->state, 0);
    }
    // Closing the last write end is the signal to the child: its read returns 0 and it exits,
    // freeing the file for the open below.
    close(release[1]);
    int status;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Once the writer is gone the table opens for writing again.
    auto table =
        CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
    EXPECT_FALSE(table->IsReadOnly());
}

// One step of a child process: it waits for the parent's go, runs `step`
// and sends back the text it answers (at most 63 characters).
template <typename Step>
bool ChildStep(int go, int answer, Step&& step) {
    char c;
    // A read of 0 means the parent has closed its end; the false then ends the child's chain of
    // steps.
    if (read(go, &c, 1) != 1) return false;
    char text[64] = {};
    std::string result = step();
    // The buffer starts zeroed and at most 63 of its 64 bytes are filled, so the text arrives
    // terminated. The message has a fixed size so that the parent knows how much to read.
    std::memcpy(text, result.data(), std::min<size_t>(result.size(), sizeof text - 1));
    return write(answer, text, sizeof text) == static_cast<ssize_t>(sizeof text);
}

// The parent's side of ChildStep.
std::string RunChildStep(int go, int answer) {
    char text[64] = {};
    // The fallback text matches no answer a test expects, so a dead child shows up as a failed
    // comparison and not as a hang.
    if (write(go, "g", 1) != 1 || read(answer, text, sizeof text) != sizeof text)
        return "no answer";
    return std::string(text);
}

TEST_F(TableCTTest, InstalledTableOfAnotherUserOpensReadOnly) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
    // Installed by root: the folder and the store's lock file are root's.
    NewTable({"A", "B"}).reset();
    // mkdtemp makes the folder accessible to its owner alone. With 0755 the other user can enter
    // and read it but cannot create files in it.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_TRUE(std::filesystem::exists(dir_ + "/T.DAT-lock"));

    int go[2], answer[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(answer), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(go[1]);
        close(answer[0]);
        // Groups go first: once setuid has given up root, the process may no longer change them.
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
            setuid(nobody->pw_uid) != 0) {
            // Code 2 tells a failed change of user from code 1, a step that broke off.
            _exit(2);
        }
        auto open = [&] {
            return CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_,
                                           CTableProperties());
        };
        auto describe = [&](CTableCT& table) {
            std::string text = table.IsOpen() ? "open" : "closed";
            if (table.IsReadOnly()) text += " read-only";
            return text + Numbered(" status ", table.state);
        };
        std::unique_ptr<CTableCT> reader;
        // This first table is a temporary and closes when its step returns. The second step
        // therefore opens afresh, after the parent's writer has gone.
        bool ok = ChildStep(go[0], answer[1], [&] { return describe(*open()); }) &&
                  ChildStep(go[0], answer[1],
                            [&] {
                                // Kept in a variable outside the step, so the table stays open
                                // while the parent tries to open the file for writing.
                                reader = open();
                                std::string text = describe(*reader);
                                reader->FindExact("B");
                                text += " " + ReadPayload(*reader);
                                codec_.key = "C";
                                reader->Write();
                                return text + Numbered(" write ", reader->state);
                            }) &&
                  ChildStep(go[0], answer[1], [&] { return std::string("done"); });
        _exit(ok ? 0 : 1);
    }
    close(go[0]);
    close(answer[1]);
    {
        // Beside a writer of another process the lock-file-less reader
        // cannot read consistently: it is refused.
        auto writer =
            CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
        ASSERT_FALSE(writer->IsReadOnly());
        EXPECT_EQ(RunChildStep(go[1], answer[0]), "closed status 26");
    }
    // The writer closed with its block, so the reader may now open. One text carries the open
    // state, the payload of B and the refused write of C.
    EXPECT_EQ(RunChildStep(go[1], answer[0]), "open read-only status 0 p:B write 43");
    {
        // While it reads, no writer can start.
        auto other =
            CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
        EXPECT_TRUE(other->IsOpen());
        EXPECT_TRUE(other->IsReadOnly());
    }
    EXPECT_EQ(RunChildStep(go[1], answer[0]), "done");
    close(go[1]);
    close(answer[0]);
    int status;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    auto table =
        CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
    EXPECT_FALSE(table->IsReadOnly());
    // Still A and B: the refused write of C stored nothing.
    EXPECT_EQ(table->GetEntryCount(), 2);
}

TEST_F(TableCTTest, KilledWriterLosesNoCommittedRecord) {
    NewTable({}).reset();
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(progress[0]);
        auto table =
            CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
        for (uint32_t n = 0;; ++n) {
            // Cycles through K0 to K99 with the running number as payload, so write 257 replaces
            // what write 157 stored under K57.
            codec_.key = Numbered("K", n % 100);
            codec_.payload = std::to_string(n);
            table->Write();
            // The number is sent after Write has succeeded, so whatever the parent reads names a
            // record already committed.
            if (table->state != 0 || write(progress[1], &n, sizeof n) != sizeof n) _exit(1);
        }
    }
    close(progress[1]);
    uint32_t last = 0;
    // 300 reports cover three rounds of the 100 keys, so every key exists before the kill.
    for (int got = 0; got < 300; ++got) {
        ASSERT_EQ(read(progress[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    }
    kill(pid, SIGKILL);
    // Empties the pipe of reports sent before the kill but not yet read. It ends because the
    // parent closed its write end and the child's went with the child.
    for (uint32_t n; read(progress[0], &n, sizeof n) == sizeof n;) last = n;
    close(progress[0]);
    int status;
    waitpid(pid, &status, 0);
    // The child must have died from the signal; an ordinary exit would mean that a write had
    // failed first.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto table =
        CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
    ASSERT_TRUE(table->IsOpen());
    EXPECT_FALSE(table->IsReadOnly());
    EXPECT_EQ(table->GetEntryCount(), 100);
    for (uint32_t k = 0; k < 100; ++k) {
        // The last write reported for the key, or a later one, is there.
        uint32_t reported = last - (last % 100) + k;
        if (reported > last) reported -= 100;
        table->FindExact(Numbered("K", k).c_str());
        ASSERT_EQ(ReadPayload(*table).find("status"), std::string::npos) << k;
        // Not an equality, because the kill may fall between a commit and its report: the key
        // after the last one reported can already hold the newer number.
        EXPECT_GE(std::stoul(codec_.payload), reported) << k;
    }
}

TEST_F(TableCTTest, WriteReplacesTheRecordOfItsKey) {
    auto table = NewTable({"A", "B"});
    Put(*table, "A", "second");
    // The second write of A replaced its record, so the count stays at two.
    EXPECT_EQ(table->GetEntryCount(), 2);
    table->FindExact("A");
    EXPECT_EQ(ReadPayload(*table), "second");
    // A key with blanks around it and a key past 40 characters.
    Put(*table, "  C  ", "blanks");
    table->FindExact("C");
    EXPECT_EQ(ReadPayload(*table), "blanks");
    const std::string long_key(60, 'L');
    Put(*table, long_key, "long");
    // The 60-character key was cut to its first 40, so this shorter text finds the same record.
    table->FindExact(CStrDyn(long_key.substr(0, 40).c_str()));
    EXPECT_EQ(Cursor(*table), long_key.substr(0, 40));
    EXPECT_EQ(ReadPayload(*table), "long");
}

TEST_F(TableCTTest, CursorOperations) {
    auto table = NewTable({"B", "D", "F"});
    struct Case {
        const char* seek;
        // A key between two others gives the lower one. A sorts before every key and gives the
        // first, Z gives the last, and " E " is searched without its blanks.
        const char* expected;
    } seeks[] = {{"C", "B"}, {"A", "B"}, {"D", "D"}, {"Z", "F"}, {" E ", "D"}};
    for (const auto& c : seeks) {
        table->Seek(c.seek);
        EXPECT_EQ(Cursor(*table), c.expected) << c.seek;
    }
    table->FindExact("F");
    table->Next();
    EXPECT_EQ(Cursor(*table), "status 2");
    // A failed step leaves the current key in place, which is why the Prev that follows goes from
    // F to D.
    EXPECT_EQ(Str(table->GetCurrentKey()), "F");
    table->Prev();
    EXPECT_EQ(Cursor(*table), "D");
    EXPECT_EQ(ReadPayload(*table), "p:D");
    table->First();
    EXPECT_EQ(Cursor(*table), "B");
    // B is the first key: the step back fails with 4 and stays there, so the Next after it reaches
    // D.
    table->Prev();
    EXPECT_EQ(Cursor(*table), "status 4");
    table->Next();
    EXPECT_EQ(Cursor(*table), "D");
    table->Last();
    EXPECT_EQ(Cursor(*table), "F");
    table->FindExact("C");
    EXPECT_EQ(Cursor(*table), "status 3");
    EXPECT_EQ(Str(table->GetCurrentKey()), "F");
}

TEST_F(TableCTTest, EmptyTable) {
    auto table = NewTable({});
    table->Seek("A");
    // An empty index is status 2 for Seek but 3 for First, Last and GetKeyAtPosition.
    EXPECT_EQ(Cursor(*table), "status 2");
    table->First();
    EXPECT_EQ(Cursor(*table), "status 3");
    table->Last();
    EXPECT_EQ(Cursor(*table), "status 3");
    EXPECT_EQ(table->GetEntryCount(), 0);
    EXPECT_EQ(Str(table->GetKeyAtPosition(0)), "");
    EXPECT_EQ(table->state, 3);
}

TEST_F(TableCTTest, KeyAtPosition) {
    auto table = NewTable({});
    // A table's own lock does not stand in the way of its own writes.
    ASSERT_TRUE(table->LockTable());
    for (int i = 0; i < 1000; ++i) {
        char key[8];
        // Zero padding makes the bytewise key order equal the numeric one, so position 500,
        // counted from 0, is K0500.
        snprintf(key, sizeof key, "K%04d", i);
        Put(*table, key, "");
    }
    table->UnlockTable();
    CStrDyn key = table->GetKeyAtPosition(500);
    EXPECT_EQ(table->state, 0);
    // The key comes back as the full 40-byte field, 5 characters and 35 blanks, unlike the trimmed
    // current key.
    EXPECT_EQ(Str(key), "K0500" + std::string(35, ' '));
}

TEST_F(TableCTTest, TableLocksNestAndExcludeOtherTables) {
    auto a = NewTable({"A"});
    auto b = CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
    ASSERT_TRUE(b->IsOpen());
    EXPECT_TRUE(a->LockTable());
    EXPECT_TRUE(a->LockTable());
    EXPECT_FALSE(b->LockTable());
    EXPECT_EQ(b->state, 35);
    b->state = 0;
    codec_.key = "B";
    // The table lock held by a also refuses a single record write from b.
    b->Write();
    EXPECT_EQ(b->state, 35);
    a->UnlockTable();
    EXPECT_FALSE(b->LockTable());  // still held once
    b->state = 0;
    a->UnlockTable();
    EXPECT_EQ(a->state, 0);
    EXPECT_TRUE(b->LockTable());
    b->UnlockTable();
    // The first call gave back the one level b held; the second finds nothing locked and sets 34.
    b->UnlockTable();
    EXPECT_EQ(b->state, 34);
}

TEST_F(TableCTTest, LocksGoWithTheirTable) {
    auto a = NewTable({"X", "Y"});
    auto b = CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
    ASSERT_TRUE(a->LockTable());
    ASSERT_TRUE(a->LockTable());
    for (const char* key : {"X", "Y"}) {
        a->FindExact(key);
        a->ReadCurrentLocked();
        ASSERT_EQ(a->state, 0);
    }
    // Its destructor has to give back both levels of the table lock and the record locks; b checks
    // each of them below.
    a.reset();  // b keeps the file open
    EXPECT_TRUE(b->LockTable()) << b->state;
    b->UnlockTable();
    for (const char* key : {"X", "Y"}) {
        b->FindExact(key);
        b->ReadCurrentLocked();
        EXPECT_EQ(b->state, 0) << key;
    }
}

TEST_F(TableCTTest, FailedWriteOrDeleteFreesTheRecordLockItTook) {
    auto a = NewTable({"X"});
    auto b = CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
    // Makes the encoding fail, so that Write has to give up after it was asked to change a record
    // that exists.
    auto failWrite = [&] {
        codec_.key = "X";
        codec_.failEncode = true;
        a->Write();
        codec_.failEncode = false;
        codec_.state = 0;  // the codec's own status stays for its owner
        return a->state;
    };
    auto failDelete = [&] {
        a->FindExact("X");
        codec_.key = "Z";  // does not name the current record
        a->Delete();
        return a->state;
    };
    // What another table finds when it locks X.
    auto lockFromB = [&] {
        b->FindExact("X");
        b->ReadCurrentLocked();
        int32_t status = b->state;
        if (status == 0) b->UnlockRecord();
        b->state = 0;
        return status;
    };
    EXPECT_EQ(failWrite(), 27);
    EXPECT_EQ(lockFromB(), 0);
    EXPECT_EQ(failDelete(), 41);
    EXPECT_EQ(lockFromB(), 0);

    // A lock the table held before the call stays held.
    a->FindExact("X");
    a->ReadCurrentLocked();
    ASSERT_EQ(a->state, 0);
    EXPECT_EQ(failWrite(), 27);
    EXPECT_EQ(lockFromB(), 35);
    EXPECT_EQ(failDelete(), 41);
    EXPECT_EQ(lockFromB(), 35);
    b->FindExact("X");
    // Reading without a lock is not refused, although a still holds X.
    EXPECT_EQ(ReadPayload(*b), "p:X");  // the old record stays
}

TEST_F(TableCTTest, RecordLocksStayHeldAcrossCalls) {
    auto a = NewTable({"X", "Y"});
    auto b = CTableCT::ConstructOpen("", Path("T.DAT"), Path("T.IDX"), &codec_, CTableProperties());
    a->FindExact("X");
    a->ReadCurrentLocked();
    ASSERT_EQ(a->state, 0);
    // 0 stands for "no record locked", so the number of a locked record differs from it.
    EXPECT_NE(a->GetLockedRecord(), 0u);

    b->FindExact("X");
    b->ReadCurrentLocked();
    EXPECT_EQ(b->state, 35);
    // The lock covers one record. Writing Y must not give up the lock on X, as b's refused write
    // of X then shows.
    Put(*a, "Y", "other records stay writable");
    codec_.key = "X";
    codec_.payload = "from b";
    b->Write();
    EXPECT_EQ(b->state, 35);
    b->state = 0;

    // The holder writes its own record; the write releases the lock.
    Put(*a, "X", "edited");
    EXPECT_EQ(a->GetLockedRecord(), 0u);
    b->FindExact("X");
    b->ReadCurrentLocked();
    EXPECT_EQ(b->state, 0);
    EXPECT_EQ(codec_.payload, "edited");
    b->UnlockRecord();
    EXPECT_EQ(b->state, 0);
    b->UnlockRecord();
    EXPECT_EQ(b->state, 34);
}

TEST_F(TableCTTest, DeleteRemovesTheCurrentRecord) {
    auto table = NewTable({"A", "B", "C"});
    table->FindExact("B");
    // Decoding the record puts B into the codec, which still held C from the last Put; Delete
    // compares that key with the current record.
    table->ReadCurrent();
    table->Delete();
    EXPECT_EQ(table->state, 0);
    EXPECT_EQ(table->GetEntryCount(), 2);
    table->FindExact("B");
    EXPECT_EQ(table->state, 3);
    table->state = 0;
    // The codec's key must name the current record.
    table->FindExact("A");
    codec_.key = "C";
    table->Delete();
    EXPECT_EQ(table->state, 41);
}

TEST_F(TableCTTest, DamagedRecordIsReportedNotDecoded) {
    auto table = NewTable({});
    codec_.key = "BAD";
    // Set for the write alone, so the status 32 below comes from the stored record and not from
    // how it is read.
    codec_.damage = true;
    table->Write();
    codec_.damage = false;
    table->FindExact("BAD");
    table->ReadCurrent();
    EXPECT_EQ(table->state, 32);
}

TEST_F(TableCTTest, NamesThatLeaveTheirFolderAreRefused) {
    // ".." is its own file-name part, so it reaches the name check as a member name and Create
    // answers 38.
    auto table = CTableCT::ConstructOpen(Path("s.cds"), Path(".."), Path("X.IDX"), &codec_,
                                         CTableProperties());
    table->state = 0;
    EXPECT_FALSE(table->Create(Path("s.cds"), Path(".."), Path("X.IDX"), false));
    EXPECT_EQ(table->state, 38);
    // CreateTable takes complete member names directly and has to refuse as well.
    EXPECT_FALSE(table->CreateTable(0, "s.cds!A*B", "s.cds!X", false));
}

}  // namespace

}  // namespace MTBase
