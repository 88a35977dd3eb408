// CTokenCursor: reads the pattern text of a multi-word dictionary entry
// (a phrase or idiom) token by token; CTokenCursorList: the cursors the
// lexicon collects for the phrases of a sentence.
//
// Pattern text: a head, ':', a tail and ';'. The head is the run of tokens
// that must match consecutive words of a sentence; tokens are separated by
// blanks. Token forms: a word (up to '{', blank, ';', ':', '*', '"' or ',';
// "(...)" groups inside it are dropped; "~" stands for the headword), a
// quoted word, '*' (wildcard: repeat mark), ',' (the token ","), a '{' set
// '}' (repeat mark) and, for phrases (part of speech 11) only, a '<' set
// '>'. A set holds part-of-speech labels or names, attribute names of the
// part of speech named before them, quoted names and small numbers (at most
// 8), joined by '+'; reading a set only checks it.
//
// A pattern without ':' is read as headword + ":" + pattern. Init normalises
// the pattern (a final ';' is added) and counts the head and tail tokens; a
// pattern that cannot be read through marks the cursor invalid.
//
// Copies share their strings and their translation slot. A list is a
// copy-on-write handle: changes go through MakeUnique first. Neither is
// thread-safe.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CTokenCursor {
  public:
    // The longest word token; longer words make the pattern unreadable.
    static constexpr uint32_t kMaxWordLength = 1024;

    CTokenCursor() = default;
    CTokenCursor(const CTokenCursor&) = default;
    CTokenCursor& operator=(const CTokenCursor&) = default;

    // Stores the fields, normalises the pattern and counts its tokens;
    // position 0 afterwards. `unused` is 0.
    void Init(int32_t language, const CStrDyn& headword, uint8_t partOfSpeech, uint8_t morphCode,
              const CStrDyn& pattern, const CTranslationSlot& translations, int32_t unused = 0);
    // Position 0, repeat mark 0; answers the invalid byte.
    uint8_t Reset();
    // Reads the next token; false when none could be read.
    bool NextToken();
    // Restarts at 0 when past the head end; true when a token was read and
    // it still lies within the head.
    bool NextTokenInRange();

    const CStrDyn& GetToken() const { return token_; }
    // The pattern after ':' up to its end.
    CStrDyn GetTail() const;
    const CStrDyn& GetPattern() const { return pattern_; }
    const CStrDyn& GetHeadword() const { return headword_; }
    uint32_t GetTokenCount() const { return headCount_; }
    uint32_t GetHyphenCount() const { return hyphens_; }
    uint32_t GetTailCount() const { return tailCount_; }
    uint8_t GetRepeatMark() const { return repeat_; }
    uint8_t IsInvalid() const { return invalid_; }
    uint8_t GetPartOfSpeech() const { return partOfSpeech_; }
    uint8_t GetMorphCode() const { return morphCode_; }
    int32_t GetLanguage() const { return language_; }
    const CTranslationSlot& GetSlot() const { return translations_; }
    // The slot becomes a sharer of `slot`.
    void SetSlot(const CTranslationSlot& slot) { translations_ = slot; }

  private:
    // Reads a word at the position; false for an empty or overlong word.
    bool ReadWord();
    bool ReadQuoted();
    // Checks a set from the position (on its opening character) to its
    // end and steps past it.
    bool ReadSet();
    char CharAtPos() const { return pattern_.GetCharAt(position_); }
    void SkipBlanks();

    uint8_t invalid_ = 0;
    int32_t language_ = 0;
    uint8_t partOfSpeech_ = 0;
    uint8_t morphCode_ = 0;
    CStrDyn headword_;
    CStrDyn pattern_;
    uint32_t headEnd_ = 0;
    uint32_t position_ = 0;
    uint32_t headCount_ = 0;
    uint32_t hyphens_ = 0;
    uint32_t tailCount_ = 0;
    CStrDyn token_;
    uint8_t repeat_ = 0;
    CTranslationSlot translations_;
};

struct CTokenCursorListRep : CDynBody {
    CArrayDyn<CTokenCursor> items;
    CTokenCursorListRep* Clone() const;
};

class CTokenCursorList : public CObjectState {
  public:
    CTokenCursorList() = default;
    CTokenCursorList(const CTokenCursorList& other) : CObjectState(other), handle_(other.handle_) {}
    CTokenCursorList& operator=(const CTokenCursorList& other);

    uint32_t GetCount() const;
    // A shared empty cursor without a body or past the end.
    const CTokenCursor& GetAt(uint32_t i) const;
    // Copy-on-write; a list without a body gets an empty one. State 3000
    // when no body could be had.
    void MakeUnique();
    // Unique, then appends / stores a copy (the count grows to i + 1).
    bool Add(const CTokenCursor& cursor);
    bool SetAt(uint32_t i, const CTokenCursor& cursor);
    void Release() { handle_.Release(); }
    int32_t GetRefCount() const { return handle_.GetRefCount(); }

  private:
    CDynHandle<CTokenCursorListRep> handle_;
};

}  // namespace MTBase
