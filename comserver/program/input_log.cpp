/*
 * Writes the piece under translation to a per-pair file on construction and deletes it on
 * destruction; a file already there is taken as a leftover and moved aside first.
 */
#include "comserver/program/input_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/text/text_conversion.h"
#include "platform/fd_io.h"

namespace comserver {

InputLog::InputLog(const std::string& badInputsFolder, std::u16string_view pair,
                   std::u16string_view piece) {
    if (badInputsFolder.size() < 2) return;
    // Starts the search before the closing slash: for "/s/Bad Inputs/" it begins at index 12,
    // finds the slash at 2 and keeps "/s/".
    const std::string parent =
        badInputsFolder.substr(0, badInputsFolder.rfind('/', badInputsFolder.size() - 2) + 1);
    std::string codes = MakeAsciiFileName(pair);
    // The codes go into the "%d" name pattern below, where a "%" of their own would be read as
    // part of it.
    std::replace(codes.begin(), codes.end(), '%', '_');
    const std::string path = parent + codes + "_srcInput.txt";
    struct stat leftover;
    if (::lstat(path.c_str(), &leftover) == 0) {
        try {
            const std::string saved =
                MakeUniqueFileName(badInputsFolder + codes + "_%dsrcInput.txt");
            if (::rename(path.c_str(), saved.c_str()) != 0) ::unlink(saved.c_str());
        } catch (const TessaroException&) {
            // No room in "Bad Inputs": the leftover stays and this piece
            // goes unrecorded.
        }
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // Set once this object has created the file, so the destructor does not delete one it failed
    // to replace.
    m_path = path;
    const std::string text = WideToNarrowAcp(piece);
    platform::WriteAll(fd, text.data(), text.size());
    ::close(fd);
}

InputLog::~InputLog() {
    if (!m_path.empty()) ::unlink(m_path.c_str());
}

}  // namespace comserver
