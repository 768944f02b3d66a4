/*
 * Turns dictionary files and the output of two command-line tools (hunspell, espeak-ng) into plain
 * lists, sets and hashes. Entries from readDictd are raw text; parseHeadline and the two body
 * parsers take such lines apart. The line parsers for dictd and Ding text rest on two helpers:
 * splitOutside cuts only at separators outside brackets, and removeBracketed then strips comments
 * and tags, so the cut has to come first. A file that cannot be opened gives an empty result and a
 * message in the optional error string. No state passes between calls; the static objects are
 * constant patterns and tables.
 */
#include "sources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <algorithm>
#include <zlib.h>

namespace genuvo::content {

namespace {

// Callers may pass null when they do not want the message. The string is touched only on failure,
// so a caller that tests it afterwards must hand in an empty one.
void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// Inflates chunk by chunk until the input is used up at the end of a gzip member. Input that ends
// too early or is damaged makes inflate return an error code; ok then stays false and the bytes
// returned are only the part decoded so far.
QByteArray gunzip(const QByteArray &in, bool &ok)
{
    ok = false;
    QByteArray out;
    z_stream s{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of the zlib
    // wrapper.
    if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK)
        return {};
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    QByteArray buf(1 << 20, Qt::Uninitialized);
    int rc = Z_OK;
    for (;;) {
        s.next_out = reinterpret_cast<Bytef *>(buf.data());
        s.avail_out = uInt(buf.size());
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        // The chunk is rarely full at the end of the data; avail_out is the unused rest, so only
        // the bytes written in this pass are appended.
        out.append(buf.constData(), buf.size() - qsizetype(s.avail_out));
        // The end of a member is the end of the data only when no input is left. inflateReset
        // keeps next_in and avail_in, so decoding goes on right behind the finished member.
        if (rc == Z_STREAM_END) {
            if (s.avail_in == 0)
                break;
            inflateReset(&s); // a further gzip member follows
        }
    }
    inflateEnd(&s);
    ok = rc == Z_STREAM_END;
    return out;
}

QString utf8(const QByteArray &b) { return QString::fromUtf8(b); }

// dictd index numbers: base64 digits, most significant first.
qint64 dictdNumber(const QString &s, bool &ok)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    // Each digit shifts the value by six bits: "Ba" has the digits 1 and 26 and gives 1 * 64 + 26
    // = 90. An empty string or a foreign character clears ok, so that a real 0 ("A") can be told
    // from a failure.
    qint64 v = 0;
    ok = !s.isEmpty();
    for (QChar c : s) {
        const qsizetype d = alphabet.indexOf(c);
        if (d < 0) {
            ok = false;
            return 0;
        }
        v = v * 64 + d;
    }
    return v;
}

// Splits at sep, but not inside (…), […], {…} or an abbreviation " /Min.; min./".
QStringList splitOutside(const QString &s, const QString &sep)
{
    // The pieces are not trimmed, and the text after the last separator is always added, so the
    // result has at least one item, an empty one for empty input.
    QStringList out;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A slash opens an abbreviation only at the start of a word and with text right behind it;
        // the slash in "und/oder" is an ordinary character.
        if (c == u'/' && depth == 0 && (i == 0 || s[i - 1] == u' ') && i + 1 < s.size() && s[i + 1] != u' ') {
            // An abbreviation: skip to its closing slash when one ends a word.
            qsizetype j = i + 1;
            while (j < s.size() && s[j] != u'/')
                ++j;
            // Without a closing slash before a blank, a semicolon or the end, the opening slash
            // counts as plain text and the scan goes on with the next character. Otherwise a lone
            // slash would hide all separators after it.
            if (j < s.size() && (j + 1 == s.size() || s[j + 1] == u' ' || s[j + 1] == u';')) {
                i = j;
                continue;
            }
        }
        // One counter serves all three kinds of bracket, so kinds are not matched against each
        // other. A closing bracket at depth 0 is ignored, which keeps the depth from going
        // negative.
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if ((c == u')' || c == u']' || c == u'}') && depth > 0)
            --depth;
        else if (depth == 0 && s.mid(i, sep.size()) == sep) {
            out << s.mid(start, i - start);
            start = i + sep.size();
            // The loop's own ++i then lands exactly on the first character after the separator.
            i = start - 1;
        }
    }
    out << s.mid(start);
    return out;
}

// The pattern for round brackets matches only a pair without brackets inside, so nested ones go
// from the inside out: "a (b (c))" becomes "a (b)", then "a". The loop ends because every
// replacement shortens the text.
QString removeBracketed(QString s)
{
    static const QRegularExpression re(QStringLiteral(R"(\s*(\([^()]*\)|\[[^\]]*\]|\{[^}]*\}|<[^<>]*>|/[^/]*/))"));
    QString prev;
    while (prev != s) {
        prev = s;
        s.replace(re, QString());
    }
    return s.simplified();
}

} // namespace

// The content decides, not the file name: the two gzip magic bytes lead to gunzip, anything else
// is returned as it is. Partly decoded data is thrown away, so a caller never sees half a file.
QByteArray readMaybeGzip(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1").arg(path));
        return {};
    }
    QByteArray data = f.readAll();
    if (data.size() >= 2 && uchar(data[0]) == 0x1f && uchar(data[1]) == 0x8b) {
        bool ok = false;
        data = gunzip(data, ok);
        if (!ok) {
            setError(error, QStringLiteral("%1: broken gzip data").arg(path));
            return {};
        }
    }
    return data;
}

// Collects the byte ranges named by the index, sorts them by offset and cuts one entry out of the
// dict data per distinct offset. The result therefore follows the order of the dict data, and the
// index keys themselves are not kept.
QList<DictdEntry> readDictd(const QString &indexPath, const QString &dictPath, QString *error)
{
    QList<DictdEntry> entries;
    const QByteArray index = readMaybeGzip(indexPath, error);
    const QByteArray dict = readMaybeGzip(dictPath, error);
    // readMaybeGzip has already put its message into error when a file could not be opened or
    // unpacked.
    if (index.isEmpty() || dict.isEmpty())
        return entries;
    struct Span {
        qint64 offset, length;
    };
    std::vector<Span> spans;
    for (const QByteArray &raw : index.split('\n')) {
        const QList<QByteArray> f = raw.split('\t');
        if (f.size() < 3)
            continue;
        if (f[0].startsWith("00database") || f[0].startsWith("00-database"))
            continue;
        bool ok1 = false, ok2 = false;
        const qint64 off = dictdNumber(QString::fromLatin1(f[1]), ok1);
        const qint64 len = dictdNumber(QString::fromLatin1(f[2].trimmed()), ok2);
        // Ranges that do not lie wholly inside the unpacked data are dropped, as are index lines
        // with unreadable numbers; the other entries are still used.
        if (ok1 && ok2 && off >= 0 && len > 0 && off + len <= dict.size())
            spans.push_back({off, len});
    }
    // Sorting brings keys that point to the same entry next to each other; the comparison with
    // lastOffset below finds duplicates only because of this.
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.offset < b.offset; });
    // Valid offsets start at 0, so -1 cannot be taken for a repeat of the first one.
    qint64 lastOffset = -1;
    for (const Span &sp : spans) {
        if (sp.offset == lastOffset)
            continue; // several index keys for one entry
        lastOffset = sp.offset;
        QStringList lines = utf8(dict.mid(sp.offset, sp.length)).split(QLatin1Char('\n'));
        // The headline is the first line with text, so blank lines in front must go before
        // takeFirst. Blank lines between body lines stay.
        while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
            lines.pop_front();
        while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
            lines.pop_back();
        if (lines.isEmpty())
            continue;
        DictdEntry e;
        e.headline = lines.takeFirst().trimmed();
        e.body = lines;
        entries << e;
    }
    if (entries.isEmpty())
        setError(error, QStringLiteral("%1: no entries").arg(indexPath));
    return entries;
}

// A gender marker alone is enough. An entry with two genders has gender() == -1 and counts as a
// noun only through "n" or "noun".
bool Headline::isNoun() const
{
    return grammar.contains(QLatin1String("n")) || grammar.contains(QLatin1String("noun")) || gender() >= 0;
}

// The gender counts only when exactly one marker is present: "n, neut" gives kNeut, while "n,
// masc, fem" gives -1 because neither can be preferred.
int Headline::gender() const
{
    int g = -1;
    int found = 0;
    for (const QString &item : grammar) {
        int v = -1;
        if (item == QLatin1String("masc"))
            v = kMasc;
        else if (item == QLatin1String("fem"))
            v = kFem;
        else if (item == QLatin1String("neut"))
            v = kNeut;
        if (v >= 0) {
            g = v;
            ++found;
        }
    }
    return found == 1 ? g : -1;
}

// "Haus /haʊs/ <n, neut>" gives the headword "Haus", one pronunciation "haʊs" and the grammar
// items "n" and "neut".
Headline parseHeadline(const QString &line)
{
    Headline h;
    // The headword ends before the first blank that is followed by a slash, '<' or '('. A slash
    // inside a word does not end it, and a line without such marks is the headword as a whole.
    static const QRegularExpression headRe(QStringLiteral(R"(^(.*?)(?=\s+/|\s+<|\s+\(|$))"));
    const auto m = headRe.match(line);
    h.headword = m.hasMatch() ? m.captured(1).trimmed() : line.trimmed();
    // Doubled slashes are accepted as delimiters. The blank behind a pronunciation is only looked
    // at, not consumed, because the next match needs it as its own leading blank.
    static const QRegularExpression ipaRe(QStringLiteral(R"((?:^|\s)/+([^/]+?)/+(?=\s|$))"));
    for (auto it = ipaRe.globalMatch(line); it.hasNext();) {
        const QString ipa = it.next().captured(1).trimmed();
        if (!ipa.isEmpty())
            h.ipa << ipa;
    }
    const qsizetype lt = line.lastIndexOf(QLatin1Char('<'));
    const qsizetype gt = line.lastIndexOf(QLatin1Char('>'));
    // Angle brackets hold the grammar only at the end of the line; with text after the last '>'
    // the list stays empty.
    if (lt >= 0 && gt > lt && line.mid(gt + 1).trimmed().isEmpty()) {
        for (const QString &item : line.mid(lt + 1, gt - lt - 1).split(QLatin1Char(',')))
            h.grammar << item.trimmed();
    }
    return h;
}

QStringList splitTranslations(const QString &line)
{
    // Sense numbers separate items just as commas do, so they are turned into commas first: "1.
    // cat 2. dog" becomes ", cat, dog", and the empty piece in front is dropped below.
    static const QRegularExpression numbers(QStringLiteral(R"((^|\s)\d+\.(?=\s|$))"));
    QString s = line;
    s.replace(numbers, QStringLiteral(","));
    QStringList out;
    for (QString item : splitOutside(s, QStringLiteral(","))) {
        // Stripping comes before the tests, so a '#' or '=' inside a comment or tag does not cost
        // the item, and two items that differ only in their comments count as one.
        item = removeBracketed(item);
        if (item.isEmpty() || item.contains(QLatin1Char('#')) || item.contains(QLatin1Char('=')))
            continue;
        if (!out.contains(item))
            out << item;
    }
    return out;
}

// Works as a two-state switch: a translation line opens a sense, the line after it is that sense's
// definition. A blank line is not skipped but takes its turn like any other.
QList<WikDictSense> parseWikDictBody(const QStringList &body)
{
    QList<WikDictSense> senses;
    // References to sense numbers such as "[1]", "[1, 2]" or "[1–3]" are cut from definitions.
    static const QRegularExpression ref(QStringLiteral(R"(\s*\[\d+(?:\s*[,–-]\s*\d+)*\])"));
    bool expectTranslation = true;
    for (const QString &raw : body) {
        const QString line = raw.trimmed();
        static const QRegularExpression numbered(QStringLiteral(R"(^\d+\.)"));
        // A numbered line opens a sense even where a definition was due, so a missing definition
        // does not shift the rest. The lines "1. house", "2. home", "Gebäude [2]" give two senses:
        // the first without a definition, the second with "Gebäude".
        if (expectTranslation || numbered.match(line).hasMatch()) {
            WikDictSense s;
            s.translations = splitTranslations(line);
            senses << s;
            expectTranslation = false;
        } else {
            QString def = line;
            def.replace(ref, QString());
            if (!senses.isEmpty() && senses.back().definition.isEmpty())
                senses.back().definition = def.simplified();
            expectTranslation = true;
        }
    }
    return senses;
}

QStringList parseListBody(const QStringList &body)
{
    QStringList out;
    for (const QString &raw : body) {
        const QString line = raw.trimmed();
        // These lines carry cross-references, notes or quoted examples; splitting them at commas
        // would turn their words into translations.
        if (line.isEmpty() || line.startsWith(QLatin1String("Synonym")) || line.startsWith(QLatin1String("see:"))
            || line.startsWith(QLatin1String("Note:")) || line.startsWith(QLatin1Char('"')))
            continue;
        // splitTranslations removes duplicates only within its line, so the check is repeated here
        // across the lines of the entry.
        for (const QString &t : splitTranslations(line))
            if (!out.contains(t))
                out << t;
    }
    return out;
}

// Only blanks separate words, and runs of blanks count once. Punctuation belongs to the word it
// touches, so "Wie geht es?" has 3 words.
int wordCount(const QString &sentence)
{
    return int(sentence.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

QStringList dingEnglishItems(const QString &group)
{
    QStringList out;
    for (const QString &syn : splitOutside(group, QStringLiteral(";"))) {
        const QString t = removeBracketed(syn);
        if (!t.isEmpty() && !out.contains(t))
            out << t;
    }
    return out;
}

// Skips empty and repeated items exactly as dingEnglishItems does, so index i means the same item
// in both results; a change to one filter has to be made in the other. "loo [slang]; bathroom;
// loo" gives the items loo and bathroom, and the tag lists (slang) and (). For a repeated item the
// tags of its first occurrence count.
QList<QStringList> dingEnglishItemTags(const QString &group)
{
    static const QRegularExpression tagRe(QStringLiteral(R"(\[([^\]]+)\])"));
    QList<QStringList> out;
    QStringList seen;
    for (const QString &syn : splitOutside(group, QStringLiteral(";"))) {
        const QString t = removeBracketed(syn);
        if (t.isEmpty() || seen.contains(t))
            continue;
        seen << t;
        QStringList tags;
        // The tags are read from the raw synonym, since removeBracketed has cut them out of t.
        for (auto it = tagRe.globalMatch(syn); it.hasNext();)
            tags << it.next().captured(1).trimmed();
        out << tags;
    }
    return out;
}

// Groups with the same index on both sides belong together, and so do synonyms with the same
// position in neighbouring German groups. Plurals and English sentences are found by these
// positions alone, so no group may be dropped or reordered before the loops below.
std::optional<DingLine> parseDingLine(const QString &line)
{
    if (line.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const qsizetype sep = line.indexOf(QLatin1String(" :: "));
    if (sep < 0)
        return std::nullopt;
    DingLine d;
    d.deGroups = line.left(sep).split(QLatin1String(" | "));
    d.enGroups = line.mid(sep + 4).split(QLatin1String(" | "));
    for (QString &g : d.deGroups)
        g = g.trimmed();
    for (QString &g : d.enGroups)
        g = g.trimmed();

    // A noun synonym, possibly after a comment: "(stationäre) Uhr {f}".
    static const QRegularExpression nounRe(
        QStringLiteral(R"(^(?:\([^()]*\)\s*)?(\p{Lu}[\p{L}\-]*)\s+\{([mfn](?:,\s*[mfn])*)\})"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression tagRe(QStringLiteral(R"(\[([^\]]+)\])"));
    auto tagsOf = [](const QString &text, QStringList &into) {
        for (auto it = tagRe.globalMatch(text); it.hasNext();) {
            const QString t = it.next().captured(1).trimmed();
            if (!into.contains(t))
                into << t;
        }
    };
    static const QRegularExpression pluralRe(QStringLiteral(R"(^(\p{Lu}[\p{L}\-]*)\s+\{pl\})"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    for (int g = 0; g < d.deGroups.size(); ++g) {
        const QStringList syns = splitOutside(d.deGroups[g], QStringLiteral(";"));
        QStringList nextSyns;
        if (g + 1 < d.deGroups.size())
            nextSyns = splitOutside(d.deGroups[g + 1], QStringLiteral(";"));
        // With "Haus {n}; Heim {n} | Häuser {pl}; Heime {pl}", position 1 pairs Heim with Heime.
        for (int s = 0; s < syns.size(); ++s) {
            const auto m = nounRe.match(syns[s].trimmed());
            if (!m.hasMatch())
                continue;
            DingNoun n;
            n.lemma = m.captured(1);
            // What follows the gender must vanish once tags and comments are removed: "Haus {n}
            // [alt]" is exact, "Haus {n} am See" is not. The text is trimmed as it was for the
            // match, so that capturedLength() cuts at the right place.
            n.exact = removeBracketed(syns[s].trimmed().mid(m.capturedLength())).isEmpty();
            n.group = g;
            n.synonym = s;
            for (const QString &gs : m.captured(2).split(QLatin1Char(','))) {
                const QString t = gs.trimmed();
                // The pattern lets only m, f and n through, so the last branch means n.
                n.genders << (t == QLatin1String("m") ? kMasc : t == QLatin1String("f") ? kFem : kNeut);
            }
            // Its own tags, and the coarse tags after the group's last synonym, which often hold
            // for the whole group ("Tunte {f}; Schwester {f}; Warmer {m} [slang]"); other tags there
            // belong to that synonym ("Zuckerchen [veraltet]").
            tagsOf(syns[s], n.tags);
            // With a single synonym the last one is the noun itself, whose tags have just been
            // taken.
            if (syns.size() > 1) {
                QStringList last;
                tagsOf(syns.back(), last);
                for (const QString &t : last)
                    if ((t == QLatin1String("slang") || t == QLatin1String("vulg.") || t == QLatin1String("pej."))
                        && !n.tags.contains(t))
                        n.tags << t;
            }
            // A plural is accepted only at the same position and only when marked {pl}. In the
            // last group nextSyns is empty, so its nouns have no plural.
            if (s < nextSyns.size()) {
                const auto pm = pluralRe.match(nextSyns[s].trimmed());
                if (pm.hasMatch())
                    n.plural = pm.captured(1);
            }
            d.nouns << n;
        }
    }
    // These have to be complete before the sentence loop, which starts each group's tags from
    // them.
    if (!d.deGroups.isEmpty())
        tagsOf(d.deGroups[0], d.tags);
    // Placeholders such as "jdn." or "etw.", ellipses, slashes and opening brackets mark a pattern
    // or an annotated phrase rather than a sentence that can be shown as it stands.
    static const QRegularExpression standIn(QStringLiteral(R"(\b(jd|jdm|jdn|jds|etw|sb|sth)\.|…|/|\(|\{|\[)"));
    for (int g = 0; g < d.deGroups.size(); ++g) {
        for (const QString &syn : splitOutside(d.deGroups[g], QStringLiteral(";"))) {
            const QString s = syn.trimmed();
            // The length test also protects s[0] and s.back() from an empty string, so it has to
            // stay first.
            if (s.size() < 6 || !s[0].isUpper())
                continue;
            const QChar last = s.back();
            if (last != u'.' && last != u'!' && last != u'?')
                continue;
            if (standIn.match(s).hasMatch() || wordCount(s) < 3)
                continue;
            // The group's tags and the line's headword tags: a sentence under a vulgar headword
            // (Scheiße [vulg.]) is as coarse as the headword.
            QStringList groupTags = d.tags;
            tagsOf(d.deGroups[g], groupTags);
            if (!d.enGroups.isEmpty())
                tagsOf(d.enGroups[0], groupTags);
            // Tags from the English side count too, since a line may be marked as coarse there
            // only.
            if (g < d.enGroups.size())
                tagsOf(d.enGroups[g], groupTags);
            if (std::any_of(groupTags.begin(), groupTags.end(), [](const QString &t) {
                    return t == QLatin1String("pej.") || t == QLatin1String("vulg.") || t == QLatin1String("slang");
                })) {
                d.coarseSentences << s;
                continue;
            }
            // sentences and sentenceEnglish grow together and share their index; a German group
            // without an English counterpart gets an empty string to keep them aligned.
            d.sentences << s;
            d.sentenceEnglish << (g < d.enGroups.size() ? d.enGroups[g] : QString());
        }
    }
    return d;
}

// Keys keep their spelling, capitals included. Missing cases or numbers become empty strings
// rather than dropping the noun.
QHash<QString, GwNoun> readGermanWords(const QString &path, QString *error)
{
    QHash<QString, GwNoun> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1").arg(path));
        return out;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    // Catches broken JSON, which gives a null document, as well as valid JSON whose root is not an
    // object.
    if (!doc.isObject()) {
        setError(error, QStringLiteral("%1: %2").arg(path, pe.errorString()));
        return out;
    }
    const QJsonObject root = doc.object();
    static const char *const cases[4] = {"NOM", "AKK", "DAT", "GEN"};
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        GwNoun n;
        const QString g = o.value(QLatin1String("G")).toString();
        n.gender = g == QLatin1String("M") ? kMasc : g == QLatin1String("F") ? kFem : g == QLatin1String("N") ? kNeut : -1;
        for (int c = 0; c < 4; ++c) {
            const QJsonObject co = o.value(QLatin1String(cases[c])).toObject();
            // A form is either one string or an array of variants, of which the first is used. An
            // absent key or an empty array gives an empty string.
            auto form = [&co](const char *key) {
                const QJsonValue v = co.value(QLatin1String(key));
                return v.isArray() ? v.toArray().at(0).toString() : v.toString();
            };
            // Singular and plural alternate, in the order of cases: DAT is c = 2, so its singular
            // is at 4 and its plural at 5.
            n.forms[size_t(2 * c)] = form("SIN");
            n.forms[size_t(2 * c + 1)] = form("PLU");
        }
        out.insert(it.key(), n);
    }
    return out;
}

namespace {
// Walks down arrays and objects to any depth. Keys of nested objects are not collected, and
// numbers, booleans and nulls are passed over.
void collectStrings(const QJsonValue &v, QSet<QString> &out)
{
    if (v.isString())
        out.insert(v.toString().toLower());
    else if (v.isArray())
        for (const QJsonValue &x : v.toArray())
            collectStrings(x, out);
    else if (v.isObject())
        for (const QJsonValue &x : v.toObject())
            collectStrings(x, out);
}
} // namespace

QSet<QString> readAllJsonStrings(const QString &path, QString *error)
{
    QSet<QString> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1").arg(path));
        return out;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // The top-level keys are words themselves, so they join the set beside the strings found
        // below them.
        out.insert(it.key().toLower());
        collectStrings(it.value(), out);
    }
    return out;
}

QSet<QString> readJsonKeys(const QString &path, QString *error)
{
    QSet<QString> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1").arg(path));
        return out;
    }
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it)
        out.insert(it.key().toLower());
    return out;
}

// A capital letter both starts a word and says how much of the previous word to keep.
// "AhouseDrBat" gives "house", then "hou" + "r" = "hour", then "h" + "at" = "hat". Every word
// depends on the one before it, so the list can only be decoded from the front, and its order, the
// ranking, is kept.
QStringList decodePrefixList(const QString &encoded)
{
    QStringList out;
    QString last;
    qsizetype i = 0;
    const qsizetype n = encoded.size();
    while (i < n) {
        const QChar c = encoded[i];
        if (c < u'A' || c > u'Z') {
            ++i; // text before the first marker carries no word
            continue;
        }
        const int keep = c.unicode() - u'A';
        qsizetype j = i + 1;
        // The word runs to the next capital letter or the end, which is why the words themselves
        // cannot contain A to Z.
        while (j < n && !(encoded[j] >= u'A' && encoded[j] <= u'Z'))
            ++j;
        last = last.left(keep) + encoded.mid(i + 1, j - i - 1);
        out << last;
        i = j;
    }
    return out;
}

QStringList readZxcvbnList(const QString &cjsPath, QString *error)
{
    QFile f(cjsPath);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1").arg(cjsPath));
        return {};
    }
    const QString text = utf8(f.readAll());
    const qsizetype start = text.indexOf(QLatin1String(".default(\""));
    if (start < 0) {
        setError(error, QStringLiteral("%1: no compressed word list").arg(cjsPath));
        return {};
    }
    // 10 is the length of the search text .default(" so from is the first character inside the
    // quotes.
    const qsizetype from = start + 10;
    const qsizetype end = text.indexOf(QLatin1Char('"'), from);
    return decodePrefixList(text.mid(from, end - from));
}

QList<QStringList> readOpenThesaurus(const QString &path, QString *error)
{
    QList<QStringList> out;
    // Takes the plain and the gzipped form alike; after a failure data is empty and the loop adds
    // nothing.
    const QByteArray data = readMaybeGzip(path, error);
    for (const QString &line : utf8(data).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        QStringList terms;
        for (const QString &t : line.split(QLatin1Char(';')))
            if (!t.trimmed().isEmpty())
                terms << t.trimmed();
        out << terms;
    }
    return out;
}

QHash<QString, QString> readWordNetNounCategories(const QString &dictDir, QString *error)
{
    // The position in this table is the lexicographer file number used in data.noun (5 is
    // noun.animal, 13 is noun.food), so entries must not be moved or left out, the adjective and
    // adverb ones included.
    static const char *const lexnames[] = {
        "adj.all", "adj.pert", "adv.all", "noun.Tops", "noun.act", "noun.animal", "noun.artifact",
        "noun.attribute", "noun.body", "noun.cognition", "noun.communication", "noun.event", "noun.feeling",
        "noun.food", "noun.group", "noun.location", "noun.motive", "noun.object", "noun.person",
        "noun.phenomenon", "noun.plant", "noun.possession", "noun.process", "noun.quantity", "noun.relation",
        "noun.shape", "noun.state", "noun.substance", "noun.time"};
    QHash<QString, QString> out;
    QFile idx(dictDir + QStringLiteral("/index.noun"));
    QFile dat(dictDir + QStringLiteral("/data.noun"));
    if (!idx.open(QIODevice::ReadOnly) || !dat.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open WordNet noun files in %1").arg(dictDir));
        return out;
    }
    const QByteArray data = dat.readAll();
    for (const QByteArray &line : idx.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith(' '))
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 6)
            continue;
        const int synsets = f[2].toInt();
        const int pointers = f[3].toInt();
        // Before the synset offsets come lemma, part of speech, synset count and pointer count (4
        // fields), the pointer symbols, and two more counts. With 6 pointers the first offset is
        // field 4 + 6 + 2 = 12.
        const int firstOffsetField = 4 + pointers + 2;
        if (synsets < 1 || firstOffsetField >= f.size())
            continue;
        // The offset is a byte position in data.noun, so data must stay the raw bytes of the file.
        // The first offset listed belongs to the first sense.
        const qint64 offset = f[firstOffsetField].toLongLong();
        // An unreadable number converts to 0 and is dropped here. The 12 bytes cover the 8-digit
        // offset, a blank, the 2-digit file number and the blank after it.
        if (offset <= 0 || offset + 12 > data.size())
            continue;
        const QList<QByteArray> rec = data.mid(offset, 20).split(' ');
        if (rec.size() < 2)
            continue;
        const int lex = rec[1].toInt();
        if (lex < 0 || lex >= int(std::size(lexnames)))
            continue;
        QString lemma = QString::fromUtf8(f[0]);
        lemma.replace(QLatin1Char('_'), QLatin1Char(' '));
        out.insert(lemma, QString::fromLatin1(lexnames[lex]));
    }
    return out;
}

QHash<QString, int> readWordNetNounCounts(const QString &dictDir, QString *error)
{
    QHash<QString, int> out;
    QFile f(dictDir + QStringLiteral("/cntlist.rev"));
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1/cntlist.rev").arg(dictDir));
        return out;
    }
    // "house%1:06:00:: 1 157": sense key (lemma%1 for nouns), sense number, count.
    for (const QByteArray &line : f.readAll().split('\n')) {
        const qsizetype pct = line.indexOf('%');
        // The digit after '%' is the word class, 1 for nouns. The size test comes first so that
        // line[pct + 1] exists.
        if (pct <= 0 || line.size() < pct + 2 || line[pct + 1] != '1')
            continue;
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3)
            continue;
        QString lemma = QString::fromUtf8(line.left(pct)).toLower();
        lemma.replace(QLatin1Char('_'), QLatin1Char(' '));
        // A new lemma starts at 0, and each of its sense lines adds its count; the line shown
        // above adds 157 to "house".
        out[lemma] += fields[2].toInt();
    }
    return out;
}

QHash<QString, int> readWordNetNounSenses(const QString &dictDir, QString *error)
{
    QHash<QString, int> out;
    QFile idx(dictDir + QStringLiteral("/index.noun"));
    if (!idx.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1/index.noun").arg(dictDir));
        return out;
    }
    // "house n 12 6 @ ~ …": lemma, part of speech, number of synsets, …; licence lines start with blanks.
    for (const QByteArray &line : idx.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith(' '))
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 3)
            continue;
        QString lemma = QString::fromUtf8(f[0]).toLower();
        lemma.replace(QLatin1Char('_'), QLatin1Char(' '));
        // For the line shown above this stores 12 under "house".
        out.insert(lemma, f[2].toInt());
    }
    return out;
}

// Two or three small letters in round brackets, with an optional region as in "(en-us)", are
// removed; other bracketed text stays.
QString stripLanguageSwitches(QString ipa)
{
    static const QRegularExpression re(QStringLiteral(R"(\([a-z]{2,3}(?:-[a-z0-9]+)?\))"));
    ipa.replace(re, QString());
    return ipa.trimmed();
}

// ok must not be null, unlike error. It turns true only after a complete run, so an empty set with
// ok true means that no word was rejected, while with ok false it says nothing about the words.
QSet<QString> hunspellRejected(const QStringList &words, const QString &dictionary, bool *ok, QString *error)
{
    QSet<QString> out;
    *ok = false;
    QProcess p;
    p.start(QStringLiteral("hunspell"), {QStringLiteral("-d"), dictionary, QStringLiteral("-l"), QStringLiteral("-i"),
                                         QStringLiteral("UTF-8")});
    if (!p.waitForStarted(10000)) {
        setError(error, QStringLiteral("hunspell could not be started"));
        return out;
    }
    QByteArray text;
    for (const QString &w : words)
        text += w.toUtf8() + '\n';
    p.write(text);
    // hunspell reads its standard input to the end. Without closing the channel it would keep
    // waiting for more words until the time limit below.
    p.closeWriteChannel();
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitCode() != 0) {
        setError(error, QStringLiteral("hunspell failed: %1").arg(QString::fromLocal8Bit(p.readAllStandardError())));
        return out;
    }
    for (const QString &l : utf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            out.insert(l.trimmed());
    *ok = true;
    return out;
}

// Words and output lines are matched by position alone, so the input must yield exactly one line
// of output per word.
QHash<QString, QString> espeakIpa(const QStringList &words, QString *error)
{
    QHash<QString, QString> out;
    if (words.isEmpty())
        return out;
    QTemporaryFile in;
    if (!in.open()) {
        setError(error, QStringLiteral("cannot create a temporary file for espeak-ng"));
        return out;
    }
    // The full stop and line break make each word a clause of its own, so that espeak-ng prints a
    // separate line for it.
    QByteArray text;
    for (const QString &w : words)
        text += w.toUtf8() + ".\n";
    in.write(text);
    // The words must have left the write buffer before the other process opens the file by name.
    in.flush();
    QProcess p;
    p.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("de"), QStringLiteral("--ipa"),
                                          QStringLiteral("-q"), QStringLiteral("-f"), in.fileName()});
    // This also covers a program that could not be started, because waitForFinished then returns
    // false.
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitCode() != 0) {
        setError(error, QStringLiteral("espeak-ng failed: %1").arg(QString::fromLocal8Bit(p.readAllStandardError())));
        return out;
    }
    const QStringList lines = utf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    QStringList nonEmpty;
    for (const QString &l : lines)
        if (!l.trimmed().isEmpty())
            nonEmpty << l.trimmed();
    // One line too many or too few would shift all later pairs and give words the pronunciation of
    // a neighbour, so the whole batch is refused instead.
    if (nonEmpty.size() != words.size()) {
        setError(error, QStringLiteral("espeak-ng gave %1 lines for %2 words").arg(nonEmpty.size()).arg(words.size()));
        return out;
    }
    for (int i = 0; i < words.size(); ++i)
        out.insert(words[i], stripLanguageSwitches(nonEmpty[i]));
    return out;
}

} // namespace genuvo::content

namespace genuvo::content {
QSet<QString> readParticiples(const QString &path, QString *error)
{
    QSet<QString> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1").arg(path));
        return out;
    }
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    for (const QJsonValue &v : root) {
        const QJsonObject o = v.toObject();
        for (const char *key : {"PA1", "PA2"}) {
            // A participle is stored as one string or as an array of variants. toArray() on a
            // string or a missing value is empty, so the loop below does nothing in those cases.
            const QJsonValue p = o.value(QLatin1String(key));
            if (p.isString())
                out.insert(p.toString().toLower());
            for (const QJsonValue &x : p.toArray())
                out.insert(x.toString().toLower());
        }
    }
    return out;
}
} // namespace genuvo::content
