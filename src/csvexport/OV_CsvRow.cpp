/*
 * Keeps a row's data in one shared block that copies of the row point to, so passing rows and
 * lists of rows by value is cheap. The pointer used here does not copy on write by itself, so each
 * setter detaches before it changes the block; a new setter must do the same or it would change
 * the copies too.
 */
#include "csvexport/OV_CsvRow.h"

#include <QSharedData>

class OV_CsvRowData : public QSharedData
{
public:
    QString name;
    QList<OV_CsvRow> cells;
    QVariant value;
    // -1 stands for no column; a cell left at it is skipped when the tree is flattened.
    int column = -1;
    QHash<QString, QList<OV_CsvRow>> subRows;
    QStringList subRowNames;
};

OV_CsvRow::OV_CsvRow() : d(new OV_CsvRowData) {}
OV_CsvRow::OV_CsvRow(const OV_CsvRow &other) = default;
OV_CsvRow &OV_CsvRow::operator=(const OV_CsvRow &other) = default;
OV_CsvRow::~OV_CsvRow() = default;

QString OV_CsvRow::name() const { return d->name; }

void OV_CsvRow::setName(const QString &name)
{
    d.detach();
    d->name = name;
}

QVariant OV_CsvRow::value() const { return d->value; }

void OV_CsvRow::setValue(const QVariant &value)
{
    d.detach();
    d->value = value;
}

int OV_CsvRow::column() const { return d->column; }

void OV_CsvRow::setColumn(int column)
{
    d.detach();
    d->column = column;
}

QList<OV_CsvRow> OV_CsvRow::cells() const { return d->cells; }

void OV_CsvRow::addCell(const OV_CsvRow &cell)
{
    d.detach();
    d->cells.append(cell);
}

void OV_CsvRow::addCell(int column, const QVariant &value, const QString &name)
{
    OV_CsvRow cell;
    cell.setColumn(column);
    cell.setValue(value);
    cell.setName(name);
    addCell(cell);
}

QHash<QString, QList<OV_CsvRow>> OV_CsvRow::subRows() const { return d->subRows; }

QStringList OV_CsvRow::subRowNames() const { return d->subRowNames; }

void OV_CsvRow::addSubRow(const QString &name, const OV_CsvRow &row)
{
    d.detach();
    auto it = d->subRows.find(name);
    // The hash has no order, so a name is noted in subRowNames when its first row arrives; later
    // rows of that name only join its list.
    if (it == d->subRows.end()) {
        d->subRowNames.append(name);
        it = d->subRows.insert(name, {});
    }
    it->append(row);
}

bool OV_CsvRow::hasSubRows() const { return !d->subRowNames.isEmpty(); }
