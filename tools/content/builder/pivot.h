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
    void setVerbEndings(const QStringList &endings) { verbEndings_ = knownVerbEndings_ = endings; }
    // Endings left out of the translations only, not out of knows().
    void addTranslationVerbEndings(const QStringList &endings) { verbEndings_ << endings; }

    // Whether the dictionaries know the noun at all, for the commonness score (in how many
    // languages a noun is translated), never for a card: some candidate x of any of the English
    // words shares two of them with its own English, or both dictionaries exist, x's entry gives
    // only the first English word, eng-X lists x for it and it has a single noun sense. This loose
    // match is the first build's translation rule; keeping it keeps the commonness ranks, the
    // levels and the lessons of the committed content as they are.
    bool knows(const QStringList &english, const QHash<QString, int> &englishSenses) const;

    // Translations of a noun whose English translations are given (most useful first), at most
    // max. The FreeDict dictionaries list senses in no useful order (eng-hrv and slk-eng are
    // alphabetical), so the rule counts routes instead: a route joins one of the noun's first
    // kConsideredEnglish English words (spellings of one word, meter and metre, count once) to x
    // in every direction there is a dictionary for (eng-X lists x under it and x's X-eng entry
    // gives it). x must be a single plain word (no affix such as "-szer", phrase, verb
    // infinitive or bracketed note) and have a route through the first English word, the
    // noun's main sense; where there is an X-eng entry and englishSenses is given, at least half
    // of x's English must be nouns WordNet knows (else x is an adjective or so). Then, with both
    // dictionaries, x's own entry must have at most kSpecificSenses English words (a word with
    // many senses, such as Croatian "mnoštvo" (multitude, host, sea, ocean, ...), matches two by
    // chance), and either two routes agree or the first English word has a single noun sense in
    // englishSenses (WordNet; words it lacks, mostly multiword nouns, count as one) and x's
    // entry at most kFewSenses words. With one dictionary, two routes must agree and x's entry
    // must hold nothing else or name the first English word first.
    // The accepted come by the number of routes, then in the dictionary's order, at most
    // kMaxBothDirections (one with a single dictionary). Of several forms of one word (rijeka,
    // riječnih; učenec, učenka) only the shortest, else the first, is kept.
    QStringList translate(const QStringList &english, int max, const QHash<QString, int> &englishSenses = {}) const;

    static constexpr int kConsideredEnglish = 3;
    static constexpr int kSpecificSenses = 8;
    static constexpr int kFewSenses = 5;
    static constexpr int kMaxBothDirections = 2;

private:
    bool plainWord(const QString &x) const;

    QHash<QString, QStringList> forward_;     // English (lowercase) → X words
    QHash<QString, QStringList> backward_;    // X word → English (lowercase), X-eng order
    QHash<QString, QStringList> reached_;     // English (lowercase) → X words whose English holds it
    bool hasForward_ = false, hasBackward_ = false;
    QStringList verbEndings_, knownVerbEndings_;
};

} // namespace genuvo::content
