/*
 * Lets the user spread the products of one class over several target classes and writes the
 * result. init() fills the product table and the target list; "Set to targets" collects
 * assignments in memory, and chosen attributes can be added as extra columns to help decide.
 * Continue turns the assignments into updated and new classification rows, writes them in a job of
 * the run, and returns to the page through written(). That starts the attribute stage with the
 * same pairs of old and new rows. m_waiting marks that stage as running, so that endLoop() reports
 * the split finished once and not after an error.
 */
#include "gui/eclassmigration/OV_eClassMigration_Class_Split.h"

#include "db/OV_DynamicDbObject.h"
#include "db/OV_TransactionScope.h"
#include "eclassmigration/OV_eClassMigration_Attributes.h"
#include "eclassmigration/OV_eClassMigration_Items.h"
#include "eclassmigration/OV_eClassMigration_Run.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"
#include "gui/eclassmigration/OV_eClassMigration_Attributes_List.h"
#include "gui/eclassmigration/OV_eClassMigration_ClassWizard_Model.h"
#include "gui/widgets/OV_NewEntryRow.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRunnable>
#include <QSplitter>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace {

// Wraps a function object as a QRunnable, so that the write can go through the run's start() like
// the attribute stage.
class SplitJob : public QRunnable
{
public:
    explicit SplitJob(std::function<void()> work)
        : m_work(std::move(work))
    {
    }
    void run() override { m_work(); }

private:
    std::function<void()> m_work;
};

// Builds the text shown for a class, for example "1234 - Pumps" from GroupId 1234 and
// GroupDescription Pumps. For targets it is also the lookup key, so list and lookup have to use
// this same function.
QString classText(const OrveloItem &row)
{
    return row.value(QStringLiteral("GroupId")).toString() + QStringLiteral(" - ")
           + row.value(QStringLiteral("GroupDescription")).toString();
}

// Marks the sources migrated and inserts the new rows in one transaction.
OV_Result<> writeSplit(OV_eClassMigration_Tables &tables, const QList<OrveloItem> &updates,
                       const QList<OrveloItem> &inserts)
{
    // The table object and the transaction scope both come from the same tables object, so the
    // statements run on the connection the scope was opened for. An empty list skips its
    // statement, and a failed update skips the insert.
    OV_DynamicDbObject *table = tables.classifications();
    OV_TransactionScope scope(tables.connection());
    OV_Result<> written;
    if (!updates.isEmpty() && !table->update(updates))
        written = OV_ResultError(
            OV_eClassMigration_Class_Split::tr("Error while updating classification:\n%1").arg(table->lastError()));
    else if (!inserts.isEmpty() && !table->insert(inserts))
        written = OV_ResultError(
            OV_eClassMigration_Class_Split::tr("Error while inserting classification:\n%1").arg(table->lastError()));
    // Marks the scope as failed before it ends, so that source rows are not left marked as
    // migrated without their new rows.
    if (!written)
        scope.fail();
    // end() has to run in either case, hence its place in front of the condition. Its own error is
    // reported when the statements succeeded; otherwise the earlier message is kept.
    if (!scope.end() && written)
        written = OV_ResultError(
            OV_eClassMigration_Class_Split::tr("Error while updating classification:\n%1").arg(scope.lastError()));
    return written;
}

} // namespace

OV_eClassMigration_Class_Split::OV_eClassMigration_Class_Split(QWidget *parent)
    : OV_Migration_Base_Widget_Class(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OV_eClassMigration_Class_Split"));
    resize(875, 602);
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    QHBoxLayout *systems = migrationSystemsRow(this, QStringLiteral("------->"), &m_fromSystem, &m_toSystem);
    systems->setObjectName(QStringLiteral("horizontalLayout_2"));
    column->addLayout(systems);
    auto *fromClass = new QHBoxLayout;
    fromClass->addWidget(new QLabel(tr("From class code:"), this));
    m_fromClass = new QLabel(this);
    m_fromClass->setObjectName(QStringLiteral("labelFromClass"));
    fromClass->addWidget(m_fromClass);
    fromClass->addStretch();
    column->addLayout(fromClass);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    auto *upper = new QWidget(splitter);
    auto *upperColumn = new QVBoxLayout(upper);
    upperColumn->setContentsMargins(0, 0, 0, 0);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(tr("Search:"), upper));
    auto *searchEdit = new QLineEdit(upper);
    searchEdit->setObjectName(QStringLiteral("le_Search"));
    searchEdit->setPlaceholderText(tr("Search..."));
    search->addWidget(searchEdit);
    upperColumn->addLayout(search);
    upperColumn->addWidget(new QLabel(tr("Migrate products to class:"), upper));
    m_products = new QTableView(upper);
    m_products->setObjectName(QStringLiteral("tvFromTo"));
    upperColumn->addWidget(m_products);
    auto *setRow = new QHBoxLayout;
    setRow->addStretch();
    auto *addAttribute = new QPushButton(tr("Add attribute to view"), upper);
    addAttribute->setObjectName(QStringLiteral("pbAddAttribute"));
    addAttribute->setAutoDefault(false);
    setRow->addWidget(addAttribute);
    auto *setTargets = new QPushButton(tr("Set to targets"), upper);
    setTargets->setObjectName(QStringLiteral("pbSelectedToTargets"));
    // Return in the page is meant for setting targets, so the attribute button beside it has
    // autoDefault switched off.
    setTargets->setDefault(true);
    setRow->addWidget(setTargets);
    upperColumn->addLayout(setRow);
    auto *lower = new QWidget(splitter);
    auto *lowerGrid = new QGridLayout(lower);
    lowerGrid->setContentsMargins(0, 0, 0, 0);
    lowerGrid->addWidget(new QLabel(tr("Select a target:"), lower), 0, 0);
    m_targets = new QListView(lower);
    m_targets->setObjectName(QStringLiteral("lvTarget"));
    m_targets->setMaximumHeight(100);
    m_targets->setSelectionMode(QAbstractItemView::SingleSelection);
    lowerGrid->addWidget(m_targets, 1, 0);
    column->addWidget(splitter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_continue = new QPushButton(tr("Continue"), this);
    m_continue->setObjectName(QStringLiteral("pbContinue"));
    buttons->addWidget(m_continue);
    column->addLayout(buttons);

    m_model = new OV_eClassMigration_ClassWizard_Model(this);
    m_proxy = new OV_eClassMigration_ClassWizard_Model_Proxy(this);
    m_proxy->setSourceModel(m_model);
    m_products->setModel(m_proxy);
    // The view does not take ownership of a delegate, so the proxy is given as its parent.
    m_products->setItemDelegateForColumn(ColumnEan, new OV_ClassWizard_EAN_Delegate(m_proxy));
    m_products->setSortingEnabled(true);
    m_products->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OV_NewEntryRow::attachWithButton(m_products, addAttribute, tr("+ New attribute"));
    // Finds le_Search, pbSelectedToTargets, pbAddAttribute and pbContinue by object name, so it
    // has to follow their creation. The names and the on_... slots must be changed together.
    QMetaObject::connectSlotsByName(this);
}

OV_eClassMigration_Class_Split::~OV_eClassMigration_Class_Split() = default;

void OV_eClassMigration_Class_Split::init(int fromVersion, const QList<OrveloItem> &fromItems,
                                          const QList<OrveloItem> &toItems)
{
    const OV_eClassMigration_ManagerData &state = OV_eClassMigration_Manager::instance()->state();
    m_fromSystem->setText(state.versionNames.value(fromVersion));
    // A split spans one release step: from version 5 the target label shows the name stored for 6.
    // The class label takes the first source row, as the rows passed in are expected to share one
    // class.
    m_toSystem->setText(state.versionNames.value(fromVersion + 1));
    if (!fromItems.isEmpty())
        m_fromClass->setText(classText(fromItems.first()));
    m_sourceItems = fromItems;
    QStringList texts;
    for (const OrveloItem &target : toItems) {
        texts << classText(target);
        // The list holds plain texts, and this hash leads from the chosen text back to the full
        // row. Two targets with the same id and description share an entry, and the later one is
        // kept.
        m_targetsByText.insert(texts.last(), target);
    }
    // setModel() does not take ownership, so the list view is made the parent of the model.
    m_targets->setModel(new QStringListModel(texts, m_targets));
    m_model->setSourceRows(m_sourceItems);
    m_products->resizeColumnsToContents();
}

void OV_eClassMigration_Class_Split::on_le_Search_textChanged(const QString &text)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The proxy matches whole texts, so the stars turn the input into a search for a part: "pump"
    // becomes "*pump*". An empty input stays empty, which the proxy takes as no filter. A * or ?
    // typed by the user acts as a wildcard.
    m_proxy->setSearchPattern(text.isEmpty() ? QString() : QStringLiteral("*") + text + QStringLiteral("*"));
    QApplication::restoreOverrideCursor();
}

void OV_eClassMigration_Class_Split::on_pbSelectedToTargets_clicked()
{
    const QModelIndexList cells = m_products->selectionModel() ? m_products->selectionModel()->selectedIndexes()
                                                               : QModelIndexList();
    if (cells.isEmpty()) {
        QMessageBox::information(this, tr("Select from classes"), tr("No from classes where selected!"));
        return;
    }
    const QModelIndex current = m_targets->currentIndex();
    // The current index alone is not enough, since a list can have a current entry that is not
    // selected.
    if (!m_targets->selectionModel() || m_targets->selectionModel()->selectedIndexes().isEmpty() || !current.isValid()) {
        QMessageBox::information(this, tr("Select to class"), tr("Select a target class!"));
        return;
    }
    const QString text = current.data().toString();
    const OrveloItem target = m_targetsByText.value(text);
    for (const QModelIndex &cell : cells) {
        // The table may be sorted and filtered, so view rows differ from rows of the model. If
        // several cells of a row are selected, that row is handled several times with the same
        // result.
        const int row = m_proxy->mapToSource(cell).row();
        const OrveloItem &source = m_model->rows.at(row);
        const QUuid articleId = source.value(QStringLiteral("ArticleId")).toUuid();
        // The key is the product, so assigning it again replaces the earlier target. Nothing is
        // written to the database before Continue.
        m_assignments.insert(articleId, {{source, target}});
        m_model->setTarget(row, text);
    }
}

void OV_eClassMigration_Class_Split::on_pbAddAttribute_clicked()
{
    if (m_sourceItems.isEmpty())
        return;
    m_attributeReads = 0;
    // These reads use their own tables object on the page's side; the later write uses the one
    // that belongs to the run.
    OV_eClassMigration_Tables tables;
    QVariantList classificationIds;
    for (const OrveloItem &source : std::as_const(m_sourceItems))
        classificationIds.append(QVariant::fromValue(source.value(QStringLiteral("Id")).toUuid()));
    QList<OrveloItem> attributes;
    // When a read fails, rows already collected are dropped, and the chooser opens with an empty
    // list.
    if (!OV_eClassMigration_Manager::selectInBatches(*tables.attributes(), QStringLiteral("InternalClassId"),
                                                     classificationIds, attributes, &m_attributeReads))
        attributes.clear();
    QHash<QString, QList<OrveloItem>> attributesById;
    for (const OrveloItem &attribute : std::as_const(attributes))
        attributesById[attribute.value(QStringLiteral("AttributeId")).toString()].append(attribute);
    {
        // The inner block destroys the chooser before the values are read. The direct connection
        // fills m_chosenAttributes while exec() is still running, so the code below already sees
        // the choice. After Cancel the list is unchanged, and the earlier choices are simply read
        // again.
        OV_eClassMigration_Attributes_List chooser(attributesById, this);
        connect(&chooser, &OV_eClassMigration_Attributes_List::selectedAttribute, this,
                [this](const QList<OrveloItem> &chosen) { m_chosenAttributes += chosen; }, Qt::DirectConnection);
        chooser.exec();
    }
    // Only the values of the attributes chosen so far are shown.
    QVariantList attributeIds;
    // Choices add up over several clicks, so values are loaded for all of them, not just for the
    // latest. The model replaces its value set as a whole and would otherwise rebuild the older
    // columns without texts.
    for (const OrveloItem &attribute : std::as_const(m_chosenAttributes))
        attributeIds.append(QVariant::fromValue(attribute.value(QStringLiteral("Id")).toUuid()));
    QList<OrveloItem> values;
    if (!OV_eClassMigration_Manager::selectInBatches(*tables.values(), QStringLiteral("InternalAttrId"), attributeIds,
                                                     values, &m_attributeReads))
        values.clear();
    QHash<QUuid, QList<OrveloItem>> valuesByAttribute;
    for (const OrveloItem &value : std::as_const(values))
        valuesByAttribute[value.value(QStringLiteral("InternalAttrId")).toUuid()].append(value);
    // The model looks up its cells by classification Id, so the attributes are regrouped from one
    // flat list by the class row they belong to.
    QHash<QUuid, QList<OrveloItem>> chosenByClassification;
    for (const OrveloItem &attribute : std::as_const(m_chosenAttributes))
        chosenByClassification[attribute.value(QStringLiteral("InternalClassId")).toUuid()].append(attribute);
    // Has to come first, because addAttributeColumns() takes the "DE" texts out of these values.
    m_model->setAttributeValues(valuesByAttribute);
    m_model->addAttributeColumns(chosenByClassification);
    m_products->resizeColumnsToContents();
}

void OV_eClassMigration_Class_Split::on_pbContinue_clicked()
{
    if (!m_run)
        return;
    // A second click would start another job with the same assignments and insert the new rows
    // twice.
    m_continue->setEnabled(false);
    const OV_DataDef def = OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName());
    const int statusField = OV_eClassMigration::fieldId(def, QStringLiteral("MigrationStatus"));
    const int idField = OV_eClassMigration::fieldId(def, QStringLiteral("Id"));
    const int articleField = OV_eClassMigration::fieldId(def, QStringLiteral("ArticleId"));
    QHash<OrveloItem, QList<OrveloItem>> pairs;
    QList<OrveloItem> updates;
    QList<OrveloItem> inserts;
    // Products without a target are in none of the lists and stay untouched. Three products
    // assigned to one class give three updates, three inserts and three pairs.
    for (auto it = m_assignments.cbegin(); it != m_assignments.cend(); ++it) {
        for (auto pair = it.value().cbegin(); pair != it.value().cend(); ++pair) {
            OrveloItem source = pair.key();
            source.setValue(statusField, OV_eClassMigration::migratedStatus());
            OrveloItem created = pair.value();
            // The target is a template shared by many products. The copy needs its own Id and the
            // product's ArticleId, or the inserted rows would collide and belong to no particular
            // product.
            created.setValue(idField, QVariant::fromValue(QUuid::createUuid()));
            created.setValue(articleField, QVariant::fromValue(it.key()));
            updates.append(source);
            inserts.append(created);
            // The key is the source with its new status, the same state that goes to the database.
            // The attribute stage learns from this which new row continues which old one.
            pairs[source].append(created);
        }
    }
    OV_eClassMigration_Run *run = m_run;
    const QPointer<OV_eClassMigration_Class_Split> page(this);
    // The job works on its captured copies and the run pointer and doesn't touch the page's
    // members. The guarded page pointer is first tested in the function queued to qApp, which runs
    // in the GUI thread, where message boxes and widgets may be used.
    run->start(new SplitJob([page, run, updates, inserts, pairs]() {
        const QString error = writeSplit(run->tables(), updates, inserts).errorMessage();
        // The page may be gone when the write ends (the dialog closed).
        QMetaObject::invokeMethod(
            qApp,
            [page, error, pairs]() {
                if (page)
                    page->written(error, pairs);
            },
            Qt::QueuedConnection);
    }));
}

void OV_eClassMigration_Class_Split::written(const QString &error, const QHash<OrveloItem, QList<OrveloItem>> &pairs)
{
    if (!error.isEmpty()) {
        QMessageBox::critical(this, tr("DB Error"), error);
        // Without the new classification rows there is nothing to attach attributes to, so the
        // stage isn't started.
        emit changeStatus(11);
        return;
    }
    auto *stage = new OV_eClassMigration_Attributes_Async(pairs);
    stage->setRun(m_run);
    using A = OV_eClassMigration_Attributes_Async;
    using P = OV_eClassMigration_Class_Split;
    // Queued connections run these slots in the page's thread, whichever thread the stage emits
    // from. They are made before the stage starts, so no early progress or error is missed.
    connect(stage, &A::migratedSystemsAndItems, this,
            [this](const QStringList &items, bool) { emit showAttributeInfoSplit(items); }, Qt::QueuedConnection);
    connect(stage, &A::itemsToProcess, this, &P::setProgressBarMax, Qt::QueuedConnection);
    connect(stage, &A::itemsProcessed, this, &P::setProgressBarValue, Qt::QueuedConnection);
    connect(stage, &A::sendLabelMessage, this, &P::setProgressLabel, Qt::QueuedConnection);
    connect(stage, &A::sendError, this, &P::errorMessage, Qt::QueuedConnection);
    // Set before the start, so that an endLoop() arriving right afterwards is already counted as
    // the end of this stage.
    m_waiting = true;
    m_run->start(stage);
}

void OV_eClassMigration_Class_Split::errorMessage(const QString &error)
{
    // Cleared before the message box, whose event loop can still deliver endLoop(); that call then
    // returns without announcing a finished split.
    m_waiting = false;
    QMessageBox::critical(this, tr("Error"), tr("Error while processing the attributes!\nError:\n%1").arg(error));
    emit changeStatus(11);
}

void OV_eClassMigration_Class_Split::endLoop()
{
    // Calls that come while no attribute stage of this page is pending are ignored. Clearing the
    // flag first also keeps a repeated call from emitting splitFinished() twice.
    if (!m_waiting)
        return;
    m_waiting = false;
    emit splitFinished();
}

void OV_eClassMigration_Class_Split::cancel()
{
    // Passes the status on to the manager and nothing more; the assignments and m_waiting stay as
    // they are.
    OV_eClassMigration_Manager::instance()->updateJobTicketStatus(4);
}
