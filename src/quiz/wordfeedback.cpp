#include "quiz/wordfeedback.h"

namespace gv {

WordFeedbackDialogue::WordFeedbackDialogue(QObject* parent, QObject* openButtonParent)
    : GameObject(parent)
    , open_(new ButtonElement(openButtonParent ? openButtonParent : this))
    , group_(new InteractionGroup(this))
    , close_(new ButtonElement(group_))
    , wordLine_(new TextElement(group_))
{
    open_->SetLabel(QStringLiteral("Fehler melden"));
    close_->SetLabel(QStringLiteral("Schließen"));
    group_->SetActive(false);
    group_->SetAlpha(0.0);
}

void WordFeedbackDialogue::SetOpen(bool open)
{
    if (isOpen_ == open)
        return;
    isOpen_ = open;
    emit openChanged();
}

} // namespace gv
