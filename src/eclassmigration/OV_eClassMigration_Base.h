#pragma once
// The common base of the class and the attribute migration: the reading of
// the transformation rules of one source release (kind "CC" classes from
// sys_class_system_tu_cc, "PR" properties from sys_class_system_tu_pr) into
// two tables of trimmed texts, through the table objects of the thread the
// migration runs on. Also the base of their runnables, and the holder of
// rule-file texts by release (which nothing fills).

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QObject>
#include <QRunnable>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

class OV_eClassMigration_Run;
class OV_eClassMigration_Tables;

class OV_eClassMigration_Base : public QObject
{
    Q_OBJECT
public:
    explicit OV_eClassMigration_Base(QObject *parent = nullptr);
    ~OV_eClassMigration_Base() override;

    // The rule columns of a kind, in their order; empty for another kind.
    static QStringList ruleColumnNames(const QString &kind);

    // Reads the rules of the source system for kind "CC" or "PR" (exact);
    // rows in a fixed order (by their texts, column by column). False for
    // another kind (no query, no signal) and when the statement fails
    // (sendErrorFromBase); the tables are emptied first in every case.
    bool loadRules(const QUuid &fromSystemId, const QString &kind);

    // The tables the migration's statements use: the ones given, else a set
    // made for the calling thread on first use.
    void setTables(OV_eClassMigration_Tables *tables);
    OV_eClassMigration_Tables &tables();

    QString text;
    QHash<int, QString> ruleColumns;
    QHash<int, QHash<int, QString>> ruleRows;

Q_SIGNALS:
    void sendErrorFromBase(QString message);
    // The signals of both migration stages.
    void migratedSystemsAndItems(QStringList migratedInfos, bool showinfo);
    void itemsProcessed(int numItems);
    void itemsToProcess(int numItems);
    void finished();
    void sendLabelMessage(QString message);
    void sendErrorMessage(QString message);
    void sendMessage(QString message);
    void sendError(QString message);

private:
    OV_eClassMigration_Tables *m_tables = nullptr;
    std::unique_ptr<OV_eClassMigration_Tables> m_ownTables;
};

class OV_eClassMigration_Base_Async : public QObject, public QRunnable
{
    Q_OBJECT
public:
    OV_eClassMigration_Base_Async();
    ~OV_eClassMigration_Base_Async() override;

    void run() override {}
    // The run whose thread and tables the stage uses; none: its own.
    void setRun(OV_eClassMigration_Run *run) { m_run = run; }
    OV_eClassMigration_Run *migrationRun() const { return m_run; }

    QString text;

Q_SIGNALS:
    // The stage's signals, passed on from its worker; canceled stops it.
    void migratedSystemsAndItems(QStringList migratedInfos, bool showinfo);
    void itemsProcessed(int numItems);
    void itemsToProcess(int numItems);
    void finished();
    void sendLabelMessage(QString message);
    void sendErrorMessage(QString message);
    void sendMessage(QString message);
    void sendError(QString message);
    void canceled();

private:
    OV_eClassMigration_Run *m_run = nullptr;
};

class OV_eClassMigration_FileMasterData : public QSharedData
{
public:
    QHash<int, QString> ruleFiles;
    QHash<int, QString> propertyRuleFiles;
};

class OV_eClassMigration_FileMaster : public QObject
{
    Q_OBJECT
public:
    static OV_eClassMigration_FileMaster *instance();
    // The text stored for the release; empty when there is none.
    QString ruleFile(int release) const;

Q_SIGNALS:
    void error(QString message);

private:
    OV_eClassMigration_FileMaster();
    QExplicitlySharedDataPointer<OV_eClassMigration_FileMasterData> d;
};
