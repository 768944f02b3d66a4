#pragma once
// AnswerButton: one of the three article buttons of the quiz (0 "der", 1 "die", 2 "das").
//
//   View: ArticleButton { text: b.articleText.text; color: b.articleImage.color
//                         interactable: b.button.interactable; highlighted: b.isHighlighted
//                         shortcut: b.shortcut; onActivated: b.button.Click() }
//
// The button's click (ButtonElement::Click, which respects the interactable state) calls
// HandleClick, which hands the button's index to the controller's AnswerButtonClicked.
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "records/article.h"
#include "effects/vfx_effectspawner.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace gv {

class AnswerButton : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Answer buttons belong to the quiz")
    Q_PROPERTY(int buttonIndex READ ButtonIndex CONSTANT)
    Q_PROPERTY(gv::ButtonElement* button READ ButtonReference CONSTANT)
    Q_PROPERTY(gv::Article* article READ ArticleRef CONSTANT)
    Q_PROPERTY(gv::TextElement* articleText READ ArticleText CONSTANT)
    Q_PROPERTY(gv::ImageElement* articleImage READ ArticleImage CONSTANT)
    Q_PROPERTY(gv::ImageElement* highlight READ Highlight CONSTANT)
    Q_PROPERTY(bool isHighlighted READ IsHighlighted NOTIFY highlightChanged)
    Q_PROPERTY(QString shortcut READ Shortcut CONSTANT)
    // The right-answer burst ("CorrectAnswerBurst" in the article's colour); the view places
    // it on the button: GeometryReporter { element: b.correctAnswer.rect }
    Q_PROPERTY(gv::VFX_EffectSpawner* correctAnswer READ CorrectAnswer CONSTANT)

public:
    // `onClick` receives the button index (the controller's AnswerButtonClicked).
    AnswerButton(QObject* parent, int buttonIndex, std::function<void(int)> onClick);

    int ButtonIndex() const { return buttonIndex_; }
    ButtonElement* ButtonReference() const { return button_; }
    Article* ArticleRef() const { return article_; }
    TextElement* ArticleText() const { return article_->Text(); }
    ImageElement* ArticleImage() const { return article_->Image(); }
    ImageElement* Highlight() const { return highlight_; }
    VFX_EffectSpawner* CorrectAnswer() const { return correctAnswer_; }
    bool IsHighlighted() const { return isHighlighted_; }
    QString Shortcut() const { return QString::number(buttonIndex_ + 1); }

    // The click of the button (isPlural is not used).
    Q_INVOKABLE void HandleClick(bool isPlural = false);
    void SetHighlight(bool highlight);
    // Interactable state; the article text is black at opacity 1, or 0.3 while not interactable.
    void SetInteractable(bool interact);
    void SpawnCorrectAnswerParticle();

signals:
    void highlightChanged();

private:
    int buttonIndex_;
    std::function<void(int)> onClick_;
    ButtonElement* button_;
    Article* article_;
    ImageElement* highlight_;
    VFX_EffectSpawner* correctAnswer_;
    bool isHighlighted_ = false;
};

} // namespace gv
