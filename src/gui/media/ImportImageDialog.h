#pragma once

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Medien.h"
#include "core/items/Orvelo_Medienverwendung.h"
#include "models/OV_ItemModel.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class OV_ImageCache;
class OV_ImportMediaController;
class OV_LanguagesComboBoxDelegate;
class OV_MediaObjectModel;
class QMenu;
class QPushButton;
class QTableView;

// The pictures of an image import: no table object, edits stay in memory.
class Import_MedienModel : public OV_ItemModel<Orvelo_Medien>
{
public:
    enum Column { StatusColumn = 0, PictureColumn = 1 };
    explicit Import_MedienModel(QObject *parent = nullptr);
};

// The usages of the picture shown; no table object.
class Import_MedienVerwendungModel : public OV_ItemModel<Orvelo_Medienverwendung>
{
public:
    explicit Import_MedienVerwendungModel(QObject *parent = nullptr);
};

// Adds pictures to the open article: lists the files with their media
// attributes and status against the media folder, takes a list of usages
// per picture, and on "Import" copies each picture into the media folder
// and writes its media row and usages together, or none of them. Nothing
// is written before "Import".
class ImportImageDialog : public QDialog
{
    Q_OBJECT
public:
    // Fields of a picture row no table stores: status text, skip flag and
    // the row's own token (the key of its usages).
    enum Field { FieldStatus = 378, FieldSkip = 379, FieldRowToken = 377 };

    explicit ImportImageDialog(QWidget *parent = nullptr);
    ~ImportImageDialog() override;

    // The media folder service (default: the one of the editor's picture
    // labels) and the thumbnail cache of the picture column.
    void setMediaController(OV_ImportMediaController *controller) { m_controller = controller; }
    void setImageCache(OV_ImageCache *cache);
    // Code-list entries "<id>-<text>" offered as languages of the usages.
    void setLanguages(const QStringList &entries);

    // The article's media model, or a sort/filter proxy over one.
    void setTargetModel(QAbstractItemModel *model) { m_targetModel = model; }
    void importItems(const QList<QUrl> &urls);

    Import_MedienModel *imageModel() { return &m_imageModel; }
    Import_MedienVerwendungModel *usageModel() { return &m_usageModel; }
    QTableView *imageView() const { return m_images; }
    QTableView *usageView() const { return m_usages; }

Q_SIGNALS:
    void refreshMedienVerwendung();

public Q_SLOTS:
    void deleteEntry(int row);
    void addNewEntry();
    void deleteSelectedEntries();
    void currentImageChanged(const QModelIndex &current, const QModelIndex &previous);
    void currentMediaVerwendungDataChanged();
    void on_btImport_clicked();
    void on_btCancel_clicked();
    void on_lvMediaTexts_customContextMenuRequested(const QPoint &pos);

private:
    OV_ImportMediaController *controller() const;
    OV_MediaObjectModel *mediaModel() const;
    QString tokenOf(int row) const;
    static QString baseName(const Orvelo_Medien &row);
    void storeExistingUsages(const Orvelo_Medien &row);
    void prefillUsages(Orvelo_Medien &row);
    // The picture's usages to write, numbered; messages name the invalid
    // and the duplicate languages.
    QList<Orvelo_Medienverwendung> usagesToWrite(const Orvelo_Medien &row, const QUuid &articleId, int mediaSequence);
    // Copy, media row and usages of one picture, the row and usages in one
    // transaction.
    OV_Result<> importPicture(OV_MediaObjectModel *target, int row, bool *wroteUsages);
    void critical(const QString &title, const QString &text);

    QPointer<QAbstractItemModel> m_targetModel;
    Import_MedienModel m_imageModel;
    Import_MedienVerwendungModel m_usageModel;
    QTableView *m_images = nullptr;
    QTableView *m_usages = nullptr;
    QMenu *m_contextMenu = nullptr;
    OV_LanguagesComboBoxDelegate *m_languageDelegate = nullptr;
    OV_ImportMediaController *m_controller = nullptr;
    // Usages by the picture row's token.
    QHash<QString, QList<Orvelo_Medienverwendung>> m_usagesByImage;
    QHash<QString, int> m_languageCodes;
    QStringList m_languages;
    QString m_currentToken;
    QHash<QString, QList<OrveloItem>> m_usagesByBaseName;
    bool m_storing = false;
};
