#include "curriculum.h"

#include "schema.h"
#include "../../../src/records/genderrules.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace genuvo::content {

const std::vector<LevelSpec> &levelSpecs()
{
    static const std::vector<LevelSpec> specs = {
        {1, "A1", 600}, {2, "A2", 900}, {3, "B1", 2000}, {4, "B2", 3500}, {5, "C1", 3000}};
    return specs;
}

const QStringList &topicOrder()
{
    static const QStringList topics = {
        QStringLiteral("Essen und Trinken"),        QStringLiteral("Tiere"),
        QStringLiteral("Körper und Gesundheit"),    QStringLiteral("Familie und Menschen"),
        QStringLiteral("Kleidung"),                 QStringLiteral("Wohnen"),
        QStringLiteral("Orte und Gebäude"),         QStringLiteral("Verkehr und Reisen"),
        QStringLiteral("Arbeit und Wirtschaft"),    QStringLiteral("Natur und Wetter"),
        QStringLiteral("Stoffe und Materialien"),   QStringLiteral("Zeit und Kalender"),
        QStringLiteral("Staat und Gesellschaft"),   QStringLiteral("Technik und Wissenschaft"),
        QStringLiteral("Kultur, Musik und Sport"),  QStringLiteral("Sprache und Wissen"),
        QStringLiteral("Gefühle und Denken"),       QStringLiteral("Dinge des Alltags"),
        QStringLiteral("Handlungen und Ereignisse"), QStringLiteral("Eigenschaften und Zustände"),
        QStringLiteral("Verschiedenes")};
    return topics;
}

QString catchAllTopic() { return topicOrder().back(); }

namespace {

int genderCount(const std::vector<int> &lesson, const QHash<int, int> &genderOf)
{
    QSet<int> g;
    for (int w : lesson)
        g.insert(genderOf.value(w));
    return int(g.size());
}

} // namespace

std::vector<std::vector<int>> splitIntoLessons(const std::vector<int> &words, const std::vector<int> &genders,
                                               bool needMixedGenders)
{
    std::vector<std::vector<int>> lessons;
    const int n = int(words.size());
    if (n < 6)
        return lessons;
    int k = std::max(1, int(std::lround(n / 15.0)));
    k = std::max(k, (n + 19) / 20);
    if (n >= 10)
        k = std::min(k, n / 10);
    else
        k = 1;
    QHash<int, int> genderOf, position;
    for (int i = 0; i < n; ++i) {
        genderOf.insert(words[size_t(i)], genders[size_t(i)]);
        position.insert(words[size_t(i)], i);
    }
    int at = 0;
    for (int i = 0; i < k; ++i) {
        const int size = n / k + (i < n % k ? 1 : 0);
        lessons.emplace_back(words.begin() + at, words.begin() + at + size);
        at += size;
    }
    if (needMixedGenders) {
        for (size_t i = 0; i < lessons.size(); ++i) {
            if (genderCount(lessons[i], genderOf) >= 2)
                continue;
            const int g = genderOf.value(lessons[i].front());
            bool fixed = false;
            // Nearest lessons first.
            for (size_t dist = 1; dist < lessons.size() && !fixed; ++dist) {
                for (int sign : {1, -1}) {
                    const long j = long(i) + sign * long(dist);
                    if (j < 0 || j >= long(lessons.size()) || fixed)
                        continue;
                    auto &other = lessons[size_t(j)];
                    for (size_t w = 0; w < other.size() && !fixed; ++w) {
                        if (genderOf.value(other[w]) == g)
                            continue;
                        std::vector<int> trial = other;
                        trial[w] = lessons[i].back();
                        if (genderCount(trial, genderOf) < 2)
                            continue;
                        std::swap(other[w], lessons[i].back());
                        fixed = true;
                    }
                }
            }
        }
        for (auto &l : lessons)
            std::sort(l.begin(), l.end(), [&](int a, int b) { return position.value(a) < position.value(b); });
    }
    return lessons;
}

namespace {

struct Builder {
    CurriculumTables t;
    int nextLesson = 100;
    int lessonCount = 0;

    void book(int number, const QString &name) { t.book.rows.push_back({QString::number(number), name, QStringLiteral("1")}); }
    void chapter(int id, int number, const QString &name, int bookNumber)
    {
        t.chapter.rows.push_back({QString::number(id), QString::number(number), name, QString::number(bookNumber)});
    }
    void lesson(int id, int number, const QString &name, int chapterId)
    {
        t.lesson.rows.push_back({QString::number(id), QString::number(number), name, QString::number(chapterId)});
    }
    void lessons(int chapterId, const std::vector<std::vector<int>> &ls)
    {
        int number = 1;
        for (const auto &l : ls) {
            const int id = nextLesson++;
            lesson(id, number, QStringLiteral("Lektion %1").arg(number), chapterId);
            ++number;
            ++lessonCount;
            for (int w : l)
                t.lessonWords.rows.push_back({QString::number(w), QString::number(id)});
        }
    }
};

// The endings are the app's one gender ending table (its colouring and teaching line use it too).
using Rule = gv::GenderEnding;

const std::vector<Rule> &rules() { return gv::GenderEndings(); }

const char *articleOf(int g) { return g == 0 ? "der" : g == 1 ? "die" : "das"; }

// The rule a lemma falls under: the longest listed ending it has, with a stem of at least three
// letters before it; -in after e (Bein, Wein) is no ending.
const Rule *ruleOf(const QString &lemma) { return gv::RulesBookEndingOf(lemma); }

} // namespace

bool LevelExclusions::contains(const QString &lemma, int genus) const
{
    const auto it = genders.constFind(lemma);
    return it != genders.constEnd() && (it->isEmpty() || it->contains(genus));
}

bool readLevelExclusions(const QString &path, LevelExclusions &out, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read the level exclusion list %1").arg(path);
        return false;
    }
    static const QRegularExpression space(QStringLiteral("\\s+"));
    int lineNo = 0;
    while (!f.atEnd()) {
        ++lineNo;
        QString line = QString::fromUtf8(f.readLine());
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        const QStringList parts = line.split(space, Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        int genus = -1;
        if (parts.size() == 2) {
            const QString &a = parts[1];
            genus = a == QLatin1String("der") ? 0 : a == QLatin1String("die") ? 1 : a == QLatin1String("das") ? 2 : -1;
        }
        if (parts.size() > 2 || (parts.size() == 2 && genus < 0) || !parts[0].front().isUpper()) {
            error = QStringLiteral("%1:%2: expected a noun and optionally der, die or das").arg(path).arg(lineNo);
            return false;
        }
        out.genders[parts[0]].insert(genus);
    }
    // A line without an article (-1) excludes every gender of its lemma: an empty set.
    for (auto it = out.genders.begin(); it != out.genders.end(); ++it)
        if (it->contains(-1))
            it->clear();
    return true;
}

CurriculumTables buildCurriculum(const std::vector<CurriculumWord> &words, const LevelExclusions &excluded)
{
    Builder b;
    QHash<int, int> genderOf;
    for (const CurriculumWord &w : words)
        genderOf.insert(w.id, w.genus);

    // Level words, most common first; Zeitung joins A1 (the tutorial explains -ung with it).
    std::vector<const CurriculumWord *> pool;
    const CurriculumWord *zeitung = nullptr;
    int keptOut = 0;
    for (const CurriculumWord &w : words) {
        if (w.lemma == QLatin1String("Zeitung") && w.genus == 1 && !w.multiGender)
            zeitung = &w;
        else if (w.levelCandidate && !w.multiGender && excluded.contains(w.lemma, w.genus))
            ++keptOut;
        else if (w.levelCandidate && !w.multiGender)
            pool.push_back(&w);
    }
    b.t.report << QStringLiteral("level candidates kept out by the exclusion list: %1 (%2 lemmas listed)")
                      .arg(keptOut).arg(excluded.genders.size());
    size_t at = 0;
    for (const LevelSpec &level : levelSpecs()) {
        b.book(level.book, QString::fromLatin1(level.name));
        std::vector<const CurriculumWord *> lw;
        const int size = level.size - (level.book == 1 && zeitung ? 1 : 0);
        for (int i = 0; i < size && at < pool.size(); ++i)
            lw.push_back(pool[at++]);
        int chapterNo = 0;
        auto addChapter = [&](const QString &name, const std::vector<const CurriculumWord *> &cw) {
            std::vector<int> ids, gs;
            for (const auto *w : cw) {
                ids.push_back(w->id);
                gs.push_back(w->genus);
            }
            const auto ls = splitIntoLessons(ids, gs, true);
            if (ls.empty())
                return false;
            for (const auto &l : ls)
                if (genderCount(l, genderOf) < 2)
                    return false;
            ++chapterNo;
            const int chapterId = level.book * 100 + chapterNo;
            b.chapter(chapterId, chapterNo, name, level.book);
            b.lessons(chapterId, ls);
            return true;
        };
        const size_t placedBefore = b.t.lessonWords.rows.size();
        std::vector<const CurriculumWord *> rest = lw;
        if (level.book == 1) {
            // First chapter: the most common nouns, with Zeitung in the first lesson.
            std::vector<const CurriculumWord *> first(lw.begin(), lw.begin() + std::min<size_t>(29, lw.size()));
            if (zeitung)
                first.insert(first.begin() + std::min<size_t>(2, first.size()), zeitung);
            rest.assign(lw.begin() + std::min<size_t>(29, lw.size()), lw.end());
            std::vector<int> ids, gs;
            for (const auto *w : first) {
                ids.push_back(w->id);
                gs.push_back(w->genus);
            }
            ++chapterNo;
            b.chapter(101, 1, QStringLiteral("Erste Wörter"), 1);
            b.lessons(101, {std::vector<int>(ids.begin(), ids.begin() + 15), std::vector<int>(ids.begin() + 15, ids.end())});
        }
        std::map<int, std::vector<const CurriculumWord *>> byTopic; // topic index → words
        const QStringList &topics = topicOrder();
        for (const auto *w : rest) {
            qsizetype ti = topics.indexOf(w->topic);
            if (ti < 0)
                ti = topics.size() - 1;
            byTopic[int(ti)].push_back(w);
        }
        std::vector<const CurriculumWord *> misc;
        for (auto &[ti, cw] : byTopic) {
            if (ti == int(topics.size()) - 1) {
                misc.insert(misc.end(), cw.begin(), cw.end());
                continue;
            }
            if (!addChapter(topics[ti], cw))
                misc.insert(misc.end(), cw.begin(), cw.end());
        }
        std::sort(misc.begin(), misc.end(), [&](const auto *a, const auto *c) { return a - &words[0] < c - &words[0]; });
        if (!misc.empty())
            addChapter(catchAllTopic(), misc);
        // A catch-all of fewer than 6 nouns makes no lesson: those nouns stay out of the level.
        const size_t placed = b.t.lessonWords.rows.size() - placedBefore;
        b.t.report << QStringLiteral("%1: %2 nouns in %3 chapters, catch-all \"%4\" %5 nouns (%6%)")
                          .arg(QLatin1String(level.name)).arg(placed).arg(chapterNo)
                          .arg(catchAllTopic()).arg(misc.size() >= 6 ? misc.size() : 0)
                          .arg(100.0 * double(misc.size() >= 6 ? misc.size() : 0) / double(std::max<size_t>(1, placed)), 0, 'f', 1);
    }

    // Rules book: one chapter per ending, the most common nouns that follow it, and the
    // common exceptions.
    b.book(kRulesBook, QStringLiteral("Regeln"));
    {
        std::map<const Rule *, std::vector<int>> follow;
        std::vector<int> exceptions;
        std::vector<int> exceptionGenders;
        for (const CurriculumWord &w : words) {
            // Listed nouns (homograph artefacts, coarse words) teach no rule either.
            if (w.multiGender || !w.levelCandidate || excluded.contains(w.lemma, w.genus))
                continue;
            const Rule *r = ruleOf(w.lemma);
            if (!r)
                continue;
            if (r->genus == w.genus) {
                if (follow[r].size() < 45)
                    follow[r].push_back(w.id);
            } else if (exceptions.size() < 40) {
                exceptions.push_back(w.id);
                exceptionGenders.push_back(w.genus);
            }
        }
        int chapterNo = 0;
        for (const Rule &r : rules()) {
            const auto it = follow.find(&r);
            if (it == follow.end() || it->second.size() < 6)
                continue;
            std::vector<int> gs(it->second.size(), r.genus);
            const auto ls = splitIntoLessons(it->second, gs, false);
            ++chapterNo;
            const int chapterId = kRulesBook * 100 + chapterNo;
            // -smus is the ending of the colouring table; the menu shows the whole -ismus.
            const QString shown = r.suffix == std::string_view("smus") ? QStringLiteral("ismus") : QString::fromUtf8(r.suffix);
            b.chapter(chapterId, chapterNo, QStringLiteral("Endung -%1: %2").arg(shown, QLatin1String(articleOf(r.genus))),
                      kRulesBook);
            b.lessons(chapterId, ls);
        }
        if (exceptions.size() >= 6) {
            ++chapterNo;
            const int chapterId = kRulesBook * 100 + chapterNo;
            b.chapter(chapterId, chapterNo, QStringLiteral("Ausnahmen"), kRulesBook);
            b.lessons(chapterId, splitIntoLessons(exceptions, exceptionGenders, false));
        }
        b.t.report << QStringLiteral("Regeln: %1 chapters").arg(chapterNo);
    }

    b.book(kOwnLessonsBook, QStringLiteral("Persönlich"));
    b.chapter(kOwnLessonsChapter, 1, QStringLiteral("Eigene Übungen"), kOwnLessonsBook);
    b.chapter(kDynamicChapter, 2, QStringLiteral("Training"), kOwnLessonsBook);
    b.lesson(kRandomWordsLesson, 1, QStringLiteral("Zufällige Wörter"), kDynamicChapter);
    b.lesson(kBestWordsLesson, 2, QStringLiteral("Deine besten Wörter"), kDynamicChapter);
    b.lesson(kWorstWordsLesson, 3, QStringLiteral("Deine häufigsten Fehler"), kDynamicChapter);

    b.t.book.header = {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("shown")};
    b.t.chapter.header = {QStringLiteral("chapter_id"), QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("book_ref")};
    b.t.lesson.header = {QStringLiteral("lesson_id"), QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("chapter_ref")};
    b.t.lessonWords.header = {QStringLiteral("word_id"), QStringLiteral("lesson_ref")};
    b.t.report << QStringLiteral("content lessons (ids %1 to %2): %3").arg(100).arg(b.nextLesson - 1).arg(b.lessonCount);
    return b.t;
}

} // namespace genuvo::content
