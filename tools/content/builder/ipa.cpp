#include "ipa.h"

#include <QStringList>

namespace genuvo::content {

namespace {

bool isVowel(QChar c)
{
    static const QString vowels = QStringLiteral("aeiouyɛɪɔʊœøʏəɐɑæɒʌɜɘɵɤ");
    return vowels.contains(c);
}

// A two-consonant onset that German allows (Strauß, Platz, Kraft, Schwester).
bool onsetPair(const QString &pair)
{
    static const QStringList pairs = {"ʃt", "ʃp", "ʃl", "ʃm", "ʃn", "ʃv", "ʃʁ", "pl", "bl", "kl", "ɡl", "fl", "pʁ",
                                      "bʁ", "tʁ", "dʁ", "kʁ", "ɡʁ", "fʁ", "kv", "kn", "ɡn", "ts", "pf", "st", "sp"};
    return pairs.contains(pair);
}

} // namespace

QString unstressed(const QString &ipa)
{
    QString s = ipa;
    s.remove(u'ˈ');
    s.remove(u'ˌ');
    s.remove(u'/');
    return s.trimmed();
}

QString espeakToWiktionary(const QString &in)
{
    QString s = in.trimmed();
    s.remove(QChar(0x200D)); // zero-width joiner between the letters of a diphthong
    s.replace(QStringLiteral("??"), QStringLiteral("ʊʁ"));
    s.remove(u'?');
    // Aspiration marks after plosives ("kh") are no phonemes.
    for (const char *p : {"kh", "th", "ph"})
        s.replace(QString::fromLatin1(p), QString(QLatin1Char(p[0])));
    s.replace(u'ɾ', u'ʁ');
    s.replace(u'r', u'ʁ');
    s.replace(u'ɜ', u'ɐ');
    s.replace(u'ɑ', u'a');
    s.replace(QStringLiteral("aɪ"), QStringLiteral("aɪ̯"));
    s.replace(QStringLiteral("aʊ"), QStringLiteral("aʊ̯"));
    s.replace(QStringLiteral("ɔø"), QStringLiteral("ɔʏ̯"));
    s.replace(QStringLiteral("ɔY"), QStringLiteral("ɔʏ̯"));
    // Stress marks: espeak writes them before the vowel; move each before its syllable's onset.
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c != u'ˈ' && c != u'ˌ') {
            out += c;
            continue;
        }
        // Walk back over the consonants just written (at most two when they form an onset).
        qsizetype j = out.size();
        int consonants = 0;
        while (j > 0 && !isVowel(out[j - 1]) && out[j - 1] != u'ː' && out[j - 1] != u'̯' && out[j - 1] != u'ˈ'
               && out[j - 1] != u'ˌ' && consonants < 3) {
            --j;
            ++consonants;
        }
        qsizetype take = std::min<qsizetype>(consonants, 1);
        if (consonants >= 2 && onsetPair(out.mid(out.size() - 2, 2)))
            take = 2;
        out.insert(out.size() - take, c);
    }
    s = out;
    s.replace(QStringLiteral("ts"), QStringLiteral("t͡s"));
    s.replace(QStringLiteral("tʃ"), QStringLiteral("t͡ʃ"));
    s.replace(QStringLiteral("pf"), QStringLiteral("p͡f"));
    // Syllabic consonants at the end: Regen ˈʁeːɡn̩, Himmel ˈhɪml̩ (not after a vowel).
    for (const char *c : {"n", "l", "m"}) {
        const QString e = QStringLiteral("ə") + QLatin1String(c);
        if (s.endsWith(e) && s.size() > 2 && !isVowel(s[s.size() - 3]))
            s = s.left(s.size() - 2) + QLatin1String(c) + QChar(0x0329);
    }
    // One syllable: no stress mark.
    int nuclei = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        if ((isVowel(s[i]) && (i == 0 || !isVowel(s[i - 1])) && !(i + 1 < s.size() && s[i + 1] == QChar(0x032F)))
            || s[i] == QChar(0x0329))
            ++nuclei;
    if (nuclei <= 1)
        s = unstressed(s);
    return s;
}

QString compoundIpa(const QString &firstIpa, const QString &linking, const QString &headIpa)
{
    const QString a = unstressed(firstIpa), h = unstressed(headIpa);
    if (a.isEmpty() || h.isEmpty())
        return QString();
    QString link;
    if (linking == QLatin1String("s"))
        link = QStringLiteral("s");
    else if (linking == QLatin1String("es"))
        link = QStringLiteral("əs");
    else if (linking == QLatin1String("n"))
        link = QStringLiteral("n");
    else if (linking == QLatin1String("en"))
        link = QStringLiteral("ən");
    else if (linking == QLatin1String("er"))
        link = QStringLiteral("ɐ");
    else if (linking == QLatin1String("e"))
        link = QStringLiteral("ə");
    else if (!linking.isEmpty())
        return QString();
    const bool vowelStart = isVowel(h[0]);
    return QStringLiteral("ˈ") + a + link + QStringLiteral("ˌ") + (vowelStart ? QStringLiteral("ʔ") : QString()) + h;
}

} // namespace genuvo::content
