/*
 * Describes a possible sentence boundary as a vector of numbers for one class, 0 or 1. The
 * constructor reads the character sets, abbreviations and feature numbers from the configuration,
 * and the const methods only read them afterwards. ComputeFeatures walks the configured numbers in
 * order, lets FeatureClass and Fires decide each element, and closes the vector with a correction
 * value.
 */
#include "mt/engine/component/scanner/features_rep.h"

#include <new>
#include <string_view>

#include "mt/engine/component/scanner/configuration_keys.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/generic_string.h"

namespace MTTarn {

using namespace MTBase;

namespace {

// An empty set contains nothing, so a feature that rests on it alone never fires.
bool Contains(const CUniStr& set, char16_t unit) {
    const char16_t* units = set.GetText();
    for (int32_t i = 0, n = set.GetLength(); i < n; ++i) {
        if (units[i] == unit) return true;
    }
    return false;
}

bool IsDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

// A-Z and U+00C0-U+00DF without U+00D7 (the sharp s counts as upper-case).
bool IsLatin1Upper(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDF && unit != 0xD7);
}

// The first unit of `text`, or 0 (a member of no class) when it is empty.
char16_t FirstUnit(const CUniStr& text) {
    return text.GetLength() > 0 ? text.GetText()[0] : 0;
}

// An empty text counts as all digits, so feature 13 also fires for a period with nothing to its
// left.
bool AllDigits(const CUniStr& text) {
    const char16_t* units = text.GetText();
    for (int32_t i = 0, n = text.GetLength(); i < n; ++i) {
        if (!IsDigit(units[i])) return false;
    }
    return true;
}

bool HasLetterOrDigit(const CUniStr& text) {
    const char16_t* units = text.GetText();
    for (int32_t i = 0, n = text.GetLength(); i < n; ++i) {
        if (IsLatin1LetterOrDigit(units[i])) return true;
    }
    return false;
}

}  // namespace

// U+00F7 is the division sign, not a letter. The sharp s, U+00DF, is left to IsLatin1Upper, so no
// unit belongs to both classes.
bool IsLatin1Lower(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= 0xE0 && unit <= 0xFF && unit != 0xF7);
}

bool IsLatin1LetterOrDigit(char16_t unit) {
    return IsDigit(unit) || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
           (unit >= 0xC0 && unit <= 0xFF && unit != 0xD7 && unit != 0xF7);
}

// The number must be from 0 to 31, as a larger shift is undefined; ComputeFeatures checks the
// range before it calls. Feature 12 gives 1, feature 4 gives 0.
int32_t FeatureClass(int32_t number) {
    // Bit n set: feature n belongs to class 1 (no boundary).
    constexpr uint32_t kNoBoundary = (1u << 2) | (1u << 3) | (1u << 12) | (1u << 13) | (1u << 14) |
                                     (1u << 15) | (1u << 17) | (1u << 18) | (1u << 21);
    return (kNoBoundary >> number) & 1u;
}

// The other members are read from m_configuration, so it has to be declared ahead of them in the
// class: members are initialised in order of declaration, whatever the order here.
CFeaturesRep::CFeaturesRep(const CGeneric& configuration)
    : m_configuration(configuration.AsBundle()),
      m_periodChars(ReadStringKey(m_configuration, u"period_chars")),
      m_exclamationChars(ReadStringKey(m_configuration, u"exclamation_chars")),
      m_questionChars(ReadStringKey(m_configuration, u"question_chars")),
      m_colonChars(ReadStringKey(m_configuration, u"colon_chars")),
      m_semicolonChars(ReadStringKey(m_configuration, u"semicolon_chars")),
      m_parenChars(ReadStringKey(m_configuration, u"paren_chars")),
      m_quoteChars(ReadStringKey(m_configuration, u"quote_chars")),
      m_ellipseChars(ReadStringKey(m_configuration, u"ellipse_chars")),
      m_continueChars(ReadStringKey(m_configuration, u"continue_chars")),
      m_correction(ReadNumberKey(m_configuration, u"correction")) {
    for (double number : ReadNumberListKey(m_configuration, u"features")) {
        // Numbers outside the known range are kept at this point and passed over in
        // ComputeFeatures.
        m_featureNumbers.push_back(TruncateToInt32(number));
    }
    const CGenericSet abbreviations = m_configuration.LookupName(u"abbreviations").AsSet();
    for (auto it = abbreviations.Begin(); it != abbreviations.End(); ++it) {
        m_abbreviations.push_back(it->AsString().GetText());
    }
}

// Builds the copy anew from the stored configuration. The caller owns it, and gets null when the
// object cannot be allocated.
CFeaturesRep* CFeaturesRep::Clone() const {
    return new (std::nothrow) CFeaturesRep(m_configuration);
}

// One quote or parenthesis, or two quotes in a row. A parenthesis next to a quote does not count,
// nor does an empty text.
bool CFeaturesRep::IsClosingSuffix(const CUniStr& text) const {
    const char16_t* units = text.GetText();
    switch (text.GetLength()) {
        case 1:
            return Contains(m_quoteChars, units[0]) || Contains(m_parenChars, units[0]);
        case 2:
            return Contains(m_quoteChars, units[0]) && Contains(m_quoteChars, units[1]);
        default:
            return false;
    }
}

bool CFeaturesRep::IsCliticLetter(const CUniStr& text) {
    if (text.GetLength() != 1) return false;
    switch (text.GetText()[0]) {
        case u't':
        case u'T':
        case u'd':
        case u'D':
        case u's':
        case u'S':
            return true;
        default:
            return false;
    }
}

// Compares the word, freed of surrounding punctuation, with the list exactly, case included.
// Periods at the end are kept: with "." in period_chars, "(Dr.)," becomes "Dr." and matches only
// an entry written with the period.
bool CFeaturesRep::IsAbbreviation(const CUniStr& word) const {
    const char16_t* units = word.GetText();
    int32_t begin = 0;
    int32_t end = word.GetLength();
    while (begin < end && !IsLatin1LetterOrDigit(units[begin])) ++begin;
    while (begin < end && !IsLatin1LetterOrDigit(units[end - 1]) &&
           !Contains(m_periodChars, units[end - 1])) {
        --end;
    }
    // Nothing but punctuation is no abbreviation; this also keeps an empty list entry from ever
    // matching.
    if (begin == end) return false;
    const std::u16string_view stripped(units + begin, static_cast<size_t>(end - begin));
    for (const CUniStr& abbreviation : m_abbreviations) {
        if (stripped == std::u16string_view(abbreviation.GetText(),
                                            static_cast<size_t>(abbreviation.GetLength()))) {
            return true;
        }
    }
    return false;
}

// Answers whether the condition of one feature holds, whatever its class. A number without a case
// never fires.
bool CFeaturesRep::Fires(int32_t number, const BoundaryCandidate& c) const {
    const char16_t ch = c.character;
    const int32_t leftLength = c.leftPart.GetLength();
    const char16_t next = FirstUnit(c.nextWord);
    switch (number) {
        // Both hold for every candidate, but they belong to different classes, 1 to class 0 and 2
        // to class 1, so each class can have one constant feature.
        case 1:
        case 2:
            return true;
        case 3:
            return IsAbbreviation(c.word);
        case 4:
            return Contains(m_periodChars, ch);
        case 5:
            return Contains(m_exclamationChars, ch);
        case 6:
            return Contains(m_questionChars, ch);
        case 7:
            return Contains(m_colonChars, ch);
        case 8:
            return Contains(m_semicolonChars, ch);
        case 9:
            return Contains(m_parenChars, ch);
        case 10:
            return Contains(m_quoteChars, ch);
        case 11:
            // Besides a single ellipsis character, the third of three typed periods counts: the
            // left part then ends in "..". This compares with "." itself, not with period_chars,
            // and the length test guards the two reads from the end.
            return Contains(m_ellipseChars, ch) ||
                   (ch == u'.' && leftLength >= 2 && c.leftPart.GetAtFromEnd(0) == u'.' &&
                    c.leftPart.GetAtFromEnd(1) == u'.');
        case 12:
            // A small letter also fires feature 21, which leaves out digits and the continue
            // characters.
            return IsLatin1Lower(next) || IsDigit(next) ||
                   (c.nextWord.GetLength() > 0 && Contains(m_continueChars, next));
        case 13:
            return Contains(m_periodChars, ch) && AllDigits(c.leftPart);
        // Capitals with at least one period among them, and nothing else: "U.S" fires, "US" has no
        // period, and "U.s" fails at the small letter. An empty left part does not fire.
        case 14: {
            bool upper = false;
            bool period = false;
            const char16_t* units = c.leftPart.GetText();
            for (int32_t i = 0; i < leftLength; ++i) {
                if (IsLatin1Upper(units[i])) {
                    upper = true;
                } else if (Contains(m_periodChars, units[i])) {
                    period = true;
                } else {
                    return false;
                }
            }
            return upper && period;
        }
        case 15:
            // The character stands inside a word, as with a right part of "14" after the period of
            // "3.14".
            return c.rightPart.GetLength() > 0 && !IsClosingSuffix(c.rightPart);
        case 16:
            // Also fires when there is no next word, as an empty text has no letter or digit.
            return !HasLetterOrDigit(c.nextWord);
        case 17:
            // Catches the apostrophe of "don't": left part "don", right part "t", provided that
            // quote_chars holds the apostrophe.
            return leftLength > 0 && Contains(m_quoteChars, ch) && IsCliticLetter(c.rightPart);
        case 18:
            // A quote that opens a word; feature 19 is its mirror image for one that closes it. A
            // quote standing alone fires neither.
            return Contains(m_quoteChars, ch) && leftLength == 0 && c.rightPart.GetLength() > 0;
        case 19:
            return Contains(m_quoteChars, ch) && leftLength > 0 && c.rightPart.GetLength() == 0;
        case 20:
            return IsClosingSuffix(c.rightPart);
        case 21:
            return IsLatin1Lower(next);
        default:
            return false;
    }
}

void CFeaturesRep::ComputeFeatures(const BoundaryCandidate& candidate, int32_t k,
                                   std::vector<double>* out) const {
    out->clear();
    int32_t fired = 0;
    for (int32_t number : m_featureNumbers) {
        // A skipped number adds no element, so the length depends on the configured numbers alone
        // and is the same for each k.
        if (number < 1 || number > kTarnFeatureCount) continue;
        // The class is compared first, so the condition is worked out only for features of class
        // k; those of the other class still take their place as 0.
        const bool one = FeatureClass(number) == k && Fires(number, candidate);
        out->push_back(one ? 1.0 : 0.0);
        if (one) ++fired;
    }
    // Brings the sum of the elements to m_correction for each candidate and class: with a
    // correction of 10 and three features fired, the last element is 7. It turns negative if more
    // features fire than the correction allows for.
    out->push_back(m_correction - fired);
}

}  // namespace MTTarn
