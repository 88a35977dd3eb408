// Text translation through a session: a client's UTF-16 text becomes
// Windows-1252, is cut into tokens by the parser of the engine's source
// language, runs through the session's engine and comes back joined, with
// unknown words marked as the session's "Unfound Word Marker" says; the
// alignment of the last translation stays in the session. Also the buffered
// run for editors (input set, run, output read), the stepped rule run over
// the session's buffers (prepared, then resumed one command at a time in
// the session's executor) and the word-in-context run.
//
// Engine status after a run: 0 fine; 500 the rules could not finish the
// sentence (the whole answer is the engine's notice and the session keeps
// its previous alignment); anything else is session error 11 with the
// output so far.
#include <array>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "mt/engine/pipeline/builder/token_classes.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/pipeline/generate/markup_tag.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/translate/foreign_text.h"
#include "mt/engine/server/vantrel_server.h"

using MTBase::CAlignmentRecord;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CWStrDyn;

namespace {

constexpr int32_t kEngineError = 11;
constexpr int32_t kUnfinishedStatus = 500;
constexpr char kMarkerOption[] = "Unfound Word Marker";
constexpr int32_t kSteppedRunFailed = 5;

// Tokens written without a blank before them.
constexpr std::array<std::string_view, 25> kNoSpaceBefore = {
    ",", ".", ";", "\x85", "?",    "!",    ")",    ">>",   "--", "-\"",   "-'",  ":",  "]",
    "}", ")", "%", "\x94", "\x92", "\x96", "\x97", "\xBB", "%",  "\\062", "...", "..",
};
// Tokens written without a blank after them.
constexpr std::array<std::string_view, 18> kNoSpaceAfter = {
    "(",    "{",    "[",    "\"-",  "'-",   "<<",   "--",   "\x93", "\xBF",
    "\xA1", "\x91", "\x82", "\x84", "\x96", "\x97", "\xAB", "#",    "\\060",
};

template <size_t N>
bool InTable(const std::array<std::string_view, N>& table, std::string_view token) {
    for (const std::string_view entry : table) {
        if (entry == token) return true;
    }
    return false;
}

std::string_view View(const CStrDyn& text) {
    return text.GetLength() == 0 ? std::string_view()
                                 : std::string_view(text.GetText(), text.GetLength());
}

// Whether a markup tag is joined to what stood before and after it in the
// source text. A side without a blank counts as joined only where a word
// or another tag stood there: before a mark that keeps to the word before
// it, or at the text's ends, the tag keeps to the words as a word would,
// so that a word the translation moves next to it stays apart from it.
struct TagSpacing {
    bool joinedBefore;
    bool joinedAfter;
    bool afterElision;  // joined before to a word that ends in an apostrophe ("l'<b>")
};

// An apostrophe that ends an elided word: the straight one or byte 92.
bool IsApostrophe(char c) {
    return c == '\'' || c == '\x92';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The markup tags of the source text in their order, with their spacing.
std::vector<TagSpacing> SourceTagSpacing(std::string_view text) {
    std::vector<TagSpacing> tags;
    for (size_t open = text.find('<'); open != std::string_view::npos;
         open = text.find('<', open + 1)) {
        const size_t close = text.find_first_of("<>", open + 1);
        if (close == std::string_view::npos || text[close] != '>') continue;
        if (!IsMarkupTag(text.substr(open, close + 1 - open))) continue;
        const bool joinedBefore = open > 0 && !IsBlank(text[open - 1]) &&
                                  !InTable(kNoSpaceAfter, text.substr(open - 1, 1));
        const bool joinedAfter = close + 1 < text.size() && !IsBlank(text[close + 1]) &&
                                 !InTable(kNoSpaceBefore, text.substr(close + 1, 1));
        tags.push_back({joinedBefore, joinedAfter, joinedBefore && IsApostrophe(text[open - 1])});
        open = close;
    }
    return tags;
}

// A straight quote, which opens and closes alike: the first of a pair
// opens, the second closes.
bool IsStraightQuote(std::string_view token) {
    return token == "\"" || token == "'";
}

// What a token writes: a quote joined to a hyphen keeps only the quote,
// the en dash byte becomes a hyphen.
std::string_view Written(std::string_view token) {
    if (token == "-\"" || token == "-'") return token.substr(1);
    if (token == "\"-" || token == "'-") return token.substr(0, 1);
    if (token == "\x96") return "-";
    return token;
}

// A token of marks only: no letter, no digit, no markup tag.
bool IsMarks(std::string_view token) {
    if (token.empty() || IsMarkupTag(token)) return false;
    for (const char c : token) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || byte >= 0xC0) return false;
    }
    return true;
}

// Where the source text of a sentence had blanks between the words that
// output tokens come from. Output token i comes from the source unit of the
// first word link that names a target word of unit i. A link's source word
// counts the words that made a node: the word of that number in the source
// index table when no inverted mark ("\xBF", "\xA1") stands before it, a
// later one past each such mark.
class SourceSpacing {
  public:
    SourceSpacing(CAlignmentRecord& alignment, uint32_t tokenCount)
        : m_units(tokenCount, -1), m_text(alignment.GetText()) {
        const MTBase::CWordIndexTable sources = alignment.GetSourceIndexTable();
        const MTBase::CWordIndexTable targets = alignment.GetTargetIndexTable();
        const std::vector<int32_t> targetPositions = targets.GetPositionsOfWords();
        const std::vector<int32_t> nodeUnits = UnitsOfNodeWords(alignment, sources);
        for (uint32_t i = 0; i < alignment.GetWordLinkCount(); ++i) {
            const MTBase::CWordLink link = alignment.GetWordLink(static_cast<int32_t>(i));
            const int32_t word = link.GetSourceIndex();
            if (word < 0 || link.GetTargetIndex() < 0) continue;
            const int32_t target = targets.GetUnitOfWord(targetPositions, link.GetTargetIndex());
            const int32_t source = static_cast<size_t>(word) < nodeUnits.size()
                                       ? nodeUnits[static_cast<size_t>(word)]
                                       : -1;
            if (target >= 0 && static_cast<uint32_t>(target) < tokenCount &&
                m_units[static_cast<size_t>(target)] == -1) {
                m_units[static_cast<size_t>(target)] = source;
            }
        }
        m_starts = &alignment.GetAlignmentInfo().sourceUnitStarts;
    }

    // Whether the source had a blank between the units that output tokens
    // i - 1 and i come from; none when they do not come from two units that
    // followed each other there.
    std::optional<bool> BlankBefore(uint32_t i) const {
        if (i == 0 || i >= m_units.size()) return std::nullopt;
        const int32_t before = m_units[i - 1];
        const int32_t unit = m_units[i];
        if (before < 0 || unit != before + 1 ||
            static_cast<uint32_t>(unit) >= m_starts->GetSize()) {
            return std::nullopt;
        }
        const int32_t start = m_starts->GetAt(static_cast<uint32_t>(unit));
        if (start <= 0 || static_cast<uint32_t>(start) > m_text.GetLength()) return std::nullopt;
        return IsBlank(m_text.GetText()[start - 1]);
    }

  private:
    // The source unit of each word that made a node, in order.
    static std::vector<int32_t> UnitsOfNodeWords(CAlignmentRecord& alignment,
                                                 const MTBase::CWordIndexTable& sources) {
        const MTBase::CStrTripleList units = alignment.GetUnitList(CAlignmentRecord::kSourceUnits);
        const std::vector<int32_t> positions = sources.GetPositionsOfWords();
        std::vector<int32_t> nodeUnits;
        for (int32_t word = 0, n = sources.GetWordCount(); word < n; ++word) {
            const int32_t unit = sources.GetUnitOfWord(positions, word);
            const bool noNode = unit >= 0 && static_cast<uint32_t>(unit) < units.GetCount() &&
                                IsInvertedMark(units.GetFirstAt(unit));
            if (!noNode) nodeUnits.push_back(unit);
        }
        return nodeUnits;
    }

    std::vector<int32_t> m_units;
    CStrDyn m_text;
    const MTBase::CArrayDyn<int32_t>* m_starts = nullptr;
};

// The marker around an unknown word, by the option's current value.
void ChooseMarker(const CSessionOptions& options, CStrDyn& prefix, CStrDyn& suffix) {
    const CStrDyn value = options.GetValueTextByName(CStrDyn(kMarkerOption));
    if (value.EqualsText("*")) {
        prefix = CStrDyn("*");
    } else if (value.EqualsText("[]")) {
        prefix = CStrDyn("[");
        suffix = CStrDyn("]");
    }
}

CAlignmentRecord NewAlignment() {
    CAlignmentRecord alignment;
    alignment.MakeUnique();
    return alignment;
}

// Takes (reads and clears) the engine's status.
int32_t TakeStatus(CEngine20& engine) {
    const int32_t status = engine.GetStatus();
    engine.ClearStatus();
    return status;
}

// Takes the executor handle's status (read and cleared), or when that is 0
// reads its executor's, which stays: a failed executor stays failed.
// Non-zero makes the session's error 11.
void TakeExecutorStatus(CServerSession& session) {
    int32_t status = session.executor.status;
    session.executor.status = 0;
    if (status == 0 && session.executor.Get() != nullptr) status = session.executor->GetStatus();
    if (status != 0) session.lastError = kEngineError;
}

// The executor's step state for a command character of StepRun: '2' steps
// one instruction, '3' runs to the next rule, '5' to the end of the rule
// set; any other character runs on.
int32_t StepMode(int32_t command) {
    switch (command) {
        case '2':
            return 1;
        case '3':
            return 2;
        case '5':
            return 3;
        default:
            return 0;
    }
}

}  // namespace

CStrDyn CVantrelServer::JoinOutputTokens(const CStrTripleList& tokens, CAlignmentRecord& alignment,
                                         const CStrDyn& prefix, const CStrDyn& suffix) {
    std::string out;
    MTBase::CArrayDyn<int32_t>& starts = alignment.GetAlignmentInfo().targetUnitStarts;
    const std::vector<bool> unknown = alignment.GetFlaggedTargetUnits();
    bool spacePending = false;
    bool openDouble = false;
    bool openSingle = false;
    // The tags keep the source's spacing where the output has as many
    // tags as the source, in the same order.
    const CStrDyn source = alignment.GetText();
    std::vector<TagSpacing> sourceTags = SourceTagSpacing(View(source));
    size_t outputTags = 0;
    for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
        if (IsMarkupTag(View(tokens.GetFirstAt(static_cast<int32_t>(i))))) ++outputTags;
    }
    if (outputTags != sourceTags.size()) sourceTags.clear();
    size_t tagIndex = 0;
    const SourceSpacing sourceSpacing(alignment, tokens.GetCount());
    bool previousMarks = false;
    for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
        const CStrDyn text = tokens.GetFirstAt(static_cast<int32_t>(i));
        std::string token(View(text));
        bool glueBefore = InTable(kNoSpaceBefore, token) || token == "/";
        bool glueAfter = InTable(kNoSpaceAfter, token) || token == "/";
        if (IsStraightQuote(token)) {
            bool& open = token == "'" ? openSingle : openDouble;
            open = !open;
            (open ? glueAfter : glueBefore) = true;
        } else if (IsMarkupTag(token) && !sourceTags.empty()) {
            const TagSpacing& spacing = sourceTags[tagIndex++];
            glueBefore = spacing.joinedBefore;
            glueAfter = spacing.joinedAfter;
            // An elided word holds on to the tag after it; in the output
            // only an elided word does ("L'<b>homme</b>", "The <b>man</b>").
            if (spacing.afterElision || (!out.empty() && IsApostrophe(out.back()))) {
                glueBefore = !out.empty() && IsApostrophe(out.back());
            }
        } else if (IsMarkupTag(token)) {
            (token[1] == '/' ? glueBefore : glueAfter) = true;
        }
        // A full stop after a word that ends in one (an abbreviation) is
        // written once.
        if (token == "." && !out.empty() && out.back() == '.') {
            starts.SetAt(i, static_cast<int32_t>(out.size()) - 1);
            spacePending = true;
            previousMarks = true;
            continue;
        }
        // A mark that stood right after the mark or word before it in the
        // source stays joined to it, and a run of marks keeps its blanks.
        const bool marks = IsMarks(token);
        const std::optional<bool> sourceBlank = sourceSpacing.BlankBefore(i);
        if (sourceBlank.has_value() && (marks || previousMarks)) {
            if (!*sourceBlank) {
                glueBefore = true;
            } else if (marks && previousMarks) {
                glueBefore = false;
                spacePending = true;
            }
        }
        previousMarks = marks;
        if (spacePending && !glueBefore) out.push_back(' ');
        if (i < unknown.size() && unknown[i] && !IsMarkupTag(token) &&
            prefix.GetLength() + suffix.GetLength() != 0) {
            token = std::string(View(prefix)) + token + std::string(View(suffix));
            glueAfter = InTable(kNoSpaceAfter, token);
        }
        starts.SetAt(i, static_cast<int32_t>(out.size()));
        out.append(Written(token));
        spacePending = !glueAfter;
    }
    return CStrDyn(out.data(), static_cast<uint32_t>(out.size()));
}

CStrTripleList CVantrelServer::GetTextTokens(int32_t h, const CStrDyn& text,
                                             CAlignmentRecord* alignment) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return CStrTripleList();
    const CEngine20* engine = session->block.GetEngine().get();
    const int32_t language = engine != nullptr ? engine->GetSourceLanguage() : 0;
    return TokenizeWithParser(language, text, alignment);
}

CWStrDyn CVantrelServer::TranslateText(int32_t h, const CWStrDyn& text) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return CWStrDyn();
    CStrTripleList output;
    CAlignmentRecord alignment = NewAlignment();
    CForeignText foreign;
    const CStrDyn narrow(foreign.TakeOut(text));
    CStrTripleList input = GetTextTokens(h, narrow, &alignment);
    ApplyDictionaryOrder(*session);
    CEngine20* engine = session->block.GetEngine().get();
    if (engine == nullptr) return CWStrDyn();
    alignment.SetText(narrow);
    engine->TranslateSentence(session, input, output, alignment, CTreeNode(), session->options,
                              &session->properties, nullptr, 0, 0);
    const int32_t status = TakeStatus(*engine);
    if (status == kUnfinishedStatus) return CWStrDyn(kUnfinishedTranslation);
    if (status != 0) session->lastError = kEngineError;
    CStrDyn prefix;
    CStrDyn suffix;
    ChooseMarker(session->options, prefix, suffix);
    const CStrDyn joined = JoinOutputTokens(output, alignment, prefix, suffix);
    session->alignment = alignment;
    return foreign.PutBack(CWStrDyn(joined));
}

void CVantrelServer::BuildAlignmentRecords(int32_t h, const CStrDyn& text,
                                           MTBase::CArrayDyn<CStrDyn>* out) {
    CServerSession* session = GetSession(h);
    if (session == nullptr || out == nullptr) return;
    CAlignmentRecord alignment = NewAlignment();
    CStrTripleList input = GetTextTokens(h, text, &alignment);
    ApplyDictionaryOrder(*session);
    CEngine20* engine = session->block.GetEngine().get();
    if (engine == nullptr) return;
    alignment.SetText(text);
    CStrTripleList result;
    engine->BuildAlignmentRecords(session, input, alignment, CTreeNode(), session->options,
                                  &session->properties, result);
    out->RemoveAll();
    for (uint32_t i = 0; i < result.GetCount(); ++i) {
        out->Add(result.GetFirstAt(static_cast<int32_t>(i)));
    }
}

void CVantrelServer::SetSessionInput(int32_t h, CStrTripleList* input, CAlignmentRecord* alignment,
                                     const CTreeNode& tree) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return;
    session->inputTokens = input != nullptr ? *input : CStrTripleList();
    session->outputTokens = CStrTripleList();
    session->alignment = alignment != nullptr ? *alignment : CAlignmentRecord();
    session->tree = tree;
}

int32_t CVantrelServer::RunTranslation(int32_t h) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return 0;
    ApplyDictionaryOrder(*session);
    CEngine20* engine = session->block.GetEngine().get();
    if (engine == nullptr) return 0;
    engine->TranslateSentence(session, session->inputTokens, session->outputTokens,
                              session->alignment, session->tree, session->options,
                              &session->properties, nullptr,
                              reinterpret_cast<intptr_t>(progressCallback_),
                              reinterpret_cast<intptr_t>(progressContext_));
    if (TakeStatus(*engine) != 0) session->lastError = kEngineError;
    return session->lastError == 0 ? 1 : 0;
}

int32_t CVantrelServer::PrepareSteppedRun(int32_t h) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return 0;
    ApplyDictionaryOrder(*session);
    CEngine20* engine = session->block.GetEngine().get();
    if (engine == nullptr) return kSteppedRunFailed;
    engine->PrepareSteppedRun(session, session->inputTokens, session->outputTokens,
                              session->alignment, session->tree, session->executor,
                              session->options, nullptr);
    const CRuleExecutorHandle& executor = session->executor;
    if (executor.status != 0 || (executor.Get() != nullptr && executor->GetStatus() != 0)) {
        session->lastError = kEngineError;
        return kSteppedRunFailed;
    }
    return 0;
}

void CVantrelServer::SetBreakRuleSet(int32_t h, const CWStrDyn& name) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return;
    session->executor.GetBreakpointName() = CStrDyn(name);
    TakeExecutorStatus(*session);
}

CWStrDyn CVantrelServer::GetBreakRuleSet(int32_t h) {
    CServerSession* session = GetSession(h);
    return session != nullptr ? CWStrDyn(session->executor.GetBreakpointName()) : CWStrDyn();
}

int32_t CVantrelServer::StepRun(int32_t h, int32_t command) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return 1;
    const int32_t result = session->executor.Get() != nullptr
                               ? session->executor->Resume(StepMode(command))
                               : kRunEnded;
    TakeExecutorStatus(*session);
    return result == 0 || result == kRunPaused ? 0 : 1;
}

CWStrDyn CVantrelServer::GetStepTrace(int32_t h) {
    CServerSession* session = GetSession(h);
    return session != nullptr ? CWStrDyn(session->executor.FormatTrace()) : CWStrDyn();
}

CWStrDyn CVantrelServer::GetStepRuleSet(int32_t h) {
    CServerSession* session = GetSession(h);
    return session != nullptr ? CWStrDyn(session->executor.GetCurrentRuleset()) : CWStrDyn();
}

CTreeNode CVantrelServer::GetStepTree(int32_t h) {
    CServerSession* session = GetSession(h);
    return session != nullptr ? session->executor.GetRunRoot() : CTreeNode();
}

MTBase::CNodePath CVantrelServer::GetStepNode(int32_t h) {
    CServerSession* session = GetSession(h);
    return session != nullptr ? session->executor.DescribeCurrentNode() : MTBase::CNodePath();
}

MTBase::CNodePath CVantrelServer::GetStepOperand(int32_t h) {
    CServerSession* session = GetSession(h);
    return session != nullptr ? session->executor.DescribeOperandNode() : MTBase::CNodePath();
}

void CVantrelServer::EndSteppedRun(int32_t h) {
    CServerSession* session = GetSession(h);
    if (session != nullptr) session->executor.Release();
}

void CVantrelServer::GetSessionOutput(int32_t h, CStrTripleList* out) {
    if (out == nullptr) return;
    CServerSession* session = GetSession(h);
    *out = session != nullptr ? session->outputTokens : CStrTripleList();
}

void CVantrelServer::GetSessionAlignment(int32_t h, CAlignmentRecord* out) {
    if (out == nullptr) return;
    CServerSession* session = GetSession(h);
    *out = session != nullptr ? session->alignment : CAlignmentRecord();
}

void CVantrelServer::SetProgressCallback(void* callback, void* context) {
    progressCallback_ = callback;
    progressContext_ = context;
}

void CVantrelServer::SetSessionUserData(int32_t h, void* userData) {
    CServerSession* session = GetSession(h);
    if (session != nullptr) session->userData = userData;
}

MTBase::CArrayDyn<MTBase::CTranslationSlot> CVantrelServer::TranslateWordInContext(
    int32_t h, const CWStrDyn& text) {
    MTBase::CArrayDyn<MTBase::CTranslationSlot> slots;
    CServerSession* session = GetSession(h);
    if (session == nullptr) return slots;
    CAlignmentRecord alignment = NewAlignment();
    CStrTripleList input = GetTextTokens(h, CStrDyn(text), &alignment);
    ApplyDictionaryOrder(*session);
    CEngine20* engine = session->block.GetEngine().get();
    if (engine == nullptr) return slots;
    engine->RunMainOnTree(session, input, slots, alignment, CTreeNode());
    if (TakeStatus(*engine) != 0) session->lastError = kEngineError;
    return slots;
}
