// The dictionary-browsing documents beside their floor:
//  - BuildMetaDataXml beside MetaDataRecord::ToXml of the same record, and
//    BuildFieldUINamesXml beside FieldUINameMap::ToXml of the same map: what
//    filling the record in the request's language adds to writing it;
//  - MatchesEntry ("Start", any part of speech) of the request's matcher,
//    made once per request, over 100,000 entries beside a plain ASCII
//    no-case prefix compare of each source;
//  - BrowseQuery::ParseXml of a 1 MiB request whose "Dictionary" holds
//    "D" items beside one XmlGetElement of that list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "comserver/catalogues/browsing/browse_query.h"
#include "comserver/catalogues/browsing/field_ui_name_map.h"
#include "comserver/catalogues/browsing/field_ui_names_document.h"
#include "comserver/catalogues/browsing/metadata_document.h"
#include "comserver/catalogues/browsing/metadata_records.h"
#include "comserver/common/xml/xml_text.h"

namespace {

using namespace comserver;

// Pairs of runs for three of the four comparisons; the parse comparison at the end sets its own,
// smaller count.
constexpr int kPairs = 400;

TranslationOptions GermanOptions() {
    TranslationOptions options;
    options.Parse(
        u"<t:Option Name=\"SourceLanguage\">de</t:Option>"
        u"<t:Option Name=\"UILanguage\">de</t:Option>");
    return options;
}

// Members are initialised in declaration order, so options has to stay above record, whose
// initialiser builds a document from it.
struct MetaDataSides {
    TranslationOptions options = GermanOptions();
    // Reading the built document back gives Write a record filled in the same language as the one
    // Build produces, so the two sides differ in the filling and not in the content.
    MetaDataRecord record = [this] {
        MetaDataRecord read;
        read.FromXml(BuildMetaDataXml(options));
        return read;
    }();

    void Build(size_t) { benchmark::DoNotOptimize(BuildMetaDataXml(options)); }
    void Write(size_t) { benchmark::DoNotOptimize(record.ToXml()); }
};

// Same arrangement as MetaDataSides: map is read back from the document built with options, which
// must therefore be declared first.
struct FieldUINamesSides {
    TranslationOptions options = GermanOptions();
    FieldUINameMap map = [this] {
        FieldUINameMap read;
        read.FromXml(BuildFieldUINamesXml(options));
        return read;
    }();

    void Build(size_t) { benchmark::DoNotOptimize(BuildFieldUINamesXml(options)); }
    void Write(size_t) { benchmark::DoNotOptimize(map.ToXml()); }
};

constexpr size_t kEntries = 100'000;

struct Entry {
    std::u16string source, translation, pos;
};

// The start changes with each entry and the ending after every 7, giving 42 combinations that then
// repeat: i = 8 takes starts[1] and ends[1], "Carro". Four of the seven starts (ca, Ca, CA, cab)
// match the prefix "ca" without regard to case, so 57,143 of the 100,000 sources do. The empty
// ending also yields sources shorter than the prefix, such as "b" at i = 25.
std::vector<Entry> MakeEntries() {
    const std::u16string_view starts[] = {u"ca", u"Ca", u"co", u"CA", u"b", u"cab", u"xa"};
    const std::u16string_view ends[] = {u"sa", u"rro", u"ntidad", u"", u"mino", u"llejuela"};
    std::vector<Entry> entries;
    entries.reserve(kEntries);
    for (size_t i = 0; i < kEntries; ++i) {
        std::u16string source(starts[i % std::size(starts)]);
        source += ends[(i / 7) % std::size(ends)];
        entries.push_back({source, u"translation", u"Noun"});
    }
    return entries;
}

bool AsciiNoCasePrefix(std::u16string_view text, std::u16string_view prefix) {
    // Keeps text[i] in range below; an empty prefix passes and matches every text.
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t a = text[i];
        char16_t b = prefix[i];
        // Only A to Z are folded, by adding 32 ('C' 67 becomes 'c' 99); other characters must be
        // equal as they stand.
        if (a >= u'A' && a <= u'Z') a += 32;
        if (b >= u'A' && b <= u'Z') b += 32;
        if (a != b) return false;
    }
    return true;
}

struct MatchSides {
    std::vector<Entry> entries = MakeEntries();
    BrowseQuery query = [] {
        BrowseQuery q;
        q.ParseXml(
            u"<SearchWhere>S</SearchWhere><SearchType>Start</SearchType><POS>*</POS>"
            u"<Text>ca</Text><Dictionary><D>System</D></Dictionary>");
        return q;
    }();

    void Match(size_t) {
        // Made inside the timed call, so its cost is part of the result, spread over all the
        // entries.
        const BrowseEntryMatcher matcher = query.Matcher();
        size_t found = 0;
        for (const Entry& e : entries)
            found += matcher.MatchesEntry(e.source, e.translation, e.pos);
        // Handing the count to the library keeps the compiler from dropping the loop as unused
        // work.
        benchmark::DoNotOptimize(found);
    }
    void Compare(size_t) {
        size_t found = 0;
        // The prefix comes from the parsed query, so both sides look for the same text.
        for (const Entry& e : entries) found += AsciiNoCasePrefix(e.source, query.Text);
        benchmark::DoNotOptimize(found);
    }
};

struct ParseSides {
    std::u16string request = [] {
        std::u16string list;
        // size() counts char16_t units, so the list stops at the first element that brings it to
        // 2^20 units, which is 2 MiB in memory.
        for (size_t i = 0; list.size() < (size_t{1} << 20); ++i) {
            // The last letter cycles through a to z, so the list repeats 26 different names: i =
            // 27 gives "user dictionary b" again.
            list += XmlWriteElement(u"D", u"user dictionary " + std::u16string(1, u'a' + i % 26));
        }
        return u"<SearchParams><SearchWhere>S</SearchWhere>\n<SearchType>Start</SearchType>\n"
               u"<POS>*</POS>\n<Text>ca</Text>\n" +
               XmlWriteElement(u"Dictionary", list) + u"</SearchParams>\n";
    }();

    void Parse(size_t) {
        // A new query for each call, so that no run starts with the dictionaries of the one
        // before.
        BrowseQuery query;
        query.ParseXml(request);
        benchmark::DoNotOptimize(query.Dictionaries);
    }
    void GetList(size_t) { benchmark::DoNotOptimize(XmlGetElement(request, u"Dictionary")); }
};

// Initialising this constant runs the lambda during static initialisation, which is what registers
// the benchmarks; the value itself carries nothing.
const bool registered = [] {
    bench::RegisterSide("BuildMetaDataXml", &MetaDataSides::Build);
    bench::RegisterSide("MetaDataRecordToXml", &MetaDataSides::Write);
    bench::RegisterPair("BuildMetaDataXmlOverRecordToXml", 200, &MetaDataSides::Build,
                        &MetaDataSides::Write)
        ->Iterations(kPairs);
    bench::RegisterSide("BuildFieldUINamesXml", &FieldUINamesSides::Build);
    bench::RegisterSide("FieldUINameMapToXml", &FieldUINamesSides::Write);
    bench::RegisterPair("BuildFieldUINamesXmlOverMapToXml", 100, &FieldUINamesSides::Build,
                        &FieldUINamesSides::Write)
        ->Iterations(kPairs);
    bench::RegisterPair("MatchesEntryStartOverAsciiPrefix", 1, &MatchSides::Match,
                        &MatchSides::Compare)
        ->Iterations(kPairs);
    // One call on either side works through the whole request, hence 100 iterations in place of
    // kPairs.
    bench::RegisterPair("ParseXmlOverGetElement", 1, &ParseSides::Parse, &ParseSides::GetList)
        ->Iterations(100);
    return true;
}();

}  // namespace
