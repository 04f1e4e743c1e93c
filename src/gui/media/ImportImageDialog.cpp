#include "gui/media/ImportImageDialog.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/Orvelo_MedienVerwendung_Db_Object.h"
#include "gui/delegates/OV_ButtonDelegate.h"
#include "gui/delegates/OV_LanguagesComboBoxDelegate.h"
#include "gui/editor/uikit/OV_ImageLabel.h"
#include "gui/media/OV_ImageDelegate.h"
#include "media/OV_ImportMediaController.h"
#include "models/OV_MediaObjectModel.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSpacerItem>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString importTitle = QStringLiteral("Orvelo Itemvault - Import Images");

QString fileNameOfUrl(const QUrl &url)
{
    return QFileInfo(url.isLocalFile() ? url.toLocalFile() : url.toString()).fileName();
}

} // namespace

Import_MedienModel::Import_MedienModel(QObject *parent) : OV_ItemModel<Orvelo_Medien>(parent)
{
    columns = {ImportImageDialog::FieldStatus, 374, Orvelo_Medien::FieldDokumentArt, Orvelo_Medien::FieldQuelle,
               Orvelo_Medien::FieldDokumentTyp, 380};
    headerTexts = {{374, QObject::tr("Bild")},
                   {Orvelo_Medien::FieldDokumentArt, QObject::tr("DOKUMENTART")},
                   {Orvelo_Medien::FieldQuelle, QObject::tr("QUELLE")},
                   {Orvelo_Medien::FieldDokumentTyp, QObject::tr("DOKUMENTTYP")},
                   {380, QObject::tr("MainImage")}};
    editable = true;
    readOnlyColumns = {StatusColumn, PictureColumn};
}

Import_MedienVerwendungModel::Import_MedienVerwendungModel(QObject *parent)
    : OV_ItemModel<Orvelo_Medienverwendung>(parent)
{
    columns = {Orvelo_Medienverwendung::LanguageId, Orvelo_Medienverwendung::Freitext,
               Orvelo_Medienverwendung::Verwendungszweck, Orvelo_Medienverwendung::Audiotranscript};
    headerTexts = {{Orvelo_Medienverwendung::LanguageId, QObject::tr("Sprach-ID")},
                   {Orvelo_Medienverwendung::Freitext, QObject::tr("Freitext")},
                   {Orvelo_Medienverwendung::Verwendungszweck, QObject::tr("Verwendungszweck")},
                   {Orvelo_Medienverwendung::Audiotranscript, QObject::tr("Audiotranscript")}};
    editable = true;
}

ImportImageDialog::ImportImageDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportImageDialog"));
    resize(919, 476);
    setWindowTitle(tr("Import Images"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    m_images = new QTableView(splitter);
    m_images->setObjectName(QStringLiteral("lvImages"));
    m_usages = new QTableView(splitter);
    m_usages->setObjectName(QStringLiteral("lvMediaTexts"));
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    layout->addWidget(splitter);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *import = new QPushButton(tr("Import"), this);
    import->setObjectName(QStringLiteral("btImport"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(import);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    m_images->setModel(&m_imageModel);
    auto *remove = new OV_ButtonDelegate(m_images);
    remove->buttonText = tr("delete");
    remove->iconPath = QStringLiteral(":/images/Icons/other/delete.png");
    connect(remove, &OV_ButtonDelegate::clicked, this, [this](int row, int) { deleteEntry(row); });
    m_images->setItemDelegateForColumn(Import_MedienModel::StatusColumn, remove);
    m_images->setItemDelegateForColumn(Import_MedienModel::PictureColumn, new OV_ImageDelegate(m_images));
    m_images->setIconSize(QSize(64, 64));
    connect(m_images->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ImportImageDialog::currentImageChanged);

    m_usages->setModel(&m_usageModel);
    m_usages->setContextMenuPolicy(Qt::CustomContextMenu);
    m_languageDelegate = new OV_LanguagesComboBoxDelegate(m_usages);
    m_usages->setItemDelegateForColumn(0, m_languageDelegate);
    setLanguages(OV_ClassSystemManager::instance()->codeListValues(QStringLiteral("MedienVerwendung"),
                                                                  QStringLiteral("LanguageId")));
    connect(&m_usageModel, &QAbstractItemModel::dataChanged, this,
            &ImportImageDialog::currentMediaVerwendungDataChanged);
    QMetaObject::connectSlotsByName(this);
}

ImportImageDialog::~ImportImageDialog() = default;

void ImportImageDialog::setImageCache(OV_ImageCache *cache)
{
    if (auto *pictures = qobject_cast<OV_ImageDelegate *>(m_images->itemDelegateForColumn(Import_MedienModel::PictureColumn)))
        pictures->setImageCache(cache);
}

void ImportImageDialog::setLanguages(const QStringList &entries)
{
    m_languages = entries;
    std::sort(m_languages.begin(), m_languages.end());
    m_languageCodes.clear();
    for (int i = 0; i < m_languages.size(); ++i)
        m_languageCodes.insert(m_languages.at(i).section(QLatin1Char('-'), 0, 0).trimmed(), i);
    m_languageDelegate->setItems(m_languages);
    m_languageDelegate->setItemValues(m_languageCodes);
}

OV_ImportMediaController *ImportImageDialog::controller() const
{
    return m_controller ? m_controller : OV_ImageLabel::mediaController();
}

OV_MediaObjectModel *ImportImageDialog::mediaModel() const
{
    QAbstractItemModel *model = m_targetModel.data();
    if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(model))
        model = proxy->sourceModel();
    return dynamic_cast<OV_MediaObjectModel *>(model);
}

QString ImportImageDialog::tokenOf(int row) const
{
    return row >= 0 && row < m_imageModel.rows.size() ? m_imageModel.rows.at(row).value(FieldRowToken).toString() : QString();
}

QString ImportImageDialog::baseName(const Orvelo_Medien &row)
{
    QString name = row.value(Orvelo_Medien::FieldQuelle).toString().section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    return name.remove(name.mid(dot));
}

void ImportImageDialog::storeExistingUsages(const Orvelo_Medien &row)
{
    const QString base = baseName(row);
    if (!base.isEmpty())
        m_usagesByBaseName.insert(base, row.list(QStringLiteral("MedienVerwendung")));
}

void ImportImageDialog::prefillUsages(Orvelo_Medien &row)
{
    const auto found = m_usagesByBaseName.constFind(baseName(row));
    if (found == m_usagesByBaseName.constEnd())
        return;
    row.setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("MedienVerwendung")), *found);
    const QString token = row.value(FieldRowToken).toString();
    if (m_usagesByImage.contains(token))
        return;
    QList<Orvelo_Medienverwendung> usages;
    for (const OrveloItem &existing : *found) {
        Orvelo_Medienverwendung usage;
        usage.setValue(Orvelo_Medienverwendung::MedienSeq, existing.value(QStringLiteral("MedienSeq")).toInt());
        usage.setValue(Orvelo_Medienverwendung::LanguageId, existing.value(QStringLiteral("LanguageId")).toInt());
        usage.setValue(Orvelo_Medienverwendung::Seq, existing.value(QStringLiteral("Seq")).toInt());
        usage.setValue(Orvelo_Medienverwendung::Freitext, existing.value(QStringLiteral("FREITEXT")).toString());
        usage.setValue(Orvelo_Medienverwendung::Verwendungszweck, existing.value(QStringLiteral("VERWENDUNGSZWECK")).toString());
        usage.setValue(Orvelo_Medienverwendung::Audiotranscript, existing.value(QStringLiteral("AUDIOTRANSCRIPT")).toString());
        usages.append(usage);
    }
    m_usagesByImage.insert(token, usages);
}

void ImportImageDialog::importItems(const QList<QUrl> &urls)
{
    QList<Orvelo_Medien> rows;
    for (const QUrl &url : urls) {
        Orvelo_Medien row;
        row.setValue(Orvelo_Medien::FieldDokumentArt, QStringLiteral("KMZ"));
        row.setValue(Orvelo_Medien::FieldQuelle, url);
        row.setValue(FieldRowToken, QUuid::createUuid().toString());
        row.setValue(FieldSkip, false);
        rows.append(row);
    }
    if (OV_ImportMediaController *media = controller()) {
        media->setDocumentTypes(rows);
        media->checkExistingFiles(rows);
    }
    if (OV_MediaObjectModel *target = mediaModel()) {
        QSet<QString> existing;
        for (const Orvelo_Medien &row : std::as_const(target->rows)) {
            existing.insert(row.value(Orvelo_Medien::FieldDokumentArt).toString()
                            + row.value(Orvelo_Medien::FieldQuelle).toString());
            storeExistingUsages(row);
        }
        for (Orvelo_Medien &row : rows) {
            const QString key = row.value(Orvelo_Medien::FieldDokumentArt).toString()
                + fileNameOfUrl(row.value(Orvelo_Medien::FieldQuelle).toUrl());
            if (existing.contains(key)) {
                row.setValue(FieldStatus, tr("not imported! item exists"));
                row.setValue(FieldSkip, true);
            }
            if (!row.value(FieldSkip).toBool())
                prefillUsages(row);
        }
    }
    for (Orvelo_Medien &row : rows) {
        if (!row.value(FieldSkip).toBool())
            row.setValue(FieldStatus, QString(12, QLatin1Char(' ')));
    }
    m_imageModel.resetRows(rows);
    m_images->resizeColumnsToContents();
}

void ImportImageDialog::deleteEntry(int row)
{
    m_usagesByImage.remove(tokenOf(row));
    m_imageModel.removeRows(row, 1);
}

void ImportImageDialog::currentImageChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (current.isValid() && previous.isValid() && current.row() == previous.row())
        return;
    m_storing = true;
    m_usageModel.resetRows(current.isValid() ? m_usagesByImage.value(tokenOf(current.row())) : QList<Orvelo_Medienverwendung>());
    m_storing = false;
}

void ImportImageDialog::currentMediaVerwendungDataChanged()
{
    if (m_storing)
        return;
    QList<Orvelo_Medienverwendung> usages;
    for (const Orvelo_Medienverwendung &row : std::as_const(m_usageModel.rows)) {
        Orvelo_Medienverwendung usage;
        for (int field : {int(Orvelo_Medienverwendung::LanguageId), int(Orvelo_Medienverwendung::Freitext),
                          int(Orvelo_Medienverwendung::Verwendungszweck), int(Orvelo_Medienverwendung::Audiotranscript)})
            usage.setValue(field, row.value(field));
        usages.append(usage);
    }
    const QModelIndexList selected = m_images->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    m_currentToken = tokenOf(selected.first().row());
    m_usagesByImage.insert(m_currentToken, usages);
}

void ImportImageDialog::addNewEntry()
{
    const QModelIndexList selected = m_images->selectionModel()->selectedIndexes();
    if (selected.size() != 1) {
        critical(importTitle, tr("No selected image. Please select one."));
        return;
    }
    m_currentToken = tokenOf(selected.first().row());
    const int row = m_usages->currentIndex().isValid() ? m_usages->currentIndex().row() : -1;
    m_usageModel.insertRows(row, 1);
    m_usageModel.setData(m_usageModel.index(row < 0 ? 0 : row, 0), 1, Qt::EditRole);
}

void ImportImageDialog::deleteSelectedEntries()
{
    QList<int> rows;
    for (const QModelIndex &index : m_usages->selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : std::as_const(rows))
        m_usageModel.removeRows(row, 1);
    currentMediaVerwendungDataChanged();
}

void ImportImageDialog::on_lvMediaTexts_customContextMenuRequested(const QPoint &pos)
{
    if (!m_contextMenu) {
        m_contextMenu = new QMenu(this);
        m_contextMenu->addAction(tr("add new entry"), this, &ImportImageDialog::addNewEntry);
        m_contextMenu->addAction(tr("delete selected entries"), this, &ImportImageDialog::deleteSelectedEntries);
    }
    m_contextMenu->popup(m_usages->viewport()->mapToGlobal(pos));
}

void ImportImageDialog::on_btCancel_clicked()
{
    reject();
}

QList<Orvelo_Medienverwendung> ImportImageDialog::usagesToWrite(const Orvelo_Medien &row, const QUuid &articleId,
                                                               int mediaSequence)
{
    QList<Orvelo_Medienverwendung> written;
    QString invalid;
    QString duplicates;
    QSet<int> taken;
    const QList<Orvelo_Medienverwendung> usages = m_usagesByImage.value(row.value(FieldRowToken).toString());
    for (int p = 0; p < usages.size(); ++p) {
        Orvelo_Medienverwendung usage = usages.at(p);
        const int language = usage.value(Orvelo_Medienverwendung::LanguageId).toInt();
        const QString line = QString::number(language) + QLatin1Char(';')
            + usage.value(Orvelo_Medienverwendung::Freitext).toString() + QLatin1Char(';')
            + usage.value(Orvelo_Medienverwendung::Verwendungszweck).toString() + QStringLiteral("\r\n");
        if (!m_languageCodes.contains(QString::number(language))) {
            invalid += line;
        } else if (taken.contains(language)) {
            duplicates += line;
        } else {
            usage.setValue(Orvelo_Medienverwendung::ArticleId, articleId);
            usage.setValue(Orvelo_Medienverwendung::Seq, p + 1);
            usage.setValue(Orvelo_Medienverwendung::MedienSeq, mediaSequence);
            written.append(usage);
            taken.insert(language);
        }
    }
    const QString source = row.value(Orvelo_Medien::FieldQuelle).toUrl().toString();
    if (!invalid.isEmpty())
        critical(importTitle, tr("There is one or multiple non valid languageIds that can't be imported: \r\n %1 \r\n %2")
                                  .arg(invalid, source));
    if (!duplicates.isEmpty())
        critical(importTitle, tr("There is duplicates that can't be imported: \r\n %1 \r\n %2").arg(duplicates, source));
    return written;
}

OV_Result<> ImportImageDialog::importPicture(OV_MediaObjectModel *target, int row, bool *wroteUsages)
{
    OV_ImportMediaController *media = controller();
    const Orvelo_Medien untouched = m_imageModel.rows.at(row);
    Orvelo_Medien working = untouched;
    working.detach();
    if (!media)
        return OV_ResultError(tr("General error while importing new media: %1").arg(tr("no media folder")));
    const QString copied = media->mediaTargetPath(fileNameOfUrl(untouched.value(Orvelo_Medien::FieldQuelle).toUrl()));
    const bool existedBefore = !copied.isEmpty() && QFileInfo::exists(copied);
    if (!media->copyMediaFile(working, true))
        return OV_ResultError(
            tr("General error while importing new media: %1").arg(media->errors().join(QStringLiteral("\r\n"))));
    for (int field : {int(FieldStatus), int(FieldSkip), int(FieldRowToken), 375, 376})
        working.setValue(field, QVariant());

    const QString source = untouched.value(Orvelo_Medien::FieldQuelle).toUrl().toString();
    QString reportedError;
    const QMetaObject::Connection reported = connect(target, &OV_ItemModelBase::error, this,
                                                     [&reportedError](const QString &text) { reportedError = text; });
    bool inserted = false;
    const OV_Result<> written = OV_TransactionScope::run(target->dbObject->connection(), [&]() -> OV_Result<> {
        inserted = target->insertRow(0, working, true);
        if (!inserted)
            return OV_ResultError(reportedError.isEmpty() ? tr("The media row of %1 could not be written").arg(source)
                                                          : reportedError);
        const Orvelo_Medien &stored = target->rows.first();
        const QList<Orvelo_Medienverwendung> usages = usagesToWrite(
            untouched, stored.value(Orvelo_Medien::FieldArticleId).toUuid(), stored.value(Orvelo_Medien::FieldSequence).toInt());
        if (usages.isEmpty())
            return {};
        Orvelo_MedienVerwendung_Db_Object table;
        table.setConnection(target->dbObject->connection());
        if (!table.insert(usages, -1))
            return OV_ResultError(
                tr("Couldn't import MedienVerwendungen of image %1. %2").arg(source, table.lastError()));
        *wroteUsages = true;
        return {};
    });
    disconnect(reported);
    if (written)
        return written;
    // Nothing of the picture stays: its row leaves the list, a file it
    // brought into the media folder is removed.
    *wroteUsages = false;
    if (inserted)
        target->resetRows(target->rows.mid(1));
    if (!existedBefore && !copied.isEmpty())
        QFile::remove(copied);
    return written;
}

void ImportImageDialog::on_btImport_clicked()
{
    OV_MediaObjectModel *target = mediaModel();
    if (!target || !target->dbObject) {
        accept();
        return;
    }
    bool anyUsages = false;
    QStringList failures;
    QList<int> done;
    for (int row = 0; row < m_imageModel.rows.size(); ++row) {
        if (m_imageModel.rows.at(row).value(FieldSkip).toBool())
            continue;
        bool usages = false;
        const OV_Result<> imported = importPicture(target, row, &usages);
        anyUsages = anyUsages || usages;
        if (imported) {
            done.append(row);
        } else {
            failures.append(imported.errorMessage());
            m_imageModel.item(row)->setValue(FieldStatus, imported.errorMessage());
        }
    }
    // The imported pictures leave the list: what stays can be imported again.
    for (auto it = done.crbegin(); it != done.crend(); ++it) {
        m_usagesByImage.remove(tokenOf(*it));
        m_imageModel.removeRows(*it, 1);
    }
    if (anyUsages)
        Q_EMIT refreshMedienVerwendung();
    if (failures.isEmpty()) {
        accept();
        return;
    }
    critical(tr("Error"), failures.join(QStringLiteral("\r\n")));
}

void ImportImageDialog::critical(const QString &title, const QString &text)
{
    QMessageBox::critical(this, title, text);
}
