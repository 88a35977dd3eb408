/*
 * Keeps the session records of the translation server and answers its simplest operations.
 * Sessions live in one growable array, and a handle is an index into it, so records are never
 * moved to another index or removed, only marked free and reused. Opening and cloning first look
 * for a free record and grow the array only when there is none. The other session operations go
 * through GetSession, which turns a bad handle into null.
 */
#include "mt/engine/server/vantrel_server.h"

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/server/resources/physical_rule.h"
#include "mt/engine/server/startup/vantrel_info.h"

#include <new>
#include <string>

using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

std::u16string ToU16(const CWStrDyn& text) {
    // An empty text is answered without calling GetText, so nothing depends on the pointer it
    // would give.
    return text.GetLength() == 0 ? std::u16string()
                                 : std::u16string(text.GetText(), text.GetLength());
}

CWStrDyn ToWStrDyn(const std::u16string& text) {
    CWStrDyn out;
    for (const char16_t unit : text) out.AppendChar(unit);
    return out;
}

}  // namespace

CVantrelServer* CreateVantrelServer() {
    return new (std::nothrow) CVantrelServer;
}

CVantrelServer::CVantrelServer() = default;

CVantrelServer::~CVantrelServer() {
    ForgetVantrelInfoServer(this);
    delete[] sessions_;
}

// Does not look at inUse, so a released handle still resolves until its record is reused. The
// pointer is good only until ReserveSessions next replaces the array.
CServerSession* CVantrelServer::GetSession(int32_t h) {
    if (sessions_ == nullptr || h < 0 || h >= sessionCount_) return nullptr;
    return &sessions_[h];
}

int32_t CVantrelServer::FindFreeRecord() const {
    for (int32_t i = 0; i < sessionCount_; ++i) {
        if (sessions_[i].inUse == 0) return i;
    }
    return -1;
}

bool CVantrelServer::ReserveSessions(int32_t count) {
    if (sessions_ != nullptr && sessionCapacity_ >= count) return true;
    // The five spare records save a reallocation per session: the first open asks for 1 and gets
    // 6, and the seventh asks for 7 and gets 12.
    const int32_t capacity = count + 5;
    // A replacement allocator must use new[], since the array is later freed with delete[].
    CServerSession* records =
        allocator_ != nullptr ? allocator_(capacity) : new (std::nothrow) CServerSession[capacity];
    // Checked before the old array is touched, so a failure leaves all sessions as they were.
    if (records == nullptr) return false;
    for (int32_t i = 0; i < sessionCount_; ++i) records[i].Assign(sessions_[i]);
    delete[] sessions_;
    sessions_ = records;
    sessionCapacity_ = capacity;
    return true;
}

void CVantrelServer::BindToDefaultBlock(CServerSession& session) const {
    session.block = defaultBlock_;
    session.options = CSessionOptions(defaultBlock_.GetOptionSet(), DefaultOptionLanguage);
}

void CVantrelServer::Shutdown() {}

int32_t CVantrelServer::OpenSession() {
    int32_t h = FindFreeRecord();
    if (h < 0) {
        if (!ReserveSessions(sessionCount_ + 1)) return -1;
        // The count grows only once room is certain; the new handle is the old count.
        h = sessionCount_++;
    } else {
        sessions_[h].Assign(CServerSession());
    }
    // defaultBlock_ is refreshed on each open, before binding, so a new session starts on the
    // first direction in the list at that moment.
    if (pairs_.GetSize() > 0) {
        defaultBlock_ = pairs_.GetAt(0).block;
    } else {
        defaultBlock_.Init();
    }
    BindToDefaultBlock(sessions_[h]);
    return h;
}

int32_t CVantrelServer::CloneSession(int32_t h) {
    if (GetSession(h) == nullptr) return -1;
    int32_t clone = FindFreeRecord();
    if (clone < 0) {
        if (!ReserveSessions(sessionCount_ + 1)) return -1;
        clone = sessionCount_++;
    }
    // Indexes the array afresh, because ReserveSessions may have freed the one GetSession looked
    // into.
    sessions_[clone].Assign(sessions_[h]);
    // The copy is a live session even when h was released.
    sessions_[clone].inUse = 1;
    return clone;
}

void CVantrelServer::ReleaseSession(int32_t h) {
    // Only marks the record; a later open or clone may hand out the same handle number again.
    if (CServerSession* session = GetSession(h)) session->inUse = 0;
}

int32_t CVantrelServer::GetLastError(int32_t h) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return -1;
    const int32_t error = session->lastError;
    session->lastError = 0;
    return error;
}

CWStrDyn CVantrelServer::GetSessionProperty(int32_t h, const CWStrDyn& name) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return {};
    // Indexing the map adds an empty entry for a name not set before, so this read can change the
    // session.
    return ToWStrDyn(session->properties[ToU16(name)]);
}

void CVantrelServer::SetSessionProperty(int32_t h, const CWStrDyn& name, const CWStrDyn& value) {
    if (CServerSession* session = GetSession(h)) session->properties[ToU16(name)] = ToU16(value);
}

int32_t CVantrelServer::SetSessionTextPair(int32_t h, const CWStrDyn& first,
                                           const CWStrDyn& second) {
    CServerSession* session = GetSession(h);
    if (session == nullptr) return 0;
    // One empty text clears both, so the pair is never half set; the answer is still 1.
    if (first.GetLength() == 0 || second.GetLength() == 0) {
        session->textA = CStrDyn("");
        session->textB = CStrDyn("");
    } else {
        session->textA = CStrDyn(first);
        session->textB = CStrDyn(second);
    }
    return 1;
}

int32_t CVantrelServer::GetSessionReservedA(int32_t h) {
    const CServerSession* session = GetSession(h);
    return session == nullptr ? -1 : session->reservedA;
}

int32_t CVantrelServer::GetSessionReservedB(int32_t h) {
    const CServerSession* session = GetSession(h);
    return session == nullptr ? -1 : session->reservedB;
}

// From here down the answers are constants: the handle is not checked and no session is touched.
int32_t CVantrelServer::QueryStringValue(const CWStrDyn&) {
    return 0;
}
int32_t CVantrelServer::Reserved31(int32_t, const CWStrDyn&, const CWStrDyn&) {
    return -1;
}
int32_t CVantrelServer::Reserved32(int32_t) {
    return -1;
}
int32_t CVantrelServer::Reserved33(int32_t) {
    return -1;
}
int32_t CVantrelServer::Reserved36(int32_t, const CWStrDyn&) {
    return 0;
}
int32_t CVantrelServer::Reserved37() {
    return 1;
}
int32_t CVantrelServer::CheckSessionString(int32_t, const CWStrDyn&) {
    return 0;
}
