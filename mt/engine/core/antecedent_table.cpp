/*
 * Turns a set of pronoun features into a block of table cells, then writes or searches that block.
 * Ranges looks up each feature in the value arrays, and both Store and FindLatest walk the cells
 * it yields, so they agree on what a feature set covers. Store marks its cells with a rising
 * stamp, FindLatest compares the stamps, and FindLatestOverPersons runs one such search for each
 * enabled combination. The handle class passes calls on to the body, and obtains an unshared one
 * before writing. The English pronoun formatter works from its own static rows and does not touch
 * the cells.
 */
#include "mt/engine/core/antecedent_table.h"

#include <new>

#include "mt/engine/core/rule_keywords.h"

namespace MTBase {
namespace {

// The rule values of each dimension, in index order.
const int32_t kPersons[] = {RuleValue::FirstPerson, RuleValue::SecondPerson,
                            RuleValue::ThirdPerson};
const int32_t kNumbers[] = {RuleValue::NUM_Singular, RuleValue::NUM_Plural};
// The position in the array is the cell index, not the numeric order: masculine (1043) comes
// before feminine (1042). Reordering any of these arrays moves nodes to other cells.
const int32_t kGenders[] = {RuleValue::GEN_Masculine, RuleValue::GEN_Feminine,
                            RuleValue::GEN_Neuter};
const int32_t kHumans[] = {RuleValue::Human, RuleValue::NonHuman};

// Points into one of the static arrays above, so it can be returned by value freely. The count is
// written by hand in ValuesOf and has to follow the array's length.
struct DimensionValues {
    const int32_t* values;
    int32_t count;
};

DimensionValues ValuesOf(CAntecedentTableRep::Dimension dimension) {
    switch (dimension) {
        case CAntecedentTableRep::kPerson:
            return {kPersons, 3};
        case CAntecedentTableRep::kNumber:
            return {kNumbers, 2};
        case CAntecedentTableRep::kGender:
            return {kGenders, 3};
        // Leaves the switch for the return below it, so that every path of the function returns a
        // value.
        case CAntecedentTableRep::kHuman:
            break;
    }
    return {kHumans, 2};
}

// In the gender dimension 1044 gives 2. An unset 0 is in none of the arrays and gives -1, which
// the range functions read as "the whole dimension".
int32_t IndexOf(CAntecedentTableRep::Dimension dimension, int32_t value) {
    const DimensionValues d = ValuesOf(dimension);
    for (int32_t i = 0; i < d.count; ++i) {
        if (d.values[i] == value) return i;
    }
    return -1;
}

// The selected index ranges of the four dimensions.
struct Ranges {
    explicit Ranges(const CPronounFeatures& f) {
        // The order must be that of the Dimension enumerators, since the loop index is cast to
        // one. For third person plural with gender and human unset, start becomes {2, 1, 0, 0} and
        // end {2, 1, 2, 1}, which covers the six cells 30 to 35.
        const int32_t values[] = {f.person, f.number, f.gender, f.human};
        for (int32_t d = 0; d < 4; ++d) {
            const auto dimension = static_cast<CAntecedentTableRep::Dimension>(d);
            start[d] = CAntecedentTableRep::GetRangeStart(dimension, values[d]);
            end[d] = CAntecedentTableRep::GetRangeEnd(dimension, values[d]);
        }
    }

    // Calls visit(cell) for every selected cell: person outermost, then
    // number, gender and human.
    template <class TVisit>
    void ForEachCell(TVisit visit) const {
        // Both ends are inclusive, and a start never exceeds its end, so at least one cell is
        // visited. This nesting yields ascending cell indexes, on which the handling of equal
        // stamps in FindLatest depends.
        for (int32_t p = start[0]; p <= end[0]; ++p) {
            for (int32_t n = start[1]; n <= end[1]; ++n) {
                for (int32_t g = start[2]; g <= end[2]; ++g) {
                    for (int32_t h = start[3]; h <= end[3]; ++h) {
                        visit(CAntecedentTableRep::CellIndex(p, n, g, h));
                    }
                }
            }
        }
    }

    int32_t start[4];
    int32_t end[4];
};

struct PronounRow {
    int32_t person;
    int32_t number;
    int32_t gender;
    int32_t human;
    const char* subject;
    const char* object;
};

// The row order is the order of the output, as in "he/she/it/they".
const PronounRow kEnglishPronouns[] = {
    {RuleValue::FirstPerson, RuleValue::NUM_Singular, 0, 0, "I", "me"},
    {RuleValue::FirstPerson, RuleValue::NUM_Plural, 0, 0, "we", "us"},
    {RuleValue::SecondPerson, 0, 0, 0, "you", "you"},
    {RuleValue::ThirdPerson, RuleValue::NUM_Singular, RuleValue::GEN_Masculine, RuleValue::Human,
     "he", "him"},
    {RuleValue::ThirdPerson, RuleValue::NUM_Singular, RuleValue::GEN_Feminine, RuleValue::Human,
     "she", "her"},
    {RuleValue::ThirdPerson, RuleValue::NUM_Singular, 0, RuleValue::NonHuman, "it", "it"},
    {RuleValue::ThirdPerson, RuleValue::NUM_Plural, 0, 0, "they", "them"},
};

// The test is one-sided: 0 is open only on the record's side. A 0 in a row matches nothing but a
// record's 0, so second person plural does not select "you".
bool Agrees(int32_t rowValue, int32_t value) {
    return value == 0 || rowValue == value;
}

}  // namespace

CStrDyn CPronounFeatures::FormatEnglishPronouns(int32_t grammaticalCase) const {
    const bool object = grammaticalCase == RuleValue::CASE_Accusative ||
                        grammaticalCase == RuleValue::CASE_ObjOfPrep;
    CStrDyn out;
    for (const PronounRow& row : kEnglishPronouns) {
        // Person is compared directly, without Agrees, so a record with no person matches no row
        // and gives an empty string.
        if (row.person != person || !Agrees(row.number, number) || !Agrees(row.gender, gender) ||
            !Agrees(row.human, human)) {
            continue;
        }
        if (out.GetLength() != 0) out.AppendChar('/');
        out.Append(CStrDyn(object ? row.object : row.subject));
    }
    return out;
}

// A listed value gives the same index here and in GetRangeEnd, a range of one. For number, 1016
// gives 1 to 1 and 0 gives 0 to 1.
int32_t CAntecedentTableRep::GetRangeStart(Dimension dimension, int32_t value) {
    const int32_t index = IndexOf(dimension, value);
    return index >= 0 ? index : 0;
}

int32_t CAntecedentTableRep::GetRangeEnd(Dimension dimension, int32_t value) {
    const int32_t index = IndexOf(dimension, value);
    return index >= 0 ? index : ValuesOf(dimension).count - 1;
}

CAntecedentTableRep* CAntecedentTableRep::Clone() const {
    // The implicit copy constructor takes over each member, so a member added to the struct is
    // cloned without a change here. With nothrow, a failed allocation yields null instead of an
    // exception.
    return new (std::nothrow) CAntecedentTableRep(*this);
}

void CAntecedentTableRep::Store(const CPronounFeatures& features, const ::CTreeNode& node) {
    // Advancing first makes 1 the lowest stamp in use and leaves 0 to mean "nothing found". All
    // cells filled by one call get the same stamp.
    ++stampCounter;
    Ranges(features).ForEachCell([&](int32_t cell) {
        nodes[cell] = node;
        stamps[cell] = stampCounter;
    });
}

::CTreeNode CAntecedentTableRep::FindLatest(const CPronounFeatures& features,
                                            int32_t* stamp) const {
    int32_t best = 0;
    // Points into the cell array, so that only the winning handle is copied, once, at the end.
    const ::CTreeNode* result = nullptr;
    Ranges(features).ForEachCell([&](int32_t cell) {
        // The strict comparison keeps the first of several cells with equal stamps. Cells with an
        // empty node are passed over even when they carry a stamp.
        if (!nodes[cell].IsEmpty() && stamps[cell] > best) {
            result = &nodes[cell];
            best = stamps[cell];
        }
    });
    if (stamp != nullptr) *stamp = result != nullptr ? best : 0;
    return result != nullptr ? *result : ::CTreeNode();
}

::CTreeNode CAntecedentTableRep::FindLatestOverPersons(bool firstSingular, bool firstPlural,
                                                       bool secondSingular, bool secondPlural,
                                                       bool thirdSingular, bool thirdPlural) const {
    const struct {
        bool enabled;
        int32_t person;
        int32_t number;
    } kinds[] = {
        {firstSingular, RuleValue::FirstPerson, RuleValue::NUM_Singular},
        {firstPlural, RuleValue::FirstPerson, RuleValue::NUM_Plural},
        {secondSingular, RuleValue::SecondPerson, RuleValue::NUM_Singular},
        {secondPlural, RuleValue::SecondPerson, RuleValue::NUM_Plural},
        {thirdSingular, RuleValue::ThirdPerson, RuleValue::NUM_Singular},
        {thirdPlural, RuleValue::ThirdPerson, RuleValue::NUM_Plural},
    };
    ::CTreeNode result;
    int32_t best = 0;
    for (const auto& kind : kinds) {
        if (!kind.enabled) continue;
        CPronounFeatures features;
        features.person = kind.person;
        features.number = kind.number;
        int32_t stamp = 0;
        ::CTreeNode found = FindLatest(features, &stamp);
        // With >= the later combination wins a tie. One that finds nothing reports 0 and can pass
        // only while `best` is still 0, when the result is empty anyway.
        if (stamp >= best) {
            result = found;
            best = stamp;
        }
    }
    return result;
}

void CAntecedentTable::Store(const CPronounFeatures& features, const ::CTreeNode& node) {
    // The stored node must not show up in other handles, hence MutableRep; it gives null when no
    // body could be had, and the store is then dropped.
    if (CAntecedentTableRep* rep = MutableRep()) rep->Store(features, node);
}

::CTreeNode CAntecedentTable::FindLatest(const CPronounFeatures& features, int32_t* stamp) const {
    return GetRep() != nullptr ? GetRep()->FindLatest(features, stamp) : ::CTreeNode();
}

::CTreeNode CAntecedentTable::FindLatestOverPersons(bool firstSingular, bool firstPlural,
                                                    bool secondSingular, bool secondPlural,
                                                    bool thirdSingular, bool thirdPlural) const {
    if (GetRep() == nullptr) return ::CTreeNode();
    return GetRep()->FindLatestOverPersons(firstSingular, firstPlural, secondSingular, secondPlural,
                                           thirdSingular, thirdPlural);
}

}  // namespace MTBase
