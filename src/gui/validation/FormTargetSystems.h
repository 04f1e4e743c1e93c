#pragma once
// Validation profiles per target system: a target system picked on the left,
// its profiles ticked on the right; each tick is written at once.

#include "models/OV_TargetSystemModels.h"

#include <QWidget>

namespace Ui {
class FormTargetSystems;
}

class FormTargetSystems : public QWidget
{
    Q_OBJECT
public:
    explicit FormTargetSystems(QWidget *parent = nullptr);
    ~FormTargetSystems() override;

    // Type ascending, then name (case-sensitive).
    static bool targetSystemLess(const OrveloItem &a, const OrveloItem &b);

    OV_TargetSystemModel *targetSystemModel() { return &m_targetSystems; }
    OV_SelectValidationProfileEntryModel *profileModel() { return &m_profiles; }

public Q_SLOTS:
    void currentTargetSystemChanged(const QModelIndex &current, const QModelIndex &previous);

private:
    OV_TargetSystemModel m_targetSystems;
    OV_SelectValidationProfileEntryModel m_profiles;
    Ui::FormTargetSystems *ui;
};
