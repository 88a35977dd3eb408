// One user dictionary's patch phrases: source phrases and the texts that
// stand for them in a translation, kept in the dictionary's patch-phrase
// file "<safe name>_PP.txt" in the pair's user-dictionaries folder.
//
// File format: UTF-16 little-endian units, written without a byte-order
// mark; a leading FF FE is skipped when read, and the text ends at its
// first U+0000. One line per phrase, in list order:
//
//   phrase TAB translation LF
//
// No CR is written, and nothing is escaped: a phrase holds no TAB, CR, LF
// or NUL, nor does a translation. Reading cuts the text at each LF (the
// text after the last LF is a last line), skips a line without TAB, takes
// the text before the first TAB as the phrase and the rest as the
// translation (a second TAB or a CR stays part of it). Phrases may repeat;
// Set and Remove act on the first.
//
// The list is read once, at its first use; from then on the list in memory
// is the master copy and every change rewrites the whole file: a temporary
// file beside it is written and renamed over it, so a crash leaves the old
// file or the new one whole.
//
// Used only under the engine lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comserver {

class PatchPhraseList {
  public:
    // A list for the file at `path`, not yet read, marked changed.
    explicit PatchPhraseList(std::string path);

    // Reads the file unless read before. A missing file is an empty list;
    // a file that exists but cannot be read leaves the list empty and
    // unread (ReadError tells why), so that it is tried again and never
    // overwritten. Reading clears the changed mark. Never throws.
    void Load();

    // Gives `phrase` the translation (its first occurrence), or appends the
    // pair; saves; marks the list changed. Throws StringException when
    // either text holds TAB, CR, LF or NUL, and SystemErrorException when
    // the file could not be read ("CFile::Read") or written; then the file
    // is as it was.
    void Set(std::u16string_view phrase, std::u16string_view translation);

    // Removes the first occurrence of `phrase` and saves; marks the list
    // changed even when the phrase was absent (nothing is written then).
    // Throws SystemErrorException as Set does.
    void Remove(std::u16string_view phrase);

    // Writes the whole list (temporary file, then rename). Throws
    // SystemErrorException ("CFile::Open", "CFile::Write", "CFile::Rename").
    void Save();

    const std::string& GetFileName() const { return m_path; }
    bool Loaded() const { return m_loaded; }
    bool Changed() const { return m_changed; }
    // The errno of the last failed read; 0 when none failed.
    int ReadError() const { return m_readError; }
    const std::vector<std::u16string>& Phrases() const { return m_phrases; }
    const std::vector<std::u16string>& Translations() const { return m_translations; }

    // The file's text (after its byte-order mark) as phrases and
    // translations, appended; and the text of a list, which starts with a
    // byte-order mark only when the first phrase does (so that reading
    // keeps the phrase's).
    static void Parse(std::u16string_view text, std::vector<std::u16string>* phrases,
                      std::vector<std::u16string>* translations);
    static std::u16string Format(const std::vector<std::u16string>& phrases,
                                 const std::vector<std::u16string>& translations);

  private:
    // Load, then SystemErrorException when the file could not be read.
    void LoadForChange();

    std::string m_path;
    bool m_loaded = false;
    bool m_changed = true;
    int m_readError = 0;
    std::vector<std::u16string> m_phrases;
    std::vector<std::u16string> m_translations;
};

// The UTF-16LE bytes of `text`, as a patch-phrase file holds them.
std::string Utf16LeBytes(std::u16string_view text);

}  // namespace comserver
