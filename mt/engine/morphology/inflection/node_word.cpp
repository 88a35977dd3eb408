/*
 * Sends each read, test and write either straight to the node's word or, when no word pointer is
 * held, through the node at kTargetWordAddress. word_ serves reads and tests, own_ serves writes:
 * the constructor sets both to one word, Reading sets word_ alone, and an empty handle leaves both
 * null.
 */
#include "mt/engine/morphology/inflection/node_word.h"

namespace MTBase {

CNodeWord::CNodeWord(const ::CTreeNode& node) : node_(node.GetRep()) {
    if (node_ != nullptr) word_ = own_ = node_->RefWord(kTargetWordAddress);
}

CNodeWord CNodeWord::Reading(const ::CTreeNode& node) {
    CNodeWord reading;
    reading.node_ = node.GetRep();
    if (reading.node_ != nullptr) reading.word_ = reading.node_->PeekWord(kTargetWordAddress);
    return reading;
}

CWordInfo CNodeWord::Info() const {
    if (word_ != nullptr) return *word_;
    CWordInfo info;
    if (node_ != nullptr) node_->GetWordInfo(kTargetWordAddress, info);
    return info;
}

CVarDyn CNodeWord::Value(int32_t attr) const {
    if (word_ != nullptr) return word_->ReadAttrValues().GetValue(static_cast<uint32_t>(attr));
    return node_ != nullptr ? node_->GetAttrValue(kTargetWordAddress, attr) : CVarDyn();
}

void CNodeWord::Values(std::span<const int32_t> attrs, std::span<CVarDyn> out) const {
    if (word_ != nullptr) {
        word_->ReadAttrValues().GetValues(attrs, out.data());
    } else if (node_ != nullptr) {
        node_->GetAttrValues(kTargetWordAddress, attrs, out);
    } else {
        for (size_t i = 0; i < attrs.size(); ++i) out[i] = CVarDyn();
    }
}

bool CNodeWord::Carries(const CAttrQuery& query) const {
    if (word_ != nullptr) return word_->TestAttr(query);
    return node_ != nullptr && node_->IsAttr(kTargetWordAddress, query);
}

void CNodeWord::SetValue(int32_t attr, const CVarDyn& value) {
    SetValues(std::span(&attr, 1), std::span(&value, 1));
}

void CNodeWord::SetValues(std::span<const int32_t> attrs, std::span<const CVarDyn> values) {
    if (own_ != nullptr) {
        own_->RefAttrValues().SetValues(attrs, values);
    } else if (node_ != nullptr) {
        // A Reading gets here with word_ set and own_ null. The node may put another word in place
        // as it writes, so the pointer is dropped first and later reads ask the node.
        word_ = nullptr;
        node_->SetAttrValues(kTargetWordAddress, attrs, values);
    }
}

void CNodeWord::MoveValuesIn(std::span<const int32_t> attrs, std::span<CVarDyn> values) {
    if (own_ != nullptr) {
        own_->RefAttrValues().MoveValuesIn(attrs, values);
    } else {
        // Without own_ the values are copied by SetValues, so the caller's stay as they were.
        SetValues(attrs, values);
    }
}

}  // namespace MTBase
