// Words after which a sentence goes on: the articles, prepositions,
// conjunctions, possessive determiners and titles of a language, which
// never end a sentence, a heading or a list item ("the", "with", "and",
// "Mr"; "el", "con"; "der", "mit"; "le", "avec"; "il", "con"; "o", "com").
// A word that also ends clauses (a verb, a pronoun, a separable particle
// such as German "an") is not among them.
#pragma once

#include <cstdint>
#include <string_view>

namespace Vantrel {

// Whether `word` (letters only, any case) is such a word of `language`, a
// primary language number: 7 German, 9 English, 10 Spanish, 12 French, 16
// Italian, 22 Portuguese. Another language has none.
bool IsRunOnWord(std::u16string_view word, int32_t language);

}  // namespace Vantrel
