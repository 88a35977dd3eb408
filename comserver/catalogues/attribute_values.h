// The values that the attributes of dictionary entries take, beyond the
// fields of field_vocabulary.h: semantic features and the hierarchy of
// semantic codes, ser/estar and placement of adjectives, inflection types,
// case requirements, verb aspects, kinds and types (a separate Dutch set),
// the type, person, number and article use of nouns, what adverbs modify,
// how they negate and where they stand, adjective restriction and position,
// and the Japanese case frames, verb classes and adjective classes.
// Compile-time constants, usable from any thread at any time; every
// comparison with them is exact. No document writes or reads them.
//
// A constant is named after its group and the Latin letters and digits of
// its value; the Japanese case frames, which have none, by their place.
// Values are as written: "AdjectiveToBe" is not the field name
// kField_AdjectiveToBe ("Adjective ToBe"), "AttributeType_Possesive" keeps
// its spelling, and the values of the adverb and adjective groups from
// kAdverbModifies_ on begin with a lower-case k. Each group is also an array
// in its order.
//
// The semantic codes are a hierarchy in depth-first order: a code that
// heads a group is followed by its members and then by itself with "X" in
// front, which closes the group. The top level is "DIV", "TIM", "LOC".
#pragma once

#include <string_view>

namespace comserver {

// Semantic features are lower-case words, two of them joined from parts by an underscore that the
// constant's name drops: kSemanticFeature_mentalobject holds "mental_object", while "personname"
// really is one word. As for every constant here, the value is a view of a string literal, so it
// allocates nothing and stays valid for the whole run, even when copied out of an array.
// Comparison goes by text, so match against the constant itself and do not rebuild the text from
// its name.
constexpr std::u16string_view kSemanticFeature_abstract = u"abstract";
constexpr std::u16string_view kSemanticFeature_action = u"action";
constexpr std::u16string_view kSemanticFeature_animate = u"animate";
constexpr std::u16string_view kSemanticFeature_artifact = u"artifact";
constexpr std::u16string_view kSemanticFeature_business = u"business";
constexpr std::u16string_view kSemanticFeature_cognition = u"cognition";
constexpr std::u16string_view kSemanticFeature_communication = u"communication";
constexpr std::u16string_view kSemanticFeature_document = u"document";
constexpr std::u16string_view kSemanticFeature_entity = u"entity";
constexpr std::u16string_view kSemanticFeature_food = u"food";
constexpr std::u16string_view kSemanticFeature_human = u"human";
constexpr std::u16string_view kSemanticFeature_inanimate = u"inanimate";
constexpr std::u16string_view kSemanticFeature_language = u"language";
constexpr std::u16string_view kSemanticFeature_mentalobject = u"mental_object";
constexpr std::u16string_view kSemanticFeature_natphenom = u"nat_phenom";
constexpr std::u16string_view kSemanticFeature_naturalobject = u"natural_object";
constexpr std::u16string_view kSemanticFeature_organization = u"organization";
constexpr std::u16string_view kSemanticFeature_personname = u"personname";
constexpr std::u16string_view kSemanticFeature_place = u"place";
constexpr std::u16string_view kSemanticFeature_plant = u"plant";
constexpr std::u16string_view kSemanticFeature_possession = u"possession";
constexpr std::u16string_view kSemanticFeature_quantity = u"quantity";
constexpr std::u16string_view kSemanticFeature_state = u"state";
constexpr std::u16string_view kSemanticFeature_statement = u"statement";
constexpr std::u16string_view kSemanticFeature_substance = u"substance";
constexpr std::u16string_view kSemanticFeature_time = u"time";
constexpr std::u16string_view kSemanticFeature_vehicle = u"vehicle";
// The features stand in ascending order of their UTF-16 code units: "nat_phenom" comes before
// "natural_object" because the underscore (0x5F) sorts below "u" (0x75). The compiler takes the
// array's length from this list and does not tie the list to the constants above, so a new
// constant is missing from any loop over the array until it is added here too.
inline constexpr std::u16string_view kSemanticFeatures[] = {
    kSemanticFeature_abstract,      kSemanticFeature_action,       kSemanticFeature_animate,
    kSemanticFeature_artifact,      kSemanticFeature_business,     kSemanticFeature_cognition,
    kSemanticFeature_communication, kSemanticFeature_document,     kSemanticFeature_entity,
    kSemanticFeature_food,          kSemanticFeature_human,        kSemanticFeature_inanimate,
    kSemanticFeature_language,      kSemanticFeature_mentalobject, kSemanticFeature_natphenom,
    kSemanticFeature_naturalobject, kSemanticFeature_organization, kSemanticFeature_personname,
    kSemanticFeature_place,         kSemanticFeature_plant,        kSemanticFeature_possession,
    kSemanticFeature_quantity,      kSemanticFeature_state,        kSemanticFeature_statement,
    kSemanticFeature_substance,     kSemanticFeature_time,         kSemanticFeature_vehicle,
};

// The first value of this group is the group's own name, not a choice between ser and estar; the
// placement and inflection type groups begin the same way. Code that walks the array meets it at
// index 0, before the four real choices.
constexpr std::u16string_view kAdjectiveToBe_AdjectiveToBe = u"AdjectiveToBe";
// The space belongs to the value: "Ser Only" is eight characters, and text spelled "SerOnly", like
// the constant's name, does not match. The other three choices are built in the same way.
constexpr std::u16string_view kAdjectiveToBe_SerOnly = u"Ser Only";
constexpr std::u16string_view kAdjectiveToBe_EstarOnly = u"Estar Only";
constexpr std::u16string_view kAdjectiveToBe_SerLikely = u"Ser Likely";
constexpr std::u16string_view kAdjectiveToBe_EstarLikely = u"Estar Likely";
// This array has the bare group name, with no plural ending, so kAdjectiveToBe is the whole list
// and kAdjectiveToBe_AdjectiveToBe is one value in it. kRequires and kAdverbModifies follow the
// same pattern.
inline constexpr std::u16string_view kAdjectiveToBe[] = {
    kAdjectiveToBe_AdjectiveToBe, kAdjectiveToBe_SerOnly,     kAdjectiveToBe_EstarOnly,
    kAdjectiveToBe_SerLikely,     kAdjectiveToBe_EstarLikely,
};

// As with ser and estar, the group's name leads as a value of its own, and the two real placements
// follow it.
constexpr std::u16string_view kAdjectivePlacement_AdjectivePlacement = u"AdjectivePlacement";
// "Before" and "After" carry no group prefix, unlike the adverb positions further down, where the
// matching text is "kAdverb_Where_Before". The two groups cannot be compared with each other.
constexpr std::u16string_view kAdjectivePlacement_Before = u"Before";
constexpr std::u16string_view kAdjectivePlacement_After = u"After";
inline constexpr std::u16string_view kAdjectivePlacements[] = {
    kAdjectivePlacement_AdjectivePlacement,
    kAdjectivePlacement_Before,
    kAdjectivePlacement_After,
};

constexpr std::u16string_view kLikeness_Adjectivish = u"Adjectivish";
constexpr std::u16string_view kLikeness_Adverbish = u"Adverbish";
// Both values are single words without prefix or space, so here the part of the constant's name
// after the underscore is exactly the text.
inline constexpr std::u16string_view kLikenesses[] = {
    kLikeness_Adjectivish,
    kLikeness_Adverbish,
};

// Once more the group's name is the first value, followed by seven others, so index 0 of the array
// is "InflectionType" and "Entry" is at index 1.
constexpr std::u16string_view kInflectionType_InflectionType = u"InflectionType";
constexpr std::u16string_view kInflectionType_Entry = u"Entry";
constexpr std::u16string_view kInflectionType_BadEnding = u"BadEnding";
// Both letters are capitals, and since comparison is exact, "Ok" or "ok" would not match.
constexpr std::u16string_view kInflectionType_OK = u"OK";
constexpr std::u16string_view kInflectionType_NoQuery = u"NoQuery";
constexpr std::u16string_view kInflectionType_Other = u"Other";
constexpr std::u16string_view kInflectionType_Choice = u"Choice";
constexpr std::u16string_view kInflectionType_MenuItems = u"MenuItems";
inline constexpr std::u16string_view kInflectionTypes[] = {
    kInflectionType_InflectionType, kInflectionType_Entry,
    kInflectionType_BadEnding,      kInflectionType_OK,
    kInflectionType_NoQuery,        kInflectionType_Other,
    kInflectionType_Choice,         kInflectionType_MenuItems,
};

// Categories start with a capital, which keeps them apart from the semantic features of the same
// word: "Time" and "Quantity" here do not equal "time" and "quantity" there. A comparison that
// ignored case would merge the two groups at these words.
constexpr std::u16string_view kCategory_Geography = u"Geography";
constexpr std::u16string_view kCategory_Time = u"Time";
constexpr std::u16string_view kCategory_Quantity = u"Quantity";
constexpr std::u16string_view kCategory_Nationality = u"Nationality";
constexpr std::u16string_view kCategory_Name = u"Name";
constexpr std::u16string_view kCategory_Profession = u"Profession";
constexpr std::u16string_view kCategory_Verbal = u"Verbal";
inline constexpr std::u16string_view kCategories[] = {
    kCategory_Geography, kCategory_Time,       kCategory_Quantity, kCategory_Nationality,
    kCategory_Name,      kCategory_Profession, kCategory_Verbal,
};

// "Requires" is part of the text as well as the group's name, which is why it appears twice in
// each constant: kRequires_RequiresGenitive holds "RequiresGenitive", not "Genitive".
constexpr std::u16string_view kRequires_RequiresNominative = u"RequiresNominative";
constexpr std::u16string_view kRequires_RequiresGenitive = u"RequiresGenitive";
constexpr std::u16string_view kRequires_RequiresDative = u"RequiresDative";
constexpr std::u16string_view kRequires_RequiresAccusative = u"RequiresAccusative";
constexpr std::u16string_view kRequires_RequiresInstrumental = u"RequiresInstrumental";
constexpr std::u16string_view kRequires_RequiresPrepositional = u"RequiresPrepositional";
// One value names two cases, the dative for animates and the accusative for inanimates. It begins
// with the whole text of "RequiresDative", so a test by prefix would take it for the plain dative;
// compare the full string.
constexpr std::u16string_view kRequires_RequiresDativeAnimateAccusativeInanimate =
    u"RequiresDativeAnimateAccusativeInanimate";
inline constexpr std::u16string_view kRequires[] = {
    kRequires_RequiresNominative,
    kRequires_RequiresGenitive,
    kRequires_RequiresDative,
    kRequires_RequiresAccusative,
    kRequires_RequiresInstrumental,
    kRequires_RequiresPrepositional,
    kRequires_RequiresDativeAnimateAccusativeInanimate,
};

// The group prefix and its underscore are part of the text here, so the value is
// "AttributeType_Adjective" and the bare word "Adjective" does not match.
constexpr std::u16string_view kAttributeType_AttributeTypeAdjective = u"AttributeType_Adjective";
constexpr std::u16string_view kAttributeType_AttributeTypePossesive = u"AttributeType_Possesive";
constexpr std::u16string_view kAttributeType_AttributeTypeNumeral = u"AttributeType_Numeral";
inline constexpr std::u16string_view kAttributeTypes[] = {
    kAttributeType_AttributeTypeAdjective,
    kAttributeType_AttributeTypePossesive,
    kAttributeType_AttributeTypeNumeral,
};

// The space and the slash are in the text but not in the constant's name. The slash joins
// infinitive and present into one value, so neither can be given alone.
constexpr std::u16string_view kVerbAspect_imperfectinfinitivepresent =
    u"imperfect infinitive/present";
constexpr std::u16string_view kVerbAspect_imperfectpast = u"imperfect past";
// The perfect values occur inside the imperfect ones: "imperfect past" contains "perfect past"
// from its third character on. A substring search would therefore find the wrong aspect, and only
// a comparison of the whole string tells them apart.
constexpr std::u16string_view kVerbAspect_perfectinfinitivepresent = u"perfect infinitive/present";
constexpr std::u16string_view kVerbAspect_perfectpast = u"perfect past";
// The order is regular: the imperfect pair and then the perfect pair, each with infinitive/present
// ahead of past. The perfect past is thus at 2 * 1 + 1 = 3.
inline constexpr std::u16string_view kVerbAspects[] = {
    kVerbAspect_imperfectinfinitivepresent,
    kVerbAspect_imperfectpast,
    kVerbAspect_perfectinfinitivepresent,
    kVerbAspect_perfectpast,
};

// Verb kinds are lower-case words without prefix and form a group separate from the verb types
// below, which start with a capital.
constexpr std::u16string_view kVerbKind_transitive = u"transitive";
constexpr std::u16string_view kVerbKind_reflexive = u"reflexive";
inline constexpr std::u16string_view kVerbKinds[] = {
    kVerbKind_transitive,
    kVerbKind_reflexive,
};

// These types carry no prefix in their text, whereas the Dutch ones below begin with "VerbType_".
// No string belongs to both sets, so a lookup in the wrong array finds nothing rather than a wrong
// match.
constexpr std::u16string_view kVerbType_Simple = u"Simple";
constexpr std::u16string_view kVerbType_Modal = u"Modal";
// Each auxiliary has a value of its own, told apart by the word after "Auxiliary"; there is no
// general "Auxiliary" value to match them all.
constexpr std::u16string_view kVerbType_AuxiliaryHave = u"AuxiliaryHave";
constexpr std::u16string_view kVerbType_AuxiliaryIs = u"AuxiliaryIs";
constexpr std::u16string_view kVerbType_AuxiliaryDo = u"AuxiliaryDo";
constexpr std::u16string_view kVerbType_AuxiliaryBeen = u"AuxiliaryBeen";
inline constexpr std::u16string_view kVerbTypes[] = {
    kVerbType_Simple,      kVerbType_Modal,       kVerbType_AuxiliaryHave,
    kVerbType_AuxiliaryIs, kVerbType_AuxiliaryDo, kVerbType_AuxiliaryBeen,
};

// "Dutch" is only in the constants' names. The text starts with "VerbType_", so a search for
// "DutchVerbType_" finds nothing.
constexpr std::u16string_view kDutchVerbType_VerbTypeAuxiliaryHebben = u"VerbType_AuxiliaryHebben";
constexpr std::u16string_view kDutchVerbType_VerbTypeAuxiliaryZijn = u"VerbType_AuxiliaryZijn";
constexpr std::u16string_view kDutchVerbType_VerbTypeAuxiliaryWorden = u"VerbType_AuxiliaryWorden";
constexpr std::u16string_view kDutchVerbType_VerbTypeAuxiliaryOther = u"VerbType_AuxiliaryOther";
// From here the values say "Requires" and not "Auxiliary". Hebben and zijn occur in both halves of
// the set, so the verb's name alone does not identify a value: "VerbType_AuxiliaryZijn" and
// "VerbType_RequiresZijn" are different entries.
constexpr std::u16string_view kDutchVerbType_VerbTypeRequiresHebben = u"VerbType_RequiresHebben";
constexpr std::u16string_view kDutchVerbType_VerbTypeRequiresZijn = u"VerbType_RequiresZijn";
// Requiring both is one value of its own, not the two single values together. Its text begins with
// all of "VerbType_RequiresHebben", so a prefix test would confuse the two.
constexpr std::u16string_view kDutchVerbType_VerbTypeRequiresHebbenAndZijn =
    u"VerbType_RequiresHebbenAndZijn";
// The four "Auxiliary" values take indexes 0 to 3 and the three "Requires" values 4 to 6.
inline constexpr std::u16string_view kDutchVerbTypes[] = {
    kDutchVerbType_VerbTypeAuxiliaryHebben,       kDutchVerbType_VerbTypeAuxiliaryZijn,
    kDutchVerbType_VerbTypeAuxiliaryWorden,       kDutchVerbType_VerbTypeAuxiliaryOther,
    kDutchVerbType_VerbTypeRequiresHebben,        kDutchVerbType_VerbTypeRequiresZijn,
    kDutchVerbType_VerbTypeRequiresHebbenAndZijn,
};

// This code opens the largest of the three top-level groups, which runs to "XDIV" and takes up
// indexes 0 to 95 of kSemanticCodes. Codes that head no group have no "X" partner. Each closing
// code has four letters and each other code three, so length alone tells them apart.
constexpr std::u16string_view kSemanticCode_DIV = u"DIV";
constexpr std::u16string_view kSemanticCode_CON = u"CON";
constexpr std::u16string_view kSemanticCode_NAT = u"NAT";
constexpr std::u16string_view kSemanticCode_LIF = u"LIF";
// A complete innermost group: "ANI" at index 4, its five members at 5 to 9 and "XANI" at 10. The
// members lie six levels deep, under "DIV", "CON", "NAT", "LIF" and "ANI", and no code in the
// table lies deeper.
constexpr std::u16string_view kSemanticCode_ANI = u"ANI";
constexpr std::u16string_view kSemanticCode_HUM = u"HUM";
constexpr std::u16string_view kSemanticCode_QAD = u"QAD";
constexpr std::u16string_view kSemanticCode_BIR = u"BIR";
constexpr std::u16string_view kSemanticCode_ISC = u"ISC";
constexpr std::u16string_view kSemanticCode_FIS = u"FIS";
constexpr std::u16string_view kSemanticCode_XANI = u"XANI";
constexpr std::u16string_view kSemanticCode_PLA = u"PLA";
constexpr std::u16string_view kSemanticCode_TRE = u"TRE";
constexpr std::u16string_view kSemanticCode_FLO = u"FLO";
constexpr std::u16string_view kSemanticCode_XPLA = u"XPLA";
// Directly after "XPLA" the parent closes as well. Closing codes come innermost first, like
// closing brackets, so a reader that keeps a stack of open groups finds the match for each one on
// top.
constexpr std::u16string_view kSemanticCode_XLIF = u"XLIF";
constexpr std::u16string_view kSemanticCode_IAN = u"IAN";
// No "XGEO" follows, so this is a plain member of "IAN" and the next code, "SUB", is its sibling
// and not its child.
constexpr std::u16string_view kSemanticCode_GEO = u"GEO";
constexpr std::u16string_view kSemanticCode_SUB = u"SUB";
constexpr std::u16string_view kSemanticCode_SOL = u"SOL";
constexpr std::u16string_view kSemanticCode_LIQ = u"LIQ";
constexpr std::u16string_view kSemanticCode_GAS = u"GAS";
constexpr std::u16string_view kSemanticCode_XSUB = u"XSUB";
constexpr std::u16string_view kSemanticCode_XIAN = u"XIAN";
constexpr std::u16string_view kSemanticCode_XNAT = u"XNAT";
// "ART" has three direct members: "AUT", which is itself a group, and the plain codes "INS" and
// "USB", which come after "XAUT" and so lie outside "AUT".
constexpr std::u16string_view kSemanticCode_ART = u"ART";
constexpr std::u16string_view kSemanticCode_AUT = u"AUT";
// Membership can be read from positions: "VEH" is at index 27 and "XVEH" at 33, so "BOA" at 31 is
// inside. This works only while the table keeps its order.
constexpr std::u16string_view kSemanticCode_VEH = u"VEH";
constexpr std::u16string_view kSemanticCode_GON = u"GON";
constexpr std::u16string_view kSemanticCode_GIN = u"GIN";
constexpr std::u16string_view kSemanticCode_RID = u"RID";
constexpr std::u16string_view kSemanticCode_BOA = u"BOA";
constexpr std::u16string_view kSemanticCode_TAK = u"TAK";
constexpr std::u16string_view kSemanticCode_XVEH = u"XVEH";
constexpr std::u16string_view kSemanticCode_XAUT = u"XAUT";
constexpr std::u16string_view kSemanticCode_INS = u"INS";
constexpr std::u16string_view kSemanticCode_USB = u"USB";
constexpr std::u16string_view kSemanticCode_XART = u"XART";
constexpr std::u16string_view kSemanticCode_ORG = u"ORG";
constexpr std::u16string_view kSemanticCode_NTN = u"NTN";
constexpr std::u16string_view kSemanticCode_CMP = u"CMP";
constexpr std::u16string_view kSemanticCode_XORG = u"XORG";
constexpr std::u16string_view kSemanticCode_XCON = u"XCON";
// The second half of "DIV" starts here, as a sibling of "CON", which has just closed. It stays
// open until "XABS", one place before "XDIV".
constexpr std::u16string_view kSemanticCode_ABS = u"ABS";
constexpr std::u16string_view kSemanticCode_ACT = u"ACT";
constexpr std::u16string_view kSemanticCode_PHY = u"PHY";
constexpr std::u16string_view kSemanticCode_COM = u"COM";
constexpr std::u16string_view kSemanticCode_LIN = u"LIN";
constexpr std::u16string_view kSemanticCode_XCOM = u"XCOM";
constexpr std::u16string_view kSemanticCode_MEN = u"MEN";
constexpr std::u16string_view kSemanticCode_RTN = u"RTN";
constexpr std::u16string_view kSemanticCode_EMO = u"EMO";
constexpr std::u16string_view kSemanticCode_SEN = u"SEN";
constexpr std::u16string_view kSemanticCode_XMEN = u"XMEN";
// This group is still inside "ACT", which closes only after "XPHE". "NPH" is a group in turn,
// though it has "PPH" as its single member.
constexpr std::u16string_view kSemanticCode_PHE = u"PHE";
constexpr std::u16string_view kSemanticCode_GPH = u"GPH";
constexpr std::u16string_view kSemanticCode_NPH = u"NPH";
constexpr std::u16string_view kSemanticCode_PPH = u"PPH";
constexpr std::u16string_view kSemanticCode_XNPH = u"XNPH";
constexpr std::u16string_view kSemanticCode_SPH = u"SPH";
constexpr std::u16string_view kSemanticCode_XPHE = u"XPHE";
constexpr std::u16string_view kSemanticCode_XACT = u"XACT";
// With "XACT" passed, "REL" is again a direct member of "ABS", as are "APR" and "ATT" after it.
constexpr std::u16string_view kSemanticCode_REL = u"REL";
constexpr std::u16string_view kSemanticCode_EXI = u"EXI";
constexpr std::u16string_view kSemanticCode_XREL = u"XREL";
constexpr std::u16string_view kSemanticCode_APR = u"APR";
constexpr std::u16string_view kSemanticCode_INT = u"INT";
constexpr std::u16string_view kSemanticCode_MET = u"MET";
constexpr std::u16string_view kSemanticCode_CUS = u"CUS";
constexpr std::u16string_view kSemanticCode_XAPR = u"XAPR";
constexpr std::u16string_view kSemanticCode_ATT = u"ATT";
constexpr std::u16string_view kSemanticCode_MAN = u"MAN";
constexpr std::u16string_view kSemanticCode_COL = u"COL";
constexpr std::u16string_view kSemanticCode_FOR = u"FOR";
constexpr std::u16string_view kSemanticCode_MOA = u"MOA";
constexpr std::u16string_view kSemanticCode_XMAN = u"XMAN";
// A plain code between two groups: "MAN" has closed and "DEG" has yet to open, so its parent is
// "ATT".
constexpr std::u16string_view kSemanticCode_CHA = u"CHA";
constexpr std::u16string_view kSemanticCode_DEG = u"DEG";
constexpr std::u16string_view kSemanticCode_FRE = u"FRE";
constexpr std::u16string_view kSemanticCode_XDEG = u"XDEG";
constexpr std::u16string_view kSemanticCode_QUA = u"QUA";
constexpr std::u16string_view kSemanticCode_NUM = u"NUM";
// The group with the most direct plain members: eight codes, from "DIS" to "RAT", stand before
// "XUNI". "NUM" comes ahead of it and is its sibling under "QUA".
constexpr std::u16string_view kSemanticCode_UNI = u"UNI";
constexpr std::u16string_view kSemanticCode_DIS = u"DIS";
constexpr std::u16string_view kSemanticCode_WEI = u"WEI";
constexpr std::u16string_view kSemanticCode_CAP = u"CAP";
constexpr std::u16string_view kSemanticCode_ARE = u"ARE";
constexpr std::u16string_view kSemanticCode_MON = u"MON";
constexpr std::u16string_view kSemanticCode_AGE = u"AGE";
constexpr std::u16string_view kSemanticCode_ANG = u"ANG";
constexpr std::u16string_view kSemanticCode_RAT = u"RAT";
// Five closing codes follow one another here, "XUNI", "XQUA", "XATT", "XABS" and "XDIV", bringing
// the depth from the innermost level back to the top. A code inserted between two of them would
// join whichever group is still open at that point.
constexpr std::u16string_view kSemanticCode_XUNI = u"XUNI";
constexpr std::u16string_view kSemanticCode_XQUA = u"XQUA";
constexpr std::u16string_view kSemanticCode_XATT = u"XATT";
constexpr std::u16string_view kSemanticCode_XABS = u"XABS";
constexpr std::u16string_view kSemanticCode_XDIV = u"XDIV";
// The second top-level group, at indexes 96 to 103. It holds the group "PUN" with three members
// and then the plain code "DUR".
constexpr std::u16string_view kSemanticCode_TIM = u"TIM";
constexpr std::u16string_view kSemanticCode_PUN = u"PUN";
constexpr std::u16string_view kSemanticCode_TAT = u"TAT";
constexpr std::u16string_view kSemanticCode_TON = u"TON";
constexpr std::u16string_view kSemanticCode_TIN = u"TIN";
constexpr std::u16string_view kSemanticCode_XPUN = u"XPUN";
constexpr std::u16string_view kSemanticCode_DUR = u"DUR";
constexpr std::u16string_view kSemanticCode_XTIM = u"XTIM";
// The third and last top-level group, at indexes 104 to 109: four plain members with no further
// nesting.
constexpr std::u16string_view kSemanticCode_LOC = u"LOC";
constexpr std::u16string_view kSemanticCode_POI = u"POI";
constexpr std::u16string_view kSemanticCode_SPA = u"SPA";
constexpr std::u16string_view kSemanticCode_DIR = u"DIR";
constexpr std::u16string_view kSemanticCode_PLN = u"PLN";
constexpr std::u16string_view kSemanticCode_XLOC = u"XLOC";
// The array holds 110 codes, 28 of them closing ones, which leaves 82 codes proper. Its order
// carries the hierarchy, since no parent is stored anywhere, so sorting it or moving a line
// changes which group a code belongs to. Code that wants only the real codes has to skip the
// closing entries.
inline constexpr std::u16string_view kSemanticCodes[] = {
    kSemanticCode_DIV,  kSemanticCode_CON,  kSemanticCode_NAT,  kSemanticCode_LIF,
    kSemanticCode_ANI,  kSemanticCode_HUM,  kSemanticCode_QAD,  kSemanticCode_BIR,
    kSemanticCode_ISC,  kSemanticCode_FIS,  kSemanticCode_XANI, kSemanticCode_PLA,
    kSemanticCode_TRE,  kSemanticCode_FLO,  kSemanticCode_XPLA, kSemanticCode_XLIF,
    kSemanticCode_IAN,  kSemanticCode_GEO,  kSemanticCode_SUB,  kSemanticCode_SOL,
    kSemanticCode_LIQ,  kSemanticCode_GAS,  kSemanticCode_XSUB, kSemanticCode_XIAN,
    kSemanticCode_XNAT, kSemanticCode_ART,  kSemanticCode_AUT,  kSemanticCode_VEH,
    kSemanticCode_GON,  kSemanticCode_GIN,  kSemanticCode_RID,  kSemanticCode_BOA,
    kSemanticCode_TAK,  kSemanticCode_XVEH, kSemanticCode_XAUT, kSemanticCode_INS,
    kSemanticCode_USB,  kSemanticCode_XART, kSemanticCode_ORG,  kSemanticCode_NTN,
    kSemanticCode_CMP,  kSemanticCode_XORG, kSemanticCode_XCON, kSemanticCode_ABS,
    kSemanticCode_ACT,  kSemanticCode_PHY,  kSemanticCode_COM,  kSemanticCode_LIN,
    kSemanticCode_XCOM, kSemanticCode_MEN,  kSemanticCode_RTN,  kSemanticCode_EMO,
    kSemanticCode_SEN,  kSemanticCode_XMEN, kSemanticCode_PHE,  kSemanticCode_GPH,
    kSemanticCode_NPH,  kSemanticCode_PPH,  kSemanticCode_XNPH, kSemanticCode_SPH,
    kSemanticCode_XPHE, kSemanticCode_XACT, kSemanticCode_REL,  kSemanticCode_EXI,
    kSemanticCode_XREL, kSemanticCode_APR,  kSemanticCode_INT,  kSemanticCode_MET,
    kSemanticCode_CUS,  kSemanticCode_XAPR, kSemanticCode_ATT,  kSemanticCode_MAN,
    kSemanticCode_COL,  kSemanticCode_FOR,  kSemanticCode_MOA,  kSemanticCode_XMAN,
    kSemanticCode_CHA,  kSemanticCode_DEG,  kSemanticCode_FRE,  kSemanticCode_XDEG,
    kSemanticCode_QUA,  kSemanticCode_NUM,  kSemanticCode_UNI,  kSemanticCode_DIS,
    kSemanticCode_WEI,  kSemanticCode_CAP,  kSemanticCode_ARE,  kSemanticCode_MON,
    kSemanticCode_AGE,  kSemanticCode_ANG,  kSemanticCode_RAT,  kSemanticCode_XUNI,
    kSemanticCode_XQUA, kSemanticCode_XATT, kSemanticCode_XABS, kSemanticCode_XDIV,
    kSemanticCode_TIM,  kSemanticCode_PUN,  kSemanticCode_TAT,  kSemanticCode_TON,
    kSemanticCode_TIN,  kSemanticCode_XPUN, kSemanticCode_DUR,  kSemanticCode_XTIM,
    kSemanticCode_LOC,  kSemanticCode_POI,  kSemanticCode_SPA,  kSemanticCode_DIR,
    kSemanticCode_PLN,  kSemanticCode_XLOC,
};

// The noun groups keep their full prefix and underscores in the text: kNounType_NounTypeCommon
// holds "Noun_Type_Common". The underscores inside the value are missing from the constant's name.
constexpr std::u16string_view kNounType_NounTypeCommon = u"Noun_Type_Common";
constexpr std::u16string_view kNounType_NounTypeProper = u"Noun_Type_Proper";
inline constexpr std::u16string_view kNounTypes[] = {
    kNounType_NounTypeCommon,
    kNounType_NounTypeProper,
};

constexpr std::u16string_view kNounPerson_NounPersonFirst = u"Noun_Person_First";
constexpr std::u16string_view kNounPerson_NounPersonSecond = u"Noun_Person_Second";
constexpr std::u16string_view kNounPerson_NounPersonThird = u"Noun_Person_Third";
// The persons run in grammatical order from index 0, so the third person is at index 2.
inline constexpr std::u16string_view kNounPersons[] = {
    kNounPerson_NounPersonFirst,
    kNounPerson_NounPersonSecond,
    kNounPerson_NounPersonThird,
};

constexpr std::u16string_view kNounNumber_NounNumberCountable = u"Noun_Number_Countable";
constexpr std::u16string_view kNounNumber_NounNumberUncountable = u"Noun_Number_Uncountable";
// Plural is a third value beside countable and uncountable in one group, not a flag that is added
// to either of them.
constexpr std::u16string_view kNounNumber_NounNumberPlural = u"Noun_Number_Plural";
inline constexpr std::u16string_view kNounNumbers[] = {
    kNounNumber_NounNumberCountable,
    kNounNumber_NounNumberUncountable,
    kNounNumber_NounNumberPlural,
};

constexpr std::u16string_view kNounArticle_NounArticleNever = u"Noun_Article_Never";
constexpr std::u16string_view kNounArticle_NounArticleDefinite = u"Noun_Article_Definite";
// "NotDefinite" and "Indefinite" are separate values and neither stands for the other; the same
// goes for "NotIndefinite" and "Definite". In the array each article is followed directly by its
// negation.
constexpr std::u16string_view kNounArticle_NounArticleNotDefinite = u"Noun_Article_NotDefinite";
constexpr std::u16string_view kNounArticle_NounArticleIndefinite = u"Noun_Article_Indefinite";
constexpr std::u16string_view kNounArticle_NounArticleNotIndefinite = u"Noun_Article_NotIndefinite";
inline constexpr std::u16string_view kNounArticles[] = {
    kNounArticle_NounArticleNever,         kNounArticle_NounArticleDefinite,
    kNounArticle_NounArticleNotDefinite,   kNounArticle_NounArticleIndefinite,
    kNounArticle_NounArticleNotIndefinite,
};

// The k is in the name twice, once as the mark of a constant and once because the text itself
// starts with it. Text without it, such as "Adverb_Modifies_Sentence", does not match.
constexpr std::u16string_view kAdverbModifies_kAdverbModifiesSentence =
    u"kAdverb_Modifies_Sentence";
constexpr std::u16string_view kAdverbModifies_kAdverbModifiesVerb = u"kAdverb_Modifies_Verb";
constexpr std::u16string_view kAdverbModifies_kAdverbModifiesAdjective =
    u"kAdverb_Modifies_Adjective";
constexpr std::u16string_view kAdverbModifies_kAdverbModifiesNoun = u"kAdverb_Modifies_Noun";
inline constexpr std::u16string_view kAdverbModifies[] = {
    kAdverbModifies_kAdverbModifiesSentence,
    kAdverbModifies_kAdverbModifiesVerb,
    kAdverbModifies_kAdverbModifiesAdjective,
    kAdverbModifies_kAdverbModifiesNoun,
};

// Only two values exist, and neither says that an adverb does not negate.
constexpr std::u16string_view kAdverbNegate_kAdverbNegateImply = u"kAdverb_Negate_Imply";
constexpr std::u16string_view kAdverbNegate_kAdverbNegateCorrelate = u"kAdverb_Negate_Correlate";
inline constexpr std::u16string_view kAdverbNegates[] = {
    kAdverbNegate_kAdverbNegateImply,
    kAdverbNegate_kAdverbNegateCorrelate,
};

// The end of a clause and the end of a sentence are different values, "kAdverb_Where_EndOfClause"
// here and "kAdverb_Where_SentenceEnd" at the end of the group, and their words come in opposite
// order.
constexpr std::u16string_view kAdverbWhere_kAdverbWhereEndOfClause = u"kAdverb_Where_EndOfClause";
constexpr std::u16string_view kAdverbWhere_kAdverbWhereBefore = u"kAdverb_Where_Before";
constexpr std::u16string_view kAdverbWhere_kAdverbWhereAfter = u"kAdverb_Where_After";
constexpr std::u16string_view kAdverbWhere_kAdverbWhereSentenceStart =
    u"kAdverb_Where_SentenceStart";
constexpr std::u16string_view kAdverbWhere_kAdverbWhereSentenceEnd = u"kAdverb_Where_SentenceEnd";
inline constexpr std::u16string_view kAdverbWheres[] = {
    kAdverbWhere_kAdverbWhereEndOfClause, kAdverbWhere_kAdverbWhereBefore,
    kAdverbWhere_kAdverbWhereAfter,       kAdverbWhere_kAdverbWhereSentenceStart,
    kAdverbWhere_kAdverbWhereSentenceEnd,
};

constexpr std::u16string_view kAdjectiveRestricted_kAdjectiveRestrictedAttributive =
    u"kAdjective_Restricted_Attributive";
constexpr std::u16string_view kAdjectiveRestricted_kAdjectiveRestrictedPredicative =
    u"kAdjective_Restricted_Predicative";
// The array's name departs from its constants: the values begin with kAdjectiveRestricted_, the
// list is kAdjectiveRestrictions.
inline constexpr std::u16string_view kAdjectiveRestrictions[] = {
    kAdjectiveRestricted_kAdjectiveRestrictedAttributive,
    kAdjectiveRestricted_kAdjectiveRestrictedPredicative,
};

constexpr std::u16string_view kAdjectivePosition_kAdjectivePositionPostpositive =
    u"kAdjective_Position_Postpositive";
constexpr std::u16string_view kAdjectivePosition_kAdjectivePositionPrepositive =
    u"kAdjective_Position_Prepositive";
// Postpositive, after the noun, comes first here, while kAdjectivePlacements lists "Before" ahead
// of "After". An index from one array therefore must not be used in the other.
inline constexpr std::u16string_view kAdjectivePositions[] = {
    kAdjectivePosition_kAdjectivePositionPostpositive,
    kAdjectivePosition_kAdjectivePositionPrepositive,
};

// Each frame is a list of hiragana case particles, and all five start with U+304C, ga. The escapes
// keep the source in plain ASCII, so the value does not depend on the encoding in which the file
// is read.
constexpr std::u16string_view kJapaneseCaseFrame_1 = u"\u304C";
constexpr std::u16string_view kJapaneseCaseFrame_2 = u"\u304C \u306B";
constexpr std::u16string_view kJapaneseCaseFrame_3 = u"\u304C \u3068";
constexpr std::u16string_view kJapaneseCaseFrame_4 = u"\u304C \u3092";
// The longest frame: ga, ni (U+306B) and o (U+3092), joined by ordinary spaces (U+0020), which
// makes five UTF-16 units. It is the second and fourth frames combined, and a text without the
// spaces would not match.
constexpr std::u16string_view kJapaneseCaseFrame_5 = u"\u304C \u306B \u3092";
// The names count from 1 and the array from 0, so kJapaneseCaseFrame_4 is kJapaneseCaseFrames[3].
inline constexpr std::u16string_view kJapaneseCaseFrames[] = {
    kJapaneseCaseFrame_1, kJapaneseCaseFrame_2, kJapaneseCaseFrame_3,
    kJapaneseCaseFrame_4, kJapaneseCaseFrame_5,
};

// Slashes and spaces are part of these values and are left out of the names:
// kJapaneseVerbClass_KAColumn5Rows holds "KA Column/5 Rows".
constexpr std::u16string_view kJapaneseVerbClass_UpperLowerRow = u"Upper/Lower Row";
constexpr std::u16string_view kJapaneseVerbClass_KAColumn5Rows = u"KA Column/5 Rows";
constexpr std::u16string_view kJapaneseVerbClass_GAColumn5Rows = u"GA Column/5 Rows";
constexpr std::u16string_view kJapaneseVerbClass_SAColumn5Rows = u"SA Column/5 Rows";
constexpr std::u16string_view kJapaneseVerbClass_TAColumn5Rows = u"TA Column/5 Rows";
constexpr std::u16string_view kJapaneseVerbClass_NAColumn5Rows = u"NA Column/5 Rows";
constexpr std::u16string_view kJapaneseVerbClass_BAColumn5Rows = u"BA Column/5 Rows";
constexpr std::u16string_view kJapaneseVerbClass_MAColumn5Rows = u"MA Column/5 Rows";
constexpr std::u16string_view kJapaneseVerbClass_RAColumn5Rows = u"RA Column/5 Rows";
constexpr std::u16string_view kJapaneseVerbClass_W5Columns5Rows = u"W5 Column/s5 Rows";
constexpr std::u16string_view kJapaneseVerbClass_IKU = u"IKU";
// The same verb has two values, one for each script it is written in. The space and the
// parentheses belong to the text, so "Kuru" alone matches neither.
constexpr std::u16string_view kJapaneseVerbClass_KuruKanji = u"Kuru (Kanji)";
constexpr std::u16string_view kJapaneseVerbClass_KuruHiragana = u"Kuru (Hiragana)";
// "SA Column" begins two values, this one and "SA Column/5 Rows", so the part after the slash is
// needed to tell them apart. "ZA Column" occurs only as a variant.
constexpr std::u16string_view kJapaneseVerbClass_SAColumnVariant = u"SA Column/Variant";
constexpr std::u16string_view kJapaneseVerbClass_ZAColumnVariant = u"ZA Column/Variant";
inline constexpr std::u16string_view kJapaneseVerbClasses[] = {
    kJapaneseVerbClass_UpperLowerRow,
    kJapaneseVerbClass_KAColumn5Rows,
    kJapaneseVerbClass_GAColumn5Rows,
    kJapaneseVerbClass_SAColumn5Rows,
    kJapaneseVerbClass_TAColumn5Rows,
    kJapaneseVerbClass_NAColumn5Rows,
    kJapaneseVerbClass_BAColumn5Rows,
    kJapaneseVerbClass_MAColumn5Rows,
    kJapaneseVerbClass_RAColumn5Rows,
    kJapaneseVerbClass_W5Columns5Rows,
    kJapaneseVerbClass_IKU,
    kJapaneseVerbClass_KuruKanji,
    kJapaneseVerbClass_KuruHiragana,
    kJapaneseVerbClass_SAColumnVariant,
    kJapaneseVerbClass_ZAColumnVariant,
};

// The two leading hyphens are part of the value and are dropped from the name, so the text to
// match is "--i" and not "i".
constexpr std::u16string_view kJapaneseAdjectiveClass_i = u"--i";
constexpr std::u16string_view kJapaneseAdjectiveClass_na = u"--na";
constexpr std::u16string_view kJapaneseAdjectiveClass_taru = u"--taru";
// This is the class written "--no", not a negative answer. The value for words that do not inflect
// is the next one, "no inflection", which has a space and no hyphens.
constexpr std::u16string_view kJapaneseAdjectiveClass_no = u"--no";
constexpr std::u16string_view kJapaneseAdjectiveClass_noinflection = u"no inflection";
inline constexpr std::u16string_view kJapaneseAdjectiveClasses[] = {
    kJapaneseAdjectiveClass_i,  kJapaneseAdjectiveClass_na,           kJapaneseAdjectiveClass_taru,
    kJapaneseAdjectiveClass_no, kJapaneseAdjectiveClass_noinflection,
};

}  // namespace comserver
