// Test support: the Features reply as clients receive it, typed from the
// document's description (never made by the code under test). It is also a
// seed of the reply fuzz target (fuzz/corpus/features_reply).
#pragma once

#include <string_view>

namespace comserver::testing_support {

// English into German for a German interface, all switches off.
inline constexpr std::u16string_view kFeaturesEnglishIntoGerman =
    uR"(<Features>&lt;VendorCode&gt;Harlan&lt;/VendorCode&gt;
&lt;SupportAlternateWord&gt;S&lt;/SupportAlternateWord&gt;
&lt;SupportsDictionaryBrowsing&gt;E&lt;/SupportsDictionaryBrowsing&gt;
&lt;IsCompositeEngine&gt;0&lt;/IsCompositeEngine&gt;
&lt;SupportCreatingUDs&gt;0&lt;/SupportCreatingUDs&gt;
&lt;SupportDeletingUDs&gt;0&lt;/SupportDeletingUDs&gt;
&lt;TopLevelFeatures&gt;&lt;t:Option Name="MaximumDictionaries"&gt;50&lt;/t:Option&gt;
&lt;t:Option Name="MaximumUserDictionaries"&gt;50&lt;/t:Option&gt;&lt;/TopLevelFeatures&gt;
&lt;FL&gt;&lt;Name&gt;Input&lt;/Name&gt;
&lt;UIName&gt;Eingabe&lt;/UIName&gt;
&lt;SourceLanguage&gt;1&lt;/SourceLanguage&gt;
&lt;F&gt;&lt;Name&gt;HandleInputEMailPrefixes&lt;/Name&gt;
&lt;UIName&gt;Email-Zitaten-Präfix erkennen (z.B. '&gt;&gt;&gt;')&lt;/UIName&gt;
&lt;Type&gt;CheckBox&lt;/Type&gt;
&lt;DefaultValue&gt;1&lt;/DefaultValue&gt;
&lt;/F&gt;
&lt;/FL&gt;
&lt;FL&gt;&lt;Name&gt;Output&lt;/Name&gt;
&lt;UIName&gt;Ausgabe&lt;/UIName&gt;
&lt;SourceLanguage&gt;1&lt;/SourceLanguage&gt;
&lt;F&gt;&lt;Name&gt;Gender&lt;/Name&gt;
&lt;UIName&gt;&amp;Autor Geschlecht&lt;/UIName&gt;
&lt;Type&gt;Combo&lt;/Type&gt;
&lt;DefaultValue&gt;Male&lt;/DefaultValue&gt;
&lt;V&gt;&lt;Name&gt;Male&lt;/Name&gt;
&lt;UIName&gt;männlich&lt;/UIName&gt;
&lt;/V&gt;
&lt;V&gt;&lt;Name&gt;Female&lt;/Name&gt;
&lt;UIName&gt;weiblich&lt;/UIName&gt;
&lt;/V&gt;
&lt;/F&gt;
&lt;F&gt;&lt;Name&gt;Formality&lt;/Name&gt;
&lt;UIName&gt;&amp;Anrede&lt;/UIName&gt;
&lt;Type&gt;Combo&lt;/Type&gt;
&lt;DefaultValue&gt;Formal&lt;/DefaultValue&gt;
&lt;V&gt;&lt;Name&gt;Formal&lt;/Name&gt;
&lt;UIName&gt;Formal&lt;/UIName&gt;
&lt;/V&gt;
&lt;V&gt;&lt;Name&gt;Familiar&lt;/Name&gt;
&lt;UIName&gt;Familiär&lt;/UIName&gt;
&lt;/V&gt;
&lt;V&gt;&lt;Name&gt;Formal Plural&lt;/Name&gt;
&lt;UIName&gt;Formal - Plural&lt;/UIName&gt;
&lt;/V&gt;
&lt;V&gt;&lt;Name&gt;Familiar Plural&lt;/Name&gt;
&lt;UIName&gt;Familiär - Plural&lt;/UIName&gt;
&lt;/V&gt;
&lt;/F&gt;
&lt;/FL&gt;
</Features>
)";

}  // namespace comserver::testing_support
