/*
 * Feeds the entry and form lines to one builder, which makes both file images in memory before
 * either is written to the folder.
 */
#include "mt/engine/dictionary/testing/isam_fixture.h"

#include <gtest/gtest.h>

namespace MTBase::testing {

std::string WriteIsamDictionary(const ScratchDir& dir, const std::string& base,
                                const std::vector<std::string>& entries,
                                const std::vector<std::string>& forms,
                                const IsamDictOptions& options) {
    CIsamDictBuilder builder(options);
    std::string error;
    // EXPECT records a refused line with the builder's message and goes on to the next; ASSERT
    // could not be used in a function that returns a value.
    for (const auto& e : entries) EXPECT_TRUE(builder.AddEntryText(e, &error)) << error;
    for (const auto& f : forms) EXPECT_TRUE(builder.AddFormText(f, &error)) << error;
    std::string dictionary, inflections;
    EXPECT_TRUE(builder.Build(&dictionary, &inflections, &error)) << error;
    dir.Write(base + ".IDD", dictionary);
    if (!inflections.empty()) dir.Write(base + ".IID", inflections);
    return dir.File(base);
}

}  // namespace MTBase::testing
