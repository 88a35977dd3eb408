// The source-word lookup and the word lookup over the sample installation:
// the general dictionaries of the six languages and their morphology
// tables, with the pair's feature flag choosing the slot builder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// "source>target Pos attrs": the first alternative's words and part of
// speech (a compound's head part), then the rule attributes set on the
// slot: 10, 11, 60, 61=text, 64, 67, 70, 71, and for a compound 0=text
// (every word carries its text there).
std::string Describe(const CTranslationSlot& slot) {
    const CTranslationSlotRep* rep = slot.GetRep();
    if (rep == nullptr || rep->GetCount() == 0) return "(empty)";
    const CTranslationUnit& unit = rep->alternatives.GetAt(0);
    CAttrRef target;
    target.side = 1;
    std::string out = Text(unit.GetWordInfo(CAttrRef()).GetWord()) + ">" +
                      Text(unit.GetWordInfo(target).GetWord()) + " " +
                      Text(GetPartOfSpeechName(unit.GetPartOfSpeech(CAttrRef())));
    if (unit.IsCompound()) out += " compound/" + std::to_string(unit.GetPartCount());
    for (int32_t attr : {0, 10, 11, 60, 61, 64, 67, 70, 71}) {
        const CVarDyn value = slot.GetAttrValue(CAttrRef(), attr);
        if (attr == 0 && !unit.IsCompound()) continue;
        if (attr == 0 || attr == 61) {
            if (Text(value.ToStrDyn()).empty()) continue;
            out += " " + std::to_string(attr) + "=" + Text(value.ToStrDyn());
        } else if (value.ToInt() == kValueTrue) {
            out += " " + std::to_string(attr);
        }
    }
    return out;
}

using Slots = std::vector<std::string>;

class SourceLookupTest : public ::testing::Test {
  protected:
    SourceLookupTest() : physical_(VANTREL_TEST_DATA_DIR) {}

    // A lexicon over the named general dictionary; `slotList` sets the
    // pair's feature flag.
    CLexicon Open(const char* name, int32_t language, int32_t other, bool slotList = true) {
        physical_.SetPairFeatureFlags(language, other, slotList ? 1 : 0, slotList ? 1 : 0);
        auto* dict = new T_DICT_ISAM(
            language, other, CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/" + name).c_str()));
        EXPECT_FALSE(dict->HasError()) << name;
        return CLexicon(&physical_, language, other, dict);
    }
    static Slots Lookup(CLexicon& lexicon, const char* word, uint8_t sentenceStart = 0,
                        CTokenCursorList* cursors = nullptr) {
        const CArrayDyn<CTranslationSlot> slots =
            lexicon.LookupSourceWord(word, sentenceStart, cursors);
        Slots out;
        for (uint32_t i = 0; i < slots.GetSize(); ++i) out.push_back(Describe(slots.GetAt(i)));
        EXPECT_EQ(lexicon.GetBody()->status, 0) << word;
        return out;
    }

    CPhysical physical_;
};

struct Case {
    const char* word;
    uint8_t sentenceStart;
    Slots slots;
};

void Check(CLexicon& lexicon, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        CArrayDyn<CTranslationSlot> got =
            lexicon.LookupSourceWord(c.word, c.sentenceStart, nullptr);
        Slots described;
        for (uint32_t i = 0; i < got.GetSize(); ++i) described.push_back(Describe(got.GetAt(i)));
        EXPECT_EQ(described, c.slots) << c.word;
    }
}

TEST_F(SourceLookupTest, English) {
    CLexicon english = Open("EGGEN", 1000, 1002);
    Check(english, {
                       {"^$%ABC%$^", 0, {"ABC>ABC Noun 10 11 60 61=^$%ABC%$^ 67"}},
                       {"Qwertzu", 0, {"Qwertzu>Qwertzu Noun 10 60 61=Qwertzu"}},
                       {"The", 1, {"the>der Art. 61=The"}},
                       {"I", 1, {"I>ich PPro 10 11 61=I"}},
                       {"USA", 0, {"USA>USA Noun 10 11 61=USA"}},
                       {"I'm", 0, {"I>ich PPro 10 61=I", "am>bin Verb 61=am"}},
                       {"doesn't", 0, {"does>tut Verb 61=does", "not>nicht Adv. 61=not"}},
                       {"won't", 0, {"will>werden Verb 61=will", "not>nicht Adv. 61=not"}},
                       {"cannot", 0, {"can>k\xF6nnen Verb 61=can", "not>nicht Adv. 61=not"}},
                   });
    // An all-capital headword keeps AllCaps off outside English-German.
    CLexicon spanish = Open("ESGEN", 1000, 1001);
    Check(spanish, {{"USA", 0, {"USA>EE. UU. Noun 10 61=USA"}}});
}

TEST_F(SourceLookupTest, German) {
    CLexicon german = Open("GEGEN", 1002, 1000);
    Check(german, {
                      {"^$%haus%$^", 0, {"haus>haus Adj. 60 61=^$%haus%$^ 67"}},
                      {"Zum", 0, {"zu>to Prep 10 61=Zu", "dem>the Art. 61=dem"}},
                      {"ZUM", 0, {"zu>to Prep 10 11 61=ZU", "dem>the Art. 11 61=dem"}},
                      {"dabei", 0, {"bei>at Prep 61=bei", "es>it PPro 61=es"}},
                      {"derselbe", 0, {"der>the Art. 61=der", "selbe>same Adj. 61=selbe"}},
                      {"anzufangen", 0, {"zu>to Prep 61=zu", "anfangen>begin Verb 61=anfangen"}},
                      {"Hollmer'sche",
                       0,
                       {"Hollmer>Hollmer Noun 10 60 61=Hollmer", "'sche>'sche Noun 60 61='sche"}},
                      {"blorp", 0, {"blorp>blorp Adj. 60 61=blorp"}},
                  });
    // Without "anfangen" the zu-infinitive is not split.
    CLexicon english = Open("EGGEN", 1002, 1000);
    Check(english, {{"anzufangen", 0, {"anzufangen>anzufangen Adj. 60 61=anzufangen"}}});
}

TEST_F(SourceLookupTest, RomanceElisionsAndContractions) {
    CLexicon french = Open("FEGEN", 1003, 1000);
    Check(french, {
                      {"L'homme", 0, {"l'>the Art. 10 61=L'", "homme>man Noun 61=homme"}},
                      {"jusqu'au", 0, {"jusque>until Prep 61=jusque", "au>to the Prep 61=au"}},
                      {"a-t-il", 0, {"a>has Verb 61=a", "il>he PPro 61=il"}},
                      // A second piece that is unknown is never Capitalized.
                      {"L'qwerty", 0, {"l'>the Art. 10 61=L'", "qwerty>qwerty Noun 60 61=qwerty"}},
                  });
    CLexicon italian = Open("IEGEN", 1004, 1000);
    Check(italian,
          {
              {"dell'acqua",
               0,
               {"di>of Prep 61=di", "l'>the Art. 61=l'", "acqua>water Noun 61=acqua"}},
              {"quarant'anni", 0, {"quaranta>forty Adj. 61=quaranta", "anni>years Noun 61=anni"}},
              {"gl'italiani", 0, {"gli>him PPro 61=gli", "italiani>Italians Noun 61=italiani"}},
              {"c'\xE8", 0, {"ci>there Adv. 61=ci", "\xE8>is Verb 61=\xE8"}},
          });
    CLexicon portuguese = Open("PEGEN", 1005, 1000);
    Check(portuguese, {{"d'\xE1gua", 0, {"de>of Prep 61=de", "\xE1gua>water Noun 61=\xE1gua"}}});
    CLexicon spanish = Open("SEGEN", 1001, 1000);
    Check(spanish, {{"Vd", 0, {"Ud.>you PPro 10 61=Ud."}}});
}

}  // namespace
}  // namespace MTBase
