/*
 * Holds the constant tables from which the browsing metadata is built. Each row joins a name that
 * is the same in all languages to one text per language, and callers pick the text by its
 * position, so the texts of every row must keep the same language order. The functions at the end
 * hand out views of the tables, and BuildMetaDataXml walks them from front to back, which makes
 * the order of the rows the order of the elements in the document.
 */
#include "comserver/catalogues/browsing/metadata_texts.h"

#include "comserver/catalogues/browsing/browsing_elements.h"
#include "comserver/catalogues/field_vocabulary.h"

namespace comserver {
namespace {

// A choice that a user dictionary allows.
constexpr std::u16string_view kAllowedForUser = u"U";

// The columns: English, Chinese, Dutch, French, German, Italian, Portuguese,
// Spanish.
constexpr MetaDataChoiceRow kSearchWhere[] = {
    {kSearch_S,
     {},
     {"Source", "源文件", "Bron", "Source", "Ausgangstext", "Origine", "Original", "Origen"}},
    {kSearch_T,
     kAllowedForUser,
     {"Translation", "译文", "Vertaling", "Traduction", "Übersetzung", "Traduzione", "Tradução",
      "Traducción"}},
    {kSearch_B,
     kAllowedForUser,
     {"Both", "两者", "Beide", "Les deux", "Beide", "Entrambe", "Ambos", "Ambos"}},
};

// Only the last choice carries kAllowedForUser and is written with an AllowedFor element holding
// "U". The empty braces of the other two give an empty string and therefore no such element.
constexpr MetaDataChoiceRow kSearchType[] = {
    {kSearch_Exact,
     {},
     {"Exact Match", "精确匹配", "Exacte Gelijkheid", "Correspondance exacte",
      "Exakte Übereinstimmung", "Corrispondenza esatta", "Palavra exata", "Coincidencia exacta"}},
    {kSearch_Start,
     {},
     {"Starts With", "开始与", "Start Met", "Commence par", "Beginnt mit", "Inizia con",
      "Começa em", "Empieza por"}},
    {kSearch_All,
     kAllowedForUser,
     {"All Entries", "所有条目", "Alle Invoer", "Toutes les entrées", "Alle Einträge",
      "Tutte le voci", "Todas as entradas", "Todas las entradas"}},
};

// Chinese shows the English abbreviations.
constexpr MetaDataPosRow kPartsOfSpeech[] = {
    {kPOS_Noun, {"n", "n", "n", "n", "s", "n", "s", "n"}},
    {kPOS_Verb, {"v", "v", "v", "v", "v", "v", "v", "v"}},
    {kPOS_Adjective, {"adj", "adj", "adj", "adj", "adj", "agg", "adj", "adj"}},
    {kPOS_Adverb, {"adv", "adv", "adv", "adv", "adv", "avv", "adv", "adv"}},
    {kPOS_Preposition, {"prep", "prep", "prep", "prép", "präp", "prep", "prep", "prep"}},
    {kPOS_Article, {"art", "art", "art", "art", "art", "art", "art", "art"}},
    {kPOS_Conjunction, {"conj", "conj", "conj", "conj", "konj", "cong", "conj", "conj"}},
    {kPOS_Interjection, {"int", "int", "int", "int", "aus", "int", "int", "interj"}},
    {kPOS_Prefix, {"pre", "pre", "pre", "pré", "prä", "pre", "pre", "pref"}},
    {kPOS_Suffix, {"suf", "suf", "suf", "suf", "suf", "suff", "suf", "suf"}},
};

// A row lists name, type, binding, column number, shown flag and texts; type comes before binding
// here, although the XML has them the other way round. The two headword rows share the same texts,
// so they are told apart by name and binding. Every row needs a text for each language: one left
// out at the end would still compile, but would leave a null pointer from which no std::string can
// be made.
constexpr MetaDataFieldRow kFields[] = {
    {kField_Source,
     kMeta_String,
     kMeta_Source,
     120,
     true,
     {"Source", "源文件", "Bron", "Source", "Ausgangstext", "Origine", "Original", "Origen"}},
    {kField_Translation,
     kMeta_String,
     kMeta_Translation,
     120,
     true,
     {"Translation", "译文", "Vertaling", "Traduction", "Übersetzung", "Traduzione", "Tradução",
      "Traducción"}},
    {kField_POS,
     kMeta_String,
     kMeta_Source,
     60,
     true,
     {"POS", "POS", "POS", "POS", "POS", "POS", "Função gramatical", "POS"}},
    {kField_Gender,
     kMeta_String,
     kMeta_Source,
     60,
     true,
     {"Gender", "性别", "Geslacht", "Genre", "Geschlecht", "Genere", "Gênero", "Género"}},
    {kField_Inflection_Pattern,
     kMeta_String,
     kMeta_Source,
     120,
     true,
     {"Inflection Pattern", "变形模式", "Verbuigings Patroon", "Schéma de flexion",
      "Beugungsmuster", "Modello di coniugazione", "Padrão de flexão", "Pauta de inflexión"}},
    {kField_Headword,
     kMeta_String,
     kMeta_Source,
     120,
     false,
     {"Headword", "标题", "Hoofdwoord", "mot clé", "Leitwort", "Parola chiave", "Palavra principal",
      "palabra clave"}},
    {kField_Source_Inflections,
     kMeta_String,
     kMeta_Source,
     120,
     true,
     {"Source Inflections", "源文件变形", "Bronverbuigingen", "Flexions de la source",
      "Beugungen Ausgangstext", "Coniugazioni origine", "Flexões do original",
      "Inflexiones de origen"}},
    {kField_TranslationHeadword,
     kMeta_String,
     kMeta_Translation,
     120,
     false,
     {"Headword", "标题", "Hoofdwoord", "mot clé", "Leitwort", "Parola chiave", "Palavra principal",
      "palabra clave"}},
    {kField_SemanticFeatures,
     kMeta_String,
     kMeta_Both,
     120,
     true,
     {"Semantic Features", "语义的特性", "Semantische Aspecten", "Traits sémantiques",
      "Semantische Merkmale", "Funzioni semantiche", "Recursos semânticos",
      "Funciones semánticas"}},
    {kField_Dictionary,
     kMeta_String,
     kMeta_Both,
     120,
     true,
     {"Dictionary", "词典", "Woordenboek", "Dictionnaire", "Wörterbuch", "Dizionario", "Dicionário",
      "Diccionario"}},
};

}  // namespace

// The view refers to an array that lives as long as the program, so callers may keep it, and
// several threads may read it at once.
std::span<const MetaDataChoiceRow> SearchWhereChoiceRows() {
    return kSearchWhere;
}

std::span<const MetaDataChoiceRow> SearchTypeChoiceRows() {
    // The span takes its length from the array's type, so a row added to the table is picked up
    // without a change here.
    return kSearchType;
}

// The column is the position within `abbreviations`, counted from 0: for kPOS_Noun, position 3
// (French) gives "n" and position 4 (German) gives "s".
std::span<const MetaDataPosRow> PosAbbreviationRows() {
    return kPartsOfSpeech;
}

// Unlike the other rows, these carry numbers and flags that do not depend on the language; only
// `texts` is indexed by column.
std::span<const MetaDataFieldRow> MetaDataFieldRows() {
    return kFields;
}

}  // namespace comserver
