/*
 * Drives one run of a rule procedure from set-up to close, and counts the handles that keep the
 * executor alive. BeginProcedure puts the first frame into entry 0, Resume lends that slot to
 * Interpret, and FinishRun hands the working antecedents back to the alignment record. traceState_
 * enforces this order of calls, while status_ collects failures, including those moved out of
 * frames that could not be built. CallKeyedRules grows the chain in the middle of a run by linking
 * new frames to the current one through caller, and DestroyChain later follows the same links to
 * free them.
 */
#include "mt/engine/rules/executor/rule_executor.h"

#include <new>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/morphology/tables/physical.h"

using MTBase::CStrDyn;

namespace {

constexpr int32_t kDefaultBudget = 5000000;
int32_t g_budget = kDefaultBudget;

// These two stages get special treatment: the final one takes its keys from the target side, and
// the lexical one works from the phrase list instead of the database's keyed rules.
constexpr int32_t kStageFinal = 4;
constexpr int32_t kStageLexical = 6;
constexpr int32_t kSideSource = 0;
constexpr int32_t kSideTarget = 1;

}  // namespace

void SetRuleOperationBudget(int32_t budget) {
    if (budget > 0) g_budget = budget;
}

int32_t GetRuleOperationBudget() {
    return g_budget;
}

void CollectKeyedRuleKeys(const CTreeNode& top, int32_t stage, MTBase::CStrList& keys) {
    top.CollectHeadwords(keys, stage == kStageFinal ? kSideTarget : kSideSource);
}

CRuleExecutor::CRuleExecutor(uint8_t runMode, const MTBase::CLexicon& source,
                             const MTBase::CLexicon& target, MTBase::CAlignmentRecord* alignment,
                             MTBase::CProcedureImageCache* cache,
                             MTBase::CStrFlagListCache* frameValue)
    : source_(source),
      target_(target),
      runMode_(runMode),
      alignment_(alignment),
      imageCache_(cache),
      frameValue_(frameValue) {
    if (alignment_ != nullptr) antecedents_ = alignment_->GetAntecedentTable1();
}

CRuleExecutor::~CRuleExecutor() {
    for (uint32_t i = 0; i < entryCount_; ++i) DestroyChain(entries_[i].frame);
    delete[] entries_;
    finishedVerbs_.RemoveAll();
}

void CRuleExecutor::DestroyChain(CRuleFrame* frame) {
    while (frame != nullptr) {
        // The link has to be read before the delete, since it lives in the frame being freed.
        CRuleFrame* caller = frame->caller;
        delete frame;
        frame = caller;
    }
}

void CRuleExecutor::ReserveFrameEntries(uint32_t n) {
    if (entries_ != nullptr && entryCapacity_ >= n) return;
    // Two spare slots are added, so a request for 1 gives a capacity of 3 and later requests up to
    // 3 return early.
    auto* grown = new (std::nothrow) CFrameEntry[n + 2];
    if (grown == nullptr) {
        // On failure the frames go too, so callers can test entries_ alone and find no half-kept
        // state.
        for (uint32_t i = 0; i < entryCount_; ++i) DestroyChain(entries_[i].frame);
        delete[] entries_;
        entries_ = nullptr;
        entryCount_ = 0;
        entryCapacity_ = 0;
        status_ = kRuleExecNoMemory;
        return;
    }
    for (uint32_t i = 0; i < entryCount_; ++i) grown[i] = entries_[i];
    delete[] entries_;
    entries_ = grown;
    entryCapacity_ = n + 2;
}

CRuleFrame* CRuleExecutor::GetCurrentFrame() const {
    return entryCount_ > 0 ? entries_[currentEntry_].frame : nullptr;
}

void CRuleExecutor::TakeFrameStatus(CRuleFrame& frame) {
    status_ = frame.status;
    frame.status = 0;
}

bool CRuleExecutor::BeginProcedure(const MTBase::CTokenCursorList& phrases, MTBase::CRuleDB* db,
                                   const CStrDyn& name, const CTreeNode& root, uint8_t oneRule) {
    runRoot_ = root;
    // A trace state other than 0 means this executor has already begun a run.
    if (db == nullptr || name.GetLength() == 0 || root.IsEmpty() || traceState_ != 0) {
        status_ = kRuleExecRefused;
        return false;
    }
    db_ = db;
    oneRule_ = oneRule;
    ReserveFrameEntries(1);
    if (entries_ == nullptr) return false;
    auto* frame = new (std::nothrow) CRuleFrame(db, name, nullptr, root, imageCache_, frameValue_);
    if (frame == nullptr) {
        status_ = kRuleExecNoMemory;
        return false;
    }
    // The frame's constructor reports failure only through its status. Until the frame is stored
    // in entry 0 it belongs to this method, which therefore deletes it on this path.
    if (frame->status != 0) {
        TakeFrameStatus(*frame);
        delete frame;
        return false;
    }
    entries_[0].reserved = 0;
    entries_[0].root = root;
    entries_[0].frame = frame;
    currentEntry_ = 0;
    entryCount_ = 1;
    phrases_ = phrases;
    traceState_ = 1;
    // Marking comes last because ApplyLexicalPhrases needs both the frame entry and phrases_ in
    // place.
    ApplyLexicalPhrases(nullptr, true);
    return true;
}

int32_t CRuleExecutor::Resume(int32_t mode) {
    if (status_ != 0 || traceState_ != 1 || entries_ == nullptr || entries_[0].frame == nullptr) {
        return kRunEnded;
    }
    stepState_ = mode;
    // The slot's address is passed so that Interpret can swap in whichever frame is innermost; the
    // destructor then frees the chain from there.
    const int32_t result = Interpret(&entries_[0].frame);
    // A pause leaves the trace state at 1, which lets the next Resume carry on.
    if (result == kRunOneRule || result == kRunEnded) traceState_ = 2;
    return result;
}

bool CRuleExecutor::FinishRun() {
    if (traceState_ != 2) return false;
    traceState_ = 3;
    // A failed run is closed as well, but its antecedents are dropped. Table 2 is passed back as
    // it was, because the setter takes both tables.
    if (status_ == 0 && alignment_ != nullptr) {
        alignment_->SetAntecedentTables(antecedents_, alignment_->GetAntecedentTable2());
    }
    return true;
}

void CRuleExecutor::CallKeyedRules(int32_t stage, CRuleFrame*& current) {
    if (stage == kStageLexical) {
        ApplyLexicalPhrases(current, false);
        return;
    }
    // Taken before the loop moves current, so that each pushed frame works on the same tree.
    const CTreeNode top = current->pattern.GetRoot();
    MTBase::CStrList keys(true);
    CollectKeyedRuleKeys(top, stage, keys);
    MTBase::CStrList names(true);
    for (uint32_t k = 0; k < keys.GetCount(); ++k) {
        const MTBase::CArrayDyn<MTBase::CStrFlag> sets = db_->GetKeyedRules(keys.GetAt(k));
        for (uint32_t i = 0; i < sets.GetSize(); ++i) {
            if (sets.GetAt(i).flag == stage) names.Add(sets.GetAt(i).text);
        }
    }
    // The frame pushed last runs first, so descending order makes the names run in ascending
    // order: for a and b, b is pushed, then a on top of it.
    names.SortDescending();
    for (uint32_t i = 0; i < names.GetCount(); ++i) {
        auto* frame = new (std::nothrow)
            CRuleFrame(db_, names.GetAt(i), current, top, imageCache_, frameValue_);
        if (frame == nullptr) {
            status_ = kRuleExecNoMemory;
            return;
        }
        if (frame->status != 0) {
            TakeFrameStatus(*frame);
            delete frame;
            // The other rule sets are still pushed, but the status taken over stays set and blocks
            // the next Resume.
            continue;
        }
        frame->keyedEntry = 1;
        current = frame;
    }
}

bool CRuleExecutor::FirebreakOn() const {
    const MTBase::CLexiconRep* body = source_.GetBody();
    // A missing link anywhere on the way to the command line counts as the switch being off.
    if (body == nullptr || body->GetPhysical() == nullptr) return false;
    const MTBase::CCommandLineWordmate* line = body->GetPhysical()->GetCommandLine();
    return line != nullptr && line->HasSwitchValue(MTBase::kSwitchFirebreak);
}


void CRuleExecutorHandle::Create(uint8_t runMode, const MTBase::CLexicon& source,
                                 const MTBase::CLexicon& target,
                                 MTBase::CAlignmentRecord* alignment,
                                 MTBase::CProcedureImageCache* cache,
                                 MTBase::CStrFlagListCache* frameValue) {
    Release();
    body_ = new (std::nothrow) CRuleExecutor(runMode, source, target, alignment, cache, frameValue);
    if (body_ == nullptr) {
        status = kRuleExecNoMemory;
        return;
    }
    body_->refCount = 1;
    status = 0;
}

void CRuleExecutorHandle::Assign(const CRuleExecutorHandle& other) {
    // Needed for self-assignment: Release would clear body_ before it is read back, leaving the
    // handle empty and the count one too high.
    if (other.body_ == body_) return;
    if (other.body_ != nullptr) ++other.body_->refCount;
    Release();
    body_ = other.body_;
    status = other.status;
}

void CRuleExecutorHandle::Release() {
    CRuleExecutor* body = body_;
    body_ = nullptr;
    if (body != nullptr && --body->refCount == 0) delete body;
}
