// CToolPhysical: the resource manager of the dictionary tools. It holds a
// lexicon for each direction of every language pair the engine translates
// (CLanguagePairRecord), each over an empty dictionary list, so that a
// tool can check entries against the languages' morphology tables.
//
// The pairs are the LanguagePairs of the language definitions
// (CLangDefs, "langdef.txt" in root 0 of the file-space registry); when
// they cannot be read the manager holds no pairs. A language's morphology
// table ("<file name>.VER") is looked for in the base directory of the
// legacy file layer (location kind 0), then by its bare name (kind 7),
// without a message when neither has it.
//
// The manager owns its records, and with them the lexicons and their
// dictionary lists; lexicons found with FindPairLexicon live as long as
// the manager. One thread at a time.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// One language pair of a resource manager: the lexicon translating from
// sourceLanguage to targetLanguage and the one for the opposite direction.
// The fields after the lexicons are the server's (not read by the tools).
// Copying shares both lexicon bodies.
struct CLanguagePairRecord {
    int32_t sourceLanguage = 999;
    int32_t targetLanguage = 999;
    CLexicon lexicon;
    CLexicon reverseLexicon;
    CArrayDyn<CIntPair> orderList;
    CArrayDyn<CIntPair> reverseOrderList;
    int32_t number = 0;
    int32_t reverseNumber = 0;
    uint8_t featureFlag = 0;
    uint8_t reverseFeatureFlag = 0;
};

class CToolPhysical : public CPhysical {
  public:
    // Resources are read from the base directory of the legacy file layer.
    CToolPhysical();
    ~CToolPhysical() override = default;
    CToolPhysical(const CToolPhysical&) = delete;
    CToolPhysical& operator=(const CToolPhysical&) = delete;

    // The table's "<file name>.VER", in location kind 0, else kind 7.
    bool OpenFileByExtension(const CMorphTableRep& table, CFileBinary*& file) override;

    // The lexicon translating source to target (the record's lexicon, or
    // the reverse lexicon of the opposite pair); null when no pair holds
    // the two languages.
    CLexicon* FindPairLexicon(int32_t source, int32_t target);
    // Adds a record with a lexicon for each direction. True.
    bool AddLanguagePair(int32_t source, int32_t target);
    // Gives the record's two lexicons, each over a new empty dictionary
    // list. True.
    bool BuildPairLexicons(CLanguagePairRecord& record);

    const std::vector<CLanguagePairRecord>& GetPairs() const { return pairs_; }

    // The engine language codes of the language definitions' pairs, in
    // file order; empty when the definitions cannot be read.
    static std::vector<std::pair<int32_t, int32_t>> GetBuiltinPairs();

  private:
    std::vector<CLanguagePairRecord> pairs_;
};

}  // namespace MTBase
