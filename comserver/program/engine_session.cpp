/*
 * Sets the engine up for one request's options and turns pieces of text into XML replies. The
 * constructor runs the set-up only when the loaded one does not fit; TranslateText then normalises
 * the piece, hides patch phrases behind placeholders, calls the engine and puts the hidden text
 * back. Phrase tables sit in the holder's cache under the language pair, so they outlast the
 * session. Failures inside Guarded become an error reply, while set-up failures reach the caller
 * as exceptions.
 */
#include "comserver/program/engine_session.h"

#include <algorithm>

#include "comserver/catalogues/pattern_catalogue.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/text/text_utilities.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/input_log.h"
#include "platform/engine_api/result_codes.h"

namespace comserver {

namespace {

// An option text and the engine's option and value numbers for one of its
// values.
struct OptionValue {
    std::u16string_view value;
    int32_t option;
    int32_t number;
};

// Gender here and audience below both use option 0; they do not clash because ApplyOptionValues
// sends gender only for source "en" and audience only for other sources.
constexpr OptionValue kGenderValues[] = {{u"Female", 0, 1}, {u"Male", 0, 0}};
constexpr OptionValue kFormalityValues[] = {{u"Familiar", 1, 1},
                                            {u"Familiar Plural", 1, 3},
                                            {u"Formal", 1, 0},
                                            {u"Formal Plural", 1, 2},
                                            {u"Informal", 1, 0},
                                            {u"Formal Masculine", 1, 1},
                                            {u"Formal Feminine", 1, 2},
                                            {u"Informal Plural", 1, 3},
                                            {u"Formal Masculine Plural", 1, 4},
                                            {u"Formal Feminine Plural", 1, 5}};
constexpr OptionValue kAudienceValues[] = {{u"Direct", 0, 0}, {u"Indirect", 0, 1}};

// Compares exactly, so "female" does not find "Female". On null ApplyOptionValues sends nothing
// for that option.
template <size_t N>
const OptionValue* FindValue(const OptionValue (&table)[N], std::u16string_view value) {
    for (const OptionValue& known : table) {
        if (known.value == value) return &known;
    }
    return nullptr;
}

// "Errors" texts for a failure that is not of the exception family.
std::u16string UnknownErrorText(MessageLanguage language) {
    switch (language) {
        case kMessageLanguageDutch:
            return u"Onbekende fout tijdens het vertalen.";
        case kMessageLanguageFrench:
            return u"Erreur inconnue lors de la traduction.";
        case kMessageLanguageGerman:
            return u"Unbekannter Fehler während der Übersetzung.";
        case kMessageLanguageItalian:
            return u"Errore sconosciuto durante la traduzione.";
        case kMessageLanguagePortuguese:
            return u"Erro desconhecido ao traduzir.";
        case kMessageLanguageSpanish:
            return u"Error desconocido al traducir.";
        case kMessageLanguageChinese:
            return u"当翻译时出现未知错误";
        default:
            return u"Unknown error while translating.";
    }
}

std::u16string ErrorReply(const std::u16string& message, const std::u16string& piece) {
    return XmlWriteElement(u"Errors", message) + XmlWriteElement(u"Translation", XmlEscape(piece));
}

}  // namespace

std::u16string NormalizeSourceText(const std::u16string& piece, CharPlaceholders* placeholders,
                                   bool* replaced) {
    size_t length = std::min(piece.size(), EngineSession::kMaxPieceLength);
    // A high surrogate as the last kept unit has its partner beyond the cut, so it is dropped too.
    // With 1249 letters before an emoji, the length goes from 1250 to 1249.
    if (length < piece.size() && length > 0 && piece[length - 1] >= 0xD800 &&
        piece[length - 1] <= 0xDBFF) {
        --length;
    }
    std::u16string text = piece.substr(0, length);
    *replaced = false;
    // Each replacement is one unit for one, so the length stays the same. NUL must go as well: the
    // engine gets the text through c_str(), where it would end the piece early.
    for (char16_t& c : text) {
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') {
            c = u' ';
        } else if (c == u'\u201C' || c == u'\u201D' || c == u'\u201E') {
            c = u'"';
        } else if (c == u'\u2018' || c == u'\u2019') {
            c = u'\'';
        } else if (c == u'\u3000') {
            c = u' ';
        } else if (c == u'\f' || c == u'\u20AC') {
            // Getting c itself back means no substitute was free, and the character goes to the
            // engine unchanged. In "a^b" plus form feed, "^" is already taken, so the form feed
            // becomes "$".
            const char16_t substitute = placeholders->Protect(c, text);
            if (substitute != c) {
                c = substitute;
                *replaced = true;
            }
        }
    }
    return text;
}

WideBuffer::WideBuffer(uint32_t capacity)
    : m_units(new char16_t[capacity == 0 ? 1 : capacity]()), m_capacity(capacity) {}

void WideBuffer::Resize(uint32_t capacity) {
    m_units.reset(new char16_t[capacity == 0 ? 1 : capacity]());
    m_capacity = capacity;
}

std::u16string WideBuffer::Text() const {
    const std::u16string_view all(m_units.get(), m_capacity);
    // Without a NUL, find gives npos and substr takes the whole array, so reading stops at the
    // capacity.
    return std::u16string(all.substr(0, all.find(u'\0')));
}

uint32_t GetTranslationBufferSize(size_t length) {
    return length == 0 ? 2 : static_cast<uint32_t>(length * 16);
}

EngineSession::EngineSession(EngineHolder& holder, const TranslationOptions& options)
    : m_holder(holder),
      m_options(options),
      m_correspondence(ParseBool(options.GetValue(u"CorrespondingWord", u"0"))),
      m_messageLanguage(LanguageCodeToKind(options.UILanguage())) {
    if (holder.HasModule() && holder.Translator() &&
        TranslationOptions::Equals(m_options, holder.LoadedOptions())) {
        return;
    }
    try {
        // LoadSetup gets this session while its constructor is still running; every member is
        // already initialised by then.
        holder.LoadSetup(*this);
        ApplyOptionValues();
    } catch (...) {
        // The engine may be only partly set up here. The destructor does not run after a throwing
        // constructor, so the flag has to be set now.
        holder.SetReloadFlag();
        throw;
    }
}

// Defined here because the header only forward-declares PatternCatalogueSet, and unique_ptr needs
// the complete type to delete it.
EngineSession::~EngineSession() = default;

void EngineSession::ApplyOptionValues() {
    MTApi2::ZArazizuzido2* translator = m_holder.Translator();
    auto apply = [&](const OptionValue* value, bool checked) {
        if (!value) return;
        const int result = translator->SetOptionValue(value->option, value->number);
        if (checked && result != 0) {
            throw MTErrorException(result, "SetOptionValue", m_messageLanguage);
        }
    };
    if (m_options.SourceLanguage() == u"en") {
        apply(FindValue(kGenderValues, m_options.GetValue(u"Gender", u"Male")), true);
        apply(FindValue(kFormalityValues, m_options.GetValue(u"Formality", u"Formal")), true);
    } else {
        apply(FindValue(kAudienceValues, m_options.GetValue(u"Audience", u"Indirect")), false);
    }
}

std::u16string EngineSession::PairKey() const {
    return m_options.SourceLanguage() + m_options.TargetLanguage();
}

// The reference points into the holder's cache and ends when the pair's key is erased, so do not
// keep it across a call that may rebuild the table. All lists are visited, since each changed one
// needs its own Load.
const PatchPhraseTable& EngineSession::GetPatchPhrases() {
    PatchPhraseCache& cache = m_holder.PhraseCache();
    bool changed = false;
    for (const auto& list : m_holder.PatchPhraseLists()) {
        if (!list->Changed()) continue;
        list->Load();
        changed = true;
    }
    const std::u16string key = PairKey();
    if (changed) cache.erase(key);
    auto found = cache.find(key);
    if (found == cache.end()) {
        found = cache.emplace(key, BuildPatchPhraseTable(m_holder.PatchPhraseLists())).first;
    }
    return found->second;
}

bool EngineSession::ProtectPatchPhrases(std::u16string& text) {
    return comserver::ProtectPatchPhrases(GetPatchPhrases(), text);
}

void EngineSession::RestorePatchPhrases(std::u16string& text) {
    comserver::RestorePatchPhrases(GetPatchPhrases(), text);
}

std::u16string EngineSession::CallTranslate(const std::u16string& text) {
    WideBuffer buffer(GetTranslationBufferSize(text.size()));
    uint32_t length = buffer.Capacity();
    MTApi2::ZArazizuzido2* translator = m_holder.Translator();
    int result = translator->Translate(text.c_str(), buffer.Data(), &length);
    if (result == MTApi2::kResultBufferTooSmall) {
        // On return, length holds the room the engine wants; max keeps the buffer from shrinking
        // if that is less than it had. A second too-small answer is thrown like any other failure.
        buffer.Resize(std::max(length, buffer.Capacity()));
        length = buffer.Capacity();
        result = translator->Translate(text.c_str(), buffer.Data(), &length);
    }
    if (result != 0) throw MTErrorException(result, "Translate", m_messageLanguage);
    return buffer.Text();
}

std::u16string EngineSession::Guarded(const std::u16string& piece,
                                      const std::function<std::u16string()>& work) {
    try {
        return work();
    } catch (const TessaroException& e) {
        return ErrorReply(NarrowToWideAcp(e.GetMessage()), piece);
    } catch (...) {
        ScopedMessageLanguage language(m_messageLanguage);
        return ErrorReply(UnknownErrorText(m_messageLanguage), piece);
    }
}

std::u16string EngineSession::TranslateText(const std::u16string& piece) {
    // Only the exact text is a command; with a leading blank it is translated. Erasing first
    // forces a rebuild even when no list changed.
    if (piece == u"ReloadPatchPhrases") {
        m_holder.PhraseCache().erase(PairKey());
        const std::string count = std::to_string(GetPatchPhrases().size());
        return XmlWriteElement(u"Translation",
                               u"Phrases loaded = " + std::u16string(count.begin(), count.end()));
    }
    std::unique_ptr<InputLog> log;
    if (m_holder.RecordBadSentences()) {
        // Lives until the function returns, so it also covers the aligned path below.
        log = std::make_unique<InputLog>(GetBadInputsFolder(), PairKey(), piece);
    }
    if (m_correspondence) return TranslateAligned(piece);
    CharPlaceholders placeholders;
    bool replaced = false;
    std::u16string text = NormalizeSourceText(piece, &placeholders, &replaced);
    const bool applied = ProtectPatchPhrases(text);
    return Guarded(piece, [&] {
        std::u16string out = CallTranslate(text);
        // Only a reply that is the marker and nothing else counts as giving up; Guarded turns the
        // exception into the error reply.
        if (out == EngineGiveUpMarker) throw TranslationTimeoutException();
        // Characters come back before phrases: in the other order, a "$" inside a phrase's
        // translation could be taken for a substitute and changed.
        if (replaced) placeholders.Restore(out);
        if (applied) RestorePatchPhrases(out);
        // Escaping comes last so that restored phrases are covered: "<4>" leaves as "&lt;4&gt;".
        return XmlWriteElement(u"Translation", XmlEscape(out));
    });
}

}  // namespace comserver
