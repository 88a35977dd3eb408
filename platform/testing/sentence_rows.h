// Sentences of the six languages that every sentence scanner of the system
// (the engine's, the surface parser and the program's) cuts alike: web and
// mail addresses, file names and version numbers end no sentence; page
// breaks and the blanks of every script separate sentences; a word that
// doubles as an abbreviation ends its sentence unless a number follows; a
// number before a full stop and a capitalised word ends its sentence
// (German writes ordinals so instead).
//
// Every character is in Windows-1252 as the engine hands text over, except
// the blanks of the blank rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

struct SentenceRow {
    const char16_t* tarnCode;               // the engine's sentence scanner
    const char16_t* surfaceCode;            // the surface parser
    const char16_t* programCode;            // the program's sentence scanner
    std::vector<std::u16string> sentences;  // the text is their concatenation
};

// Every blank a text may hold: TAB to CR, the space separators of Unicode
// and the line and paragraph separators.
inline constexpr char16_t kRowBlanks[] =
    u" \t\n\v\f\r\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009"
    u"\u200A\u2028\u2029\u202F\u205F\u3000";

inline bool IsRowBlank(char16_t c) {
    return std::u16string_view(kRowBlanks).find(c) != std::u16string_view::npos;
}

// A row of short sentences, each ending in the next blank of kRowBlanks
// after its full stop (but the last), the sentences taken in turn.
inline SentenceRow BlankRow(const char16_t* tarnCode, const char16_t* surfaceCode,
                            const char16_t* programCode,
                            const std::vector<std::u16string>& shortSentences) {
    const std::u16string_view blanks(kRowBlanks);
    SentenceRow row{tarnCode, surfaceCode, programCode, {}};
    for (size_t i = 0; i < blanks.size(); ++i)
        row.sentences.push_back(shortSentences[i % shortSentences.size()] + blanks[i]);
    row.sentences.push_back(shortSentences[0]);
    return row;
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

        // Addresses with a user, a port, a query and a fragment; mail
        // addresses with plus signs, dots and hyphens; file names with two
        // extensions, versions with a suffix, IP addresses and decimals; an
        // address, a mail address, a file name or a version that ends its
        // sentence keeps the full stop outside.
        {u"eng",
         u"eng",
         u"en",
         {u"Log in at https://ann@example.com:8443/app?id=7&x=1#top first.",
          u"Mail ann.lee+news@mail-box.co.uk about archive.tar.gz and 1.2.3-rc1 on 192.168.0.1 "
          u"now.",
          u"The guide (https://example.com/a) helps.", u"The rate fell to 2.75 percent.",
          u"See www.a.org.", u"Write to bob@site.net.", u"Then open notes.txt.",
          u"Update to v2.3.1.", u"It is done."}},
        {u"deu",
         u"ger",
         u"de",
         {u"Melden Sie sich unter https://ann@example.de:8443/app?id=7&x=1#oben an.",
          u"Schreiben Sie an max.muster+info@post-fach.de wegen archiv.tar.gz und 1.2.3-rc1 auf "
          u"192.168.0.1 heute.",
          u"Die Anleitung (https://example.de/a) hilft.", u"Der Satz fiel auf 2,75 Prozent.",
          u"Siehe www.a.de.", u"Schreiben Sie an bob@seite.de.",
          u"Dann \u00F6ffnen Sie notizen.txt.", u"Aktualisieren Sie auf v2.3.1.",
          u"Es ist fertig."}},
        {u"esp",
         u"spa",
         u"es",
         {u"Entre en https://ana@example.es:8443/app?id=7&x=1#arriba primero.",
          u"Escriba a ana.lopez+avisos@correo-web.es por archivo.tar.gz y 1.2.3-rc1 en 192.168.0.1 "
          u"hoy.",
          u"La gu\u00EDa (https://example.es/a) ayuda.", u"La tasa baj\u00F3 al 2,75 por ciento.",
          u"Vea www.a.es.", u"Escriba a bob@sitio.es.", u"Luego abra notas.txt.",
          u"Actualice a v2.3.1.", u"Est\u00E1 hecho."}},
        {u"fra",
         u"fre",
         u"fr",
         {u"Connectez-vous sur https://ann@example.fr:8443/app?id=7&x=1#haut d'abord.",
          u"\u00C9crivez \u00E0 marie.dupont+infos@boite-mail.fr pour archive.tar.gz et 1.2.3-rc1 "
          u"sur 192.168.0.1 aujourd'hui.",
          u"Le guide (https://example.fr/a) aide.",
          u"Le taux est tomb\u00E9 \u00E0 2,75 pour cent.", u"Voir www.a.fr.",
          u"\u00C9crivez \u00E0 bob@site.fr.", u"Puis ouvrez notes.txt.", u"Passez \u00E0 v2.3.1.",
          u"C'est fait."}},
        {u"ita",
         u"ita",
         u"it",
         {u"Entrate su https://ann@example.it:8443/app?id=7&x=1#su prima.",
          u"Scrivete a mario.rossi+avvisi@posta-web.it per archivio.tar.gz e 1.2.3-rc1 su "
          u"192.168.0.1 oggi.",
          u"La guida (https://example.it/a) aiuta.", u"Il tasso \u00E8 sceso al 2,75 per cento.",
          u"Vedete www.a.it.", u"Scrivete a bob@sito.it.", u"Poi aprite note.txt.",
          u"Aggiornate a v2.3.1.", u"\u00C8 fatto."}},
        {u"por",
         u"por",
         u"pt",
         {u"Entre em https://ana@example.pt:8443/app?id=7&x=1#topo primeiro.",
          u"Escreva para joao.silva+avisos@correio-web.pt sobre arquivo.tar.gz e 1.2.3-rc1 em "
          u"192.168.0.1 hoje.",
          u"O guia (https://example.pt/a) ajuda.", u"A taxa caiu para 2,75 por cento.",
          u"Veja www.a.pt.", u"Escreva para bob@sitio.pt.", u"Depois abra notas.txt.",
          u"Atualize para v2.3.1.", u"Est\u00E1 feito."}},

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

        BlankRow(u"eng", u"eng", u"en", {u"It rained.", u"Then it snowed.", u"We stayed in."}),
        BlankRow(u"deu", u"ger", u"de",
                 {u"Es regnete.", u"Dann schneite es.", u"Wir blieben drin."}),
        BlankRow(u"esp", u"spa", u"es", {u"Llovi\u00F3.", u"Luego nev\u00F3.", u"Nos quedamos."}),
        BlankRow(u"fra", u"fre", u"fr",
                 {u"Il a plu.", u"Puis il a neig\u00E9.", u"Nous sommes rest\u00E9s."}),
        BlankRow(u"ita", u"ita", u"it", {u"Ha piovuto.", u"Poi ha nevicato.", u"Siamo rimasti."}),
        BlankRow(u"por", u"por", u"pt", {u"Choveu.", u"Depois nevou.", u"Ficamos em casa."}),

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

        {u"eng",
         u"eng",
         u"en",
         {u"Did he stay?", u"He said no.", u"Then he took road No. 9 home.", u"She said \"No.\"",
          u"Then she left.", u"He ate a fig.", u"Then he slept."}},
        {u"deu",
         u"ger",
         u"de",
         {u"Wohnen Sie hier?", u"Nein.", u"Ich wohne in Nr. 12 am Markt.", u"Er sagte \"Nein.\"",
          u"Dann ging er."}},
        {u"esp",
         u"spa",
         u"es",
         {u"\u00BFViene?", u"No.", u"Vivo en el n.\u00BA 12 de la calle.", u"Dijo \"No.\"",
          u"Luego se fue.", u"Es el n\u00FAm. 3 de la serie."}},
        {u"fra",
         u"fre",
         u"fr",
         {u"Vient-il ?", u"Non.", u"Il habite au n\u00B0 12 de la rue.", u"Il a dit \"Non.\"",
          u"Puis il est parti."}},
        {u"ita",
         u"ita",
         u"it",
         {u"Viene?", u"No.", u"Abito al n. 12 della via.", u"Ha detto \"No.\"",
          u"Poi \u00E8 partito."}},
        {u"por",
         u"por",
         u"pt",
         {u"Vem?", u"N\u00E3o.", u"Moro no n.\u00BA 12 da rua.", u"Disse \"N\u00E3o.\"",
          u"Depois saiu."}},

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
        {u"eng",
         u"eng",
         u"en",
         {u"The score was 3.", u"Lee was born in 1999.", u"They were 10.", u"Prices rose in 2020.",
          u"Hale arrived."}},
        {u"deu",
         u"ger",
         u"de",
         {u"Er kam am 1. Mai.", u"Das 3. Kapitel ist kurz.", u"Sie las es im 19. Jahrhundert."}},
        {u"esp",
         u"spa",
         u"es",
         {u"El marcador fue 3.", u"Ruiz naci\u00F3 en 1999.", u"Eran 10.",
          u"Los precios subieron en 2020.", u"El alcalde lleg\u00F3."}},
        {u"fra",
         u"fre",
         u"fr",
         {u"Le score \u00E9tait de 3.", u"Roux est n\u00E9 en 1999.", u"Ils \u00E9taient 10.",
          u"Les prix ont mont\u00E9 en 2020.", u"Le maire est arriv\u00E9."}},
        {u"ita",
         u"ita",
         u"it",
         {u"Il punteggio era 3.", u"Rossi \u00E8 nato nel 1999.", u"Erano in 10.",
          u"I prezzi sono saliti nel 2020.", u"Il sindaco \u00E8 arrivato."}},
        {u"por",
         u"por",
         u"pt",
         {u"O placar foi 3.", u"Silva nasceu em 1999.", u"Eram 10.",
          u"Os pre\u00E7os subiram em 2020.", u"O prefeito chegou."}},

    };
    return rows;
}

}  // namespace platform::testing
