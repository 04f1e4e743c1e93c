#pragma once

#include <QDialog>

namespace Ui {
class DialogDatabaseError;
}

// A database error message with the data it concerns; the data can be
// copied for a support request.
class DialogDatabaseError : public QDialog
{
    Q_OBJECT
public:
    explicit DialogDatabaseError(QWidget *parent = nullptr);
    ~DialogDatabaseError() override;

    void setTexts(const QString &message, const QString &data);
    // Shows the dialog modally and returns when it is closed.
    static void showError(QWidget *parent, const QString &message, const QString &data);

private slots:
    void on_btCopyToClipboard_clicked();
    void on_btcloose_clicked();

private:
    Ui::DialogDatabaseError *ui;
};
