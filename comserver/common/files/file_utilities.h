// File and folder services of the program.
//
// Paths are narrow (UTF-8) strings. "/" separates their parts, and so does a
// "\" that a path brings from data, settings or a client; a folder path that
// a function returns or appends to ends with "/". Opens go through the disk
// layer (platform/disk_path.h), which finds a file's name in any ASCII case
// within its folder. File errors throw SystemErrorException with the failed
// operation ("CFile::Open", "CFile::Read", "CFile::Write") and errno.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

// The folder of the running program, without a trailing separator. The first
// call computes it (GetProgramFolderUncached) and every later call returns
// the same text; concurrent first calls wait for the one computation.
std::string GetProgramFolder();

// The folder of the running program as the system reports it now: the
// executable's path with symbolic links resolved, cut at its last "/"; the
// whole path when it holds none, and empty when the system cannot tell.
std::string GetProgramFolderUncached();

// The full path of the running program, symbolic links resolved; empty when
// the system cannot tell.
std::string GetModulePath();

// True when something (a file or a folder) answers to `path`. Its last part
// may be a pattern of "*" and "?" ("*.*" matches every name) and matches
// ignoring ASCII case, as a plain name does too when no entry has its exact
// spelling. A path ending with a separator names a folder.
bool FileExists(const std::string& path);

// Copies `source` over `destination` when the destination is missing or
// older (by last-write time) than the source; the copy keeps the source's
// last-write time and permission bits, and replaces the destination only
// once it is whole. True when a copy was made; false when none was needed,
// the source is missing, or the copy failed.
bool CopyFileIfNewer(const std::string& source, const std::string& destination);

// Creates each folder along `path` that is followed by a separator (so the
// last part of "a/b/file.txt" is taken as a file name): from "/" when the
// path begins with one, else from the current folder; a run of separators
// counts as one. False, with errno set, on the first folder that cannot be
// made for a reason other than its existing (the folders made before it
// stay), and on a path that begins with two separators (EINVAL), which names
// a network share.
bool CreateDirectoryPath(const std::string& path);
// CreateDirectoryPath, throwing SystemErrorException ("CreateDirectoryPath",
// errno) where it answers false.
void RequireDirectoryPath(const std::string& path);

// A new, empty file named by `pattern` with a random number from 0 to 32767
// in place of its one integer conversion ("%d", "%i", "%u", "%x", "%X" or
// "%o", with flags, a width and a precision of at most two digits; "%%" is
// a percent sign); returns its path. The pattern's folder is created first.
// The name is taken by an exclusive create, so callers on any thread or in
// any process receive distinct files. Throws StringException for a pattern
// without exactly one such conversion, SystemErrorException ("CFile::Open")
// when the folder cannot be made or a create fails for another reason than
// a taken name, or with EEXIST
// when 1,000 tries all found their names taken.
std::string MakeUniqueFileName(const std::string& pattern);

// Appends to `list` the files (not folders) of `folder` whose names match
// `pattern` as FileExists matches, in name order: bare names, or, with
// `recursive`, `folder` + "/" + name, followed by the same for each
// subfolder in name order. Links to folders are neither listed nor
// followed. A folder that cannot be read adds nothing; an empty `folder` is
// the current folder.
void FindFiles(const std::string& folder, const std::string& pattern,
               std::vector<std::string>* list, bool recursive);

// The folder where inputs that made the engine fail are kept: "Bad Inputs/"
// in the user's own state folder of the program, $XDG_STATE_HOME/verbatrix/
// (else ~/.local/state/verbatrix/), created readable by the user alone.
// Empty, with a note to the debug output, when there is no home folder or
// the folder cannot be made. Computed once per process
// (GetBadInputsFolderUncached).
std::string GetBadInputsFolder();
std::string GetBadInputsFolderUncached();

// A name fit for a file or a settings value, one character per unit of
// `text`: "\", "/", ":", ".", "!" and NUL become "_"; other ASCII stays; a
// unit c above U+007F becomes the letter number c mod 26, upper case when c
// is odd and lower case when even. Different texts may give one name.
std::string MakeAsciiFileName(std::u16string_view text);

// The whole file read as UTF-16LE text: a leading FF FE pair is skipped, the
// rest is read as little-endian units whatever it holds, a last odd byte
// forms a unit with a zero byte, and the text ends at the first zero unit.
// Throws SystemErrorException "CFile::Open" when the file cannot be opened
// and "CFile::Read" when reading fails.
std::u16string ReadTextFile(const std::string& path);

// Creates or truncates the file and writes the text's UTF-16LE units, with
// no byte-order mark and no terminator. Throws SystemErrorException
// "CFile::Open" or "CFile::Write".
void WriteUnicodeFile(const std::string& path, std::u16string_view text);

// A file that lives as long as its owner: the stream it opens is closed, if
// the owner left it open, and the file is deleted when the object goes.
class TransientFile {
  public:
    TransientFile() = default;
    TransientFile(const TransientFile&) = delete;
    TransientFile& operator=(const TransientFile&) = delete;
    ~TransientFile();

    // Opens `path` with a C stream mode ("r", "w", "a", each with "+", "b",
    // "x" as fopen takes them); true when the stream opened. One open per
    // object: a second call fails.
    bool Open(const std::string& path, const char* mode);

    // The open stream, null before a successful Open and after Close.
    FILE* Stream() const { return m_stream; }
    const std::string& Path() const { return m_path; }

    // Closes the stream; true when everything written reached the file.
    bool Close();

  private:
    FILE* m_stream = nullptr;
    bool m_opened = false;
    std::string m_path;
};

// The position just after the first character of the NUL-terminated `text`
// that `set` (NUL-terminated) holds; null when the text ends first.
const char* FindOneOf(const char* text, const char* set);

}  // namespace comserver
