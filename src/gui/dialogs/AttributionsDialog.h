#pragma once

#include <QDialog>

namespace Ui {
class AttributionsDialog;
}

// The licence notices of the libraries the program uses.
class AttributionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AttributionsDialog(QWidget *parent = nullptr);
    ~AttributionsDialog() override;

private slots:
    void on_pbClose_clicked();

private:
    Ui::AttributionsDialog *ui;
};
