// The options of one request, parsed from the options text that every
// method of the server receives first.
//
// The options text holds elements
//   <t:Option Name="NAME">VALUE</t:Option>
// whose delimiters (option_text_constants.h) match character for character;
// text before, between and after them is skipped. A name runs to the first
// '">' and must not be empty; a value runs to the first "</t:Option>" and is
// taken as it stands (nothing trimmed, no reference decoded). Names are
// case-sensitive and the first occurrence of a name holds. Reading stops at
// the first malformed element, keeping the pairs before it. Nothing here
// reports an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

// Names to values, ordered by UTF-16 code unit.
using OptionMap = std::map<std::u16string, std::u16string, std::less<>>;

// Reads the element at or after `position` into `name` and `value` and moves
// `position` past it. False, with both cleared, when no well-formed element
// follows; `position` is then unspecified.
bool NextOptionPair(std::u16string_view text, size_t& position, std::u16string& name,
                    std::u16string& value);

// Every pair of `text`, the first occurrence of a name holding.
OptionMap ParseOptionPairs(std::u16string_view text);

// One element per pair in name order, separated by one line feed, with no
// line feed after the last; names and values as they stand.
// ParseOptionPairs gives the same map back.
std::u16string FormatOptionPairs(const OptionMap& pairs);

// True for exactly "1", "TRUE", "true" and "True".
bool ParseBool(std::u16string_view value);

// The decimal text of `value`, with "-" when negative.
std::u16string IntToWide(int32_t value);

class TranslationOptions {
  public:
    TranslationOptions() = default;

    // Keeps `text`, replaces the pairs by those read from it and takes the
    // source, target and user-interface language codes from the options
    // "SourceLanguage", "TranslationLanguage" and "UILanguage" (empty when
    // absent).
    void Parse(std::u16string_view text);

    // The value stored under exactly `name`, or `defaultValue` when there is
    // none; a present empty value is returned as it is.
    std::u16string GetValue(std::u16string_view name, std::u16string_view defaultValue) const;

    // The names prefix + "0", prefix + "1", ... for as long as each holds a
    // non-empty value; the first absent or empty one ends the list.
    std::vector<std::u16string> GetList(std::u16string_view prefix) const;

    // Whether two requests describe the same engine set-up: their pairs are
    // the same, whatever the order of the elements, the text around them and
    // later duplicates. Rewrites the text of both into the written form of
    // their pairs first (a text without pairs stays as it is and compares
    // as such).
    static bool Equals(TranslationOptions& a, TranslationOptions& b);

    const std::u16string& SourceLanguage() const { return m_sourceLanguage; }
    const std::u16string& TargetLanguage() const { return m_targetLanguage; }
    const std::u16string& UILanguage() const { return m_uiLanguage; }
    // The text as last parsed, or its written form after Equals.
    const std::u16string& Text() const { return m_text; }
    const OptionMap& Values() const { return m_values; }

  private:
    std::u16string m_sourceLanguage;
    std::u16string m_targetLanguage;
    std::u16string m_uiLanguage;
    std::u16string m_text;
    OptionMap m_values;
};

}  // namespace comserver
