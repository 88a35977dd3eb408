// Text translation through the server over a scratch copy of the sample
// installation (English to Spanish, the engine's own surface parser):
//   TranslateTextOverTranslateSentence  one sentence of the fixed English
//       text bench/data/english_sentences.txt through a session's
//       TranslateText (narrowing, cutting by the parser, the dictionary
//       order, the engine, joining, widening) beside the session engine's
//       TranslateSentence of the same sentence's tokens, cut before timing:
//       what the server adds to the engine's work.
//   EngineStartOverOpeningDictionaries  a cold InitializeEngine of a new
//       server, a session opened and bound to English-Spanish, beside
//       opening the dictionaries the installation's pairs load (the general
//       dictionaries under their overlays and the further dictionary).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/scratch_dir.h"
#include "bench/side_by_side.h"
#include "mt/engine/component/parser/parser_component_rep.h"
#include "mt/engine/dictionary/combo/t_dict_combo.h"
#include "mt/engine/dictionary/dict_list/t_dict_list.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/server/resources/physical_rule.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"

namespace {

using MTBase::CStrDyn;
using MTBase::CWStrDyn;

constexpr int32_t kEnglishId = 9;
constexpr int32_t kSpanishId = 10;

std::vector<std::string> EnglishLines() {
    std::vector<std::string> lines;
    std::ifstream in(VANTREL_BENCH_TEXT_DIR "/english_sentences.txt");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    if (lines.empty()) std::abort();
    return lines;
}

// A scratch copy of the sample installation, root 0 of the file spaces
// (where the surface parser finds its tables).
struct Installation {
    bench::ScratchDir dir{"translate_text_bench"};
    std::string root = dir.path() + "/engine";

    Installation() {
        std::filesystem::copy(VANTREL_BENCH_DATA_DIR, root,
                              std::filesystem::copy_options::recursive);
        MTBase::CXFileSpaceRegistry::Global().SetRootDirectories(0, MTBase::CStr(root.c_str()));
        SurfaceParser::RegisterParserComponentFactory();
    }
    CStrDyn File(const char* name) const { return CStrDyn((root + "/" + name).c_str()); }
};

const Installation& SharedInstallation() {
    static const Installation installation;
    return installation;
}

// A started server with a session bound to English-Spanish.
struct Server {
    explicit Server(const Installation& installation) {
        server->InitializeEngine(CWStrDyn(installation.root.c_str()));
        session = server->OpenSession();
        server->SetSessionLanguagePair(session, server->FindLanguagePair(kEnglishId, kSpanishId));
        if (server->GetLastError(session) != 0) std::abort();
    }
    std::unique_ptr<CVantrelServer> server = std::make_unique<CVantrelServer>();
    int32_t session = -1;
};

struct SentenceSides {
    const Installation& installation = SharedInstallation();
    Server started{installation};
    CServerSession& session = *started.server->GetSession(started.session);
    std::vector<std::string> lines = EnglishLines();
    std::vector<CWStrDyn> texts;
    std::vector<MTBase::CStrTripleList> tokens;
    std::vector<MTBase::CAlignmentRecord> alignments;

    SentenceSides() {
        for (const std::string& line : lines) {
            texts.emplace_back(line.c_str());
            MTBase::CAlignmentRecord alignment;
            alignment.MakeUnique();
            tokens.push_back(
                started.server->GetTextTokens(started.session, CStrDyn(line.c_str()), &alignment));
            alignment.SetText(CStrDyn(line.c_str()));
            alignments.push_back(alignment);
        }
    }

    void TranslateText(size_t k) {
        const CWStrDyn out =
            started.server->TranslateText(started.session, texts[k % texts.size()]);
        if (out.GetLength() == 0) std::abort();
    }
    void TranslateSentence(size_t k) {
        const size_t i = k % texts.size();
        CEngine20* engine = session.block.GetEngine().get();
        MTBase::CStrTripleList input = tokens[i];
        MTBase::CStrTripleList output;
        MTBase::CAlignmentRecord alignment = alignments[i];
        alignment.MakeUnique();
        engine->TranslateSentence(&session, input, output, alignment, CTreeNode(), session.options,
                                  &session.properties, nullptr, 0, 0);
        if (engine->GetStatus() != 0) std::abort();
        benchmark::DoNotOptimize(output.GetCount());
    }
};

// A general dictionary under its "Customization" overlay.
MTBase::T_DICT* Overlaid(const Installation& installation, int32_t source, int32_t target,
                         const char* general, const char* user) {
    return new MTBase::T_DICT_COMBO(
        new MTBase::T_DICT_ISAM(source, target, installation.File(general)),
        new MTBase::T_DICT_TBL(source, target, installation.File(user),
                               MTBase::T_DICT_TBL::kOpenIfPresent, CStrDyn("Customization")));
}

struct StartSides {
    const Installation& installation = SharedInstallation();

    void Start(size_t) {
        Server started(installation);
        benchmark::DoNotOptimize(started.server->GetLanguagePairCount());
    }
    void OpenDictionaries(size_t) {
        struct Dictionary {
            int32_t source;
            int32_t target;
            const char* general;
            const char* user;
        };
        static constexpr Dictionary kDictionaries[] = {
            {1000, 1001, "ESGEN", "ESUSER"}, {1001, 1000, "SEGEN", "SEUSER"},
            {1000, 1002, "EGGEN", "EGUSER"}, {1002, 1000, "GEGEN", "GEUSER"},
            {1000, 1003, "EFGEN", "EFUSER"}, {1003, 1000, "FEGEN", "FEUSER"},
            {1000, 1004, "EIGEN", "EIUSER"}, {1004, 1000, "IEGEN", "IEUSER"},
            {1000, 1005, "EPGEN", "EPUSER"}, {1005, 1000, "PEGEN", "PEUSER"},
        };
        for (const Dictionary& d : kDictionaries) {
            MTBase::T_DICT_LIST list(d.source, d.target);
            list.AddMember(Overlaid(installation, d.source, d.target, d.general, d.user),
                           installation.File(d.general), CPhysicalRule::kGeneralDictionary);
            if (d.target == 1001) {
                list.AddMember(
                    new MTBase::T_DICT_TBL(d.source, d.target, installation.File("esdemo"),
                                           MTBase::T_DICT_TBL::kOpenOrBase, CStrDyn()),
                    installation.File("esdemo"), CPhysicalRule::kFurtherDictionary);
            }
            benchmark::DoNotOptimize(list.GetStatus());
        }
    }
};

const bool kRegistered = [] {
    bench::RegisterPair<SentenceSides>("TranslateTextOverTranslateSentence", 50,
                                       &SentenceSides::TranslateText,
                                       &SentenceSides::TranslateSentence);
    bench::RegisterPair<StartSides>("EngineStartOverOpeningDictionaries", 2, &StartSides::Start,
                                    &StartSides::OpenDictionaries)
        ->Iterations(30);
    return true;
}();

}  // namespace
