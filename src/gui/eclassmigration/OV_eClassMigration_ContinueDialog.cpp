/*
 * Lists the job tickets in one table and the articles of the current ticket in another, and hands
 * a chosen ticket over to the migration dialog. Tickets and articles are read by loader threads,
 * whose results come back as queued signals and are kept in hashes by ticket id. The ticket table
 * shows its model through a sorting proxy, so a view index has to be mapped to the source before a
 * row is looked up. After the migration dialog closes, the tickets are requested again.
 */
#include "gui/eclassmigration/OV_eClassMigration_ContinueDialog.h"

#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "eclassmigration/OV_eClassMigration_AsyncLoader.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "gui/eclassmigration/OV_Migration_Main_Dialog.h"
#include "gui/eclassmigration/OV_eClassMigration_Start.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

// The field names serve twice: unchanged as keys into the items, and translated as column titles.
// The context comes from the caller because translations are looked up per class name, and the
// titles are fixed here once, so a later language change does not reach them.
OV_eClassMigration_ItemRowsModel::OV_eClassMigration_ItemRowsModel(const QStringList &fields, const char *context,
                                                                   QObject *parent)
    : QAbstractTableModel(parent)
    , m_fields(fields)
{
    for (const QString &field : fields)
        m_headers << QCoreApplication::translate(context, field.toUtf8().constData());
}

void OV_eClassMigration_ItemRowsModel::setRows(const QList<OrveloItem> &rows)
{
    // The reset tells attached proxies and views to drop their old indexes. A view's selection
    // model is cleared by it without signals, so after a refresh no row is current until the user
    // picks one.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int OV_eClassMigration_ItemRowsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0, as Qt's model rules ask of flat models.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OV_eClassMigration_ItemRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant OV_eClassMigration_ItemRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_fields.size())
        return QVariant();
    // The raw item value is returned for both roles; subclasses replace it only where the shown
    // text has to differ.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows.at(index.row()).value(m_fields.at(index.column()));
    return QVariant();
}

QVariant OV_eClassMigration_ItemRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall through to the base class, which numbers the rows from
    // 1.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags OV_eClassMigration_ItemRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

OV_eClassMigration_JobTicketsModel::OV_eClassMigration_JobTicketsModel(QObject *parent)
    : OV_eClassMigration_ItemRowsModel({QStringLiteral("Sequence"), QStringLiteral("SourceVersion"),
                                        QStringLiteral("TargetVersion"), QStringLiteral("Created"),
                                        QStringLiteral("SelectedArticles"), QStringLiteral("AssortmentId"),
                                        QStringLiteral("Status"), QStringLiteral("LastEditedVersion"),
                                        QStringLiteral("LastUpdated")},
                                       "OV_eClassMigration_JobTicketsModel", parent)
{
}

// Turns the status code and the assortment id into readable text, for display only. EditRole still
// gives the raw value. The sorting proxy compares DisplayRole by default, so these two columns
// sort by the shown text and not by code or id.
QVariant OV_eClassMigration_JobTicketsModel::data(const QModelIndex &index, int role) const
{
    // The row is checked here as well, because at() is called before the base class gets to make
    // its own range check.
    if (index.isValid() && role == Qt::DisplayRole && index.row() < m_rows.size()) {
        const OrveloItem &row = m_rows.at(index.row());
        if (index.column() == columnOf(QStringLiteral("Status"))) {
            bool known = false;
            const int code = row.value(QStringLiteral("Status")).toInt(&known);
            // A status that is not a number shows as an empty cell instead of passing for code 0.
            return known ? OV_eClassMigration_Manager::instance()->statusTexts.value(code) : QString();
        }
        if (index.column() == columnOf(QStringLiteral("AssortmentId"))) {
            const QUuid id = row.value(QStringLiteral("AssortmentId")).toUuid();
            // A null id means the ticket has no assortment and leaves the cell empty. An id that
            // is not in the hash yields the name of a default-constructed assortment.
            return id.isNull() ? QString() : m_assortments.value(id).name();
        }
    }
    return OV_eClassMigration_ItemRowsModel::data(index, role);
}

OV_eClassMigration_JosbModel::OV_eClassMigration_JosbModel(QObject *parent)
    : OV_eClassMigration_ItemRowsModel({QStringLiteral("EAN"), QStringLiteral("Artikelnummer"), QStringLiteral("Text1")},
                                       "OV_eClassMigration_JosbModel", parent)
{
}

// Builds the widgets first, then the models, then the connections, and requests the tickets last.
// The object names matter: connectSlotsByName ties the button named pbContinue to
// on_pbContinue_clicked through them, so renaming one side alone silently disconnects the button.
OV_eClassMigration_ContinueDialog::OV_eClassMigration_ContinueDialog(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OV_eClassMigration_ContinueDialog"));
    resize(841, 554);
    setWindowTitle(tr("Orvelo® Itemvault - Continue Migration"));
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    auto *upper = new QWidget(splitter);
    auto *upperGrid = new QGridLayout(upper);
    upperGrid->setContentsMargins(0, 0, 0, 0);
    upperGrid->addWidget(new QLabel(tr("Existing Job Tickets:"), upper), 0, 0);
    m_tickets = new QTableView(upper);
    m_tickets->setObjectName(QStringLiteral("tvJobTickets"));
    upperGrid->addWidget(m_tickets, 1, 0);
    auto *lower = new QWidget(splitter);
    auto *lowerGrid = new QGridLayout(lower);
    lowerGrid->setContentsMargins(0, 0, 0, 0);
    lowerGrid->addWidget(new QLabel(tr("Articles for the job ticket:"), lower), 0, 0);
    m_jobs = new QTableView(lower);
    m_jobs->setObjectName(QStringLiteral("tvArticleJobs"));
    lowerGrid->addWidget(m_jobs, 1, 0);
    column->addWidget(splitter);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSizeConstraint(QLayout::SetMinimumSize);
    buttons->addStretch();
    auto *proceed = new QPushButton(tr("Continue"), this);
    proceed->setObjectName(QStringLiteral("pbContinue"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    buttons->addWidget(proceed);
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    m_ticketsModel = new OV_eClassMigration_JobTicketsModel(this);
    m_ticketsProxy = new QSortFilterProxyModel(this);
    m_jobsModel = new OV_eClassMigration_JosbModel(this);
    // Needs m_ticketsModel to exist already, since it passes the assortments on to it.
    loadAssortments();
    m_ticketsProxy->setSourceModel(m_ticketsModel);
    m_tickets->setModel(m_ticketsProxy);
    m_tickets->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tickets->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tickets->setSortingEnabled(true);
    m_jobs->setModel(m_jobsModel);
    // This has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would be tied to the replaced one.
    connect(m_tickets->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &OV_eClassMigration_ContinueDialog::currentChanged);
    QMetaObject::connectSlotsByName(this);
    requestJobTickets();
}

OV_eClassMigration_ContinueDialog::~OV_eClassMigration_ContinueDialog() = default;

void OV_eClassMigration_ContinueDialog::loadAssortments()
{
    const QList<Orvelo_Assortment> rows = Orvelo_Assortment_Db_Object::instance()->select(
        QVariantList{QVariant(ORV_Db_Controller::instance()->clientId())});
    for (const Orvelo_Assortment &row : rows)
        m_assortments.insert(row.id(), row);
    // The model keeps its own copy, so a later change to m_assortments has to be passed on again
    // to become visible in the table.
    m_ticketsModel->setAssortments(m_assortments);
}

void OV_eClassMigration_ContinueDialog::requestJobTickets()
{
    // The loader has no parent and deletes itself once its thread has finished. The queued
    // connection brings the result to the dialog's thread, and Qt drops it if the dialog is gone
    // by then.
    auto *loader = new OV_eClassMigration_AsyncLoader(OV_eClassMigration_AsyncLoader::LoadTickets);
    connect(loader, &OV_eClassMigration_AsyncLoader::returnJobTickets, this,
            &OV_eClassMigration_ContinueDialog::requestedJobTickets, Qt::QueuedConnection);
    connect(loader, &QThread::finished, loader, &QObject::deleteLater);
    loader->start(QThread::InheritPriority);
}

void OV_eClassMigration_ContinueDialog::requestedJobTickets(const QList<OrveloItem> &tickets)
{
    // Entries are replaced by id, so a refresh updates the known tickets in place.
    for (const OrveloItem &ticket : tickets)
        m_ticketsById.insert(ticket.value(QStringLiteral("Id")).toUuid(), ticket);
    m_ticketsModel->setRows(tickets);
    m_tickets->resizeColumnsToContents();
}

// Answers can arrive in another order than the selections. If the user picks ticket A and then B,
// a late answer for A is stored under A but not shown, because m_selectedId is already B.
void OV_eClassMigration_ContinueDialog::requestedJobs(const QUuid &ticketId, const QList<OrveloItem> &jobs)
{
    m_jobsByTicket.insert(ticketId, jobs);
    if (ticketId != m_selectedId)
        return;
    m_jobsModel->setRows(jobs);
    m_jobs->resizeColumnsToContents();
}

void OV_eClassMigration_ContinueDialog::currentChanged(const QModelIndex &current, const QModelIndex &)
{
    // With sorting on, row 0 of the view may be row 4 of the model, so the index is mapped before
    // rows() is read.
    const QModelIndex source = m_ticketsProxy->mapToSource(current);
    if (!source.isValid())
        return;
    const QUuid id = m_ticketsModel->rows().at(source.row()).value(QStringLiteral("Id")).toUuid();
    m_selectedId = id;
    m_selectedTicket = m_ticketsById.value(id);
    // Shows what an earlier selection has already loaded, or an empty table the first time; the
    // loader started below then replaces it with the current rows.
    m_jobsModel->setRows(m_jobsByTicket.value(id));
    auto *loader = new OV_eClassMigration_AsyncLoader(OV_eClassMigration_AsyncLoader::LoadJobs);
    loader->setJobTicketId(id);
    // The signal carries only the jobs, so the lambda adds the id of the ticket they were
    // requested for. Reading m_selectedId on arrival instead would file late answers under the
    // wrong ticket.
    connect(loader, &OV_eClassMigration_AsyncLoader::returnJobs, this,
            [this, id](const QList<OrveloItem> &jobs) { requestedJobs(id, jobs); }, Qt::QueuedConnection);
    connect(loader, &QThread::finished, loader, &QObject::deleteLater);
    loader->start(QThread::InheritPriority);
}

void OV_eClassMigration_ContinueDialog::on_pbCancel_clicked()
{
    close();
}

void OV_eClassMigration_ContinueDialog::on_pbContinue_clicked()
{
    const QModelIndex source = m_ticketsProxy->mapToSource(m_tickets->currentIndex());
    if (!source.isValid())
        return;
    const OrveloItem ticket = m_ticketsModel->rows().at(source.row());
    // 2 is the status the run driver writes when a run has finished.
    if (ticket.value(QStringLiteral("Status")).toInt() == 2) {
        QMessageBox::information(this, tr("Is Finished"), tr("You cannot continue a finished job."), QMessageBox::Ok);
        return;
    }
    // Only the jobs of this ticket, whichever list arrived last.
    const QUuid ticketId = ticket.value(QStringLiteral("Id")).toUuid();
    QList<QUuid> articleIds;
    for (const OrveloItem &job : m_jobsByTicket.value(ticketId))
        articleIds.append(job.value(QStringLiteral("ArticleId")).toUuid());
    OV_eClassMigration_Manager *manager = OV_eClassMigration_Manager::instance();
    const OrveloItem selected = m_ticketsById.value(ticketId, ticket);
    // A continued run creates no ticket of its own: the run driver takes its start and target
    // release from this state, so it is set before the dialog runs.
    manager->state().jobTicket = selected;
    const QString from = selected.value(QStringLiteral("LastEditedVersion")).toString();
    const QString to = selected.value(QStringLiteral("TargetVersion")).toString();
    const QUuid assortmentId = selected.value(QStringLiteral("AssortmentId")).toUuid();
    auto dialog = std::make_unique<OV_Migration_Main_Dialog>(this);
    // The page registry is read after the dialog has been built. If entry 1 is not a start page
    // the cast gives null and the dialog opens without being prepared.
    if (auto *start = qobject_cast<OV_eClassMigration_Start *>(OV_Migration_Main_Dialog::pageRegistry().value(1))) {
        start->newJobTicket = false;
        start->init(false);
        start->setSelectedArticles(articleIds);
        start->setContinueMode(true);
        // Without an assortment the start page gets only the two releases; otherwise it also gets
        // the assortment loaded at construction.
        if (assortmentId.isNull())
            start->setContinueVersions(from, to);
        else
            start->setContinueAssortment(from, to, m_assortments.value(assortmentId));
    }
    dialog->exec();
    // exec returns when the migration dialog closes. The run may have changed the ticket's status
    // and last release by then, so the list is read again.
    requestJobTickets();
}
