#include "ipa.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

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

bool isStressOrSyllableMark(QChar c) { return c == u'ˈ' || c == u'ˌ' || c == u'.'; }

// The letters that can spell an IPA consonant (final devoicing included: d for t, g for k).
QString lettersOf(QChar c)
{
    static const QHash<QChar, QString> letters = {
        {u'k', "kgcqx"}, {u'ɡ', "g"}, {u'g', "g"}, {u't', "tdz"}, {u'd', "d"}, {u's', "sßzx"}, {u'z', "s"}, {u'f', "fvp"},
        {u'v', "wv"},    {u'l', "l"}, {u'm', "m"},   {u'n', "n"}, {u'p', "pb"},    {u'b', "b"}, {u'ʁ', "r"},
        {u'ʃ', "s"},     {u'x', ""},  {u'ç', "g"},   {u'ŋ', "n"}, {u'ʒ', "gj"},    {u'j', "jy"}, {u'h', "h"}};
    return letters.value(c);
}

// The most sounds c that one cluster of consonant letters of the word can give (Handtuch "ndt":
// two t; Sehenswürdigkeit "gk" after i: one k, the g is ç). A written e between consonants counts
// as silent (Codetabelle "de|t"), so that only plainly single letters count as one.
int soundsInOneCluster(const QString &lemma, QChar c)
{
    const QString low = lemma.toLower();
    static const QString vowels = QStringLiteral("aiouyäöü");
    int best = 0, n = 0;
    for (qsizetype i = 0; i <= low.size(); ++i) {
        if (i == low.size() || vowels.contains(low[i])) {
            best = std::max(best, n);
            n = 0;
            continue;
        }
        if (low[i] == u'e')
            continue;
        auto at = [&](const char *s) { return low.mid(i, qsizetype(qstrlen(s))) == QLatin1String(s); };
        if (at("sch")) {
            n += c == u'ʃ' ? 1 : 0;
            i += 2;
        } else if (at("ch")) {
            n += (c == u'x' || c == u'ç' || c == u'k') ? 1 : 0;
            i += 1;
        } else if (at("ck") || at("ph") || at("th")) {
            n += lettersOf(c).contains(low[i + 1]) || (c == u'f' && low[i] == u'p') ? 1 : 0;
            i += 1;
        } else if (low[i] == u'g' && i > 0 && low[i - 1] == u'i' && i + 1 < low.size() && !vowels.contains(low[i + 1])
                   && low[i + 1] != u'e' && low.mid(i + 1, 4) != QLatin1String("lich")) {
            n += c == u'ç' ? 1 : 0; // -ig before a consonant
        } else {
            n += lettersOf(c).contains(low[i]) ? 1 : 0;
        }
    }
    return best;
}

// Positions of doubled consonants (the first of the two) that the written word does not double.
QList<qsizetype> unjustifiedDoubles(const QString &lemma, const QString &ipa)
{
    QList<qsizetype> out;
    for (qsizetype i = 0; i + 1 < ipa.size(); ++i) {
        const QChar c = ipa[i];
        static const QString consonants = QStringLiteral("bdfɡghjklmnpʁstvxzʃʒçŋ");
        if (!consonants.contains(c))
            continue;
        if (i > 0 && ipa[i - 1] == QChar(0x0361)) // the second half of an affricate (t͡s)
            continue;
        qsizetype j = i + 1;
        if (j < ipa.size() && isStressOrSyllableMark(ipa[j]))
            ++j;
        if (j >= ipa.size() || ipa[j] != c)
            continue;
        if (j + 1 < ipa.size() && (ipa[j + 1] == QChar(0x0329) || ipa[j + 1] == QChar(0x030D) || ipa[j + 1] == QChar(0x0361)))
            continue; // a syllabic consonant (Einordnen ˈaɪ̯nɔʁdnn̩) or an affricate's first half
        if (soundsInOneCluster(lemma, c) < 2)
            out << i;
    }
    return out;
}

// The -ig of the word before k or g (Sehenswürdigkeit, Flüssiggas), not before -lich.
bool igBeforeVelar(const QString &lemma)
{
    static const QRegularExpression re(QStringLiteral("ig[kg](?!lich)"), QRegularExpression::CaseInsensitiveOption);
    return re.match(lemma).hasMatch();
}

} // namespace

int doubledJoints(const QString &lemma, const QString &ipa) { return int(unjustifiedDoubles(lemma, ipa).size()); }

QString mendDoubledJoints(const QString &lemma, const QString &ipa)
{
    QString s = ipa;
    if (igBeforeVelar(lemma)) {
        // ɪk|k, ɪɡ|ɡ, ɪk|ɡ: the first velar of the pair is the ç of -ig.
        static const QRegularExpression ig(QStringLiteral("ɪ[kɡ](?=[ˈˌ.]?[kɡ])"));
        s.replace(ig, QStringLiteral("ɪç"));
    }
    const QList<qsizetype> doubles = unjustifiedDoubles(lemma, s);
    for (qsizetype k = doubles.size() - 1; k >= 0; --k)
        s.remove(doubles[k], 1); // the first of the two: a stress mark stays before the onset
    return s;
}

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
