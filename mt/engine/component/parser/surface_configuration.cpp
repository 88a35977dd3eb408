/*
 * Turns the text of a grammar configuration into tables indexed by production number. The text is
 * parsed into one bundle, and the numbers in its name table fix how long the tables are; only then
 * can the sentence and word keys be resolved through those names and written into them. Input that
 * fails a check ends the read with a syntax exception, so a caller never receives a half-filled
 * result.
 */
#include "mt/engine/component/parser/surface_configuration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace SurfaceParser {

using namespace MTBase;

namespace {

[[noreturn]] void Refuse(const CUniStr& what) {
    throw CMTSimpleException(kMTErrorSyntax,
                             CUniStr::ConcatWideStr(u"Surface configuration: ", what), "cparse",
                             __LINE__);
}

CGeneric Member(const CAssociationBundle& bundle, const char16_t* key) {
    return bundle.LookupName(key);
}

// Each byte widened as Latin-1.
CUniStr WidenLatin1(const CStr& bytes) {
    std::u16string units(static_cast<size_t>(bytes.GetLength()), u'\0');
    const char* text = bytes.GetText();
    // The cast to unsigned char keeps bytes above 0x7F in the Latin-1 range: where char is signed,
    // 0xE9 would otherwise widen to 0xFFE9 instead of 0x00E9.
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<unsigned char>(text[i]);
    return CUniStr(units.data(), static_cast<int32_t>(units.size()), true);
}

// A null value counts as an empty set, which makes the keys read through here optional; a value of
// another kind is refused under the key's name.
CGenericSet SetOf(const CGeneric& value, const char16_t* key) {
    if (value.IsNull()) return CGenericSet();
    if (value.GetKind() != kGenericSet) Refuse(CUniStr::ConcatWideStr(key, u" is not a set"));
    return value.AsSet();
}

int32_t NumberOf(const CGeneric& value, const CUniStr& what) {
    if (value.GetKind() != kGenericNumber)
        Refuse(CUniStr::ConcatStrWide(what, u" is not a number"));
    // Truncation comes before the range check, so 65535.9 is accepted as 65535 and -0.5 as 0,
    // while -1 is refused.
    const double number = std::trunc(value.AsNumber().GetValue());
    // Written as a negated condition so that NaN, for which both comparisons are false, is refused
    // too. The cast below therefore gets a value that fits.
    if (!(number >= 0 && number <= kMaxProductionNumber)) {
        Refuse(CUniStr::ConcatStrWide(what, u" is out of range"));
    }
    return static_cast<int32_t>(number);
}

}  // namespace

CSurfaceConfiguration ReadSurfaceConfiguration(const CUniStr& text) {
    const CGeneric file = MTGenericParse(text);
    if (file.GetKind() != kGenericBundle) Refuse(u"the file is not a bundle");
    CSurfaceConfiguration configuration;
    configuration.values = file.AsBundle();
    const CAssociationBundle& values = configuration.values;

    const CGeneric productionsValue = Member(values, u"Productions");
    if (!productionsValue.IsNull() && productionsValue.GetKind() != kGenericBundle) {
        Refuse(u"Productions is not a bundle");
    }
    const CAssociationBundle productions = productionsValue.AsBundle();
    // Starting at -1 makes an empty name table give size 0. With numbers 3 and 7 the size is 8,
    // and the slots no name refers to keep a zero flag and empty word lists.
    int32_t largest = -1;
    for (auto it = productions.Begin(); it != productions.End(); ++it) {
        largest = std::max(largest, NumberOf(it.GetValue(), it.GetName().GetName()));
    }
    const size_t size = static_cast<size_t>(largest + 1);
    configuration.sentenceFlags.assign(size, 0);
    configuration.possibleSentenceFlags.assign(size, 0);
    configuration.wordElements.assign(size, {});
    configuration.wordTypes.assign(size, {});

    // Maps a name to its table index. The index needs no bounds check, because the tables were
    // sized from the largest number in this same bundle.
    auto production = [&](const CGeneric& name) {
        if (name.GetKind() != kGenericSymbol) Refuse(u"a production name is not a symbol");
        const CUniStr productionName = name.AsSymbol().GetName();
        if (!productions.Contains(name.AsSymbol())) {
            Refuse(CUniStr::ConcatWideStr(u"unknown production name ", productionName));
        }
        return static_cast<size_t>(NumberOf(productions.Lookup(name.AsSymbol()), productionName));
    };
    auto flag = [&](const char16_t* key, std::vector<int32_t>* flags) {
        const CGenericSet names = SetOf(Member(values, key), key);
        for (auto it = names.Begin(); it != names.End(); ++it) (*flags)[production(*it)] = 1;
    };
    flag(u"Sentences", &configuration.sentenceFlags);
    flag(u"PossibleSentences", &configuration.possibleSentenceFlags);

    const CGenericSet words = SetOf(Member(values, u"Words"), u"Words");
    const CSymbol wordType = CSymbol::ConstructFromWide(u"Word");
    for (auto it = words.Begin(); it != words.End(); ++it) {
        if ((*it).GetKind() != kGenericBundle) Refuse(u"a word entry is not a bundle");
        const CAssociationBundle entry = (*it).AsBundle();
        const CGeneric name = Member(entry, u"Production");
        const CGeneric element = Member(entry, u"Element");
        if (name.IsNull() || element.IsNull()) Refuse(u"a word entry lacks Production or Element");
        const size_t number = production(name);
        const CGeneric type = Member(entry, u"Type");
        if (!type.IsNull() && type.GetKind() != kGenericSymbol)
            Refuse(u"a word type is not a symbol");
        // Both lists grow together, so position k in wordElements and in wordTypes describes the
        // same word. Element 0, or one beyond the production's length, passes here;
        // CSurfaceYacc::ReduceInGeneral finds it when the production is reduced.
        configuration.wordElements[number].push_back(NumberOf(element, u"Element"));
        configuration.wordTypes[number].push_back(type.IsNull() ? wordType : type.AsSymbol());
    }
    return configuration;
}

CSurfaceConfiguration LoadSurfaceConfiguration(const CStr& fileName) {
    CXFile stream = CXFileSpaceRegistry::Global().Open(0, fileName, false, 0, true, 0);
    return ReadSurfaceConfiguration(WidenLatin1(stream.ReadAllText()));
}

}  // namespace SurfaceParser
