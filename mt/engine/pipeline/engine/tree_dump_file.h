// "treedump.txt": the process-wide dump of translated sentences, written
// while the DUMP switch is set. It lies in the rule log folder
// (rule_profiler.h), is created readable and writable by the owner only
// and emptied when the first sentence of the process opens it, and stays
// open. Per sentence: every input token's text followed by a blank, a line
// feed, the tree's debug text and a line feed; flushed at once. When it
// cannot be opened nothing is written and the next sentence tries again.
// Its own lock serialises the writers.
#pragma once

#include "mt/engine/core/str_triple_list.h"
#include "mt/libraries/objectstate/str_dyn.h"

// False when the file could not be opened or written.
bool WriteTreeDump(const MTBase::CStrTripleList& input, const MTBase::CStrDyn& treeText);
