#pragma once

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class OV_CsvRowData;

// One row of a CSV export (an article or a detail record) or one cell of it.
// Cells land at their column; sub-rows continue the line of their parent.
// Implicitly shared: a write detaches first.
class OV_CsvRow
{
public:
    OV_CsvRow();
    OV_CsvRow(const OV_CsvRow &other);
    OV_CsvRow &operator=(const OV_CsvRow &other);
    ~OV_CsvRow();

    QString name() const;
    void setName(const QString &name);
    QVariant value() const;
    void setValue(const QVariant &value);
    int column() const;
    void setColumn(int column);
    QList<OV_CsvRow> cells() const;
    void addCell(const OV_CsvRow &cell);
    // A cell with its column, value and name in one step.
    void addCell(int column, const QVariant &value, const QString &name);
    // Sub-row lists by name; names() gives them in first-filing order.
    QHash<QString, QList<OV_CsvRow>> subRows() const;
    QStringList subRowNames() const;
    void addSubRow(const QString &name, const OV_CsvRow &row);
    bool hasSubRows() const;

private:
    QExplicitlySharedDataPointer<OV_CsvRowData> d;
};
