#pragma once

#include "models/OV_SupplierModel.h"
#include "models/OV_TargetSystemModels.h"

#include <QModelIndex>
#include <QUuid>
#include <QWidget>

class OV_AssortmentModel;
class OV_Country_Model;
class OV_GroupSystemModel;
class OV_LongLongValidatorObject;
class OV_Supplier_Delegate;
class QLineEdit;
class QSortFilterProxyModel;

namespace Ui {
class FormEditAssortments;
}

// What the assortment editor edits and offers: the main controller's
// models and ids. The models stay their owner's.
struct OV_AssortmentEditorModels
{
    OV_AssortmentModel *assortments = nullptr;
    OV_Country_Model *countries = nullptr;
    OV_GroupSystemModel *groupSystems = nullptr;
    QUuid poolAssortmentId;
    QUuid clientId;
};

// The assortments of the client, with the master data, supplier, group
// system and target systems of the current one. Each field is written when
// its widget finishes editing: the assortment model stores it and writes
// the row at once. GTIN fields refuse an invalid GTIN with its message.
class FormEditAssortments : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditAssortments(const OV_AssortmentEditorModels &models, QWidget *parent = nullptr);
    ~FormEditAssortments() override;

    QUuid currentAssortmentId() const { return m_currentAssortmentId; }
    QSortFilterProxyModel *assortmentProxy() const { return m_assortmentProxy; }
    OV_SupplierModel *supplierModel() { return &m_supplierModel; }
    OV_SelectTargetSystemModel *targetSystemModel() { return &m_targetSystemModel; }

public Q_SLOTS:
    void currentAssortmentChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_btAddAssortment_clicked();
    void error(const QString &error, int errorId);
    void on_le_AssortmentId_editingFinished();
    void on_le_sortimentsId_editingFinished();
    void on_le_Label_editingFinished();
    void on_edHerstellerKuerzel_editingFinished();
    void on_edKatalogKurzname_editingFinished();
    void on_cbCountry_currentIndexChanged(int index);
    void on_CatalogILN_tb_editingFinished();
    void on_ExportIln__tb_editingFinished();
    void on_Description_tb_editingFinished();
    void on_cbGroupSystem_activated(int index);
    void on_cbSupplier_activated(int index);
    void on_le_umsatzsteuer_editingFinished();
    void on_SourceCatalog_cb_clicked();
    void on_GHCatalog_cb_clicked();
    void on_cbValidateDelProducts_stateChanged(int arg1);

private:
    // setData on the current assortment with the field id as role.
    void writeField(int fieldId, const QVariant &value);
    // Writes the text when it passes the GTIN check, else shows why.
    void writeGtin(QLineEdit *edit, int fieldId);
    void loadGroupSystem();
    void showDbError(const QString &text);
    void loadTargetSystems();

    Ui::FormEditAssortments *ui;
    OV_AssortmentEditorModels m_models;
    OV_SupplierModel m_supplierModel;
    OV_SelectTargetSystemModel m_targetSystemModel;
    QUuid m_currentAssortmentId;
    QSortFilterProxyModel *m_assortmentProxy;
    QSortFilterProxyModel *m_countryProxy;
    OV_Supplier_Delegate *m_supplierDelegate;
    OV_LongLongValidatorObject *m_sortimentsIdValidator;
};
