// Aligned translation: the engine's word alignment turned into the
// correspondence record that follows the translation, and bilingual text.
#include <algorithm>

#include "comserver/common/langid/language_identifier.h"
#include "comserver/common/scanner/sentence_splitter.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_session.h"
#include "platform/engine_api/result_codes.h"

namespace comserver {

namespace {

// The buffers of one TranslateWithAlignment call.
struct AlignmentBuffers {
    // Spans and links are flat arrays with two numbers per item, hence twice the capacity. The
    // widening to size_t comes before the multiplication, so a large capacity does not wrap in 32
    // bits.
    explicit AlignmentBuffers(uint32_t capacity)
        : text(capacity),
          sourceSpans(2 * size_t{capacity}),
          targetSpans(2 * size_t{capacity}),
          links(2 * size_t{capacity}) {}

    WideBuffer text;
    std::vector<int32_t> sourceSpans;
    std::vector<int32_t> targetSpans;
    std::vector<int32_t> links;
};

// Makes one call and leaves `buffers` ready for what comes next: enlarged when the engine lacked
// room, cut to the reported counts on success, unchanged on other failures. It does not repeat the
// call itself; the caller does that with the same buffers. The counts passed are numbers, not
// pairs.
int CallTranslateWithAlignment(MTApi2::ZArazizuzido2* translator, const std::u16string& text,
                               AlignmentBuffers& buffers) {
    uint32_t length = buffers.text.Capacity();
    auto sourceCount = static_cast<uint32_t>(buffers.sourceSpans.size());
    auto targetCount = static_cast<uint32_t>(buffers.targetSpans.size());
    auto linkCount = static_cast<uint32_t>(buffers.links.size());
    const int result = translator->TranslateWithAlignment(
        text.c_str(), buffers.text.Data(), &length, buffers.sourceSpans.data(), &sourceCount,
        buffers.targetSpans.data(), &targetCount, buffers.links.data(), &linkCount);
    if (result == MTApi2::kResultBufferTooSmall) {
        // Room for what the engine reported, keeping what was there.
        buffers.text.Resize(std::max(length, buffers.text.Capacity()));
        auto grow = [](std::vector<int32_t>& array, uint32_t count) {
            array.assign(std::max<size_t>(count, array.size()), 0);
        };
        grow(buffers.sourceSpans, sourceCount);
        grow(buffers.targetSpans, targetCount);
        grow(buffers.links, linkCount);
        return result;
    }
    if (result == 0) {
        // Without the cut, the unused zeros at the end would read as links between the first
        // words. The minimum keeps a count larger than the array from growing it.
        buffers.sourceSpans.resize(std::min<size_t>(sourceCount, buffers.sourceSpans.size()));
        buffers.targetSpans.resize(std::min<size_t>(targetCount, buffers.targetSpans.size()));
        buffers.links.resize(std::min<size_t>(linkCount, buffers.links.size()));
    }
    return result;
}

}  // namespace

// `index` is the position of the start number in the flat array, not the number of the pair: the
// second span is at 2. When it returns false, *span is unchanged.
bool ReadAlignmentSpan(int32_t index, const std::vector<int32_t>& spans, size_t textLength,
                       WordSpan* span) {
    if (index < 0 || static_cast<size_t>(index) + 1 >= spans.size()) return false;
    // Read as unsigned, a negative number becomes huge and fails the range check: -1 turns into
    // 4294967295. The 64-bit sum below keeps start plus length from wrapping. A span may end
    // exactly at the text's end, as 5 + 2 does in a text of 7.
    const auto start = static_cast<uint32_t>(spans[index]);
    const auto length = static_cast<uint32_t>(spans[index + 1]);
    if (start > textLength || uint64_t{start} + length > textLength) return false;
    span->start = static_cast<int32_t>(start);
    span->length = static_cast<int32_t>(length);
    return true;
}

// Each link is a pair, target index first, then source index. A link with a bad index or span is
// skipped and the rest still count; an odd number at the end is ignored. Every distinct source
// span gets one entry, shared by a source word and a target word.
std::u16string BuildCorrespondence(const std::vector<int32_t>& sourceSpans,
                                   const std::vector<int32_t>& targetSpans,
                                   const std::vector<int32_t>& links, size_t sourceLength,
                                   size_t translationLength) {
    Correspondence record;
    for (size_t i = 0; i + 1 < links.size(); i += 2) {
        WordSpan target;
        WordSpan source;
        if (!ReadAlignmentSpan(links[i], targetSpans, translationLength, &target)) continue;
        if (!ReadAlignmentSpan(links[i + 1], sourceSpans, sourceLength, &source)) continue;
        // Words are compared by their spans, not their indexes, since the engine may list a source
        // word again for each target piece: in {0, 4, 0, 4} the indexes 0 and 2 are the same word.
        const auto same = std::find_if(
            record.sourceWords.begin(), record.sourceWords.end(), [&](const WordSpan& known) {
                return known.start == source.start && known.length == source.length;
            });
        if (same != record.sourceWords.end()) {
            const int32_t entry = same->entry;
            for (WordSpan& recorded : record.targetWords) {
                if (recorded.entry != entry) continue;
                // Stretches the recorded target to cover both pieces and the gap between them,
                // whichever comes first: 5 to 8 and 12 to 16 become start 5, length 11.
                const int32_t end =
                    std::max(recorded.start + recorded.length, target.start + target.length);
                recorded.start = std::min(recorded.start, target.start);
                recorded.length = end - recorded.start;
            }
            continue;
        }
        // Taken before the list grows, so it is the index of the shared entry added next.
        const auto entry = static_cast<int32_t>(record.sharedEntries.size());
        record.sharedEntries.emplace_back();
        record.sourceWords.push_back({source.start, source.length, entry, 0});
        record.targetWords.push_back({target.start, target.length, entry, 0});
    }
    return record.ToXml();
}

// The reply for a piece already in the target language: the piece itself, each sentence linked to
// itself. Empty means the case does not apply and the engine has to translate. Spans on both sides
// count characters of the unescaped piece.
std::u16string EngineSession::BilingualReply(const std::u16string& piece) {
    if (!ParseBool(m_options.GetValue(u"BilingualText", u"0"))) return {};
    const LanguageGuess guess = LanguageIdentifier::Instance().Identify(piece);
    // A piece whose language was not recognised goes to the engine, even if the target language
    // were empty too.
    if (guess.code.empty() || guess.code != WideToNarrowAcp(m_options.TargetLanguage())) return {};
    SentenceSplitter splitter(m_options.TargetLanguage(), true);
    std::vector<SentenceSpan> sentences;
    splitter.FindSentences(piece, &sentences);
    Correspondence record;
    for (const SentenceSpan& sentence : sentences) {
        const auto entry = static_cast<int32_t>(record.sharedEntries.size());
        record.sharedEntries.emplace_back();
        record.sourceWords.push_back({sentence.Start, sentence.Length, entry, 0});
        record.targetWords.push_back({sentence.Start, sentence.Length, entry, 0});
    }
    return XmlWriteElement(u"Translation", XmlEscape(piece)) + record.ToXml();
}

std::u16string EngineSession::TranslateAligned(const std::u16string& piece) {
    std::u16string reply = BilingualReply(piece);
    if (!reply.empty()) return reply;
    CharPlaceholders placeholders;
    bool replaced = false;
    std::u16string text = NormalizeSourceText(piece, &placeholders, &replaced);
    // Comes after normalizing, so phrases are searched in the text the engine would get and their
    // placeholders are not normalized.
    const bool applied = ProtectPatchPhrases(text);
    // The exceptions thrown inside are turned into an error reply that carries the original piece,
    // not the normalized text.
    return Guarded(piece, [&] {
        AlignmentBuffers buffers(GetTranslationBufferSize(text.size()));
        int result = CallTranslateWithAlignment(m_holder.Translator(), text, buffers);
        // Asked again once only, with the enlarged buffers; if they are still too small, the
        // result is nonzero and ends as an error below.
        if (result == MTApi2::kResultBufferTooSmall) {
            result = CallTranslateWithAlignment(m_holder.Translator(), text, buffers);
        }
        if (result != 0) throw MTErrorException(result, "Translate", m_messageLanguage);
        std::u16string out = buffers.text.Text();
        // Has to precede the restoring steps, as the marker is recognised only when it is the
        // engine's whole text.
        if (out == EngineGiveUpMarker) throw TranslationTimeoutException();
        // Characters go back before the phrases, so the dictionary translations inserted next are
        // not searched for character placeholders.
        if (replaced) placeholders.Restore(out);
        if (applied) RestorePatchPhrases(out);
        const std::u16string escaped = XmlEscape(out);
        return XmlWriteElement(u"Translation", escaped) +
               BuildCorrespondence(buffers.sourceSpans, buffers.targetSpans, buffers.links,
                                   text.size(), escaped.size());
    });
}

}  // namespace comserver
