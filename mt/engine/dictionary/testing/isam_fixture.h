// Builds ISAM dictionary files for tests from the builder's text lines.
#pragma once

#include <string>
#include <vector>

#include "mt/engine/dictionary/isam/isam_dict_builder.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase::testing {

// Writes base.IDD from the entry lines, and base.IID when form lines are
// given, into the folder; answers the base path to open. A line the builder
// refuses fails the calling test.
std::string WriteIsamDictionary(const ScratchDir& dir, const std::string& base,
                                const std::vector<std::string>& entries,
                                const std::vector<std::string>& forms = {},
                                const IsamDictOptions& options = IsamDictOptions());

}  // namespace MTBase::testing
