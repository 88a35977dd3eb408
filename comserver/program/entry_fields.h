// The engine's dictionary-entry text: fields, each its key ("word=", ...),
// the value and a TAB, in the fixed key order of kEntryKeys, only fields
// with a non-empty value written. Every request the program sends the
// engine is built here, and every entry text the engine returns is read
// here.
//
// A value never holds TAB, CR, LF or NUL: such a value would split or end
// its field, so BuildEntryText refuses it before anything reaches the
// engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace comserver {

inline constexpr std::u16string_view kWordKey = u"word=";
inline constexpr std::u16string_view kHeadwordKey = u"headword=";
inline constexpr std::u16string_view kPhraseKey = u"phrase=";
inline constexpr std::u16string_view kTranslationKey = u"translation=";
inline constexpr std::u16string_view kPartOfSpeechKey = u"partofspeech=";
inline constexpr std::u16string_view kMorphologyKey = u"morphology=";
inline constexpr std::u16string_view kDomainKey = u"domain=";
inline constexpr std::u16string_view kAttributeKey = u"attribute=";
inline constexpr std::u16string_view kCommentKey = u"comment=";
inline constexpr std::u16string_view kInclusionKey = u"inclusion=";
inline constexpr std::u16string_view kUserKey = u"user=";
inline constexpr std::u16string_view kDateKey = u"date=";
inline constexpr std::u16string_view kGenderKey = u"gender=";

// Every key, in the order the fields are written.
inline constexpr std::u16string_view kEntryKeys[] = {
    kWordKey,       kHeadwordKey, kPhraseKey,    kTranslationKey, kPartOfSpeechKey,
    kMorphologyKey, kDomainKey,   kAttributeKey, kCommentKey,     kInclusionKey,
    kUserKey,       kDateKey,     kGenderKey};

// One field of a request: a key of kEntryKeys and its value.
using EntryField = std::pair<std::u16string_view, std::u16string_view>;

// Throws StringException "Invalid character in dictionary entry." when
// `value` holds TAB, CR, LF or NUL.
void CheckEntryValue(std::u16string_view value);

// The entry text of `fields`, given in any order: each non-empty value as
// key, value, TAB, in key order. Throws StringException (CheckEntryValue)
// for a value with a forbidden character, and std::invalid_argument for a
// key that is not one of kEntryKeys or that comes twice.
std::u16string BuildEntryText(const std::vector<EntryField>& fields);

// Where the value of `key` lies in `entry`: the key counts only at the
// start of the text or right after a TAB; the value runs to the next TAB
// or the end of the text. With no "word=" field, "word=" finds the value of
// "headword=". False when the field is absent.
bool FindEntryField(std::u16string_view entry, std::u16string_view key, size_t* start,
                    size_t* length);

// The value of `key` in `entry` (FindEntryField); empty when absent.
std::u16string GetEntryField(std::u16string_view entry, std::u16string_view key);

// The number of a code text such as "0x0000001a": its characters from the
// third on read as hexadecimal digits ("a"-"f" and "A"-"F" count 10 to 15,
// any other character its code minus that of "0"); the first two are never
// read, and a text of two characters or fewer gives 0.
int32_t HexCodeToInt(std::u16string_view code);

// The items of an engine list reply: texts each followed by two NULs,
// within the first `length` characters of `buffer`, up to the first empty
// item. An item cut by `length` ends there.
std::vector<std::u16string> ReadEntryList(const char16_t* buffer, size_t length);

}  // namespace comserver
