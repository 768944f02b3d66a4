#pragma once
// The Round record that carries one lesson's words and names from the curriculum holder to the
// quiz. (The grammatical cases, Casus, are declared with the article rules in articlerules.h.)
#include "articlerules.h"
#include "word.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <utility>

namespace gv {

struct Round {
    QString bookName;
    QString chapterName;
    QString lessonName;
    int32_t lesson_id = 0; // the statistics record the round's result under this id
    QList<Word> words;     // lesson order (implicitly shared, so storing it does not copy the words)

    void Setup(QString newBookName, QString newChapterName, QString newLessonName,
               int32_t newLessonId, QList<Word> newWords)
    {
        bookName = std::move(newBookName);
        chapterName = std::move(newChapterName);
        lessonName = std::move(newLessonName);
        lesson_id = newLessonId;
        words = std::move(newWords);
    }
};

} // namespace gv
