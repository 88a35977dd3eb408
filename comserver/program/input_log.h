// The record of the piece being translated, kept so that a piece that kills
// or hangs the engine can be found afterwards: "<pair>_srcInput.txt" (pair:
// source code + target code) in the program's private state folder, the
// parent of the "Bad Inputs" folder, holding the piece in UTF-8 without a
// byte-order mark or line end. The file exists only while the piece is
// translated; one left by an earlier run that ended inside the engine is
// moved into "Bad Inputs" as "<pair>_<random number>srcInput.txt" first.
#pragma once

#include <string>
#include <string_view>

namespace comserver {

class InputLog {
  public:
    // `badInputsFolder`: GetBadInputsFolder() (ending with "/"); nothing is
    // recorded when it is empty. The pair codes are made file-name safe.
    // The log is created anew, readable by the user alone, and never
    // through a link; when it cannot be created nothing is recorded.
    InputLog(const std::string& badInputsFolder, std::u16string_view pair,
             std::u16string_view piece);
    // Deletes the log.
    ~InputLog();
    InputLog(const InputLog&) = delete;
    InputLog& operator=(const InputLog&) = delete;

    // The log's path; empty when none is kept.
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

}  // namespace comserver
