/*
 * Turns the text form of a morphology table into the arrays of CMorphTableFileData. The work has
 * two stages: Run splits the source into lines, Tokenize cuts a line into tokens and Statement
 * files them under the current part of speech, code and chain; after the last line Emit numbers
 * the chain records, pairs and rules and builds the index and head tables. Statements depend on
 * order: code needs a pos before it, cat a code, and + an open chain. The first failure stops the
 * compile, and the result is handed over only when Emit succeeds.
 */
#include "mt/engine/morphology/tables/morph_table_source.h"

#include "mt/engine/morphology/languages/morph_counts.h"
#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/libraries/objectstate/language_codes.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace MTBase {
namespace {

// The text occupies bytes 1 to 11 of a pattern record, so a longer one would run into the pos
// value in byte 12.
constexpr uint32_t kPatternTextMax = 11;
constexpr uint32_t kMaxCategory = 24;
// Tied to the chain record layout: word 0 is the pair number, words 1 to 6 are the columns and
// word 7 is the link.
constexpr uint32_t kColumns = 6;

// A column that is left out or written as a bare _ has present false, whereas a quoted empty text
// is a present rule without characters.
struct Record {
    std::string pair;
    std::string rules[kColumns];
    bool present[kColumns] = {};
    // The default is settled in Emit, which has both texts at hand; an explicit ~0 is stored as 0
    // and so switches the default off.
    int flags[kColumns] = {};  // -1: default
};

struct Code {
    uint32_t index;
    std::array<uint8_t, kMorphMapBytes> map{};
    // Category n at position n - 1: empty chain and head 0 when not given.
    std::vector<std::vector<Record>> chains;
    // Must keep the same length as chains. True leads to the "no form" head, an empty chain with
    // false to head 0.
    std::vector<bool> noForm;
};

// Good for a single Run: Emit moves data_ out, and the line counter, pointers and number maps are
// not reset.
class Compiler {
  public:
    Compiler(const std::string& fileName, std::string& error) : file_(fileName), error_(error) {}

    bool Run(const std::string& source, CMorphTableFileData& out);

  private:
    // Returns false so that a caller can report and leave in one statement. The message uses
    // line_, which is why Emit sets it again for each code.
    bool Fail(const std::string& reason) {
        error_ = file_ + ":" + std::to_string(line_) + ": " + reason;
        return false;
    }
    bool Tokenize(const std::string& text, std::vector<std::string>& tokens,
                  std::vector<bool>& quoted);
    bool Number(const std::string& token, long low, long high, long& value);
    bool Statement(const std::vector<std::string>& t, const std::vector<bool>& quoted);
    bool ParseRecord(const std::vector<std::string>& t, const std::vector<bool>& quoted,
                     size_t first, Record& record);
    bool PoolRef(const std::string& text, uint16_t& ref);
    bool CheckMarkers(std::string& text);
    bool Emit(CMorphTableFileData& out);
    // The categories the engine reads for `pos` in the table's language
    // (none before a language statement).
    uint32_t CategoriesRead(int32_t pos) const;

    std::string file_;
    std::string& error_;
    // Counted from 1, blank and comment lines included.
    uint32_t line_ = 0;
    int32_t pos_ = -1;
    // Read while codes and rules are being parsed, so a language statement has no effect on those
    // that stand before it.
    int32_t language_ = 0;
    // Set by the latest pos statement for a part of speech; repeating pos without categories puts
    // it back to 0.
    uint32_t categories_[kMorphPosCount] = {};
    CMorphTableFileData data_;
    // The map's nodes stay put, so code_ remains valid as codes are added, and its ordering lets
    // Emit walk the codes by ascending index.
    std::map<uint32_t, Code> codes_;  // by index
    std::map<uint32_t, uint32_t> codeLines_;
    Code* code_ = nullptr;
    // Points into code_->chains, whose elements may move on a resize. The cat statement that
    // resizes also sets this anew or clears it before a + can use it.
    std::vector<Record>* chain_ = nullptr;
    std::map<std::string, uint16_t> poolRefs_;
    std::map<std::string, uint16_t> pairNumbers_;
    // Keyed by flags, pair number and text. A rule record carries its pair number, so the same
    // text under two pairs needs two records, though both share one pool entry.
    std::map<std::tuple<int, int, std::string>, uint16_t> ruleNumbers_;
};

// Notes for each token whether it began with a quote, so that ParseRecord can tell "_" as a text
// from the bare _ for no rule. A # starts a comment only where a token would begin: a#b stays one
// token.
bool Compiler::Tokenize(const std::string& text, std::vector<std::string>& tokens,
                        std::vector<bool>& quoted) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Treating the carriage return as a blank lets sources with CRLF line ends compile.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string token;
        bool isQuoted = false;
        if (c == '"') {
            isQuoted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                // The character after a backslash is taken as it is. A backslash that ends the
                // line has none after it, is kept as text, and the missing closing quote is then
                // reported.
                if (d == '\\' && i < text.size()) {
                    token.push_back(text[i++]);
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    token.push_back(d);
                }
            }
            if (!closed) return Fail("unterminated quoted text");
            // A flags suffix may follow the closing quote.
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
                token.push_back(text[i++]);
            }
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
                token.push_back(text[i++]);
            }
        }
        tokens.push_back(token);
        quoted.push_back(isQuoted);
    }
    return true;
}

// Both bounds are inclusive. A number too big for long comes back from strtol as the largest long,
// which lies outside the ranges used here, so it is refused as well.
bool Compiler::Number(const std::string& token, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(token.c_str(), &end, 10);
    // On an empty token end already stands on the terminator, so that case needs its own test.
    if (token.empty() || *end != '\0') return Fail("not a number: " + token);
    if (value < low || value > high) {
        return Fail(token + " is outside " + std::to_string(low) + "-" + std::to_string(high));
    }
    return true;
}

// Reads the pair text at t[first] and the rules after it. In "cat 1 chain a o" first is 3 of five
// tokens, which leaves 5 - 3 - 1 = 1 column; the other five stay absent.
bool Compiler::ParseRecord(const std::vector<std::string>& t, const std::vector<bool>& quoted,
                           size_t first, Record& record) {
    if (first >= t.size()) return Fail("a chain record needs its pair text");
    // The test above must come first, since it keeps this unsigned subtraction from wrapping
    // round.
    if (t.size() - first - 1 > kColumns) return Fail("a chain record has at most six columns");
    record.pair = t[first];
    if (record.pair.size() > kMorphTextMax)
        return Fail("pair text over 15 characters: " + record.pair);
    for (size_t k = first + 1; k < t.size(); ++k) {
        const size_t col = k - first - 1;
        std::string text = t[k];
        record.flags[col] = -1;
        if (!quoted[k] && text == "_") continue;
        const size_t tilde = text.rfind('~');
        const size_t textEnd = quoted[k] ? text.size() : text.size();
        // A ~ introduces flags only when digits and nothing else follow it: x~4 becomes rule x
        // with flags 4, while x~ and x~y keep the tilde as text.
        if (tilde != std::string::npos && tilde + 1 < textEnd &&
            text.find_first_not_of("0123456789", tilde + 1) == std::string::npos) {
            long flags = 0;
            if (!Number(text.substr(tilde + 1), 0, 255, flags)) return false;
            record.flags[col] = static_cast<int>(flags);
            text.resize(tilde);
        }
        // Goes before the length test, so that the angle brackets of a written marker do not count
        // towards the limit.
        if (!CheckMarkers(text)) return false;
        if (text.size() > kMorphTextMax) return Fail("rule text over 15 characters: " + text);
        record.rules[col] = text;
        record.present[col] = true;
    }
    return true;
}

// German rule texts: "G" first marks ge- in generation, and a folded text
// beginning with A or G is read by analysis as an adjective ending or the
// participle's GE. "<A>" and "<G>" write those markers; any other German
// rule that would be read as one is refused (a generation-only rule, ending
// in a blank, is never analysed).
bool Compiler::CheckMarkers(std::string& text) {
    // "<G>e" becomes "Ge": the first erase leaves "G>e", the second takes out the ">". This
    // happens in tables of other languages too, as the language is tested afterwards.
    if (text.size() >= 3 && text[0] == '<' && (text[1] == 'A' || text[1] == 'G') &&
        text[2] == '>') {
        text.erase(0, 1);
        text.erase(1, 1);
        return true;
    }
    if (language_ != kGerman || text.empty()) return true;
    if (text[0] == 'G')
        return Fail("the rule " + text + " begins with G, the ge- marker: write <G>");
    if (text.back() == ' ') return true;
    CStrDynLang folded =
        FoldUpperMorphText(kGerman, CStrDyn(text.data(), static_cast<uint32_t>(text.size())));
    // A grave accent in front does not hide the letter behind it: "`arm" is refused just as "arm"
    // is.
    if (folded.GetCharAt(0) == '`') folded.Delete(0, 1);
    const char first = folded.GetCharAt(0);
    if (first == 'A' || first == 'G') {
        return Fail("analysis reads the rule " + text + " as the marker " + std::string(1, first) +
                    ": write <" + std::string(1, first) +
                    "> for the marker, or begin the rule at an earlier letter");
    }
    return true;
}

uint32_t Compiler::CategoriesRead(int32_t pos) const {
    static constexpr std::pair<int32_t, MorphCountLanguage> kLanguages[] = {
        {kEnglish, MorphCountLanguage::kEnglish}, {kSpanish, MorphCountLanguage::kSpanish},
        {kGerman, MorphCountLanguage::kGerman},   {kFrench, MorphCountLanguage::kFrench},
        {kItalian, MorphCountLanguage::kItalian}, {kPortuguese, MorphCountLanguage::kPortuguese},
    };
    for (const auto& [code, counts] : kLanguages) {
        if (code == language_) {
            return static_cast<uint32_t>(MorphCategoryCount(counts, static_cast<uint8_t>(pos)));
        }
    }
    // Leaves the number of heads to the categories option and the cat statements.
    return 0;
}

// Expects at least one token, which Run makes sure of. Context narrows from pos to code to chain,
// and a statement higher up clears the pointers below it.
bool Compiler::Statement(const std::vector<std::string>& t, const std::vector<bool>& quoted) {
    const std::string& word = t[0];
    long n = 0;
    if (word == "language") {
        if (t.size() != 2) return Fail("language <1000-1005>");
        if (!Number(t[1], 1000, 1005, n)) return false;
        language_ = static_cast<int32_t>(n);
        return true;
    }
    if (word == "kept") {
        if (t.size() != 2 || !Number(t[1], -32768, 32767, n)) return Fail("kept <number>");
        data_.keptValue = static_cast<int16_t>(n);
        return true;
    }
    if (word == "pos") {
        long base = 0;
        const char* usage = "pos <n> base <index> [categories <n>] [labels <text>]";
        // Options follow as name and value pairs, so a well-formed statement has an even number of
        // tokens.
        if (t.size() < 4 || t.size() % 2 != 0 || t[2] != "base") return Fail(usage);
        if (!Number(t[1], 0, kMorphPosCount - 1, n) || !Number(t[3], 0, 0xFFFF, base)) return false;
        pos_ = static_cast<int32_t>(n);
        data_.pos[n].baseIndex = static_cast<uint16_t>(base);
        categories_[n] = 0;
        for (size_t k = 4; k < t.size(); k += 2) {
            long count = 0;
            if (t[k] == "categories") {
                if (!Number(t[k + 1], 0, kMaxCategory, count)) return false;
                categories_[n] = static_cast<uint32_t>(count);
            } else if (t[k] == "labels") {
                if (t[k + 1].size() > kMorphPosTextMax)
                    return Fail("label text over 125 characters");
                data_.pos[n].labels = t[k + 1];
            } else {
                return Fail(usage);
            }
        }
        // Otherwise a cat or + after the new pos would go on extending a code of the previous one.
        code_ = nullptr;
        chain_ = nullptr;
        return true;
    }
    if (word == "code") {
        if (pos_ < 0) return Fail("code before any pos");
        // Numbers from 1 keep the index at 1 or more, and Emit subtracts 1 from it to address its
        // tables.
        if (t.size() < 2 || !Number(t[1], 1, 254, n)) return false;
        // Code 2 under base 10 gets index 12. Parts of speech whose ranges overlap can arrive at
        // the same index, which is refused below.
        const uint32_t index = static_cast<uint32_t>(n) + data_.pos[pos_].baseIndex;
        if (index > 0x7FFF) return Fail("index " + std::to_string(index) + " too large");
        if (codes_.count(index)) {
            return Fail("index " + std::to_string(index) + " already taken on line " +
                        std::to_string(codeLines_[index]));
        }
        Code& code = codes_[index];
        code.index = index;
        // The engine reads as many heads per code as the language has
        // categories for the part of speech: the ones the source does not
        // give stay empty, so that no reading runs into the next code's.
        const size_t heads = std::max<size_t>(categories_[pos_], CategoriesRead(pos_));
        code.chains.resize(heads);
        code.noForm.resize(heads, false);
        codeLines_[index] = line_;
        size_t k = 2;
        if (k < t.size()) {
            if (t[k] != "map") return Fail("code <n> [map <i>=<v> ...]");
            for (++k; k < t.size(); ++k) {
                const size_t eq = t[k].find('=');
                long i = 0, v = 0;
                if (eq == std::string::npos) return Fail("map byte must read <i>=<v>");
                if (!Number(t[k].substr(0, eq), 0, kMorphMapBytes - 1, i) ||
                    !Number(t[k].substr(eq + 1), 0, 255, v)) {
                    return false;
                }
                code.map[i] = static_cast<uint8_t>(v);
            }
        }
        code_ = &code;
        chain_ = nullptr;
        return true;
    }
    if (word == "cat") {
        if (code_ == nullptr) return Fail("cat before any code");
        if (t.size() < 3) return Fail("cat <n> none|chain ...");
        if (!Number(t[1], 1, kMaxCategory, n)) return false;
        // A category above the head count widens this code alone; those skipped over stay empty.
        if (code_->chains.size() < static_cast<size_t>(n)) {
            code_->chains.resize(n);
            code_->noForm.resize(n, false);
        }
        // A chain that was given holds at least one record, so these two tests cover both ways of
        // giving a category.
        if (!code_->chains[n - 1].empty() || code_->noForm[n - 1]) {
            return Fail("category " + std::to_string(n) + " given twice");
        }
        if (t[2] == "none" && t.size() == 3) {
            code_->noForm[n - 1] = true;
            // Makes a following + fail instead of extending an earlier category's chain.
            chain_ = nullptr;
            return true;
        }
        if (t[2] != "chain") return Fail("cat <n> none|chain ...");
        Record record;
        if (!ParseRecord(t, quoted, 3, record)) return false;
        code_->chains[n - 1].push_back(record);
        chain_ = &code_->chains[n - 1];
        return true;
    }
    if (word == "+") {
        if (chain_ == nullptr) return Fail("+ continues no chain");
        Record record;
        if (!ParseRecord(t, quoted, 1, record)) return false;
        chain_->push_back(record);
        return true;
    }
    if (word == "pattern") {
        long sel = 0, result = 0, length = 0;
        if (t.size() != 8 || t[2] != "pos" || t[4] != "code" || t[6] != "length") {
            return Fail("pattern <text> pos <s> code <r> length <n>");
        }
        if (t[1].size() > kPatternTextMax) return Fail("pattern text over 11 characters");
        if (!Number(t[3], 0, 255, sel) || !Number(t[5], 0, 255, result) ||
            !Number(t[7], 1, 13, length)) {
            return false;
        }
        // Text ab with pos 1, code 2 and length 5 gives the bytes 2, a, b, zeros up to byte 11,
        // then 1, 2 and 5.
        uint8_t rec[kMorphAttrPatternSize] = {};
        rec[0] = static_cast<uint8_t>(t[1].size());
        for (size_t i = 0; i < t[1].size(); ++i) rec[1 + i] = static_cast<uint8_t>(t[1][i]);
        rec[12] = static_cast<uint8_t>(sel);
        rec[13] = static_cast<uint8_t>(result);
        rec[14] = static_cast<uint8_t>(length);
        data_.attrPatterns.insert(data_.attrPatterns.end(), rec, rec + kMorphAttrPatternSize);
        return true;
    }
    return Fail("unknown statement: " + word);
}

// Gives the packed offset and length of a text and appends it on first use. No terminator is
// stored; the length in the reference marks the end.
bool Compiler::PoolRef(const std::string& text, uint16_t& ref) {
    auto it = poolRefs_.find(text);
    if (it != poolRefs_.end()) {
        ref = it->second;
        return true;
    }
    const size_t offset = data_.pool.size();
    // A text may end exactly at the limit: after 4090 bytes, 6 more fit and 7 do not.
    if (offset + text.size() > kMorphPoolMax) return Fail("string pool over 4096 bytes");
    data_.pool.insert(data_.pool.end(), text.begin(), text.end());
    ref = MorphPackRef(static_cast<uint32_t>(offset), static_cast<uint32_t>(text.size()));
    poolRefs_[text] = ref;
    return true;
}

// Gives each code a run of consecutive heads, one per category, and writes the chains in the same
// pass. The numbers handed out derive from the array sizes at that moment, so the order of the
// insertions matters.
bool Compiler::Emit(CMorphTableFileData& out) {
    // The tables are addressed by index and therefore also cover gaps between codes.
    const uint32_t indexCount = codes_.empty() ? 0 : codes_.rbegin()->first;
    std::vector<int16_t> heads;
    std::vector<int32_t> headBase(indexCount, -1);
    for (auto& [index, code] : codes_) {
        line_ = codeLines_[index];
        headBase[index - 1] = static_cast<int32_t>(heads.size());
        for (size_t cat = 0; cat < code.chains.size(); ++cat) {
            if (code.noForm[cat]) {
                heads.push_back(kMorphNoFormHead);
                continue;
            }
            const std::vector<Record>& chain = code.chains[cat];
            if (chain.empty()) {
                heads.push_back(0);
                continue;
            }
            // Record 255 would read as "no form" at the head of a chain.
            if (data_.ChainCount() + 1 == static_cast<uint32_t>(kMorphNoFormHead)) {
                // With 254 records stored, this unreferenced record takes number 255 and the chain
                // starts at 256. Further along a chain 255 is an ordinary number.
                const uint16_t filler[kMorphChainWords] = {0, 0, 0, 0, 0, 0, 0, 0xFFFF};
                data_.chains.insert(data_.chains.end(), filler, filler + kMorphChainWords);
            }
            // Records are numbered from 1, which leaves 0 free for categories that were not given.
            heads.push_back(static_cast<int16_t>(data_.ChainCount() + 1));
            for (size_t r = 0; r < chain.size(); ++r) {
                const Record& rec = chain[r];
                uint16_t words[kMorphChainWords];
                auto found = pairNumbers_.find(rec.pair);
                if (found == pairNumbers_.end()) {
                    uint16_t ref = 0;
                    if (!PoolRef(rec.pair, ref)) return false;
                    data_.pairRefs.push_back(ref);
                    // The number is the pair's position counted from 1, so the push_back has to
                    // come before it.
                    found =
                        pairNumbers_.emplace(rec.pair, static_cast<uint16_t>(data_.pairRefs.size()))
                            .first;
                }
                words[0] = found->second;
                for (uint32_t col = 0; col < kColumns; ++col) {
                    if (!rec.present[col]) {
                        words[col + 1] = 0;
                        continue;
                    }
                    const std::string& text = rec.rules[col];
                    int flags = rec.flags[col];
                    if (flags < 0) {
                        // Pair a,en$ with rule i,t gets 4, as both hold a comma; pair a,b with
                        // rule x gets 0.
                        flags = text.find(',') != std::string::npos &&
                                        rec.pair.find(',') != std::string::npos
                                    ? 4
                                    : 0;
                    }
                    const auto key = std::make_tuple(flags, static_cast<int>(words[0]), text);
                    auto rule = ruleNumbers_.find(key);
                    if (rule == ruleNumbers_.end()) {
                        uint16_t ref = 0;
                        if (!PoolRef(text, ref)) return false;
                        // A rule record has one byte for the pair number, so pair 256 can stand
                        // only in records that have no rules.
                        if (words[0] > 255) return Fail("more than 255 pair texts");
                        data_.rules.push_back(static_cast<uint8_t>(flags));
                        data_.rules.push_back(static_cast<uint8_t>(words[0]));
                        data_.rules.push_back(static_cast<uint8_t>(ref & 0xFF));
                        data_.rules.push_back(static_cast<uint8_t>(ref >> 8));
                        rule = ruleNumbers_.emplace(key, static_cast<uint16_t>(data_.RuleCount()))
                                   .first;
                    }
                    words[col + 1] = rule->second;
                }
                const bool last = r + 1 == chain.size();
                // The record being written gets number ChainCount() + 1, hence + 2 for its
                // successor. This holds because the filler goes in only ahead of a chain, never
                // inside one.
                words[7] = last ? 0xFFFF : static_cast<uint16_t>(data_.ChainCount() + 2);
                data_.chains.insert(data_.chains.end(), words, words + kMorphChainWords);
            }
            // Heads are signed 16-bit numbers and could not name a later record.
            if (data_.ChainCount() > 0x7FFF) return Fail("more than 32767 chain records");
        }
    }
    const int16_t end = static_cast<int16_t>(heads.size());
    // Indexes without a code point just past the last head. With codes at indexes 1 and 3 of two
    // heads each, the table reads 0, 4, 2.
    data_.indexTable.assign(indexCount, end);
    data_.maps.assign(indexCount, {});
    for (auto& [index, code] : codes_) {
        data_.indexTable[index - 1] = static_cast<int16_t>(headBase[index - 1]);
        data_.maps[index - 1] = code.map;
    }
    data_.headTable = heads;
    // Comes after the 16-bit casts above; values that did not fit are dropped with the failed
    // compile.
    if (heads.size() > 0x7FFF || data_.pairRefs.size() > 0x7FFF || data_.RuleCount() > 0x7FFF ||
        data_.attrPatterns.size() / kMorphAttrPatternSize > 0x7FFF) {
        return Fail("the table is too large for its file");
    }
    // Reached on success alone, so a failed compile leaves the caller's data as it was.
    out = std::move(data_);
    return true;
}

bool Compiler::Run(const std::string& source, CMorphTableFileData& out) {
    std::istringstream in(source);
    std::string text;
    while (std::getline(in, text)) {
        ++line_;
        std::vector<std::string> tokens;
        std::vector<bool> quoted;
        if (!Tokenize(text, tokens, quoted)) return false;
        if (tokens.empty()) continue;
        if (!Statement(tokens, quoted)) return false;
    }
    return Emit(out);
}

}  // namespace

bool CompileMorphTableSource(const std::string& source, const std::string& fileName,
                             CMorphTableFileData& out, std::string& error) {
    // A new Compiler for each call keeps tables apart. The error text is written on failure only;
    // on success it keeps what the caller had in it.
    Compiler compiler(fileName, error);
    return compiler.Run(source, out);
}

}  // namespace MTBase
