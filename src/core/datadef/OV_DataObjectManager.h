#pragma once
// The process-wide owner of the run-time data model: the registries of data
// definitions (by name and by number) and of table definitions, the numbering
// of definitions, the load of the data-definition document, the definitions
// and tables declared in code, the item factory and the table-object cache.
//
// Threads: registrations happen on the main thread during the first
// database connect; afterwards worker threads read. Every registry is guarded
// by a lock and handed out by value (the Qt containers and the definition
// handles are cheap to copy), never as a reference into a hash that may grow.

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataParameter.h"
#include "core/datadef/OV_DefaultValueKey.h"
#include "core/datadef/OV_SqlField.h"
#include "core/datadef/OV_TableDef.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QRecursiveMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class OrveloItem;
class Orvelo_DB_BaseObject;
class QJsonDocument;

class OV_DataObjectManager : public QObject
{
    Q_OBJECT
public:
    // Defaults by field id -> definition, per group name.
    using DefaultsIndex = QHash<OV_DefaultValueKey, OV_DataDef>;
    // Creates a new table object for a table name, or none. Installed by the
    // persistence layer at start-up (OV_TableObjectFactory); it gives the
    // object the persistence layer's connection.
    using DbObjectFactory = std::function<Orvelo_DB_BaseObject *(const QString &tableName)>;

    // The document's definitions are numbered from this value upward.
    static constexpr int firstDocumentDataDefNo = 1517;

    static OV_DataObjectManager *instance();

    // ---- Type names (Qt 5 QVariant::Type names and numbers) ----
    static void initTypeNames();
    // Empty for an unknown number.
    static QString typeName(int type);
    // 0 ("Invalid") for an unknown name; exact, case-sensitive.
    static int typeFromName(const QString &name);
    static int variantTypeByName(const QString &name) { return typeFromName(name); }

    // ---- Data definitions ----
    // Registers the definition under the next number (written into it) and
    // files it by name (replacing an earlier one of that name) and number.
    void addDataDef(OV_DataDef dataDef);
    bool hasDataDef(const QString &dataDefId) const;
    // The registered definition, or a fresh empty one.
    OV_DataDef dataDef(const QString &dataDefId) const;
    OV_DataDef dataDefinition(const QString &dataDefId) const { return dataDef(dataDefId); }
    // The definition of a number, or a fresh empty one.
    OV_DataDef dataDefById(int dataDefNo) const;
    // The definition numbered dataDefNo, else fallback (one lookup).
    OV_DataDef dataDefByIdOr(int dataDefNo, const OV_DataDef &fallback) const;
    bool hasDataDefNo(int dataDefNo) const;
    // Number of a registered name; `unknown` when the name is not registered.
    int dataDefNo(const QString &dataDefId, int unknown = -1) const;
    // Name of a number (as of the last load's rebuild); empty when unknown.
    QString dataDefName(int dataDefNo) const;
    int lastDataDefId() const;

    QHash<QString, OV_DataDef> dataDefs() const;
    QHash<int, OV_DataDef> dataDefsById() const;
    QHash<QString, int> dataDefIds() const;
    QHash<int, QString> dataDefNames() const;

    void setDataParameters(const QList<OV_DataParameter> &parameters);
    QHash<QString, OV_DataParameter> dataParameters() const;

    // ---- Field questions ----
    // -1 when the definition or the field is unknown.
    int detailFieldId(const QString &dataDefId, const QString &fieldName) const;
    // "FIELD" (of "article") or "dataDefId__FIELD"; 0 when unknown.
    int fieldTypeByPath(const QString &path) const;
    int fieldLengthByPath(const QString &path) const;
    int maxLengthByPath(const QString &path) const { return fieldLengthByPath(path); }
    // 0 when the definition or the field is unknown.
    int fieldLength(const QString &dataDefId, const QString &fieldName) const;
    QMap<int, QVariant> defaultValues(int dataDefNo) const;
    int masterKeyFieldId(int dataDefNo) const;
    QList<int> tableViewFieldIds(int dataDefNo) const;
    QList<int> tableViewFieldIds(const QString &dataDefId) const;
    QList<int> tableViewFieldTypes(int dataDefNo) const;
    QList<int> fieldTypes(int dataDefNo, const QList<int> &fieldIds) const;
    // Messages of the link and key computations of every definition, and the
    // problems the document load met.
    QStringList definitionErrors() const;
    QStringList definitionProblems() const { return definitionErrors(); }

    // ---- Group indexes ----
    void buildDbGroupIndex();
    void buildGroupEntryIndex();
    QHash<QString, DefaultsIndex> dbGroupIndex() const;
    QHash<QString, DefaultsIndex> groupEntryIndex() const;

    // ---- Table definitions ----
    // Table definitions stored in the database: filed by name (replacing)
    // and appended to declaredTables.
    void registerTableDefs(const QList<OV_TableDef> &tableDefs);
    // The same for the definitions of a connect: their problems replace
    // those of the previous connect.
    void addTableDefs(const QList<OV_TableDef> &tableDefs);
    QHash<QString, OV_TableDef> tableDefsByName() const;
    // Tables the schema creator creates, in registration order.
    QStringList declaredTables() const;

    // ---- Table objects ----
    // The factory of the persistence layer; none installed: no table objects.
    void setDbObjectFactory(const DbObjectFactory &factory);
    // A new table object (the caller owns it), or none.
    Orvelo_DB_BaseObject *createDbObject(const QString &tableName) const;
    // The one cached table object of a table (kept by the manager), or none.
    Orvelo_DB_BaseObject *getDbObject(const QString &tableName);
    Orvelo_DB_BaseObject *getDbObjectById(int dataDefNo);
    Orvelo_DB_BaseObject *getDbObjectForDataDef(const QString &dataDefId);

    // ---- The data-definition document ----
    // Folder searched for "dbconf.json" before the built-in document;
    // the program's folder unless set.
    void setProgramFolder(const QString &folder);
    QString programFolder() const;
    // Reads the document once per process; later calls return the first
    // call's outcome without reading.
    bool load();
    bool isLoaded() const;
    // Reads and applies one document file; false (and error) when the file
    // cannot be opened or parsed.
    bool loadFile(const QString &path);
    // Applies a parsed document.
    bool parseConfig(const QJsonDocument &document);
    // What the loader would refuse or leave out of a document: not an
    // object, none of its arrays ("tableDefs", "articleFields", "dataDef"),
    // a member of those that is no array of objects, a table or article
    // field name that is no plain identifier, a definition without name.
    // Empty when it would take the whole document. Registers nothing.
    static QStringList documentProblems(const QJsonDocument &document);
    QString lastError() const;
    QList<OV_SqlField> articleFields() const;

    // ---- Definitions and tables declared in code ----
    void createBuiltinDataDefs();
    bool registerBuiltinTables();

    // ---- Item factory ----
    // A new item of the class the definition's classId names, bound to the
    // definition; none for an unknown class id. The caller owns it.
    // valueRoom: room for that many values (the most such items held).
    OrveloItem *createItemForDataDef(const OV_DataDef &dataDef, qsizetype valueRoom = 0) const;
    OrveloItem *createItem(const QString &dataDefId) const;
    OrveloItem *createItemById(int dataDefNo) const;

    // Empties every registry and forgets the load, so that the next load
    // reads a document again (tests and tools that switch documents).
    void reset();

Q_SIGNALS:
    void error(int id, QString err);

private:
    friend class OV_BuiltinTables;

    OV_DataObjectManager();

    bool fail(const QString &message);
    QString documentPath() const;
    void registerDocumentTables(const QList<OV_TableDef> &tableDefs);
    static bool acceptTableDef(const OV_TableDef &tableDef, QStringList &problems);
    void addArticleFields(const QList<OV_SqlField> &fields);
    void addArticleColumns();
    void registerDocumentDataDefs(const QList<OV_DataDef> &defs);
    void linkMasters();
    void rebuildDataDefNames();
    void applyTableFieldIds();
    void resolveGroupEntryTypes();
    void resolveForeignKeys();
    QList<OV_DataDef> registeredDataDefs() const;
    // Files a table definition by name; alsoByName adds it to
    // tableDefsByName, declare appends the name to declaredTables.
    void fileTableDef(const OV_TableDef &tableDef, bool alsoByName, bool declare);
    bool hasTableDefByName(const QString &tableName) const;
    void addLoadProblem(const QString &message);

    mutable QReadWriteLock m_lock;
    QHash<QString, OV_TableDef> m_tableDefsByName;
    QList<OV_SqlField> m_articleFields;
    QHash<QString, int> m_dataDefIds;
    QHash<int, QString> m_dataDefNames;
    QHash<QString, OV_DataDef> m_dataDefs;
    QHash<QString, DefaultsIndex> m_groupEntryIndex;
    QHash<int, OV_DataDef> m_dataDefsById;
    QHash<QString, DefaultsIndex> m_dbGroupIndex;
    QStringList m_declaredTables;
    QHash<QString, OV_DataParameter> m_dataParameters;
    QStringList m_loadProblems;
    // Problems of the table definitions stored in the connected database.
    QStringList m_storedProblems;
    QString m_lastError;
    bool m_loaded = false;
    bool m_loadResult = false;
    int m_lastDataDefId = 0;
    QString m_programFolder;

    mutable QRecursiveMutex m_tableObjectsMutex;
    QHash<QString, Orvelo_DB_BaseObject *> m_tableObjects;
    DbObjectFactory m_dbObjectFactory;
};
