/*
 * Feeds prepared pieces to a translation, one per call with a failure as the end mark, and records
 * the writes and finish calls that come back.
 */
#include "comserver/program/testing/test_callbacks.h"

namespace comserver::testing {

using platform::E_FAIL;
using platform::E_NOTIMPL;
using platform::S_OK;

HRESULT PieceSource::ReadText(Bstr* text) {
    if (m_next == m_pieces.size()) return E_FAIL;
    *text = Bstr(m_pieces[m_next++]);
    return S_OK;
}

HRESULT CollectingSink::WriteText(const Bstr& text) {
    // Refused writes count too, so just the one numbered write fails and later ones are kept.
    if (++m_writes == m_refuseWrite) return E_FAIL;
    pieces.push_back(text.ToWide());
    threads.push_back(std::this_thread::get_id());
    return S_OK;
}

HRESULT CollectingSink::Finished(int32_t ok) {
    finished.push_back(ok);
    return S_OK;
}

HRESULT CollectingSink::GetText(Bstr*) {
    return E_NOTIMPL;
}

}  // namespace comserver::testing
