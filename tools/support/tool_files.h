// Files of the command-line tools: an input read whole, and an output that
// appears only when complete. Each function names the file on standard
// error when it fails.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

namespace tools {

// The bytes of the file at `path`; false when it cannot be read.
inline bool ReadToolInput(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    *bytes = text.str();
    return true;
}

// Writes `bytes` under path + ".tmp" and renames it to `path`; on failure
// no output and no temporary file remain.
inline bool WriteToolOutput(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << temporary << ": cannot be written\n";
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::cerr << path << ": cannot be replaced: " << ec.message() << "\n";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace tools
