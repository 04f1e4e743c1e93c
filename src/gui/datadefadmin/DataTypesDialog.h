#pragma once

#include <QDialog>

namespace Ui {
class DataTypesDialog;
}

class FormEditDataDefintion;

// The data types window: hosts the editor "widget".
class DataTypesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DataTypesDialog(QWidget *parent = nullptr);
    ~DataTypesDialog() override;

    FormEditDataDefintion *form() const;

private:
    Ui::DataTypesDialog *ui;
};
