// Translations through English for languages without a German dictionary. A candidate is taken
// only when two independent routes agree, because a single English word often has senses the
// German noun lacks (Brötchen → "roll" → a roll of cloth).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace genuvo::content {

class PivotDictionary {
public:
    // An English → X entry (eng-X dictionary): the English headword and its translations in order.
    void addForward(const QString &english, const QStringList &translations);
    // An X → English entry (X-eng dictionary).
    void addBackward(const QString &word, const QStringList &english);
    // Call once after the entries are in: indexes the entries for look-up.
    void finish();

    bool empty() const { return forward_.isEmpty() && backward_.isEmpty(); }
    // Endings of the language's verb infinitives (Croatian -ti, -ći): such candidates are verbs
    // that the English dictionaries list beside the noun ("to comfort" beside "comfort").
    void setVerbEndings(const QStringList &endings) { verbEndings_ = endings; }

    // Translations of a noun whose English translations are given (most useful first), at most
    // max. A candidate x is accepted when
    //  - the English that x translates back to shares two items with the noun's English (two
    //    routes through different English words), or
    //  - both dictionaries exist, the eng-X entry of the noun's first English word lists x,
    //    x's own X-eng entry gives that English word and nothing else, and the English word has
    //    a single noun sense (englishSenses, from WordNet; words WordNet lacks, mostly
    //    multiword nouns such as "bread roll", count as one): both directions agree and
    //    neither side has another sense that could be meant.
    // Candidates of more than two words are descriptions and are left out.
    // Accepted candidates come by the number of shared items, then in the order of the English.
    QStringList translate(const QStringList &english, int max, const QHash<QString, int> &englishSenses = {}) const;

private:
    QHash<QString, QStringList> forward_;     // English (lowercase) → X words
    QHash<QString, QStringList> backward_;    // X word → English (lowercase), X-eng order
    QHash<QString, QStringList> reached_;     // English (lowercase) → X words whose English holds it
    bool hasForward_ = false, hasBackward_ = false;
    QStringList verbEndings_;
};

} // namespace genuvo::content
