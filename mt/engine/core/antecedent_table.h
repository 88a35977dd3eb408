// The antecedent table: for every combination of person, number, gender and
// humanness, the parse-tree node most recently stored with those features,
// so that a later pronoun can find the noun it stands for.
//
// CPronounFeatures addresses the table with rule values (0: unset). The
// table has 36 cells, one per combination; each dimension has a fixed index
// order:
//
//   person  1047 FirstPerson, 1048 SecondPerson, 1049 ThirdPerson
//   number  1015 NUM_Singular, 1016 NUM_Plural
//   gender  1043 GEN_Masculine, 1042 GEN_Feminine, 1044 GEN_Neuter
//   human   1070 Human, 1071 NonHuman
//
// and a cell's index is ((person * 2 + number) * 3 + gender) * 2 + human.
// A listed value selects its own index; any other value, 0 included,
// selects the whole dimension. Store fills every selected cell, so a record
// with every field unset fills all 36.
//
// CAntecedentTable is a handle {state, body} under the rules of CDynHandle
// (dyn_handle.h): copies share the body, Store first makes it the handle's
// own (a clone shares the nodes), and the last handle releases the nodes.
// Without a body (before the first Store, or after a failed allocation,
// state 3000) the queries answer the empty node.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/dyn_value.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

struct CPronounFeatures {
    // The English personal pronouns that agree with the record, joined by
    // "/": object forms for case 1035 (CASE_Accusative) and 1041
    // (CASE_ObjOfPrep), subject forms for any other case. A row of the
    // pronoun table is taken when its person equals the record's and each of
    // number, gender and human equals the record's or the record's is 0.
    CStrDyn FormatEnglishPronouns(int32_t grammaticalCase) const;

    int32_t person = 0;  // 1047, 1048, 1049
    int32_t number = 0;  // 1015, 1016
    int32_t gender = 0;  // 1043, 1042, 1044
    int32_t human = 0;   // 1070, 1071
};

inline constexpr int32_t kAntecedentCellCount = 36;

struct CAntecedentTableRep : CDynBody {
    enum Dimension : int32_t { kPerson, kNumber, kGender, kHuman };

    // The inclusive index range that `value` selects in a dimension.
    static int32_t GetRangeStart(Dimension dimension, int32_t value);
    static int32_t GetRangeEnd(Dimension dimension, int32_t value);
    // The cell of one index per dimension.
    static int32_t CellIndex(int32_t person, int32_t number, int32_t gender, int32_t human) {
        return ((person * 2 + number) * 3 + gender) * 2 + human;
    }

    // A new body (count 1) sharing the nodes, with the stamps, counter and
    // state copied; null when it cannot be allocated.
    CAntecedentTableRep* Clone() const;

    // Advances the stamp counter and puts a shared copy of `node` with that
    // stamp into every cell the features select.
    void Store(const CPronounFeatures& features, const ::CTreeNode& node);
    // The node with the highest stamp among the selected cells that hold
    // one (equal stamps: the first cell in index order); the empty node when
    // none does. *stamp (when given) receives that stamp, or 0.
    ::CTreeNode FindLatest(const CPronounFeatures& features, int32_t* stamp) const;
    // The most recently stored node among the enabled person and number
    // combinations (gender and humanness open); on equal stamps the later
    // combination wins. Empty when no flag is enabled or nothing is found.
    ::CTreeNode FindLatestOverPersons(bool firstSingular, bool firstPlural, bool secondSingular,
                                      bool secondPlural, bool thirdSingular,
                                      bool thirdPlural) const;

    ::CTreeNode nodes[kAntecedentCellCount];
    int32_t stamps[kAntecedentCellCount] = {};  // meaningful where the cell holds a node
    int32_t stampCounter = 0;                   // Store calls so far
};

// Copying, Assign, Release and MakeUnique as for every CDynValue
// (dyn_value.h); the last Release releases the nodes.
class CAntecedentTable : public CDynValue<CAntecedentTableRep> {
  public:
    // MakeUnique, then stores; nothing when there is still no body.
    void Store(const CPronounFeatures& features, const ::CTreeNode& node);
    // The body's queries; the empty node (and *stamp untouched) without one.
    ::CTreeNode FindLatest(const CPronounFeatures& features, int32_t* stamp = nullptr) const;
    ::CTreeNode FindLatestOverPersons(bool firstSingular, bool firstPlural, bool secondSingular,
                                      bool secondPlural, bool thirdSingular,
                                      bool thirdPlural) const;
};

}  // namespace MTBase
