#include "pivot.h"

#include <QSet>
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

QStringList PivotDictionary::translate(const QStringList &english, int max, const QHash<QString, int> &englishSenses) const
{
    QStringList en;
    for (const QString &e : english) {
        const QString low = e.toLower();
        if (!low.isEmpty() && !en.contains(low))
            en << low;
    }
    struct Candidate {
        QString word;
        int shared;
        int order;
    };
    std::vector<Candidate> accepted;
    QSet<QString> seen;
    int order = 0;
    for (int i = 0; i < en.size(); ++i) {
        QStringList candidates = forward_.value(en[i]);
        for (const QString &x : reached_.value(en[i]))
            if (!candidates.contains(x))
                candidates << x;
        for (const QString &x : candidates) {
            if (seen.contains(x))
                continue;
            seen.insert(x);
            const QStringList back = backward_.value(x);
            int shared = 0;
            for (const QString &e : en)
                shared += back.contains(e) ? 1 : 0;
            if (x.count(QLatin1Char(' ')) > 1)
                continue; // a description, not a word
            if (std::any_of(verbEndings_.begin(), verbEndings_.end(), [&x](const QString &e) { return x.endsWith(e); }))
                continue;
            const bool twoRoutes = shared >= 2;
            const bool bothDirections = hasForward_ && hasBackward_ && back.size() == 1 && back.front() == en.front()
                                        && forward_.value(back.front()).contains(x)
                                        && englishSenses.value(back.front(), 1) <= 1;
            if (twoRoutes || bothDirections)
                accepted.push_back({x, shared, order++});
        }
    }
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const Candidate &a, const Candidate &b) { return a.shared > b.shared; });
    QStringList out;
    for (const Candidate &c : accepted) {
        if (out.size() >= max)
            break;
        out << c.word;
    }
    return out;
}

} // namespace genuvo::content
