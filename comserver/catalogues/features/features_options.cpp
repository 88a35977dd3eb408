/*
 * Fills a FeatureSet with what depends on the language direction: the option groups and the
 * dictionaries found on disk. Option groups combine a fixed table with the label column of the
 * thread's message language, so the caller sets that language first. Dictionary lists start from
 * the direction's folder; a refused language code gives no folder and thus no entries. Folder
 * values sent by the client go through CheckSubfolder before a folder is read, and the names found
 * there are then filtered and turned into entries.
 */
#include "comserver/catalogues/features/features_options.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "comserver/catalogues/features/features_elements.h"
#include "comserver/catalogues/features/features_labels.h"
#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/files/install_folders.h"
#include "comserver/common/options/option_text_constants.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

constexpr std::string_view kTechnicalDictionaryExtension = ".idd";
// Files whose names begin with this are kept out of the user-dictionary list.
constexpr std::string_view kSystemDictionaryPrefix = "_sys_";
// One space selects the user-dictionary folder itself. An empty value does not: CheckSubfolder
// refuses it as an empty part.
constexpr std::string_view kRootFolderValue = " ";

// The column follows the calling thread's message language, so the same call gives "Eingabe" or
// "Entrée" depending on the language in force. The result is UTF-8.
std::string Label(const char* const (&texts)[kNameColumnCount]) {
    return texts[static_cast<int>(NameColumnOf(GetMessageLanguage()))];
}

FeatureGroup MakeGroup(const FeatureLabelRow& labels) {
    FeatureGroup group;
    group.name = labels.name;
    group.uiName = NarrowToWideAcp(Label(labels.texts));
    group.sourceLanguage = true;
    return group;
}

// Values keep the table's order. The default is passed by name only, so the table must also list
// it among its values.
void AddChoiceOption(FeatureGroup& group, const FeatureOptionTable& table) {
    FeatureOption option(table.option.name, Label(table.option.texts), kType_Combo,
                         table.defaultValue);
    for (const FeatureLabelRow& value : table.values) {
        option.values.push_back({std::u16string(value.name), NarrowToWideAcp(Label(value.texts))});
    }
    group.options.push_back(std::move(option));
}

// The folder that `folderOf` gives for the options' direction; none when a
// code is refused.
using DirectionFolder = std::string (*)(std::string_view, std::string_view, const std::string&);
std::optional<std::string> FolderOfDirection(DirectionFolder folderOf,
                                             const TranslationOptions& options,
                                             const std::string& base) {
    try {
        return folderOf(WideToNarrowAcp(options.SourceLanguage()),
                        WideToNarrowAcp(options.TargetLanguage()), base);
    } catch (const StringException&) {
        // Only a StringException counts as a refused code; other exceptions, such as
        // std::bad_alloc, pass through to the caller.
        return std::nullopt;
    }
}

// The real path of `path`; none when it cannot be resolved.
std::optional<std::string> RealPath(const std::string& path) {
    // With a null buffer realpath allocates the result with malloc, hence std::free as the
    // deleter.
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

// Where a folder value leads below the user-dictionary folder.
enum class Subfolder { kInside, kMissing, kRefused };

// kInside when `subfolder` is a relative path of plain names ("/" or "\\"
// between them) to a folder that stays inside `folder` once links are
// resolved, with the "/" form of the path inside `folder` in *path;
// kMissing when such a path names nothing; kRefused otherwise. Without a
// link among its parts a path of plain names cannot leave the folder, so
// only a path through a link is resolved.
Subfolder CheckSubfolder(const std::string& folder, const std::string& subfolder,
                         std::string* path) {
    std::string inside = folder;
    bool throughLink = false;
    bool missing = false;
    size_t start = 0;
    // "<=" gives one more round after a trailing separator. "Work/" has size 5: the first part is
    // "Work", then start is 5 and the part is empty, so the value is refused. An empty value is
    // refused in the same way.
    while (start <= subfolder.size()) {
        size_t end = subfolder.find_first_of("/\\", start);
        if (end == std::string::npos) end = subfolder.size();
        const std::string_view part(subfolder.data() + start, end - start);
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of("*?") != std::string_view::npos) {
            return Subfolder::kRefused;
        }
        inside.append(part);
        struct stat info;
        // After the first missing part the disk is no longer asked, but the loop goes on checking
        // names: "Work/../.." is refused even when "Work" does not exist. lstat looks at the link
        // itself where stat would follow it, so a link is noticed even if its target is gone.
        if (!missing && ::lstat(inside.c_str(), &info) != 0) missing = true;
        if (!missing) throughLink |= S_ISLNK(info.st_mode);
        inside.push_back('/');
        start = end + 1;
    }
    if (missing) return Subfolder::kMissing;
    if (throughLink) {
        const std::optional<std::string> root = RealPath(folder);
        const std::optional<std::string> target = RealPath(inside);
        // The added "/" keeps a sibling such as "User Dictionaries2" from matching as a prefix. It
        // also refuses a link that leads back to the root folder itself. A link whose target
        // cannot be resolved is refused too.
        if (!root || !target || !target->starts_with(*root + "/")) return Subfolder::kRefused;
    }
    *path = std::move(inside);
    return Subfolder::kInside;
}

// Appends the dictionaries of one listed folder to `entries`.
void AppendFolderEntries(const std::string& folder, const std::string& subfolder,
                         const std::string& pattern, std::vector<std::u16string>& entries) {
    std::vector<std::string> names;
    FindFiles(folder, pattern, &names, false);
    for (std::string& name : names) {
        if (name.starts_with(kSystemDictionaryPrefix) ||
            name.find_first_of("<>") != std::string::npos) {
            continue;
        }
        // Cuts at the last dot only, so "A.b.enes" becomes "A.b".
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.resize(dot);
        // The prefix is the folder value as the client sent it, joined with a backslash: "A" in
        // "Work" becomes "Work\A", and in "Work/Sub" it becomes "Work/Sub\A".
        if (!subfolder.empty()) name.insert(0, subfolder + "\\");
        std::u16string entry = NarrowToWideAcp(name);
        // XML cannot hold the name.
        if (XmlHasControlCharacter(entry)) continue;
        entries.push_back(std::move(entry));
    }
}

}  // namespace

// A check box has no value list; its default, on, is written as "1".
void AddInputGroup(FeatureSet& features) {
    FeatureGroup group = MakeGroup(InputGroupLabels());
    const FeatureLabelRow& option = EMailPrefixesOptionLabels();
    group.options.emplace_back(option.name, Label(option.texts), kType_CheckBox, kOptionValue_True);
    features.groups.push_back(std::move(group));
}

// Codes are compared exactly. For English the target only chooses between the two formality
// tables, and for Italian, Spanish and Portuguese it plays no part; French and German need a
// listed target. English into German gets gender and the four forms of address, French into
// Spanish only the audience.
void AddOutputGroup(FeatureSet& features, std::u16string_view source, std::u16string_view target) {
    FeatureGroup group = MakeGroup(OutputGroupLabels());
    if (source == u"en") {
        AddAuthorGenderOption(group);
        if (target == u"pt") {
            AddGenderedFormalityOption(group);
        } else {
            AddFormalityOption(group);
        }
    } else if (source == u"it" || source == u"es" || source == u"pt") {
        AddAudienceOption(group);
    } else if (source == u"fr" && target == u"de") {
        AddFormalityOption(group);
    } else if (source == u"fr" && (target == u"it" || target == u"es")) {
        AddAudienceOption(group);
    } else if (source == u"de" && target == u"fr") {
        AddAuthorGenderOption(group);
        AddFormalityOption(group);
    } else {
        // Leaves without adding the group, so a direction with no output options has no empty
        // "Output" in the document.
        return;
    }
    features.groups.push_back(std::move(group));
}

void AddAuthorGenderOption(FeatureGroup& group) {
    AddChoiceOption(group, AuthorGenderOptionTable());
}

void AddFormalityOption(FeatureGroup& group) {
    AddChoiceOption(group, FormalityOptionTable());
}

void AddGenderedFormalityOption(FeatureGroup& group) {
    AddChoiceOption(group, GenderedFormalityOptionTable());
}

void AddAudienceOption(FeatureGroup& group) {
    AddChoiceOption(group, AudienceOptionTable());
}

// The map sorts by key, and this order becomes the order of the technical dictionaries in the
// reply.
std::map<std::string, std::string> BuildTechnicalDictionaryNames() {
    std::map<std::string, std::string> names;
    for (const TechnicalDomainRow& row : TechnicalDomainRows()) {
        names.emplace(row.key, Label(row.texts));
    }
    return names;
}

std::string TechnicalDictionaryAbbreviation(std::string_view key) {
    for (const TechnicalDomainRow& row : TechnicalDomainRows()) {
        if (key == row.key) return row.abbreviation;
    }
    // An unknown key gives an empty abbreviation, so callers should pass keys from
    // TechnicalDomainRows, as AddTechnicalDictionaries does.
    return {};
}

bool TechnicalDictionaryExists(const TranslationOptions& options, std::string_view key,
                               const std::string& base) {
    const std::string source = WideToNarrowAcp(options.SourceLanguage());
    const std::string target = WideToNarrowAcp(options.TargetLanguage());
    // Both codes are needed for the two letters of the file name, so an empty one ends the search
    // before a path is built.
    if (source.empty() || target.empty()) return false;
    const std::optional<std::string> folder =
        FolderOfDirection(&GetLanguagePairFolder, options, base);
    if (!folder) return false;
    // The file name is appended directly, so the folder must end in a separator. English into
    // Spanish with "business" gives "enes/" + "E" + "S" + "bus" + ".idd", that is "enes/ESbus.idd"
    // below the base.
    std::string path = *folder;
    path.push_back(LanguageCodeToLetter(source));
    path.push_back(LanguageCodeToLetter(target));
    path.append(TechnicalDictionaryAbbreviation(key)).append(kTechnicalDictionaryExtension);
    return FileExists(path);
}

void AddTechnicalDictionaries(FeatureSet& features, const TranslationOptions& options,
                              const std::string& base) {
    for (const auto& [key, label] : BuildTechnicalDictionaryNames()) {
        if (TechnicalDictionaryExists(options, key, base)) {
            features.technicalDictionaries.push_back(
                {NarrowToWideAcp(key), NarrowToWideAcp(label)});
        }
    }
}

namespace {

// The listing of ListUserDictionaries. Every folder value is checked before
// any folder is read; with `strict`, a refused value makes it false and
// reads nothing.
bool ListFolders(const TranslationOptions& options, const std::string& base, bool strict,
                 std::vector<std::u16string>* entries) {
    const std::optional<std::string> folder =
        FolderOfDirection(&GetUserDictionariesFolder, options, base);
    // A refused language code counts as an empty listing, even with `strict`, which concerns the
    // folder values only.
    if (!folder) return true;
    std::vector<std::pair<std::string, std::string>> listed;  // folder, name prefix
    for (const std::u16string& name : options.GetList(kOption_UDFoldersPrefix)) {
        std::string subfolder = WideToNarrowAcp(options.GetValue(name, {}));
        std::string path = *folder;
        if (subfolder == kRootFolderValue) {
            subfolder.clear();
        } else {
            const Subfolder where = CheckSubfolder(*folder, subfolder, &path);
            // Without `strict` a refused value is skipped and the others still count. A missing
            // folder is skipped in both modes and is never a reason to return false.
            if (where == Subfolder::kRefused && strict) return false;
            if (where != Subfolder::kInside) continue;
        }
        listed.emplace_back(std::move(path), std::move(subfolder));
    }
    // For English into Spanish the pattern is "*.enes", so dictionaries of other directions in the
    // same folder are not listed.
    const std::string pattern = "*" + GetPairFileExtension(options);
    // Entries follow the order of the folder values, and a folder named by two values is listed
    // twice.
    for (const auto& [path, subfolder] : listed) {
        AppendFolderEntries(path, subfolder, pattern, *entries);
    }
    return true;
}

}  // namespace

std::vector<std::u16string> ListUserDictionaries(const TranslationOptions& options,
                                                 const std::string& base) {
    std::vector<std::u16string> entries;
    // The result can be ignored: without `strict` ListFolders returns true on every path.
    ListFolders(options, base, false, &entries);
    return entries;
}

bool ListUserDictionariesChecked(const TranslationOptions& options, const std::string& base,
                                 std::vector<std::u16string>* entries) {
    // Cleared first, so the caller finds an empty list, not old entries, when a folder value is
    // refused.
    entries->clear();
    return ListFolders(options, base, true, entries);
}

void AddUserDictionaries(FeatureSet& features, const TranslationOptions& options,
                         const std::string& base) {
    // Uses the lenient listing, so one bad folder value does not cost the reply its other
    // dictionaries.
    std::vector<std::u16string> entries = ListUserDictionaries(options, base);
    features.userDictionaries.insert(features.userDictionaries.end(),
                                     std::make_move_iterator(entries.begin()),
                                     std::make_move_iterator(entries.end()));
}

}  // namespace comserver
