/*
 * Copies chosen data groups from one source article to many products. The tree offers the groups
 * through a filtering proxy, and the ticked ones become a plan: a template article for ordinary
 * groups and a separate switch for the flags. The plan runs on a worker thread with its own
 * database connection, while a local event loop keeps the window and the progress dialog alive.
 * Source and products have to be set before the change button does anything.
 */
#include "gui/articletools/MassDataChangeDialog.h"
#include "ui_MassDataChangeDialog.h"

#include "articlelist/OV_ArticleListModel.h"
#include "core/datadef/OV_DataDefItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "db/ORV_Db_Controller.h"
#include "models/MassDataDataTypesModel.h"
#include "models/OV_MassDataTypeProxyModel.h"

#include <QEventLoop>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QThread>

#include <atomic>

MassDataChangeDialog::MassDataChangeDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::MassDataChangeDialog>())
    , m_groupModel(new MassDataDataTypesModel)
    , m_groupProxy(new OV_MassDataTypeProxyModel(this))
    , m_productModel(new OV_ArticleListModel(this))
{
    // Created without a parent in the initialiser list, so ownership passes to the dialog here.
    m_groupModel->setParent(this);
    ui->setupUi(this);
    m_groupModel->setRootItem(
        OV_TreeItemPtr(OV_DataDefinitionRegistry::instance()->createMassChangeItemTree(QStringLiteral("article")).data()));
    m_groupProxy->setSourceModel(m_groupModel);
    ui->treeView->setModel(m_groupProxy);
    ui->treeView->sortByColumn(0, Qt::AscendingOrder);
    ui->tableView->setModel(m_productModel);

    m_progress = new QProgressDialog(this);
    m_progress->setObjectName(QStringLiteral("massChangeProgress"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    // Reaching the maximum neither hides nor resets the progress; runOnWorker does both once the
    // thread has ended, and the same object serves later runs.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // A new QProgressDialog starts a timer that would show it on its own. The reset stops that
    // timer, so nothing appears before the first run.
    m_progress->reset();
    m_progress->hide();
}

MassDataChangeDialog::~MassDataChangeDialog() = default;

void MassDataChangeDialog::setSourceArticle(OrveloItem *article)
{
    m_source = article;
}

void MassDataChangeDialog::setProducts(const QList<OV_ArticleListItem> &rows)
{
    // The ids are kept apart from the table rows and replaced as a whole, so a second call never
    // adds to the earlier targets.
    m_productIds.clear();
    for (const OV_ArticleListItem &row : rows)
        m_productIds.append(row.id());
    m_productModel->resetRows(rows);
    // Columns fit their titles and cells (the first thousand rows), long
    // texts up to a limit.
    constexpr int widestColumn = 300;
    ui->tableView->resizeColumnsToContents();
    QHeaderView *header = ui->tableView->horizontalHeader();
    for (int column = 0; column < m_productModel->columnCount(); ++column) {
        // The title always fits: a column 800 wide shrinks to 300, but to 340 if its title needs
        // 340. Narrower columns stay as they are.
        const int limit = qMax(widestColumn, header->sectionSizeHint(column));
        if (header->sectionSize(column) > limit)
            header->resizeSection(column, limit);
    }
}

void MassDataChangeDialog::on_leSearchData_textChanged(const QString &text)
{
    m_groupProxy->setSearchText(text);
    // Rows that the changed filter brings back come up collapsed, so the tree is expanded again to
    // show the matches inside the groups.
    ui->treeView->expandAll();
}

void MassDataChangeDialog::on_showOnlySelected_clicked()
{
    m_groupProxy->setShowOnlySelected(ui->showOnlySelected->isChecked());
    ui->treeView->expandAll();
}

QModelIndexList MassDataChangeDialog::shownTopLevelRows() const
{
    // Read through the proxy, so the select and deselect buttons start from the top-level rows
    // that the current filter lets through.
    QModelIndexList rows;
    for (int row = 0; row < m_groupProxy->rowCount(); ++row)
        rows.append(m_groupProxy->index(row, 0));
    return rows;
}

void MassDataChangeDialog::on_pbSelectAll_clicked()
{
    m_groupProxy->selectIndexes(shownTopLevelRows());
    ui->treeView->viewport()->update();
}

void MassDataChangeDialog::on_pbDeselectall_clicked()
{
    m_groupProxy->deselectIndexes(shownTopLevelRows());
    ui->treeView->viewport()->update();
}

void MassDataChangeDialog::on_btCancel_clicked()
{
    reject();
}

QStringList MassDataChangeDialog::checkedGroups() const
{
    QStringList groups;
    for (const QModelIndex &index : m_groupProxy->checkedSourceIndexes())
        groups.append(index.data(OV_DataDefItem::FieldDataDefId).toString());
    return groups;
}

void MassDataChangeDialog::on_btChangeData_clicked()
{
    QStringList groups = checkedGroups();
    // Without a source, a ticked group or a target there is nothing to write, and the click ends
    // without a message.
    if (!m_source || groups.isEmpty() || m_productIds.isEmpty())
        return;
    OV_MassDataChangeRun::Plan plan;
    plan.targets = m_productIds;
    plan.batchSize = m_batchSize;
    // Flags are not part of the template, so their group leaves the list and sets a switch
    // instead. Going backwards keeps the indexes still to be visited valid: with A, flags, B,
    // removing index 1 does not move A at 0.
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        if (OV_MassDataChangeRun::isFlagsGroup(groups.at(i))) {
            plan.copyFlags = true;
            groups.removeAt(i);
        }
    }
    const QString parentName = QStringLiteral("article");
    for (const QString &group : std::as_const(groups))
        OV_MassDataChangeRun::copyDataGroup(*m_source, group, parentName, plan.templateArticle);
    // False when flags were the only ticked group; the run then has no template to apply, and the
    // progress label and the final message differ.
    plan.withTemplate = !groups.isEmpty();
    const OV_MassDataChangeRun::Outcome outcome = runOnWorker(plan);
    // Kept true once set, so a later run that changes nothing does not hide an earlier one that
    // did.
    m_wroteData = m_wroteData || outcome.changed > 0;
    report(outcome, plan.withTemplate, int(plan.targets.size()));
}

OV_MassDataChangeRun::Outcome MassDataChangeDialog::runOnWorker(const OV_MassDataChangeRun::Plan &given)
{
    OV_MassDataChangeRun::Plan plan = given;
    // Gives the worker a template that shares no data with the caller's plan.
    plan.templateArticle.detach();
    // Read here on the GUI thread; the worker gets only the id and never touches the borrowed
    // source article.
    const QUuid sourceId = m_source->value(QStringLiteral("Id")).toUuid();
    const Orvelo_DB_Connection main = ORV_Db_Controller::instance()->connection();
    QProgressDialog *progress = m_progress;
    // Set on the GUI thread and read on the worker, hence atomic. The connection below refers to
    // this local variable and must be cut before the function returns.
    std::atomic_bool cancelled{false};
    const QMetaObject::Connection onCancel =
        connect(progress, &QProgressDialog::canceled, this, [&cancelled] { cancelled = true; });
    progress->setLabelText(plan.copyFlags && !plan.withTemplate ? tr("Mass data change for Flags...")
                                                                 : tr("Changing data..."));
    progress->setRange(0, int(plan.targets.size()));
    progress->setValue(0);
    progress->show();

    OV_MassDataChangeRun::Outcome outcome;
    // The lambda captures locals by reference. That holds because this function does not return
    // before the thread has ended.
    QThread *worker = QThread::create([&] {
        QString name;
        {
            Orvelo_DB_Connection own(main);
            // A Qt SQL connection may be used only in the thread that created it, so the worker
            // clones the main one. An empty name means the clone failed, and there is then nothing
            // to close or remove.
            name = own.cloneConnection();
            if (name.isEmpty()) {
                outcome.error = own.lastError();
                return;
            }
            {
                OV_MassDataChangeRun run(own);
                const OV_Result<QSet<QUuid>> flags =
                    plan.copyFlags ? run.flagsOf(sourceId) : OV_Result<QSet<QUuid>>(QSet<QUuid>());
                if (!flags) {
                    outcome.error = flags.errorMessage();
                } else {
                    plan.sourceFlags = flags.value();
                    outcome = run.run(plan, [&](int done, int total) {
                        // The worker waits until the progress shows the
                        // batch, so a Cancel seen there stops this batch.
                        QMetaObject::invokeMethod(
                            progress,
                            [progress, done, total] {
                                progress->setMaximum(total);
                                // The progress dialog is modal, so setValue also processes waiting
                                // events. A click on Cancel is therefore handled before the worker
                                // goes on to read the flag.
                                progress->setValue(done);
                            },
                            Qt::BlockingQueuedConnection);
                        return !cancelled.load();
                    });
                }
            }
            QSqlDatabase::database(name, false).close();
        }
        // Called only after the inner blocks have ended: the run and the connection object must be
        // gone, because Qt requires that nothing still uses a connection being removed.
        QSqlDatabase::removeDatabase(name);
    });
    QEventLoop loop;
    // Connected before the start, so even a worker that ends at once still leaves a queued quit
    // for the loop. The loop must run meanwhile, or the blocking progress calls would never
    // return.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be deleted while running.
    worker->wait();
    delete worker;
    disconnect(onCancel);
    progress->reset();
    progress->hide();
    return outcome;
}

void MassDataChangeDialog::report(const OV_MassDataChangeRun::Outcome &outcome, bool withTemplate, int total)
{
    // An error goes before a cancel, and a cancel before success. If a run over 500 products fails
    // with 100 done, the text also says that 100 of 500 were written.
    if (!outcome.error.isEmpty()) {
        QString text = tr("Error in mass data change: %1").arg(outcome.error);
        if (outcome.done > 0)
            text += QLatin1Char('\n') + tr("%1 of %2 product(s) were written before.").arg(outcome.done).arg(total);
        QMessageBox::critical(this, tr("Error"), text);
        return;
    }
    if (outcome.cancelled) {
        QMessageBox::information(this, tr("Cancelled"),
                                 tr("Cancelled after %1 of %2 product(s); %3 product(s) updated.")
                                     .arg(outcome.done)
                                     .arg(total)
                                     .arg(outcome.changed));
        return;
    }
    // A run for flags alone ends without a success message.
    if (withTemplate)
        QMessageBox::information(this, tr("Data changed"), tr("%1 product(s) updated.").arg(outcome.changed));
}
