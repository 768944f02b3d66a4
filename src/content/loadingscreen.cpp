/*
 * Builds the loading panel's elements in its constructor and puts them in the state before any
 * progress; nothing here moves the bar or opens the dialogue.
 */
#include "loadingscreen.h"

#include "content/termsgate.h"
#include "engagement/hyperlinkbuttonmail.h"

namespace gv {

// Members are initialised in the header's declaration order, so the dialogue must stay declared
// before its layout, and the layout before the three elements parented to it.
LoadingScreenPanel::LoadingScreenPanel(QObject* parent)
    : GameObject(parent),
      progressBar(new SliderElement(this)),
      progressBarFill(new ImageElement(this)),
      loadingText(new TextElement(this)),
      dbWriteFailDialogue(new GameObject(this)),
      dbWriteFailDialogueLayout(new VerticalLayoutElement(dbWriteFailDialogue)),
      dbWriteFailText(new TextElement(dbWriteFailDialogueLayout)),
      dbWriteFailMail(new HyperlinkButtonMail(dbWriteFailDialogueLayout)),
      quitApp(new QuitApp(dbWriteFailDialogueLayout))
{
    progressBar->SetRange(0.0, 1.0);
    progressBar->SetValue(0.0);
    progressBarFill->SetActive(false);
    dbWriteFailDialogue->SetActive(false);
}

} // namespace gv
