/*
 * Builds four lists, one per tab, each a standard item model behind a sort and filter proxy, and
 * starts one background query for each. The results come back queued to fillList() or
 * loadFailed(), which update the tab titles and the message label. Filtering, CSV export and redo
 * work on the proxies, so they see the shown rows and not the whole lists. A confirmed redo leaves
 * its mode and keys in members that the caller reads after the dialog was accepted.
 */
#include "gui/publishing/PublishHistoryDialog.h"

#include "core/datadef/OV_DataDef.h"
#include "csvexport/OV_CsvWriter.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "media/OV_DbQueryTask.h"
#include "ui_PublishHistoryDialog.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>

namespace {

const char *const kHistoryDateFormat = "dd.MM.yyyy hh:mm:ss";

// Looks the field up by name in the item's own data definition; an unknown name ends up as field
// id -1.
QVariant historyActionValue(const OrveloItem &action, const QString &name)
{
    return action.value(action.dataDef().fieldIdsByName().value(name, -1));
}

// Makes a read-only cell that holds its value twice: as text for display and raw under
// Qt::UserRole. The proxies sort by the raw value, since as text "01.02.2024" would come before
// the earlier "02.01.2024".
QStandardItem *historyCell(const QVariant &value)
{
    auto *item = new QStandardItem;
    if (value.metaType().id() == QMetaType::QDateTime)
        item->setText(value.toDateTime().toString(QLatin1String(kHistoryDateFormat)));
    else
        item->setText(value.toString());
    item->setData(value, Qt::UserRole);
    item->setEditable(false);
    return item;
}

// Turns a database value into a QDateTime where it can, so that historyCell() formats it and the
// column sorts by time. Null gives an empty cell; a value that is no date is passed on unchanged
// and is still shown.
QVariant historyDate(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    const QDateTime time = value.toDateTime();
    return time.isValid() ? QVariant(time) : value;
}

// A null id gives an empty text instead of a row of zeros. on_btRedo_clicked() puts the braces
// back that are left out here.
QString historyUuidText(const QVariant &value)
{
    const QUuid id = OV_SqlDialect::variantToUuid(value);
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces);
}

} // namespace

// The lists and their views must be complete before updateTabTitles() and updateRedoButton() run,
// because both reach into the models, proxies and selection models. The queries start last and
// deliver later through the event loop.
PublishHistoryDialog::PublishHistoryDialog(const OrveloItem &action, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::PublishHistoryDialog)
{
    ui->setupUi(this);
    m_actionId = OV_SqlDialect::variantToUuid(historyActionValue(action, QStringLiteral("Id")));
    const QDateTime date = historyActionValue(action, QStringLiteral("Date")).toDateTime();
    const int counter = historyActionValue(action, QStringLiteral("PublishCounter")).toInt();
    // Publish counter 7 on 31 January 2024 at 14:05:09 gives "PublishHistory_7_20240131_140509";
    // the export adds an ending for the tab.
    m_exportBaseName = QStringLiteral("PublishHistory_%1_%2").arg(counter).arg(date.toString(QStringLiteral("yyyyMMdd_hhmmss")));
    ui->lbAction->setText(tr("Publish of %1  |  Data exchange Ref. N° %2  |  State: %3")
                              .arg(date.toString(QLatin1String(kHistoryDateFormat)))
                              .arg(counter)
                              .arg(historyActionValue(action, QStringLiteral("State")).toString()));

    // The outer order follows the Tab enum, the inner order the cells that fillList() appends; a
    // column added here needs its cell there.
    const QList<QStringList> headers = {
        {tr("Article Id"), tr("EAN"), tr("Create date"), tr("Last updated date")},
        {tr("Quelle"), tr("DokArt"), tr("DokType")},
        {tr("Group Id"), tr("Group name"), tr("Parent"), tr("Mode")},
        {tr("EAN"), tr("Group"), tr("Article Id"), tr("Mode")}};
    // Articles start sorted by EAN, the other lists by their first column.
    const int sortColumns[TabCount] = {1, 0, 0, 0};
    for (int tab = 0; tab < TabCount; ++tab) {
        m_models[tab] = new QStandardItemModel(this);
        m_models[tab]->setHorizontalHeaderLabels(headers.at(tab));
        m_proxies[tab] = new QSortFilterProxyModel(this);
        m_proxies[tab]->setSourceModel(m_models[tab]);
        m_proxies[tab]->setSortRole(Qt::UserRole);
        // -1 makes the filter look at all columns, so a row stays when any of its cells contains
        // the text.
        m_proxies[tab]->setFilterKeyColumn(-1);
        m_proxies[tab]->setFilterCaseSensitivity(Qt::CaseInsensitive);
        QTreeView *v = view(tab);
        v->setModel(m_proxies[tab]);
        v->setAlternatingRowColors(true);
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setRootIsDecorated(false);
        v->setUniformRowHeights(true);
        v->setSortingEnabled(true);
        v->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // setSortingEnabled() already sorts by whatever the header indicates, so the wanted column
        // is set after it.
        v->sortByColumn(sortColumns[tab], Qt::AscendingOrder);
        // setModel() gives the view a new selection model, so this connection has to come after
        // it.
        connect(v->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PublishHistoryDialog::updateRedoButton);
    }
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &PublishHistoryDialog::updateRedoButton);
    ui->lbEmpty->hide();
    ui->tabWidget->setCurrentIndex(0);
    updateTabTitles();
    updateRedoButton();

    // The dialect decides how names are quoted; without an open connection a default one stands in
    // so that the statements can still be built.
    const OV_SqlDialect &dialect = ORV_Db_Controller::instance()->connection().isOpen()
        ? OV_SqlDialect::dialect(ORV_Db_Controller::instance()->connection().dialectKind())
        : OV_SqlDialect::sqlDialect();
    const auto q = [&dialect](const char *name) { return dialect.quote(QString::fromLatin1(name)); };
    const QString byAction = QStringLiteral(" WHERE %1 = ?").arg(q("PublishingActionId"));
    // fillList() reads the result by position, so the column order of these four statements is
    // part of its contract.
    startQuery(TabArticles, QStringLiteral("SELECT %1, %2, %3, %4 FROM %5").arg(q("ArticleId"), q("EAN"), q("CreateDate"), q("LastUpdatedDate"), q("PublishHistoryArticles")) + byAction);
    startQuery(TabMedia, QStringLiteral("SELECT %1, %2, %3 FROM %4").arg(q("Quelle"), q("DokArt"), q("DokType"), q("PublishHistoryMedia")) + byAction);
    // The fifth column, the entry id, is not shown. It travels with the row as the key for a redo;
    // the group map statement does the same.
    startQuery(TabGroupSystem, QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6").arg(q("GroupId"), q("GroupName"), q("Parent"), q("Mode"), q("GroupSystemEntryId"), q("PublishHistoryGroupSystemEntries")) + byAction);
    startQuery(TabGroupMap, QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6").arg(q("EAN"), q("Group"), q("ArticleId"), q("Mode"), q("GroupMapEntryId"), q("PublishHistoryGroupMapEntries")) + byAction);
}

PublishHistoryDialog::~PublishHistoryDialog()
{
    delete ui;
}

// Any value other than the first three tabs gives the group map tree, so callers check the range
// of a tab index before they ask.
QTreeView *PublishHistoryDialog::view(int tab) const
{
    switch (tab) {
    case TabArticles:
        return ui->tvArticles;
    case TabMedia:
        return ui->tvMedia;
    case TabGroupSystem:
        return ui->tvGroupSystem;
    default:
        return ui->tvGroupMap;
    }
}

// Runs the statement as a background task, with the action's id bound in the form that the
// connection's dialect and driver expect.
void PublishHistoryDialog::startQuery(int tab, const QString &sql)
{
    Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
    const QVariant id = OV_SqlValue::toSql(QVariant(m_actionId), QMetaType::UnknownType,
                                           OV_SqlDialect::dialect(connection.dialectKind()),
                                           OV_SqlDriver(connection.driverName()));
    auto *task = new OV_DbQueryTask(sql, {id});
    // The dialog is the context object, so the lambda runs in its thread and is dropped if the
    // dialog is destroyed before the rows arrive.
    connect(task, &OV_DbQueryTask::rowsLoaded, this, [this, tab](const QList<QVariantList> &rows) { fillList(tab, rows); },
            Qt::QueuedConnection);
    // Only a failure is handled here; a successful load shows itself through rowsLoaded.
    connect(task, &OV_DbQueryTask::taskFinished, this,
            [this, tab](bool ok, const QString &error) {
                if (!ok)
                    loadFailed(tab, error);
            },
            Qt::QueuedConnection);
    OV_WorkerTask::start(task);
}

// Replaces the tab's rows with the query result and marks the tab as loaded, which unlocks redo
// and export for it.
void PublishHistoryDialog::fillList(int tab, const QList<QVariantList> &rows)
{
    QStandardItemModel *model = m_models[tab];
    model->removeRows(0, model->rowCount());
    // The smallest number of columns per tab, including the hidden entry id of the two group
    // lists. Shorter rows are skipped, so the at() calls below stay in range.
    const int minimum[TabCount] = {4, 3, 5, 5};
    for (const QVariantList &v : rows) {
        if (v.size() < minimum[tab])
            continue;
        QList<QStandardItem *> items;
        switch (tab) {
        case TabArticles:
            items = {historyCell(historyUuidText(v.at(0))), historyCell(v.at(1)), historyCell(historyDate(v.at(2))), historyCell(historyDate(v.at(3)))};
            break;
        case TabMedia:
            items = {historyCell(v.at(0)), historyCell(v.at(1)), historyCell(v.at(2))};
            break;
        case TabGroupSystem:
            items = {historyCell(v.at(0)), historyCell(v.at(1)), historyCell(v.at(2)), historyCell(v.at(3))};
            // The entry id sits on the first cell under its own role, because Qt::UserRole already
            // holds the value to sort by. on_btRedo_clicked() reads it from column 0.
            items.first()->setData(OV_SqlDialect::variantToUuid(v.at(4)), Qt::UserRole + 1);
            break;
        default:
            items = {historyCell(v.at(0)), historyCell(v.at(1)), historyCell(historyUuidText(v.at(2))), historyCell(v.at(3))};
            items.first()->setData(OV_SqlDialect::variantToUuid(v.at(4)), Qt::UserRole + 1);
            break;
        }
        model->appendRow(items);
    }
    m_loaded[tab] = true;
    updateTabTitles();
    // Emptiness is judged only when all four lists are there. A failed tab never counts as loaded,
    // so the error text in lbEmpty is not overwritten: three empty lists and one failed one still
    // show the error.
    const bool allLoaded = m_loaded[0] && m_loaded[1] && m_loaded[2] && m_loaded[3];
    if (allLoaded) {
        bool empty = true;
        for (QStandardItemModel *m : m_models)
            empty = empty && m->rowCount() == 0;
        ui->lbEmpty->setText(tr("No history was recorded for this publishing action."));
        ui->lbEmpty->setVisible(empty);
    }
    updateRedoButton();
}

// Leaves m_loaded false, which keeps redo and export disabled for this tab. When several queries
// fail, the label shows the latest error while each failed tab carries "error" in its title.
void PublishHistoryDialog::loadFailed(int tab, const QString &error)
{
    qWarning() << "PublishHistoryDialog : loading the publish history failed :" << error;
    m_failed[tab] = true;
    updateTabTitles();
    ui->lbEmpty->setText(tr("The publish history could not be loaded: %1").arg(error));
    ui->lbEmpty->show();
}

// The number is the full size of the list, not the filtered one: with 3 of 10 rows shown the title
// still says 10.
void PublishHistoryDialog::updateTabTitles()
{
    const QStringList names = {tr("Articles (%1)"), tr("Media (%1)"), tr("Group system (%1)"), tr("Group map (%1)")};
    for (int tab = 0; tab < TabCount; ++tab) {
        QString count;
        if (m_failed[tab])
            count = tr("error");
        else if (m_loaded[tab])
            count = QString::number(m_models[tab]->rowCount());
        else
            count = tr("loading...");
        ui->tabWidget->setTabText(tab, names.at(tab).arg(count));
    }
}

// The text is taken literally, without wildcards, and applies to all four lists, also those on
// tabs not in front. The buttons are updated because the number of shown rows may have changed.
void PublishHistoryDialog::on_edFilter_textChanged(const QString &text)
{
    for (QSortFilterProxyModel *proxy : m_proxies)
        proxy->setFilterFixedString(text);
    updateRedoButton();
}

// Runs whenever the tab, the selection, the filter or the rows change. No selection means "all
// shown rows", and the button text says which of the two a click will use.
void PublishHistoryDialog::updateRedoButton()
{
    const int tab = ui->tabWidget->currentIndex();
    if (tab < 0 || tab >= TabCount)
        return;
    const int selected = int(view(tab)->selectionModel()->selectedRows().size());
    const int shown = m_proxies[tab]->rowCount();
    // With 2 of 10 shown rows selected n is 2, without a selection it is 10. The export ignores
    // the selection and depends on the shown rows alone.
    const int n = selected == 0 ? shown : selected;
    ui->btRedo->setEnabled(m_loaded[tab] && n > 0);
    ui->btExportCsv->setEnabled(m_loaded[tab] && shown > 0);
    QString text;
    switch (tab) {
    case TabArticles:
        text = selected == 0 ? tr("Redo publish (all shown articles)...") : tr("Redo publish (%1 selected articles)...").arg(selected);
        break;
    case TabMedia:
        text = selected == 0 ? tr("Redo publish (all shown media)...") : tr("Redo publish (%1 selected media)...").arg(selected);
        break;
    default:
        text = selected == 0 ? tr("Redo publish (all shown entries)...") : tr("Redo publish (%1 selected entries)...").arg(selected);
        break;
    }
    ui->btRedo->setText(text);
}

// Collects the keys of the selected or else all shown rows, asks for confirmation and closes the
// dialog accepted. Nothing is published here; the caller starts the redo from the stored mode and
// keys.
void PublishHistoryDialog::on_btRedo_clicked()
{
    const int tab = ui->tabWidget->currentIndex();
    if (tab < 0 || tab >= TabCount)
        return;
    QSortFilterProxyModel *proxy = m_proxies[tab];
    QModelIndexList rows = view(tab)->selectionModel()->selectedRows(0);
    if (rows.isEmpty()) {
        for (int r = 0; r < proxy->rowCount(); ++r)
            rows.append(proxy->index(r, 0));
    }
    // Sets, because several rows can carry the same key: three media rows of one Quelle count as
    // 1, and that is the number the question names.
    QSet<QUuid> ids;
    QSet<QString> sources;
    for (const QModelIndex &index : std::as_const(rows)) {
        if (tab == TabArticles) {
            // The cell holds the id without braces. An empty cell turns into "{}", which parses to
            // a null id and is left out.
            QString text = index.data(Qt::UserRole).toString();
            if (!text.startsWith(QLatin1Char('{')))
                text = QLatin1Char('{') + text + QLatin1Char('}');
            const QUuid id(text);
            if (!id.isNull())
                ids.insert(id);
        } else if (tab == TabMedia) {
            const QString source = index.data(Qt::UserRole).toString();
            if (!source.isEmpty())
                sources.insert(source);
        } else {
            const QUuid id = index.data(Qt::UserRole + 1).toUuid();
            if (!id.isNull())
                ids.insert(id);
        }
    }
    // Rows without a usable key may leave nothing to do; then the dialog simply stays open.
    const int size = int(tab == TabMedia ? sources.size() : ids.size());
    if (size == 0)
        return;
    QString question;
    switch (tab) {
    case TabArticles:
        question = tr("Publish %1 article(s) again?\n\nThe articles are exported completely, independent of their publish state. A new publishing action with a new data exchange reference number is created.");
        break;
    case TabMedia:
        question = tr("Publish the media of %1 Quelle(n) again?\n\nThe files are exported completely, independent of their publish state. A new publishing action with a new data exchange reference number is created.");
        break;
    case TabGroupSystem:
        question = tr("Publish %1 group system entries again?\n\nThe entries are exported with their current data, the xml contains no articles. A new publishing action with a new data exchange reference number is created.");
        break;
    default:
        question = tr("Publish %1 group map entries again?\n\nThe entries are exported with their current data, the xml contains no articles. A new publishing action with a new data exchange reference number is created.");
        break;
    }
    if (QMessageBox::question(this, tr("Redo publish"), question.arg(size), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Just one of the three sets is filled afterwards, the one that belongs to the mode.
    m_redoArticleIds.clear();
    m_redoMediaSources.clear();
    m_redoEntryIds.clear();
    // Works because RedoMode lists the tabs in the same order, shifted by one for RedoNone:
    // TabMedia 1 becomes RedoMedia 2.
    m_redoMode = tab + 1;
    if (tab == TabArticles)
        m_redoArticleIds = ids;
    else if (tab == TabMedia)
        m_redoMediaSources = sources;
    else
        m_redoEntryIds = ids;
    accept();
}

void PublishHistoryDialog::on_btClose_clicked()
{
    m_redoMode = RedoNone;
    reject();
}

// Uses the display texts, so dates appear as in the list and hidden ids are left out. Given a
// proxy, it writes the rows as filtered and sorted at the moment.
QByteArray PublishHistoryDialog::csvContent(const QAbstractItemModel *model)
{
    QByteArray out("\xEF\xBB\xBF");
    QStringList header;
    for (int c = 0; c < model->columnCount(); ++c)
        header.append(model->headerData(c, Qt::Horizontal).toString());
    OV_CsvWriter::appendExactCsvLine(header, out);
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList line;
        for (int c = 0; c < model->columnCount(); ++c)
            line.append(model->index(r, c).data(Qt::DisplayRole).toString());
        OV_CsvWriter::appendExactCsvLine(line, out);
    }
    return out;
}

void PublishHistoryDialog::on_btExportCsv_clicked()
{
    const int tab = ui->tabWidget->currentIndex();
    if (tab < 0 || tab >= TabCount)
        return;
    // In the order of the Tab enum, as endings.at(tab) picks by tab index.
    const QStringList endings = {QStringLiteral("_Articles.csv"), QStringLiteral("_Media.csv"),
                                 QStringLiteral("_GroupSystem.csv"), QStringLiteral("_GroupMap.csv")};
    const QString proposal = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/')
                             + m_exportBaseName + endings.at(tab);
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Export publish history as csv"), proposal,
                                                        tr("CSV files (*.csv)"));
    if (chosen.isEmpty())
        return;
    exportCsv(csvFileName(chosen));
}

QString PublishHistoryDialog::csvFileName(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".csv");
}

// Checks the tab itself, as it can be called without on_btExportCsv_clicked(). An existing file is
// overwritten.
bool PublishHistoryDialog::exportCsv(const QString &fileName)
{
    const int tab = ui->tabWidget->currentIndex();
    if (tab < 0 || tab >= TabCount)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QMessageBox::critical(this, tr("Export publish history"), tr("Can not open file : %1  for writing").arg(fileName));
        return false;
    }
    const QByteArray content = csvContent(m_proxies[tab]);
    // QFile buffers, so a full disk may show up only in flush(); both results are needed before
    // success is reported.
    if (file.write(content) != content.size() || !file.flush()) {
        QMessageBox::critical(this, tr("Export publish history"),
                              tr("Error while writing file %1 : %2").arg(fileName, file.errorString()));
        return false;
    }
    file.close();
    QMessageBox::information(this, tr("Export publish history"),
                             tr("%1 rows exported to %2").arg(m_proxies[tab]->rowCount()).arg(fileName));
    return true;
}
