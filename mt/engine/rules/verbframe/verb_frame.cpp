/*
 * Reads a clause into a list of classified complements and then finds, converts or removes them.
 * The constructor walks the clause once and records the verb, the inner verb phrase, the voice and
 * the particle entry. FindObject and FindAdverb then select what the change and delete operations
 * act on, through the shared `current` index and `adverb` node, so a find has to come first. The
 * tree is changed in place, while the entry list keeps the state read at construction except where
 * DeleteParticle updates its entry.
 */
#include "mt/engine/rules/verbframe/verb_frame.h"

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/executor/rule_frame.h"
#include "mt/engine/rules/tree/group_node.h"
#include "mt/engine/rules/verbframe/frame_words.h"

using MTBase::CAttrQuery;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
namespace NT = MTBase::RuleNodeType;
namespace RA = MTBase::RuleAttr;
namespace RV = MTBase::RuleValue;

namespace {

constexpr int32_t kEnglish = 1000;

int32_t OwnInt(const CTreeNode& node, int32_t attr) {
    return node.GetAttrValue(CNodeAddress(), attr).ToInt();
}

bool IsType(const CTreeNode& node, int32_t type) {
    return !node.IsEmpty() && node.GetNodeType() == type;
}

}  // namespace

// The words "out" and "of" give "out of", the form in which prepositions are compared with rule
// texts. The final trim drops the blank left when the last child has no text.
CStrDyn NodeChildWordsText(const CTreeNode& node) {
    CStrDyn text;
    for (CTreeNode child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
        if (text.GetLength() != 0) text.Append(CStrDyn(" "));
        if (child.GetNodeType() == NT::WordNode) {
            text.Append(child.GetAttrValue(CNodeAddress(), RA::Word).ToStrDyn());
        } else {
            text.Append(child.GetRep()->GetText());
        }
    }
    text.TrimChar(' ');
    return text;
}

// Roles 0, indirect and time depend on the preposition: indirect with "to" is 201, with an empty
// text 200. Direct, subject and predicate nominative are 200 even when a preposition is given.
int32_t FrameKindOfRole(int32_t role, const CStrDyn& preposition) {
    switch (role) {
        case 0:
        case RV::SX_Indirect:
        case RV::SX_Time:
            return preposition.GetLength() != 0 ? kFramePrepObject : kFrameNounObject;
        case RV::SX_Direct:
        case RV::SX_Subject:
        case RV::SX_PredicateNominative:
            return kFrameNounObject;
        case RV::SX_PredicateAdjective:
            return kFrameAdjComplement;
        case RV::SX_Particle:
            return kFrameParticle;
        default:
            return kFrameOther;
    }
}

CFrameObjectEntry CFrameObjectEntry::FromNode(const CTreeNode& node) {
    CFrameObjectEntry entry;
    entry.object = node;
    if (!entry.Classify()) entry.failed = 1;
    return entry;
}

// Role 0 and kFrameOther are the starting values, so a node that matches no shape below is still
// accepted as an entry of kind 206. False is kept for shapes that begin like a known one and then
// break off.
bool CFrameObjectEntry::Classify() {
    role = 0;
    kind = kFrameOther;
    if (object.IsEmpty()) return true;
    const int32_t type = object.GetNodeType();
    if (type == NT::Object || type == NT::ParticleNode) {
        role = OwnInt(object, RA::ObjectType);
        CTreeNode first = object.GetFirstChild();
        // An object without children is mapped to type 0 and takes the default case, keeping its
        // role with kind 206.
        switch (first.IsEmpty() ? 0 : first.GetNodeType()) {
            case NT::NounPhrase:
                kind = kFrameNounObject;
                nounPhrase = first;
                return true;
            case NT::AdjectivePhrase:
                kind = kFrameAdjComplement;
                // The adjective phrase is kept in `nounPhrase`; there is no separate field for it.
                nounPhrase = first;
                preposition = NodeChildWordsText(prepositionBar);
                return true;
            case NT::PrepositionPhrase: {
                kind = kFramePrepObject;
                prepositionPhrase = first;
                CTreeNode bar = first.GetFirstChild();
                if (!IsType(bar, NT::PrepositionBar)) return false;
                prepositionBar = bar;
                preposition = NodeChildWordsText(bar);
                // The noun phrase must directly follow the bar; any other node between them makes
                // Classify fail.
                CTreeNode noun = bar.GetNextSibling();
                if (!IsType(noun, NT::NounPhrase)) return false;
                nounPhrase = noun;
                return true;
            }
            case NT::PrepositionBar:
                kind = kFrameParticle;
                prepositionBar = first;
                preposition = NodeChildWordsText(first);
                return true;
            default:
                return true;
        }
    }
    // The expected shape is an outer NounPhrase holding the inner NounPhrase and, right after it,
    // the RelativeClause. `object` stays the outer one, `nounPhrase` is the inner one.
    if (type == NT::NounPhrase) {
        CTreeNode noun = object.GetFirstChild();
        if (!IsType(noun, NT::NounPhrase)) return false;
        nounPhrase = noun;
        CTreeNode clause = noun.GetNextSibling();
        if (!IsType(clause, NT::RelativeClause)) return false;
        kind = kFrameRelativised;
        role = OwnInt(clause, RA::ObjectType);
        CTreeNode bar = clause.GetFirstChild();
        // One punctuation node, such as a comma, may open the relative clause before its bar.
        if (IsType(bar, NT::PunctNode)) bar = bar.GetNextSibling();
        if (!IsType(bar, NT::RelativeBar)) return false;
        // The role on the clause comes first; the bar's own ObjectType is used when the clause has
        // 0. ChangeKind writes the new role to the bar.
        if (role == 0) role = OwnInt(bar, RA::ObjectType);
        relativeBar = bar;
        CTreeNode prep = bar.GetFirstChild();
        // A bar that opens with a preposition, as in "to whom", gives the entry its preposition.
        if (IsType(prep, NT::PrepositionBar)) {
            prepositionBar = prep;
            preposition = NodeChildWordsText(prep);
        }
        // DeleteCurrentObject tests this flag and leaves such an entry in the tree.
        relativised = 1;
        return true;
    }
    return true;
}

CVerbFrame::CVerbFrame(const CTreeNode& clauseNode, MTBase::CLexicon* sourceLexicon,
                       MTBase::CLexicon* targetLexicon)
    : clause(clauseNode), source(sourceLexicon), target(targetLexicon) {
    // A failed build can leave the verb and some entries filled in, so callers must test `failed`
    // and not whether the fields are empty.
    if (!Build()) failed = 1;
    current = -1;
}

CVerbFrame::~CVerbFrame() {
    adverb.Release();
    entries.RemoveAll();
    verb.Release();
    innerVerbPhrase.Release();
    clause.Release();
}

bool CVerbFrame::Build() {
    if (!IsType(clause, NT::Statement)) return false;
    // The relativised noun lies above the clause, so it is reached through the parents and not by
    // the walk below. It is added first: in a relative clause it is entry 0 and the first object
    // inside the clause is entry 1.
    if (IsType(clause.GetPrevSibling(), NT::RelativeBar)) {
        CTreeNode relative = clause.GetParent();
        if (!IsType(relative, NT::RelativeClause)) return false;
        CTreeNode noun = relative.GetParent();
        if (!IsType(noun, NT::NounPhrase)) return false;
        const CFrameObjectEntry entry = CFrameObjectEntry::FromNode(noun);
        if (entry.failed != 0) return false;
        entries.Add(entry);
    }
    CTreeNode phrase = clause.GetFirstChild();
    while (!phrase.IsEmpty() && phrase.GetNodeType() != NT::VerbPhrase) {
        phrase = phrase.GetNextSibling();
    }
    if (phrase.IsEmpty()) return false;
    // A null source lexicon counts as not English, and then no particle entry is recorded.
    const bool english = source != nullptr && source->GetLanguage() == kEnglish;
    bool afterVerb = false;
    bool nested = false;
    CTreeNode child = phrase.GetFirstChild();
    // Walks two levels without recursion. When the children of the nested phrase run out, the walk
    // resumes at the sibling after `innerVerbPhrase`; when those of the outer phrase run out, the
    // build is done.
    for (;;) {
        if (child.IsEmpty()) {
            if (!nested) return true;
            nested = false;
            child = innerVerbPhrase.GetNextSibling();
            continue;
        }
        switch (child.GetNodeType()) {
            case NT::VerbBar: {
                verb = child;
                afterVerb = true;
                const int32_t voice = OwnInt(child, RA::Voice);
                if (voice == RV::PassiveVoice || voice == RV::TruePassiveVoice) passive = 1;
                break;
            }
            case NT::VerbPhrase:
                if (nested) return false;
                nested = true;
                innerVerbPhrase = child;
                child = child.GetFirstChild();
                // `child` already points at the first node inside the nested phrase, so the step
                // to the next sibling at the loop's end must be skipped.
                continue;
            case NT::Object:
            case NT::ParticleNode: {
                const CFrameObjectEntry entry = CFrameObjectEntry::FromNode(child);
                if (entry.failed != 0) return false;
                entries.Add(entry);
                if (english) {
                    // In an active "look at him" the prepositional object right after the verb
                    // counts as the particle. In a passive clause such an Object does not, since
                    // it may be the agent, as in "was seen by him". Adverbs in between do not
                    // matter: `afterVerb` is cleared by an object, not by an adverb group.
                    const bool particle =
                        entry.kind == kFrameParticle ||
                        (afterVerb && entry.kind == kFramePrepObject &&
                         (passive == 0 || child.GetNodeType() == NT::ParticleNode));
                    if (particle) {
                        // The entry has just been added, so its index is the size less one. A
                        // later match replaces an earlier one: matches at 1 and 2 leave 2.
                        particleIndex = static_cast<int32_t>(entries.GetSize()) - 1;
                        particleKnown = 1;
                    }
                }
                afterVerb = false;
                break;
            }
            default:
                break;
        }
        child = child.GetNextSibling();
    }
}

// Entries are tried in clause order and the first match of any of the three tests wins. Every call
// sets `current`, so an earlier selection is lost even when nothing is found.
bool CVerbFrame::FindObject(int32_t role, const CStrDyn& text, bool particle) {
    for (uint32_t i = 0; i < entries.GetSize(); ++i) {
        const CFrameObjectEntry& entry = entries.GetAt(i);
        // Entries without a known role have role 0, so 0 must not match by role; it asks for a
        // match by preposition.
        const bool byRole = role != 0 && entry.role == role;
        const bool byPreposition =
            role == 0 && text.GetLength() != 0 &&
            entry.preposition.Compare(text, MTBase::kStrDynExact) == MTBase::kStrDynEqual &&
            entry.kind != kFrameParticle;
        // For a verb with its preposition, as in "look at him", the prepositional object can stand
        // for the direct object, provided the caller asks for it with `particle`.
        const bool byParticle = role == RV::SX_Direct && text.GetLength() == 0 && particle &&
                                particleKnown != 0 && static_cast<int32_t>(i) == particleIndex &&
                                (entry.kind == kFramePrepObject || entry.kind == kFrameRelativised);
        if (byRole || byPreposition || byParticle) {
            current = static_cast<int32_t>(i);
            return true;
        }
    }
    // The second search asks for the subject, so it cannot come back to this line and ends after
    // one more pass.
    if (passive != 0 && role == RV::SX_Direct) return FindObject(RV::SX_Subject, text, false);
    current = -1;
    return false;
}

CTreeNode CVerbFrame::GetCurrentObjectNode() const {
    if (current < 0) return CTreeNode();
    return entries.GetAt(static_cast<uint32_t>(current)).object;
}

void CVerbFrame::DeleteCurrentObject(CRuleFrame& frame) {
    if (current < 0) return;
    const CFrameObjectEntry& entry = entries.GetAt(static_cast<uint32_t>(current));
    // The object of a relativised entry is the noun phrase that contains this very clause;
    // removing it would take the clause out of the tree too.
    if (entry.relativised != 0) return;
    CTreeNode object = entry.object;
    object.Remove();
    // The local handle still holds the removed node, so its leaves can be recorded after it has
    // left the tree.
    frame.AddConsumedLeaves(object);
}

bool CVerbFrame::FindAdverb(const CStrDyn& text) {
    // Cleared first, so that after a failed search DeleteAdverb finds no adverb left from an
    // earlier one.
    adverb.Release();
    CTreeNode group = verb.GetNextSibling();
    if (!IsType(group, NT::AdverbGroup)) return false;
    for (CTreeNode child = group.GetFirstChild(); !child.IsEmpty();
         child = child.GetNextSibling()) {
        const CStrDyn word = child.GetAttrValue(CNodeAddress(), RA::Word).ToStrDyn();
        if (word.Compare(text, MTBase::kStrDynExact) == MTBase::kStrDynEqual) {
            adverb = child;
            return true;
        }
    }
    return false;
}

// The found node may be a group, so its word is looked for through the primary references. When
// there is no word to change the result is still true, as only a failed walk gives false.
bool CVerbFrame::MakeAdverb(const CStrDyn& text) {
    CTreeNode word;
    if (!FollowPrimaryRefs(adverb, NT::WordNode, word)) return false;
    if (word.IsEmpty()) return true;
    const CNodeAddress targetSide = SideAddress(1);
    const CAttrQuery query = TextQuery(MTBase::kAttrQueryHeadword, kPosAdverb, text);
    if (word.HasAttr(targetSide, query)) {
        word.SetAttr(targetSide, query);
    } else {
        word.ChangeDictionaryWord(targetSide, text, source, target);
    }
    return true;
}

void CVerbFrame::DeleteAdverb(CRuleFrame& frame) {
    if (adverb.IsEmpty()) return;
    adverb.Remove();
    frame.AddConsumedLeaves(adverb);
}

bool CVerbFrame::IsParticlePreposition(const CStrDyn& text) const {
    // `particleIndex` starts at 0, which is also a real index, so `particleKnown` must be tested
    // before it is used.
    if (particleKnown == 0) return false;
    return entries.GetAt(static_cast<uint32_t>(particleIndex))
               .preposition.Compare(text, MTBase::kStrDynExact) == MTBase::kStrDynEqual;
}

void CVerbFrame::DeleteParticle(CRuleFrame& frame) {
    if (particleKnown == 0) return;
    CFrameObjectEntry* entry = entries.ElementAt(static_cast<uint32_t>(particleIndex));
    if (entry == nullptr) return;
    if (entry->kind == kFramePrepObject) {
        // ChangeKind needs the old kind to know what to take apart, so the fields are updated
        // after it. "look at him" becomes "look him", with "him" as direct object. A second call
        // then finds kind 200 and does nothing.
        entry->ChangeKind(RV::SX_Direct, kFrameNounObject, CStrDyn(), source, target);
        entry->role = RV::SX_Direct;
        entry->kind = kFrameNounObject;
        entry->preposition = CStrDyn();
    } else if (entry->kind == kFrameParticle) {
        CTreeNode object = entry->object;
        object.Remove();
        frame.AddConsumedLeaves(object);
    }
}

void CVerbFrame::ChangeCurrentObject(int32_t role, const CStrDyn& text) {
    CFrameObjectEntry* entry =
        current < 0 ? nullptr : entries.ElementAt(static_cast<uint32_t>(current));
    if (entry == nullptr) return;
    // The new kind follows from role and text, so an indirect object given an empty text loses its
    // preposition. Roles that lead to a kind other than 200 or 201 change nothing. The entry keeps
    // its old role, and later FindObject calls still match that one.
    entry->ChangeKind(role, FrameKindOfRole(role, text), text, source, target);
}

// New complements and particles go after this node, so adverbs that directly follow the verb stay
// next to it.
CTreeNode CVerbFrame::Anchor() const {
    CTreeNode next = verb.GetNextSibling();
    return IsType(next, NT::AdverbGroup) ? next : verb;
}
