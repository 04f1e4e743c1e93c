#pragma once
// What a database holds, read from the server's own catalogue: the tables of
// the main database or of the class-system schema, the columns of a table
// with their server types, the index names of a table, whether a schema
// exists. Every name is bound as a value or quoted by the dialect.

#include "db/dialect/OV_SqlDialect.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class OV_SchemaInspector
{
public:
    // schema: the class-system schema, or empty for the main database.
    OV_SchemaInspector(const QSqlDatabase &db, const OV_SqlDialect &dialect);

    // Ordinary tables (no views, none of the server's own); false with
    // error() when the catalogue cannot be read.
    bool tables(const QString &schema, QStringList &names);
    // Column name -> the server's type text, in column order (a later
    // duplicate name wins).
    bool columns(const QString &schema, const QString &table, QHash<QString, QString> &types);
    bool indexNames(const QString &schema, const QString &table, QSet<QString> &names);
    // True for a server without schemas of its own (SQLite: the attached file).
    bool schemaExists(const QString &schema);

    QString error() const { return m_error; }

private:
    // Runs the statement with the values bound; each row's first column goes
    // to values (and its second to seconds when given).
    bool readColumn(const QString &sql, const QVariantList &bound, QStringList &values,
                    QStringList *seconds = nullptr);
    QString tablesQuery(const QString &schema) const;
    bool refreshSqliteSchema(const QString &schema);

    QSqlDatabase m_db;
    const OV_SqlDialect &m_dialect;
    QString m_error;
};
