#pragma once
// Seeds an import profile, its entries and their mappings from a committed
// fixture (data/supplier-profile.json) through the table objects, for the
// worker tests, the console tests, the benchmark and the README example.

#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace ImportProfileSeed {

struct Seeded
{
    QUuid profileId;
    // Mapping ids by the fixture's mapping key ("csv", "fixed", "excel").
    QHash<QString, QUuid> mappings;
    QList<QUuid> entries;
};

struct Options
{
    QString profileName;   // empty: the fixture's
    QUuid assortmentId;    // target assortment of every entry
    QString importPath;    // profile folder (entries keep none of their own)
    QString flagIds;       // flag ids of the entries, "," separated
    QString onlyMapping;   // only the entries of this mapping key
    int action = -1;       // -1: the fixture's
    QString codec;         // the entries' code page; empty: the fixture's
    QString sqlFile;
    int sqlExecution = 0;
    // Entries marked "optional" in the fixture (exchange XML, list columns)
    // are seeded only when their mapping key is named here or in onlyMapping.
    QStringList optional;
    bool recoverDeleted = false;
    bool checkCodeLists = false;
    bool updateAssortmentData = false;
    bool consistencyCheck = false;
    bool deleteOldPrices = false;
    bool dataStatusCheck = false;
    // 0 and up: the entries import group-map files with this option.
    int groupMapOption = -1;
};

// The committed fixture.
QString fixturePath();
// Empty when written; the error otherwise.
QString seed(Orvelo_DB_Connection &connection, const Options &options, Seeded *seeded,
             const QString &fixture = fixturePath());

} // namespace ImportProfileSeed
