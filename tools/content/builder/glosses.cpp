/*
 * Chooses and orders the English glosses of a German noun from its dictionary senses, and holds
 * the word and tag lists used to keep coarse language out. In rankSenses the tags first drop or
 * downgrade senses, word counts then give each remaining sense a score, and the glosses are
 * finally drawn from the senses in turn until the limit is reached. The tag tests are exact and
 * case-sensitive, so a new spelling of a tag needs its own list entry. Separate helpers check
 * German sentences for vulgar words and cut usage labels off the front of German meanings.
 */
#include "glosses.h"

#include "meanings.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace genuvo::content {

namespace {

bool inSet(const QString &tag, std::initializer_list<const char *> list)
{
    for (const char *t : list)
        if (tag == QLatin1String(t))
            return true;
    return false;
}

} // namespace

// Includes every tag of coarseTag, so a coarse sense is dropped as well as noted for the offensive
// flag.
bool skippedSenseTag(const QString &tag)
{
    return inSet(tag, {"pej.", "vulg.", "slang", "obs.", "veraltet", "veraltend", "archaic", "dated", "alt", "astron.",
                       "min.", "tm"});
}

bool coarseTag(const QString &tag) { return inSet(tag, {"pej.", "vulg.", "slang"}); }

// These senses stay available, but rankSenses divides their score by 20 and draws on them in its
// last two passes, unless one of them is the main sense.
bool demotedSenseTag(const QString &tag)
{
    return inSet(tag, {"rare", "selten", "Ös.", "Schw.", "Süddt.", "Norddt.", "Bayr.", "Mitteldt.", "Mittelostdt.",
                       "Westdt.", "Ostdt.", "BW", "Sc.", "Austr.", "poet.", "geh.", "humor.", "Kindersprache", "ugs.",
                       "coll.", "fig.", "übtr."});
}

bool technicalTag(const QString &tag)
{
    return inSet(tag, {"techn.", "comp.", "electr.", "mach.", "phys.", "chem.", "math.", "biol.", "biochem.", "geol.",
                       "constr.", "auto", "textil.", "print", "statist.", "jur.", "adm.", "hist.", "mil.", "naut.",
                       "aviat.", "telco.", "econ.", "fin.", "agr.", "arch.", "photo.", "pharm.", "med.", "envir."});
}

// Compares the whole gloss, not the words within it: "cock" is blocked, "cocktail" and longer
// phrases containing a listed word are not.
bool blockedEnglish(const QString &english)
{
    static const QSet<QString> words = {
        QStringLiteral("kike"),   QStringLiteral("hymie"),  QStringLiteral("sheeny"),  QStringLiteral("yid"),
        QStringLiteral("chink"),  QStringLiteral("gook"),   QStringLiteral("nigger"),  QStringLiteral("negro"),
        QStringLiteral("wop"),    QStringLiteral("dago"),   QStringLiteral("kraut"),   QStringLiteral("jap"),
        QStringLiteral("faggot"), QStringLiteral("fag"),    QStringLiteral("poof"),    QStringLiteral("poofter"),
        QStringLiteral("pansy"),  QStringLiteral("queer"),  QStringLiteral("dyke"),    QStringLiteral("tranny"),
        QStringLiteral("retard"), QStringLiteral("spastic"), QStringLiteral("cunt"),   QStringLiteral("twat"),
        QStringLiteral("whore"),  QStringLiteral("slut"),   QStringLiteral("bitch"),   QStringLiteral("cock"),
        QStringLiteral("prick"),  QStringLiteral("dick"),   QStringLiteral("shit"),    QStringLiteral("fuck"),
        QStringLiteral("arsehole"), QStringLiteral("asshole"), QStringLiteral("wog"),  QStringLiteral("gypsy"),
        QStringLiteral("shirt-lifter"), QStringLiteral("bastard"), QStringLiteral("dong"), QStringLiteral("schlong"),
        QStringLiteral("wanger"),  QStringLiteral("whanger"), QStringLiteral("todger")};
    return words.contains(english.toLower());
}

const QStringList &vulgarGermanWords()
{
    static const QStringList words = {
        QStringLiteral("Scheiße"), QStringLiteral("Scheiß"), QStringLiteral("Kacke"), QStringLiteral("Arsch"),
        QStringLiteral("Arschloch"), QStringLiteral("Fotze"), QStringLiteral("Möse"), QStringLiteral("Hure"),
        QStringLiteral("Hurensohn"), QStringLiteral("Nutte"), QStringLiteral("Schlampe"), QStringLiteral("Wichser"),
        QStringLiteral("Schwuchtel"), QStringLiteral("Tunte"), QStringLiteral("Titte"), QStringLiteral("Pisse"),
        QStringLiteral("Miststück"), QStringLiteral("Drecksau"), QStringLiteral("Fresse"), QStringLiteral("Neger"),
        QStringLiteral("Nigger"), QStringLiteral("Zigeuner"), QStringLiteral("Kanake"), QStringLiteral("Schlitzauge"),
        QStringLiteral("Itzig"), QStringLiteral("Judensau"), QStringLiteral("Spasti"), QStringLiteral("Mongo"),
        QStringLiteral("Endlösung"), QStringLiteral("Fick"), QStringLiteral("Ficker"), QStringLiteral("Bimbo"),
        QStringLiteral("Polack"), QStringLiteral("Kümmeltürke"), QStringLiteral("Schwanzlutscher"), QStringLiteral("Flittchen")};
    return words;
}

// Matches word beginnings, so inflections and compounds that start with a stem are found, but not
// compounds that end in one.
bool containsVulgarWord(const QString &sentence)
{
    static const QRegularExpression token(QStringLiteral(R"(\p{L}+)"), QRegularExpression::UseUnicodePropertiesOption);
    static const QStringList stems = [] {
        QStringList l;
        for (const QString &w : vulgarGermanWords())
            l << w.toLower();
        l << QStringLiteral("ficken") << QStringLiteral("gefickt") << QStringLiteral("vögeln") << QStringLiteral("gevögelt")
          << QStringLiteral("wichsen") << QStringLiteral("pissen");
        return l;
    }();
    for (auto it = token.globalMatch(sentence); it.hasNext();) {
        const QString t = it.next().captured(0).toLower();
        // Stems under five letters must be the whole word, as short beginnings would hit unrelated
        // words. "Arsch" with five letters also matches "Arschloch", while "Hure" with four
        // matches just itself.
        for (const QString &stem : stems)
            if (t.startsWith(stem) && (t.size() == stem.size() || stem.size() >= 5))
                return true;
    }
    return false;
}

// The keys of count and nounSenses must be lowercase and without a leading "the ", because every
// lookup goes through lowKey. The result can have no glosses at all and still carry skippedSenses
// and offensive.
RankedGlosses rankSenses(const std::vector<DingSense> &senses, const QHash<QString, int> &count,
                         const QHash<QString, int> &nounSenses, int max)
{
    // Rejects glosses with punctuation, digits or the placeholders "sth" and "sb", and those that
    // consist purely of capitals, such as abbreviations.
    static const QRegularExpression unwanted(QStringLiteral(R"([.,0-9&+=…]|\bsth\b|\bsb\b|^[A-Z]{2,}$)"));
    RankedGlosses out;
    struct Scored {
        // Position in the senses argument, kept because sorting moves the entries and mainSense
        // must refer to the caller's order.
        int index;
        double score;
        QStringList items; // kept items, best first
        bool demoted;
    };
    std::vector<Scored> scored;
    bool coarse = false, knownElsewhere = false;
    auto lowKey = [](const QString &e) {
        QString low = e.toLower();
        if (low.startsWith(QLatin1String("the ")))
            low = low.mid(4);
        return low;
    };
    for (int i = 0; i < int(senses.size()); ++i) {
        const DingSense &s = senses[size_t(i)];
        bool skip = false, demoted = false, technical = false, isCoarse = false;
        for (const QString &t : s.tags) {
            skip = skip || skippedSenseTag(t);
            isCoarse = isCoarse || coarseTag(t);
            demoted = demoted || demotedSenseTag(t);
            technical = technical || technicalTag(t);
        }
        // A sense-level tag drops the sense before its glosses are looked at, so tags on the
        // single glosses are not read for it.
        if (skip) {
            ++out.skippedSenses;
            coarse = coarse || isCoarse;
            continue;
        }
        QStringList items;
        int best = 0;
        std::vector<std::pair<int, QString>> byCount;
        int ownTagged = 0;
        for (int k = 0; k < s.english.size(); ++k) {
            const QString &e = s.english[k];
            bool itemSkipped = false;
            for (const QString &t : s.englishTags.value(k)) {
                itemSkipped = itemSkipped || skippedSenseTag(t);
                isCoarse = isCoarse || coarseTag(t);
            }
            // Blocked words are tested with and without "the ". Dropped glosses are counted apart
            // from the merely unsuitable ones below, which leave no trace in skippedSenses.
            if (itemSkipped || blockedEnglish(e) || blockedEnglish(lowKey(e))) {
                ++ownTagged;
                continue;
            }
            if (e.size() > 40 || unwanted.match(e).hasMatch())
                continue;
            const int c = count.value(lowKey(e));
            // The first kept gloss counts in full and later ones by half, so a common word far
            // down the list lifts the sense less. Counts 10 and 50 give max(10, 25) = 25. The test
            // needs byCount as it is before this gloss is added.
            best = std::max(best, byCount.empty() ? c : c / 2);
            byCount.push_back({c, e});
        }
        if (byCount.empty()) {
            // A sense left without glosses counts as skipped only if a tag or the block list
            // removed some; otherwise it disappears silently.
            if (ownTagged > 0) {
                ++out.skippedSenses;
                coarse = coarse || isCoarse;
            }
            continue;
        }
        // A sense that survives still counts once when some of its glosses were removed, however
        // many they were.
        if (ownTagged > 0)
            ++out.skippedSenses;
        coarse = coarse || isCoarse;
        // Stable, so glosses with equal counts keep the dictionary's order.
        std::stable_sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (const auto &[c, e] : byCount)
            items << e;
        for (const auto &[c, e] : byCount)
            knownElsewhere = knownElsewhere || c > 0 || nounSenses.contains(lowKey(e));
        // The 1 keeps senses with uncounted words comparable by their groups, which are limited to
        // 1 to 20. With best 9 and 3 groups the score is 30, as a head sense 60, and a technical
        // tag then brings it to 20. The factors multiply, so several penalties add up.
        double score = (1.0 + best) * std::min(20, std::max(1, s.groups));
        if (s.head)
            score *= 2;
        if (technical)
            score /= 3;
        if (demoted)
            score /= 20;
        if (s.subEntry)
            score /= 4;
        scored.push_back({i, score, items, demoted});
    }
    // Offensive means that something coarse was seen and no kept gloss is known from the counts or
    // the noun list. It is set before the early return, so a noun whose senses were all dropped as
    // vulgar is still flagged.
    out.offensive = coarse && !knownElsewhere;
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });
    if (scored.empty())
        return out;
    out.mainSense = scored.front().index;

    // WordNet-known nouns only, when the noun has any (Ding's "merest" for See is an adjective).
    bool anyKnown = false;
    for (const Scored &s : scored)
        for (const QString &e : s.items)
            anyKnown = anyKnown || nounSenses.contains(lowKey(e));
    QStringList all;
    // Once any gloss is a known noun, unknown single words are refused, but phrases with a space
    // pass. A gloss that differs from a chosen one just by case or a final "s" is a duplicate:
    // after "lake", "lakes" is refused.
    auto usable = [&](const QString &e) {
        const QString low = e.toLower();
        if (anyKnown && !low.contains(u' ') && !nounSenses.contains(lowKey(e)))
            return false;
        for (const QString &o : all)
            if (o.compare(e, Qt::CaseInsensitive) == 0 || low == o.toLower() + u's' || o.toLower() == low + u's')
                return false;
        return true;
    };
    // The main sense's words, then the best word of each further sense, then their other words;
    // colloquial, regional and rare senses only when nothing else is left.
    for (const QString &e : scored.front().items)
        if (all.size() < max && usable(e))
            all << e;
    // Passes 0 and 1 take the normal senses, 2 and 3 the demoted ones; even passes take the best
    // word of each sense, odd passes the rest. The main sense is left out because its words were
    // offered above, even if it is demoted itself.
    for (int pass = 0; pass < 4 && all.size() < max; ++pass) {
        const bool demotedPass = pass >= 2;
        for (size_t i = 1; i < scored.size(); ++i) {
            if (scored[i].demoted != demotedPass)
                continue;
            for (int k = 0; k < scored[i].items.size() && all.size() < max; ++k) {
                // Lets k == 0 through in even passes and k > 0 in odd ones. If the best word is
                // unusable, the sense waits for the next pass instead of offering its second word
                // at once.
                if ((pass % 2 == 0) != (k == 0))
                    continue;
                if (usable(scored[i].items[k]))
                    all << scored[i].items[k];
            }
        }
    }
    out.english = all;
    return out;
}

QString stripUsageLabel(const QString &meaning)
{
    // One to four words before a colon at the start: "kein Plural:", "umgangssprachlich:",
    // "Zoologie, Ornithologie:"; "kurz für:" is kept (what follows is the long form).
    static const QRegularExpression label(QStringLiteral(R"(^(?:[\p{L}\-]+[ ,]*){1,4}:\s+)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // Sense labels go first, since the pattern below is anchored to the start of the text.
    QString m = withoutSenseLabels(meaning);
    // Removes at most two labels: "kein Plural: umgangssprachlich: Geld" becomes
    // "umgangssprachlich: Geld" and then "Geld". A third one would stay.
    for (int i = 0; i < 2 && !m.isEmpty(); ++i) {
        const auto match = label.match(m);
        if (!match.hasMatch() || match.captured(0).startsWith(QStringLiteral("kurz für")))
            break;
        const QString rest = m.mid(match.capturedLength()).trimmed();
        // A remainder under three characters is not taken as a meaning, so the text keeps its
        // label.
        if (rest.size() < 3)
            break;
        m = rest;
    }
    return m;
}

} // namespace genuvo::content
