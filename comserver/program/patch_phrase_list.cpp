/*
 * Keeps phrases and translations as two parallel vectors, filled from a UTF-16 text file on first
 * need and written back whole on a change. Set and Remove go through LoadForChange, edit both
 * vectors at the same index and then call Save, which formats the list and replaces the file. The
 * vectors must stay equal in length, since Format and the edits pair them by index. A failed read
 * leaves the list unloaded, so changes throw instead of overwriting the file.
 */
#include "comserver/program/patch_phrase_list.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/program/entry_fields.h"
#include "platform/disk_path.h"
#include "platform/fd_io.h"

namespace comserver {

namespace {

// Writes `text` as UTF-16LE units to a temporary file beside `path` and
// renames it over `path`.
void ReplaceFile(const std::string& path, std::u16string_view text) {
    const std::string target = platform::ResolveDiskPath(path);
    // Beside the target, so both are on one file system and rename can swap them in one step;
    // O_TRUNC below reuses a temporary left by a crash.
    const std::string temporary = target + ".tmp";
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) throw SystemErrorException("CFile::Open", errno);
    const std::string bytes = Utf16LeBytes(text);
    // fsync comes before the rename, so that the new name does not reach the disk ahead of the
    // data it stands for.
    bool written = platform::WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // Saved here because close and unlink may change errno; a close error counts just when the
    // write itself went well.
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        throw SystemErrorException("CFile::Write", error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        throw SystemErrorException("CFile::Rename", error);
    }
}

}  // namespace

std::string Utf16LeBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

PatchPhraseList::PatchPhraseList(std::string path) : m_path(std::move(path)) {}

void PatchPhraseList::Load() {
    if (m_loaded) return;
    m_phrases.clear();
    m_translations.clear();
    try {
        Parse(ReadTextFile(m_path), &m_phrases, &m_translations);
        m_readError = 0;
    } catch (const SystemErrorException& e) {
        // ENOENT goes on to count as loaded with an empty list, so the first Set can create the
        // file; code 0 becomes EIO, which keeps ReadError nonzero after a failed read.
        if (e.ErrorCode() != ENOENT) {
            m_readError = e.ErrorCode() != 0 ? e.ErrorCode() : EIO;
            return;
        }
        m_readError = 0;
    } catch (...) {
        // Parse may have stopped between its two appends, leaving one vector longer than the
        // other.
        m_phrases.clear();
        m_translations.clear();
        m_readError = EIO;
        return;
    }
    m_loaded = true;
    m_changed = false;
}

void PatchPhraseList::LoadForChange() {
    Load();
    if (!m_loaded) throw SystemErrorException("CFile::Read", m_readError);
}

void PatchPhraseList::Set(std::u16string_view phrase, std::u16string_view translation) {
    CheckEntryValue(phrase);
    CheckEntryValue(translation);
    LoadForChange();
    const auto found = std::find(m_phrases.begin(), m_phrases.end(), phrase);
    if (found != m_phrases.end()) {
        m_translations[found - m_phrases.begin()] = translation;
    } else {
        m_phrases.emplace_back(phrase);
        m_translations.emplace_back(translation);
    }
    Save();
    m_changed = true;
}

void PatchPhraseList::Remove(std::u16string_view phrase) {
    LoadForChange();
    const auto found = std::find(m_phrases.begin(), m_phrases.end(), phrase);
    if (found != m_phrases.end()) {
        // Translations go first: the index is computed from `found`, which erasing from m_phrases
        // invalidates.
        m_translations.erase(m_translations.begin() + (found - m_phrases.begin()));
        m_phrases.erase(found);
        Save();
    }
    m_changed = true;
}

void PatchPhraseList::Save() {
    ReplaceFile(m_path, Format(m_phrases, m_translations));
}

void PatchPhraseList::Parse(std::u16string_view text, std::vector<std::u16string>* phrases,
                            std::vector<std::u16string>* translations) {
    text = text.substr(0, text.find(u'\0'));
    while (!text.empty()) {
        const size_t end = std::min(text.find(u'\n'), text.size());
        const std::u16string_view line = text.substr(0, end);
        // Without a final LF, `end` equals the size, and the min keeps the cut inside the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t tab = line.find(u'\t');
        // A line skipped here is not in the list, so the next Save drops it from the file.
        if (tab == std::u16string_view::npos) continue;
        phrases->emplace_back(line.substr(0, tab));
        translations->emplace_back(line.substr(tab + 1));
    }
}

std::u16string PatchPhraseList::Format(const std::vector<std::u16string>& phrases,
                                       const std::vector<std::u16string>& translations) {
    std::u16string text;
    // A first phrase that begins with the byte-order mark gets one more in
    // front, which reading skips.
    if (!phrases.empty() && !phrases[0].empty() && phrases[0][0] == u'\uFEFF') {
        text.push_back(u'\uFEFF');
    }
    for (size_t i = 0; i < phrases.size(); ++i) {
        text.append(phrases[i]).append(1, u'\t').append(translations[i]).append(1, u'\n');
    }
    return text;
}

}  // namespace comserver
