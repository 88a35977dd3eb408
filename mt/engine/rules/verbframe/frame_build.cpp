// The verb-frame operations that make new complement phrases and convert
// existing ones.
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/executor/rule_frame.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/engine/rules/verbframe/frame_words.h"
#include "mt/engine/rules/verbframe/verb_frame.h"
#include "mt/libraries/objectstate/dyn_trace.h"

using MTBase::CAttrRef;
using MTBase::CLexicon;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CTranslationSlot;
using MTBase::CVarDyn;
namespace NT = MTBase::RuleNodeType;
namespace RA = MTBase::RuleAttr;
namespace RV = MTBase::RuleValue;

namespace {

constexpr int32_t kEnglish = 1000;

// An empty `prep` is still written, so a complement that loses its preposition also loses the old
// ObjectPrep text.
void SetRoleAndPrep(const CTreeNode& node, int32_t role, const CStrDyn& prep) {
    node.SetAttrValue(CNodeAddress(), RA::ObjectType, CVarDyn::ConstructInt(role));
    node.SetAttrValue(CNodeAddress(), RA::ObjectPrep, CVarDyn::ConstructStr(prep));
}

// The empty test comes first, so callers can pass the result of GetFirstChild or GetNextSibling
// without checking it.
bool IsType(const CTreeNode& node, int32_t type) {
    return !node.IsEmpty() && node.GetNodeType() == type;
}

// The bar's preposition word made `text`: the old word's reading or a
// changed word when it is a preposition, a new target word otherwise.
void ReplacePreposition(const CTreeNode& bar, const CStrDyn& text, CLexicon* source,
                        CLexicon* target) {
    // The handle is taken before the loop empties the bar, because this first word may go back in.
    // The loop asks for the first child anew each time, since the removed one is no longer a
    // child. A bar holding "in front of" thus comes down to the node of "in", which is then given
    // the new text.
    CTreeNode word = bar.GetFirstChild();
    for (CTreeNode child = bar.GetFirstChild(); !child.IsEmpty(); child = bar.GetFirstChild()) {
        child.Remove();
    }
    const CNodeAddress own;
    if (word.IsAttr(own, IntQuery(MTBase::kAttrQueryPos, kPosPreposition, 0))) {
        const MTBase::CAttrQuery reading =
            TextQuery(MTBase::kAttrQueryHeadword, kPosPreposition, text);
        // A reading the word already has is selected in place; the dictionary word is changed only
        // when there is no such reading.
        if (word.HasAttr(own, reading)) {
            word.SetAttr(own, reading);
        } else {
            word.ChangeDictionaryWord(own, text, source, target);
        }
    } else {
        // The first word is no preposition, so it is dropped and a new one made. MakeTargetWord
        // takes the lookup lexicon first, hence target before source, the reverse of
        // ChangeDictionaryWord above.
        word = MakeTargetWord(text, kPosPreposition, target, source);
    }
    PutFirst(bar, word);
}

// The first part of speech of `choices` the slot has a reading of (the
// slot then keeps only those); 0 when none.
uint8_t KeepFirstOf(CTranslationSlot& slot, std::initializer_list<uint8_t> choices) {
    // The order of `choices` is the priority. With noun, adjective, pronoun, personal pronoun,
    // verb, a word that has verb and adjective readings returns 4 (adjective) and loses the verb
    // reading. On 0 the slot is left as it was.
    const CAttrRef own;
    for (const uint8_t pos : choices) {
        const MTBase::CAttrQuery query = IntQuery(MTBase::kAttrQueryPos, pos, 0);
        if (slot.HasAttr(own, query)) {
            slot.SetAttr(own, query);
            return pos;
        }
    }
    return 0;
}

// Only the lookup happens here; callers apply the dictionary data themselves after they have
// narrowed the parts of speech. A null lexicon gives a default slot.
CTranslationSlot LookupAndAnalyse(const CStrDyn& text, CLexicon* target) {
    CTranslationSlot slot;
    if (target != nullptr) slot = target->LookupWordNode(text, 0, nullptr);
    return slot;
}

}  // namespace

// The work depends on the pair of old and new kind: `kind` still holds the old one here, so a
// caller that wants the entry to match the tree must update the fields after the call, as
// DeleteParticle does.
bool CFrameObjectEntry::ChangeKind(int32_t newRole, int32_t newKind, const CStrDyn& text,
                                   CLexicon* source, CLexicon* target) {
    if (newKind == kFrameNounObject) {
        if (kind == kFramePrepObject) {
            // The noun phrase is taken out before the prepositional phrase around it is removed,
            // and then takes that phrase's place as first child of the object.
            nounPhrase.Unlink();
            prepositionBar.Remove();
            prepositionPhrase.Remove();
            PutFirst(object, nounPhrase);
            SetRoleAndPrep(object, newRole, CStrDyn());
        } else if (kind == kFrameRelativised) {
            // For a relativised object the role and preposition go on the relative bar, since
            // `object` is the noun phrase outside the clause. The noun itself does not move.
            if (!prepositionBar.IsEmpty()) prepositionBar.Remove();
            SetRoleAndPrep(relativeBar, newRole, CStrDyn());
        } else {
            object.SetAttrValue(CNodeAddress(), RA::ObjectType, CVarDyn::ConstructInt(newRole));
        }
    } else if (newKind == kFramePrepObject) {
        if (kind == kFrameNounObject) {
            // Builds PrepositionPhrase over PrepositionBar over the word, then moves the noun
            // phrase in behind the bar. That is the order Classify expects: bar first, noun phrase
            // as its next sibling.
            CTreeNode word = MakeTargetWord(text, kPosPreposition, target, source);
            CTreeNode bar = MakeGroupOver(NT::PrepositionBar, word);
            CTreeNode phrase = MakeGroupOver(NT::PrepositionPhrase, bar);
            nounPhrase.Unlink();
            phrase.AppendChild(nounPhrase);
            PutFirst(object, phrase);
            SetRoleAndPrep(object, newRole, text);
        } else if (kind == kFramePrepObject) {
            ReplacePreposition(prepositionBar, text, source, target);
            SetRoleAndPrep(object, newRole, text);
        } else if (kind == kFrameRelativised) {
            // A relative bar without a preposition first gets an empty PrepositionBar as its first
            // child, where Classify looks for it; ReplacePreposition then fills it.
            if (prepositionBar.IsEmpty()) {
                prepositionBar = TreeMakeGroupNode(NT::PrepositionBar, CTreeNode());
                PutFirst(relativeBar, prepositionBar);
            }
            ReplacePreposition(prepositionBar, text, source, target);
            SetRoleAndPrep(relativeBar, newRole, text);
        }
    }
    return true;
}

void CFrameObjectEntry::Build(int32_t newRole, int32_t newKind, const CStrDyn& prep,
                              const CStrDyn& determiner, const CStrDyn& head, CLexicon* source,
                              CLexicon* target, CRuleFrame& frame) {
    role = newRole;
    kind = newKind;
    preposition = prep;
    const CAttrRef own;
    CTranslationSlot slot = LookupAndAnalyse(head, target);
    // Noun is preferred to every other reading, verb comes last. A head with noun and verb
    // readings is therefore built as a noun, and the infinitive below is set only when verb is the
    // sole choice left.
    uint8_t pos =
        KeepFirstOf(slot, {kPosNoun, kPosAdjective, kPosPronoun, kPosPersonalPronoun, kPosVerb});
    // Personal pronouns are asked for their number and gender features as plain pronouns, so 14
    // becomes 2.
    if (pos == kPosPersonalPronoun) pos = kPosPronoun;
    if (pos == kPosVerb) {
        slot.SetAttrValue(own, RA::Tense, CVarDyn::ConstructInt(RV::TNS_Infinitive));
    }
    // With none of the listed readings the slot keeps all its alternatives, and the feature
    // queries below treat the head as a noun.
    if (pos == 0) pos = kPosNoun;
    const int32_t feature = MTBase::kAttrQueryPosFeature;
    // Two passes, the same number LookupTargetSlot makes by default.
    slot.ApplyDictionaryData(own, source, false);
    slot.ApplyDictionaryData(own, source, false);
    const bool plural = slot.IsAttr(own, IntQuery(feature, pos, 1));
    slot.SetAttrValue(own, RA::Number,
                      CVarDyn::ConstructInt(plural ? RV::NUM_Plural : RV::NUM_Singular));
    int32_t gender = 0;
    // The first feature that holds decides, in the order masculine, feminine, neuter. When none
    // holds, gender stays 0 and the attribute is not set.
    if (slot.IsAttr(own, IntQuery(feature, pos, 38))) {
        gender = RV::GEN_Masculine;
    } else if (slot.IsAttr(own, IntQuery(feature, pos, 39))) {
        gender = RV::GEN_Feminine;
    } else if (slot.IsAttr(own, IntQuery(feature, pos, 43))) {
        gender = RV::GEN_Neuter;
    }
    if (gender != 0) slot.SetAttrValue(own, RA::Gender, CVarDyn::ConstructInt(gender));
    // Number and gender are set before the swap, so they move to the target side with the
    // looked-up word. The determiner code below reads them there.
    slot.SwapSides();
    CTreeNode headWord = TreeMakeWordNode(slot);
    frame.AddCreatedNode(headWord);

    CTreeNode determinerWord;
    if (determiner.GetLength() != 0) {
        CTranslationSlot words = LookupAndAnalyse(determiner, target);
        // The result is not needed: a determiner text with none of these readings keeps all its
        // alternatives.
        KeepFirstOf(words, {kPosArticle, kPosPossessive, kPosDemonstrative, kPosAdjective});
        for (int pass = 0; pass < 2; ++pass) words.ApplyDictionaryData(own, source, false);
        words.SwapSides();
        CAttrRef targetRef;
        targetRef.side = 1;
        const CNodeAddress targetSide = SideAddress(1);
        for (const int32_t attr : {RA::Number, RA::Gender}) {
            // Makes the determiner agree with the head: a plural head gives it plural number. This
            // has to follow SwapSides, because both the reference and the address name side 1.
            words.SetAttrValue(targetRef, attr, headWord.GetAttrValue(targetSide, attr));
        }
        determinerWord = TreeMakeWordNode(words);
        frame.AddCreatedNode(determinerWord);
    }

    CTreeNode bar = MakeGroupOver(NT::NounBar, headWord);
    nounPhrase = MakeGroupOver(NT::NounPhrase, bar);
    if (!determinerWord.IsEmpty()) {
        CTreeNode group = MakeGroupOver(NT::Determiner, determinerWord);
        // The determiner goes in front of the noun bar, but the bar stays the primary reference;
        // the determiner group is added as a further reference.
        nounPhrase.PrependChild(group);
        nounPhrase.AddReference(group);
    }
    object = TreeMakeGroupNode(NT::Object, CTreeNode());

    switch (newKind) {
        case kFrameRelativised:
        case kFrameRelativisedOther:
            MTBase::DynTraceMessage("tried to create a relativized object");
            [[fallthrough]];
        case kFrameOther:
            // Without an object AddObject returns before it inserts anything. The words made above
            // are already recorded as created in `frame`.
            object.Release();
            return;
        case kFrameParticle:
            // A particle has no noun phrase: the word leaves the noun bar built above and becomes
            // the object's direct child, and the entry lets go of the unused phrase.
            headWord.Remove();
            PutFirst(object, headWord);
            nounPhrase.Release();
            break;
        case kFramePrepObject:
            // FrameKindOfRole gives 201 only for a non-empty preposition, so calls from AddObject
            // take this branch. An empty one would give a plain noun object.
            if (prep.GetLength() != 0) {
                CTreeNode word = MakeTargetWord(prep, kPosPreposition, target, source);
                frame.AddCreatedNode(word);
                prepositionBar = MakeGroupOver(NT::PrepositionBar, word);
                // The noun phrase is given as the group's primary reference although the bar is
                // appended first, so that the preposition still precedes the noun.
                prepositionPhrase = TreeMakeGroupNode(NT::PrepositionPhrase, nounPhrase);
                prepositionPhrase.AppendChild(prepositionBar);
                prepositionPhrase.AppendChild(nounPhrase);
                PutFirst(object, prepositionPhrase);
                break;
            }
            PutFirst(object, nounPhrase);
            break;
        default:
            PutFirst(object, nounPhrase);
            break;
    }
    SetRoleAndPrep(object, newRole, prep);
}

void CVerbFrame::AddObject(int32_t role, const CStrDyn& prep, const CStrDyn& determiner,
                           const CStrDyn& head, CRuleFrame& frame) {
    const int32_t kind = FrameKindOfRole(role, prep);
    CStrDyn word = head;
    // FindObject is tested last because it moves `current` to the subject. That happens only for
    // "oneself" with an English target; otherwise the current entry is untouched.
    if (head.CompareText("oneself", MTBase::kStrDynExact) == MTBase::kStrDynEqual &&
        target != nullptr && target->GetLanguage() == kEnglish &&
        FindObject(RV::SX_Subject, CStrDyn(), false)) {
        CTreeNode subject = GetCurrentObjectNode();
        const CNodeAddress targetSide = SideAddress(1);
        const int32_t person = subject.GetAttrValue(targetSide, RA::Person).ToInt();
        const int32_t gender = subject.GetAttrValue(targetSide, RA::Gender).ToInt();
        const bool plural = subject.GetAttrValue(targetSide, RA::Number).ToInt() == RV::NUM_Plural;
        const char* reflexive = nullptr;
        if (person == RV::FirstPerson) reflexive = plural ? "ourselves" : "myself";
        if (person == RV::SecondPerson) reflexive = plural ? "yourselves" : "yourself";
        if (person == RV::ThirdPerson) {
            // Plural is tested before gender: a plural feminine subject gives "themselves", a
            // singular one "herself", and a singular one with neither masculine nor feminine
            // gender "itself". A person outside the three leaves "oneself" as it is.
            reflexive = plural                        ? "themselves"
                        : gender == RV::GEN_Masculine ? "himself"
                        : gender == RV::GEN_Feminine  ? "herself"
                                                      : "itself";
        }
        if (reflexive != nullptr) word = CStrDyn(reflexive);
    }
    CFrameObjectEntry entry;
    entry.Build(role, kind, prep, determiner, word, source, target, frame);
    // Roles that FrameKindOfRole maps to kFrameOther end here, with the clause unchanged.
    if (entry.object.IsEmpty()) return;
    switch (role) {
        case RV::SX_Direct:
        case RV::SX_PredicateNominative:
        case RV::SX_PredicateAdjective:
        case RV::SX_Particle:
            Anchor().InsertAfter(entry.object);
            break;
        case RV::SX_Indirect: {
            CTreeNode anchor = Anchor();
            CTreeNode next = anchor.GetNextSibling();
            // With a preposition the indirect object follows a direct object that stands right
            // after the anchor ("give the book to him"); without one it goes before it ("give him
            // the book").
            if (prep.GetLength() != 0 && IsType(next, NT::Object) &&
                next.GetAttrValue(CNodeAddress(), RA::ObjectType).ToInt() == RV::SX_Direct) {
                next.InsertAfter(entry.object);
            } else {
                anchor.InsertAfter(entry.object);
            }
            break;
        }
        case RV::SX_Subject:
            innerVerbPhrase.InsertBefore(entry.object);
            break;
        // Only role 0 and SX_Time get here, as the other roles without a case have no object to
        // insert. They go to the end of the inner verb phrase.
        default:
            innerVerbPhrase.AppendChild(entry.object);
            break;
    }
}

void CVerbFrame::AddParticle(const CStrDyn& text, CRuleFrame& frame) {
    CTreeNode anchor = Anchor();
    CTreeNode word = MakeTargetWord(text, kPosPreposition, target, source);
    frame.AddCreatedNode(word);
    // An Object whose first child is a PrepositionBar is the shape Classify reads as
    // kFrameParticle.
    CTreeNode object = MakeGroupOver(NT::Object, MakeGroupOver(NT::PrepositionBar, word));
    CTreeNode next = anchor.GetNextSibling();
    const bool directObject =
        IsType(next, NT::Object) &&
        next.GetAttrValue(CNodeAddress(), RA::ObjectType).ToInt() == RV::SX_Direct;
    // With no direct object right behind the anchor there is nothing to separate, so the particle
    // stays next to the verb.
    if (!directObject) {
        anchor.InsertAfter(object);
        return;
    }
    const CNodeAddress primary(1, MTBase::CNodePath(), MTBase::kNodeAddressPrimary, 0, 0, 0);
    auto verbHas = [&](const char* name) {
        return verb.HasAttr(primary,
                            TextQuery(MTBase::kAttrQueryAttrName, kPosVerb, CStrDyn(name)));
    };
    bool afterObject = false;
    // "AlwaysSeparated" counts only for a verb that is also "Separable". A separable "pick up"
    // gives "pick it up" with a pronoun but "pick up the book" with a noun; an always-separated
    // verb puts the particle after the noun too.
    if (verbHas("Separable")) {
        afterObject =
            verbHas("AlwaysSeparated") ||
            next.HasAttr(primary, IntQuery(MTBase::kAttrQueryPos, kPosPersonalPronoun, 0)) ||
            next.HasAttr(primary, IntQuery(MTBase::kAttrQueryPos, kPosPronoun, 0));
    }
    (afterObject ? next : anchor).InsertAfter(object);
}
