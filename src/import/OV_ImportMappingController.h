#pragma once
// The process-wide keeper of the replace lists and import constraints that
// import mappings refer to by id. Lookups are served from two caches of at
// most 100 entries each (least recently used dropped first); a constraint
// id the table lacks is remembered as absent. Every operation is locked, so
// import workers may look up from their own threads while the editors use
// the controller on the main thread; lookups hand out copies, never
// pointers into a cache. Saves and deletes through the controller evict
// the cached entry, so the next lookup reads the stored row.
//
// A caller on another thread than the controller's connection passes a
// connection of its own thread for the loads.

#include "core/items/OV_Result.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportConstraint.h"
#include "import/OV_ImportReplaceList.h"

#include <QCache>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

class OV_ImportMappingController : public QObject
{
    Q_OBJECT
public:
    static constexpr int cacheSize = 100;

    // Created on first use, never destroyed.
    static OV_ImportMappingController *instance();

    // Also forgets every cached lookup.
    void setDbConnection(const Orvelo_DB_Connection &connection);
    Orvelo_DB_Connection dbConnection() const;

    // The list or constraint with the id; false when the table has none
    // (or the read failed). connection: the caller's, when not the
    // controller's thread.
    bool replaceList(const QUuid &id, OV_ImportReplaceList *out, Orvelo_DB_Connection *connection = nullptr);
    bool constraint(const QUuid &id, OV_ImportConstraint *out, Orvelo_DB_Connection *connection = nullptr);

    // Writes through the table objects; false with lastError() and the
    // signal error() when the database refuses.
    bool addReplaceList(const OV_ImportReplaceList &list);
    bool updateReplaceList(const OV_ImportReplaceList &list);
    bool deleteReplaceList(const QUuid &id);
    // Inserted, or updated when the id is stored.
    bool saveConstraint(const OV_ImportConstraint &constraint);
    bool deleteConstraint(const QUuid &id);
    void clearConstraints();

    QString lastError() const;

    // The table rows of the items and the items of rows.
    static OrveloItem rowOf(const OV_ImportReplaceList &list);
    static OrveloItem rowOf(const OV_ImportConstraint &constraint);
    static OV_ImportReplaceList replaceListOf(const OrveloItem &row);
    static OV_ImportConstraint constraintOf(const OrveloItem &row);
    // Id and name of every list, as dbConnected read them, plus the lists
    // added since; the editors' model shows them.
    QList<OV_ImportReplaceList> replaceListRows() const;

Q_SIGNALS:
    void error(const QString &error);
    void createImportReplaceList();
    // The rows of replaceListRows() changed.
    void replaceListRowsChanged();

public Q_SLOTS:
    // Reloads the rows of replaceListRows().
    void dbConnected();

private:
    OV_ImportMappingController() = default;

    template<typename Item, typename Table>
    bool lookup(QCache<QUuid, std::optional<Item>> &cache, const QUuid &id, Item *out,
                Orvelo_DB_Connection *connection, bool rememberAbsent);
    template<typename Table, typename Item>
    OV_Result<> write(const Item &item, bool insert);
    template<typename Table>
    OV_Result<> remove(const QUuid &id);
    // Keeps the failure as lastError() and emits error() after unlocking.
    bool fail(QMutexLocker<QMutex> &locker, const OV_Error &failure);

    mutable QMutex m_lock;
    Orvelo_DB_Connection m_connection;
    QList<OV_ImportReplaceList> m_rows;
    QCache<QUuid, std::optional<OV_ImportReplaceList>> m_lists{cacheSize};
    QCache<QUuid, std::optional<OV_ImportConstraint>> m_constraints{cacheSize};
    QString m_error;
};
