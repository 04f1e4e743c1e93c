#pragma once

#include "core/items/OrveloItem.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUuid>

class DocArt_Delegate;
class DocType_Delegate;
class GroupSystemEntryDocument_Model;
class GroupSystemEntryDocument_ProxyModel;
class OnlyNumbersColumn_Delegate;
class QLabel;
class QTableView;

// "Add images": the picked files of one entry as new document rows to edit
// before they are taken over. Writes nothing and copies no file.
class addImagesGroupSystemDialog : public QDialog
{
    Q_OBJECT
public:
    addImagesGroupSystemDialog(const QUuid &entryId, const QStringList &files, int lastSequence, QWidget *parent = nullptr);
    ~addImagesGroupSystemDialog() override;
    // The rows taken over with "Add"; empty otherwise.
    QList<OrveloItem> documents() const { return m_documents; }
    GroupSystemEntryDocument_Model *model() const { return m_model; }
    DocArt_Delegate *kindDelegate() const { return m_kinds; }
    DocType_Delegate *typeDelegate() const { return m_types; }
    // Why files were left out: the code list DOKUMENTTYP is empty, or lacks
    // their types; empty when every file is listed.
    static QString skippedText(const QStringList &files, const QHash<QString, int> &typeCodes);

private Q_SLOTS:
    void on_add_btn_clicked();
    void on_cancel_btn_clicked();

private:
    QUuid m_entryId;
    GroupSystemEntryDocument_Model *m_model = nullptr;
    GroupSystemEntryDocument_ProxyModel *m_proxy = nullptr;
    DocArt_Delegate *m_kinds = nullptr;
    DocType_Delegate *m_types = nullptr;
    OnlyNumbersColumn_Delegate *m_numbers = nullptr;
    QTableView *m_view = nullptr;
    // Why picked files are not listed (empty and hidden when all are).
    QLabel *m_skipped = nullptr;
    QList<OrveloItem> m_documents;
};

// The two code-list delegates filled from the code lists of table "Medien"
// (fields "DOKUMENTART" and "DOKUMENTTYP").
void fillDocumentCodeChoices(DocArt_Delegate *kinds, DocType_Delegate *types);
