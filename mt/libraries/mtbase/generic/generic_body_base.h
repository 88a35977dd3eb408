// CGenericBodyBase: the body of every generic value, and its kind codes.
//
// A generic value is a CGeneric handle (generic.h) over one reference-counted
// body; the body's class decides the kind, and its kind code (set by the
// constructor of each class, also for the empty body the binary reader
// fills) orders values of different kinds. The kind code is part of the
// binary form (generic_binary.h) and must not be renumbered.
//
// Every body class has the twelve operations below, in this order. The base
// answers each comparison with CMTSimpleException 10002 "illegal comparison"
// and each read, write or print with 10002 "illegal operation"; its Clone
// makes such a bare body with the same kind code.
//
// Bodies are changed only while one handle holds them (copy on write) or
// while the binary reader fills a body it has just made.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/ref_count.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CXFile;

constexpr int32_t kGenericNone = 0;  // no kind; in the binary form, a null value
constexpr int32_t kGenericSymbol = 1;
constexpr int32_t kGenericString = 2;
constexpr int32_t kGenericNumber = 3;
constexpr int32_t kGenericAssociation = 4;
constexpr int32_t kGenericBundle = 5;
constexpr int32_t kGenericSet = 6;
constexpr int32_t kGenericList = 7;
constexpr int32_t kGenericVariable = 8;
constexpr int32_t kGenericTreeNode = 9;
constexpr int32_t kGenericFile = 10;
constexpr int32_t kGenericDag = 11;
constexpr int32_t kGenericDagAlternate = 12;  // read as a DAG; no body carries it
constexpr int32_t kGenericBlob = 13;

// The order of two values as one walk finds it: kLess when a < b, kGreater
// when b < a, kEqual when a == b, kUnordered when none of these holds.
enum class EGenericOrder { kLess, kEqual, kGreater, kUnordered };

class CGenericBodyBase : public CBodyBase {
  public:
    explicit CGenericBodyBase(int32_t kind) : m_kind(kind) {}

    // A new body (count 0) with the same content; members, names, streams
    // and buffers are shared, not copied deeply. Null when it cannot be
    // allocated.
    virtual CGenericBodyBase* Clone() const;

    // Comparisons with a body of the same kind code (the handle decides
    // null values and different kinds before it calls these). A body of
    // another class is ordered by kind code alone.
    virtual bool IsEqual(const CGenericBodyBase& other) const;
    virtual bool IsLess(const CGenericBodyBase& other) const;
    virtual bool IsLessOrEqual(const CGenericBodyBase& other) const;
    virtual bool IsGreater(const CGenericBodyBase& other) const;
    virtual bool IsGreaterOrEqual(const CGenericBodyBase& other) const;
    virtual bool IsNotEqual(const CGenericBodyBase& other) const;
    // The order against a body of the same kind code in one call: this base
    // asks IsEqual, IsLess and the other's IsLess. The composite kinds walk
    // their members once instead, so that comparing nested values takes
    // time in proportion to their size; asking less-than both ways at every
    // level would double the time with each level of nesting.
    virtual EGenericOrder CompareBody(const CGenericBodyBase& other) const;

    // Reads the payload of the binary form (the kind code is already read)
    // into this freshly made body.
    virtual void ReadBinary(CXFile& stream);
    // Writes the kind code and the payload.
    virtual void WriteBinary(CXFile& stream) const;

    // The compact and the indented text form; `options` is passed on
    // unchanged to nested values.
    virtual CUniStr ToText() const;
    virtual CUniStr ToIndentedText(uint32_t options) const;

    int32_t GetKind() const { return m_kind; }

  private:
    int32_t m_kind;
};

// The six comparisons of a body class TRep (CRTP), from the three that TRep
// defines between two of its own bodies:
//   bool IsEqualTo(const TRep&) const;
//   bool IsLessThan(const TRep&) const;
//   bool IsLessOrEqualTo(const TRep&) const;
// Greater is the other body's less-than, greater-or-equal its
// less-or-equal, not-equal the negation of equal. A body of another class
// is ordered by kind code alone and is never equal. CompareBody uses
//   EGenericOrder CompareTo(const TRep&) const;
// when TRep defines it (consistent with the three above).
template <class TRep>
class TGenericBody : public CGenericBodyBase {
  public:
    bool IsEqual(const CGenericBodyBase& other) const override {
        const TRep* same = dynamic_cast<const TRep*>(&other);
        return same != nullptr && Self().IsEqualTo(*same);
    }
    bool IsLess(const CGenericBodyBase& other) const override {
        const TRep* same = dynamic_cast<const TRep*>(&other);
        return same != nullptr ? Self().IsLessThan(*same) : GetKind() < other.GetKind();
    }
    bool IsLessOrEqual(const CGenericBodyBase& other) const override {
        const TRep* same = dynamic_cast<const TRep*>(&other);
        return same != nullptr ? Self().IsLessOrEqualTo(*same) : GetKind() <= other.GetKind();
    }
    bool IsGreater(const CGenericBodyBase& other) const override {
        const TRep* same = dynamic_cast<const TRep*>(&other);
        return same != nullptr ? same->IsLessThan(Self()) : GetKind() > other.GetKind();
    }
    bool IsGreaterOrEqual(const CGenericBodyBase& other) const override {
        const TRep* same = dynamic_cast<const TRep*>(&other);
        return same != nullptr ? same->IsLessOrEqualTo(Self()) : GetKind() >= other.GetKind();
    }
    bool IsNotEqual(const CGenericBodyBase& other) const override { return !IsEqual(other); }
    EGenericOrder CompareBody(const CGenericBodyBase& other) const override {
        if constexpr (requires(const TRep& rep) { rep.CompareTo(rep); }) {
            if (const TRep* same = dynamic_cast<const TRep*>(&other))
                return Self().CompareTo(*same);
        }
        return CGenericBodyBase::CompareBody(other);
    }

  protected:
    explicit TGenericBody(int32_t kind) : CGenericBodyBase(kind) {}

  private:
    const TRep& Self() const { return static_cast<const TRep&>(*this); }
};

// The generic order between two bodies, each possibly null: the rules of
// the handle comparisons (generic.h). Composite bodies compare their
// members with these.
bool MTGenericIsEqual(const CGenericBodyBase* a, const CGenericBodyBase* b);
bool MTGenericIsLess(const CGenericBodyBase* a, const CGenericBodyBase* b);
bool MTGenericIsLessOrEqual(const CGenericBodyBase* a, const CGenericBodyBase* b);
bool MTGenericIsGreater(const CGenericBodyBase* a, const CGenericBodyBase* b);
bool MTGenericIsGreaterOrEqual(const CGenericBodyBase* a, const CGenericBodyBase* b);
// All of them at once: kEqual exactly when MTGenericIsEqual(a, b), kLess
// when MTGenericIsLess(a, b), kGreater when MTGenericIsLess(b, a).
EGenericOrder MTGenericCompare(const CGenericBodyBase* a, const CGenericBodyBase* b);

// Throws CMTSimpleException 10002 with `message` ("illegal comparison",
// "illegal operation").
[[noreturn]] void MTThrowGenericError(const char16_t* message, int32_t line);

}  // namespace MTBase
