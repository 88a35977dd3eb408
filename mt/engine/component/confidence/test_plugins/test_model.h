// The model of the test plug-ins. What it answers, so tests can tell each
// operation reached it with its arguments:
//   QueryA 7, QueryB 8; ListA {"x", "yz"}; ListB {text, text};
//   CallC value; Convert: the text, or for "version" the hosting engine's
//   version read through the parameter; CallD throws; CallE value1 + value2;
//   CallF value when text1 == text2, else -1.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine_api/confidence_score_model.h"
#include "platform/engine_api/translator.h"

namespace vantrel_test {

class TestModel : public Vantrel::CConfidenceScoreModel {
  public:
    explicit TestModel(std::u16string name) : m_name(std::move(name)) {}

    void GetName(std::u16string& name) override { name = m_name; }
    int QueryA() override { return 7; }
    int QueryB() override { return 8; }
    int ListA(std::vector<std::u16string>& items) override {
        items = {u"x", u"yz"};
        return 0;
    }
    int ListB(const std::u16string& text, std::vector<std::u16string>& items) override {
        items = {text, text};
        return 0;
    }
    int CallC(const std::u16string&, int32_t value) override { return value; }
    int Convert(const std::u16string& text, std::u16string& out) override {
        if (text == u"version" && m_engine != 0) {
            out = reinterpret_cast<MTApi3::ZUvavezeravo3*>(m_engine)->GetEngineVersion3();
        } else {
            out = text;
        }
        return 0;
    }
    int CallD(const std::u16string&, const std::u16string&) override {
        throw std::runtime_error("model failure");
    }
    int CallE(int32_t value1, int32_t value2) override { return value1 + value2; }
    int CallF(const std::u16string& text1, const std::u16string& text2, int32_t value) override {
        return text1 == text2 ? value : -1;
    }
    void SetParameter(std::uintptr_t parameter) override { m_engine = parameter; }

  private:
    std::u16string m_name;
    std::uintptr_t m_engine = 0;
};

}  // namespace vantrel_test
