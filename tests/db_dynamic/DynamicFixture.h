#pragma once
// The data model of the dynamic table-object tests and a test database on
// the run's back end (IV_TEST_BACKEND) that holds its tables.
//
// Definitions (all loaded from one data-definition document):
// - DynOrder (root) -> DynLine -> NoteA / NoteB: three levels; NoteA and
//   NoteB share the table DynNote as members of one dbGroup, told apart by
//   their default Kind (1 and 2).
// - DynMemo: a detail of DynOrder that is not loaded automatically.
// - DynAttrGroup: a grouped detail of DynOrder whose entries are DynAttrEntry
//   rows (table DynAttr), grouped by their Type.
// - DynPair (key A, B) -> DynPairItem: a link through two fields.
// - DynOrderAlt (on DynOrder) -> DynMissing: a detail whose table is defined
//   but never created.
// - GroupMapEntry: the group-map entry table as the product defines it,
//   without its foreign key to GroupMap.

#include "BackendFixture.h"
#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/OrveloItem.h"
#include "db/OV_DynamicDbObject.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <map>
#include <memory>

namespace DynamicFixture {

// A where definition no table declares: a select of every row.
constexpr int everyRow = 999;

// The test data-definition document.
QJsonObject document();
// Resets the object manager and loads document(); false when the document
// left load problems (then listed in problems).
bool loadModel(QStringList &problems);

OV_DataDef def(const QString &dataDefId);
int defNo(const QString &dataDefId);

// A new item (state 1) of the definition with the values by field name.
OrveloItem newItem(const QString &dataDefId, const QVariantHash &values = {});
// The item's detail list of the definition.
QList<OrveloItem> detailList(const OrveloItem &item, const QString &dataDefId);
// Appends a detail to the item's list of the definition.
void addDetail(OrveloItem &master, const QString &dataDefId, const OrveloItem &detail);

// Items of the three levels; a detail takes its master's key.
OrveloItem order(const QString &number, const QString &customer);
OrveloItem line(const OrveloItem &order, int pos, const QString &article, double qty);
OrveloItem note(const QString &noteDef, const OrveloItem &line, const QString &text);
// Three orders: two lines with notes of both kinds, one line without
// notes, no line.
QList<OrveloItem> sampleOrders();

// A canonical text of an item and its detail lists, down the whole tree:
// values by field name, lists by definition name, rows sorted by text.
QString treeText(const OrveloItem &item);

// treeText of each item, sorted.
QStringList treeTexts(const QList<OrveloItem> &items);

QList<OrveloItem *> pointers(QList<OrveloItem> &items);
Orvelo_DB_BaseObject::RowList rows(const QList<OrveloItem> &items);

// Runs the object's CREATE TABLE and CREATE INDEX texts; the error or empty.
QString createTable(Orvelo_DB_BaseObject &table, QSqlDatabase &db, const QString &driverName);

// The test database with every table of the document except DynMissingTable
// (with history tables), emptied before each test.
struct Backend
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    // The table objects of the two top-level tables.
    std::unique_ptr<OV_DynamicDbObject> orders;
    std::unique_ptr<OV_DynamicDbObject> pairs;

    // The problem, or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    void clear();
    QSqlDatabase &db() { return connection.database(); }
    const OV_SqlDialect &dialect() const { return fixture.dialect(); }
    // Rows of the table; where: " WHERE ..." with "?" for the values.
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    // A new table object of the data definition's table on the connection.
    std::unique_ptr<OV_DynamicDbObject> tableObject(const QString &table);
    // The masters of DynOrder as stored, without details.
    QList<OrveloItem> storedOrders();
    // The stored orders with their detail lists loaded; empty when loading
    // failed (the error in orders->lastError()).
    QList<OrveloItem> loadedOrders();
    // Writes the items, their details and their group entries with the
    // template's multi-row insert, bypassing the detail-list code; the error
    // or empty.
    QString store(const QList<OrveloItem> &items);

private:
    OV_DynamicDbObject *writerFor(const QString &table);
    std::map<QString, std::unique_ptr<OV_DynamicDbObject>> writers;
};

} // namespace DynamicFixture

// Skips (or in CI fails) the test when the back end is missing here.
#define IV_REQUIRE_READY(problem) IV_REQUIRE_NO_PROBLEM(problem)
