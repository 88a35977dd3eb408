/*
 * Loads an option file into a reference-counted body and answers questions about its options by
 * number or by name. The constructor reads the whole file into memory and hands its lines to
 * ReadFile, which fills two arrays in step, so that default i belongs to option i. Lookups by
 * option number go through FindOptionAt, whose null each caller turns into its own empty answer.
 * SetFirstValueName separates a shared body before it changes it.
 */
#include "mt/engine/pipeline/options/option_set.h"

#include <memory>
#include <new>
#include <string_view>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/pipeline/options/option_lines.h"
#include "mt/libraries/objectstate/dyn_heap.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using MTBase::CStrDyn;

namespace {

COptionSetRep* NewRep() {
    return new (std::nothrow) COptionSetRep;
}

// Blocks from DynHeapAlloc must go back through DynHeapFree, not through delete.
struct HeapFree {
    void operator()(char* block) const { MTBase::DynHeapFree(block); }
};

}  // namespace

COptionSetRep* COptionSetRep::Clone() const {
    COptionSetRep* clone = NewRep();
    if (clone == nullptr) return nullptr;
    clone->options.Assign(options);
    clone->firstHeaderNumber = firstHeaderNumber;
    clone->secondHeaderNumber = secondHeaderNumber;
    clone->defaults.Assign(defaults);
    // Assign's outcome is read from each array's state; a half-filled copy is deleted, so the
    // caller gets a whole body or null.
    if (clone->options.state != MTBase::kObjectStateSound ||
        clone->defaults.state != MTBase::kObjectStateSound) {
        delete clone;
        return nullptr;
    }
    return clone;
}

COptionSet::COptionSet(const CStrDyn& fileName) {
    std::unique_ptr<MTBase::CFileBinary> file(MTBase::MTFileOpenRead(0, fileName));
    if (file == nullptr) file.reset(MTBase::MTFileOpenRead(7, fileName));
    // Set ahead so that the early returns below report 3000; ReadFile replaces it once the bytes
    // are in memory.
    state = MTBase::kObjectStateNoMemory;
    if (file == nullptr) return;
    const int32_t length = file->GetLength();
    if (length < 0) return;
    const auto size = static_cast<uint32_t>(length);
    // An empty file still asks for one byte. The reader gets only `size` bytes, so the extra one
    // is not parsed.
    std::unique_ptr<char, HeapFree> bytes(static_cast<char*>(MTBase::DynHeapAlloc(size + 1)));
    if (bytes == nullptr) return;
    file->Seek(0);
    if (!MTBase::CPhysical::ReadExact(file.get(), bytes.get(), size)) return;
    file.reset();
    COptionLineReader lines(std::string_view(bytes.get(), size));
    ReadFile(lines);
}

int32_t COptionSet::ReadFile(COptionLineReader& lines) {
    state = kOptionStatusBadFormat;
    if (lines.ReadLine() != "OptionFile") return state;
    const int32_t first = ParseOptionNumber(lines.ReadLine());
    const int32_t second = ParseOptionNumber(lines.ReadLine());
    // Dropping the body first lets MakeUnique start from a new one and leaves other holders
    // theirs. A wrong first line has returned before this, with the old body still held.
    rep_.Release();
    state = MTBase::kObjectStateSound;
    COptionSetRep* rep = rep_.MakeUnique(*this, NewRep);
    if (rep == nullptr) return state;
    rep->firstHeaderNumber = first;
    rep->secondHeaderNumber = second;
    std::string_view line = lines.ReadLine();
    while (line == "optionDescription:") {
        COption option;
        if (option.Read(lines) != MTBase::kObjectStateSound) return state = option.status;
        if (!rep->options.Add(option)) return state = MTBase::kObjectStateNoMemory;
        if (!rep->defaults.Add(option.defaultIndex)) {
            // Takes back the option just added, so that both arrays keep the same length.
            rep->options.RemoveAt(rep->options.GetSize() - 1);
            return state = MTBase::kObjectStateNoMemory;
        }
        line = lines.ReadLine();
    }
    // At the end of the bytes ReadLine gives an empty line, so a file cut off here gets status 1
    // but keeps its options.
    if (line != "end") state = kOptionStatusBadFormat;
    return state;
}

const COption* COptionSet::FindOptionAt(int32_t option) const {
    const COptionSetRep* rep = rep_.Get();
    if (rep == nullptr || option < 0 || static_cast<uint32_t>(option) >= rep->options.GetSize()) {
        return nullptr;
    }
    // Points into the body, so it holds only until the body is changed or dropped.
    return &rep->options.GetAt(static_cast<uint32_t>(option));
}

int32_t COptionSet::GetOptionCount() const {
    return rep_.Get() != nullptr ? static_cast<int32_t>(rep_.Get()->options.GetSize()) : 0;
}

CStrDyn COptionSet::GetOptionName(int32_t option, int32_t language) const {
    const COption* found = FindOptionAt(option);
    return found != nullptr ? found->name.Get(language) : CStrDyn();
}

int32_t COptionSet::GetValueCount(int32_t option) const {
    const COption* found = FindOptionAt(option);
    return found != nullptr ? static_cast<int32_t>(found->values.GetCount()) : 0;
}

CStrDyn COptionSet::GetValueName(int32_t option, int32_t value, int32_t language) const {
    const COption* found = FindOptionAt(option);
    if (found == nullptr || value < 0) return CStrDyn();
    // A value past the end reads as an empty text.
    return found->values.GetAt(static_cast<uint32_t>(value)).Get(language);
}

bool COptionSet::GetListed(int32_t option) const {
    if (rep_.Get() == nullptr) return false;
    const COption* found = FindOptionAt(option);
    return found == nullptr || found->listed;
}

int32_t COptionSet::FindOption(const CStrDyn& name, int32_t language) const {
    const COptionSetRep* rep = rep_.Get();
    if (rep == nullptr) return -1;
    for (uint32_t i = 0; i < rep->options.GetSize(); ++i) {
        // Get falls back to English, so an option without a Spanish name is found by its English
        // one; with equal names the lowest number wins.
        if (rep->options.GetAt(i).name.Get(language).Equals(name)) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t COptionSet::FindValue(const CStrDyn& optionName, const CStrDyn& valueName,
                              int32_t language) const {
    // A name that is not found passes -1 on, which FindOptionAt answers with null.
    const COption* found = FindOptionAt(FindOption(optionName, language));
    if (found == nullptr) return -1;
    for (uint32_t v = 0; v < found->values.GetCount(); ++v) {
        if (found->values.GetAt(v).Get(language).Equals(valueName)) return static_cast<int32_t>(v);
    }
    return -1;
}

const MTBase::CArrayDyn<int32_t>& COptionSet::GetDefaults() const {
    // Gives the returned reference something to refer to when there is no body.
    static const MTBase::CArrayDyn<int32_t> none;
    return rep_.Get() != nullptr ? rep_.Get()->defaults : none;
}

bool COptionSet::SetFirstValueName(int32_t option, const CStrDyn& text) {
    const COption* found = FindOptionAt(option);
    if (found == nullptr) return false;
    // The new values and this handle's own body are made before anything is
    // replaced, so that running out of memory loses nothing.
    const COptionText name(DefaultOptionLanguage, text);
    COptionTextList values = found->values;
    if (name.GetStatus() != MTBase::kObjectStateSound ||
        !(values.GetCount() == 0 ? values.Add(name) : values.SetAt(0, name))) {
        state = MTBase::kObjectStateNoMemory;
        return false;
    }
    // Only a shared body is cloned; with a single holder the change is made in place.
    if (rep_.GetRefCount() > 1) {
        COptionSetRep* own = rep_.Get()->Clone();
        if (own == nullptr) {
            state = MTBase::kObjectStateNoMemory;
            return false;
        }
        rep_.Adopt(own);
    }
    // `found` may point into the body just let go, so the option is fetched again by number.
    rep_.Get()->options.ElementAt(static_cast<uint32_t>(option))->values = values;
    return true;
}

CStrDyn OptionFileName(int32_t source, int32_t target) {
    CStrDyn name(MTBase::GetLanguageLetter(source));
    name.AppendChar(MTBase::GetLanguageLetter(target));
    name.Append(".bop");
    return name;
}
