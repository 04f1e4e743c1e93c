/*
 * Builds the start page, collects the choice of products and releases, and starts the migration
 * run. init fills the combos and lookup maps; the combo slots then keep fromName, toName and
 * assortment in step with what is shown, while a continued run sets them through
 * setContinueVersions or setContinueAssortment. A click on Start runs checkChoice, loads the
 * assortment's articles if that combo is in use, stores the run's settings in the shared manager
 * and then starts the driver. The driver's signals go out again through the page, and endLoop and
 * stopRun lead back to the driver.
 */
#include "gui/eclassmigration/OV_eClassMigration_Start.h"

#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "eclassmigration/OV_eClassMigration_Base.h"
#include "eclassmigration/OV_eClassMigration_Log.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "gui/eclassmigration/OV_eClassMigration_RunDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

OV_eClassMigration_Manager *startManager()
{
    return OV_eClassMigration_Manager::instance();
}

} // namespace

OV_eClassMigration_Start::OV_eClassMigration_Start(QWidget *parent)
    : OV_Migration_Base_Widget_Class(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OV_eClassMigration_Start"));
    resize(570, 552);
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));

    auto *assortmentRow = new QGridLayout;
    assortmentRow->setObjectName(QStringLiteral("gridLayout_2"));
    m_assortmentLabel = new QLabel(tr("Assortment:"), this);
    m_assortmentLabel->setObjectName(QStringLiteral("label_4"));
    m_assortmentLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_assortments = new QComboBox(this);
    m_assortments->setObjectName(QStringLiteral("cbAssortments"));
    assortmentRow->addWidget(m_assortmentLabel, 0, 0);
    assortmentRow->addWidget(m_assortments, 0, 1);
    column->addLayout(assortmentRow);

    auto *options = new QGridLayout;
    options->setObjectName(QStringLiteral("gridLayout"));
    m_migrateMigrated = new QCheckBox(tr("Migrate already migrated classes"), this);
    m_migrateMigrated->setObjectName(QStringLiteral("cbMigrateMigrated"));
    m_deleteExisting = new QCheckBox(tr("Delete existing target classes"), this);
    m_deleteExisting->setObjectName(QStringLiteral("cbDelExisting"));
    options->addWidget(m_migrateMigrated, 0, 0);
    options->addWidget(m_deleteExisting, 1, 0);
    column->addLayout(options);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *versions = new QHBoxLayout;
    versions->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *fromLabel = new QLabel(tr("From version:"), this);
    fromLabel->setObjectName(QStringLiteral("label"));
    m_from = new QComboBox(this);
    m_from->setObjectName(QStringLiteral("cbFrom"));
    auto *arrow = new QLabel(tr("---------->"), this);
    arrow->setObjectName(QStringLiteral("label_2"));
    arrow->setAlignment(Qt::AlignCenter);
    auto *toLabel = new QLabel(tr("To version:"), this);
    toLabel->setObjectName(QStringLiteral("label_3"));
    m_to = new QComboBox(this);
    m_to->setObjectName(QStringLiteral("cbTo"));
    versions->addWidget(fromLabel);
    versions->addWidget(m_from);
    versions->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    versions->addWidget(arrow);
    versions->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    versions->addWidget(toLabel);
    versions->addWidget(m_to);
    column->addLayout(versions);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("label_6"));
    picture->setPixmap(QPixmap(QStringLiteral(":/files/ORVNetwork_Teams.png")));
    column->addWidget(picture);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_start = new QPushButton(tr("Start"), this);
    m_start->setObjectName(QStringLiteral("pbStart"));
    buttons->addWidget(m_start);
    column->addLayout(buttons);

    m_driver = new OV_eClassMigration_RunDriver(this);
    using D = OV_eClassMigration_RunDriver;
    connect(m_driver, &D::changeStatus, this, &OV_eClassMigration_Start::changeStatus);
    connect(m_driver, &D::setProgressBarValue, this, &OV_eClassMigration_Start::setProgressBarValue);
    connect(m_driver, &D::setProgressBarMax, this, &OV_eClassMigration_Start::setProgressBarMax);
    connect(m_driver, &D::setProgressLabel, this, &OV_eClassMigration_Start::setProgressLabel);
    connect(m_driver, &D::showClassInfo, this, &OV_eClassMigration_Start::showClassInfo);
    connect(m_driver, &D::showAttributeInfo, this, &OV_eClassMigration_Start::showAttributeInfo);
    connect(m_driver, &D::showSplitWidget, this, &OV_eClassMigration_Start::showSplitWidget);
    connect(m_driver, &D::showAttributeValueWizard, this, &OV_eClassMigration_Start::showAttributeValueWizard);
    connect(m_driver, &D::currentFromSystem, this, &OV_eClassMigration_Start::currentFromSystem);
    connect(m_driver, &D::resetLabels, this, &OV_eClassMigration_Start::resetLabels);
    connect(m_driver, &D::errorMessage, this, &OV_eClassMigration_Start::errorMessage);
    connect(m_driver, &D::noClassification, this, [this]() {
        QMessageBox::information(
            this, tr("No classification"),
            tr("The selected articles do not have a classification.\nPerhapes the pool has a classification."));
    });
    // The box blocks, so migrationIsFinished goes out only after the user has closed it.
    connect(m_driver, &D::migrationFinished, this, [this]() {
        QMessageBox::information(this, tr("Migration finished"), tr("Migration finished!"));
        emit migrationIsFinished();
    });

    // Pairs widgets and slots by object name alone, such as cbFrom with
    // on_cbFrom_currentTextChanged. Renaming one side, or moving this call above the widgets,
    // leaves the slot unconnected.
    QMetaObject::connectSlotsByName(this);
    OV_eClassMigration_Log::instance()->createLogFile();
}

OV_eClassMigration_Start::~OV_eClassMigration_Start() = default;

// Call once, and before the setContinue methods: the combos are appended to without being cleared,
// and continueVersions overwrites item 0 of the version combos, which is created here.
void OV_eClassMigration_Start::init(bool selection)
{
    if (selection) {
        // Must be set before the assortments are added below: adding the first one already calls
        // on_cbAssortments_currentIndexChanged, which reads this flag.
        m_selectionMode = true;
        m_assortmentLabel->hide();
        m_assortments->hide();
    }
    m_systemsByVersion = startManager()->loadReleases();
    m_classSystems.clear();
    m_versionByName.clear();
    OV_ClassSystem_Db_Object::instance()->select(m_classSystems, {});
    // The empty name gives both combos a blank first item, which checkChoice rejects. It stays at
    // index 0 through the sort because an empty string compares lower than a non-empty one.
    QStringList names{QString()};
    for (const OV_ClassSystem &row : std::as_const(m_classSystems)) {
        if (row.system().trimmed().compare(QLatin1String("eClass"), Qt::CaseInsensitive) != 0)
            continue;
        m_versionByName.insert(row.name(), OV_eClassMigration_Manager::releaseNumber(row.version()));
        names.append(row.name());
    }
    // This is text order, not release order: "eClass 10.0" would come before "eClass 9.0".
    // checkChoice therefore compares release numbers, not positions.
    std::sort(names.begin(), names.end());
    m_from->addItems(names);
    m_to->addItems(names);

    Orvelo_Assortment_Db_Object *assortments = Orvelo_Assortment_Db_Object::instance();
    const QUuid pool = assortments->poolAssortmentId();
    const QList<Orvelo_Assortment> rows = assortments->select(QVariantList{QVariant(ORV_Db_Controller::instance()->clientId())});
    for (const Orvelo_Assortment &row : rows) {
        if (row.id() == pool)
            continue;
        // The map's size before the insert equals the index of the next combo item, so the skipped
        // pool leaves no gap: A, pool, B become 0 and 1. The insert precedes addItem because the
        // first item becomes current at once and the slot then looks up index 0.
        m_assortmentsByIndex.insert(int(m_assortmentsByIndex.size()), row);
        m_assortments->addItem(row.name());
    }
}

// Keeps the page's assortment and the one in the manager's state equal. Both become empty in
// selection mode, and also for an index that is not in the map, such as -1.
void OV_eClassMigration_Start::on_cbAssortments_currentIndexChanged(int index)
{
    assortment = m_selectionMode ? Orvelo_Assortment() : m_assortmentsByIndex.value(index);
    startManager()->state().assortment = assortment;
}

void OV_eClassMigration_Start::on_cbFrom_currentTextChanged(const QString &arg1)
{
    fromName = arg1;
}

void OV_eClassMigration_Start::on_cbTo_currentTextChanged(const QString &arg1)
{
    toName = arg1;
}

// Fixes the releases of a continued run. The names are assigned directly because the blockers keep
// the combos from calling their slots. They must be names init has found, since checkChoice looks
// up their release numbers and takes 0 for an unknown one.
void OV_eClassMigration_Start::continueVersions(const QString &from, const QString &to)
{
    fromName = from;
    toName = to;
    const QSignalBlocker fromBlocker(m_from);
    const QSignalBlocker toBlocker(m_to);
    m_from->setItemText(0, from);
    m_from->setCurrentIndex(0);
    m_from->setEnabled(false);
    m_migrateMigrated->setEnabled(false);
    m_deleteExisting->setChecked(true);
    m_deleteExisting->setEnabled(false);
    m_to->setItemText(0, to);
    m_to->setCurrentIndex(0);
    m_to->setEnabled(false);
}

// Continues a run on handed-in products: with the assortment combo hidden, Start uses
// selectedArticles as they are.
void OV_eClassMigration_Start::setContinueVersions(const QString &from, const QString &to)
{
    if (!continuation)
        return;
    m_selectionMode = true;
    m_assortmentLabel->hide();
    m_assortments->hide();
    continueVersions(from, to);
}

// Continues a run on an assortment. The combo is locked but not hidden here, which makes Start
// load the assortment's articles anew.
void OV_eClassMigration_Start::setContinueAssortment(const QString &from, const QString &to,
                                                     const Orvelo_Assortment &chosen)
{
    if (!continuation)
        return;
    OV_eClassMigration_Log::info(
        tr("Continue migration for assortment %1 from %2 to %3").arg(chosen.name(), from, to));
    assortment = chosen;
    startManager()->state().assortment = chosen;
    {
        // Without the blocker, adding a first item would call the slot before the map holds
        // chosen, and the slot would replace assortment with an empty one. Combo item 0 and map
        // entry 0 are changed together so that they still match.
        const QSignalBlocker blocker(m_assortments);
        if (m_assortments->count() == 0)
            m_assortments->addItem(chosen.name());
        else
            m_assortments->setItemText(0, chosen.name());
        m_assortmentsByIndex.insert(0, chosen);
    }
    m_assortments->setEnabled(false);
    continueVersions(from, to);
}

// True only if the read succeeds and yields at least one row. The lambda runs directly during
// loadRules, so an error sent there is available right after the call. A failed read counts as no
// rules.
bool OV_eClassMigration_Start::hasRules(const QUuid &systemId, const QString &kind)
{
    OV_eClassMigration_Base rules;
    QString error;
    connect(&rules, &OV_eClassMigration_Base::sendErrorFromBase, this, [&error](const QString &text) { error = text; });
    const bool read = rules.loadRules(systemId, kind);
    if (!read && !error.isEmpty())
        QMessageBox::critical(this, tr("Error"), tr("DB Error:\n%1").arg(error));
    return read && !rules.ruleRows.isEmpty();
}

// The outputs are written before the later checks have passed, so use them only when this returns
// true.
bool OV_eClassMigration_Start::checkChoice(int *first, int *last)
{
    if (fromName.isEmpty() || toName.isEmpty()) {
        QMessageBox::warning(this, tr("No class system selected"),
                             tr("Please select class systems in the \"From\" and \"To\" fields."));
        return false;
    }
    *first = m_versionByName.value(fromName, 0);
    *last = m_versionByName.value(toName, 0);
    // Numbers are compared rather than names, so two differently named class systems of the same
    // release are refused too.
    if (*first == *last) {
        QMessageBox::warning(this, tr("Versions must differ"), tr("The class system versions must differ!"));
        return false;
    }
    if (*last < *first) {
        QMessageBox::warning(this, tr("Invalid versions selected"),
                             tr("The \"From version\" must be lower than the \"To version\"!"));
        return false;
    }
    const OV_eClassMigration_ManagerData &state = startManager()->state();
    // The target release is left out: for 4 to 7, rules must exist for 4, 5 and 6, the releases a
    // step starts from. Both kinds are required for each.
    for (int n = *first; n < *last; ++n) {
        const QUuid systemId = m_systemsByVersion.value(n).id();
        if (!hasRules(systemId, QStringLiteral("CC")) || !hasRules(systemId, QStringLiteral("PR"))) {
            QMessageBox::information(this, tr("No rules"),
                                     tr("No rules imported for version %1.\nMigration will stop!")
                                         .arg(state.versionNames.value(n)));
            return false;
        }
    }
    // Here the target counts as well: for 4 to 7, the releases 4, 5, 6 and 7 must all be present,
    // including those between that the user did not pick.
    for (int n = *first; n <= *last; ++n) {
        if (!m_systemsByVersion.contains(n)) {
            QMessageBox::warning(this, tr("Version missing"),
                                 tr("Version \"%1\" is missing in your system!").arg(state.versionNames.value(n)));
            return false;
        }
    }
    return true;
}

// Replaces selectedArticles with the ids from the chosen assortment. False means that the query
// failed and the user has been told; an assortment without articles returns true with an empty
// list, which the caller handles.
bool OV_eClassMigration_Start::loadAssortmentArticles()
{
    OV_eClassMigration_Log::info(tr("Migrate assortment %1").arg(assortment.name()));
    selectedArticles.clear();
    Orvelo_Artikel_Db_Object *articles = Orvelo_Artikel_Db_Object::instance();
    Orvelo_Artikel_Db_Object::ArticleList rows;
    if (!articles->selectArticlesWithBaseArticles(rows, assortment.id(), false)) {
        QMessageBox::critical(this, tr("Error load articles"),
                              tr("Failed to load articles from assortment \"%1\"!\nError:\n%2")
                                  .arg(assortment.name(), articles->lastError()));
        emit changeStatus(11);
        return false;
    }
    for (const Orvelo_Artikel &row : std::as_const(rows))
        selectedArticles.append(row.id());
    return true;
}

// Each early return comes before the button is disabled, so the user can change the choice and
// click again.
void OV_eClassMigration_Start::on_pbStart_clicked()
{
    int first = 0;
    int last = 0;
    if (!checkChoice(&first, &last))
        return;
    OV_eClassMigration_Log::info(tr("Migrate from system %1 to %2").arg(fromName, toName));
    // isHidden tells whether the combo itself was hidden, not whether it is on screen now. It is
    // hidden when products were handed in, and their list must not be replaced.
    if (!m_assortments->isHidden()) {
        if (!loadAssortmentArticles())
            return;
        if (selectedArticles.isEmpty()) {
            QMessageBox::warning(this, tr("No articles"), tr("The selected assortment does not have articles"));
            return;
        }
    }
    OV_eClassMigration_Manager *manager = startManager();
    if (!manager->setRunReleases(m_systemsByVersion, first, last))
        return;
    // Sent before the driver starts, so listeners know the releases before its signals arrive.
    emit migrationStarted(first, last);
    // This class does not enable the button again, so a page starts one run.
    m_start->setEnabled(false);
    manager->setMigrateMigrated(m_migrateMigrated->isChecked());
    manager->state().runId = QUuid::createUuid();
    OV_eClassMigration_RunDriver::Setup setup;
    setup.articleIds = selectedArticles;
    setup.newJobTicket = newJobTicket;
    setup.deleteExisting = m_deleteExisting->isChecked();
    setup.continuation = continuation;
    m_driver->start(setup);
}

// Lets the waiting driver go on after the user has left a result page. Status 7 is sent first so
// that it cannot replace a status the driver sends while going on.
void OV_eClassMigration_Start::endLoop()
{
    emit changeStatus(7);
    m_driver->userContinued();
}

void OV_eClassMigration_Start::stopRun()
{
    m_driver->stop();
}

// The box blocks until the user closes it; status 11, which a failed article load sends too,
// follows only then.
void OV_eClassMigration_Start::errorMessage(const QString &text)
{
    QMessageBox::critical(this, tr("Error"), text);
    emit changeStatus(11);
}

// Sent on under another name because the driver's signal name is taken by this slot.
void OV_eClassMigration_Start::showClassInfo(const QStringList &migratedInfos, bool showinfo)
{
    emit signalShowClassInfo(migratedInfos, showinfo);
}

void OV_eClassMigration_Start::showAttributeInfo(const QStringList &migratedInfos, bool showinfo)
{
    emit signalShowAttributeInfo(migratedInfos, showinfo);
}
