/*
 * Loads language pairs from a folder, keeps them as records and hands out lexicon blocks,
 * dictionary orders and flags for either direction. A load resolves the folder, registers its
 * containers, builds each record apart and adds it to pairs_ only when all its parts are good;
 * orders are then filled from the loaded lexicons. Removal goes through RemovePair, which also
 * clears the pair's published flags. Two kinds of language number are in use: LoadPair and
 * GetPairBlock take engine codes from 1000 to 1005, while FindPair and the calls built on it take
 * LangIds.
 */
#include "mt/engine/server/resources/physical_rule.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "mt/engine/dictionary/attributes/name_table_texts.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/server/resources/pair_flags.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"
#include "platform/disk_path.h"

using MTBase::CArrayDyn;
using MTBase::CIntPair;
using MTBase::CStrDyn;

namespace {

// Lets through the six engine codes and so rejects 999, the value for no language.
bool IsLanguageCode(int32_t code) {
    return code >= 1000 && code <= 1005;
}

// One entry {member, enabled} for each member of the lexicon's list.
void FillOrder(const MTBase::CLexicon& lexicon, CArrayDyn<CIntPair>& order) {
    // Emptied first, so a rebuild replaces the old entries and a lexicon without dictionaries ends
    // with an empty order. Three members give {0,1}, {1,1}, {2,1}.
    order.RemoveAll();
    if (lexicon.GetBody() == nullptr || lexicon.GetBody()->GetDictionaries() == nullptr) return;
    const int32_t count = lexicon.GetBody()->GetDictionaries()->GetMemberCount();
    for (int32_t i = 0; i < count; ++i) order.Add(CIntPair{i, 1});
}

MTBase::CAbbreviation* AbbreviationsOf(const MTBase::CLexicon& lexicon) {
    // One shared empty table stands in for a lexicon without dictionaries. It lives until the
    // program ends, so a block may keep the pointer.
    static MTBase::CAbbreviation empty(0);
    if (lexicon.GetBody() == nullptr || lexicon.GetBody()->GetDictionaries() == nullptr) {
        return &empty;
    }
    return lexicon.GetBody()->GetDictionaries()->GetAbbreviations();
}

}  // namespace

// Loads nothing; pairs come in only through later load calls.
CPhysicalRule::CPhysicalRule() : CPhysical(CStrDyn()) {}

CPhysicalRule::CPhysicalRule(MTBase::CCommandLineWordmate* commandLine)
    : CPhysical(CStrDyn(), commandLine) {
    Initialise();
}

CPhysicalRule::~CPhysicalRule() {
    // Erasing the records alone would leave their flags published, so the pairs are removed one by
    // one.
    UnloadAll();
}

// Gives the full folder path, or an empty string when there is no such folder; callers test the
// length. A relative folder goes under the kind 0 folder, so an empty argument means that folder
// itself.
CStrDyn CPhysicalRule::ResolveFolder(const CStrDyn& folder) {
    CStrDyn path = folder;
    // Done before the test for a leading slash, so that "\data" counts as absolute too.
    path.ReplaceAll("\\", "/", MTBase::kStrDynExact, 0);
    if (path.GetCharAt(0) != '/') path = StrDynConcat(MTBase::MTFileGetKindDir0(), path);
    path.EnsureTrailingBackslash();
    if (path.GetLength() == 0) return path;
    std::error_code error;
    const std::string disk =
        platform::ResolveDiskPath(std::string_view(path.GetText(), path.GetLength()));
    // With the error argument a failed lookup gives false and does not throw, so it ends as an
    // empty path.
    if (!std::filesystem::is_directory(disk, error)) return CStrDyn();
    return path;
}

void CPhysicalRule::Initialise() {
    // A pair opens some forty files of one folder: it is listed once, and
    // the languages' files are read once for all pairs.
    const platform::DiskListingScope listing;
    const LoadRound round(*this);
    // The built-in set is loaded only when no configuration was read. Orders and flags come last
    // because both walk the records already in pairs_.
    if (!ReadConfiguration(*this)) {
        RegisterLexContainers(MTBase::MTFileGetKindDir0());
        if (MTBase::MTFileGetKindDir7().GetLength() > 0) {
            RegisterLexContainers(MTBase::MTFileGetKindDir7());
        }
        OpenMenuTexts(static_cast<uint32_t>(GetDefaultUiLangId()));
        LoadBuiltinPairs(CStrDyn(), false);
        BuildDefaultOrders();
        LoadPairFlags();
    }
}

void CPhysicalRule::LoadBuiltinPairs(const CStrDyn& folder, bool skipLoaded) {
    for (int32_t i = 0; i < GetBuiltinPairCount(); ++i) {
        const auto [a, b] = GetBuiltinPair(i);
        // The table gives engine codes but FindPair wants LangIds, hence the conversion. A pair
        // held in either order counts as loaded.
        if (skipLoaded &&
            FindPair(MTBase::LanguageCodeToLangId(a), MTBase::LanguageCodeToLangId(b)) >= 0) {
            continue;
        }
        // The result is not used: a pair that fails is left out and the next one is still tried.
        LoadPair(a, b, folder);
    }
}

int32_t CPhysicalRule::LoadAll(const CStrDyn& folder) {
    const platform::DiskListingScope listing;
    const LoadRound round(*this);
    const CStrDyn path = ResolveFolder(folder);
    // A missing folder ends the call before any container is registered or any pair is touched.
    if (path.GetLength() == 0) return -1;
    knownNames_.clear();
    RegisterLexContainers(path);
    OpenMenuTexts(static_cast<uint32_t>(GetDefaultUiLangId()));
    // Pairs already loaded keep their records, but the two calls below cover all records, old and
    // new.
    LoadBuiltinPairs(path, true);
    BuildDefaultOrders();
    LoadPairFlags();
    return 0;
}

// Takes LangIds, which are converted for LoadPair. The result tells whether the folder was found,
// not whether the pair loaded.
int32_t CPhysicalRule::LoadLanguagePair(int32_t a, int32_t b, const CStrDyn& folder) {
    const platform::DiskListingScope listing;
    const LoadRound round(*this);
    const CStrDyn path = ResolveFolder(folder);
    if (path.GetLength() == 0) return -1;
    knownNames_.clear();
    RegisterLexContainers(path);
    const int32_t found = FindPair(a, b);
    if (found >= 0) RemovePair(found);
    LoadPair(MTBase::LangIdToLanguageCode(a), MTBase::LangIdToLanguageCode(b), path);
    // Only this pair's orders are filled again; the other pairs keep theirs. If the load failed,
    // there is no record and nothing happens.
    RebuildPairOrders(a, b);
    return 0;
}

// A pair that is not loaded is no error. LoadPair relies on this when it clears the way for a new
// record.
int32_t CPhysicalRule::UnloadLanguagePair(int32_t a, int32_t b) {
    const int32_t found = FindPair(a, b);
    if (found >= 0) RemovePair(found);
    return 0;
}

// Taken from the end, so no erase has to shift the remaining entries.
int32_t CPhysicalRule::UnloadAll() {
    while (!pairs_.empty()) RemovePair(GetPairCount() - 1);
    return 0;
}

bool CPhysicalRule::LoadPair(int32_t a, int32_t b, const CStrDyn& folder) {
    if (!IsLanguageCode(a) || !IsLanguageCode(b) || a == b) return false;
    const CStrDyn path = ResolveFolder(folder);
    if (path.GetLength() == 0) return false;
    SetResourceFolder(path);
    // Built outside pairs_, so a failure below drops this record and leaves a loaded one of the
    // same pair in place.
    auto record = std::make_unique<CPairResources>();
    record->languageA = a;
    record->languageB = b;
    // A module the lexicons could not read shows only in the status; it
    // fails this pair alone, so the status is left as it was.
    const int32_t statusBefore = GetStatus();
    // Set to 0 so that an error from an earlier load is not taken for one of this pair.
    SetStatus(0);
    LoadPairLexicons(*record, path);
    const bool modulesRead = GetStatus() == 0;
    SetStatus(statusBefore);
    CreatePairEngines(*record, path);
    record->optionsAB = COptionSet(StrDynConcat(path, OptionFileName(a, b)));
    record->optionsBA = COptionSet(StrDynConcat(path, OptionFileName(b, a)));
    if (!modulesRead || record->engineAB == nullptr || record->engineBA == nullptr ||
        record->lexiconAB.IsUnusable() || record->lexiconBA.IsUnusable() ||
        record->optionsAB.GetStatus() != 0 || record->optionsBA.GetStatus() != 0) {
        return false;
    }
    // Runs only after all checks have passed. The search ignores order, so loading 1001 with 1000
    // replaces a record of 1000 with 1001, and a pair is never held twice.
    UnloadLanguagePair(MTBase::LanguageCodeToLangId(a), MTBase::LanguageCodeToLangId(b));
    pairs_.push_back(std::move(record));
    PublishPairFlags();
    return true;
}

// Makes one engine for each direction, both using the same two caches. The lexicons cross over:
// the source lexicon of one engine is the target lexicon of the other. LoadPair fills them before
// it calls this.
void CPhysicalRule::CreatePairEngines(CPairResources& record, const CStrDyn& folder) {
    const int32_t a = record.languageA;
    const int32_t b = record.languageB;
    const CStrDyn codeA = MTBase::GetLanguageFileCode(a);
    const CStrDyn codeB = MTBase::GetLanguageFileCode(b);
    record.engineAB = std::make_shared<CEngine20>(StrDynConcat(StrDynConcat(codeA, codeB), ".QVX"),
                                                  a, b, &procedureCache_, &listCache_, &folder);
    record.engineBA = std::make_shared<CEngine20>(StrDynConcat(StrDynConcat(codeB, codeA), ".QVX"),
                                                  b, a, &procedureCache_, &listCache_, &folder);
    record.engineAB->SetSourceLexicon(record.lexiconAB);
    record.engineAB->SetTargetLexicon(record.lexiconBA);
    record.engineBA->SetSourceLexicon(record.lexiconBA);
    record.engineBA->SetTargetLexicon(record.lexiconAB);
}

// The index must be valid; it is not checked here. The flags are cleared first, while the record
// still holds its languages.
void CPhysicalRule::RemovePair(int32_t index) {
    CPairResources& record = *pairs_[static_cast<size_t>(index)];
    SetPairFeatureFlags(record.languageA, record.languageB, 0, 0);
    pairs_.erase(pairs_.begin() + index);
}

// Matches a pair in either order, so a caller that needs the direction must compare languageA
// itself. Gives -1 when the pair is not loaded.
int32_t CPhysicalRule::FindPair(int32_t a, int32_t b) const {
    const int32_t codeA = MTBase::LangIdToLanguageCode(a);
    const int32_t codeB = MTBase::LangIdToLanguageCode(b);
    for (size_t i = 0; i < pairs_.size(); ++i) {
        const CPairResources& record = *pairs_[i];
        if ((record.languageA == codeA && record.languageB == codeB) ||
            (record.languageA == codeB && record.languageB == codeA)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The pointer holds until this pair is removed or replaced; adding other pairs does not move the
// record.
const CPairResources* CPhysicalRule::GetPair(int32_t i) const {
    if (i < 0 || i >= GetPairCount()) return nullptr;
    return pairs_[static_cast<size_t>(i)].get();
}

// Takes engine codes. The stored order is tried first, then the reverse, where lexicons,
// abbreviations, engine and options all change sides together. With no match the block stays as
// constructed.
CLexiconBlock CPhysicalRule::GetPairBlock(int32_t source, int32_t target) const {
    CLexiconBlock block;
    for (const auto& record : pairs_) {
        if (record->languageA == source && record->languageB == target) {
            block.Set(record->lexiconAB, record->lexiconBA, AbbreviationsOf(record->lexiconAB),
                      AbbreviationsOf(record->lexiconBA), record->engineAB, record->optionsAB);
            return block;
        }
    }
    for (const auto& record : pairs_) {
        if (record->languageB == source && record->languageA == target) {
            block.Set(record->lexiconBA, record->lexiconAB, AbbreviationsOf(record->lexiconBA),
                      AbbreviationsOf(record->lexiconAB), record->engineBA, record->optionsBA);
            return block;
        }
    }
    return block;
}

// Takes LangIds. The reference points into the record, so it must not be kept past the pair's
// removal; an unknown pair gives a shared empty order.
const CArrayDyn<CIntPair>& CPhysicalRule::GetDefaultOrder(int32_t source, int32_t target) const {
    static const CArrayDyn<CIntPair> kNone;
    const int32_t found = FindPair(source, target);
    if (found < 0) return kNone;
    const CPairResources& record = *pairs_[static_cast<size_t>(found)];
    // The pair was found in either order, so the source decides the side: for a record of English
    // and Spanish, Spanish as source gives orderBA.
    return record.languageA == MTBase::LangIdToLanguageCode(source) ? record.orderAB
                                                                    : record.orderBA;
}

// Replaces the list with two entries for each pair, one per direction, so 15 pairs give 30. The
// entries carry LangIds, while the blocks are fetched by engine code.
bool CPhysicalRule::BuildPairList(CArrayDyn<CServerPairEntry>& list) const {
    list.RemoveAll();
    for (const auto& record : pairs_) {
        const int32_t a = MTBase::LanguageCodeToLangId(record->languageA);
        const int32_t b = MTBase::LanguageCodeToLangId(record->languageB);
        list.Add(CServerPairEntry{a, b, GetPairBlock(record->languageA, record->languageB)});
        list.Add(CServerPairEntry{b, a, GetPairBlock(record->languageB, record->languageA)});
    }
    return true;
}

void CPhysicalRule::BuildDefaultOrders() {
    for (const auto& record : pairs_) {
        FillOrder(record->lexiconAB, record->orderAB);
        FillOrder(record->lexiconBA, record->orderBA);
    }
}

void CPhysicalRule::RebuildPairOrders(int32_t a, int32_t b) {
    const int32_t found = FindPair(a, b);
    if (found < 0) return;
    CPairResources& record = *pairs_[static_cast<size_t>(found)];
    FillOrder(record.lexiconAB, record.orderAB);
    FillOrder(record.lexiconBA, record.orderBA);
}

void CPhysicalRule::LoadPairFlags() {
    // The leading colons reach the free function; without them the member of the same name would
    // be found. After an error the records keep their flags, and those are still published.
    const int32_t error = ::LoadPairFlags(pairs_);
    if (error != 0) SetStatus(error);
    PublishPairFlags();
}

// Has to run after flags in the records change, since the published copy is set only by this call.
// RemovePair publishes its own zeros.
void CPhysicalRule::PublishPairFlags() {
    for (const auto& record : pairs_) {
        SetPairFeatureFlags(record->languageA, record->languageB, record->flagAB, record->flagBA);
    }
}

void CPhysicalRule::RegisterLexContainers(const CStrDyn& folder) {
    if (folder.GetLength() == 0) return;  // never the current folder
    CStrDyn name;
    MTBase::MTFileFindFirst(StrDynConcat(folder, "*.lex"), name);
    // An empty name ends the search, so a folder without such files registers nothing. The names
    // come without their folder, which is put in front again.
    for (; name.GetLength() > 0; MTBase::MTFileFindNext(name)) {
        MTBase::MTFileRegisterContainer(StrDynConcat(folder, name));
    }
    MTBase::MTFileFindClose();
}

void CPhysicalRule::OpenMenuTexts(uint32_t interfaceLanguage) {
    // The part of speech tables are set up only once the menu file is open; if it cannot be
    // opened, they are left alone and loading goes on.
    if (MTBase::MenuTextFile().Open(CStrDyn(MTBase::kMenuTextFileName))) {
        MTBase::InitPartOfSpeechTables(interfaceLanguage);
    }
}
