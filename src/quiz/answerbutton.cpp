/*
 * Runs one article button of the quiz: it builds the button, its article, the highlight and the
 * burst effect, and passes a click on as the button's index. The owner drives its looks through
 * the setters; nothing here decides whether a pick is right.
 */
#include "quiz/answerbutton.h"

namespace gv {

AnswerButton::AnswerButton(QObject* parent, int buttonIndex, std::function<void(int)> onClick)
    : GameObject(parent)
    , buttonIndex_(buttonIndex)
    , onClick_(std::move(onClick))
    , button_(new ButtonElement(this))
    , article_(new Article(this))
    , highlight_(new ImageElement(this))
    , correctAnswer_(new VFX_EffectSpawner(this, QStringLiteral("CorrectAnswer")))
{
    highlight_->SetActive(false);
    article_->Setup(buttonIndex_, false);
    correctAnswer_->setObjectName(QStringLiteral("CorrectAnswer%1").arg(buttonIndex_));
    // Keeps the burst for SpawnCorrectAnswerParticle instead of the moment the spawner is enabled.
    correctAnswer_->m_SpawnOnEnable = false;
    EffectSpawnerAttributeList burst;
    burst.m_EffectTemplate = QStringLiteral("CorrectAnswerBurst");
    burst.m_Tint = true;
    burst.m_TintColor = article_->Color();
    correctAnswer_->EffectList.push_back(burst);
    connect(button_, &ButtonElement::clicked, this, [this] { HandleClick(false); });
}

void AnswerButton::HandleClick(bool /*isPlural*/)
{
    if (onClick_)
        onClick_(buttonIndex_);
}

void AnswerButton::SetHighlight(bool highlight)
{
    highlight_->SetActive(highlight);
    // The image is set on each call, but the signal goes out for a real change alone.
    if (isHighlighted_ == highlight)
        return;
    isHighlighted_ = highlight;
    emit highlightChanged();
}

void AnswerButton::SetInteractable(bool interact)
{
    button_->SetInteractable(interact);
    QColor c(Qt::black);
    c.setAlphaF(interact ? 1.0f : 0.3f);
    article_->Text()->SetColor(c);
}

void AnswerButton::SpawnCorrectAnswerParticle()
{
    correctAnswer_->TriggerSpawner();
}

} // namespace gv
