/*
 * Supplies the fallback behaviour of a generic body and the comparisons that take two possibly
 * null bodies. The MTGeneric functions settle identity, null and differing kinds themselves and
 * call a body's virtual method only for two distinct bodies of one kind. A body class that does
 * not override an operation ends in MTThrowGenericError.
 */
#include "mt/libraries/mtbase/generic/generic_body_base.h"

#include <new>

#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

constexpr const char16_t* kIllegalComparison = u"illegal comparison";
constexpr const char16_t* kIllegalOperation = u"illegal operation";

}  // namespace

// Callers pass their own __LINE__, so the exception tells which operation was refused. As this
// never returns, the bool and text methods below need no return statement.
void MTThrowGenericError(const char16_t* message, int32_t line) {
    throw CMTSimpleException(kMTErrorIllegalOperation, message, "generic", line);
}

CGenericBodyBase* CGenericBodyBase::Clone() const {
    return new (std::nothrow) CGenericBodyBase(m_kind);
}

bool CGenericBodyBase::IsEqual(const CGenericBodyBase&) const {
    MTThrowGenericError(kIllegalComparison, __LINE__);
}

bool CGenericBodyBase::IsLess(const CGenericBodyBase&) const {
    MTThrowGenericError(kIllegalComparison, __LINE__);
}

bool CGenericBodyBase::IsLessOrEqual(const CGenericBodyBase&) const {
    MTThrowGenericError(kIllegalComparison, __LINE__);
}

bool CGenericBodyBase::IsGreater(const CGenericBodyBase&) const {
    MTThrowGenericError(kIllegalComparison, __LINE__);
}

bool CGenericBodyBase::IsGreaterOrEqual(const CGenericBodyBase&) const {
    MTThrowGenericError(kIllegalComparison, __LINE__);
}

bool CGenericBodyBase::IsNotEqual(const CGenericBodyBase&) const {
    MTThrowGenericError(kIllegalComparison, __LINE__);
}

EGenericOrder CGenericBodyBase::CompareBody(const CGenericBodyBase& other) const {
    if (IsEqual(other)) return EGenericOrder::kEqual;
    if (IsLess(other)) return EGenericOrder::kLess;
    // Asks the other side before giving up: two blobs with different bytes are neither equal nor
    // less either way, which gives kUnordered.
    return other.IsLess(*this) ? EGenericOrder::kGreater : EGenericOrder::kUnordered;
}

void CGenericBodyBase::ReadBinary(CXFile&) {
    MTThrowGenericError(kIllegalOperation, __LINE__);
}

void CGenericBodyBase::WriteBinary(CXFile&) const {
    MTThrowGenericError(kIllegalOperation, __LINE__);
}

CUniStr CGenericBodyBase::ToText() const {
    MTThrowGenericError(kIllegalOperation, __LINE__);
}

CUniStr CGenericBodyBase::ToIndentedText(uint32_t) const {
    MTThrowGenericError(kIllegalOperation, __LINE__);
}

// Null lies below every value; different kinds order by kind code; the
// bodies of one kind decide the rest.
bool MTGenericIsEqual(const CGenericBodyBase* a, const CGenericBodyBase* b) {
    // Covers two nulls as well as a shared body, which equals itself without its IsEqual being
    // called. Past this line at most one side is null.
    if (a == b) return true;
    if (a == nullptr || b == nullptr || a->GetKind() != b->GetKind()) return false;
    return a->IsEqual(*b);
}

bool MTGenericIsLess(const CGenericBodyBase* a, const CGenericBodyBase* b) {
    if (a == b) return false;
    if (a == nullptr) return true;
    if (b == nullptr) return false;
    // Kind codes decide before content: any string (2) is less than any number (3).
    if (a->GetKind() != b->GetKind()) return a->GetKind() < b->GetKind();
    return a->IsLess(*b);
}

bool MTGenericIsLessOrEqual(const CGenericBodyBase* a, const CGenericBodyBase* b) {
    // Null is less than or equal to everything, itself included, so b need not be looked at when a
    // is null.
    if (a == b || a == nullptr) return true;
    if (b == nullptr) return false;
    // The kinds are known to differ here, so a strict test is enough even for less-or-equal.
    if (a->GetKind() != b->GetKind()) return a->GetKind() < b->GetKind();
    return a->IsLessOrEqual(*b);
}

bool MTGenericIsGreater(const CGenericBodyBase* a, const CGenericBodyBase* b) {
    // A null a is never greater, not even than another null.
    if (a == b || a == nullptr) return false;
    if (b == nullptr) return true;
    if (a->GetKind() != b->GetKind()) return a->GetKind() > b->GetKind();
    return a->IsGreater(*b);
}

bool MTGenericIsGreaterOrEqual(const CGenericBodyBase* a, const CGenericBodyBase* b) {
    if (a == b) return true;
    if (a == nullptr) return false;
    if (b == nullptr) return true;
    if (a->GetKind() != b->GetKind()) return a->GetKind() > b->GetKind();
    return a->IsGreaterOrEqual(*b);
}

EGenericOrder MTGenericCompare(const CGenericBodyBase* a, const CGenericBodyBase* b) {
    if (a == b) return EGenericOrder::kEqual;
    if (a == nullptr) return EGenericOrder::kLess;
    if (b == nullptr) return EGenericOrder::kGreater;
    if (a->GetKind() != b->GetKind()) {
        return a->GetKind() < b->GetKind() ? EGenericOrder::kLess : EGenericOrder::kGreater;
    }
    // Calls CompareBody once instead of asking less-than in both directions, so composite bodies
    // can keep to a single walk at each level.
    return a->CompareBody(*b);
}

}  // namespace MTBase
