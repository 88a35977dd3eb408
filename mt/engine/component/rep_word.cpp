// The alternatives of one word as entry texts: for each translation slot
// the server finds for the entry's "word", one text per alternative with
// its source headword, part of speech and morphology (upper-case
// hexadecimal without prefix: a noun is "10000"), dictionary index
// ("0x%8.8x"), attributes, comment and the target headword.
#include <string>
#include <vector>

#include "mt/engine/component/entries/entry_text.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/core/attr_ref.h"
#include "mt/libraries/objectstate/wstr_dyn.h"

namespace Vantrel {

using MTApi2::kResultException;
using MTApi2::kResultOk;
using MTBase::CDictEntryRecord;
using MTBase::CStrDyn;
using MTBase::CTLockGuard;

// Parses the entry, looks its word up and turns each alternative of each slot into a record. The
// checks run from cheap to costly and the first that fails decides the code: an empty entry gives
// 108 even when no pair is active.
int CVantrelComponentRep::TranslateWord3(const std::u16string& entry,
                                         std::vector<std::u16string>& entries) {
    const CTLockGuard guard(&EngineLock());
    try {
        // Clearing comes before the checks, so a refused call does not leave the caller's earlier
        // entries in place.
        entries.clear();
        if (entry.empty()) return Answer(MTApi2::kResultEmptyText);
        if (!HasActivePair()) return Answer(MTApi2::kResultNoActivePair);
        const CDictEntryRecord asked = CDictEntryRecord::ConstructFromText(WStringToStrDyn(entry));
        const CStrDyn word = asked.Get(MTBase::kEntryWord);
        // An entry can be well filled and still lack this field:
        // "headword=house\ttranslation=casa\t" ends here with 118.
        if (word.GetLength() == 0) return Answer(MTApi2::kResultMissingField);
        const MTBase::CArrayDyn<MTBase::CTranslationSlot> slots =
            LookupWord(MTBase::CWStrDyn(word));
        if (slots.GetSize() == 0) return Answer(MTApi2::kResultNothingFound);
        for (uint32_t s = 0; s < slots.GetSize(); ++s) {
            const MTBase::CTranslationSlot& slot = slots.GetAt(s);
            MTBase::CAttrRef source;
            // Selectors start at 1, hence j from 1 up to and including n. The count is taken once,
            // before `source` gets its first selector; a slot with a count of 0 adds nothing.
            for (int32_t j = 1, n = slot.CountAlternatives(source); j <= n; ++j) {
                source.alternativeSelector = j;
                // The copy is made after the selector is set, so both references name the same
                // alternative and differ only in side. Changing `source` itself would spoil the
                // next round.
                MTBase::CAttrRef target = source;
                target.side = 1;
                const MTBase::CWordInfo from = slot.GetWordInfo(source);
                const MTBase::CWordInfo to = slot.GetWordInfo(target);
                CDictEntryRecord record;
                record.Set(MTBase::kEntryHeadword, from.GetHeadword());
                // The engine's part of speech is converted to the API's numbering before it is
                // formatted, whereas the morphology code is formatted as it comes.
                record.Set(MTBase::kEntryPartOfSpeech,
                           FormatPlainHex(EngineToApiPartOfSpeech(from.GetPartOfSpeech())));
                record.Set(MTBase::kEntryMorphology, FormatPlainHex(from.GetMorphCode()));
                record.Set(MTBase::kEntryDomain,
                           FormatEntryNumber(static_cast<uint32_t>(from.GetIndex())));
                const MTBase::CDictAttrList attributes = from.GetAttrNames();
                // Set only when there are attributes, so that an alternative without them gets no
                // attribute value.
                if (attributes.GetSize() != 0)
                    record.Set(MTBase::kEntryAttribute, attributes.ToText());
                record.Set(MTBase::kEntryComment, from.GetComment());
                // Set last, yet it comes second in the text: the order of the fields is decided by
                // ToText, not by the order of these calls.
                record.Set(MTBase::kEntryTranslation, to.GetHeadword());
                entries.push_back(StrDynToWString(record.ToText()));
            }
        }
        return Answer(kResultOk);
    } catch (...) {
        return Answer(kResultException);
    }
}

}  // namespace Vantrel
