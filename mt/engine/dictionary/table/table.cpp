/*
 * Holds what a table has regardless of its store: the codec binding, the starting property list,
 * and refusing defaults for the optional operations.
 */
#include "mt/engine/dictionary/table/table.h"

namespace MTBase {

CTable::CTable(CStruct* codec, const CTableProperties& properties) : codec_(codec) {
    properties_.Assign(properties);
}

CTable::~CTable() = default;

bool CTable::ReservedD() {
    return false;
}

bool CTable::ReservedE() {
    return false;
}

bool CTable::IsReadOnly() {
    return readOnly_;
}

bool CTable::UpdateProperty(int32_t, MTBase::CStrDyn, MTBase::CStrDyn) {
    return false;
}

}  // namespace MTBase
