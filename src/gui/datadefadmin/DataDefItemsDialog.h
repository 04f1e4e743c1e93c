#pragma once

#include <QDialog>

namespace Ui {
class DataDefItemsDialog;
}

class FormEditDataDefItems;

// The UI elements window: hosts the viewer "widget".
class DataDefItemsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DataDefItemsDialog(QWidget *parent = nullptr);
    ~DataDefItemsDialog() override;

    FormEditDataDefItems *form() const;

private:
    Ui::DataDefItemsDialog *ui;
};
