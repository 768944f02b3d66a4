#include "forms.h"

namespace genuvo::content {

QString deumlaut(const QString &s)
{
    QString t = s.toLower();
    t.replace(u'ä', u'a');
    t.replace(u'ö', u'o');
    t.replace(u'ü', u'u');
    return t;
}

QString dativePlural(const QString &plural)
{
    if (plural.isEmpty())
        return plural;
    if (plural.endsWith(u'e') || plural.endsWith(QLatin1String("el")) || plural.endsWith(QLatin1String("er")))
        return plural + u'n';
    return plural;
}

QString strongGenitive(const QString &lemma)
{
    if (lemma.endsWith(QLatin1String("nis")))
        return lemma + QStringLiteral("ses");
    // -s after a short vowel doubles: des Busses, des Omnibusses, des Kürbisses, des Atlasses
    // (not after a long vowel or diphthong: des Hauses, des Glases, des Kreises; des Globus
    // follows the Latin rule below).
    const qsizetype n = lemma.size();
    if (lemma == QLatin1String("Bus") || lemma.endsWith(QLatin1String("nibus")) || (n >= 5 && (lemma.endsWith(QLatin1String("is")) || lemma.endsWith(QLatin1String("as")))
                                                 && !QStringLiteral("aeiouäöüy").contains(lemma[n - 3].toLower())))
        return lemma + QStringLiteral("ses");
    // Latin and Greek -us/-os after a consonant stay unchanged (des Globus, des Kosmos); des
    // Hauses, des Busses do not.
    if ((lemma.endsWith(QLatin1String("us")) || lemma.endsWith(QLatin1String("os"))) && lemma.size() >= 5
        && !QStringLiteral("aeiouäöüy").contains(lemma[lemma.size() - 3].toLower()))
        return lemma;
    if (lemma.endsWith(u's') || lemma.endsWith(u'ß') || lemma.endsWith(u'x') || lemma.endsWith(u'z')
        || lemma.endsWith(QLatin1String("sch")))
        return lemma + QStringLiteral("es");
    return lemma + u's';
}

bool mixedDeclension(const QString &lemma)
{
    static const QStringList mixed = {QStringLiteral("Name"),  QStringLiteral("Gedanke"), QStringLiteral("Glaube"),
                                      QStringLiteral("Wille"), QStringLiteral("Friede"),  QStringLiteral("Funke"),
                                      QStringLiteral("Same"),  QStringLiteral("Haufe"),   QStringLiteral("Buchstabe")};
    for (const QString &m : mixed)
        if (lemma == m || (lemma.endsWith(m.toLower()) && lemma.size() > m.size()))
            return true;
    return false;
}

SingularForms singularForms(const QString &lemma, int gender, const GwNoun *gw)
{
    SingularForms s;
    s.akk = lemma;
    s.dat = lemma;
    s.gen = gender == kFem ? lemma : strongGenitive(lemma);
    // The Gedanke type whatever the morphology says: den Gedanken, des Gedankens.
    if (gender == kMasc && lemma.endsWith(u'e') && mixedDeclension(lemma)) {
        s.cls = SingularClass::Mixed;
        s.akk = s.dat = lemma + u'n';
        s.gen = lemma + QStringLiteral("ns");
        return s;
    }
    if (gender == kMasc && lemma.endsWith(u'e') && (!gw || gw->gender != kMasc)) {
        // Without morphology data for the masculine: a masculine in -e is weak (der Junge, den
        // Jungen), a few take -ns in the genitive (der Gedanke, des Gedankens).
        const bool isMixed = mixedDeclension(lemma);
        s.cls = isMixed ? SingularClass::Mixed : SingularClass::Weak;
        s.akk = s.dat = lemma + u'n';
        s.gen = lemma + (isMixed ? QStringLiteral("ns") : QStringLiteral("n"));
        return s;
    }
    if (gender == kFem || !gw || gw->gender == kFem)
        return s;
    const QString &akk = gw->forms[kAkkSg];
    const QString &dat = gw->forms[kDatSg];
    const QString &gen = gw->forms[kGenSg];
    const QString n = lemma + u'n', en = lemma + QStringLiteral("en");
    if (gender == kMasc && akk == n && dat == n && gen == lemma + QStringLiteral("ns")) {
        s.cls = SingularClass::Mixed; // der Name, des Namens
        s.akk = s.dat = n;
        s.gen = gen;
        return s;
    }
    if (gender == kMasc && (akk == n || akk == en) && (dat == n || dat == en)) {
        // n-declension (der Junge, den Jungen); Herr takes -n in the singular and -en in the plural.
        s.cls = SingularClass::Weak;
        const QString form = lemma.endsWith(QLatin1String("err")) ? n : akk;
        s.akk = s.dat = s.gen = form;
        return s;
    }
    if (gender == kNeut && akk == lemma && dat == en && gen == lemma + QStringLiteral("ens")) {
        s.cls = SingularClass::Herz; // das Herz, dem Herzen, des Herzens
        s.dat = dat;
        s.gen = gen;
        return s;
    }
    // The morphology's genitive, unless it is a bare -s after s, ß, x, z or sch (Schatzs, Buses).
    const bool sibilant = lemma.endsWith(u's') || lemma.endsWith(u'ß') || lemma.endsWith(u'x') || lemma.endsWith(u'z')
                          || lemma.endsWith(QLatin1String("sch"));
    if ((gen == lemma + u's' && !sibilant) || (gen == lemma + QStringLiteral("es") && !lemma.endsWith(u's'))
        || (gen == lemma && (lemma.endsWith(u's') || lemma.endsWith(u'x') || lemma.endsWith(u'z')) && s.gen == lemma))
        s.gen = gen;
    return s;
}

QString fixedPlural(const QString &lemma, int gender, const QString &plural)
{
    // das Wort, Sprichwort, Hauptwort: Wörter (Worte is the plural of sayings).
    if (gender == kNeut && lemma.endsWith(QLatin1String("wort"), Qt::CaseInsensitive) && plural == lemma + u'e')
        return lemma.left(lemma.size() - 4) + (lemma.size() == 4 ? QStringLiteral("Wörter") : QStringLiteral("wörter"));
    // die Antwort: Antworten.
    if (gender == kFem && lemma.endsWith(QLatin1String("wort"), Qt::CaseInsensitive) && plural == lemma + u'e')
        return lemma + QStringLiteral("en");
    return plural;
}

Forms makeForms(const QString &lemma, int gender, const QString &pluralIn, const GwNoun *gw)
{
    SingularForms s = singularForms(lemma, gender, gw);
    const QString plural = fixedPlural(lemma, gender, pluralIn);
    // A weak masculine always has its plural in -n; one in -s (der Service, die Services) is a
    // strong loanword: den Service, des Services.
    if (s.cls == SingularClass::Weak && plural.endsWith(u's') && !plural.endsWith(QLatin1String("ns"))) {
        s.cls = SingularClass::Strong;
        s.akk = s.dat = lemma;
        s.gen = strongGenitive(lemma);
    }
    Forms f;
    f[kNomSg] = lemma;
    f[kAkkSg] = s.akk;
    f[kDatSg] = s.dat;
    f[kGenSg] = s.gen;
    f[kNomPl] = f[kAkkPl] = f[kGenPl] = plural;
    f[kDatPl] = dativePlural(plural);
    return f;
}

QString longGenitive(const QString &lemma, int gender, const QString &genitive)
{
    if (gender == kFem || genitive != lemma + u's')
        return genitive;
    int nuclei = 0;
    for (qsizetype i = 0; i < lemma.size(); ++i)
        if (QStringLiteral("aeiouäöüy").contains(lemma[i].toLower()) && (i == 0 || !QStringLiteral("aeiouäöüy").contains(lemma[i - 1].toLower())))
            ++nuclei;
    const QChar last = lemma.back().toLower();
    if (nuclei != 1 || QStringLiteral("aeiouäöüyhw").contains(last) || lemma.contains(u'y'))
        return genitive;
    return lemma + QStringLiteral("es");
}

Forms compoundForms(const QString &prefix, const Forms &head)
{
    Forms f;
    for (size_t i = 0; i < f.size(); ++i) {
        if (head[i].isEmpty())
            continue;
        f[i] = prefix + head[i].left(1).toLower() + head[i].mid(1);
    }
    return f;
}

bool regularPlural(const QString &lemma, int gender, const QString &plural)
{
    if (plural.isEmpty())
        return false;
    auto ends = [&lemma](std::initializer_list<const char *> list) {
        for (const char *e : list)
            if (lemma.endsWith(QString::fromUtf8(e)))
                return true;
        return false;
    };
    if (gender == kFem) {
        if (ends({"ung", "heit", "keit", "schaft", "ion", "ität", "enz", "anz", "ur", "ik", "ei", "ade", "ette", "ose"})
            && plural == lemma + (lemma.endsWith(u'e') ? QStringLiteral("n") : QStringLiteral("en")))
            return true;
        if (lemma.endsWith(QLatin1String("in")) && plural == lemma + QStringLiteral("nen"))
            return true;
        if ((lemma.endsWith(u'e')) && plural == lemma + u'n')
            return true; // die Blume, Linie, Straße
        return false;
    }
    if (ends({"chen", "lein"}) && gender == kNeut)
        return plural == lemma;
    if (ends({"el", "er"}) && gender != kFem && plural == lemma)
        return true;
    if (ends({"ling"}) && gender == kMasc)
        return plural == lemma + u'e';
    if (ends({"ment"}) && gender == kNeut)
        return plural == lemma + u'e';
    if (ends({"ismus"}) && gender == kMasc)
        return plural == lemma.left(lemma.size() - 2) + QStringLiteral("en");
    return false;
}

bool plausiblePlural(const QString &lemma, const QString &plural)
{
    // The first letter may take the umlaut: Arzt → Ärzte, Apfel → Äpfel, Ofen → Öfen.
    if (plural.isEmpty() || lemma.isEmpty() || deumlaut(plural.left(1)) != deumlaut(lemma.left(1)))
        return false;
    const QString l = deumlaut(lemma), p = deumlaut(plural);
    // The lemma (umlauts aside) with a plural ending: Tage, Männer, Frauen, Autos, Busse, Lehrerinnen.
    static const char *const endings[] = {"", "e", "en", "er", "s", "se", "es"};
    for (const char *e : endings)
        if (p == l + QLatin1String(e))
            return true;
    // -n only after -e, -el, -er, -ar (Blumen, Kartoffeln, Federn, Nachbarn), -nen after -in.
    if (p == l + u'n' && (l.endsWith(u'e') || l.endsWith(QLatin1String("el")) || l.endsWith(QLatin1String("er"))
                          || l.endsWith(QLatin1String("ar"))))
        return true;
    if (p == l + QLatin1String("nen") && l.endsWith(QLatin1String("in")))
        return true;
    // Foreign plurals replace the last letters: Museum → Museen, Thema → Themen, Virus → Viren,
    // Lexikon → Lexika, Atlas → Atlanten, Index → Indizes, Kaktus → Kakteen.
    static const char *const foreign[] = {"en", "a", "i", "ien", "anten", "izes", "ices", "een", "ta"};
    for (int cut = 1; cut <= 3 && l.size() - cut >= 2; ++cut)
        for (const char *e : foreign)
            if (p == l.left(l.size() - cut) + QLatin1String(e))
                return true;
    // A compound plural (Regen → Regenfälle) or another word is not the noun's plural.
    return false;
}

} // namespace genuvo::content
