/*
 * Parses headline settings text into per-language maps and keeps one process-wide snapshot of the
 * result behind a mutex. Loading reads the file from root folder 0, splits each line into fields
 * and applies it, with the current language carried from line to line. Callers receive a shared
 * pointer to const settings, so a snapshot in use outlives an unload.
 */
#include "mt/engine/pipeline/headlines/headline_config.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "platform/disk_path.h"
#include "platform/fd_io.h"

namespace {

constexpr char kConfigName[] = "headlines.cfg";

struct LanguageName {
    const char* name;
    int32_t code;
};
constexpr LanguageName kLanguages[] = {{"English", 1000}, {"Spanish", 1001}, {"German", 1002},
                                       {"French", 1003},  {"Italian", 1004}, {"Portuguese", 1005}};

// The returned views point into the line's own storage, so the text must outlive them. A line of
// blanks gives an empty vector.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t pos = line.find_first_not_of(kBlanks);
    while (pos != std::string_view::npos) {
        const size_t end = line.find_first_of(kBlanks, pos);
        fields.push_back(line.substr(pos, end == std::string_view::npos ? end : end - pos));
        pos = end == std::string_view::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return fields;
}

// Needs at least one field, since fields[0] is read unchecked; ParseHeadlineConfig skips lines
// without fields.
void ApplyLine(const std::vector<std::string_view>& fields, int32_t& current,
               CHeadlineSettings& settings) {
    const std::string_view command = fields[0];
    if (command == "Language") {
        if (fields.size() != 3) return;
        for (const LanguageName& language : kLanguages) {
            if (fields[2] != language.name) continue;
            current = language.code;
            // Testing one map is enough: both entries are created together here, and the commands
            // below need a current language, which has them already. A repeated Language line
            // therefore keeps earlier flags.
            if (settings.analyse.count(current) == 0) {
                settings.analyse[current] = true;
                settings.generate[current] = true;
            }
        }
        return;
    }
    // Still -1 until a known language has been named.
    if (current < 0) return;
    if (command == "AnalyzeHeadlines" || command == "GenerateHeadlines") {
        if (fields.size() < 3) return;
        auto& flags = command == "AnalyzeHeadlines" ? settings.analyse : settings.generate;
        flags[current] = fields[2] == "yes";
    } else if (command == "Stopwords") {
        // Index 2 skips the command and the field after it. Repeated lines add to the same set, so
        // they accumulate.
        CollectTokens(fields, 2, settings.stopWords[current]);
    }
}

struct LoadedSettings {
    std::mutex lock;
    std::shared_ptr<const CHeadlineSettings> settings;
};

// The function-local static is constructed on first use, and the language makes that
// initialisation thread-safe.
LoadedSettings& Loaded() {
    static LoadedSettings loaded;
    return loaded;
}

// The file's bytes; false when it cannot be read.
bool ReadConfigFile(std::string& text) {
    const auto roots = MTBase::CXFileSpaceRegistry::Global().GetRootDirectories(0);
    if (roots.empty()) return false;
    std::string path(roots.front().GetText());
    if (path.empty()) return false;
    if (path.back() != '/') path += '/';
    path += kConfigName;
    const int fd = platform::OpenDiskFile(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The result is held in a variable so that the descriptor is closed after a failed read too.
    const bool read = platform::ReadAll(fd, &text);
    ::close(fd);
    return read;
}

}  // namespace

bool CHeadlineSettings::Analyses(int32_t language) const {
    const auto found = analyse.find(language);
    return found != analyse.end() && found->second;
}

bool CHeadlineSettings::Generates(int32_t language) const {
    const auto found = generate.find(language);
    return found != generate.end() && found->second;
}

const std::set<std::string>& CHeadlineSettings::StopWords(int32_t language) const {
    // Static, so that the returned reference stays valid after the call; a found set is instead
    // tied to the lifetime of this settings object.
    static const std::set<std::string> kNone;
    const auto found = stopWords.find(language);
    return found != stopWords.end() ? found->second : kNone;
}

void CollectTokens(const std::vector<std::string_view>& fields, size_t from,
                   std::set<std::string>& list) {
    for (size_t i = from; i < fields.size(); ++i) list.emplace(fields[i]);
}

void ParseHeadlineConfig(std::string_view text, CHeadlineSettings& settings) {
    int32_t current = -1;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a newline is still processed: the line takes the whole rest and the
        // text becomes empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.empty() || fields[0].starts_with("//")) continue;
        ApplyLine(fields, current, settings);
    }
}

bool LoadHeadlineConfig() {
    LoadedSettings& loaded = Loaded();
    // Held while the file is read, so concurrent first callers wait and then find the settings
    // already there.
    std::lock_guard<std::mutex> guard(loaded.lock);
    if (loaded.settings != nullptr) return true;
    std::string text;
    if (!ReadConfigFile(text)) return false;
    auto settings = std::make_shared<CHeadlineSettings>();
    ParseHeadlineConfig(text, *settings);
    // Published only after parsing is complete; a failed read stores nothing, so the next call
    // tries again.
    loaded.settings = std::move(settings);
    return true;
}

std::shared_ptr<const CHeadlineSettings> GetHeadlineSettings() {
    // The result can be ignored, as a failed load leaves the pointer null. The call must stay
    // ahead of the guard below, because it locks the same non-recursive mutex.
    LoadHeadlineConfig();
    LoadedSettings& loaded = Loaded();
    std::lock_guard<std::mutex> guard(loaded.lock);
    return loaded.settings;
}

void UnloadHeadlineConfig() {
    LoadedSettings& loaded = Loaded();
    std::lock_guard<std::mutex> guard(loaded.lock);
    loaded.settings.reset();
}
