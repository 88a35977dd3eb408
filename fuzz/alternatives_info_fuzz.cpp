// A client's alternatives-information document: every byte is one UTF-16
// unit, so a seed is readable text. Checks that reading ends, that the
// chosen words are pieces of their texts, and that writing what was read
// and reading it again gives the same record whenever the written form can
// hold it (no "<" or NUL in the texts written as they stand, no NUL in the escaped
// ones, shared entries present when there are words).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "comserver/common/records/correspondence.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// What the element reader cannot read back from text written as it stands:
// the search for an opening tag ends at a NUL.
constexpr std::u16string_view kBreaks(u"<\0", 2);

bool IsPieceOf(const std::u16string& piece, const std::u16string& text) {
    return piece.empty() || text.find(piece) != std::u16string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace comserver;
    const std::u16string document(data, data + size);
    AlternativesInfo info;
    info.FromXml(document);

    const ChosenWords words = info.GetChosenWords();
    Check(IsPieceOf(words.source, info.sourceText));
    Check(IsPieceOf(words.target, info.translation));

    const Correspondence& c = info.correspondence;
    bool writable = info.intermediateTranslation.find_first_of(kBreaks) == std::u16string::npos &&
                    info.sourceText.find(u'\0') == std::u16string::npos &&
                    info.translation.find(u'\0') == std::u16string::npos;
    for (const SharedEntry& entry : c.sharedEntries) {
        writable = writable && entry.dText.find_first_of(kBreaks) == std::u16string::npos &&
                   entry.pText.find_first_of(kBreaks) == std::u16string::npos;
    }
    writable =
        writable && (!c.sharedEntries.empty() || (c.sourceWords.empty() && c.targetWords.empty()));
    if (writable) {
        AlternativesInfo again;
        again.FromXml(info.ToXml());
        Check(again == info);
    }
    return 0;
}
