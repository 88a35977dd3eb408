// The session operations that take a client's texts: dictionary orders,
// user-dictionary names, entry keys and records, word queries, rules
// database groups, rule sets, sources and keys, domains and the load and
// unload commands, with a translation between them.
//
// Each input runs on a fresh copy of the sample installation in the
// scratch folder (root 0, the writable folder and the listing folder), on a
// server started there with the stand-in parser, so everything it writes
// stays inside the copy. The input is a list of commands: one byte picks
// the operation, the bytes after it its arguments: a number is one byte
// (signed), a text a length byte (at most 24) and that many bytes, each one
// code unit, where bytes from 0xF0 stand for characters Windows-1252 lacks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/testing/stand_in_parser.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using MTBase::CArrayDyn;
using MTBase::CDictEntry;
using MTBase::CDictEntryList;
using MTBase::CIntPair;
using MTBase::CWStrDyn;

namespace {

namespace fs = std::filesystem;

// Windows language ids of the sample pairs and one without files.
constexpr int32_t kLanguages[] = {9, 10, 7, 12};
// Folders a command may name, inside the copy or missing.
const char* const kFolders[] = {"", "domains", "missing"};

// Every argument comes off one shared cursor, so the order of the calls decides which byte becomes
// which argument; adding, dropping or moving a read in one command shifts the meaning of all the
// bytes after it, and with it what saved inputs do.
class Commands {
  public:
    Commands(const uint8_t* data, size_t size) : bytes_(data, size) {}

    bool More() const { return bytes_.RestSize() > 0; }
    uint8_t Byte() { return bytes_.TakeByte(); }
    // The cast keeps the sign: byte 0x05 gives 5 and byte 0xFF gives -1, so negative indexes and
    // kinds reach the server as well.
    int32_t Number() { return static_cast<int8_t>(bytes_.TakeByte()); }
    // The divisor must equal the number of entries in kLanguages, as the 3 in Folder must for
    // kFolders; a larger one would read past the table.
    int32_t Language() { return kLanguages[bytes_.TakeByte() % 4]; }
    CWStrDyn Folder() { return CWStrDyn(kFolders[bytes_.TakeByte() % 3]); }
    // The length byte is taken modulo 25, so 30 asks for 5 units. When the input ends sooner the
    // text is just shorter.
    CWStrDyn Text() {
        CWStrDyn text;
        const uint8_t length = bytes_.TakeByte() % 25;
        for (uint8_t i = 0; i < length && More(); ++i) {
            const uint8_t byte = bytes_.TakeByte();
            // Byte 0xF0 becomes U+4EF0 and 0xFF becomes U+4EFF; a lower byte is its own code unit.
            text.AppendChar(byte >= 0xF0 ? static_cast<char16_t>(0x4E00 + byte) : byte);
        }
        return text;
    }
    // Up to five pairs. The bytes 8, 5, 0, 255, 1 give a count of 2 and the pairs (5, 0) and (-1,
    // 1).
    CArrayDyn<CIntPair> Order() {
        CArrayDyn<CIntPair> order;
        const uint8_t count = bytes_.TakeByte() % 6;
        // The braces matter: a braced list is evaluated left to right, so Number always takes its
        // byte before Byte does.
        for (uint8_t i = 0; i < count; ++i) order.Add(CIntPair{Number(), Byte()});
        return order;
    }
    // Up to two entries, each built from two texts, a part of speech and a morphology code. If an
    // entry gets no storage, the list is returned with the entries finished so far.
    CDictEntryList Entries() {
        CDictEntryList list;
        const uint8_t count = bytes_.TakeByte() % 3;
        for (uint8_t i = 0; i < count; ++i) {
            CDictEntry entry;
            entry.MakeUnique();
            if (entry.GetRep() == nullptr) break;
            entry.GetMutableRep()->Reset();
            entry.SetHeadword(MTBase::CStrDyn(Text()));
            entry.SetTranslation(MTBase::CStrDyn(Text()));
            // The part of speech is kept to 0 to 21, while the morphology code below may be any
            // byte.
            entry.GetMutableRep()->partOfSpeech = Byte() % 22;
            entry.GetMutableRep()->morphCode = Byte();
            list.entries.Add(entry);
        }
        return list;
    }

  private:
    fuzz::FuzzBytes bytes_;
};

// Runs one command and drops the answers of the calls. The handle is passed by reference because
// case 22 replaces it for the commands that follow. The divisor must grow with each new case, and
// changing it gives saved inputs another meaning.
void Run(CVantrelServer& s, int32_t& h, Commands& in) {
    switch (in.Byte() % 24) {
        case 0:
            s.SetSessionLanguagePair(h, in.Number());
            break;
        case 1:
            s.SetDictionaryOrder(h, in.Order());
            break;
        case 2:
            s.GetDictionaryInfo(h, in.Number());
            s.GetDictionaryCount(h);
            break;
        case 3: {
            const CWStrDyn name = in.Text();
            s.AttachUserDictionary(h, name, in.Byte() & 1, in.Text());
            break;
        }
        // The lookups share one number and key and come before RemoveWord, so they run while an
        // entry stored by an earlier command can still be there.
        case 4: {
            const int32_t d = in.Number();
            const CWStrDyn key = in.Text();
            s.HasEntry(h, d, key);
            s.GetEntries(h, d, key);
            s.GetEntriesAlt(h, d, key);
            s.RemoveWord(h, d, key);
            break;
        }
        case 5: {
            const int32_t d = in.Number();
            const CWStrDyn key = in.Text();
            const uint8_t how = in.Byte() % 3;
            // The entries are read before the choice is acted on, so the three ways use up the
            // same bytes.
            const CDictEntryList entries = in.Entries();
            if (how == 0) s.AddEntryRecord(h, d, key, entries);
            if (how == 1) s.AddEntryRecordAlt(h, d, key, entries);
            if (how == 2) s.ReplaceEntryRecord(h, d, key, entries);
            break;
        }
        case 6: {
            const int32_t d = in.Number();
            s.DeleteEntry(h, d, in.Text());
            break;
        }
        case 7: {
            const int32_t d = in.Number();
            const CWStrDyn key = in.Text();
            s.GetEntryTexts(h, d, key);
            s.GetEntryTextsAlt(h, d, key);
            s.GetEntryText(h, key);
            s.BrowseDictionary(h, key);
            break;
        }
        case 8: {
            const CWStrDyn word = in.Text();
            s.IsKnownWord(h, word);
            s.NormaliseHeadword(h, word);
            s.FindBaseForm(h, word);
            s.FindBaseFormFull(h, word);
            s.FindAbbreviationPartner(h, word);
            s.GetAbbreviations(h);
            s.GetFirstAbbreviation(h);
            s.AccessSessionSetting(h, in.Byte() & 1);
            break;
        }
        // The group is added first, so the queries after it ask for a name the server has just
        // been given.
        case 9: {
            const CWStrDyn group = in.Text();
            s.AddGroup(h, group);
            s.HasGroup(h, group);
            s.GetNextGroup(h, group);
            s.GetFirstRuleSet(h, group);
            break;
        }
        case 10:
            s.DeleteGroup(h, in.Text());
            break;
        case 11: {
            const CWStrDyn group = in.Text();
            const CWStrDyn name = in.Text();
            const CWStrDyn source = in.Text();
            const int32_t kind = in.Number();
            if (in.Byte() & 1) {
                s.AddRuleSet(h, group, name, source, kind);
            } else {
                s.UpdateRuleSet(h, group, name, source, kind);
            }
            s.GetRuleSetSource(h, name);
            s.GetNextRuleSet(h, group, name);
            break;
        }
        case 12: {
            const CWStrDyn name = in.Text();
            s.LockRuleSet(h, name);
            s.ReplaceRuleSetSource(h, name, in.Text());
            s.UnlockRuleSet(h, name);
            s.SetRuleSetKind(h, name, in.Number());
            s.GetRuleSetKind(h, name);
            break;
        }
        case 13: {
            const CWStrDyn name = in.Text();
            s.CompileRuleSet(h, name, in.Byte() & 1);
            s.GetBinaryMode(h, name);
            break;
        }
        case 14: {
            const CWStrDyn name = in.Text();
            s.CompileRuleText(h, name, in.Text(), in.Byte() & 1);
            s.GetCompileMessage(h);
            s.GetCompileErrorLine(h);
            s.IsFullyCompiled(h);
            break;
        }
        // The same name and key go to the lookups after the add. GetNextKeyedRuleSet takes them in
        // the opposite order, key first.
        case 15: {
            const CWStrDyn name = in.Text();
            const CWStrDyn key = in.Text();
            s.AddKeyedRule(h, name, key, in.Number());
            s.GetKeyedRuleStage(h, name, key);
            s.GetNextKey(h, key);
            s.FindNextKeyOfRuleSet(h, name, key);
            s.GetNextKeyedRuleSet(h, key, name);
            s.FindFirstKeyOfGroup(h, in.Text());
            break;
        }
        case 16: {
            const CWStrDyn name = in.Text();
            const CWStrDyn key = in.Text();
            s.RemoveKeyedRule(h, name, key);
            s.RemoveKeyedRulesOf(h, name);
            s.NewKeyName(h);
            s.DeleteRuleSet(h, name);
            break;
        }
        case 17: {
            const int32_t a = in.Language();
            const int32_t b = in.Language();
            // The index LoadDomain may set is not kept; UnloadDomain in case 18 gets its number
            // from the input instead.
            int32_t index = 0;
            const CWStrDyn folder = in.Folder();
            s.LoadDomain(a, b, folder, &index, in.Text());
            break;
        }
        case 18: {
            const int32_t a = in.Language();
            s.UnloadDomain(a, in.Language(), in.Number());
            break;
        }
        case 19: {
            const int32_t a = in.Language();
            const int32_t b = in.Language();
            if (in.Byte() & 1) {
                s.LoadLanguagePair(a, b, in.Folder());
            } else {
                s.UnloadLanguagePair(a, b);
            }
            break;
        }
        case 20:
            if (in.Byte() & 1) {
                s.LoadAll(in.Folder());
            } else {
                s.UnloadAll();
            }
            break;
        // The handle keeps its value, so the following commands, and GetLastError below, use a
        // released session until case 22 puts another in its place.
        case 21:
            s.ReleaseSession(h);
            break;
        // An odd byte opens a new session; an even one clones the current handle, which may
        // already have been released.
        case 22:
            h = in.Byte() & 1 ? s.OpenSession() : s.CloneSession(h);
            break;
        case 23:
            s.TranslateText(h, in.Text());
            break;
    }
    s.GetLastError(h);
}

}  // namespace

// libFuzzer calls this once before the first input, so the parser and the listing folder set here
// serve all inputs of the process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    MTBase::testing::InstallStandInParser()->recordTexts = false;
    // Compile listings stay inside the scratch folder too.
    MTBase::SetRuleListingFolder(MTBase::CStrDyn(fuzz::FuzzScratchDir().c_str()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path root = fs::path(fuzz::FuzzScratchDir()) / "engine";
    std::error_code error;
    // The result of the removal is not checked here, because fs::copy without an overwrite option
    // fails on a file that is still there, and the check after it catches that.
    fs::remove_all(root, error);
    fs::copy(VANTREL_ENGINE_DATA_DIR, root, fs::copy_options::recursive, error);
    fuzz::FuzzCheck(!error, "cannot copy the sample installation");
    // Makes the "domains" folder of kFolders exist, while "missing" is left out on purpose of the
    // copy.
    fs::create_directory(root / "domains", error);
    {
        // The inner block destroys the server before the call after it and before the next input
        // deletes the folder it works in.
        CVantrelServer server;
        server.InitializeEngine(CWStrDyn(root.string().c_str()));
        int32_t h = server.OpenSession();
        server.SetSessionLanguagePair(h, 0);
        Commands in(data, size);
        // Each step takes at least its operation byte; the cap bounds the time of a long input.
        // With 200 zero bytes each command takes two, so 64 commands run and 72 bytes stay unread.
        for (int steps = 0; in.More() && steps < 64; ++steps) Run(server, h, in);
    }
    MTBase::MTFileSetKindDir7(MTBase::CStrDyn());
    return 0;
}
