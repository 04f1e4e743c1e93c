#pragma once

#include "core/items/OV_Error.h"

#include <QDialog>
#include <QList>

namespace Ui {
class PublisResultDialog;
}
class OV_PublishSettings;
class QStringListModel;

// After a successful publish: the modes, what was published, the products
// with a formal error and the collected errors; opens the folder of the
// validation reports.
class PublishResultDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PublishResultDialog(QWidget *parent = nullptr);
    ~PublishResultDialog() override;

    void setErrors(const QList<OV_Error> &errors);
    void setResult(const OV_PublishSettings &settings);

private Q_SLOTS:
    void on_btOk_clicked();
    void on_btShowLog_clicked();

private:
    Ui::PublisResultDialog *ui;
    QStringListModel *m_errors;
};
