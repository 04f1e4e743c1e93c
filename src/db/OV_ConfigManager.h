#pragma once
// The configuration documents kept in the database: byte blobs in rows of
// "ConfigItems", addressed by name and type under the program's row of
// "ConfigGroups". The data types of the data-model fields ("datatypes" /
// "dataconfig", JSON text) and the table definitions made at run time
// ("sqlTables" / "db", binary JSON) live here.
//
// Used from the main thread only, through the process-wide table objects of
// the two tables (which the caller gives the main connection).

#include "core/datadef/OV_TableDef.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class OV_ConfigManager : public QObject
{
    Q_OBJECT
public:
    static OV_ConfigManager *instance();

    // Finds the group of that name, or creates it, and loads the data types.
    // False (and lastError) when the group could be neither found nor created,
    // or a stored data-types document cannot be read; none stored is no error.
    bool loadOnConnect(const QString &groupName);
    // The document into data; data stays as it was when none is stored.
    // False (and lastError) only when the database refused the read.
    bool readConfigValue(const QString &name, const QString &type, QByteArray &data);
    // Stores the document, inserting or updating its row with the SHA-256
    // checksum of data. False (and lastError) when the database refused it.
    bool writeConfigValue(const QString &name, const QString &type, const QByteArray &data);

    // "datatypes" / "dataconfig" into the object manager's data parameters.
    bool loadDataTypes();
    bool saveDataTypes();
    // "sqlTables" / "db": the table definitions, appended to tables.
    bool loadSqlTables(QList<OV_TableDef> &tables);
    bool saveSqlTables(const QList<OV_TableDef> &tables);
    // The stored "sqlTables" array as it is; an empty one when none is
    // stored. False (and lastError) when the read failed or the stored
    // value is no document.
    bool loadSqlTablesArray(QJsonArray &tables);
    bool saveSqlTablesArray(const QJsonArray &tables);

    QString lastError() const { return m_lastError; }
    // Null until loadOnConnect found or created the group.
    QUuid groupId() const { return m_groupId; }

private:
    OV_ConfigManager() = default;

    bool loadDataTypes(const QByteArray &data);

    bool fail(const QString &error);

    QString m_lastError;
    QUuid m_groupId;
};
