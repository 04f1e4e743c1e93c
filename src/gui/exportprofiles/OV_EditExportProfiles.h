#pragma once

#include "profiles/OV_ExportProfileEntry.h"

#include <QModelIndex>
#include <QPoint>
#include <QUuid>
#include <QWidget>

namespace Ui {
class OV_EditExportProfiles;
}
class OV_ExportProfileEntryModel;
class OV_ExportProfileModel;
class QAbstractItemModel;
class QAction;
class QMenu;
class QTableView;

// The current client's export profiles (left) and the entries of the
// current profile (right). Every change is written at once: a new profile
// or entry when its name is given, a deletion when it is confirmed, an
// entry when its editor saves it. A failed delete keeps its row.
class OV_EditExportProfiles : public QWidget
{
    Q_OBJECT
public:
    explicit OV_EditExportProfiles(QWidget *parent = nullptr);
    ~OV_EditExportProfiles() override;

    // The assortments the entry editors offer (null: they read their own).
    void setAssortmentModel(QAbstractItemModel *model) { m_assortments = model; }
    OV_ExportProfileModel *profilesModel() const { return m_profiles; }
    OV_ExportProfileEntryModel *entriesModel() const { return m_entries; }
    QUuid currentProfileId() const { return m_currentProfileId; }

public Q_SLOTS:
    void saveEntry(OV_ExportProfileEntry &entry);
    void currentProfileChanged(QModelIndex current, QModelIndex previous);
    void dbError(QString error, QString errorDetail, int errorId);
    void on_btAddProfile_clicked();
    void on_btDeleteCurrentProfile_clicked();
    void on_btAddProfileEntry_clicked();
    void on_btDeleteCurrentProfileEntry_clicked();
    void on_btEditProfileEntry_clicked();
    void on_tvExportProfileEntries_doubleClicked(QModelIndex index);
    void on_tvExportProfiles_customContextMenuRequested(QPoint pos);
    void on_tvExportProfileEntries_customContextMenuRequested(QPoint pos);

private:
    // The rights allow the write now; a refusal is shown.
    bool mayWrite();
    void loadProfiles();
    // The name for a new profile or entry; empty when cancelled.
    QString askName();
    // Asks, then deletes the current row of the view's model.
    void deleteCurrent(QTableView *view, const QString &title, const QString &text);

    OV_ExportProfileModel *m_profiles;
    OV_ExportProfileEntryModel *m_entries;
    QUuid m_currentProfileId;
    Ui::OV_EditExportProfiles *ui;
    QMenu *m_profileMenu;
    QMenu *m_entryMenu;
    QAction *m_addProfile;
    QAction *m_deleteProfile;
    QAction *m_addEntry;
    QAction *m_deleteEntry;
    QAction *m_editEntry;
    QAbstractItemModel *m_assortments = nullptr;
};
