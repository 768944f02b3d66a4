#pragma once
// The case forms of a word card: the case button and the accusative, dative and genitive panels,
// each panel with the singular and the plural form after its article (in the article's colour).
// The quiz's word card and the menu's word card each hold one; the owner places it in its own
// layout, plays the button's sound and decides when it opens.
//
//   auto* cases = new gv::CaseForms(cardContent, [this] { RefreshLayout(); });
//   cases->Fill(word);                   // the six rows; an empty form shows "-"
//   connect(cases->KasusButton(), &gv::ButtonElement::clicked, this, [this] {
//       PlaySingle(cases->KasusPanelsVisible() ? "toggle-off" : "toggle-on");
//       cases->DisplayKasusPanels(!cases->KasusPanelsVisible());   // "Kasus verstecken"
//   });
//
// View (CaseFormsView.qml): the button is drawn while kasusButton is shown, each panel while its
// group is; the button's label is kasusButtonText.
#include "article.h"
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "word.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>

namespace gv {

// The article of one fixed case and number, with the noun form after it.
class CaseRow : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Case rows belong to a word card")
    Q_PROPERTY(gv::ArticleConfigCasus* article READ ArticleRef CONSTANT)
    Q_PROPERTY(gv::TextElement* articleText READ ArticleText CONSTANT)
    Q_PROPERTY(gv::ImageElement* articleImage READ ArticleImage CONSTANT)
    Q_PROPERTY(gv::TextElement* text READ FormText CONSTANT)
    Q_PROPERTY(int casus READ CasusValue CONSTANT)
    Q_PROPERTY(bool plural READ Plural CONSTANT)

public:
    CaseRow(QObject* parent, int casus, bool plural);
    ArticleConfigCasus* ArticleRef() const { return article_; }
    TextElement* ArticleText() const { return article_->ArticleText(); }
    ImageElement* ArticleImage() const { return article_->Image(); }
    TextElement* FormText() const { return text_; }
    int CasusValue() const { return article_->CasusValue(); }
    bool Plural() const { return article_->Plural(); }
    // The article of this case and number for `genus`, and the form (or "-").
    void Setup(int genus, const QString& form);

private:
    ArticleConfigCasus* article_;
    TextElement* text_;
};

class CaseForms : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Case forms belong to a word card")
    Q_PROPERTY(gv::ButtonElement* kasusButton READ KasusButton CONSTANT)
    Q_PROPERTY(gv::TextElement* kasusButtonText READ KasusButtonText CONSTANT)
    Q_PROPERTY(bool kasusPanelsVisible READ KasusPanelsVisible NOTIFY kasusPanelsVisibleChanged)
    Q_PROPERTY(gv::InteractionGroup* akkusativPanel READ AkkusativPanel CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* dativPanel READ DativPanel CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* genitivPanel READ GenitivPanel CONSTANT)
    Q_PROPERTY(gv::CaseRow* akkusativSingular READ AkkusativSingular CONSTANT)
    Q_PROPERTY(gv::CaseRow* akkusativPlural READ AkkusativPlural CONSTANT)
    Q_PROPERTY(gv::CaseRow* dativSingular READ DativSingular CONSTANT)
    Q_PROPERTY(gv::CaseRow* dativPlural READ DativPlural CONSTANT)
    Q_PROPERTY(gv::CaseRow* genitivSingular READ GenitivSingular CONSTANT)
    Q_PROPERTY(gv::CaseRow* genitivPlural READ GenitivPlural CONSTANT)

public:
    // Starts with the panels hidden and the button reading "Kasus anzeigen". `relayout` is the
    // owner's re-layout, run after every show or hide (before kasusPanelsVisibleChanged); it is
    // not run while constructing.
    explicit CaseForms(QObject* parent, std::function<void()> relayout = {});

    // Settings of the layout.
    QString kasusShowLabel = QStringLiteral("Kasus anzeigen");
    QString kasusHideLabel = QStringLiteral("Kasus verstecken");

    // The six rows for `w`: accusative, dative, genitive, singular before plural.
    void Fill(const Word& w);
    // Shows or hides the three panels and names the button after what it does next.
    void DisplayKasusPanels(bool visibility);
    bool KasusPanelsVisible() const { return kasusPanelsVisible_; }

    ButtonElement* KasusButton() const { return kasusButton_; }
    TextElement* KasusButtonText() const { return kasusButtonText_; }
    InteractionGroup* AkkusativPanel() const { return akkusativPanel_; }
    InteractionGroup* DativPanel() const { return dativPanel_; }
    InteractionGroup* GenitivPanel() const { return genitivPanel_; }
    CaseRow* AkkusativSingular() const { return rows_[0]; }
    CaseRow* AkkusativPlural() const { return rows_[1]; }
    CaseRow* DativSingular() const { return rows_[2]; }
    CaseRow* DativPlural() const { return rows_[3]; }
    CaseRow* GenitivSingular() const { return rows_[4]; }
    CaseRow* GenitivPlural() const { return rows_[5]; }

signals:
    void kasusPanelsVisibleChanged();

private:
    void SetLabel(const QString& label);

    std::function<void()> relayout_;
    bool kasusPanelsVisible_ = false;
    ButtonElement* kasusButton_;
    TextElement* kasusButtonText_;
    InteractionGroup* akkusativPanel_;
    InteractionGroup* dativPanel_;
    InteractionGroup* genitivPanel_;
    std::array<CaseRow*, 6> rows_{};
};

} // namespace gv
