// The fake engine's dictionary: a few entries that its dictionary lookups
// (FindTranslations, GetEntryDetails, InflectWord, GetAvailableMorphologies,
// CreateTranslation, DeleteTranslation) answer from, and the TSV text tests
// write them in.
//
// TSV form, one entry a line (LF or CR LF), fields separated by TAB:
//
//   headword  translation  part-of-speech code  pattern code  domain id
//   [phrase [attribute]]
//
// The domain id is a decimal number; the other fields are taken as they
// stand (an empty code is left out of the entry's text). A line with fewer
// than five fields, or a domain that is no number, is refused.
//
// The rows' order is the engine's headword order: the headword that follows
// a word is the next different headword after the word's last row, or, for
// a word without rows, the first headword that sorts after it (code units,
// ASCII case ignored). A new entry is filed before the first headword that
// sorts after it, or with the rows of its own headword.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fake_engine {

struct FakeEntry {
    std::u16string headword;
    std::u16string translation;
    std::u16string partOfSpeech;
    std::u16string morphology;
    uint32_t domain = 0;
    std::u16string phrase;
    std::u16string attribute;

    bool operator==(const FakeEntry&) const = default;
};

// The engine's steering of the dictionary, part of the control block.
struct FakeDictionaryControl {
    std::vector<FakeEntry> entries;
    // The pattern codes GetAvailableMorphologies offers for any word.
    std::vector<std::u16string> morphologies{u"0x00000000"};
    // Results to give instead of the answer; 0 answers.
    int findResult = 0;
    int detailsResult = 0;
    int inflectResult = 0;
    int morphologiesResult = 0;
    int createResult = 0;
    // GetEntryDetails answers the word it was given (an engine that does not
    // step on).
    bool repeatHeadword = false;
};

inline std::vector<std::u16string_view> SplitFakeFields(std::u16string_view line, char16_t at) {
    std::vector<std::u16string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(at, start);
        fields.push_back(line.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) return fields;
        start = end + 1;
    }
}

// The entries of a TSV text; nothing when a line is refused.
inline std::optional<std::vector<FakeEntry>> ParseFakeDictionary(std::u16string_view tsv) {
    std::vector<FakeEntry> entries;
    for (std::u16string_view line : SplitFakeFields(tsv, u'\n')) {
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const auto f = SplitFakeFields(line, u'\t');
        if (f.size() < 5 || f[4].empty() || f[4].size() > 9) return std::nullopt;
        FakeEntry entry;
        entry.headword = f[0];
        entry.translation = f[1];
        entry.partOfSpeech = f[2];
        entry.morphology = f[3];
        for (char16_t c : f[4]) {
            if (c < u'0' || c > u'9') return std::nullopt;
            entry.domain = entry.domain * 10 + (c - u'0');
        }
        if (f.size() > 5) entry.phrase = f[5];
        if (f.size() > 6) entry.attribute = f[6];
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Negative, zero or positive as `a` sorts before, with or after `b`.
inline int CompareFakeHeadwords(std::u16string_view a, std::u16string_view b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The value of `key` (with its "=") in an entry text; a key counts at the
// start or right after a TAB.
inline std::u16string FakeField(std::u16string_view text, std::u16string_view key) {
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(u'\t', at), text.size());
        if (text.substr(at, end - at).starts_with(key)) {
            return std::u16string(text.substr(at + key.size(), end - at - key.size()));
        }
        at = end + 1;
    }
    return {};
}

inline std::u16string FakeDomainText(uint32_t domain) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string text = u"0x00000000";
    for (int i = 9; i >= 2; --i, domain >>= 4) text[i] = kDigits[domain & 15];
    return text;
}

// The entry text of an entry, in the engine's key order.
inline std::u16string FakeEntryText(const FakeEntry& e) {
    std::u16string text;
    auto add = [&](std::u16string_view key, std::u16string_view value) {
        if (!value.empty()) text.append(key).append(value).push_back(u'\t');
    };
    add(u"headword=", e.headword);
    add(u"phrase=", e.phrase);
    add(u"translation=", e.translation);
    add(u"partofspeech=", e.partOfSpeech);
    add(u"morphology=", e.morphology);
    add(u"domain=", FakeDomainText(e.domain));
    add(u"attribute=", e.attribute);
    return text;
}

// An entry from a CreateTranslation request; its domain is the request's
// "domain=" value read as hexadecimal after its first two characters.
inline FakeEntry FakeEntryFromText(std::u16string_view text) {
    FakeEntry e;
    e.headword = FakeField(text, u"headword=");
    e.translation = FakeField(text, u"translation=");
    e.partOfSpeech = FakeField(text, u"partofspeech=");
    e.morphology = FakeField(text, u"morphology=");
    const std::u16string domain = FakeField(text, u"domain=");
    for (size_t i = 2; i < domain.size(); ++i) {
        const char16_t c = domain[i] | 0x20;
        e.domain = e.domain * 16 + (c >= u'a' ? c - u'a' + 10 : c - u'0');
    }
    e.phrase = FakeField(text, u"phrase=");
    e.attribute = FakeField(text, u"attribute=");
    return e;
}

// The headword that follows `word` (see the file's comment); empty at the
// end.
inline std::u16string FakeNextHeadword(const std::vector<FakeEntry>& entries,
                                       std::u16string_view word) {
    size_t last = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].headword == word) last = i;
    }
    if (last == entries.size()) {
        for (const FakeEntry& e : entries) {
            if (word.empty() || CompareFakeHeadwords(e.headword, word) > 0) return e.headword;
        }
        return {};
    }
    for (size_t i = last + 1; i < entries.size(); ++i) {
        if (entries[i].headword != word) return entries[i].headword;
    }
    return {};
}

// Files `entry` with the rows of its headword, else before the first
// headword that sorts after it.
inline void FakeInsert(std::vector<FakeEntry>& entries, FakeEntry entry) {
    size_t at = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].headword == entry.headword) {
            at = i + 1;
        } else if (at == entries.size() &&
                   CompareFakeHeadwords(entries[i].headword, entry.headword) > 0) {
            at = i;
            break;
        }
    }
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

// Writes `items` as a list reply (each item followed by two NULs) into
// out/length; 109 and the length needed when it does not fit.
inline int FakeListReply(const std::vector<std::u16string>& items, char16_t* out,
                         uint32_t* length) {
    size_t needed = 0;
    for (const auto& item : items) needed += item.size() + 2;
    if (needed > *length) {
        if (*length > 0) out[0] = 0;
        *length = static_cast<uint32_t>(needed);
        return 109;
    }
    size_t at = 0;
    for (const auto& item : items) {
        item.copy(out + at, item.size());
        at += item.size();
        out[at++] = 0;
        out[at++] = 0;
    }
    *length = static_cast<uint32_t>(needed);
    return 0;
}

}  // namespace fake_engine
