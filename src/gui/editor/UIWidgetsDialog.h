#pragma once

#include "articletools/OV_ActionModel.h"
#include "editor/OV_UiEntry.h"

#include <QDialog>
#include <QModelIndex>
#include <QPointer>
#include <QStringListModel>

class OV_TranslationCreator;
class OV_UiTreeModel;
class QAbstractItemModel;
class QAbstractButton;

namespace Ui {
class UIWidgetsDialog;
}

// The designer of the UI description: edits the live element tree of the
// generated editor through its tree model (insert, add, delete, drag and
// drop, one property per control written at once), saves the tree to a
// layout file the user chose, replaces it from one, and exports the
// translation files of its texts and of the data-definition names. Layout
// changes are announced with updateLayout.
class UIWidgetsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UIWidgetsDialog(QWidget *parent = nullptr);
    ~UIWidgetsDialog() override;

    void setUiModel(OV_UiTreeModel *model);
    void setDataTypeModel(QAbstractItemModel *model);

    // The texts of the elements below root, children before their element:
    // (description or tool tip, "ORV_Ui", the element's data-definition id).
    static void collectUiTranslations(const OV_UiEntry &root, OV_TranslationCreator &creator);
    // The column headers of the editor's tables: every data definition's
    // table-view fields, context "orvUiTableHeaders".
    static void collectTableHeaders(OV_TranslationCreator &creator);
    // The display names of the data-definition tree of "article", each item
    // before its children, context "dataDefItems".
    static void collectDataDefinitionNames(OV_TranslationCreator &creator);

Q_SIGNALS:
    void updateLayout();

public Q_SLOTS:
    void insertUiItem();
    void addChildUiItem();
    void deleteUiItem();
    void currentUiEntryChanged(const QModelIndex &current, const QModelIndex &previous);

private Q_SLOTS:
    void on_btClose_clicked();
    void on_btClearLayout_clicked();
    void on_btSaveLayout_clicked();
    void on_btLoadLayout_clicked();
    void on_btCreateTranslationFile_clicked();
    void on_btMapTranlation_clicked();

private:
    QModelIndex currentElement() const;
    QVariant read(int role) const;
    void write(int role, const QVariant &value);
    void connectEditors();
    void connectLocalMenu();
    void rebuildActions();
    void chooseCounter(QAbstractButton *clicked);
    void finishRangeEdit(bool minimumBox);
    void keepRangeOrder();
    QModelIndex currentDataType() const;
    void showDataType(const QString &dataDefId);
    void applyListIdRule();
    void applyParameterIdRule();
    void writeTranslations(OV_TranslationCreator &creator, const QString &caption, const QString &suggested);

    QStringListModel m_parameterTypeModel;
    OV_ActionModel m_actionModel;
    Ui::UIWidgetsDialog *ui;
    QPointer<OV_UiTreeModel> m_uiModel;
};
