#pragma once

#include "core/items/OV_ImportProfileEntry.h"
#include "gui/profileeditors/ProfileEditorContext.h"

#include <QFont>
#include <QUuid>
#include <QWidget>

class QButtonGroup;
class OV_ImportUIFlagsModel;
class OV_Assortment_KzIdName_delegate;

namespace Ui {
class FormMappingProfileEntry;
}

// Edits one entry (step) of an import profile: source folder and file
// pattern, codec, mapping, assortment, action, options and flags. Writes
// nothing itself: every change goes into the held entry and is announced
// through entryChanged, which the profiles form stores.
class FormMappingProfileEntry : public QWidget
{
    Q_OBJECT
public:
    FormMappingProfileEntry(const ProfileEditorContext &context, QFont iconFont, QWidget *parent = nullptr);
    ~FormMappingProfileEntry() override;

    void setEntry(const OV_ImportProfileEntry &entry);
    OV_ImportProfileEntry &currentEntry() { return m_entry; }
    void selectMapping(const QUuid &mappingId);
    void setActive(bool active);
    // The codec names offered first, each with its common name.
    static const QList<std::pair<QString, QString>> &commonCodecs();

Q_SIGNALS:
    void entryChanged(OV_ImportProfileEntry &currentEntry, bool sequenceChanged);
    void createMapping(QUuid profileEntryId, QString sFilePathName);
    void editMapping(QUuid mappingId);
    void duplicateMapping(QUuid mappingId);
    void deleteEntry(FormMappingProfileEntry *currentEntry);
    void duplicateEntry(FormMappingProfileEntry *currentEntry);
    void deleteMapping(OV_ImportProfileEntry mapping);

public Q_SLOTS:
    void updateCurrentEntry();
    void actionChanged(int id, bool checked);
    void codecChanged(int index);
    void on_btSelectSourceDir_clicked();
    void on_btSelectWildcardFile_clicked();
    void on_edSourceDirectory_editingFinished();
    void on_edWildCard_editingFinished();
    void on_cbMapping_currentIndexChanged(int index);
    void on_btCreateMapping_clicked();
    void on_btEditMapping_clicked();
    void on_edDeleteEntry_clicked();
    void on_btDuplicateEntry_clicked();
    void on_btDuplicate_clicked();
    void on_cbAssortments_currentIndexChanged(int index);
    void on_cbStoreDataWithAssortment_clicked();
    void on_cbImportOptions_currentIndexChanged(int index);
    void on_spSequence_editingFinished();
    void on_btActive_clicked();
    void on_cbCheckCodelistEntries_clicked();
    void on_btDelete_clicked();
    void on_cbAssortmentHeader_clicked();
    void on_RecoverArticles_cb_clicked();
    void on_cbAddZeros_clicked();
    void saveDescription();
    void on_cbArticleXGroupOption_currentIndexChanged(int index);

private:
    void applyMappingChoice(int row);
    void showArticleGroupOption(int row);
    void enableByActive(bool active);
    void enableActionSettings(bool on);
    void refreshRecoverOption();
    void loadFlags();
    void showCodec(const QString &codec);
    void fillCodecs();
    // The codec name of the current row; empty for none.
    QString shownCodec() const;
    // The entry's assortment; the pool's for an entry without one.
    void showAssortment();
    QUuid poolAssortmentId();
    int assortmentRow(const QUuid &id) const;
    // Sets the entry's flag when it differs from the box; writes back then.
    void storeFlag(int fieldId, bool on);

    Ui::FormMappingProfileEntry *ui;
    ProfileEditorContext m_context;
    OV_ImportProfileEntry m_entry;
    QButtonGroup *m_actions = nullptr;
    OV_ImportUIFlagsModel *m_flags = nullptr;
    OV_Assortment_KzIdName_delegate *m_delegate = nullptr;
    QFont m_iconFont;
    // A stored codec the system lacks, shown as an extra row of cbCodec.
    bool m_extraCodecRow = false;
};
