// Plain text translation: the text cut into sentences by the sentence
// scanner, each sentence translated through the server's session without
// the blanks around it (spaces, tabs, line ends), which come back around
// its translation as they were; the line ends inside a sentence come back
// inside its translation (line_breaks.h).
//
// Sentences: the scanner works on the text's Windows-1252 bytes widened one
// unit for one (a unit the page lacks becomes U+001A, of no class), so its
// offsets are the text's. The scanner reads a line end as a blank: its
// sentences are cut further where a line end ends a sentence (line_ends.h).
// A marked span ("^$%" ... "%$^") is never cut: a sentence that ends while
// a span is open joins the following ones up to the one that closes it, or
// up to the end of the text. The scanner's
// configuration is named after the source language, "eng" when it has none.
//
// Tokens: the server cuts the text's 8-bit form; a token's range is where
// its text next stands in that form (one unit for one, so its offsets are
// the text's), searched from the end of the previous token's range. A token
// whose text does not stand there (the cutter changed it) goes to the first
// later character that belongs to it, and is left out when there is none.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "mt/engine/component/entries/entry_text.h"
#include "mt/engine/component/line_ends.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/strings/code_page.h"
#include "mt/libraries/objectstate/wstr_dyn.h"
#include "platform/blank_units.h"

namespace Vantrel {

using MTApi2::kResultEmptyText;
using MTApi2::kResultException;
using MTApi2::kResultNoActivePair;
using MTApi2::kResultOk;
using MTBase::CGeneric;
using MTBase::CGenericList;
using MTBase::CSymbol;
using MTBase::CTLockGuard;

namespace {

// Longer sentences (blanks around them removed) pass untranslated.
constexpr size_t kLongestSegment = 3000;
constexpr char16_t kNoClassUnit = 0x1A;

// The scanner's configuration for a source language; empty for none.
const char16_t* ConfigurationName(int32_t language) {
    switch (language) {
        case 7:
            return u"deu";
        case 9:
            return u"eng";
        case 10:
            return u"esp";
        case 12:
            return u"fra";
        case 16:
            return u"ita";
        case 22:
            return u"por";
        default:
            return u"";
    }
}

std::u16string ScannerText(const std::u16string& text) {
    std::u16string units(text.size(), kNoClassUnit);
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t byte = 0;
        if (MTBase::MTUnicodeToAnsi(text[i], &byte)) units[i] = static_cast<char16_t>(byte);
    }
    return units;
}

// The start of the last `marker` that begins at or before `last`; -1 for none.
int64_t LastMarkerAt(const std::u16string& text, std::u16string_view marker, int64_t last) {
    if (last < 0) return -1;
    const size_t found = text.rfind(marker, static_cast<size_t>(last));
    return found == std::u16string::npos ? -1 : static_cast<int64_t>(found);
}

int32_t Field(const CGenericList& record, int32_t index) {
    return static_cast<int32_t>(record.GetAt(index).AsNumber().GetValue());
}

// Cuts the spans, in text order, at the positions `cuts` (in order) that
// fall inside them.
void CutAtLineEnds(const std::vector<size_t>& cuts, std::vector<TextRange>& spans) {
    if (cuts.empty()) return;
    std::vector<TextRange> cut;
    auto next = cuts.begin();
    for (const TextRange& span : spans) {
        int32_t start = span.start;
        const int32_t end = span.start + span.length;
        for (; next != cuts.end() && static_cast<int64_t>(*next) < end; ++next) {
            const auto at = static_cast<int32_t>(*next);
            if (at <= start) continue;
            cut.push_back({start, at - start});
            start = at;
        }
        cut.push_back({start, end - start});
    }
    spans.swap(cut);
}

}  // namespace

int CVantrelComponentRep::SegmentText3(const std::u16string& text, std::vector<TextRange>& ranges) {
    const CTLockGuard guard(&EngineLock());
    try {
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        const MTBase::CGenericSet names = m_scanner.GetTarnRep() != nullptr
                                              ? m_scanner.GetTarnRep()->GetConfigurationNames()
                                              : MTBase::CGenericSet();
        CSymbol name = CSymbol::ConstructFromWide(ConfigurationName(m_activePair.source));
        if (name.IsNull() || !names.Contains(name)) {
            name = CSymbol::ConstructFromWide(u"eng");
            if (!names.Contains(name)) return Answer(kResultException);
        }
        MTTarn::CTarnComponentRepBase* scanner = m_scanner.MakePrivate();
        if (scanner == nullptr) return Answer(kResultException);
        scanner->SelectConfiguration(name);
        const std::u16string units = ScannerText(text);
        const CGenericList records = scanner->ScanText(
            MTBase::CUniStr(units.data(), static_cast<int32_t>(units.size()), true), 1);
        if (records.GetCount() == 0) return Answer(kResultException);
        std::vector<TextRange> spans;
        for (int32_t i = 0, n = records.GetCount(); i < n; ++i) {
            const CGenericList record = CGenericList::ConstructFromGeneric(records.GetAt(i));
            spans.push_back({Field(record, 0), Field(record, 1)});
        }
        CutAtLineEnds(SentenceCutsAtLineEnds(text, m_activePair.source), spans);
        int64_t pending = -1;
        int64_t end = 0;
        for (const TextRange& span : spans) {
            int64_t start = span.start;
            int64_t length = span.length;
            end = start + length;
            const int64_t last = end - 1;
            const int64_t open = LastMarkerAt(text, kOpeningMarker, last);
            const int64_t close = LastMarkerAt(text, kClosingMarker, last);
            if (open < last && close < open) {
                if (pending == -1) pending = start;
                continue;
            }
            if (pending != -1) {
                length += start - pending;
                start = pending;
                pending = -1;
            }
            ranges.push_back({static_cast<int32_t>(start), static_cast<int32_t>(length)});
        }
        if (pending != -1) {
            ranges.push_back({static_cast<int32_t>(pending), static_cast<int32_t>(end - pending)});
        }
        return Answer(kResultOk);
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::Translate3(const std::u16string& text, std::u16string& out) {
    const CTLockGuard guard(&EngineLock());
    try {
        return Answer(TranslateSentences(text, [&](int32_t, const std::u16string& sentence) {
            std::u16string translation;
            const int code = TranslateSegment3(sentence, translation);
            if (code == kResultOk) out += translation;
            return code;
        }));
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::TranslateSentences(const std::u16string& text,
                                             const SentenceRun& sentence) {
    if (!HasActivePair()) return kResultNoActivePair;
    if (text.empty()) return kResultEmptyText;
    std::vector<TextRange> ranges;
    if (SegmentText3(text, ranges) != kResultOk) return kResultException;
    for (const TextRange& range : ranges) {
        const int code = sentence(range.start, text.substr(static_cast<size_t>(range.start),
                                                           static_cast<size_t>(range.length)));
        if (code != kResultOk) return kResultException;
    }
    return kResultOk;
}

int CVantrelComponentRep::TranslateSegment3(const std::u16string& segment, std::u16string& out) {
    const CTLockGuard guard(&EngineLock());
    try {
        int32_t leading = -1;
        return Answer(TranslateTrimmed(segment, out, &leading));
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::TranslateTrimmed(const std::u16string& segment, std::u16string& out,
                                           int32_t* leading, std::vector<KeptLineBreak>* breaks) {
    *leading = -1;
    if (breaks != nullptr) breaks->clear();
    if (!HasActivePair()) return kResultNoActivePair;
    const auto blank = [](char16_t c) { return platform::IsBlankUnit(c); };
    const auto firstUnit = std::find_if_not(segment.begin(), segment.end(), blank);
    const auto lastUnit = std::find_if_not(segment.rbegin(), segment.rend(), blank);
    const size_t first = static_cast<size_t>(firstUnit - segment.begin());
    const size_t last = segment.size() - 1 - static_cast<size_t>(lastUnit - segment.rbegin());
    if (firstUnit == segment.end() || last - first + 1 > kLongestSegment) {
        out = segment;
        return kResultOk;
    }
    const std::u16string inner = segment.substr(first, last - first + 1);
    CLevel2Base& server = Server();
    const MTBase::CWStrDyn translated =
        server.TranslateText(m_session, MTBase::CWStrDyn(inner.c_str()));
    const std::u16string_view text(translated.GetText(), translated.GetLength());
    if (text == kUnfinishedTranslation) {
        out = text;
        return kResultOk;
    }
    if (server.GetLastError(m_session) != 0) return kResultException;
    const std::vector<KeptLineBreak> kept = PlaceLineBreaks(inner, text);
    out.assign(segment, 0, first);
    out += WithLineBreaks(text, kept);
    if (breaks != nullptr) *breaks = kept;
    out.append(segment, last + 1);
    *leading = static_cast<int32_t>(first);
    return kResultOk;
}

int CVantrelComponentRep::GetTextTokens3(const std::u16string& text,
                                         std::vector<std::u16string>& tokens) {
    const CTLockGuard guard(&EngineLock());
    try {
        const MTBase::CStrDyn narrow = WStringToStrDyn(text);
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        const MTBase::CStrTripleList found = m_server->GetTextTokens(m_session, narrow, nullptr);
        tokens.clear();
        for (uint32_t i = 0; i < found.GetCount(); ++i) {
            tokens.push_back(StrDynToWString(found.GetFirstAt(static_cast<int32_t>(i))));
        }
        return Answer(kResultOk);
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::GetTokenRanges3(const std::u16string& text,
                                          std::vector<TextRange>& ranges) {
    const CTLockGuard guard(&EngineLock());
    try {
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        std::vector<std::u16string> tokens;
        if (GetTextTokens3(text, tokens) != kResultOk) return Answer(kResultException);
        const std::u16string narrowed = StrDynToWString(WStringToStrDyn(text));
        size_t from = 0;
        for (const std::u16string& token : tokens) {
            if (token.empty()) continue;
            size_t at = narrowed.find(token, from);
            if (at == std::u16string::npos) at = narrowed.find_first_of(token, from);
            if (at == std::u16string::npos) continue;
            ranges.push_back({static_cast<int32_t>(at), static_cast<int32_t>(token.size())});
            from = at + token.size();
        }
        return Answer(kResultOk);
    } catch (...) {
        return Answer(kResultException);
    }
}

}  // namespace Vantrel
