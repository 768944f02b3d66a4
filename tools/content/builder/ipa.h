// Pronunciations in one notation, Wiktionary's (ʁ, ɐ, ɐ̯, t͡s, syllabic n̩ and l̩, the stress mark
// before the syllable): espeak-ng's output is mapped to it, and a compound without a pronunciation
// of its own is put together from the Wiktionary pronunciations of its parts.
#pragma once

#include <QString>

namespace genuvo::content {

// espeak-ng's IPA in Wiktionary's notation: its unmapped "??" (the phoneme of Urteil, Joghurt) as
// ʊʁ, ɾ and r as ʁ, ɜ as ɐ, ɑ as a, affricates tied, the stress mark moved before the syllable,
// none in a word of one syllable.
QString espeakToWiktionary(const QString &ipa);

// The pronunciation of a compound from those of its parts: the first part's with the main stress,
// the linking element ("s", "es", "n", "en", "er", "e"), the last part's with a secondary stress
// (and a glottal stop before a vowel). Empty when a part is empty.
QString compoundIpa(const QString &firstIpa, const QString &linking, const QString &headIpa);

// Doubled consonants where the written word has one sound: at a joint, German doubles a consonant
// only when both sides bring it (Handtuch ˈhantˌtuːx, Schulleiter ˈʃuːlˌlaɪ̯tɐ, Rückkehr ˈʁʏkˌkeːɐ̯),
// and "-ig" before another consonant is ɪç (Sehenswürdigkeit ˈzeːənsˌvʏʁdɪçkaɪ̯t, not the regional
// -ɪkkaɪ̯t; Flüssiggas ˈflʏsɪçɡaːs), except before "-lich" (königlich). Returns how many such
// places the IPA has.
int doubledJoints(const QString &lemma, const QString &ipa);
// The IPA with those places mended: the -ig as ɪç, another doubled consonant as one.
QString mendDoubledJoints(const QString &lemma, const QString &ipa);

// Without stress marks and slashes.
QString unstressed(const QString &ipa);

} // namespace genuvo::content
