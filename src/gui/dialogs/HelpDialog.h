#pragma once

#include <QDialog>

namespace Ui {
class HelpDialog;
}

// Documents the objects and methods validation scripts can call.
class HelpDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HelpDialog(QWidget *parent = nullptr);
    ~HelpDialog() override;

    static QString documentation();

private slots:
    void on_btclose_clicked();

private:
    Ui::HelpDialog *ui;
};
