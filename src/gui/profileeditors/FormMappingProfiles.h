#pragma once

#include "core/items/OV_ImportProfileEntry.h"
#include "datadefadmin/OV_ImportProfileModels.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "gui/profileeditors/ProfileEditorContext.h"

#include <QFont>
#include <QList>
#include <QModelIndex>
#include <QUuid>
#include <QWidget>

class QSortFilterProxyModel;
class FormMappingProfileEntry;

namespace Ui {
class FormMappingProfiles;
}

// The profile list model of the form: a removed row deletes the profile
// with its entries in one transaction.
class OV_ImportProfileListModel : public OV_ImportProfileModel
{
public:
    explicit OV_ImportProfileListModel(const Orvelo_DB_Connection &connection) : m_connection(connection) {}
    bool deleteRow(int row) override;

private:
    Orvelo_DB_Connection m_connection;
};

// The import profiles: the list, the fields of the current profile and its
// entries as a stack of entry forms. Every change is written at once;
// showing a profile writes nothing.
class FormMappingProfiles : public QWidget
{
    Q_OBJECT
public:
    explicit FormMappingProfiles(const ProfileEditorContext &context, QWidget *parent = nullptr);
    ~FormMappingProfiles() override;

    void setEntryMapping(const QUuid &entryId, const QUuid &mappingId);
    QUuid currentProfileId() const { return m_currentProfileId; }
    QList<FormMappingProfileEntry *> entryWidgets() const { return m_entryWidgets; }
    OV_ImportProfileListModel *profileModel() { return &m_profiles; }
    // Opens the CSV import for the profile; does nothing until the import
    // dialog is wired (the button is disabled then).
    void startImport(const QUuid &profileId);

Q_SIGNALS:
    void createMapping(QUuid profileEntryId, QString sFilePathName);
    void editMapping(QUuid profileEntryId);
    void duplicateMapping(QUuid profileEntryId);
    void deleteMapping(OV_ImportProfileEntry mapping);

public Q_SLOTS:
    void error(QString sError, int ErrorID);
    void duplicateEntry(FormMappingProfileEntry *entry);
    void deleteEntry(FormMappingProfileEntry *entry);
    void currentProfileChanged(const QModelIndex &current, const QModelIndex &previous);
    void importProfileEntryChanged(OV_ImportProfileEntry &entry, bool sequenceChanged);
    void on_btNewProfile_clicked();
    void on_btNewProfileentry_clicked();
    void on_btClearAll_clicked();
    void on_edName_editingFinished();
    void on_btCreateEntriesFormFiles_clicked();
    void on_btStartImport_clicked();
    void on_btExportProfile_clicked();
    void on_btImportProfile_clicked();
    void on_cbProfileActive_clicked();
    void on_btActivateAll_clicked();
    void on_btDeactibvateAll_clicked();
    void on_tvImportProfiles_customContextMenuRequested(const QPoint &pos);
    void on_btSelectImportPath_clicked();
    void on_edLogfilePath_editingFinished();
    void on_pushButton_clicked();
    void on_btDeleteProfile_clicked();
    void on_cbConsistencyCheck_clicked();
    void on_cbPSberechnung_clicked();
    void on_deleteOldPrices_cb_clicked();
    void on_edImportPath_textEdited(const QString &text);
    void on_selectSqlPath_btn_clicked();
    void on_edSqlFilePath_editingFinished();
    void on_rbBeforeImport_clicked();
    void on_rbAfterImport_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The rights allow the write now; a refusal is shown.
    bool mayWrite();
    // The client's article pool, the assortment of new entries; null (and
    // said so) when the client has none.
    QUuid poolForNewEntries();
    bool isProfileNameFree(const QString &name) const;
    void newProfile(const QString &label, const QString &takenTitle, const QString &takenText,
                    bool yesButton);
    void deleteCurrentProfile();
    // Writes the field of the current profile when it changed.
    void storeField(int fieldId, const QVariant &value);
    QVariant currentField(int fieldId) const;
    void showProfileEntries(const QUuid &id);
    void clearEntryWidgets();
    void reloadEntries();
    void addEntryWidget(const OV_ImportProfileEntry &entry);
    bool insertEntry(const OV_ImportProfileEntry &entry);
    void takeOutWidget(FormMappingProfileEntry *widget);
    void enableSqlChoice();

    Ui::FormMappingProfiles *ui;
    ProfileEditorContext m_context;
    OV_ImportProfile_DB_Object m_profileTable;
    OV_ImportProfileListModel m_profiles;
    QSortFilterProxyModel *m_proxy = nullptr;
    QUuid m_currentProfileId;
    QString m_acceptedName;
    QList<FormMappingProfileEntry *> m_entryWidgets;
    QList<FormMappingProfileEntry *> m_spareWidgets;
    QFont m_iconFont;
    int m_leftPaneMinimum = 0;
};
