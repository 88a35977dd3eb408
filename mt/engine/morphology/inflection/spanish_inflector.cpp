/*
 * Builds a Spanish verb group as a chain of words and writes the result into the verb node.
 * InflectVerb works from the inside out: progressive, true passive and perfect in turn change the
 * present lead into a gerund or participle and put their auxiliary in its place, then a modal goes
 * in front. The lead that stands at the end is conjugated, and after that come the clitics, "se"
 * and "no". The string helpers append clitics to a word and write the accent that the lengthened
 * word needs.
 */
#include "mt/engine/morphology/inflection/spanish_inflector.h"

#include <string>

#include "mt/engine/core/rule_keywords.h"

namespace MTBase {
namespace {

// Should, Must and UsedTo share deber; in the perfect InflectVerb separates Should by its form and
// Must by an extra "de". Modal_GoingTo has no row, so InflectVerb handles it before any lookup.
constexpr CModalVerb kModalVerbs[] = {
    {RuleValue::Modal_Be, "ser", 62},      {RuleValue::Modal_Have, "haber", 53},
    {RuleValue::Modal_Will, "estar", 49},  {RuleValue::Modal_Should, "deber", 2},
    {RuleValue::Modal_Must, "deber", 2},   {RuleValue::Modal_UsedTo, "deber", 2},
    {RuleValue::Modal_Might, "poder", 57}, {RuleValue::Modal_May, "poder", 57},
    {RuleValue::Modal_Can, "poder", 57},   {RuleValue::Modal_Could, "poder", 57},
    {RuleValue::Modal_Do, "hacer", 55},
};

// The codes of estar, ser and haber repeat those in kModalVerbs, and the two places must agree.
constexpr uint8_t kEstarCode = 49;
constexpr uint8_t kSerCode = 62;
constexpr uint8_t kHaberCode = 53;
constexpr uint8_t kIrCode = 64;

// Accepts unaccented lower-case letters only, so a final accented vowel counts as a consonant in
// AttachWithAccent.
bool IsVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// The acute-accented letter of a vowel (Windows-1252).
char Accented(char c) {
    switch (c) {
        case 'a':
            return '\xE1';
        case 'e':
            return '\xE9';
        case 'i':
            return '\xED';
        case 'o':
            return '\xF3';
        default:
            return '\xFA';
    }
}

bool IsDirectObjectClitic(const CStrDyn& text) {
    return text.EqualsText("lo") || text.EqualsText("la") || text.EqualsText("los") ||
           text.EqualsText("las");
}

// `w` followed by the clitics.
CStrDyn WithClitics(std::string& w, const CStrDyn& indirect, const CStrDyn& direct) {
    w.append(indirect.GetText(), indirect.GetLength());
    w.append(direct.GetText(), direct.GetLength());
    return CStrDyn(w.c_str(), static_cast<uint32_t>(w.size()));
}

// A gerund takes the clitics and, on its stressed vowel, the accent.
CStrDyn AttachToGerund(const CStrDyn& word, const CStrDyn& indirect, const CStrDyn& direct) {
    std::string w(word.GetText(), word.GetLength());
    const size_t n = w.size();
    // One byte is replaced in place, since Windows-1252 keeps an accented letter in one byte:
    // "hablando" has 8, so w[4] changes. "comiendo" is caught by its last four letters.
    if (n >= 4 && w.compare(n - 4, 4, "ando") == 0) w[n - 4] = '\xE1';
    if (n >= 4 && w.compare(n - 4, 4, "endo") == 0) w[n - 4] = '\xE9';
    return WithClitics(w, indirect, direct);
}

}  // namespace

CStrDyn CSpanishInflector::GetModalLemma(int32_t modal) {
    return FindModalLemma(kModalVerbs, modal);
}

uint8_t CSpanishInflector::GetModalMorphCode(int32_t modal) {
    return FindModalMorphCode(kModalVerbs, modal);
}

CStrDyn CSpanishInflector::AttachWithAccent(const CStrDyn& word, const CStrDyn& indirect,
                                            const CStrDyn& direct) {
    std::string w(word.GetText(), word.GetLength());
    const size_t n = w.size();
    // A form ending in a vowel, n or s is stressed on its second vowel from
    // the end and takes the accent with any clitic ("h\xE1blalo"); any other
    // is stressed on its last vowel and takes it with two clitics only
    // ("habladlo", "d\xE1rmelo").
    const bool lastStressed = n > 0 && !IsVowel(w[n - 1]) && w[n - 1] != 'n' && w[n - 1] != 's';
    const int stressed = lastStressed ? 1 : 2;
    const bool twoClitics = indirect.GetLength() > 0 && direct.GetLength() > 0;
    // "hablar" with "lo" leaves here unaccented, as "hablarlo".
    if (lastStressed && !twoClitics) return WithClitics(w, indirect, direct);
    if (w.find_first_of("\xE1\xE9\xED\xF3\xFA") == std::string::npos) {
        int counted = 0;
        bool settled = false;
        // For "peine" the final e counts 1, the i after e is skipped and the first e counts 2 and
        // is accented. "busque" skips the u between q and e and accents the one after b.
        for (size_t k = n; k-- > 0 && !settled;) {
            const char c = w[k];
            if (c == ' ') {
                settled = true;
                break;
            }
            if (!IsVowel(c)) continue;
            // The u of qui, que, gui, gue is silent.
            if (c == 'u' && k > 0 && k + 1 < n && (w[k - 1] == 'q' || w[k - 1] == 'g') &&
                (w[k + 1] == 'i' || w[k + 1] == 'e')) {
                continue;
            }
            // The weak vowel of a falling diphthong.
            if ((c == 'i' || c == 'u') && k > 0 &&
                (w[k - 1] == 'a' || w[k - 1] == 'o' || w[k - 1] == 'e')) {
                continue;
            }
            if (++counted == stressed) {
                w[k] = Accented(c);
                settled = true;
            }
        }
        // A single syllable with two clitics takes the accent itself.
        if (!settled && twoClitics && n > 0 && IsVowel(w[n - 1])) {
            // "da" with "me" and "lo" has one vowel, so the count never reaches 2 and the accent
            // is written here. A blank has already set `settled`, which keeps this step off.
            w[n - 1] = Accented(w[n - 1]);
        }
    }
    return WithClitics(w, indirect, direct);
}

void CSpanishInflector::InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon*,
                                    CLexicon*) {
    CRomanceVerbChain chain;
    if (!BeginVerbChain(node, root, chain)) return;
    if (chain.progressive) {
        // NonFinite needs the old lead, so it runs before entry 1 is overwritten, and the code
        // must change together with that entry. With all three flags hablar grows to "estar
        // hablando", "ser estado hablando", "haber sido estado hablando".
        chain.Insert(NonFinite(chain, 29, false));
        chain.entries[1] = CStrDyn("estar");
        chain.code = kEstarCode;
    }
    if (chain.truePassive) {
        chain.Insert(NonFinite(chain, 30, true));
        chain.entries[1] = CStrDyn("ser");
        chain.code = kSerCode;
    }
    if (chain.perfect) {
        chain.Insert(NonFinite(chain, 30, chain.agreement));
        chain.entries[1] = GetModalLemma(RuleValue::Modal_Have);
        chain.code = kHaberCode;
    }
    int32_t modal = chain.modal;
    if (modal == RuleValue::Modal_GoingTo) {
        chain.Push(CStrDyn("ir"));
        chain.code = kIrCode;
        chain.Insert(CStrDyn("a"));
        // Clearing the local modal keeps the clitics off the infinitive: they go to the front, as
        // in "lo va a hablar".
        modal = 0;
    } else if (modal != 0 && modal != RuleValue::Modal_Be && modal != RuleValue::Modal_Have) {
        chain.Push(GetModalLemma(modal));
        chain.code = GetModalMorphCode(modal);
        if (modal == RuleValue::Modal_Should && chain.perfect) chain.form = 6;
        if (modal == RuleValue::Modal_Must && chain.perfect) chain.Insert(CStrDyn("de"));
    }
    // Must precede the pushes below, because a pushed clitic, "se" or "no" takes over entry 1, the
    // word conjugated here.
    ConjugateLead(chain);

    CStrDyn indirect = GetPronounForm(chain.indirectObject);
    const CStrDyn direct = GetPronounForm(chain.directObject);
    if (indirect.GetLength() != 0 && (indirect.EqualsText("le") || indirect.EqualsText("les")) &&
        IsDirectObjectClitic(direct)) {
        indirect = CStrDyn("se");
    }
    if (direct.GetLength() > 0 || indirect.GetLength() > 0) {
        // A negated imperative does not come through here; its clitics stand before the verb, as
        // in "no lo hables".
        if (chain.mood == 3) {
            chain.Last() = AttachWithAccent(chain.Last(), indirect, direct);
        } else if ((modal != 0 || chain.form == 7) && !chain.perfect) {
            // The person's reflexive clitic takes the place of the
            // headword's "se" ("lavarme").
            if (chain.reflexive) StripReflexiveMarker(&chain.Last());
            chain.Last() = AttachWithAccent(chain.Last(), indirect, direct);
        } else if ((chain.form == 29 && !chain.perfect) || chain.progressive) {
            chain.Last() = AttachToGerund(chain.Last(), indirect, direct);
        } else {
            // Both clitics form a single entry, so the pair stays whole when the first entry
            // becomes Aux: "se lo" and "da".
            CStrDyn group = indirect;
            if (group.GetLength() == 0) {
                group = direct;
            } else if (direct.GetLength() != 0) {
                group.AppendChar(' ');
                group.Append(direct);
            }
            chain.Push(group);
        }
    }
    // The last push is read first, so the order becomes "no", "se", clitics, verb.
    if (chain.passive) chain.Push(CStrDyn("se"));
    if (chain.negative) chain.Push(CStrDyn("no"));
    FinishVerbChain(chain);
}

}  // namespace MTBase
