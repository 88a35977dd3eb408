// The session's translation options through the component.
//
// Options whose name in the session's interface language begins with "Var"
// (case-sensitive) are reached by name alone; all others by their index in
// the server's option set, which is their id. The session's interface
// language is English (9) when the session opens; listing the ids or the
// names sets it to 9 first, naming an option or a value sets it to the
// language asked for and leaves it so, and the "Var" rule of every other
// operation uses the language set last.
//
// Every operation answers 121 while no pair is active. An option or value
// the set does not have is refused with 116 when read or set by index (the
// server itself ignores it). A value name an option lacks renames that
// option's value 0 in this session alone and is no error.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mt/engine/component/api_buffers.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/server/vantrel_server.h"

namespace Vantrel {

using MTApi2::kResultBadInterfaceLanguage;
using MTApi2::kResultException;
using MTApi2::kResultInvalidOption;
using MTApi2::kResultNoActivePair;
using MTApi2::kResultNoSuchPair;
using MTApi2::kResultNullArgument;
using MTApi2::kResultNullArray;
using MTApi2::kResultOk;

namespace {

// This number is used only by VisitOptionsInEnglish, which GetOptionIds3 and GetOptionNames3
// share, so changing it moves both listings to another language.
constexpr int kEnglish = 9;

// Copies by the stored length, not up to a NUL, and the copy outlives the temporary string a
// server call hands in.
std::u16string Units(const MTBase::CWStrDyn& text) {
    return std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

// The comparison takes at most three units from the start, so a shorter or empty name simply fails
// to match and "Var" alone passes. The name is read in the session's present language, so the
// answer for one index can change: fixture option 2 is "VarA" in English and "Spielart" in German.
bool CVantrelComponentRep::IsVarOption(int option) {
    const std::u16string name = Units(Server().GetOptionName(m_session, option));
    return name.compare(0, 3, u"Var") == 0;
}

// Both public counts come from here and differ only in byName. Since each index falls on exactly
// one side, the two add up to the server's count as long as the language stays the same: 5 + 2 = 7
// for the test fixture in English, 6 + 1 in German. The language is used as it stands and is not
// set first.
int CVantrelComponentRep::CountOptions(bool byName) {
    return Guarded(0, [&] {
        if (!HasActivePair()) {
            SetLastResult(kResultNoActivePair);
            return 0;
        }
        const int count = Server().GetOptionCount(m_session);
        int counted = 0;
        for (int i = 0; i < count; ++i) {
            if (IsVarOption(i) == byName) ++counted;
        }
        SetLastResult(kResultOk);
        return counted;
    });
}

// The order matters: the option is proved to be in range before the server is asked how many
// values it has. With two values, 0 and 1 pass while 2 and -1 fail.
bool CVantrelComponentRep::IsOptionValue(int option, int value) {
    return option >= 0 && option < Server().GetOptionCount(m_session) && value >= 0 &&
           value < Server().GetOptionValueCount(m_session, option);
}

// Compares whole names, case included, and gives the first match or -1. An option that exists but
// is not a Var option also gives -1, so "Address" is not found here. After a switch to German
// "VarA" is not found either, because the option is then called "Spielart".
int CVantrelComponentRep::FindVarOption(const std::u16string& name) {
    const int count = Server().GetOptionCount(m_session);
    for (int i = 0; i < count; ++i) {
        if (IsVarOption(i) && Units(Server().GetOptionName(m_session, i)) == name) return i;
    }
    return -1;
}

// ---- Counts and lists

int CVantrelComponentRep::GetOptionCount3() {
    return CountOptions(false);
}

int CVantrelComponentRep::GetVarOptionCount3() {
    return CountOptions(true);
}

// Shared walk of GetOptionIds3 and GetOptionNames3. It calls visit for each index in ascending
// order and leaves the choice to the visitor. The count and its error are taken before the
// language is touched, so a refused walk leaves the session's language as it was.
int CVantrelComponentRep::VisitOptionsInEnglish(const std::function<void(int)>& visit) {
    if (!HasActivePair()) return Answer(kResultNoActivePair);
    const int count = Server().GetOptionCount(m_session);
    if (Server().GetLastError(m_session) != 0) return Answer(kResultException);
    // This must come before the loop, because both visitors call IsVarOption, which judges names
    // in the session's language. The earlier language is not restored afterwards.
    Server().SetSessionUiLanguage(m_session, kEnglish);
    for (int i = 0; i < count; ++i) visit(i);
    return Answer(kResultOk);
}

int CVantrelComponentRep::GetOptionIds3(std::vector<int>& ids) {
    return Guarded(static_cast<int>(kResultException), [&] {
        // Cleared before the pair is checked, so a refused call does not leave ids from an earlier
        // one behind.
        ids.clear();
        return VisitOptionsInEnglish([&](int i) {
            if (!IsVarOption(i)) ids.push_back(i);
        });
    });
}

// The option is checked by listing the ids and searching them, so asking for a count also switches
// the session to English. A Var option's index and an index outside the set both miss the list and
// are answered with 114.
int CVantrelComponentRep::GetOptionValueCount3(int option) {
    return Guarded(0, [&] {
        if (!HasActivePair()) {
            SetLastResult(kResultNoActivePair);
            return 0;
        }
        std::vector<int> ids;
        // Only a successful listing counts. If it fails for another reason the option is treated
        // as unknown, and SetLastResult below replaces the code the listing stored.
        bool known = GetOptionIds3(ids) == kResultOk;
        known = known && std::find(ids.begin(), ids.end(), option) != ids.end();
        if (!known) {
            SetLastResult(kResultInvalidOption);
            return 0;
        }
        const int count = Server().GetOptionValueCount(m_session, option);
        if (Server().GetLastError(m_session) != 0) {
            SetLastResult(kResultException);
            return 0;
        }
        SetLastResult(kResultOk);
        return count;
    });
}

// Values have no ids of their own: the list is just 0 up to the count less one, so two values give
// 0 and 1.
int CVantrelComponentRep::GetOptionValues3(int option, std::vector<int>& values) {
    return Guarded(static_cast<int>(kResultException), [&] {
        values.clear();
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        // Judged in the language set last. GetOptionValueCount3 then switches to English and
        // applies the rule again.
        if (IsVarOption(option)) return Answer(kResultInvalidOption);
        const int count = GetOptionValueCount3(option);
        for (int v = 0; v < count; ++v) values.push_back(v);
        // Replaces whatever GetOptionValueCount3 stored. An option outside the set, such as 99,
        // therefore gives an empty list with success, not 114.
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::GetOptionNames3(std::vector<std::u16string>& names) {
    return Guarded(static_cast<int>(kResultException), [&] {
        names.clear();
        return VisitOptionsInEnglish([&](int i) {
            // A Var option is listed only when its flag is not 0, so this list can be shorter than
            // GetVarOptionCount3 says.
            if (Server().GetOptionFlag(m_session, i) != 0 && IsVarOption(i)) {
                names.push_back(Units(Server().GetOptionName(m_session, i)));
            }
        });
    });
}

// ---- Names in an interface language

std::u16string CVantrelComponentRep::GetOptionName3(int uiLanguage, int option) {
    return Guarded(std::u16string(), [&] {
        // The first refusal in the chain wins, and the pair is tested first so that names are read
        // only when there is a pair. IsVarOption still sees the language of the previous call,
        // because the switch to uiLanguage comes later. After naming in German, index 2
        // ("Spielart") is therefore accepted where it was refused in English.
        const int refused = !HasActivePair()                   ? kResultNoActivePair
                            : !IsSupportedLanguage(uiLanguage) ? kResultBadInterfaceLanguage
                            : IsVarOption(option)              ? kResultInvalidOption
                                                               : kResultOk;
        if (refused != kResultOk) {
            SetLastResult(refused);
            return std::u16string();
        }
        Server().SetSessionUiLanguage(m_session, uiLanguage);
        const std::u16string name = Units(Server().GetOptionName(m_session, option));
        SetLastResult(kResultOk);
        return name;
    });
}

// Each step runs only while code is still kResultOk, so the first failure decides the answer. The
// language is switched before the option and value are checked, so a call refused for its value
// still leaves uiLanguage set. In the fixture (8, 0, 0) gives 112 before the switch and (9, 0, 2)
// gives 116 after it.
std::u16string CVantrelComponentRep::GetOptionValueName3(int uiLanguage, int option, int value) {
    return Guarded(std::u16string(), [&] {
        int code = !HasActivePair()                   ? kResultNoActivePair
                   : !IsSupportedLanguage(uiLanguage) ? kResultBadInterfaceLanguage
                   : IsVarOption(option)              ? kResultInvalidOption
                                                      : kResultOk;
        if (code == kResultOk) {
            Server().SetSessionUiLanguage(m_session, uiLanguage);
            if (Server().GetLastError(m_session) != 0) code = kResultNoSuchPair;
        }
        if (code == kResultOk && !IsOptionValue(option, value)) code = kResultNullArgument;
        std::u16string name;
        if (code == kResultOk) {
            name = Units(Server().GetOptionValueName(m_session, option, value));
            if (Server().GetLastError(m_session) != 0) {
                code = kResultNullArgument;
                // Keeps the rule that a refused call returns an empty text.
                name.clear();
            }
        }
        SetLastResult(code);
        return name;
    });
}

// ---- Current values

int CVantrelComponentRep::GetOptionValue3(int option) {
    // 0 is both a real value number and the return of a refused call, so a caller can tell them
    // apart only through the last result.
    return Guarded(0, [&] {
        const int refused = !HasActivePair()      ? kResultNoActivePair
                            : IsVarOption(option) ? kResultInvalidOption
                                                  : kResultOk;
        if (refused != kResultOk) {
            SetLastResult(refused);
            return 0;
        }
        const int value = Server().GetOptionValue(m_session, option);
        // A negative value is refused as well as a server error, so a successful answer is never
        // below 0.
        if (Server().GetLastError(m_session) != 0 || value < 0) {
            SetLastResult(kResultNullArgument);
            return 0;
        }
        SetLastResult(kResultOk);
        return value;
    });
}

int CVantrelComponentRep::SetOptionValue3(int option, int value) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        if (IsVarOption(option)) return Answer(kResultInvalidOption);
        // Checked here so that the caller hears of a bad pair; the option keeps its value. The Var
        // test above comes first, so a Var option gives 114 even when the value is also out of
        // range.
        if (!IsOptionValue(option, value)) return Answer(kResultNullArgument);
        Server().SetOptionValue(m_session, option, value);
        return Answer(Server().GetLastError(m_session) != 0 ? kResultNullArgument : kResultOk);
    });
}

// Answers the name of the current value, not its number. A name that belongs to an option reached
// by index is refused just like an unknown one.
std::u16string CVantrelComponentRep::GetOptionValueByName3(const std::u16string& name) {
    return Guarded(std::u16string(), [&] {
        if (!HasActivePair()) {
            SetLastResult(kResultNoActivePair);
            return std::u16string();
        }
        const int option = FindVarOption(name);
        if (option < 0) {
            SetLastResult(kResultNullArgument);
            return std::u16string();
        }
        const std::u16string value = Units(Server().GetOptionCurrentValueName(m_session, option));
        SetLastResult(kResultOk);
        return value;
    });
}

int CVantrelComponentRep::SetOptionValueByName3(const std::u16string& name,
                                                const std::u16string& value) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        const int option = FindVarOption(name);
        // An unknown name is not refused: nothing is set, and the answer rests on the server's
        // last error alone. The tests count on 0 for "NoSuchOption".
        if (option >= 0) {
            // The value goes over as a bare pointer, so it ends at its first NUL.
            Server().SetOptionValueByName(m_session, option, MTBase::CWStrDyn(value.c_str()));
        }
        return Answer(Server().GetLastError(m_session) != 0 ? kResultNullArgument : kResultOk);
    });
}

// ---- C forms

int CVantrelComponentRep::GetOptionCount(int* count) {
    // Number and code travel separately: GetOptionCount3 returns the number and stores the code,
    // while this form returns the code and writes the number through the pointer. The next three
    // forms work the same way.
    return CountOut(count, [&] { return GetOptionCount3(); });
}

int CVantrelComponentRep::GetVarOptionCount(int* count) {
    return CountOut(count, [&] { return GetVarOptionCount3(); });
}

int CVantrelComponentRep::GetOptionValueCount(int option, int* count) {
    return CountOut(count, [&] { return GetOptionValueCount3(option); });
}

int CVantrelComponentRep::GetOptionValue(int option, int* value) {
    return CountOut(value, [&] { return GetOptionValue3(option); });
}

int CVantrelComponentRep::GetOptionIds(int* ids, uint32_t* count) {
    return CollectOut<std::vector<int>>(
        [&](auto& list) { return GetOptionIds3(list); },
        [&](const auto& list) { return WriteArrayOut(list, ids, count); });
}

int CVantrelComponentRep::GetOptionValues(int option, int* values, uint32_t* count) {
    // A null array is answered here with 18, where GetOptionIds keeps the default and gives 116.
    return CollectOut<std::vector<int>>(
        [&](auto& list) { return GetOptionValues3(option, list); },
        [&](const auto& list) { return WriteArrayOut(list, values, count, kResultNullArray); });
}

int CVantrelComponentRep::GetOptionNames(char16_t* out, uint32_t* length) {
    return Guarded(static_cast<int>(kResultException), [&] {
        std::vector<std::u16string> names;
        const int code = GetOptionNames3(names);
        // On failure the list is emptied for the caller, but only when both pointers are usable.
        // The capacity is tested before out[0] is written, because a buffer of length 0 has no
        // room even for a NUL.
        if (code != kResultOk && out != nullptr && length != nullptr) {
            if (*length > 0) out[0] = 0;
            *length = 0;
        }
        return Answer(code != kResultOk
                          ? code
                          : WriteListOut(names, out, length, MTApi2::kResultBufferTooSmall,
                                         kResultNullArray));
    });
}

int CVantrelComponentRep::GetOptionName(int uiLanguage, int option, char16_t* out,
                                        uint32_t* length) {
    return TextOut(out, length, [&] { return GetOptionName3(uiLanguage, option); });
}

int CVantrelComponentRep::GetOptionValueName(int uiLanguage, int option, int value, char16_t* out,
                                             uint32_t* length) {
    return TextOut(out, length, [&] { return GetOptionValueName3(uiLanguage, option, value); });
}

int CVantrelComponentRep::GetOptionValueByName(const char16_t* name, char16_t* out,
                                               uint32_t* length) {
    // Tested before the call is passed on, because a std::u16string must not be built from a null
    // pointer. A null name thus gives 116 even while no pair is active.
    if (name == nullptr) return Guarded(0, [&] { return Answer(kResultNullArgument); });
    return TextOut(
        out, length, [&] { return GetOptionValueByName3(name); }, kResultNullArray);
}

int CVantrelComponentRep::SetOptionValueByName(const char16_t* name, const char16_t* value) {
    // Both texts turn into std::u16string at the call below, so neither may be null by then. This
    // check also comes before the pair check.
    if (name == nullptr || value == nullptr) {
        return Guarded(0, [&] { return Answer(kResultNullArgument); });
    }
    return SetOptionValueByName3(name, value);
}

}  // namespace Vantrel
