// Tables of sentences, each with the translation its target language's
// grammar asks for, run through a session of the sample installation.
//
// A table is the UTF-8 file "<source>-<target>.txt" (language codes en, es,
// de, fr, it, pt) in the folder VANTREL_SENTENCE_TABLES_DIR. Each line holds
// a source sentence, a TAB and its translation; blank lines and lines that
// begin with '#' are skipped. Every table found becomes one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "mt/engine/server/testing/sample_server.h"

using MTBase::CWStrDyn;

namespace {

namespace fs = std::filesystem;

// Called while the parameterized tests are being registered, so a missing folder throws before any
// test has started.
std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(VANTREL_SENTENCE_TABLES_DIR)) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    }
    // A directory is listed in no specified order; sorting keeps the order of the tests the same
    // between runs.
    std::sort(names.begin(), names.end());
    return names;
}

// The Windows language id of a table name's language code; 0 when unknown.
int32_t LanguageId(const std::string& code) {
    static const std::map<std::string, int32_t> ids = {{"en", 9},  {"es", 10}, {"de", 7},
                                                       {"fr", 12}, {"it", 16}, {"pt", 22}};
    const auto it = ids.find(code);
    return it == ids.end() ? 0 : it->second;
}

CWStrDyn FromUtf8(const std::string& text) {
    CWStrDyn out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes, told from the lead byte.
        const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes.
        // For E2 82 AC it leaves 2, and the loop makes that 0x82 and then 0x20AC, the euro sign.
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        // The bound on the size keeps a sequence cut off at the end of the text from being read
        // past it.
        for (int k = 1; k <= extra && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += extra + 1;
        // Codes beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            out.AppendChar(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.AppendChar(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.AppendChar(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::string ToUtf8(const CWStrDyn& text) {
    std::string out;
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        char32_t code = text.GetText()[i];
        // The increment inside takes the second half along, so it is not written again on its own.
        // A first half that ends the text stays as it is and goes through the three-byte branch.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.GetLength()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text.GetText()[++i] - 0xDC00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// The fixture is built anew for each table, so every table gets its own scratch installation and
// server.
class SentenceTableTest : public MTBase::testing::SampleServerTest,
                          public ::testing::WithParamInterface<std::string> {};

TEST_P(SentenceTableTest, EveryRowTranslates) {
    const std::string name = GetParam();
    const int32_t source = LanguageId(name.substr(0, 2));
    const int32_t target = LanguageId(name.substr(3));
    // A misnamed table fails here instead of being skipped. "en-es" gives 9 and 10; a longer name
    // such as "en-esx" gives target 0.
    ASSERT_TRUE(name.size() == 5 && name[2] == '-' && source != 0 && target != 0)
        << "a table is named <source>-<target>.txt: " << name;
    const int32_t h = Bound(source, target);

    std::ifstream in(fs::path(VANTREL_SENTENCE_TABLES_DIR) / (name + ".txt"));
    ASSERT_TRUE(in) << name;
    std::string line;
    int rows = 0;
    // `number` also counts skipped lines, so messages show the line as an editor does, while
    // `rows` counts the translated ones.
    for (int number = 1; std::getline(in, line); ++number) {
        // Must come before the blank test, so that an empty line of a CRLF file is skipped, and
        // before the split, so that the expected translation does not end in a carriage return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        // A malformed line stops the whole table, while a wrong translation below is reported and
        // the next row still runs.
        ASSERT_NE(tab, std::string::npos) << name << ":" << number << ": no TAB";
        const std::string sentence = line.substr(0, tab);
        EXPECT_EQ(ToUtf8(Server().TranslateText(h, FromUtf8(sentence))), line.substr(tab + 1))
            << name << ":" << number << ": " << sentence;
        // Checked apart from the text because TranslateText still returns the output so far when
        // it sets session error 11, and that output could match.
        EXPECT_EQ(Server().GetLastError(h), 0) << name << ":" << number;
        ++rows;
    }
    // Keeps a table of only comments and blank lines from passing without having tested anything.
    EXPECT_GT(rows, 0) << name;
}

INSTANTIATE_TEST_SUITE_P(Tables, SentenceTableTest, ::testing::ValuesIn(TableNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "en-es" becomes "en_es".
                             std::string id = info.param;
                             for (char& c : id) {
                                 if (c == '-') c = '_';
                             }
                             return id;
                         });

}  // namespace
