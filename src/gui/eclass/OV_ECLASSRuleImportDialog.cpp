/*
 * Imports up to two CSV rule files for the release selected in the box and shows the stored rule
 * counts. importRules() makes its checks on the GUI thread, then hands copies of the connection,
 * release id and paths to runImport() on a worker thread and waits in a modal progress dialog. The
 * worker returns an Outcome and touches no widget. m_releaseIds and m_releaseVersions run parallel
 * to the rows of the release box and must be filled together with it.
 */
#include "gui/eclass/OV_ECLASSRuleImportDialog.h"

#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "eclass/OV_ECLASSRuleImport.h"
#include "eclass/OV_EClassReleases.h"
#include "gui/users/OV_RightsGuard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {
namespace ruledialog {

// What the worker hands back to the GUI thread. The counts are shown only when done holds success.
struct Outcome
{
    // A default-constructed result counts as success. The chain in runImport() relies on this when
    // no class file is given and done is first tested before the property file.
    OV_Result<> done;
    int classes = 0;
    int properties = 0;
};

// Reads the files and writes their rules on a clone of the connection (the
// worker thread's own).
Outcome runImport(const Orvelo_DB_Connection &base, const QUuid &release, const QString &classFile,
                  const QString &propertyFile)
{
    using Kind = OV_ECLASSRuleImport::Kind;
    Outcome outcome;
    // A QSqlDatabase connection may be used only in the thread that created it, so the clone is
    // made here, inside the worker, and not by the caller.
    Orvelo_DB_Connection own = base;
    const QString cloneName = own.cloneConnection();
    if (cloneName.isEmpty()) {
        outcome.done = OV_ResultError(OV_ECLASSRuleImportDialog::tr("No database connection: %1").arg(own.lastError()));
        return outcome;
    }
    {
        // The importer lives in a block of its own so that it is destroyed before the clone it
        // works on is closed and removed.
        OV_ECLASSRuleImport import(own);
        // Each step overwrites this result and runs only if the one before succeeded. If the class
        // file reads well but the property file fails, write() is skipped, so the class rules are
        // not stored either.
        OV_Result<> &done = outcome.done;
        if (!classFile.isEmpty())
            done = import.readFile(Kind::Classes, classFile);
        if (done && !propertyFile.isEmpty())
            done = import.readFile(Kind::Properties, propertyFile);
        if (done)
            done = import.write(release);
        outcome.classes = import.rowCount(Kind::Classes);
        outcome.properties = import.rowCount(Kind::Properties);
    }
    // The order matters: close the clone, drop the handle by assigning an empty connection, then
    // remove the name. QSqlDatabase::removeDatabase() expects that no handle to the connection is
    // left in use.
    own.close();
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
    return outcome;
}

} // namespace ruledialog
} // namespace

OV_ECLASSRuleImportDialog::OV_ECLASSRuleImportDialog(QWidget *parent)
    : OV_ECLASSRuleImportDialog(ORV_Db_Controller::instance()->connection(), parent)
{
}

OV_ECLASSRuleImportDialog::OV_ECLASSRuleImportDialog(const Orvelo_DB_Connection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    build();
    loadReleases();
}

void OV_ECLASSRuleImportDialog::build()
{
    setWindowTitle(tr("Import ECLASS rules"));
    auto *form = new QFormLayout;
    m_release = new QComboBox(this);
    m_release->setObjectName(QStringLiteral("cbSourceRelease"));
    form->addRow(tr("Source release:"), m_release);
    // Builds one labelled row of path field and browse button and returns the field. The button's
    // name derives from the field's: "edClassRules" gives "edClassRulesBrowse". The click handler
    // captures the edit pointer by value, because the local variable is gone by the time of a
    // click.
    const auto fileRow = [this, form](const QString &label, const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        auto *browse = new QToolButton(this);
        browse->setObjectName(name + QStringLiteral("Browse"));
        browse->setText(QStringLiteral("..."));
        connect(browse, &QToolButton::clicked, this, [this, edit] { chooseFile(edit); });
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(browse);
        form->addRow(label, row);
        return edit;
    };
    m_classFile = fileRow(tr("Class rules (CSV):"), QStringLiteral("edClassRules"));
    m_propertyFile = fileRow(tr("Property rules (CSV):"), QStringLiteral("edPropertyRules"));
    m_stored = new QLabel(this);
    m_stored->setObjectName(QStringLiteral("lbStoredRules"));
    form->addRow(QString(), m_stored);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // ActionRole neither accepts nor rejects, so the dialog stays open after an import and another
    // release or file can follow.
    m_import = buttons->addButton(tr("Import"), QDialogButtonBox::ActionRole);
    m_import->setObjectName(QStringLiteral("pbImport"));
    connect(m_import, &QPushButton::clicked, this, [this] { importRules(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_release, &QComboBox::currentTextChanged, this, [this] { showStoredRules(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(640, sizeHint().height());
}

void OV_ECLASSRuleImportDialog::loadReleases()
{
    const OV_Result<QList<OV_ClassSystem>> listed = OV_EClassReleases::list(m_connection);
    const QList<OV_ClassSystem> releases = listed.value_or(QList<OV_ClassSystem>());
    if (!listed)
        m_stored->setText(tr("The releases cannot be read: %1").arg(listed.errorMessage()));
    // Both lists and the box are emptied together, so a repeated call cannot leave rows that point
    // at old ids.
    m_releaseIds.clear();
    m_releaseVersions.clear();
    // Holds back showStoredRules(), which queries the database, while the box is cleared and
    // refilled. It is called once at the end.
    const QSignalBlocker block(m_release);
    m_release->clear();
    for (const OV_ClassSystem &release : std::as_const(releases)) {
        m_releaseIds.append(release.id());
        m_releaseVersions.append(release.version());
        m_release->addItem(QStringLiteral("%1 (%2)").arg(release.name(), release.version()));
    }
    // The newest release is the usual source of the next step's rules.
    m_release->setCurrentIndex(int(m_releaseIds.size()) - 1);
    m_import->setEnabled(!m_releaseIds.isEmpty());
    showStoredRules();
}

QUuid OV_ECLASSRuleImportDialog::sourceReleaseId() const
{
    // value() returns a default QUuid for an index out of range, so an empty box (index -1) gives
    // the null id.
    return m_releaseIds.value(m_release->currentIndex());
}

void OV_ECLASSRuleImportDialog::showStoredRules()
{
    const QUuid release = sourceReleaseId();
    // Leaves the label as it is, which keeps the error text that loadReleases() set when the
    // releases could not be read.
    if (release.isNull())
        return;
    const OV_Result<int> classes = OV_ECLASSRuleImport::storedRows(m_connection, release, OV_ECLASSRuleImport::Kind::Classes);
    const OV_Result<int> properties
        = OV_ECLASSRuleImport::storedRows(m_connection, release, OV_ECLASSRuleImport::Kind::Properties);
    // If both counts fail, the class-rule error is the one shown.
    if (!classes || !properties)
        m_stored->setText(tr("The stored rules cannot be read: %1")
                              .arg(classes ? properties.errorMessage() : classes.errorMessage()));
    else
        m_stored->setText(tr("Stored: %1 class rules, %2 property rules").arg(*classes).arg(*properties));
}

void OV_ECLASSRuleImportDialog::chooseFile(QLineEdit *edit)
{
    // With "/data/rules/a.csv" in the field the picker opens in "/data/rules". An empty field uses
    // the local import path of the settings instead.
    QString folder = QFileInfo(edit->text()).absolutePath();
    if (edit->text().isEmpty())
        folder = OV_PathSettings::instance()->value(OV_PathSettings::LocalImportPath).toString();
    const QString name = QFileDialog::getOpenFileName(this, windowTitle(), folder, tr("CSV files (*.csv);;All files (*)"));
    if (!name.isEmpty())
        edit->setText(name);
}

// Everything that can refuse the import comes before the worker starts: no file given, missing
// rights, a file that does not fit the release.
bool OV_ECLASSRuleImportDialog::importRules()
{
    const QString classFile = m_classFile->text().trimmed();
    const QString propertyFile = m_propertyFile->text().trimmed();
    if (classFile.isEmpty() && propertyFile.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("Choose a class-rule file or a property-rule file."));
        return false;
    }
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return false;
    // A file named for another source release would replace this one's rules.
    const QString version = m_releaseVersions.value(m_release->currentIndex());
    // Both files are checked before either is read, so an unfitting property file also stops the
    // class file. An empty path passes, as that kind is not imported.
    for (const QString &file : {classFile, propertyFile}) {
        const OV_Result<> fits = file.isEmpty() ? OV_Result<>() : OV_ECLASSRuleImport::fitsRelease(file, version);
        if (!fits) {
            QMessageBox::critical(this, windowTitle(), tr("The rules were not imported.\n%1").arg(fits.errorMessage()));
            return false;
        }
    }
    // The files are read and written on a worker thread while a busy
    // dialog shows: large rule files keep the window painting.
    QProgressDialog progress(tr("Importing the rules ..."), QString(), 0, 0, this);
    // The dialog has an empty cancel text, hence no cancel button, and a range of 0 to 0, which
    // makes the bar a busy indicator.
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QFutureWatcher<ruledialog::Outcome> watcher;
    bool finished = false;
    // The handler refers to two locals by reference, so this function must not return before it
    // has run. The loop below sees to that.
    connect(&watcher, &QFutureWatcher<ruledialog::Outcome>::finished, &progress, [&finished, &progress] {
        finished = true;
        progress.done(0);
    });
    // Set after the connect, so that the finished signal cannot be missed even if the import ends
    // at once.
    watcher.setFuture(QtConcurrent::run(ruledialog::runImport, m_connection, sourceReleaseId(), classFile, propertyFile));
    // exec() runs the event loop that delivers the finished signal. It can also return early, for
    // example when the user presses Escape; the loop then shows the dialog again until the worker
    // has ended.
    while (!finished)
        progress.exec();
    const ruledialog::Outcome outcome = watcher.result();
    // Refreshed after failure as well as success, so the label shows what the database now holds.
    showStoredRules();
    if (!outcome.done) {
        QMessageBox::critical(this, windowTitle(), tr("The rules were not imported.\n%1").arg(outcome.done.errorMessage()));
        return false;
    }
    QStringList lines;
    // Only kinds that had a file get a line, so a file left empty is not reported as 0 rules.
    if (!classFile.isEmpty())
        lines << tr("Class rules imported: %1").arg(outcome.classes);
    if (!propertyFile.isEmpty())
        lines << tr("Property rules imported: %1").arg(outcome.properties);
    QMessageBox::information(this, windowTitle(), lines.join(QLatin1Char('\n')));
    return true;
}
