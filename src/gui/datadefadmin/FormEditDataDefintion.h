#pragma once

#include "core/datadef/OV_DataParameter.h"

#include <QModelIndex>
#include <QString>
#include <QWidget>

namespace Ui {
class FormEditDataDefintion;
}

// The data types editor: the input parameters (type, maximum length,
// regular expression, input mask) of the data-definition rows, kept in the
// object manager's parameter table and stored as "datatypes" / "dataconfig".
// Shows the application's data-definition proxy; the row's name is its
// value 356.
class FormEditDataDefintion : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditDataDefintion(QWidget *parent = nullptr);
    ~FormEditDataDefintion() override;

    QString currentName() const { return m_currentName; }

public Q_SLOTS:
    // Sets the chosen type on every selected row and stores the table.
    void on_cbDataType_activated(int index);
    // Stores the form's values for the row left when they changed, then
    // shows the new row's parameter.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous);
    // Stores a data-definition document from a file as "dbdefinition" /
    // "dataconfig"; any other file is refused with the reasons.
    void on_btInstallDBConfigFile_clicked();
    // Types and lengths of the shown rows from the data definitions (stored
    // with the next save).
    void on_btUpdateDataTypesFromDbDefinition_clicked();

private:
    OV_DataParameter formParameter() const;
    void showParameter(const OV_DataParameter &parameter);
    void showPageFor(int type);
    int chosenType() const;
    void saveParameters();

    QString m_currentName;
    OV_DataParameter m_currentParameter;
    Ui::FormEditDataDefintion *ui;
};
