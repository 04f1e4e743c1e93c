#pragma once
// Edits one export mapping: name, description, encoding, the article
// filters and the ordered export columns, filled by dragging fields of the
// data-definition tree into the column list. Writes nothing itself: the
// window takes mapping() after editingFinished(false) and stores it.

#include "profiles/OV_MappingDefinition.h"

#include <QWidget>

class ORVMapEntryModel;
class OV_DataDefinitionItemModel;
class OV_MapExportDataProxyModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;
class QTreeView;

class FormEditExportMapping : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditExportMapping(QWidget *parent = nullptr);
    ~FormEditExportMapping() override;

    static QStringList encodings();

    void setMapping(const OV_MappingDefinition &mapping);
    // The shown definition; what the form does not show is kept.
    OV_MappingDefinition mapping() const;

    ORVMapEntryModel *entryModel() const { return m_entries; }
    OV_MapExportDataProxyModel *dataProxy() const { return m_proxy; }

Q_SIGNALS:
    void editingFinished(bool canceled);

public Q_SLOTS:
    void complexTypeElement(bool cte);

private Q_SLOTS:
    void on_btCancel_clicked();
    void on_btSave_clicked();
    void on_btDeleteMappingEntry_clicked();
    void on_le_search_textChanged(const QString &text);
    void on_tvMappingEntyView_customContextMenuRequested(const QPoint &pos);

private:
    void buildForm();
    static void selectText(QComboBox *box, const QString &text);

    OV_MappingDefinition m_definition;
    OV_DataDefinitionItemModel *m_source;
    OV_MapExportDataProxyModel *m_proxy;
    ORVMapEntryModel *m_entries;
    QMenu *m_menu;
    QLineEdit *m_name = nullptr;
    QComboBox *m_encoding = nullptr;
    QComboBox *m_articleType = nullptr;
    QComboBox *m_packagingType = nullptr;
    QTextEdit *m_description = nullptr;
    QTreeView *m_dataItems = nullptr;
    QTreeView *m_entryView = nullptr;
    QLabel *m_error = nullptr;
};
