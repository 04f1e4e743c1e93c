#pragma once
// "Replace": replaces a text inside one text column of a table in the rows
// of the current client's articles that meet up to three equality
// conditions, after telling how many rows meet them.

#include "core/datadef/OV_SqlField.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>

#include <memory>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace Ui {
class OV_Replace_Dialog;
}

struct OV_ReplaceCondition
{
    QComboBox *columnBox = nullptr;
    QLineEdit *textField = nullptr;
    QDateTimeEdit *dateTimeEdit = nullptr;
    bool isDateTime = false;
    OV_SqlField field;
    // The editor's untouched value: a date-time condition showing it is empty.
    QDateTime nullDateTime;

    bool isEmpty() const;
};

class OV_Replace_Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_Replace_Dialog(QWidget *parent = nullptr);
    ~OV_Replace_Dialog() override;

Q_SIGNALS:
    // Rows of the table were changed.
    void replaced(const QString &table);

private Q_SLOTS:
    void on_cbTarget_currentIndexChanged(int index);
    void on_pbReplace_clicked();
    void on_pbCancel_clicked();

private:
    void conditionColumnChanged(int row, const QString &name);
    bool checkInput(const QString &search);
    void initWhereConditions();

    std::unique_ptr<Ui::OV_Replace_Dialog> ui;
    // The shared search fields, text columns of client-bound tables only.
    QSortFilterProxyModel m_targets;
    QString m_targetTable;
    QString m_targetColumn;
    QHash<QString, OV_SqlField> m_columns;
    QList<OV_ReplaceCondition> m_conditions;
};
