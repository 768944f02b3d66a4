#pragma once
// The word-feedback dialogue of the quiz ("Fehler im Wort melden"): opened from the word card,
// dimmed behind it. It holds the feedback popup (engagement/feedbackpopup.h), which reports the
// word on screen by mail: it does not fit the lesson, its article or a translation is wrong.
// Opening it shows the popup's main panel with the word and the round it is about.
#include "engagement/feedbackpopup.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

#include <QtQml/qqmlregistration.h>

namespace gv {

class WordFeedbackDialogue : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The word-feedback dialogue belongs to the quiz")
    Q_PROPERTY(gv::ButtonElement* openButton READ OpenButton CONSTANT)   // on the word card
    Q_PROPERTY(gv::InteractionGroup* group READ Group CONSTANT)          // WordFeedbackCanvasGroup
    Q_PROPERTY(gv::ButtonElement* closeButton READ CloseButton CONSTANT)
    Q_PROPERTY(gv::TextElement* wordLine READ WordLine CONSTANT)          // the word it is about
    Q_PROPERTY(gv::FeedbackPopup* popup READ Popup CONSTANT)
    Q_PROPERTY(bool isOpen READ IsOpen NOTIFY openChanged)

public:
    // The open button sits on the word card (`openButtonParent`), the dialogue over the screen.
    // With a GameController as parent, the popup reports its current word and round.
    WordFeedbackDialogue(QObject* parent, QObject* openButtonParent);
    ButtonElement* OpenButton() const { return open_; }
    InteractionGroup* Group() const { return group_; }
    ButtonElement* CloseButton() const { return close_; }
    TextElement* WordLine() const { return wordLine_; }
    FeedbackPopup* Popup() const { return popup_; }
    bool IsOpen() const { return isOpen_; }
    // Opening fills the popup's report (word and round) and shows its main panel.
    void SetOpen(bool open);

signals:
    void openChanged();

private:
    ButtonElement* open_;
    InteractionGroup* group_;
    ButtonElement* close_;
    TextElement* wordLine_;
    FeedbackPopup* popup_;
    bool isOpen_ = false;
};

} // namespace gv
