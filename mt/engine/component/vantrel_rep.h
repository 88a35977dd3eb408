// The engine component's body as its facade sees it: both interfaces, the
// two operations only the body has, and the counted body base through which
// component handles hold it.
#pragma once

#include <string>

#include "mt/libraries/mtbase/component/component.h"
#include "platform/engine_api/translator.h"

namespace Vantrel {

using MTApi3::LanguagePair;
using MTApi3::TextRange;
using MTApi3::WordAlignment;

// The class name of the engine component, "VantrelComponent".
extern const char16_t* const kVantrelComponentClassName;

class CVantrelRep : public MTApi3::ZUvavezeravo3,
                    public MTApi2::ZArazizuzido2,
                    public MTBase::CComponentBodyBase {
  public:
    ~CVantrelRep() override = default;

    // The server's custom-dictionary commands for the pair (they change
    // nothing but the server's pair list); 0.
    virtual int LoadCustomDictionary(const LanguagePair& languages,
                                     const std::u16string& folder) = 0;
    virtual int UnloadCustomDictionary(const LanguagePair& languages) = 0;
    // A new, fully constructed body of its own (server, engine start-up and
    // session); null when it cannot be allocated.
    virtual CVantrelRep* Clone() const = 0;

    MTBase::CUniStr GetComponentClassName() const override;
};

}  // namespace Vantrel
