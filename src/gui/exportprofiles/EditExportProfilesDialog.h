#pragma once

#include <QDialog>

namespace Ui {
class EditExportProfilesDialog;
}
class OV_EditExportProfiles;
class QAbstractItemModel;

// The export profiles editor with a Close button.
class EditExportProfilesDialog : public QDialog
{
    Q_OBJECT
public:
    // assortments: what the entry editors offer (null: they read their own).
    explicit EditExportProfilesDialog(QWidget *parent = nullptr, QAbstractItemModel *assortments = nullptr);
    ~EditExportProfilesDialog() override;

    OV_EditExportProfiles *editor() const;

public Q_SLOTS:
    void on_pushButton_clicked();

private:
    Ui::EditExportProfilesDialog *ui;
};
