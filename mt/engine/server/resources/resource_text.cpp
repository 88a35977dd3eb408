/*
 * Reads a whole file into memory and splits text into lines and trimmed pieces. The reader returns
 * raw bytes, NULs included, and the splitter takes a NUL as a line end, so its output can go
 * straight in.
 */
#include "mt/engine/server/resources/resource_text.h"

#include <memory>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using MTBase::CStrDyn;

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

CStrDyn TrimBlanks(const CStrDyn& text) {
    uint32_t start = 0;
    uint32_t end = text.GetLength();
    while (start < end && IsBlank(text.GetCharAt(start))) ++start;
    while (end > start && IsBlank(text.GetCharAt(end - 1))) --end;
    // For "  a\t" start is 2 and end 3, leaving "a"; for blanks alone the two meet and the result
    // is empty.
    CStrDyn trimmed = text;
    trimmed.CropToRange(start, end - start);
    return trimmed;
}

void ForEachTextLine(std::string_view text, const std::function<bool(const CStrDyn&)>& line) {
    while (!text.empty()) {
        // The length 2 keeps the NUL in the search set. "a\n" gives one line, since nothing is
        // left after the line feed.
        const size_t end = text.find_first_of(std::string_view("\n\0", 2));
        std::string_view piece = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        if (!line(CStrDyn(piece.data(), static_cast<uint32_t>(piece.size())))) return;
    }
}

std::optional<std::string> ReadResourceText(int32_t kind, const CStrDyn& name, int32_t* error) {
    int32_t code = MTBase::kMTFileErrorNone;
    std::optional<std::string> text;
    if (MTBase::MTFileExists(kind, name)) {
        std::unique_ptr<MTBase::CFileBinary> file(MTBase::MTFileOpenRead(kind, name, &code));
        if (file != nullptr) {
            const int32_t length = file->GetLength();
            std::string bytes(length > 0 ? static_cast<size_t>(length) : 0, '\0');
            file->Seek(0);
            uint32_t done = 0;
            while (done < bytes.size() && file->GetError() == MTBase::kMTFileErrorNone) {
                uint32_t count = 0;
                file->ReadSome(bytes.data() + done, static_cast<uint32_t>(bytes.size()) - done,
                               &count);
                // A read that brings nothing without an error would otherwise repeat for ever; the
                // short total is then turned into a read error.
                if (count == 0) break;
                done += count;
            }
            code = file->GetError();
            if (code == MTBase::kMTFileErrorNone && done != bytes.size()) {
                code = MTBase::kMTFileErrorRead;
            }
            if (code == MTBase::kMTFileErrorNone) text = std::move(bytes);
        } else if (code == MTBase::kMTFileErrorNone) {
            // Code 0 means an absent file, so a failed open must not report it.
            code = MTBase::kMTFileErrorOpen;
        }
    }
    if (error != nullptr) *error = code;
    return text;
}
