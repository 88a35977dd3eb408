/*
 * Parses the XML report into a tree of CXmlElement, then walks that tree to fill the parser table.
 * CXmlReader moves one position forward through the text, with ReadContent and ReadElement calling
 * each other for nested tags. ReadBisonReport then depends on its order: terminals first, because
 * their count is the offset of the nonterminal numbers; nonterminals next, because rules look up
 * their left-hand sides; states last, because the row widths depend on both symbol counts. Faults
 * found by these checks are thrown as std::runtime_error, with a line where one is known.
 */
#include "tools/surface_tables/bison_report.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace surface_tables {

namespace {

// Children are held by value, so the root owns the whole tree, and what Child and Attribute return
// is valid only while the tree is alive and unchanged. A std::vector member of the still
// incomplete type is allowed since C++17. The line stays 0 for the root, which no tag opens.
struct CXmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<CXmlElement> children;
    int line = 0;

    const std::string& Attribute(const std::string& key, const std::string& file) const {
        auto it = attributes.find(key);
        if (it == attributes.end()) {
            throw std::runtime_error(file + ":" + std::to_string(line) + ": <" + name +
                                     "> lacks the attribute " + key);
        }
        return it->second;
    }
    // Looks at direct children and returns the first of that name, or null; Need turns the null
    // into an exception.
    const CXmlElement* Child(const std::string& childName) const {
        for (const CXmlElement& c : children) {
            if (c.name == childName) return &c;
        }
        return nullptr;
    }
};

// A small reader for the report's XML: elements, attributes, text and the
// five predefined entities (plus numeric ones below 0x80).
class CXmlReader {
  public:
    // Keeps references, so both strings must outlive the reader. The tree it returns holds copies
    // and does not depend on them.
    CXmlReader(const std::string& text, const std::string& file) : m_text(text), m_file(file) {}

    CXmlElement ReadDocument() {
        CXmlElement root;
        // The marker name lets ReadContent recognise the root, for which reaching the end of the
        // text is not an error.
        root.name = "#document";
        ReadContent(&root);
        if (m_pos < m_text.size()) Fail("unexpected closing tag");
        return root;
    }

  private:
    // Recounts from the start of the text, independent of the cache in Line. The line is that of
    // m_pos, so a bad entity is reported where its text run or attribute begins.
    [[noreturn]] void Fail(const std::string& what) const {
        int line = 1;
        for (size_t i = 0; i < m_pos && i < m_text.size(); ++i) line += m_text[i] == '\n';
        throw std::runtime_error(m_file + ":" + std::to_string(line) + ": " + what);
    }
    // Counts just the newlines passed since the previous call, so numbering the elements stays
    // linear in the size of the text. This relies on m_pos not moving backwards.
    int Line() const {
        for (size_t i = m_lineFrom; i < m_pos; ++i) m_line += m_text[i] == '\n';
        m_lineFrom = m_pos;
        return m_line;
    }

    std::string Decode(std::string_view raw) const {
        std::string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const size_t end = raw.find(';', i);
            if (end == std::string_view::npos) Fail("unterminated entity");
            const std::string_view entity = raw.substr(i + 1, end - i - 1);
            if (entity == "lt")
                out += '<';
            else if (entity == "gt")
                out += '>';
            else if (entity == "amp")
                out += '&';
            else if (entity == "quot")
                out += '"';
            else if (entity == "apos")
                out += '\'';
            else if (entity.size() > 1 && entity[0] == '#') {
                // The entity text #x41 is parsed in base 16 from its third character and gives 65,
                // the letter A; #65 is parsed in base 10 and gives the same.
                const bool hex = entity[1] == 'x';
                const long code =
                    std::stol(std::string(entity.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10);
                // The code is appended as a single char, which is valid UTF-8 only below 0x80.
                if (code <= 0 || code >= 0x80) Fail("entity outside ASCII");
                out += static_cast<char>(code);
            } else {
                Fail("unknown entity");
            }
            // Resumes at the semicolon, which the loop increment steps over. Decoded output is not
            // scanned again, so an escaped ampersand followed by "lt;" stays plain text.
            i = end;
        }
        return out;
    }

    // Reads children and text of `parent` up to its closing tag (or the end
    // of the document for the root).
    void ReadContent(CXmlElement* parent) {
        while (m_pos < m_text.size()) {
            const size_t lt = m_text.find('<', m_pos);
            const size_t textEnd = lt == std::string::npos ? m_text.size() : lt;
            // Text around children is joined: "ab", a child, then "cd" gives "abcd". Without a
            // further tag the run reaches to the end of the document.
            parent->text += Decode(std::string_view(m_text).substr(m_pos, textEnd - m_pos));
            m_pos = textEnd;
            if (m_pos >= m_text.size()) break;
            // Comments, declarations and closing tags must be recognised before ReadElement, which
            // would take "!--" or "?xml" for a tag name.
            if (m_text.compare(m_pos, 4, "<!--") == 0) {
                const size_t end = m_text.find("-->", m_pos);
                if (end == std::string::npos) Fail("unterminated comment");
                m_pos = end + 3;
                continue;
            }
            if (m_text.compare(m_pos, 2, "<?") == 0) {
                const size_t end = m_text.find("?>", m_pos);
                if (end == std::string::npos) Fail("unterminated declaration");
                m_pos = end + 2;
                continue;
            }
            if (m_text.compare(m_pos, 2, "</") == 0) {
                const size_t end = m_text.find('>', m_pos);
                if (end == std::string::npos) Fail("unterminated tag");
                const std::string name = m_text.substr(m_pos + 2, end - m_pos - 2);
                if (name != parent->name) Fail("</" + name + "> closes <" + parent->name + ">");
                m_pos = end + 1;
                return;
            }
            parent->children.push_back(ReadElement());
        }
        if (parent->name != "#document") Fail("<" + parent->name + "> is not closed");
    }

    // Expects m_pos on the opening bracket and leaves it just past the element: behind the closing
    // tag, which ReadContent consumes, or behind "/>" when there is no content.
    CXmlElement ReadElement() {
        CXmlElement element;
        element.line = Line();
        ++m_pos;  // '<'
        size_t i = m_pos;
        while (i < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[i])) &&
               m_text[i] != '>' && m_text[i] != '/') {
            ++i;
        }
        element.name = m_text.substr(m_pos, i - m_pos);
        if (element.name.empty()) Fail("empty tag name");
        m_pos = i;
        for (;;) {
            while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            if (m_pos >= m_text.size()) Fail("unterminated tag");
            if (m_text[m_pos] == '>') {
                ++m_pos;
                ReadContent(&element);
                return element;
            }
            if (m_text.compare(m_pos, 2, "/>") == 0) {
                m_pos += 2;
                return element;
            }
            // Whatever stands between m_pos and the equals sign becomes the key, and a double
            // quote must follow directly. The bound on eq + 1 protects the read of that character.
            const size_t eq = m_text.find('=', m_pos);
            if (eq == std::string::npos || eq + 1 >= m_text.size() || m_text[eq + 1] != '"') {
                Fail("malformed attribute");
            }
            const std::string key = m_text.substr(m_pos, eq - m_pos);
            // The closing quote is sought in the raw text, before decoding, so an escaped quote
            // does not end the value. In a="xy" eq is 1 and close is 5, so the value starts at 3
            // and has length 5 - 1 - 2 = 2.
            const size_t close = m_text.find('"', eq + 2);
            if (close == std::string::npos) Fail("unterminated attribute");
            element.attributes[key] =
                Decode(std::string_view(m_text).substr(eq + 2, close - eq - 2));
            m_pos = close + 1;
        }
    }

    const std::string& m_text;
    const std::string& m_file;
    size_t m_pos = 0;
    // Cache of Line: m_line is the line number at offset m_lineFrom. Both are mutable so that the
    // const method can advance them.
    mutable size_t m_lineFrom = 0;
    mutable int m_line = 1;
};

// Accepts a complete non-negative int: "12" uses both characters and passes, "12x" stops after two
// of three and fails. Empty text needs its own test, as used and the size are then both 0. An
// overflowing number lands in the catch and is reported the same way.
int ToNumber(const std::string& text, const CXmlElement& where, const std::string& file) {
    size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || value < 0) {
        throw std::runtime_error(file + ":" + std::to_string(where.line) +
                                 ": not a number: " + text);
    }
    return value;
}

// The result points into the tree and must not outlive it. The message has no line number because
// there is no element to take one from.
const CXmlElement& Need(const CXmlElement* element, const std::string& what,
                        const std::string& file) {
    if (element == nullptr) throw std::runtime_error(file + ": the report lacks <" + what + ">");
    return *element;
}

}  // namespace

CBisonGrammar ReadBisonReport(const std::string& xml, const std::string& fileName) {
    const std::string& f = fileName;
    // Must live to the end of the function, since the references taken below point into it.
    const CXmlElement document = CXmlReader(xml, f).ReadDocument();
    const CXmlElement& report = Need(document.Child("bison-xml-report"), "bison-xml-report", f);
    const CXmlElement& grammar = Need(report.Child("grammar"), "grammar", f);
    const CXmlElement& automaton = Need(report.Child("automaton"), "automaton", f);
    auto fail = [&](const CXmlElement& where, const std::string& what) {
        throw std::runtime_error(f + ":" + std::to_string(where.line) + ": " + what);
    };

    CBisonGrammar result;
    lr_parser::CLrTable& table = result.table;
    // Terminals, then nonterminals, by symbol number.
    std::map<std::string, int> terminalOf;
    std::map<std::string, int> nonterminalOf;
    int terminalCount = 0;
    for (const CXmlElement& t : Need(grammar.Child("terminals"), "terminals", f).children) {
        const int number = ToNumber(t.Attribute("symbol-number", f), t, f);
        // Highest number plus one, not the count of entries: numbers 0, 1 and 4 give 5 slots, and
        // slots 2 and 3 keep an empty name.
        terminalCount = std::max(terminalCount, number + 1);
        terminalOf[t.Attribute("name", f)] = number;
    }
    // Checked before the lookups below, because operator[] on the map would insert a missing name
    // with number 0 and silently select terminal 0. The symbol lookups further down are guarded
    // for the same reason.
    if (terminalOf.count("error") == 0 || terminalOf.count("$end") == 0) {
        throw std::runtime_error(f + ": the report lacks the terminals error and $end");
    }
    table.terminals.assign(static_cast<size_t>(terminalCount), std::string());
    for (const auto& [name, number] : terminalOf)
        table.terminals[static_cast<size_t>(number)] = name;
    table.errorTerminal = static_cast<uint32_t>(terminalOf["error"]);
    table.endTerminal = static_cast<uint32_t>(terminalOf["$end"]);
    for (const CXmlElement& n : Need(grammar.Child("nonterminals"), "nonterminals", f).children) {
        // With 11 terminals, symbol 11 becomes nonterminal 0 and symbol 13 becomes 2. A negative
        // result means the two number ranges overlap.
        const int number = ToNumber(n.Attribute("symbol-number", f), n, f) - terminalCount;
        if (number < 0) fail(n, "a nonterminal numbered among the terminals");
        if (static_cast<size_t>(number) >= table.nonterminals.size()) {
            table.nonterminals.resize(static_cast<size_t>(number) + 1);
        }
        table.nonterminals[static_cast<size_t>(number)] = n.Attribute("name", f);
        nonterminalOf[n.Attribute("name", f)] = number;
    }

    // Rules, by number.
    std::map<std::string, int> alternatives;
    for (const CXmlElement& r : Need(grammar.Child("rules"), "rules", f).children) {
        const int number = ToNumber(r.Attribute("number", f), r, f);
        const std::string lhs = Need(r.Child("lhs"), "lhs", f).text;
        if (nonterminalOf.count(lhs) == 0) fail(r, "unknown left-hand side " + lhs);
        lr_parser::CLrRule rule;
        rule.lhs = static_cast<uint32_t>(nonterminalOf[lhs]);
        // Counts just the symbol children, so a marker element for an empty right-hand side adds
        // nothing to the length.
        for (const CXmlElement& s : Need(r.Child("rhs"), "rhs", f).children) {
            if (s.name == "symbol") ++rule.length;
        }
        if (static_cast<size_t>(number) >= table.rules.size()) {
            table.rules.resize(static_cast<size_t>(number) + 1);
        }
        table.rules[static_cast<size_t>(number)] = rule;
        if (number != 0) {
            // The suffix follows the order of the report: the second rule for expr becomes expr_2.
            // Inserting or reordering alternatives in the grammar therefore shifts these names.
            result.productions[lhs + "_" + std::to_string(++alternatives[lhs])] = number;
        }
    }

    // States.
    const std::vector<CXmlElement>& states = automaton.children;
    const size_t stateCount = states.size();
    // Flat arrays with one row per state: with 20 terminals, state 3 and terminal 5 use cell 3 *
    // 20 + 5 = 65. In defaults and gotos -1 means none, since 0 is a valid rule and state number.
    table.actions.assign(stateCount * table.terminals.size(), lr_parser::CLrTable::kNoAction);
    table.defaults.assign(stateCount, -1);
    table.gotos.assign(stateCount * table.nonterminals.size(), -1);
    auto ruleNumber = [&](const CXmlElement& e) {
        const std::string& text = e.Attribute("rule", f);
        return text == "accept" ? 0 : ToNumber(text, e, f);
    };
    for (const CXmlElement& state : states) {
        const int s = ToNumber(state.Attribute("number", f), state, f);
        // The row comes from the number attribute, not from the element's position, so it must be
        // range-checked before it indexes the arrays.
        if (static_cast<size_t>(s) >= stateCount) fail(state, "state number out of range");
        const CXmlElement& actions = Need(state.Child("actions"), "actions", f);
        const size_t row = static_cast<size_t>(s);
        for (const CXmlElement& t : Need(actions.Child("transitions"), "transitions", f).children) {
            const std::string& symbol = t.Attribute("symbol", f);
            const int target = ToNumber(t.Attribute("state", f), t, f);
            // A transition of a type other than "shift" is taken as a goto.
            if (t.Attribute("type", f) == "shift") {
                if (terminalOf.count(symbol) == 0)
                    fail(t, "shift on an unknown terminal " + symbol);
                table.actions[row * table.terminals.size() +
                              static_cast<size_t>(terminalOf[symbol])] =
                    lr_parser::CLrTable::ShiftAction(static_cast<uint32_t>(target));
            } else {
                if (nonterminalOf.count(symbol) == 0)
                    fail(t, "goto on an unknown nonterminal " + symbol);
                table.gotos[row * table.nonterminals.size() +
                            static_cast<size_t>(nonterminalOf[symbol])] = target;
            }
        }
        // Stored as kErrorAction instead of being left at kNoAction, which keeps an error the
        // report states apart from a cell it says nothing about.
        for (const CXmlElement& e : Need(actions.Child("errors"), "errors", f).children) {
            const std::string& symbol = e.Attribute("symbol", f);
            if (terminalOf.count(symbol) == 0) fail(e, "error on an unknown terminal " + symbol);
            table.actions[row * table.terminals.size() + static_cast<size_t>(terminalOf[symbol])] =
                lr_parser::CLrTable::kErrorAction;
        }
        for (const CXmlElement& r : Need(actions.Child("reductions"), "reductions", f).children) {
            // A disabled reduction lost a conflict; storing it would overwrite the shift or
            // reduction that won the cell.
            if (r.Attribute("enabled", f) != "true") continue;
            const std::string& symbol = r.Attribute("symbol", f);
            const int rule = ruleNumber(r);
            if (symbol == "$default") {
                table.defaults[row] = rule;
            } else {
                if (terminalOf.count(symbol) == 0)
                    fail(r, "reduction on an unknown terminal " + symbol);
                table.actions[row * table.terminals.size() +
                              static_cast<size_t>(terminalOf[symbol])] =
                    lr_parser::CLrTable::ReduceAction(static_cast<uint32_t>(rule));
            }
        }
    }
    // Runs once the whole table is filled. Its exceptions are rethrown to add the file name.
    try {
        table.Check();
    } catch (const std::exception& e) {
        throw std::runtime_error(f + ": " + e.what());
    }
    return result;
}

}  // namespace surface_tables
