/*
 * Fills two lists from the database and ties them together. The constructor loads target systems
 * and profiles once; after that, currentTargetSystemChanged() tells the profile model which target
 * system its ticks belong to, and keeps the tick list disabled while there is none.
 */
#include "gui/validation/FormTargetSystems.h"

#include "db/tables/OV_TargetSystemToValidationProfile_Db_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "gui/users/OV_RightsGuard.h"

#include "ui_FormTargetSystems.h"

#include <QItemSelectionModel>

#include <algorithm>

FormTargetSystems::FormTargetSystems(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormTargetSystems)
{
    ui->setupUi(this);

    QList<OrveloItem> targets = OV_TargetSystem_DB_Object::instance()->select(QVariantList());
    // Stable, so target systems equal in type and name keep the order select() gave them.
    std::stable_sort(targets.begin(), targets.end(), &FormTargetSystems::targetSystemLess);
    m_targetSystems.resetRows(targets);

    ui->tvTargetSystems->setModel(&m_targetSystems);
    ui->tvValidationProfiles->setModel(&m_profiles);
    m_profiles.setLinkTable(OV_TargetSystemToValidationProfile_Db_Object::instance());
    m_profiles.resetRows(OV_ValidationProfileEntry_Db_Object::instance()->select(QVariantList()));
    // A tick needs a target system to link to.
    ui->tvValidationProfiles->setEnabled(false);
    // Linking profiles to target systems is export set-up.
    OV_RightsGuard::guardWidget(ui->tvValidationProfiles, OV_AccessRights::Scope::ExportSetup);
    OV_RightsGuard::guardWrites(&m_profiles, this, OV_AccessRights::Scope::ExportSetup);

    // The view gets its selection model from setModel(), so this connect has to come after it.
    connect(ui->tvTargetSystems->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormTargetSystems::currentTargetSystemChanged);
}

FormTargetSystems::~FormTargetSystems()
{
    delete ui;
}

bool FormTargetSystems::targetSystemLess(const OrveloItem &a, const OrveloItem &b)
{
    const int typeA = a.value(OV_TargetSystemModel::FieldType).toInt();
    const int typeB = b.value(OV_TargetSystemModel::FieldType).toInt();
    // The name decides only between equal types: (1, "b") sorts before (2, "a"), and (1, "a")
    // before (1, "b").
    if (typeA != typeB)
        return typeA < typeB;
    return a.value(OV_TargetSystemModel::FieldName).toString() < b.value(OV_TargetSystemModel::FieldName).toString();
}

void FormTargetSystems::currentTargetSystemChanged(const QModelIndex &current, const QModelIndex &)
{
    // Without a current row the id is null, which also locks the profile list again.
    const QUuid id = current.isValid() ? current.data(OV_TargetSystemModel::FieldId).toUuid() : QUuid();
    m_profiles.setTargetSystem(id);
    ui->tvValidationProfiles->setEnabled(!id.isNull());
}
