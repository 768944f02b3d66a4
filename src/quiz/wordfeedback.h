#pragma once
// The shell of the word-feedback dialogue of the quiz ("Fehler im Wort melden"): opened from the
// word card, dimmed behind it. Its mail comes with the feedback part; until then it offers its
// close button only.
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
    Q_PROPERTY(bool isOpen READ IsOpen NOTIFY openChanged)

public:
    // The open button sits on the word card (`openButtonParent`), the dialogue over the screen.
    WordFeedbackDialogue(QObject* parent, QObject* openButtonParent);
    ButtonElement* OpenButton() const { return open_; }
    InteractionGroup* Group() const { return group_; }
    ButtonElement* CloseButton() const { return close_; }
    TextElement* WordLine() const { return wordLine_; }
    bool IsOpen() const { return isOpen_; }
    void SetOpen(bool open);

signals:
    void openChanged();

private:
    ButtonElement* open_;
    InteractionGroup* group_;
    ButtonElement* close_;
    TextElement* wordLine_;
    bool isOpen_ = false;
};

} // namespace gv
