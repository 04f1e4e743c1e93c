#pragma once

#include <QDialog>
#include <QUuid>

class FormEditImportReplaceMapping;
class QAbstractItemModel;

// Hosts the replace-list editor: "Use selected mapping" ends with 101,
// "Use without mapping" with 102 (both store the list shown first),
// "Cancel" and closing with 0 and store nothing.
class DialogSelectReplaceMapping : public QDialog
{
    Q_OBJECT
public:
    enum Result { Canceled = 100, UseSelected = 101, UseWithout = 102 };

    explicit DialogSelectReplaceMapping(QWidget *parent = nullptr);

    void setColumnModel(QAbstractItemModel *model);
    QUuid selectedReplaceListId() const;
    FormEditImportReplaceMapping *editor() const { return m_editor; }

public Q_SLOTS:
    void on_btUseSelectedMapping_clicked();
    void on_btUseWithoutMapping_clicked();
    void on_btCancel_clicked();

private:
    void finish(int code);

    FormEditImportReplaceMapping *m_editor = nullptr;
};
