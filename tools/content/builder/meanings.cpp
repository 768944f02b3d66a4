#include "meanings.h"

#include <QRegularExpression>

#include <algorithm>

namespace genuvo::content {

namespace {

// One to four words before a colon at the start of a definition.
const QRegularExpression &labelPattern()
{
    static const QRegularExpression label(QStringLiteral(R"(^((?:[\p{L}\-]+[ ,]*){1,4}):\s+)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return label;
}

QString labelOf(const QString &definition)
{
    const auto m = labelPattern().match(definition);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

bool isUsageLabel(const QString &label, const QString &lemma)
{
    return !label.isEmpty() && !label.contains(lemma, Qt::CaseInsensitive);
}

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

bool isCoarseSense(const QString &definition)
{
    static const QRegularExpression coarse(QStringLiteral("abwertend|pejorativ|vulgär|derb|schimpfwort|beleidigend|obszön|ordinär"));
    return coarse.match(labelOf(definition).toLower()).hasMatch();
}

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
            break;
        }
    }
    const QString l = labelOf(sense.definition);
    if (isUsageLabel(l, lemma) && !isNeutralLabel(l))
        score -= 2;
    return score;
}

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
    int best = def;
    for (int i = 0; i < int(senses.size()); ++i)
        if (scores[size_t(i)] > scores[size_t(best)]
            && (!strict || completeDefinition(learnerMeaning(senses[size_t(i)].definition, lemma))))
            best = i;
    const int sd = scores[size_t(def)], sb = scores[size_t(best)];
    if (strict)
        return sb >= 4 && sb >= sd + 3 ? best : def;
    if (sb >= 2 && sb > sd + 1 && (sd < 4 || sb >= sd + 4))
        return best;
    return def;
}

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
    QString m = definition.simplified();
    m.remove(QStringLiteral(" ()"));
    for (int i = 0; i < 2; ++i) {
        const auto match = labelPattern().match(m);
        if (!match.hasMatch())
            break;
        const QString l = match.captured(1).trimmed();
        if (l.startsWith(QStringLiteral("kurz für")) && !l.contains(lemma, Qt::CaseInsensitive))
            break;
        const QString rest = m.mid(match.capturedLength()).trimmed();
        if (rest.size() < 3)
            break;
        m = rest;
    }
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
        if (const auto ir = irregular.constFind(w); ir != irregular.constEnd())
            alternatives += QStringLiteral("|") + *ir;
        if (w.endsWith(QLatin1String("man")))
            alternatives += QStringLiteral("|") + QRegularExpression::escape(w.left(w.size() - 3)) + QStringLiteral("men");
        if (w.endsWith(QLatin1String("fe")) || w.endsWith(u'f'))
            alternatives += QStringLiteral("|") + QRegularExpression::escape(w.left(w.size() - (w.endsWith(u'e') ? 2 : 1)))
                            + QStringLiteral("ves");
        const QRegularExpression re(QStringLiteral("(?<![\\p{L}])(?:") + alternatives + QStringLiteral(")(?![\\p{L}])"),
                                    QRegularExpression::UseUnicodePropertiesOption);
        if (re.match(low).hasMatch())
            return true;
    }
    return false;
}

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
