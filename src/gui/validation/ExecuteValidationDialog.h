#pragma once

#include "core/items/OV_Error.h"
#include "core/items/OV_ValidationError.h"
#include "db/Orvelo_DB_Connection.h"

#include <QDialog>
#include <QList>
#include <QUuid>

#include <memory>

class OV_ValidationProfileEntryModel;
class OV_ValidationRunProgress;
class OV_ValidationStore;
class QAbstractItemModel;

namespace Ui {
class ExecuteValidationDialog;
}

// Chooses a validation profile and an assortment and validates it in the
// background behind a progress window; the findings are kept for errors().
// A failed read of the profiles is shown once the dialog is up.
class ExecuteValidationDialog : public QDialog
{
    Q_OBJECT
public:
    // The assortments come from the given model (id under role 357 of column
    // 0, name in column 1); the profiles are read on the connection.
    ExecuteValidationDialog(const Orvelo_DB_Connection &connection, QAbstractItemModel *assortments,
                            QWidget *parent = nullptr);
    ~ExecuteValidationDialog() override;

    QList<OV_ValidationError> errors() const { return m_errors; }
    QUuid profileId() const { return m_profileId; }
    QUuid assortmentId() const { return m_assortmentId; }
    OV_ValidationRunProgress *runProgress() const { return m_run; }

public Q_SLOTS:
    void on_OkBtn_clicked();
    void on_cancelBtn_clicked();
    void on_ProfileCb_currentIndexChanged(int index);
    void on_AssotmentCb_currentIndexChanged(int index);
    void onValidationError(const OV_Error &error);
    void slotForErrors(const QList<OV_ValidationError> &errors);

private:
    std::unique_ptr<Ui::ExecuteValidationDialog> ui;
    Orvelo_DB_Connection m_connection;
    std::unique_ptr<OV_ValidationStore> m_store;
    OV_ValidationProfileEntryModel *m_profileModel;
    QAbstractItemModel *m_assortments;
    OV_ValidationRunProgress *m_run;
    QList<OV_ValidationError> m_errors;
    QUuid m_profileId;
    QUuid m_assortmentId;
};
