/*
 * Shows logged import runs in the upper table and the files of the current run in the lower one.
 * loadRuns reads the filters, queries the runs and rebuilds the upper table, storing each run's id
 * in the row's first cell; making a row current then calls currentRunChanged, which uses that id
 * to fetch the entries. The form has to be built first, because the other methods work on the
 * views, models and filters it creates. Both loaders paint rows with problems in the same colour.
 */
#include "gui/import/ImportLogDialog.h"

#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_ImportProfileEntry.h"
#include "core/items/OrveloItem.h"
#include "db/tables/OV_ImportLogEntry_Db_Object.h"
#include "db/tables/OV_ImportLog_Db_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "gui/OV_GuiConstants.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Run = OV_ImportLog_Db_Object;
using Entry = OV_ImportLogEntry_Db_Object;

// A read-only cell; a null value leaves it empty.
QStandardItem *cell(const QVariant &value)
{
    // The caller owns the new item until appendRow hands it to a model. The value keeps its type,
    // so numbers and times are shown and sorted as such, not as text.
    auto *item = new QStandardItem;
    item->setEditable(false);
    if (value.isValid() && !value.isNull())
        item->setData(value, Qt::DisplayRole);
    return item;
}

QVariant number(const OrveloItem &row, int field)
{
    const QVariant value = row.value(field);
    // Converted to int, so that 9 sorts before 10, which text would reverse. A missing value stays
    // null and gives an empty cell instead of 0.
    return value.isValid() && !value.isNull() ? QVariant(value.toInt()) : QVariant();
}

QVariant dateTime(const OrveloItem &row, int field)
{
    const QDateTime value = row.value(field).toDateTime();
    // An invalid time becomes an invalid variant, which cell leaves empty and runStatus takes for
    // a run without an end.
    return value.isValid() ? QVariant(value) : QVariant();
}

// "completed"; a run without an end "running or aborted"; an ended run
// that did not complete gives its reason when it has one.
QString runStatus(const OrveloItem &run)
{
    // Tested first, so a completed run counts as completed even without an end time. A run with an
    // end, no completed flag and an empty reason falls through to "canceled".
    if (run.value(Run::FieldCompleted).toBool())
        return ImportLogDialog::tr("completed");
    if (!dateTime(run, Run::FieldEndDateTime).isValid())
        return ImportLogDialog::tr("running or aborted");
    const QString reason = run.value(Run::FieldEndReason).toString();
    return reason.isEmpty() ? ImportLogDialog::tr("canceled") : reason;
}

bool runHasProblems(const OrveloItem &run)
{
    // A run still in progress is a problem too, as it is not completed yet. Null counts read as 0,
    // so a completed run needs at least one missing file or error to count.
    return !run.value(Run::FieldCompleted).toBool() || run.value(Run::FieldMissingFileCount).toInt() > 0
           || run.value(Run::FieldErrorCount).toInt() > 0;
}

void paint(const QList<QStandardItem *> &cells)
{
    for (QStandardItem *item : cells)
        item->setForeground(importLogProblemColor);
}

void setUpView(QTableView *view, QStandardItemModel *model, int sortColumn, Qt::SortOrder order)
{
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSortingEnabled(true);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSortIndicator(sortColumn, order);
}

} // namespace

ImportLogDialog::ImportLogDialog(QWidget *parent)
    : QDialog(parent)
{
    buildForm();
    m_to->setDate(QDate::currentDate());
    m_from->setDate(QDate::currentDate().addDays(-30));
    // The selection model for m_runs exists only since buildForm gave the view that model; setting
    // another model later would need this connection again.
    connect(m_runsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ImportLogDialog::currentRunChanged);
    // The dates are set by now and fillProfiles blocks the combo box's signals, so opening the
    // dialog queries the runs once.
    fillProfiles();
    loadRuns();
}

void ImportLogDialog::buildForm()
{
    setWindowTitle(tr("Import Log"));
    resize(1100, 750);
    auto *layout = new QVBoxLayout(this);

    auto *filters = new QHBoxLayout;
    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto dateEdit = [this](const char *name) {
        auto *edit = new QDateEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        return edit;
    };
    m_from = dateEdit("deFrom");
    m_to = dateEdit("deTo");
    m_profile = new QComboBox(this);
    m_profile->setObjectName(QStringLiteral("cbProfile"));
    m_profile->setMinimumWidth(220);
    m_onlyProblems = new QCheckBox(tr("Only imports with problems"), this);
    m_onlyProblems->setObjectName(QStringLiteral("chkOnlyProblems"));
    m_onlyProblems->setToolTip(tr("Imports with errors, files not found or which were canceled"));
    auto *refresh = new QPushButton(tr("Refresh"), this);
    refresh->setObjectName(QStringLiteral("btRefresh"));
    filters->addWidget(label("lbFrom", tr("From")));
    filters->addWidget(m_from);
    filters->addWidget(label("lbTo", tr("To")));
    filters->addWidget(m_to);
    filters->addWidget(label("lbProfile", tr("Import profile")));
    filters->addWidget(m_profile);
    filters->addWidget(m_onlyProblems);
    filters->addStretch();
    filters->addWidget(refresh);
    layout->addLayout(filters);

    m_runs = new QStandardItemModel(this);
    m_runs->setHorizontalHeaderLabels({tr("Start"), tr("End"), tr("Import profile"), tr("User"), tr("Login"),
                                       tr("Application"), tr("Files"), tr("Files not found"), tr("Errors"),
                                       tr("Status")});
    m_entries = new QStandardItemModel(this);
    m_entries->setHorizontalHeaderLabels({tr("Seq."), tr("File found"), tr("File"), tr("Path"), tr("Wildcard"),
                                          tr("Mapping"), tr("Action"), tr("Start"), tr("End"),
                                          tr("Changed articles"), tr("Errors")});
    auto *splitter = new QSplitter(Qt::Vertical, this);
    const auto group = [this, splitter](const char *name, const QString &title, const char *viewName) {
        auto *box = new QGroupBox(title, splitter);
        box->setObjectName(QString::fromLatin1(name));
        auto *boxLayout = new QVBoxLayout(box);
        auto *view = new QTableView(box);
        view->setObjectName(QString::fromLatin1(viewName));
        boxLayout->addWidget(view);
        splitter->addWidget(box);
        return view;
    };
    // The order of these two calls fixes the splitter indexes 0 and 1 used for the stretch factors
    // below.
    m_runsView = group("gbRuns", tr("Imports"), "tvRuns");
    m_entriesView = group("gbEntries", tr("Files and applied profile entries"), "tvEntries");
    setUpView(m_runsView, m_runs, 0, Qt::DescendingOrder);
    setUpView(m_entriesView, m_entries, 0, Qt::AscendingOrder);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto *bottom = new QHBoxLayout;
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lbSummary"));
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btClose"));
    bottom->addWidget(m_summary, 1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The date edits are not connected: a changed date takes effect with the next refresh or
    // change of another filter.
    connect(refresh, &QPushButton::clicked, this, &ImportLogDialog::loadRuns);
    connect(m_onlyProblems, &QCheckBox::toggled, this, &ImportLogDialog::loadRuns);
    connect(m_profile, &QComboBox::currentIndexChanged, this, &ImportLogDialog::loadRuns);
}

void ImportLogDialog::fillProfiles()
{
    // Filling an empty combo box makes its first entry current, which would start loadRuns.
    const QSignalBlocker blocker(m_profile);
    m_profile->clear();
    // The null id stands for no filter by profile; it is added before the sorted names and so
    // stays on top.
    m_profile->addItem(tr("All import profiles"), QUuid());
    QList<OV_ImportProfile> profiles = OV_ImportProfile_DB_Object::instance()->select(QVariantList());
    std::sort(profiles.begin(), profiles.end(), [](const OV_ImportProfile &a, const OV_ImportProfile &b) {
        return a.name().compare(b.name(), Qt::CaseInsensitive) < 0;
    });
    for (const OV_ImportProfile &profile : std::as_const(profiles))
        m_profile->addItem(profile.name(), profile.id());
}

void ImportLogDialog::loadRuns()
{
    // The override needs its restore at the end, so an early return in between would leave the
    // wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The run is remembered by id, because its row number can change with filters, sorting or new
    // runs. It has to be read before the rows are removed.
    QUuid remembered;
    const QModelIndex current = m_runsView->currentIndex();
    if (current.isValid())
        remembered = m_runs->index(current.row(), 0).data(RunIdRole).toUuid();
    m_runs->removeRows(0, m_runs->rowCount());
    m_entries->removeRows(0, m_entries->rowCount());

    const QDateTime from(m_from->date(), QTime(0, 0));
    // Midnight after the To day, so a run started at 18:00 on that day still lies before the
    // bound: the 14th gives the 15th at 00:00.
    const QDateTime to(m_to->date().addDays(1), QTime(0, 0));
    const QUuid profileId = m_profile->currentData(ProfileIdRole).toUuid();
    QList<OrveloItem> runs;
    OV_ImportLog_Db_Object *table = OV_ImportLog_Db_Object::instance();
    if (profileId.isNull())
        table->select(runs, QVariantList{from, to}, Run::WhereByStart);
    else
        table->select(runs, QVariantList{QVariant(profileId), from, to}, Run::WhereByProfileAndStart);

    int problems = 0;
    int rememberedRow = 0;
    for (const OrveloItem &run : std::as_const(runs)) {
        const bool problem = runHasProblems(run);
        if (!problem && m_onlyProblems->isChecked())
            continue;
        // Ten cells in the order of the header labels set in buildForm; a column added there needs
        // its cell here.
        const QList<QStandardItem *> cells{
            cell(dateTime(run, Run::FieldStartDateTime)), cell(dateTime(run, Run::FieldEndDateTime)),
            cell(run.value(Run::FieldProfileName)),       cell(run.value(Run::FieldUserName)),
            cell(run.value(Run::FieldLoginName)),         cell(run.value(Run::FieldApplication)),
            cell(number(run, Run::FieldFileCount)),       cell(number(run, Run::FieldMissingFileCount)),
            cell(number(run, Run::FieldErrorCount)),      cell(runStatus(run))};
        const QUuid id = run.value(Run::FieldId).toUuid();
        cells.first()->setData(id, RunIdRole);
        if (problem) {
            ++problems;
            paint(cells);
        }
        // The row count before appending is the index the new row gets: 2 when two rows are
        // already there. It stays valid because QStandardItemModel does not sort again on append.
        // If the remembered run is not among the rows, row 0 is chosen.
        if (!remembered.isNull() && id == remembered)
            rememberedRow = m_runs->rowCount();
        m_runs->appendRow(cells);
    }
    // runs.size() also counts runs hidden by the check box: 12 runs with 3 problems give "12
    // imports, 3 with problems" although 3 rows are listed.
    m_summary->setText(tr("%1 imports, %2 with problems").arg(runs.size()).arg(problems));
    m_runsView->resizeColumnsToContents();
    // Making the row current calls currentRunChanged, which fills the lower table; without runs
    // that table stays empty.
    if (m_runs->rowCount() > 0)
        m_runsView->setCurrentIndex(m_runs->index(rememberedRow, 0));
    QApplication::restoreOverrideCursor();
}

void ImportLogDialog::currentRunChanged(const QModelIndex &current, const QModelIndex &)
{
    m_entries->removeRows(0, m_entries->rowCount());
    if (!current.isValid())
        return;
    // The current cell can be in a different column, but the id is stored on column 0 only.
    const QUuid runId = m_runs->index(current.row(), 0).data(RunIdRole).toUuid();
    if (runId.isNull())
        return;
    const QList<OrveloItem> entries = OV_ImportLogEntry_Db_Object::instance()->select(QVariantList{QVariant(runId)});
    for (const OrveloItem &entry : entries) {
        const bool found = entry.value(Entry::FieldFileFound).toBool();
        const int action = entry.value(Entry::FieldAction).toInt();
        // An action without a name is shown by its number, so the cell is not blank.
        const QString actionName = OV_ImportProfileEntry::actionName(action);
        const QList<QStandardItem *> cells{
            cell(number(entry, Entry::FieldSequence)),
            cell(found ? tr("yes") : tr("no")),
            cell(found ? entry.value(Entry::FieldFileName) : QVariant(tr("no file found"))),
            cell(entry.value(Entry::FieldImportPath)),
            cell(entry.value(Entry::FieldWildcard)),
            cell(entry.value(Entry::FieldMappingName)),
            cell(actionName.isEmpty() ? QString::number(action) : actionName),
            cell(dateTime(entry, Entry::FieldStartDateTime)),
            cell(dateTime(entry, Entry::FieldEndDateTime)),
            cell(entry.value(Entry::FieldChangedArticles)),
            cell(number(entry, Entry::FieldErrorCount))};
        // An entry whose file was missing is painted even with 0 errors; a found one needs an
        // error count above 0.
        if (!found || entry.value(Entry::FieldErrorCount).toInt() > 0)
            paint(cells);
        m_entries->appendRow(cells);
    }
    m_entriesView->resizeColumnsToContents();
}
