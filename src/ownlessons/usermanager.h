#pragma once
// UserLessonManager: the learner's own lessons (up to 20 words each) in the table user_lesson of
// the user database my_stats.sqlite. Every operation opens its own connection, runs one command,
// closes it and catches its failures itself (logged, no effect).
//
// Own-lesson ids are chosen by the app: the smallest id from 0 upward that no stored lesson uses.
// They share stats_lessons with the content's lessons, whose ids start far above maxUserLessons,
// and the store never hands out an id at or above maxUserLessons, so the two never meet.
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "records/curriculum.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

namespace gv {

class UserLessonManager : public GameObject, public SingleInstance<UserLessonManager> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("UserLessonManager is created by the loading screen")

public:
    explicit UserLessonManager(QObject* parent = nullptr);
    ~UserLessonManager() override;

    QString connectionString; // set by CreateUserLessonDB
    QString dbFileName = QStringLiteral("my_stats.sqlite");
    // word slot i of a lesson is the column word_columns[i]: "word_a" ... "word_t".
    const QStringList word_columns;
    int32_t newestCreatedLessonId = 0; // id chosen by the last insert; -1 when it stored nothing
    // The most own lessons the learner may have (the menu and the link import compare
    // GetUserLessonCount() with it). Content lesson ids start above it.
    int32_t maxUserLessons = 10;

    // Routine: CreateUserLessonDB(dbFileName), log, set DatabaseManager::userLessonsInit.
    Routine InitUserLessonDB();
    // Routine: path and connection string, CREATE TABLE IF NOT EXISTS user_lesson, one frame.
    Routine CreateUserLessonDB(QString fileName);

    QList<UserLesson> GetAllUserLessons();       // ascending id, words without empty slots
    int32_t GetUserLessonCount();
    // Id -1 with no words when absent; otherwise all 20 slots, an empty one as -1.
    UserLesson GetUserLessonFromId(int32_t id);
    // Routine: chooses the id (newestCreatedLessonId), inserts id, bound name and the words, then
    // waits one frame. Its first step (all the work) runs inside StartRoutine.
    Routine UserLessonInsert(UserLesson lesson);
    void UserLessonUpdateAddWord(int32_t lessonId, int32_t wordId);
    void UserLessonUpdateDeleteWord(const Lesson& lesson, int32_t position);
    void UserLessonDelete(int32_t id);
    void DropUserLessonTable(); // then InitUserLessonDB again

private:
    void InsertNow(const UserLesson& lesson);
};

} // namespace gv
