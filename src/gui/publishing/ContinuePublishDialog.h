#pragma once

#include "core/items/OV_Error.h"

#include <QDialog>
#include <QList>
#include <QStringList>

namespace Ui {
class ContinuePublishDialog;
}
class OV_PublishSettings;
class QStringListModel;

// Shown between preparation and publish when errors were collected: the
// errors and what will and will not be published. Publish accepts, Cancel
// (and the window's close button) rejects.
class ContinuePublishDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ContinuePublishDialog(QWidget *parent = nullptr);
    ~ContinuePublishDialog() override;

    void setErrors(const QList<OV_Error> &errors);
    void setCounts(const OV_PublishSettings &settings);

    // One line per error, line breaks ("\r\n", then "\n") as blanks.
    static QStringList errorLines(const QList<OV_Error> &errors);

private Q_SLOTS:
    void on_btPiublish_clicked();
    void on_btCancel_clicked();

private:
    Ui::ContinuePublishDialog *ui;
    QStringListModel *m_errors;
};
