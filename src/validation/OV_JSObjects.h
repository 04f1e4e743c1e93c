#pragma once

#include "core/items/OV_GroupItem.h"
#include "core/items/OV_ValidationError.h"
#include "core/items/OrveloItem.h"
#include "validation/OV_ScriptWatchdog.h"
#include "validation/OV_ValidationDefEntry.h"

#include <QHash>
#include <QJSValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <memory>
#include <vector>

class OV_ArticleCache;
class Orvelo_Artikel;
class QJSEngine;

// One data item as a script sees it. Without item every call answers false,
// undefined, an empty list or an empty text.
class OV_JSItem : public QObject
{
    Q_OBJECT
public:
    explicit OV_JSItem(OrveloItem *item = nullptr, QObject *parent = nullptr);
    // Over a copy that the wrapper keeps.
    explicit OV_JSItem(std::shared_ptr<OrveloItem> own, QObject *parent = nullptr);

    OrveloItem *item() const { return m_item; }
    void setItem(OrveloItem *item);

    Q_INVOKABLE virtual bool setData(const QString &key, const QVariant &value);
    Q_INVOKABLE virtual bool changeData(const QString &key, const QVariant &value);
    Q_INVOKABLE virtual QVariant getData(const QString &key);
    Q_INVOKABLE virtual QObject *getList(const QString &key);
    Q_INVOKABLE virtual QObject *getHash(const QString &key, const QString &hashKey);
    Q_INVOKABLE virtual QObject *getGroup(const QString &key);
    Q_INVOKABLE QString childInfo();

    // A copy of the item that keeps its own type (group entries stay group
    // entries).
    static std::shared_ptr<OrveloItem> copyOf(const OrveloItem &item);

Q_SIGNALS:
    void dataChanged(const QString &key);

protected:
    void keep(std::shared_ptr<OrveloItem> own);
    // The owner of the wrappers this item hands to scripts: they live until
    // their owner goes, never waiting for the collector's deferred deletes
    // (which pile up on a thread that runs no event loop meanwhile).
    virtual QObject *wrapperOwner() { return this; }

    OrveloItem *m_item = nullptr;
    std::shared_ptr<OrveloItem> m_own;
};

// A list of items.
class OV_JSListItem : public QObject
{
    Q_OBJECT
public:
    explicit OV_JSListItem(QObject *parent = nullptr);
    void setItems(const QList<OrveloItem> &items);
    void setItems(QList<std::shared_ptr<OrveloItem>> items);

    Q_INVOKABLE int count() const;
    // An OV_JSItem over the list's own copy of entry i (the same wrapper on
    // every call while the list lives), or a plain object without these
    // methods.
    Q_INVOKABLE QObject *at(int i) const;

private:
    QList<std::shared_ptr<OrveloItem>> m_items;
    // Made on first use; children of the list, so they go with it.
    mutable QList<QPointer<QObject>> m_wrappers;
};

// Items filed by the value of one of their fields; a later entry with an
// equal value replaces the earlier one; invalid, null and empty values are
// left out.
class OV_JSHashItem : public QObject
{
    Q_OBJECT
public:
    explicit OV_JSHashItem(QObject *parent = nullptr);
    void setItems(const QString &keyField, const QList<OrveloItem> &items);

    Q_INVOKABLE QVariant value(const QVariant &key, const QString &dataDefKey) const;
    Q_INVOKABLE QObject *item(const QVariant &key) const;
    Q_INVOKABLE int count() const;

private:
    QHash<QVariant, std::shared_ptr<OrveloItem>> m_entries;
};

// The script console.
class OV_JSLogger : public QObject
{
    Q_OBJECT
public:
    explicit OV_JSLogger(QObject *parent = nullptr);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    Q_INVOKABLE void log(const QString &message);

Q_SIGNALS:
    void entryAdded(const QString &message);

private:
    bool m_enabled = true;
};

// The article under test (the script global "Article"); holds the compiled
// checks of a run, calls them and records the findings.
class OV_JSArticle : public OV_JSItem
{
    Q_OBJECT
public:
    struct PackageEntry
    {
        QUuid articleId;
        int count = 0;
        QString unit;
    };
    using PackageMap = QHash<QString, QList<PackageEntry>>;

    explicit OV_JSArticle(QObject *parent = nullptr);
    ~OV_JSArticle() override;

    Q_INVOKABLE void addError(const QString &message, int ErrorId);
    // The article's own fields of later findings follow a write.
    bool setData(const QString &key, const QVariant &value) override;
    bool changeData(const QString &key, const QVariant &value) override;
    Q_INVOKABLE bool isVariable(const QString &var);
    Q_INVOKABLE bool addVariable(const QString &var);
    Q_INVOKABLE QObject *getArticle(const QString &ean);
    Q_INVOKABLE QObject *getArticle(const QString &ean, const QString &assortment);
    Q_INVOKABLE int packageCount();
    Q_INVOKABLE QObject *getPackage(int index);

    // ---- item access of the script side's plain objects (not methods of
    // the script's Article) ----
    // Items are named by handles: -1 the article under test, others the
    // list and group entries handed out since the article was set (a
    // handle of an earlier article names no item).
    Q_INVOKABLE QVariant itemValue(double handle, const QString &key);
    // The values of the field of the items first .. first + count - 1, as
    // itemValue gives them one by one.
    Q_INVOKABLE QVariantList itemValues(double first, int count, const QString &key);
    // [first handle, count] of a copy of the item's list or group entries.
    Q_INVOKABLE QVariantList itemList(double handle, const QString &key);
    Q_INVOKABLE QVariantList itemGroup(double handle, const QString &key);
    Q_INVOKABLE bool itemSetData(double handle, const QString &key, const QVariant &value);
    Q_INVOKABLE bool itemChangeData(double handle, const QString &key, const QVariant &value);
    Q_INVOKABLE QObject *itemHash(double handle, const QString &key, const QString &hashKey);
    Q_INVOKABLE QString itemChildInfo(double handle);
    // The plain object of an index outside a list.
    Q_INVOKABLE QObject *plainObject();
    // The names of the methods above.
    static bool isItemAccess(const QByteArray &methodName);

    // ---- for the owner (not script-visible) ----
    void setArticle(Orvelo_Artikel *article, QJSEngine *engine);
    void setAssortmentId(const QUuid &id) { m_assortmentId = id; }
    QUuid assortmentId() const { return m_assortmentId; }
    void setArticleCache(OV_ArticleCache *cache) { m_articleCache = cache; }
    OV_ArticleCache *articleCache() const { return m_articleCache; }
    void setChecks(const QMap<QUuid, QJSValue> &checks);
    QMap<QUuid, QJSValue> checks() const { return m_checks; }
    void setDefinitions(const QHash<QUuid, OV_ValidationDefEntry> &definitions);
    QHash<QUuid, OV_ValidationDefEntry> definitions() const { return m_definitions; }
    void setPackages(const PackageMap &packages) { m_packages = packages; }
    PackageMap packages() const { return m_packages; }
    QSet<QString> variables() const { return m_variables; }
    void addVariables(const QStringList &names);
    void clearFindings();
    QList<OV_ValidationError> findings() const;
    // The findings, which this object then no longer holds.
    QList<OV_ValidationError> takeFindings();
    int findingCount() const { return int(m_findingCount); }

    // The engine the checks run in and the time limit of one call (0: none).
    void setEngine(QJSEngine *engine);
    QJSEngine *engine() const { return m_engine; }
    void setTimeLimit(int ms) { m_timeLimitMs = ms; }
    int timeLimit() const { return m_timeLimitMs; }
    // The growth of the process's resident memory one call may cause
    // (0: none).
    void setMemoryLimit(qint64 bytes);
    qint64 memoryLimit() const { return m_memoryLimit; }
    // Evaluates a script under the limits; timedOut tells when it was
    // stopped (lastStop() why).
    QJSValue evaluate(const QString &script, bool *timedOut = nullptr);
    // Calls a function without arguments under the same limits.
    QJSValue call(QJSValue function, bool *timedOut = nullptr);
    OV_ScriptWatchdog::Stop lastStop() const { return m_lastStop; }

    // Calls every check for the current article; false when one failed. A
    // check stopped by a limit this many times is not called again until
    // the checks or definitions are set anew.
    bool runChecks();
    static constexpr int stopsBeforeDropped = 3;
    struct StoppedCheck
    {
        QUuid id;
        QString name;
        // The message of its last stop.
        QString reason;
    };
    // The checks no longer called, in call order.
    QList<StoppedCheck> stoppedChecks() const;
    // The wrappers and list entries handed to scripts since the article was
    // last set (they are dropped when the next article is set).
    int wrapperCount() const;
    // The script side's function that forgets the values it read.
    void setScriptReset(const QJSValue &reset) { m_scriptReset = reset; }

    static QString timedOutMessage();
    static QString memoryLimitMessage();
    // The finding's text of a stop (empty for none).
    static QString stopMessage(OV_ScriptWatchdog::Stop stop);

Q_SIGNALS:
    void errorAdded(const QString &error);

protected:
    QObject *wrapperOwner() override;

private:
    // Disarms the watchdog after a call; after a memory stop the engine
    // collects at once.
    OV_ScriptWatchdog::Stop endWatch();
    OV_ValidationError newFinding(const QString &message, int errorId);
    void recordFinding(OV_ValidationError &&finding);
    QObject *wrapFound(const Orvelo_Artikel *article);
    void dropWrappers();
    QString errorText(const QJSValue &value) const;
    void resetScriptItems();
    const OrveloItem *handedItem(double handle) const;
    OrveloItem *handedItemForWrite(double handle);
    template<typename Item>
    QVariantList handOut(std::vector<QList<Item>> &store, QList<Item> entries, bool group);

    OV_ArticleCache *m_articleCache = nullptr;
    QMap<QUuid, QJSValue> m_checks;
    PackageMap m_packages;
    QHash<QUuid, OV_ValidationDefEntry> m_definitions;
    QUuid m_assortmentId;
    QSet<QString> m_variables;
    QUuid m_articleId;
    QUuid m_currentCheckId;
    QString m_ean;
    // Findings in blocks of fixed capacity: a finding never moves once
    // recorded (a growing list would copy them all again and again).
    std::vector<QList<OV_ValidationError>> m_findingBlocks;
    qsizetype m_findingCount = 0;
    bool m_errorRecorded = false;
    // The checks in call order with the texts of their findings (rebuilt
    // after a change of either), and the entry of the check being called.
    // The texts are this object's own copies: engines on other threads
    // then never count references on the same strings.
    struct RunEntry
    {
        QUuid id;
        QJSValue function;
        QString name;
        QString errorMessage;
        QString customErrorMessage;
        int stops = 0;
        QString lastStop;
    };
    std::vector<RunEntry> m_run;
    bool m_runStale = true;
    const RunEntry *m_currentRun = nullptr;
    // The article's fields of its findings, taken at its first finding.
    OV_ValidationError m_findingBase;
    bool m_findingBaseSet = false;

    QJSEngine *m_engine = nullptr;
    // Owner of the wrappers of the current article.
    QObject *m_wrappers = nullptr;
    int m_timeLimitMs = 0;
    qint64 m_memoryLimit = 0;
    OV_ScriptWatchdog::Stop m_lastStop = OV_ScriptWatchdog::NotStopped;
    std::unique_ptr<OV_ScriptWatchdog> m_watchdog;

    // List and group entries handed to scripts for the current article:
    // copies taken when the script asked, named by handle.
    struct HandedEntry
    {
        int list = 0;
        int pos = 0;
        bool group = false;
    };
    std::vector<QList<OrveloItem>> m_handedLists;
    std::vector<QList<OV_GroupItem>> m_handedGroups;
    std::vector<HandedEntry> m_handed;
    quint32 m_generation = 1;
    QJSValue m_scriptReset;
};

// Sets up an engine for checks: the globals Article, orvconsole, getData and
// addError; nothing else of the host (no files, network or processes).
namespace OV_ValidationScript {

struct Globals
{
    OV_JSArticle *article = nullptr;
    OV_JSLogger *console = nullptr;
};

Globals install(QJSEngine &engine, bool consoleOn);

// The time limit of one check from the settings ("Validation/checkTimeLimitMs",
// 2000 when unset).
int configuredTimeLimit();
// The memory limit of one check call from the settings
// ("Validation/checkMemoryLimitMb", 512 when unset), in bytes.
qint64 configuredMemoryLimit();

} // namespace OV_ValidationScript
