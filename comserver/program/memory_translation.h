// The in-memory source and sink with which TranslateText runs the
// Translate path over a text held in memory. Each is used by one call
// thread at a time and takes no lock of its own; the sink's completion
// event is what the waiting caller shares with that thread.
#pragma once

#include <string>
#include <vector>

#include "comserver/common/threads/wait_event.h"
#include "comserver/program/callback_interfaces.h"

namespace comserver {

class MemoryTranslationSource : public TranslationSourceObject {
  public:
    // A non-empty text becomes the next piece; an empty one closes the
    // source.
    void AddText(const std::u16string& text);

    // The next piece; past the last one an empty text while open, E_FAIL
    // (nothing written) once closed. E_FAIL for a null pointer.
    HRESULT ReadText(Bstr* text) override;

  private:
    std::vector<std::u16string> m_pieces;
    size_t m_next = 0;
    bool m_closed = false;
};

class MemoryTranslationSink : public TranslationSinkObject {
  public:
    // `done` (not owned, may be null) is set by Finished and by a failed
    // WriteText.
    explicit MemoryTranslationSink(WaitableEvent* done) : m_done(done) {}

    // Appends the text.
    HRESULT WriteText(const Bstr& text) override;
    // Sets the event; E_INVALIDARG without one. The flag is not looked at.
    HRESULT Finished(int32_t ok) override;
    // Hands out the collected text and empties it.
    HRESULT GetText(Bstr* text) override;

  private:
    WaitableEvent* m_done;
    std::u16string m_text;
};

}  // namespace comserver
