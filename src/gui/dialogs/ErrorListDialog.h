/*
 * Declares a dialog that keeps its error texts in a model instead of in the view.
 */
#pragma once

#include <QDialog>
#include <QStringList>

class QStringListModel;
namespace Ui {
class ErrorListDialog;
}

// A message above a list of error texts.
class ErrorListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ErrorListDialog(QWidget *parent = nullptr);
    ~ErrorListDialog() override;

    void setMessage(const QString &message);
    void setErrors(const QStringList &errors);

private slots:
    void on_btOk_clicked();

private:
    Ui::ErrorListDialog *ui;
    // Child of the dialog, so Qt deletes it; the destructor frees only ui.
    QStringListModel *m_errors;
};
