#include "db/OV_TransactionScope.h"

#include "db/OV_LockWait.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/dialect/OV_SqlDriver.h"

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

// Begins a transaction the way the driver wants for writing.
bool beginTransaction(QSqlDatabase &db, QString *error)
{
    const QString statement = OV_SqlDriver(db.driverName()).beginStatement();
    if (statement.isEmpty()) {
        if (db.transaction())
            return true;
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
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
    if (!beginTransaction(m_db, &m_error)) {
        m_error = OV_LockWait::withWaited(m_error, waited.elapsed());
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
    beginTransaction(db, nullptr);
}

QString OV_TransactionScope::run(Orvelo_DB_Connection &connection, const std::function<QString()> &work)
{
    OV_TransactionScope scope(connection);
    QString error = work();
    if (!error.isEmpty())
        scope.fail();
    if (!scope.end() && error.isEmpty())
        error = scope.lastError();
    return error;
}
