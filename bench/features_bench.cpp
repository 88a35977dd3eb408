// The Features document beside its floor:
//  - switches off, English into German for a German interface:
//    BuildFeaturesXml beside FeatureSet::ToXml of the same set, so what
//    filling the set in the request's language adds to writing it;
//  - switches on, English into Spanish over an installation with the four
//    technical dictionaries and two user-dictionary folders (the folder
//    itself and "Work") of 20 dictionaries each: BuildFeaturesXml beside
//    the four FileExists and two FindFiles calls that it cannot do without.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/scratch_dir.h"
#include "bench/side_by_side.h"
#include "comserver/catalogues/features/feature_records.h"
#include "comserver/catalogues/features/features_document.h"
#include "comserver/common/files/file_utilities.h"

namespace {

using namespace comserver;

constexpr int kPairs = 400;

TranslationOptions Options(std::u16string_view text) {
    TranslationOptions options;
    options.Parse(text);
    return options;
}

struct SwitchesOffSides {
    TranslationOptions options = Options(
        u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
        u"<t:Option Name=\"TranslationLanguage\">de</t:Option>"
        u"<t:Option Name=\"UILanguage\">de</t:Option>");
    FeatureSet set = [this] {
        FeatureSet read(u"", 0, 0);
        read.FromXml(BuildFeaturesXml(options, CapabilityFlags{}, "/nonexistent/"));
        return read;
    }();

    void Build(size_t) {
        benchmark::DoNotOptimize(BuildFeaturesXml(options, CapabilityFlags{}, "/nonexistent/"));
    }
    void Write(size_t) { benchmark::DoNotOptimize(set.ToXml()); }
};

void MakeFile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream{path};
}

struct SwitchesOnSides {
    bench::ScratchDir scratch{"features"};
    std::string base = scratch.path() + "/";
    std::string pairFolder = base + "enes/";
    std::string userFolder = pairFolder + "User Dictionaries/";
    TranslationOptions options = Options(
        u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
        u"<t:Option Name=\"TranslationLanguage\">es</t:Option>"
        u"<t:Option Name=\"UILanguage\">es</t:Option>"
        u"<t:Option Name=\"UDFolders_0\"> </t:Option>"
        u"<t:Option Name=\"UDFolders_1\">Work</t:Option>");
    bool made = [this] {
        for (const char* domain : {"bus", "com", "leg", "med"}) {
            MakeFile(pairFolder + "ES" + domain + ".idd");
        }
        for (int i = 0; i < 20; ++i) {
            MakeFile(userFolder + "Dictionary " + std::to_string(i) + ".enes");
            MakeFile(userFolder + "Work/Job " + std::to_string(i) + ".enes");
        }
        return true;
    }();

    void Build(size_t) {
        benchmark::DoNotOptimize(BuildFeaturesXml(options, {true, true, true}, base));
    }
    void Look(size_t) {
        bool found = false;
        for (const char* domain : {"bus", "com", "leg", "med"}) {
            found |= FileExists(pairFolder + "ES" + domain + ".idd");
        }
        std::vector<std::string> names;
        FindFiles(userFolder, "*.enes", &names, false);
        FindFiles(userFolder + "Work", "*.enes", &names, false);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(names.data());
    }
};

const bool registered = [] {
    bench::RegisterSide("BuildFeaturesXmlSwitchesOff", &SwitchesOffSides::Build);
    bench::RegisterSide("FeatureSetToXml", &SwitchesOffSides::Write);
    bench::RegisterPair("BuildFeaturesXmlOverFeatureSetToXml", 200, &SwitchesOffSides::Build,
                        &SwitchesOffSides::Write)
        ->Iterations(kPairs);
    bench::RegisterSide("BuildFeaturesXmlSwitchesOn", &SwitchesOnSides::Build);
    bench::RegisterSide("FeaturesFileLookups", &SwitchesOnSides::Look);
    bench::RegisterPair("BuildFeaturesXmlOverFileLookups", 20, &SwitchesOnSides::Build,
                        &SwitchesOnSides::Look)
        ->Iterations(kPairs);
    return true;
}();

}  // namespace
