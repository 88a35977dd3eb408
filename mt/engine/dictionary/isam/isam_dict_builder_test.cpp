/*
 * Tests the builder from text lines to file bytes. One test feeds input that has to be refused,
 * either when it is added or in Build; the other builds the same content twice, compares the bytes
 * and reads the inflection file back through CIsamInflFormTable.
 */
#include "mt/engine/dictionary/isam/isam_dict_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/dictionary/isam/isam_infl_form_table.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {

namespace {

TEST(IsamDictBuilderTest, RefusesWhatTheFilesCannotHold) {
    struct Case {
        bool form;
        std::string line;
        const char* what;
    };
    // Each is one byte over its limit, 40 for keys and 255 for texts.
    const std::string longWord(41, 'a');
    const std::string longText(256, 't');
    // In the first character case the euro sign is convertible and U+2116 is not, so the second
    // character causes the refusal. In the malformed case a TAB follows the lead byte C3 where a
    // continuation byte is due. The last literal is split because the "a" would otherwise be read
    // as part of the hex escape.
    const Case cases[] = {
        {false, "word=" + longWord + "\ttranslation=x\tpartofspeech=Noun", "key over 40 bytes"},
        {false, "word=a\ttranslation=" + longText + "\tpartofspeech=Noun", "text over 255 bytes"},
        {false, "word=a\ttranslation=x", "no part of speech"},
        {false, "word=a\ttranslation=x\tpartofspeech=Noun\tmorphology=300", "morphology code"},
        {false, "word=\xE2\x82\xAC\xE2\x84\x96\ttranslation=x\tpartofspeech=Noun",
         "a character outside Windows-1252"},
        {false, "word=\xC3\ttranslation=x\tpartofspeech=Noun", "malformed UTF-8"},
        {true, "went\tgo\t1", "three fields"},
        {true, "went\tgo\t32\t1", "category 32"},
        {true, "went\tgo\t1\t8", "column 8"},
        {true, "went\tgo\t0\t0", "both codes 0"},
        {true,
         "zz\t\xC2\xBF"
         "a\t1\t1",
         "a base form with a byte above 0x7F after the prefix"},
    };
    // A new builder for each case keeps one refusal from influencing the next.
    for (const Case& c : cases) {
        CIsamDictBuilder builder(IsamDictOptions{});
        std::string error;
        const bool added =
            c.form ? builder.AddFormText(c.line, &error) : builder.AddEntryText(c.line, &error);
        EXPECT_FALSE(added) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The euro sign exists in the code page (0x80).
    CIsamDictBuilder builder(IsamDictOptions{});
    std::string error;
    EXPECT_TRUE(
        builder.AddEntryText("word=\xE2\x82\xAC\ttranslation=euro\tpartofspeech=Noun", &error))
        << error;
    // An old-layout entry of more than 255 lines.
    IsamDictOptions old;
    old.version = "Vantrel CT1.01";
    CIsamDictBuilder many(old);
    // All 256 lines share one key and so one entry. Adding them succeeds, because the line count
    // is limited only when Build encodes the record.
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(many.AddEntryText("word=a\ttranslation=x\tpartofspeech=Noun", &error));
    }
    std::string dictionary, inflections;
    EXPECT_FALSE(many.Build(&dictionary, &inflections, &error));
    // A builder without entries has no keys to write, which is an error and not an empty file.
    EXPECT_FALSE(CIsamDictBuilder(IsamDictOptions{}).Build(&dictionary, &inflections, &error));
}

TEST(IsamDictBuilderTest, SameInputSameBytesAndGenitivesReadTheirWord) {
    const std::vector<std::string> entries = {"word=dog\ttranslation=perro\tpartofspeech=Noun",
                                              "word=Dr.\ttranslation=Dr.\tpartofspeech=Noun"};
    std::string first, firstForms;
    // The second round uses a new builder, so equal bytes show that the output depends on the
    // input alone.
    for (int round = 0; round < 2; ++round) {
        CIsamDictBuilder builder(IsamDictOptions{});
        std::string error, dictionary, inflections;
        for (const auto& e : entries) ASSERT_TRUE(builder.AddEntryText(e, &error)) << error;
        // No form source is set, so the codes 1 and 2 are taken without a check against a
        // morphology table.
        ASSERT_TRUE(builder.AddFormText("dogs\tdog\t1\t2", &error)) << error;
        ASSERT_TRUE(builder.Build(&dictionary, &inflections, &error)) << error;
        if (round == 0) {
            first = dictionary;
            firstForms = inflections;
        } else {
            EXPECT_EQ(dictionary, first);
            EXPECT_EQ(inflections, firstForms);
        }
    }
    MTBase::testing::ScratchDir dir;
    dir.Write("E.IID", firstForms);
    // The same file is read under two languages. Under 1000 the lookup of "DOGS'" drops the
    // apostrophe, rewrites key to "DOGS" and finds the base form DOG; under 1001 it finds nothing.
    for (int32_t language : {1000, 1001}) {
        CIsamInflFormTable table(dir.File("E.IID").c_str(), language);
        CStrDyn key = "DOGS'";
        CIsamInflFormTable::CInflFormList forms;
        EXPECT_EQ(table.ReadForms(key, forms), language == 1000) << language;
        if (language == 1000) {
            EXPECT_EQ(std::string(key.GetText()), "DOGS");
            ASSERT_EQ(forms.GetSize(), 1u);
            EXPECT_EQ(std::string(forms.GetAt(0).form.GetText()), "DOG");
        }
        // Checked for both languages: a key that is not found must not put the table into an error
        // state.
        EXPECT_EQ(table.state, 0);
    }
}

}  // namespace

}  // namespace MTBase
