// CRuleTestMemo: the answers of the tests a pass has asked since the tree
// last had a chance to change, by instruction class
// (CProcedureImage::InstructionClass). The alternatives of the rules of a
// procedure open with the same tests on the same nodes; a test asked again
// before anything has run that could change its answer takes the answer
// it had.
//
// The interpreter forgets every answer whenever it carries out anything but
// a test that only reads, a jump or a rule's bookkeeping, and whenever the
// pass, the frame or the image changes. Forgetting costs nothing per
// answer: it starts a new epoch, and an answer of an older epoch is not
// recalled.
#pragma once

#include <cstdint>
#include <vector>

class CRuleTestMemo {
  public:
    void Forget() {
        if (++epoch_ == kLastEpoch) {
            answers_.assign(answers_.size(), 0);
            epoch_ = 1;
        }
    }
    // The answer kept for class `cls` in this epoch, if any.
    bool Recall(uint32_t cls, bool& truth) const {
        if (cls >= answers_.size() || answers_[cls] >> 1 != epoch_) return false;
        truth = (answers_[cls] & 1) != 0;
        return true;
    }
    void Keep(uint32_t cls, bool truth) {
        if (cls >= answers_.size()) answers_.resize(cls + 1, 0);
        answers_[cls] = epoch_ << 1 | (truth ? 1u : 0u);
    }

  private:
    static constexpr uint32_t kLastEpoch = UINT32_MAX >> 1;
    // Per class: the epoch it was answered in, shifted up one, and the
    // answer in the low bit; epoch 0 is never current.
    std::vector<uint32_t> answers_;
    uint32_t epoch_ = 1;
};
