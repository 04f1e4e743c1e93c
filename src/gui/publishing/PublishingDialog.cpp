/*
 * Lets the user pick an assortment, a channel and options, lists the earlier publishing actions of
 * that pair and runs the publish. A publish has two background steps, Prepare and Publish, each
 * behind a progress window in runStep(), with a question in between when errors were collected.
 * Both steps share the settings object of OV_AssortmentPublisher, which handOptions() must fill
 * before runPublish(). The outcome of a step comes back through m_stepOk, m_stepText and
 * m_stepCancelled, while m_errors gathers messages over the whole run. A redo from the history
 * takes the same path with settings narrowed to the chosen rows.
 */
#include "gui/publishing/PublishingDialog.h"

#include "gui/dialogs/OV_ReadFailureBox.h"
#include "gui/mediacheck/OV_MediaCheckRun.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TableObjectFactory.h"
#include "db/Orvelo_DB_Object.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "export/OV_AssortmentPublisher.h"
#include "export/OV_ExportProfileWorker.h"
#include "gui/delegates/OV_ButtonChangeStateDelegate.h"
#include "gui/delegates/OV_ButtonDelegate.h"
#include "gui/publishing/ContinuePublishDialog.h"
#include "gui/publishing/PublishHistoryDialog.h"
#include "gui/publishing/PublishResultDialog.h"
#include "models/OV_AssortmentModel.h"
#include "models/OV_AssortmentPublishProxyModel.h"
#include "publishing/OV_AssortmentPublisher_Async.h"
#include "publishing/OV_PublishActionsModel.h"
#include "publishing/OV_PublishingController.h"
#include "ui_PublishingDialog.h"
#include "xml/Xsd_Info.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QTimer>

namespace {

using ItemTable = Orvelo_DB_Object<OrveloItem>;

const char *const kPublishDateFormat = "dd.MM.yyyy hh:mm:ss";


QVariant publishingRowValue(const OrveloItem &row, const QString &name)
{
    return row.value(row.dataDef().fieldIdsByName().value(name, -1));
}

// setChecked() does not emit clicked(), so the on_..._clicked slots do not run and the option
// rules can set each other's boxes without looping.
void setPublishBox(QAbstractButton *box, bool checked, bool enabled)
{
    box->setChecked(checked);
    box->setEnabled(enabled);
}

} // namespace

// The order matters: tables first, then the assortment list, then the channels, then the first
// refresh, which needs both ids. The option boxes get their defaults around that, with the
// enabling rules applied once the products box is checked.
PublishingDialog::PublishingDialog(QWidget *parent, QAbstractItemModel *assortments)
    : QDialog(parent)
    , ui(new Ui::PublishingDialog)
    , m_controller(new OV_PublishingController(this))
    , m_actionsModel(new OV_PublishActionsModel(this))
    , m_actionsProxy(new QSortFilterProxyModel(this))
    , m_buttonDelegate(new OV_ButtonDelegate(this))
    , m_stateDelegate(new OV_ButtonChangeStateDelegate(this))
{
    ui->setupUi(this);
    m_channelsTable =
        OV_TableObjectFactory::itemTable(QStringLiteral("PublishingChannels"), ORV_Db_Controller::instance()->connection());
    m_actionsTable =
        OV_TableObjectFactory::itemTable(QStringLiteral("PublishingActions"), ORV_Db_Controller::instance()->connection());

    // Without a model from the caller the dialog reads the client's assortments itself and owns
    // both the model and the sorting proxy.
    if (!assortments) {
        m_ownAssortments = std::make_unique<OV_AssortmentModel>();
        Orvelo_Assortment_Db_Object *table = Orvelo_Assortment_Db_Object::instance();
        QList<Orvelo_Assortment> all;
        // A failed read is only reported; the dialog still opens, with whatever rows arrived.
        if (!table->select(all, QVariantList{QVariant(ORV_Db_Controller::instance()->clientId())}))
            showReadFailureLater(this, tr("The assortments could not be read: %1").arg(OV_TableFailure(*table).message()));
        m_ownAssortments->resetRows(all);
        m_ownAssortmentProxy = std::make_unique<OV_AssortmentPublishProxyModel>();
        m_ownAssortmentProxy->setSourceModel(m_ownAssortments.get());
        m_ownAssortmentProxy->sort(1, Qt::AscendingOrder);
        assortments = m_ownAssortmentProxy.get();
    }
    {
        // The first assortment is taken up once the channels are read.
        const QSignalBlocker block(ui->AssortmentCb);
        ui->AssortmentCb->setModel(assortments);
        ui->AssortmentCb->setModelColumn(1);
    }

    // The model borrows the table; m_actionsTable stays the owner.
    m_actionsModel->dbObject = m_actionsTable.get();
    m_actionsProxy->setSourceModel(m_actionsModel);
    ui->tvPublishingActions->setModel(m_actionsProxy);
    ui->tvPublishingActions->sortByColumn(OV_PublishActionsModel::ColDate, Qt::DescendingOrder);
    ui->tvPublishingActions->setItemDelegateForColumn(OV_PublishActionsModel::ColState, m_stateDelegate);
    m_buttonDelegate->buttonText = QStringLiteral("...");
    m_buttonDelegate->buttonWidth = 30;
    ui->tvPublishingActions->setItemDelegateForColumn(OV_PublishActionsModel::ColButton, m_buttonDelegate);
    ui->tvPublishingActions->setColumnHidden(OV_PublishActionsModel::ColId, true);
    ui->tvPublishingActions->header()->setSectionResizeMode(OV_PublishActionsModel::ColButton, QHeaderView::Fixed);
    ui->tvPublishingActions->header()->resizeSection(OV_PublishActionsModel::ColButton, 36);
    // The delegate reports rows of the view, which are proxy rows, so the index is made from the
    // proxy and openHistory() maps it back.
    connect(m_buttonDelegate, &OV_ButtonDelegate::clicked, this,
            [this](int row, int) { openHistory(m_actionsProxy->index(row, 0)); });
    connect(ui->tvPublishingActions, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // The state and button columns have delegates of their own, so a double click there does
        // not open the history as well.
        if (index.column() != OV_PublishActionsModel::ColState && index.column() != OV_PublishActionsModel::ColButton)
            openHistory(index);
    });

    setPublishBox(ui->packExport_cb, true, true);
    setPublishBox(ui->inheriPacks_cb, false, false);
    // The boxes show what a publish will use.
    setPublishBox(ui->inheritBaseProdData_cb, true, true);
    setPublishBox(ui->trimmTxts_cb, true, true);

    loadChannels();
    // The combo box was filled with its signals blocked, so the slot is called by hand. It must
    // follow loadChannels(), because loadActions() shows nothing without a channel id.
    if (ui->AssortmentCb->currentIndex() >= 0)
        on_AssortmentCb_currentIndexChanged(ui->AssortmentCb->currentIndex());
    ui->publishingPath_tb->setText(OV_PathSettings::instance()->value(OV_PathSettings::IvuExport).toString());
    ui->publish_Products_cb->setChecked(true);
    applyEnablingRules();
    // applyEnablingRules() never switches this box on, as it depends on the complete mode; so it
    // is set afterwards.
    setPublishBox(ui->deletedProducts_cb, ui->products_complete_rb->isChecked(), ui->products_complete_rb->isChecked());
    setPublishBox(ui->deletedProductsMedia_cb, false, false);
}

PublishingDialog::~PublishingDialog()
{
    // The controller is a child object and still exists here; its thread is stopped before the
    // dialog's parts go away.
    m_controller->stopThread();
    delete ui;
}

Orvelo_DB_Object<OrveloItem> *PublishingDialog::actionsTable()
{
    return m_actionsTable.get();
}

// ---- loading ----

void PublishingDialog::loadChannels()
{
    // Reads the channels and selects the first. Without a table, or after a failed read with no
    // rows, the list is empty and m_channelId keeps its value.
    m_channels.clear();
    if (m_channelsTable && !m_channelsTable->select(m_channels, QVariantList()))
        showReadFailureLater(this, tr("The publishing channels could not be read: %1")
                                       .arg(OV_TableFailure(*m_channelsTable).message()));
    // Filling an empty combo box selects its first entry and would start the channel slot in the
    // middle of loading.
    const QSignalBlocker block(ui->ChannelCb);
    ui->ChannelCb->clear();
    // Entries follow the order of m_channels, since on_ChannelCb_currentIndexChanged() uses the
    // combo index to look into that list.
    for (const OrveloItem &row : std::as_const(m_channels))
        ui->ChannelCb->addItem(QIcon(), publishingRowValue(row, QStringLiteral("Name")).toString());
    if (!m_channels.isEmpty()) {
        ui->ChannelCb->setCurrentIndex(0);
        // Set by hand because the blocked signals keep the slot from doing it.
        m_channelId = OV_SqlDialect::variantToUuid(publishingRowValue(m_channels.first(), QStringLiteral("Id")));
    }
}

// Takes the id from the first column of the row. Index -1 finds no data and gives a null id, for
// which loadActions() lists nothing and loadLastArticleChange() returns at once.
void PublishingDialog::on_AssortmentCb_currentIndexChanged(int index)
{
    QAbstractItemModel *model = ui->AssortmentCb->model();
    m_assortmentId = model ? model->index(index, 0).data(Qt::UserRole + 101).toUuid() : QUuid();
    refresh();
}

// Clears the fields first, since each loader may return early and would otherwise leave values of
// the previous assortment on screen. loadActions() has to run before loadLastPublish(), which
// reads the actions from the model.
void PublishingDialog::refresh()
{
    ui->tbLastChange->clear();
    ui->tbLastPublish->clear();
    ui->sbDataExchangeRefNo->setValue(0);
    loadActions();
    loadReferenceNumber();
    loadLastArticleChange();
    loadLastPublish();
}

// Reloads only what depends on the channel; the reference number and the last article change
// belong to the assortment. An index outside m_channels, such as -1 for no choice, changes
// nothing.
void PublishingDialog::on_ChannelCb_currentIndexChanged(int index)
{
    if (index < 0 || index >= m_channels.size())
        return;
    m_channelId = OV_SqlDialect::variantToUuid(publishingRowValue(m_channels.at(index), QStringLiteral("Id")));
    loadActions();
    ui->tbLastPublish->clear();
    loadLastPublish();
}

void PublishingDialog::loadActions()
{
    QList<OrveloItem> rows;
    // The query runs only with both ids set, and its parameters follow the order in the name of
    // the where clause. In every other case the list is emptied below.
    if (m_actionsTable && !m_assortmentId.isNull() && !m_channelId.isNull()
        && !m_actionsTable->select(rows, {m_assortmentId, m_channelId},
                                   m_actionsTable->tableDef().whereNumber(QStringLiteral("byAssortmentIdAndChannelId"))))
        showReadFailureLater(this, tr("The publishing actions could not be read: %1")
                                       .arg(OV_TableFailure(*m_actionsTable).message()));
    m_actionsModel->setItems(rows);
    // Stops before the button column, which has a fixed width.
    for (int column = OV_PublishActionsModel::ColDate; column < OV_PublishActionsModel::ColButton; ++column)
        ui->tvPublishingActions->resizeColumnToContents(column);
}

// Shows the number the next publish would get: with 41 stored the box shows 42. m_referenceNumber
// remembers the shown number, so that a later edit can be told from merely leaving the box.
void PublishingDialog::loadReferenceNumber()
{
    Orvelo_Assortment_Db_Object *table = Orvelo_Assortment_Db_Object::instance();
    QList<Orvelo_Assortment> rows;
    if (!table->select(rows, {m_assortmentId}, Orvelo_Assortment_Db_Object::ById)) {
        showReadFailureLater(this, tr("The data exchange reference number could not be read: %1")
                                       .arg(OV_TableFailure(*table).message()));
        return;
    }
    if (rows.isEmpty())
        return;
    m_referenceNumber = rows.first().value(int(Orvelo_Assortment::FieldDataExchangeReference)).toInt() + 1;
    const QSignalBlocker block(ui->sbDataExchangeRefNo);
    ui->sbDataExchangeRefNo->setValue(m_referenceNumber);
}

void PublishingDialog::loadLastArticleChange()
{
    Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
    if (!connection.isOpen() || m_assortmentId.isNull())
        return;
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    // ran stays false whether preparing or executing fails, so both end in the same message.
    bool ran = query.prepare(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                                 .arg(dialect.quote(QStringLiteral("LastChanged")), dialect.quote(QStringLiteral("Article")),
                                      dialect.quote(QStringLiteral("AssortmentId"))));
    if (ran) {
        // The id is converted to the form in which this dialect and driver expect ids, as a plain
        // QUuid need not match the stored column.
        query.addBindValue(OV_SqlValue::toSql(QVariant(m_assortmentId), QMetaType::UnknownType, dialect,
                                              OV_SqlDriver(connection.driverName())));
        ran = query.exec();
    }
    if (!ran) {
        showReadFailureLater(this, tr("The last article change could not be read: %1").arg(query.lastError().text()));
        return;
    }
    if (!query.next())
        return;
    // MAX over no articles still returns one row, holding NULL. That gives an invalid date, and
    // the field stays empty.
    const QDateTime latest = query.value(0).toDateTime();
    if (latest.isValid())
        ui->tbLastChange->setText(latest.toString(QLatin1String(kPublishDateFormat)));
}

// Finds the newest date among the actions already loaded, so it reflects the current channel and
// does not depend on the order of the rows. Rows without a valid date are passed over.
void PublishingDialog::loadLastPublish()
{
    QDateTime latest;
    for (const OrveloItem &row : m_actionsModel->items()) {
        const QDateTime date = publishingRowValue(row, QStringLiteral("Date")).toDateTime();
        if (date.isValid() && (!latest.isValid() || date > latest))
            latest = date;
    }
    if (latest.isValid())
        ui->tbLastPublish->setText(latest.toString(QLatin1String(kPublishDateFormat)));
}

// ---- options ----

void PublishingDialog::applyEnablingRules()
{
    // Brings the boxes in line with the products and media choices. Switching a group off also
    // unchecks its boxes; switching it on only makes them available, so earlier choices do not
    // come back by themselves.
    const bool products = ui->publish_Products_cb->isChecked();
    ui->products_delta_rb->setEnabled(products);
    ui->products_complete_rb->setEnabled(products);
    if (products) {
        ui->trimmTxts_cb->setEnabled(true);
        ui->packExport_cb->setEnabled(true);
        // These three depend on the package export and are cleared with it.
        const bool packages = ui->packExport_cb->isChecked();
        for (QAbstractButton *box : {static_cast<QAbstractButton *>(ui->calculatePacksPrices_cb),
                                     static_cast<QAbstractButton *>(ui->inheriPacks_cb),
                                     static_cast<QAbstractButton *>(ui->inheritBaseProdData_cb)}) {
            if (packages)
                box->setEnabled(true);
            else
                setPublishBox(box, false, false);
        }
    } else {
        // Includes deletedProducts_cb, which the branch above leaves alone: whether it may be used
        // depends on the complete mode, and the slots for products and modes decide that.
        for (QAbstractButton *box : {static_cast<QAbstractButton *>(ui->trimmTxts_cb),
                                     static_cast<QAbstractButton *>(ui->packExport_cb),
                                     static_cast<QAbstractButton *>(ui->calculatePacksPrices_cb),
                                     static_cast<QAbstractButton *>(ui->inheriPacks_cb),
                                     static_cast<QAbstractButton *>(ui->inheritBaseProdData_cb),
                                     static_cast<QAbstractButton *>(ui->deletedProducts_cb)})
            setPublishBox(box, false, false);
    }
    const bool media = ui->publish_Media_cb->isChecked();
    for (QAbstractButton *box : {static_cast<QAbstractButton *>(ui->downloadUrl_cb),
                                 static_cast<QAbstractButton *>(ui->DownloadNotUrl_cb),
                                 static_cast<QAbstractButton *>(ui->checkmedia_cb),
                                 static_cast<QAbstractButton *>(ui->deletedProductsMedia_cb)}) {
        if (media)
            box->setEnabled(true);
        else
            setPublishBox(box, false, false);
    }
    // Has to come last. The loop above enables the download boxes whenever media are published,
    // and this takes them back when no media check is wanted.
    applyMediaCheckRule();
}

// The download boxes count only together with the media check. With media switched off the check
// box is already cleared, so they end up off too.
void PublishingDialog::applyMediaCheckRule()
{
    const bool check = ui->checkmedia_cb->isChecked();
    for (QAbstractButton *box : {static_cast<QAbstractButton *>(ui->downloadUrl_cb),
                                 static_cast<QAbstractButton *>(ui->DownloadNotUrl_cb)}) {
        if (check)
            box->setEnabled(true);
        else
            setPublishBox(box, false, false);
    }
}

void PublishingDialog::on_publish_Products_cb_clicked()
{
    applyEnablingRules();
    // Makes the box available again but leaves it unchecked, unlike a click on the complete mode,
    // which also checks it.
    if (ui->publish_Products_cb->isChecked() && ui->products_complete_rb->isChecked())
        ui->deletedProducts_cb->setEnabled(true);
}

void PublishingDialog::on_publish_Media_cb_clicked()
{
    // Media of deleted products start off with every change of the box.
    setPublishBox(ui->deletedProductsMedia_cb, false, false);
    applyEnablingRules();
}

// Deleted products can be chosen only for a complete export; going back to complete checks the box
// again.
void PublishingDialog::on_products_delta_rb_clicked()
{
    setPublishBox(ui->deletedProducts_cb, false, false);
}

void PublishingDialog::on_products_complete_rb_clicked()
{
    setPublishBox(ui->deletedProducts_cb, true, true);
}

// Exporting and inheriting packages exclude each other: checking this box clears and locks
// inheriPacks_cb and switches the package prices on, unchecking it frees inheriPacks_cb and
// switches the prices off.
void PublishingDialog::on_packExport_cb_clicked()
{
    if (ui->packExport_cb->isChecked()) {
        setPublishBox(ui->inheriPacks_cb, false, false);
        setPublishBox(ui->calculatePacksPrices_cb, true, true);
        ui->inheritBaseProdData_cb->setEnabled(true);
    } else {
        setPublishBox(ui->inheriPacks_cb, false, true);
        setPublishBox(ui->calculatePacksPrices_cb, false, false);
    }
}

// The other side of that exclusion. Checking it clears and locks the package export and the base
// product data; unchecking unlocks both but leaves them unchecked.
void PublishingDialog::on_inheriPacks_cb_clicked()
{
    const bool inherit = ui->inheriPacks_cb->isChecked();
    setPublishBox(ui->packExport_cb, false, !inherit);
    setPublishBox(ui->inheritBaseProdData_cb, false, !inherit);
}

void PublishingDialog::on_checkmedia_cb_clicked()
{
    applyMediaCheckRule();
}

// Copies the whole state of the dialog into the publisher's settings. It has to run before each
// publish, because that object outlives a single run.
void PublishingDialog::handOptions(OV_PublishSettings &s) const
{
    s.channelId = m_channelId;
    s.assortmentId = m_assortmentId;
    s.articleExport = ui->publish_Products_cb->isChecked();
    s.deltaExport = ui->products_delta_rb->isChecked();
    s.mediaExport = ui->publish_Media_cb->isChecked();
    // The dialog offers no mode for media: when they are published at all, it is as a delta.
    s.mediaDeltaExport = s.mediaExport;
    s.calcPackagePrice = ui->calculatePacksPrices_cb->isChecked();
    s.exportDeletedMedia = ui->deletedProductsMedia_cb->isChecked();
    s.exportDeletedArticles = ui->deletedProducts_cb->isChecked();
    s.referenceOverwritten = m_referenceOverwritten;
    s.exportPackages = ui->packExport_cb->isChecked();
    s.inheritPackages = ui->inheriPacks_cb->isChecked();
    s.trimTexts = ui->trimmTxts_cb->isChecked();
    s.inheritDataBaseProduct = ui->inheritBaseProdData_cb->isChecked();
    s.taxesFromAssortment = ui->cb_Taxes_from_Assortment->isChecked();
    // Restrictions of an earlier redo would otherwise narrow the next full publish. redo() sets
    // its own after calling this.
    s.restrictToArticleIds.clear();
    s.restrictToMediaSources.clear();
    s.redoGroupSystemEntries.clear();
    s.redoGroupMapEntries.clear();
}

// ---- reference number ----

void PublishingDialog::on_sbDataExchangeRefNo_editingFinished()
{
    const int value = ui->sbDataExchangeRefNo->value();
    // The signal also comes when the box merely loses the focus, so an unchanged number is ignored
    // and no question appears.
    if (value == m_referenceNumber || value < 0)
        return;
    if (QMessageBox::question(nullptr, tr("Orvelo Itemvault - Publish"),
                              tr("You are overwriting the Data Ref. Nr.. Continue?"), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    Orvelo_Assortment_Db_Object *table = Orvelo_Assortment_Db_Object::instance();
    // Nothing is stored on a failure, and the dialog says so; the box keeps
    // the value.
    const auto failed = [this](const QString &why) {
        QMessageBox::critical(this, tr("Orvelo Itemvault - Publish Assortment"),
                              tr("The data exchange reference number could not be written: %1").arg(why));
    };
    // The row is read afresh and written back with a single field changed, so its other fields go
    // back as they were just read.
    QList<Orvelo_Assortment> rows = table->select({m_assortmentId}, Orvelo_Assortment_Db_Object::ById);
    if (rows.isEmpty()) {
        failed(table->lastError().isEmpty() ? tr("the assortment was not found") : table->lastError());
        return;
    }
    rows.first().setValue(int(Orvelo_Assortment::FieldDataExchangeReference), value);
    // Both the return value and the error text must be clear before the new number counts as
    // stored.
    if (!table->update(rows) || !table->lastError().isEmpty()) {
        failed(OV_TableFailure(*table).message());
        return;
    }
    // The typed number becomes the reference for later comparisons, so leaving the box again does
    // not ask twice. The flag reaches the publisher through handOptions() and lasts until a
    // publish succeeds.
    m_referenceNumber = value;
    m_referenceOverwritten = true;
}

void PublishingDialog::on_open_btn_clicked()
{
    QFileDialog::getExistingDirectory(this, tr("Open publishing directory"), ui->publishingPath_tb->text(),
                                      QFileDialog::ShowDirsOnly);
}

// ---- publish ----

void PublishingDialog::addError(const QUuid &, const OV_Error &error)
{
    m_errors.append(error);
}

// Like publishFeedback(), it only notes the outcome, which runStep() returns once the job reports
// done.
void PublishingDialog::prepFeedback(bool works, const QString &error)
{
    m_stepOk = works;
    m_stepText = error;
}

void PublishingDialog::publishFeedback(bool works, const QString &error)
{
    m_stepOk = works;
    m_stepText = error;
}

void PublishingDialog::on_publishBtn_clicked()
{
    if (!ui->publish_Media_cb->isChecked() && !ui->publish_Products_cb->isChecked()) {
        QMessageBox::critical(this, tr("Orvelo Itemvault - Publish Assortment"),
                              tr("Error! you have to choose between article uplaod and media upload or both together."));
        return;
    }
    // Cleared before the media check, because checkMedia() already adds errors that belong to this
    // run.
    m_errors.clear();
    if (ui->publish_Media_cb->isChecked() && ui->checkmedia_cb->isChecked())
        checkMedia();
    handOptions(OV_AssortmentPublisher::instance()->settings());
    runPublish();
}

// Runs one step on the thread pool and returns only when the job is done, while the progress
// window keeps the event loop going. The result is true only if the job reported success; a job
// that reports nothing counts as failed.
bool PublishingDialog::runStep(int mode)
{
    auto *job = new OV_AssortmentPublisher_Async(mode);
    job->setConnection(ORV_Db_Controller::instance()->connection());
    job->setXsdInfo(Xsd_Info::current());
    job->setClientId(ORV_Db_Controller::instance()->clientId());
    // The job deletes itself when it has run; its flag stays with us.
    const std::shared_ptr<std::atomic<bool>> cancelFlag = job->cancelFlag();

    QProgressDialog progress(this, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    progress.setWindowTitle(windowTitle());
    // Reaching the maximum must neither close nor reset the window, since the job may set a new
    // range for its next part.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    auto *button = new QPushButton(tr("Cancel"));
    progress.setCancelButton(button);
    // A range of 0 to 0 shows a busy bar until the job says how many items there are.
    progress.setRange(0, 0);
    // Cancel asks the job to stop; the window stays until the job is done.
    // (The window connects them by name.)
    disconnect(&progress, SIGNAL(canceled()), &progress, SLOT(cancel()));
    connect(&progress, &QProgressDialog::canceled, &progress, [&progress, button, cancelFlag] {
        cancelFlag->store(true);
        button->setEnabled(false);
        progress.setLabelText(tr("Cancelling..."));
    });

    // Cleared before the job starts, so that no outcome of the previous step can be taken for this
    // one.
    m_stepOk = false;
    m_stepCancelled = false;
    m_stepText.clear();
    bool finished = false;
    connect(job, &OV_AssortmentPublisher_Async::itemsProcessed, &progress, &QProgressDialog::setValue, Qt::QueuedConnection);
    connect(job, &OV_AssortmentPublisher_Async::itemsToProcess, &progress, &QProgressDialog::setMaximum, Qt::QueuedConnection);
    // Label texts still on their way after a cancel are dropped, so "Cancelling..." stays visible.
    connect(job, &OV_AssortmentPublisher_Async::sendLabelText, &progress, [&progress, cancelFlag](const QString &text) {
        if (!cancelFlag->load())
            progress.setLabelText(text);
    }, Qt::QueuedConnection);
    connect(job, &OV_AssortmentPublisher_Async::prepFinished, this, &PublishingDialog::prepFeedback, Qt::QueuedConnection);
    connect(job, &OV_AssortmentPublisher_Async::publishFinished, this, &PublishingDialog::publishFeedback, Qt::QueuedConnection);
    connect(job, &OV_AssortmentPublisher_Async::jobError, this, &PublishingDialog::addError, Qt::QueuedConnection);
    // finished and progress are locals captured by reference; this holds because the function does
    // not return before this lambda has run.
    connect(job, &OV_AssortmentPublisher_Async::done, &progress, [&progress, &finished] {
        finished = true;
        progress.done(0);
    }, Qt::QueuedConnection);
    // Started after all connections are made, so no signal of a quick job is lost.
    QThreadPool::globalInstance()->start(job);
    // If the window is closed some other way while the job runs, it is opened again; only the done
    // signal ends the loop.
    while (!finished)
        progress.exec();
    // Tells that Cancel was pressed, not that it took effect: a step can return true and still be
    // marked as cancelled. runPublish() sorts that out.
    m_stepCancelled = cancelFlag->load();
    return m_stepOk;
}

void PublishingDialog::reportCancelled()
{
    QMessageBox::information(this, tr("Orvelo Itemvault - Publish Assortment"),
                             tr("The publish was cancelled. Nothing was published."));
}

// Runs the media check before the publish and does not stop it. Its write errors land in m_errors,
// which makes runPublish() ask before the second step.
void PublishingDialog::checkMedia()
{
    OV_MediaCheckOptions options;
    options.deletedArticles = !ui->deletedProductsMedia_cb->isChecked();
    options.downloadUrl = ui->downloadUrl_cb->isChecked();
    options.downloadNotUrl = ui->DownloadNotUrl_cb->isChecked();
    const OV_MediaCheckProcess_Result result =
        OV_MediaCheckRun::run(this, options, tr("Check media"), tr("Check media..."));
    // The publish goes on; what the check could not write is collected.
    for (const QString &text : result.writeErrors)
        m_errors.append(OV_Error(tr("Media check"), text, 0));
}

// Expects settings already filled by handOptions(), and by redo() where that applies. Each way out
// before the Publish step discards what was prepared.
void PublishingDialog::runPublish()
{
    OV_PublishSettings &settings = OV_AssortmentPublisher::instance()->settings();
    const bool prepared = runStep(OV_AssortmentPublisher_Async::Prepare);
    // A cancel that came after the preparation's last check still stops
    // here: what it prepared is dropped.
    if (m_stepCancelled) {
        OV_AssortmentPublisher::discardPrepared(settings);
        reportCancelled();
        return;
    }
    if (!prepared) {
        OV_AssortmentPublisher::discardPrepared(settings);
        QMessageBox::critical(this, tr("Orvelo Itemvault - Publish Assortment"),
                              tr("Error! the chosen Assortment couldn't be published. %1").arg(m_stepText));
        return;
    }
    // The question comes only when something was collected, be it by the media check or the
    // preparation; otherwise publishing follows directly.
    if (!m_errors.isEmpty()) {
        ContinuePublishDialog confirm(this);
        confirm.setErrors(m_errors);
        confirm.setCounts(settings);
        if (confirm.exec() != QDialog::Accepted) {
            // Nothing of the prepared run stays behind.
            OV_AssortmentPublisher::discardPrepared(settings);
            return;
        }
    }
    if (!runStep(OV_AssortmentPublisher_Async::Publish)) {
        // The publisher checks the cancel before it stores anything and
        // then rolls everything back.
        if (m_stepCancelled && m_stepText == OV_ExportProfileWorker::cancelledText()) {
            reportCancelled();
            return;
        }
        QMessageBox::critical(this, tr("Orvelo Itemvault - Publish Assortment"),
                              tr("Error! the chosen Assortment couldn't be published. %1").arg(m_stepText));
        return;
    }
    // The step succeeded although Cancel was pressed, so the closing message has to say that the
    // data were stored after all.
    const bool cancelTooLate = m_stepCancelled;
    // Brings the new action, its date and the next reference number into the dialog before the
    // result is shown.
    refresh();
    PublishResultDialog result(this);
    result.setErrors(m_errors);
    result.setResult(settings);
    result.exec();
    // An overwritten number applies to one successful publish. After a failure or cancel the flag
    // stays set for the next try.
    m_referenceOverwritten = false;
    settings.referenceOverwritten = false;
    if (cancelTooLate)
        QMessageBox::information(this, tr("Publish finished"),
                                 tr("The cancel came too late: the publish had begun storing and has finished."));
    else
        QMessageBox::information(this, tr("Publish finished"), tr("The publish has finished."));
}

// ---- history and redo ----

void PublishingDialog::openHistory(const QModelIndex &proxyIndex)
{
    if (!proxyIndex.isValid())
        return;
    // The view may be sorted differently from the model, so the row is mapped back before it is
    // used as an index into items().
    const QModelIndex source = m_actionsProxy->mapToSource(proxyIndex);
    if (source.row() < 0 || source.row() >= m_actionsModel->rowCount())
        return;
    // A copy, because a publish started from the history refreshes the model and replaces its
    // rows.
    const OrveloItem action = m_actionsModel->items().at(source.row());
    // Opening is put off until the click that led here has been handled, so that no modal dialog
    // runs inside the delegate's or view's event. With the dialog as context it does not run once
    // the dialog is gone.
    QTimer::singleShot(0, this, [this, action] {
        PublishHistoryDialog history(action, this);
        if (history.exec() != QDialog::Accepted || history.redoMode() == PublishHistoryDialog::RedoNone)
            return;
        // For a media redo the id set is simply empty and the sources count; redo() looks only at
        // the one that fits the mode.
        redo(action, history.redoMode(), history.redoMode() == PublishHistoryDialog::RedoArticles
                                             ? history.redoArticleIds()
                                             : history.redoEntryIds(),
             history.redoMediaSources());
    });
}

void PublishingDialog::redo(const OrveloItem &action, int mode, const QSet<QUuid> &ids, const QSet<QString> &sources)
{
    if (mode == PublishHistoryDialog::RedoMedia ? sources.isEmpty() : ids.isEmpty())
        return;
    m_errors.clear();
    OV_PublishSettings &s = OV_AssortmentPublisher::instance()->settings();
    // Comes first, as it resets the restrictions and copies the dialog's ids; the lines below then
    // replace what the redo decides.
    handOptions(s);
    // The ids come from the chosen action, so the redo goes to that action's assortment and
    // channel whatever the combo boxes show.
    s.assortmentId = OV_SqlDialect::variantToUuid(publishingRowValue(action, QStringLiteral("AssortmentId")));
    s.channelId = OV_SqlDialect::variantToUuid(publishingRowValue(action, QStringLiteral("ChannelId")));
    // Article export is on for the two group modes as well; which entries are meant is told by the
    // sets filled below.
    s.articleExport = mode != PublishHistoryDialog::RedoMedia;
    s.mediaExport = mode == PublishHistoryDialog::RedoMedia;
    // The mode and the deleted-products options are the dialog's, as its
    // boxes show them: the chosen rows are narrowed by them like any publish.
    if (mode == PublishHistoryDialog::RedoArticles)
        s.restrictToArticleIds = ids;
    else if (mode == PublishHistoryDialog::RedoMedia)
        s.restrictToMediaSources = sources;
    else if (mode == PublishHistoryDialog::RedoGroupSystem)
        s.redoGroupSystemEntries = ids;
    else
        s.redoGroupMapEntries = ids;
    runPublish();
}

// ---- closing ----

void PublishingDialog::on_cancelBtn_clicked()
{
    // The thread is stopped on this way out and in closeEvent(), before the dialog closes.
    m_controller->stopThread();
    reject();
}

void PublishingDialog::closeEvent(QCloseEvent *event)
{
    m_controller->stopThread();
    QDialog::closeEvent(event);
    // The base class may ignore the event; accepting it afterwards lets the window close in any
    // case.
    event->accept();
}
