/*
 * Checks that entries share one body until a handle changes it, and that a failed allocation costs
 * only the changing handle its body. Most tests start from an entry with every field set and run
 * the five text fields through a table of setters and getters. Sharing is observed by comparing
 * body pointers and reading refcount, so the handles alive at each check matter.
 */
#include "mt/libraries/objectstate/dict_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

// Copies by length, so a zero byte inside the string would not cut the comparison short.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

CDictAttrList Attributes(std::initializer_list<const char*> names) {
    CDictAttrList list;
    for (const char* name : names) list.Add(CDictAttrItem{CStrDyn(name), CVarDyn()});
    return list;
}

// An entry with every field set.
CDictEntry FullEntry() {
    CDictEntry entry;
    entry.SetHeadword(CStrDyn("house"));
    entry.SetTranslation(CStrDyn("Haus"));
    entry.SetComment(CStrDyn("comment"));
    entry.SetPhrase(CStrDyn("phrase"));
    entry.SetUser(CStrDyn("user"));
    entry.SetAttributes(Attributes({"Neuter", "Count"}));
    // The setters above have already made the body, so this returns that same one without cloning.
    CDictEntryRep* rep = entry.GetMutableRep();
    rep->partOfSpeech = 1;
    rep->morphCode = 12;
    rep->inclusion = 'x';
    rep->date = 20260101;
    return entry;
}

// Member pointers let one loop test every text field. The attributes have another type, so they
// are tested apart.
struct TextField {
    const char* name;
    void (CDictEntry::*set)(const CStrDyn&);
    CStrDyn (CDictEntry::*get)() const;
};
const TextField kTextFields[] = {
    {"headword", &CDictEntry::SetHeadword, &CDictEntry::GetHeadword},
    {"translation", &CDictEntry::SetTranslation, &CDictEntry::GetTranslation},
    {"comment", &CDictEntry::SetComment, &CDictEntry::GetComment},
    {"phrase", &CDictEntry::SetPhrase, &CDictEntry::GetPhrase},
    {"user", &CDictEntry::SetUser, &CDictEntry::GetUser},
};

TEST(DictEntryTest, HandleWithoutBodyReadsEmpty) {
    const CDictEntry entry;
    EXPECT_EQ(entry.GetRep(), nullptr);
    for (const TextField& field : kTextFields) {
        EXPECT_EQ((entry.*field.get)().GetLength(), 0u) << field.name;
    }
    EXPECT_EQ(entry.GetAttributes().GetSize(), 0u);
}

TEST(DictEntryTest, CopyBeforeChange) {
    const CDictEntry first = FullEntry();
    for (const TextField& field : kTextFields) {
        // A new copy in each round makes every setter start from a shared body. It is destroyed at
        // the end of the round, which is why the count of 2 holds again in the next.
        CDictEntry copy(first);
        ASSERT_EQ(copy.GetRep(), first.GetRep());
        EXPECT_EQ(first.GetRep()->refcount, 2);

        (copy.*field.set)(CStrDyn("changed"));
        EXPECT_NE(copy.GetRep(), first.GetRep()) << field.name;
        EXPECT_EQ(first.GetRep()->refcount, 1) << field.name;
        EXPECT_EQ(Text((copy.*field.get)()), "changed") << field.name;
        EXPECT_NE(Text((first.*field.get)()), "changed") << field.name;
    }

    CDictEntry copy(first);
    copy.SetAttributes(Attributes({"Masculine"}));
    // The names are given in the opposite order to FullEntry; Equals ignores order.
    EXPECT_TRUE(first.GetAttributes().Equals(Attributes({"Count", "Neuter"})));
    EXPECT_TRUE(copy.GetAttributes().Equals(Attributes({"Masculine"})));
}

TEST(DictEntryTest, CloneSharesStringsAndCopiesTheRest) {
    CDictEntry first = FullEntry();
    CDictEntry copy(first);
    // Asking for the mutable body is enough to clone a shared one, even if nothing is then
    // written.
    CDictEntryRep* clone = copy.GetMutableRep();
    ASSERT_NE(clone, first.GetRep());
    EXPECT_EQ(clone->refcount, 1);
    // Compares addresses, not characters: equal pointers show that the clone shares the string's
    // storage.
    EXPECT_EQ(clone->headword.GetText(), first.GetRep()->headword.GetText());
    EXPECT_EQ(clone->user.GetText(), first.GetRep()->user.GetText());
    EXPECT_EQ(clone->partOfSpeech, 1);
    EXPECT_EQ(clone->morphCode, 12);
    EXPECT_EQ(clone->inclusion, 'x');
    EXPECT_EQ(clone->date, 20260101);
    EXPECT_TRUE(clone->attributes.Equals(first.GetRep()->attributes));
}

TEST(DictEntryTest, ResetClearsEveryField) {
    CDictEntry entry = FullEntry();
    entry.GetMutableRep()->Reset();
    const CDictEntryRep* rep = entry.GetRep();
    for (const TextField& field : kTextFields) {
        EXPECT_EQ((entry.*field.get)().GetLength(), 0u) << field.name;
    }
    EXPECT_EQ(rep->attributes.GetSize(), 0u);
    EXPECT_EQ(rep->partOfSpeech, 0);
    EXPECT_EQ(rep->morphCode, 0);
    EXPECT_EQ(rep->inclusion, '*');
    EXPECT_EQ(rep->date, 0);
}

TEST(DictEntryTest, FailedAllocationLeavesNoBody) {
    CDictEntry entry;
    // Made before the fault starts, so that the setter's own need for a body is what fails.
    const CStrDyn x("x");
    {
        ScopedDynHeapFault fault;
        entry.SetHeadword(x);
    }
    EXPECT_EQ(entry.state, kObjectStateNoMemory);
    EXPECT_EQ(entry.GetRep(), nullptr);
    EXPECT_EQ(entry.GetHeadword().GetLength(), 0u);

    // The body is allocated but its attribute list cannot be copied: the
    // clone is refused rather than silently losing the attributes.
    const CDictEntry first = FullEntry();
    CDictEntry copy(first);
    const CStrDyn y("y");
    {
        // The first request, for the body, succeeds. The strings are shared without allocating, so
        // the next request is for the attribute list, and that one fails.
        ScopedDynHeapFault fault(1);
        copy.SetTranslation(y);
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(copy.state, kObjectStateNoMemory);
    EXPECT_EQ(copy.GetRep(), nullptr);
    // The count was 2 while `copy` shared the body; taking the null clone dropped that reference,
    // leaving 1.
    EXPECT_EQ(first.GetRep()->refcount, 1);
    EXPECT_EQ(Text(first.GetTranslation()), "Haus");
}

TEST(DictEntryListTest, ConstructionAndSharedEntries) {
    const CDictEntryList plain;
    EXPECT_EQ(plain.sourceLanguage, 0);
    EXPECT_EQ(plain.targetLanguage, 0);
    EXPECT_EQ(plain.extra, 0);
    EXPECT_EQ(plain.entries.GetSize(), 0u);

    CDictEntryList list(9, 7);
    list.extra = 5;
    // Each call builds a separate body, and the temporary handle is gone after the statement, so
    // the array holds the only reference to each.
    for (int i = 0; i < 3; ++i) list.entries.Add(FullEntry());

    CDictEntryList other(10, 12);
    other = list;
    EXPECT_EQ(other.sourceLanguage, 9);
    EXPECT_EQ(other.targetLanguage, 7);
    EXPECT_EQ(other.extra, 5);
    ASSERT_EQ(other.entries.GetSize(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(other.entries.GetAt(i).GetRep(), list.entries.GetAt(i).GetRep());
        EXPECT_EQ(list.entries.GetAt(i).GetRep()->refcount, 2);
    }

    const CDictEntryList copy(list);
    // One reference each from `list`, `other` and `copy`.
    EXPECT_EQ(list.entries.GetAt(0).GetRep()->refcount, 3);
    EXPECT_EQ(copy.extra, 5);
}

TEST(DictEntryTest, HandleAssignedToItselfKeepsItsBody) {
    CDictEntry entry = FullEntry();
    const CDictEntryRep* body = entry.GetRep();
    const CDictEntry& same = entry;
    // Both sides hold the same body, so the assignment returns before touching the count, which
    // stays 1.
    entry = same;
    EXPECT_EQ(entry.GetRep(), body);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->refcount, 1);
}

}  // namespace
}  // namespace MTBase
