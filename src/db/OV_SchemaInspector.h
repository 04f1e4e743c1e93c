#pragma once
// What a database holds, read from the server's own catalogue: the tables of
// the main database or of the class-system schema, the columns of a table
// with their server types, the index names of a table, whether a schema
// exists. Every name is bound as a value or quoted by the dialect.
//
// With caching on, the first question about a table's columns or indexes
// reads those of every table of its schema in one statement each and later
// ones are answered from that; a table the caller changed is forgotten and
// read on its own again, as is a table the schema did not hold then.

#include "core/items/OV_Result.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <utility>

class OV_SchemaInspector
{
public:
    // schema: the class-system schema, or empty for the main database.
    OV_SchemaInspector(const QSqlDatabase &db, const OV_SqlDialect &dialect);

    // Ordinary tables (no views, none of the server's own); the server's
    // error when the catalogue cannot be read.
    OV_Result<QStringList> tables(const QString &schema);
    // Column name -> the server's type text (a later duplicate name wins).
    OV_Result<QHash<QString, QString>> columns(const QString &schema, const QString &table);
    OV_Result<QSet<QString>> indexNames(const QString &schema, const QString &table);
    // True for a server without schemas of its own (SQLite: the attached file).
    OV_Result<bool> schemaExists(const QString &schema);

    // The connection asked from now on (the same server and schema).
    void setDatabase(const QSqlDatabase &db) { m_db = db; }
    void setCaching(bool caching);
    // The table (in any schema) is read from the server on its next question.
    void forgetTable(const QString &table);

private:
    using Columns = QList<std::pair<QString, QString>>;
    struct SchemaCache
    {
        QHash<QString, Columns> columns;
        QHash<QString, QSet<QString>> indexes;
        bool read = false;
    };
    // The schema's cache, read on first use; nullptr when caching is off or
    // the catalogue cannot be read (the caller then asks for the table).
    const SchemaCache *cachedSchema(const QString &schema);
    OV_Result<> readSchema(const QString &schema, SchemaCache &cache);
    // Runs the statement with the values bound: each row's first width
    // columns as texts.
    OV_Result<QList<QStringList>> readRows(const QString &sql, const QVariantList &bound, int width);
    QString tablesQuery(const QString &schema) const;
    OV_Result<> refreshSqliteSchema(const QString &schema);

    QSqlDatabase m_db;
    const OV_SqlDialect &m_dialect;
    bool m_caching = false;
    QHash<QString, SchemaCache> m_cache;
};
