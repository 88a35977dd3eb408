/*
 * Turns an options text into a sorted map of names to values and back, and answers a request's
 * lookups from that map. NextOptionPair reads one element and moves a position on;
 * ParseOptionPairs repeats it until it fails, and Parse stores the result with the three language
 * codes. Equals goes the other way, writing both maps out so that two requests can be compared as
 * plain texts.
 */
#include "comserver/common/options/translation_options.h"

#include "comserver/common/options/option_text_constants.h"

namespace comserver {

bool NextOptionPair(std::u16string_view text, size_t& position, std::u16string& name,
                    std::u16string& value) {
    // Cleared before the first search, so that each early return leaves both empty instead of
    // holding the caller's previous pair.
    name.clear();
    value.clear();
    const size_t open = text.find(kOptionTag_Open, position);
    if (open == std::u16string_view::npos) return false;
    const size_t nameStart = open + kOptionTag_Open.size();
    // The name ends at the first '">', not at the first quote, so further attributes become part
    // of it: Name="A" x="1"> gives the name A" x="1.
    const size_t nameEnd = text.find(kOptionTag_NameEnd, nameStart);
    if (nameEnd == std::u16string_view::npos || nameEnd == nameStart) return false;
    const size_t valueStart = nameEnd + kOptionTag_NameEnd.size();
    const size_t valueEnd = text.find(kOptionTag_Close, valueStart);
    if (valueEnd == std::u16string_view::npos) return false;
    name.assign(text.substr(nameStart, nameEnd - nameStart));
    value.assign(text.substr(valueStart, valueEnd - valueStart));
    // Moved only on success. For name "A" and value "1" at the start of a text, the name is at 16,
    // the name end at 17, the value at 19 and the close at 20, so the next search starts at 31.
    position = valueEnd + kOptionTag_Close.size();
    return true;
}

OptionMap ParseOptionPairs(std::u16string_view text) {
    OptionMap pairs;
    size_t position = 0;
    std::u16string name;
    std::u16string value;
    while (NextOptionPair(text, position, name, value)) {
        if (pairs.find(name) == pairs.end()) pairs.emplace(name, value);
    }
    return pairs;
}

std::u16string FormatOptionPairs(const OptionMap& pairs) {
    std::u16string text;
    for (const auto& [name, value] : pairs) {
        // The line feed goes before each element but the first; the reader skips it as text
        // between elements.
        if (!text.empty()) text.push_back(u'\n');
        text.append(kOptionTag_Open).append(name).append(kOptionTag_NameEnd);
        text.append(value).append(kOptionTag_Close);
    }
    return text;
}

bool ParseBool(std::u16string_view value) {
    return value == u"1" || value == u"TRUE" || value == u"true" || value == u"True";
}

std::u16string IntToWide(int32_t value) {
    // Works on the magnitude as unsigned, so that INT32_MIN has one too.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // Ten digits are enough for the largest magnitude, 2147483648; the sign is not stored here.
    char16_t digits[11];
    size_t count = 0;
    // The body runs once even for 0, which gives "0". Digits come out lowest first, 1250 as 0, 5,
    // 2, 1, and are appended from the end.
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::u16string text;
    if (value < 0) text.push_back(u'-');
    while (count > 0) text.push_back(digits[--count]);
    return text;
}

void TranslationOptions::Parse(std::u16string_view text) {
    m_text.assign(text);
    m_values = ParseOptionPairs(m_text);
    m_sourceLanguage = GetValue(kOption_SourceLanguage, u"");
    m_targetLanguage = GetValue(kOption_TranslationLanguage, u"");
    m_uiLanguage = GetValue(kOption_UILanguage, u"");
}

std::u16string TranslationOptions::GetValue(std::u16string_view name,
                                            std::u16string_view defaultValue) const {
    const auto found = m_values.find(name);
    return std::u16string(found != m_values.end() ? std::u16string_view(found->second)
                                                  : defaultValue);
}

std::vector<std::u16string> TranslationOptions::GetList(std::u16string_view prefix) const {
    std::vector<std::u16string> names;
    for (int32_t number = 0;; ++number) {
        std::u16string name(prefix);
        name.append(IntToWide(number));
        const auto found = m_values.find(name);
        if (found == m_values.end() || found->second.empty()) break;
        // The list holds the option names, not their values; a caller gets each value through
        // GetValue.
        names.push_back(std::move(name));
    }
    return names;
}

bool TranslationOptions::Equals(TranslationOptions& a, TranslationOptions& b) {
    for (TranslationOptions* options : {&a, &b}) {
        // A map without pairs would be written as an empty text, making "x" and "y" equal, so such
        // a text is left alone. With pairs, the map's name order removes differences in element
        // order.
        if (!options->m_values.empty()) options->m_text = FormatOptionPairs(options->m_values);
    }
    return a.m_text == b.m_text;
}

}  // namespace comserver
