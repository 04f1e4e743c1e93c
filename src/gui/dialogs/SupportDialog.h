#pragma once

#include <QDialog>

namespace Ui {
class SupportDialog;
}

// How to reach the maker's support, as links the desktop opens.
class SupportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SupportDialog(QWidget *parent = nullptr);
    ~SupportDialog() override;

private:
    Ui::SupportDialog *ui;
};
