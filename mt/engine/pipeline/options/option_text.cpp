/*
 * Holds one text in several languages as two arrays, texts and languages, in which equal positions
 * form a pair. Changes first give the object a body of its own through MakeUnique, so copies keep
 * theirs. Read fills a new body pair by pair through Append; Get finds a pair by its language.
 */
#include "mt/engine/pipeline/options/option_text.h"

#include <new>
#include <string_view>

#include "mt/engine/pipeline/options/option_lines.h"

using MTBase::CStrDyn;

namespace {

COptionTextRep* NewRep() {
    return new (std::nothrow) COptionTextRep;
}

// The index of the first pair of that language, or -1.
int32_t Find(const COptionTextRep& rep, int32_t language) {
    // Append does not look for duplicates, so with a repeated language the first pair counts.
    for (uint32_t i = 0; i < rep.languages.GetSize(); ++i) {
        if (rep.languages.GetAt(i) == language) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

COptionTextRep* COptionTextRep::Clone() const {
    COptionTextRep* clone = NewRep();
    if (clone == nullptr) return nullptr;
    clone->texts.Assign(texts);
    clone->languages.Assign(languages);
    if (clone->texts.state != MTBase::kObjectStateSound ||
        clone->languages.state != MTBase::kObjectStateSound) {
        delete clone;
        return nullptr;
    }
    return clone;
}

COptionText::COptionText(int32_t language, const CStrDyn& text) {
    Append(language, text);
}

uint32_t COptionText::GetCount() const {
    return rep_.Get() != nullptr ? rep_.Get()->texts.GetSize() : 0;
}

const CStrDyn& COptionText::Get(int32_t language) const {
    const COptionTextRep* rep = rep_.Get();
    if (rep == nullptr) return MTBase::CArrayDyn<CStrDyn>::DefaultElement();
    int32_t i = Find(*rep, language);
    if (i < 0) i = Find(*rep, DefaultOptionLanguage);
    // A negative index reads past the end: the empty text.
    return rep->texts.GetAt(static_cast<uint32_t>(i));
}

bool COptionText::Set(int32_t language, const CStrDyn& text) {
    const int32_t i = rep_.Get() != nullptr ? Find(*rep_.Get(), language) : -1;
    if (i < 0) return Append(language, text);
    // The index found in the shared body still holds, because Clone keeps the order of the pairs.
    COptionTextRep* rep = rep_.MakeUnique(*this, NewRep);
    return rep != nullptr && rep->texts.SetAt(static_cast<uint32_t>(i), text);
}

bool COptionText::Append(int32_t language, const CStrDyn& text) {
    COptionTextRep* rep = rep_.MakeUnique(*this, NewRep);
    if (rep == nullptr) return false;
    if (rep->texts.Add(text)) {
        if (rep->languages.Add(language)) return true;
        // Removes the text left without a language, which would put later pairs out of step.
        rep->texts.RemoveAt(rep->texts.GetSize() - 1);
    }
    state = MTBase::kObjectStateNoMemory;
    return false;
}

int32_t COptionText::Read(COptionLineReader& lines) {
    rep_.Release();
    // Stays in force until "}" is read, so bytes that run out or 500 texts without a brace give
    // status 1.
    state = kOptionStatusBadFormat;
    if (lines.ReadLine() != "{") return state;
    for (uint32_t n = 0; n < kOptionTextMaxLines && !lines.AtEnd(); ++n) {
        const std::string_view text = lines.ReadLine();
        if (text == "}") {
            state = MTBase::kObjectStateSound;
            break;
        }
        // The line after a text is taken as a number whatever it holds: a "}" there counts as
        // language 0 and does not close the block.
        const int32_t language = ParseOptionNumber(lines.ReadLine());
        if (!Append(language, CStrDyn(text.data(), static_cast<uint32_t>(text.size())))) break;
    }
    return state;
}
