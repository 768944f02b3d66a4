#include "pivot.h"

#include <algorithm>
#include <vector>

namespace genuvo::content {

void PivotDictionary::addForward(const QString &english, const QStringList &translations)
{
    hasForward_ = true;
    QStringList &list = forward_[english.toLower()];
    for (const QString &t : translations)
        if (!t.isEmpty() && !list.contains(t))
            list << t;
}

void PivotDictionary::addBackward(const QString &word, const QStringList &english)
{
    hasBackward_ = true;
    QStringList &list = backward_[word];
    for (const QString &e : english) {
        const QString low = e.toLower();
        if (!low.isEmpty() && !list.contains(low))
            list << low;
    }
}

void PivotDictionary::finish()
{
    // Hash order differs between runs: everything below goes in sorted order, so that a rebuild
    // gives the same tables.
    if (!hasBackward_) {
        // Only eng-X: what each X word translates back to is the set of English headwords that list it.
        QStringList english = forward_.keys();
        std::sort(english.begin(), english.end());
        for (const QString &e : english)
            for (const QString &x : forward_.value(e)) {
                QStringList &list = backward_[x];
                if (!list.contains(e))
                    list << e;
            }
    }
    reached_.clear();
    QStringList words = backward_.keys();
    std::sort(words.begin(), words.end());
    for (const QString &x : words)
        for (const QString &e : backward_.value(x))
            reached_[e] << x;
    // The X words whose entry names e earlier come first (e is their main sense).
    for (auto it = reached_.begin(); it != reached_.end(); ++it) {
        const QString e = it.key();
        std::stable_sort(it.value().begin(), it.value().end(), [this, &e](const QString &a, const QString &b) {
            return backward_.value(a).indexOf(e) < backward_.value(b).indexOf(e);
        });
    }
}

bool PivotDictionary::plainWord(const QString &x) const
{
    // One word of letters, possibly hyphenated inside (e-mail): affixes ("-szer"), phrases,
    // abbreviations and bracketed notes are no card translation.
    if (x.isEmpty() || x.startsWith(QLatin1Char('-')) || x.endsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : x)
        if (!c.isLetter() && c != QLatin1Char('-') && c != QLatin1Char('\''))
            return false;
    return std::none_of(verbEndings_.begin(), verbEndings_.end(), [&x](const QString &e) { return x.endsWith(e); });
}

namespace {

// Two words that differ only in their last letters are forms of one word: a case form
// (Croatian "rijeke" beside "rijeka"), a female form ("učenka" beside "učenec"), a diminutive,
// or two spellings (meter, metre).
bool sameStem(const QString &a, const QString &b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype common = 0;
    while (common < shorter && a[common] == b[common])
        ++common;
    return common >= 3 && common >= shorter - 2;
}

} // namespace

bool PivotDictionary::knows(const QStringList &english, const QHash<QString, int> &englishSenses) const
{
    QStringList en;
    for (const QString &e : english) {
        const QString low = e.toLower();
        if (!low.isEmpty() && !en.contains(low))
            en << low;
    }
    for (const QString &e : en) {
        QStringList candidates = forward_.value(e);
        for (const QString &x : reached_.value(e))
            if (!candidates.contains(x))
                candidates << x;
        for (const QString &x : candidates) {
            if (x.size() > 40 || x.count(QLatin1Char(' ')) > 1)
                continue;
            if (std::any_of(knownVerbEndings_.begin(), knownVerbEndings_.end(), [&x](const QString &v) { return x.endsWith(v); }))
                continue;
            const QStringList back = backward_.value(x);
            const auto shared = std::count_if(en.begin(), en.end(), [&back](const QString &o) { return back.contains(o); });
            if (shared >= 2)
                return true;
            if (hasForward_ && hasBackward_ && back.size() == 1 && back.front() == en.front()
                && forward_.value(back.front()).contains(x) && englishSenses.value(back.front(), 1) <= 1)
                return true;
        }
    }
    return false;
}

QStringList PivotDictionary::translate(const QStringList &english, int max, const QHash<QString, int> &englishSenses) const
{
    QStringList en;
    for (const QString &e : english) {
        const QString low = e.toLower();
        if (!low.isEmpty() && !en.contains(low))
            en << low;
    }
    if (en.isEmpty())
        return {};
    const bool both = hasForward_ && hasBackward_;
    max = std::min(max, both ? kMaxBothDirections : 1);
    // The noun's first English words; spellings of one word (meter, metre) are one route.
    QStringList considered;
    for (const QString &e : en) {
        if (considered.size() >= kConsideredEnglish)
            break;
        if (std::none_of(considered.begin(), considered.end(), [&e](const QString &c) { return sameStem(c, e); }))
            considered << e;
    }
    // A route joins an English word o of the noun to x in every direction there is a dictionary
    // for (without X-eng, backward_ holds the eng-X headwords that list x, so one check does).
    auto route = [this](const QString &o, const QString &x, const QStringList &back) {
        return back.contains(o) && (!hasForward_ || forward_.value(o).contains(x));
    };
    struct Candidate {
        QString word;
        int routes;
    };
    std::vector<Candidate> accepted;
    // One route is always through the first English word, the noun's main sense: the other
    // words agreeing alone give a side sense (Fluss: flux and flow, not river).
    const QString &e = considered.front();
    const QStringList candidates = hasForward_ ? forward_.value(e) : reached_.value(e);
    QStringList seen;
    for (const QString &x : candidates) {
        if (seen.contains(x))
            continue;
        seen << x;
        if (!plainWord(x))
            continue;
        const QStringList back = backward_.value(x);
        if (!route(e, x, back))
            continue;
        int n = 0;
        for (const QString &o : considered)
            n += route(o, x, back) ? 1 : 0;
        // x's entry reads as a noun's: at least half of its English are nouns WordNet knows
        // (Croatian "dječji" gives baby and child beside babyish, children's, filial: an adjective).
        if (hasBackward_ && !englishSenses.isEmpty()) {
            const auto nouns = std::count_if(back.begin(), back.end(), [&englishSenses](const QString &b) {
                return englishSenses.contains(b) || b.contains(QLatin1Char(' '));
            });
            if (nouns * 2 < back.size())
                continue;
        }
        bool ok;
        if (both) {
            // A word with many English senses (Croatian "mnoštvo": multitude, host, sea, ocean,
            // swarm, ...) matches two of the noun's words by chance, and one route through a
            // single-sense English word is trusted only for a word of few senses (Croatian
            // "potok" gives river among brook, stream, shower, ...).
            const bool monosemous = englishSenses.value(e, 1) <= 1 && back.size() <= kFewSenses;
            ok = back.size() <= kSpecificSenses && (n >= 2 || monosemous);
        } else {
            // One direction only: two routes, and x's entry holds nothing else or names the
            // first English word first (Slovak "hodina" is hour, o'clock, time: not Zeit).
            ok = n >= 2 && (back.size() <= n || back.front() == e);
        }
        if (ok)
            accepted.push_back({x, n});
    }
    // More routes first, then in the eng-X order (the X-eng order with one dictionary).
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const Candidate &a, const Candidate &b) { return a.routes > b.routes; });
    QStringList out;
    for (const Candidate &c : accepted) {
        if (out.size() >= max)
            break;
        // Of the forms of one word the shortest stands for it (rijeka, not riječnih).
        const auto same = std::find_if(out.begin(), out.end(), [&c](const QString &y) { return sameStem(c.word, y); });
        if (same == out.end())
            out << c.word;
        else if (c.word.size() < same->size())
            *same = c.word;
    }
    return out;
}

} // namespace genuvo::content
