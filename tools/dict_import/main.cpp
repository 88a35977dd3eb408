// dict_import: imports a TAB-separated word list into a table dictionary.
//
//   dict_import [--data DIR] TEXTFILE FOLDER [DESCRIPTION]
//   dict_import --blank FOLDER
//
// TEXTFILE is the word list (format in
// mt/engine/morphology/import/dict_import_job.h); its first two letters
// name the source and target language (E, S, G, F, I, P), and the
// dictionary is FOLDER/<TEXTFILE's name without extension>, created by the
// first entry or extended when it exists. DIR holds the language
// definitions (langdef.txt) and the morphology tables; by default FOLDER.
//
// The tool prints the import's result code ("result 0"; a refused line
// with its number) and exits with 0 when every entry was imported (codes
// 0 and 303), 1 otherwise, 2 for wrong arguments.
//
// With --blank it makes FOLDER/blank.CDS, an empty table dictionary: the
// template that stands, copied under another name, for a user dictionary's
// missing direction (a copy opens as a dictionary of its new name). It is
// made under a temporary folder and moved into place when whole; exit 0,
// or 1 when it cannot be made.
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/morphology/import/dict_import_job.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using namespace MTBase;

namespace {

int Usage() {
    std::cerr << "usage: dict_import [--data DIR] TEXTFILE FOLDER [DESCRIPTION]\n"
                 "       dict_import --blank FOLDER\n";
    return 2;
}

int MakeBlank(const std::string& folder) {
    std::string temporary = folder + "/.blank.XXXXXX";
    if (mkdtemp(temporary.data()) == nullptr) {
        std::cerr << folder << ": cannot make a temporary folder\n";
        return 1;
    }
    bool made;
    {
        T_DICT_TBL blank(1000, 1001, CStrDyn((temporary + "/blank").c_str()), T_DICT_TBL::kCreate,
                         CStrDyn("blank"));
        made = !blank.HasError();
    }
    std::error_code error;
    if (made) {
        std::filesystem::rename(temporary + "/blank.CDS", folder + "/blank.CDS", error);
    }
    std::filesystem::remove_all(temporary);
    if (!made || error) {
        std::cerr << folder << "/blank.CDS: cannot be made\n";
        return 1;
    }
    return 0;
}

std::string Absolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--blank" && i + 2 == argc) {
            return MakeBlank(Absolute(argv[++i]));
        } else if (!arg.empty() && arg[0] == '-' && arg.size() > 1) {
            return Usage();
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() < 2 || args.size() > 3) return Usage();
    const std::string textFile = Absolute(args[0]);
    const std::string folder = Absolute(args[1]);
    const std::string description = args.size() == 3 ? args[2] : "";
    if (data.empty()) data = folder;
    data = Absolute(data);

    CXFileSpaceRegistry::Global().SetRootDirectories(0, CStr(data.c_str()));
    MTFileInitDirectories(data.c_str());

    CDictImportJob job;
    const int32_t result = job.Open(textFile.c_str(), folder.c_str(), description.c_str());
    std::cout << "result " << result << "\n";
    if (result >= kDictImportBadEntry) {
        std::cerr << args[0] << ":" << job.GetLineNumber() << ": refused with " << result << "\n";
    }
    return result == kDictImportOk || result == kDictImportUnsorted ? 0 : 1;
}
