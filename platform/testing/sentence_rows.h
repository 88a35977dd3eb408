// Sentences of the six languages that every sentence scanner of the system
// (the engine's, the surface parser and the program's) cuts alike: web and
// mail addresses, file names and version numbers end no sentence; page
// breaks and the blanks of every script separate sentences; a word that
// doubles as an abbreviation ends its sentence unless a number follows; a
// number before a full stop and a capitalised word ends its sentence
// (German writes ordinals so instead).
//
// Every character is in Windows-1252 as the engine hands text over, except
// the em space of the blank rows.
#pragma once

#include <string>
#include <vector>

namespace platform::testing {

struct SentenceRow {
    const char16_t* tarnCode;               // the engine's sentence scanner
    const char16_t* surfaceCode;            // the surface parser
    const char16_t* programCode;            // the program's sentence scanner
    std::vector<std::u16string> sentences;  // the text is their concatenation
};

inline bool IsRowBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00A0' || c == u'\u2003';
}

// The text of a row: its sentences joined by one blank where the first
// does not end in one.
inline std::u16string RowText(const SentenceRow& row) {
    std::u16string text;
    for (const std::u16string& sentence : row.sentences) {
        if (!text.empty() && !IsRowBlank(text.back())) text += u' ';
        text += sentence;
    }
    return text;
}

// A sentence as the rows expect it: trimmed of blanks.
inline std::u16string Trimmed(std::u16string text) {
    while (!text.empty() && IsRowBlank(text.back())) text.pop_back();
    size_t first = 0;
    while (first < text.size() && IsRowBlank(text[first])) ++first;
    return text.substr(first);
}

// The expected sentences of a row, trimmed.
inline std::vector<std::u16string> RowSentences(const SentenceRow& row) {
    std::vector<std::u16string> sentences;
    for (const std::u16string& sentence : row.sentences) sentences.push_back(Trimmed(sentence));
    return sentences;
}

inline const std::vector<SentenceRow>& SentenceRows() {
    static const std::vector<SentenceRow> rows = {
        // Addresses, file names, version numbers and decimals.
        {u"eng",
         u"eng",
         u"en",
         {u"Visit www.example.com/docs?page=2 today.",
          u"Write to info@example.org about report.pdf and v2.3.1 now.",
          u"The fee is 3.50 dollars.", u"Our site is https://example.com/help.", u"It is new."}},
        {u"deu",
         u"ger",
         u"de",
         {u"Besuchen Sie https://www.example.de/hilfe?seite=2 heute.",
          u"Schreiben Sie an info@example.de wegen bericht.pdf und v2.3.1 jetzt.",
          u"Unsere Seite ist www.example.de.", u"Sie ist neu."}},
        {u"esp",
         u"spa",
         u"es",
         {u"Visite www.example.es/ayuda?p=2 hoy.",
          u"Escriba a info@example.es sobre informe.pdf y v2.3.1 ahora.",
          u"Nuestra p\u00E1gina es example.es.", u"Es nueva."}},
        {u"fra",
         u"fre",
         u"fr",
         {u"Visitez https://example.fr/aide?page=2 demain.",
          u"\u00C9crivez \u00E0 info@example.fr pour rapport.pdf et v2.3.1 maintenant.",
          u"Notre site est www.example.fr.", u"Il est nouveau."}},
        {u"ita",
         u"ita",
         u"it",
         {u"Visitate www.example.it/aiuto?p=2 oggi.",
          u"Scrivete a info@example.it per rapporto.pdf e v2.3.1 adesso.",
          u"Il nostro sito \u00E8 example.it.", u"\u00C8 nuovo."}},
        {u"por",
         u"por",
         u"pt",
         {u"Visite https://example.pt/ajuda?p=2 hoje.",
          u"Escreva para info@example.pt sobre relatorio.pdf e v2.3.1 agora.",
          u"O nosso site \u00E9 www.example.pt.", u"\u00C9 novo."}},

        // Page breaks and blanks of every script.
        {u"eng",
         u"eng",
         u"en",
         {u"The first page ends here\f", u"The second page begins here.", u"It rained.\u2003",
          u"Then it snowed.\u00A0", u"Then it\vcleared up."}},
        {u"deu",
         u"ger",
         u"de",
         {u"Die erste Seite endet hier\f", u"Die zweite Seite beginnt hier.", u"Es regnete.\u2003",
          u"Dann schneite es.\u00A0", u"Dann wurde es\vklar."}},
        {u"esp",
         u"spa",
         u"es",
         {u"La primera p\u00E1gina termina aqu\u00ED\f",
          u"La segunda p\u00E1gina empieza aqu\u00ED.", u"Llovi\u00F3.\u2003",
          u"Luego nev\u00F3.\u00A0", u"Luego se\vdespej\u00F3."}},
        {u"fra",
         u"fre",
         u"fr",
         {u"La premi\u00E8re page finit ici\f", u"La deuxi\u00E8me page commence ici.",
          u"Il a plu.\u2003", u"Puis il a neig\u00E9.\u00A0",
          u"Puis le ciel\vs'est d\u00E9gag\u00E9."}},
        {u"ita",
         u"ita",
         u"it",
         {u"La prima pagina finisce qui\f", u"La seconda pagina comincia qui.",
          u"Ha piovuto.\u2003", u"Poi ha nevicato.\u00A0", u"Poi il cielo\vsi \u00E8 schiarito."}},
        {u"por",
         u"por",
         u"pt",
         {u"A primeira p\u00E1gina termina aqui\f", u"A segunda p\u00E1gina come\u00E7a aqui.",
          u"Choveu.\u2003", u"Depois nevou.\u00A0", u"Depois o c\u00E9u\vabriu."}},

        // A word that is also an abbreviation before a number.
        {u"eng",
         u"eng",
         u"en",
         {u"Was it open?", u"No.", u"It was closed.", u"See No. 5 in the list."}},
        {u"deu",
         u"ger",
         u"de",
         {u"War es offen?", u"Nein.", u"Es war zu.", u"Siehe Nr. 5 der Liste."}},
        {u"esp",
         u"spa",
         u"es",
         {u"\u00BFEstaba abierto?", u"No.", u"Estaba cerrado.",
          u"Vea el n\u00FAm. 5 de la lista."}},
        {u"fra",
         u"fre",
         u"fr",
         {u"\u00C9tait-il ouvert ?", u"Non.", u"Il \u00E9tait ferm\u00E9.",
          u"Voir la p. 5 de la liste."}},
        {u"ita",
         u"ita",
         u"it",
         {u"Era aperto?", u"No.", u"Era chiuso.", u"Vedi il n. 5 della lista."}},
        {u"por",
         u"por",
         u"pt",
         {u"Estava aberto?", u"N\u00E3o.", u"Estava fechado.", u"Veja a p. 5 da lista."}},

        // A number at the end of a sentence.
        {u"eng", u"eng", u"en", {u"It opened in 2019.", u"The mayor came later."}},
        {u"deu",
         u"ger",
         u"de",
         {u"Am 3. Oktober kam er an.", u"Der B\u00FCrgermeister kam sp\u00E4ter."}},
        {u"esp", u"spa", u"es", {u"Abri\u00F3 en 2019.", u"El alcalde lleg\u00F3 despu\u00E9s."}},
        {u"fra", u"fre", u"fr", {u"Il a ouvert en 2019.", u"Le maire est venu plus tard."}},
        {u"ita", u"ita", u"it", {u"Ha aperto nel 2019.", u"Il sindaco \u00E8 venuto dopo."}},
        {u"por", u"por", u"pt", {u"Abriu em 2019.", u"O prefeito chegou depois."}},
    };
    return rows;
}

}  // namespace platform::testing
