#pragma once

#include <QUuid>
#include <QWidget>

class DocArt_Delegate;
class DocType_Delegate;
class GroupSystemEntryDocument_Model;
class GroupSystemEntryDocument_ProxyModel;
class OnlyNumbersColumn_Delegate;
class QLabel;
class QModelIndex;
class QTableView;

// The "Medien" tab of the group-system editor: the documents of the loaded
// entry in tvMedien with a preview of the current one; documents added from
// files (copied into the media folder), described and removed.
class GroupSystemDocumentsTab : public QWidget
{
    Q_OBJECT
public:
    explicit GroupSystemDocumentsTab(QWidget *parent = nullptr);
    ~GroupSystemDocumentsTab() override;

    // Shows the documents of the entry; a null id shows none.
    void setEntry(const QUuid &entryId);
    QUuid entryId() const { return m_entryId; }
    GroupSystemEntryDocument_Model *model() const { return m_model; }
    // The media folder the files go to (the "MediaPath" setting).
    static QString mediaFolder();
    // The file filter of the file dialog.
    QString fileFilter() const;
    // Adds the files through the "Add images" dialog.
    void addDocumentFiles(const QStringList &files);
    // Removes the given rows of the view after asking.
    void removeViewRows(QList<int> viewRows);

public Q_SLOTS:
    void currentChangedMediaTV(const QModelIndex &current);
    void on_addImage_btn_clicked();
    void on_deleteImage_tbn_clicked();
    void on_tvMedien_doubleClicked(const QModelIndex &index);
    void tvMedienCustomEvent(const QPoint &point);
    void mediaModelError(const QString &error, const QString &details, int number);

private:
    void addEmptyDocument();
    QString previewFile(const QString &source) const;

    QUuid m_entryId;
    GroupSystemEntryDocument_Model *m_model = nullptr;
    GroupSystemEntryDocument_ProxyModel *m_proxy = nullptr;
    DocArt_Delegate *m_kinds = nullptr;
    DocType_Delegate *m_types = nullptr;
    OnlyNumbersColumn_Delegate *m_numbers = nullptr;
    QTableView *m_view = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_resolution = nullptr;
    QLabel *m_descriptionCount = nullptr;
};
