// A client's source and sink for tests of Translate: a source of fixed
// pieces and a sink that notes what it gets and can refuse a write.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "comserver/program/callback_interfaces.h"

namespace comserver::testing {

class PieceSource : public TranslationSourceObject {
  public:
    explicit PieceSource(std::vector<std::u16string> pieces) : m_pieces(std::move(pieces)) {}
    // The next piece; E_FAIL after the last.
    HRESULT ReadText(Bstr* text) override;

  private:
    std::vector<std::u16string> m_pieces;
    size_t m_next = 0;
};

class CollectingSink : public TranslationSinkObject {
  public:
    // `refuseWrite`: the number (from 1) of the write that fails; 0 none.
    explicit CollectingSink(size_t refuseWrite = 0) : m_refuseWrite(refuseWrite) {}
    HRESULT WriteText(const Bstr& text) override;
    HRESULT Finished(int32_t ok) override;
    HRESULT GetText(Bstr* text) override;

    std::vector<std::u16string> pieces;
    std::vector<std::thread::id> threads;  // where each write ran
    std::vector<int32_t> finished;

  private:
    size_t m_refuseWrite;
    size_t m_writes = 0;
};

}  // namespace comserver::testing
