#pragma once

#include <QDialog>

namespace Ui {
class NewUiItemDialog;
}

// Asks for the control type of a new element of the UI description.
class NewUiItemDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NewUiItemDialog(QWidget *parent = nullptr);
    ~NewUiItemDialog() override;

    // The chosen control type; read after the dialog was accepted.
    int controlType() const { return m_controlType; }

private Q_SLOTS:
    void on_btCreate_clicked();
    void on_btCancel_clicked();

private:
    Ui::NewUiItemDialog *ui;
    int m_controlType = 0;
};
