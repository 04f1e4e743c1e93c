#pragma once
// Brings a database to the schema the program expects: creates the missing
// tables in a fixed order (each history companion right after its table),
// adds declared columns an older table lacks and widens columns stored too
// short, creates the indexes a table lacks, fills the lookup tables and the
// fixed target-system rows, and drops every table on request.
//
// A creator is made for one run on one connection and then destroyed. Every
// table is reached through its process-wide table object, found by name; a
// step whose table object is missing fails with "no table object for <name>".
// Nothing is dropped, renamed or narrowed by an upgrade; a run on an
// up-to-date database issues no data-definition statement.

#include "core/datadef/OV_SqlField.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class OV_KeyValue_Db_Object;
class OV_SchemaInspector;
class OV_SqlDialect;
class Orvelo_DB_BaseObject;

class Orvelo_Db_Creator : public QObject
{
    Q_OBJECT
public:
    // Receives every data-definition statement before it runs.
    using StatementLog = std::function<void(const QString &sql)>;

    explicit Orvelo_Db_Creator(const Orvelo_DB_Connection &connection, QObject *parent = nullptr);
    ~Orvelo_Db_Creator() override;

    // The class-system schema, when it is missing.
    bool createDatabase();
    // The whole run. On success *tables becomes the table objects it
    // treated (each once); after a failure it is left as it was.
    bool createTables(QList<Orvelo_DB_BaseObject *> *tables);
    // The same run in portions: beginTables (false when the existing tables
    // cannot be read), then runNextTableStep, one table a call, until it
    // answers Done or Failed; *tables is set as createTables sets it.
    // From beginTables until the run ends the columns and indexes are read
    // a schema at once and kept; a table the run changes is read again.
    enum class RunState { More, Done, Failed };
    bool beginTables();
    RunState runNextTableStep(QList<Orvelo_DB_BaseObject *> *tables);
    bool createTableIfMissing(Orvelo_DB_BaseObject *table);
    // createTableIfMissing, then the rows written when the table is empty.
    bool createLookupTableIfMissing(OV_KeyValue_Db_Object *table, const QHash<int, QString> &rows);
    // Adds the declared columns the stored table lacks and widens the ones
    // stored shorter than declared.
    bool checkTableFields(Orvelo_DB_BaseObject *table);
    bool checkTableFielsOfECLASS_Tables(Orvelo_DB_BaseObject *table);
    bool insertFields(Orvelo_DB_BaseObject *table, const QList<OV_SqlField> &fields);
    bool modifyFields(Orvelo_DB_BaseObject *table, const QList<OV_SqlField> &fields);
    // The stored type's first number is below the declared length of a
    // column whose type carries its length (varchar(n)).
    bool isColumnTooShort(const QVariant &storedType, const OV_SqlField &field) const;
    bool createTable(Orvelo_DB_BaseObject *table);
    bool createEclassTable(Orvelo_DB_BaseObject *table);
    // Creates the indexes of the definition the stored table lacks.
    bool createIndex(Orvelo_DB_BaseObject *table);
    // The fixed TargetSystem rows, when the table has none.
    bool insertDefaultRows();
    // Drops the tables of the table-name list that exist, retrying the ones
    // that failed while any pass drops something.
    bool dropTables();

    QString lastError() const { return m_lastError; }
    // Every table name of the system, history companions included.
    QStringList tableNames() const { return m_tableNames; }
    // The data-definition statements this creator ran, in order.
    QStringList ddlStatements() const { return m_ddl; }
    void setStatementLog(const StatementLog &log) { m_log = log; }

    // The names of the fixed tables in creation order, before the declared
    // tables of the data definitions.
    static QStringList fixedTableOrder();
    // The tracked fixed tables, whose history companions are created.
    static QStringList trackedTables();
    // The TargetSystem rows by type (10 target system, 20 subscription,
    // 30 download, 40 attribute group).
    static QList<std::pair<int, QStringList>> targetSystemRows();

private:

    const OV_SqlDialect &dialect() const;
    bool isClassSystemTable(const QString &tableName) const;
    // Runs one data-definition statement on db; false with the driver's text.
    bool runDdl(QSqlDatabase db, const QString &sql, QString *driverError);
    // runDdl on a statement that changes the table: its columns and indexes
    // are read again afterwards.
    bool runTableDdl(const QString &tableName, QSqlDatabase db, const QString &sql, QString *driverError);
    // The run's catalogue reader, on the connection's current database.
    OV_SchemaInspector &inspector();
    bool refreshExistingTables();
    bool tableExists(const QString &tableName, bool classSystem) const;
    void noteCreated(const QString &tableName, bool classSystem);
    QSqlDatabase ddlDatabase(bool classSystem);
    // True (with lastError) when a name of a table of the data definitions
    // is no plain identifier.
    bool refuseIdentifiers(const Orvelo_DB_BaseObject &table);
    bool createTableOn(Orvelo_DB_BaseObject *table, bool classSystem);
    bool runIndex(Orvelo_DB_BaseObject *table, QSqlDatabase db, const QString &sql, const QString &indexName);
    bool indexStored(const Orvelo_DB_BaseObject &table, const QString &indexName);
    QString alterError(const Orvelo_DB_BaseObject &table, const QString &error) const;
    bool checkColumns(Orvelo_DB_BaseObject *table, const QString &schema, const QString &prefix);
    bool fail(const QString &message);

    // Steps of the run.
    Orvelo_DB_BaseObject *tableObject(const QString &name);
    Orvelo_DB_BaseObject *historyOf(Orvelo_DB_BaseObject *table, bool createHistoryForeignKey);
    bool runStep(const char *tableName, int actions, Orvelo_DB_BaseObject *&previous);
    bool createAndCheck(Orvelo_DB_BaseObject *table, int actions);
    bool fillLookup(const QString &name, int actions);
    void refillLookup(const QString &name, int actions);
    bool seedTable(const QString &name);
    // The declared table of that position (none there: nothing to do).
    bool createDeclaredTable(int index);
    RunState nextTableStep(QList<Orvelo_DB_BaseObject *> *tables);
    void buildTableNames();

    Orvelo_DB_Connection m_connection;
    QString m_lastError;
    QStringList m_tableNames;
    QList<Orvelo_DB_BaseObject *> m_treated;
    // The portioned run: the next step and the table the history steps
    // follow.
    int m_nextStep = 0;
    int m_nextDeclared = 0;
    Orvelo_DB_BaseObject *m_previous = nullptr;
    QSet<Orvelo_DB_BaseObject *> m_treatedSet;
    QRegularExpression m_lengthPattern;
    QStringList m_existingTables;
    QStringList m_existingClassTables;
    QStringList m_ddl;
    StatementLog m_log;
    std::unique_ptr<OV_SchemaInspector> m_inspector;
};
