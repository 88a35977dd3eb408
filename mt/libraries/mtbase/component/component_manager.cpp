/*
 * Opens shared libraries that publish component classes, records them in four parallel lists and
 * answers class lookups by walking those lists in load order. Folder scans and list files both end
 * in LoadLibrary, which turns a name into candidate paths, opens the first file present and asks
 * its exported function for the class table. Factory, folder and file name queries share
 * FindLibraryOf, and CreateComponent builds on the factory found. The lists hold raw pointers, so
 * components must be released before UnloadAll closes the modules. CComponentManager only forwards
 * to a manager, with an empty result when it has none.
 */
#include "mt/libraries/mtbase/component/component_manager.h"

#include <string>
#include <string_view>

#include "mt/libraries/mtbase/filespace/file_name.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/strings/match_mode.h"
#include "mt/libraries/mtbase/strings/str.h"
#include "platform/shared_library.h"

namespace MTBase {
namespace {

using GetLibraryClassFunction = CComponentLibrary* (*)();

// The view borrows the string's characters, so it may be used only while `text` lives unchanged.
std::string_view View(const CStr& text) {
    return std::string_view(text.GetText(), static_cast<size_t>(text.GetLength()));
}

// "_Name@N" stands for the plain C name "Name".
std::string PlainExportName(const CStr& name) {
    std::string text(View(name));
    const size_t at = text.rfind('@');
    // For "_GetLibraryClass@0" the '@' is at 16, only digits follow it, and the 15 characters from
    // index 1 give "GetLibraryClass". Without the underscore, or with no digits after the '@', the
    // name is returned as it came.
    if (text.size() > 1 && text[0] == '_' && at != std::string::npos && at + 1 < text.size() &&
        text.find_first_not_of("0123456789", at + 1) == std::string::npos) {
        return text.substr(1, at - 1);
    }
    return text;
}

void TrimBlanks(CStr& line) {
    for (char blank : {' ', '\t'}) {
        line.TrimLeftChar(blank);
        line.TrimRightChar(blank);
    }
}

}  // namespace

// The component classes live beside the manager, so that every program
// using the manager carries what its component libraries need from it.
void CComponentInterface::CreateEmpty(CComponent& out) {
    out.SetRep(nullptr);
}

CComponentLibrary::~CComponentLibrary() = default;

void CComponentLibrary::SetManager(const CComponentManager& manager) {
    // Only the representation pointer is kept: the handle passed in may be temporary, but the
    // manager behind it must outlast its use here.
    m_manager = manager.GetRep();
}

void CComponentLibrary::Reserved() {}

CUniStr CComponentLibrary::GetName() const {
    return CUniStr();
}

int32_t CComponentLibrary::GetCount() const {
    return static_cast<int32_t>(m_entries.size());
}

CComponentInterface* CComponentLibrary::GetFactoryAt(int32_t index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_entries[index].factory;
}

CComponentInterface* CComponentLibrary::FindFactory(const CUniStr& className) const {
    for (const Entry& entry : m_entries) {
        if (entry.className.Equals(className)) return entry.factory;
    }
    return nullptr;
}

void CComponentLibrary::AddClass(const CUniStr& className, CComponentInterface* factory) {
    m_entries.push_back(Entry{className, factory});
}

CWin32ComponentManager::CWin32ComponentManager(CXFileSpaceRegistry* registry)
    : m_registry(registry) {}

// The modules stay loaded: their library objects and code may still be in
// use while the process ends.
CWin32ComponentManager::~CWin32ComponentManager() = default;

CXFileSpaceRegistry& CWin32ComponentManager::Registry() const {
    // The global registry is asked for at each use, not in the constructor, so building a manager
    // does not touch it.
    return m_registry != nullptr ? *m_registry : CXFileSpaceRegistry::Global();
}

CComponentLibrary* CWin32ComponentManager::FindListed(const CUniStr& name) const {
    // Compares names as they were given, not files: a bare name and the full path of the same file
    // do not match here. LoadLibrary catches that case later by comparing paths.
    const CStr lossy = name.ToCStrLossy();
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i].ToCStrLossy().Compare(lossy, kMTMatchNoCase) == kMTCompareEqual) {
            return m_libraries[i];
        }
    }
    return nullptr;
}

CComponentLibrary* CWin32ComponentManager::AddLibrary(const CUniStr& name,
                                                      CComponentLibrary* library) {
    if (CComponentLibrary* listed = FindListed(name)) return listed;
    m_names.push_back(name);
    m_paths.emplace_back(name.ToCStrLossy().GetText());
    // The null module keeps index i aligned across the four lists for a table that was listed
    // without opening a file.
    m_modules.push_back(nullptr);
    m_libraries.push_back(library);
    return library;
}

CComponentLibrary* CWin32ComponentManager::LoadLibrary(const CUniStr& name) {
    // Asked before any parsing or disk access, so a table listed through AddLibrary is found
    // although no such file may exist.
    if (CComponentLibrary* listed = FindListed(name)) return listed;

    const CStr narrow = name.ToCStr();
    CXFileName parsed;
    parsed.ConstructFromPath(narrow);
    if (!parsed.IsValid() || parsed.GetKind() != CXFileName::kKindDisk || parsed.HasWildcard()) {
        return nullptr;
    }
    std::vector<CStr> candidates;
    if (parsed.IsRooted()) {
        candidates.push_back(parsed.GetFullText());
    } else {
        for (const CStr& directory : Registry().GetRootDirectories(0)) {
            CXFileName folder;
            folder.ConstructFromPath(directory);
            if (!folder.IsValid() || !folder.IsRooted()) continue;
            // Each folder gets its own copy, because `parsed` must stay relative for the next one.
            CXFileName placed = parsed;
            placed.CombineWithDirectory(folder);
            candidates.push_back(placed.GetFullText());
        }
    }

    for (const CStr& candidate : candidates) {
        std::string fullPath;
        // Only a missing file moves the search on to the next folder. The first file present
        // decides the outcome: if it is refused or cannot be opened, the result is null and later
        // folders are not tried. The full path filled in here serves the warning, the comparison
        // below and the open.
        switch (platform::CheckLibraryFile(View(candidate), &fullPath)) {
            case platform::LibraryFileCheck::kMissing:
                continue;
            case platform::LibraryFileCheck::kUntrusted:
                MTLogWarningLineA(CStr::ConcatTextStr(
                    "Component library not loaded, others may change it: ", fullPath.c_str()));
                return nullptr;
            case platform::LibraryFileCheck::kTrusted:
                break;
        }
        for (size_t i = 0; i < m_paths.size(); ++i) {
            // The new name is not added to the list, so asking by it again repeats the disk lookup
            // and ends here once more.
            if (m_paths[i] == fullPath) return m_libraries[i];  // loaded under another name
        }
        void* module = platform::OpenSharedLibrary(fullPath);
        if (module == nullptr) return nullptr;
        auto getLibraryClass = reinterpret_cast<GetLibraryClassFunction>(
            platform::FindSharedLibrarySymbol(module, kComponentLibraryExport));
        CComponentLibrary* library = getLibraryClass != nullptr ? getLibraryClass() : nullptr;
        if (library == nullptr) {
            // Nothing has been listed yet, so closing the module is the only step to undo.
            platform::CloseSharedLibrary(module);
            return nullptr;
        }
        // The name is stored as the caller spelled it, and the folder and file name queries parse
        // that spelling, not `fullPath`. All four lists must grow together, as the same index is
        // used in each.
        m_names.push_back(name);
        m_paths.push_back(fullPath);
        m_modules.push_back(module);
        m_libraries.push_back(library);
        return library;
    }
    return nullptr;
}

void CWin32ComponentManager::UnloadAll() {
    // The library pointers go first, since the objects they point to may lie in the modules closed
    // next.
    m_libraries.clear();
    for (void* module : m_modules) platform::CloseSharedLibrary(module);
    m_modules.clear();
    m_names.clear();
    m_paths.clear();
}

int32_t CWin32ComponentManager::LoadListedLibraries(const CUniStr& listFile) {
    CXFile file;
    try {
        file = Registry().OpenMemoryMapped(0, listFile.ToCStr(), true, 0, 1);
    } catch (const CMTException&) {
        // Only a failure to open the list is turned into 0; an exception thrown while a listed
        // library loads reaches the caller.
        return 0;
    }
    int32_t loaded = 0;
    CStr line;
    for (bool more = true; more;) {
        // The line is used before `more` is tested again, so a last line without a line end still
        // counts.
        more = file.ReadLine(line);
        TrimBlanks(line);
        if (line.GetLength() > 0 && LoadLibrary(CUniStr(line)) != nullptr) ++loaded;
    }
    return loaded;
}

int32_t CWin32ComponentManager::LoadComponentsInDirectory(const CUniStr& extension,
                                                          const CUniStr& directory) {
    CStr pattern = directory.ToCStr();
    if (pattern.GetLength() > 0) {
        const char last = pattern.GetAt(pattern.GetLength() - 1);
        if (last != '/' && last != '\\') pattern.AppendChar('/');
    }
    pattern.Append("*.");
    pattern.Append(extension.ToCStr());

    std::vector<CStr> files;
    Registry().FindFiles(0, files, pattern, false, false, false);
    int32_t loaded = 0;
    for (const CStr& file : files) {
        if (file.EndsWith("mtbase.so", kMTMatchNoCase)) continue;
        // A library already listed also answers non-null, so a second scan of the same folder
        // returns the same count as the first.
        if (LoadLibrary(CUniStr(file)) != nullptr) ++loaded;
    }
    return loaded;
}

int32_t CWin32ComponentManager::FindLibraryOf(const CUniStr& className) const {
    for (size_t i = 0; i < m_libraries.size(); ++i) {
        // Matches the name given to AddClass, whereas HasExport and ListClassNames ask the factory
        // for its own name.
        if (m_libraries[i]->FindFactory(className) != nullptr) return static_cast<int32_t>(i);
    }
    return -1;
}

CComponentInterface* CWin32ComponentManager::FindFactory(const CUniStr& className) {
    const int32_t index = FindLibraryOf(className);
    return index == -1 ? nullptr : m_libraries[index]->FindFactory(className);
}

CXFileName CWin32ComponentManager::LibraryNameOf(const CUniStr& className) const {
    CXFileName name;
    const int32_t index = FindLibraryOf(className);
    // Narrowed lossily because AddLibrary accepts names that never passed the strict ToCStr of
    // LoadLibrary.
    if (index != -1) name.ConstructFromPath(m_names[index].ToCStrLossy());
    return name;
}

CUniStr CWin32ComponentManager::GetComponentDirectory(const CUniStr& className) {
    return CUniStr(LibraryNameOf(className).GetDirectoryText());
}

CUniStr CWin32ComponentManager::GetComponentFileName(const CUniStr& className) {
    return CUniStr(LibraryNameOf(className).GetFileName());
}

CComponent CWin32ComponentManager::CreateComponent(const CUniStr& className) {
    CComponent component;
    if (CComponentInterface* factory = FindFactory(className)) factory->CreateBody(component);
    return component;
}

CBodyHandle<MTRefArray<CUniStr>> CWin32ComponentManager::ListClassNames() {
    CBodyHandle<MTRefArray<CUniStr>> names(new MTRefArray<CUniStr>());
    for (CComponentLibrary* library : m_libraries) {
        for (int32_t i = 0; i < library->GetCount(); ++i) {
            // AddClass stores a null factory unchecked, so an entry without one is passed over. A
            // class offered by two libraries appears twice in the result.
            if (CComponentInterface* factory = library->GetFactoryAt(i)) {
                names->Add(factory->GetClassName());
            }
        }
    }
    return names;
}

bool CWin32ComponentManager::HasExport(const CUniStr& className, const CUniStr& exportName) {
    for (size_t i = 0; i < m_libraries.size(); ++i) {
        CComponentLibrary* library = m_libraries[i];
        for (int32_t j = 0; j < library->GetCount(); ++j) {
            CComponentInterface* factory = library->GetFactoryAt(j);
            if (factory != nullptr && factory->GetClassName().Equals(className)) {
                const std::string plain = PlainExportName(exportName.ToCStrLossy());
                // The first matching library settles the answer: if it lacks the symbol the result
                // is false, even when a later library offers the same class and exports it.
                return platform::FindSharedLibrarySymbol(m_modules[i], plain.c_str()) != nullptr;
            }
        }
    }
    return false;
}

CComponentManager& CComponentManager::Global() {
    // Built on the first call. The handle stores the manager's address, so the manager is declared
    // first and is destroyed last.
    static CWin32ComponentManager manager;
    static CComponentManager handle(&manager);
    return handle;
}

CComponentLibrary* CComponentManager::AddLibrary(const CUniStr& name,
                                                 CComponentLibrary* library) const {
    return m_rep != nullptr ? m_rep->AddLibrary(name, library) : nullptr;
}

int32_t CComponentManager::LoadComponentsInDirectory(const CUniStr& extension,
                                                     const CUniStr& directory) const {
    return m_rep != nullptr ? m_rep->LoadComponentsInDirectory(extension, directory) : 0;
}

CUniStr CComponentManager::GetComponentDirectory(const CUniStr& className) const {
    return m_rep != nullptr ? m_rep->GetComponentDirectory(className) : CUniStr();
}

void CComponentManager::CreateComponent(CComponent& out, const CUniStr& className) const {
    // Emptied up front, so `out` does not keep its old body when there is no manager or when
    // creating the new one throws.
    out.SetRep(nullptr);
    if (m_rep != nullptr) out = m_rep->CreateComponent(className);
}

}  // namespace MTBase
