// The sizes of a language pair's dictionaries and the "DictionaryInfo"
// document that the DictionaryInfo property returns:
//
//   <DictionaryInfo>
//     one <DI><Name>name</Name><Size>size</Size></DI> per dictionary
//   </DictionaryInfo>
//
// each element followed by one line feed, contents as they stand, the items
// in the order of their names by UTF-16 code units ("System" before
// "business").
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace comserver {

// Dictionary name to size text (the entry count in decimal as the caller
// gave it; never checked). Names are compared exactly.
using DictionarySizeMap = std::map<std::u16string, std::u16string, std::less<>>;

// Adds (name, size) unless the map holds the name already: the first size
// given for a name stays. A name holding "<" or ">" is refused, since it
// would write markup into the document. True when the pair was added.
bool AddDictionarySize(DictionarySizeMap& map, std::u16string_view name, std::u16string_view size);

// The size text of `name`; empty when the map does not hold it.
std::u16string LookupDictionarySize(const DictionarySizeMap& map, std::u16string_view name);

// Adds, through AddDictionarySize, the first "Name" and "Size" contents
// (empty when missing) of every "DI" element of `text` with non-empty
// content, wherever it stands. Pairs already in the map stay.
void DictionarySizesFromXml(DictionarySizeMap& map, std::u16string_view text);

// The "DictionaryInfo" document; an empty map gives the element with empty
// content.
std::u16string DictionarySizesToXml(const DictionarySizeMap& map);

}  // namespace comserver
