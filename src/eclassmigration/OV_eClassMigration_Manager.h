#pragma once
// The process-wide hub of an ECLASS migration: the run's shared state (what
// one stage leaves for the next), the release table, the loads of articles,
// classifications, attributes and values, the job ticket of the run and its
// jobs, and look-ups in the class-system dictionary.
//
// The shared state has no lock: one stage works at a time (on the run's
// thread) while the application's thread waits. Every database operation
// has a form that takes the calling thread's tables and one that makes
// tables for the call.

#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_ClassSystem.h"
#include "core/items/OV_ClassSystemProperty.h"
#include "core/items/OV_ClassSystemValue.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "eclassmigration/OV_eClassMigration_Items.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRunnable>
#include <QSet>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

class OV_DynamicDbObject;
class OV_eClassMigration_Run;
class OV_eClassMigration_Tables;

// Items as keys of a QHash: by their key fields, equal when every field is.
size_t qHash(const OrveloItem &item, size_t seed = 0);
bool operator==(const OrveloItem &a, const OrveloItem &b);

// An article's source classification row -> its candidate target rows.
using OV_eClassMigration_SplitCase = QHash<OrveloItem, QList<OrveloItem>>;

class OV_eClassMigration_ManagerData : public QSharedData
{
public:
    OV_eClassMigration_ManagerData();

    // Empties what belongs to one run (see the manager's resetRun).
    void resetRun();

    QList<QUuid> articleIds;
    bool migrateMigrated = false;
    QUuid runId;
    QHash<int, QString> logFiles;
    QHash<QString, int> versionNumbers;
    QHash<int, QString> versionNames;
    QHash<int, QUuid> systemIds;
    QHash<QUuid, QHash<QUuid, OrveloItem>> classifications;
    QHash<QUuid, QList<OrveloItem>> attributesByClassification;
    QHash<QUuid, QList<OrveloItem>> valuesByAttribute;
    Orvelo_Assortment assortment;
    QSet<int> cachedRuleSteps;
    QHash<int, QHash<QStringList, QStringList>> replacedTargetCodes;
    QHash<int, QHash<QStringList, QString>> replacedSourceIrdis;
    QHash<int, QHash<QStringList, QString>> replacedTargetIrdis;
    QHash<int, QHash<QStringList, QString>> sourceIrdis;
    QHash<int, QHash<QStringList, QString>> targetIrdis;
    QHash<int, QHash<QStringList, QString>> closedTargetCodes;
    QHash<int, QHash<QStringList, QString>> restTargetCodes;
    QHash<int, QStringList> newPropertyCodes;
    QHash<QUuid, QSet<QUuid>> alreadyMigrated;
    OrveloItem sourceSystem;
    QVariantList targetVersionNames;
    QHash<int, OrveloItem> systemsByVersion;
    QHash<QString, OrveloItem> propertiesByCode;
    QString sourceSystemName;
    QString targetSystemName;
    QHash<QUuid, OrveloItem> units;
    QHash<QUuid, OrveloItem> dataTypes;
    QHash<QUuid, QList<QUuid>> sourceClassIds;
    QHash<QUuid, QList<QUuid>> targetClassIds;
    QHash<QString, QList<OrveloItem>> sourceClassificationsBySystem;
    QHash<QUuid, QList<OrveloItem>> sourceRowsByNewClassification;
    QHash<int, QHash<QString, QList<OV_eClassMigration_SplitCase>>> pendingSplits;
    QHash<QUuid, Orvelo_Artikel> articles;
    QHash<int, QStringList> nineXSourceClasses;
    QHash<int, QList<OV_ClassMigration_Item>> classRows;
    OrveloItem jobTicket;
};

class OV_eClassMigration_Manager : public QObject
{
    Q_OBJECT
public:
    static OV_eClassMigration_Manager *instance();

    // The run's shared state.
    OV_eClassMigration_ManagerData &state() { return *d; }
    const OV_eClassMigration_ManagerData &state() const { return *d; }

    QHash<int, QString> statusTexts;
    OV_DataDef jobTicketDef;
    OV_DataDef jobDef;
    bool cancelled = false;
    QVariantList classificationIds;
    QVariantList attributeIds;

    // ---- releases ----
    // The number of a release: the integer part of its Version; 0 when it
    // has none.
    static int releaseNumber(const QString &version);
    // Every class-system row whose System is "eClass" (any case), by its
    // release number (of two rows with one number, the higher Version).
    // Also enters their names into versionNumbers and versionNames.
    QMap<int, OV_ClassSystem> loadReleases(OV_eClassMigration_Tables &tables);
    QMap<int, OV_ClassSystem> loadReleases();
    // Sets the run's releases from source to target (numbers of
    // loadReleases): systemIds, systemsByVersion, targetVersionNames,
    // sourceSystem and the two names. False when a release between is
    // missing.
    bool setRunReleases(const QMap<int, OV_ClassSystem> &releases, int source, int target);

    // ---- loads ----
    // The articles of ids into articles (and sendArticles), each with the
    // fields later steps read only: Id, EAN, ARTIKELNUMMERHST and TEXT1.
    bool loadArticles(const QList<QUuid> &ids, OV_eClassMigration_Tables &tables);
    bool loadArticles(const QList<QUuid> &ids);
    // The three loads in order with progress; false when one of them failed
    // (sendError has told why).
    bool loadData(OV_eClassMigration_Tables &tables);
    bool loadData();
    // Units, data types and the classifications, without attribute and
    // value rows (the attribute stage reads those batch by batch).
    bool loadClassificationData(OV_eClassMigration_Tables &tables);
    bool loadClassifications(OV_eClassMigration_Tables &tables);
    bool loadAttributes(OV_eClassMigration_Tables &tables);
    bool loadValues(OV_eClassMigration_Tables &tables);
    // The attribute and value rows of these classifications only, in place
    // of those loaded before.
    bool loadAttributesOf(const QVariantList &classifications, OV_eClassMigration_Tables &tables);
    // Units, data types and classifications, with the progress of the first of steps.
    bool loadDataUpToClassifications(OV_eClassMigration_Tables &tables, int steps);
    bool loadUnits(OV_eClassMigration_Tables &tables);
    bool loadDataTypes(OV_eClassMigration_Tables &tables);

    // Rows of the table whose column is one of the values, read in batches;
    // false (rows read so far kept) when a statement failed.
    static bool selectInBatches(OV_DynamicDbObject &table, const QString &column, const QVariantList &values,
                                QList<OrveloItem> &out, int *statements = nullptr);

    // ---- job tickets ----
    // The run's ticket (Status 1) and its jobs, in one transaction; nothing
    // without loaded articles (true). False when a write failed (nothing
    // stays written).
    bool createJobTicket(OV_eClassMigration_Tables &tables);
    bool createJobTicket();
    bool createJobs(const QUuid &ticketId, OV_eClassMigration_Tables &tables);
    // Status, LastUpdated and LastEditedVersion (sourceSystemName) of the
    // ticket; false when the write failed.
    bool updateJobTicketStatus(int status, OV_eClassMigration_Tables &tables);
    bool updateJobTicketStatus(int status);
    // After a finished step: Status 3 and the next step's source release
    // as LastEditedVersion (also the new sourceSystemName).
    bool markStepDone(int step, OV_eClassMigration_Tables &tables);
    bool markStepDone(int step);

    // ---- run state ----
    QList<OV_ClassMigration_Item> classRowsForWizard(int step) const;
    void clearRuleCache();
    void setMigrateMigrated(bool on);
    void resetRun() { d->resetRun(); }
    // A fresh shared state (nothing loaded, no ticket, no caches).
    void resetState();
    // The shared state as it was when saved (a stage that failed).
    void restoreState(const OV_eClassMigration_ManagerData &saved);

    // ---- class-system look-ups (by release name) ----
    OV_ClassSystem classSystem(const QString &name, OV_eClassMigration_Tables &tables);
    OV_ClassSystem classSystem(const QString &name);
    QList<OrveloItem> classesOfSystem(const QString &release, const QString &classCode,
                                      OV_eClassMigration_Tables &tables);
    QList<OrveloItem> classesOfSystem(const QString &release, const QString &classCode);
    QList<OV_ClassSystemProperty> propertiesOfClass(const QString &release, const QString &classCode,
                                                    OV_eClassMigration_Tables &tables);
    QList<OV_ClassSystemProperty> propertiesOfClass(const QString &release, const QString &classCode);
    OV_ClassSystemProperty propertyOfClass(const QString &release, const QString &classCode,
                                           const QString &propertyCode, OV_eClassMigration_Tables &tables);
    OV_ClassSystemProperty propertyOfClass(const QString &release, const QString &classCode,
                                           const QString &propertyCode);
    QList<OV_ClassSystemValue> valuesOfProperty(const QString &release, const QString &classCode,
                                                const QString &propertyCode, OV_eClassMigration_Tables &tables);
    QList<OV_ClassSystemValue> valuesOfProperty(const QString &release, const QString &classCode,
                                                const QString &propertyCode);

Q_SIGNALS:
    void itemsToProcess(int numItems);
    void itemsProcessed(int numItems);
    void sendLabelMessage(QString message);
    void finished();
    void sendArticles(QList<Orvelo_Artikel> articles);
    // A failed read or ticket write, with the database's text.
    void sendError(QString message);

public Q_SLOTS:
    void cancel();

private:
    OV_eClassMigration_Manager();
    bool writeTicket(OV_eClassMigration_Tables &tables);
    bool readAttributes(const QVariantList &classifications, OV_eClassMigration_Tables &tables);
    bool readValues(const QVariantList &attributes, OV_eClassMigration_Tables &tables);
    bool failed(const QString &message);

    QSharedDataPointer<OV_eClassMigration_ManagerData> d;
};

class OV_eClassMigration_Manager_Async : public QObject, public QRunnable
{
    Q_OBJECT
public:
    explicit OV_eClassMigration_Manager_Async(const QList<QUuid> &articleIds);
    ~OV_eClassMigration_Manager_Async() override;

    void run() override;
    // The run whose thread and tables the load uses; none: its own.
    void setRun(OV_eClassMigration_Run *run) { m_run = run; }

    QList<QUuid> articleIds;

Q_SIGNALS:
    void itemsToProcess(int numItems);
    void itemsProcessed(int numItems);
    void sendLabelMessage(QString message);
    void finished();
    void canceled();
    void sendArticles(QList<Orvelo_Artikel> articles);
    void sendError(QString message);

public Q_SLOTS:
    void cancel();

private:
    OV_eClassMigration_Run *m_run = nullptr;
};
