// The curriculum: level books by commonness with topic chapters, the rules book with one
// chapter per noun ending, and the reserved personal book.
#pragma once

#include "tsv.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace genuvo::content {

struct CurriculumWord {
    int id = 0;
    QString lemma;
    int genus = 0;
    QString topic;          // German chapter name of its subject, empty when none is known
    bool multiGender = false; // the lemma has rows of several genders: never put into a lesson
    bool levelCandidate = false; // common enough, with a translation and its own paradigm
    int coreLevel = 0;      // book of the core list (1 A1, 2 A2): decides the level before commonness
    QString sense;          // main English gloss, lowercased: two words with one sense share no lesson
};

struct CurriculumTables {
    Table book, chapter, lesson, lessonWords;
    QStringList report;
};

// Level sizes: A1 600, A2 900, B1 2,000, B2 3,500, C1 3,000 nouns.
struct LevelSpec {
    int book;
    const char *name;
    int size;
};
const std::vector<LevelSpec> &levelSpecs();

// Topic chapters in menu order; the last one is the catch-all.
const QStringList &topicOrder();
QString catchAllTopic();

// Splits words (already in lesson order) into lessons of 10 to 20 (at least 6 when there are fewer
// than 10) of about 15; with needMixedGenders, words are moved so that every lesson holds at least
// two genders where the chapter has two. genders[i] is the gender of words[i].
std::vector<std::vector<int>> splitIntoLessons(const std::vector<int> &words, const std::vector<int> &genders,
                                               bool needMixedGenders);

// Nouns kept out of the level books A1 to C1 and the rules book: homographs whose rank comes from a common verb form,
// adverb, particle or name, and vulgar or pejorative words. They keep their dictionary rows.
struct LevelExclusions {
    QHash<QString, QSet<int>> genders; // lemma → excluded genders; an empty set means every gender
    bool contains(const QString &lemma, int genus) const;
};

// Reads an exclusion list: one lemma a line, optionally followed by its article (der, die, das);
// '#' starts a comment. Returns false with error set when the file is unreadable or a line is malformed.
bool readLevelExclusions(const QString &path, LevelExclusions &out, QString &error);

// The hand-made core list of beginner nouns (tools/content/builder/core_nouns.txt): one noun a
// line, "Lemma article level topic [plural] : english, english"; level A1 or A2, topic one of
// the codes of coreTopicName(), plural "-" for none (else the sources' plural is used), the English
// the main senses in order. '#' starts a comment.
struct CoreNoun {
    QString lemma;
    int genus = 0;
    int level = 1;          // 1 A1, 2 A2
    QString topic;          // German chapter name
    QString plural;         // empty: from the sources; "-": none
    QStringList english;
};
// German chapter name of a topic code (essen → "Essen und Trinken"); empty for an unknown code.
QString coreTopicName(const QString &code);
bool readCoreNouns(const QString &path, std::vector<CoreNoun> &out, QString &error);

// Lesson ids of an earlier build, to keep them: (book, chapter name, lesson number) → lesson id,
// and (book, chapter name) → chapter id.
struct PreviousIds {
    QHash<QString, int> lesson;
    QHash<QString, int> chapter;
    static QString lessonKey(int book, const QString &chapter, int number);
    static QString chapterKey(int book, const QString &chapter);
};
PreviousIds previousIds(const Table &book, const Table &chapter, const Table &lesson);

// words in commonness order (most common first). "Zeitung" is put into the first lesson of A1.
// Excluded nouns are skipped when the levels are filled; the next common nouns take their places.
// Core-list words (coreLevel 1, 2) fill A1 and A2 in commonness order; the other candidates
// fill B1 to C1. Two words with the same sense never share a lesson. Lessons and chapters keep the
// ids of the previous build where book, chapter name and lesson number match; new ones get ids
// above every earlier id.
CurriculumTables buildCurriculum(const std::vector<CurriculumWord> &words, const LevelExclusions &excluded = {},
                                 const PreviousIds &previous = {});

} // namespace genuvo::content
