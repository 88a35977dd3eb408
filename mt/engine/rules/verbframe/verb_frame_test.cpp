/*
 * Exercises CVerbFrame on small hand-built trees: constructing a frame reads a clause's
 * complements into entries, a Find call selects one, and the Change, Add and Delete calls rewrite
 * the tree around it. The tests hang a clause under a root, build the frame on it, and check the
 * outcome through Shape strings, sibling positions, child counts or the frame's own fields. Node
 * handles share their nodes, so a handle taken before an edit shows the edited tree. A lookup
 * comes before the edits that work on the current object, and an entry's kind can lag behind the
 * tree until a new frame is built.
 */
#include "mt/engine/rules/verbframe/verb_frame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/units/testing/unit_fixtures.h"
#include "mt/engine/rules/executor/rule_frame.h"
#include "mt/engine/rules/testing/recording_inflector.h"
#include "mt/engine/rules/testing/rule_test_tree.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
using testing::Str;
using testing::TextWord;
namespace NT = MTBase::RuleNodeType;
namespace RA = MTBase::RuleAttr;
namespace RV = MTBase::RuleValue;

// A role of 0 stands for no role; Shape then prints no brackets unless a preposition is stored.
CTreeNode G(int32_t type, std::initializer_list<CTreeNode> children, int32_t role = 0) {
    return MakeTestGroup(type, children, role);
}

CTreeNode W(const char* text) {
    return TextWord(text);
}

// With "it" and the direct role, Shape prints this tree as 110[1051 ](100(102(it))).
CTreeNode NounObject(const char* noun, int32_t role) {
    return G(NT::Object, {G(NT::NounPhrase, {G(NT::NounBar, {W(noun)})})}, role);
}

// The type parameter lets the same preposition and noun hang under a ParticleNode instead of an
// Object, which the lookup table needs to tell the two apart in the passive.
CTreeNode PrepObject(const char* prep, const char* noun, int32_t role, int32_t type = NT::Object) {
    return G(type,
             {G(NT::PrepositionPhrase, {G(NT::PrepositionBar, {W(prep)}),
                                        G(NT::NounPhrase, {G(NT::NounBar, {W(noun)})})})},
             role);
}

// The subtree by node types, words by their Word text, and ObjectType and
// ObjectPrep of the groups that carry them: "110[1052 to](114(...))".
std::string Shape(const CTreeNode& node) {
    // Words end the recursion, so a leaf contributes its text and no type number.
    if (node.GetNodeType() == NT::WordNode) {
        return Str(node.GetAttrValue(CNodeAddress(), RA::Word).ToStrDyn());
    }
    std::string text = std::to_string(node.GetNodeType());
    if (node.GetNodeType() == NT::Object || node.GetNodeType() == NT::RelativeBar) {
        const int32_t role = node.GetAttrValue(CNodeAddress(), RA::ObjectType).ToInt();
        // Groups read an attribute never stored on them from their head.
        const CVarDyn stored = node.GetAttrValue(CNodeAddress(), RA::ObjectPrep);
        // The type is checked first because the value read may not be a string; anything else
        // counts as no preposition.
        const std::string prep = stored.type == MTBase::kVarDynStr ? Str(stored.ToStrDyn()) : "";
        // The space stays even when the preposition is empty, so a plain direct object reads
        // "110[1051 ]" and expected strings must keep it.
        if (role != 0 || !prep.empty()) text += "[" + std::to_string(role) + " " + prep + "]";
    }
    if (node.GetChildCount() == 0) return text;
    text += "(";
    for (CTreeNode child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
        // Handles are compared through their node pointers; only the first child matches, so
        // commas fall between siblings and never before the first.
        if (child.GetRep() != node.GetFirstChild().GetRep()) text += ",";
        text += Shape(child);
    }
    return text + ")";
}

class VerbFrameTest : public ::testing::Test {
  protected:
    // A clause over a verb phrase of the verb and the complements.
    CTreeNode Clause(std::initializer_list<CTreeNode> complements, int32_t voice = 0) {
        // Both the verb and the clause are kept in the fixture so a test can reach them after the
        // frame is built; each further call overwrites them.
        verb = G(NT::VerbBar, {W("look")});
        // Voice 0 leaves the attribute off the verb, which is how the lookup cases express an
        // active clause.
        if (voice != 0) verb.SetAttrValue(CNodeAddress(), RA::Voice, CVarDyn::ConstructInt(voice));
        CTreeNode phrase = G(NT::VerbPhrase, {verb});
        // Complements become siblings after the verb bar, in the order given, so the first one is
        // the verb's next sibling.
        for (const CTreeNode& c : complements) phrase.AppendChild(c);
        clause = G(NT::Statement, {phrase});
        root.AppendChild(clause);
        return clause;
    }

    // Must stay declared before rules, whose initialiser reads it. Tests that assign a new root
    // replace only this handle; rules was constructed with the first one.
    CTreeNode root = TreeMakeRootNode();
    CTreeNode clause;
    CTreeNode verb;
    // The two lexicons mirror each other's language codes, so a test reverses the direction by
    // swapping the arguments.
    RecordingLexicon english{1000, 1001};
    RecordingLexicon spanish{1001, 1000};
    CRuleFrame rules{nullptr, "main", nullptr, root, nullptr, nullptr};
};

TEST_F(VerbFrameTest, LookupsOverSmallClauses) {
    // One complement per case, so a successful lookup can only land on entry 0. Role 0 with a text
    // searches by preposition alone, as "after" finds an indirect object; a role with an empty
    // text searches by role.
    struct Case {
        const char* what;
        CTreeNode complement;
        int32_t voice;
        int32_t role;
        const char* text;
        bool particle;
        int32_t found;  // the entry found; -1 none
    };
    const int32_t passive = RV::PassiveVoice;
    for (const Case& c : {
             Case{"passive: the subject stands in", NounObject("it", RV::SX_Subject), passive,
                  RV::SX_Direct, "", false, 0},
             Case{"active: no direct object", NounObject("it", RV::SX_Subject), 0, RV::SX_Direct,
                  "", false, -1},
             Case{"by preposition", PrepObject("after", "house", RV::SX_Indirect), 0, 0, "after",
                  false, 0},
             Case{"by preposition: exact bytes", PrepObject("after", "house", RV::SX_Indirect), 0,
                  0, "After", false, -1},
             Case{"particle object, active", PrepObject("after", "house", RV::SX_Indirect), 0,
                  RV::SX_Direct, "", true, 0},
             Case{"particle object, passive", PrepObject("after", "house", RV::SX_Indirect),
                  passive, RV::SX_Direct, "", true, -1},
             Case{"particle group, passive",
                  PrepObject("after", "house", RV::SX_Indirect, NT::ParticleNode), passive,
                  RV::SX_Direct, "", true, 0},
         }) {
        // A new root per case keeps the clause of the previous case out of the tree under test.
        root = TreeMakeRootNode();
        CVerbFrame frame(Clause({c.complement}, c.voice), &english.lexicon, &spanish.lexicon);
        ASSERT_EQ(frame.failed, 0) << c.what;
        EXPECT_EQ(frame.FindObject(c.role, CStrDyn(c.text), c.particle), c.found >= 0) << c.what;
        // A failed lookup must leave current at -1, so a later edit cannot act on a stale entry.
        EXPECT_EQ(frame.current, c.found) << c.what;
    }
}

TEST_F(VerbFrameTest, BuildFailures) {
    // A prepositional phrase without its bar; a verb phrase nested twice;
    // no statement.
    const CTreeNode broken = G(NT::Object, {G(NT::PrepositionPhrase, {W("house")})});
    CVerbFrame noBar(Clause({broken}), &english.lexicon, &spanish.lexicon);
    EXPECT_EQ(noBar.failed, 1);
    const CTreeNode twice = G(NT::VerbPhrase, {G(NT::VerbPhrase, {W("x")})});
    CVerbFrame nested(Clause({twice}), &english.lexicon, &spanish.lexicon);
    EXPECT_EQ(nested.failed, 1);
    // The fixture's verb is the verb bar from the last Clause call, a node that is no statement.
    // The failed frame must still answer lookups with false and an empty node.
    CVerbFrame notClause(verb, &english.lexicon, &spanish.lexicon);
    EXPECT_EQ(notClause.failed, 1);
    EXPECT_FALSE(notClause.FindObject(RV::SX_Direct, CStrDyn(), false));
    EXPECT_TRUE(notClause.GetCurrentObjectNode().IsEmpty());
}

// The adverb is matched word by word inside the group: "again" is found although "soon" stands
// before it. A miss clears the adverb found earlier.
TEST_F(VerbFrameTest, AdverbOnlyRightAfterTheVerb) {
    CVerbFrame frame(Clause({G(NT::AdverbGroup, {W("soon"), W("again")})}), &english.lexicon,
                     &spanish.lexicon);
    // The adverb group is part of the verb phrase's children after the verb.
    EXPECT_TRUE(frame.FindAdverb(CStrDyn("again")));
    EXPECT_EQ(Shape(frame.adverb), "again");
    EXPECT_FALSE(frame.FindAdverb(CStrDyn("never")));
    EXPECT_TRUE(frame.adverb.IsEmpty());

    root = TreeMakeRootNode();
    // The object now separates the verb from the adverb group, so the same word is not found. The
    // verb phrase keeps three children: verb, object and adverb group.
    CVerbFrame later(Clause({NounObject("it", RV::SX_Direct), G(NT::AdverbGroup, {W("again")})}),
                     &english.lexicon, &spanish.lexicon);
    EXPECT_FALSE(later.FindAdverb(CStrDyn("again")));
    later.FindAdverb(CStrDyn("again"));
    later.DeleteAdverb(rules);  // nothing found: nothing removed
    EXPECT_EQ(clause.GetFirstChild().GetChildCount(), 3);
}

TEST_F(VerbFrameTest, RelativisedObjectIsNotDeleted) {
    // "the house (that) I look at": the relative clause's statement.
    CTreeNode relativeBar = G(NT::RelativeBar, {G(NT::PrepositionBar, {W("at")})});
    CTreeNode statement = G(NT::Statement, {G(NT::VerbPhrase, {G(NT::VerbBar, {W("look")})})});
    CTreeNode relative = G(NT::RelativeClause, {relativeBar, statement}, RV::SX_Indirect);
    CTreeNode noun = G(NT::NounPhrase, {G(NT::NounPhrase, {W("house")}), relative});
    root.AppendChild(noun);
    const std::string before = Shape(noun);
    // The frame is built on the inner statement, yet its object lies outside that statement, in
    // the relative clause above it.
    CVerbFrame frame(statement, &english.lexicon, &spanish.lexicon);
    ASSERT_EQ(frame.failed, 0);
    ASSERT_TRUE(frame.FindObject(0, CStrDyn("at"), false));
    EXPECT_EQ(frame.entries.GetAt(0).kind, kFrameRelativised);
    EXPECT_EQ(frame.entries.GetAt(0).role, RV::SX_Indirect);
    frame.DeleteCurrentObject(rules);
    EXPECT_EQ(Shape(noun), before);
    // Neither the tree nor the list of consumed leaves may change, since the object is still
    // needed by the noun phrase it modifies.
    EXPECT_EQ(rules.consumedLeaves.GetSize(), 0u);
}

TEST_F(VerbFrameTest, MakeConvertsTheCurrentObject) {
    CTreeNode object = NounObject("house", RV::SX_Direct);
    // Held by pointer so that a second frame can replace it later and read the edited clause
    // afresh.
    auto frame = std::make_unique<CVerbFrame>(Clause({object}), &english.lexicon, &spanish.lexicon);
    // Indirect without a preposition: only the role changes.
    ASSERT_TRUE(frame->FindObject(RV::SX_Direct, CStrDyn(), false));
    frame->ChangeCurrentObject(RV::SX_Indirect, CStrDyn());
    EXPECT_EQ(Shape(object), "110[1052 ](100(102(house)))");
    // With a preposition: a prepositional phrase over the old noun phrase.
    frame->ChangeCurrentObject(RV::SX_Indirect, CStrDyn("a"));
    EXPECT_EQ(Shape(object), "110[1052 a](114(150(a),100(102(house))))");
    // The object's primary reference must move to the new prepositional phrase, because the old
    // noun phrase is no longer its direct child.
    EXPECT_TRUE(object.GetPrimaryRef().IsSame(object.GetFirstChild()));
    // The entry still says noun object: Make 1051 only sets the role.
    frame->ChangeCurrentObject(RV::SX_Direct, CStrDyn());
    EXPECT_EQ(Shape(object), "110[1051 a](114(150(a),100(102(house))))");
    // Read again, the entry is prepositional and Make 1051 undoes it.
    frame = std::make_unique<CVerbFrame>(clause, &english.lexicon, &spanish.lexicon);
    ASSERT_TRUE(frame->FindObject(RV::SX_Direct, CStrDyn(), false));
    EXPECT_EQ(frame->entries.GetAt(0).kind, kFramePrepObject);
    frame->ChangeCurrentObject(RV::SX_Direct, CStrDyn());
    EXPECT_EQ(Shape(object), "110[1051 ](100(102(house)))");
}

TEST_F(VerbFrameTest, AddObjectPlacesTheNewComplement) {
    struct Case {
        int32_t person;
        int32_t number;
        const char* head;
    };
    for (const Case& c :
         {Case{RV::ThirdPerson, RV::NUM_Plural, "themselves"},
          Case{RV::FirstPerson, RV::NUM_Singular, "myself"}, Case{0, 0, "oneself"}}) {
        root = TreeMakeRootNode();
        CTreeNode subject = NounObject("they", RV::SX_Subject);
        // Person and number are stored under this address, not the default one that Shape reads
        // with, and they decide the reflexive: third person plural turns "oneself" into
        // "themselves".
        const CNodeAddress target(1, MTBase::CNodePath(), 0, 0, 0, 0);
        subject.SetAttrValue(target, RA::Person, CVarDyn::ConstructInt(c.person));
        subject.SetAttrValue(target, RA::Number, CVarDyn::ConstructInt(c.number));
        // Without a person the subject is no subject at all.
        CTreeNode inner = G(NT::VerbPhrase, {G(NT::VerbBar, {W("wash")})});
        // The subject belongs to the outer verb phrase and the verb to the inner one, so the new
        // object must appear beside the verb and not beside the subject.
        CTreeNode phrase = G(NT::VerbPhrase, {inner});
        if (c.person != 0) phrase.PrependChild(subject);
        CTreeNode statement = G(NT::Statement, {phrase});
        root.AppendChild(statement);
        // English is passed second here, the reverse of the other tests, because the added word
        // "oneself" is English.
        CVerbFrame frame(statement, &spanish.lexicon, &english.lexicon);
        ASSERT_EQ(frame.failed, 0);
        frame.AddObject(RV::SX_Direct, CStrDyn(), CStrDyn(), CStrDyn("oneself"), rules);
        const CTreeNode added = frame.verb.GetNextSibling();
        EXPECT_EQ(Shape(added), "110[1051 ](100(102(" + std::string(c.head) + ")))") << c.head;
    }
    // The subject goes before the inner verb phrase; without one, nowhere.
    root = TreeMakeRootNode();
    // This clause has a single verb phrase, so there is no inner one to put the subject before and
    // the verb stays the only child.
    CVerbFrame flat(Clause({}), &english.lexicon, &spanish.lexicon);
    flat.AddObject(RV::SX_Subject, CStrDyn(), CStrDyn("the"), CStrDyn("house"), rules);
    EXPECT_EQ(clause.GetFirstChild().GetChildCount(), 1);
}

TEST_F(VerbFrameTest, AddObjectWithPrepositionAndDeterminer) {
    CVerbFrame frame(Clause({NounObject("it", RV::SX_Direct)}), &english.lexicon, &spanish.lexicon);
    // Emptied first so that the count below covers this one AddObject call.
    rules.createdNodes.RemoveAll();
    frame.AddObject(RV::SX_Indirect, CStrDyn("a"), CStrDyn("la"), CStrDyn("casa"), rules);
    // An indirect object with a preposition goes after the direct one.
    EXPECT_EQ(Shape(clause.GetFirstChild()),
              "109(108(look),110[1051 ](100(102(it))),"
              "110[1052 a](114(150(a),100(101(la),102(casa)))))");
    EXPECT_EQ(rules.createdNodes.GetSize(), 3u);  // head, determiner, preposition
}

// Build must refuse this kind by leaving the object empty and tracing one message, rather than by
// throwing.
TEST_F(VerbFrameTest, RelativisedObjectsAreNotBuilt) {
    MTBase::testing::TraceCapture trace;
    CFrameObjectEntry entry;
    entry.Build(RV::SX_Direct, kFrameRelativised, CStrDyn(), CStrDyn(), CStrDyn("house"),
                &english.lexicon, &spanish.lexicon, rules);
    EXPECT_TRUE(entry.object.IsEmpty());
    ASSERT_EQ(trace.Messages().size(), 1u);
    EXPECT_EQ(trace.Messages()[0], "tried to create a relativized object");
}

// A word that answers the dictionary attributes by name it is given.
class NamedAttrWord : public CTestNodeRep {
  public:
    NamedAttrWord(const char* name, std::set<std::string> names)
        : CTestNodeRep(NT::WordNode, name), names_(std::move(names)) {}
    // Only queries by attribute name are answered from the set. The rest go to the base class, so
    // the word otherwise behaves like an ordinary test node.
    bool HasAttr(const CNodeAddress& address, const MTBase::CAttrQuery& query) override {
        if (query.code == MTBase::kAttrQueryAttrName) {
            return names_.count(Str(query.value.ToStrDyn())) != 0;
        }
        return CTestNodeRep::HasAttr(address, query);
    }

  private:
    std::set<std::string> names_;
};

TEST_F(VerbFrameTest, ParticlePlacement) {
    struct Case {
        std::set<std::string> verbNames;
        bool pronoun;
        bool afterObject;
    };
    // A verb that is not separable keeps the particle beside it even with a pronoun. A separable
    // one lets a pronoun come between, while a noun does so only with "AlwaysSeparated".
    for (const Case& c :
         {Case{{}, true, false}, Case{{"Separable"}, true, true}, Case{{"Separable"}, false, false},
          Case{{"Separable", "AlwaysSeparated"}, false, true}}) {
        root = TreeMakeRootNode();
        CTreeNode objectWord = MakeTestNode(NT::WordNode, "it");
        // The word is "it" in every case; the stored part of speech, not the text, makes it a
        // pronoun here.
        if (c.pronoun) TestRep(objectWord).attrs[MTBase::kAttrQueryPos] = CVarDyn::ConstructInt(0);
        CTreeNode object =
            G(NT::Object, {G(NT::NounPhrase, {G(NT::NounBar, {objectWord})})}, RV::SX_Direct);
        CTreeNode verbBar = G(NT::VerbBar, {CTreeNode(new NamedAttrWord("pick", c.verbNames))});
        CTreeNode statement = G(NT::Statement, {G(NT::VerbPhrase, {verbBar, object})});
        root.AppendChild(statement);
        CVerbFrame frame(statement, &english.lexicon, &spanish.lexicon);
        frame.AddParticle(CStrDyn("up"), rules);
        const CTreeNode particle =
            c.afterObject ? object.GetNextSibling() : verbBar.GetNextSibling();
        // The added particle is an Object group with neither role nor preposition, hence no
        // brackets after 110.
        EXPECT_EQ(Shape(particle), "110(150(up))");
    }
}

TEST_F(VerbFrameTest, DeleteParticle) {
    // A particle entry that is a prepositional object becomes a direct
    // object; a bare particle leaves the tree and is consumed.
    CTreeNode object = PrepObject("after", "house", RV::SX_Indirect);
    CVerbFrame frame(Clause({object}), &english.lexicon, &spanish.lexicon);
    // This call identifies the object as the particle before the deletion; the bare particle below
    // is already known once its frame is built.
    ASSERT_TRUE(frame.IsParticlePreposition(CStrDyn("after")));
    frame.DeleteParticle(rules);
    EXPECT_EQ(Shape(object), "110[1051 ](100(102(house)))");
    EXPECT_EQ(frame.entries.GetAt(0).kind, kFrameNounObject);

    root = TreeMakeRootNode();
    CTreeNode particle = G(NT::ParticleNode, {G(NT::PrepositionBar, {W("up")})});
    CVerbFrame bare(Clause({particle}), &english.lexicon, &spanish.lexicon);
    ASSERT_EQ(bare.particleKnown, 1);
    bare.DeleteParticle(rules);
    // Detached from its parent, the particle group leaves one consumed leaf, the word "up".
    EXPECT_TRUE(particle.GetParent().IsEmpty());
    EXPECT_EQ(rules.consumedLeaves.GetSize(), 1u);
}

}  // namespace
