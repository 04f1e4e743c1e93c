#pragma once

#include "gui/users/OV_UserFields.h"

#include <QDialog>

// Adds one user per press of "Add"; stays open until closed.
class ov_User_Add_Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit ov_User_Add_Dialog(QWidget *parent = nullptr);

private Q_SLOTS:
    void on_Add_btn_clicked();
    void on_cancel_btn_clicked();

private:
    OV_UserFields m_fields;
};
