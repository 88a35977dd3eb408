/*
 * Brings the engine to the state a request's options ask for and translates single pieces of text
 * with it. The constructor compares the options with those loaded in the shared EngineHolder and,
 * when they differ, loads the set-up and then sends the option values; failures there are thrown.
 * TranslateText relies on the translator this leaves behind: it normalizes the piece, calls the
 * engine, restores the protected characters and escapes the result. Its failures become an
 * "Errors" reply instead of an exception.
 */
#include "comserver/engine/engine_session.h"

#include "comserver/catalogues/pattern_catalogue.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/text/text_utilities.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/engine/engine_exceptions.h"
#include "comserver/engine/engine_holder.h"

namespace comserver {

namespace {

// An option text and the engine's option and value numbers for one of its
// values.
struct OptionValue {
    std::u16string_view value;
    int32_t option;
    int32_t number;
};

// Gender and audience share option 0. They do not collide, because ApplyOptionValues sends gender
// for source "en" and audience for other sources.
constexpr OptionValue kGenderValues[] = {{u"Female", 0, 1}, {u"Male", 0, 0}};
// Texts are matched whole, and several may share a number: "Formal" and "Informal" both give 0.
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

// Compares exactly, including case, and gives nullptr for an unknown text, for which
// ApplyOptionValues then makes no engine call.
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

// `piece` is the text as received, not the normalized one, so a piece of 1300 characters comes
// back whole even though the engine saw 1250.
std::u16string ErrorReply(const std::u16string& message, const std::u16string& piece) {
    return XmlWriteElement(u"Errors", message) + XmlWriteElement(u"Translation", XmlEscape(piece));
}

// The piece as the engine may see it: cut to its length limit, control
// characters and typographic quotes plain, form feed and euro sign
// replaced by placeholders (recorded in `placeholders`). True in *replaced
// when a placeholder was used.
std::u16string NormalizeSourceText(const std::u16string& piece, CharPlaceholders* placeholders,
                                   bool* replaced) {
    std::u16string text = piece.substr(0, EngineSession::kMaxPieceLength);
    *replaced = false;
    for (char16_t& c : text) {
        // Form feed is exempt here so that it reaches the placeholder branch below. Null
        // characters become spaces, which matters because the engine gets the text as a
        // null-terminated string.
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\f') {
            c = u' ';
        } else if (c == u'\u201C' || c == u'\u201D' || c == u'\u201E') {
            c = u'"';
        } else if (c == u'\u2018' || c == u'\u2019') {
            c = u'\'';
        } else if (c == u'\u3000') {
            c = u' ';
        } else if (c == u'\f' || c == u'\u20AC') {
            // The text is passed along so that a substitute not already in it can be chosen: in
            // "a^b\f" the form feed becomes "$". Getting the same character back means no
            // substitution, and the character stays.
            const char16_t substitute = placeholders->Protect(c, text);
            if (substitute != c) {
                c = substitute;
                *replaced = true;
            }
        }
    }
    return text;
}

}  // namespace

// Allocates at least one unit, so Data() is valid for capacity 0 as well. The trailing parentheses
// set all units to 0, so a buffer the engine leaves untouched reads as empty text.
WideBuffer::WideBuffer(uint32_t capacity)
    : m_units(new char16_t[capacity == 0 ? 1 : capacity]()), m_capacity(capacity) {}

// A text of 3 gives 48, and the longest piece of 1250 gives 20000, far inside the range of the
// cast.
uint32_t GetTranslationBufferSize(size_t length) {
    return length == 0 ? 2 : static_cast<uint32_t>(length * 16);
}

EngineSession::EngineSession(EngineHolder& holder, const TranslationOptions& options)
    : m_holder(holder),
      m_options(options),
      m_correspondence(ParseBool(options.GetValue(u"CorrespondingWord", u"0"))),
      m_messageLanguage(LanguageCodeToKind(options.UILanguage())) {
    // The quick path of repeated requests: with the same options, nothing is sent to the engine.
    if (holder.HasModule() && holder.Translator() &&
        TranslationOptions::Equals(m_options, holder.LoadedOptions())) {
        return;
    }
    // LoadSetup comes first because ApplyOptionValues calls the translator it provides. A refused
    // option value also raises the reload flag, since the engine is then only partly set up.
    try {
        holder.LoadSetup(*this);
        ApplyOptionValues();
    } catch (...) {
        holder.SetReloadFlag();
        throw;
    }
}

// Defined here because the header only declares PatternCatalogueSet, and deleting m_patterns needs
// the complete type.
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
    // The defaults are sent even when the request names no value, so a setting from an earlier
    // request does not carry over.
    if (m_options.SourceLanguage() == u"en") {
        apply(FindValue(kGenderValues, m_options.GetValue(u"Gender", u"Male")), true);
        apply(FindValue(kFormalityValues, m_options.GetValue(u"Formality", u"Formal")), true);
    } else {
        apply(FindValue(kAudienceValues, m_options.GetValue(u"Audience", u"Indirect")), false);
    }
}

std::u16string EngineSession::TranslateText(const std::u16string& piece) {
    if (piece == u"ReloadPatchPhrases") {
        return XmlWriteElement(u"Translation", u"Phrases loaded = 0");
    }
    CharPlaceholders placeholders;
    bool replaced = false;
    const std::u16string text = NormalizeSourceText(piece, &placeholders, &replaced);
    try {
        // Allocated inside the try block, so running out of memory also ends in an "Errors" reply.
        WideBuffer buffer(GetTranslationBufferSize(text.size()));
        uint32_t length = buffer.Capacity();
        const int result = m_holder.Translator()->Translate(text.c_str(), buffer.Data(), &length);
        if (result != 0) throw MTErrorException(result, "Translate", m_messageLanguage);
        std::u16string out(buffer.Data());
        // Only an output equal to the marker counts as giving up; a longer text that contains it
        // is an ordinary translation.
        if (out == EngineGiveUpMarker) throw TranslationTimeoutException();
        // Must come before escaping, so that a restored form feed is written as "&#12;".
        if (replaced) placeholders.Restore(out);
        return XmlWriteElement(u"Translation", XmlEscape(out));
    } catch (const TessaroException& e) {
        return ErrorReply(NarrowToWideAcp(e.GetMessage()), piece);
    } catch (...) {
        ScopedMessageLanguage language(m_messageLanguage);
        return ErrorReply(UnknownErrorText(m_messageLanguage), piece);
    }
}

}  // namespace comserver
