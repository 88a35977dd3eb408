/*
 * Manages the life of a sentence's working state: the body takes a new tree root and a share of
 * the lexicon, and counted handles pass it around. Create makes the body with count 1, copying and
 * Assign add to the count, and Release subtracts and deletes at zero. The accessors check for a
 * missing body first, so a handle left empty by Release or a failed Create can still be asked.
 */
#include "mt/engine/pipeline/builder/sentence_builder.h"

#include <new>

#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/objectstate/object_state.h"

using MTBase::CAlignmentRecord;
using MTBase::CLexicon;
using MTBase::CStrDyn;
using MTBase::CTokenCursorList;

CSentenceBuilderRep::CSentenceBuilderRep(int32_t source, int32_t target, const CLexicon& lex,
                                         CAlignmentRecord* record)
    : sourceLanguage(source),
      targetLanguage(target),
      root(TreeMakeRootNode()),
      lexicon(lex),
      alignment(record) {}

CSentenceBuilderRep::~CSentenceBuilderRep() {
    unitTexts.RemoveAll();
    tokenCursors.Release();
    lexicon.Release();
    root.Release();
}

int32_t CSentenceBuilderRep::GetLexiconSourceLanguage() const {
    return lexicon.GetLanguage();
}

int32_t CSentenceBuilderRep::GetLexiconTargetLanguage() const {
    const MTBase::CLexiconRep* body = lexicon.GetBody();
    return body != nullptr ? body->GetOtherLanguage() : 999;
}

CSentenceBuilder::CSentenceBuilder(const CSentenceBuilder& other)
    : state(other.state), body_(other.body_) {
    if (body_ != nullptr) ++body_->refcount;
}

CSentenceBuilder CSentenceBuilder::Create(int32_t sourceLanguage, int32_t targetLanguage,
                                          const CLexicon& lexicon, CAlignmentRecord* alignment) {
    CSentenceBuilder out;
    out.body_ =
        new (std::nothrow) CSentenceBuilderRep(sourceLanguage, targetLanguage, lexicon, alignment);
    // When the allocation yields null the constructor does not run, so no lexicon reference has
    // been taken that would need giving back.
    if (out.body_ == nullptr) out.state = MTBase::kObjectStateNoMemory;
    return out;
}

void CSentenceBuilder::Assign(const CSentenceBuilder& other) {
    // The state is copied before the same-body test because two empty handles also count as equal
    // there: assigning a failed handle (state 3000, no body) to a fresh one must still carry over
    // the 3000.
    state = other.state;
    if (body_ == other.body_) return;
    // The new reference is taken before the old one is dropped, so the incoming body stays counted
    // while the old body's destructor may run.
    if (other.body_ != nullptr) ++other.body_->refcount;
    Release();
    body_ = other.body_;
}

void CSentenceBuilder::Release() {
    // The handle is emptied before the count falls, so a second Release, or the destructor after
    // an explicit one, does not subtract again.
    CSentenceBuilderRep* body = body_;
    body_ = nullptr;
    if (body != nullptr && --body->refcount == 0) delete body;
}

CTreeNode CSentenceBuilder::GetTree() const {
    return body_ != nullptr ? body_->root : CTreeNode();
}

CStrDyn CSentenceBuilder::GetTreeText(bool detailed) const {
    return body_ != nullptr ? body_->root.GetDebugText(detailed ? 1 : 0) : CStrDyn();
}

CTokenCursorList CSentenceBuilder::GetTokenCursors() const {
    return body_ != nullptr ? body_->GetTokenCursors() : CTokenCursorList();
}
