// A CConfigCommands that records each call as one text line
// ("loadlp 10 9 es/") and answers from a set of results by command word
// (0 unless told otherwise), for tests and the fuzz target of the
// configuration file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "mt/engine/server/resources/config_file.h"

class CRecordingCommands : public CConfigCommands {
  public:
    std::vector<std::string> calls;
    // The result of a command word ("loaddomain" ...); 0 when not named.
    std::map<std::string, int32_t> results;

    int32_t LoadAll(const MTBase::CStrDyn& folder) override {
        return Record("loadall", Text(folder));
    }
    int32_t LoadLanguagePair(int32_t source, int32_t target,
                             const MTBase::CStrDyn& folder) override {
        return Record("loadlp", Ids(source, target) + " " + Text(folder));
    }
    int32_t LoadDomain(int32_t source, int32_t target, const MTBase::CStrDyn& folder,
                       int32_t& index, const MTBase::CStrDyn& domain) override {
        index = 1;
        return Record("loaddomain",
                      Ids(source, target) + " " + Text(folder) + " [" + Text(domain) + "]");
    }
    int32_t UnloadDomain(int32_t source, int32_t target, int32_t member) override {
        return Record("unloaddomain", Ids(source, target) + " " + std::to_string(member));
    }
    int32_t UnloadLanguagePair(int32_t source, int32_t target) override {
        return Record("unloadlp", Ids(source, target));
    }
    int32_t UnloadAll() override { return Record("unloadall", ""); }

  private:
    static std::string Text(const MTBase::CStrDyn& s) {
        return std::string(s.GetText(), s.GetLength());
    }
    static std::string Ids(int32_t source, int32_t target) {
        return std::to_string(source) + " " + std::to_string(target);
    }
    int32_t Record(const std::string& word, const std::string& arguments) {
        calls.push_back(arguments.empty() ? word : word + " " + arguments);
        const auto found = results.find(word);
        return found == results.end() ? 0 : found->second;
    }
};
