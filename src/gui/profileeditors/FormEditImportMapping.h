#pragma once

#include "profiles/OV_MappingDefinition.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class FormEditImportMapping;
}

class OV_DataDefinitionItem;
class OV_DataDefinitionItemModel;
class OV_DefinedConstValuesModel;
class OV_ImportColumnModel;
struct OV_ImportReadOptions;
class OV_MapImportDataProxyModel;
class OV_MappingController;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QAbstractItemView;
class QAction;
class QButtonGroup;
class QMenu;

// The editor of one import mapping: the source columns (previewed from a
// delimited, fixed-length or Excel file as the import reads it), constant
// values, and the article's field tree onto which columns and constants are
// dragged. Holds the edit only; the host stores it (saveMapping) when the
// editor reports editingFinished(false).
class FormEditImportMapping : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditImportMapping(QWidget *parent = nullptr);
    ~FormEditImportMapping() override;

    // A new, unstored import mapping: fresh id, import type, the name and
    // description given.
    static OV_MappingDefinition newMapping(const QString &name, const QString &description);
    // The start row's tooltip: counted from 0, row 0 the header line.
    static QString startRowHint();
    // Which rows an import with the start row reads.
    static QString rowsReadText(int startRow);

    // Loads the mapping into the editor.
    void setMapping(const OV_MappingDefinition &mapping);
    // The mapping as edited.
    OV_MappingDefinition editedMapping() const;
    // Stores editedMapping through the controller's import list: in place
    // when its id is listed, else appended. False when it was not written.
    bool saveMapping(OV_MappingController *controller);

    // Previews: each reads at most the header and 10 rows and merges the
    // columns into the column table (names and samples; mappings kept).
    // The samples are rows the import reads: from the start row on,
    // without the rows to ignore; a change of the start row reads them again.
    // False when the file is missing or not of the kind.
    bool loadCsvFile(const QString &path);
    bool loadFixedLengthFile(const QString &path);
    // Asks for the worksheet, then loadExcelSheet.
    bool loadExcelFile(const QString &path);
    bool loadExcelSheet(const QString &path, int sheetIndex);

    QString previewFile() const { return m_previewFile; }
    OV_ImportColumnModel *columnModel() const { return m_columns; }
    OV_DefinedConstValuesModel *constValuesModel() const { return m_constValues; }
    OV_ImportColumnModel *columnChoiceModel() const { return m_columnChoice; }
    OV_DataDefinitionItemModel *targetModel() const { return m_target; }
    OV_MapImportDataProxyModel *targetProxy() const { return m_targetProxy; }

    static constexpr int PreviewSampleRows = 10;

Q_SIGNALS:
    void editingFinished(bool canceled);

public Q_SLOTS:
    void on_btLoadCsv_clicked();
    void on_btLoadExcel_clicked();
    void on_btSave_clicked();
    void on_btCancel_clicked();
    void on_btExportMapping_clicked();
    void on_edName_editingFinished();
    void on_cbxQuoted_stateChanged(int state);
    void on_edSeparator_editingFinished();
    void on_edSearchDataType_textChanged(const QString &text);
    void on_cbShowOnlyMapped_clicked();
    void on_collapseAll_rb_clicked();
    void on_expandAll_rb_clicked();
    // The choosers of the replace-list and constraint columns.
    void on_tvImportColumns_doubleClicked(const QModelIndex &index);
    void on_tvDefaultValues_doubleClicked(const QModelIndex &index);
    void separatorButtonToggled(int id, bool checked);
    void showRowsRead(int startRow);
    void columnMapped(const ORVMapEntry &mapEntry);

    void newColumnEntry();
    void duplicateColumnEntry();
    void removeColumnEntry();
    void createColumn();
    void addNewConstValue();
    void removeCurrentConstValue();
    void removeCurrentMappingEntry();
    // Another occurrence of the current node's definition beside it.
    void duplicateMappingEntry();
    // Removes the current node when its parent holds another of its name.
    void removeCurrentEntry();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeChooserDelegates();
    void refreshColumnChoice();
    // Runs the constraint chooser for a row's constraint id; false when
    // the row's assignment stays.
    bool chooseConstraint(const QUuid &current, QAbstractItemModel *columns, QAbstractItemModel *secondColumns,
                          QUuid *chosen);
    bool separatorMissing() const;
    void warnSeparatorMissing();
    void reloadPreview();
    // The previewed rows again, from the start row now set.
    void reloadPreviewRows();
    // The start row and the rows to ignore, as the import takes them.
    void takeRowsAsTheImport(OV_ImportReadOptions &options) const;
    void mergeColumns(const QList<OV_ImportColumnDef> &read);
    void applyMapEntry(const ORVMapEntry &entry, OV_DataDefinitionItem *parent, const QStringList &path);
    void refreshTargetFields();
    int currentColumnRow() const;
    OV_DataDefinitionItem *currentTargetItem() const;
    bool mayRemove(const OV_DataDefinitionItem *node) const;
    void showMenu(QAbstractItemView *view, const QPoint &at);

    std::unique_ptr<Ui::FormEditImportMapping> ui;
    OV_MappingDefinition m_working;
    QString m_separator;
    int m_sheet = -1;
    QString m_previewFile;
    QString m_previewFolder;
    bool m_loading = false;
    OV_ImportColumnModel *m_columns = nullptr;
    // The mapping's columns after a leading "no column" row (position -1).
    OV_ImportColumnModel *m_columnChoice = nullptr;
    QAbstractItemDelegate *m_mappingDelegate = nullptr;
    QAbstractItemDelegate *m_constraintDelegate = nullptr;
    OV_DefinedConstValuesModel *m_constValues = nullptr;
    OV_DataDefinitionItemModel *m_target = nullptr;
    OV_MapImportDataProxyModel *m_targetProxy = nullptr;
    std::unique_ptr<OV_DataDefinitionItem> m_root;
    QButtonGroup *m_separatorButtons = nullptr;
    QMenu *m_columnMenu = nullptr;
    QMenu *m_constMenu = nullptr;
    QMenu *m_targetMenu = nullptr;
    QAction *m_removeEntryAction = nullptr;
};
