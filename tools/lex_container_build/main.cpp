// lex_container_build: packs files into a container (".lex"), the pair
// lexicon file that marks a language pair as installed and whose members
// the engine opens like the files of its folder.
//
//   lex_container_build OUTPUT PAIR FILE...
//
// PAIR is the second header name (for example "EN-FR", at most 9
// characters); each FILE becomes a member named by its file name (at most
// 12 characters). The container is written under OUTPUT.tmp, its directory
// read back through the engine's container reader, then renamed to OUTPUT.
//
// A file that cannot be read, a name the format cannot hold and a container
// that does not read back are reported; the tool then exits with 1 (2 for
// wrong arguments) and leaves OUTPUT as it was.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "mt/libraries/objectstate/legacy_file/file_concat.h"
#include "mt/libraries/objectstate/legacy_file/file_concat_writer.h"
#include "tools/support/tool_files.h"

namespace {

constexpr char kHeaderName[] = "Vantrel lexicon";

// Whether the container at `path` reads back with `members` in order.
bool ReadsBack(const std::string& path, const std::vector<MTBase::ContainerMemberBytes>& members) {
    MTBase::CFileConcat container;
    MTBase::CStrDyn first;
    MTBase::CStrDyn second;
    container.ReadDirectory(MTBase::CStrDyn(path.c_str()), first, second);
    if (container.GetError() != MTBase::kMTFileErrorNone) return false;
    if (container.GetMemberCount() != members.size()) return false;
    for (uint32_t i = 0; i < members.size(); ++i) {
        if (container.GetMember(i).size != members[i].bytes.size()) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: lex_container_build OUTPUT PAIR FILE...\n";
        return 2;
    }
    const std::string output = std::filesystem::absolute(argv[1]).string();
    std::vector<MTBase::ContainerMemberBytes> members;
    for (int i = 3; i < argc; ++i) {
        MTBase::ContainerMemberBytes member;
        member.name = std::filesystem::path(argv[i]).filename().string();
        if (!tools::ReadToolInput(argv[i], &member.bytes)) return 1;
        members.push_back(std::move(member));
    }
    std::string bytes;
    std::string error;
    if (!MTBase::BuildContainerBytes(kHeaderName, argv[2], members, &bytes, &error)) {
        std::cerr << output << ": " << error << "\n";
        return 1;
    }
    const std::string temporary = output + ".check";
    if (!tools::WriteToolOutput(temporary, bytes)) return 1;
    const bool sound = ReadsBack(temporary, members);
    if (!sound) {
        std::remove(temporary.c_str());
        std::cerr << output << ": the container does not read back\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, output, ec);
    if (ec) {
        std::remove(temporary.c_str());
        std::cerr << output << ": cannot be replaced: " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
