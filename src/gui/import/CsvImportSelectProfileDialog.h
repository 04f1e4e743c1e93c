#pragma once

#include "core/items/OV_ImportProfile.h"
#include "datadefadmin/OV_ImportProfileModels.h"

#include <QDialog>
#include <QList>
#include <QUuid>

class OV_ImportCSVController;
namespace Ui {
class CsvImportSelectProfileDialog;
}

// Picks one of the active import profiles; "Start Import" runs it in an
// ImportCsvDialog and stays open for the next one.
class CsvImportSelectProfileDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CsvImportSelectProfileDialog(OV_ImportCSVController *controller, QWidget *parent = nullptr);
    ~CsvImportSelectProfileDialog() override;

    // Active profiles by name, case-insensitively (equal names: code units).
    static QList<OV_ImportProfile> activeProfiles(QList<OV_ImportProfile> profiles);

    QUuid selectedId() const { return m_selectedId; }

Q_SIGNALS:
    // An import dialog of this chooser has closed.
    void csvImportFinished();

private Q_SLOTS:
    void on_OkBtn_clicked();
    void on_cancelBtn_clicked();
    void on_ProfileCb_currentIndexChanged(int index);

private:
    Ui::CsvImportSelectProfileDialog *ui;
    OV_ImportCSVController *m_controller;
    OV_ImportProfileModel m_profiles;
    OV_ImportProfile m_selected;
    QUuid m_selectedId;
};
