/*
 * Gives each (lemma, genus) pair a lasting integer id and writes the content tables with a version
 * number that rises when their content does. The id plan takes over the ids of an old register and
 * numbers unknown pairs after them. The table writer compares the new tables with those on disk
 * before overwriting them.
 */
#include "registry.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace genuvo::content {

IdPlan planIds(const Table &oldRegister, const std::vector<std::pair<QString, int>> &words)
{
    IdPlan plan;
    QHash<QString, int> idOf; // lemma \t genus → id
    int nextId = 0;
    for (const QStringList &r : oldRegister.rows) {
        const int id = r.value(0).toInt();
        idOf.insert(r.value(1) + u'\t' + r.value(2), id);
        nextId = std::max(nextId, id + 1);
    }
    // One flag per id below nextId; each newly appended id pushes one more, so an id always
    // indexes its own flag.
    std::vector<bool> covered(size_t(nextId), false);
    plan.idOf.reserve(words.size());
    for (const auto &[lemma, genus] : words) {
        const QString key = lemma + u'\t' + QString::number(genus);
        auto it = idOf.constFind(key);
        int id;
        if (it != idOf.constEnd()) {
            id = it.value();
        } else {
            // New ids start above the highest old one, so gaps are not refilled: old ids 0 and 2
            // make the next word 3. Inserting the key gives a repeated pair the same id.
            id = nextId++;
            idOf.insert(key, id);
            covered.push_back(false);
            ++plan.appended;
        }
        covered[size_t(id)] = true;
        plan.idOf.push_back(id);
    }
    plan.size = nextId;
    // Old ids that no current word took are kept as retained, and still count in plan.size.
    for (const QStringList &r : oldRegister.rows) {
        const int id = r.value(0).toInt();
        if (id >= 0 && id < nextId && !covered[size_t(id)])
            plan.retained.push_back(id);
    }
    std::sort(plan.retained.begin(), plan.retained.end());
    plan.retained.erase(std::unique(plan.retained.begin(), plan.retained.end()), plan.retained.end());
    return plan;
}

bool writeVersionedTables(const QString &dir, const std::vector<std::pair<QString, const Table *>> &tables,
                          const Table &settingsTemplate, int &version, QString &error)
{
    QString ignore;
    bool changed = false;
    for (const auto &[name, table] : tables) {
        Table old;
        // A table that cannot be read counts as changed; its message is dropped, since error
        // reports only failed writes.
        if (!readTsv(dir + u'/' + name + QStringLiteral(".tsv"), old, ignore) || old.header != table->header
            || old.rows != table->rows)
            changed = true;
    }
    version = 1;
    Table settings;
    const QString settingsPath = dir + QStringLiteral("/settings.tsv");
    if (readTsv(settingsPath, settings, ignore))
        for (const QStringList &r : settings.rows)
            if (r.value(0) == QLatin1String("version"))
                version = std::max(1, r.value(1).toInt());
    // Without a settings file the version stays 1; with version 4 stored, one differing table
    // gives 5.
    if (changed && QFileInfo::exists(settingsPath))
        ++version;
    Table out{settingsTemplate.header, {{QStringLiteral("version"), QString::number(version)}}};
    for (const auto &[name, table] : tables)
        if (!writeTsv(dir + u'/' + name + QStringLiteral(".tsv"), *table, error))
            return false;
    // Written last, so a table that fails to write leaves the stored version as it was.
    return writeTsv(settingsPath, out, error);
}

} // namespace genuvo::content
