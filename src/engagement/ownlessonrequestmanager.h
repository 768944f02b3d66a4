#pragma once
// The own-lesson prompt: now and then the menu invites the learner to build an own lesson. Same
// rules as the rating prompt (MenuPrompt, rateappmanager.h), with its own counters and settings;
// it is checked only on a menu load where the rating prompt did not start.
//
//   if (!RateAppManager::Instance()->CheckShowRateApp())
//       OwnLessonRequestManager::Instance()->CheckShowOwnLesson();
#include "engagement/rateappmanager.h"

namespace gv {

class OwnLessonRequestManager : public MenuPrompt, public SingleInstance<OwnLessonRequestManager> {
    Q_OBJECT
public:
    explicit OwnLessonRequestManager(QObject* parent = nullptr, PromptCollaborators collaborators = {});

    void AttachMenu(MenuScreenController* menu) override;
    // Check(); logs "ShowOwnLesson Request()" when it starts the show.
    bool CheckShowOwnLesson();
public slots:
    // Stores 9999 as the count unless it is already above maxRequests.
    void OwnLessonDisableOffer();


protected:
    int Count(PlayerPrefsService& prefs) const override;
    QDateTime LastDate(PlayerPrefsService& prefs) const override;
    int MenuLoads(PlayerPrefsService& prefs) const override;
    void CountShowing(PlayerPrefsService& prefs) const override;
    void OpenDialogue(MenuScreenController& menu) const override;
};

} // namespace gv
