#pragma once
// OV_NativeRows of Qt's SQLite driver, through the sqlite3 C API on the
// driver's own handle; the values it reads as that driver types them.

#include "db/OV_NativeRows.h"

#include <QVarLengthArray>

#include <utility>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

class OV_SqliteRows : public OV_NativeRows
{
public:
    // A statement prepared here, finalized with the object.
    class Statement : public OV_NativeStatement
    {
    public:
        explicit Statement(sqlite3_stmt *statement) : m_statement(statement) {}
        ~Statement() override;
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;
        sqlite3_stmt *handle() const { return m_statement; }
        // The statement, no longer finalized here.
        sqlite3_stmt *release() { return std::exchange(m_statement, nullptr); }

    private:
        sqlite3_stmt *m_statement;
    };
    // sql prepared on db as open prepares it; null when preparing fails or
    // open would refuse the text.
    static std::unique_ptr<Statement> prepare(sqlite3 *db, const QString &sql);
    // openPrepared on statement, when it was prepared on db.
    static std::unique_ptr<OV_NativeRows> open(sqlite3 *db, const Statement &statement, const QVariantList &values);
    // See OV_NativeRows::run; db is the driver's handle.
    static bool run(sqlite3 *db, const Statement &statement, const QVariantList &values, QSqlError &failure);
    static bool run(sqlite3 *db, const Statement &statement, const QList<const QVariant *> &values,
                    QSqlError &failure);
    // See OV_NativeRows::open; db is the driver's handle.
    static std::unique_ptr<OV_NativeRows> open(sqlite3 *db, const QString &sql, const QVariantList &values);
    // The same on a statement prepared before and owned by another (a held
    // QSqlQuery): reset and its values cleared, not finalized, at the end.
    // Null as open, and for a statement another reader is stepping.
    static std::unique_ptr<OV_NativeRows> openPrepared(sqlite3_stmt *statement, const QVariantList &values);
    ~OV_SqliteRows() override;

    bool next() override;
    // A step after the first that failed, as Qt's driver reports it.
    QSqlError error() const override { return m_error; }
    int columnCount() const override { return m_columns; }
    QVariant value(int column, OV_SqlValueReader &reader) override;
    bool isNull(int column) override;

private:
    OV_SqliteRows(sqlite3_stmt *statement, bool owned);
    static QSqlError stepError(sqlite3 *db, int step);
    // Binds values and takes the first step; false as open gives null.
    bool start(const QVariantList &values);

    sqlite3_stmt *m_statement = nullptr;
    // What the bindings point into, held until they are cleared.
    QVariantList m_values;
    QVarLengthArray<char, 512> m_texts;
    bool m_owned = true; // finalized at the end, else reset
    int m_columns = 0;
    int m_step = 0;      // the result of the step done ahead, 0 when none
    bool m_done = false; // past the last row or stopped by an error
    QSqlError m_error;
    // The cell isNull looked at last, for value of the same column.
    sqlite3_value *m_cell = nullptr;
    int m_cellColumn = -1;
};
