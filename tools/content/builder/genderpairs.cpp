/*
 * Parses a list of nouns that occur with several genders, joins it with the dictionary rows and
 * then empties example sentences that show a different gender of the same spelling. The parser's
 * entries are looked up by lemma and genus to give table rows, and the clearing step reads the
 * group and kind back from those rows, so it has to run after the table is built. Genus is the
 * number 0, 1 or 2 throughout and becomes the bit 1 << genus where articles are compared. The
 * clearing step also uses a word id directly as an index into the dictionary rows, so ids must
 * equal row positions.
 */
#include "genderpairs.h"

#include "schema.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace genuvo::content {

namespace {

// Exact, case-sensitive match; the result doubles as the index into the articles array in
// buildGenderPairs, and -1 lets the parser reject the entry.
int genusOfArticle(const QString &article)
{
    if (article == QLatin1String("der"))
        return 0;
    if (article == QLatin1String("die"))
        return 1;
    if (article == QLatin1String("das"))
        return 2;
    return -1;
}

} // namespace

bool parseGenderPairs(const QString &text, std::vector<GenderPairEntry> &out, QString &error)
{
    // On failure, out keeps the entries parsed before the bad line, so callers must go by the
    // return value.
    out.clear();
    QSet<QString> seen;
    int lineNo = 0;
    for (QString line : text.split(u'\n')) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the text.
        ++lineNo;
        const qsizetype hash = line.indexOf(u'#');
        // The cut comes before the columns are split, so a '#' ends the line even inside a
        // meaning.
        if (hash >= 0)
            line.truncate(hash);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cols = line.split(u'\t');
        auto fail = [&](const QString &why) {
            error = QStringLiteral("gender_pairs.txt line %1: %2").arg(lineNo).arg(why);
            return false;
        };
        // Columns are counted before trimming, so an extra tab at the end of a line is an error
        // too.
        if (cols.size() != 3)
            return fail(QStringLiteral("expected lemma, kind and articles separated by tabs"));
        GenderPairEntry e;
        e.lemma = cols[0].trimmed();
        const QString kind = cols[1].trimmed();
        if (e.lemma.isEmpty())
            return fail(QStringLiteral("empty lemma"));
        if (kind == QLatin1String("variant")) {
            e.variant = true;
            for (const QString &a : cols[2].split(u',')) {
                const int g = genusOfArticle(a.trimmed());
                if (g < 0)
                    return fail(QStringLiteral("\"%1\" is no article").arg(a.trimmed()));
                e.genera.push_back(g);
            }
        } else if (kind == QLatin1String("homograph")) {
            for (const QString &part : cols[2].split(u'|')) {
                const qsizetype colon = part.indexOf(u':');
                // colon > 0 demands some text before the colon. Only the first colon separates:
                // "der:Sinn" has it at 3, giving genus 0 and the hint "Sinn", while later colons
                // stay part of the hint.
                const int g = colon > 0 ? genusOfArticle(part.left(colon).trimmed()) : -1;
                const QString hint = colon > 0 ? part.mid(colon + 1).trimmed() : QString();
                if (g < 0 || hint.isEmpty())
                    return fail(QStringLiteral("expected \"article:meaning\", not \"%1\"").arg(part.trimmed()));
                // Genus and hint are appended together, which keeps the two lists parallel;
                // buildGenderPairs relies on the shared index.
                e.genera.push_back(g);
                e.hints << hint;
            }
        } else {
            return fail(QStringLiteral("kind \"%1\" is neither variant nor homograph").arg(kind));
        }
        // Comparing the distinct count with the list size catches repeats: "der, der" gives 2
        // genera but 1 distinct value and is refused. Since there are just three articles, this
        // also limits an entry to three genera.
        const QSet<int> distinct(e.genera.begin(), e.genera.end());
        if (e.genera.size() < 2 || size_t(distinct.size()) != e.genera.size())
            return fail(QStringLiteral("expected two or three different articles"));
        if (seen.contains(e.lemma))
            return fail(QStringLiteral("%1 is listed twice").arg(e.lemma));
        seen.insert(e.lemma);
        out.push_back(std::move(e));
    }
    return true;
}

GenderPairsResult buildGenderPairs(const std::vector<GenderPairEntry> &entries,
                                   const std::vector<QStringList> &dictionaryRows)
{
    static const char *const articles[3] = {"der", "die", "das"};
    GenderPairsResult result;
    result.table.header = {QStringLiteral("word_id"), QStringLiteral("group_id"), QStringLiteral("kind"),
                           QStringLiteral("hint")};
    // lemma + genus -> the first id of that row
    QHash<QString, int> idOf;
    for (const QStringList &r : dictionaryRows) {
        // Rows too short to have a genus column are skipped rather than read out of range.
        if (r.size() <= kColGenus)
            continue;
        // The genus is joined as text, so a row is found only if its column holds plain "0", "1"
        // or "2", as QString::number writes it below.
        const QString key = r[kColLemma] + u'\t' + r[kColGenus];
        // If several rows share lemma and genus, the first one wins and later ones never enter the
        // table.
        if (!idOf.contains(key))
            idOf.insert(key, r[kColId].toInt());
    }
    std::vector<QStringList> rows;
    for (const GenderPairEntry &e : entries) {
        std::vector<int> ids;
        QStringList lacking;
        for (int g : e.genera) {
            const auto it = idOf.constFind(e.lemma + u'\t' + QString::number(g));
            if (it == idOf.constEnd())
                lacking << QStringLiteral("%1 (%2)").arg(e.lemma, QString::fromLatin1(articles[g]));
            else
                ids.push_back(*it);
        }
        // One absent article drops the whole entry. This also keeps ids parallel to genera and
        // hints below, because a gap would shift the later ids onto the wrong hint.
        if (!lacking.isEmpty()) {
            result.missing << lacking;
            continue;
        }
        // With ids 812 and 340, both rows get group 340, whatever order the articles were listed
        // in.
        const int group = *std::min_element(ids.begin(), ids.end());
        for (size_t i = 0; i < ids.size(); ++i) {
            rows.push_back({QString::number(ids[i]), QString::number(group),
                            e.variant ? QStringLiteral("variant") : QStringLiteral("homograph"),
                            e.variant ? QString() : e.hints.value(qsizetype(i))});
            result.groupOfId.insert(ids[i], group);
        }
    }
    // Ids are text here, so they are compared as numbers; as strings "10" would sort before "9".
    std::sort(rows.begin(), rows.end(),
              [](const QStringList &a, const QStringList &b) { return a[0].toInt() < b[0].toInt(); });
    result.table.rows = std::move(rows);
    return result;
}

namespace {

// The genders an article-like word before a singular noun can show (bit 0 der, 1 die, 2 das);
// 0 when the word is no article.
int gendersOfDeterminer(const QString &word)
{
    // Ambiguous forms carry every singular gender they can stand for: "der" is masculine
    // nominative or feminine dative and genitive, hence 1 | 2, and "dem" is masculine or neuter,
    // hence 1 | 4.
    static const QHash<QString, int> fixed = {
        {QStringLiteral("der"), 1 | 2},  {QStringLiteral("die"), 2},     {QStringLiteral("das"), 4},
        {QStringLiteral("dem"), 1 | 4},  {QStringLiteral("den"), 1},     {QStringLiteral("des"), 1 | 4},
        {QStringLiteral("im"), 1 | 4},   {QStringLiteral("am"), 1 | 4},  {QStringLiteral("vom"), 1 | 4},
        {QStringLiteral("zum"), 1 | 4},  {QStringLiteral("beim"), 1 | 4}, {QStringLiteral("zur"), 2},
        {QStringLiteral("ins"), 4},      {QStringLiteral("ans"), 4},     {QStringLiteral("aufs"), 4},
        {QStringLiteral("diese"), 2},    {QStringLiteral("dieser"), 1 | 2}, {QStringLiteral("dieses"), 4},
        {QStringLiteral("diesen"), 1},   {QStringLiteral("diesem"), 1 | 4},
    };
    const QString w = word.toLower();
    if (const auto it = fixed.constFind(w); it != fixed.constEnd())
        return *it;
    static const QRegularExpression einWord(QStringLiteral("^(ein|kein|mein|dein|sein|ihr|unser|euer|eur)(e|er|es|en|em)?$"));
    const QRegularExpressionMatch m = einWord.match(w);
    if (!m.hasMatch())
        return 0;
    const QString ending = m.captured(2);
    // A bare "ein", like "eines" and "einem", can precede a masculine or a neuter, so it never
    // separates der from das.
    if (ending.isEmpty() || ending == QLatin1String("es") || ending == QLatin1String("em"))
        return 1 | 4;
    if (ending == QLatin1String("e"))
        return 2;
    // "ihrer" and "unserer" count as fitting all three genders, whereas "einer" or "meiner" shows
    // die alone.
    if (ending == QLatin1String("er"))
        return m.captured(1) == QLatin1String("ihr") || m.captured(1) == QLatin1String("unser") ? 1 | 2 | 4 : 2;
    return 1; // -en
}

} // namespace

// The first exact occurrence of the lemma with a determiner decides, and inflected forms are not
// matched. A sentence must prove the gender: "in der See" gives 1 | 2, which fits both der See and
// die See, so with the other as a rival it is rejected for either. No determiner at all also gives
// false.
bool exampleFitsGender(const QString &sentence, const QString &lemma, int genus, const std::vector<int> &otherGenera,
                       bool pluralLikeSingular)
{
    static const QRegularExpression wordRe(QStringLiteral("[\\p{L}\\p{M}]+"));
    QStringList words;
    for (auto it = wordRe.globalMatch(sentence); it.hasNext();)
        words << it.next().captured(0);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i] != lemma)
            continue;
        int genders = 0;
        // Looks back over at most three words, nearest first. The determiner test precedes the
        // capital test, so a sentence-initial "Die" is still recognised as an article.
        for (qsizetype j = i - 1; j >= 0 && j >= i - 3; --j) {
            genders = gendersOfDeterminer(words[j]);
            if (genders)
                break;
            if (words[j].front().isUpper())
                break; // another noun: no article of this one
        }
        if (!genders)
            continue;
        // Such an article may belong to the plural and then says nothing about gender. Widening it
        // to all bits makes the check below fail as soon as otherGenera is not empty.
        if (pluralLikeSingular && (genders == 2 || genders == 1))
            genders = 1 | 2 | 4;
        if (!(genders & (1 << genus)))
            return false;
        for (int g : otherGenera)
            if (genders & (1 << g))
                return false;
        return true;
    }
    return false;
}

int clearExamplesOfOtherHomographs(const GenderPairsResult &pairs, std::vector<QStringList> &dictionaryRows)
{
    // Groups hold variant and homograph rows alike; the separate id set restricts the clearing to
    // homographs.
    QHash<int, std::vector<int>> membersOfGroup;
    QSet<int> homograph;
    for (const QStringList &r : pairs.table.rows) {
        membersOfGroup[r[1].toInt()].push_back(r[0].toInt());
        if (r[2] == QLatin1String("homograph"))
            homograph.insert(r[0].toInt());
    }
    int cleared = 0;
    for (auto it = membersOfGroup.constBegin(); it != membersOfGroup.constEnd(); ++it) {
        bool pluralLikeSingular = false;
        for (int id : it.value()) {
            const QStringList &r = dictionaryRows[size_t(id)];
            // One member whose plural equals the lemma is enough to make "die" and "den" ambiguous
            // for the whole group, since the sentence could mean that member's plural.
            pluralLikeSingular = pluralLikeSingular || r[kColNomPl] == r[kColLemma];
        }
        for (int id : it.value()) {
            if (!homograph.contains(id) || id < 0 || size_t(id) >= dictionaryRows.size())
                continue;
            QStringList &r = dictionaryRows[size_t(id)];
            // An example that is already empty is not counted as cleared.
            if (r[kColExample].isEmpty())
                continue;
            std::vector<int> others;
            for (int o : it.value())
                if (o != id)
                    others.push_back(dictionaryRows[size_t(o)][kColGenus].toInt());
            if (!exampleFitsGender(r[kColExample], r[kColLemma], r[kColGenus].toInt(), others, pluralLikeSingular)) {
                r[kColExample].clear();
                ++cleared;
            }
        }
    }
    return cleared;
}

} // namespace genuvo::content
