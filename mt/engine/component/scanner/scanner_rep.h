// The sentence scanner's token scanner: it walks a text once, cuts it into
// tokens separated by white space (the blanks of platform/blank_units.h)
// and hands out, in text order, every place where a sentence could end:
// each potential character inside a token and each break (TAB or form
// feed).
//
// Reading one token from position p: leading white space other than a
// break is skipped; the token runs to the next white space; a break belongs
// to the token it ends (a break met first makes the one-unit token of it)
// and is one of its candidate positions, as is every potential character in
// it. A break right after skipped white space gives a token with empty text
// whose start is that break.
//
// NextCandidate keeps a window of three tokens (previous, current, next):
// the next token is always read before the current one's candidates are
// handed out, so at the end of the text one more read, which finds nothing,
// moves the last token into the current place with an empty next word.
//
// Positions and lengths count UTF-16 units as given; nothing is folded.
// A token keeps where its characters lie in the scanned text; they are
// copied out only for the candidates handed out. Both bodies are shared
// between handles and copied before a change (MakePrivate).
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "mt/engine/component/scanner/features_rep.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/ref_count.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTTarn {

class CTokenRep : public MTBase::CBodyBase {
  public:
    explicit CTokenRep(int32_t start = 0) : m_start(start) {}

    // Empties the token for another read from `start` (the scanner reuses a
    // body no other handle holds).
    void Reuse(int32_t start);

    // A copy of the place of its characters and of the positions not yet
    // handed out; null when it cannot be allocated.
    virtual CTokenRep* Clone() const;

    int32_t GetStart() const { return m_start; }
    int32_t GetLength() const { return m_length; }
    bool HasCandidates() const { return m_next < m_positions.size(); }

    // The token's characters are the `length` units from `start` of the
    // scanned text.
    void SetText(int32_t start, int32_t length) {
        m_start = start;
        m_length = length;
    }
    void AddCandidate(int32_t position) { m_positions.push_back(position); }
    // The first position not yet handed out, which is then handed out. The
    // caller checks HasCandidates first.
    int32_t TakeCandidate() { return m_positions[m_next++]; }

  private:
    // Candidate positions in text order; those before m_next are handed out.
    std::vector<int32_t> m_positions;
    size_t m_next = 0;
    int32_t m_start;
    int32_t m_length = 0;
};

class CScannerRep : public MTBase::CBodyBase {
  public:
    // An empty text and an empty set: no candidates.
    CScannerRep() = default;
    // `potentialChars` should include TAB; a break always ends a token
    // anyway.
    CScannerRep(const MTBase::CUniStr& text, const MTBase::CUniStr& potentialChars);

    // A TAB, a form feed or a paragraph separator: always a candidate, and
    // one that ends its sentence without the model.
    static constexpr bool IsBreak(char16_t unit) {
        return unit == u'\t' || unit == u'\f' || unit == u'\u2029';
    }

    // A copy sharing the three tokens; null when it cannot be allocated.
    virtual CScannerRep* Clone() const;

    // Fills `candidate` with the next candidate and returns true, or returns
    // false at the end (and at every call after). `*tokensRead` receives the
    // number of tokens this call read. The body must not be shared.
    bool NextCandidate(BoundaryCandidate* candidate, int32_t* tokensRead);

    // Back to the start of the text: position 0 and an empty token window.
    void Restart();
    int32_t GetTokensRead() const { return m_tokensRead; }

  private:
    // Reads one token from the position into `*token`, reusing the body it
    // holds (which no other handle may hold); `*token` is left empty when
    // the text holds no further token. False when nothing was read.
    bool ReadToken(MTBase::CBodyHandle<CTokenRep>* token);
    bool IsPotential(char16_t unit) const {
        return unit < 256 ? (m_latin1Potential[unit >> 6] >> (unit & 63)) & 1
                          : IsPotentialAbove255(unit);
    }
    bool IsPotentialAbove255(char16_t unit) const;
    // The characters of `token`; empty for an empty handle.
    MTBase::CUniStr TokenText(const MTBase::CBodyHandle<CTokenRep>& token) const;

    MTBase::CUniStr m_text;
    MTBase::CUniStr m_potentialChars;
    uint32_t m_position = 0;
    int32_t m_tokensRead = 0;
    MTBase::CBodyHandle<CTokenRep> m_previous;
    MTBase::CBodyHandle<CTokenRep> m_current;
    MTBase::CBodyHandle<CTokenRep> m_next;
    // The potential characters below 256 as a bit set, for the scan.
    uint64_t m_latin1Potential[4] = {0, 0, 0, 0};
};

// Copy on write: gives `handle` a body no other handle shares (a new
// default body for an empty handle, a clone for a shared one) and returns
// it. CMemoryError when a body cannot be allocated.
template <class TBody>
TBody* MakePrivate(MTBase::CBodyHandle<TBody>* handle) {
    TBody* body = handle->Get();
    if (body != nullptr && !handle->IsShared()) return body;
    TBody* fresh = body != nullptr ? body->Clone() : new (std::nothrow) TBody();
    if (fresh == nullptr) throw MTBase::CMemoryError();
    handle->Reset(fresh);
    return fresh;
}

}  // namespace MTTarn
