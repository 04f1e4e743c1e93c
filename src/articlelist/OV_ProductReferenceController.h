#pragma once
// Keeps the product references of "RefArticle" in memory: the base article
// of each referencing article and the articles that refer to each base.
// After every successful database connect it reloads them on the global
// thread pool, through a clone of the database controller's connection made
// on the pool thread, and publishes them on the main thread once the load
// has succeeded. One load runs at a time: a connect during a load starts
// none. A failed load publishes nothing and keeps what was there.

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QUuid>

template<typename T>
class QFutureWatcher;

class OV_ProductReferenceController : public QObject
{
    Q_OBJECT
public:
    // The programs use instance(); tests make controllers of their own.
    OV_ProductReferenceController();
    ~OV_ProductReferenceController() override;

    // The process-wide controller, created on first use.
    static OV_ProductReferenceController *instance();

    // The background load on the calling thread (what the pool runs):
    // readReferences without its error.
    bool loadReferences(Orvelo_DB_Connection connection);
    // Fills the working lookups from every row of "RefArticle", read
    // through a clone of the given connection; a failed read leaves them
    // untouched and gives the error.
    OV_Result<> readReferences(Orvelo_DB_Connection connection);

    // Published state; main thread only.
    const QHash<QUuid, QUuid> &articleLookup() const { return m_articleLookup; }
    const QMultiHash<QUuid, QUuid> &baseLookup() const { return m_baseLookup; }
    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }

public Q_SLOTS:
    // Wired to ORV_Db_Controller::dbConnected after the main controller's
    // own slot; true starts a load, false does nothing.
    void dbConnected(bool ok);
    // Publishes a finished load (the watcher's finished()).
    void referencesLoaded();

private:
    void startReferenceLoad();

    QHash<QUuid, QUuid> m_articleLookup;
    QMultiHash<QUuid, QUuid> m_baseLookup;
    QFutureWatcher<bool> *m_pWatcher = nullptr;
    bool m_loaded = false;
    bool m_loading = false;
    // Written by the background load only, read after its future finished.
    QHash<QUuid, QUuid> m_workingArticleLookup;
    QMultiHash<QUuid, QUuid> m_workingBaseLookup;
};
