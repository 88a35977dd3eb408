// One request's view of the engine, made by EngineLock under the engine
// lock: it sets the engine up for the request's options when they differ
// from the set-up loaded, and translates pieces of text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/options/translation_options.h"

namespace comserver {

class EngineHolder;

// The output buffer of an engine call that returns text: `capacity`
// characters, the first two set to 0 when there are more than 2.
class WideBuffer {
  public:
    explicit WideBuffer(uint32_t capacity);
    char16_t* Data() { return m_units.get(); }
    uint32_t Capacity() const { return m_capacity; }

  private:
    std::unique_ptr<char16_t[]> m_units;
    uint32_t m_capacity;
};

class EngineSession {
  public:
    // Copies the options; when the engine has no module or translator, or
    // the options differ from the loaded ones, runs the holder's LoadSetup
    // and ApplyOptionValues. Throws what they throw (a failed set-up leaves
    // the holder's reload flag set).
    EngineSession(EngineHolder& holder, const TranslationOptions& options);

    // Sets "Gender" and "Formality" (source "en") or "Audience" (any other
    // source) in the engine. Throws MTErrorException "SetOptionValue" when
    // the engine refuses gender or formality.
    void ApplyOptionValues();

    // Translates one piece: the reply is a "Translation" element, or an
    // "Errors" element followed by a "Translation" element holding the
    // piece as received when the engine fails or gives up. A piece longer
    // than kMaxPieceLength is translated as its first kMaxPieceLength
    // characters.
    std::u16string TranslateText(const std::u16string& piece);

    const TranslationOptions& Options() const { return m_options; }
    bool CorrespondenceFlag() const { return m_correspondence; }
    MessageLanguage Language() const { return m_messageLanguage; }
    EngineHolder& Holder() const { return m_holder; }

    static constexpr size_t kMaxPieceLength = 1250;

  private:
    EngineHolder& m_holder;
    TranslationOptions m_options;
    bool m_correspondence;
    MessageLanguage m_messageLanguage;
};

// 16 characters per character of the text; 2 for an empty text.
uint32_t GetTranslationBufferSize(size_t length);

}  // namespace comserver
