#pragma once
// Dictionary records: one noun in full (Word) and the light form used by result lists
// (WordSimple), plus the gender values and the translation languages.
#include <QMetaType>
#include <QString>
#include <cstdint>

namespace gv {

// Grammatical gender as stored with every noun (dictionary column 2). Plural nouns take "die"
// whatever their gender. Any other stored value is treated like masculine by the article rules.
enum class Genus : int32_t {
    masculine = 0, // "der"
    feminine = 1,  // "die"
    neuter = 2,    // "das"
};

// The 22 translation languages, in the order of the Word translation fields (and of the
// dictionary columns 14 to 35). The field for icelandic is spelled `islandic`.
enum class languages : int32_t {
    catalan = 0,
    croatian = 1,
    czech = 2,
    danish = 3,
    dutch = 4,
    english = 5,
    finnish = 6,
    french = 7,
    hungarian = 8,
    icelandic = 9,
    italian = 10,
    latin = 11,
    latvian = 12,
    norweigan = 13,
    polish = 14,
    portuguese = 15,
    romanian = 16,
    slovak = 17,
    slovenian = 18,
    spanish = 19,
    swedish = 20,
    turkish = 21,
};
inline constexpr int kLanguageCount = 22;

// The preference key / English lower-case name of a language ("english", "icelandic", ...).
QString LanguageName(languages language);

// One dictionary entry. Created empty (id 0, gender 0, no texts) and filled once by Setup; texts
// are never null after a read (a NULL column becomes the empty text).
struct Word {
    Q_GADGET
    Q_PROPERTY(QString lemma MEMBER lemma)
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(int genus MEMBER genus)
    Q_PROPERTY(QString ipa MEMBER ipa)
    Q_PROPERTY(QString nominativSingular MEMBER nominativSingular)
    Q_PROPERTY(QString nominativPlural MEMBER nominativPlural)
    Q_PROPERTY(QString akkusativSingular MEMBER akkusativSingular)
    Q_PROPERTY(QString akkusativPlural MEMBER akkusativPlural)
    Q_PROPERTY(QString dativSingular MEMBER dativSingular)
    Q_PROPERTY(QString dativPlural MEMBER dativPlural)
    Q_PROPERTY(QString genitivSingular MEMBER genitivSingular)
    Q_PROPERTY(QString genitivPlural MEMBER genitivPlural)
    Q_PROPERTY(QString meaning MEMBER meaning)
    Q_PROPERTY(QString example MEMBER example)

public:
    QString lemma;
    int32_t index = 0;
    int32_t genus = 0;
    QString ipa;
    QString nominativSingular;
    QString nominativPlural; // empty for a noun without plural
    QString akkusativSingular;
    QString akkusativPlural;
    QString dativSingular;
    QString dativPlural;
    QString genitivSingular;
    QString genitivPlural;
    QString meaning;
    QString example;
    QString catalan;
    QString croatian;
    QString czech;
    QString danish;
    QString dutch;
    QString english;
    QString finnish;
    QString french;
    QString hungarian;
    QString islandic;
    QString italian;
    QString latin;
    QString latvian;
    QString norweigan;
    QString polish;
    QString portuguese;
    QString romanian;
    QString slovak;
    QString slovenian;
    QString spanish;
    QString swedish;
    QString turkish;

    // Stores all 36 values, in field order.
    void Setup(QString newLemma, int32_t newIndex, int32_t newGenus, QString newIpa,
               QString newNominativSingular, QString newNominativPlural,
               QString newAkkusativSingular, QString newAkkusativPlural,
               QString newDativSingular, QString newDativPlural,
               QString newGenitivSingular, QString newGenitivPlural,
               QString newMeaning, QString newExample,
               QString newCatalan, QString newCroatian, QString newCzech, QString newDanish,
               QString newDutch, QString newEnglish, QString newFinnish, QString newFrench,
               QString newHungarian, QString newIcelandic, QString newItalian, QString newLatin,
               QString newLatvian, QString newNorweigan, QString newPolish, QString newPortuguese,
               QString newRomanian, QString newSlovak, QString newSlovenian, QString newSpanish,
               QString newSwedish, QString newTurkish);

    // The translation field of a language (empty text where there is none); an out-of-range
    // value gives the empty text.
    Q_INVOKABLE QString Translation(int language) const;
    const QString& Translation(languages language) const;

    bool operator==(const Word&) const = default;
};

// The light record for result lists: id, gender and lemma.
struct WordSimple {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(int genus MEMBER genus)
    Q_PROPERTY(QString lemma MEMBER lemma)

public:
    int32_t index = 0;
    int32_t genus = 0;
    QString lemma;

    void Setup(int32_t newIndex, int32_t newGenus, QString newLemma);

    bool operator==(const WordSimple&) const = default;
};

} // namespace gv

Q_DECLARE_METATYPE(gv::Word)
Q_DECLARE_METATYPE(gv::WordSimple)
