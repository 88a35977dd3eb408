/*
 * Gives the dictionary tools their lexicons as soon as the manager is constructed. The constructor
 * takes the language pairs from GetBuiltinPairs and hands each to AddLanguagePair, which has
 * BuildPairLexicons make a lexicon for both directions and then stores the record in pairs_.
 * FindPairLexicon searches those records, and OpenFileByExtension finds the file of a language's
 * morphology table.
 */
#include "mt/engine/morphology/import/tool_physical.h"

#include "mt/engine/dictionary/dict_list/t_dict_list.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/lang/lang_defs.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {

CToolPhysical::CToolPhysical() : CPhysical(MTFileGetKindDir0()) {
    // Containers would come from the kind-7 directory, which is never set:
    // no container search.
    for (const auto& [source, target] : GetBuiltinPairs()) AddLanguagePair(source, target);
}

bool CToolPhysical::OpenFileByExtension(const CMorphTableRep& table, CFileBinary*& file) {
    const CStrDyn name = StrDynConcat(GetLanguageFileName(table.GetLanguage()), ".VER");
    // Kind 7 is tried only when kind 0 gives null, so a table in kind 0 hides one of the same name
    // in kind 7. When both fail, file is left null.
    file = MTFileOpenRead(0, name);
    if (file == nullptr) file = MTFileOpenRead(7, name);
    return file != nullptr;
}

CLexicon* CToolPhysical::FindPairLexicon(int32_t source, int32_t target) {
    for (CLanguagePairRecord& record : pairs_) {
        if (record.sourceLanguage == source && record.targetLanguage == target) {
            return &record.lexicon;
        }
        // One record serves both directions: with the pair (1000, 1002) stored, a request for 1002
        // to 1000 ends here. The first matching record wins, so a pair added twice answers from
        // the earlier one.
        if (record.sourceLanguage == target && record.targetLanguage == source) {
            return &record.reverseLexicon;
        }
    }
    return nullptr;
}

bool CToolPhysical::AddLanguagePair(int32_t source, int32_t target) {
    CLanguagePairRecord record;
    record.sourceLanguage = source;
    record.targetLanguage = target;
    // The lexicons must exist before push_back copies the record. Growing pairs_ can move the
    // records, and with them the addresses that FindPairLexicon returns.
    BuildPairLexicons(record);
    pairs_.push_back(record);
    return true;
}

bool CToolPhysical::BuildPairLexicons(CLanguagePairRecord& record) {
    const int32_t source = record.sourceLanguage;
    const int32_t target = record.targetLanguage;
    record.lexicon = CLexicon(this, source, target, new T_DICT_LIST(source, target));
    record.reverseLexicon = CLexicon(this, target, source, new T_DICT_LIST(target, source));
    return true;
}

std::vector<std::pair<int32_t, int32_t>> CToolPhysical::GetBuiltinPairs() {
    std::vector<std::pair<int32_t, int32_t>> out;
    try {
        const CGenericTable& pairs = CLangDefs::GetInstance().GetLanguagePairs();
        const CSymbol sourceName = CSymbol::ConstructFromUniStr(CUniStr(u"Source"));
        const CSymbol targetName = CSymbol::ConstructFromUniStr(CUniStr(u"Target"));
        for (auto it = pairs.Begin(); it != pairs.End(); ++it) {
            const CAssociationBundle row = it->AsBundle();
            const int32_t source =
                MTLangEngineCodeFromName(row.Lookup(sourceName).AsString().GetText());
            const int32_t target =
                MTLangEngineCodeFromName(row.Lookup(targetName).AsString().GetText());
            // A name that yields code 0 drops its own row; the other rows stay.
            if (source != 0 && target != 0) out.emplace_back(source, target);
        }
    } catch (const CMTSimpleException&) {
        // Rows read before the exception go too, so a failure part way gives no pairs rather than
        // some of them.
        out.clear();
    }
    return out;
}

}  // namespace MTBase
