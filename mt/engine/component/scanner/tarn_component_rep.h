// The sentence-scanner component: turns a text into sentence records with
// the configurations of "tarn.cfg" (tarn_configurations.h), the token
// scanner (scanner_rep.h) and the two-class boundary model.
//
// A sentence record is a generic list of three numbers: the start of the
// sentence in the text, its length, and the number of tokens the scanner
// read for the candidate that ended it. Positions and lengths count UTF-16
// units as given (the engine hands each unit its Windows-1252 byte
// widened, so offsets never move).
//
// A sentence ends with the last unit of the token that holds an accepted
// candidate, or with a break, a TAB or a form feed (which always ends one,
// without the model). A
// further accepted candidate in the same token gives a record of length 0.
// The rest of the text after the last boundary, white space included, is
// the last record of ScanText.
//
// Boundary model of the current configuration, with feature set F, weights
// w[0..n-1] (n = feature count + 1) and divisor N: f0 and f1 are
// F.ComputeFeatures for class 0 and 1; P_k is the product of w[i] over
// the i < n-1 with f_k[i] != 0, times w[n-1] to the power f_k[n-1]. The
// candidate is a boundary when (P0/N) / (P0/N + P1/N) > 0.5; a result that
// is not a number (N = 0 among others) is no boundary.
//
// The component takes no lock: the engine component serialises its calls.
// Bodies are shared between handles and copied before a change
// (CTarnComponentHandle::MakePrivate), so a copy made for one caller never
// alters another's.
#pragma once

#include <cstdint>

#include "mt/engine/component/scanner/features_rep.h"
#include "mt/engine/component/scanner/scanner_rep.h"
#include "mt/engine/component/scanner/tarn_configurations.h"
#include "mt/libraries/mtbase/component/component.h"
#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTTarn {

// The component's class name, "TarnComponent".
extern const char16_t* const kTarnComponentClassName;

// The operations of a scanner component body.
class CTarnComponentRepBase : public MTBase::CComponentBodyBase {
  public:
    // A new body, a copy of this one; null when it cannot be allocated.
    virtual CTarnComponentRepBase* Clone() const = 0;
    // A new set holding every usable configuration name.
    virtual MTBase::CGenericSet GetConfigurationNames() const = 0;
    // The current configuration name.
    virtual MTBase::CGeneric GetConfiguration() const = 0;
    // Makes `name` current when it is a configuration name and returns it;
    // otherwise returns the null value and nothing changes. A text already
    // started keeps its potential characters; the model uses the new
    // configuration from the next candidate on.
    virtual MTBase::CGeneric SelectConfiguration(const MTBase::CGeneric& name) = 0;
    // The records of the whole text in text order. An empty text gives the
    // empty list and leaves the previous text and scanner in place.
    virtual MTBase::CGenericList ScanText(const MTBase::CUniStr& text, int32_t unused) = 0;
    // Starts `text` and returns its first sentence (empty for an empty
    // text, which starts nothing).
    virtual MTBase::CUniStr FirstSentence(const MTBase::CUniStr& text) = 0;
    // The text of the next sentence; empty at the end. The rest of the text
    // after the last boundary is not returned.
    virtual MTBase::CUniStr NextSentenceText() = 0;
    // Makes `text` current with a new scanner over the current
    // configuration's potential characters; the sentence start becomes 0.
    virtual bool StartText(const MTBase::CUniStr& text) = 0;
    // Goes back to the start of the current text: the scanner reads again
    // from position 0 with an empty token window (and the potential
    // characters it was started with), and the sentence start becomes 0.
    virtual bool Rewind() = 0;
    // The boundary model of the current configuration.
    virtual bool IsSentenceBoundary(const BoundaryCandidate& candidate) const = 0;
    // The next record, or the empty list at the end (and before a text was
    // started).
    virtual MTBase::CGenericList NextSentence(int32_t unused) = 0;

    MTBase::CUniStr GetComponentClassName() const override;
};

class CTarnComponentRep : public CTarnComponentRepBase {
  public:
    // Loads "tarn.cfg" from the data folder (LoadTarnConfigurationFile and
    // its exceptions); the first name becomes current.
    CTarnComponentRep();
    // The same over tables already loaded (they hold at least one name).
    explicit CTarnComponentRep(const CTarnConfigurations& tables);

    CTarnComponentRepBase* Clone() const override;
    MTBase::CGenericSet GetConfigurationNames() const override;
    MTBase::CGeneric GetConfiguration() const override;
    MTBase::CGeneric SelectConfiguration(const MTBase::CGeneric& name) override;
    MTBase::CGenericList ScanText(const MTBase::CUniStr& text, int32_t unused) override;
    MTBase::CUniStr FirstSentence(const MTBase::CUniStr& text) override;
    MTBase::CUniStr NextSentenceText() override;
    bool StartText(const MTBase::CUniStr& text) override;
    bool Rewind() override;
    bool IsSentenceBoundary(const BoundaryCandidate& candidate) const override;
    MTBase::CGenericList NextSentence(int32_t unused) override;

  private:
    CTarnConfigurations m_tables;
    MTBase::CSymbol m_current;
    MTBase::CBodyHandle<CScannerRep> m_scanner;
    int32_t m_sentenceStart = 0;
    MTBase::CUniStr m_text;
};

// The handle through which the engine holds its scanner body.
class CTarnComponentHandle : public MTBase::CComponent {
  public:
    // Makes a new CTarnComponentRep (loading "tarn.cfg") and holds it in
    // place of the body held before. CMemoryError when it cannot be
    // allocated; an exception of the loader leaves the handle unchanged.
    void Create();
    // The scanner body; null when the handle is empty or holds another
    // kind of body.
    CTarnComponentRepBase* GetTarnRep() const;
    // Copy on write before a change: when another handle shares the body,
    // this one moves to a clone (CMemoryError when it cannot be made).
    // Returns the body; null for an empty handle.
    CTarnComponentRepBase* MakePrivate();
};

// The scanner's class factory. The engine creates its scanner through
// CTarnComponentHandle::Create; this factory is not registered with the
// component manager.
class CTarnInterface : public MTBase::CComponentInterface {
  public:
    // "TarnComponent".
    MTBase::CUniStr GetClassName() const override;
    // Sets `out` to a new CTarnComponentRep (loading "tarn.cfg").
    void CreateBody(MTBase::CComponent& out) override;

    // The one instance, built on first use.
    static CTarnInterface& Instance();
};

}  // namespace MTTarn
