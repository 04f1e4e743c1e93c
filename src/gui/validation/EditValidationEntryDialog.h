#pragma once

#include <QDialog>

#include <memory>

class FormEditValidationEntries;
class OV_ValidationDefEntry;

namespace Ui {
class EditValidationEntryDialog;
}

// The check editor with Save and Cancel. Cancel closes at once; the window's
// close button asks before the edits are dropped.
class EditValidationEntryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditValidationEntryDialog(QWidget *parent = nullptr);
    ~EditValidationEntryDialog() override;

    void setEntry(const OV_ValidationDefEntry &entry);
    void getEntry(OV_ValidationDefEntry &entry) const;
    FormEditValidationEntries *editor() const;

public Q_SLOTS:
    void on_btSave_clicked();
    void on_btCancel_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::EditValidationEntryDialog> ui;
};
