/*
 * Writes, removes and marks this server's entries in the machine hive. RegisterServer and
 * UnregisterServer work from the same constants and engine table, so what one writes the other can
 * find again. ConfigureEngines instead walks the entries that exist, so it can mark directions
 * only once registration has made them. The bodies run inside Reporting, and a failed write
 * becomes an exception, so the first failure ends the remaining steps and decides the exit code.
 */
#include "comserver/program/registration.h"

#include <ostream>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/files/install_folders.h"
#include "comserver/common/settings/registry.h"
#include "comserver/program/translation_engine.h"

namespace comserver {

namespace {

// Names the AppID key and is the class key's "AppID" value; the class itself goes by
// CLSID_TranslationEngine, a different identifier.
constexpr const char* kAppId = "{7A3F0C21-51E2-4B8D-A46C-1F33905BC213}";
constexpr const char* kVersionIndependentProgId = "TQHarlanTranslationEngine.TranslationEngine";
constexpr const char* kClassName = "Verbatrix Class";
constexpr const char* kProgramName = "verbatrix";
// The component categories "safe for scripting" and "safe for
// initialization".
constexpr const char* kCategories[] = {"{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
                                       "{7DD95802-9882-11CF-9FA9-00AA006C42C4}"};

struct EngineEntry {
    const char* name;
    const char* source;
    const char* target;
};
// Each name is the entry's subkey. UnregisterServer deletes by these names, so an entry renamed or
// taken out here stays behind when an earlier registration is removed.
constexpr EngineEntry kEngineEntries[] = {
    {"Orvane En to Fr Translation Engine 1.1", "en", "fr"},
    {"Orvane Fr to En Translation Engine 1.1", "fr", "en"},
    {"Orvane En to De Translation Engine 1.1", "en", "de"},
    {"Orvane De to En Translation Engine 1.1", "de", "en"},
    {"Orvane En to It Translation Engine 1.1", "en", "it"},
    {"Orvane It to En Translation Engine 1.1", "it", "en"},
    {"Orvane En to Pt Translation Engine 1.1", "en", "pt"},
    {"Orvane Pt to En Translation Engine 1.1", "pt", "en"},
    {"Orvane En to Es Translation Engine 1.1", "en", "es"},
    {"Orvane Es to En Translation Engine 1.1", "es", "en"},
};

std::string ClassKey() {
    return std::string(kClassesKey) + "\\CLSID\\" +
           platform::com::IidToString(CLSID_TranslationEngine);
}

std::string Classes(const std::string& below) {
    return std::string(kClassesKey) + "\\" + below;
}

void WriteDefault(const std::string& path, const std::string& value) {
    Registry key(HKEY_LOCAL_MACHINE, path);
    if (key.WriteString("", value) != 0) throw RegistryKeyMissing(path);
}

void WriteValue(Registry& key, const char* name, const std::string& value) {
    if (key.WriteString(name, value) != 0) throw RegistryKeyMissing(key.GetKeyPath());
}

// Runs `work`; a store that cannot be written gives a message and 1.
template <typename Work>
int Reporting(std::ostream& err, Work&& work) {
    // Only TessaroException is turned into an exit code; other exceptions pass on to the caller.
    // Keys written before the failure stay.
    try {
        work();
        return 0;
    } catch (const TessaroException& e) {
        err << "verbatrix: cannot change the machine settings: " << e.GetMessage() << "\n";
        return 1;
    }
}

// `folder` must end with a separator, since the file name is appended directly: "/opt/x/" with 'F'
// and 'E' gives "/opt/x/FE.lex". A zero letter gives an empty path, which the caller must test
// before looking for the file.
std::string LexiconPath(const std::string& folder, char first, char second) {
    if (first == '\0' || second == '\0') return std::string();
    return folder + first + second + ".lex";
}

}  // namespace

int RegisterServer(const std::string& programPath, std::ostream& err) {
    return Reporting(err, [&] {
        WriteDefault(Classes("AppID\\") + kAppId, kProgIdPrefix);
        {
            Registry program(HKEY_LOCAL_MACHINE, Classes("AppID\\") + kProgramName);
            WriteValue(program, "AppID", kAppId);
        }
        for (const char* progId : {kProgId, kVersionIndependentProgId}) {
            WriteDefault(Classes(progId), kClassName);
            WriteDefault(Classes(progId) + "\\CLSID",
                         platform::com::IidToString(CLSID_TranslationEngine));
        }
        {
            Registry classes(HKEY_LOCAL_MACHINE, Classes("CLSID"));
            // The old class key goes before ClassKey() is opened and filled; deleting it later
            // would take the new values with it.
            classes.DeleteKey(platform::com::IidToString(CLSID_TranslationEngine));
        }
        {
            Registry classKey(HKEY_LOCAL_MACHINE, ClassKey());
            WriteValue(classKey, "", kClassName);
            WriteValue(classKey, "AppID", kAppId);
        }
        WriteDefault(ClassKey() + "\\ProgID", kProgId);
        WriteDefault(ClassKey() + "\\VersionIndependentProgID", kVersionIndependentProgId);
        // The quotes keep a path with spaces together as one program name.
        WriteDefault(ClassKey() + "\\LocalServer32", "\"" + programPath + "\"");
        for (const char* category : kCategories) {
            // The key's existence alone marks the category, so no value is written.
            CreateRegistryKeyPath(HKEY_LOCAL_MACHINE,
                                  ClassKey() + "\\Implemented Categories\\" + category);
        }
        Registry engines(HKEY_LOCAL_MACHINE, kEnginesKey);
        for (const EngineEntry& entry : kEngineEntries) {
            // Deleting first drops values that this loop does not write; the SubKey then makes the
            // entry anew.
            engines.DeleteKey(entry.name);
            SubKey key(engines, entry.name);
            WriteValue(key, "ProgID", kProgId);
            WriteValue(key, "SourceLanguage", entry.source);
            WriteValue(key, "TranslationLanguage", entry.target);
            WriteValue(key, "Version", "1.0.0.2");
        }
    });
}

int UnregisterServer(std::ostream& err) {
    return Reporting(err, [&] {
        Registry classes(HKEY_LOCAL_MACHINE, kClassesKey);
        classes.DeleteKey(std::string("AppID\\") + kAppId);
        classes.DeleteKey(std::string("AppID\\") + kProgramName);
        classes.DeleteKey(kProgId);
        classes.DeleteKey(kVersionIndependentProgId);
        // Subkeys such as LocalServer32 go along with the class key, while "CLSID" itself stays
        // for other classes.
        classes.DeleteKey("CLSID\\" + platform::com::IidToString(CLSID_TranslationEngine));
        Registry engines(HKEY_LOCAL_MACHINE, kEnginesKey);
        for (const EngineEntry& entry : kEngineEntries) engines.DeleteKey(entry.name);
    });
}

int ConfigureEngines(const std::string& folder, std::ostream& err) {
    return Reporting(err, [&] {
        Registry engines(HKEY_LOCAL_MACHINE, kEnginesKey);
        for (const std::string& name : engines.EnumSubKeys()) {
            SubKey entry(engines, name);
            // A search from position 0 can match only at the start, so this tests the prefix. An
            // entry without "ProgID" reads as empty and is skipped too.
            if (entry.GetString("ProgID", "").rfind(kProgIdPrefix, 0) != 0) continue;
            const std::string source = entry.GetString("SourceLanguage", "");
            const std::string target = entry.GetString("TranslationLanguage", "");
            const char s = LanguageCodeToLetter(source);
            const char t = LanguageCodeToLetter(target);
            const std::string forward = LexiconPath(folder, s, t);
            const std::string reverse = LexiconPath(folder, t, s);
            // One file serves both directions: "FE.lex" marks en to fr and fr to en alike.
            const bool present = (!forward.empty() && FileExists(forward)) ||
                                 (!reverse.empty() && FileExists(reverse));
            // Written in both cases, so a later run corrects the mark after lexicon files were
            // added or removed.
            if (entry.WriteDword("Suppress", present ? 0 : 1) != 0) {
                throw RegistryKeyMissing(entry.GetKeyPath());
            }
            if (present) {
                try {
                    RequireDirectoryPath(GetUserDictionaryPairFolder(source, target, folder));
                    RequireDirectoryPath(GetUserDictionaryPairFolder(target, source, folder));
                } catch (const StringException&) {
                    // A code that cannot name a folder: nothing to make.
                }
            }
        }
    });
}

}  // namespace comserver
