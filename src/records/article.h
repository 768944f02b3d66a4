#pragma once
// The article rules with their colours, and the three small displays that show an article.
//
// ArticleHandler is the long-lived holder of the seven article colours (created by the loading
// screen; it marks itself to survive screen changes when it starts). Its look-ups give the article
// word and its colour for a noun's gender, number and case (the table in articlerules.h):
//
//   auto* h = gv::ArticleHandler::Instance();
//   h->GetArticleData(1, true, gv::Casus::dativ);   // {"den", h->den}
//   h->GetArticleData(0, true);                     // {"die", h->diePlural}: every plural "die"
//   gv::ArticleHandler::Lookup(2, false);           // {"das", #5FA15F}: no handler needed
//   gv::ArticleHandler::Current(2, false);          // the live handler's colours, else the defaults
//
// The displays are interface elements that views bind to (they own an ImageElement, the coloured
// shape, and a TextElement, the word):
//
//   auto* a = new gv::Article(card);   a->Setup(word.genus, false);
//   // QML
//   Rectangle { color: card.article.image.color }  Text { text: card.article.text.text }
//
// A gender outside 0 to 2 reads as masculine, a case outside 0 to 3 as the nominative.
#include "articlerules.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace gv {

// The result of a look-up: the article word and its colour.
struct ArticleData {
    QString article;
    QColor color;

    friend bool operator==(const ArticleData& a, const ArticleData& b)
    {
        return a.article == b.article && a.color == b.color;
    }
};

class ArticleHandler : public GameObject, public SingleInstance<ArticleHandler> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ArticleHandler is created by the loading screen")

public:
    explicit ArticleHandler(QObject* parent = nullptr);

    // The colours of the article words, in field order; "die" of a plural takes diePlural.
    QColor der = QColor(QLatin1String(ArticleColours::der));
    QColor die = QColor(QLatin1String(ArticleColours::die));
    QColor das = QColor(QLatin1String(ArticleColours::das));
    QColor diePlural = QColor(QLatin1String(ArticleColours::diePlural));
    QColor den = QColor(QLatin1String(ArticleColours::den));
    QColor dem = QColor(QLatin1String(ArticleColours::dem));
    QColor des = QColor(QLatin1String(ArticleColours::des));

    // The nominative article: der/die/das, "die" for every plural.
    ArticleData GetArticleData(int genus, bool plural) const;
    // The article of the given case.
    ArticleData GetArticleData(int genus, bool plural, Casus casus) const;

    // The colour field of a slot.
    QColor ColourOf(ArticleSlot slot) const;

    // The same table with the default colours, without a live handler.
    static ArticleData Lookup(int genus, bool plural, Casus casus = Casus::nominativ);
    // The live handler's look-up when one lives, else Lookup: what the displays show.
    static ArticleData Current(int genus, bool plural, Casus casus = Casus::nominativ);

protected:
    void Start() override;
};

// An article as a coloured shape plus its word.
class Article : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Article displays are made by their screens")
    Q_PROPERTY(gv::ImageElement* image READ Image CONSTANT)
    Q_PROPERTY(gv::TextElement* text READ Text CONSTANT)
    // The article word and colour last set up (also on image and text).
    Q_PROPERTY(QString article READ ArticleWord NOTIFY articleChanged)
    Q_PROPERTY(QColor color READ Color NOTIFY articleChanged)

public:
    explicit Article(QObject* parent = nullptr, QString tag = {});

    ImageElement* Image() const { return image_; }
    TextElement* Text() const { return text_; }
    QString ArticleWord() const { return text_->Text(); }
    QColor Color() const { return image_->Color(); }

    // image's colour and text's word from the nominative look-up.
    void Setup(int genus, bool plural);
    // The same from the look-up of the given case.
    void Setup(int genus, bool plural, Casus casus);

signals:
    void articleChanged();

private:
    void Apply(const ArticleData& data);
    ImageElement* image_;
    TextElement* text_;
};

// A singular article that can be hidden: SetupArticle shows articleGO with the article of the
// gender, ClearArticle hides it. Image and text sit under articleGO and follow its shown state.
class ArticleConfig : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Article displays are made by their screens")
    Q_PROPERTY(gv::GameObject* articleGO READ ArticleGO CONSTANT)
    Q_PROPERTY(gv::ImageElement* articleImage READ ArticleImage CONSTANT)
    Q_PROPERTY(gv::TextElement* articleText READ ArticleText CONSTANT)
    Q_PROPERTY(QString article READ ArticleWord NOTIFY articleChanged)
    Q_PROPERTY(QColor color READ Color NOTIFY articleChanged)

public:
    explicit ArticleConfig(QObject* parent = nullptr, QString tag = {});

    GameObject* ArticleGO() const { return articleGO_; }
    ImageElement* ArticleImage() const { return articleImage_; }
    TextElement* ArticleText() const { return articleText_; }
    QString ArticleWord() const { return articleText_->Text(); }
    QColor Color() const { return articleImage_->Color(); }

    void SetupArticle(int genus); // nominative singular; shows articleGO
    void ClearArticle();          // hides articleGO

signals:
    void articleChanged();

private:
    GameObject* articleGO_;
    ImageElement* articleImage_;
    TextElement* articleText_;
};

// The article of one fixed case and number (both set when the screen is built); SetupArticle
// gives it the word and colour for a gender.
class ArticleConfigCasus : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Article displays are made by their screens")
    Q_PROPERTY(gv::ImageElement* image READ Image CONSTANT)
    Q_PROPERTY(gv::TextElement* articleText READ ArticleText CONSTANT)
    // 0 nominativ, 1 akkusativ, 2 dativ, 3 genitiv.
    Q_PROPERTY(int casus READ CasusValue WRITE SetCasusValue NOTIFY casusChanged)
    Q_PROPERTY(bool plural READ Plural WRITE SetPlural NOTIFY pluralChanged)
    Q_PROPERTY(QString article READ ArticleWord NOTIFY articleChanged)
    Q_PROPERTY(QColor color READ Color NOTIFY articleChanged)

public:
    explicit ArticleConfigCasus(QObject* parent = nullptr, QString tag = {});
    ArticleConfigCasus(Casus casus, bool plural, QObject* parent = nullptr, QString tag = {});

    ImageElement* Image() const { return image_; }
    TextElement* ArticleText() const { return articleText_; }
    Casus casus() const { return casus_; }
    int CasusValue() const { return static_cast<int>(casus_); }
    void SetCasus(Casus casus);
    void SetCasusValue(int casus) { SetCasus(static_cast<Casus>(casus)); }
    bool Plural() const { return plural_; }
    void SetPlural(bool plural);
    QString ArticleWord() const { return articleText_->Text(); }
    QColor Color() const { return image_->Color(); }

    void SetupArticle(int genus); // the look-up with the element's own case and number

signals:
    void casusChanged();
    void pluralChanged();
    void articleChanged();

private:
    ImageElement* image_;
    TextElement* articleText_;
    Casus casus_ = Casus::nominativ;
    bool plural_ = false;
};

} // namespace gv
