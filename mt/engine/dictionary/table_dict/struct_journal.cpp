/*
 * Holds the journal key apart from the entry's lines: SetKey moves its argument into journalKey_,
 * and GetKeyText returns that member unchanged.
 */
#include "mt/engine/dictionary/table_dict/struct_journal.h"

#include <utility>

namespace MTBase {

CStructJournal::CStructJournal(int32_t sourceLanguage, int32_t targetLanguage)
    : CStructBigSyntVantrel(sourceLanguage, targetLanguage) {}

CStructJournal::~CStructJournal() = default;

MTBase::CStrDyn CStructJournal::GetKeyText() {
    return journalKey_;
}

void CStructJournal::SetKey(MTBase::CStrDyn key) {
    journalKey_ = std::move(key);
}

}  // namespace MTBase
