// CVerbFrame: the working view of one clause that the verb-frame rules act
// on (its verb, inner verb phrase and complements); CFrameObjectEntry: one
// complement of it.
//
// A frame is built over a Statement node. Reading the clause:
//   - a clause right after a RelativeBar is a relative clause: its
//     RelativeClause parent's NounPhrase parent becomes the first entry
//     (the relativised object, kind 204);
//   - the clause's first VerbPhrase is walked child by child; a VerbPhrase
//     nested in it is walked in place (a second nesting fails the build);
//     the VerbBar is the verb, every Object and Particle group an entry;
//   - with an English source, the verb's particle entry is the first
//     particle (203), or a prepositional object (201) right after the verb
//     in an active clause (in a passive one only a Particle group).
// A frame whose build failed has `failed` set and must not be used.
//
// Entries keep their nodes: a node taken out of the tree lives on until
// the frame is destroyed. Texts are compared byte-exact (CStrDyn mode 0).
// None of the operations raises or reports errors; nodes are made through
// the target lexicon and recorded in the rule frame's created-node list,
// removed nodes in its consumed-leaf list.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

class CRuleFrame;

// Complement kinds.
inline constexpr int32_t kFrameNounObject = 200;
inline constexpr int32_t kFramePrepObject = 201;
inline constexpr int32_t kFrameAdjComplement = 202;
inline constexpr int32_t kFrameParticle = 203;
inline constexpr int32_t kFrameRelativised = 204;
inline constexpr int32_t kFrameRelativisedOther = 205;  // never classified; refused by Build
inline constexpr int32_t kFrameOther = 206;

// The texts of the node's children joined by single blanks (a word
// child's Word attribute, any other child's own text), trimmed.
MTBase::CStrDyn NodeChildWordsText(const CTreeNode& node);

// The complement kind a role (an ObjectType value) gets; `preposition`
// decides between 200 and 201 for roles 0, 1052 and 1078.
int32_t FrameKindOfRole(int32_t role, const MTBase::CStrDyn& preposition);

struct CFrameObjectEntry {
    // A new entry over `node`, classified; failed when Classify refuses it.
    static CFrameObjectEntry FromNode(const CTreeNode& node);
    // Fills role, kind and the parts from the object node; false for an
    // Object whose PrepositionPhrase lacks its PrepositionBar or NounPhrase,
    // or a relativised NounPhrase of the wrong shape.
    bool Classify();
    // Converts the complement in the tree to `kind` (200 or 201; others do
    // nothing) with the role and preposition; the entry's own fields stay.
    bool ChangeKind(int32_t newRole, int32_t newKind, const MTBase::CStrDyn& text,
                    MTBase::CLexicon* source, MTBase::CLexicon* target);
    // Fills the entry with a new complement phrase (outside the tree) of the
    // kind, with the preposition, determiner and head words looked up in the
    // target lexicon; the words made are recorded as created in `frame`.
    // Kinds 204 and 205 trace "tried to create a relativized object" and,
    // like 206, leave the entry without an object.
    void Build(int32_t newRole, int32_t newKind, const MTBase::CStrDyn& prep,
               const MTBase::CStrDyn& determiner, const MTBase::CStrDyn& head,
               MTBase::CLexicon* source, MTBase::CLexicon* target, CRuleFrame& frame);

    int32_t failed = 0;
    int32_t role = 0;
    int32_t kind = 0;
    MTBase::CStrDyn preposition;
    CTreeNode object;
    CTreeNode nounPhrase;
    CTreeNode prepositionBar;
    CTreeNode prepositionPhrase;
    CTreeNode relativeBar;
    uint8_t relativised = 0;
};

class CVerbFrame {
  public:
    // Builds the frame over `clause`; the lexicons are not owned and must
    // outlive the frame.
    CVerbFrame(const CTreeNode& clause, MTBase::CLexicon* source, MTBase::CLexicon* target);
    CVerbFrame(const CVerbFrame&) = delete;
    CVerbFrame& operator=(const CVerbFrame&) = delete;
    ~CVerbFrame();

    // The first entry that has the role (not 0); or, for role 0 and a text,
    // whose preposition is the text and which is no particle; or, for role
    // 1051 without text and with `particle`, the particle entry when it is a
    // prepositional or relativised object. A passive clause without such a
    // direct object answers with its subject. Sets the current entry (-1
    // when none).
    bool FindObject(int32_t role, const MTBase::CStrDyn& text, bool particle);
    // The current entry's object; the empty node without one.
    CTreeNode GetCurrentObjectNode() const;
    // Takes the current entry's object out of the tree (not for a
    // relativised object); the entry stays.
    void DeleteCurrentObject(CRuleFrame& frame);
    // The adverb whose Word is `text` in the AdverbGroup right after the
    // verb.
    bool FindAdverb(const MTBase::CStrDyn& text);
    // Selects the adverb reading `text` of the found adverb's word (reached
    // through primary references), or changes the word to `text`. False
    // when the references loop (damaged code); nothing changes then.
    bool MakeAdverb(const MTBase::CStrDyn& text);
    void DeleteAdverb(CRuleFrame& frame);
    bool IsParticlePreposition(const MTBase::CStrDyn& text) const;
    // A prepositional particle entry becomes a plain direct object; a
    // particle leaves the tree.
    void DeleteParticle(CRuleFrame& frame);
    // ChangeKind of the current entry to the role's kind.
    void ChangeCurrentObject(int32_t role, const MTBase::CStrDyn& text);
    // Builds a complement (a reflexive "oneself" takes the English subject's
    // person, number and gender) and puts it in the clause where the role
    // goes; the entry list is not extended.
    void AddObject(int32_t role, const MTBase::CStrDyn& prep, const MTBase::CStrDyn& determiner,
                   const MTBase::CStrDyn& head, CRuleFrame& frame);
    // Adds the particle after the verb (or its adverbs), or after a
    // pronoun direct object of a separable verb, or after any direct object
    // of an always-separated one.
    void AddParticle(const MTBase::CStrDyn& text, CRuleFrame& frame);

    int32_t failed = 0;
    CTreeNode clause;
    CTreeNode innerVerbPhrase;
    CTreeNode verb;
    MTBase::CArrayDyn<CFrameObjectEntry> entries;
    uint8_t passive = 0;
    int32_t current = -1;
    CTreeNode adverb;
    MTBase::CLexicon* source = nullptr;
    MTBase::CLexicon* target = nullptr;
    uint8_t particleKnown = 0;
    int32_t particleIndex = 0;

  private:
    bool Build();
    // The verb, or the AdverbGroup right after it.
    CTreeNode Anchor() const;
};
