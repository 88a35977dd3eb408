// The labels are UTF-8 (the ANSI code page); columns in NameColumn order:
// English, Chinese, Dutch, French, German, Italian, Portuguese, Spanish.
#include "comserver/catalogues/features/features_labels.h"

#include "comserver/catalogues/features/feature_value_names.h"
#include "comserver/common/options/option_text_constants.h"

namespace comserver {
namespace {

// clang-format off
constexpr FeatureLabelRow kInputGroup = {u"Input",
    {"Input", "输入", "Invoer", "Entrée", "Eingabe", "Input", "Entrada", "Entrada"}};
// A row must fill all eight columns. A shorter list would still compile, but its last pointers
// would be null, and the label lookup builds a std::string from the pointer it picks.
constexpr FeatureLabelRow kOutputGroup = {u"Output",
    {"Output", "输出", "Uitvoer", "Sortie", "Ausgabe", "Output", "Saída", "Salida"}};
// The texts are stored unescaped. Characters such as ">" and "&" are escaped when the document is
// written: the golden reply holds "&gt;&gt;&gt;" for the German label.
constexpr FeatureLabelRow kEMailPrefixesOption = {kOption_HandleInputEMailPrefixes,
    {"Recognize email prefix quoting (e.g. '>>>')", "识别邮件前缀引用 (e.g. '>>>')", "Herken email voorvoegsel quoting (e.g. '>>>')", "Reconnaître les caractères de préfixe email (ex. >>>)", "Email-Zitaten-Präfix erkennen (z.B. '>>>')", "Riconoscimento virgolette dei prefissi di posta elettronica (es. '>>>')", "Reconhecer prefixo de e-mail (por exemplo \">>>\")", "Reconocer comillas de prefijo de correo electrónico (por ej. '>>>')"}};

// The order of the rows is the order of the "V" elements in the reply, so "Male" comes before
// "Female" in every interface language.
constexpr FeatureLabelRow kGenderValues[] = {
    {kGender_Male,
     {"Male", "男性", "Mannelijk", "Masculin", "männlich", "Maschile", "Masculino", "Hombre"}},
    {kGender_Female,
     {"Female", "女性", "Vrouwelijk", "Féminin", "weiblich", "Femminile", "Feminino", "Mujer"}},
};

// The name column goes to the client as the value to send back, and the label is only shown. In
// German, "Familiar Plural" is the name and "Familiär - Plural" the label.
constexpr FeatureLabelRow kFormalityValues[] = {
    {kFormality_Formal,
     {"Formal", "形式", "Formeel", "Formel", "Formal", "Formale", "Formal", "Formal"}},
    {kFormality_Familiar,
     {"Familiar", "常见的", "Bevriend", "Familier", "Familiär", "Colloquiale", "Familiar", "Familiar"}},
    {kFormality_FormalPlural,
     {"Formal - Plural", "形式 - 复数", "Formeel - Meervoud", "Formel - Pluriel", "Formal - Plural", "Formale - Plurale", "Formal - plural", "Formal plural"}},
    {kFormality_FamiliarPlural,
     {"Familiar - Plural", "常见的 - 复数", "Bevriend  - Meervoud", "Familier - Pluriel", "Familiär - Plural", "Colloquiale - Plurale", "Familiar - plural", "Familiar plural"}},
};

// Shares no value name with kFormalityValues: "Formal" and "Familiar" are missing here, "Informal"
// is missing there. A default taken from one table would therefore not be among the values of the
// other.
constexpr FeatureLabelRow kGenderedFormalityValues[] = {
    {kFormality_Informal,
     {"Informal", "非正式", "Informeel", "Informel", "Informell", "Informale", "Informal", "Informal"}},
    {kFormality_FormalMasculine,
     {"Formal Masculine", "阳性形式", "Formeel Mannelijk", "Formel Masculin", "Formal männlich", "Formale maschile", "Formal masculino", "Formal masculino"}},
    {kFormality_FormalFeminine,
     {"Formal Feminine", "阴性形式", "Formeel Vrouwelijk", "Formel Féminin", "Formal weiblich", "Formale femminile", "Formal feminino", "Formal femenino"}},
    {kFormality_InformalPlural,
     {"Informal Plural", "非正式复数", "Informeel Meervoud", "Informel Pluriel", "Informell Plural", "Informale plurale", "Informal plural", "Informal plural"}},
    {kFormality_FormalMasculinePlural,
     {"Formal Masculine Plural", "形式阳性复数", "Formeel Mannelijk Meervoud", "Formel Masculin Pluriel", "Formal männlich Plural", "Formale plurale maschile", "Formal masculino plural", "Formal masculino plural"}},
    {kFormality_FormalFemininePlural,
     {"Formal Feminine Plural", "形式阴性复数", "Formeel Vrouwelijk Meervoud", "Formel Féminin Pluriel", "Formal weiblich Plural", "Formale plurale femminile", "Formal feminino plural", "Formal femenino plural"}},
};

// "Direct" comes first although the default is "Indirect": the order of the rows does not decide
// the default.
constexpr FeatureLabelRow kAudienceValues[] = {
    {kAudience_Direct,
     {"Direct", "直接", "Direct", "Directe", "Direkt", "Diretti", "Direto", "Directo"}},
    {kAudience_Indirect,
     {"Indirect", "间接", "Indirect", "Indirecte", "Indirekt", "Indiretti", "Indireto", "Indirecto"}},
};

// The key is the name in the reply, and the abbreviation is the part of the file name that tells
// the domain: "business" is looked up as "ESbus.idd" for English into Spanish. Keys must be
// unique, since BuildTechnicalDictionaryNames keeps only the first row of a key.
constexpr TechnicalDomainRow kTechnicalDomains[] = {
    {"business", "bus",
     {"Business", "商业", "Zakelijk", "Commerce", "Wirtschaft", "Economia", "Negócios", "Negocios"}},
    {"computer", "com",
     {"Computer", "电脑", "Computer", "Informatique", "Computer", "Informatica", "Computação", "Informática"}},
    {"legal", "leg",
     {"Legal", "法律", "Juridisch", "Juridique", "Recht", "Discipline legali", "Jurídico", "Legal"}},
    {"medical", "med",
     {"Medical", "医药", "Medisch", "Médical", "Medizin", "Medicina", "Médico", "Medicina"}},
};

// clang-format on

constexpr FeatureOptionTable kAuthorGender = {
    {kOption_Gender,
     {"&Author Gender", "作者性别", "&Auteur Geslacht", "&Genre de l’auteur", "&Autor Geschlecht",
      "&Sesso autore", "Gênero do &autor", "Sexo del &autor"}},
    kGender_Male,
    kGenderValues};
// Holds a span over kFormalityValues, not a copy, so the array has to be declared earlier and live
// as long as this table.
constexpr FeatureOptionTable kFormality = {
    {kOption_Formality,
     {"&Formality", "正式", "&Formaliteit", "&Formalité", "&Anrede", "&Livello formalità",
      "&Formalidade", "&Formalidad"}},
    kFormality_Formal,
    kFormalityValues};
// Takes the name and labels from kFormality, so the client sees one option, "Formality", whichever
// set of values its direction gets. A changed label there changes both.
constexpr FeatureOptionTable kGenderedFormality = {kFormality.option, kFormality_Informal,
                                                   kGenderedFormalityValues};
// The default has to be one of the value names, spelled alike; using the same constant in both
// places ensures that.
constexpr FeatureOptionTable kAudience = {
    {kOption_Audience,
     {"&Audience", "观众", "&Aanwezgen", "&Audience", "&Zielgruppe", "&Destinatari", "&Público",
      "Destin&atarios"}},
    kAudience_Indirect,
    kAudienceValues};

}  // namespace

// This and the functions below return references to constants with static storage, so a caller may
// keep the result without copying it, and threads may read it at once.
const FeatureLabelRow& InputGroupLabels() {
    return kInputGroup;
}
const FeatureLabelRow& OutputGroupLabels() {
    return kOutputGroup;
}
const FeatureLabelRow& EMailPrefixesOptionLabels() {
    return kEMailPrefixesOption;
}
const FeatureOptionTable& AuthorGenderOptionTable() {
    return kAuthorGender;
}
const FeatureOptionTable& FormalityOptionTable() {
    return kFormality;
}
const FeatureOptionTable& GenderedFormalityOptionTable() {
    return kGenderedFormality;
}
const FeatureOptionTable& AudienceOptionTable() {
    return kAudience;
}
// The span carries the row count, so a domain added to the table reaches the name map and the
// abbreviation lookup without a change to their loops.
std::span<const TechnicalDomainRow> TechnicalDomainRows() {
    return kTechnicalDomains;
}

}  // namespace comserver
