// isam_dict_build: builds a read-only ISAM dictionary from text sources.
//
//   isam_dict_build [options] ENTRIES [FORMS] OUTPUT
//
// ENTRIES holds one entry text a line and FORMS one inflected form a line
// (formats in mt/engine/dictionary/isam/isam_dict_builder.h), both UTF-8.
// The tool writes OUTPUT.IDD and, when FORMS holds forms, OUTPUT.IID; an
// OUTPUT.IID left from an earlier build without forms is removed. Each file
// is written under a temporary name and renamed when complete.
//
// Options: --source CODE and --target CODE (engine language codes 1000-1005,
// default 1000 and 1001), --version TEXT (at most 14 characters; default
// "Vantrel CT1.02"), --description TEXT (UTF-8, stored in Windows-1252; at
// most 41 characters),
// --fan-out N (1-255; default the least that holds the keys),
// --morphology DIR (the folder of the compiled morphology tables: every
// entry with a morphology code brings the forms the source language's table
// generates for it into OUTPUT.IID, an entry whose code the table lacks is
// refused, and every line of FORMS must be a form the table gives its base
// form in that category and column).
//
// Damaged input is refused with a message naming the file and line, and the
// tool exits with status 1 (2 for wrong arguments) without touching the
// output files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mt/engine/dictionary/isam/isam_dict_builder.h"
#include "mt/engine/morphology/tables/morph_form_source.h"
#include "mt/engine/morphology/tables/physical.h"
#include "tools/support/tool_files.h"

using namespace MTBase;

namespace {

int Usage() {
    std::cerr << "usage: isam_dict_build [--source CODE] [--target CODE] [--version TEXT]\n"
                 "                       [--description TEXT] [--fan-out N] [--morphology DIR]\n"
                 "                       ENTRIES [FORMS] OUTPUT\n";
    return 2;
}

bool Language(const std::string& text, int32_t* out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || v < 1000 || v > 1005) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// Feeds every line of the file to add; false after reporting the first
// refused line.
template <typename Add>
bool ReadLines(const std::string& path, Add add) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        if (!add(line, &error)) {
            std::cerr << path << ":" << number << ": " << error << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    IsamDictOptions options;
    std::vector<std::string> files;
    std::string morphology;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--source" && hasValue) {
            if (!Language(argv[++i], &options.sourceLanguage)) return Usage();
        } else if (arg == "--target" && hasValue) {
            if (!Language(argv[++i], &options.targetLanguage)) return Usage();
        } else if (arg == "--version" && hasValue) {
            options.version = argv[++i];
        } else if (arg == "--description" && hasValue) {
            if (!Utf8ToWindows1252(argv[++i], &options.description)) {
                std::cerr << "--description: not UTF-8, or a character outside Windows-1252\n";
                return 2;
            }
        } else if (arg == "--fan-out" && hasValue) {
            options.fanOut = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
            if (options.fanOut < 1 || options.fanOut > 255) return Usage();
        } else if (arg == "--morphology" && hasValue) {
            morphology = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2 && files.size() != 3) return Usage();
    const std::string output = files.back();

    CIsamDictBuilder builder(options);
    CPhysical physical(CStrDyn(morphology.c_str()));
    CMorphTable table;
    std::unique_ptr<CMorphFormSource> formSource;
    if (!morphology.empty()) {
        table = CMorphTable(&physical, nullptr, options.sourceLanguage);
        if (table.GetStatus() != 0 || table.GetBody() == nullptr) {
            std::cerr << morphology << ": no morphology table of language "
                      << options.sourceLanguage << "\n";
            return 1;
        }
        formSource = std::make_unique<CMorphFormSource>(*table.GetBody());
        builder.SetFormSource(formSource.get());
    }
    if (!ReadLines(files[0], [&](const std::string& line, std::string* error) {
            return builder.AddEntryText(line, error);
        })) {
        return 1;
    }
    if (files.size() == 3 && !ReadLines(files[1], [&](const std::string& line, std::string* error) {
            return builder.AddFormText(line, error);
        })) {
        return 1;
    }
    std::string dictionary, inflections, error;
    if (!builder.Build(&dictionary, &inflections, &error)) {
        std::cerr << files[0] << ": " << error << "\n";
        return 1;
    }
    if (!tools::WriteToolOutput(output + ".IDD", dictionary)) return 1;
    if (!inflections.empty()) {
        if (!tools::WriteToolOutput(output + ".IID", inflections)) return 1;
    } else {
        std::error_code ec;
        std::filesystem::remove(output + ".IID", ec);
    }
    return 0;
}
