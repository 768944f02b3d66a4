// The feedback popup: the mail of each report (subject, body, escaping of anything typed), the
// translation filter, the language codes, the way through the panels, and a mail program that
// does not open.
#include "engagement/feedbackpopup.h"
#include "engagement/hyperlinkbuttonmail.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/system.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace gv;

namespace {

// An opener for a desktop without a mail program: every address is refused.
class RefusingUrlOpener : public UrlOpener {
public:
    // Counts each address that reaches this opener, so a test can tell a refused mail from one
    // that was never tried.
    int asked = 0;

protected:
    bool OpenAllowed(const QUrl&) override
    {
        ++asked;
        return false;
    }
};

// The lemma is stored as the nominative singular too, so the expected text is the same whichever
// of the two the mail uses. In the expected bodies, genus 0 gives "der", 1 gives "die" and 2 gives
// "das".
Word MakeWord(int index, int genus, const QString& lemma)
{
    Word w;
    w.index = index;
    w.genus = genus;
    w.lemma = lemma;
    w.nominativSingular = lemma;
    return w;
}

class Feedback : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    // Popups are created with new and no test deletes them. The engine's objects are cleared here,
    // before the fixture's members are destroyed, because the popup callbacks write to sounds and
    // closed through this.
    void TearDown() override { engine.DestroyAllObjects(); }

    // Returns a popup in the state a learner first sees: the word and lesson are set before
    // OnShown, which puts the reports panel in front. The two callbacks record each sound clip and
    // count the closings.
    FeedbackPopup* MakePopup(const Word& word, const QString& book, const QString& chapter, const QString& lesson)
    {
        auto* p = new FeedbackPopup(nullptr, {[this](const QString& clip) { sounds << clip; }, [this] { ++closed; }});
        p->SetReportContext(word, book, chapter, lesson);
        p->OnShown();
        return p;
    }

    // Subject and body as a mail program reads them back from the address.
    static std::pair<QString, QString> Decode(const QUrl& url, QStringList* keys)
    {
        // The query is split while still encoded. Decoding first would turn an escaped "&" or "="
        // inside a value into a separator, and the body would fall apart into extra fields.
        const QUrlQuery q(url.query(QUrl::FullyEncoded));
        // Keys are collected in order and with repeats, so an added "cc" or a second "body" shows
        // up when a test compares the list with subject and body.
        for (const auto& item : q.queryItems(QUrl::FullyEncoded))
            keys->append(item.first);
        return {q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)};
    }

    Engine engine;
    // One step is 0.05 s of engine time, so five steps make the quarter second that the focus test
    // waits for.
    SteppedDriver frames{engine, 0.05};
    RecordingUrlOpener urls;
    // Must stay below urls: it holds a pointer to that recorder, and since members are destroyed
    // in reverse order, the scope ends while the recorder still exists. The clipboard pair below
    // follows the same rule.
    ScopedUrlOpener useUrls{&urls};
    RecordingTextClipboard clipboard;
    ScopedTextClipboard useClipboard{&clipboard};
    QStringList sounds;
    int closed = 0;
};

} // namespace

TEST_F(Feedback, EachReportOpensItsMailWithTheWordAndTheLesson)
{
    // One report: the genus decides the expected article, and report presses whatever leads to the
    // mail. The subject is compared in its escaped form and the body after decoding, so both the
    // built address and its meaning are checked.
    struct Case {
        const char* name;
        int genus;
        std::function<void(FeedbackPopup*)> report;
        QString subject;      // as sent
        QString bodyPlain;    // before escaping
    };
    const QString lessonPart = QStringLiteral("Buch: A1\nKapitel: Essen\nLektion: Obst");
    const QList<Case> cases = {
        {"does not fit", 2, [](FeedbackPopup* p) { p->doesntFitButton->Click(); }, "Wortfeedback%3a%20Lektion",
         "Wort: [ 190 ] das Essen\n\n" + lessonPart},
        {"wrong article", 2, [](FeedbackPopup* p) { p->wrongArticleButton->Click(); }, "Wortfeedback%3a%20Artikel",
         "Wort: [ 190 ] das Essen\n\n" + lessonPart},
        {"wrong article, feminine", 1, [](FeedbackPopup* p) { p->ClickWrongArticle(); }, "Wortfeedback%3a%20Artikel",
         "Wort: [ 190 ] die Essen\n\n" + lessonPart},
        {"wrong article, masculine", 0, [](FeedbackPopup* p) { p->ClickWrongArticle(); }, "Wortfeedback%3a%20Artikel",
         "Wort: [ 190 ] der Essen\n\n" + lessonPart},
        {"wrong translation", 2,
         [](FeedbackPopup* p) {
             // The order matters. Language buttons only react while their panel is shown, and
             // choosing a language empties the input field, so the text can only be entered after
             // the choice.
             p->wrongTranslationButton->Click();
             p->LanguageButtons()[5]->Button()->Click(); // Englisch
             p->translationInputField->SetTextFromUser(QStringLiteral("food"));
             p->sendTranslationButton->Click();
         },
         "Wortfeedback%3a%20%c3%9cbersetzung",
         "Wort: [ 190 ] das Essen\n\nSprache: en\nÜbersetzung: food\n\n" + lessonPart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases have left their mail in the recorder. Clearing it makes the count of one
        // below belong to this case alone.
        urls.Clear();
        FeedbackPopup* p = MakePopup(MakeWord(190, c.genus, QStringLiteral("Essen")), "A1", "Essen", "Obst");
        c.report(p);
        ASSERT_EQ(urls.Opened().size(), 1);
        // The address as built (lower-case hexadecimal digits); the opened URL means the same.
        EXPECT_TRUE(p->MailUrl().startsWith(QStringLiteral("mailto:feedback@genuvo.org?subject=") + c.subject + "&body="))
            << p->MailUrl().toStdString();
        // StrictMode takes the address as it stands instead of repairing mistakes, so a wrongly
        // escaped address would not pass unnoticed.
        EXPECT_EQ(urls.Opened().front(), QUrl(p->MailUrl(), QUrl::StrictMode));
        QStringList keys;
        const auto [subject, body] = Decode(urls.Opened().front(), &keys);
        EXPECT_EQ(keys, (QStringList{"subject", "body"}));
        EXPECT_EQ(body, c.bodyPlain);
        EXPECT_EQ(p->CurrentPanel(), FeedbackPopup::ThanksPanel);
        EXPECT_TRUE(p->thanksDialogue->IsActive());
        EXPECT_FALSE(p->mainDialogue->IsActive());
    }
}

TEST_F(Feedback, BodyIsEscapedByteWiseAsTheMailAddressNeedsIt)
{
    FeedbackPopup* p = MakePopup(MakeWord(190, 2, QStringLiteral("Essen")), "A1", "Essen", "Obst");
    p->ClickWrongArticle();
    // Each byte outside the kept set becomes a percent sign and two lower-case digits: ":" is %3a,
    // "[" is %5b, a line break is %0a. Blanks have to be %20.
    EXPECT_TRUE(p->body.startsWith(QStringLiteral("Wort%3a%20%5b%20190%20%5d%20das%20Essen%0a%0aBuch%3a%20A1")))
        << p->body.toStdString();
    // In a mail address a "+" stands for itself, so a blank written as "+" would reach the
    // learner's mail as a plus sign.
    EXPECT_FALSE(p->body.contains(QLatin1Char('+')));
}

// Whatever the learner types, or a word or lesson name holds, ends up as text of the body: it
// never ends the address, adds a header (cc, bcc, a second body) or a recipient.
TEST_F(Feedback, HostileTextStaysInsideTheBody)
{
    // The samples hold the characters with a meaning in an address (& ? # + ; / %), line breaks,
    // and letters of two and four UTF-8 bytes. The typed "%0a" must come back as those three
    // characters, which works only if its percent sign is escaped as well (%250a).
    const QStringList hostile = {
        QStringLiteral("a\nb"),
        QStringLiteral("x&cc=evil@example.org"),
        QStringLiteral("?bcc=evil@example.org"),
        QStringLiteral("%0aBcc: evil@example.org"),
        QStringLiteral("Größe über"),
        QString::fromUtf8("Kuchen 🍰 Ende"),
        QStringLiteral("a+b #c ;d /e"),
        QStringLiteral("\r\nTo: evil@example.org"),
    };
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.toStdString());
        urls.Clear();
        // In the lesson's name (from a link) and in the word, where the filter does not apply.
        FeedbackPopup* p = MakePopup(MakeWord(7, 1, text), "A1", "K", text);
        p->ClickDoesntFitLesson();
        ASSERT_EQ(urls.Opened().size(), 1);
        const QUrl url = urls.Opened().front();
        EXPECT_EQ(url.scheme(), "mailto");
        // The path of a mailto address is its recipient list, so an unchanged path shows that no
        // recipient was added.
        EXPECT_EQ(url.path(), "feedback@genuvo.org");
        QStringList keys;
        const auto [subject, body] = Decode(url, &keys);
        EXPECT_EQ(keys, (QStringList{"subject", "body"}));
        EXPECT_EQ(subject, "Wortfeedback: Lektion");
        // The text appears twice, as the word and as the lesson, and must come back unchanged in
        // both places, including "\r\n" and the emoji.
        EXPECT_EQ(body, "Wort: [ 7 ] die " + text + "\n\nBuch: A1\nKapitel: K\nLektion: " + text);
        // These checks read the escaped body, before it becomes part of the address. The "?" and
        // "&" that separate the fields are not in it, so none may be found here.
        EXPECT_FALSE(p->body.contains(QLatin1Char('&')));
        EXPECT_FALSE(p->body.contains(QLatin1Char('?')));
        EXPECT_FALSE(p->body.contains(QLatin1Char('\n')));
        EXPECT_FALSE(p->body.contains(QLatin1Char('+')));
    }
}

TEST_F(Feedback, TranslationInputKeepsTheFirstRunOfAllowedCharacters)
{
    // Pairs of typed text and what the field keeps. Leading characters that are not allowed are
    // skipped, then the text ends at the next one: "1abc" gives "abc", "abc1def" also gives "abc",
    // and "42" has no run at all. "&" passes the filter, so the escaping still has to deal with
    // it.
    const std::vector<std::pair<QString, QString>> cases = {
        {"food", "food"},
        {"abc1def", "abc"},                 // a digit ends the text
        {"1abc", "abc"},                    // the first run, after the digit
        {"a+b", "a"},                       // "+" is no translation character
        {"Straße", "Straße"},
        {"l'été", "l'été"},
        {"x&y, z-w.", "x&y, z-w."},
        {"42", ""},
        {"\nline", "line"},
    };
    FeedbackPopup* p = MakePopup(MakeWord(1, 0, "Tag"), "A1", "K", "L");
    // Sets the language directly, without going through the panels, since only the field and the
    // mail are tested here.
    p->SetupTranslationLanguage(QStringLiteral("fr"));
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed.toStdString());
        p->translationInputField->SetTextFromUser(typed);
        EXPECT_EQ(p->translationInputField->Text(), kept);
    }
    // What is sent is what the field kept: a "+" typed is never sent (and would be %2b).
    p->translationInputField->SetTextFromUser(QStringLiteral("pain+"));
    p->ClickWrongTranslation();
    // The line break (%0a) directly after "pain" shows that the plus is gone. "Ü" takes two UTF-8
    // bytes, hence %c3%9c.
    EXPECT_TRUE(p->body.contains(QStringLiteral("%c3%9cbersetzung%3a%20pain%0a"))) << p->body.toStdString();
    EXPECT_EQ(HyperlinkButtonMail::MyEscapeURL(QStringLiteral("+")), "%2b");
}

TEST_F(Feedback, LanguageButtonsSendTheirCodesAndNames)
{
    // The position in this list is the button's index, so a language inserted or moved here shifts
    // the indices other tests use, such as 5 for "en" and 7 for "fr".
    const char* codes[] = {"ca", "hr", "cs", "da", "nl", "en", "fi", "fr", "hu", "is", "it",
                           "la", "lv", "no", "pl", "pt", "ro", "sk", "sl", "es", "sv", "tr"};
    FeedbackPopup* p = MakePopup(MakeWord(1, 0, "Tag"), "A1", "K", "L");
    ASSERT_EQ(p->LanguageButtons().size(), 22);
    EXPECT_FALSE(p->LanguageButtons()[0]->Button()->Click()) << "the language panel is hidden";
    p->wrongTranslationButton->Click();
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FeedbackLanguageButton::LanguageCode(i), codes[i]);
        ASSERT_TRUE(p->LanguageButtons()[i]->Button()->Click());
        EXPECT_EQ(p->translationLanguage, codes[i]);
        // Choosing a language leaves the language panel. Going back shows it again, without which
        // the next button in the loop would refuse the click.
        p->translationBackButton->Click();
        EXPECT_FALSE(p->LanguageButtons()[i]->Button()->Label().isEmpty());
    }
    EXPECT_EQ(p->LanguageButtons()[0]->Button()->Label(), "Katalanisch");
    EXPECT_EQ(p->LanguageButtons()[21]->Button()->Label(), QString::fromUtf8("Türkisch"));
    // The valid indices are 0 to 21, so -1 and 22 are the nearest values outside on either side.
    for (const int outside : {-1, 22, 1000})
        EXPECT_EQ(FeedbackLanguageButton::LanguageCode(outside), "default");
    // This button is not one of the popup's own 22. OnClick is called directly and still reaches
    // the popup it was given, so the last real choice ("tr") is replaced by "default".
    FeedbackLanguageButton stray(nullptr, p, 99);
    stray.OnClick();
    EXPECT_EQ(p->translationLanguage, "default");
}

TEST_F(Feedback, PanelsLeadFromTheReportsToTheLanguageToTheTranslationAndBack)
{
    FeedbackPopup* p = MakePopup(MakeWord(1, 0, "Tag"), "A1", "K", "L");
    // Gives one digit per panel in the order listed, 1 for active. Comparing the whole string
    // checks that one panel is open and also that the other four are closed.
    auto shown = [p] {
        QString s;
        for (InteractionGroup* g : {p->mainDialogue, p->languageDialogue, p->translationDialogue, p->thanksDialogue,
                                    p->failedDialogue})
            s += g->IsActive() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "10000");
    ASSERT_TRUE(p->wrongTranslationButton->Click());
    EXPECT_EQ(shown(), "01000");
    ASSERT_TRUE(p->languageBackButton->Click());
    EXPECT_EQ(shown(), "10000");
    p->wrongTranslationButton->Click();
    // Leaves text in the field before a language is chosen, so that the check for an empty field
    // after the choice has something to prove.
    p->translationInputField->SetTextFromUser(QStringLiteral("alt"));
    p->LanguageButtons()[7]->Button()->Click();
    EXPECT_EQ(shown(), "00100");
    EXPECT_EQ(p->TranslationLanguageName(), QString::fromUtf8("Französisch"));
    EXPECT_EQ(p->translationInputField->Text(), "") << "a new language starts with an empty field";
    // The field takes the focus a quarter second later.
    const int before = p->translationInputField->FocusRequests();
    // Two steps are 0.1 s, still short of the delay. The six that follow bring the total to 0.4 s,
    // well past it, and the focus must have been requested exactly once.
    frames.Step(2);
    EXPECT_EQ(p->translationInputField->FocusRequests(), before);
    frames.Step(6);
    EXPECT_EQ(p->translationInputField->FocusRequests(), before + 1);
    // Back goes one panel at a time: from the translation to the language choice, not straight to
    // the reports.
    ASSERT_TRUE(p->translationBackButton->Click());
    EXPECT_EQ(shown(), "01000");
    EXPECT_TRUE(urls.Opened().isEmpty());
    // Forward and back sounds on the way.
    EXPECT_TRUE(sounds.contains(p->a_OnClickForward));
    EXPECT_TRUE(sounds.contains(p->a_OnClickBack));
    // Showing the popup again starts at the reports.
    p->OnShown();
    EXPECT_EQ(shown(), "10000");
    p->DialogueClose();
    EXPECT_EQ(closed, 1);
}

// Without a mail program nothing opens: the learner sees the address and finds the message on
// the clipboard, instead of a thanks for a mail that was never written.
TEST_F(Feedback, MailProgramThatDoesNotOpenShowsTheAddressAndCopiesTheMessage)
{
    RefusingUrlOpener refusing;
    // Takes the place of the fixture's recorder for the length of this test, so the report meets
    // an opener that refuses.
    ScopedUrlOpener useRefusing(&refusing);
    FeedbackPopup* p = MakePopup(MakeWord(190, 2, QStringLiteral("Essen")), "A1", "Essen", "Obst");
    clipboard.texts.clear();
    p->ClickWrongArticle();
    // At least one attempt is required, and the exact number is left open, so trying more than
    // once is allowed.
    EXPECT_GE(refusing.asked, 1);
    EXPECT_EQ(p->CurrentPanel(), FeedbackPopup::FailedPanel);
    EXPECT_FALSE(p->thanksDialogue->IsActive());
    EXPECT_TRUE(p->failedDialogue->IsActive());
    ASSERT_EQ(clipboard.texts.size(), 1);
    // The clipboard gets readable text, not the escaped address: recipient and subject as lines of
    // their own, then the body, ready to be pasted into a mail.
    EXPECT_EQ(clipboard.texts.front(),
              "An: feedback@genuvo.org\nBetreff: Wortfeedback: Artikel\n\n"
              "Wort: [ 190 ] das Essen\n\nBuch: A1\nKapitel: Essen\nLektion: Obst");
    EXPECT_EQ(p->FeedbackAddress(), "feedback@genuvo.org");
}

TEST_F(Feedback, LinkButtonsOpenTheirAddresses)
{
    HyperlinkButton help(nullptr, QStringLiteral("https://genuvo.org/hilfe"));
    EXPECT_TRUE(help.OpenURL());
    HyperlinkButtonRate rate;
    // No RateAppManager exists yet, so the button falls back on its own projectPageAddress.
    rate.OpenURL();
    HyperlinkButton bad(nullptr, QStringLiteral("file:///etc/passwd"));
    EXPECT_FALSE(bad.OpenURL()) << "only web and mail addresses are opened";
    // Two addresses for three calls: the file address was turned down before it reached the
    // opener.
    EXPECT_EQ(urls.Opened(), (QList<QUrl>{QUrl("https://genuvo.org/hilfe"), QUrl(rate.projectPageAddress)}));
    EXPECT_EQ(rate.projectPageAddress, RateAppManager::defaultProjectPage);
    // With the rating manager alive, its page (one address setting for both).
    urls.Clear();
    auto* manager = new RateAppManager();
    manager->projectPage = QStringLiteral("https://example.org/genuvo");
    // The same button object now opens the manager's page, so the address is looked up at each
    // call and not fixed when the button is made.
    rate.OpenURL();
    EXPECT_EQ(urls.Opened(), QList<QUrl>{QUrl("https://example.org/genuvo")});
}
