#include "db/OV_TransactionScope.h"

#include "db/OV_LockWait.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct Transaction
{
    int depth = 0;
    bool failed = false;
};

QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

// Running transactions by connection name; guarded by registryMutex().
QHash<QString, Transaction> &registry()
{
    static QHash<QString, Transaction> transactions;
    return transactions;
}

void markFailed(const QString &name)
{
    QMutexLocker lock(&registryMutex());
    auto it = registry().find(name);
    if (it != registry().end())
        it->failed = true;
}

// Whether the SQLite connection's main file is the program's main
// database: the class-system connection attaches its own main file again
// under the schema name and writes through that name.
bool mainFileWrittenAsMain(QSqlDatabase &db)
{
    QSqlQuery list(db);
    QString mainFile;
    if (!list.exec(QStringLiteral("PRAGMA database_list")))
        return false;
    while (list.next()) {
        const QString name = list.value(1).toString();
        const QString file = list.value(2).toString();
        if (name == QLatin1String("main"))
            mainFile = file;
        else if (!file.isEmpty() && file == mainFile)
            return false;
    }
    return true;
}

// Begins a transaction; on SQLite the main database's write lock is taken
// at once, so that a second writer waits for the first instead of failing
// once the first committed (a transaction that read first and writes later
// finds its snapshot stale). BEGIN IMMEDIATE would take the lock of every
// attached database, and a connection of the same thread that writes the
// class-system tables would then wait for it; the class-system connection
// keeps the deferred begin for the same reason. Writing the header's user
// version (unused) with its own value takes the lock without reading
// first, so that its wait ends on a fresh snapshot.
OV_Result<> beginTransaction(QSqlDatabase &db)
{
    const auto failed = [](const QSqlError &why) -> OV_Result<> { return OV_ResultError(why.text()); };
    if (!OV_SqlDriver(db.driverName()).locksMainAtBegin() || !mainFileWrittenAsMain(db))
        return db.transaction() ? OV_Result<>() : failed(db.lastError());
    int version = 0;
    {
        QSqlQuery read(db);
        if (read.exec(QStringLiteral("PRAGMA main.user_version")) && read.next())
            version = read.value(0).toInt();
    }
    if (!db.transaction())
        return failed(db.lastError());
    QSqlQuery lock(db);
    if (lock.exec(QStringLiteral("PRAGMA main.user_version = %1").arg(version)))
        return {};
    const QSqlError why = lock.lastError();
    lock.finish();
    db.rollback();
    return failed(why);
}

} // namespace

OV_TransactionScope::OV_TransactionScope(const QSqlDatabase &db)
    : m_db(db)
    , m_name(db.connectionName())
{
    begin();
}

OV_TransactionScope::OV_TransactionScope(Orvelo_DB_Connection &connection)
    : OV_TransactionScope(connection.database())
{
}

OV_TransactionScope::~OV_TransactionScope()
{
    end();
}

void OV_TransactionScope::begin()
{
    {
        QMutexLocker lock(&registryMutex());
        Transaction &transaction = registry()[m_name];
        m_outermost = transaction.depth == 0;
        ++transaction.depth;
    }
    if (!m_outermost)
        return;
    QElapsedTimer waited;
    waited.start();
    if (const OV_Result<> begun = beginTransaction(m_db); !begun) {
        m_error = OV_LockWait::withWaited(begun.errorMessage(), waited.elapsed());
        if (m_error.trimmed().isEmpty())
            m_error = QStringLiteral("no transaction on connection %1").arg(m_name);
        markFailed(m_name);
    }
}

void OV_TransactionScope::fail()
{
    if (!m_ended)
        markFailed(m_name);
}

bool OV_TransactionScope::ok() const
{
    if (m_ended)
        return m_result;
    QMutexLocker lock(&registryMutex());
    return !registry().value(m_name).failed;
}

bool OV_TransactionScope::end()
{
    if (m_ended)
        return m_result;
    m_ended = true;
    bool failed = false;
    {
        QMutexLocker lock(&registryMutex());
        auto it = registry().find(m_name);
        failed = it->failed;
        if (--it->depth == 0)
            registry().erase(it);
    }
    m_result = !failed;
    if (!m_outermost)
        return m_result;

    if (failed) {
        // A transaction that never began has nothing to roll back.
        if (m_error.isEmpty())
            m_db.rollback();
    } else if (!m_db.commit()) {
        m_error = m_db.lastError().text();
        m_db.rollback();
        m_result = false;
    }
    return m_result;
}

int OV_TransactionScope::depth(const QString &connectionName)
{
    QMutexLocker lock(&registryMutex());
    return registry().value(connectionName).depth;
}

void OV_TransactionScope::connectionReopened(QSqlDatabase &db)
{
    if (depth(db.connectionName()) == 0)
        return;
    markFailed(db.connectionName());
    // The scope is failed already; a begin that fails adds nothing to it.
    static_cast<void>(beginTransaction(db));
}

namespace {

QString scopeText(const char *source)
{
    return QCoreApplication::translate("OV_TransactionScope", source);
}

} // namespace

OV_Result<> OV_TransactionScope::run(Orvelo_DB_Connection &connection, const std::function<OV_Result<>()> &work)
{
    OV_TransactionScope scope(connection);
    // Without a transaction the work's statements would stand on their own.
    if (scope.isOutermost() && !scope.lastError().isEmpty())
        return OV_ResultError(scope.lastError());
    const OV_Result<> done = work();
    if (!done) {
        scope.fail();
        scope.end();
        if (!done.error().message().isEmpty())
            return done;
        return OV_ResultError(scopeText("The changes were rolled back: a step failed without an error text"),
                              done.error().detail(), done.error().code());
    }
    if (scope.end())
        return {};
    return OV_ResultError(scope.lastError().isEmpty() ? scopeText("The changes were rolled back") : scope.lastError());
}
