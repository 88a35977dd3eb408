// CGermanInflector's verb side: the verb group with its auxiliaries,
// modals, "zu", "nicht" and separable particles, and the small answers
// (reflexive marker, feature table, paradigm titles and form labels).
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/inflection/german_inflector.h"
#include "mt/libraries/objectstate/char_tables.h"

namespace MTBase {
namespace {

// The part-of-speech code of the verb rows in kFeatureRows, also used for the verb labels in
// DescribeForm and for the attribute query in InflectVerb.
constexpr uint8_t kVerb = 3;
// In a feature row this byte index means that the mask may be met in whichever cell of the feature
// map. HasAttributeValue looks only at such rows.
constexpr uint8_t kAnyByte = 255;
// The code GetAuxiliaryParadigm returns for a modal that has no entry in kAuxiliaryVerbs.
constexpr uint8_t kUninflected = 255;
constexpr uint8_t kBeCode = 139;
constexpr uint8_t kHaveCode = 89;
constexpr uint8_t kBecomeCode = 159;
constexpr uint8_t kWantCode = 162;
// Set for a verb whose finite form may come apart at its blank, such as "kauft ein". InflectVerb
// splits it only while the verb stands alone in the chain.
constexpr uint32_t kSeparableBit = 0x40;
// Set for a verb that builds its perfect with "sein" instead of "haben".
constexpr uint32_t kSecondAuxBit = 0x400;

// These form codes choose the cell in FiniteCell and steer the building of the chain in
// InflectVerb, so both places must agree on them.
constexpr int32_t kInfinitiveForm = 7;
constexpr int32_t kFutureForm = 5;
constexpr int32_t kConditionalForm = 6;
constexpr int32_t kPresentParticipleForm = 29;
constexpr int32_t kPastParticipleForm = 30;

// Ties a modal value of the rules to the German infinitive that expresses it and to the paradigm
// code that infinitive is inflected with.
struct AuxiliaryVerb {
    int32_t modal;
    const char* lemma;
    uint8_t code;
};

// Several modals may share one verb, as Can, Could and Do share "können" with code 100; the
// difference between them is not kept here. Umlauts are single 8-bit characters, so \xF6 counts as
// one character of the lemma. Searches take the first entry with the modal.
constexpr AuxiliaryVerb kAuxiliaryVerbs[] = {
    {RuleValue::Modal_Be, "sein", kBeCode},
    {RuleValue::Modal_Have, "haben", kHaveCode},
    {RuleValue::Modal_Will, "werden", kBecomeCode},
    {RuleValue::Modal_Would, "werden", kBecomeCode},
    {RuleValue::Modal_Should, "sollen", 145},
    {RuleValue::Modal_Might,
     "m\xF6"
     "gen",
     114},
    {RuleValue::Modal_May,
     "d\xFC"
     "rfen",
     69},
    {RuleValue::Modal_Can,
     "k\xF6"
     "nnen",
     100},
    {RuleValue::Modal_Could,
     "k\xF6"
     "nnen",
     100},
    {RuleValue::Modal_Do,
     "k\xF6"
     "nnen",
     100},
    {RuleValue::Modal_Must,
     "m\xFC"
     "ssen",
     115},
    {RuleValue::Modal_UsedTo,
     "m\xFC"
     "ssen",
     115},
    {RuleValue::Modal_Wollen, "wollen", kWantCode},
};
// müssen in the old spelling (muß, mußte).
constexpr uint8_t kMustOldSpellingCode = 171;

// Rows: part of speech, feature code, byte of the feature map (255 any),
// bits.
constexpr GermanFeatureRow kFeatureRows[] = {
    // Nouns.
    {1, 1, 1, 0xff},
    {1, 1, 3, 0xff},
    {1, 1, 5, 0xff},
    {1, 2, 2, 0xff},
    {1, 2, 4, 0xff},
    {1, 2, 6, 0xff},
    {1, 4, 1, 0x08},
    {1, 4, 2, 0x08},
    {1, 5, kAnyByte, 0x01},
    {1, 6, kAnyByte, 0x02},
    {1, 7, kAnyByte, 0x04},
    {1, 8, kAnyByte, 0x12},
    {1, 9, kAnyByte, 0x10},
    // Adjectives.
    {4, 5, kAnyByte, 0x01},
    {4, 6, kAnyByte, 0x02},
    {4, 7, kAnyByte, 0x04},
    {4, 8, kAnyByte, 0x08},
    {4, 9, kAnyByte, 0x10},
    {4, 3, 4, 0xff},
    {4, 3, 8, 0xff},
    {4, 3, 12, 0xff},
    {4, 3, 16, 0xff},
    {4, 3, 20, 0xff},
    {4, 3, 24, 0xff},
    {4, 1, 9, 0xff},
    {4, 1, 10, 0xff},
    {4, 1, 11, 0xff},
    {4, 1, 12, 0xff},
    {4, 1, 13, 0xff},
    {4, 1, 14, 0xff},
    {4, 1, 15, 0xff},
    {4, 1, 16, 0xff},
    {4, 2, 17, 0xff},
    {4, 2, 18, 0xff},
    {4, 2, 19, 0xff},
    {4, 2, 20, 0xff},
    {4, 2, 21, 0xff},
    {4, 2, 22, 0xff},
    {4, 2, 23, 0xff},
    {4, 2, 24, 0xff},
    // Quantifiers.
    {20, 1, 1, 0xff},
    {20, 1, 2, 0xff},
    {20, 1, 3, 0xff},
    {20, 2, 4, 0xff},
    // Articles and the pronoun-like parts of speech: the four cases.
    {9, 1, kAnyByte, 0x01},
    {9, 2, kAnyByte, 0x02},
    {9, 3, kAnyByte, 0x04},
    {9, 4, kAnyByte, 0x08},
    {2, 1, kAnyByte, 0x01},
    {2, 2, kAnyByte, 0x02},
    {2, 3, kAnyByte, 0x04},
    {2, 4, kAnyByte, 0x08},
    {12, 1, kAnyByte, 0x01},
    {12, 2, kAnyByte, 0x02},
    {12, 3, kAnyByte, 0x04},
    {12, 4, kAnyByte, 0x08},
    {8, 1, kAnyByte, 0x01},
    {8, 2, kAnyByte, 0x02},
    {8, 3, kAnyByte, 0x04},
    {8, 4, kAnyByte, 0x08},
    {10, 1, kAnyByte, 0x01},
    {10, 2, kAnyByte, 0x02},
    {10, 3, kAnyByte, 0x04},
    {10, 4, kAnyByte, 0x08},
    // Personal pronouns.
    {14, 1, kAnyByte, 0x01},
    {14, 2, kAnyByte, 0x02},
    {14, 3, kAnyByte, 0x02},
    {14, 4, kAnyByte, 0x04},
    {14, 7, kAnyByte, 0x08},
    {14, 8, kAnyByte, 0x01},
    {14, 9, kAnyByte, 0x02},
    {14, 10, kAnyByte, 0x04},
    {14, 11, kAnyByte, 0x08},
    {14, 12, kAnyByte, 0x10},
    // Verbs.
    {3, 11, 1, 0x01},
    {3, 7, 1, 0x02},
    {3, 9, 1, 0x04},
    {3, 10, 1, 0x04},
    {3, 8, 5, 0xff},
    {3, 8, 4, 0xff},
    {3, 20, 4, 0xff},
    {3, 20, 3, 0xff},
    {3, 21, 2, 0xff},
    {3, 21, 3, 0xff},
    {3, 21, 4, 0xff},
    {3, 21, 5, 0xff},
    {3, 21, 6, 0xff},
    {3, 21, 7, 0xff},
    {3, 21, 8, 0xff},
    {3, 16, 2, 0xff},
    {3, 18, 3, 0xff},
    {3, 19, 4, 0xff},
    {3, 14, 5, 0xff},
    {3, 17, 6, 0xff},
    {3, 1, 2, 0x01},
    {3, 4, 2, 0x08},
    {3, 2, 2, 0x02},
    {3, 5, 2, 0x10},
    {3, 3, 2, 0x04},
    {3, 6, 2, 0x20},
};

// The form code of a Tense value; beside the shared codes, 14 and 15 for
// the adjectives made from the participles.
int32_t GermanFormCode(int32_t tense) {
    // The two adjective tenses are caught before the shared mapping. FiniteCell sends 14 to row 8
    // and 15 to row 7.
    if (tense == RuleValue::TNS_AdjFromPresPart) return 14;
    if (tense == RuleValue::TNS_AdjFromPastPart) return 15;
    return CInflectorRep::TenseFormCode(tense);
}

// The row and column of a finite form.
void FiniteCell(int32_t form, int32_t mood, int32_t personNumber, int32_t& row, int32_t& column) {
    // An unknown person (0) falls back to column 3. Mood is tested before form, so a mood of 2 or
    // more decides the row, and form matters there only for mood 2. Example: form 6 with mood 2
    // and person 0 gives row 4, column 3.
    const int32_t p = personNumber == 0 ? 3 : personNumber;
    column = p;
    if (mood == 3) {
        row = 6;
        // Mood 3 keeps the raw number, so an unknown person stays column 0 here, while mood 4
        // reads the same row with the fallback to 3.
        column = personNumber;
    } else if (mood == 4) {
        row = 6;
    } else if (mood == 2) {
        row = form == 1 || form == kFutureForm ? 3 : 4;
    } else if (mood >= 5) {
        row = 2;
    } else {
        switch (form) {
            case 3:
            case 4:
                row = 5;
                break;
            case kInfinitiveForm:
            case kPastParticipleForm:
            case kPresentParticipleForm:
                row = 1;
                // Row 1 holds the forms without person, so the column names the form and the
                // person is dropped: 1 infinitive, 2 past participle, 3 present participle.
                // MakeParticiple and DescribeForm rely on the same order.
                column = form == kInfinitiveForm ? 1 : form == kPastParticipleForm ? 2 : 3;
                break;
            case 15:
                row = 7;
                break;
            case 14:
                row = 8;
                break;
            default:
                row = 2;
                break;
        }
    }
}

bool HasAttrBit(const CWordInfoVirtual& info, uint32_t bit) {
    return (info.GetAttrSet().GetBits32() & bit) != 0;
}

// Splits a text at its first blank; false (nothing written) without one.
bool SplitAtBlank(const CStrDyn& text, CStrDyn& before, CStrDyn& after) {
    // Only the first blank counts: "kennen lernen" gives "kennen" and "lernen", and a third word
    // would stay in the second part. The outputs keep their old values when there is no blank.
    uint32_t at = 0;
    if (!text.FindChar(' ', at) || at >= text.GetLength()) return false;
    before = text.Mid(0, at);
    after = text.Mid(at + 1, text.GetLength() - at - 1);
    return true;
}

CStrDyn Joined(const CStrDyn& a, const CStrDyn& b) {
    CStrDyn out = a;
    out.AppendChar(' ');
    out.Append(b);
    return out;
}

}  // namespace

// A modal without an entry gives an empty lemma; GetAuxiliaryParadigm answers the same case with
// 255.
CStrDyn CGermanInflector::GetAuxiliaryLemma(int32_t modal) {
    for (const AuxiliaryVerb& a : kAuxiliaryVerbs) {
        if (a.modal == modal) return CStrDyn(a.lemma);
    }
    return CStrDyn();
}

// "müssen" has two paradigms. Without the variant spelling the old one (171) is returned before
// the table is searched; with it the table's 115 is used.
uint8_t CGermanInflector::GetAuxiliaryParadigm(int32_t modal, bool variantSpelling) {
    if ((modal == RuleValue::Modal_Must || modal == RuleValue::Modal_UsedTo) && !variantSpelling) {
        return kMustOldSpellingCode;
    }
    for (const AuxiliaryVerb& a : kAuxiliaryVerbs) {
        if (a.modal == modal) return a.code;
    }
    return kUninflected;
}

const GermanFeatureRow* CGermanInflector::GermanFeatureTable(uint32_t& count) {
    count = sizeof(kFeatureRows) / sizeof(kFeatureRows[0]);
    return kFeatureRows;
}

// Finds the block of neighbouring rows for one part of speech and feature, and stops at the first
// row after it that differs. Rows of one pair must therefore stay together in kFeatureRows, or the
// later ones are missed. Part of speech 3 with feature 21 gives 7 rows. The run points into the
// static table; a count of 0 means no such feature.
GermanFeatureRun CGermanInflector::FindFeatureRun(uint8_t pos, uint8_t feature) {
    GermanFeatureRun run;
    for (const GermanFeatureRow& row : kFeatureRows) {
        const bool match = row.pos == pos && row.feature == feature;
        if (run.count == 0 && match) {
            run.first = &row;
            run.count = 1;
        } else if (run.count != 0) {
            if (!match) break;
            ++run.count;
        }
    }
    return run;
}

// Removes a leading "sich " (five characters with the blank), so "sich freuen" becomes "freuen".
// The headword is changed only when the result is true; a null or shorter text gives false.
bool CGermanInflector::StripReflexiveMarker(CStrDyn* headword) {
    if (headword == nullptr || headword->GetLength() < 5 ||
        headword->Mid(0, 5).CompareText("sich ", kStrDynExact) != kStrDynEqual) {
        return false;
    }
    headword->Delete(0, 5);
    return true;
}

// Answers from the feature table alone; the dictionary data plays no part.
bool CGermanInflector::HasFormFor(CDictionaryDataVirtual*, uint8_t pos, uint8_t feature) {
    return FindFeatureRun(pos, feature).count != 0;
}

// Tests the selected line's feature map for one of the feature's masks. The line must have the
// asked part of speech, and one cell that meets one mask is enough.
bool CGermanInflector::HasAttributeValue(CDictionaryDataVirtual* data, uint8_t pos,
                                         uint8_t feature) {
    if (data == nullptr) return false;
    const CDictLine line = data->GetSelectedLine();
    if (line.IsNull() || line.GetPartOfSpeech() != pos) return false;
    const GermanFeatureRun run = FindFeatureRun(pos, feature);
    const CInflectionMap map = line.GetFeatureMap();
    for (uint32_t r = 0; r < run.count; ++r) {
        const GermanFeatureRow& row = run.first[r];
        // Rows with a fixed byte index are passed over, so a feature made only of such rows gives
        // false. That holds for the verb features, none of which uses 255.
        if (row.byteIndex != kAnyByte) continue;
        for (uint32_t i = 0; i < map.GetCellCount(); ++i) {
            if (map.TestMaskAt(i, row.mask)) return true;
        }
    }
    return false;
}

CStrDyn CGermanInflector::GetParadigmTitle(int32_t pos, int32_t row) {
    CStrDyn title;
    const CMorphTableRep* table = GetMorphTable().GetBody();
    // The range test comes before the casts: a part of speech of 256 would otherwise turn into 0
    // and fetch a foreign title.
    if (table == nullptr || pos < 0 || pos > 255 || row < 0) return title;
    return table->GetHeaderTextField(title, static_cast<uint8_t>(pos), static_cast<uint32_t>(row));
}

// Labels a paradigm cell. Columns count from 1, and one outside the label list gives an empty
// text. The row matters only for verbs: row 1 has named forms, the other rows show the column
// number.
CStrDyn CGermanInflector::DescribeForm(int32_t pos, int32_t row, int32_t column) {
    static const char* const kGenders[] = {"Masc", "Fem", "Neut", "Pl."};
    static const char* const kVerbForms[] = {"Inf", "Past", "Pres", "<!!>", "<!!>", "<!!>"};
    static const char* const kComparisons[] = {"Normal", "Comp.", "Super."};
    static const char* const kCases[] = {"Nom", "Acc", "Dat", "Gen", "Radical"};
    const auto pick = [column](const char* const* labels, int32_t n) {
        return column >= 1 && column <= n ? CStrDyn(labels[column - 1]) : CStrDyn();
    };
    switch (pos) {
        case 0:
            return pick(kGenders, 4);
        case kVerb:
            if (row == 1) return pick(kVerbForms, 6);
            return CStrDyn::ConstructFromLong(column);
        case 5:
            return pick(kComparisons, 3);
        case 6:
        case 7:
        case 11:
        case 15:
        case 16:
            return CStrDyn("Normal");
        default:
            return pick(kCases, 5);
    }
}

// Takes the participle from row one and sets the separated part directly in front, without a
// blank: "gekauft" with the second part "ein" becomes "eingekauft". MakeFiniteForm puts that part
// behind instead.
CStrDyn CGermanInflector::MakeParticiple(const CStrDyn& word, const CWordInfoVirtual& info,
                                         int32_t code) const {
    bool found = false;
    CStrDyn second;
    const CStrDyn form =
        GenerateInRowOne(word, info, code == kPresentParticipleForm ? 3 : 2, found, second);
    return StrDynConcat(second, form);
}

// Generates the cell that FiniteCell picks. A second part follows after a blank, as in "kauft
// ein", and InflectVerb later looks for that blank to separate the two. Null word information
// gives an empty text.
CStrDyn CGermanInflector::MakeFiniteForm(const CStrDyn& word, const CWordInfoVirtual& info,
                                         int32_t form, int32_t mood, int32_t personNumber) const {
    if (info.IsNull()) return CStrDyn();
    // A verb without a paradigm keeps its headword.
    if (info.GetMorphCode() == 0) return word;
    int32_t row = 0;
    int32_t column = 0;
    FiniteCell(form, mood, personNumber, row, column);
    bool found = false;
    CStrDyn second;
    const CStrDyn generated = GenerateInRow(word, info, static_cast<uint8_t>(row),
                                            static_cast<uint8_t>(column), found, second);
    return second.GetLength() != 0 ? Joined(generated, second) : generated;
}

// Builds the verb group as a chain in e[1] to e[count]: e[1] is the verb to be inflected, higher
// slots hold the words it governs. Passive, perfect, modal and future each put a new verb in
// front, in that order, because each one governs what was built before. With all but the modal,
// "machen" becomes werden, sein, worden, gemacht. Then e[1] alone is inflected, and the rest is
// read from e[count] down to e[2], giving "wird" and "gemacht worden sein".
void CGermanInflector::InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon*,
                                   CLexicon*) {
    CWordInfo info;
    // Without verb information the node is left untouched, and MorphologyDone is not set either.
    if (!GetVerbInfo(node, info)) return;
    const CWordAttrValuesRef values = info.GetAttrValues();
    const auto wordValue = [&values](int32_t attr) { return values.GetValue(attr).ToInt(); };
    const auto nodeFlag = [&](int32_t attr) {
        return node.GetAttrValue(kTargetWordAddress, attr).ToInt() == RuleValue::True;
    };

    const CStrDyn prefix = LeadingWords(node);
    const int32_t personNumber =
        PersonNumber(RootItemOr(root, wordValue(RuleAttr::VerbSubject), node));
    // info stays with the main verb and answers the questions about its attributes, while working
    // takes the code of whichever verb currently heads the chain.
    CWordInfo working = info;
    const bool variantOn = SpellingVariantOn(root);

    // The spelling variant: one naming the headword itself is applied; one
    // of two words ("kennen lernen") inflects its second word and puts the
    // first in front of the group.
    CStrDyn variant = VariantSpelling(info.GetAttrNames(), true);
    if (variant.GetLength() != 0 && variant.Equals(info.GetHeadword())) {
        ApplySpellingVariant(info, root);
        variant.Release();
    }
    // Saved before the next step may replace it with the variant's second word; the whole headword
    // is needed again when the finite form is made.
    const CStrDyn headword = info.GetHeadword();
    CStrDyn variantFirst;
    CStrDyn variantSecond;
    if (SplitAtBlank(variant, variantFirst, variantSecond)) info.RefHeadword() = variantSecond;

    uint8_t code = info.GetMorphCode();
    // Slot 0 is not used, hence the extra element.
    CStrDyn e[kVerbChainCapacity + 1];
    int32_t count = 1;
    e[1] = info.GetHeadword();
    bool separable = HasAttrBit(info, kSeparableBit);

    const int32_t voice = wordValue(RuleAttr::Voice);
    const bool passive = voice == RuleValue::PassiveVoice;
    int32_t modal = wordValue(RuleAttr::Modal);
    const bool negative = wordValue(RuleAttr::Negative) == RuleValue::True;
    bool perfect = wordValue(RuleAttr::Perfect) == RuleValue::True;
    int32_t mood = MoodCode(wordValue(RuleAttr::Mood), false);
    int32_t form = GermanFormCode(wordValue(RuleAttr::Tense));
    bool zu = false;
    switch (modal) {
        case RuleValue::Modal_Would:
            form = kConditionalForm;
            modal = 0;
            break;
        // Form 4 makes "sollen" take row 5 in FiniteCell, whatever the tense was, unless the mood
        // decides the row.
        case RuleValue::Modal_Should:
            form = 4;
            break;
        // Expressed by the perfect alone: clearing the modal keeps a modal verb out of the chain.
        case RuleValue::Modal_UsedTo:
            form = 1;
            perfect = true;
            modal = 0;
            break;
        // This modal adds no verb; it only asks for "zu", which is placed once the chain is
        // complete.
        case RuleValue::Modal_To:
            zu = true;
            modal = 0;
            break;
        default:
            break;
    }
    // Makes the given verb the new head and moves the old head to e[2] as it stands, so a modal or
    // "werden" governs an infinitive.
    const auto lead = [&](const CStrDyn& verb, uint8_t verbCode) {
        ShiftVerbChain(e, count);
        e[2] = e[1];
        e[1] = verb;
        code = verbCode;
    };
    if (passive) {
        ShiftVerbChain(e, count);
        // The participle belongs to the verb that heads the chain at this moment, so its paradigm
        // code must be set before the form is made.
        working.RefMorphCode() = code;
        e[2] = MakeParticiple(e[1], working, kPastParticipleForm);
        e[1] = CStrDyn("werden");
        separable = false;
        code = kBecomeCode;
    }
    if (perfect) {
        ShiftVerbChain(e, count);
        working.RefMorphCode() = code;
        // As an auxiliary of the passive, "werden" has the participle "worden", not "geworden", so
        // it is written out instead of generated.
        e[2] = passive ? CStrDyn("worden") : MakeParticiple(e[1], working, kPastParticipleForm);
        const bool secondAux =
            (HasAttrBit(info, kSecondAuxBit) || nodeFlag(RuleAttr::ForceSecAux) || passive) &&
            !nodeFlag(RuleAttr::NoSecAux);
        e[1] = CStrDyn(secondAux ? "sein" : "haben");
        code = secondAux ? kBeCode : kHaveCode;
        separable = false;
    }
    // In the future and conditional forms "werden" takes the leading place below, and no modal
    // verb is added.
    if (modal != 0 && modal != RuleValue::Modal_Be && modal != RuleValue::Modal_Have &&
        form != kFutureForm && form != kConditionalForm) {
        lead(GetAuxiliaryLemma(modal), GetAuxiliaryParadigm(modal, variantOn));
    }
    if (form == kFutureForm) lead(CStrDyn("werden"), kBecomeCode);
    if (form == kConditionalForm) {
        lead(CStrDyn("werden"), kBecomeCode);
        // Together with form 6 this mood leads FiniteCell to row 4 for "werden".
        mood = 2;
    }
    // The head is now an auxiliary, so the main verb's attributes must not go with it into the
    // generation of its form.
    if (count != 1 && working.GetAttrSet().GetBits32() != 0) working.RefAttrSet() = CDictAttrSet();

    // For a lone separable infinitive "zu" is joined to the headword before inflection. Clearing
    // the flag prevents a second "zu" at the end.
    if (zu && form == kInfinitiveForm && count == 1 && variant.GetLength() == 0) {
        CAttrQuery query;
        query.code = kAttrQueryAttrName;
        query.partOfSpeech = kVerb;
        query.value = CVarDyn::ConstructStr(CStrDyn("Separable"));
        if (info.TestAttr(query)) {
            e[1] = StrDynConcat("zu ", e[1]);
            zu = false;
        }
    }
    // Setting the code copies the shared word information: only when it
    // changes.
    if (working.GetMorphCode() != code) working.RefMorphCode() = code;
    // Negation turns mood 3 into 4. The row stays 6, but an unknown person then uses column 3
    // instead of 0.
    const int32_t finiteMood = mood == 3 && negative ? 4 : mood;

    // True only while the second word of a variant still heads the chain. The whole headword is
    // inflected first: if that gives "lernt kennen", the finite part is kept and the variant's
    // first word takes the place of the particle. Releasing the variant keeps the later step from
    // adding that word again. If no blank comes out, the second word is inflected alone.
    if (variant.GetLength() != 0 && e[1].Equals(variantSecond)) {
        const CStrDyn whole = MakeFiniteForm(headword, working, form, finiteMood, personNumber);
        CStrDyn finite;
        CStrDyn particle;
        if (SplitAtBlank(whole, finite, particle)) {
            e[1] = Joined(finite, variantFirst);
            variant.Release();
            variantFirst.Release();
        } else {
            e[1] = MakeFiniteForm(variantSecond, working, form, finiteMood, personNumber);
        }
    } else {
        e[1] = MakeFiniteForm(e[1], working, form, finiteMood, personNumber);
    }
    // The leading words go to the main verb, which is last in the chain and first in the rest.
    // Adding them after inflection keeps them out of the paradigm.
    e[count] = StrDynConcat(prefix, e[count]);

    const int32_t order = wordValue(RuleAttr::VerbOrder);
    CStrDyn before;
    CStrDyn after;
    // With the verb last, the parts of "kauft ein" join to "einkauft". Otherwise "ein" moves to
    // e[2] and so reaches the rest, apart from the finite verb.
    if (separable && count == 1 && SplitAtBlank(e[1], before, after)) {
        if (order == RuleValue::VerbLast) {
            e[1] = StrDynConcat(after, before);
        } else {
            e[1] = before;
            e[2] = after;
            count = 2;
        }
    }

    CStrDyn aux = e[1];
    CStrDyn rest;
    for (int32_t i = count; i >= 2; --i) {
        rest.Append(e[i]);
        if (i > 2) rest.AppendChar(' ');
    }
    if (negative) rest = StrDynConcat("nicht ", rest);
    if (zu) {
        // In these cases "zu" belongs before the leading verb: "gemacht zu werden", "gemacht zu
        // haben". With a negation the rest begins with "nicht", so "zu" in front of it would give
        // "zu nicht".
        if (aux.EqualsText("werden") || (perfect && form == kInfinitiveForm) || negative) {
            aux = StrDynConcat("zu ", aux);
        } else {
            rest = StrDynConcat("zu ", rest);
        }
    }
    // Reached with a variant whose first word has not been placed yet. It goes before the rest, as
    // in "kennen gelernt", or before a bare infinitive, as in "kennen lernen".
    if (variant.GetLength() != 0) {
        if (rest.GetLength() != 0) {
            rest = Joined(variantFirst, rest);
        } else if (aux.GetLength() != 0 && form == kInfinitiveForm) {
            aux = Joined(variantFirst, aux);
        } else if (aux.GetLength() != 0) {
            // A finite verb of two words goes word by word, as a separable
            // verb does: "lernt ... kennen".
            rest = variantFirst;
        }
    }
    // "nicht " or "zu " put before an empty rest leaves a blank at the end, which is taken off
    // here.
    rest.TrimChar(' ');
    aux.TrimChar(' ');
    // Only an infinitive standing alone is capitalized. The cast to uint8_t keeps umlaut bytes
    // such as 0xFC from becoming a negative table index.
    if (aux.GetLength() != 0 && rest.GetLength() == 0 && form == kInfinitiveForm &&
        nodeFlag(RuleAttr::Capitalized)) {
        aux.SetCharAt(0,
                      static_cast<char>(
                          DynCharTables::UpperCaseTable[static_cast<uint8_t>(aux.GetCharAt(0))]));
    }

    // The result moves to the auxiliary attributes, so the target word itself is emptied. The rest
    // goes to Aux3 and the leading verb to Aux, or to Aux2 when the verb comes first.
    node.SetAttrValue(kTargetWordAddress, RuleAttr::TargetWord, CVarDyn::ConstructStr(CStrDyn()));
    node.SetAttrValue(kTargetWordAddress, RuleAttr::Aux3, CVarDyn::ConstructStr(rest));
    if (order == RuleValue::VerbFirst) {
        node.SetAttrValue(kTargetWordAddress, RuleAttr::Aux2, CVarDyn::ConstructStr(aux));
    } else if (order == RuleValue::VerbLast) {
        // With the verb last, both parts share Aux3, replacing the value just written: "gemacht"
        // and "hat" become "gemacht hat".
        node.SetAttrValue(kTargetWordAddress, RuleAttr::Aux3,
                          CVarDyn::ConstructStr(Joined(rest, aux)));
    } else {
        node.SetAttrValue(kTargetWordAddress, RuleAttr::Aux, CVarDyn::ConstructStr(aux));
    }
    node.SetAttrValue(kTargetWordAddress, RuleAttr::MorphologyDone,
                      CVarDyn::ConstructInt(RuleValue::True));
}

}  // namespace MTBase
