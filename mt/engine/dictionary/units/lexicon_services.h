// CLexiconServices: what translation units ask of the lexicon of the target
// language. The lexicon implements it; the units take a pointer, and a null
// pointer is "no lexicon": language 999, every lookup fails, every
// morphology answer is 0.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CLexiconServices {
  public:
    virtual ~CLexiconServices() = default;

    // The lexicon's engine language code (1000-1005).
    virtual int32_t GetLanguage() const = 0;
    // Looks the word up in the lexicon's dictionaries and fills `data` with
    // the lines found, its lookup key and the text as found; with
    // notHeadword the word is taken as a possibly inflected form. True when
    // at least one line was found.
    virtual bool LookupInto(const CStrDyn& word, CLexiconData& data, bool notHeadword) = 0;
    // With selector 0 the morphology analyser's code for the word as the
    // given part of speech.
    virtual uint8_t CheckWordAttribute(const CStrDyn& word, uint8_t partOfSpeech,
                                       int32_t selector) = 0;
};

}  // namespace MTBase
