#pragma once
// The export mappings window: the mapping list and, for an edit or a new
// mapping, the export mapping editor; the editor's result is stored in the
// list's model (an edit) or through the mapping controller (a new one).

#include <QDialog>
#include <QPersistentModelIndex>

class FormEditExportMapping;
class FormMapping;
class OV_ImportExportController;
class OV_MappingController;
class QAbstractItemModel;
class QStackedWidget;

class MappingDialog : public QDialog
{
    Q_OBJECT
public:
    // All three stay their owner's.
    MappingDialog(OV_MappingController *controller, OV_ImportExportController *exporter,
                  QAbstractItemModel *assortments, QWidget *parent = nullptr);

    FormMapping *listPage() const { return m_list; }
    FormEditExportMapping *editorPage() const { return m_editor; }

public Q_SLOTS:
    void editExportMapping(const QModelIndex &ind);
    void editExportFinished(bool bCanceled);
    void newExportMapping();
    void dialogClose();

private:
    OV_MappingController *m_controller;
    QStackedWidget *m_stack;
    FormMapping *m_list;
    FormEditExportMapping *m_editor;
    QPersistentModelIndex m_edited;
};
