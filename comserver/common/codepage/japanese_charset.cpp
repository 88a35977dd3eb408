/*
 * Detects the encoding of Japanese bytes and rewrites EUC-JP and 7-bit JIS as Shift-JIS. The
 * mapper buffers input and feeds it to the detector; at the verdict the holder picks a converter,
 * the whole buffer is converted from its first byte, and later pieces go straight through the same
 * converter. Both converters split a pair into row and cell and share one arithmetic mapping. The
 * two free functions at the end work on a complete text, one converting it and one only naming a
 * code page.
 */
#include "comserver/common/codepage/japanese_charset.h"

#include <algorithm>

#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kSingleShift2 = 0x8E;
constexpr int32_t kShiftJisCodePage = 932;

void PutPair(std::string& out, std::pair<uint8_t, uint8_t> pair) {
    out.push_back(static_cast<char>(pair.first));
    out.push_back(static_cast<char>(pair.second));
}

// The unsigned view matters where char is signed: there 0xA1 would be negative and fail the range
// checks.
const uint8_t* Bytes(const char* bytes) {
    return reinterpret_cast<const uint8_t*>(bytes);
}

}  // namespace

// The node stays at the one that gave the verdict, and later bytes are ignored.
void JapaneseCodeDetector::Feed(uint8_t byte) {
    if (m_done) return;
    const CodeTypeEdge& edge = m_node->EdgeFor(byte);
    if (edge.Kind == kCodeTypeResult) {
        m_code = edge.Code;
        m_done = true;
    } else {
        m_node = edge.Next;
    }
}

// The order of the tests is the rule: a byte after ESC, then the second half of a pair, come
// before line ends and ESC are looked at. For 1B 24 42 46 7C, "$" turns on two-byte mode, 42 is
// dropped, 46 is held, and 7C completes the pair 93 FA.
void SevenToShiftJISConvertor::Convert(const uint8_t* bytes, size_t length, std::string& out) {
    for (size_t i = 0; i < length; ++i) {
        const uint8_t b = bytes[i];
        if (m_escapePending) {
            m_escapePending = false;
            if (b == '$' || b == '(') {
                m_twoByteMode = b == '$';
                m_skipNext = true;
            }
        } else if (m_heldByte >= 0) {
            PutPair(out, JisToShiftJis(static_cast<uint8_t>(m_heldByte), b));
            m_heldByte = -1;
        } else if (b == '\n' || b == '\r') {
            *this = SevenToShiftJISConvertor();
            // The reset clears the pending skip as well as the mode, so a line end in place of a
            // designator's final byte is kept.
            out.push_back(static_cast<char>(b));
        } else if (m_skipNext) {
            m_skipNext = false;
        } else if (b == kEsc) {
            m_escapePending = true;
        } else if (m_twoByteMode) {
            m_heldByte = b;
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
}

void EUCToShiftJISConvertor::Convert(const uint8_t* bytes, size_t length, std::string& out) {
    for (size_t i = 0; i < length; ++i) {
        const uint8_t b = bytes[i];
        if (m_leadByte >= 0) {
            // Only a second byte in this range gives a valid cell once 0x80 is taken off: C6 FC
            // becomes 46 7C and then 93 FA. Otherwise both bytes are written as they came.
            if (b >= 0xA1 && b <= 0xFE) {
                PutPair(out, JisToShiftJis(static_cast<uint8_t>(m_leadByte - 0x80),
                                           static_cast<uint8_t>(b - 0x80)));
            } else {
                out.push_back(static_cast<char>(m_leadByte));
                out.push_back(static_cast<char>(b));
            }
            m_leadByte = -1;
        } else if (m_singleShiftPending) {
            // 8E B1 yields B1 alone, the Shift-JIS form; 8E 41 gets its 8E back and passes
            // unchanged.
            if (b < 0xA1 || b > 0xDF) out.push_back(static_cast<char>(kSingleShift2));
            out.push_back(static_cast<char>(b));
            m_singleShiftPending = false;
        } else if (b >= 0xA1 && b <= 0xFE) {
            m_leadByte = b;
        } else if (b == kSingleShift2) {
            m_singleShiftPending = true;
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
}

void CodeTypeConvertorHolder::Choose(int32_t code) {
    // A second choice would replace a converter that may be holding half a character.
    if (m_code != kCodeTypeNone) return;
    m_code = code;
    switch (code) {
        case kCodeTypeEucJp:
            m_convertor = std::make_unique<EUCToShiftJISConvertor>();
            break;
        case kCodeTypeJisEscK:
        case kCodeTypeJisEscDollarB:
        case kCodeTypeJisEscDollarAt:
            m_convertor = std::make_unique<SevenToShiftJISConvertor>();
            break;
        default:
            break;
    }
}

void CodeTypeConvertorHolder::Convert(const uint8_t* bytes, size_t length, std::string& out) {
    if (m_convertor) m_convertor->Convert(bytes, length, out);
}

void CharsetMapper2SJIS::Put(const char* bytes, size_t length) {
    if (m_detector.Code() != kCodeTypeNone) {
        if (m_holder.HasConvertor()) {
            m_holder.Convert(Bytes(bytes), length, m_buffer);
        } else {
            m_buffer.append(bytes, length);
        }
        return;
    }
    // The piece is stored before detection, so the bytes up to the verdict and those after it are
    // converted together. If C6 and FC arrive in separate calls, C6 waits unread and the second
    // call turns both into 93 FA.
    m_buffer.append(bytes, length);
    for (size_t i = 0; i < length && m_detector.Code() == kCodeTypeNone; ++i) {
        m_detector.Feed(Bytes(bytes)[i]);
    }
    if (m_detector.Code() == kCodeTypeNone) return;
    m_holder.Choose(m_detector.Code());
    if (m_holder.HasConvertor()) {
        // Whatever was read out already was ASCII without ESC, which the
        // converters pass unchanged.
        std::string converted;
        m_holder.Convert(Bytes(m_buffer.data()), m_buffer.size(), converted);
        m_buffer.swap(converted);
    }
}

void CharsetMapper2SJIS::EndInput() {
    m_inputEnded = true;
}

bool CharsetMapper2SJIS::IsDrained() const {
    return m_inputEnded && Available() == 0;
}

size_t CharsetMapper2SJIS::Available() const {
    // After a verdict the buffer already holds Shift-JIS; after the end of input without one it
    // holds the original bytes.
    if (m_inputEnded || m_detector.Code() != kCodeTypeNone) return m_buffer.size();
    // Reading stops before the first byte that a later verdict could change: "ab" followed by ESC
    // gives 2.
    const auto end = std::find_if(m_buffer.begin(), m_buffer.end(), [](char c) {
        const auto b = static_cast<uint8_t>(c);
        return b >= 0x80 || b == kEsc;
    });
    return static_cast<size_t>(end - m_buffer.begin());
}

size_t CharsetMapper2SJIS::Read(char* out, size_t maximum) {
    const size_t count = std::min(maximum, Available());
    std::copy_n(m_buffer.data(), count, out);
    m_buffer.erase(0, count);
    return count;
}

std::pair<uint8_t, uint8_t> JisToShiftJis(uint8_t row, uint8_t cell) {
    // Two rows share one first byte. Rows 21-5E give 81-9F and rows 5F-7E give E0-EF, which skips
    // the half-width katakana at A0-DF.
    const uint8_t first = static_cast<uint8_t>((row + 1) / 2 + (row < 0x5F ? 0x70 : 0xB0));
    uint8_t second;
    if (row % 2 == 0) {
        // Even rows take the upper half, 9F-FC. Odd rows take 40-9E, where the extra 1 from cell
        // 60 on steps over 7F: 5F gives 7E and 60 gives 80.
        second = static_cast<uint8_t>(cell + 0x7E);
    } else {
        second = static_cast<uint8_t>(cell + (cell < 0x60 ? 0x1F : 0x20));
    }
    return {first, second};
}

std::u16string JapaneseToWide(const char* bytes, size_t length) {
    CharsetMapper2SJIS mapper;
    mapper.Put(bytes, length);
    std::string shiftJis;
    if (mapper.CodeType() == kCodeTypeNone) {
        // Starts again from the caller's bytes with a fresh converter, since the mapper has
        // converted nothing without a verdict.
        EUCToShiftJISConvertor().Convert(Bytes(bytes), length, shiftJis);
    } else {
        shiftJis.resize(mapper.Available());
        shiftJis.resize(mapper.Read(shiftJis.data(), shiftJis.size()));
    }
    return CodePageToWide(shiftJis.data(), shiftJis.size(), kShiftJisCodePage, false);
}

int32_t SniffJapaneseCodePage(const char* bytes, size_t length) {
    JapaneseCodeDetector detector;
    // Stops at the verdict, so the rest of a long text is not looked at.
    for (size_t i = 0; i < length && !detector.Done(); ++i) detector.Feed(Bytes(bytes)[i]);
    switch (detector.Code()) {
        case kCodeTypeJisEscK:
        case kCodeTypeEucJp:
        case kCodeTypeJisEscDollarB:
        case kCodeTypeJisEscDollarAt:
            return 51932;
        case kCodeTypeShiftJis:
            return kShiftJisCodePage;
        default:
            // Empty input and plain ASCII end here.
            return -1;
    }
}

}  // namespace comserver
