#pragma once

#include "core/items/OV_Result.h"
#include "core/items/OV_ValidationError.h"
#include "db/Orvelo_DB_Connection.h"
#include "validation/OV_ValidationProfileEntry.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>

class OV_ArticleCache;
class OV_ArticleListTreeModel;
class OV_ArticleListTreeProxyModel;
class OV_ValidationDefEntryModel;
class OV_ValidationGroupModel;
class OV_ValidationProfileEntryModel;
class OV_ValidationStore;
class QAbstractItemModel;
class QAction;
class QSortFilterProxyModel;

namespace Ui {
class FormEditValidationProfileGroupEntries;
}

// Profiles, groups and checks of the scripted validation: which groups a
// profile runs, the checks of each group (opened in the check editor), the
// export and import of profile files and the validation of one assortment.
// Every change is written to the database at once.
class FormEditValidationProfileGroupEntries : public QWidget
{
    Q_OBJECT
public:
    using ProfileImporter = std::function<bool(const QString &path)>;

    explicit FormEditValidationProfileGroupEntries(QWidget *parent = nullptr);
    ~FormEditValidationProfileGroupEntries() override;

    // The database and the shared lists the check editor and the assortment
    // choice work on; loads the lists.
    void setSources(const Orvelo_DB_Connection &connection, QAbstractItemModel *assortments,
                    OV_ArticleListTreeModel *articleList, OV_ArticleListTreeProxyModel *articleProxy,
                    OV_ArticleCache *cache);
    // Brings a profile file into the database (shows its own messages).
    void setProfileImporter(const ProfileImporter &importer) { m_importer = importer; }

    void loadProfiles();
    void loadGroups();
    void loadEntries();
    void deleteGroupEntry(const QModelIndex &sourceIndex);
    void deleteEntry(const QModelIndex &sourceIndex);

    // The current profile with its linked groups and their checks as a
    // profile file; false with *error when nothing was written.
    OV_Result<> exportCurrentProfile(const QString &path);
    // Loads a profile file through the importer and reloads the lists.
    bool importProfile(const QString &path);
    // Validates the assortment with the current profile in the background,
    // writes the report and returns the findings; a fatal error of the run
    // is shown in a message box.
    QList<OV_ValidationError> validateAssortment(const QUuid &assortmentId);

    QUuid currentProfileId() const;
    QUuid currentGroupId() const { return m_currentGroupId; }
    OV_ValidationProfileEntryModel *profileModel() const { return m_profileModel; }
    OV_ValidationGroupModel *groupModel() const { return m_groupModel; }
    OV_ValidationDefEntryModel *entryModel() const { return m_entryModel; }

public Q_SLOTS:
    void on_btNewProfile_clicked();
    void on_btCreateValidationGroup_clicked();
    void on_btAddEntry_clicked();
    void on_btDeleteValidationGroup_clicked();
    void on_btDeleteEntry_clicked();
    void on_btExportProfile_clicked();
    void on_btImportProfile_clicked();
    void on_btValidateAssortment_clicked();
    void on_tvValidationDefEntries_doubleClicked(const QModelIndex &index);
    void currentProfileChanged(const QModelIndex &current, const QModelIndex &previous);
    void currentGroupChanged(const QModelIndex &current, const QModelIndex &previous);
    void showGroupContextMenu(const QPoint &pos);
    void showEntryContextMenu(const QPoint &pos);
    void noValidMail(const QString &message);
    void dbError(const QString &error, const QString &errorDetails, int errorId);
    void error(const QString &msg, const QString &errorDetails, int errorID);
    void dbConnected(bool connected);

Q_SIGNALS:
    // The findings of "Validate assortment", before they are shown.
    void assortmentValidated(const QList<OV_ValidationError> &findings);
    // A new group was stored.
    void validationGroupCreated();

private:
    QString askName(const QString &title, const QString &label);
    void makeGroupCurrent(int sourceRow);
    void makeEntryCurrent(int sourceRow);

    std::unique_ptr<Ui::FormEditValidationProfileGroupEntries> ui;
    std::unique_ptr<OV_ValidationStore> m_store;
    Orvelo_DB_Connection m_connection;
    OV_ValidationProfileEntryModel *m_profileModel;
    OV_ValidationGroupModel *m_groupModel;
    OV_ValidationDefEntryModel *m_entryModel;
    QSortFilterProxyModel *m_profileProxy;
    QSortFilterProxyModel *m_groupProxy;
    QSortFilterProxyModel *m_entryProxy;
    QAction *m_deleteAction;
    QAction *m_addAction;
    QUuid m_currentGroupId;
    QUuid m_lastEntryId;
    QString m_currentProfileName;
    ProfileImporter m_importer;
    QAbstractItemModel *m_assortments = nullptr;
    OV_ArticleListTreeModel *m_articleList = nullptr;
    OV_ArticleListTreeProxyModel *m_articleProxy = nullptr;
    OV_ArticleCache *m_cache = nullptr;
};
