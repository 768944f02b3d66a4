/*
 * Picks the sense of a word that a learner should see and cleans up its dictionary definition,
 * then orders translations and rates example sentences to go with it. chooseSenseByEnglish starts
 * from defaultSense and moves to another sense only when the scores of senseScore are clearly
 * better; in its strict mode the cleaned text from learnerMeaning must also look complete. Much
 * depends on the words before a definition's first colon, which are read in three ways:
 * labelPattern takes any few words, isLabelPart accepts only listed ones, and isCoarseSense
 * searches them for keywords. Nothing is kept between calls except constant patterns and tables.
 */
#include "meanings.h"

#include <QRegularExpression>

#include <algorithm>

namespace genuvo::content {

namespace {

// One to four words before a colon at the start of a definition.
const QRegularExpression &labelPattern()
{
    // Group 1 is the label without its colon. The space required after the colon keeps "3:1" or a
    // colon at the very end from counting, and a digit, full stop or semicolon before the colon
    // prevents a match.
    static const QRegularExpression label(QStringLiteral(R"(^((?:[\p{L}\-]+[ ,]*){1,4}):\s+)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return label;
}

QString labelOf(const QString &definition)
{
    const auto m = labelPattern().match(definition);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// One part of a label prefix, lowercased and trimmed.
bool isLabelPart(QString part)
{
    static const QRegularExpression plural(
        QStringLiteral(R"(^plural\s*\d+(?:\s*(?:und|,|/|oder)\s*\d+)*$)"), QRegularExpression::UseUnicodePropertiesOption);
    static const char *const grammar[] = {"kein plural", "ohne plural", "nur plural", "nur im plural", "meist plural",
                                          "meist im plural", "plural selten", "selten plural", "nur singular",
                                          "nur im singular", "meist singular", "meist im singular", "ohne artikel",
                                          "meist ohne artikel", "mit artikel", "unzählbar", "zählbar"};
    static const char *const words[] = {
        "veraltet", "veraltend", "historisch", "standardsprachlich", "fachsprachlich", "umgangssprachlich",
        "gehoben", "salopp", "scherzhaft", "familiär", "regional", "landschaftlich", "übertragen", "metaphorisch",
        "bildlich", "unscharf", "allgemein", "selten", "ugs.", "militär", "philosophie", "ontologie", "medizin",
        "biologie", "zoologie", "botanik", "chemie", "physik", "mathematik", "technik", "recht", "religion",
        "wirtschaft", "linguistik", "sprachwissenschaft", "grammatik", "musik", "sport", "politik", "geschichte",
        "seefahrt", "schifffahrt", "textilwesen", "psychologie", "informatik", "jägersprache", "bergbau",
        "gastronomie", "kochkunst", "theologie", "astronomie", "geologie", "geografie", "geographie"};
    static const char *const qualifiers[] = {"auch", "meist", "oft", "speziell", "besonders", "insbesondere",
                                             "vor allem", "nur", "noch", "heute", "sonst", "eher", "im engeren sinne",
                                             "regional", "standardsprachlich", "fachsprachlich"};
    part = part.trimmed();
    // Qualifiers can be stacked, so stripping repeats until none is left: "meist auch regional"
    // becomes "auch regional", then "regional". The space in the prefix keeps a qualifier standing
    // alone, so that last "regional" survives to be found among the words.
    for (bool again = true; again;) {
        again = false;
        for (const char *q : qualifiers) {
            const QString prefix = QString::fromUtf8(q) + u' ';
            if (part.startsWith(prefix)) {
                part = part.mid(prefix.size()).trimmed();
                again = true;
            }
        }
    }
    // An empty part must fail here: below it would split into no alternatives, and all_of over an
    // empty list is true.
    if (part.isEmpty())
        return false;
    // Tested before the split at "und", because "plural 1 und 2" would otherwise fall into "plural
    // 1" and "2", and a bare number is no label.
    if (plural.match(part).hasMatch())
        return true;
    for (const char *g : grammar)
        if (part == QString::fromUtf8(g))
            return true;
    // Labels joined by "und" ("selten und veraltet"), a subject given as two joined by a slash
    // ("Linguistik/Sprachwissenschaft").
    if (part.contains(QLatin1String(" und "))) {
        const QStringList joined = part.split(QStringLiteral(" und "));
        // Each side goes through the whole test again, its own qualifiers included, so "selten und
        // oft scherzhaft" passes. One unknown side rejects the whole part.
        return std::all_of(joined.begin(), joined.end(), [](const QString &p) { return isLabelPart(p); });
    }
    const QStringList alternatives = part.split(u'/', Qt::SkipEmptyParts);
    return std::all_of(alternatives.begin(), alternatives.end(), [](const QString &a) {
        const QString w = a.trimmed();
        return std::any_of(std::begin(words), std::end(words), [&](const char *x) { return w == QString::fromUtf8(x); });
    });
}

} // namespace

// Cuts the prefix only when every comma-separated part of it is a known label, so an ordinary
// definition with a colon stays whole: "oft scherzhaft, regional: Berufsgruppe" gives
// "Berufsgruppe". A definition that is nothing but labels and a colon gives an empty string.
QString withoutSenseLabels(const QString &definition)
{
    QString m = definition.trimmed();
    // A label left after a cut-off one starts with a comma (", oft scherzhaft: Berufsgruppe").
    while (m.startsWith(u',') || m.startsWith(u';'))
        m = m.mid(1).trimmed();
    const qsizetype colon = m.indexOf(u':');
    if (colon <= 0 || (colon + 1 < m.size() && !m.at(colon + 1).isSpace()))
        return m;
    const QStringList parts = m.left(colon).toLower().split(u',');
    if (!std::all_of(parts.begin(), parts.end(), [](const QString &p) { return isLabelPart(p); }))
        return m;
    return m.mid(colon + 1).trimmed();
}

// A label that contains the lemma is taken as part of the content, not as a note on usage. An
// empty label, meaning none was found, is no usage label either.
bool isUsageLabel(const QString &label, const QString &lemma)
{
    return !label.isEmpty() && !label.contains(lemma, Qt::CaseInsensitive);
}

// Only the start of the label is compared, so the order of its words matters: "regional, veraltet"
// is neutral, "veraltet, regional" is not.
bool isNeutralLabel(const QString &label)
{
    static const char *const neutral[] = {"allgemein", "kein plural", "ohne plural", "plural selten", "plural 1", "plural 2",
                                          "meist plural", "nur plural", "unzählbar", "zählbar", "meist im singular",
                                          "meist singular", "nur singular", "singular", "umgangssprachlich", "familiär",
                                          "kurz für", "kurzform", "ohne artikel", "in der allgemeinsprache",
                                          "mit unbestimmten artikel", "mit unbestimmtem artikel", "regional"};
    const QString l = label.toLower();
    return std::any_of(std::begin(neutral), std::end(neutral),
                       [&](const char *n) { return l.startsWith(QString::fromUtf8(n)); });
}

// Needs a colon within the first kLongLabel characters; a keyword elsewhere in the definition does
// not count. The keywords are bound only on the left, so inflected forms such as "abwertende"
// match too. Each piece between commas or semicolons is tested by itself, so a relative clause
// excuses only its own piece.
bool isCoarseSense(const QString &definition)
{
    // The label is everything before the first colon, however it is joined ("Schimpfwort;
    // beleidigend:", "scherzhaft, aber auch oft abwertend, wenn es lästig fällt:").
    static const QRegularExpression coarse(
        QStringLiteral(R"((?<!\p{L})(?:abwertend|pejorativ|vulgär|derb|schimpfwort|beleidigend|obszön|ordinär))"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QString d = definition.trimmed();
    const qsizetype colon = d.indexOf(u':');
    if (colon <= 0 || colon > kLongLabel || (colon + 1 < d.size() && !d.at(colon + 1).isSpace()))
        return false;
    // A clause that describes the thing ("Tier, das als derb gilt:") is no label.
    static const QRegularExpression clause(QStringLiteral(R"(^(?:der|die|das|dem|den|deren|dessen|welche[rsmn]?)\s)"));
    const QStringList parts = d.left(colon).toLower().split(QRegularExpression(QStringLiteral("[,;]")));
    return std::any_of(parts.begin(), parts.end(), [](const QString &p) {
        const QString t = p.trimmed();
        return !clause.match(t).hasMatch() && coarse.match(t).hasMatch();
    });
}

// Keeps the order but shifts the positions: an index chosen from the result does not fit the
// unfiltered list. The result may be empty, for which chooseSenseByEnglish returns -1.
std::vector<MeaningSense> withoutCoarseSenses(const std::vector<MeaningSense> &senses)
{
    std::vector<MeaningSense> out;
    for (const MeaningSense &s : senses)
        if (!isCoarseSense(s.definition))
            out.push_back(s);
    return out;
}

// The first definition without a usage label wins, even over an earlier neutral one. Failing that,
// the first neutral one is taken, then simply the first; -1 is returned only for an empty list.
int defaultSense(const QStringList &definitions, const QString &lemma)
{
    int neutral = -1;
    for (int i = 0; i < definitions.size(); ++i) {
        const QString l = labelOf(definitions[i]);
        if (!isUsageLabel(l, lemma))
            return i;
        if (neutral < 0 && isNeutralLabel(l))
            neutral = i;
    }
    return neutral >= 0 ? neutral : definitions.isEmpty() ? -1 : 0;
}

// Measures how well a sense's translations agree with those reached through the English words.
// With English "train, move", a language agreeing through "train" gives 2 and another agreeing
// only through "move" gives 1, together 3; a usage label that is not neutral lowers that to 1.
int senseScore(const MeaningSense &sense, const QString &lemma, const QStringList &english,
               const EnglishTranslations &englishTo)
{
    int score = 0;
    for (const auto &[lang, translations] : sense.translations) {
        for (int i = 0; i < english.size(); ++i) {
            const auto e = englishTo.constFind(english[i].toLower());
            if (e == englishTo.constEnd())
                continue;
            const auto x = e->find(lang);
            if (x == e->end() || !x->second.intersects(translations))
                continue;
            score += i == 0 ? 2 : 1;
            // Each language counts once, through the earliest English word that fits, so one
            // language can add at most 2. The thresholds in chooseSenseByEnglish rely on this.
            break;
        }
    }
    const QString l = labelOf(sense.definition);
    if (isUsageLabel(l, lemma) && !isNeutralLabel(l))
        score -= 2;
    return score;
}

// Rejects texts that are very short or break off, either at a colon, comma or hyphen or on a
// lowercase preposition, article or conjunction: "Person, die mit" fails, "ein Tier mit Fell"
// passes.
bool completeDefinition(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() < 8 || t.endsWith(u':') || t.endsWith(u',') || t.endsWith(u'-'))
        return false;
    static const QRegularExpression cut(QStringLiteral(R"(\s(?:von|vom|zu|zum|zur|für|mit|aus|in|im|an|am|auf|der|die|das|des|dem|den|ein|eine|einer|eines|und|oder)$)"));
    return !cut.match(t).hasMatch();
}

int chooseSenseByEnglish(const std::vector<MeaningSense> &senses, const QString &lemma, const QStringList &english,
                         const EnglishTranslations &englishTo, Margin margin)
{
    QStringList definitions;
    for (const MeaningSense &s : senses)
        definitions << s.definition;
    const int def = defaultSense(definitions, lemma);
    if (def < 0)
        return -1;
    std::vector<int> scores;
    for (const MeaningSense &s : senses)
        scores.push_back(senseScore(s, lemma, english, englishTo));
    const bool strict = margin == Margin::TwoLanguages;
    // Starting from the default with a strict comparison means that a tie keeps the default, and
    // among equally better senses the earliest. In strict mode an incomplete definition cannot
    // replace it, though the default itself is not tested.
    int best = def;
    for (int i = 0; i < int(senses.size()); ++i)
        if (scores[size_t(i)] > scores[size_t(best)]
            && (!strict || completeDefinition(learnerMeaning(senses[size_t(i)].definition, lemma))))
            best = i;
    const int sd = scores[size_t(def)], sb = scores[size_t(best)];
    // Since a language gives at most 2, a score of 4 needs at least two languages. A default at 2
    // against a best of 4 stays, because 5 would be needed.
    if (strict)
        return sb >= 4 && sb >= sd + 3 ? best : def;
    // The looser rule asks for a lead of 2, so 3 beats 1. A default that already has 4 is well
    // supported and yields only to a lead of 4: 6 against 4 changes nothing, 8 does.
    if (sb >= 2 && sb > sd + 1 && (sd < 4 || sb >= sd + 4))
        return best;
    return def;
}

// Reorders without dropping anything, and both halves keep their order. The sense's set is
// searched in lowercase, so its entries must be lowercase to be found.
QStringList translationsOfSenseFirst(const QStringList &translations, const MeaningSense &sense, int language)
{
    const auto it = sense.translations.find(language);
    if (it == sense.translations.end() || it->second.isEmpty())
        return translations;
    QStringList first, rest;
    for (const QString &t : translations)
        (it->second.contains(t.toLower()) ? first : rest) << t;
    return first + rest;
}

// Appends the reverse translations not yet present. For a sense-aligned list a word must also be
// in englishTo, which is searched in lowercase. skipped may be null; it reports words held back by
// these tests, not duplicates.
QStringList padWithReverse(const QStringList &translations, bool senseAligned, const QStringList &reverse,
                           const QStringList &coarse, const QSet<QString> &englishTo, bool *skipped)
{
    QStringList out = translations;
    bool left = false;
    for (const QString &x : reverse) {
        if (out.contains(x))
            continue;
        if ((senseAligned && !englishTo.contains(x.toLower())) || coarse.contains(x, Qt::CaseInsensitive)) {
            left = true;
            continue;
        }
        out << x;
    }
    if (skipped)
        *skipped = left;
    return out;
}

QString learnerMeaning(const QString &definition, const QString &lemma)
{
    QString m = withoutSenseLabels(definition.simplified());
    // Works because simplified() has already reduced the space before the empty brackets to a
    // single one.
    m.remove(QStringLiteral(" ()"));
    if (m.isEmpty())
        return m;
    // Removes up to two further labels of any wording, which the closed list above does not know.
    // "kurz für" with the full form stays, since that tells the learner something, unless it names
    // the lemma itself.
    for (int i = 0; i < 2; ++i) {
        const auto match = labelPattern().match(m);
        if (!match.hasMatch())
            break;
        const QString l = match.captured(1).trimmed();
        if (l.startsWith(QStringLiteral("kurz für")) && !l.contains(lemma, Qt::CaseInsensitive))
            break;
        const QString rest = m.mid(match.capturedLength()).trimmed();
        // With almost nothing after the colon, the words before it are the better meaning and
        // stay.
        if (rest.size() < 3)
            break;
        m = rest;
    }
    // Only the first semicolon is considered, and only if at least 12 characters precede it, so
    // the result can still be longer than kLongMeaning.
    if (m.size() > kLongMeaning) {
        const qsizetype semi = m.indexOf(QLatin1String("; "));
        if (semi >= 12)
            m = m.left(semi);
    }
    return m;
}

bool englishNamesAny(const QString &sentence, const QStringList &english)
{
    const QString low = sentence.toLower();
    for (const QString &e : english) {
        QString w = e.trimmed().toLower();
        if (w.isEmpty())
            continue;
        QString stem = QRegularExpression::escape(w);
        QString alternatives = stem + QStringLiteral("|") + stem + QStringLiteral("s|") + stem + QStringLiteral("es");
        if (w.endsWith(u'y'))
            alternatives += QStringLiteral("|") + QRegularExpression::escape(w.left(w.size() - 1)) + QStringLiteral("ies");
        // Irregular plurals: -man → -men, -f/-fe → -ves, and a few of their own.
        static const QHash<QString, QString> irregular{
            {QStringLiteral("child"), QStringLiteral("children")}, {QStringLiteral("foot"), QStringLiteral("feet")},
            {QStringLiteral("tooth"), QStringLiteral("teeth")},    {QStringLiteral("mouse"), QStringLiteral("mice")},
            {QStringLiteral("person"), QStringLiteral("people")},  {QStringLiteral("goose"), QStringLiteral("geese")}};
        // Looked up by the whole item, so "child" also finds "children", while "grandchild" gets
        // only the regular forms.
        if (const auto ir = irregular.constFind(w); ir != irregular.constEnd())
            alternatives += QStringLiteral("|") + *ir;
        if (w.endsWith(QLatin1String("man")))
            alternatives += QStringLiteral("|") + QRegularExpression::escape(w.left(w.size() - 3)) + QStringLiteral("men");
        // "knife" loses two letters and "wolf" one before "ves" is added, giving "knives" and
        // "wolves".
        if (w.endsWith(QLatin1String("fe")) || w.endsWith(u'f'))
            alternatives += QStringLiteral("|") + QRegularExpression::escape(w.left(w.size() - (w.endsWith(u'e') ? 2 : 1)))
                            + QStringLiteral("ves");
        // The letter bounds on both sides keep "car" from being found in "scar" or "care".
        const QRegularExpression re(QStringLiteral("(?<![\\p{L}])(?:") + alternatives + QStringLiteral(")(?![\\p{L}])"),
                                    QRegularExpression::UseUnicodePropertiesOption);
        if (re.match(low).hasMatch())
            return true;
    }
    return false;
}

// The score is a cost, so lower is better. Five words, one of them rare, with the lemma only in an
// inflected form and no end mark, cost 5 + rareWordCost + 1 + 3.
int exampleScore(const QString &sentence, const QString &lemma, const QStringList &forms, const ExampleScoring &scoring)
{
    static const QRegularExpression token(QStringLiteral(R"(\p{L}[\p{L}\-]*)"), QRegularExpression::UseUnicodePropertiesOption);
    int score = 0;
    bool hasLemma = false;
    for (auto it = token.globalMatch(sentence); it.hasNext();) {
        const QString w = it.next().captured(0);
        ++score;
        if (w == lemma)
            hasLemma = true;
        if (forms.contains(w))
            continue;
        // Rank 0 stands for an unknown word and costs as much as a rare one. Without a rank table
        // this applies to each word outside forms, and to the lemma too if forms lacks it.
        const int r = scoring.rank ? scoring.rank->value(w.toLower(), 0) : 0;
        if (r == 0 || r > scoring.commonWords)
            score += scoring.rareWordCost;
    }
    // A sentence cut short in the source ("Das gehört zum Menschen einfach da") ends without a mark.
    const QString t = sentence.trimmed();
    const bool ended = t.endsWith(u'.') || t.endsWith(u'!') || t.endsWith(u'?') || t.endsWith(u'\u201C') || t.endsWith(u'"');
    return score + (hasLemma ? 0 : 1) + (ended ? 0 : 3);
}

} // namespace genuvo::content
