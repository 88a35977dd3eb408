/*
 * Keeps an option's values behind a body that copies share, which is made on the first change and
 * made the handle's own before each later one. A handle without a body counts as an empty list, so
 * the readers test for it first. Read drops the old values and builds the new ones through Add,
 * one block at a time.
 */
#include "mt/engine/pipeline/options/option_text_list.h"

#include <new>
#include <string_view>

#include "mt/engine/pipeline/options/option_lines.h"

namespace {

COptionTextListRep* NewRep() {
    return new (std::nothrow) COptionTextListRep;
}

}  // namespace

COptionTextListRep* COptionTextListRep::Clone() const {
    COptionTextListRep* clone = NewRep();
    if (clone == nullptr) return nullptr;
    clone->items.Assign(items);
    // Whether the copy succeeded shows only in the list's status; an incomplete clone is deleted,
    // so callers get a full copy or null.
    if (clone->items.state != MTBase::kObjectStateSound) {
        delete clone;
        return nullptr;
    }
    return clone;
}

uint32_t COptionTextList::GetCount() const {
    return rep_.Get() != nullptr ? rep_.Get()->items.GetSize() : 0;
}

const COptionText& COptionTextList::GetAt(uint32_t i) const {
    if (rep_.Get() == nullptr) return MTBase::CArrayDyn<COptionText>::DefaultElement();
    return rep_.Get()->items.GetAt(i);
}

bool COptionTextList::Add(const COptionText& text) {
    COptionTextListRep* rep = rep_.MakeUnique(*this, NewRep);
    if (rep == nullptr) return false;
    if (rep->items.Add(text)) return true;
    state = MTBase::kObjectStateNoMemory;
    return false;
}

bool COptionTextList::SetAt(uint32_t i, const COptionText& text) {
    // Testing the index before MakeUnique spares a shared body from being copied for a refused
    // call.
    if (i >= GetCount()) return false;
    COptionTextListRep* rep = rep_.MakeUnique(*this, NewRep);
    return rep != nullptr && rep->items.SetAt(i, text);
}

int32_t COptionTextList::Read(COptionLineReader& lines) {
    rep_.Release();
    state = MTBase::kObjectStateSound;
    std::string_view line = lines.ReadLine();
    while (line == "group") {
        COptionText text;
        if (text.Read(lines) != MTBase::kObjectStateSound) return state = text.GetStatus();
        if (!Add(text)) return state;
        line = lines.ReadLine();
    }
    if (line != "end") state = kOptionStatusBadFormat;
    return state;
}
