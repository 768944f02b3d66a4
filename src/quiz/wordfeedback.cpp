/*
 * Builds the quiz's dialogue for reporting a faulty word and, on opening, hands the popup the word
 * and round in question before announcing the change.
 */
#include "quiz/wordfeedback.h"

#include "content/datacontroller.h"
#include "quiz/audiomanager.h"
#include "quiz/gamecontroller.h"

namespace gv {

WordFeedbackDialogue::WordFeedbackDialogue(QObject* parent, QObject* openButtonParent)
    : GameObject(parent)
    , open_(new ButtonElement(openButtonParent ? openButtonParent : this))
    , group_(new InteractionGroup(this))
    , close_(new ButtonElement(group_))
    , wordLine_(new TextElement(group_))
    , popup_(new FeedbackPopup(group_, FeedbackPopup::Hooks{
                                           [](const QString& clip) {
                                               if (AudioManager::instance)
                                                   AudioManager::instance->PlaySingle(clip);
                                           },
                                           [this] { close_->Click(); },
                                       }))
{
    open_->SetLabel(QStringLiteral("Fehler melden"));
    close_->SetLabel(QStringLiteral("Schließen"));
    group_->SetActive(false);
    group_->SetAlpha(0.0);
}

void WordFeedbackDialogue::SetOpen(bool open)
{
    // Asking for the present state does nothing, so a second open neither replaces the report
    // context nor emits openChanged.
    if (isOpen_ == open)
        return;
    isOpen_ = open;
    if (open) {
        // The word stays default-constructed if the parent is no GameController, and so does the
        // round if there is no DataController.
        Word word;
        if (auto* game = qobject_cast<GameController*>(parent()))
            word = game->CurrentWord();
        Round round;
        if (DataController* data = DataController::Instance())
            round = data->round;
        popup_->SetReportContext(word, round.bookName, round.chapterName, round.lessonName);
        popup_->OnShown();
    }
    // Emitted last, so that listeners find the popup already prepared.
    emit openChanged();
}

} // namespace gv
