#pragma once

#include <QDialog>

class QLineEdit;
class QTextEdit;

// Adds one client row per press of "Save"; stays open until closed.
class OV_Client_Add_Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_Client_Add_Dialog(QWidget *parent = nullptr);

private Q_SLOTS:
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_logo = nullptr;
    QTextEdit *m_description = nullptr;
};
