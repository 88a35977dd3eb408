// Test support: the browsing documents as clients receive them, typed from
// the documents' description (never made by the code under test). Each is
// also a seed of the browsing fuzz targets (fuzz/corpus/browsing_documents).
#pragma once

#include <string_view>

namespace comserver::testing_support {

// The MetaData document for the English user interface.
inline constexpr std::u16string_view kMetaDataEnglish =
    uR"(<DictionaryMetaData><SearchWhere><SW><Name>S</Name>
<UIName>Source</UIName>
</SW>
<SW><Name>T</Name>
<UIName>Translation</UIName>
<AllowedFor>U</AllowedFor>
</SW>
<SW><Name>B</Name>
<UIName>Both</UIName>
<AllowedFor>U</AllowedFor>
</SW>
</SearchWhere>
<SearchType><ST><Name>Exact</Name>
<UIName>Exact Match</UIName>
</ST>
<ST><Name>Start</Name>
<UIName>Starts With</UIName>
</ST>
<ST><Name>All</Name>
<UIName>All Entries</UIName>
<AllowedFor>U</AllowedFor>
</ST>
</SearchType>
<POS><P><Name>Noun</Name>
<Abbr>n</Abbr>
</P>
<P><Name>Verb</Name>
<Abbr>v</Abbr>
</P>
<P><Name>Adjective</Name>
<Abbr>adj</Abbr>
</P>
<P><Name>Adverb</Name>
<Abbr>adv</Abbr>
</P>
<P><Name>Preposition</Name>
<Abbr>prep</Abbr>
</P>
<P><Name>Article</Name>
<Abbr>art</Abbr>
</P>
<P><Name>Conjunction</Name>
<Abbr>conj</Abbr>
</P>
<P><Name>Interjection</Name>
<Abbr>int</Abbr>
</P>
<P><Name>Prefix</Name>
<Abbr>pre</Abbr>
</P>
<P><Name>Suffix</Name>
<Abbr>suf</Abbr>
</P>
</POS>
<Fields><F><Name>Source</Name>
<UIName>Source</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Translation</Name>
<UIName>Translation</UIName>
<Binding>Translation</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>POS</Name>
<UIName>POS</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>60</Column>
<Shown>1</Shown>
</F>
<F><Name>Gender</Name>
<UIName>Gender</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>60</Column>
<Shown>1</Shown>
</F>
<F><Name>Inflection_Pattern</Name>
<UIName>Inflection Pattern</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Headword</Name>
<UIName>Headword</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>0</Shown>
</F>
<F><Name>Source_Inflections</Name>
<UIName>Source Inflections</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>TranslationHeadword</Name>
<UIName>Headword</UIName>
<Binding>Translation</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>0</Shown>
</F>
<F><Name>SemanticFeatures</Name>
<UIName>Semantic Features</UIName>
<Binding>Both</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Dictionary</Name>
<UIName>Dictionary</UIName>
<Binding>Both</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
</Fields>
</DictionaryMetaData>
)";

// The MetaData document for the German user interface.
inline constexpr std::u16string_view kMetaDataGerman =
    uR"(<DictionaryMetaData><SearchWhere><SW><Name>S</Name>
<UIName>Ausgangstext</UIName>
</SW>
<SW><Name>T</Name>
<UIName>Übersetzung</UIName>
<AllowedFor>U</AllowedFor>
</SW>
<SW><Name>B</Name>
<UIName>Beide</UIName>
<AllowedFor>U</AllowedFor>
</SW>
</SearchWhere>
<SearchType><ST><Name>Exact</Name>
<UIName>Exakte Übereinstimmung</UIName>
</ST>
<ST><Name>Start</Name>
<UIName>Beginnt mit</UIName>
</ST>
<ST><Name>All</Name>
<UIName>Alle Einträge</UIName>
<AllowedFor>U</AllowedFor>
</ST>
</SearchType>
<POS><P><Name>Noun</Name>
<Abbr>s</Abbr>
</P>
<P><Name>Verb</Name>
<Abbr>v</Abbr>
</P>
<P><Name>Adjective</Name>
<Abbr>adj</Abbr>
</P>
<P><Name>Adverb</Name>
<Abbr>adv</Abbr>
</P>
<P><Name>Preposition</Name>
<Abbr>präp</Abbr>
</P>
<P><Name>Article</Name>
<Abbr>art</Abbr>
</P>
<P><Name>Conjunction</Name>
<Abbr>konj</Abbr>
</P>
<P><Name>Interjection</Name>
<Abbr>aus</Abbr>
</P>
<P><Name>Prefix</Name>
<Abbr>prä</Abbr>
</P>
<P><Name>Suffix</Name>
<Abbr>suf</Abbr>
</P>
</POS>
<Fields><F><Name>Source</Name>
<UIName>Ausgangstext</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Translation</Name>
<UIName>Übersetzung</UIName>
<Binding>Translation</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>POS</Name>
<UIName>POS</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>60</Column>
<Shown>1</Shown>
</F>
<F><Name>Gender</Name>
<UIName>Geschlecht</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>60</Column>
<Shown>1</Shown>
</F>
<F><Name>Inflection_Pattern</Name>
<UIName>Beugungsmuster</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Headword</Name>
<UIName>Leitwort</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>0</Shown>
</F>
<F><Name>Source_Inflections</Name>
<UIName>Beugungen Ausgangstext</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>TranslationHeadword</Name>
<UIName>Leitwort</UIName>
<Binding>Translation</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>0</Shown>
</F>
<F><Name>SemanticFeatures</Name>
<UIName>Semantische Merkmale</UIName>
<Binding>Both</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Dictionary</Name>
<UIName>Wörterbuch</UIName>
<Binding>Both</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
</Fields>
</DictionaryMetaData>
)";

// The MetaData document for the Portuguese user interface.
inline constexpr std::u16string_view kMetaDataPortuguese =
    uR"(<DictionaryMetaData><SearchWhere><SW><Name>S</Name>
<UIName>Original</UIName>
</SW>
<SW><Name>T</Name>
<UIName>Tradução</UIName>
<AllowedFor>U</AllowedFor>
</SW>
<SW><Name>B</Name>
<UIName>Ambos</UIName>
<AllowedFor>U</AllowedFor>
</SW>
</SearchWhere>
<SearchType><ST><Name>Exact</Name>
<UIName>Palavra exata</UIName>
</ST>
<ST><Name>Start</Name>
<UIName>Começa em</UIName>
</ST>
<ST><Name>All</Name>
<UIName>Todas as entradas</UIName>
<AllowedFor>U</AllowedFor>
</ST>
</SearchType>
<POS><P><Name>Noun</Name>
<Abbr>s</Abbr>
</P>
<P><Name>Verb</Name>
<Abbr>v</Abbr>
</P>
<P><Name>Adjective</Name>
<Abbr>adj</Abbr>
</P>
<P><Name>Adverb</Name>
<Abbr>adv</Abbr>
</P>
<P><Name>Preposition</Name>
<Abbr>prep</Abbr>
</P>
<P><Name>Article</Name>
<Abbr>art</Abbr>
</P>
<P><Name>Conjunction</Name>
<Abbr>conj</Abbr>
</P>
<P><Name>Interjection</Name>
<Abbr>int</Abbr>
</P>
<P><Name>Prefix</Name>
<Abbr>pre</Abbr>
</P>
<P><Name>Suffix</Name>
<Abbr>suf</Abbr>
</P>
</POS>
<Fields><F><Name>Source</Name>
<UIName>Original</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Translation</Name>
<UIName>Tradução</UIName>
<Binding>Translation</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>POS</Name>
<UIName>Função gramatical</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>60</Column>
<Shown>1</Shown>
</F>
<F><Name>Gender</Name>
<UIName>Gênero</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>60</Column>
<Shown>1</Shown>
</F>
<F><Name>Inflection_Pattern</Name>
<UIName>Padrão de flexão</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Headword</Name>
<UIName>Palavra principal</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>0</Shown>
</F>
<F><Name>Source_Inflections</Name>
<UIName>Flexões do original</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>TranslationHeadword</Name>
<UIName>Palavra principal</UIName>
<Binding>Translation</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>0</Shown>
</F>
<F><Name>SemanticFeatures</Name>
<UIName>Recursos semânticos</UIName>
<Binding>Both</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Dictionary</Name>
<UIName>Dicionário</UIName>
<Binding>Both</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
</Fields>
</DictionaryMetaData>
)";

// The MetaData document for the Chinese user interface.
inline constexpr std::u16string_view kMetaDataChinese =
    uR"(<DictionaryMetaData><SearchWhere><SW><Name>S</Name>
<UIName>源文件</UIName>
</SW>
<SW><Name>T</Name>
<UIName>译文</UIName>
<AllowedFor>U</AllowedFor>
</SW>
<SW><Name>B</Name>
<UIName>两者</UIName>
<AllowedFor>U</AllowedFor>
</SW>
</SearchWhere>
<SearchType><ST><Name>Exact</Name>
<UIName>精确匹配</UIName>
</ST>
<ST><Name>Start</Name>
<UIName>开始与</UIName>
</ST>
<ST><Name>All</Name>
<UIName>所有条目</UIName>
<AllowedFor>U</AllowedFor>
</ST>
</SearchType>
<POS><P><Name>Noun</Name>
<Abbr>n</Abbr>
</P>
<P><Name>Verb</Name>
<Abbr>v</Abbr>
</P>
<P><Name>Adjective</Name>
<Abbr>adj</Abbr>
</P>
<P><Name>Adverb</Name>
<Abbr>adv</Abbr>
</P>
<P><Name>Preposition</Name>
<Abbr>prep</Abbr>
</P>
<P><Name>Article</Name>
<Abbr>art</Abbr>
</P>
<P><Name>Conjunction</Name>
<Abbr>conj</Abbr>
</P>
<P><Name>Interjection</Name>
<Abbr>int</Abbr>
</P>
<P><Name>Prefix</Name>
<Abbr>pre</Abbr>
</P>
<P><Name>Suffix</Name>
<Abbr>suf</Abbr>
</P>
</POS>
<Fields><F><Name>Source</Name>
<UIName>源文件</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Translation</Name>
<UIName>译文</UIName>
<Binding>Translation</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>POS</Name>
<UIName>POS</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>60</Column>
<Shown>1</Shown>
</F>
<F><Name>Gender</Name>
<UIName>性别</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>60</Column>
<Shown>1</Shown>
</F>
<F><Name>Inflection_Pattern</Name>
<UIName>变形模式</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Headword</Name>
<UIName>标题</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>0</Shown>
</F>
<F><Name>Source_Inflections</Name>
<UIName>源文件变形</UIName>
<Binding>Source</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>TranslationHeadword</Name>
<UIName>标题</UIName>
<Binding>Translation</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>0</Shown>
</F>
<F><Name>SemanticFeatures</Name>
<UIName>语义的特性</UIName>
<Binding>Both</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
<F><Name>Dictionary</Name>
<UIName>词典</UIName>
<Binding>Both</Binding>
<Type>String</Type>
<Column>120</Column>
<Shown>1</Shown>
</F>
</Fields>
</DictionaryMetaData>
)";

// The FieldUINames document for the French user interface and a German
// source language.
inline constexpr std::u16string_view kFieldUINamesFrenchForGerman =
    uR"(<FieldUINames><Field><Name>Gender</Name>
<Value><V>Both</V>
<U>Les deux</U>
</Value>
<Value><V>Feminine</V>
<U>Féminin</U>
</Value>
<Value><V>Masculine</V>
<U>Masculin</U>
</Value>
<Value><V>Neuter</V>
<U>Neutre</U>
</Value>
</Field>
<Field><Name>Inflection_Pattern</Name>
<Value><V>(-e strong)</V>
<U>(-e fort)</U>
</Value>
<Value><V>(-est)</V>
<U>(-est)</U>
</Value>
<Value><V>(-est) </V>
<U>(-est)</U>
</Value>
<Value><V>(-st)</V>
<U>(-st)</U>
</Value>
<Value><V>(Accent/Plural)</V>
<U>(Accent/Pluriel)</U>
</Value>
<Value><V>(Accent/Plural) </V>
<U>(Accent/Pluriel)</U>
</Value>
<Value><V>(Add -es)</V>
<U>(Plus -e)</U>
</Value>
<Value><V>(Add -es) </V>
<U>(Plus -e)</U>
</Value>
<Value><V>(Add -s)</V>
<U>(Plus -t)</U>
</Value>
<Value><V>(Add -s) </V>
<U>(Plus -t)</U>
</Value>
<Value><V>(Compare Only)</V>
<U>(Comparitif uniquement)</U>
</Value>
<Value><V>(Feminine Plural)</V>
<U>(Féminin pluriel)</U>
</Value>
<Value><V>(Feminine Singular)</V>
<U>(Féminin singulier)</U>
</Value>
<Value><V>(Feminine=Masculine, Singular Only)</V>
<U>(Féminin=Masculin, singulier uniquement)</U>
</Value>
<Value><V>(Invar.)</V>
<U>(invar.)</U>
</Value>
<Value><V>(M/F Plural)</V>
<U>(M/F pluriel)</U>
</Value>
<Value><V>(M/F Singular)</V>
<U>(M/F singulier)</U>
</Value>
<Value><V>(Masculine Plural)</V>
<U>(Masculin pluriel)</U>
</Value>
<Value><V>(Masculine Singular)</V>
<U>(Masculin singulier)</U>
</Value>
<Value><V>(None)</V>
<U>(Aucun)</U>
</Value>
<Value><V>(Normal)</V>
<U>(Normal)</U>
</Value>
<Value><V>(Plural Only - Plural Possesive)</V>
<U>(Pluriel uniquement - Possessif pluriel)</U>
</Value>
<Value><V>(Plural Only)</V>
<U>(Pluriel uniquement)</U>
</Value>
<Value><V>(Plural Only) </V>
<U>(Pluriel uniquement)</U>
</Value>
<Value><V>(Plural)</V>
<U>(Pluriell)</U>
</Value>
<Value><V>(Singular Only)</V>
<U>(Singulier uniquement)</U>
</Value>
<Value><V>(Singular Only) </V>
<U>(Singulier uniquement)</U>
</Value>
<Value><V>(Singular and Plural)</V>
<U>(Singulier et pluriel)</U>
</Value>
<Value><V>(Singular)</V>
<U>(Singulier)</U>
</Value>
<Value><V>(Singular/Plural) </V>
<U>(Singulier/Pluriel)</U>
</Value>
<Value><V>(Singular/Plural)  </V>
<U>(Singulier/Pluriel)</U>
</Value>
<Value><V>(Singular=Plural)</V>
<U>(Singulier=Pluriell)</U>
</Value>
<Value><V>(Singular=Plural) </V>
<U>(Singulier=Pluriell)</U>
</Value>
<Value><V>(Superlative Only)</V>
<U>(Superlatif uniquement)</U>
</Value>
<Value><V>(add -es)</V>
<U>(Plus -e)</U>
</Value>
<Value><V>(comparative only)</V>
<U>(Comparitif uniquement)</U>
</Value>
<Value><V>(ends in e)</V>
<U>(termine en e)</U>
</Value>
<Value><V>(ends in er)</V>
<U>(termine en er)</U>
</Value>
<Value><V>(invar.) </V>
<U>(invar.)</U>
</Value>
<Value><V>(no comparative)</V>
<U>(pas de comparatif)</U>
</Value>
<Value><V>(no inflect)</V>
<U>(pas d'accentuation)</U>
</Value>
<Value><V>(superlative only)</V>
<U>(Superlatif uniquement)</U>
</Value>
<Value><V>(uninflected)</V>
<U>(non accentué)</U>
</Value>
<Value><V>(uninflected) </V>
<U>(non accentué)</U>
</Value>
<Value><V>Standard</V>
<U>Standard</U>
</Value>
</Field>
<Field><Name>POS</Name>
<Value><V>Adjective</V>
<U>Adjectif</U>
</Value>
<Value><V>Adverb</V>
<U>Adverbe</U>
</Value>
<Value><V>Article</V>
<U>Article</U>
</Value>
<Value><V>Conjunction</V>
<U>Conjonction</U>
</Value>
<Value><V>Interjection</V>
<U>Interjection</U>
</Value>
<Value><V>Noun</V>
<U>Nom</U>
</Value>
<Value><V>Prefix</V>
<U>Préfixe</U>
</Value>
<Value><V>Preposition</V>
<U>Préposition</U>
</Value>
<Value><V>Suffix</V>
<U>Suffixe</U>
</Value>
<Value><V>Verb</V>
<U>Verbe</U>
</Value>
</Field>
</FieldUINames>
)";

}  // namespace comserver::testing_support
