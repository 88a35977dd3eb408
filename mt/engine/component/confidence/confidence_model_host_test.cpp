/*
 * Drives the host with real plug-in libraries and checks loading, selection and forwarding. Load
 * points the host at a folder and leaves the result code and length in the fixture, and the tests
 * then select a model by name and compare its answers with the fixed ones of TestModel. A
 * selection lasts only until the next load or failed SelectModel, so the order of calls within a
 * test matters.
 */
#include "mt/engine/component/confidence/confidence_model_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace Vantrel {
namespace {

namespace fs = std::filesystem;

const std::string kAll = std::string(VANTREL_CONFIDENCE_PLUGIN_DIR) + "/all";
const std::string kOne = std::string(VANTREL_CONFIDENCE_PLUGIN_DIR) + "/one";

class ConfidenceModelHostTest : public ::testing::Test {
  protected:
    // Loads the folder; the names as written, or the code when not 0.
    std::u16string Load(const std::string& folder, uint32_t capacity = 64) {
        host_.SetPluginFolder(folder);
        // The filler shows whether the host wrote anything.
        std::u16string buffer(capacity, u'#');
        length_ = capacity;
        code_ = host_.LoadModels(buffer.data(), &length_);
        // After code 14 the length exceeds the capacity, so the smaller of the two bounds the
        // result.
        return buffer.substr(0, std::min(length_, capacity));
    }

    CConfidenceModelHost host_;
    uint32_t length_ = 0;
    int code_ = -1;
};

TEST_F(ConfidenceModelHostTest, LoadsTheModelsAndSkipsWhatMakesNone) {
    // cm_noexport.so lacks the export, cm_null.so makes no model, and a
    // "cm_*.so" that is no library at all is skipped too.
    MTBase::testing::ScratchDir folder;
    // Works on a copy, so that the broken file below stays out of the shared folder.
    for (const auto& entry : fs::directory_iterator(kAll)) {
        fs::copy_file(entry.path(), folder.File(entry.path().filename().string()));
    }
    folder.Write("cm_text.so", "not a library");
    // 1 + 2 for "A" and 2 + 2 for "BC" make 7 units; the explicit count keeps the embedded NULs.
    EXPECT_EQ(std::u16string(u"A\0\0BC\0\0", 7), Load(folder.Path()));
    EXPECT_EQ(0, code_);
    EXPECT_EQ(7u, length_);

    // One unit short of 7: the filler survives and the needed length is reported.
    EXPECT_EQ(u"######", Load(kAll, 6));
    EXPECT_EQ(14, code_);
    EXPECT_EQ(7u, length_);

    MTBase::testing::ScratchDir empty;
    Load(empty.Path());
    EXPECT_EQ(0, code_);
    EXPECT_EQ(0u, length_);
    EXPECT_EQ(116, host_.LoadModels(nullptr, &length_));
}

TEST_F(ConfidenceModelHostTest, SelectionDecidesWhichModelAnswers) {
    Load(kAll);
    EXPECT_EQ(350, host_.CallModelA()) << "nothing selected";
    EXPECT_EQ(0, host_.CallModelB());
    EXPECT_EQ(0, host_.SelectModel(u"BC"));
    EXPECT_EQ(7, host_.CallModelA());
    EXPECT_EQ(8, host_.CallModelB());
    EXPECT_EQ(116, host_.SelectModel(u"bc")) << "letter case counts";
    EXPECT_EQ(350, host_.CallModelA()) << "a failed selection clears it";
    EXPECT_EQ(116, host_.SelectModel(nullptr));

    EXPECT_EQ(0, host_.SelectModel(u"BC"));
    Load(kOne);
    // Loading the same folder again must unload its library and open it anew.
    EXPECT_EQ(std::u16string(u"A\0\0", 3), Load(kOne));
    EXPECT_EQ(350, host_.CallModelA()) << "a reload clears the selection";
    EXPECT_EQ(116, host_.SelectModel(u"BC"));
}

TEST_F(ConfidenceModelHostTest, CallsReachTheSelectedModelWithTheirArguments) {
    Load(kAll);
    ASSERT_EQ(0, host_.SelectModel(u"A"));
    EXPECT_EQ(42, host_.CallModelC(u"t", 42));
    EXPECT_EQ(7, host_.CallModelE(3, 4));
    EXPECT_EQ(5, host_.CallModelF(u"same", u"same", 5));
    EXPECT_EQ(-1, host_.CallModelF(u"same", u"other", 5));
    EXPECT_EQ(102, host_.CallModelD(u"a", u"b")) << "the model throws";

    char16_t out[8];
    uint32_t length = 8;
    EXPECT_EQ(0, host_.ListModelA(out, &length));
    EXPECT_EQ(std::u16string(u"x\0\0yz\0\0", 7), std::u16string(out, length));
    // Two copies of "abc" with two NULs each need 2 * (3 + 2) = 10 units.
    length = 9;
    EXPECT_EQ(14, host_.ListModelB(u"abc", out, &length));
    EXPECT_EQ(10u, length);

    // Convert: an output of length 5 needs a capacity of 6.
    length = 5;
    out[0] = u'#';
    EXPECT_EQ(14, host_.ConvertWithModel(u"hello", out, &length));
    EXPECT_EQ(5u, length);
    EXPECT_EQ(u'#', out[0]);
    length = 6;
    EXPECT_EQ(0, host_.ConvertWithModel(u"hello", out, &length));
    EXPECT_EQ(5u, length);
    EXPECT_EQ(u"hello", std::u16string(out));

    EXPECT_EQ(116, host_.ConvertWithModel(nullptr, out, &length));
    EXPECT_EQ(116, host_.ListModelA(nullptr, &length));
    EXPECT_EQ(116, host_.CallModelC(nullptr, 1));
}

}  // namespace
}  // namespace Vantrel
