// The source-word lookup: literal tokens, contractions split into pieces,
// the slots of every piece or of the whole word, the words of an expansion
// text, unknown-word readings, and the rule attributes later rules test.
// Also the word-node lookup, which marks one slot the same way.
#include "mt/engine/dictionary/units/translation_pair.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/lexicon/lexicon_utils.h"
#include "mt/engine/morphology/lexicon/word_text.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

// Turns one written word into translation slots that carry its text and case as attributes. The
// CLexicon wrappers clear the status and forward to CLexiconRep, where LookupWord leaves its lines
// in data_, the builders make slots from them, and the slots are then marked. A source word is
// tried as a literal token, then as a contraction, then whole, and last becomes an unknown word.
// What is needed from data_ must be read before the next LookupWord, which is why expansion words
// come after a word's own slots. Marked and unknown words are shared between slots through
// lookupCache_.
constexpr uint8_t kNoun = 1;
constexpr uint8_t kAdjective = 4;
constexpr uint8_t kPhrase = 11;
constexpr uint8_t kPersonalPronoun = 14;
constexpr int32_t kAttrWordText = 0;
constexpr int32_t kAttrCapitalized = 10;
constexpr int32_t kAttrAllCaps = 11;
constexpr int32_t kAttrUnknownWord = 60;
// Holds the text as written even where the reading's own word is spelled otherwise, as with
// "colour" read as "color".
constexpr int32_t kAttrLiteralWord = 61;
constexpr int32_t kAttrDontTranslate = 67;

// The case flags of one lookup; the sentence-start check may clear them.
struct CaseFlags {
    bool capitalized = false;
    bool allCaps = false;
    // Counts only for unknown words and literal tokens, where a dot makes the text proper; the
    // sentence-start check leaves it alone.
    bool hasDot = false;

    // The length is tested before the first character is read, so an empty word gives capitalized
    // = false.
    explicit CaseFlags(const CStrDyn& word)
        : capitalized(word.GetLength() != 0 && IsCapitalLetter(word.GetCharAt(0))),
          allCaps(IsUpperCaseText(word)),
          hasDot(word.ContainsChar('.')) {}
};

void SetTrue(CTranslationSlot& slot, int32_t attribute) {
    slot.SetAttrValue(CAttrRef(), attribute, CVarDyn::ConstructInt(kValueTrue));
}

void SetText(CTranslationSlot& slot, int32_t attribute, const CStrDyn& text) {
    slot.SetAttrValue(CAttrRef(), attribute, CVarDyn::ConstructStr(text));
}

// An English word the dictionaries lack that is all small letters and
// ends in a plural "-s" ("girls", not "glass", "virus" or "analysis") is
// taken for a plural noun: its noun reading loses the singular.
constexpr int32_t kFeatureSingular = 2;

bool LooksLikeEnglishPlural(const CStrDyn& text) {
    const uint32_t length = text.GetLength();
    // The minimum of three also keeps the indexes length - 1 and length - 2 in range, since the
    // length is unsigned and the test is made first.
    if (length < 3 || text.GetCharAt(length - 1) != 's') return false;
    const char before = text.GetCharAt(length - 2);
    if (before == 's' || before == 'u' || before == 'i') return false;
    for (uint32_t i = 0; i < length; ++i) {
        const auto b = static_cast<uint8_t>(text.GetCharAt(i));
        // A byte that is its own upper case is a capital, a digit or a sign, so "Girls", "mp3s"
        // and "x-rays" are turned down while "girls" passes.
        if (DynCharTables::UpperCaseTable[b] == b) return false;
    }
    return true;
}

// Takes the one feature away from the slot's noun readings. For "girls" the query is part of
// speech 1 with value 2. It is applied before the words go into the cache, so later slots get them
// already without the singular.
void GuessPluralNoun(CTranslationSlot& slot) {
    CAttrQuery singular;
    singular.code = kAttrQueryPosFeature;
    singular.partOfSpeech = kNoun;
    singular.value = CVarDyn::ConstructInt(kFeatureSingular);
    slot.SubtractAttr(CAttrRef(), singular);
}

// Bits that combine: a word that is both capitalized and all capitals has marks 3. The value is
// also part of the cache keys, so differently marked copies of one word stay apart.
constexpr uint8_t kMarkCapitalized = 1;
constexpr uint8_t kMarkAllCaps = 2;

// The marks of a source-word lookup on every alternative of a slot: the
// literal word, then Capitalized and AllCaps as `marks` says. A fresh slot
// of pairs (nothing chosen or excluded, each pair its own) takes each source
// word marked before from the cache; otherwise the slot is marked as usual.
void MarkSlot(CWordLookupCache& cache, CTranslationSlot& slot, const CStrDyn& literal,
              uint8_t marks) {
    const CVarDyn literalValue = CVarDyn::ConstructStr(literal);
    // Taken before the alternatives are inspected, because the fast path below writes into them
    // through this pointer.
    CTranslationSlotRep* rep = slot.UniqueRep();
    bool fresh = rep != nullptr && rep->chosen == kNoChoice;
    for (uint32_t i = 0; fresh && i < rep->GetCount(); ++i) {
        const CTranslationUnit& unit = *rep->alternatives.ElementAt(i);
        // The order matters: the body is tested for null before its class is asked, and the class
        // before the cast to a pair. A reference count of 1 means that no other holder sees the
        // pair change when it is marked in place.
        fresh =
            !rep->IsExcluded(i) && unit.GetRefCount() == 1 && unit.GetBody() != nullptr &&
            unit.GetBody()->GetClassId() == kUnitClassPair &&
            static_cast<const CTranslationPair*>(unit.GetBody())->source.state == kObjectStateSound;
    }
    // Also taken when the slot has no rep or when a single alternative fails the test; the slot
    // then applies the attributes itself.
    if (!fresh) {
        slot.SetAttrValue(CAttrRef(), kAttrLiteralWord, literalValue);
        if ((marks & kMarkCapitalized) != 0) SetTrue(slot, kAttrCapitalized);
        if ((marks & kMarkAllCaps) != 0) SetTrue(slot, kAttrAllCaps);
        return;
    }
    const CVarDyn trueValue = CVarDyn::ConstructInt(kValueTrue);
    for (uint32_t i = 0; i < rep->GetCount(); ++i) {
        auto* pair = static_cast<CTranslationPair*>(rep->alternatives.ElementAt(i)->GetBody());
        // The source word is both the key and the place for the result. On a hit it is replaced by
        // the copy marked earlier, and nothing is left to do for this pair.
        if (cache.FindMarkedWord(pair->source, literal, marks, pair->source)) continue;
        // Only a shared word is kept: its body is never changed in place.
        const bool shared = pair->source.GetRefCount() > 1;
        // Holding this copy adds a reference, so the count has to be read on the line above; read
        // afterwards it would make any word look shared. The copy keeps the word as it was before
        // marking, to serve as the cache key.
        const CWordInfo unmarked = pair->source;
        pair->SetAttrValue(CAttrRef(), kAttrLiteralWord, literalValue);
        if ((marks & kMarkCapitalized) != 0) {
            pair->SetAttrValue(CAttrRef(), kAttrCapitalized, trueValue);
        }
        if ((marks & kMarkAllCaps) != 0) pair->SetAttrValue(CAttrRef(), kAttrAllCaps, trueValue);
        // Literal and marks belong to the key because one dictionary word can be reached from
        // several spellings: "house" with marks 0 and "House" with marks 1 need different copies.
        if (shared) cache.InsertMarkedWord(unmarked, literal, marks, pair->source);
    }
}

bool FirstIsCompound(const CTranslationSlot& slot) {
    // A slot with no rep or no alternatives counts as not compound, and alternatives after the
    // first are not considered.
    const CTranslationSlotRep* rep = slot.GetRep();
    return rep != nullptr && rep->GetCount() != 0 && rep->alternatives.GetAt(0).IsCompound();
}

// A sentence-initial word keeps Capitalized only when its first reading
// (not a phrase) is itself written with a capital.
void CheckSentenceStart(const CLexiconData& data, CaseFlags& flags) {
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        if (data.LineHasPhrase(i)) continue;
        const CStrDyn word = data.GetLineRef(i).GetWord();
        const auto first = static_cast<uint8_t>(word.GetCharAt(0));
        // A byte that differs from its upper case is a small letter. For "House" read as "house",
        // "h" differs from "H", so the capital is put down to the sentence start and the flag is
        // cleared.
        if (first != DynCharTables::UpperCaseTable[first]) {
            flags.capitalized = false;
            // A single capital such as "A" counts as both capitalized and all capitals; when the
            // reading is the one-letter "a", both flags have to go.
            if (word.GetLength() == 1) flags.allCaps = false;
        }
        // The first line that is no phrase decides alone. With no such line the flags stay as they
        // were.
        return;
    }
}

}  // namespace

CTranslationSlot CLexiconRep::LookupWordNode(const CStrDyn& word, int32_t sentenceStart,
                                             CTokenCursorList* phraseCursors) {
    // Taken from the text as written, before the lookup, since the readings found may be spelled
    // with other letters.
    CaseFlags flags(word);
    const bool found = LookupWord(word, sentenceStart, 0);
    CTranslationSlot slot;
    // A failed lookup gives back an empty slot, not an unknown word.
    if (status != 0) return slot;
    if (found) {
        if (UsesSlotList()) {
            CArrayDyn<CTranslationSlot> slots;
            // A word node holds one slot, so only the first of the list is kept.
            slot = BuildTranslationSlots(slots, word, sentenceStart != 0, phraseCursors).GetAt(0);
        } else {
            BuildTranslationSlot(slot, phraseCursors);
        }
        // Has to run while data_ still holds this word's lines, and before the case attributes are
        // set at the end.
        if ((sentenceStart & 0xFF) != 0 && flags.capitalized) CheckSentenceStart(data_, flags);
        SetText(slot, kAttrLiteralWord, word);
        // A compound also gets its whole written form as word text, beside the literal word that
        // each slot receives.
        if (FirstIsCompound(slot)) SetText(slot, kAttrWordText, word);
    } else {
        // A dot, a capital or a length of one makes the unknown noun proper, as in "U.S.",
        // "Berlin" or "x".
        const bool proper = flags.hasDot || flags.capitalized || word.GetLength() == 1;
        slot.InitFromText(word, kNoun, proper ? 1 : 0, word, language_, otherLanguage_);
        SetTrue(slot, kAttrUnknownWord);
        SetText(slot, kAttrLiteralWord, word);
    }
    if (flags.capitalized) SetTrue(slot, kAttrCapitalized);
    if (flags.allCaps) SetTrue(slot, kAttrAllCaps);
    return slot;
}

CArrayDyn<CTranslationSlot> CLexiconRep::LookupSourceWord(const CStrDyn& word,
                                                          uint8_t sentenceStart,
                                                          CTokenCursorList* phraseCursors) {
    CArrayDyn<CTranslationSlot> result;
    CaseFlags flags(word);
    // A status left over from an earlier failure gives an empty result; the CLexicon wrapper
    // clears it before calling.
    if (status != 0) return result;

    const auto unknownSlot = [&](const CStrDyn& text, uint8_t pos, bool proper) {
        CTranslationSlot slot;
        slot.InitFromText(text, pos, proper ? 1 : 0, text, language_, otherLanguage_);
        return slot;
    };

    // The slot of an unknown word or piece: marked Unknown, with the text as
    // its literal word, then as `marks` says. Its words depend on these
    // alone: the cache keeps them, and later slots share them.
    const auto markedUnknownSlot = [&](const CStrDyn& text, uint8_t pos, bool proper,
                                       uint8_t marks) {
        CWordInfo source;
        CWordInfo target;
        // On a hit the slot is one unit made of the two stored words, which already carry their
        // attributes, so no marking follows.
        if (lookupCache_.FindUnknownWords(text, pos, proper, marks, source, target)) {
            CTranslationSlot slot;
            slot.AddAlternative(CTranslationUnit(source, target));
            return slot;
        }
        CTranslationSlot slot = unknownSlot(text, pos, proper);
        // Proper words are left out, so a name that ends in "s" keeps its singular.
        if (language_ == kEnglish && pos == kNoun && !proper && LooksLikeEnglishPlural(text)) {
            GuessPluralNoun(slot);
        }
        SetTrue(slot, kAttrUnknownWord);
        SetText(slot, kAttrLiteralWord, text);
        if ((marks & kMarkCapitalized) != 0) SetTrue(slot, kAttrCapitalized);
        if ((marks & kMarkAllCaps) != 0) SetTrue(slot, kAttrAllCaps);
        const CTranslationSlotRep* rep = slot.GetRep();
        // The cache stores exactly one source and one target word, so only a slot with a single
        // sound pair can be kept; any other is returned without being stored.
        if (rep != nullptr && rep->state == kObjectStateSound && rep->GetCount() == 1) {
            const CTranslationUnit unit = rep->alternatives.GetAt(0);
            if (unit.GetBody() != nullptr && unit.GetBody()->GetClassId() == kUnitClassPair) {
                const auto* pair = static_cast<const CTranslationPair*>(unit.GetBody());
                lookupCache_.InsertUnknownWords(text, pos, proper, marks, pair->source,
                                                pair->target);
            }
        }
        return slot;
    };

    // A literal token: the text between the markers, never translated.
    static const CStrDyn kOpen("^$%");
    static const CStrDyn kClose("%$^");
    // The length test keeps the two markers from sharing a character: "^$%$^" starts with one and
    // ends with the other but has only five characters. With exactly six the inner text is empty.
    if (word.GetLength() >= 6 && word.StartsWith(kOpen) && word.EndsWith(kClose)) {
        // For "^$%NASA%$^", ten characters long, this takes four characters from position 3:
        // "NASA".
        const CStrDyn inner = word.Mid(3, word.GetLength() - 6);
        // The case is judged on the inner text because the whole token begins with "^", which
        // would never count as a capital.
        const CaseFlags innerFlags(inner);
        CTranslationSlot slot =
            language_ == kGerman && !innerFlags.capitalized
                ? unknownSlot(inner, kAdjective, false)
                : unknownSlot(inner, kNoun, flags.hasDot || innerFlags.capitalized);
        // The literal word keeps the markers, while the slot's own text is the inner part.
        SetText(slot, kAttrLiteralWord, word);
        SetTrue(slot, kAttrDontTranslate);
        if (innerFlags.capitalized) SetTrue(slot, kAttrCapitalized);
        if (innerFlags.allCaps) SetTrue(slot, kAttrAllCaps);
        SetTrue(slot, kAttrUnknownWord);
        result.Add(slot);
        return result;
    }

    const bool slotList = UsesSlotList();
    // The slots of the word in the work area, appended to `out`.
    const auto slotsOf = [&](const CStrDyn& text, CArrayDyn<CTranslationSlot>& out) {
        // The array is emptied first, so `result` may be passed in only while it holds nothing.
        out.RemoveAll();
        if (slotList) {
            BuildTranslationSlots(out, text, sentenceStart != 0, phraseCursors);
        } else {
            CTranslationSlot slot;
            out.Add(BuildTranslationSlot(slot, phraseCursors));
        }
    };
    // The words of an expansion text the entry carries, each one slot.
    const auto expansionWords = [&]() {
        if (!data_.HasOriginalText()) return;
        // Copied out before the loop, because each LookupWord below refills data_.
        CStrDyn rest = data_.GetOriginalText();
        while (rest.GetLength() != 0) {
            CStrDyn next;
            uint32_t blank = 0;
            if (rest.FindChar(' ', blank) && blank < rest.GetLength()) {
                next = rest.Mid(0, blank);
                // With "do not" the first pass takes "do" and leaves "not"; the second finds no
                // blank, takes "not" and empties the rest, which ends the loop.
                rest = rest.Mid(blank + 1, rest.GetLength());
            } else {
                next = rest;
                rest = CStrDyn();
            }
            // A word of the expansion that is not found is dropped and gets no unknown slot.
            if (!LookupWord(next, 0, 0)) continue;
            if (expansionPos != 0) data_.RestrictToPos(expansionPos);
            CArrayDyn<CTranslationSlot> slots;
            slotsOf(next, slots);
            if (slots.GetSize() == 0) continue;
            // The builder's slots are held by `slots` alone: marking them
            // in place copies nothing.
            CTranslationSlot& slot = *slots.ElementAt(0);
            CAttrQuery query;
            query.code = kAttrQueryPos;
            query.partOfSpeech = kPersonalPronoun;
            slot.SetAttr(CAttrRef(), query);
            // Only AllCaps passes on to the expansion words; a leading capital belongs to the
            // written word's own slots.
            if (flags.allCaps) SetTrue(slot, kAttrAllCaps);
            result.Add(slot);
        }
    };

    CStrDyn pieces[3];
    uint8_t restrictions[3] = {};
    // Up to three pieces come back, each with a part of speech it is restricted to, where 0 means
    // no restriction. Empty pieces are passed over.
    if (SplitContraction(word, pieces[0], pieces[1], pieces[2], restrictions[0], restrictions[1],
                         restrictions[2])) {
        for (int p = 0; p < 3; ++p) {
            const CStrDyn& piece = pieces[p];
            if (piece.GetLength() == 0) continue;
            const uint8_t restriction = restrictions[p];
            // Only the first piece can stand at the start of a sentence.
            const bool found = LookupWord(piece, p == 0 ? sentenceStart : 0, 0);
            if (found) {
                if (p == 0) {
                    if (restriction != 0) data_.RestrictToPos(restriction);
                } else if (restriction != 0) {
                    if (data_.HasAnalyses()) {
                        const CDictAnalysis last = data_.GetAnalysis(data_.GetAnalysisCount() - 1);
                        // Negative values are raised to 0 before the cast, which would otherwise
                        // turn them into huge line numbers.
                        const uint32_t first = static_cast<uint32_t>(std::max(0, last.values[4]));
                        const uint32_t count = static_cast<uint32_t>(std::max(0, last.values[5]));
                        for (uint32_t i = first; i < first + count && i < data_.GetLineCount();
                             ++i) {
                            const uint8_t pos = data_.GetLinePos(i, true);
                            // An unflagged line stays as it is when it is a phrase or has the
                            // wanted part of speech. Other lines in the range are flagged and not
                            // removed, so the line numbers stay valid during the loop.
                            if (data_.GetLineFlag(i) == 0 &&
                                (pos == kPhrase || pos == restriction)) {
                                continue;
                            }
                            data_.SetLineFlag(i, 1);
                        }
                    } else {
                        data_.RestrictToPos(restriction);
                    }
                }
                // A found piece whose restriction leaves no lines adds nothing to the result, not
                // even an unknown slot.
                if (data_.GetLineCount() == 0) continue;
                // While the result is empty the piece's slots are built and
                // marked in it; later pieces go through an array of their own.
                CArrayDyn<CTranslationSlot> pieceSlots;
                const bool intoResult = result.GetSize() == 0;
                CArrayDyn<CTranslationSlot>& slots = intoResult ? result : pieceSlots;
                slotsOf(piece, slots);
                // Must come before the marks are worked out. The flags belong to the whole word,
                // so if a one-letter first piece clears allCaps, the later pieces go without
                // AllCaps too.
                if (p == 0 && sentenceStart != 0 && flags.capitalized) {
                    CheckSentenceStart(data_, flags);
                }
                const uint8_t marks = (p == 0 && flags.capitalized ? kMarkCapitalized : 0) |
                                      (flags.allCaps ? kMarkAllCaps : 0);
                for (uint32_t i = 0; i < slots.GetSize(); ++i) {
                    CTranslationSlot& slot = *slots.ElementAt(i);
                    // The literal word is the piece and not the whole contraction.
                    MarkSlot(lookupCache_, slot, piece, marks);
                    if (!intoResult) result.Add(slot);
                }
                expansionWords();
            } else {
                const bool proper =
                    p == 0 && (flags.hasDot || flags.capitalized || word.GetLength() == 1);
                const uint8_t marks = (p == 0 && flags.capitalized ? kMarkCapitalized : 0) |
                                      (flags.allCaps ? kMarkAllCaps : 0);
                // An unknown piece does not undo the split: it gets its own slot and the loop goes
                // on. Only the first piece can be proper.
                result.Add(markedUnknownSlot(piece, kNoun, proper, marks));
            }
        }
        // Once a word has been split it is not looked up whole, even if no piece gave a slot.
        return result;
    }

    if (LookupWord(word, sentenceStart, 0)) {
        // The result is still empty: the slots are built and marked in it.
        slotsOf(word, result);
        if (sentenceStart != 0 && flags.capitalized) CheckSentenceStart(data_, flags);
        const bool englishGerman = (language_ == kEnglish && otherLanguage_ == kGerman) ||
                                   (language_ == kGerman && otherLanguage_ == kEnglish);
        // With a slot list, and outside the English and German pairs, a word whose first headword
        // is itself all capitals gets no AllCaps: the capitals then belong to the entry and not to
        // the way it was written.
        const bool allCaps = flags.allCaps && (!slotList || englishGerman ||
                                               !IsUpperCaseText(data_.GetFirstHeadword()));
        const uint8_t marks =
            (flags.capitalized ? kMarkCapitalized : 0) | (allCaps ? kMarkAllCaps : 0);
        for (uint32_t i = 0; i < result.GetSize(); ++i) {
            CTranslationSlot& slot = *result.ElementAt(i);
            // Compounds are marked attribute by attribute, since they also need the word text; the
            // rest go through the cache.
            if (FirstIsCompound(slot)) {
                SetText(slot, kAttrLiteralWord, word);
                SetText(slot, kAttrWordText, word);
                if (flags.capitalized) SetTrue(slot, kAttrCapitalized);
                if (allCaps) SetTrue(slot, kAttrAllCaps);
            } else {
                MarkSlot(lookupCache_, slot, word, marks);
            }
        }
        // Comes last because it looks up new words, after which data_ no longer describes this
        // one.
        expansionWords();
    } else {
        const uint8_t marks =
            (flags.capitalized ? kMarkCapitalized : 0) | (flags.allCaps ? kMarkAllCaps : 0);
        // An unknown small-letter word in German is taken for an adjective, here only when slot
        // lists are in use; otherwise it becomes a noun, proper by the same three signs as above.
        result.Add(slotList && language_ == kGerman && !flags.capitalized
                       ? markedUnknownSlot(word, kAdjective, false, marks)
                       : markedUnknownSlot(
                             word, kNoun,
                             flags.hasDot || flags.capitalized || word.GetLength() == 1, marks));
    }
    return result;
}

CTranslationSlot CLexicon::LookupWordNode(const CStrDyn& word, int32_t sentenceStart,
                                          CTokenCursorList* phraseCursors) {
    // A lexicon without a body answers with an empty slot.
    if (body_ == nullptr) return CTranslationSlot();
    // Clears what an earlier call left behind, so the status afterwards tells about this lookup
    // alone.
    body_->status = 0;
    return body_->LookupWordNode(word, sentenceStart, phraseCursors);
}

CArrayDyn<CTranslationSlot> CLexicon::LookupSourceWord(const CStrDyn& word, uint8_t sentenceStart,
                                                       CTokenCursorList* phraseCursors) {
    if (body_ == nullptr) return CArrayDyn<CTranslationSlot>();
    // Needed for more than reporting: the lookup it calls returns an empty array at once when the
    // status is not 0, so one failure would otherwise silence the words after it.
    body_->status = 0;
    return body_->LookupSourceWord(word, sentenceStart, phraseCursors);
}

}  // namespace MTBase
