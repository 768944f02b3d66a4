// English glosses of a noun from its Ding senses. Each Ding line on which the noun stands alone
// (with tags and comments) is one sense; the senses are ranked so that the main one comes first
// (Zug: train before move, Uhr: clock before timepiece), and senses tagged pejorative, vulgar,
// slang, obsolete, astronomical or mining never lead and never show.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace genuvo::content {

struct DingSense {
    QStringList english;   // the English items of the noun's group, in Ding order
    QList<QStringList> englishTags; // the tags of each English item (may be empty: no tags)
    QStringList tags;      // tags on the noun's own synonym and for its German group
    int groups = 1;        // groups of the line: a main sense comes with many phrases and sub-entries
    bool head = false;     // the noun is the first word of the line
    bool subEntry = false; // the noun stands in a later group of someone else's line
    bool brand = false;    // the sense is a brand: the noun tagged [tm], or "Mercedes (car brand)"
};

// Tags whose senses are skipped: pej., vulg., slang, obs., veraltet, archaic, dated, alt, astron., min., tm.
bool skippedSenseTag(const QString &tag);
// Tags of coarse senses: their sentences are no examples (pej., vulg., slang).
bool coarseTag(const QString &tag);
// Regional or rare senses: ranked after the others.
bool demotedSenseTag(const QString &tag);
// Subject tags of technical and specialised fields: ranked lower.
bool technicalTag(const QString &tag);
// English words that are slurs or vulgar, never shown as a translation (whatever the tags say).
bool blockedEnglish(const QString &english);

// German vulgar words and slurs; a sentence holding one is no example, a noun that is one is in no
// book (the shipped books are checked against this list).
const QStringList &vulgarGermanWords();
// Whether a sentence holds one of them (as a word or the start of a compound: Scheißkerl).
bool containsVulgarWord(const QString &sentence);

struct RankedGlosses {
    QStringList english;        // most useful first
    int mainSense = -1;         // index into the senses, -1 when none is usable
    int skippedSenses = 0;      // senses left out for their tags
    bool offensive = false;     // a coarse sense exists and no other sense has an English word WordNet knows
};

// A sense is skipped when the German side carries a skipped tag, or when every English item is
// skipped for its own tag or blocked ("kike; hymie; sheeny [pej.]"); an English item with a skipped
// tag of its own is dropped, the sense kept ("egg; hen fruit [Am.] [slang]").
// Ranks the senses: score = (1 + corpus count of the sense's best English word) × its line's
// groups (at most 20), doubled when the noun heads the line, a third for technical subjects,
// a twentieth for regional or rare senses, a quarter for sub-entries. The glosses are the best
// word of each sense in that order, then the other words of those senses, at most max;
// abbreviations, phrases with sth./sb., long items, plurals of another item and words that WordNet
// does not know as nouns (when any is known) are left out. count: WordNet corpus counts by
// lowercase English noun; senses: noun sense counts (which English words are nouns).
RankedGlosses rankSenses(const std::vector<DingSense> &senses, const QHash<QString, int> &count,
                         const QHash<QString, int> &nounSenses, int max = 3);

// Removes a leading usage label from a German explanation ("kein Plural: ...", "umgangssprachlich: ...").
QString stripUsageLabel(const QString &meaning);

} // namespace genuvo::content
