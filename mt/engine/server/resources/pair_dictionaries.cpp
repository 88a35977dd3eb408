// The dictionaries of a pair's two directions: the general dictionary
// combined with its customisation overlay, then every further dictionary
// file of the direction's prefix in the pair folder, and the domains that
// replace some of them.
#include <memory>
#include <utility>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/dictionary/combo/t_dict_combo.h"
#include "mt/engine/dictionary/dict_list/t_dict_list.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/server/resources/physical_rule.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using MTBase::CStrDyn;
using MTBase::T_DICT;
using MTBase::T_DICT_COMBO;
using MTBase::T_DICT_ISAM;
using MTBase::T_DICT_LIST;
using MTBase::T_DICT_TBL;

namespace {

constexpr const char* kOverlayDescription = "Customization";

// Takes engine language codes, not Windows language ids; LoadDomain converts its arguments before
// calling this. The order of the letters tells the two directions of a pair apart in the file
// names.
CStrDyn Prefix(int32_t source, int32_t target) {
    CStrDyn prefix;
    prefix.AppendChar(MTBase::GetLanguageLetter(source));
    prefix.AppendChar(MTBase::GetLanguageLetter(target));
    return prefix;
}

// The path without the extension of its file name (nor its dot).
CStrDyn WithoutExtension(const CStrDyn& path) {
    CStrDyn base = path;
    const CStrDyn extension = path.GetExtension();
    // The extension comes without its dot, so one more character is dropped: four and one for
    // "abc.isam". A name ending in a bare dot has an empty extension but still loses the dot,
    // while a name without a dot is left as it is.
    if (extension.GetLength() > 0 || path.GetFileNamePart().EndsWith(CStrDyn("."))) {
        base.DropRight(extension.GetLength() + 1);
    }
    return base;
}

// The upper-cased file name of a path, without its extension.
CStrDyn BaseName(const CStrDyn& path) {
    return WithoutExtension(path.GetFileNamePart()).ToUpper();
}

bool HasSwitch(MTBase::CCommandLineWordmate* commandLine, uint32_t number) {
    // Without a command line, each switch counts as not given.
    return commandLine != nullptr && commandLine->HasSwitchValue(number);
}

// Adds the dictionary to the list; the list owns it from then on, else it
// is deleted. False when it shows an error or the list refuses it.
bool AddMember(T_DICT_LIST& list, std::unique_ptr<T_DICT> dictionary, const CStrDyn& name,
               int32_t kind) {
    if (dictionary->HasError() || !list.AddMember(dictionary.get(), name, kind)) return false;
    // Released only after the list has accepted the pointer; on a refusal the unique_ptr still
    // deletes the dictionary.
    dictionary.release();
    return true;
}

// Null when the lexicon has no body or its dictionaries are not a T_DICT_LIST, so callers must
// test the result.
T_DICT_LIST* ListOf(const MTBase::CLexicon& lexicon) {
    if (lexicon.GetBody() == nullptr) return nullptr;
    return dynamic_cast<T_DICT_LIST*>(lexicon.GetBody()->GetDictionaries());
}

// Removes the members of the list whose name is `name` (case-blind), or
// every member but the general one when `name` is empty.
void RemoveMembers(T_DICT_LIST& list, const CStrDyn& name) {
    // Runs from the end so that removing a member does not shift those still to be visited. It
    // stops at 1 because member 0 is the general dictionary, which LoadPairLexicons attaches
    // first.
    for (int32_t i = list.GetMemberCount() - 1; i >= 1; --i) {
        if (name.GetLength() == 0 || list.GetMemberName(i).Compare(
                                         name, MTBase::kStrDynIgnoreCase) == MTBase::kStrDynEqual) {
            list.RemoveMember(i);
        }
    }
}

}  // namespace

// The name becomes part of a file search pattern, so separators, wildcards, quotes, colons,
// control characters and ".." are refused. An empty name passes, and LoadDomain gives it a meaning
// of its own.
bool CPhysicalRule::IsPlainName(const CStrDyn& name) {
    for (uint32_t i = 0; i < name.GetLength(); ++i) {
        // Where char is signed, a byte from 0x80 up would be negative and fall below 0x20; the
        // cast keeps accented letters allowed.
        const auto c = static_cast<unsigned char>(name.GetCharAt(i));
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '*' || c == '?' || c == '"' ||
            c == ':') {
            return false;
        }
    }
    return !name.Contains(CStrDyn(".."));
}

bool CPhysicalRule::IsKnownDictionaryName(const CStrDyn& path) const {
    const CStrDyn name = BaseName(path);
    for (const CStrDyn& known : knownNames_) {
        // An exact comparison is enough because both sides were upper-cased.
        if (known.Compare(name, MTBase::kStrDynExact) == MTBase::kStrDynEqual) return true;
    }
    return false;
}

// Removes the folder but no extension, whereas IsKnownDictionaryName compares names without one.
// Callers therefore have to pass a path that has already lost its extension.
void CPhysicalRule::AddKnownDictionaryName(const CStrDyn& path) {
    knownNames_.push_back(path.GetFileNamePart().ToUpper());
}

// Attaches one dictionary to the list and takes the languages from the list itself. For the
// general kind the file names are built from folder and prefix and `path` is not used; for further
// dictionaries `path` decides, through the first letter of its extension. Names are registered as
// known only after the list has accepted the member, and false means that nothing was attached.
bool CPhysicalRule::AttachPairDictionary(const CStrDyn& folder, const CStrDyn& path,
                                         const CStrDyn& prefix, bool useAlternativeFolder,
                                         int32_t kind, T_DICT_LIST& list) {
    const int32_t source = list.GetSourceLanguage();
    const int32_t target = list.GetTargetLanguage();
    if (kind == kGeneralDictionary) {
        CStrDyn dir = folder;
        if (useAlternativeFolder) {
            dir = MTBase::MTFileGetKindDir7();
            // The folder of kind 7 comes first and the one of kind 6 stands in when it is not set;
            // with neither there is nowhere to look.
            if (dir.GetLength() == 0) dir = MTBase::MTFileGetKindDir6();
            if (dir.GetLength() == 0) return false;
        }
        const CStrDyn general = StrDynConcat(StrDynConcat(dir, prefix), "GEN");
        const CStrDyn overlayPath = StrDynConcat(StrDynConcat(dir, prefix), "USER");
        // With this switch the general dictionary is a plain table, with no overlay combined with
        // it.
        if (HasSwitch(GetCommandLine(), MTBase::kSwitchLive)) {
            auto table = std::make_unique<T_DICT_TBL>(source, target, general,
                                                      T_DICT_TBL::kOpenOrBase, CStrDyn());
            if (!AddMember(list, std::move(table), general, kind)) return false;
            AddKnownDictionaryName(general);
            return true;
        }
        auto overlay = std::make_unique<T_DICT_TBL>(
            source, target, overlayPath, T_DICT_TBL::kOpenIfPresent, CStrDyn(kOverlayDescription));
        if (overlay->HasError()) return false;
        std::unique_ptr<T_DICT> main;
        // The switch only changes how the main dictionary is stored; the overlay is combined with
        // either form in the same way.
        if (HasSwitch(GetCommandLine(), MTBase::kSwitchBtree)) {
            main = std::make_unique<T_DICT_TBL>(source, target, general, T_DICT_TBL::kOpenOrBase,
                                                CStrDyn());
        } else {
            main = std::make_unique<T_DICT_ISAM>(source, target, general);
        }
        // Both parts must have passed their error checks before the combination receives them,
        // since the unique_ptrs give them up there.
        if (main->HasError()) return false;
        auto combination = std::make_unique<T_DICT_COMBO>(main.release(), overlay.release());
        if (!AddMember(list, std::move(combination), general, kind)) return false;
        // Both names are registered so that the later file search does not attach the same files
        // again: for the prefix ES these are ESGEN and ESUSER.
        AddKnownDictionaryName(general);
        AddKnownDictionaryName(overlayPath);
        return true;
    }

    const CStrDyn base = WithoutExtension(path);
    const char first = path.GetExtension().GetCharAt(0);
    if (first == 'C' || first == 'c') {
        // Such a table is the overlay of an ISAM dictionary and is attached together with it
        // below. The search may meet the overlay before its main file, when its name is not yet
        // known, so the check is needed here as well.
        if (base.GetFileNamePart().ToUpper().EndsWith(CStrDyn("_USER"))) return false;
        auto table =
            std::make_unique<T_DICT_TBL>(source, target, base, T_DICT_TBL::kOpenOrBase, CStrDyn());
        if (!AddMember(list, std::move(table), base, kind)) return false;
        AddKnownDictionaryName(base);
        return true;
    }
    if (first == 'I' || first == 'i') {
        auto main = std::make_unique<T_DICT_ISAM>(source, target, base);
        if (main->HasError()) return false;
        const CStrDyn overlayPath = StrDynConcat(base, "_user");
        auto overlay = std::make_unique<T_DICT_TBL>(source, target, overlayPath,
                                                    T_DICT_TBL::kOpenIfPresent, CStrDyn());
        if (overlay->HasError()) return false;
        auto combination = std::make_unique<T_DICT_COMBO>(main.release(), overlay.release());
        if (!AddMember(list, std::move(combination), base, kind)) return false;
        AddKnownDictionaryName(base);
        AddKnownDictionaryName(overlayPath);
        return true;
    }
    return false;
}

// Attaches the files that match folder, prefix and domain. With the folder "data/" and the prefix
// "es", the domain "med" searches for "data/esmed.*" and an empty domain for "data/es*.*". The
// answer tells whether a file matched, not whether one was attached.
bool CPhysicalRule::AttachPairDictionaryFiles(const CStrDyn& prefix, T_DICT_LIST& list,
                                              const CStrDyn& folder, const CStrDyn& domain) {
    CStrDyn pattern = StrDynConcat(folder, prefix);
    pattern.Append(domain.GetLength() > 0 ? StrDynConcat(domain, ".*") : CStrDyn("*.*"));
    CStrDyn name;
    MTBase::MTFileFindFirst(pattern, name);
    const bool found = name.GetLength() > 0;
    // An empty name ends the search, both when nothing matched at first and after the last match.
    for (; name.GetLength() > 0; MTBase::MTFileFindNext(name)) {
        // Files that differ only in their extension share one known name, so once a dictionary is
        // attached its other files are passed over.
        if (IsKnownDictionaryName(name)) continue;
        // The result is not used: a file that cannot be attached does not stop the search.
        AttachPairDictionary(folder, StrDynConcat(folder, name), prefix, false, kFurtherDictionary,
                             list);
    }
    MTBase::MTFileFindClose();
    return found;
}

// Builds a list for each direction, the general dictionary first and the further files after it.
// The record is written only once both lists are filled; on an earlier return the unique_ptrs
// delete the lists and the record's lexicons stay as they were.
bool CPhysicalRule::LoadPairLexicons(CPairResources& record, const CStrDyn& folder) {
    const int32_t a = record.languageA;
    const int32_t b = record.languageB;
    auto listAB = std::make_unique<T_DICT_LIST>(a, b);
    auto listBA = std::make_unique<T_DICT_LIST>(b, a);
    if (listAB->HasError() || listBA->HasError()) return false;
    const CStrDyn prefixAB = Prefix(a, b);
    const CStrDyn prefixBA = Prefix(b, a);
    // Each direction is retried from the alternative folder only when it
    // failed, so no list gets a second general member.
    const std::pair<T_DICT_LIST*, CStrDyn> directions[] = {{listAB.get(), prefixAB},
                                                           {listBA.get(), prefixBA}};
    for (const auto& [list, prefix] : directions) {
        if (!AttachPairDictionary(folder, CStrDyn(), prefix, false, kGeneralDictionary, *list) &&
            !AttachPairDictionary(folder, CStrDyn(), prefix, true, kGeneralDictionary, *list)) {
            return false;
        }
    }
    // The general dictionary may have come from the alternative folder, yet the pair folder itself
    // must still hold at least one file for each prefix.
    if (!AttachPairDictionaryFiles(prefixAB, *listAB, folder, CStrDyn()) ||
        !AttachPairDictionaryFiles(prefixBA, *listBA, folder, CStrDyn())) {
        return false;
    }
    record.lexiconAB = MTBase::CLexicon(this, a, b, listAB.release());
    record.lexiconBA = MTBase::CLexicon(this, b, a, listBA.release());
    return !record.lexiconAB.IsUnusable() && !record.lexiconBA.IsUnusable();
}

// Takes Windows language ids and replaces a domain's dictionaries in both directions. The checks
// that can answer -1 come before the first change to the lists. Afterwards the answer is 0, even
// when no file matched the domain.
int32_t CPhysicalRule::LoadDomain(int32_t a, int32_t b, const CStrDyn& folder, int32_t& index,
                                  const CStrDyn& domain) {
    // Names left from earlier loading would make the search skip files that are not members of
    // these two lists.
    knownNames_.clear();
    if (!IsPlainName(domain)) return -1;
    const CStrDyn path = ResolveFolder(folder);
    if (path.GetLength() == 0) return -1;
    const int32_t found = FindPair(a, b);
    if (found < 0) return -1;
    CPairResources& record = *pairs_[static_cast<size_t>(found)];
    T_DICT_LIST* first = ListOf(record.lexiconAB);
    T_DICT_LIST* second = ListOf(record.lexiconBA);
    if (first == nullptr || second == nullptr) return -1;
    const int32_t codeA = MTBase::LangIdToLanguageCode(a);
    const int32_t codeB = MTBase::LangIdToLanguageCode(b);
    // The record may hold the pair the other way round from the one asked for. After the swap
    // `first` must run from a to b, because the prefixes and `index` below depend on it.
    if (first->GetSourceLanguage() != codeA) std::swap(first, second);
    if (first->GetSourceLanguage() != codeA || first->GetTargetLanguage() != codeB) return -1;
    const CStrDyn prefixAB = Prefix(codeA, codeB);
    const CStrDyn prefixBA = Prefix(codeB, codeA);
    const auto named = [&domain](const CStrDyn& prefix) {
        // An empty domain gives an empty name, with which RemoveMembers drops all but the general
        // dictionary; the search below then covers all files of the prefix.
        return domain.GetLength() == 0 ? CStrDyn() : StrDynConcat(prefix, domain);
    };
    // Removal has to come before AddMemberNames. In the other order the names of the old members
    // would count as known, and the search would skip the very files that are to replace them.
    RemoveMembers(*first, named(prefixAB));
    RemoveMembers(*second, named(prefixBA));
    // The members that stay are not attached a second time.
    AddMemberNames(*first, prefixAB);
    AddMemberNames(*second, prefixBA);
    AttachPairDictionaryFiles(prefixAB, *first, path, domain);
    AttachPairDictionaryFiles(prefixBA, *second, path, domain);
    // Taken from the a-to-b list alone; the count of the opposite list plays no part.
    index = first->GetMemberCount() - 1;
    // Called after both lists have changed, as in UnloadDomain, so the rebuild works on the new
    // members.
    RebuildPairOrders(a, b);
    return 0;
}

void CPhysicalRule::AddMemberNames(T_DICT_LIST& list, const CStrDyn& prefix) {
    // The general dictionary's overlay is named after the prefix and not after the member, so the
    // loop below would not cover it.
    AddKnownDictionaryName(StrDynConcat(prefix, "USER"));
    for (int32_t i = 0; i < list.GetMemberCount(); ++i) {
        const CStrDyn name = list.GetMemberName(i);
        AddKnownDictionaryName(name);
        // Registered for each member whether or not it has an overlay; a name without a file
        // simply never comes up in the search.
        AddKnownDictionaryName(StrDynConcat(name, "_USER"));
    }
}

// Gives the same member index to the lists of both directions. The answer is -1 only when the pair
// is not found; what RemoveMember reports is not looked at.
int32_t CPhysicalRule::UnloadDomain(int32_t a, int32_t b, int32_t member) {
    const int32_t found = FindPair(a, b);
    if (found < 0) return -1;
    CPairResources& record = *pairs_[static_cast<size_t>(found)];
    if (T_DICT_LIST* list = ListOf(record.lexiconAB)) list->RemoveMember(member);
    if (T_DICT_LIST* list = ListOf(record.lexiconBA)) list->RemoveMember(member);
    RebuildPairOrders(a, b);
    return 0;
}
