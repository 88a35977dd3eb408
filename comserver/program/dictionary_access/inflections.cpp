// The engine session's word lookups: inflected forms, the patterns the
// engine offers for a word, and the private commands built on them.
#include <algorithm>

#include "comserver/catalogues/code_maps.h"
#include "comserver/catalogues/field_vocabulary.h"
#include "comserver/catalogues/pattern_catalogue.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_session.h"
#include "comserver/program/entry_fields.h"

namespace comserver {

namespace {

// Both lookups answer into a buffer of this many characters and are not
// repeated with a larger one.
constexpr uint32_t kLookupBufferSize = 10240;

// The command names; only the first two are carried out.
constexpr std::u16string_view kCommandElement = u"Command";
constexpr std::u16string_view kCommandInflect = u"Inflect";
constexpr std::u16string_view kCommandGetInflectionPatterns = u"GetInflectionPatterns";

using ListCall = int (MTApi2::ZArazizuzido2::*)(const char16_t*, char16_t*, uint32_t*);

// Calls the engine's list operation `call` with `request`; the items of its
// reply, or nothing and the engine's code in *result.
std::vector<std::u16string> ListLookup(MTApi2::ZArazizuzido2* translator, ListCall call,
                                       const std::u16string& request, int* result) {
    WideBuffer buffer(kLookupBufferSize);
    // In and out value: it carries the capacity into the call and is read afterwards as the length
    // of the reply.
    uint32_t length = buffer.Capacity();
    *result = (translator->*call)(request.c_str(), buffer.Data(), &length);
    // A failed call gives an empty list, just as a reply without items can, so a caller that must
    // tell them apart has to look at *result.
    if (*result != 0) return {};
    // The reported length is limited to the capacity, so that a larger number from the engine
    // cannot cause a read past the buffer.
    return ReadEntryList(buffer.Data(), std::min(length, buffer.Capacity()));
}

}  // namespace

// Builds one request from the word and the two codes, then takes the word field of each item in
// the reply. Failures do not reach the caller: an engine error code leaves the list empty because
// result is not examined, and an exception is turned into an empty list.
std::vector<std::u16string> EngineSession::InflectWord(std::u16string_view word,
                                                       std::u16string_view posCode,
                                                       std::u16string_view patternCode) {
    // Without both codes there is no request to make, so the engine is not called. An empty part
    // of speech or pattern name in a private command can end here.
    if (posCode.empty() || patternCode.empty()) return {};
    std::vector<std::u16string> forms;
    try {
        // Building the request is inside the try block because it can throw too: a word holding a
        // TAB is refused here, before the engine is reached.
        const std::u16string request = BuildEntryText(
            {{kWordKey, word}, {kPartOfSpeechKey, posCode}, {kMorphologyKey, patternCode}});
        int result = 0;
        const auto items = ListLookup(m_holder.Translator(), &MTApi2::ZArazizuzido2::InflectWord,
                                      request, &result);
        for (const std::u16string& item : items) {
            std::u16string form = GetEntryField(item, kWordKey);
            // A linear search rather than a set keeps the forms in the engine's order, each at its
            // first position: casa, casas, casa gives casa, casas.
            if (std::find(forms.begin(), forms.end(), form) == forms.end()) {
                forms.push_back(std::move(form));
            }
        }
    } catch (...) {
        return {};
    }
    return forms;
}

// Translates the names to codes for the request, and each pattern code in the reply back to a
// name. Unlike InflectWord it lets an engine error out as an exception, and it keeps duplicates,
// so the result has one name for each item of the reply.
std::vector<std::u16string> EngineSession::GetAvailableMorphologies(
    std::u16string_view word, std::u16string_view posName, std::u16string_view genderName) {
    if (word.empty() || posName.empty()) return {};
    const std::u16string posCode = PosNameToCode(posName);
    const std::u16string genderCode = GenderNameToCode(genderName);
    const std::u16string request =
        BuildEntryText({{kWordKey, word}, {kPartOfSpeechKey, posCode}, {kGenderKey, genderCode}});
    int result = 0;
    const auto items = ListLookup(
        m_holder.Translator(), &MTApi2::ZArazizuzido2::GetAvailableMorphologies, request, &result);
    // Checked before the items are used, since the empty list of a failed call would otherwise
    // pass for a word without patterns.
    if (result != 0) throw MTErrorException(result, "GetAvailableMorphologies", m_messageLanguage);
    std::vector<std::u16string> patterns;
    for (const std::u16string& item : items) {
        patterns.push_back(
            InflectionPatternCodeToName(posName, GetEntryField(item, kMorphologyKey)));
    }
    return patterns;
}

std::u16string EngineSession::JoinForms(const std::vector<std::u16string>& forms) {
    std::u16string joined;
    for (const std::u16string& form : forms) {
        // Skipping empty forms here avoids a doubled or trailing comma: "a", "", "b" gives "a, b".
        if (form.empty()) continue;
        if (!joined.empty()) joined += u", ";
        joined += form;
    }
    return joined;
}

std::u16string EngineSession::SourceInflectionsText(std::u16string_view source,
                                                    std::u16string_view posName,
                                                    std::u16string_view pattern,
                                                    std::u16string_view headWord) {
    // A given head word ends the lookup at once: the source comes back as it stands, marks
    // included, so "take* off" stays "take* off".
    if (!headWord.empty()) return std::u16string(source);
    const std::u16string patternCode = InflectionPatternNameToCode(posName, pattern);
    return JoinForms(InflectWord(source, PosNameToCode(posName), patternCode));
}

// Dispatches on the text of the command element, compared exactly and with case. An unknown or
// missing command gives an empty reply rather than an error. An engine failure is an exception for
// the pattern list but an empty reply for inflection.
std::u16string EngineSession::PrivateCommand(std::u16string_view command) {
    const std::u16string name = XmlGetElement(command, kCommandElement);
    if (name == kCommandGetInflectionPatterns) {
        std::u16string reply;
        for (const std::u16string& pattern : GetAvailableMorphologies(
                 XmlGetElement(command, kField_Source), XmlGetElement(command, kField_POS),
                 XmlGetElement(command, kField_Gender))) {
            // One element for each pattern, in the engine's order; no patterns gives an empty
            // reply.
            reply += XmlWriteElement(kField_Inflection_Pattern, pattern);
        }
        return reply;
    }
    if (name == kCommandInflect) {
        return SourceInflectionsText(XmlGetElement(command, kField_Source),
                                     XmlGetElement(command, kField_POS),
                                     XmlGetElement(command, kField_Inflection_Pattern),
                                     XmlGetElement(command, kField_Headword));
    }
    return {};
}

std::u16string EngineSession::InflectionPatternCodeToName(std::u16string_view pos,
                                                          std::u16string_view code) {
    // The catalogue set is created at the first lookup in either direction and then shared by
    // both. It takes the source language at that moment, and neither lookup renews it.
    if (!m_patterns) m_patterns = std::make_unique<PatternCatalogueSet>(m_options.SourceLanguage());
    return m_patterns->InflectionPatternCodeToName(pos, code);
}

std::u16string EngineSession::InflectionPatternNameToCode(std::u16string_view pos,
                                                          std::u16string_view text) {
    if (!m_patterns) m_patterns = std::make_unique<PatternCatalogueSet>(m_options.SourceLanguage());
    return m_patterns->InflectionPatternNameToCode(pos, text);
}

}  // namespace comserver
