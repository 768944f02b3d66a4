#pragma once
// The loading screen's panel: the progress bar with its filled part, the status text under it,
// and the dialogue shown when the working copy of the content database could not be written
// (its message, its error-mail button and a button that ends the app). The panel is a child of
// DatabaseManager, so it survives the change to the menu screen until the menu has loaded and
// DatabaseManager::LoadingScreenDestroy removes it.
#include "content/termsgate.h"
#include "engagement/hyperlinkbuttonmail.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace gv {

class LoadingScreenPanel : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the loading screen.")
    Q_PROPERTY(gv::SliderElement* progressBar MEMBER progressBar CONSTANT)
    Q_PROPERTY(gv::ImageElement* progressBarFill MEMBER progressBarFill CONSTANT)
    Q_PROPERTY(gv::TextElement* loadingText MEMBER loadingText CONSTANT)
    Q_PROPERTY(gv::GameObject* dbWriteFailDialogue MEMBER dbWriteFailDialogue CONSTANT)
    Q_PROPERTY(gv::VerticalLayoutElement* dbWriteFailDialogueLayout MEMBER dbWriteFailDialogueLayout CONSTANT)
    Q_PROPERTY(gv::TextElement* dbWriteFailText MEMBER dbWriteFailText CONSTANT)
    Q_PROPERTY(gv::HyperlinkButtonMail* dbWriteFailMail MEMBER dbWriteFailMail CONSTANT)
    Q_PROPERTY(gv::QuitApp* quitApp MEMBER quitApp CONSTANT)

public:
    explicit LoadingScreenPanel(QObject* parent = nullptr);

    SliderElement* progressBar = nullptr;      // 0 to 1
    ImageElement* progressBarFill = nullptr;   // hidden while the bar is nearly empty
    TextElement* loadingText = nullptr;
    GameObject* dbWriteFailDialogue = nullptr; // hidden until the copy fails
    VerticalLayoutElement* dbWriteFailDialogueLayout = nullptr;
    TextElement* dbWriteFailText = nullptr;    // the failure's own message
    HyperlinkButtonMail* dbWriteFailMail = nullptr;
    QuitApp* quitApp = nullptr;
};

} // namespace gv
