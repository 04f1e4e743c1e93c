#pragma once
// The class stage of a migration step: for every loaded article its
// classification in the source release gets the command its class rule
// names (MOVE, JOIN, SPLIT; DEFAULT without a rule, keeping the code), the
// new classifications of the target release are written (split classes wait
// for the user's choice), and the records for the attribute stage and the
// split page go into the manager's shared state.
//
// A step reads its rules first and stops before any write when they cannot
// be read or there are none. Its writes (deleting replaced target rows,
// inserting the new rows, resetting split sources) run in one transaction:
// a failure leaves the tables and the shared state as they were.
// Articles and rules are taken in a fixed order (article id, rule texts).

#include "core/datadef/OV_DataDef.h"
#include "core/items/OrveloItem.h"
#include "eclassmigration/OV_eClassMigration_Base.h"
#include "eclassmigration/OV_eClassMigration_Items.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

class OV_DynamicDbObject;
class OV_eClassMigration_Tables;

class OV_eClassMigration_Classes : public OV_eClassMigration_Base
{
    Q_OBJECT
public:
    OV_eClassMigration_Classes();
    ~OV_eClassMigration_Classes() override;

    // Steps fromVersion, fromVersion + 1, ... below toVersion.
    void migrate(int fromVersion, int toVersion);
    // One step; false when it stopped (sendError has told why).
    bool migrateStep(const OrveloItem &sourceSystem, const OrveloItem &targetSystem);

    void setDeleteExisting(bool on) { deleteExisting = on; }
    void setResumed(bool on) { resumed = on; }

    // The classes of the named class system with one of the codes.
    static QList<OrveloItem> classesOfSystemByCodes(const QString &systemName, const QStringList &classCodes,
                                                    OV_eClassMigration_Tables &tables);
    static QList<OrveloItem> classesOfSystemByCodes(const QString &systemName, const QStringList &classCodes);
    // A code of the 9X group: eight digits whose seventh is 9.
    static bool isNineXClass(const QString &code);

    // ---- the steps of migrateStep ----
    bool loadTargetModelCodes();
    void sortRules();
    // The 9X rule: a rule from an ordinary class to a 9X class keeps the
    // source code when the target release has it (target changed, true).
    bool checkNineXClass(const QString &source, QString &target);
    void checkArticles();
    void reportCounts();
    bool loadDefaultClasses();
    bool loadMoveClasses();
    bool loadJoinClasses();
    bool loadSplitClasses();
    // Target-release classes with one of the codes, in batches.
    bool loadTargetClasses(const QStringList &codes, QList<OrveloItem> &out);
    void migrateClasses();
    bool loadSourceClassIds();
    bool deleteExistingClasses();
    bool insertIntoDB();
    bool resetSplitClassen();
    void clearRules();

    // ---- the commands ----
    OrveloItem newClassification(const QUuid &articleId, const QString &groupId, const QString &groupDescription);
    OrveloItem sourceClassification(const QString &systemName, const QUuid &articleId) const;
    void migrateDefault(const QUuid &articleId, QList<OrveloItem> &newRows);
    void migrateMove(const QUuid &articleId, QList<OrveloItem> &newRows);
    void migrateJoin(const QUuid &articleId, QList<OrveloItem> &newRows);
    void migrateSplit(const QUuid &articleId);

    QList<OrveloItem> newClassifications;
    QList<OrveloItem> splitSourcesToReset;
    OrveloItem sourceSystem;
    OrveloItem targetSystem;
    bool deleteExisting = false;
    bool cancelled = false;
    bool showInfo = false;
    bool resumed = false;
    QHash<QString, QList<OrveloItem>> sourceClassificationsByCode;
    QHash<QString, QString> moveRules;
    QHash<QString, QString> joinRules;
    QHash<QString, QStringList> splitRules;
    QHash<QUuid, QString> defaultByArticle;
    QHash<QUuid, QHash<QString, QString>> moveByArticle;
    QHash<QUuid, QHash<QString, QString>> joinByArticle;
    QHash<QUuid, QHash<QString, QStringList>> splitByArticle;
    QHash<QString, OrveloItem> defaultTargets;
    QHash<QString, OrveloItem> moveTargets;
    QHash<QString, OrveloItem> joinTargets;
    QHash<QString, OrveloItem> splitTargets;
    QHash<QUuid, OrveloItem> sourceClassificationByArticle;
    QHash<QString, QList<OV_eClassMigration_SplitCase>> splitResults;
    QHash<QString, int> splitCounts;
    QHash<QString, int> missingSystemCounts;
    QHash<QString, int> alreadyMigratedCounts;
    QHash<QString, int> existingTargetCounts;
    QVariantList sourceCodes;
    QList<QUuid> sourceClassIds;
    QStringList targetModelCodes;
    QStringList migratedInfos;
    OV_ClassMigration_Item currentRecord;
    int currentVersion = 0;
    OV_DynamicDbObject *classificationTable = nullptr;
    OV_DataDef classificationDef;
    QList<QUuid> targetClassIds;
    QHash<QUuid, QHash<QString, OrveloItem>> existingTargetsByArticle;

public Q_SLOTS:
    void cancel();

private:
    int field(const char *name) const;
    QString sourceName() const;
    QString targetName() const;
    bool loadClassesInto(const QStringList &codes, QHash<QString, OrveloItem> &targets);
    bool writeFailed(const QString &function, const QString &text, const QString &error);
    void appendCommand(const QUuid &articleId, const QString &sourceCode, const QString &targetCode,
                       const QHash<QString, OrveloItem> &targets, const char *logText, QList<OrveloItem> &newRows);

    // The first row per article of one system's source list; rebuilt when
    // the list it was built from changed.
    struct SourceIndex
    {
        QString system;
        QList<OrveloItem> rows;
        bool built = false;
        QHash<QUuid, OrveloItem> byArticle;
    };
    mutable SourceIndex m_sourceIndex;
};

class OV_eClassMigration_Classes_Async : public OV_eClassMigration_Base_Async
{
    Q_OBJECT
public:
    OV_eClassMigration_Classes_Async(int fromVersion, int toVersion);
    ~OV_eClassMigration_Classes_Async() override;

    void setDeleteExisting(bool on) { deleteExisting = on; }
    void setResumed(bool on) { resumed = on; }
    void run() override;

    int fromVersion = 0;
    int toVersion = 0;
    bool deleteExisting = false;
    bool resumed = false;

};
