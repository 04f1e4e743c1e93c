/*
 * Lists the stored mappings of one type and shows the description and entries of the current one.
 * The list comes from the controller's import or export model; selection and data changes both
 * lead to showMapping(), which refills the right side. The description is written back when its
 * editor loses the focus, while creating and editing a mapping are passed on to the owner as
 * signals. Export asks for a file and an assortment, then runs a pool job behind a modal progress
 * dialog.
 */
#include "gui/csvexport/FormMapping.h"

#include "core/shell/OV_PathSettings.h"
#include "csvexport/OV_Thread_ImportExportController.h"
#include "datadefadmin/ORVMapEntryModel.h"
#include "gui/articlelist/SelectAssortment.h"
#include "gui/csvexport/CsvExportDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "models/OV_MappingController.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QThreadPool>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Role of the assortment id in the assortment model.
constexpr int kFormMappingAssortmentIdRole = 357;

// Names a widget and hands it back with its own type; the slots further down are found by these
// names.
template <class W> W *mappingListNamed(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton *mappingListSmallButton(const char *name, const char *icon, const QString &tip, QWidget *parent)
{
    auto *button = mappingListNamed(new QPushButton(parent), name);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setToolTip(tip);
    button->setMaximumWidth(50);
    return button;
}

QPushButton *mappingListTextButton(const char *name, const QString &text, const char *icon, QWidget *parent)
{
    auto *button = mappingListNamed(new QPushButton(QIcon(QLatin1String(icon)), text, parent), name);
    button->setIconSize(QSize(24, 16));
    return button;
}

} // namespace

FormMapping::FormMapping(QWidget *parent)
    : QWidget(parent)
    , m_entries(new ORVMapEntryModel(this))
    , m_menu(new QMenu(this))
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    // The widgets have to exist and carry their names before the event filter is installed and
    // connectSlotsByName() looks for them.
    buildForm();
    // The menu entries call the same slots as the buttons, so the questions and right checks in
    // those slots hold for both.
    m_menu->addAction(tr("Add new Mapping"), this, &FormMapping::on_btNewMapping_clicked);
    m_menu->addAction(tr("Delete Mapping"), this, &FormMapping::on_btDeleteMapping_clicked);
    m_menu->addAction(tr("Edit Mapping"), this, &FormMapping::on_btEditMapping_clicked);
    m_description->installEventFilter(this);
    QMetaObject::connectSlotsByName(this);
}

FormMapping::~FormMapping() = default;

// Lays out the mapping list on the left and the details on the right. The entry model is attached
// here because it stays the same for the life of the window; the list's model follows in
// showModel(), once type and controller are known.
void FormMapping::buildForm()
{
    setWindowTitle(tr("Orvelo® Itemvault - Mappings"));
    resize(853, 652);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(7);

    auto *left = new QWidget(splitter);
    left->setMaximumWidth(280);
    auto *leftLayout = new QVBoxLayout(left);
    auto *head = new QHBoxLayout;
    head->addWidget(mappingListNamed(new QLabel(tr("Mappings:"), left), "lbMappingDescription"), 1);
    auto *remove = mappingListSmallButton("btDeleteMapping", ":/images/Icons/other/minus_1.png", tr("Delete mapping"), left);
    auto *add = mappingListSmallButton("btNewMapping", ":/images/Icons/other/plus_1.png", tr("Add new mapping"), left);
    head->addWidget(remove);
    head->addWidget(add);
    leftLayout->addLayout(head);
    m_mappings = mappingListNamed(new QTreeView(left), "tvMappings");
    // Makes the view emit customContextMenuRequested, which the slot named after tvMappings
    // answers.
    m_mappings->setContextMenuPolicy(Qt::CustomContextMenu);
    m_mappings->setRootIsDecorated(false);
    leftLayout->addWidget(m_mappings);
    OV_NewEntryRow::attachWithButton(m_mappings, add, tr("+ New mapping"));

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(mappingListNamed(new QLabel(tr("Description:"), right), "label"));
    m_description = mappingListNamed(new QTextEdit(right), "teMappingDescription");
    m_description->setMaximumHeight(170);
    rightLayout->addWidget(m_description);
    rightLayout->addWidget(mappingListNamed(new QLabel(tr("Mapping entries:"), right), "label_2"));
    m_detail = mappingListNamed(new QTreeView(right), "tvMappingDetail");
    m_detail->setModel(m_entries);
    m_detail->setRootIsDecorated(false);
    rightLayout->addWidget(m_detail);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mappingListTextButton("btEditMapping", tr("Edit Mapping"), ":/images/Icons/other_rightspacer/edit.png", right));
    auto *exportButton = mappingListTextButton("btExportcsv", tr("Start Export"), ":/images/Icons/other_rightspacer/connect.png", right);
    exportButton->setMinimumHeight(24);
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(mappingListTextButton("btExit", tr("Close"), ":/images/Icons/other_rightspacer/cancel.png", right));
    rightLayout->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 10);
    // Deleting, adding and the description need the export setup right. The Edit and Export
    // buttons are not in this list.
    OV_RightsGuard::guardWidgets({remove, add, m_description}, OV_AccessRights::Scope::ExportSetup);
    OV_RightsGuard::guardView(m_mappings, OV_AccessRights::Scope::ExportSetup);
}

// Type and controller may be set in either order, as each setter calls showModel(), which waits
// until both are there. Setting one again later switches the list.
void FormMapping::setMappingType(int type)
{
    m_type = type;
    showModel();
}

void FormMapping::setController(OV_MappingController *controller)
{
    m_controller = controller;
    showModel();
}

// Both pointers are kept for later exports and nothing is shown at once. Until an exporter is set,
// the export button does nothing.
void FormMapping::setExporter(OV_ImportExportController *exporter, QAbstractItemModel *assortments)
{
    m_exporter = exporter;
    m_assortments = assortments;
}

void FormMapping::showModel()
{
    if (!m_controller || m_type < 0)
        return;
    // Cuts the ties to the model shown so far. Otherwise its changes would still refresh this
    // page, and showing the same model twice would connect each slot twice, giving two error boxes
    // for one error.
    if (m_model) {
        disconnect(m_model, nullptr, this, nullptr);
        if (m_mappings->selectionModel())
            disconnect(m_mappings->selectionModel(), nullptr, this, nullptr);
    }
    // Any type other than ExportMapping shows the import mappings.
    m_model = m_type == OV_MappingDefinition::ExportMapping ? m_controller->exportMappingModel()
                                                            : m_controller->importMappingModel();
    // Setting a different model gives the view a new selection model, so currentChanged has to be
    // connected after this line and again for each model.
    m_mappings->setModel(m_model);
    connect(m_mappings->selectionModel(), &QItemSelectionModel::currentChanged, this, &FormMapping::currentMappingChanged);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &FormMapping::mappingDataChanged);
    // The signal carries a second text that dberror() does not take; the lambda drops it.
    connect(m_model, &OV_MappingDefinitionModel::error, this,
            [this](const QString &error, const QString &, int errorId) { dberror(error, errorId); });
    // Making the first row current brings up its mapping through currentChanged. An empty model
    // has no row to select, so the right side is cleared by hand.
    if (m_model->rowCount() > 0)
        m_mappings->setCurrentIndex(m_model->index(0, 0));
    else
        showMapping(QModelIndex());
}

// Refills description and entries from the index. An invalid index is allowed: its data is empty,
// so the editor, the entry list and m_current are all emptied. The text in the description editor
// is replaced, so a pending edit has to be saved before this runs.
void FormMapping::showMapping(const QModelIndex &index)
{
    m_current = index.isValid() ? index.data(OV_MappingDefinition::FieldDefinition).value<OV_MappingDefinition>()
                                : OV_MappingDefinition();
    m_description->setPlainText(index.data(OV_MappingDefinition::FieldDescription).toString());
    m_entries->setEntries(index.isValid() ? m_current.mappingEntries() : QList<ORVMapEntry>());
}

void FormMapping::currentMappingChanged(const QModelIndex &current, const QModelIndex &)
{
    showMapping(current);
}

void FormMapping::mappingDataChanged(const QModelIndex &, const QModelIndex &)
{
    // The changed range is not looked at: the current mapping is read again whichever row changed.
    // This also runs when saveDescription() has changed the model, and then puts the stored text
    // back into the editor.
    showMapping(m_mappings->currentIndex());
}

bool FormMapping::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking another mapping moves the focus before the list handles the click, so the text is
    // still saved under the mapping it was typed for. The event is passed on afterwards, as the
    // editor needs it to update its cursor.
    if (watched == m_description && event->type() == QEvent::FocusOut)
        saveDescription();
    return QWidget::eventFilter(watched, event);
}

// Writes the edited description to the current mapping, if there is one. It is called on each loss
// of focus and before editing, so it has to be cheap and silent when nothing has changed.
void FormMapping::saveDescription()
{
    const QModelIndex current = m_mappings->currentIndex();
    if (!m_model || !current.isValid())
        return;
    const QString text = m_description->toPlainText();
    // Comparing with the stored text comes before the right check, so merely clicking into the
    // field and out again writes nothing and checks no right.
    if (text == current.data(OV_MappingDefinition::FieldDescription).toString())
        return;
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ExportSetup))
        return;
    // The model does the storing; its dataChanged signal refreshes the page and its error signal
    // ends in dberror().
    m_model->setData(current, text, OV_MappingDefinition::FieldDescription);
}

void FormMapping::on_btDeleteMapping_clicked()
{
    const QModelIndex current = m_mappings->currentIndex();
    if (!m_model || !current.isValid())
        return;
    // Read through a role, so the name is found whichever column is current.
    const QString name = current.data(OV_MappingDefinition::FieldName).toString();
    if (QMessageBox::question(nullptr, tr("Delete Mapping"), tr("Do you want to delete the Mapping \"%1\"?").arg(name),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The right is checked after the user has agreed, directly before the removal, and a canceled
    // question never gets this far.
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ExportSetup))
        return;
    m_model->removeRows(current.row(), 1);
}

void FormMapping::on_btEditMapping_clicked()
{
    // Saves first and takes the index afterwards, so the receiver of editExportMapping finds the
    // latest description in the model. Without a current mapping no signal is sent.
    saveDescription();
    const QModelIndex current = m_mappings->currentIndex();
    if (current.isValid())
        Q_EMIT editExportMapping(current);
}

void FormMapping::on_btNewMapping_clicked()
{
    Q_EMIT newExportMapping();
}

void FormMapping::on_btExit_clicked()
{
    Q_EMIT dialogClose();
}

void FormMapping::on_tvMappings_customContextMenuRequested(const QPoint &pos)
{
    // The menu opens at the pointer, but its delete and edit actions work on the current row.
    m_menu->exec(m_mappings->viewport()->mapToGlobal(pos));
}

void FormMapping::dberror(const QString &error, int)
{
    QMessageBox::critical(this, tr("error"), tr("General error: %1").arg(error), QMessageBox::Ok);
}

void FormMapping::messageInformation(const QString &title, const QString &text)
{
    // Reached through a queued connection from the export job, so the box opens on the GUI thread
    // although the job runs on another.
    QMessageBox::information(this, title, text, QMessageBox::Ok);
}

void FormMapping::messageCritical(const QString &title, const QString &text)
{
    QMessageBox::critical(this, title, text, QMessageBox::Ok);
}

// Exports the current mapping. File and assortment are asked for in turn, and canceling either one
// returns before a job exists, so nothing has to be undone.
void FormMapping::on_btExportcsv_clicked()
{
    const QModelIndex current = m_mappings->currentIndex();
    if (!current.isValid() || !m_exporter)
        return;
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::ExportCSV).toString();
    const QString name = current.data(OV_MappingDefinition::FieldName).toString();
    // Proposal and suffix rule come from CsvExportDialog, so both ways to export name their files
    // alike.
    const QString chosen = QFileDialog::getSaveFileName(this, tr("save csv"),
                                                        CsvExportDialog::proposedPath(folder, name, m_clock()));
    if (chosen.isEmpty())
        return;
    const QString target = CsvExportDialog::withCsvSuffix(chosen);
    // Takes a copy of the definition before the assortment dialog opens, so the job gets the
    // mapping as it was when the file was chosen.
    const auto mapping = current.data(OV_MappingDefinition::FieldDefinition).value<OV_MappingDefinition>();

    SelectAssortment select(this);
    select.setWindowTitle(tr("Select Assortment to Export"));
    select.setAssortments(m_assortments, 1, kFormMappingAssortmentIdRole);
    // Accepting the dialog without a choice leaves a null id and counts as canceling.
    if (select.exec() != QDialog::Accepted || select.assortmentId().isNull())
        return;

    // Deleted once on this thread after finished, not by the pool: a run
    // outlives a closed window.
    auto *job = new OV_Thread_ImportExportController(m_exporter);
    // Leaves the deletion to the deleteLater connection below. The job is a QObject with events
    // still queued to it, so the worker thread must not destroy it after run().
    job->setAutoDelete(false);
    // The parameters are set before the start, as the pool may run the job at once on another
    // thread.
    job->setJob(target, mapping.mappingEntries(), select.assortmentId(), mapping.encoding(), mapping.articleType(),
                mapping.articlePackagingType());
    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("csvExportProgress"));
    progress.setWindowTitle(tr("Exporting to CSV files"));
    progress.setModal(true);
    // An export may go through several ranges; without these two settings the dialog would close
    // or reset at the end of the first one.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    connect(job, &OV_Thread_ImportExportController::setMaximum, &progress, &QProgressDialog::setMaximum, Qt::QueuedConnection);
    connect(job, &OV_Thread_ImportExportController::setValue, &progress, &QProgressDialog::setValue, Qt::QueuedConnection);
    connect(job, &OV_Thread_ImportExportController::setDialogText, &progress, &QProgressDialog::setLabelText,
            Qt::QueuedConnection);
    // Closing the dialog ends exec() below. As the signal is queued, it waits for that event loop
    // even if the job is done before the dialog opens.
    connect(job, &OV_Thread_ImportExportController::finished, &progress, &QProgressDialog::close, Qt::QueuedConnection);
    connect(job, &OV_Thread_ImportExportController::messageInformation, this, &FormMapping::messageInformation,
            Qt::QueuedConnection);
    connect(job, &OV_Thread_ImportExportController::messageCritical, this, &FormMapping::messageCritical,
            Qt::QueuedConnection);
    // The job is both sender and receiver here, so this connection still works when the progress
    // dialog or the window has gone.
    connect(job, &OV_Thread_ImportExportController::finished, job, &QObject::deleteLater, Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(job);
    // Blocks this slot but keeps handling events, so progress arrives while the job runs. The
    // dialog lives on the stack, and its connections end with it if the user closes it before the
    // job is done.
    progress.exec();
}
