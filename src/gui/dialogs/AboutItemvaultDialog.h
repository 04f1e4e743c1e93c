#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class AboutItemvaultDialog;
}

// Product name, program and database version, rights notice.
class AboutItemvaultDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutItemvaultDialog(QWidget *parent = nullptr);
    ~AboutItemvaultDialog() override;

    // The rights notice for a given year.
    static QString rightsNotice(int year);

private:
    Ui::AboutItemvaultDialog *ui;
};
