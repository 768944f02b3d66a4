// Case forms of a noun: the eight forms in dictionary column order (nominative, accusative,
// dative, genitive; singular before plural), built for the row's gender from the morphology
// data where it is consistent and from the declension rules where it is not.
#pragma once

#include "sources.h"

#include <QString>
#include <array>

namespace genuvo::content {

using Forms = std::array<QString, 8>;
enum FormIndex { kNomSg = 0, kNomPl, kAkkSg, kAkkPl, kDatSg, kDatPl, kGenSg, kGenPl };

// Dative plural: -n added to plurals in -e, -el, -er (Äpfel → Äpfeln), nothing after -n, -s and
// foreign endings.
QString dativePlural(const QString &plural);

// Genitive singular of a strong masculine or neuter noun by rule: -es after s, ß, x, z and sch,
// -nis → -nisses, unchanged after the Latin/Greek endings -us and -os, else -s.
QString strongGenitive(const QString &lemma);

// How the morphology data declines the singular of a masculine or neuter noun.
enum class SingularClass { Strong, Weak, Mixed, Herz };

struct SingularForms {
    SingularClass cls = SingularClass::Strong;
    QString akk, dat, gen;
};

// Singular forms for lemma and gender. gw (may be null) is the morphology entry; its forms are
// used only when they fit one of the declension patterns (weak forms only for masculines); an
// archaic dative -e is never taken.
SingularForms singularForms(const QString &lemma, int gender, const GwNoun *gw);

// All eight forms; plural empty means the noun has no plural (empty plural columns).
Forms makeForms(const QString &lemma, int gender, const QString &plural, const GwNoun *gw);

// The forms of a compound: prefix + the head's forms (first letter of the head lowercased).
Forms compoundForms(const QString &prefix, const Forms &head);

// Whether a plural form plausibly belongs to the lemma (shares its beginning, umlauts aside).
bool plausiblePlural(const QString &lemma, const QString &plural);

// Whether plural is what the noun's ending predicts for its gender: die Zeitung → Zeitungen,
// Bäckerei → Bäckereien, Lehrerin → Lehrerinnen, Blume → Blumen, Linie → Linien, Nation → Nationen;
// der Löffel, das Mädchen → unchanged; der Schmetterling → -e, das Instrument → -e, der
// Realismus → Realismen. A plural the morphology data gives that follows such a rule can be
// taken without being found in a text.
bool regularPlural(const QString &lemma, int gender, const QString &plural);

// A plural corrected by rule: -wort → -wörter for das Wort and its compounds, die Antwort → Antworten.
QString fixedPlural(const QString &lemma, int gender, const QString &plural);

// The long genitive "-es" of a one-syllable masculine or neuter noun ending in a consonant (des
// Kindes, des Tages) in place of the short "-s" it is given; other genitives are returned as given.
QString longGenitive(const QString &lemma, int gender, const QString &genitive);

// Whether a masculine follows the Gedanke type (-n, genitive -ns): Name, Gedanke, Glaube, Wille,
// Friede, Funke, Same, Haufe, Buchstabe and compounds ending in them.
bool mixedDeclension(const QString &lemma);

// Lowercase, umlauts replaced by their base vowels.
QString deumlaut(const QString &s);

} // namespace genuvo::content
