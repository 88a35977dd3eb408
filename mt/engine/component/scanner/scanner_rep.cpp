/*
 * Turns a text into boundary candidates by reading one token ahead. ReadToken moves m_position
 * over one token and notes the places of its candidates; NextCandidate shifts the three-token
 * window until the current token has a place to hand out, then cuts the words around it from the
 * text. Token bodies are recycled or shared between scanner copies, so a body is written to only
 * after a check that no other handle holds it.
 */
#include "mt/engine/component/scanner/scanner_rep.h"

#include <algorithm>
#include <new>

#include "platform/blank_units.h"

namespace MTTarn {

using namespace MTBase;

// Positions and m_next have to be reset together, since HasCandidates compares one with the size
// of the other. Clearing the vector keeps its storage for the next token.
void CTokenRep::Reuse(int32_t start) {
    m_positions.clear();
    m_next = 0;
    m_start = start;
    m_length = 0;
}

CScannerRep::CScannerRep(const CUniStr& text, const CUniStr& potentialChars)
    : m_text(text), m_potentialChars(potentialChars) {
    const char16_t* units = potentialChars.GetText();
    for (int32_t i = 0, n = potentialChars.GetLength(); i < n; ++i) {
        // One bit per unit: the upper two bits of the byte pick the word and the lower six the
        // bit. U+0085 is 133, so it sets bit 5 of word 2. Units from 256 up are left to
        // IsPotentialAbove255.
        if (units[i] < 256) m_latin1Potential[units[i] >> 6] |= uint64_t{1} << (units[i] & 63);
    }
}

CTokenRep* CTokenRep::Clone() const {
    auto* copy = new (std::nothrow) CTokenRep(m_start);
    if (copy != nullptr) {
        copy->m_length = m_length;
        copy->m_positions = m_positions;
        copy->m_next = m_next;
    }
    return copy;
}

CScannerRep* CScannerRep::Clone() const {
    // The constructor builds the bit set again; the token handles copied below still point to the
    // same bodies, which NextCandidate copies before it takes a position from them.
    auto* copy = new (std::nothrow) CScannerRep(m_text, m_potentialChars);
    if (copy != nullptr) {
        copy->m_position = m_position;
        copy->m_tokensRead = m_tokensRead;
        copy->m_previous = m_previous;
        copy->m_current = m_current;
        copy->m_next = m_next;
    }
    return copy;
}

// The window has to go along with the position, or candidates left in the old tokens would come
// out before those of the first token.
void CScannerRep::Restart() {
    m_position = 0;
    m_tokensRead = 0;
    m_previous.Reset();
    m_current.Reset();
    m_next.Reset();
}

bool CScannerRep::IsPotentialAbove255(char16_t unit) const {
    const char16_t* units = m_potentialChars.GetText();
    for (int32_t i = 0, n = m_potentialChars.GetLength(); i < n; ++i) {
        if (units[i] == unit) return true;
    }
    return false;
}

CUniStr CScannerRep::TokenText(const CBodyHandle<CTokenRep>& token) const {
    return token.Get() != nullptr ? m_text.Mid(token->GetStart(), token->GetLength()) : CUniStr();
}

bool CScannerRep::ReadToken(CBodyHandle<CTokenRep>* token) {
    const char16_t* text = m_text.GetText();
    const uint32_t length = static_cast<uint32_t>(m_text.GetLength());
    uint32_t p = m_position;
    uint32_t start = p;
    uint32_t last = p;
    CTokenRep* made = nullptr;
    // Makes the token on first need, by which time leading blanks are skipped and `start` is
    // final. It reuses the body in `*token` if there is one.
    auto create = [&] {
        if (made != nullptr) return;
        if (token->Get() != nullptr) {
            made = token->Get();
            made->Reuse(static_cast<int32_t>(start));
            return;
        }
        made = new (std::nothrow) CTokenRep(static_cast<int32_t>(start));
        if (made == nullptr) throw CMemoryError();
        token->Reset(made);
    };
    while (p < length) {
        const char16_t c = text[p];
        if (IsBreak(c)) {
            create();
            made->AddCandidate(static_cast<int32_t>(p));
            ++p;
            break;
        }
        if (platform::IsBlankUnit(c)) {
            ++p;
            // True only for a blank at the token's start, which is skipped by moving `start`; a
            // later blank ends the token and is consumed with it.
            if (start + 1 == p) {
                start = p;
                continue;
            }
            break;
        }
        if (IsPotential(c)) {
            create();
            made->AddCandidate(static_cast<int32_t>(p));
        }
        if (last < p) last = p;
        ++p;
    }
    // `last` is the last unit that belongs to the text. For "a  \tb" the second read skips a blank
    // to start 3 while `last` stays 2, so the TAB's token keeps length 0. The second test covers a
    // read that begins at the end of the text.
    if (start <= last && start < length) {
        create();
        const uint32_t count = std::min(last, length - 1) - start + 1;
        made->SetText(static_cast<int32_t>(start), static_cast<int32_t>(count));
    }
    // Drops the recycled body when no token was found, as its old text would otherwise show up as
    // the next word.
    if (made == nullptr) token->Reset();
    m_position = p;
    return start != p;
}

bool CScannerRep::NextCandidate(BoundaryCandidate* candidate, int32_t* tokensRead) {
    m_tokensRead = 0;
    while (m_current.Get() == nullptr || !m_current->HasCandidates()) {
        // The token that leaves the window is reused when no other handle
        // holds it.
        CBodyHandle<CTokenRep> read = std::move(m_previous);
        if (read.IsShared()) read.Reset();
        const bool found = ReadToken(&read);
        m_previous = std::move(m_current);
        m_current = std::move(m_next);
        m_next = std::move(read);
        // Leaves only after the shift, so that the last token reaches the current place: "end." is
        // read in the first round and becomes current in the second, which finds nothing and is
        // not counted.
        if (!found) break;
        ++m_tokensRead;
    }
    *tokensRead = m_tokensRead;
    if (m_current.Get() == nullptr || !m_current->HasCandidates()) return false;

    // Taking a position changes the token, which a cloned scanner may share.
    CTokenRep* current = MakePrivate(&m_current);
    const int32_t start = current->GetStart();
    const int32_t position = current->TakeCandidate();
    const CUniStr word = TokenText(m_current);
    candidate->position = position;
    candidate->previousWord = TokenText(m_previous);
    candidate->word = word;
    candidate->nextWord = TokenText(m_next);
    candidate->leftPart = word.Mid(0, position - start);
    candidate->rightPart = word.Mid(position - start + 1, word.GetLength());
    // Read from the text, not the word, because a break that ends a token lies outside its word.
    candidate->character = m_text.GetAt(position);
    return true;
}

}  // namespace MTTarn
