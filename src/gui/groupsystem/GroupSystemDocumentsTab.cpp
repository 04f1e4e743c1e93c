/*
 * Shows the documents of one group-system entry in a table with a picture preview, and adds, edits
 * and removes them. setEntry loads the rows into the model; the view sees them through a proxy, so
 * view indexes are mapped to the source before a row is read. Added files and removals go through
 * OV_GroupSystemDocuments first and the model follows, while a description is edited through the
 * model itself. A null entry id stands for no entry: the table is emptied and adding files does
 * nothing.
 */
#include "gui/groupsystem/GroupSystemDocumentsTab.h"

#include "core/OV_PathHelper.h"
#include "core/OV_PictureReader.h"
#include "core/OV_TextLength.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"
#include "core/shell/OV_PathSettings.h"
#include "db/OV_TableObjectFactory.h"
#include "groupsystem/GroupSystemEntryDocument_Model.h"
#include "groupsystem/OV_GroupSystemDocuments.h"
#include "groupsystem/OV_GroupSystemRows.h"
#include "gui/groupsystem/GroupSystemDocumentDelegates.h"
#include "gui/groupsystem/addImagesGroupSystemDialog.h"
#include "gui/widgets/OV_NewEntryRow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDescriptionColumn = 4;
// Counted in characters as OV_TextLength sees them. The counter and the truncation message spell
// out 255 in their texts, so a new limit has to be changed there too.
constexpr int kDescriptionMax = 255;

// Gives null when the object found under that name is not of this type.
Orvelo_DB_Object<OrveloItem> *documentTable()
{
    return dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(
        OV_DataObjectManager::instance()->getDbObject(QStringLiteral("GroupSystemEntryDocument")));
}

QString documentText(const OrveloItem &row, const char *field)
{
    return row.value(GroupSystemEntryDocument_Model::field(QLatin1String(field))).toString();
}

} // namespace

// The models and delegates are children of the tab, because a view does not take ownership of the
// ones it is given.
GroupSystemDocumentsTab::GroupSystemDocumentsTab(QWidget *parent)
    : QWidget(parent)
    , m_model(new GroupSystemEntryDocument_Model(this))
    , m_proxy(new GroupSystemEntryDocument_ProxyModel(this))
    , m_kinds(new DocArt_Delegate(this))
    , m_types(new DocType_Delegate(this))
    , m_numbers(new OnlyNumbersColumn_Delegate(this))
{
    setObjectName(QStringLiteral("medien"));
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("tvMedien"));
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("imageView"));
    m_image->setMinimumSize(160, 160);
    m_image->setAlignment(Qt::AlignCenter);
    m_resolution = new QLabel(this);
    m_resolution->setObjectName(QStringLiteral("resolutionLb"));
    m_descriptionCount = new QLabel(this);
    m_descriptionCount->setObjectName(QStringLiteral("labelDescrMax"));
    auto *add = new QPushButton(QIcon(QStringLiteral(":/images/Icons/other_rightspacer/plus.png")), tr("Add image"), this);
    add->setObjectName(QStringLiteral("addImage_btn"));
    auto *remove = new QPushButton(QIcon(QStringLiteral(":/images/Icons/other_rightspacer/cancel.png")), tr("Remove image"), this);
    remove->setObjectName(QStringLiteral("deleteImage_tbn"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(m_descriptionCount);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_image, 1);
    layout->addWidget(m_resolution);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    OV_NewEntryRow::attachWithButton(m_view, add, tr("+ New image"));

    m_model->dbObject = documentTable();
    fillDocumentCodeChoices(m_kinds, m_types);
    m_proxy->setSourceModel(m_model);
    m_view->setModel(m_proxy);
    // The column numbers are those of the proxy, the model the view sees: 0 is edited as a number,
    // 1 and 3 as code choices.
    m_view->setItemDelegateForColumn(0, m_numbers);
    m_view->setItemDelegateForColumn(1, m_kinds);
    m_view->setItemDelegateForColumn(3, m_types);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Without this policy the view would not emit customContextMenuRequested, and the tab's menu
    // would never open.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->horizontalHeader()->setStretchLastSection(true);
    connect(m_view, &QWidget::customContextMenuRequested, this, &GroupSystemDocumentsTab::tvMedienCustomEvent);
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &GroupSystemDocumentsTab::currentChangedMediaTV);
    connect(m_model, &OV_ItemModelBase::error, this, &GroupSystemDocumentsTab::mediaModelError);
    // Connects the slots named on_..., for both buttons and the table's double click, by object
    // name. The names set above, deleteImage_tbn included, must therefore match the slots letter
    // for letter.
    QMetaObject::connectSlotsByName(this);
}

GroupSystemDocumentsTab::~GroupSystemDocumentsTab() = default;

// Reads the setting on each call, so a changed media path counts from the next use.
QString GroupSystemDocumentsTab::mediaFolder()
{
    return OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString();
}

// Replaces the shown documents with those of the given entry. After a failed read the error is
// shown and the table is left empty, so rows of the previous entry never stay under the new id.
void GroupSystemDocumentsTab::setEntry(const QUuid &entryId)
{
    m_entryId = entryId;
    QList<OrveloItem> rows;
    if (!entryId.isNull()) {
        const OV_Result<QList<OrveloItem>> read = OV_GroupSystemRows::selectByEntryIds(
            QStringLiteral("GroupSystemEntryDocument"), OV_TableObjectFactory::connection(), {entryId});
        if (!read)
            mediaModelError(read.errorMessage(), QString(), 0);
        rows = read.value_or(QList<OrveloItem>());
        const int sequence = GroupSystemEntryDocument_Model::field(QStringLiteral("Sequence"));
        // Compares as numbers, so 10 follows 9. The sort is stable: documents sharing a sequence
        // keep the order in which they were read.
        std::stable_sort(rows.begin(), rows.end(), [sequence](const OrveloItem &a, const OrveloItem &b) {
            return a.value(sequence).toInt() < b.value(sequence).toInt();
        });
    }
    m_model->setItems(rows);
    // An invalid index clears the picture and the resolution and resets the counter, which could
    // otherwise still describe a document of the previous entry.
    currentChangedMediaTV(QModelIndex());
}

// Tries the source first as a path as it stands, then as a file of the media folder. The result is
// empty when neither is an existing file, which the caller shows as no picture.
QString GroupSystemDocumentsTab::previewFile(const QString &source) const
{
    if (source.isEmpty())
        return QString();
    if (QFileInfo(source).isFile())
        return source;
    const QString local = OV_PathHelper::mediaFile(mediaFolder(), source).value_or(QString());
    return QFileInfo(local).isFile() ? local : QString();
}

// Expects an index of the view and maps it itself. Besides answering a change of the current row,
// it is called directly to refresh the preview and the description counter.
void GroupSystemDocumentsTab::currentChangedMediaTV(const QModelIndex &current)
{
    const QModelIndex index = m_proxy->mapToSource(current);
    // Without a valid index a default-built item stands in, so the counter at the end needs no
    // case of its own.
    const OrveloItem row = index.isValid() ? m_model->rows.at(index.row()) : OrveloItem();
    const QString path = index.isValid() ? previewFile(documentText(row, "Source")) : QString();
    if (path.isEmpty()) {
        m_image->setPixmap(QPixmap());
        m_resolution->setText(tr("Resolution : %1").arg(QString()));
    } else {
        const OV_PictureReader::Header header = OV_PictureReader::header(path);
        // A file whose header cannot be read shows 0 x 0 and no picture, unlike an absent file,
        // which shows no numbers at all.
        const QSize size = header.isValid() ? header.size : QSize(0, 0);
        m_resolution->setText(tr("Resolution : %1").arg(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        // The resolution shown comes from the header, while the picture is requested at the
        // label's size less 4 pixels each way: a label of 160 x 160 asks for 156 x 156.
        const QImage image = header.isValid()
                                 ? OV_PictureReader::read(path, m_image->size() - QSize(4, 4)).value_or(QImage())
                                 : QImage();
        m_image->setPixmap(QPixmap::fromImage(image));
    }
    m_descriptionCount->setText(tr("%1 of 255").arg(OV_TextLength::characterCount(documentText(row, "Description"))));
}

// Builds the filter from the document type codes, or uses a fixed list while there are none. The
// codes PNG and JPG give *.jpg and *.png in the brackets. They are sorted because a hash returns
// its keys in no fixed order.
QString GroupSystemDocumentsTab::fileFilter() const
{
    if (m_types->codes().isEmpty())
        return tr("Images") + QStringLiteral(" (*.jpg *.jpeg *.png *.svg *.eps *.avi *.gif *.mpg *.mpeg *.pdf *.tif *.mov *.mp4)");
    QStringList codes = m_types->codes().keys();
    codes.sort();
    QString filter = tr("Images") + QStringLiteral(" (");
    for (const QString &code : codes)
        filter += QStringLiteral("*.") + code.toLower() + QLatin1Char(' ');
    return filter + QLatin1Char(')');
}

void GroupSystemDocumentsTab::on_addImage_btn_clicked()
{
    if (m_entryId.isNull())
        return;
    QString start = OV_PathSettings::instance()->value(OV_PathSettings::LocalImportPath).toString();
    if (start.isEmpty())
        start = QDir::currentPath();
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Import images"), start, fileFilter());
    if (!files.isEmpty())
        addDocumentFiles(files);
}

// Passes the files through a dialog, stores the documents it returns, and appends to the table
// only those reported as added. Some files can therefore succeed while others are listed in a
// single warning.
void GroupSystemDocumentsTab::addDocumentFiles(const QStringList &files)
{
    if (m_entryId.isNull())
        return;
    addImagesGroupSystemDialog dialog(m_entryId, files, m_model->largestSequence(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const OV_GroupSystemDocuments::AddResult result
        = OV_GroupSystemDocuments::addDocuments(OV_TableObjectFactory::connection(), mediaFolder(), dialog.documents());
    // Comes before the warning, so the added documents are already in the table when the problems
    // are read.
    m_model->appendStored(result.added);
    QStringList problems = result.problems;
    // The general error goes first, ahead of the individual problems.
    if (!result.error.isEmpty())
        problems.prepend(tr("No document was added: %1").arg(result.error));
    if (!problems.isEmpty())
        QMessageBox::warning(this, tr("Add images"), problems.join(QLatin1Char('\n')));
}

// Appends a document without a file to the current entry. The id of the entry is not tested here;
// the context menu does that before calling.
void GroupSystemDocumentsTab::addEmptyDocument()
{
    OrveloItem row(QStringLiteral("GroupSystemEntryDocument"));
    row.setValue(QStringLiteral("Id"), QUuid::createUuid());
    row.setValue(QStringLiteral("GroupSystemEntryId"), m_entryId);
    // An empty string that is not null, as a plain QString() would be; the same holds for Source.
    row.setValue(QStringLiteral("DocumentGroup"), QStringLiteral(""));
    row.setValue(QStringLiteral("Source"), QStringLiteral(""));
    // One past the largest in the table: after 3 and 7 the new document gets 8.
    row.setValue(QStringLiteral("Sequence"), m_model->largestSequence() + 1);
    m_model->insertRow(m_model->rowCount(), row, true);
}

void GroupSystemDocumentsTab::tvMedienCustomEvent(const QPoint &point)
{
    if (m_entryId.isNull())
        return;
    QMenu menu(this);
    QAction *add = menu.addAction(tr("Add image"));
    QAction *remove = menu.addAction(tr("Remove image"));
    // The point is relative to the viewport, hence the mapping through it. A dismissed menu
    // returns null, which matches neither action.
    QAction *chosen = menu.exec(m_view->viewport()->mapToGlobal(point));
    if (chosen == add)
        addEmptyDocument();
    else if (chosen == remove)
        on_deleteImage_tbn_clicked();
}

void GroupSystemDocumentsTab::on_deleteImage_tbn_clicked()
{
    QList<int> viewRows;
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows())
        viewRows.append(index.row());
    removeViewRows(viewRows);
}

// Takes row numbers of the view and asks once for all of them. The stored documents are removed
// first and the table rows only if that worked, so after a failure the table stays as it was.
void GroupSystemDocumentsTab::removeViewRows(QList<int> viewRows)
{
    if (viewRows.isEmpty())
        return;
    if (QMessageBox::question(this, tr("Delete Images"),
                              tr("Are you sure you want to delete the selected %1 documents?").arg(viewRows.size()),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QList<int> rows;
    QList<OrveloItem> documents;
    // Maps each row while the table is unchanged, as the proxy may order rows differently from the
    // model. The documents are collected for the storage call, their row numbers for dropRows.
    for (int viewRow : viewRows) {
        const int row = m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
        rows.append(row);
        documents.append(m_model->rows.at(row));
    }
    const OV_Result<> removed = OV_GroupSystemDocuments::removeDocuments(OV_TableObjectFactory::connection(), documents);
    if (!removed) {
        mediaModelError(removed.errorMessage(), QString(), 0);
        return;
    }
    m_model->dropRows(rows);
}

void GroupSystemDocumentsTab::on_tvMedien_doubleClicked(const QModelIndex &index)
{
    // Only the description opens this window; double clicks in other columns end here.
    if (index.column() != kDescriptionColumn)
        return;
    const QModelIndex source = m_proxy->mapToSource(index);
    bool ok = false;
    QString text = QInputDialog::getMultiLineText(this, tr("Orvelo Itemvault"), tr("Description:"),
                                                  source.data(Qt::EditRole).toString(), &ok);
    if (!ok)
        return;
    // Tested after the input window closes: a text of 300 characters is announced and cut to its
    // first 255, one of exactly 255 is kept whole.
    if (OV_TextLength::exceeds(text, kDescriptionMax)) {
        QMessageBox::information(this, tr("Orvelo Itemvault"),
                                 tr("You depassed the allowed numbers of caracters which is 255. Description will be truncated."));
        text = OV_TextLength::leftCharacters(text, kDescriptionMax);
    }
    m_model->setData(source, text, Qt::EditRole);
    // The current row has not changed, so no signal would refresh the counter. It gets the view
    // index, not source, because the slot does its own mapping.
    currentChangedMediaTV(index);
}

// Receives the model's error signal and is also called directly for failed reads and removals,
// which pass an empty text and 0 for the two unused arguments.
void GroupSystemDocumentsTab::mediaModelError(const QString &error, const QString &, int)
{
    QMessageBox::critical(this, tr("DB error"), tr("DB error:\n%1").arg(error));
}
