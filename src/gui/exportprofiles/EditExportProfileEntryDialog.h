#pragma once

#include "profiles/OV_ExportProfileEntry.h"

#include <QDialog>

namespace Ui {
class EditExportProfileEntryDialog;
}
class OV_EditExportProfileEnttry;
class QAbstractItemModel;

// The entry editor with Save and Close. Save emits the written entry (the
// receiver stores it); an entry without an assortment, or whose assortment
// row is gone, is refused with a message and the dialog stays open. Close
// and the window's close ask only when the form was changed.
class EditExportProfileEntryDialog : public QDialog
{
    Q_OBJECT
public:
    // assortments: see OV_EditExportProfileEnttry::setAssortmentModel.
    explicit EditExportProfileEntryDialog(QWidget *parent = nullptr, QAbstractItemModel *assortments = nullptr);
    ~EditExportProfileEntryDialog() override;

    void setEntry(const OV_ExportProfileEntry &entry);
    OV_EditExportProfileEnttry *editor() const;

Q_SIGNALS:
    void saveEntry(OV_ExportProfileEntry &entry);

public Q_SLOTS:
    void on_btClose_clicked();
    void on_btSave_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // True when the dialog may close: nothing changed, or the user agreed.
    bool mayDiscard(const QString &text);

    Ui::EditExportProfileEntryDialog *ui;
};
