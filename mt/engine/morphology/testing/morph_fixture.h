// Test support: morphology tables compiled from source text into a scratch
// folder, loaded through a CPhysical on that folder, and the messages the
// loader sends to the trace hook.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/engine/morphology/tables/physical.h"

namespace MTBase::testing {

class MorphFixture {
  public:
    MorphFixture();
    ~MorphFixture();
    MorphFixture(const MorphFixture&) = delete;
    MorphFixture& operator=(const MorphFixture&) = delete;

    // The file bytes of a source that must compile.
    static std::string Compile(const std::string& source);
    // Writes bytes as the language's table file (ENGLISH.VER ...).
    void WriteTable(int32_t language, const std::string& bytes) const;
    // A table of the language loaded from the folder.
    std::unique_ptr<CMorphTableRep> Load(int32_t language);
    const std::string& Folder() const { return folder_; }
    CPhysical& Physical() { return physical_; }

    // Messages sent to the trace hook since the fixture was made.
    static std::vector<std::string>& Messages();

  private:
    std::string folder_;
    CPhysical physical_;
};

// {ok, text} of a form of a word given as a dictionary line with attribute
// bits and an attribute text ("+GerNounPl=3"); a prefix the table hands
// back is put in front.
std::pair<bool, std::string> Generate(CMorphTableRep& table, const std::string& headword,
                                      uint8_t pos, uint8_t code, uint8_t category, uint8_t column,
                                      uint32_t attrs = 0, const std::string& attrNames = "");

}  // namespace MTBase::testing
