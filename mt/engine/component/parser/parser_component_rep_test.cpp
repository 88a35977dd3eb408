#include "mt/engine/component/parser/parser_component_rep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/testing/root_zero.h"

namespace SurfaceParser {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(c));
            out += hex;
        }
    }
    return out;
}

// "text|Type@start" per word, sentence texts joined by "#".
std::string Describe(const std::vector<SurfaceSentence>& sentences) {
    std::string out;
    for (const SurfaceSentence& s : sentences) {
        out += "[" + Utf8(s.text) + "]";
        for (const SurfaceWord& w : s.words) {
            out += " " + Utf8(w.text) + "|" + Utf8(std::u16string(w.type.GetName().GetText())) +
                   "@" + std::to_string(w.start);
        }
        out += "\n";
    }
    return out;
}

class SurfaceParserTest : public ::testing::Test {
  protected:
    const MTBase::testing::RootZero root{VANTREL_TEST_DATA_DIR};
    CParserComponentRep component;
};

// Per language: a short text's sentences (realigned, so they join to the
// text) with each word's text, type and start.
TEST_F(SurfaceParserTest, CutsEachLanguagesSampleIntoSentencesAndTypedWords) {
    struct Sample {
        const char16_t* language;
        const char16_t* text;
        const char* expected;
    };
    const Sample samples[] = {
        {u"eng", u"Hello world. It costs 1,000.50 dollars, \u201Csir\u201D!\nThe U.S. team won...",
         "[Hello world.] Hello|Word@0 world|Word@6 .|Punct@11\n[ It costs 1,000.50 dollars, "
         "<201C>sir<201D>!] It|Word@13 costs|Word@16 1,000.50|Number@22 dollars|Word@31 ,|Punct@38 "
         "<201C>|LDQuote@40 sir|Word@41 <201D>|RDQuote@44 !|Punct@45\n[\nThe U.S.] The|Word@47 "
         "U.S|Word@51 .|Punct@54\n[ team won...] team|Word@56 won|Word@61 ...|Punct@64\n[]\n"},
        {u"spa", u"\u00BFQu\u00E9 hora es? \u00A1Son las 3! Cuesta 1.000,50 euros.",
         "[<00BF>Qu<00E9> hora es?] <00BF>|Punct@0 Qu<00E9>|Word@1 hora|Word@5 es|Word@10 "
         "?|Punct@12\n[ <00A1>Son las 3!] <00A1>|Punct@14 Son|Word@15 las|Word@19 3|Number@23 "
         "!|Punct@24\n[ Cuesta 1.000,50 euros.] Cuesta|Word@26 1.000,50|Number@33 euros|Word@42 "
         ".|Punct@47\n[]\n"},
        {u"ger", u"Er kam z. B. heute. \u201EJa\u201C, sagte er. Es kostet 1.000,50 Euro.",
         "[Er kam z. B.] Er|Word@0 kam|Word@3 z. B|Word@7 .|Punct@11\n[ heute.] heute|Word@13 "
         ".|Punct@18\n[ <201E>Ja<201C>, sagte er.] <201E>|LDQuote@20 Ja|Word@21 <201C>|RDQuote@23 "
         ",|Punct@24 sagte|Word@26 er|Word@32 .|Punct@34\n[ Es kostet 1.000,50 Euro.] Es|Word@36 "
         "kostet|Word@39 1.000,50|Number@46 Euro|Word@55 .|Punct@59\n[]\n"},
        {u"fre", u"L'homme arrive aujourd'hui. Quoi ? \u00AB Oui \u00BB, 1 000,50 euros.",
         "[L'homme arrive aujourd'hui.] L'|Word@0 homme|Word@2 arrive|Word@8 aujourd'hui|Word@15 "
         ".|Punct@26\n[ Quoi ?] Quoi|Word@28 ?|Punct@33\n[ <00AB> Oui <00BB>, 1 000,50 euros.] "
         "<00AB>|LDQuote@35 Oui|Word@37 <00BB>|RDQuote@41 ,|Punct@42 1 000,50|Number@44 "
         "euros|Word@53 .|Punct@58\n[]\n"},
        {u"ita", u"Dell'anno scorso ricordo poco. Costa 1.000,50 euro!",
         "[Dell'anno scorso ricordo poco.] Dell'|Word@0 anno|Word@5 scorso|Word@10 ricordo|Word@17 "
         "poco|Word@25 .|Punct@29\n[ Costa 1.000,50 euro!] Costa|Word@31 1.000,50|Number@37 "
         "euro|Word@46 !|Punct@50\n[]\n"},
        {u"por", u"Um copo d'\u00E1gua, por favor. Custa 1.000,50 reais.",
         "[Um copo d'<00E1>gua, por favor.] Um|Word@0 copo|Word@3 d'|Word@8 <00E1>gua|Word@10 "
         ",|Punct@14 por|Word@16 favor|Word@20 .|Punct@25\n[ Custa 1.000,50 reais.] Custa|Word@27 "
         "1.000,50|Number@33 reais|Word@42 .|Punct@47\n[]\n"},
    };
    for (const Sample& sample : samples) {
        SurfaceParserRef parser = component.GetParser(sample.language);
        const std::vector<SurfaceSentence> records = component.ParseBuffer(parser, sample.text);
        EXPECT_EQ(parser.message, u"");
        std::u16string joined;
        for (const SurfaceSentence& r : records) joined += r.text;
        EXPECT_EQ(joined, sample.text) << Utf8(sample.language);
        EXPECT_EQ(Describe(records), sample.expected) << Utf8(sample.language);
    }
}

}  // namespace
}  // namespace SurfaceParser
