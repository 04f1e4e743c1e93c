#pragma once
// Runs the export profiles of the current client on demand: the profiles
// and the entries of the chosen one, the output folders, and "Start
// export", which runs the media checks the entries ask for and then the
// profile on the export profile controller, followed in an
// ExportProgressDialog.

#include "db/Orvelo_DB_Connection.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QUuid>

class OV_ExportProfileController;
class OrveloItem;
class QStandardItemModel;
namespace Ui {
class OV_ExportProfiles;
}

class OV_ExecExportProfilesDialog : public QDialog
{
    Q_OBJECT
public:
    // The data role under which the profiles model holds a profile's id.
    static constexpr int IdRole = 10307;

    // Profiles and entries are read on the connection; only the client's
    // profiles are listed.
    OV_ExecExportProfilesDialog(OV_ExportProfileController *controller, const Orvelo_DB_Connection &connection,
                                const QUuid &clientId, QWidget *parent = nullptr);
    ~OV_ExecExportProfilesDialog() override;

    QUuid currentProfileId() const { return m_profileId; }

public Q_SLOTS:
    void currentProfileChanged(const QModelIndex &current, const QModelIndex &previous);

private Q_SLOTS:
    void on_btStartExport_clicked();
    void on_btClose_clicked();

private:
    void loadProfiles();
    // The profile's entry rows, in the database's order.
    QList<OrveloItem> entriesOf(const QUuid &profileId) const;
    // Runs, one after the other, the media checks of the entries that ask
    // for one.
    void runMediaChecks(const QList<OrveloItem> &entries);

    QStandardItemModel *m_profiles;
    QStandardItemModel *m_entries;
    QUuid m_profileId;
    Ui::OV_ExportProfiles *ui;
    QPointer<OV_ExportProfileController> m_controller;
    Orvelo_DB_Connection m_connection;
    QUuid m_clientId;
};
