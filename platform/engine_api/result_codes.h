// Result codes of the engine's interfaces (translator.h). 0 is success;
// every other code is a failure unless its line says otherwise. Each
// operation leaves its code as the calling thread's last result.
#pragma once

namespace MTApi2 {

enum ResultCode : int {
    kResultOk = 0,
    kResultReservedAnswer = 1,        // Reserved55, Reserved56
    kResultNoBody = 4,                // facade without body, C side; Release, ImportTextDictionary
    kResultModelBufferTooSmall = 14,  // a confidence-model list or text does not fit
    kResultNullArray = 18,            // NULL out array in GetLanguages and the option lists
    kResultNotSupported = 101,        // IsOperationSupported
    kResultException = 102,           // an exception, a server error, a failed segmentation
    kResultDictionaryRefused = 104,   // AttachUserDictionary: the server refused it
    kResultListNotStored = 105,       // CreateTranslation: a list was not stored
    kResultDeleteRefused = 106,       // DeleteTranslation: not stored or not deleted
    kResultDictionaryAnswer37 = 107,  // AttachUserDictionary: the server answered 37
    kResultEmptyText = 108,
    kResultBufferTooSmall = 109,  // the length or count then holds the capacity needed
    kResultBadInterfaceLanguage = 112,
    kResultNoSuchPair = 113,  // also GetOptionValueName: interface language refused
    kResultInvalidOption = 114,
    kResultNullArgument = 116,  // also a negative count and a refused argument
    kResultMissingField = 118,  // an entry lacks a required field; no active pair for some queries
    kResultNoBodyUvavezeravo = 120,  // facade without body, string side
    kResultNoActivePair = 121,
    kResultReplaceRefused = 122,  // ReplaceTranslations: a list was not stored
    kResultNothingFound = 123,
    kResultNegativeChoices = 124,  // GetAvailableMorphologies
    kResultNotImplemented = 127,   // reserved slots
    kResultEntryExists = 128,      // CreateTranslation
    kResultImportFirst = 300,      // ImportTextDictionary: 300 to 312, the import job's results
    kResultImportLast = 312,
    kResultNoModelSelected = 350,  // confidence models
};

}  // namespace MTApi2
