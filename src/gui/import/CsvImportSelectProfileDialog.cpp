/*
 * Offers the active import profiles in a combo box and runs the chosen one. The constructor fills
 * m_profiles, the combo box reports its current row to on_ProfileCb_currentIndexChanged, and the
 * id stored there is what the OK button hands to a new ImportCsvDialog.
 */
#include "gui/import/CsvImportSelectProfileDialog.h"

#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "gui/import/ImportCsvDialog.h"

#include "ui_CsvImportSelectProfileDialog.h"

#include <algorithm>

CsvImportSelectProfileDialog::CsvImportSelectProfileDialog(OV_ImportCSVController *controller, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CsvImportSelectProfileDialog)
    , m_controller(controller)
{
    ui->setupUi(this);
    // Filled before the combo box gets the model, because setting it can move the current index,
    // and the slot for that reads m_profiles.rows.
    m_profiles.resetRows(activeProfiles(OV_ImportProfile_DB_Object::instance()->select(QVariantList())));
    if (m_profiles.rowCount() > 0)
        ui->ProfileCb->setModel(&m_profiles);
}

CsvImportSelectProfileDialog::~CsvImportSelectProfileDialog()
{
    delete ui;
}

QList<OV_ImportProfile> CsvImportSelectProfileDialog::activeProfiles(QList<OV_ImportProfile> profiles)
{
    profiles.erase(std::remove_if(profiles.begin(), profiles.end(),
                                  [](const OV_ImportProfile &p) { return !p.active(); }),
                   profiles.end());
    std::stable_sort(profiles.begin(), profiles.end(), [](const OV_ImportProfile &a, const OV_ImportProfile &b) {
        const int folded = a.name().compare(b.name(), Qt::CaseInsensitive);
        // Names equal but for case need a fixed order: "abc" and "ABC" fold to 0, then "ABC" comes
        // first.
        return folded != 0 ? folded < 0 : a.name() < b.name();
    });
    return profiles;
}

void CsvImportSelectProfileDialog::on_ProfileCb_currentIndexChanged(int index)
{
    if (index < 0 || index >= m_profiles.rowCount())
        return;
    m_selected = m_profiles.rows.at(index);
    m_selectedId = m_selected.id();
}

void CsvImportSelectProfileDialog::on_OkBtn_clicked()
{
    // Until a profile is current the id is null and the button does nothing.
    if (m_selectedId.isNull())
        return;
    ImportCsvDialog dialog(m_controller, this);
    dialog.setWindowFlags(Qt::Window);
    connect(&dialog, &ImportCsvDialog::csvImportFinished, this, &CsvImportSelectProfileDialog::csvImportFinished);
    dialog.loadProfile(m_selectedId);
    dialog.exec();
}

void CsvImportSelectProfileDialog::on_cancelBtn_clicked()
{
    reject();
}
