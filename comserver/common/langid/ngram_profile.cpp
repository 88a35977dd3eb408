/*
 * Counts the n-grams of a text, ranks them, and scores such counts against a stored language
 * profile, where a lower distance means a closer match. LanguageProfile and NgramProfile both
 * parse text through ReadProfileLines, but the first ignores a repeated key while the second adds
 * its value to the count. The ranking is a snapshot: adding or clearing counts leaves it as it was
 * until Rank runs again.
 */
#include "comserver/common/langid/ngram_profile.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "comserver/resources/resource_table.h"

namespace comserver {

namespace {

// A decimal integer as strtol reads one: leading blanks, an optional sign,
// digits up to the first other character; 0 without digits. Stops at the
// int32 limits.
int32_t ReadInteger(std::u16string_view text) {
    std::size_t k = 0;
    while (k < text.size() && (text[k] == u' ' || (text[k] >= u'\t' && text[k] <= u'\r'))) ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == u'+' || text[k] == u'-')) negative = text[k++] == u'-';
    int64_t value = 0;
    for (; k < text.size() && text[k] >= u'0' && text[k] <= u'9'; ++k) {
        // Saturating one past INT32_MAX keeps long digit runs inside int64_t and still lets
        // -2147483648 be reached once the sign is applied.
        value = std::min<int64_t>(value * 10 + (text[k] - u'0'), int64_t{INT32_MAX} + 1);
    }
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::u16string Widen(const char* ascii) {
    std::u16string wide;
    for (; *ascii != '\0'; ++ascii) wide.push_back(static_cast<unsigned char>(*ascii));
    return wide;
}

}  // namespace

int32_t MissingNgramPenalty(std::size_t length) {
    return length <= 1 ? 60000 : 30000;
}

// The cap lies below the penalty, so a held n-gram, however rare, costs less than a missing one.
int32_t PresentNgramCap(std::size_t length) {
    return MissingNgramPenalty(length) * 2 / 3;
}

std::u16string LoadTrigramResource(std::string_view code) {
    std::string name = "kTriGramDataSet_";
    name += code;
    name += "_cooked";
    return LoadResourceText("TRIG", name);
}

void ReadProfileLines(std::u16string_view text,
                      const std::function<void(std::u16string_view, int32_t)>& line) {
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t feed = text.find(u'\n', position);
        // The feed belongs to the current line, so even an empty line moves the position on and
        // the loop ends.
        const std::size_t end = feed == std::u16string_view::npos ? text.size() : feed + 1;
        const std::u16string_view current = text.substr(position, end - position);
        position = end;
        const std::size_t tab = current.find(u'\t');
        if (tab == std::u16string_view::npos) continue;
        const std::size_t second = current.find(u'\t', tab + 1);
        if (second == std::u16string_view::npos) continue;
        line(current.substr(0, tab), ReadInteger(current.substr(tab + 1, second - tab - 1)));
    }
}

LanguageProfile::LanguageProfile(std::string code, std::u16string_view text)
    : m_code(std::move(code)) {
    ReadProfileLines(text, [this](std::u16string_view key, int32_t value) {
        m_entries.emplace(std::u16string(key), value);
    });
}

float LanguageProfile::Distance(const NgramCounts& counts) const {
    if (counts.empty() || m_entries.empty()) {
        // The per-key figure passes the floor of 99999 from 50 keys on: 49 keys still give 99999,
        // 50 give 100000.
        return static_cast<float>(
            std::max<int64_t>(99999, 2000 * static_cast<int64_t>(counts.size())));
    }
    // The first key's length sets the prices for all keys, so the counts must hold n-grams of a
    // single length.
    const std::size_t length = counts.begin()->first.size();
    const int32_t penalty = MissingNgramPenalty(length);
    const int32_t cap = PresentNgramCap(length);
    float sum = 0;
    int64_t total = 0;
    for (const auto& [key, count] : counts) {
        const auto found = m_entries.find(key);
        const int32_t cost =
            found == m_entries.end() ? penalty : (found->second < cap ? found->second : cap);
        sum += static_cast<float>(cost) * static_cast<float>(count);
        total += count;
    }
    // Counts read back from text can be 0 or negative, so a non-empty map may still have no
    // positive total to divide by.
    if (total <= 0) return 99999.0f;
    return (sum / 100.0f) / static_cast<float>(total);
}

std::u16string NgramEntry::ToText() const {
    char number[64];
    // Turns the ranked value back into a percentage of the top count. Rank has already dropped the
    // fraction, so 3 against a top of 7 is held as 233 and prints as 42.92, not 42.86.
    std::snprintf(number, sizeof number, "%.2f", 100.0 / value * 100.0);
    std::u16string line = key;
    line += u'\t';
    line += Widen(number);
    line += u"\t\n";
    return line;
}

void NgramProfile::Add(std::u16string_view key, int32_t count) {
    if (key.size() == 1 && key[0] == u' ') return;
    int32_t& stored = m_counts[std::u16string(key)];
    // The sum is formed in 64 bits because an int32 addition could overflow before the clamp. The
    // total takes the unclamped count.
    stored =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{stored} + count, INT32_MIN, INT32_MAX));
    m_total += count;
}

// The range limits where an n-gram starts, not where it ends, so adjoining ranges such as [0, 5)
// and [5, 10) neither lose nor repeat the n-grams that cross their border.
void NgramProfile::AddRange(std::u16string_view text, std::size_t from, std::size_t to, int n,
                            bool rank) {
    const auto length = static_cast<std::size_t>(n < 1 ? 1 : n);
    for (std::size_t i = from; i < to && i + length <= text.size(); ++i) {
        Add(text.substr(i, length), 1);
    }
    if (rank) Rank();
    m_built = true;
}

void NgramProfile::AddAll(std::u16string_view text, int n, bool rank) {
    const auto length = static_cast<std::size_t>(n < 1 ? 1 : n);
    // Without the size check the unsigned subtraction would wrap for a text shorter than one
    // n-gram.
    AddRange(text, 0, text.size() >= length ? text.size() - length + 1 : 0, n, rank);
}

void NgramProfile::Rank() {
    m_ranked.clear();
    m_ranked.reserve(m_counts.size());
    for (const auto& [key, count] : m_counts) m_ranked.push_back({key, count});
    std::sort(m_ranked.begin(), m_ranked.end(), [](const NgramEntry& a, const NgramEntry& b) {
        return a.value != b.value ? a.value > b.value : a.key < b.key;
    });
    if (m_ranked.empty()) return;
    if (m_ranked.size() > 1000) m_ranked.resize(1000);
    // Read before the loop overwrites the front entry, and held in 64 bits so that multiplying by
    // 100 cannot overflow.
    const int64_t top = m_ranked.front().value;
    for (NgramEntry& entry : m_ranked) {
        // Counts read back from a text may be 0 or negative: they rank last
        // and keep the largest value.
        entry.value =
            entry.value > 0
                ? static_cast<int32_t>(std::min<int64_t>(top * 100 / entry.value, INT32_MAX))
                : INT32_MAX;
    }
}

std::u16string NgramProfile::RankedText() {
    Rank();
    std::u16string text;
    for (const NgramEntry& entry : m_ranked) text += entry.ToText();
    return text;
}

std::u16string NgramProfile::CountsText() const {
    std::u16string text;
    for (const auto& [key, count] : m_counts) {
        text += key;
        text += u'\t';
        text += Widen(std::to_string(count).c_str());
        text += u"\t\n";
    }
    return text;
}

std::u16string NgramProfile::StatisticsText() const {
    std::u16string text = Widen(("Total entries = " + std::to_string(m_total) +
                                 ", unique = " + std::to_string(m_counts.size()) + "\r\n")
                                    .c_str());
    text += u"Top ten entries:\n";
    for (std::size_t k = 0; k < m_ranked.size() && k < 10; ++k) text += m_ranked[k].ToText();
    return text;
}

// Adds to the counts already held instead of replacing them, and leaves the built flag unchanged.
void NgramProfile::LoadCounts(std::u16string_view text) {
    ReadProfileLines(text, [this](std::u16string_view key, int32_t value) { Add(key, value); });
    Rank();
}

}  // namespace comserver
