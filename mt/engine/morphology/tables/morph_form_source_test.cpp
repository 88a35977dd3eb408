// The inflected forms the ISAM dictionary builder takes from the compiled
// sample morphology tables.
#include "mt/engine/morphology/tables/morph_form_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/morphology/tables/physical.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

class MorphFormSourceTest : public ::testing::Test {
  protected:
    MorphFormSourceTest() : physical_(VANTREL_TEST_DATA_DIR) {}
    CPhysical physical_;
};

// Builds with the table's forms, and without a source from form lines
// checked by hand; both give the same files.
TEST_F(MorphFormSourceTest, GeneratedInflectionFileEqualsTheHandCheckedOne) {
    CMorphTable table(&physical_, nullptr, 1000);
    ASSERT_EQ(table.GetStatus(), 0);
    CMorphFormSource source(*table.GetBody());
    const std::vector<std::string> entries = {
        "word=walk\ttranslation=caminar\tpartofspeech=Verb\tmorphology=1",
        "word=man\ttranslation=hombre\tpartofspeech=Noun\tmorphology=4",
        "word=be\ttranslation=ser\tpartofspeech=Verb\tmorphology=32",
        "word=the\ttranslation=el\tpartofspeech=Art.",
    };
    // "be": the table writes its person forms as markers, which the form
    // lines spell out.
    const std::vector<std::string> handForms = {"is\tbe\t1\t2", "was\tbe\t1\t3"};
    const std::vector<std::string> checkedForms = {
        "walks\twalk\t1\t2", "walked\twalk\t1\t3", "walked\twalk\t1\t4", "walking\twalk\t1\t5",
        "men\tman\t1\t2",    "man's\tman\t1\t3",   "men's\tman\t1\t4",   "been\tbe\t1\t4",
        "being\tbe\t1\t5",   "is\tbe\t1\t2",       "was\tbe\t1\t3",
    };
    const auto build = [&](CInflectedFormSource* formSource, const std::vector<std::string>& forms,
                           std::string* dictionary, std::string* inflections) {
        CIsamDictBuilder builder(IsamDictOptions{});
        builder.SetFormSource(formSource);
        std::string error;
        for (const auto& line : entries) ASSERT_TRUE(builder.AddEntryText(line, &error)) << error;
        for (const auto& line : forms) ASSERT_TRUE(builder.AddFormText(line, &error)) << error;
        ASSERT_TRUE(builder.Build(dictionary, inflections, &error)) << error;
    };
    std::string generatedDict, generated, checkedDict, checked, againDict, again;
    build(&source, handForms, &generatedDict, &generated);
    build(nullptr, checkedForms, &checkedDict, &checked);
    build(&source, handForms, &againDict, &again);
    EXPECT_FALSE(generated.empty());
    EXPECT_EQ(generated, checked);
    EXPECT_EQ(generatedDict, checkedDict);
    EXPECT_EQ(again, generated);
}

TEST_F(MorphFormSourceTest, UnknownCodesAndFormsTheTableDoesNotGiveAreRefused) {
    CMorphTable table(&physical_, nullptr, 1000);
    CMorphFormSource source(*table.GetBody());
    CIsamDictBuilder builder(IsamDictOptions{});
    builder.SetFormSource(&source);
    std::string error;
    EXPECT_FALSE(builder.AddEntryText("word=walk\tpartofspeech=Verb\tmorphology=200", &error));
    EXPECT_EQ(error, "the morphology table has no code 200 for part of speech 3");
    EXPECT_FALSE(builder.AddEntryText("word=fast\tpartofspeech=Prep\tmorphology=1", &error));
    // A code the table leaves empty gives no forms: it is as unknown.
    EXPECT_FALSE(builder.AddEntryText("word=walk\tpartofspeech=Verb\tmorphology=60", &error));
    EXPECT_EQ(error, "the morphology table has no code 60 for part of speech 3");
    ASSERT_TRUE(builder.AddEntryText("word=walk\tpartofspeech=Verb\tmorphology=1", &error));
    // walked is the past (1.3), not the third person (1.2); went is no
    // entry's form.
    EXPECT_FALSE(builder.AddFormText("walked\twalk\t1\t2", &error));
    EXPECT_EQ(error, "\"walked\" is not the form 1.2 of an entry \"walk\" by the morphology table");
    EXPECT_FALSE(builder.AddFormText("went\tgo\t1\t3", &error));
    EXPECT_TRUE(builder.AddFormText("walked\twalk\t1\t3", &error)) << error;
}

// In every sample table, a code the builder accepts gives its entry forms:
// a slot the table leaves empty, and any code of a part of speech the table
// does not list (the German one lists seven), is refused like an
// unknown code.
TEST_F(MorphFormSourceTest, EveryAcceptedCodeOfTheSampleTablesGivesForms) {
    for (int32_t language = 1000; language <= 1005; ++language) {
        CMorphTable table(&physical_, nullptr, language);
        ASSERT_EQ(table.GetStatus(), 0) << language;
        CMorphFormSource source(*table.GetBody());
        for (uint8_t pos = 1; pos < 32; ++pos) {
            const uint8_t highest = table.GetBody()->GetHighestMorphCode(pos);
            for (uint32_t code = 1; code <= highest; ++code) {
                CDictLine line("abc", pos, static_cast<uint8_t>(code), CInflectionMap(),
                               CDictAttrSet(), CStrDyn(), CStrDyn(), CStrDyn());
                std::vector<CInflectedFormSource::Form> forms;
                std::string error;
                if (source.FormsOf(line, forms, &error)) {
                    EXPECT_FALSE(forms.empty()) << language << " " << int{pos} << "." << code;
                } else {
                    EXPECT_EQ(error, "the morphology table has no code " + std::to_string(code) +
                                         " for part of speech " + std::to_string(pos));
                }
            }
        }
    }
}

// Forms made by generation-only rules are not written: Spanish
// participles are read through category 11, the adjective reading.
TEST_F(MorphFormSourceTest, GenerationOnlyRulesGiveNoForm) {
    CMorphTable table(&physical_, nullptr, 1001);
    ASSERT_EQ(table.GetStatus(), 0);
    CMorphFormSource source(*table.GetBody());
    CDictLine line("hablar", 3, 1, CInflectionMap(), CDictAttrSet(), CStrDyn(), CStrDyn(),
                   CStrDyn());
    std::vector<CInflectedFormSource::Form> forms;
    std::string error;
    ASSERT_TRUE(source.FormsOf(line, forms, &error)) << error;
    std::vector<std::string> participles;
    for (const auto& f : forms) {
        if (Text(f.text) == "hablado" || Text(f.text) == "habladas") {
            participles.push_back(Text(f.text) + " " + std::to_string(f.category) + "." +
                                  std::to_string(f.column));
        }
    }
    EXPECT_EQ(participles, (std::vector<std::string>{"hablado 11.1", "habladas 11.4"}));
    // Generation still gives the category-1 participle.
    CStrDynLang text(1001, "hablar");
    CStrDyn prefix;
    bool ok = false;
    table.GetBody()->GenerateForm(text, line, 1, 2, ok, prefix);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Text(text), "hablado");
}

}  // namespace
}  // namespace MTBase
