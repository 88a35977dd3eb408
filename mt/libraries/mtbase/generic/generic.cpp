/*
 * Builds generic values from lists, text and binary streams, gives typed views of a shared body,
 * and forwards text output, binary output and the direct comparisons to the body. Null is settled
 * in the handle, so a body method runs only when there is a body. Binary reading is split: the
 * handle reads the kind code and attaches an empty body of that kind, then the body fills in its
 * own payload. A counter per thread bounds how deep such reads may nest. The variants for typed
 * handles work on a temporary and assign it only once its kind is accepted.
 */
#include "mt/libraries/mtbase/generic/generic.h"

#include <new>

#include "mt/libraries/mtbase/generic/association.h"
#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/dag.h"
#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_blob.h"
#include "mt/libraries/mtbase/generic/generic_file.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/generic/tree_node_rep.h"

namespace MTBase {
namespace {

// Composites being read on this thread, so damaged input cannot nest them
// deep enough to exhaust the stack.
thread_local int32_t t_readDepth = 0;

// Counts one level of CGeneric::ReadBinary for as long as it lives. It cannot be copied, since a
// copy would lower the counter a second time without having raised it.
class CReadDepthGuard {
  public:
    CReadDepthGuard() {
        // The test comes before the increment: a constructor that throws gets no destructor call,
        // so a refused level must leave the counter as it was. With a limit of 256, the 257th
        // nested read is the one refused.
        if (t_readDepth >= kGenericMaxNesting) MTThrowGenericReadError(__LINE__);
        ++t_readDepth;
    }
    ~CReadDepthGuard() { --t_readDepth; }
    CReadDepthGuard(const CReadDepthGuard&) = delete;
    CReadDepthGuard& operator=(const CReadDepthGuard&) = delete;
};

// The empty body the binary reader fills for `kind`; null for a kind
// without a binary form.
CGenericBodyBase* NewEmptyBody(int32_t kind) {
    CGenericBodyBase* rep = nullptr;
    switch (kind) {
        case kGenericSymbol:
            rep = new (std::nothrow) CSymbolRep(0);
            break;
        case kGenericString:
            rep = new (std::nothrow) CGenericStringRep(CUniStr());
            break;
        case kGenericNumber:
            rep = new (std::nothrow) CGenericNumberRep(0.0);
            break;
        case kGenericAssociation:
            rep = new (std::nothrow) CAssociationRep(CSymbol(), CGeneric());
            break;
        case kGenericBundle:
            rep = new (std::nothrow) CAssociationBundleRep();
            break;
        case kGenericSet:
            rep = new (std::nothrow) CGenericSetRep();
            break;
        case kGenericList:
            rep = new (std::nothrow) CGenericListRep();
            break;
        case kGenericFile:
            rep = new (std::nothrow) CGenericXFileRep(CXFile(), CUniStr());
            break;
        case kGenericDag:
        // Both codes build the same body class, so a value read under the alternate code reports
        // kGenericDag afterwards.
        case kGenericDagAlternate:
            rep = new (std::nothrow) CGenericDagRep();
            break;
        case kGenericBlob:
            rep = new (std::nothrow) CGenericBlobRep();
            break;
        default:
            // Returns here rather than breaking out, because the null test below takes a null body
            // to mean that allocation failed.
            return nullptr;
    }
    if (rep == nullptr) throw CMemoryError();
    return rep;
}

// A null body or a body of another class makes the dynamic_cast give null, so the result is then a
// null handle and not an error.
template <class THandle, class TRep>
THandle View(CGenericBodyBase* rep) {
    return THandle(dynamic_cast<TRep*>(rep));
}

}  // namespace

CGeneric CGeneric::ConstructFromList(const CGenericList& list) {
    return CGeneric(list.GetListRep());
}

CGeneric CGeneric::ConstructFromText(const CUniStr& text) {
    return MTGenericParse(text);
}

CSymbol CGeneric::AsSymbol() const {
    return View<CSymbol, CSymbolRep>(GetRep());
}

CGenericString CGeneric::AsString() const {
    return View<CGenericString, CGenericStringRep>(GetRep());
}

CGenericNumber CGeneric::AsNumber() const {
    return View<CGenericNumber, CGenericNumberRep>(GetRep());
}

CAssociationBundle CGeneric::AsBundle() const {
    return View<CAssociationBundle, CAssociationBundleRep>(GetRep());
}

CGenericSet CGeneric::AsSet() const {
    return View<CGenericSet, CGenericSetRep>(GetRep());
}

CTreeNodeRep* CGeneric::AsTreeNode() const {
    return CTreeNodeRep::AsTreeNode(*this);
}

bool CGeneric::IsLessDirect(const CGeneric& other) const {
    // Comparing the pointers first also covers two null handles; after it, at most one side is
    // null and the two null tests can be made in turn.
    if (GetRep() == other.GetRep()) return false;
    if (IsNull()) return true;
    if (other.IsNull()) return false;
    return GetRep()->IsLess(*other.GetRep());
}

bool CGeneric::IsGreaterDirect(const CGeneric& other) const {
    if (GetRep() == other.GetRep() || IsNull()) return false;
    if (other.IsNull()) return true;
    // Greater is the negation of less-or-equal, so the body class needs no separate test for it.
    // Kind codes are not compared here, so the body must cope with whatever class the other one
    // has.
    return !GetRep()->IsLessOrEqual(*other.GetRep());
}

CUniStr CGeneric::ToText() const {
    return IsNull() ? CUniStr() : GetRep()->ToText();
}

CUniStr CGeneric::ToIndentedText(uint32_t options) const {
    return IsNull() ? CUniStr() : GetRep()->ToIndentedText(options);
}

CUniStr CGeneric::ToIndentedTextOrNull(uint32_t options) const {
    return IsNull() ? CUniStr(u"*NULL*") : GetRep()->ToIndentedText(options);
}

void CGeneric::Parse(const CUniStr& text) {
    *this = MTGenericParse(text);
}

void CGeneric::ReadBinary(CXFile& stream) {
    // The old value goes before anything is read, so a nesting refusal or a stream that ends
    // inside the kind code leaves the handle null.
    SetRep(nullptr);
    CReadDepthGuard depth;
    // The body is attached before its payload is read. If the payload then fails, the handle still
    // owns the part already filled in, such as the first member of a set whose second is cut
    // short.
    SetRep(NewEmptyBody(MTGenericReadInt32(stream)));
    if (!IsNull()) GetRep()->ReadBinary(stream);
}

void CGeneric::ParseKind(const CUniStr& text, BodyTest accepts) {
    CGeneric value = MTGenericParse(text);
    // IsBodyOf accepts a null body, so a null result passes this test and makes the handle null.
    if (!accepts(value.GetRep())) {
        CUniStr message(u"Generic value of the wrong kind : ");
        // Quotes at most the first 100 units of the text, which keeps the message short for long
        // input.
        message.Append(text.Mid(0, 100));
        throw CMTSimpleException(kMTErrorSyntax, message, "genstream", __LINE__);
    }
    *this = value;
}

void CGeneric::ReadBinaryKind(CXFile& stream, BodyTest accepts) {
    // ReadBinary clears its handle first, so it works on a temporary here and this handle keeps
    // its value if the read throws. The stream is not moved back after a refusal.
    CGeneric value;
    value.ReadBinary(stream);
    if (!accepts(value.GetRep())) MTThrowGenericReadError(__LINE__);
    *this = value;
}

void CGeneric::WriteBinary(CXFile& stream) const {
    if (IsNull()) {
        MTGenericWriteInt32(stream, kGenericNone);
    } else {
        // The body writes its kind code as well as its payload, whereas on reading the code is
        // taken by the handle, which needs it to choose the body class.
        GetRep()->WriteBinary(stream);
    }
}

}  // namespace MTBase
