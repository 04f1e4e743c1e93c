// The export profiles editor and the entry editor as a user drives them, on
// the program's database: an entry saved by the editor exports the same file
// as one written through the table objects; Save keeps the last export date
// and refuses an entry without a stored assortment; the output file name is
// a plain name; Close asks only after a change; only the current client's
// profiles are listed; deletes ask and a failed one keeps its row; a new
// entry carries the record's defaults.

#include "ArticleGenerator.h"
#include "DialogDbFixture.h"
#include "ScreenShot.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "core/items/OV_UuidValue.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "export/OV_ExportProfileWorker.h"
#include "gui/exportprofiles/EditExportProfileEntryDialog.h"
#include "gui/exportprofiles/EditExportProfilesDialog.h"
#include "gui/exportprofiles/OV_EditExportProfileEnttry.h"
#include "gui/exportprofiles/OV_EditExportProfiles.h"
#include "models/OV_AssortmentModel.h"
#include "models/OV_ExportProfileModels.h"
#include "profiles/OV_ExportProfile.h"
#include "profiles/OV_ExportProfileEntry.h"
#include "xml/Xsd_Info.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Entry = OV_ExportProfileEntry;

// The last export date that plainEntry() gives its entries. It lies well in the past, so a time
// set by a save can't be mistaken for it. The entry editor shows it as "05.03.2024 14:07:31".
const QDateTime kLastExport(QDate(2024, 3, 5), QTime(14, 7, 31));

// Finds a widget by its object name at any depth below the parent. The result is null if the name
// or the type doesn't fit.
template<typename T>
T *child(const QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// The file's text with the header's time stamps (those of the run) masked.
QByteArray maskRunTime(const QByteArray &xml)
{
    // The back reference \1 requires the closing tag to match the opening one, and [^<]* stops at
    // the next tag, so one match covers one element. For example,
    // <UHRZEIT_ERSTELLUNG>14:07</UHRZEIT_ERSTELLUNG> keeps its tags and gets the text "masked".
    // Without this, two runs of the same export would differ by their times.
    static const QRegularExpression stamps(QStringLiteral("<(DATUM_ERSTELLUNG|UHRZEIT_ERSTELLUNG)>[^<]*</\\1>"));
    QString text = QString::fromUtf8(xml);
    text.replace(stamps, QStringLiteral("<\\1>masked</\\1>"));
    return text.toUtf8();
}

// The entry editors the profiles editor opened and that are still open.
QList<EditExportProfileEntryDialog *> openEntryDialogs(const QWidget *editor)
{
    QList<EditExportProfileEntryDialog *> open;
    // A closed dialog can still be a child of the editor until it is deleted, so being a child
    // isn't enough: only visible ones count as open.
    for (EditExportProfileEntryDialog *dialog : editor->findChildren<EditExportProfileEntryDialog *>()) {
        if (dialog->isVisible())
            open.append(dialog);
    }
    return open;
}

} // namespace

// The tests share one database with one generated assortment. init() empties the two profile
// tables and resets the assortment's short code and reference number before each test and each
// data row, so row counts such as 1 or 2 can be compared directly. Helpers that return a QString
// give an error text, empty on success.
class TestExportProfileEditors : public QObject
{
    Q_OBJECT

    DialogDbFixture m_db;
    ArticleGenerator::Dataset m_data;
    // The channel inserted by initTestCase(); plainEntry() uses it, and the entry editor is
    // expected to offer it.
    QUuid m_channelId;
    // Held by pointer so that freshFolders() can replace it; the replaced folder is deleted
    // together with its files.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Puts a table or column name in the quotes of the database in use, as the statements here are
    // shared by more than one SQL dialect.
    QString q(const QString &name) const { return m_db.dialect().quote(name); }
    bool sqlite() const { return m_db.dialect().kind() == OV_SqlDialect::Sqlite; }

    // Sets the number that output file names are built from. With the short code ABC and 16, the
    // editor stores ABC_16.xml, while the export that follows writes ABC_17.xml.
    QString setReference(int reference)
    {
        return m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                             .arg(q(QStringLiteral("Assortments")), q(QStringLiteral("DATENAUSTAUSCHREFERENZ")),
                                  q(QStringLiteral("Id"))),
                         {reference, m_db.uuid(m_data.assortmentId)});
    }
    // Sets the other half of the output file name, the text before the underscore.
    QString setShortCode(const QString &code)
    {
        return m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                             .arg(q(QStringLiteral("Assortments")), q(QStringLiteral("HerstellerKuerzel")),
                                  q(QStringLiteral("Id"))),
                         {code, m_db.uuid(m_data.assortmentId)});
    }

    // Fresh export and cookie folders as the path settings.
    bool freshFolders()
    {
        // Comes first because exportFolder() is built from this directory's path. It also removes
        // the files of earlier runs, which runProfile() would otherwise return along with the new
        // ones.
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid() || !QDir().mkpath(exportFolder()) || !QDir().mkpath(m_dir->path() + QStringLiteral("/cookie")))
            return false;
        // The settings are changed only after both folders exist, so they don't point to a folder
        // that could not be made.
        OV_PathSettings::instance()->setValue(OV_PathSettings::IvuExport, exportFolder());
        OV_PathSettings::instance()->setValue(OV_PathSettings::IvuCookie, QString(m_dir->path() + QStringLiteral("/cookie")));
        return true;
    }
    // Needs a directory made by freshFolders(); initTestCase() calls that before the first test.
    QString exportFolder() const { return m_dir->path() + QStringLiteral("/export"); }

    // A profile of the current client written through its table object.
    QUuid writeProfile(const QString &name, const QUuid &clientId)
    {
        // Goes past the editor. The client is the caller's choice: currentClientsProfilesOnly()
        // also passes another one. A failed insert gives a null id, which the callers can test.
        OV_ExportProfile profile;
        const QUuid id = QUuid::createUuid();
        profile.setValue(int(OV_ExportProfile::FieldId), id);
        profile.setValue(int(OV_ExportProfile::FieldClientId), clientId);
        profile.setValue(int(OV_ExportProfile::FieldName), name);
        return OV_ExportProfiles_DB_Object::instance()->insertItem(profile) ? id : QUuid();
    }
    bool writeEntry(const OrveloItem &entry) { return OV_ExportProfileEntries_DB_Object::instance()->insertItem(entry); }
    // A stored entry of a profile: the assortment, complete products.
    Entry plainEntry(const QUuid &profileId, const QString &name)
    {
        // Only builds the record; writeEntry() stores it. Some tests never store it and hand it
        // straight to the entry dialog. Package, media and inheritance options stay unset, so a
        // test sets those it needs.
        Entry entry;
        entry.setValue(int(Entry::FieldId), QUuid::createUuid());
        entry.setValue(int(Entry::FieldProfileId), profileId);
        entry.setValue(int(Entry::FieldName), name);
        entry.setValue(int(Entry::FieldAssortmentId), m_data.assortmentId);
        entry.setValue(int(Entry::FieldChannelId), m_channelId);
        entry.setValue(int(Entry::FieldExportMode), int(Entry::ModeComplete));
        entry.setValue(int(Entry::FieldLastExportDate), kLastExport);
        return entry;
    }
    // Reads the profile's rows from the database again, so the result shows what was stored and
    // not what the editor's model holds. If the id isn't found, an empty entry comes back and the
    // caller's comparisons fail on it.
    Entry storedEntry(const QUuid &profileId, const QUuid &id)
    {
        const QList<OrveloItem> rows = OV_ExportProfileEntries_DB_Object::instance()->select({QVariant(profileId)}, -1);
        for (const OrveloItem &row : rows) {
            // Both ids are compared as QUuid, whatever form the row's value has.
            if (OV_UuidValue::read(row.value(int(Entry::FieldId))) == id)
                return Entry(row);
        }
        return Entry();
    }

    // Runs the profile on a worker of the test thread; the exported file's
    // text (run times masked) by its name, or the errors as the name "!".
    QHash<QString, QByteArray> runProfile(const QUuid &profileId)
    {
        // The worker is called directly, without a thread of its own, so the folder can be read as
        // soon as exportProfile() returns.
        OV_ExportProfileWorker worker;
        worker.setDbConnection(ORV_Db_Controller::instance()->connection());
        worker.setXsdInfo(Xsd_Info::current());
        // Connected before the run, as errors are signalled while it is going on.
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        worker.exportProfile(profileId, QUuid::createUuid());
        QHash<QString, QByteArray> files;
        // All errors are gathered under the one key "!", one line each, taken from the signal's
        // second argument. A test can then check for that key and print its text.
        for (const QList<QVariant> &call : errors)
            files[QStringLiteral("!")] += call.at(1).value<OV_Error>().message().toUtf8() + '\n';
        // Lists whatever the folder holds, not just this run's output. Call freshFolders() before
        // a run whose files are to be compared.
        for (const QString &name : QDir(exportFolder()).entryList(QDir::Files)) {
            QFile file(exportFolder() + QLatin1Char('/') + name);
            if (file.open(QIODevice::ReadOnly))
                files.insert(name, maskRunTime(file.readAll()));
        }
        return files;
    }

    // The profiles editor shown, with the profile's row current.
    std::unique_ptr<EditExportProfilesDialog> openEditor(const QUuid &profileId = QUuid())
    {
        // Shown at once, as the tests look at which windows are visible. Rows are compared by id;
        // with the default null id no row is expected to match, and the selection stays as the
        // dialog made it.
        auto dialog = std::make_unique<EditExportProfilesDialog>();
        dialog->show();
        QTableView *profiles = child<QTableView>(dialog.get(), "tvExportProfiles");
        OV_ExportProfileModel *model = dialog->editor()->profilesModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (OV_UuidValue::read(model->index(row, 0).data(int(OV_ExportProfile::FieldId))) == profileId)
                profiles->setCurrentIndex(model->index(row, 0));
        }
        return dialog;
    }
    // The entry editor of the current profile's entry row, opened by the
    // edit button.
    EditExportProfileEntryDialog *editEntry(EditExportProfilesDialog *dialog, int row)
    {
        QTableView *entries = child<QTableView>(dialog, "tvExportProfileEntries");
        // The edit button works on the current entry, so the row is made current before the click.
        entries->setCurrentIndex(dialog->editor()->entriesModel()->index(row, 0));
        // The entry editors don't block, and more than one may be open. The new one is found by
        // comparing the open dialogs before and after the click.
        const QList<EditExportProfileEntryDialog *> before = openEntryDialogs(dialog->editor());
        child<QPushButton>(dialog, "btEditProfileEntry")->click();
        for (EditExportProfileEntryDialog *d : openEntryDialogs(dialog->editor())) {
            if (!before.contains(d))
                return d;
        }
        // No new dialog appeared; callers check for null before they use the result.
        return nullptr;
    }

    // Uses click() and not setChecked(), because only a click also emits clicked(), as it does for
    // a user. A click toggles, so a box that already has the wanted state is left alone.
    static void clickBox(QAbstractButton *box, bool checked)
    {
        if (box->isChecked() != checked)
            box->click();
    }

    // Makes every DELETE on the table fail through a trigger, so that a test can show what a
    // failed delete does. The same call with false drops it again; the name is derived from the
    // table, for example iv_keep_exportprofiles for ExportProfiles, so both calls meet the same
    // trigger.
    QString installRefusal(const QString &table, bool on)
    {
        const QString name = QStringLiteral("iv_keep_") + table.toLower();
        if (!on)
            return m_db.exec(QStringLiteral("DROP TRIGGER ") + name);
        // The dialects raise an error in different ways: SQLite uses RAISE(ABORT), which undoes
        // the statement; the other branch uses a row trigger that signals SQLSTATE 45000.
        const QString sql = sqlite()
                                ? QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 BEGIN SELECT RAISE(ABORT, 'kept by test'); END")
                                : QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW "
                                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept by test'");
        return m_db.exec(sql.arg(name, q(table)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The article model first, as the program's start-up loads it.
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        // Comes before everything that writes rows, and also provides the client id that the
        // generated data needs.
        IV_REQUIRE_NO_PROBLEM(m_db.setUp(QStringLiteral("expedit")));
        ArticleGenerator::Profile profile;
        profile.poolArticles = 6;
        profile.details = false;
        profile.clientId = m_db.clientId();
        // Two assortments, the pool and the one that is exported. Fresh ids keep them apart; the
        // entries refer to the second.
        profile.poolAssortmentId = QUuid::createUuid();
        profile.assortmentId = QUuid::createUuid();
        m_data = ArticleGenerator::generate(profile);
        QCOMPARE(ArticleGenerator::write(ORV_Db_Controller::instance()->connection(), m_data), QString());
        // The name has an umlaut, so the check of the channel box also shows that text outside
        // ASCII comes through the database intact.
        m_channelId = QUuid::createUuid();
        QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                               .arg(q(QStringLiteral("PublishingChannels")), q(QStringLiteral("Id")),
                                    q(QStringLiteral("Name")), q(QStringLiteral("Active"))),
                           {m_db.uuid(m_channelId), QStringLiteral("Kanal Ü"), true}),
                 QString());
        // The assortment's supplier heads the exported file.
        const QUuid supplierId = QUuid::createUuid();
        // The supplier is inserted before the assortment is pointed at it, so the reference never
        // leads to a missing row.
        QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                               .arg(q(QStringLiteral("Supplier")), q(QStringLiteral("Id")),
                                    q(QStringLiteral("Firstname")), q(QStringLiteral("City"))),
                           {m_db.uuid(supplierId), QStringLiteral("Jürgen"), QStringLiteral("Köln")}),
                 QString());
        QCOMPARE(m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                               .arg(q(QStringLiteral("Assortments")), q(QStringLiteral("InternalSupplierId")),
                                    q(QStringLiteral("Id"))),
                           {m_db.uuid(supplierId), m_db.uuid(m_data.assortmentId)}),
                 QString());
        // Gives the path settings a real folder even for tests that don't export: the entry editor
        // takes its output directory from there.
        QVERIFY(freshFolders());
    }
    // Runs before each data row as well. The reset matters because outputFileName() changes both
    // values and an export moves the number on.
    void init()
    {
        QCOMPARE(m_db.clear({QStringLiteral("ExportProfiles"), QStringLiteral("ExportProfileEntries")}), QString());
        QCOMPARE(setShortCode(QStringLiteral("ABC")), QString());
        QCOMPARE(setReference(16), QString());
    }
    void cleanupTestCase() { m_db.tearDown(); }

    // The same choices made in the editor and written through the table
    // objects export the same file.
    void editedEntryExportsAsWritten()
    {
        // The first half makes the expected file without the editor; the second half makes the
        // same choices by hand, and the two files are compared at the end.
        const QUuid written = writeProfile(QStringLiteral("Geschrieben"), m_db.clientId());
        QVERIFY(!written.isNull());
        Entry entry = plainEntry(written, QStringLiteral("Eintrag ✓"));
        entry.setValue(int(Entry::FieldExportPackages), false);
        entry.setValue(int(Entry::FieldExportDeletedArticles), true);
        entry.setValue(int(Entry::FieldInheritDataBaseProduct), true);
        QVERIFY(writeEntry(entry));
        // Only files of the run that follows may be in the folder, as the list of names is
        // compared as a whole.
        QVERIFY(freshFolders());
        const QHash<QString, QByteArray> expected = runProfile(written);
        // Looks for errors first, so that a failed export is reported with its own message and not
        // as a wrong file name.
        QVERIFY2(!expected.contains(QStringLiteral("!")), expected.value(QStringLiteral("!")).constData());
        // The number was 16 before the run and the file carries 17, so the export uses the next
        // number. There is exactly one file and no error key.
        QCOMPARE(expected.keys(), QStringList{QStringLiteral("ABC_17.xml")});
        // The file holds the assortment's articles.
        for (const ArticleGenerator::Article &a : std::as_const(m_data.assortment)) {
            if (!a.deleted)
                QVERIFY2(expected.value(QStringLiteral("ABC_17.xml")).contains(a.ean.toUtf8()), qPrintable(a.ean));
        }

        // The same entry made in the editor: a profile, an entry, its form.
        QCOMPARE(setReference(16), QString());
        // With the number back at 16 and an empty folder, the second run starts like the first.
        // Without that it would write another file name and could not be compared.
        QVERIFY(freshFolders());
        auto dialog = openEditor();
        {
            // Must exist before the click, which doesn't return until the name dialog is answered.
            // It enters the given text, accepts, and records title and label.
            ModalAnswerer answer(QMessageBox::Ok, QStringLiteral("Bearbeitet"));
            child<QPushButton>(dialog.get(), "btAddProfile")->click();
            QCOMPARE(answer.seen, QStringList{QStringLiteral("Get Profile Name|Profile name:")});
            // Wide enough for the title beside a title bar's icon and buttons.
            QVERIFY2(answer.titleRooms.value(0) >= 120, qPrintable(QString::number(answer.titleRooms.value(0))));
        }
        OV_ExportProfileModel *profiles = dialog->editor()->profilesModel();
        // The profile written above and the new one, which is expected in the second row.
        QCOMPARE(profiles->rowCount(), 2);
        const QUuid edited = OV_UuidValue::read(profiles->index(1, 0).data(int(OV_ExportProfile::FieldId)));
        // The entries list belongs to the current profile, so the new profile is made current
        // before an entry is added to it.
        child<QTableView>(dialog.get(), "tvExportProfiles")->setCurrentIndex(profiles->index(1, 0));
        QCOMPARE(dialog->editor()->currentProfileId(), edited);
        {
            ModalAnswerer answer(QMessageBox::Ok, QStringLiteral("Eintrag ✓"));
            child<QPushButton>(dialog.get(), "btAddProfileEntry")->click();
        }
        QCOMPARE(dialog->editor()->entriesModel()->rowCount(), 1);
        EditExportProfileEntryDialog *entryDialog = editEntry(dialog.get(), 0);
        QVERIFY(entryDialog);
        QComboBox *assortments = child<QComboBox>(entryDialog, "cbAssortment");
        // The assortment is chosen by id, because the test knows that and not the text the box
        // shows.
        for (int i = 0; i < assortments->count(); ++i) {
            if (OV_UuidValue::read(assortments->model()->index(i, 0).data(int(Orvelo_Assortment::FieldIdUuid))) == m_data.assortmentId)
                assortments->setCurrentIndex(i);
        }
        QCOMPARE(entryDialog->editor()->currentAssortmentId(), m_data.assortmentId);
        QCOMPARE(child<QComboBox>(entryDialog, "cbChannels")->currentText(), QStringLiteral("Kanal Ü"));
        // The product options sit in this checkable group. Were it off, Qt would disable the
        // widgets inside it and the clicks below would do nothing.
        QVERIFY(child<QGroupBox>(entryDialog, "publish_Products_cb")->isChecked());
        child<QRadioButton>(entryDialog, "products_complete_rb")->click();
        // These boxes repeat the values set on the written entry above: no packages, deleted
        // products included, data inherited from the base product. A change in one place needs the
        // same change in the other.
        clickBox(child<QCheckBox>(entryDialog, "packExport_cb"), false);
        clickBox(child<QCheckBox>(entryDialog, "deletedProducts_cb"), true);
        clickBox(child<QCheckBox>(entryDialog, "inheritBaseProdData_cb"), true);
        clickBox(child<QCheckBox>(entryDialog, "trimmTxts_cb"), false);
        IvTest::shoot(entryDialog, "export-profile-entry-editor.png");
        {
            // No box is expected. The answerer is there so that an unexpected one is closed and
            // recorded instead of blocking the test.
            ModalAnswerer answer;
            child<QPushButton>(entryDialog, "btSave")->click();
            QCOMPARE(answer.seen, QStringList());
        }
        // A successful save closes the entry editor.
        QVERIFY(openEntryDialogs(dialog->editor()).isEmpty());
        IvTest::shoot(dialog.get(), "export-profiles-editor.png");

        // What the editor derived and stored.
        const QUuid entryId = OV_UuidValue::read(dialog->editor()->entriesModel()->index(0, 0).data(int(Entry::FieldId)));
        const Entry stored = storedEntry(edited, entryId);
        // The editor builds the name from the number as it stands, 16. The file exported below
        // carries 17, so this stored name is not the one on disk.
        QCOMPARE(stored.outputFileName(), QStringLiteral("ABC_16.xml"));
        QCOMPARE(stored.outputDirectory(), exportFolder());
        QCOMPARE(stored.value(int(Entry::FieldDataExchangeReferenceNr)).toInt(), 16);
        QCOMPARE(stored.exportState(), int(Entry::StatePending));
        QCOMPARE(stored.exportMode(), int(Entry::ModeComplete));
        QCOMPARE(stored.channelId(), m_channelId);
        QCOMPARE(stored.exportPackages(), false);
        QCOMPARE(stored.exportDeletedArticles(), true);

        const QHash<QString, QByteArray> got = runProfile(edited);
        QCOMPARE(got.keys(), expected.keys());
        // Compared byte for byte, with only the two time stamps masked by runProfile().
        QCOMPARE(got.value(QStringLiteral("ABC_17.xml")), expected.value(QStringLiteral("ABC_17.xml")));
    }

    // Save writes the form with the time of the save as its last export date.
    void saveSetsLastExportDate()
    {
        const QUuid profileId = writeProfile(QStringLiteral("Datum"), m_db.clientId());
        // Stored with the old date, so the test starts from a value the save has to replace.
        const Entry entry = plainEntry(profileId, QStringLiteral("Alt"));
        QVERIFY(writeEntry(entry));
        auto dialog = openEditor(profileId);
        EditExportProfileEntryDialog *entryDialog = editEntry(dialog.get(), 0);
        QVERIFY(entryDialog);
        QCOMPARE(child<QLineEdit>(entryDialog, "edLastExportDate")->text(), QStringLiteral("05.03.2024 14:07:31"));
        QLineEdit *name = child<QLineEdit>(entryDialog, "edProfileName");
        name->setText(QStringLiteral("Neu"));
        // setText() doesn't emit editingFinished(); Qt does that on Return or when the field loses
        // the focus. The test emits it to stand for a user who leaves the field.
        Q_EMIT name->editingFinished();
        ModalAnswerer answer;
        // The times before and after the click enclose the moment of the save. They are taken in
        // milliseconds, so the stored date has to keep that precision to pass.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        child<QPushButton>(entryDialog, "btSave")->click();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(answer.seen, QStringList());
        const Entry stored = storedEntry(profileId, entry.id());
        QCOMPARE(stored.name(), QStringLiteral("Neu"));
        // Milliseconds since the epoch don't depend on the time zone the date was read back in.
        const qint64 saved = stored.lastExportDate().toMSecsSinceEpoch();
        QVERIFY2(stored.lastExportDate().isValid() && saved >= before && saved <= after,
                 qPrintable(stored.lastExportDate().toString(Qt::ISODateWithMs)));
        // The shown row follows without a reload.
        QCOMPARE(dialog->editor()->entriesModel()->index(0, 0).data().toString(), QStringLiteral("Neu"));
    }

    // Save refuses an entry whose assortment is not chosen or not stored;
    // the dialog stays open and nothing is written.
    void saveRefusals_data()
    {
        // The first column says what the dialog's assortment model is filled with; an empty box
        // text means the save is expected to succeed.
        QTest::addColumn<QString>("assortments");
        QTest::addColumn<QString>("box");
        QTest::newRow("stored assortment") << "stored" << QString();
        QTest::newRow("no assortment to choose")
            << "none" << "Assortment not set!|You have to select an assortment to save the entry!";
        QTest::newRow("assortment row gone")
            << "gone" << "Assortment not set!|The selected assortment was not found in the database. The entry was not saved.";
    }
    // The dialog gets an assortment model made by the test, because an assortment that is offered
    // but no longer stored can't be had from the database.
    void saveRefusals()
    {
        QFETCH(QString, assortments);
        QFETCH(QString, box);
        const QUuid profileId = writeProfile(QStringLiteral("Abgelehnt"), m_db.clientId());
        Entry entry = plainEntry(profileId, QStringLiteral("Vorher"));

        // Declared before the dialog that uses it, so it is destroyed after it. For "none" it
        // stays empty.
        OV_AssortmentModel model;
        if (assortments == QLatin1String("stored")) {
            model.resetRows(Orvelo_Assortment_Db_Object::instance()->select({QVariant(m_data.assortmentId)},
                                                                            Orvelo_Assortment_Db_Object::ByIdAll));
        } else if (assortments == QLatin1String("gone")) {
            // An assortment that exists only in the model. The entry is pointed at it too, so the
            // dialog has a matching row to select and the save gets as far as looking for it in
            // the database.
            Orvelo_Assortment unstored;
            unstored.setId(QUuid::createUuid());
            unstored.setName(QStringLiteral("Weg"));
            model.resetRows({unstored});
            entry.setValue(int(Entry::FieldAssortmentId), unstored.id());
        }
        QVERIFY(writeEntry(entry));
        EditExportProfileEntryDialog dialog(nullptr, &model);
        dialog.setEntry(entry);
        dialog.show();
        QLineEdit *name = child<QLineEdit>(&dialog, "edProfileName");
        name->setText(QStringLiteral("Nachher"));
        Q_EMIT name->editingFinished();
        // The dialog announces a save by this signal, which is how the test can tell a refused
        // save without reading the table.
        QSignalSpy saved(&dialog, &EditExportProfileEntryDialog::saveEntry);
        ModalAnswerer answer;
        child<QPushButton>(&dialog, "btSave")->click();
        QCOMPARE(answer.seen, box.isEmpty() ? QStringList() : QStringList{box});
        // One signal for the accepted save and none for a refused one. The visibility check below
        // is the other half: only the accepted save closes the dialog.
        QCOMPARE(saved.count(), box.isEmpty() ? 1 : 0);
        QCOMPARE(dialog.isVisible(), !box.isEmpty());
    }

    // The output file name is the short code and the reference number as a
    // plain file name.
    void outputFileName_data()
    {
        // The reference is the number set on the assortment; the editor uses it as it is, so 17
        // gives ABC_17.xml.
        QTest::addColumn<QString>("shortCode");
        QTest::addColumn<int>("reference");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "ABC" << 17 << "ABC_17.xml";
        // The column holds five characters.
        QTest::newRow("parent folder") << "../AB" << 3 << "_AB_3.xml";
        // The short code is A\B:C; the backslash is doubled only for C++. Each separator becomes
        // one underscore, which gives A_B_C, and the number follows after another.
        QTest::newRow("separators") << "A\\B:C" << 4 << "A_B_C_4.xml";
        // The two dots shrink to a single underscore; with the joining underscore and the number 0
        // that makes "__0.xml".
        QTest::newRow("leading dots only") << ".." << 0 << "__0.xml";
    }
    // Nothing is saved here: the form writes into an empty entry, and the name is read from that.
    // The assortment is changed before the dialog is made, so that the dialog loads the new
    // values.
    void outputFileName()
    {
        QFETCH(QString, shortCode);
        QFETCH(int, reference);
        QFETCH(QString, fileName);
        QCOMPARE(setShortCode(shortCode), QString());
        QCOMPARE(setReference(reference), QString());
        const QUuid profileId = writeProfile(QStringLiteral("Name"), m_db.clientId());
        EditExportProfileEntryDialog dialog;
        dialog.setEntry(plainEntry(profileId, QStringLiteral("E")));
        Entry written;
        dialog.editor()->writeEntry(written);
        QCOMPARE(written.outputFileName(), fileName);
        QCOMPARE(written.value(int(Entry::FieldDataExchangeReferenceNr)).toInt(), reference);
    }

    // The boxes that depend on others, as the saved entry shows them. The
    // entry: complete products with deleted ones, media with those of
    // deleted products, changed media with both downloads, no packages,
    // data inherited from the base product.
    void boxRules_data()
    {
        // The clicks are object names, used in the given order. The second column lists only the
        // fields a rule is about; fields it leaves out are not checked.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QVariantHash>("written");
        using F = Entry;
        // A QVariantHash has text keys, so the field numbers are turned into strings here and back
        // into numbers in boxRules().
        const auto fields = [](std::initializer_list<std::pair<int, QVariant>> list) {
            QVariantHash hash;
            for (const auto &[field, value] : list)
                hash.insert(QString::number(field), value);
            return hash;
        };
        // The numbers are the export modes: 20 is complete and 10 is delta, as set on the loaded
        // entry, and 0 means the group is switched off. This row also shows that loading and
        // writing back without a click keeps the values.
        QTest::newRow("as loaded") << QStringList()
            << fields({{F::FieldExportMode, 20}, {F::FieldExportDeletedArticles, true}, {F::FieldDownloadUrl, true},
                       {F::FieldExportPackages, false}, {F::FieldInheritDataBaseProduct, true},
                       {F::FieldMediaExportMode, 10}, {F::FieldExportDeletedArticlesMedia, true}});
        QTest::newRow("delta drops deleted products") << QStringList{"products_delta_rb"}
            << fields({{F::FieldExportMode, 10}, {F::FieldExportDeletedArticles, false}});
        // Going back to complete brings the deleted products box back on, so delta turns it off
        // without losing the earlier choice.
        QTest::newRow("complete again restores them") << QStringList{"products_delta_rb", "products_complete_rb"}
            << fields({{F::FieldExportMode, 20}, {F::FieldExportDeletedArticles, true}});
        QTest::newRow("no media check, no downloads") << QStringList{"checkmedia_cb"}
            << fields({{F::FieldCheckChangedMedia, false}, {F::FieldDownloadUrl, false}, {F::FieldDownloadNotUrl, false}});
        // Inheriting packages switches off the inheritance from the base product, which was on
        // when the entry was loaded.
        QTest::newRow("inherited packages") << QStringList{"inheriPacks_cb"}
            << fields({{F::FieldExportPackages, false}, {F::FieldInheritPackages, true}, {F::FieldInheritDataBaseProduct, false}});
        QTest::newRow("exported packages") << QStringList{"packExport_cb"}
            << fields({{F::FieldExportPackages, true}, {F::FieldInheritPackages, false}});
        QTest::newRow("products off") << QStringList{"publish_Products_cb"} << fields({{F::FieldExportMode, 0}});
        // Switching the group off and on does not bring back the loaded mode: it starts again at
        // delta, and delta leaves out the deleted products.
        QTest::newRow("products off and on: delta") << QStringList{"publish_Products_cb", "publish_Products_cb"}
            << fields({{F::FieldExportMode, 10}, {F::FieldExportDeletedArticles, false}});
        QTest::newRow("media off") << QStringList{"publish_Media_cb"}
            << fields({{F::FieldMediaExportMode, 0}, {F::FieldExportDeletedArticlesMedia, false}});
    }
    // Sets every option the rules touch, loads the entry into a dialog, makes the clicks and reads
    // the form back. The entry is never stored.
    void boxRules()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QVariantHash, written);
        const QUuid profileId = writeProfile(QStringLiteral("Regeln"), m_db.clientId());
        Entry entry = plainEntry(profileId, QStringLiteral("E"));
        entry.setValue(int(Entry::FieldExportDeletedArticles), true);
        entry.setValue(int(Entry::FieldMediaExportMode), int(Entry::ModeDelta));
        entry.setValue(int(Entry::FieldExportDeletedArticlesMedia), true);
        entry.setValue(int(Entry::FieldCheckChangedMedia), true);
        entry.setValue(int(Entry::FieldDownloadUrl), true);
        entry.setValue(int(Entry::FieldDownloadNotUrl), true);
        entry.setValue(int(Entry::FieldExportPackages), false);
        entry.setValue(int(Entry::FieldInheritDataBaseProduct), true);
        EditExportProfileEntryDialog dialog;
        dialog.setEntry(entry);
        dialog.show();
        for (const QString &name : clicks) {
            // A QGroupBox has no click(), and setChecked() doesn't emit clicked(). The state is
            // set first and the signal emitted by hand, in the order a real click has.
            if (auto *group = dialog.findChild<QGroupBox *>(name)) {
                group->setChecked(!group->isChecked());
                Q_EMIT group->clicked(group->isChecked());
            } else {
                QAbstractButton *button = dialog.findChild<QAbstractButton *>(name);
                // click() does nothing on a disabled button. Without this check, a step blocked by
                // another rule would pass unnoticed and the result would be wrong for another
                // reason.
                QVERIFY2(button && button->isEnabled(), qPrintable(name));
                button->click();
            }
        }
        Entry out;
        dialog.editor()->writeEntry(out);
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            const int field = it.key().toInt();
            // An unset value converts to 0 and would pass for "off" or false, so the form must
            // really have written the field.
            QVERIFY2(out.value(field).isValid(), qPrintable(it.key()));
            // Compared as integers, which covers both kinds of field: modes as their number, boxes
            // as 0 or 1.
            QCOMPARE(out.value(field).toInt(), it.value().toInt());
        }
    }

    // Close and the window's close ask only after a change; No keeps the
    // dialog open.
    void closeAsksAfterChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("windowClose");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("closed");
        // The Close button and the window's close have a text each. Both are compared character by
        // character, so they stand here just as the dialog shows them.
        const QString button = QStringLiteral("changed data|Warnign all changes are lost !. Quit without saving ?");
        const QString window = QStringLiteral("changed data|Quit without saving ? Warning all changes are lost !.");
        // The unchanged rows answer No on purpose: should a question appear after all, the dialog
        // would stay open and the row would fail.
        QTest::newRow("unchanged, Close") << "" << false << int(QMessageBox::No) << QString() << true;
        QTest::newRow("unchanged, window") << "" << true << int(QMessageBox::No) << QString() << true;
        QTest::newRow("name, Close, No") << "name" << false << int(QMessageBox::No) << button << false;
        QTest::newRow("name, Close, Yes") << "name" << false << int(QMessageBox::Yes) << button << true;
        QTest::newRow("media, window, No") << "media" << true << int(QMessageBox::No) << window << false;
        QTest::newRow("media, window, Yes") << "media" << true << int(QMessageBox::Yes) << window << true;
    }
    // The dialog is loaded first and changed afterwards, so the unchanged rows also show that
    // loading an entry does not count as a change.
    void closeAsksAfterChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, windowClose);
        QFETCH(int, answer);
        QFETCH(QString, box);
        QFETCH(bool, closed);
        const QUuid profileId = writeProfile(QStringLiteral("Schließen"), m_db.clientId());
        EditExportProfileEntryDialog dialog;
        dialog.setEntry(plainEntry(profileId, QStringLiteral("E")));
        dialog.show();
        // Only the text is set, without editingFinished(): typing alone has to be enough for the
        // question.
        if (change == QLatin1String("name"))
            child<QLineEdit>(&dialog, "edProfileName")->setText(QStringLiteral("anders"));
        if (change == QLatin1String("media"))
            child<QGroupBox>(&dialog, "publish_Media_cb")->setChecked(true);
        // Made before closing, because the question blocks until it is answered.
        ModalAnswerer answerer(answer);
        if (windowClose)
            dialog.close();
        else
            child<QPushButton>(&dialog, "btClose")->click();
        QCOMPARE(answerer.seen, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(dialog.isVisible(), !closed);
    }

    // Only the current client's profiles are listed; a new profile is the
    // current client's.
    void currentClientsProfilesOnly()
    {
        const QUuid other = QUuid::createUuid();
        // The other client gets a row of its own first, so the foreign profile refers to a client
        // that exists.
        QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                               .arg(q(QStringLiteral("Clients")), q(QStringLiteral("Id")), q(QStringLiteral("Name"))),
                           {m_db.uuid(other), QStringLiteral("Andere")}),
                 QString());
        QVERIFY(!writeProfile(QStringLiteral("Fremd"), other).isNull());
        const QUuid own = writeProfile(QStringLiteral("Eigen"), m_db.clientId());
        auto dialog = openEditor();
        OV_ExportProfileModel *profiles = dialog->editor()->profilesModel();
        // Two profiles are stored but one is listed, and the next check makes sure it is the right
        // one.
        QCOMPARE(profiles->rowCount(), 1);
        QCOMPARE(OV_UuidValue::read(profiles->index(0, 0).data(int(OV_ExportProfile::FieldId))), own);
        {
            ModalAnswerer answer(QMessageBox::Ok, QStringLiteral("Neu"));
            child<QPushButton>(dialog.get(), "btAddProfile")->click();
        }
        // "Eigen" and the new "Neu" belong to the current client; the total of 3 below adds
        // "Fremd". Counting both ways shows that the new profile got the current client's id.
        QCOMPARE(m_db.count(QStringLiteral("ExportProfiles"), q(QStringLiteral("ClientId")) + QStringLiteral(" = ?"),
                            {m_db.uuid(m_db.clientId())}),
                 2);
        QCOMPARE(m_db.count(QStringLiteral("ExportProfiles")), 3);
        // init() doesn't clear the clients, so the extra one is removed here and later tests again
        // find only their own.
        QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q(QStringLiteral("Clients")), q(QStringLiteral("Id"))),
                           {m_db.uuid(other)}),
                 QString());
    }

    // A new entry stores the record's defaults: packages on, the other
    // options off.
    void newEntryDefaults()
    {
        const QUuid profileId = writeProfile(QStringLiteral("Standard"), m_db.clientId());
        auto dialog = openEditor(profileId);
        {
            ModalAnswerer answer(QMessageBox::Ok, QStringLiteral("Frisch"));
            child<QPushButton>(dialog.get(), "btAddProfileEntry")->click();
        }
        OV_ExportProfileEntryModel *entries = dialog->editor()->entriesModel();
        QCOMPARE(entries->rowCount(), 1);
        const QUuid id = OV_UuidValue::read(entries->index(0, 0).data(int(Entry::FieldId)));
        const Entry stored = storedEntry(profileId, id);
        QCOMPARE(stored.name(), QStringLiteral("Frisch"));
        QCOMPARE(stored.profileId(), profileId);
        // An entry with nothing set gives the expected values, so the test follows the record's
        // defaults instead of repeating them.
        const Entry unset;
        QCOMPARE(stored.exportPackages(), unset.exportPackages());
        QCOMPARE(stored.calcPackagePrice(), unset.calcPackagePrice());
        QCOMPARE(stored.exportDeletedArticles(), unset.exportDeletedArticles());
        QCOMPARE(stored.inheritPackages(), unset.inheritPackages());
        QCOMPARE(stored.inheritDataBaseProduct(), unset.inheritDataBaseProduct());
        QCOMPARE(stored.taxesFromAssortment(), unset.taxesFromAssortment());
        // A new entry has not been exported yet, so its date stays empty.
        QVERIFY(stored.lastExportDate().isNull());
        // The columns hold the values, not NULL (the table's own default
        // for exportPackages is false).
        for (const QString &column : {QStringLiteral("exportPackages"), QStringLiteral("CalcPackagePrice"),
                                      QStringLiteral("exportDeletedArticles"), QStringLiteral("inheritPackages"),
                                      QStringLiteral("inheritDataBaseProduct"), QStringLiteral("TaxesFromAssortment")}) {
            // Reads the column itself. The record's getters fall back to a default when a value is
            // missing, so the comparisons above could not tell NULL from a stored value.
            const QVariant value = m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                   .arg(q(column), q(QStringLiteral("ExportProfileEntries")), q(QStringLiteral("Id"))),
                                               {m_db.uuid(id)});
            QVERIFY2(!value.isNull(), qPrintable(column));
            // True is expected for exportPackages alone; the other five columns hold false.
            QCOMPARE(value.toBool(), column == QLatin1String("exportPackages"));
        }
    }

    // Deletes ask first; a failed delete is shown and keeps its row.
    void deletes_data()
    {
        // "refused" means that a trigger blocks the delete in the database, so the row stays
        // although the answer was Yes.
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("gone");
        QTest::newRow("entry, No") << "entry" << int(QMessageBox::No) << false << false;
        QTest::newRow("entry, Yes") << "entry" << int(QMessageBox::Yes) << false << true;
        QTest::newRow("entry, Yes, refused") << "entry" << int(QMessageBox::Yes) << true << false;
        QTest::newRow("profile, No") << "profile" << int(QMessageBox::No) << false << false;
        QTest::newRow("profile, Yes") << "profile" << int(QMessageBox::Yes) << false << true;
        QTest::newRow("profile, Yes, refused") << "profile" << int(QMessageBox::Yes) << true << false;
    }
    // Profile and entry share one test. For either, the model and the table must agree afterwards,
    // whether the delete was declined, carried out or failed.
    void deletes()
    {
        QFETCH(QString, what);
        QFETCH(int, answer);
        QFETCH(bool, refused);
        QFETCH(bool, gone);
        const bool profile = what == QLatin1String("profile");
        const QUuid profileId = writeProfile(QStringLiteral("Löschen"), m_db.clientId());
        QVERIFY(writeEntry(plainEntry(profileId, QStringLiteral("Eins"))));
        auto dialog = openEditor(profileId);
        QCOMPARE(dialog->editor()->entriesModel()->rowCount(), 1);
        // The entry's delete button works on the current row, so one has to be selected.
        child<QTableView>(dialog.get(), "tvExportProfileEntries")->setCurrentIndex(dialog->editor()->entriesModel()->index(0, 0));
        const QString table = profile ? QStringLiteral("ExportProfiles") : QStringLiteral("ExportProfileEntries");
        if (refused)
            QCOMPARE(installRefusal(table, true), QString());
        // A failing check leaves the function at once. The guard still drops the trigger then; if
        // it stayed, deletes from this table would fail in the tests that follow.
        auto dropRefusal = qScopeGuard([&] {
            if (refused)
                installRefusal(table, false);
        });
        ModalAnswerer answerer(answer);
        child<QPushButton>(dialog.get(), profile ? "btDeleteCurrentProfile" : "btDeleteCurrentProfileEntry")->click();
        QCOMPARE(answerer.seen.value(0), profile ? QStringLiteral("Delete profile?|Do you want to delete the selected profile?")
                                                 : QStringLiteral("Delete profile entry?|Do you want to delete the selected profile entry?"));
        // The question comes alone, unless the delete fails: then a second box, titled "dbError",
        // shows the failure.
        QCOMPARE(answerer.seen.size(), refused ? 2 : 1);
        if (refused)
            QVERIFY2(answerer.seen.value(1).startsWith(QStringLiteral("dbError|")), qPrintable(answerer.seen.value(1)));
        // The cast gives both branches one type, as the two models are different classes.
        QAbstractItemModel *model = profile ? static_cast<QAbstractItemModel *>(dialog->editor()->profilesModel())
                                            : dialog->editor()->entriesModel();
        QCOMPARE(model->rowCount(), gone ? 0 : 1);
        // Checks the table too, because a row missing from the model alone would not prove that it
        // was deleted.
        QCOMPARE(m_db.count(table), gone ? 0 : 1);
        // A profile takes its entries with it.
        QCOMPARE(m_db.count(QStringLiteral("ExportProfileEntries")), gone ? 0 : 1);
    }
};

IV_TEST_CLASS(TestExportProfileEditors)
#include "tst_export_profile_editors.moc"
