// The server's client of the surface-parser component: the process-wide
// component handle, the token classes, the hand-over of abbreviations, and
// the cutting of a text into the token triples the engine's sentence
// builder reads.
//
// Tokens are triples {text, "", class name}, all Windows-1252. Quote tokens
// become the markers the sentence builder knows: RDQuote "-\"", LDQuote
// "\"-", RQuote "-'", LQuote "'-", Apostrophe "'", DoubleQuote "\"". In
// other tokens the apostrophe-like characters become "'", U+008B "<",
// U+009B ">", U+008C "OE" and U+009C "oe". A stretch "^$%" ... "%$^" is one
// token, both markers kept, with an empty class name.
//
// The process-wide state (handle, classes) is for one thread at a time:
// the engine component calls the server under its lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/str_triple_list.h"
#include "mt/engine/server/parser/parser_component.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

// The markers around a stretch kept whole: one token here, never cut by
// the engine component's sentence segmentation.
inline constexpr std::u16string_view kOpeningMarker = u"^$%";
inline constexpr std::u16string_view kClosingMarker = u"%$^";

// Makes `handle`'s body the process-wide component (releasing the one held
// before); nothing when it is that body already.
void SetGlobalParserComponent(const CParserComponentHandle& handle);
// The process-wide component handle (empty until set or created).
CParserComponentHandle& GetGlobalParserComponent();

// Creates the process-wide component when there is none
// (CParserComponentHandle::Create), asks it for the English parser and
// makes the token classes. False when there is no component or the request
// throws.
bool InitParserTokenClasses();

// The parser's name of an engine language code (1000-1005): "eng", "spa",
// "ger", "fre", "ita", "por"; "eng" for any other code.
std::u16string ParserLanguageName(int32_t languageCode);

// Hands the entries of at least two characters, in order, to the parser of
// the language as its abbreviations. Nothing when the language has no
// parser or the request throws.
void RegisterParserAbbreviations(int32_t languageCode,
                                 const MTBase::CArrayDyn<MTBase::CStrDyn>& abbreviations);

// The tokens of a Windows-1252 text, cut by the parser of the language (the
// English one when the language has none). When `alignment` is given, each
// token's offset in `text` is appended to its source unit starts. No parser
// at all: an empty list, and the record is not touched.
MTBase::CStrTripleList TokenizeWithParser(int32_t languageCode, const MTBase::CStrDyn& text,
                                          MTBase::CAlignmentRecord* alignment);
