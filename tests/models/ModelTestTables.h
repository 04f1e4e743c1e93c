#pragma once
// A small table for the table-model tests: uuid key, a unique code (the view
// key of the rows' definition), a name, a secret column and a sequence; a
// child table whose restricting foreign key makes deleting a referenced row
// fail on every back end.

#include "BackendFixture.h"
#include "core/datadef/OV_DataDef.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QSqlDatabase>
#include <QString>
#include <QUuid>

#include <memory>

namespace ModelTestTables {

// The ids the definition "ModelRows" gives its fields (in name order).
enum Field { Code = 357, Id, Name, Secret, Seq };
enum ChildField { ChildId = 1401, ChildRowId };

class RowTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    RowTable();
    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new RowTable(); }
};

class ChildTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    ChildTable();
    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new ChildTable(); }
};

// "ArticleXFlag" without its foreign keys: article id and flag id.
class ArticleFlagTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    explicit ArticleFlagTable(const QString &name = QStringLiteral("TstArticleXFlag"));
    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new ArticleFlagTable(tableName()); }
};

// Fields Id, Code, Name, Secret, Seq; view key Code; sequence field Seq.
OV_DataDef rowDefinition(const QString &dataDefId = QStringLiteral("ModelRows"));
OrveloItem row(const OV_DataDef &def, const QString &code, const QString &name = QString(),
               const QString &secret = QString());

// The test database with both tables, emptied by clear().
struct Database
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    std::unique_ptr<RowTable> rows;
    std::unique_ptr<ChildTable> children;
    std::unique_ptr<ArticleFlagTable> flags;

    // The problem, or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    QSqlDatabase &db() { return connection.database(); }
    void clear();
    int count(const QString &where = QString(), const QVariantList &values = {});
    // The stored value of a column of the row with that code.
    QVariant stored(const QString &code, const QString &column);
    int countFlags(const QString &where = QString(), const QVariantList &values = {});
    // A child row that keeps the row from being deleted.
    QString reference(const QUuid &rowId);
};

} // namespace ModelTestTables
