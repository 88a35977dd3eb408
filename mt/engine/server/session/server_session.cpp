/*
 * Copies one session record into another field by field, except for the properties.
 */
#include "mt/engine/server/session/server_session.h"

void CServerSession::Assign(const CServerSession& other) {
    // Without this return, assigning a record to itself would reach properties.clear() and lose
    // its own properties.
    if (this == &other) return;
    block = other.block;
    lastError = other.lastError;
    uiLanguage = other.uiLanguage;
    inUse = other.inUse;
    inputTokens = other.inputTokens;
    outputTokens = other.outputTokens;
    alignment = other.alignment;
    tree = other.tree;
    executor = other.executor;
    dictionaryOrder = other.dictionaryOrder;
    options = other.options;
    properties.clear();
    textA = other.textA;
    textB = other.textB;
    reservedA = other.reservedA;
    reservedB = other.reservedB;
    userData = other.userData;
}
