/*
 * Collects progress messages in a five-column table. The three public slots differ only in the
 * status word they pass to addRow, which puts the new row on top. Rows are not removed here, so
 * the table grows with each message for as long as the dialog exists.
 */
#include "gui/datastate/DataStatusProgressDialog.h"

#include "ui_DataStatusProgressDialog.h"

#include <QHeaderView>
#include <QTableWidgetItem>

DataStatusProgressDialog::DataStatusProgressDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DataStatusProgressDialog)
{
    ui->setupUi(this);
    // The headers, the Column enum and the order of texts in addRow describe the same five columns
    // and must be changed together.
    ui->twProgress->setColumnCount(5);
    ui->twProgress->setHorizontalHeaderLabels(
        {tr("Time"), tr("Status"), tr("AssortmentId"), tr("Method"), tr("Message")});
    ui->twProgress->horizontalHeader()->setStretchLastSection(false);
}

DataStatusProgressDialog::~DataStatusProgressDialog()
{
    delete ui;
}

void DataStatusProgressDialog::addRow(const QString &time, const QString &status, const QString &source,
                                      const QString &method, const QString &message)
{
    QTableWidget *table = ui->twProgress;
    // Inserting at row 0 pushes older messages down, so the cells below are always written to row
    // 0.
    table->insertRow(0);
    int column = 0;
    // The table takes ownership of each item it is given.
    for (const QString &text : {time, status, source, method, message})
        table->setItem(0, column++, new QTableWidgetItem(text));
    // Runs after each message, so columns widen for longer texts.
    table->resizeColumnsToContents();
}

void DataStatusProgressDialog::articleDataStatusErrorMsg(QString time, QString assortmentId, QString method,
                                                         QString error)
{
    addRow(time, QStringLiteral("Error"), assortmentId, method, error);
}

void DataStatusProgressDialog::articleDataStatusInfoMsg(QString time, QString assortmentId, QString method,
                                                        QString info)
{
    addRow(time, QStringLiteral("Info"), assortmentId, method, info);
}

void DataStatusProgressDialog::articleDataStatusSuccessMsg(QString time, QString assortmentId, QString method,
                                                           QString message)
{
    addRow(time, QStringLiteral("Success"), assortmentId, method, message);
}

void DataStatusProgressDialog::on_OkBtn_clicked()
{
    close();
}
