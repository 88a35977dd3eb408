// CGenericTable: a set of rows, each a bundle mapping column names to
// values, with a list of declared column names; CGenericRowInTable: one row.
//
// Rows keep the set order (the generic order of bundles). Declared columns
// play no part in lookups. Names given as text are interned first, so a
// name holding a blank or a control character throws 10001.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CGenericRowInTable : public CAssociationBundle {
  public:
    // An empty row (a null bundle).
    CGenericRowInTable() = default;
    // The row over `value`'s bundle, or an empty row for any other value.
    explicit CGenericRowInTable(const CGeneric& value);
    virtual ~CGenericRowInTable() = default;

    // The number under `column`; 0.0 when the member is missing or not a
    // number, or the row is empty.
    double GetNumber(const CUniStr& column) const;
};

class CGenericTable : public CGenericSet {
  public:
    // No rows and no columns.
    CGenericTable() = default;
    // The rows of `value`'s set; none when it is not a set.
    explicit CGenericTable(const CGeneric& value);
    virtual ~CGenericTable() = default;

    void AddColumn(const CUniStr& name);
    const std::vector<CUniStr>& GetColumns() const { return m_columns; }

    // Parses `text` as one value of the generic stream text form; when it is
    // a set the rows become that set, else the rows stay. Parse errors
    // (10003) propagate and leave the rows as they were.
    void LoadText(const CUniStr& text);

    // The first row, in set order, whose member under `column` is a string
    // equal to `value` unit for unit; an empty row when none is. A row that
    // is not a bundle, or lacks the member, or holds no string there, counts
    // as holding the empty text.
    CGenericRowInTable FindRow(const CUniStr& column, const CUniStr& value) const;

  private:
    std::vector<CUniStr> m_columns;
};

}  // namespace MTBase
