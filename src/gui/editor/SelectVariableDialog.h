#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QString>

namespace Ui {
class SelectVariableDialog;
}

// Picks a field of the data-definition tree by a double click: its text
// plain and as a variable ("$" text "$"). The filter field filters the
// application's shared data-definition tree; the filter stays after the
// dialog is gone.
class SelectVariableDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SelectVariableDialog(QWidget *parent = nullptr);
    ~SelectVariableDialog() override;

    QString pickedVariable() const { return m_pickedVariable; }
    QString pickedName() const { return m_pickedName; }

public Q_SLOTS:
    void entryDoubleClicked(const QModelIndex &index);

private Q_SLOTS:
    void on_edFilter_textChanged(const QString &text);
    void on_btCancel_clicked();

private:
    Ui::SelectVariableDialog *ui;
    QString m_pickedVariable;
    QString m_pickedName;
};
