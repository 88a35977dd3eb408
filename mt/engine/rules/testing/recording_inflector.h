// Test support: a lexicon whose inflector notes every inflection call it
// gets (and strips a reflexive marker when given one), for tests of the
// rule actions that reach the target language's inflector. Given the
// resources, it holds the language's morphology table as a real inflector
// does, so that words of the lexicon analyse as they would with one.
#pragma once

#include <memory>
#include <string>

#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"

class RecordingInflectorRep : public MTBase::CInflectorRep {
  public:
    RecordingInflectorRep(int32_t language, std::shared_ptr<std::string> calls, std::string marker,
                          MTBase::CPhysical* physical = nullptr)
        : CInflectorRep(nullptr, physical, language),
          calls_(std::move(calls)),
          marker_(std::move(marker)) {}

    void InflectNominal(const ::CTreeNode& node, const ::CTreeNode&, MTBase::CLexicon*,
                        MTBase::CLexicon*) override {
        Note("nominal", node);
    }
    void InflectVerb(const ::CTreeNode& node, const ::CTreeNode&, MTBase::CLexicon*,
                     MTBase::CLexicon*) override {
        Note("verb", node);
    }
    // Drops a trailing `marker` (" oneself").
    bool StripReflexiveMarker(MTBase::CStrDyn* headword) override {
        const std::string text(headword->GetText(), headword->GetLength());
        if (marker_.empty() || text.size() < marker_.size() ||
            text.compare(text.size() - marker_.size(), marker_.size(), marker_) != 0) {
            return false;
        }
        *headword = MTBase::CStrDyn(text.substr(0, text.size() - marker_.size()).c_str());
        return true;
    }

  private:
    void Note(const char* what, const ::CTreeNode& node) {
        *calls_ += std::string(what) + " " +
                   testing::Str(node.GetAttrValue(MTBase::CNodeAddress(), 0).ToStrDyn()) + "; ";
    }

    std::shared_ptr<std::string> calls_;
    std::string marker_;
};

// A lexicon of the language without dictionaries over a recording
// inflector.
struct RecordingLexicon {
    explicit RecordingLexicon(int32_t language = 1001, int32_t other = 1000,
                              const std::string& marker = "")
        : lexicon(nullptr, language, other, nullptr) {
        if (lexicon.GetBody() != nullptr) {
            lexicon.GetBody()->SetInflector(
                MTBase::CInflector(new RecordingInflectorRep(language, calls, marker)));
        }
    }
    std::string Calls() const { return *calls; }

    std::shared_ptr<std::string> calls = std::make_shared<std::string>();
    MTBase::CLexicon lexicon;
};
