/*
 * Queues text pieces for a reader and gathers written results in one string; exceptions while
 * reading or appending are caught and turned into E_FAIL.
 */
#include "comserver/program/memory_translation.h"

namespace comserver {

using platform::E_FAIL;
using platform::E_INVALIDARG;
using platform::S_OK;

void MemoryTranslationSource::AddText(const std::u16string& text) {
    if (text.empty()) {
        m_closed = true;
    } else {
        m_pieces.push_back(text);
    }
}

HRESULT MemoryTranslationSource::ReadText(Bstr* text) {
    if (!text) return E_FAIL;
    try {
        if (m_next < m_pieces.size()) {
            *text = Bstr(m_pieces[m_next++]);
            return S_OK;
        }
        // Tested after the pieces, so a closed source still hands out all it holds first.
        if (m_closed) return E_FAIL;
        *text = Bstr(u"");
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT MemoryTranslationSink::WriteText(const Bstr& text) {
    try {
        m_text += text.ToWide();
        return S_OK;
    } catch (...) {
        // Wakes the waiting caller, which might otherwise wait for a Finished that does not come.
        if (m_done) m_done->Set();
        return E_FAIL;
    }
}

HRESULT MemoryTranslationSink::Finished(int32_t) {
    if (!m_done) return E_INVALIDARG;
    m_done->Set();
    return S_OK;
}

HRESULT MemoryTranslationSink::GetText(Bstr* text) {
    if (!text) return E_FAIL;
    *text = Bstr(std::exchange(m_text, std::u16string()));
    return S_OK;
}

}  // namespace comserver
