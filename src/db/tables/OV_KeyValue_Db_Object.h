#pragma once
// The key/value lookup tables ("ImportTriggers", "TextTypes", ...): two
// columns, Key (field id 0, the primary key) and Value (field id 1, up to
// 50 characters). One object per table name, made by forName() and kept for
// the process; each name gets its own table definition.
//
// The built-in rows of the ten tables are defined here once and serve both
// the modules that work with the codes and the schema creator.

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QHash>
#include <QString>
#include <QStringList>

class OV_KeyValue_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
    Q_OBJECT
public:
    enum Field { FieldKey = 0, FieldValue = 1 };

    explicit OV_KeyValue_Db_Object(const QString &tableName, QObject *parent = nullptr);

    // The registered object of the table, made on first use; never null.
    // Safe to call from any thread.
    static OV_KeyValue_Db_Object *forName(const QString &tableName);
    // The object of the name when forName() has made one, else none.
    static OV_KeyValue_Db_Object *registered(const QString &tableName);

    // Rows of the named table as Value -> Key, read once per process and then
    // served from a cache (a failed read caches the empty map). Empty, with
    // nothing created, for a name forName() has never seen.
    static QHash<QString, int> keysByValue(const QString &tableName);

    // The sustainability types ("SusTypes") as text -> key and key -> text.
    static const QHash<QString, int> &sustainabilityTypeKeys();
    static const QHash<int, QString> &sustainabilityTypeNames();
    // Builds the two maps above (done once; later calls change nothing).
    static void staticLists();

    // ---- built-in lists ----
    static const QHash<int, QString> &importTriggers();
    static const QHash<int, QString> &textGroups();
    static const QHash<int, QString> &articleTextTypes();
    static const QHash<int, QString> &mediaTextTypes();
    static const QHash<int, QString> &groupTypes();
    static const QHash<int, QString> &mappingTypes();
    static const QHash<int, QString> &importActions();
    static const QHash<int, QString> &exportModes();
    static const QHash<int, QString> &exportStates();
    static const QHash<int, QString> &eanTypes();
    // The ten lookup tables.
    static QStringList tableNames();
    // The whole built-in list of a lookup table (TextTypes: both lists);
    // empty for any other name.
    static QHash<int, QString> builtinRows(const QString &tableName);

    // Writes every pair as a row: missing keys inserted, the Value of
    // existing keys replaced; other rows stay. True when every row was written.
    bool syncRows(const QHash<int, QString> &rows);

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override;
};
