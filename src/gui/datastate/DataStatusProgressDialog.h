#pragma once
// Lists the messages of a data-status calculation while it runs: one row per
// error, information or success, newest on top. Not modal; Ok hides it.

#include <QDialog>
#include <QString>

namespace Ui {
class DataStatusProgressDialog;
}

class DataStatusProgressDialog : public QDialog
{
    Q_OBJECT
public:
    enum Column { TimeColumn, StatusColumn, SourceColumn, MethodColumn, MessageColumn };

    explicit DataStatusProgressDialog(QWidget *parent = nullptr);
    ~DataStatusProgressDialog() override;

public Q_SLOTS:
    void articleDataStatusErrorMsg(QString time, QString assortmentId, QString method, QString error);
    void articleDataStatusInfoMsg(QString time, QString assortmentId, QString method, QString info);
    void articleDataStatusSuccessMsg(QString time, QString assortmentId, QString method, QString message);

private Q_SLOTS:
    void on_OkBtn_clicked();

private:
    void addRow(const QString &time, const QString &status, const QString &source, const QString &method,
                const QString &message);

    Ui::DataStatusProgressDialog *ui;
};
