// The import profile window of the real main window on every back end: a
// profile with one entry made in the window runs unchanged in
// "OrvItemvaultCmd import"; showing profiles writes nothing; the mapping
// deletion re-points the entries and deletes the mapping in one
// transaction; refusals write nothing; a mapping save is reported only
// when it was stored.

#include "BackendFixture.h"
#include "ConsoleHome.h"
#include "ImportProfileSeed.h"
#include "ScreenShot.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "FileDialogChoice.h"
#include "TestMain.h"

#include "ResultSteps.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_ImportProfileEntry.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/profileeditors/EditNameDescDialog.h"
#include "gui/profileeditors/FormMappingProfileEntry.h"
#include "gui/profileeditors/FormMappingProfiles.h"
#include "gui/profileeditors/ImportMappingDeleteDialog.h"
#include "gui/profileeditors/FormEditImportMapping.h"
#include "gui/profileeditors/ImportProfileDialog.h"
#include "models/OV_MappingController.h"
#include "profiles/OV_ImportProfileStore.h"
#include "profiles/OV_MappingStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStackedWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <QTemporaryDir>
#include <QFileInfo>
#include <memory>

namespace {

// The name the connection settings are saved under in initTestCase and the third argument of the
// console's import command. It names the database connection, not an import profile; the import
// profiles have names of their own such as "Fenster" or "Vorlage".
const QString DbProfile = QStringLiteral("Profilfenster");
// Article numbers of the two data rows in the test file. Both carry a correct EAN-13 check digit,
// so keep that true when changing them. For EanB the digits in odd places add up to 13 and those
// in even places to 7; 13 + 3 * 7 = 34, and the last digit 6 fills that up to 40.
const QString EanA = QStringLiteral("4006381333931");
const QString EanB = QStringLiteral("4012345000016");

// Answers what the window opens: an input dialog gets the next text (or is
// cancelled), a message box is recorded as "title|text" and answered, a
// file dialog is cancelled.
class Answerer
{
public:
    // A click that opens a modal dialog does not return until the dialog is closed, so the test
    // cannot answer it in the next statement. The timer keeps firing in the dialog's own event
    // loop and answers from there. An Answerer therefore has to exist before the click, and it
    // stops answering when it goes out of scope.
    Answerer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(10);
    }
    // Answers for input dialogs, taken from the front, one per dialog. Once the list is empty the
    // next input dialog is cancelled, which is how the "new profile cancelled" row of refusals
    // works.
    QStringList texts;
    // Grows by one entry for each answered box and is never cleared here, so tests that go through
    // several steps compare its size as well as its last entry.
    QStringList boxes;
    // The button pressed in each message box that has it. Yes suits the questions before a delete;
    // the refusals test sets No to check that nothing is deleted then.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // Counts the file dialogs met, cancelled ones included, so a test can prove that a chooser was
    // opened even when no message box followed.
    int fileDialogs = 0;
    // When set, file dialogs choose this file instead of being cancelled.
    QString fileChoice;
    // The name the mapping name dialog gets; it is accepted with ";".
    QString mappingName;

private:
    void act()
    {
        // This is null while no modal dialog is open; the casts below then all give null and the
        // tick does nothing. One tick handles at most one dialog, so dialogs that open one after
        // another are answered on successive ticks.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Recorded before the click, as the click ends the box. The form "title|text" lets one
            // comparison cover both, for example "Clear all|Do you really want to delete all
            // entries of this profile?".
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            QAbstractButton *button = box->button(answer);
            // A box that only reports something may not have the wanted button, such as Yes. Its
            // first button is pressed instead, since a box left open would hold up the test for
            // good.
            if (!button)
                button = box->buttons().value(0);
            button->click();
        } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            if (texts.isEmpty()) {
                input->reject();
                return;
            }
            input->setTextValue(texts.takeFirst());
            input->accept();
        } else if (auto *names = qobject_cast<EditNameDescDialog *>(modal)) {
            // The name alone is not enough for this dialog: nameDialog shows that OK stays
            // disabled in create mode until a separator or the fixed length is chosen. The
            // semicolon button therefore has to be clicked before OK, because a click on a
            // disabled button does nothing and the dialog would stay open.
            names->findChild<QLineEdit *>(QStringLiteral("edName"))->setText(mappingName);
            names->findChild<QAbstractButton *>(QStringLiteral("rbSemi"))->click();
            names->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            ++fileDialogs;
            if (fileChoice.isEmpty()) {
                files->reject();
                return;
            }
            chooseInFileDialog(files, fileChoice);
            // The call goes through QDialog because done() is protected in QFileDialog but public
            // in its base class. It is virtual, so the file dialog's own handling of the result
            // still runs.
            static_cast<QDialog *>(files)->done(QDialog::Accepted);
        }
    }
    QTimer m_timer;
};

// Replaces the file's content and reports success only when it could be opened and took every
// byte. If opening fails, the write is not tried.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Finds a row of an assortment box by the assortment's code, read from the model's FieldGln role
// and not from the shown text. The result is -1 when no row has the code, the same value a combo
// box gives as its current index when nothing is chosen.
int rowNamedByCode(QComboBox *box, const QString &code)
{
    for (int row = 0; row < box->count(); ++row) {
        if (box->model()->index(row, 0).data(Orvelo_Assortment::FieldGln).toString() == code)
            return row;
    }
    return -1;
}

// Finds the first top-level row whose first column shows the name. Without a match the index is
// invalid, and making that current in a view clears the choice, so callers check the index or the
// current profile id before they rely on it.
QModelIndex rowNamed(QAbstractItemModel *model, const QString &name)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    }
    return QModelIndex();
}

} // namespace

IV_TEST_APPLICATION(IvTest::DesktopApplication)

class ImportProfileEditorsTest : public QObject
{
    Q_OBJECT

    BackendFixture m_fixture;
    // A console home that holds the saved connection and runs the console program. It is built in
    // initTestCase before the main window, because the SQLite file the window opens is the home's
    // default file.
    std::unique_ptr<ConsoleHome> m_home;
    // The main window shared by the tests. It is made once in initTestCase and released in
    // cleanupTestCase before the database fixture is torn down.
    std::unique_ptr<MainWindow> m_window;
    // Why the back end could not be set up, empty when it could. It is kept as a member because
    // the tests that need the database check it first, long after initTestCase has ended.
    QString m_problem;
    // Holds the folder with the file to import, the console's log target and the path of the SQL
    // file named by the profile "Mit SQL". It is removed together with the test object.
    QTemporaryDir m_dir;
    // The seeded mapping that fits the test file. It is shared by many tests, so a test that
    // deletes or edits a mapping makes one of its own.
    QUuid m_csvMapping;
    // The id of the client's "POOL" assortment, asked from the controller once it is connected.
    // storeProfile gives it to its entries, and countArticles looks for articles only there.
    QUuid m_poolId;

    Orvelo_DB_Connection &connection() { return ORV_Db_Controller::instance()->connection(); }
    // Chosen anew from the kind of the open connection, so the same statements get the right
    // quoting and id values on every back end.
    const OV_SqlDialect &dialect() { return OV_SqlDialect::dialect(connection().dialectKind()); }
    OV_MappingController &mappings() { return MainController::instance()->mappingController(); }

    QString source() const { return m_dir.path() + QStringLiteral("/quelle"); }

    // Every row of the table, columns by name, in key order.
    QStringList tableText(const QString &table)
    {
        QSqlQuery query(connection().database());
        // The name is quoted by the dialect because the tables have mixed-case names and the back
        // ends quote differently. A failed query gives one "error: " line in place of the rows,
        // which makes a comparison with a successful reading fail and names the table.
        if (!query.exec(QStringLiteral("SELECT * FROM ") + dialect().quote(table)))
            return {QStringLiteral("error: ") + table};
        QStringList rows;
        while (query.next()) {
            QStringList cells;
            const QSqlRecord record = query.record();
            // Values are written as hexadecimal bytes, so ids, texts and numbers compare byte for
            // byte and binary values stay printable in a failure message. The column name stands
            // in front, as in "Name=466f6f" for the text "Foo" in a column called Name.
            for (int i = 0; i < record.count(); ++i)
                cells << record.fieldName(i) + QLatin1Char('=') + query.value(i).toByteArray().toHex();
            rows << cells.join(QLatin1Char(' '));
        }
        // A SELECT without ORDER BY promises no order, so the rows are sorted as text. Without
        // this, two readings of an unchanged table could differ in order and fail a comparison.
        rows.sort();
        return rows;
    }

    // A snapshot of the three tables the profile window works on. Tests take it before and after a
    // step and compare the two: equal lists mean that no row was added, changed or removed. Take
    // the first one after the test's own rows are stored.
    QStringList profileTables()
    {
        return tableText(QStringLiteral("ImportProfiles")) + tableText(QStringLiteral("ImportProfileEntries"))
               + tableText(QStringLiteral("Mappings"));
    }

    // Gives the error text, which is empty when the statement worked; callers compare the result
    // with an empty string and so see the database's message on a failure.
    QString execSql(const QString &sql) { return BackendFixture::exec(connection().database(), sql); }

    // Opens the window the way a user does, by triggering the main window's action, and then looks
    // for it among the top-level widgets. Only a visible dialog counts, so one that was closed but
    // is not yet destroyed is not taken for the new one. The result is null when the action or the
    // window is missing.
    ImportProfileDialog *openDialog()
    {
        QAction *action = m_window->findChild<QAction *>(QStringLiteral("actionCSV_Import_Profiles"));
        if (!action)
            return nullptr;
        action->trigger();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<ImportProfileDialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    static void closeDialog(ImportProfileDialog *dialog)
    {
        // The guard turns null when the dialog is destroyed. Waiting for that, and not just for
        // the close, runs the event loop, so a deletion that was put off takes place and the next
        // openDialog starts with a fresh window that reads the database again.
        QPointer<ImportProfileDialog> guard(dialog);
        dialog->close();
        QTRY_VERIFY(guard.isNull());
    }

    // Gathers what the profile forms need, so that a test can build a form on its own without the
    // window around it. The models belong to the main controller and are only pointed at. The
    // client id is a parameter because the refusals test passes one that has no pool.
    ProfileEditorContext context(const QUuid &clientId)
    {
        ProfileEditorContext c;
        c.mappingController = &mappings();
        c.importMappings = mappings().importMappingModel();
        c.assortments = &MainController::instance()->assortmentProxyModel();
        c.codecs = &MainController::instance()->codecModel();
        c.clientId = clientId;
        c.connection = connection();
        return c;
    }

    // Stores a minimal mapping with ";" as separator and answers its id, or a null id when the
    // save failed; callers check for that. The store is used directly, so the models do not show
    // the mapping until mappings().dbConnected() reads them again.
    QUuid storeMapping(const QString &name, int type)
    {
        OV_MappingDefinition mapping;
        mapping.setId(QUuid::createUuid());
        mapping.setName(name);
        mapping.setMappingType(type);
        mapping.setCsvSeparator(QStringLiteral(";"));
        OV_MappingStore store(connection());
        return store.save(mapping) ? mapping.id() : QUuid();
    }

    // Stores a profile with one entry for each given mapping id and answers its id, or a null id
    // when the save failed. A null id in the list makes an entry without a mapping, an empty list
    // a profile without entries, and repeated ids make several entries with the same mapping. All
    // entries get the pool as assortment.
    QUuid storeProfile(const QString &name, const QList<QUuid> &entryMappings)
    {
        OV_ImportProfile profile;
        profile.setId(QUuid::createUuid());
        profile.setName(name);
        QList<OV_ImportProfileEntry> entries;
        for (const QUuid &mapping : entryMappings) {
            OV_ImportProfileEntry entry;
            entry.setId(QUuid::createUuid());
            entry.setMappingId(mapping);
            entry.setAssortmentId(m_poolId);
            entries << entry;
        }
        profile.setEntries(entries);
        OV_ImportProfileStore store(connection());
        return store.save(profile) ? profile.id() : QUuid();
    }

    // Reads the entries from the table again, past the form and its widgets, so a check on them
    // proves what was stored and not what is shown.
    QList<OV_ImportProfileEntry> entriesOf(const QUuid &profileId)
    {
        OV_ImportProfileEntry_DB_Object table;
        table.setConnection(connection());
        return table.select({QVariant(profileId)});
    }

    // A trigger that refuses statements of the kind on the table.
    QString blockMappings(const QString &event, const QString &name = QStringLiteral("Mappings"))
    {
        // The refusal is a trigger because the statement then fails in the database itself, as
        // late as possible, and the program's error handling and rollback are really used. SQLite
        // raises ABORT, the other back ends signal SQLSTATE 45000, the state meant for
        // user-defined errors. The trigger fires per row, so a statement that touches no row is
        // not refused.
        const QString table = dialect().quote(name);
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            return execSql(QStringLiteral("CREATE TRIGGER iv_block BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'blocked'); END")
                               .arg(event, table));
        return execSql(QStringLiteral("CREATE TRIGGER iv_block BEFORE %1 ON %2 FOR EACH ROW "
                                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'blocked'")
                           .arg(event, table));
    }
    // There is one trigger name for all tables, so only one block can exist at a time. Each test
    // drops it right after the refused step and before its other checks, because a failed check
    // leaves the test at once and the block would stay for the tests after it.
    QString unblockMappings() { return execSql(QStringLiteral("DROP TRIGGER iv_block")); }
    // The table under another name while hidden: every read of it fails.
    QString hideTable(const QString &table, bool hidden)
    {
        // With "Mappings", hiding renames the table to "Mappings_away" and showing renames it
        // back; the two conditional expressions below swap source and target. Call it with the
        // same table name both times. The rows stay in the table throughout.
        const QString away = table + QStringLiteral("_away");
        return execSql(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                           .arg(dialect().quote(hidden ? table : away), dialect().quote(hidden ? away : table)));
    }

    QTreeView *profileView(FormMappingProfiles *form)
    {
        return form->findChild<QTreeView *>(QStringLiteral("tvImportProfiles"));
    }

    // Counts the articles with this number in the pool assortment; the same number in another
    // assortment is not counted. The id goes through the dialect because the stored form of a UUID
    // depends on the back end. A COUNT gives a row even when nothing matches, so 0 stands for no
    // article.
    int countArticles(const QString &ean)
    {
        return BackendFixture::scalar(connection().database(),
                                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                          .arg(dialect().quote(QStringLiteral("Article")),
                                               dialect().quote(QStringLiteral("EAN")),
                                               dialect().quote(QStringLiteral("AssortmentId"))),
                                      {ean, dialect().uuidValue(m_poolId)})
            .toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The steps below depend on their order: the home and the database come first, then the
        // saved connection, then the main window that connects, and last the rows that need the
        // pool's id from the connected controller.
        m_home = std::make_unique<ConsoleHome>();
        if (!m_fixture.setUp(QStringLiteral("guiprofed"))) {
            // The reason is stored before the macro looks at it, so that the later tests find it
            // in the member too.
            m_problem = m_fixture.problem();
            IV_REQUIRE_NO_PROBLEM(m_problem);
        }
        QVERIFY(m_home->saveProfile(consoleProfile(m_fixture, DbProfile)));
        m_home->useTestOdbcDriver();
        // Set before the main window is made, since the window starts connecting as soon as it is
        // constructed.
        ORV_Db_Controller::instance()->setSchemaName(m_fixture.schemaName());
        QString text = m_fixture.connectionText();
        // On SQLite the window opens the default file of the console home and not the fixture's
        // text, so that window and console program work on the same file. SQLite creates a missing
        // file but not a missing folder, hence the mkpath.
        if (BackendFixture::backend() == BackendFixture::Sqlite) {
            QVERIFY(QDir().mkpath(QFileInfo(m_home->defaultSqliteFile()).absolutePath()));
            text = OV_ConnectionText::sqlite(m_home->defaultSqliteFile()).toString();
        }
        m_window = std::make_unique<MainWindow>(text);
        MainController *controller = MainController::instance();
        // The window connects in the background, so its constructor returns before there is a
        // connection. Only when nothing is pending does isConnected() tell the result, and the
        // pool's id can be asked only after that.
        QVERIFY(QTest::qWaitFor([controller] { return !controller->connectionPending(); },
                                IvTest::scaledTimeout(IvTest::programWaitMs)));
        QVERIFY(controller->isConnected());
        m_poolId = controller->poolAssortmentId();
        QVERIFY(!m_poolId.isNull());

        QVERIFY(QDir().mkpath(source()));
        // The rows are picked to be awkward: the first has doubled quotes and a semicolon inside a
        // quoted field, and both have letters outside ASCII, which only come out right when the
        // file is read as UTF-8. Both numbers are filled in by a single arg call.
        const QByteArray csv = QStringLiteral("\"GTIN\";\"Bezeichnung\";\"Nr\"\r\n\"%1\";\"Müller \"\"Spezial\"\"; 500 g\";\"A\"\r\n"
                                              "\"%2\";\"Zwei Größen\";\"B\"\r\n")
                                   .arg(EanA, EanB)
                                   .toUtf8();
        QVERIFY(writeFile(source() + QStringLiteral("/lieferung.csv"), csv));
        ImportProfileSeed::Options options;
        // "Vorlage" is the profile with entries that the refusals test selects, and the name it
        // tries to take a second time. Renaming it here means changing that test as well.
        options.profileName = QStringLiteral("Vorlage");
        options.onlyMapping = QStringLiteral("csv");
        options.assortmentId = m_poolId;
        options.importPath = source();
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(ImportProfileSeed::seed(connection(), options, &seeded, QStringLiteral(IV_IMPORT_FIXTURE)), QString());
        // A missing key gives a null id, which the next check catches before later tests store
        // entries that point to no mapping.
        m_csvMapping = seeded.mappings.value(QStringLiteral("csv"));
        QVERIFY(!m_csvMapping.isNull());
        // A profile without entries. The refusals test tries to rename it to the taken name
        // "Vorlage".
        QVERIFY(!storeProfile(QStringLiteral("Zweiter"), {}).isNull());
        OV_ImportProfile withSql;
        withSql.setId(QUuid::createUuid());
        withSql.setName(QStringLiteral("Mit SQL"));
        withSql.setValue(OV_ImportProfile::FieldSqlfilePath, QString(m_dir.path() + QStringLiteral("/nachher.sql")));
        // The value 1 is the choice the form shows as "before import": the refusals test finds
        // rbBeforeImport checked for this profile. The SQL file itself is never written, as only
        // its path matters there.
        withSql.setValue(OV_ImportProfile::FieldSqlExecution, 1);
        QVERIFY(OV_ImportProfileStore(connection()).save(withSql));
        // The mapping and the profiles were stored past the controller, so its models are read
        // again here. Without it the seeded mapping would have no row in the import mapping model.
        mappings().dbConnected();
    }

    void cleanupTestCase()
    {
        // The window may be missing when initTestCase stopped early. It is closed and destroyed
        // before the fixture is torn down, because it still works with the connection to that
        // database.
        if (m_window)
            m_window->close();
        m_window.reset();
        m_fixture.tearDown();
    }

    // New profile, new entry, mapping, folder, file and codec chosen in the
    // window; the console program imports the file with it.
    void windowProfileRunsInConsole()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        Answerer answers;
        // The name typed into the input dialog that the New button opens.
        answers.texts << QStringLiteral("Fenster");
        ImportProfileDialog *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Orvelo® Itemvault - Import Profile"));
        FormMappingProfiles *form = dialog->profilesForm();
        form->findChild<QPushButton *>(QStringLiteral("btNewProfile"))->click();
        QVERIFY2(answers.boxes.isEmpty(), qPrintable(answers.boxes.join(QLatin1Char('\n'))));
        auto *view = form->findChild<QTreeView *>(QStringLiteral("tvImportProfiles"));
        const QModelIndex row = rowNamed(view->model(), QStringLiteral("Fenster"));
        QVERIFY(row.isValid());
        view->setCurrentIndex(row);
        const QUuid profileId = form->currentProfileId();
        QVERIFY(!profileId.isNull());
        OV_ImportProfile made;
        // Read back from the store, which shows that the new profile is in the database as soon as
        // the button's handler returns, not only when the window closes.
        QVERIFY(loadedInto(OV_ImportProfileStore(connection()).load(profileId), made));
        QCOMPARE(made.name(), QStringLiteral("Fenster"));

        form->findChild<QPushButton *>(QStringLiteral("btNewProfileentry"))->click();
        QCOMPARE(form->entryWidgets().size(), 1);
        FormMappingProfileEntry *entry = form->entryWidgets().first();
        auto *mapping = entry->findChild<QComboBox *>(QStringLiteral("cbMapping"));
        const QModelIndex mappingRow = mappings().importMappingModel()->indexOfMapping(m_csvMapping);
        QVERIFY(mappingRow.isValid());
        // Choosing the row is enough here, as the form reacts to a changed index of this box. The
        // folder, the file and the codec below need their signals sent as well.
        mapping->setCurrentIndex(mappingRow.row());
        auto *folder = entry->findChild<QLineEdit *>(QStringLiteral("edSourceDirectory"));
        folder->setText(source());
        // setText() does not emit editingFinished, which otherwise comes from Return or from
        // leaving the field. The form stores the text on that signal, so the test sends it by
        // hand.
        Q_EMIT folder->editingFinished();
        auto *file = entry->findChild<QLineEdit *>(QStringLiteral("edWildCard"));
        file->setText(QStringLiteral("lieferung.csv"));
        Q_EMIT file->editingFinished();
        auto *codec = entry->findChild<QComboBox *>(QStringLiteral("cbCodec"));
        const int utf8 = codec->findText(QStringLiteral("UTF-8"));
        QVERIFY(utf8 >= 0);
        codec->setCurrentIndex(utf8);
        // activated is emitted for a choice made by a user, not for setCurrentIndex(), so it too
        // has to be sent for the codec to be stored.
        Q_EMIT codec->activated(utf8);
        IvTest::shoot(dialog, "import-profile-dialog.png");
        closeDialog(dialog);

        const QList<OV_ImportProfileEntry> stored = entriesOf(profileId);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().mappingId(), m_csvMapping);
        // The test never chose an assortment or an action: the pool, update-and-create and "no XML
        // import" are what a new entry has after a file mapping was chosen.
        QCOMPARE(stored.first().assortmentId(), m_poolId);
        QCOMPARE(stored.first().importPath(), source());
        QCOMPARE(stored.first().wildcard(), QStringLiteral("lieferung.csv"));
        QCOMPARE(stored.first().codec(), QStringLiteral("UTF-8"));
        QCOMPARE(stored.first().action(), int(OV_ImportProfileEntry::ActionUpdateCreate));
        QVERIFY(!stored.first().xmlImport());

        // Taken before the console run and compared after it, to show that an import reads the
        // profile, its entries and the mappings but does not change them.
        const QStringList before = profileTables();
        // The articles must not be there yet; otherwise the count of 1 after the run would not
        // prove that this import created them.
        QCOMPARE(countArticles(EanA), 0);
        const CmdRun run = m_home->run({QStringLiteral("import"), QStringLiteral("Fenster"), DbProfile,
                                        QStringLiteral("-l"), m_dir.path() + QStringLiteral("/log")});
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.shellCode == 0, qPrintable(run.err));
        QCOMPARE(countArticles(EanA), 1);
        QCOMPARE(countArticles(EanB), 1);
        QCOMPARE(profileTables(), before);
    }

    // The action brings the one window to the front again.
    void oneWindow()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        ImportProfileDialog *first = openDialog();
        QVERIFY(first);
        // The second trigger must give the same pointer, so no second window was made. After
        // closeDialog has seen the first one destroyed, the action has to make a new one.
        QCOMPARE(openDialog(), first);
        closeDialog(first);
        ImportProfileDialog *second = openDialog();
        QVERIFY(second);
        closeDialog(second);
    }

    // The buttons above the profile list show their whole texts, also with a
    // larger system font.
    void profileButtonsFitTheirTexts_data()
    {
        QTest::addColumn<int>("pointSizeStep");
        QTest::newRow("default font") << 0;
        QTest::newRow("larger font") << 4;
    }

    void profileButtonsFitTheirTexts()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(int, pointSizeStep);
        // Each data row stores its own profile, "Knöpfe 0" or "Knöpfe 4", because the profiles of
        // earlier rows stay in the database and a shared name would be ambiguous.
        const QString name = QStringLiteral("Knöpfe %1").arg(pointSizeStep);
        QVERIFY(!storeProfile(name, {m_csvMapping}).isNull());
        ImportProfileDialog *dialog = openDialog();
        QVERIFY(dialog);
        // Sizes are only meaningful once the window is laid out on the screen, so the test waits
        // until it is exposed before measuring.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        profileView(dialog->profilesForm())
            ->setCurrentIndex(rowNamed(profileView(dialog->profilesForm())->model(), name));
        QVERIFY(dialog->profilesForm()->findChild<QTabBar *>());
        auto *pane = dialog->profilesForm()->findChild<QWidget *>(QStringLiteral("leftPane"));
        QVERIFY(pane);
        auto *importButton = pane->findChild<QPushButton *>(QStringLiteral("btImportProfile"));
        QVERIFY(importButton);
        // The width wanted with the default font. It is the mark by which the larger font is
        // recognised as having reached the button.
        const int hintBefore = importButton->sizeHint().width();
        if (pointSizeStep) {
            QFont larger = dialog->font();
            larger.setPointSizeF(larger.pointSizeF() + pointSizeStep);
            dialog->setFont(larger);
            // The font set on the dialog has to reach the buttons and the layout has to follow. If
            // the widths were compared at once, the old size hints could still apply and the
            // larger font would not be tested.
            QTRY_VERIFY(importButton->sizeHint().width() > hintBefore);
        }
        // Makes sure the list really has its buttons. The loop over the buttons further down skips
        // hidden ones and would pass without any check if there were none.
        QVERIFY(pane->findChildren<QPushButton *>().size() >= 4);
        // The whole form: the list's buttons, and those and the tabs of the
        // profile's entries.
        QWidget *form = dialog->profilesForm();
        for (QTabBar *tabs : form->findChildren<QTabBar *>()) {
            // Hidden bars and buttons are skipped, as their geometry need not follow the layout
            // while they are not shown.
            if (!tabs->isVisible())
                continue;
            // A tab counts as fitting when its whole rectangle lies within the bar; one that is
            // cut off or scrolled out reaches beyond it.
            for (int i = 0; i < tabs->count(); ++i)
                QTRY_VERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(tabs->tabText(i)));
        }
        const QList<QPushButton *> buttons = form->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (!button->isVisible())
                continue;
            // Retried for a while because the layout may settle only after further events. The
            // message gives name, width and wanted width, for example "btDeleteProfile: 80 < 95".
            QTRY_VERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(QStringLiteral("%1: %2 < %3")
                                        .arg(button->objectName())
                                        .arg(button->width())
                                        .arg(button->sizeHint().width())));
        }
        closeDialog(dialog);
    }

    // Going through every profile and closing the window writes no row.
    void viewingWritesNothing()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        // One entry has a mapping and one has none. The second kind matters most here, since the
        // form shows defaults for what is not stored and must not write those back just by showing
        // them.
        QVERIFY(!storeProfile(QStringLiteral("Ansicht"), {m_csvMapping, QUuid()}).isNull());
        const QStringList before = profileTables();
        ImportProfileDialog *dialog = openDialog();
        QVERIFY(dialog);
        auto *view = dialog->profilesForm()->findChild<QTreeView *>(QStringLiteral("tvImportProfiles"));
        QVERIFY(view->model()->rowCount() >= 2);
        // Two passes, so that every profile is also left again and shown a second time: after the
        // first pass the last row is current, and the second pass starts by going back to row 0.
        for (int pass = 0; pass < 2; ++pass) {
            for (int row = 0; row < view->model()->rowCount(); ++row)
                view->setCurrentIndex(view->model()->index(row, 0));
        }
        closeDialog(dialog);
        QCOMPARE(profileTables(), before);
    }

    // The uses per profile, the replacements (import mappings only, not the
    // deleted one), and Continue: the entries re-pointed and the mapping
    // deleted, or with the delete refused, both left as they were.
    void deleteMapping_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("XML-Import") << QStringLiteral("XML-Import") << false;
        // The test adds the row's tag to this text, which gives the name of the replacement
        // mapping stored for that row, for example "Ersatz other import mapping". "XML-Import" is
        // a fixed choice and is used as it stands.
        QTest::newRow("other import mapping") << QStringLiteral("Ersatz ") << false;
        QTest::newRow("delete refused") << QStringLiteral("Ersatz ") << true;
    }

    void deleteMapping()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QString, replacement);
        QFETCH(bool, blocked);
        // The tag goes into every name, because mappings and profiles of earlier rows stay in the
        // database and findText() must hit the ones made for this row.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QUuid doomed = storeMapping(QStringLiteral("Weg ") + tag, OV_MappingDefinition::ImportMapping);
        const QUuid other = storeMapping(QStringLiteral("Ersatz ") + tag, OV_MappingDefinition::ImportMapping);
        if (replacement != QStringLiteral("XML-Import"))
            replacement += tag;
        const QUuid exported = storeMapping(QStringLiteral("Export ") + tag, OV_MappingDefinition::ExportMapping);
        QVERIFY(!doomed.isNull() && !other.isNull() && !exported.isNull());
        // Three entries use the mapping to be deleted and a fourth uses another one. The dialog
        // must therefore count 3 uses and not 4, and the fourth entry must keep its mapping.
        const QUuid three = storeProfile(QStringLiteral("Drei ") + tag, {doomed, doomed, doomed, m_csvMapping});
        const QUuid one = storeProfile(QStringLiteral("Eins ") + tag, {doomed});
        QVERIFY(!three.isNull() && !one.isNull());
        // Needed before the dialog is made: it gets the import mapping model, which does not know
        // the three new mappings until it is read again.
        mappings().dbConnected();
        QVERIFY(mappings().importMappingModel()->indexOfMapping(doomed).isValid());

        Answerer answers;
        ImportMappingDeleteDialog dialog(doomed, connection(), mappings().importMappingModel());
        const QAbstractItemModel *usage = dialog.usageModel();
        QCOMPARE(usage->rowCount(), 2);
        QCOMPARE(usage->index(0, 0).data().toString(), QStringLiteral("Drei ") + tag);
        QCOMPARE(usage->index(0, 1).data().toString(), QStringLiteral("3"));
        QCOMPARE(usage->index(1, 0).data().toString(), QStringLiteral("Eins ") + tag);
        QCOMPARE(usage->index(1, 1).data().toString(), QStringLiteral("1"));
        auto *choice = dialog.findChild<QComboBox *>(QStringLiteral("cbReplacementMapping"));
        QCOMPARE(choice->itemText(0), QStringLiteral("XML-Import"));
        QCOMPARE(choice->findText(QStringLiteral("Weg ") + tag), -1);
        QCOMPARE(choice->findText(QStringLiteral("Export ") + tag), -1);
        const int chosen = choice->findText(replacement);
        QVERIFY(chosen >= 0);
        choice->setCurrentIndex(chosen);
        // Row 0 is the XML import, which is no stored mapping, so entries re-pointed to it get a
        // null mapping id. For the other rows it is the id of the replacement stored above.
        const QUuid expected = chosen == 0 ? QUuid() : other;

        if (blocked)
            QCOMPARE(blockMappings(QStringLiteral("DELETE")), QString());
        // Taken after the trigger is in place and right before the click, so the comparison covers
        // nothing but the delete.
        const QStringList before = profileTables();
        dialog.findChild<QPushButton *>(QStringLiteral("pbDelete"))->click();
        if (blocked) {
            QCOMPARE(unblockMappings(), QString());
            QCOMPARE(answers.boxes.size(), 1);
            QVERIFY(!dialog.outcome().ok());
            // The refused statement is the delete of the mapping. That the entries are unchanged
            // as well shows that their re-pointing was rolled back with it; without a common
            // transaction they would point to the replacement while the mapping still exists.
            QCOMPARE(profileTables(), before);
            QVERIFY(mappings().importMappingModel()->indexOfMapping(doomed).isValid());
            return;
        }
        QVERIFY2(dialog.outcome().ok(), qPrintable(dialog.outcome().errorMessage()));
        for (const QUuid &profile : {three, one}) {
            // No entry may still hold the deleted id: each one has the replacement or, for the
            // fourth entry of the first profile, the mapping it had before.
            for (const OV_ImportProfileEntry &entry : entriesOf(profile))
                QVERIFY(entry.mappingId() == expected || entry.mappingId() == m_csvMapping);
        }
        QCOMPARE(entriesOf(three).size(), 4);
        QVERIFY(foundNone(OV_MappingStore(connection()).load(doomed)));
        QVERIFY(!mappings().importMappingModel()->indexOfMapping(doomed).isValid());
        // The fixed second row is still in its place, so removing the mapping from the model did
        // not shift or drop the rows that stand before the stored mappings.
        QCOMPARE(mappings().importMappingModel()->index(1, 0).data().toString(), QStringLiteral("Article Group Mapping"));
    }

    // A read that fails is told once the dialog is up, one line per read;
    // Delete stays off, as the dialog cannot show what a delete changes.
    void unreadableUsesKeepDeleteOff_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("texts");
        const QString uses = QStringLiteral("The profiles that use the mapping could not be read: ");
        QTest::newRow("profiles") << QStringLiteral("ImportProfiles") << QStringList{uses};
        // Hiding the mappings table makes all three reads fail, the uses included, so three lines
        // are expected in this order. Hiding the profiles table makes only the read of the uses
        // fail.
        QTest::newRow("mappings") << QStringLiteral("Mappings")
                                  << QStringList{uses, QStringLiteral("The mapping could not be read: "),
                                                 QStringLiteral("The other import mappings could not be read: ")};
    }
    void unreadableUsesKeepDeleteOff()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QString, table);
        QFETCH(QStringList, texts);
        const QUuid doomed = storeMapping(QStringLiteral("Unlesbar ") + QString::fromLatin1(QTest::currentDataTag()),
                                          OV_MappingDefinition::ImportMapping);
        QVERIFY(!doomed.isNull());
        QCOMPARE(hideTable(table, true), QString());
        // The dialog reads everything while it is constructed, so the table is hidden just for
        // this statement and is back before any check can end the test.
        auto dialog = std::make_unique<ImportMappingDeleteDialog>(doomed, connection(), mappings().importMappingModel());
        QCOMPARE(hideTable(table, false), QString());
        Answerer answers;
        dialog->show();
        // Constructing the dialog shows no message; the box comes after show(), hence the wait. A
        // count of 1 also means that all failed reads share one box.
        QTRY_COMPARE_WITH_TIMEOUT(answers.boxes.size(), 1, 5000);
        const QStringList lines = answers.boxes.first().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), texts.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The recorded box starts with its title, so only the first line has "Error|" in
            // front. Each line must also be longer than its prefix, which means that a reason
            // follows the colon.
            const QString prefix = (i == 0 ? QStringLiteral("Error|") : QString()) + texts.at(i);
            QVERIFY2(lines.at(i).startsWith(prefix) && lines.at(i).size() > prefix.size(), qPrintable(lines.at(i)));
        }
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("pbDelete"))->isEnabled());
        QVERIFY(dialog->isVisible());
        OV_MappingDefinition kept;
        QVERIFY(loadedInto(OV_MappingStore(connection()).load(doomed), kept));
    }

    // What the window refuses, with its message; nothing is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("box");
        // The buttons are carried as plain int in an int column and turned back into a
        // StandardButton in the test.
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        QTest::newRow("new profile, name taken") << QStringLiteral("newProfile") << QStringList{QStringLiteral("Vorlage")}
                                                 << yes
                                                 << QStringLiteral("Orvelo® Itemvault|Profile name already exists.\n"
                                                                   "Please choose another profile name.");
        QTest::newRow("new profile cancelled") << QStringLiteral("newProfile") << QStringList() << yes << QString();
        QTest::newRow("rename to a taken name")
            << QStringLiteral("rename") << QStringList() << yes
            << QStringLiteral("Orvelo® Itemvault|Profile name already exists. Please choose another Profile name.");
        QTest::newRow("new entry without pool") << QStringLiteral("entryNoPool") << QStringList() << yes
                                                << QStringLiteral("Error|The client has no article pool (assortment "
                                                                  "\"POOL\"): no entry was created.");
        QTest::newRow("new entry without profile") << QStringLiteral("entryNoProfile") << QStringList() << yes
                                                   << QStringLiteral("Error|Please select a profile.");
        QTest::newRow("delete profile answered no")
            << QStringLiteral("deleteProfile") << QStringList() << no
            << QStringLiteral("Orvelo Itemvault - Edit Profile|Do you really want to delete the selected profile?");
        QTest::newRow("clear all answered no")
            << QStringLiteral("clearAll") << QStringList() << no
            << QStringLiteral("Clear all|Do you really want to delete all entries of this profile?");
        QTest::newRow("SQL file chooser cancelled") << QStringLiteral("sqlChooser") << QStringList() << yes << QString();
    }

    void refusals()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QString, action);
        QFETCH(QStringList, texts);
        QFETCH(int, answer);
        QFETCH(QString, box);
        // Compared at the end for every row, so each of the cases has to leave the three tables as
        // they are, the cancelled ones included.
        const QStringList before = profileTables();
        // Another client has no pool.
        FormMappingProfiles form(context(action == QStringLiteral("entryNoPool") ? QUuid::createUuid()
                                                                                 : MainController::instance()->clientId()));
        auto *view = form.findChild<QTreeView *>(QStringLiteral("tvImportProfiles"));
        // "Vorlage" is selected first in all cases, so that there is a current profile with
        // entries. The cases that need another one, or none, change the selection themselves.
        const QModelIndex template_ = rowNamed(view->model(), QStringLiteral("Vorlage"));
        QVERIFY(template_.isValid());
        view->setCurrentIndex(template_);
        QVERIFY(!form.entryWidgets().isEmpty());
        Answerer answers;
        answers.texts = texts;
        // Set before any button is clicked, as the answer is read at the moment a box appears.
        answers.answer = QMessageBox::StandardButton(answer);
        auto button = [&form](const char *name) { return form.findChild<QAbstractButton *>(QLatin1String(name)); };
        if (action == QStringLiteral("newProfile")) {
            button("btNewProfile")->click();
        } else if (action == QStringLiteral("rename")) {
            view->setCurrentIndex(rowNamed(view->model(), QStringLiteral("Zweiter")));
            auto *name = form.findChild<QLineEdit *>(QStringLiteral("edName"));
            name->setText(QStringLiteral("Vorlage"));
            Q_EMIT name->editingFinished();
        } else if (action == QStringLiteral("entryNoPool")) {
            button("btNewProfileentry")->click();
        } else if (action == QStringLiteral("entryNoProfile")) {
            // An invalid index clears the current row, so that the button meets no selected
            // profile.
            view->setCurrentIndex(QModelIndex());
            button("btNewProfileentry")->click();
        } else if (action == QStringLiteral("deleteProfile")) {
            button("btDeleteProfile")->click();
        } else if (action == QStringLiteral("clearAll")) {
            button("btClearAll")->click();
            // The widgets have to stay as well as the rows: after a No the form must still show
            // the entries.
            QVERIFY(!form.entryWidgets().isEmpty());
        } else if (action == QStringLiteral("sqlChooser")) {
            view->setCurrentIndex(rowNamed(view->model(), QStringLiteral("Mit SQL")));
            QVERIFY(button("rbBeforeImport")->isChecked());
            button("selectSqlPath_btn")->click();
            QCOMPARE(answers.fileDialogs, 1);
            // Cancelling the chooser must not touch the stored execution time: the radio button
            // stays checked and usable, as the profile still has its SQL file.
            QVERIFY(button("rbBeforeImport")->isChecked());
            QVERIFY(button("rbBeforeImport")->isEnabled());
        }
        // An empty expected text means that no box at all may appear, not a box with an empty
        // text. Comparing the whole list also catches an additional box.
        QCOMPARE(answers.boxes, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(profileTables(), before);
    }

    // The entry form keeps what it cannot show and stores the pool's id.
    void entryWriteBack_data()
    {
        QTest::addColumn<QString>("storedCodec");
        QTest::addColumn<QString>("writtenCodec");
        QTest::newRow("unknown codec kept") << QStringLiteral("x-ibm-obscure-17") << QStringLiteral("x-ibm-obscure-17");
        QTest::newRow("listed codec") << QStringLiteral("UTF-8") << QStringLiteral("UTF-8");
        QTest::newRow("no codec") << QString() << QString();
    }

    void entryWriteBack()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QString, storedCodec);
        QFETCH(QString, writtenCodec);
        OV_ImportProfileEntry entry;
        entry.setId(QUuid::createUuid());
        // Neither this profile nor this entry is in the database. The form on its own just
        // announces changes through entryChanged, so the test can work with an entry made up here.
        entry.setProfileId(QUuid::createUuid());
        entry.setMappingId(m_csvMapping);
        entry.setCodec(storedCodec);
        FormMappingProfileEntry form(context(MainController::instance()->clientId()), QFont());
        QList<OV_ImportProfileEntry> written;
        connect(&form, &FormMappingProfileEntry::entryChanged, this,
                [&written](OV_ImportProfileEntry &changed, bool) { written << changed; });
        form.setEntry(entry);
        // Showing an entry must not announce a change; otherwise merely looking at a profile would
        // store its entries.
        QVERIFY(written.isEmpty());
        auto *file = form.findChild<QLineEdit *>(QStringLiteral("edWildCard"));
        file->setText(QStringLiteral("*.csv"));
        Q_EMIT file->editingFinished();
        // One edit gives exactly one change, and that change carries the whole entry. The codec is
        // checked in it although another field was edited: an unknown codec name must come through
        // and not be replaced by a row of the list.
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.last().codec(), writtenCodec);
        // The entry had no assortment: the pool row it shows is what is stored.
        QCOMPARE(form.findChild<QComboBox *>(QStringLiteral("cbAssortments"))->currentIndex(),
                 rowNamedByCode(form.findChild<QComboBox *>(QStringLiteral("cbAssortments")), QStringLiteral("POOL")));
        QCOMPARE(written.last().assortmentId(), m_poolId);

        // The pool row stores the pool's id; action 60 disables five controls.
        auto *assortments = form.findChild<QComboBox *>(QStringLiteral("cbAssortments"));
        // The box is already on the pool row, and choosing the current row again changes nothing.
        // Going to -1 first makes the choice below a real change.
        assortments->setCurrentIndex(-1);
        for (int row = 0; row < assortments->count(); ++row) {
            if (assortments->model()->index(row, 0).data(Orvelo_Assortment::FieldGln).toString() == QStringLiteral("POOL"))
                assortments->setCurrentIndex(row);
        }
        QCOMPARE(form.currentEntry().assortmentId(), m_poolId);
        QRadioButton *deleteNotInMaster = nullptr;
        for (QRadioButton *button : form.findChildren<QRadioButton *>()) {
            // The button is looked up by its text, either the one the entry class gives for action
            // 60 or the literal one, as there is no object name to go by here.
            if (button->text() == OV_ImportProfileEntry::actionName(60) || button->text() == QStringLiteral("Delete products not in master"))
                deleteNotInMaster = button;
        }
        QVERIFY(deleteNotInMaster);
        deleteNotInMaster->click();
        // The click goes through the form's own handler, so the last announced entry has to hold
        // the new action, and delProdsNotInMaster() must follow from it.
        QCOMPARE(written.last().action(), 60);
        QVERIFY(written.last().delProdsNotInMaster());
        for (const char *name :
             {"cbCheckCodelistEntries", "cbStoreDataWithAssortment", "RecoverArticles_cb", "cbAssortmentHeader", "cbImportOptions"})
            QVERIFY2(!form.findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);
    }

    // The codecs suppliers use come first by their common names; the stored
    // text stays the codec name, and a stored name shows its common name.
    void codecChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The columns are the stored codec, the text shown for it, the text then chosen and the
        // name written for that choice. "cp1252" is shown as it is stored, without being
        // translated to the common name of "windows-1252".
        QTest::newRow("Windows-1252 chosen") << QString() << QString() << "Western European (Windows-1252)"
                                             << "windows-1252";
        QTest::newRow("stored UTF-8 shown by its name") << "UTF-8" << "Unicode (UTF-8)" << "Unicode (UTF-16 LE)"
                                                        << "UTF-16LE";
        QTest::newRow("stored alias from the full list") << "cp1252" << "cp1252" << "Western European DOS (IBM850)"
                                                         << "IBM850";
    }
    void codecChoice()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        OV_ImportProfileEntry entry;
        entry.setId(QUuid::createUuid());
        entry.setMappingId(m_csvMapping);
        entry.setAssortmentId(m_poolId);
        entry.setCodec(stored);
        FormMappingProfileEntry form(context(MainController::instance()->clientId()), QFont());
        QList<OV_ImportProfileEntry> writes;
        connect(&form, &FormMappingProfileEntry::entryChanged, this,
                [&writes](OV_ImportProfileEntry &changed, bool) { writes << changed; });
        form.setEntry(entry);
        auto *codec = form.findChild<QComboBox *>(QStringLiteral("cbCodec"));
        QCOMPARE(codec->currentText(), shown);
        // The common names lead the list, Unicode and Western European first.
        QCOMPARE(codec->itemText(0), QStringLiteral("Unicode (UTF-8)"));
        QCOMPARE(codec->itemText(1), QStringLiteral("Western European (Windows-1252)"));
        // Every raw codec name is still offered after them.
        QVERIFY(codec->findText(QStringLiteral("windows-1252")) > codec->findText(chosen));
        const int row = codec->findText(chosen);
        QVERIFY(row >= 0);
        codec->setFocus();
        codec->setCurrentIndex(row);
        Q_EMIT codec->activated(row);
        // Setting the index and sending activated together must lead to one write, not two.
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.last().codec(), written);
        // Shown again, the stored name finds its common name.
        form.setEntry(writes.last());
        QCOMPARE(codec->currentText(), chosen);
    }

    // "Create entries from files" stores the client's pool as each entry's
    // assortment, as the box shows it.
    void entriesFromFilesTakeThePool()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const QUuid profileId = storeProfile(QStringLiteral("Aus Dateien"), {});
        QVERIFY(!profileId.isNull());
        Answerer answers;
        // The file dialog chooses this file. One file has to give one entry, whose wildcard is the
        // bare file name without its folder.
        answers.fileChoice = source() + QStringLiteral("/lieferung.csv");
        FormMappingProfiles form(context(MainController::instance()->clientId()));
        QTreeView *view = profileView(&form);
        view->setCurrentIndex(rowNamed(view->model(), QStringLiteral("Aus Dateien")));
        QCOMPARE(form.currentProfileId(), profileId);
        form.findChild<QPushButton *>(QStringLiteral("btCreateEntriesFormFiles"))->click();
        QCOMPARE(answers.fileDialogs, 1);
        const QList<OV_ImportProfileEntry> stored = entriesOf(profileId);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().wildcard(), QStringLiteral("lieferung.csv"));
        QCOMPARE(stored.first().assortmentId(), m_poolId);
    }

    // An edited mapping is reported saved only when it was stored.
    void mappingSaveReported_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("box");
        QTest::newRow("stored") << false << QStringLiteral("Mapping saved|Successfully saved mapping!");
        QTest::newRow("refused") << true << QStringLiteral("Mapping not saved|The mapping was not saved.");
    }

    void mappingSaveReported()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(bool, blocked);
        QFETCH(QString, box);
        const QUuid id = storeMapping(QStringLiteral("Bearbeiten ") + QString::fromLatin1(QTest::currentDataTag()),
                                      OV_MappingDefinition::ImportMapping);
        QVERIFY(!id.isNull());
        mappings().dbConnected();
        Answerer answers;
        ImportProfileDialog *dialog = openDialog();
        QVERIFY(dialog);
        dialog->editMapping(id);
        OV_MappingDefinition edited = dialog->mappingEditor()->editedMapping();
        QCOMPARE(edited.id(), id);
        edited.setDescription(QStringLiteral("geändert"));
        dialog->mappingEditor()->setMapping(edited);
        // The mapping already exists, so saving it is an UPDATE and that is what gets blocked. The
        // trigger is set after the editor has loaded the mapping.
        if (blocked)
            QCOMPARE(blockMappings(QStringLiteral("UPDATE")), QString());
        dialog->editingFinished(false);
        if (blocked)
            QCOMPARE(unblockMappings(), QString());
        closeDialog(dialog);
        // value() gives an empty string for a position that does not exist, so the comparison
        // fails with a readable message when no box came; last() must not be called on an empty
        // list.
        QCOMPARE(answers.boxes.value(answers.boxes.size() - 1), box);
        // In the refused case no box at all may report success, also not one that came before the
        // last.
        QVERIFY(!answers.boxes.join(QLatin1Char('\n')).contains(QStringLiteral("Successfully")) || !blocked);
        OV_MappingDefinition stored;
        QVERIFY(loadedInto(OV_MappingStore(connection()).load(id), stored));
        QCOMPARE(stored.description(), blocked ? QString() : QStringLiteral("geändert"));
        // The model must agree with the table in both cases: it shows the new description after a
        // save and the old one after a refused save.
        const QModelIndex row = mappings().importMappingModel()->indexOfMapping(id);
        QCOMPARE(row.data(OV_MappingDefinition::FieldDescription).toString(), stored.description());
    }
    // Export profile writes the chosen profile's exchange file; Import
    // profile reads it back as a new profile, shown and made current; a
    // second import is refused, the name being taken. Each says so in a box.
    void exchangeFileThroughTheWindow()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const QUuid original = storeProfile(QStringLiteral("Austausch"), {m_csvMapping});
        QVERIFY(!original.isNull());
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("importprofiles.json"));
        Answerer answers;
        // The same path serves both file dialogs: the export writes the file and the later import
        // reads it.
        answers.fileChoice = file;
        ImportProfileDialog *dialog = openDialog();
        QVERIFY(dialog);
        FormMappingProfiles *form = dialog->profilesForm();
        profileView(form)->setCurrentIndex(rowNamed(profileView(form)->model(), QStringLiteral("Austausch")));
        QCOMPARE(form->currentProfileId(), original);
        form->findChild<QPushButton *>(QStringLiteral("btExportProfile"))->click();
        QVERIFY(QFileInfo::exists(file));
        const QString exported = QStringLiteral("Export profile|The import profile \"Austausch\" was exported to %1.");
        QCOMPARE(answers.boxes, QStringList{exported.arg(file)});
        // The profile is removed through the store, so its name is free for the import. The open
        // window does not learn of this, which is why it is closed and opened again.
        QVERIFY(OV_ImportProfileStore(connection()).remove(original));
        closeDialog(dialog);

        dialog = openDialog();
        QVERIFY(dialog);
        form = dialog->profilesForm();
        QVERIFY(!rowNamed(profileView(form)->model(), QStringLiteral("Austausch")).isValid());
        form->findChild<QPushButton *>(QStringLiteral("btImportProfile"))->click();
        // The count runs over the whole test: one dialog for the export and one for the import.
        QCOMPARE(answers.fileDialogs, 2);
        QCOMPARE(answers.boxes.size(), 2);
        QCOMPARE(answers.boxes.last(),
                 QStringLiteral("Import profile|The import profile \"Austausch\" was imported with 1 entries."));
        const QModelIndex imported = rowNamed(profileView(form)->model(), QStringLiteral("Austausch"));
        QVERIFY(imported.isValid());
        QCOMPARE(profileView(form)->currentIndex().row(), imported.row());
        // The imported profile is current and has an id of its own; the id of the removed original
        // is not used again.
        QVERIFY(!form->currentProfileId().isNull() && form->currentProfileId() != original);
        QCOMPARE(entriesOf(form->currentProfileId()).size(), 1);
        // The same file once more, while its profile now exists. The name is taken, and the third
        // box must be the refusal.
        form->findChild<QPushButton *>(QStringLiteral("btImportProfile"))->click();
        QCOMPARE(answers.boxes.size(), 3);
        QCOMPARE(answers.boxes.last(), QStringLiteral("Profile already exists|Profile name already exists. Please "
                                                      "choose another Profile name."));
        closeDialog(dialog);
    }

    // "Create" on an entry: the name dialog, the editor page, Save: the new
    // mapping is stored and the entry it was made for points at it.
    void createdMappingSelectedByItsEntry()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const QUuid profileId = storeProfile(QStringLiteral("Neue Zuordnung"), {});
        QVERIFY(!profileId.isNull());
        Answerer answers;
        // The name dialog gets this text and is accepted with ";", so the stored mapping must come
        // out with that separator and without fixed length.
        answers.mappingName = QStringLiteral("Zuordnung aus dem Fenster");
        ImportProfileDialog *dialog = openDialog();
        QVERIFY(dialog);
        FormMappingProfiles *form = dialog->profilesForm();
        profileView(form)->setCurrentIndex(rowNamed(profileView(form)->model(), QStringLiteral("Neue Zuordnung")));
        QCOMPARE(form->currentProfileId(), profileId);
        form->findChild<QPushButton *>(QStringLiteral("btNewProfileentry"))->click();
        QCOMPARE(form->entryWidgets().size(), 1);
        form->entryWidgets().first()->findChild<QPushButton *>(QStringLiteral("btCreateMapping"))->click();
        auto *stack = dialog->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
        // Once the name dialog is accepted, the window turns to the editor page for the new
        // mapping. Saving there turns it back to the profiles page, where the entry still waits
        // for its mapping.
        QCOMPARE(stack->currentWidget(), dialog->mappingEditor());
        dialog->mappingEditor()->findChild<QPushButton *>(QStringLiteral("btSave"))->click();
        QCOMPARE(stack->currentWidget(), form);
        QCOMPARE(answers.boxes, QStringList{QStringLiteral("Mapping saved|Successfully saved mapping!")});
        closeDialog(dialog);

        // The entry is found through its profile and the mapping through the entry, so both the
        // stored mapping and the link to it are proved.
        const QList<OV_ImportProfileEntry> entries = entriesOf(profileId);
        QCOMPARE(entries.size(), 1);
        OV_MappingDefinition made;
        QVERIFY(loadedInto(OV_MappingStore(connection()).load(entries.first().mappingId()), made));
        QCOMPARE(made.name(), QStringLiteral("Zuordnung aus dem Fenster"));
        QCOMPARE(made.mappingType(), int(OV_MappingDefinition::ImportMapping));
        QCOMPARE(made.csvSeparator(), QStringLiteral(";"));
        QVERIFY(!made.fixLengthFile());
    }

    // Deleting a profile takes its entries with it; "Clear all" deletes the
    // shown entries. A refused delete keeps the rows and says so.
    void deletes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("blockedTable");
        QTest::newRow("profile") << QStringLiteral("profile") << QString();
        QTest::newRow("profile, delete refused") << QStringLiteral("profile") << QStringLiteral("ImportProfiles");
        QTest::newRow("clear all") << QStringLiteral("clearAll") << QString();
        QTest::newRow("clear all, delete refused") << QStringLiteral("clearAll") << QStringLiteral("ImportProfileEntries");
    }

    void deletes()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QString, action);
        QFETCH(QString, blockedTable);
        const QString name = QStringLiteral("Löschen ") + QString::fromLatin1(QTest::currentDataTag());
        // Two entries, one without a mapping. The number is checked again below in the widgets and
        // in the message "Failed deleting 2 entries".
        const QUuid profileId = storeProfile(name, {m_csvMapping, QUuid()});
        QVERIFY(!profileId.isNull());
        FormMappingProfiles form(context(MainController::instance()->clientId()));
        QTreeView *view = profileView(&form);
        view->setCurrentIndex(rowNamed(view->model(), name));
        QCOMPARE(form.entryWidgets().size(), 2);
        // The block sits on the table the action deletes from: the profiles for the profile
        // button, the entries for "Clear all".
        if (!blockedTable.isEmpty())
            QCOMPARE(blockMappings(QStringLiteral("DELETE"), blockedTable), QString());
        const QStringList before = profileTables();
        Answerer answers;
        form.findChild<QPushButton *>(action == QStringLiteral("profile") ? QStringLiteral("btDeleteProfile")
                                                                          : QStringLiteral("btClearAll"))
            ->click();
        if (!blockedTable.isEmpty())
            QCOMPARE(unblockMappings(), QString());
        // The first box is the question, answered with Yes. A refused delete adds a second one
        // with the error.
        QCOMPARE(answers.boxes.size(), blockedTable.isEmpty() ? 1 : 2);
        if (!blockedTable.isEmpty()) {
            QVERIFY2(answers.boxes.last().startsWith(action == QStringLiteral("profile")
                                                         ? QStringLiteral("error|General error: ")
                                                         : QStringLiteral("error|Failed deleting 2 entries")),
                     qPrintable(answers.boxes.last()));
            // For a refused profile delete this covers the entries too: they must not be gone
            // while the profile stays.
            QCOMPARE(profileTables(), before);
            QVERIFY(rowNamed(view->model(), name).isValid());
            QCOMPARE(form.entryWidgets().size(), 2);
            return;
        }
        QCOMPARE(entriesOf(profileId).size(), 0);
        if (action == QStringLiteral("clearAll"))
            QVERIFY(form.entryWidgets().isEmpty());
        const OV_Result<std::optional<OV_ImportProfile>> loaded = OV_ImportProfileStore(connection()).load(profileId);
        QVERIFY2(loaded, qPrintable(loaded.errorMessage()));
        // Deleting the profile leaves nothing to load, while "Clear all" keeps the profile itself
        // and takes only its entries. The row in the list has to follow the same rule.
        QCOMPARE(loaded.value().has_value(), action != QStringLiteral("profile"));
        QCOMPARE(rowNamed(view->model(), name).isValid(), action != QStringLiteral("profile"));
    }

    // The OK rule of the mapping name dialog and the separator it answers.
    void nameDialog_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("separator");
        const int create = EditNameDescDialog::Create;
        QTest::newRow("nothing chosen") << create << QStringList() << false << QString();
        QTest::newRow("fixed length") << create << QStringList{QStringLiteral("fixed")} << true << QString();
        QTest::newRow("fixed length undone") << create << QStringList{QStringLiteral("fixed"), QStringLiteral("unfixed")}
                                             << false << QString();
        // The separator is answered as the two characters backslash and t, not as a tab character.
        QTest::newRow("tab") << create << QStringList{QStringLiteral("tab")} << true << QStringLiteral("\\t");
        QTest::newRow("custom before typing") << create << QStringList{QStringLiteral("custom")} << false << QString();
        QTest::newRow("custom typed") << create << QStringList{QStringLiteral("custom"), QStringLiteral("type:|")} << true
                                      << QStringLiteral("|");
        QTest::newRow("custom left empty") << create << QStringList{QStringLiteral("custom"), QStringLiteral("type:")}
                                           << false << QString();
        // Choosing the custom button after the semicolon keeps ";" until something is typed, so OK
        // stays enabled. Without an earlier choice, as in "custom before typing", there is no
        // separator and OK is off.
        QTest::newRow("custom after semicolon") << create << QStringList{QStringLiteral("semi"), QStringLiteral("custom")}
                                                << true << QStringLiteral(";");
        QTest::newRow("duplicate") << int(EditNameDescDialog::Duplicate) << QStringList() << true << QString();
    }

    void nameDialog()
    {
        // This test uses no database: the dialog is made without a connection, so it does not look
        // at the stored setup problem and runs without a back end.
        QFETCH(int, mode);
        QFETCH(QStringList, steps);
        QFETCH(bool, ok);
        QFETCH(QString, separator);
        EditNameDescDialog dialog;
        dialog.setMode(mode);
        auto find = [&dialog](const char *name) { return dialog.findChild<QWidget *>(QLatin1String(name)); };
        for (const QString &step : std::as_const(steps)) {
            // The steps are small commands carried out in order. "unfixed" clears the same check
            // box that "fixed" sets.
            if (step == QStringLiteral("fixed") || step == QStringLiteral("unfixed"))
                static_cast<QCheckBox *>(find("cbFixedLengthFile"))->setChecked(step == QStringLiteral("fixed"));
            else if (step == QStringLiteral("semi"))
                static_cast<QAbstractButton *>(find("rbSemi"))->click();
            else if (step == QStringLiteral("tab"))
                static_cast<QAbstractButton *>(find("rbTab"))->click();
            else if (step == QStringLiteral("custom"))
                static_cast<QAbstractButton *>(find("rbCustom"))->click();
            else if (step.startsWith(QStringLiteral("type:"))) {
                auto *custom = static_cast<QLineEdit *>(find("edSeparator"));
                QVERIFY(custom->isEnabled());
                // "type:" has five characters and what follows is typed: "type:|" gives "|", and
                // "type:" alone gives an empty text. The field has to be enabled by the custom
                // button first.
                custom->setText(step.mid(5));
                Q_EMIT custom->editingFinished();
            }
        }
        auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QCOMPARE(buttons->button(QDialogButtonBox::Ok)->isEnabled(), ok);
        QCOMPARE(dialog.separator(), separator);
        // Worked out from the steps: the fixed length counts only when it was set and not undone.
        // It turns off the separator and quote controls but leaves the start row usable, since
        // lines can be skipped in both kinds of file.
        const bool fixed = steps.contains(QStringLiteral("fixed")) && !steps.contains(QStringLiteral("unfixed"));
        QCOMPARE(find("rbSemi")->isEnabled(), mode == EditNameDescDialog::Create && !fixed);
        QCOMPARE(find("cbxQuoted")->isEnabled(), mode == EditNameDescDialog::Create && !fixed);
        QCOMPARE(find("spStartRow")->isEnabled(), mode == EditNameDescDialog::Create);
        QCOMPARE(static_cast<QSpinBox *>(find("spStartRow"))->maximum(), 99);
        // The start row tells which rows the import reads: row 0 is the header line.
        auto *hint = dialog.findChild<QLabel *>(QStringLiteral("lbStartRowHint"));
        QVERIFY(hint);
        // isVisibleTo() tells whether the hint would show along with the dialog. isVisible() would
        // be false here, as the dialog itself has not been opened.
        QCOMPARE(hint->isVisibleTo(&dialog), mode == EditNameDescDialog::Create);
        QVERIFY2(hint->text().startsWith(QStringLiteral("Row 0, the header line, is imported as an article")),
                 qPrintable(hint->text()));
        if (mode == EditNameDescDialog::Create) {
            IvTest::shoot(&dialog, "mapping-name-dialog.png");
            // A real key press moves the start row from 0 to 1, so the hint has to change by way
            // of the spin box's own signal.
            QTest::keyClick(find("spStartRow"), Qt::Key_Up);
            QCOMPARE(dialog.startRow(), 1);
            QCOMPARE(hint->text(), QStringLiteral("Imported: rows from 1 on; row 0, the header line, is skipped."));
        }
    }
    // The mapping choice of an entry: what it writes and which controls it
    // leaves enabled.
    void entryMappingChoice_data()
    {
        QTest::addColumn<bool>("storedFileMapping");
        QTest::addColumn<int>("chosenRow");
        QTest::addColumn<int>("writes");
        QTest::addColumn<bool>("xmlImport");
        QTest::addColumn<bool>("articleGroup");
        // -1: the entry only shown.
        QTest::newRow("new entry shows the XML import") << false << -1 << 0 << true << false;
        QTest::newRow("article group row") << false << 1 << 1 << false << true;
        QTest::newRow("XML import row again") << true << 0 << 1 << true << false;
        // The 2 is no real row but stands for the row of the seeded mapping, which depends on the
        // other mappings in the model. The test looks the row up. Choosing the row that is already
        // current changes nothing, so no write is expected.
        QTest::newRow("stored file mapping again") << true << 2 << 0 << false << false;
    }

    void entryMappingChoice()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(bool, storedFileMapping);
        QFETCH(int, chosenRow);
        QFETCH(int, writes);
        QFETCH(bool, xmlImport);
        QFETCH(bool, articleGroup);
        OV_ImportProfileEntry entry;
        entry.setId(QUuid::createUuid());
        if (storedFileMapping)
            entry.setMappingId(m_csvMapping);
        FormMappingProfileEntry form(context(MainController::instance()->clientId()), QFont());
        int written = 0;
        connect(&form, &FormMappingProfileEntry::entryChanged, this, [&written](OV_ImportProfileEntry &, bool) { ++written; });
        form.setEntry(entry);
        auto *mapping = form.findChild<QComboBox *>(QStringLiteral("cbMapping"));
        const int fileRow = mappings().importMappingModel()->indexOfMapping(m_csvMapping).row();
        QCOMPARE(mapping->currentIndex(), storedFileMapping ? fileRow : 0);
        if (chosenRow >= 0) {
            // A choice away first (written or not), then the chosen row.
            if (chosenRow == 0) {
                mapping->setCurrentIndex(1);
                // The step to row 1 is itself a write. The counter goes back to 0, so that only
                // the return to the XML import row is counted.
                written = 0;
            }
            mapping->setCurrentIndex(chosenRow == 2 ? fileRow : chosenRow);
        }
        QCOMPARE(written, writes);
        QCOMPARE(form.currentEntry().xmlImport(), xmlImport);
        QCOMPARE(form.currentEntry().articleXGroup(), articleGroup);
        // Only the file mapping has an id. The XML import and the article group row are kept as
        // flags of the entry, and its mapping id is null for both.
        QCOMPARE(form.currentEntry().mappingId(), chosenRow == 2 || (chosenRow < 0 && storedFileMapping) ? m_csvMapping : QUuid());
        auto enabled = [&form](const char *name) { return form.findChild<QWidget *>(QLatin1String(name))->isEnabled(); };
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("cbArticleXGroupOption"))->isVisibleTo(&form), articleGroup);
        for (const char *name : {"cbCodec", "btEditMapping", "btDuplicate", "btDelete"})
            QVERIFY2(enabled(name) == !xmlImport, name);
        // An XML import uses none of the file settings, so the assortment box and the action
        // buttons are off with it, like the codec and the three mapping buttons above.
        QCOMPARE(enabled("cbAssortments"), !xmlImport);
        for (QRadioButton *button : form.findChildren<QRadioButton *>())
            QCOMPARE(button->isEnabled(), !xmlImport);
        if (chosenRow < 0) {
            // The action rule runs after the mapping rule when an entry is shown.
            for (const char *name : {"cbStoreDataWithAssortment", "cbCheckCodelistEntries", "RecoverArticles_cb",
                                     "cbAssortmentHeader", "cbImportOptions"})
                QVERIFY2(enabled(name), name);
        }
    }
    // A changed sequence is stored and orders the stack anew; "Deactivate
    // all" stores every entry inactive.
    void sequenceAndDeactivateAll()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const QUuid profileId = storeProfile(QStringLiteral("Reihenfolge"), {m_csvMapping, m_csvMapping});
        QVERIFY(!profileId.isNull());
        QList<OV_ImportProfileEntry> entries = entriesOf(profileId);
        QCOMPARE(entries.size(), 2);
        OV_ImportProfileEntry_DB_Object table;
        table.setConnection(connection());
        // Distinct numbers with a gap, so that the order on the screen is certain and the new
        // value 1 falls in front of both.
        entries[0].setSequence(5);
        entries[1].setSequence(7);
        QVERIFY(table.update(entries));
        const QUuid later = entries[1].id();
        FormMappingProfiles form(context(MainController::instance()->clientId()));
        QTreeView *view = profileView(&form);
        view->setCurrentIndex(rowNamed(view->model(), QStringLiteral("Reihenfolge")));
        QCOMPARE(form.entryWidgets().size(), 2);
        QCOMPARE(form.entryWidgets().at(1)->currentEntry().id(), later);
        auto *sequence = form.entryWidgets().at(1)->findChild<QSpinBox *>(QStringLiteral("spSequence"));
        sequence->setValue(1);
        // setValue() does not emit editingFinished, which is the signal the form waits for before
        // it stores the number and orders the entries again.
        Q_EMIT sequence->editingFinished();
        // The entry that stood second now has 1 against 5 and must come first. The widgets are
        // fetched from the form again, because their order has changed.
        QCOMPARE(form.entryWidgets().first()->currentEntry().id(), later);
        // Only the edited entry gets a new number; the other keeps its 5 and is not renumbered.
        for (const OV_ImportProfileEntry &entry : entriesOf(profileId))
            QCOMPARE(entry.sequence(), entry.id() == later ? 1 : 5);

        form.findChild<QPushButton *>(QStringLiteral("btDeactibvateAll"))->click();
        for (const OV_ImportProfileEntry &entry : entriesOf(profileId))
            QVERIFY(entry.inactive());
        // An inactive entry has its controls turned off except for btActive, which must stay
        // usable, as there would otherwise be no way to switch a single entry on again.
        for (FormMappingProfileEntry *widget : form.entryWidgets()) {
            QVERIFY(!widget->findChild<QWidget *>(QStringLiteral("cbMapping"))->isEnabled());
            QVERIFY(widget->findChild<QWidget *>(QStringLiteral("btActive"))->isEnabled());
        }
        form.findChild<QPushButton *>(QStringLiteral("btActivateAll"))->click();
        for (const OV_ImportProfileEntry &entry : entriesOf(profileId))
            QVERIFY(!entry.inactive());
    }
};

// The test class is declared in a .cpp file, so the output of moc for its Q_OBJECT macro has to be
// included below, after the class is complete.
IV_TEST_CLASS(ImportProfileEditorsTest)
#include "tst_importprofileeditors.moc"
