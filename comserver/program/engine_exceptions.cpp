/*
 * Supplies the message texts of engine errors and loader failures in several languages. Every text
 * comes from one table through TextsOf, which falls back to English. The language is picked at two
 * different moments: a plain error code uses the one stored in the exception, while the
 * entry-exists text and the loader texts use the one current when the text is asked for.
 */
#include "comserver/program/engine_exceptions.h"

#include <utility>

namespace comserver {

namespace {

// Texts of one language, UTF-8.
struct EngineTexts {
    MessageLanguage kind;
    const char* entryExists;
    const char* errorCode;  // one "%d"
    const char* cannotFindLibrary;
    const char* cannotCreateTranslator;
};

// English first: every language not listed takes it.
constexpr EngineTexts kEngineTexts[] = {
    {kMessageLanguageEnglish, "Entry already exists within the dictionary.", "Error = %d.",
     "Cannot find needed DLLs", "Failed to create object translator"},
    {kMessageLanguageChinese, "条目在词典里已经存在。", "错误 = %d.", "不能发现需要 DLLs",
     "未能创建目标译者"},
    {kMessageLanguageDutch, "Invoer bestaat al inhet woordenboek", "Fout = %d.",
     "Kan benodige DLL's niet vinden", "Niet gelukt om het object vertaler te maken"},
    {kMessageLanguageFrench, "Cette entrée existe déjà dans le dictionnaire.",
     "Erreur en cours de traduction, erreur = %d.", "DLL nécessaires introuvables",
     "Echec de création de l'objet traducteur"},
    {kMessageLanguageGerman, "Eintrag bereits im Wörterbuch vorhanden.",
     "Fehler während der Übersetzung, Fehler = %d.", "Benötigte DLLs wurden nicht gefunden",
     "Objekt Übersetzer konnte nicht erstellt werden"},
    {kMessageLanguageItalian, "Voce già esistente nel dizionario.",
     "Errore durante la traduzione, errore = %d.", "Impossibile trovare le DLL necessarie",
     "Impossibile creare il traduttore"},
    {kMessageLanguagePortuguese, "A entrada já existe no dicionário.", "Erro = %d.",
     "Não foi possível encontrar as DLLs necessárias", "Falha na criação de objeto tradutor"},
    {kMessageLanguageSpanish, "La entrada ya existe en el diccionario.",
     "Error durante la traducción, error = %d.", "No se encuentran los archivos DLL necesarios",
     "Error al crear el objeto traductor"},
};

// Returns a reference into the constant table, so the result stays valid for the whole run. The
// search is linear and never fails.
const EngineTexts& TextsOf(MessageLanguage kind) {
    for (const EngineTexts& texts : kEngineTexts) {
        if (texts.kind == kind) return texts;
    }
    // Depends on English staying the first row; reordering the table would change the fallback
    // language.
    return kEngineTexts[0];
}

constexpr int32_t kEntryExistsCode = 128;

}  // namespace

MTErrorException::MTErrorException(int32_t code, std::string operation, MessageLanguage language)
    : TessaroException(true),
      m_code(code),
      m_language(language),
      m_operation(std::move(operation)) {
    OnRaise();
}

// Captures the message language at the moment of failure, so a later change of language does not
// alter the text of an ordinary error code.
void MTErrorException::ThrowIfError(int32_t code, const std::string& operation) {
    if (code != 0) throw MTErrorException(code, operation, GetMessageLanguage());
}

std::string MTErrorException::GetMessage() const {
    // Tested before the general text, and deliberately reads the current language instead of
    // m_language.
    if (m_code == kEntryExistsCode) return TextsOf(GetMessageLanguage()).entryExists;
    const std::string format = TextsOf(m_language).errorCode;
    // The number is spliced in by hand, so each errorCode text must contain "%d". For "Error =
    // %d." and 121 the position is 8: "Error = ", then "121", then the rest from position 10, ".".
    const size_t at = format.find("%d");
    return format.substr(0, at) + std::to_string(m_code) + format.substr(at + 2);
}

// Passing false to the base is what makes ShouldReport() return false for this signal.
SilentException::SilentException() : TessaroException(false) {
    OnRaise();
}

TranslationTimeoutException::TranslationTimeoutException() : TessaroException(true) {
    OnRaise();
}

std::string LoaderFailureText(LoaderFailure failure) {
    const EngineTexts& texts = TextsOf(GetMessageLanguage());
    return failure == LoaderFailure::kCannotFindLibrary ? texts.cannotFindLibrary
                                                        : texts.cannotCreateTranslator;
}

}  // namespace comserver
