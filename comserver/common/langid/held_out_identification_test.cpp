// Identification of held-out texts: written for these tests, apart from the
// profiles' corpora, and never used to build a profile. Each test prints one
// line per language with what it found.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "comserver/common/langid/language_identifier.h"
#include "comserver/common/langid/ngram_profile.h"

namespace comserver {
namespace {

// One language's sample. The Chinese test identifies each text separately; the Latin test also
// joins a sample's texts into one long text.
struct HeldOut {
    // Must be spelled exactly as the identifier reports it, underscore included ("zh_s"), since
    // the tests compare the two for equality.
    const char* code;
    // Each entry is identified as one text. Long entries are split into adjacent literals, which
    // the language joins, so only a comma ends an entry: leaving one out would merge two texts and
    // lower the total without an error.
    std::vector<std::u16string> texts;
};

// Two sentences each, in both Chinese scripts: everyday prose and the
// messages of a program.
const HeldOut kChinese[] = {
    {"zh_s",
     {u"这家医院的新门诊楼下个月开放，挂号和缴费都可以在手机上完成。医生说，这样病人排队的时间至少"
      u"能减少一半。",
      u"今年夏天雨水特别多，村里的稻田有一半被淹了。乡政府已经派人送来了种子和化肥，帮助农民补种。",
      u"图书馆从下周起延长开放时间，晚上十点才关门。很多准备考试的学生听到这个消息都很高兴。",
      u"我们公司刚刚换了新的财务软件，报销流程比以前简单多了。不过大家还需要一段时间来适应。",
      u"博物馆里展出了一批出土的青铜器，吸引了不少游客前来参观。讲解员详细介绍了这些文物的历史。",
      u"他每天坐地铁上班，路上要换两次车，单程将近一个小时。为了节省时间，他打算明年搬到离公司近一"
      u"点的地方。",
      u"这个城市的空气质量这几年明显改善了，蓝天的日子越来越多。环保部门表示，还会继续关闭一些污染"
      u"严重的工厂。",
      u"老师让学生们写一篇关于家乡的作文，要求不少于八百字。小明写了他奶奶种的那棵枣树，得了全班最"
      u"高分。",
      u"他的女儿今年考上了大学，全家人都非常高兴。为了庆祝，他们晚上去吃了一顿大餐。",
      u"这本小说的作者出生在一个小山村，十六岁才第一次看到大海。后来他把那一天的心情写进了书的第一"
      u"章。",
      u"春天来了，公园里的花都开了，到处都是出来散步的人。小朋友在草地上放风筝，笑声一直没有停过。",
      u"如果明天天气好，我们就去海边走走。你要不要一起来？",
      u"请在安装前关闭所有正在运行的程序。安装完成后，系统会自动重新启动。",
      u"若要更改语言设置，请打开选项窗口并选择“常规”。单击确定即可保存更改。",
      u"无法连接到服务器，请检查网络连接是否正常。如果问题仍然存在，请联系系统管理员。",
      u"此文件已损坏，无法打开。请从备份中恢复文件，或重新下载。"}},
    {"zh_t",
     {u"這間醫院的急診室最近重新裝修，候診區變得寬敞明亮。護理師說，晚上來看病的人比白天還多。",
      u"颱風過後，山區的道路到處都是落石，許多車輛只能繞道行駛。工程單位預計要兩個星期才能全部清理"
      u"完畢。",
      u"圖書館舉辦了一場古典音樂講座，邀請了一位著名的鋼琴家來演講。現場座無虛席，連走道上都站滿了"
      u"聽眾。",
      u"我們公司開始實施彈性上班制度，員工可以自己決定幾點到辦公室。主管認為這樣能讓大家的工作效率"
      u"更高。",
      u"這座廟宇已經有兩百多年的歷史，每年農曆新年都有很多人來燒香祈福。廟方最近請專家修復了屋頂上"
      u"的彩繪。",
      u"他每天騎腳踏車上學，經過一條種滿榕樹的老街。雖然路程不算短，但是他覺得這樣既環保又能運動。",
      u"政府宣布明年起調漲電費，引起不少民眾的討論。經濟學家認為，這項決定對中小企業的影響最大。",
      u"奶奶說她年輕的時候，家裡沒有電視，晚上大家就圍在一起聽收音機。現在她最喜歡用平板電腦和孫子"
      u"視訊聊天。",
      u"他的女兒今年考上了大學，全家人都非常高興。為了慶祝，他們晚上去吃了一頓大餐。",
      u"這本小說的作者出生在一個小山村，十六歲才第一次看到大海。後來他把那一天的心情寫進了書的第一"
      u"章。",
      u"春天來了，公園裡的花都開了，到處都是出來散步的人。小朋友在草地上放風箏，笑聲一直沒有停過。",
      u"如果明天天氣好，我們就去海邊走走。你要不要一起來？",
      u"請在安裝前關閉所有正在執行的程式。安裝完成後，系統會自動重新啟動。",
      u"若要變更語言設定，請開啟選項視窗並選擇「一般」。按下確定即可儲存變更。",
      u"無法連線到伺服器，請檢查網路連線是否正常。如果問題仍然存在，請聯絡系統管理員。",
      u"此檔案已損毀，無法開啟。請從備份中還原檔案，或重新下載。"}},
};

// Five sentences each in plain ASCII, as text arrives whose accents were
// lost on the way (German with its umlauts written out).
const HeldOut kLatinAscii[] = {
    {"en",
     {u"The town council met on Tuesday evening to discuss the new parking rules for the market "
      u"square.",
      u"Several shop owners said that the changes would keep customers away, especially older "
      u"people who cannot walk far.",
      u"The mayor answered that the square had become too dangerous for children on market days.",
      u"After two hours of debate, the council agreed to test the rules for six months and then "
      u"look at the results again.",
      u"A local newspaper will publish a survey next week so that residents can give their "
      u"opinion."}},
    {"de",
     {u"Der Gemeinderat hat am Dienstag lange ueber die neuen Regeln fuer den Marktplatz "
      u"gesprochen.",
      u"Einige Ladenbesitzer sagten, dass dann weniger Kunden in die Stadt kommen werden, vor "
      u"allem die alten Leute.",
      u"Der Buergermeister meinte dagegen, dass der Platz an Markttagen fuer Kinder zu "
      u"gefaehrlich geworden sei.",
      u"Nach zwei Stunden hat der Rat beschlossen, die Regeln sechs Monate lang zu testen und "
      u"danach neu zu entscheiden.",
      u"Die Zeitung wird in der naechsten Woche eine Umfrage machen, damit auch die Bewohner ihre "
      u"Meinung sagen koennen."}},
    {"fr",
     {u"Le conseil municipal s'est reuni mardi soir pour parler des nouvelles regles de "
      u"stationnement sur la place du marche.",
      u"Plusieurs commercants ont dit que ces changements allaient faire fuir les clients, "
      u"surtout les personnes agees qui ne peuvent pas marcher longtemps.",
      u"Le maire a repondu que la place etait devenue trop dangereuse pour les enfants les jours "
      u"de marche.",
      u"Apres deux heures de discussion, le conseil a decide d'essayer ces regles pendant six "
      u"mois avant de faire le bilan.",
      u"Le journal local publiera la semaine prochaine un sondage pour que les habitants puissent "
      u"donner leur avis."}},
    {"es",
     {u"El ayuntamiento se reunio el martes por la tarde para hablar de las nuevas normas de "
      u"aparcamiento en la plaza del mercado.",
      u"Varios comerciantes dijeron que los cambios iban a alejar a los clientes, sobre todo a "
      u"las personas mayores que no pueden caminar mucho.",
      u"El alcalde respondio que la plaza se habia vuelto demasiado peligrosa para los ninos los "
      u"dias de mercado.",
      u"Despues de dos horas de debate, el consejo decidio probar las normas durante seis meses y "
      u"luego revisar los resultados.",
      u"El periodico local publicara la semana que viene una encuesta para que los vecinos puedan "
      u"dar su opinion."}},
    {"it",
     {u"Il consiglio comunale si e riunito martedi sera per discutere le nuove regole per il "
      u"parcheggio in piazza del mercato.",
      u"Alcuni negozianti hanno detto che i cambiamenti avrebbero allontanato i clienti, "
      u"soprattutto gli anziani che non possono camminare a lungo.",
      u"Il sindaco ha risposto che la piazza era diventata troppo pericolosa per i bambini nei "
      u"giorni di mercato.",
      u"Dopo due ore di discussione, il consiglio ha deciso di provare le regole per sei mesi e "
      u"poi di valutare i risultati.",
      u"Il giornale locale pubblichera la settimana prossima un sondaggio perche i cittadini "
      u"possano dire la loro."}},
    {"pt",
     {u"A camara municipal reuniu-se na terca-feira a noite para discutir as novas regras de "
      u"estacionamento na praca do mercado.",
      u"Varios comerciantes disseram que as mudancas iam afastar os clientes, sobretudo as "
      u"pessoas mais velhas que nao conseguem andar muito.",
      u"O presidente respondeu que a praca se tinha tornado perigosa demais para as criancas nos "
      u"dias de mercado.",
      u"Depois de duas horas de debate, a camara decidiu testar as regras durante seis meses e "
      u"depois avaliar os resultados.",
      u"O jornal local vai publicar na proxima semana um inquerito para que os moradores possam "
      u"dar a sua opiniao."}},
    {"nl",
     {u"De gemeenteraad kwam dinsdagavond bijeen om te praten over de nieuwe parkeerregels op "
      u"het marktplein.",
      u"Een aantal winkeliers zei dat de veranderingen klanten zouden wegjagen, vooral oudere "
      u"mensen die niet ver kunnen lopen.",
      u"De burgemeester antwoordde dat het plein op marktdagen te gevaarlijk was geworden voor "
      u"kinderen.",
      u"Na twee uur debat besloot de raad de regels zes maanden te testen en daarna de resultaten "
      u"opnieuw te bekijken.",
      u"De plaatselijke krant publiceert volgende week een enquete zodat de bewoners hun mening "
      u"kunnen geven."}},
    {"pl",
     {u"Rada miejska zebrala sie we wtorek wieczorem, zeby omowic nowe zasady parkowania na "
      u"rynku.",
      u"Kilku sklepikarzy powiedzialo, ze zmiany odstrasza klientow, zwlaszcza starszych ludzi, "
      u"ktorzy nie moga dlugo chodzic.",
      u"Burmistrz odpowiedzial, ze w dni targowe rynek stal sie zbyt niebezpieczny dla dzieci.",
      u"Po dwoch godzinach dyskusji rada postanowila sprawdzac nowe zasady przez szesc miesiecy, "
      u"a potem ocenic wyniki.",
      u"Lokalna gazeta opublikuje w przyszlym tygodniu ankiete, aby mieszkancy mogli wyrazic "
      u"swoje zdanie."}},
    {"tr",
     {u"Belediye meclisi sali aksami pazar meydanindaki yeni park kurallarini konusmak icin "
      u"toplandi.",
      u"Bazi esnaf, bu degisikliklerin musterileri uzaklastiracagini, ozellikle uzun "
      u"yuruyemeyen yaslilari zor durumda birakacagini soyledi.",
      u"Belediye baskani ise pazar gunlerinde meydanin cocuklar icin fazla tehlikeli hale "
      u"geldigini anlatti.",
      u"Iki saatlik tartismadan sonra meclis kurallari alti ay boyunca denemeye ve sonra "
      u"sonuclara yeniden bakmaya karar verdi.",
      u"Yerel gazete gelecek hafta bir anket yayinlayacak, boylece mahalle sakinleri de "
      u"fikirlerini soyleyebilecek."}},
};

// The sentences of `sample` one after another, as often as it takes to pass
// 1,500 units.
std::u16string LongText(const HeldOut& sample) {
    std::u16string text;
    // The length is tested only between whole passes, so every sentence appears equally often and
    // the result can overshoot. The English sentences with their spaces come to 506 units a pass:
    // the text grows to 506, 1012 and then 1518, which ends the loop. A text of exactly 1,500
    // units would get another pass, matching the strict comparison in the test that uses it.
    // `texts` must not be empty, or the text would never grow and the loop never end.
    while (text.size() <= 1500) {
        // The space keeps the last word of one sentence apart from the first of the next, also
        // where one pass meets another.
        for (const std::u16string& sentence : sample.texts) text += sentence + u" ";
    }
    return text;
}

// Builds the profiles directly from their trigram resources, without the identifier, so a profile
// that is too small is reported as such and not only through wrong guesses in the next test.
TEST(HeldOutIdentification, ChineseProfilesAreFull) {
    // A full profile holds 1,000 characters: one built from a small corpus
    // lacks common characters of its own script, and a text made of those
    // then lies closer to the other script.
    for (const char* code : {"zh_s", "zh_t"}) {
        // EXPECT lets the second script be checked when the first one fails. The size must match
        // exactly, so a larger profile fails too.
        EXPECT_EQ(LanguageProfile(code, LoadTrigramResource(code)).Entries().size(), 1000u) << code;
    }
}

// Every text must get its own script. The last eight texts of the two samples say the same things
// in each script, so there the guess has to rest on the characters and a few differing words, not
// on the subject. One of them, about a walk by the sea, has 25 units including punctuation, and
// only four of its characters differ between the scripts.
TEST(HeldOutIdentification, TwoSentenceChineseTextsKeepTheirScript) {
    LanguageIdentifier& identifier = LanguageIdentifier::Instance();
    for (const HeldOut& sample : kChinese) {
        // Both start afresh for each sample, so the printed line covers one script only.
        int right = 0;
        std::string found;
        for (const std::u16string& text : sample.texts) {
            const LanguageGuess guess = identifier.Identify(text);
            // EXPECT and not ASSERT: after a miss the loop goes on, and the summary line still
            // covers all the texts.
            EXPECT_EQ(guess.code, sample.code);
            // The comparison is repeated because EXPECT_EQ gives no result back; the bool adds 1
            // for a match and 0 otherwise.
            right += guess.code == sample.code;
            // Each entry brings its own leading space, and an empty code is shown as "-" so that a
            // text without a guess still takes its place in the list. Entries follow the order of
            // `texts`, so the third entry belongs to the third text. The parentheses are needed
            // because + binds tighter than ?:.
            found += " " + (guess.code.empty() ? "-" : guess.code) + "/" +
                     std::to_string(guess.confidence);
        }
        // Printed whether or not the checks passed, so confidences can be compared between runs
        // even while every guess is right.
        std::cout << "held-out " << sample.code << ": " << right << " of " << sample.texts.size()
                  << " (code/confidence:" << found << ")\n";
    }
}

// Only the long text has to be identified correctly. The single sentences are counted and printed
// but never fail the test, as a short text that has lost its accents gives much less to go by.
TEST(HeldOutIdentification, LongAsciiTextsAreWeighedAgainstEveryLatinProfile) {
    LanguageIdentifier& identifier = LanguageIdentifier::Instance();
    for (const HeldOut& sample : kLatinAscii) {
        // Repeating the sentences adds length but no new words, so the long text tests how length
        // is handled and not a wider vocabulary.
        const std::u16string text = LongText(sample);
        // Guards the premise of the test: should LongText return less, the guess would say nothing
        // about long texts. ASSERT ends the whole test here, so the remaining languages are not
        // tried.
        ASSERT_GT(text.size(), 1500u);
        const LanguageGuess guess = identifier.Identify(text);
        // The message tells this check apart in the output; a failure still lets the sentences and
        // the other languages run.
        EXPECT_EQ(guess.code, sample.code) << "the long text";
        int right = 0;
        for (const std::u16string& sentence : sample.texts) {
            // A wrong or empty guess adds 0, so with five sentences a sample the printed count
            // runs from 0 to 5.
            right += identifier.Identify(sentence).code == sample.code;
        }
        // Shows the real length of the long text, which differs by language because whole passes
        // are added. The conditional is in parentheses because << binds tighter than ?:.
        std::cout << "held-out " << sample.code << ": long text (" << text.size() << " units) -> "
                  << (guess.code.empty() ? "-" : guess.code) << "/" << guess.confidence
                  << "; single sentences " << right << " of " << sample.texts.size() << "\n";
    }
}

}  // namespace
}  // namespace comserver
