// The engine component's C-form operations over any arguments: one
// component on a copy of the sample installation's data files (the entry
// edits write its user dictionary), output buffers allocated at exactly
// the capacity passed, texts and capacities from the input. Every answer
// must be one of the interface's result codes and the thread's last result;
// a text written out ends inside its buffer, and a too-small answer asks for
// more than was given.
//
// Input: byte 0 picks the operation, byte 1 the capacity (and the integer
// arguments), byte 2 the NULL arguments (bit 0 the text, bit 1 the buffer,
// bit 2 the length); the rest is text as FuzzUnits reads it, cut at its
// first unit 0 into a first and a second text. What follows the cut, with
// an empty text added, is also the list of texts of ReplaceTranslations. The
// alignment forms get three int arrays of the same capacity, null with the
// buffer.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/installation.h"
#include "mt/engine/component/vantrel_interface.h"
#include "platform/engine_api/translator.h"

namespace {

// The pointers lead into this struct's own strings and into buffers held by the caller, so a Call
// is filled in place and passed by reference. A copy would still point at the first one's strings.
struct Call {
    std::u16string text1;
    std::u16string text2;
    const char16_t* first;   // text1, or null
    const char16_t* second;  // text2
    // Unlike text2, this keeps the zeros between the texts, so one pointer to its start carries
    // the whole sequence.
    std::u16string list;     // the texts after the first, ended by an empty one
    char16_t* out;           // exactly `capacity` units, or null
    uint32_t* ids;           // exactly `capacity` elements, or null with `out`
    // Goes in as the room on offer and comes back as the size written or needed, which the checks
    // compare with `capacity`.
    uint32_t* length;        // holds `capacity`, or null
    uint32_t capacity;
    // Starts equal to `capacity`, so 0 to 255, and each operation folds it into the range it
    // wants. Some operations pass its address, so it may have changed after the call.
    int value;
    int* arrays[3];      // source ranges, target ranges, links; null with `out`
    uint32_t counts[3];  // each holds `capacity`
};

// Picks the check made after the call, not the kind of arguments passed. An operation marked kNone
// may still fill something in; only its result code is then checked.
enum class Output { kNone, kText, kList, kModelText, kArray, kAlignment, kAlignmentLength };

// The nine arguments of the alignment forms.
template <class Form>
int Aligned(MTApi2::ZArazizuzido2& api, Call& c, Form form) {
    // The counts are passed by address even when the arrays are null, so a call can meet a null
    // array with a nonzero count beside it.
    return (api.*form)(c.first, c.out, c.length, c.arrays[0], &c.counts[0], c.arrays[1],
                       &c.counts[1], c.arrays[2], &c.counts[2]);
}

// A path as UTF-16, byte by byte (the scratch folders FuzzSetUp makes have
// ASCII names).
std::u16string Units(const std::string& path) {
    // Each char becomes one unit with no decoding, which is right only for ASCII. A UTF-8 name
    // would come out as a different path.
    return std::u16string(path.begin(), path.end());
}

// The array as ranges: `capacity` ints hold capacity / 2 ranges.
MTApi3::TextRange* Ranges(Call& c) {
    // The count passed beside this pointer stays in ints. With a capacity of 5, two whole ranges
    // fit and the last int is left over.
    return reinterpret_cast<MTApi3::TextRange*>(c.ids);
}

// The lambdas capture nothing, so they convert to plain function pointers. The table's order and
// size decide which operation a first byte selects, so adding or moving a row changes what a saved
// input runs.
struct Operation {
    const char* name;
    Output output;
    int (*run)(MTApi2::ZArazizuzido2& api, Call& c);
};

// Later operations join this table as they are built.
const Operation kOperations[] = {
    {"Translate", Output::kText,
     [](auto& api, Call& c) { return api.Translate(c.first, c.out, c.length); }},
    {"TranslateSegment", Output::kText,
     [](auto& api, Call& c) { return api.TranslateSegment(c.first, c.out, c.length); }},
    {"GetEngineVersion", Output::kText,
     [](auto& api, Call& c) { return api.GetEngineVersion(c.out, c.length); }},
    {"IsOperationSupported", Output::kNone,
     [](auto& api, Call& c) { return api.IsOperationSupported(c.value - 100); }},
    {"Reserved35", Output::kNone, [](auto& api, Call& c) { return api.Reserved35(c.value, 0, 0); }},
    {"Reserved36", Output::kNone, [](auto& api, Call& c) { return api.Reserved36(c.value, 0); }},
    {"Reserved55", Output::kNone, [](auto& api, Call& c) { return api.Reserved55(c.value); }},
    {"Reserved56", Output::kNone, [](auto& api, Call&) { return api.Reserved56(); }},
    {"Reserved59", Output::kNone, [](auto& api, Call&) { return api.Reserved59(); }},
    {"LoadConfidenceModels", Output::kList,
     [](auto& api, Call& c) { return api.LoadConfidenceModels(c.out, c.length); }},
    {"SelectConfidenceModel", Output::kNone,
     [](auto& api, Call& c) { return api.SelectConfidenceModel(c.first); }},
    {"ConfidenceModelQueryA", Output::kNone,
     [](auto& api, Call&) { return api.ConfidenceModelQueryA(); }},
    {"ConfidenceModelQueryB", Output::kNone,
     [](auto& api, Call&) { return api.ConfidenceModelQueryB(); }},
    {"ConfidenceModelListA", Output::kList,
     [](auto& api, Call& c) { return api.ConfidenceModelListA(c.out, c.length); }},
    {"ConfidenceModelListB", Output::kList,
     [](auto& api, Call& c) { return api.ConfidenceModelListB(c.first, c.out, c.length); }},
    {"ConfidenceModelCallC", Output::kNone,
     [](auto& api, Call& c) { return api.ConfidenceModelCallC(c.first, c.value); }},
    {"ConfidenceModelConvert", Output::kModelText,
     [](auto& api, Call& c) { return api.ConfidenceModelConvert(c.first, c.out, c.length); }},
    {"ConfidenceModelCallD", Output::kNone,
     [](auto& api, Call& c) { return api.ConfidenceModelCallD(c.first, c.second); }},
    {"ConfidenceModelCallE", Output::kNone,
     [](auto& api, Call& c) { return api.ConfidenceModelCallE(c.value, -c.value); }},
    {"ConfidenceModelCallF", Output::kNone,
     [](auto& api, Call& c) { return api.ConfidenceModelCallF(c.first, c.second, c.value); }},
    {"GetEngineName", Output::kText,
     [](auto& api, Call& c) { return api.GetEngineName(c.value, c.out, c.length); }},
    {"GetCopyright", Output::kText,
     [](auto& api, Call& c) { return api.GetCopyright(c.value, c.out, c.length); }},
    {"GetLanguageName", Output::kText,
     [](auto& api, Call& c) { return api.GetLanguageName(0, c.value % 24, c.out, c.length); }},
    {"GetPartOfSpeechName", Output::kText,
     [](auto& api, Call& c) {
         // The second argument carries its number in the upper 16 bits. A value of 45 gives 21 for
         // the first argument and 3 << 16, which is 196608, for the second.
         return api.GetPartOfSpeechName(c.value % 24, (c.value % 21) << 16, c.out, c.length);
     }},
    {"GetDictionaryName", Output::kText,
     [](auto& api, Call& c) { return api.GetDictionaryName(9, c.value - 128, c.out, c.length); }},
    {"GetDictionaryNames", Output::kList,
     [](auto& api, Call& c) { return api.GetDictionaryNames(c.value % 2, c.out, c.length); }},
    {"GetLanguages", Output::kArray,
     [](auto& api, Call& c) { return api.GetLanguages(c.ids, c.length); }},
    {"GetLanguagePairs", Output::kArray,
     [](auto& api, Call& c) {
         return api.GetLanguagePairs(reinterpret_cast<int*>(c.ids), c.length);
     }},
    {"GetPartsOfSpeech", Output::kArray,
     [](auto& api, Call& c) { return api.GetPartsOfSpeech(c.ids, c.length); }},
    {"GetDictionaryIds", Output::kArray,
     [](auto& api, Call& c) { return api.GetDictionaryIds(c.value % 2, c.ids, c.length); }},
    {"GetDomainPriority", Output::kArray,
     [](auto& api, Call& c) { return api.GetDomainPriority(c.ids, c.length); }},
    {"SetDomainPriority", Output::kNone,
     [](auto& api, Call& c) { return api.SetDomainPriority(c.ids, c.value - 128); }},
    {"SetActiveLanguagePair", Output::kNone,
     [](auto& api, Call& c) { return api.SetActiveLanguagePair(9, c.value % 24); }},
    {"QueryStringValue", Output::kNone,
     [](auto& api, Call& c) {
         // The number goes to a local and is dropped, as only the result code is checked. This
         // pointer is never null, whatever the null bits say.
         int value = 0;
         return api.QueryStringValue(c.first, &value);
     }},
    {"AccessSessionSetting", Output::kNone,
     [](auto& api, Call& c) {
         // There is no length here, so the bit that nulls the length nulls the int pointer
         // instead. This is how the null case of the single argument gets reached.
         return api.AccessSessionSetting(c.length != nullptr ? &c.value : nullptr);
     }},
    {"LoadLanguagePair", Output::kNone,
     [](auto& api, Call& c) { return api.LoadLanguagePair(9, c.value % 24, c.first); }},
    {"LoadDomainDictionary", Output::kNone,
     [](auto& api, Call& c) {
         // The length pointer serves here as an ordinary number argument. The row is marked kNone
         // because what it holds afterwards is not a size to compare with the capacity.
         return api.LoadDomainDictionary(9, 10, c.first, c.length, c.second);
     }},
    {"UnloadDomainDictionary", Output::kNone,
     [](auto& api, Call& c) { return api.UnloadDomainDictionary(9, 10, c.value % 4); }},
    {"AttachUserDictionary", Output::kNone,
     [](auto& api, Call& c) { return api.AttachUserDictionary(c.first, c.second); }},
    {"TranslateWithAlignment", Output::kAlignment,
     [](auto& api, Call& c) {
         // Both translating forms and the length-only form share one signature, so the member
         // pointer alone tells them apart.
         return Aligned(api, c, &MTApi2::ZArazizuzido2::TranslateWithAlignment);
     }},
    {"TranslateWithAlignmentEx", Output::kAlignmentLength,
     [](auto& api, Call& c) {
         // The text buffer is still passed although this form reports only a length.
         // CheckAlignment then expects a zero in its first unit, so the row needs its own Output
         // value.
         return Aligned(api, c, &MTApi2::ZArazizuzido2::TranslateWithAlignmentEx);
     }},
    {"TranslateSegmentWithAlignment", Output::kAlignment,
     [](auto& api, Call& c) {
         return Aligned(api, c, &MTApi2::ZArazizuzido2::TranslateSegmentWithAlignment);
     }},
    {"BuildAlignmentRecords", Output::kList,
     [](auto& api, Call& c) { return api.BuildAlignmentRecords(c.first, c.out, c.length); }},
    {"LoadAllResources", Output::kNone,
     [](auto& api, Call& c) { return api.LoadAllResources(c.first); }},
    // The word list is a file of the scratch folder named by the first
    // text (its separators dropped), imported into the installation's
    // "imports" folder.
    {"ImportTextDictionary", Output::kNone,
     [](auto& api, Call& c) {
         // A copy, so that the Call keeps its text as it was given.
         std::u16string name = c.text1;
         // Without separators the text stays a single path component: "../x" becomes "..x", a name
         // in the scratch folder. An empty text names the folder itself.
         std::erase(name, u'/');
         std::erase(name, u'\\');
         // The text "ESFUZZ.txt" reaches the valid word list written at start-up. Most other texts
         // name a file that does not exist.
         const std::u16string file = Units(fuzz::FuzzScratchDir()) + u"/" + name;
         // LLVMFuzzerInitialize creates this folder, so the import has somewhere to write.
         const std::u16string folder = Units(fuzz::FuzzScratchDir() + "/engine/imports");
         return api.ImportTextDictionary(c.first != nullptr ? file.c_str() : nullptr,
                                         folder.c_str(), c.second);
     }},
    {"GetOptionCount", Output::kNone,
     [](auto& api, Call& c) {
         // As in AccessSessionSetting, the length's null bit stands in for the null case of the
         // int pointer.
         return api.GetOptionCount(c.length != nullptr ? &c.value : nullptr);
     }},
    {"GetVarOptionCount", Output::kNone,
     [](auto& api, Call& c) {
         return api.GetVarOptionCount(c.length != nullptr ? &c.value : nullptr);
     }},
    {"GetOptionValueCount", Output::kNone,
     [](auto& api, Call& c) { return api.GetOptionValueCount(c.value % 8 - 1, &c.value); }},
    {"GetOptionValue", Output::kNone,
     [](auto& api, Call& c) { return api.GetOptionValue(c.value % 8 - 1, &c.value); }},
    {"SetOptionValue", Output::kNone,
     [](auto& api, Call& c) { return api.SetOptionValue(c.value % 8 - 1, c.value / 8 - 1); }},
    {"GetOptionIds", Output::kArray,
     [](auto& api, Call& c) { return api.GetOptionIds(reinterpret_cast<int*>(c.ids), c.length); }},
    {"GetOptionValues", Output::kArray,
     [](auto& api, Call& c) {
         // The remainder less one runs from -1 to 6, so the index also falls just below zero: a
         // value of 0 gives -1 and 255 gives 6.
         return api.GetOptionValues(c.value % 8 - 1, reinterpret_cast<int*>(c.ids), c.length);
     }},
    {"GetOptionNames", Output::kList,
     [](auto& api, Call& c) { return api.GetOptionNames(c.out, c.length); }},
    {"GetOptionName", Output::kText,
     [](auto& api, Call& c) {
         // Since 8 divides 24, the first argument fixes the second. A value of 17 gives 17 and 0,
         // and so does 41.
         return api.GetOptionName(c.value % 24, c.value % 8 - 1, c.out, c.length);
     }},
    {"GetOptionValueName", Output::kText,
     [](auto& api, Call& c) {
         // The low three bits choose one index and the top three the other, so the two vary
         // independently, each from -1 to 6. A value of 77 gives 4 and 1.
         return api.GetOptionValueName(9, c.value % 8 - 1, c.value / 32 - 1, c.out, c.length);
     }},
    {"GetOptionValueByName", Output::kText,
     [](auto& api, Call& c) { return api.GetOptionValueByName(c.first, c.out, c.length); }},
    {"SetOptionValueByName", Output::kNone,
     [](auto& api, Call& c) { return api.SetOptionValueByName(c.first, c.second); }},
    {"GetTokenRanges", Output::kArray,
     [](auto& api, Call& c) { return api.GetTokenRanges(c.first, Ranges(c), c.length); }},
    {"SegmentText", Output::kArray,
     [](auto& api, Call& c) { return api.SegmentText(c.first, Ranges(c), c.length); }},
    {"TranslateWord", Output::kList,
     [](auto& api, Call& c) { return api.TranslateWord(c.first, c.out, c.length); }},
    {"GetTextTokens", Output::kList,
     [](auto& api, Call& c) { return api.GetTextTokens(c.first, c.out, c.length); }},
    {"CreateTranslation", Output::kNone,
     [](auto& api, Call& c) { return api.CreateTranslation(c.first); }},
    {"DeleteTranslation", Output::kNone,
     [](auto& api, Call& c) { return api.DeleteTranslation(c.first); }},
    {"ReplaceTranslations", Output::kNone,
     [](auto& api, Call& c) { return api.ReplaceTranslations(c.first, c.list.c_str()); }},
    {"ReplaceTranslationsWithNone", Output::kNone,
     [](auto& api, Call& c) { return api.ReplaceTranslations(c.first, u"\0"); }},
    {"GetAvailableMorphologies", Output::kList,
     [](auto& api, Call& c) { return api.GetAvailableMorphologies(c.first, c.out, c.length); }},
    {"FindTranslations", Output::kList,
     [](auto& api, Call& c) { return api.FindTranslations(c.first, c.out, c.length); }},
    {"GetEntryDetails", Output::kList,
     [](auto& api, Call& c) { return api.GetEntryDetails(c.first, c.out, c.length); }},
    {"BrowseDictionary", Output::kList,
     [](auto& api, Call& c) { return api.BrowseDictionary(c.first, c.out, c.length); }},
    {"InflectWord", Output::kList,
     [](auto& api, Call& c) { return api.InflectWord(c.first, c.out, c.length); }},
    {"GetEntryForms", Output::kList,
     [](auto& api, Call& c) { return api.GetEntryForms(c.first, c.out, c.length); }},
    {"LookupWordTranslations", Output::kList,
     [](auto& api, Call& c) { return api.LookupWordTranslations(c.first, c.out, c.length); }},
};

// Built once, before the first input. An operation that gains a new result code needs it added
// here, or the first input to reach that code fails.
const std::set<int> kInterfaceCodes = [] {
    std::set<int> codes = {0,   1,   4,   14,  18,  101, 102, 104, 105, 106, 107, 108, 109,
                           112, 113, 114, 116, 118, 120, 121, 122, 123, 124, 127, 128, 350};
    // The results of a word-list import.
    for (int code = 300; code <= 314; ++code) codes.insert(code);
    return codes;
}();

// One component serves the whole run, so dictionary edits made by one input are still there for
// the next. A failure may therefore depend on the inputs before it and not repeat from its own
// input alone.
MTApi2::ZArazizuzido2* g_api = nullptr;

// After an alignment form: what was written lies inside its buffers, the
// three arrays agree, and each link points at its own pair or is -1.
void CheckAlignment(const Call& c, Output output, int code, uint32_t length) {
    // The caller returns early on a null buffer or length, so the buffer and the three arrays can
    // be read here.
    if (code == 109) {
        // One larger need is enough, since the other buffers may have been big enough. If the call
        // left the length and counts untouched they would all equal the capacity, and the check
        // would fail.
        const bool larger = length > c.capacity || c.counts[0] > c.capacity ||
                            c.counts[1] > c.capacity || c.counts[2] > c.capacity;
        fuzz::FuzzCheck(larger, "109 without a larger need");
    }
    // After any other code the buffers may never have been filled. They start uninitialised, so
    // their contents mean nothing.
    if (code != 0) return;
    if (output == Output::kAlignment) {
        // The length counts the ending zero. Testing for at least 1 comes first because 0 - 1
        // would wrap to 4294967295 and index far outside the buffer.
        fuzz::FuzzCheck(length >= 1 && length <= c.capacity && c.out[length - 1] == 0,
                        "a translation written past its buffer or without its end");
    } else {
        // The length may exceed the capacity here, as no text is copied out. A capacity of 0 has
        // no first unit to look at, so that case is let through before the read.
        fuzz::FuzzCheck(length >= 1 && (c.capacity == 0 || c.out[0] == 0),
                        "a translation returned by the length-only form");
    }
    // Counted in ints, two to a range, so 4 stands for two ranges. The links array has as many
    // elements, one for each int of the ranges.
    const uint32_t ints = c.counts[0];
    // This stands before the loop because `ints` bounds the loop's reads of the links array.
    fuzz::FuzzCheck(
        ints <= c.capacity && ints % 2 == 0 && c.counts[1] == ints && c.counts[2] == ints,
        "alignment arrays that disagree or pass their buffers");
    for (uint32_t i = 0; i < ints; ++i) {
        const int link = c.arrays[2][i];
        // Subtracting i % 2 gives the index of the pair's first int. Slots 4 and 5 must both hold
        // 4, or -1.
        fuzz::FuzzCheck(link == -1 || link == static_cast<int>(i - i % 2),
                        "a link that points away from its pair");
    }
}

}  // namespace

// Runs once before any input. The order matters: the scratch folder first, then the copy of the
// data files, and only then the component that works on them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    namespace fs = std::filesystem;
    fuzz::FuzzSetUp();
    // The entry operations write the user dictionaries: the component works
    // on a scratch copy of the sample installation (its programs left out).
    const std::string folder = fuzz::FuzzScratchDir() + "/engine/";
    fs::create_directory(folder);
    // Goes through the top level only. Folders are copied whole, so a program inside a subfolder
    // comes along.
    for (const auto& item : fs::directory_iterator(VANTREL_ENGINE_DATA_DIR)) {
        // Folders usually carry the execute bit too, as permission to enter them, which is why the
        // copy condition below asks about folders separately.
        const bool program =
            (fs::status(item.path()).permissions() & fs::perms::owner_exec) != fs::perms::none;
        // Declared afresh for each item, so it is clear when a program is skipped and the check
        // below passes.
        std::error_code error;
        if (item.is_directory() || !program) {
            fs::copy(item.path(), folder + item.path().filename().string(),
                     fs::copy_options::recursive, error);
        }
        fuzz::FuzzCheck(!error, "cannot copy the sample installation");
    }
    // Done after the copy. If the sample already had such a folder, this call leaves it as it is.
    fs::create_directory(folder + "imports");
    // Built from the copy's path and not from the sample's, so that dictionary edits do not reach
    // the original files.
    const Vantrel::BodySetup setup = fuzz::FuzzInstallationSetup(folder);
    // A word list the import slot can name.
    fuzz::FuzzWriteScratchFile("ESFUZZ.txt", "contract\tcontrato\t1\t\t\t\t1\t\n");
    // The cast yields null both when no component is made and when the one made lacks this
    // interface, so the single check below covers both.
    g_api = dynamic_cast<MTApi2::ZArazizuzido2*>(
        Vantrel::CreateComponentWith(setup, folder + "libVantrelEngineWrapper.so"));
    fuzz::FuzzCheck(g_api != nullptr, "no component on the sample installation");
    return 0;
}

// Builds one Call from the input, runs one operation and checks its answer. The three leading
// bytes are taken in a fixed order, and changing it would give saved inputs another meaning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzBytes bytes(data, size);
    // One byte can reach at most 256 rows, so a longer table would leave its last rows untested.
    const Operation& operation = kOperations[bytes.TakeByte() % std::size(kOperations)];
    Call c{};
    // A capacity of 0 still gives a non-null buffer with no elements, a different case from the
    // null buffer chosen by the third byte.
    c.capacity = bytes.TakeByte();
    c.value = static_cast<int>(c.capacity);
    const uint8_t nulls = bytes.TakeByte();
    const std::string_view rest = bytes.Rest();
    const std::u16string units =
        fuzz::FuzzUnits(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
    // With no zero in the text, find returns npos and the minimum turns that into the full size,
    // so everything goes to the first text.
    const size_t cut = std::min(units.find(u'\0'), units.size());
    c.text1 = units.substr(0, cut);
    // If the zero is the very last unit, cut + 1 equals the size, for which substr returns an
    // empty string and does not throw.
    c.text2 = cut < units.size() ? units.substr(cut + 1) : std::u16string();
    // Must come before the next line shortens text2. One zero ends the last text and the other is
    // the empty text that closes the list: units a, 0, b, 0, c give the list b, 0, c, 0, 0.
    c.list = c.text2 + std::u16string(2, u'\0');
    // Cuts at the first zero, so in that example text2 becomes just b. With no zero, find returns
    // the end and nothing is erased.
    c.text2.erase(std::find(c.text2.begin(), c.text2.end(), u'\0'), c.text2.end());
    // Taken only now that the strings have their final contents, since changing a string can
    // invalidate its c_str pointer. text1 keeps its text even when this is null.
    c.first = (nulls & 1) != 0 ? nullptr : c.text1.c_str();
    c.second = c.text2.c_str();
    // Allocated on the heap at exactly the capacity, so that a sanitizer build can catch a write
    // one element too far.
    const std::unique_ptr<char16_t[]> buffer(new char16_t[c.capacity]);
    const std::unique_ptr<uint32_t[]> elements(new uint32_t[c.capacity]);
    c.out = (nulls & 2) != 0 ? nullptr : buffer.get();
    c.ids = (nulls & 2) != 0 ? nullptr : elements.get();
    std::unique_ptr<int[]> arrays[3];
    for (int i = 0; i < 3; ++i) {
        arrays[i].reset(new int[c.capacity]);
        // The arrays follow the text buffer, so the alignment forms see either all four pointers
        // or none.
        c.arrays[i] = c.out != nullptr ? arrays[i].get() : nullptr;
        c.counts[i] = c.capacity;
    }
    // A local outlives the call and can be read by the checks directly, without going through a
    // pointer that may be null.
    uint32_t length = c.capacity;
    c.length = (nulls & 4) != 0 ? nullptr : &length;

    const int code = operation.run(*g_api, c);
    fuzz::FuzzCheck(kInterfaceCodes.count(code) == 1, "an answer outside the interface's codes");
    // Asked straight after the operation, before anything else is called on the component that
    // might set a result of its own.
    fuzz::FuzzCheck(g_api->GetLastResult() == code, "the answer is not the last result");
    // Calls with null arguments have had their result code checked by now. With no buffer or no
    // length there is no output to inspect.
    if (c.out == nullptr || c.length == nullptr) return 0;
    switch (operation.output) {
        case Output::kText:
            // The length includes the ending zero: a four-letter text fills a capacity of 5
            // exactly, with the zero at index 4.
            if (code == 0) {
                fuzz::FuzzCheck(length >= 1 && length <= c.capacity && c.out[length - 1] == 0,
                                "a text written past its buffer or without its end");
            }
            if (code == 109) fuzz::FuzzCheck(length > c.capacity, "109 without a larger need");
            break;
        case Output::kList:
            if (code == 0) fuzz::FuzzCheck(length <= c.capacity, "a list larger than its buffer");
            // Either code can report a list that did not fit, and both must then ask for more than
            // the capacity. For a list that fits, only its size is checked, not its ending zeros.
            if (code == 14 || code == 109) {
                fuzz::FuzzCheck(length > c.capacity, "too small without a larger need");
            }
            break;
        case Output::kArray:
            // Counted in elements of the array, not bytes. For the range operations that means
            // ints, two to a range.
            if (code == 0) fuzz::FuzzCheck(length <= c.capacity, "an array larger than its buffer");
            if (code == 109) fuzz::FuzzCheck(length > c.capacity, "109 without a larger need");
            break;
        case Output::kAlignment:
        case Output::kAlignmentLength:
            CheckAlignment(c, operation.output, code, length);
            break;
        case Output::kModelText:
            // Strictly less, unlike the other texts: with a capacity of 10, a length of 10 fails
            // because no unit is left after the text.
            if (code == 0) fuzz::FuzzCheck(length < c.capacity, "a model text past its buffer");
            break;
        case Output::kNone:
            break;
    }
    return 0;
}
