/*
 * Turns a list of nouns, ordered from most to least common, into rows for books, chapters, lessons
 * and lesson words, and reads the text lists and earlier tables that feed this step.
 * buildCurriculum sorts nouns into levels, groups each level by topic, cuts each topic into
 * lessons and moves synonyms apart, then adds a book of gender endings and a personal book.
 * Builder collects the rows and hands out ids, reusing those of the previous build where book,
 * chapter name and lesson number match, so previousIds has to run first. Input order carries the
 * commonness ranking throughout, so callers must keep it.
 */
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

// The order matters: buildCurriculum walks this list once and each level takes up where the last
// one stopped in the shared pool. The third value is a ceiling on nouns, and a pool that runs dry
// gives a smaller level. For A1 and A2 it applies only when there is no core list.
const std::vector<LevelSpec> &levelSpecs()
{
    static const std::vector<LevelSpec> specs = {
        {1, "A1", 600}, {2, "A2", 900}, {3, "B1", 2000}, {4, "B2", 3500}, {5, "C1", 3000}};
    return specs;
}

// The position here is also the chapter order within a level. The last entry has to stay last,
// because the catch-all is found by position, so a new topic goes before it. The spelling must
// match the names in coreTopicName, or nouns of that topic end up in the catch-all.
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

// Counts the distinct genders in a lesson. A word missing from genderOf counts as gender 0, so the
// map has to cover the whole lesson.
int genderCount(const std::vector<int> &lesson, const QHash<int, int> &genderOf)
{
    QSet<int> g;
    for (int w : lesson)
        g.insert(genderOf.value(w));
    return int(g.size());
}

} // namespace

// Cuts words into consecutive lessons of nearly equal size, about 15 words each. Fewer than 6
// words give an empty result, which callers take as "no chapter"; 6 to 9 give one short lesson;
// from 10 on each lesson holds 10 to 20. genders runs parallel to words and must be as long. With
// needMixedGenders the function tries to give each lesson two genders but cannot promise it, so
// the caller has to check.
std::vector<std::vector<int>> splitIntoLessons(const std::vector<int> &words, const std::vector<int> &genders,
                                               bool needMixedGenders)
{
    std::vector<std::vector<int>> lessons;
    const int n = int(words.size());
    if (n < 6)
        return lessons;
    int k = std::max(1, int(std::lround(n / 15.0)));
    // Rounding up n / 20 keeps lessons at 20 words or fewer. For 22 words, 22 / 15 rounds to 1
    // lesson, but (22 + 19) / 20 = 2, so the result is two lessons of 11.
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
        // The first n % k lessons take one word more, so sizes differ by one at most: 29 words in
        // 2 lessons give 15 and 14.
        const int size = n / k + (i < n % k ? 1 : 0);
        lessons.emplace_back(words.begin() + at, words.begin() + at + size);
        at += size;
    }
    // A lesson with a single gender could be answered without thinking about the article, so it
    // trades its last word for one of another gender.
    if (needMixedGenders) {
        for (size_t i = 0; i < lessons.size(); ++i) {
            if (genderCount(lessons[i], genderOf) >= 2)
                continue;
            const int g = genderOf.value(lessons[i].front());
            bool fixed = false;
            // Nearest lessons first.
            for (size_t dist = 1; dist < lessons.size() && !fixed; ++dist) {
                // At equal distance the later lesson is tried before the earlier one, so the word
                // usually moves as little as possible in the commonness order.
                for (int sign : {1, -1}) {
                    const long j = long(i) + sign * long(dist);
                    if (j < 0 || j >= long(lessons.size()) || fixed)
                        continue;
                    auto &other = lessons[size_t(j)];
                    for (size_t w = 0; w < other.size() && !fixed; ++w) {
                        if (genderOf.value(other[w]) == g)
                            continue;
                        // The trade is tried on a copy first. It counts only if the giving lesson
                        // still has two genders, so mending one lesson cannot spoil another that
                        // was already mixed.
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
        // A traded word sits in the slot of the word it replaced, so each lesson is sorted back
        // into input order, most common first.
        for (auto &l : lessons)
            std::sort(l.begin(), l.end(), [&](int a, int b) { return position.value(a) < position.value(b); });
    }
    return lessons;
}

namespace {

// Collects the output rows and assigns ids during one build. Ids of the previous build are
// reserved from the start, so a new chapter or lesson cannot take over an id that belonged to
// something else there.
struct Builder {
    CurriculumTables t;
    PreviousIds previous;
    QSet<int> usedLessons, usedChapters, reservedLessons, reservedChapters;
    int nextLesson = 100;
    int lessonCount = 0;
    int keptLessonIds = 0, newLessonIds = 0;

    explicit Builder(const PreviousIds &p) : previous(p)
    {
        // New lesson ids start at 100, or one above the highest id of the previous build if that
        // is higher: with 340 as the highest, the first new lesson gets 341.
        for (int id : p.lesson)
            reservedLessons.insert(id), nextLesson = std::max(nextLesson, id + 1);
        for (int id : p.chapter)
            reservedChapters.insert(id);
    }
    void book(int number, const QString &name) { t.book.rows.push_back({QString::number(number), name, QStringLiteral("1")}); }
    // The chapter's id: the previous build's for this book and name, else the first free
    // book × 100 + n.
    int chapterId(int bookNumber, const QString &name)
    {
        const int old = previous.chapter.value(PreviousIds::chapterKey(bookNumber, name), -1);
        if (old > 0 && !usedChapters.contains(old)) {
            usedChapters.insert(old);
            return old;
        }
        // The search skips ids already given out in this run as well as those of the previous
        // build that have not been claimed yet. If book 2 had 201 and 202 before, a new chapter
        // there gets 203, even if the old chapters are gone. It may run past the hundred, since
        // the following books skip used ids too.
        int id = bookNumber * 100 + 1;
        while (usedChapters.contains(id) || reservedChapters.contains(id))
            ++id;
        usedChapters.insert(id);
        return id;
    }
    void chapter(int id, int number, const QString &name, int bookNumber)
    {
        t.chapter.rows.push_back({QString::number(id), QString::number(number), name, QString::number(bookNumber)});
    }
    void lesson(int id, int number, const QString &name, int chapterId)
    {
        t.lesson.rows.push_back({QString::number(id), QString::number(number), name, QString::number(chapterId)});
    }
    // Writes the lessons of one chapter with their words. An id belongs to the position (book,
    // chapter name, lesson number) and not to the words, so a lesson keeps its id when its nouns
    // change, while a renamed chapter gets new lesson ids.
    void lessons(int bookNumber, const QString &chapterName, int chapterId, const std::vector<std::vector<int>> &ls)
    {
        int number = 1;
        for (const auto &l : ls) {
            int id = previous.lesson.value(PreviousIds::lessonKey(bookNumber, chapterName, number), -1);
            // The lookup gives -1 for an unknown position, and an id that could not be read as a
            // number is 0. Both fail this test and lead to a new id.
            if (id > 0 && !usedLessons.contains(id)) {
                ++keptLessonIds;
            } else {
                id = nextLesson++;
                ++newLessonIds;
            }
            usedLessons.insert(id);
            lesson(id, number, QStringLiteral("Lektion %1").arg(number), chapterId);
            ++number;
            ++lessonCount;
            for (int w : l)
                t.lessonWords.rows.push_back({QString::number(w), QString::number(id)});
        }
    }
};

// Moves words so that no lesson holds two words of one sense (Arzt, Doktor): the later one swaps
// with a word of another lesson of the chapter that clashes with neither, where both lessons keep
// two genders.
// Returns the number of clashes left.
int separateSynonyms(std::vector<std::vector<int>> &ls, const QHash<int, QString> &senseOf, const QHash<int, int> &genderOf)
{
    // Tells whether lesson holds another word of the same sense as word. except is the word about
    // to leave the lesson in a swap, so it does not count. Words without a sense clash with
    // nothing.
    auto clashes = [&](const std::vector<int> &lesson, int word, int except) {
        const QString s = senseOf.value(word);
        if (s.isEmpty())
            return false;
        for (int w : lesson)
            if (w != word && w != except && senseOf.value(w) == s)
                return true;
        return false;
    };
    // Counts words, not pairs: two synonyms that cannot be parted may add 2.
    int left = 0;
    for (size_t i = 0; i < ls.size(); ++i) {
        for (size_t a = 0; a < ls[i].size(); ++a) {
            const int w = ls[i][a];
            if (!clashes(ls[i], w, -1))
                continue;
            bool moved = false;
            for (size_t j = 0; j < ls.size() && !moved; ++j) {
                if (j == i)
                    continue;
                for (size_t b = 0; b < ls[j].size() && !moved; ++b) {
                    const int o = ls[j][b];
                    // Each word is tested against the lesson it would enter, without the word it
                    // replaces. A swap therefore removes a clash without making a new one in
                    // either lesson.
                    if (clashes(ls[j], w, o) || clashes(ls[i], o, w))
                        continue;
                    // Both lessons keep two genders at least (where they had them).
                    std::vector<int> li = ls[i], lj = ls[j];
                    std::swap(li[a], lj[b]);
                    // The limit is the lesson's present count capped at 2. A lesson with three
                    // genders may drop to two, one with two must keep both, and one with a single
                    // gender does not block the swap.
                    if (genderCount(li, genderOf) < std::min(2, genderCount(ls[i], genderOf))
                        || genderCount(lj, genderOf) < std::min(2, genderCount(ls[j], genderOf)))
                        continue;
                    std::swap(ls[i][a], ls[j][b]);
                    moved = true;
                }
            }
            if (!moved)
                ++left;
        }
    }
    return left;
}

// The endings are the app's one gender ending table (its colouring and teaching line use it too).
using Rule = gv::GenderEnding;

// The rules book looks endings up by the address of their entry, so the pointer from ruleOf has to
// point into this same table.
const std::vector<Rule> &rules() { return gv::GenderEndings(); }

const char *articleOf(int g) { return g == 0 ? "der" : g == 1 ? "die" : "das"; }

// The rule a lemma falls under: the longest listed ending it has, with a stem of at least three
// letters before it; -in after e (Bein, Wein) is no ending.
const Rule *ruleOf(const QString &lemma) { return gv::RulesBookEndingOf(lemma); }

} // namespace

// An empty set stands for every gender, as left by readLevelExclusions for a line with no article.
// A lemma that is not listed is not excluded.
bool LevelExclusions::contains(const QString &lemma, int genus) const
{
    const auto it = genders.constFind(lemma);
    return it != genders.constEnd() && (it->isEmpty() || it->contains(genus));
}

// Reads one noun per line, with an optional article and comments after #. It stops at the first
// bad line with path and line number in error; entries read before it stay in out, so the result
// should be used only on success.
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
        // -1 has two uses here: with a single word on the line it means "every gender", with two
        // words it means the article was not recognised, which the check below turns into an
        // error.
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

// Needs words sorted with the most common first and with unique ids, since genders and senses are
// looked up by id. The pools hold pointers into words, so the vector must stay unchanged during
// the call.
CurriculumTables buildCurriculum(const std::vector<CurriculumWord> &words, const LevelExclusions &excluded,
                                 const PreviousIds &previous)
{
    Builder b(previous);
    QHash<int, int> genderOf;
    QHash<int, QString> senseOf;
    for (const CurriculumWord &w : words) {
        genderOf.insert(w.id, w.genus);
        if (!w.sense.isEmpty())
            senseOf.insert(w.id, w.sense);
    }

    // Level words, most common first; Zeitung joins A1 (the tutorial explains -ung with it).
    // Core-list words make A1 and A2, the other candidates B1 to C1.
    std::vector<const CurriculumWord *> corePool[3], pool;
    const CurriculumWord *zeitung = nullptr;
    int keptOut = 0;
    for (const CurriculumWord &w : words) {
        // A core-list noun counts as a candidate even without levelCandidate. Nouns with several
        // genders stay out, as a question on them would have no single answer.
        const bool candidate = (w.levelCandidate || w.coreLevel > 0) && !w.multiGender;
        // Zeitung is taken out before the exclusion and core tests, so neither list can remove it
        // from the first chapter, and it is in no pool that could place it a second time.
        if (w.lemma == QLatin1String("Zeitung") && w.genus == 1 && !w.multiGender)
            zeitung = &w;
        else if (candidate && excluded.contains(w.lemma, w.genus))
            ++keptOut;
        else if (candidate && (w.coreLevel == 1 || w.coreLevel == 2))
            corePool[w.coreLevel].push_back(&w);
        else if (candidate)
            pool.push_back(&w);
    }
    b.t.report << QStringLiteral("level candidates kept out by the exclusion list: %1 (%2 lemmas listed)")
                      .arg(keptOut).arg(excluded.genders.size());
    // Shared by all levels and not reset, so no pool word lands in two levels. With a core list it
    // is still 0 at B1, which then starts with the most common noun outside the core.
    size_t at = 0;
    int synonymClashes = 0;
    for (const LevelSpec &level : levelSpecs()) {
        b.book(level.book, QString::fromLatin1(level.name));
        std::vector<const CurriculumWord *> lw;
        // Without a core list, A1 and A2 fill by commonness as the other levels do.
        if (level.book <= 2 && (!corePool[1].empty() || !corePool[2].empty())) {
            lw = corePool[level.book];
        } else {
            // Zeitung is added to A1 separately and takes one of its places: 599 nouns come from
            // the pool, 600 with Zeitung.
            const int size = level.size - (level.book == 1 && zeitung ? 1 : 0);
            for (int i = 0; i < size && at < pool.size(); ++i)
                lw.push_back(pool[at++]);
        }
        int chapterNo = 0;
        // Writes a chapter only if its words form lessons that each have two genders. On false
        // nothing has been written and no chapter number or id is used up, so the caller can pass
        // the same words on to the catch-all.
        auto addChapter = [&](const QString &name, const std::vector<const CurriculumWord *> &cw) {
            std::vector<int> ids, gs;
            for (const auto *w : cw) {
                ids.push_back(w->id);
                gs.push_back(w->genus);
            }
            auto ls = splitIntoLessons(ids, gs, true);
            if (ls.empty())
                return false;
            for (const auto &l : ls)
                if (genderCount(l, genderOf) < 2)
                    return false;
            synonymClashes += separateSynonyms(ls, senseOf, genderOf);
            ++chapterNo;
            const int chapterId = b.chapterId(level.book, name);
            b.chapter(chapterId, chapterNo, name, level.book);
            b.lessons(level.book, name, chapterId, ls);
            return true;
        };
        const size_t placedBefore = b.t.lessonWords.rows.size();
        std::vector<const CurriculumWord *> rest = lw;
        if (level.book == 1) {
            // First chapter: the most common nouns, with Zeitung third in the first lesson.
            std::vector<const CurriculumWord *> first(lw.begin(), lw.begin() + std::min<size_t>(29, lw.size()));
            if (zeitung)
                first.insert(first.begin() + std::min<size_t>(2, first.size()), zeitung);
            rest.assign(lw.begin() + std::min<size_t>(29, lw.size()), lw.end());
            std::vector<int> ids;
            for (const auto *w : first)
                ids.push_back(w->id);
            const size_t half = std::min<size_t>(15, ids.size());
            std::vector<std::vector<int>> ls = {std::vector<int>(ids.begin(), ids.begin() + long(half)),
                                                std::vector<int>(ids.begin() + long(half), ids.end())};
            // Zeitung stays where the tutorial expects it.
            QHash<int, QString> senses = senseOf;
            if (zeitung)
                senses.remove(zeitung->id);
            synonymClashes += separateSynonyms(ls, senses, genderOf);
            ++chapterNo;
            const QString name = QStringLiteral("Erste Wörter");
            const int chapterId = b.chapterId(1, name);
            b.chapter(chapterId, 1, name, 1);
            b.lessons(1, name, chapterId, ls);
        }
        // The map is ordered by topic index, so chapters come out in the order of topicOrder.
        // Within a topic the nouns keep their commonness order.
        std::map<int, std::vector<const CurriculumWord *>> byTopic; // topic index → words
        const QStringList &topics = topicOrder();
        for (const auto *w : rest) {
            qsizetype ti = topics.indexOf(w->topic);
            if (ti < 0)
                ti = topics.size() - 1;
            byTopic[int(ti)].push_back(w);
        }
        std::vector<const CurriculumWord *> misc;
        // Suppose a core level has topics of 4 and 30 nouns and 1 noun in the catch-all. The 4
        // join the catch-all, which then holds 5, still too few for a lesson, so all 5 go to the
        // topic of 30. The merging has to run in this order, because the first step can fill the
        // catch-all enough to stand alone.
        if (level.book <= 2) {
            // A topic too small for a lesson joins the catch-all; a catch-all too small for one
            // joins the largest topic, so that no core noun is lost.
            for (auto it = byTopic.begin(); it != byTopic.end();) {
                if (it->first != int(topics.size()) - 1 && it->second.size() < 6) {
                    // This may create the catch-all entry during the loop. Inserting into a
                    // std::map leaves the iterator valid, and the new entry has the highest index,
                    // so the loop reaches it last and keeps it.
                    byTopic[int(topics.size()) - 1].insert(byTopic[int(topics.size()) - 1].end(), it->second.begin(),
                                                           it->second.end());
                    it = byTopic.erase(it);
                } else {
                    ++it;
                }
            }
            auto last = byTopic.find(int(topics.size()) - 1);
            if (last != byTopic.end() && last->second.size() < 6 && byTopic.size() > 1) {
                // The catch-all has the highest index and the map has at least two entries here,
                // so begin() is a real topic. Among equally large topics the first one wins.
                auto largest = byTopic.begin();
                for (auto it = byTopic.begin(); it != byTopic.end(); ++it)
                    if (it != last && it->second.size() > largest->second.size())
                        largest = it;
                largest->second.insert(largest->second.end(), last->second.begin(), last->second.end());
                byTopic.erase(last);
            }
        }
        for (auto &[ti, cw] : byTopic) {
            if (ti == int(topics.size()) - 1) {
                misc.insert(misc.end(), cw.begin(), cw.end());
                continue;
            }
            // Topics that cannot make a chapter, being too small or without enough genders to mix,
            // are collected for the catch-all.
            if (!addChapter(topics[ti], cw))
                misc.insert(misc.end(), cw.begin(), cw.end());
        }
        // misc was filled topic by topic. The offset of each pointer in words is its commonness
        // rank, so sorting by it restores the order that the lessons rely on.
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
    b.t.report << QStringLiteral("words left in a lesson with another word of their sense (a chapter of one lesson, or no swap keeps two genders): %1")
                      .arg(synonymClashes);

    // Rules book: one chapter per ending, the most common nouns that follow it, and the
    // common exceptions.
    b.book(kRulesBook, QStringLiteral("Regeln"));
    {
        // Independent of the levels: a noun can have a row in a level lesson and another in this
        // book. The caps of 45 and 40 keep the first, and so most common, nouns, and later ones
        // are dropped.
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
        // Walks the table and not the map, whose order depends on addresses, so that chapters
        // follow the table's order from build to build.
        for (const Rule &r : rules()) {
            const auto it = follow.find(&r);
            if (it == follow.end() || it->second.size() < 6)
                continue;
            std::vector<int> gs(it->second.size(), r.genus);
            // All nouns here share the gender of the ending, so mixing genders is switched off. 45
            // nouns give three lessons of 15.
            const auto ls = splitIntoLessons(it->second, gs, false);
            ++chapterNo;
            // -smus is the ending of the colouring table; the menu shows the whole -ismus.
            const QString shown = r.suffix == std::string_view("smus") ? QStringLiteral("ismus") : QString::fromUtf8(r.suffix);
            // The name is part of the key under which ids are kept, so changing this wording gives
            // the chapter and its lessons new ids in the next build.
            const QString name = QStringLiteral("Endung -%1: %2").arg(shown, QLatin1String(articleOf(r.genus)));
            const int chapterId = b.chapterId(kRulesBook, name);
            b.chapter(chapterId, chapterNo, name, kRulesBook);
            b.lessons(kRulesBook, name, chapterId, ls);
        }
        if (exceptions.size() >= 6) {
            ++chapterNo;
            const QString name = QStringLiteral("Ausnahmen");
            const int chapterId = b.chapterId(kRulesBook, name);
            b.chapter(chapterId, chapterNo, name, kRulesBook);
            b.lessons(kRulesBook, name, chapterId, splitIntoLessons(exceptions, exceptionGenders, false));
        }
        b.t.report << QStringLiteral("Regeln: %1 chapters").arg(chapterNo);
    }

    // These rows have fixed ids and go past chapterId and lessons, so they are not in the lesson
    // count of the report. The three training lessons get no words here.
    b.book(kOwnLessonsBook, QStringLiteral("Persönlich"));
    b.chapter(kOwnLessonsChapter, 1, QStringLiteral("Eigene Übungen"), kOwnLessonsBook);
    b.chapter(kDynamicChapter, 2, QStringLiteral("Training"), kOwnLessonsBook);
    b.lesson(kRandomWordsLesson, 1, QStringLiteral("Zufällige Wörter"), kDynamicChapter);
    b.lesson(kBestWordsLesson, 2, QStringLiteral("Deine besten Wörter"), kDynamicChapter);
    b.lesson(kWorstWordsLesson, 3, QStringLiteral("Deine häufigsten Fehler"), kDynamicChapter);

    // The column order must match the rows pushed by Builder and the positions that previousIds
    // reads, where the name is column 2 and the reference to the parent is column 3.
    b.t.book.header = {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("shown")};
    b.t.chapter.header = {QStringLiteral("chapter_id"), QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("book_ref")};
    b.t.lesson.header = {QStringLiteral("lesson_id"), QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("chapter_ref")};
    b.t.lessonWords.header = {QStringLiteral("word_id"), QStringLiteral("lesson_ref")};
    b.t.report << QStringLiteral("content lessons: %1 (ids kept from the previous build %2, new ids %3)")
                      .arg(b.lessonCount).arg(b.keptLessonIds).arg(b.newLessonIds);
    return b.t;
}

} // namespace genuvo::content

namespace genuvo::content {

// An unknown code gives an empty string, which readCoreNouns reports as an error. The catch-all
// has no code, so a core noun cannot be assigned to it by the list.
QString coreTopicName(const QString &code)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("essen"), QStringLiteral("Essen und Trinken")},
        {QStringLiteral("tiere"), QStringLiteral("Tiere")},
        {QStringLiteral("koerper"), QStringLiteral("Körper und Gesundheit")},
        {QStringLiteral("menschen"), QStringLiteral("Familie und Menschen")},
        {QStringLiteral("kleidung"), QStringLiteral("Kleidung")},
        {QStringLiteral("wohnen"), QStringLiteral("Wohnen")},
        {QStringLiteral("orte"), QStringLiteral("Orte und Gebäude")},
        {QStringLiteral("verkehr"), QStringLiteral("Verkehr und Reisen")},
        {QStringLiteral("arbeit"), QStringLiteral("Arbeit und Wirtschaft")},
        {QStringLiteral("natur"), QStringLiteral("Natur und Wetter")},
        {QStringLiteral("stoffe"), QStringLiteral("Stoffe und Materialien")},
        {QStringLiteral("zeit"), QStringLiteral("Zeit und Kalender")},
        {QStringLiteral("staat"), QStringLiteral("Staat und Gesellschaft")},
        {QStringLiteral("technik"), QStringLiteral("Technik und Wissenschaft")},
        {QStringLiteral("kultur"), QStringLiteral("Kultur, Musik und Sport")},
        {QStringLiteral("sprache"), QStringLiteral("Sprache und Wissen")},
        {QStringLiteral("gefuehle"), QStringLiteral("Gefühle und Denken")},
        {QStringLiteral("alltag"), QStringLiteral("Dinge des Alltags")},
        {QStringLiteral("handlung"), QStringLiteral("Handlungen und Ereignisse")},
        {QStringLiteral("eigenschaft"), QStringLiteral("Eigenschaften und Zustände")},
    };
    return names.value(code);
}

// Reads lines such as "Apfel der A1 essen Äpfel : apple", which gives genus 0, level 1, the topic
// "Essen und Trinken", the plural Äpfel and one translation. Plural and translations are optional.
// The first bad line ends the reading with false, and nouns from the lines before it stay in out.
bool readCoreNouns(const QString &path, std::vector<CoreNoun> &out, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read the core noun list %1").arg(path);
        return false;
    }
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QSet<QString> seen;
    int lineNo = 0;
    while (!f.atEnd()) {
        ++lineNo;
        QString line = QString::fromUtf8(f.readLine());
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype colon = line.indexOf(u':');
        // Only the part before the first colon is split at spaces, so translations may contain
        // spaces, and further colons stay in their text.
        const QStringList parts = line.left(colon < 0 ? line.size() : colon).split(space, Qt::SkipEmptyParts);
        auto fail = [&](const QString &why) {
            error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(why);
            return false;
        };
        if (parts.size() < 4 || parts.size() > 5)
            return fail(QStringLiteral("expected: Lemma article level topic [plural] : english"));
        CoreNoun n;
        n.lemma = parts[0];
        const QString &a = parts[1];
        n.genus = a == QLatin1String("der") ? 0 : a == QLatin1String("die") ? 1 : a == QLatin1String("das") ? 2 : -1;
        n.level = parts[2] == QLatin1String("A1") ? 1 : parts[2] == QLatin1String("A2") ? 2 : 0;
        n.topic = coreTopicName(parts[3]);
        if (parts.size() == 5)
            n.plural = parts[4];
        if (colon >= 0)
            for (const QString &e : line.mid(colon + 1).split(u','))
                if (!e.trimmed().isEmpty())
                    n.english << e.trimmed();
        if (n.lemma.isEmpty() || !n.lemma.front().isUpper())
            return fail(QStringLiteral("the lemma must start with a capital"));
        if (n.genus < 0)
            return fail(QStringLiteral("the article must be der, die or das"));
        if (n.level == 0)
            return fail(QStringLiteral("the level must be A1 or A2"));
        if (n.topic.isEmpty())
            return fail(QStringLiteral("unknown topic %1").arg(parts[3]));
        // The gender is part of the key, so "See" may be listed once with der and once with die,
        // while a second line with the same article is an error.
        const QString key = n.lemma + u'\t' + QString::number(n.genus);
        if (seen.contains(key))
            return fail(QStringLiteral("%1 is listed twice").arg(n.lemma));
        seen.insert(key);
        out.push_back(n);
    }
    return true;
}

// buildCurriculum and previousIds must form keys the same way for ids to be found again. The tab
// keeps the fields apart, so a number at the end of a chapter name cannot run into the lesson
// number.
QString PreviousIds::lessonKey(int book, const QString &chapter, int number)
{
    return QString::number(book) + u'\t' + chapter + u'\t' + QString::number(number);
}

QString PreviousIds::chapterKey(int book, const QString &chapter) { return QString::number(book) + u'\t' + chapter; }

// Builds the id lookup from the tables of an earlier build. Chapters are read first, because a
// lesson row names its chapter only by id while the key needs the book and chapter name.
PreviousIds previousIds(const Table &book, const Table &chapter, const Table &lesson)
{
    Q_UNUSED(book);
    PreviousIds p;
    QHash<QString, QPair<int, QString>> chapterOf; // chapter id → (book, name)
    for (const QStringList &c : chapter.rows) {
        if (c.size() < 4)
            continue;
        const int bookNumber = c[3].toInt();
        // The personal book has fixed ids. Leaving it out here also drops its lessons below, as
        // their chapter is then unknown, so those ids do not raise the starting point for new
        // lesson ids.
        if (bookNumber == kOwnLessonsBook)
            continue;
        chapterOf.insert(c[0], {bookNumber, c[2]});
        p.chapter.insert(PreviousIds::chapterKey(bookNumber, c[2]), c[0].toInt());
    }
    for (const QStringList &l : lesson.rows) {
        if (l.size() < 4 || !chapterOf.contains(l[3]))
            continue;
        const auto [bookNumber, name] = chapterOf.value(l[3]);
        p.lesson.insert(PreviousIds::lessonKey(bookNumber, name, l[1].toInt()), l[0].toInt());
    }
    return p;
}

} // namespace genuvo::content
