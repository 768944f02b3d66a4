// Records: Word.Setup stores each of its 36 values into its own field, the languages enumeration
// addresses the translation fields in order, and the empty records are what the stores rely on.
#include "records/records.h"

#include <gtest/gtest.h>

using namespace gv;

// Fills the plain data records with known values and compares them field by field, then does the
// same for records nobody has filled. The word test uses distinct strings, so a swapped or dropped
// argument shows up as a mismatch, and it reads the translations back both by number and by a few
// named fields. The second test pins the default values and checks how a lesson and a round take
// over what they are handed.
TEST(Records, WordSetupFillsEveryFieldInOrderAndLanguagesAddressTranslations)
{
    // Entries 1 and 2 of this list go unused, because Setup takes the integers 11 and 2 in those
    // places.
    QStringList t;
    for (int i = 0; i < 36; ++i)
        t << QStringLiteral("v%1").arg(i);
    Word w;
    w.Setup(t[0], 11, 2, t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13], t[14], t[15],
            t[16], t[17], t[18], t[19], t[20], t[21], t[22], t[23], t[24], t[25], t[26], t[27], t[28], t[29],
            t[30], t[31], t[32], t[33], t[34], t[35]);
    EXPECT_EQ(w.lemma, t[0]);
    EXPECT_EQ(w.index, 11);
    EXPECT_EQ(w.genus, 2);
    const QString* fields[] = {&w.ipa, &w.nominativSingular, &w.nominativPlural, &w.akkusativSingular,
                               &w.akkusativPlural, &w.dativSingular, &w.dativPlural, &w.genitivSingular,
                               &w.genitivPlural, &w.meaning, &w.example};
    // Field 0 is ipa and expects v3, field 10 is example and expects v13.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(*fields[i], t[3 + i]) << "field " << i;
    // Language 0 expects v14 and language 21 expects v35, the last entry, so another language
    // needs another value in t.
    for (int lang = 0; lang < kLanguageCount; ++lang)
        EXPECT_EQ(w.Translation(static_cast<languages>(lang)), t[14 + lang]) << LanguageName(static_cast<languages>(lang)).toStdString();
    EXPECT_EQ(w.islandic, t[14 + int(languages::icelandic)]);
    EXPECT_EQ(w.norweigan, t[14 + int(languages::norweigan)]);
    EXPECT_EQ(w.turkish, t[35]);
    // One past the last translation and one below the first both give an empty string.
    EXPECT_EQ(w.Translation(22), QString());
    EXPECT_EQ(w.Translation(-1), QString());
    EXPECT_EQ(LanguageName(languages::icelandic), QStringLiteral("icelandic"));
    EXPECT_EQ(LanguageName(languages::catalan), QStringLiteral("catalan"));
    EXPECT_EQ(LanguageName(languages::turkish), QStringLiteral("turkish"));
}

TEST(Records, EmptyRecords)
{
    const Word w;
    EXPECT_EQ(w.index, 0);
    EXPECT_EQ(w.genus, 0);
    EXPECT_TRUE(w.lemma.isEmpty() && w.turkish.isEmpty());
    EXPECT_EQ(StatisticsWord(), StatisticsWord(-1, 0, 0, 0));
    EXPECT_EQ(StatisticsLesson(), StatisticsLesson(-1, StatisticsLessonCrowns(0, 0, 0)));
    EXPECT_EQ(UserLesson().id, -1);

    // A lesson takes its crowns from the statistics record it is given.
    Lesson l(7, 2, QStringLiteral("Tiere"), StatisticsLesson(7, StatisticsLessonCrowns(1, 2, 3)));
    EXPECT_EQ(l.crowns, StatisticsLessonCrowns(1, 2, 3));
    // An empty statistics record overwrites the crowns 1, 2, 3 instead of leaving them in place.
    l.SetupCrowns(StatisticsLesson());
    EXPECT_EQ(l.crowns, StatisticsLessonCrowns(0, 0, 0));

    Round r;
    QList<Word> words(3);
    r.Setup(QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("L"), 42, words);
    EXPECT_EQ(r.lesson_id, 42);
    EXPECT_EQ(r.words.size(), 3);
    // constData on both sides matters, since a non-const access could detach a shared list and
    // change its address.
    EXPECT_EQ(r.words.constData(), words.constData()); // the array is stored, not copied
    EXPECT_EQ(QStringList({r.bookName, r.chapterName, r.lessonName}), QStringList({"B", "C", "L"}));
    EXPECT_EQ(int(Casus::genitiv), 3);
    EXPECT_EQ(int(Genus::neuter), 2);
}
