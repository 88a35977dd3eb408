// Alternate words and the headword lookup: the engine's list replies read
// through the entry-text codec.
#include <algorithm>

#include "comserver/common/xml/xml_text.h"
#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_session.h"
#include "comserver/program/entry_fields.h"
#include "platform/engine_api/result_codes.h"

namespace comserver {

namespace {

// The first buffer of a word's translations, in characters.
constexpr uint32_t kAlternatesBufferSize = 10240;

using ListCall = int (MTApi2::ZArazizuzido2::*)(const char16_t*, char16_t*, uint32_t*);

// Calls a list operation; a reply that does not fit is asked again once
// with the room the engine reports. *length gets the reply's length.
int CallForList(MTApi2::ZArazizuzido2* translator, ListCall call, const std::u16string& request,
                WideBuffer& buffer, uint32_t* length) {
    *length = buffer.Capacity();
    int result = (translator->*call)(request.c_str(), buffer.Data(), length);
    if ((result == MTApi2::kResultBufferTooSmall || result == 14) && *length > buffer.Capacity()) {
        buffer.Resize(*length);
        *length = buffer.Capacity();
        result = (translator->*call)(request.c_str(), buffer.Data(), length);
    }
    *length = std::min(*length, buffer.Capacity());
    return result;
}

// The text of the first word of `words` linked to `index`, cut to the end
// of `text`; empty when no word is linked. A span that starts outside the
// text or has a negative length sets *valid to false.
std::u16string_view ChosenWord(const std::vector<WordSpan>& words, int32_t index,
                               std::u16string_view text, bool* valid) {
    for (const WordSpan& word : words) {
        if (word.entry != index) continue;
        if (word.start < 0 || word.length < 0 || static_cast<size_t>(word.start) > text.size()) {
            *valid = false;
            return {};
        }
        return text.substr(word.start, word.length);
    }
    return {};
}

}  // namespace

std::u16string EngineSession::GetAlternateWords(const AlternativesInfo& current) {
    bool valid = true;
    const Correspondence& record = current.correspondence;
    const std::u16string_view target =
        ChosenWord(record.targetWords, current.index, current.translation, &valid);
    const std::u16string_view source =
        ChosenWord(record.sourceWords, current.index, current.sourceText, &valid);
    if (!valid) return {};
    std::vector<std::u16string> alternates;
    if (!target.empty()) alternates.emplace_back(target);
    if (!source.empty()) {
        const std::u16string request = BuildEntryText({{kWordKey, source}});
        WideBuffer buffer(kAlternatesBufferSize);
        uint32_t length = 0;
        const int result = CallForList(m_holder.Translator(), &MTApi2::ZArazizuzido2::TranslateWord,
                                       request, buffer, &length);
        if (result != 0) throw MTErrorException(result, "TranslateWord", m_messageLanguage);
        for (const std::u16string& item : ReadEntryList(buffer.Data(), length)) {
            std::u16string translation = GetEntryField(item, kTranslationKey);
            if (translation.empty() ||
                std::find(alternates.begin(), alternates.end(), translation) != alternates.end()) {
                continue;
            }
            alternates.push_back(std::move(translation));
        }
    }
    std::u16string reply;
    for (const std::u16string& alternate : alternates) {
        reply += XmlWriteElement(u"A", XmlEscape(alternate));
    }
    return reply;
}

int32_t EngineSession::GetEntryDomainId(std::u16string_view entry) {
    return HexCodeToInt(GetEntryField(entry, kDomainKey));
}

void EngineSession::FindEntriesForHeadword(std::u16string_view headword,
                                           std::vector<std::u16string>* entries,
                                           const std::vector<int32_t>& domainFilter,
                                           WideBuffer& buffer) {
    const std::u16string request = BuildEntryText({{kHeadwordKey, headword}});
    uint32_t length = 0;
    if (CallForList(m_holder.Translator(), &MTApi2::ZArazizuzido2::FindTranslations, request,
                    buffer, &length) != 0) {
        return;
    }
    entries->reserve(entries->size() + length / 100 + 1);
    for (std::u16string& item : ReadEntryList(buffer.Data(), length)) {
        if (GetEntryField(item, kHeadwordKey).empty()) continue;
        if (!domainFilter.empty() && std::find(domainFilter.begin(), domainFilter.end(),
                                               GetEntryDomainId(item)) == domainFilter.end()) {
            continue;
        }
        entries->push_back(std::move(item));
    }
}

}  // namespace comserver
