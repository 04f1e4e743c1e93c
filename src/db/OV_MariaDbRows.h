#pragma once
// OV_NativeRows of Qt's MySQL driver (MariaDB), through the client library's
// prepared statements on the driver's own handle: values bound and result
// columns fetched as that driver binds and fetches them, each value typed
// as it types it, without its QVariant per cell.

#include "db/OV_NativeRows.h"

#include <QByteArray>
#include <QSql>

#include <vector>

struct st_mysql;
struct st_mysql_stmt;
struct st_mysql_bind;

class QSqlError;

class OV_MariaDbRows : public OV_NativeRows
{
public:
    // See OV_NativeRows::open; db is the driver's handle, policy its
    // numerical precision policy (low precision doubles or high precision).
    static std::unique_ptr<OV_NativeRows> open(st_mysql *db, const QString &sql, const QVariantList &values,
                                               QSql::NumericalPrecisionPolicy policy, QSqlError *failure,
                                               Reading reading = Reading::Buffered);
    ~OV_MariaDbRows() override;

    bool next() override;
    int size() const override { return m_size; }
    int columnCount() const override;
    QSqlError error() const override { return m_error; }
    QVariant value(int column, OV_SqlValueReader &reader) override;
    bool isNull(int column) override;

    struct Column;

private:
    OV_MariaDbRows(st_mysql_stmt *statement, QSql::NumericalPrecisionPolicy policy, Reading reading);
    // Binds values as Qt's driver does; false for a type left to it.
    bool bindValues(const QVariantList &values, std::vector<st_mysql_bind> &binds, QList<QByteArray> &texts,
                    std::vector<char> &nulls);
    // Runs the statement and keeps its rows; false with failure set when
    // the server refused it.
    bool execute(const QVariantList &values, QSqlError *failure);
    bool bindColumns();
    // Fetches again the columns of the current row longer than their buffers.
    bool fetchTruncated();
    // The date-time value of column index of the current row.
    const QVariant &dateTimeOf(int index);
    // The statement's error as Qt's driver reports it at step.
    QSqlError statementError(const char *step) const;

    st_mysql_stmt *m_statement = nullptr;
    QSql::NumericalPrecisionPolicy m_policy;
    Reading m_reading;
    QSqlError m_error;
    int m_lastDateTimeColumn = -1;
    std::vector<Column> m_columns;
    std::vector<st_mysql_bind> m_binds;
    int m_size = -1;
};
