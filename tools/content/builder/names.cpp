#include "names.h"

#include <QRegularExpression>

namespace genuvo::content {

namespace {

// The stem with its last umlaut taken back (Engländ → England, Röm → Rom), empty without one.
QString withoutLastUmlaut(const QString &stem)
{
    static const QString umlauts = QStringLiteral("äöüÄÖÜ"), plain = QStringLiteral("aouAOU");
    for (qsizetype i = stem.size() - 1; i >= 0; --i)
        if (const qsizetype u = umlauts.indexOf(stem[i]); u >= 0) {
            QString s = stem;
            s[i] = plain[u];
            return s;
        }
    return QString();
}

// Place names a masculine demonym may come from, by its ending.
QStringList placeCandidates(const QString &base)
{
    QStringList stems;
    if (base.endsWith(QLatin1String("er"))) {
        const QString s = base.left(base.size() - 2); // Berlin-er, Schweiz-er, Norweg-er, Bay-er
        stems << s << s + u'n' << s + QStringLiteral("en") << s + u'e' << s + QStringLiteral("ern") << s + QStringLiteral("ien");
        if (s.endsWith(QLatin1String("an"))) // Amerikan-er, Mexikan-er, Kolumbian-er
            stems << s.left(s.size() - 1) << s.left(s.size() - 2) + u'o' << s.left(s.size() - 2) + QStringLiteral("en")
                  << s.left(s.size() - 2);
        if (s.endsWith(QLatin1String("in"))) // Dalmatin-er
            stems << s.left(s.size() - 1) + QStringLiteral("en") << s.left(s.size() - 1);
        if (s.endsWith(u'i')) // Spani-er, Kanadi-er
            stems << s + QStringLiteral("en") << s.left(s.size() - 1) + u'a' << s.left(s.size() - 1);
        if (s.endsWith(u'y')) // Liby-er
            stems << s + QStringLiteral("en");
    }
    if (base.endsWith(u'e')) {
        const QString s = base.left(base.size() - 1); // Russ-e, Pol-e, Schwed-e, Türk-e, Chines-e
        for (const char *end : {"", "en", "land", "enland", "ien", "ei", "istan", "a", "annien"})
            stems << s + QLatin1String(end);
        if (s.endsWith(QLatin1String("es"))) // Chin-ese, Vietnam-ese
            stems << s.left(s.size() - 2) << s.left(s.size() - 2) + u'a';
    }
    QStringList out;
    for (const QString &st : std::as_const(stems)) {
        out << st;
        if (const QString plain = withoutLastUmlaut(st); !plain.isEmpty())
            out << plain;
    }
    return out;
}

} // namespace

bool inhabitantExplanation(const QString &definition)
{
    static const QRegularExpression re(
        QStringLiteral(
            // "Staatsbürger von Polen", "ein Einwohner Schottlands", "weibliche Staatsangehörige Frankreichs"
            R"(^(?:(?:ein|eine|der|die)\s+)?(?:(?:männliche|weibliche|ehemalige)[rn]?\s+)?)"
            R"((?:Staatsbürger|Staatsangehörige|Einwohner|Bewohner|Bürger|Ureinwohner)(?:in|r)?\b)"
            // "Person, die in Athen lebt", "ein Mensch, der in Algerien geboren wurde"
            R"(|\b(?:Person|Frau|Mann|Mensch|jemand),? (?:die|der) (?:in|aus) \p{Lu}\p{L}+ (?:lebt|wohnt|stammt|geboren))"
            // "eine in Berlin geborene oder dort auf Dauer lebende Person"
            R"(|\bin (?:der |dem )?\p{Lu}\p{L}+(?: \([^)]*\))? geboren)"
            // "aus Asien stammende oder dort lebende Person" (not a plant "aus Ostasien stammende Kohlart")
            R"(|\baus (?:dem |der )?\p{Lu}\p{L}+ stammende[rn]?\b[^,;]{0,30}\b(?:Person|Mensch|Mann|Frau))"
            // "Angehöriger des germanischen Volks der Goten", "Mitglied eines Volksstammes"
            R"(|^(?:ein|eine)?\s*(?:Angehörige[rn]?|Mitglied) (?:eines|einer|des|der) [^,;]{0,40})"
            R"((?:volk|Volk|Völker|stamm|Stamm|Stämme|Reich|Nation|Ethnie|Israeliten))"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re.match(definition).hasMatch();
}

QStringList masculineOfFeminine(const QString &lemma)
{
    if (!lemma.endsWith(QLatin1String("in")) || lemma.size() < 5)
        return {};
    const QString base = lemma.left(lemma.size() - 2);
    QStringList out{base, base + u'e'};
    if (const QString plain = withoutLastUmlaut(base); !plain.isEmpty())
        out << plain << plain + u'e';
    return out;
}

QString placeOfDemonym(const QString &lemma, const QSet<QString> &placeNames)
{
    QStringList bases{lemma};
    if (lemma.endsWith(QLatin1String("in")))
        bases = masculineOfFeminine(lemma);
    for (const QString &b : std::as_const(bases))
        for (const QString &place : placeCandidates(b))
            if (place != b && place.size() >= 3 && placeNames.contains(place))
                return place;
    return QString();
}

bool isDemonym(const QString &lemma, const QString &mainEnglish, const QString &explanation, const QSet<QString> &placeNames)
{
    if (mainEnglish.isEmpty() || !mainEnglish[0].isUpper())
        return false;
    return inhabitantExplanation(explanation) || !placeOfDemonym(lemma, placeNames).isEmpty();
}

bool brandExplanation(const QString &definition)
{
    static const QRegularExpression re(
        // "Markenname für ...", "eine Automarke aus Stuttgart"; not a list of synonyms ("Markenname,
        // Schutzmarke" explains das Warenzeichen, a common noun).
        QStringLiteral(R"(^(?:(?:ein|eine|einer|der|die)\s+)?(?:\p{L}+\s+)?(?:(?:Markenname|Handelsname|Produktname|eingetragenes\s+Warenzeichen)\s+(?:für|des|der|eines|einer|von)\b|(?:Automarke|Automobilmarke|Automobilhersteller)\b))"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re.match(definition).hasMatch();
}

bool brandEnglish(const QString &englishGroup)
{
    static const QRegularExpression re(
        QStringLiteral(R"(\((?:[\w\- ]+ )?brand(?: name)?\)|\(a brand of |\ba trade name for\b|\((?:[\w\- ]+ )?trademark\))"));
    return re.match(englishGroup).hasMatch();
}

void collectPlaceNames(const QStringList &deGroups, const QStringList &enGroups, const QStringList &headTags,
                       QSet<QString> &placeNames)
{
    if (deGroups.isEmpty() || enGroups.isEmpty() || !headTags.contains(QLatin1String("geogr.")))
        return;
    const QString english = enGroups.front().section(QLatin1String("; "), 0, 0).trimmed();
    if (english.isEmpty() || !english[0].isUpper())
        return;
    static const QRegularExpression word(QStringLiteral(R"(^(\p{Lu}[\p{L}\-]*)(?:\s|$))"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    for (const QString &syn : deGroups.front().split(QLatin1String("; ")))
        if (const auto m = word.match(syn.trimmed()); m.hasMatch())
            placeNames.insert(m.captured(1));
}

} // namespace genuvo::content
