#pragma once
// The values of one multivalent classification attribute in one language:
// typed values, or the attribute's allowed values with a tick each. The
// edits are written on OK, all or none; closing the window otherwise
// writes nothing.

#include "core/items/OV_Result.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QUuid>

class OrveloItem;
class OV_MultivalentModel;
class OV_MultivalentModel_Proxy;
class OV_NewEntryRow;

namespace Ui {
class OV_MultivalentValuesDialog;
}

class OV_MultivalentValuesDialog : public QDialog
{
    Q_OBJECT
public:
    OV_MultivalentValuesDialog(const OrveloItem &attribute, const QUuid &attributeId, const QString &language,
                               const QList<OrveloItem> &values, QWidget *parent = nullptr);
    ~OV_MultivalentValuesDialog() override;

private Q_SLOTS:
    void on_pbAdd_clicked();
    void on_pbDelete_clicked();
    void on_pbOk_clicked();

private:
    void loadValues(const OrveloItem &attribute, const QList<OrveloItem> &values);
    // Inserts, updates and deletes the collected records in one
    // transaction.
    OV_Result<> writeChanges();

    Ui::OV_MultivalentValuesDialog *ui;
    OV_MultivalentModel *m_model = nullptr;
    OV_MultivalentModel_Proxy *m_proxy = nullptr;
    OV_NewEntryRow *m_newRow = nullptr;
};
