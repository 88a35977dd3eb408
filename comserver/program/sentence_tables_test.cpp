// Tables of sentences, each with the translation its target language's
// grammar asks for, run as the server runs a client's request: the engine
// library of the sample installation, a request's engine session with the
// pair's options, and the reply's "Translation" element.
//
// A table is the UTF-8 file "<source>-<target>.txt" (language codes en, es,
// de, fr, it, pt) in the folder VANTREL_SENTENCE_TABLES_DIR. Each line holds
// a source sentence, a TAB and its translation; blank lines and lines that
// begin with '#' are skipped. Every table found becomes one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "comserver/common/options/translation_options.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"
#include "platform/engine_api/exports.h"
#include "platform/utf8.h"

namespace comserver {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(VANTREL_SENTENCE_TABLES_DIR)) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The text of a reply's one "Translation" element; the reply itself when
// it has none.
std::u16string TranslationOf(const std::u16string& reply) {
    const std::u16string open = u"<Translation>";
    const std::u16string close = u"</Translation>";
    const size_t begin = reply.find(open);
    const size_t end = reply.rfind(close);
    if (begin != 0 || end == std::u16string::npos || end < open.size()) return reply;
    return XmlUnescape(std::u16string_view(reply).substr(open.size(), end - open.size()));
}

class SentenceTableTest : public ::testing::TestWithParam<std::string> {
  protected:
    // One engine for every table, as one server serves every pair.
    static void SetUpTestSuite() {
        const std::string engineDir =
            fs::path(VANTREL_VERBATRIX_PATH).parent_path().string() + "/";
        holder_ = std::make_unique<EngineHolder>(engineDir + MTApi2::kEngineLibraryFileName,
                                                 engineDir);
    }
    static void TearDownTestSuite() { holder_.reset(); }

    static std::unique_ptr<EngineHolder> holder_;
};

std::unique_ptr<EngineHolder> SentenceTableTest::holder_;

TEST_P(SentenceTableTest, EveryRowTranslates) {
    const std::string name = GetParam();
    ASSERT_TRUE(name.size() == 5 && name[2] == '-')
        << "a table is named <source>-<target>.txt: " << name;
    TranslationOptions options;
    options.Parse(platform::Utf8ToUtf16("<t:Option Name=\"SourceLanguage\">" + name.substr(0, 2) +
                                        "</t:Option><t:Option Name=\"TranslationLanguage\">" +
                                        name.substr(3) + "</t:Option>"));
    EngineLock lock(*holder_, options);

    std::ifstream in(fs::path(VANTREL_SENTENCE_TABLES_DIR) / (name + ".txt"));
    ASSERT_TRUE(in) << name;
    std::string line;
    int rows = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << name << ":" << number << ": no TAB";
        const std::string sentence = line.substr(0, tab);
        const std::u16string reply = lock.TranslateText(platform::Utf8ToUtf16(sentence));
        EXPECT_EQ(platform::Utf16ToUtf8(TranslationOf(reply)), line.substr(tab + 1))
            << name << ":" << number << ": " << sentence;
        ++rows;
    }
    EXPECT_GT(rows, 0) << name;
}

INSTANTIATE_TEST_SUITE_P(Tables, SentenceTableTest, ::testing::ValuesIn(TableNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string id = info.param;
                             std::replace(id.begin(), id.end(), '-', '_');
                             return id;
                         });

}  // namespace
}  // namespace comserver
