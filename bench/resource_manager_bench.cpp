// Loading a language pair: the resource manager's LoadLanguagePair of
// English-Spanish over the sample installation, beside making the same
// objects directly: per direction the dictionary list (the general
// dictionary combined with its overlay, and the pair folder's further
// dictionaries), the lexicon with its morphology table and inflection
// module, the engine with its rules, and the option set.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/side_by_side.h"
#include "mt/engine/dictionary/combo/t_dict_combo.h"
#include "mt/engine/dictionary/dict_list/t_dict_list.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/server/resources/physical_rule.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace {

using MTBase::CStrDyn;
using MTBase::T_DICT_LIST;

constexpr int32_t kEnglish = 1000;
constexpr int32_t kSpanish = 1001;

const CStrDyn kFolder(VANTREL_BENCH_DATA_DIR "/");

CStrDyn InFolder(const char* name) {
    return StrDynConcat(kFolder, name);
}

// The general dictionary of a direction under its "Customization" overlay.
MTBase::T_DICT* General(int32_t source, int32_t target, const char* general, const char* user) {
    return new MTBase::T_DICT_COMBO(
        new MTBase::T_DICT_ISAM(source, target, InFolder(general)),
        new MTBase::T_DICT_TBL(source, target, InFolder(user), MTBase::T_DICT_TBL::kOpenIfPresent,
                               CStrDyn("Customization")));
}

struct Sides {
    Sides() { MTBase::MTFileInitDirectories(kFolder); }

    void Manager(size_t) { benchmark::DoNotOptimize(manager.LoadLanguagePair(9, 10, CStrDyn())); }

    void Direct(size_t) {
        auto listAB = new T_DICT_LIST(kEnglish, kSpanish);
        listAB->AddMember(General(kEnglish, kSpanish, "ESGEN", "ESUSER"), InFolder("ESGEN"),
                          CPhysicalRule::kGeneralDictionary);
        listAB->AddMember(new MTBase::T_DICT_TBL(kEnglish, kSpanish, InFolder("esdemo"),
                                                 MTBase::T_DICT_TBL::kOpenOrBase, CStrDyn()),
                          InFolder("esdemo"), CPhysicalRule::kFurtherDictionary);
        auto listBA = new T_DICT_LIST(kSpanish, kEnglish);
        listBA->AddMember(General(kSpanish, kEnglish, "SEGEN", "SEUSER"), InFolder("SEGEN"),
                          CPhysicalRule::kGeneralDictionary);
        const MTBase::CLexicon lexiconAB(&physical, kEnglish, kSpanish, listAB);
        const MTBase::CLexicon lexiconBA(&physical, kSpanish, kEnglish, listBA);
        CEngine20 engineAB(CStrDyn("englspan.QVX"), kEnglish, kSpanish, &procedures, &lists,
                           &kFolder);
        CEngine20 engineBA(CStrDyn("spanengl.QVX"), kSpanish, kEnglish, &procedures, &lists,
                           &kFolder);
        engineAB.SetSourceLexicon(lexiconAB);
        engineBA.SetSourceLexicon(lexiconBA);
        const COptionSet optionsAB(InFolder("ES.bop"));
        const COptionSet optionsBA(InFolder("SE.bop"));
        benchmark::DoNotOptimize(optionsAB.GetStatus() + optionsBA.GetStatus());
    }

    CPhysicalRule manager;
    CPhysicalRule physical;
    MTBase::CProcedureImageCache procedures;
    MTBase::CStrFlagListCache lists;
};

const bool registered = [] {
    bench::RegisterSide("ManagerLoadLanguagePair", &Sides::Manager);
    bench::RegisterSide("DirectLoadLanguagePair", &Sides::Direct);
    bench::RegisterPair("ManagerOverDirectLoadLanguagePair", 2, &Sides::Manager, &Sides::Direct)
        ->Iterations(50);
    return true;
}();

}  // namespace
