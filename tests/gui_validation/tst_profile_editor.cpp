// The validation profile and group editor on every back end: creating
// profiles, groups and checks through the name prompts, membership boxes,
// the e-mail check, deleting with confirmation, opening a check in the check
// editor, exporting a profile file and validating an assortment.

#include "DialogDbFixture.h"
#include "OneCheckProfile.h"
#include "TestMain.h"
#include "ValidationDb.h"

#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "gui/validation/EditValidationEntryDialog.h"
#include "gui/validation/FormEditValidationEntries.h"
#include "gui/validation/FormEditValidationProfileGroupEntries.h"
#include "validation/OV_ValidationDefEntryModel.h"
#include "validation/OV_ValidationGroupModel.h"
#include "validation/OV_ValidationProfileEntryModel.h"
#include "validation/OV_ValidationProfileFile.h"
#include "validation/OV_ValidationStore.h"
#include "validation/OV_ValidationWorker.h"
#include "gui/validation/ValidationErrorDialog.h"

#include <QSignalSpy>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTableView>

namespace {

// The names are sorted so that comparisons do not hang on the order the store returns. Expected
// lists in the tests have to be written in the same sorted order, such as Basis before Prüfprofil.
QStringList namesOf(const QList<OV_ValidationProfileEntry> &profiles)
{
    QStringList names;
    for (const auto &p : profiles)
        names << p.name();
    names.sort();
    return names;
}

// Sorted for the same reason as above. Equal names are kept, so a check stored twice would show up
// as two entries.
QStringList namesOf(const QList<OV_ValidationDefEntry> &checks)
{
    QStringList names;
    for (const auto &c : checks)
        names << c.name();
    names.sort();
    return names;
}

} // namespace

// Each test asks freshEditor for a cleared and newly seeded database with an editor on it, then
// works the widgets it finds by object name. What was written is mostly read back through a
// separate OV_ValidationStore or a row count, so the stored data is tested and not just the
// editor's models. A prompt blocks the click that opens it, so its ModalAnswerer must be created
// before that click.
class TestProfileEditor : public QObject
{
    Q_OBJECT
    ValidationDb::Db db;
    QString problem;
    // Takes both the validation reports and the exported profile, so a test that counts reports
    // removes the old ones first.
    QTemporaryDir folder;
    // Editors are handed the address of this model. As a member it outlives every editor a test
    // creates.
    QStandardItemModel assortments;

    // An editor on a database holding one profile "Basis" with the group
    // "Stammdaten" and its check "EAN fehlt" (failing for one EAN).
    std::unique_ptr<FormEditValidationProfileGroupEntries> freshEditor(QString *failingEan = nullptr)
    {
        // Leftovers of the previous test go first, which keeps the row counts in the tests exact.
        // The validation tests below still need the pool's articles afterwards.
        db.clear();
        OV_ValidationStore store(db.connection);
        OneCheckProfile seed(QStringLiteral("Basis"), QStringLiteral("Stammdaten"), QStringLiteral("EAN fehlt"));
        const QString ean = db.data.pool.at(2).ean;
        // The caller may pass nothing; tests that have no use for the EAN leave the pointer null.
        if (failingEan)
            *failingEan = ean;
        // Expression and final script are both written by hand, because no live test runs here to
        // build one from the other. Keep them in step. The check gives false for this one EAN and
        // true for the rest of the pool, so a run finds just this article.
        seed.check.setExpression(QStringLiteral("getData('EAN') != '%1'").arg(ean));
        seed.check.setFinalScript(QStringLiteral("(function(){ return getData('EAN') != '%1'})").arg(ean));
        seed.check.setErrorMessage(QStringLiteral("Gesperrte EAN „%1“").arg(ean));
        // A null result means the seed could not be stored. Every test therefore checks the
        // pointer before it uses the editor.
        if (!seed.save(store).isEmpty())
            return nullptr;
        auto editor = std::make_unique<FormEditValidationProfileGroupEntries>();
        // The seed is stored by now, so the lists the editor reads from this connection already
        // hold the profile, its group and its check.
        editor->setSources(db.connection, &assortments, nullptr, nullptr, nullptr);
        editor->show();
        return editor;
    }

    // Group names are in column 1 and the membership box is in column 0. The search runs down the
    // name column from the first row, stops at the first exact match and moves to the wanted
    // column of that row. An unknown name gives an invalid index.
    static QModelIndex groupRow(FormEditValidationProfileGroupEntries &editor, const QString &name, int column)
    {
        auto *view = editor.findChild<QTreeView *>(QStringLiteral("tvGroups"));
        const QModelIndexList found =
            view->model()->match(view->model()->index(0, 1), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        return found.isEmpty() ? QModelIndex() : found.first().siblingAtColumn(column);
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("guiprofed"), true);
        if (!problem.isEmpty())
            return;
        auto *idCell = new QStandardItem(QStringLiteral("pool"));
        // The id goes under role 357 of the first column, apart from the text the cell shows.
        idCell->setData(db.data.poolAssortmentId, 357);
        assortments.appendRow({idCell, new QStandardItem(QStringLiteral("Pool"))});
        OV_PathSettings::instance()->setValue(OV_PathSettings::ValidationReport, folder.path());
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase() { db.tearDown(); }

    // A profile is current from the start but no group is. The list of checks follows the current
    // group, not the profile, so it is empty although the database holds a check.
    void opensWithTheFirstProfileCurrent()
    {
        auto editor = freshEditor();
        QVERIFY(editor);
        QVERIFY(!editor->currentProfileId().isNull());
        QVERIFY(editor->currentGroupId().isNull());
        QCOMPARE(editor->entryModel()->rowCount(), 0);
        // The group of the profile shows ticked.
        QCOMPARE(groupRow(*editor, QStringLiteral("Stammdaten"), 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    // A cancelled prompt and an empty name must both leave just the seeded profile. The third row
    // expects the new name after Basis, in the order namesOf sorts.
    void newProfile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("profiles");
        QTest::newRow("cancel") << QString() << QStringList{"Basis"};
        QTest::newRow("empty") << QString(QStringLiteral("")) << QStringList{"Basis"};
        QTest::newRow("name") << "Prüfprofil 🧪 名" << QStringList{"Basis", "Prüfprofil 🧪 名"};
    }
    void newProfile()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, profiles);
        auto editor = freshEditor();
        QVERIFY(editor);
        // The first argument is the button to press, the second the text to enter in the prompt.
        ModalAnswerer answerer(int(QMessageBox::Ok), answer);
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("btNewProfile")), Qt::LeftButton);
        QCOMPARE(answerer.seen, QStringList{QStringLiteral("Orvelo Itemvault - Create validation profile|Profile name:")});
        OV_ValidationStore store(db.connection);
        // Read through a store of the test's own, so the comparison sees what reached the
        // database. The row count of the editor's model is compared separately below.
        const OV_Result<QList<OV_ValidationProfileEntry>> stored = store.profiles();
        QVERIFY2(stored, qPrintable(stored.errorMessage()));
        QCOMPARE(namesOf(*stored), profiles);
        QCOMPARE(editor->profileModel()->rowCount(), int(profiles.size()));
        // Looks at the newly created profile and skips the seeded one. A new profile takes its
        // name as its description and starts with both options on. In the rows that create nothing
        // no name matches, so the loop checks nothing.
        for (const OV_ValidationProfileEntry &p : *stored) {
            if (p.name() != answer)
                continue;
            QCOMPARE(p.description(), answer);
            QVERIFY(p.withoutDeletedArticles());
            QVERIFY(p.mergePoolAndAssortmentData());
        }
    }

    // The answerer has a name ready, so a prompt would have led to a new check. The error must
    // come first and be the only box; the count of 1 is the seeded check.
    void addEntryWithoutGroupRefuses()
    {
        auto editor = freshEditor();
        QVERIFY(editor);
        ModalAnswerer answerer(int(QMessageBox::Ok), QStringLiteral("Neu"));
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("btAddEntry")), Qt::LeftButton);
        QCOMPARE(answerer.seen, QStringList{QStringLiteral("Error|No group selected!")});
        QCOMPARE(db.count(QStringLiteral("ValidationDefEntry")), 1);
    }

    void newGroupAndEntry()
    {
        auto editor = freshEditor();
        QVERIFY(editor);
        // The window's product filters hear of a stored group.
        QSignalSpy created(editor.get(), &FormEditValidationProfileGroupEntries::validationGroupCreated);
        {
            // This answerer lives in its own block, so it is gone before the next prompt, which
            // needs a different text.
            ModalAnswerer answerer(int(QMessageBox::Ok), QStringLiteral("Gruppe Ä 名"));
            QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("btCreateValidationGroup")),
                              Qt::LeftButton);
        }
        // The seeded group and the new one.
        QCOMPARE(db.count(QStringLiteral("ValidationGroup")), 2);
        QCOMPARE(created.size(), 1);
        // The new group becomes the current one. The click on btAddEntry further down relies on
        // that, since a check goes into the current group.
        QVERIFY(!editor->currentGroupId().isNull());
        // Not linked until ticked.
        QCOMPARE(groupRow(*editor, QStringLiteral("Gruppe Ä 名"), 0).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Unchecked));
        {
            ModalAnswerer answerer(int(QMessageBox::Ok), QStringLiteral("Prüfung „neu“"));
            QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("btAddEntry")), Qt::LeftButton);
        }
        OV_ValidationStore store(db.connection);
        // Asking for the current group alone leaves out EAN fehlt, which belongs to Stammdaten.
        // One name in the answer shows that the check went to the right group.
        const OV_Result<QList<OV_ValidationDefEntry>> checks = store.checksOfGroups({editor->currentGroupId()});
        QVERIFY2(checks, qPrintable(checks.errorMessage()));
        QCOMPARE(namesOf(*checks), QStringList{QStringLiteral("Prüfung „neu“")});
        // As with a new profile, the name given in the prompt is also stored as the description.
        QCOMPARE(checks->first().description(), QStringLiteral("Prüfung „neu“"));
        QCOMPARE(editor->entryModel()->rowCount(), 1);
    }

    void membershipBoxWritesTheLink()
    {
        auto editor = freshEditor();
        QVERIFY(editor);
        // A plain model index is used for both changes below. It stays usable only while setData
        // does not rebuild the group list.
        const QModelIndex box = groupRow(*editor, QStringLiteral("Stammdaten"), 0);
        QVERIFY(box.isValid());
        auto *view = editor->findChild<QTreeView *>(QStringLiteral("tvGroups"));
        OV_ValidationStore store(db.connection);
        const QUuid profileId = editor->currentProfileId();
        // Ticking the box through the model writes to the database at once; there is no separate
        // save step. Unticking removes the link but not the group.
        QVERIFY(view->model()->setData(box, int(Qt::Unchecked), Qt::CheckStateRole));
        // -1: the links could not be read.
        const auto linkCount = [&] {
            // Turning a read error into -1 keeps it apart from 0, so an unreadable table cannot
            // pass for a removed link.
            const OV_Result<QList<OV_ValidationProfileToGroup>> links = store.links(profileId);
            return links ? int(links->size()) : -1;
        };
        QCOMPARE(linkCount(), 0);
        QVERIFY(view->model()->setData(box, int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(linkCount(), 1);
    }

    // Accepted addresses are stored as typed, with their capitals. A refused one leaves the stored
    // address empty, as it was in the seed.
    void mailAddress_data()
    {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("address") << "pruefung@example.de" << "pruefung@example.de" << false;
        QTest::newRow("upper case") << "QS.Team@Example.COM" << "QS.Team@Example.COM" << false;
        QTest::newRow("no at") << "pruefung.example.de" << "" << true;
        QTest::newRow("umlaut domain") << "a@bücher.de" << "" << true;
        // Two addresses separated by a space are taken as one text and refused as a whole.
        QTest::newRow("two addresses") << "a@b.de c@d.de" << "" << true;
    }
    void mailAddress()
    {
        QFETCH(QString, mail);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        auto editor = freshEditor();
        QVERIFY(editor);
        ModalAnswerer answerer;
        OV_ValidationProfileEntryModel *model = editor->profileModel();
        // Column 2 of the profile list holds the e-mail address; the store's email() is compared
        // with what was written here. Setting it checks the address and, if it is good, stores it
        // straight away.
        model->setData(model->index(0, 2), mail, Qt::EditRole);
        // A refusal shows exactly one box, and a good address shows none.
        QCOMPARE(answerer.seen.size(), refused ? 1 : 0);
        if (refused)
            QCOMPARE(answerer.seen.first(), QStringLiteral("No valid mail|\"%1\" is no valid mail!").arg(mail));
        OV_ValidationStore store(db.connection);
        const OV_Result<QList<OV_ValidationProfileEntry>> profiles = store.profiles();
        QVERIFY2(profiles, qPrintable(profiles.errorMessage()));
        QCOMPARE(profiles->first().email(), stored);
    }

    // The groups column also serves as the expected number of links, because the seeded group is
    // linked to one profile: 1 and 1 after No, 0 and 0 after Yes.
    void deleteGroupAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("checks");
        QTest::newRow("no keeps it") << int(QMessageBox::No) << 1 << 1;
        QTest::newRow("yes deletes it with its checks") << int(QMessageBox::Yes) << 0 << 0;
    }
    void deleteGroupAsks()
    {
        QFETCH(int, answer);
        QFETCH(int, groups);
        QFETCH(int, checks);
        auto editor = freshEditor();
        QVERIFY(editor);
        auto *view = editor->findChild<QTreeView *>(QStringLiteral("tvGroups"));
        // Nothing selected: nothing happens.
        {
            // Even in the row that would answer Yes, a click without a selected group must not ask
            // anything.
            ModalAnswerer answerer(answer);
            QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("btDeleteValidationGroup")),
                              Qt::LeftButton);
            QCOMPARE(answerer.seen, QStringList());
        }
        // Making the group current loads its checks, so the list goes from 0 to 1 row, and the
        // delete button now has a group to work on.
        view->setCurrentIndex(groupRow(*editor, QStringLiteral("Stammdaten"), 1));
        QCOMPARE(editor->entryModel()->rowCount(), 1);
        ModalAnswerer answerer(answer);
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("btDeleteValidationGroup")), Qt::LeftButton);
        QCOMPARE(answerer.seen, QStringList{QStringLiteral(
                                    "Orvelo® Itemvault - Delete Group|Do you really want to delete the selected "
                                    "'Stammdaten' group?")});
        // Deleting a group takes its checks and its links to profiles with it. All three tables
        // are counted, so rows left behind would be noticed.
        QCOMPARE(db.count(QStringLiteral("ValidationGroup")), groups);
        QCOMPARE(db.count(QStringLiteral("ValidationDefEntry")), checks);
        QCOMPARE(db.count(QStringLiteral("ValidationProfileToGroup")), groups);
        QCOMPARE(editor->entryModel()->rowCount(), checks);
    }

    // Double-click opens the check editor; Save writes the edits, Cancel
    // changes nothing.
    void openCheck_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("cancel") << false;
    }
    void openCheck()
    {
        QFETCH(bool, save);
        auto editor = freshEditor();
        QVERIFY(editor);
        auto *groups = editor->findChild<QTreeView *>(QStringLiteral("tvGroups"));
        // The entry list fills when a group becomes current. Without this step there would be no
        // row to open below.
        groups->setCurrentIndex(groupRow(*editor, QStringLiteral("Stammdaten"), 1));
        auto *entries = editor->findChild<QTreeView *>(QStringLiteral("tvValidationDefEntries"));
        // Set when the dialog has been handled, so that a later tick does not edit or click a
        // second time. It also tells at the end whether the dialog ever appeared.
        bool seen = false;
        // Opening the check editor blocks the test in the dialog's own event loop. The timer keeps
        // firing in that loop, which is how the test gets to the dialog's widgets while the call
        // below is still waiting.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<EditValidationEntryDialog *>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            dialog->findChild<QTextEdit *>(QStringLiteral("teExpression"))->setPlainText(QStringLiteral("1 < 2"));
            // Runs the test at once instead of waiting for the typing pause, so the final script
            // matches the new text before Save is clicked.
            dialog->editor()->runLiveTest();
            dialog->findChild<QPushButton *>(save ? QStringLiteral("btSave") : QStringLiteral("btCancel"))->click();
        });
        poll.start(20);
        // The slot is called by its name, as a double-click on the first check would do. The call
        // comes back after the dialog has closed. If the name no longer fitted, no dialog would
        // open and the check of seen would fail.
        QMetaObject::invokeMethod(editor.get(), "on_tvValidationDefEntries_doubleClicked",
                                  Q_ARG(QModelIndex, entries->model()->index(0, 0)));
        QVERIFY(seen);
        OV_ValidationStore store(db.connection);
        const OV_Result<QList<OV_ValidationDefEntry>> read = store.checksOfGroups({editor->currentGroupId()});
        QVERIFY2(read, qPrintable(read.errorMessage()));
        const QList<OV_ValidationDefEntry> &checks = *read;
        QCOMPARE(checks.size(), 1);
        if (save) {
            // Both have to change together: 1 < 2 is the text for the editor, and the wrapped form
            // is the script that goes with it.
            QCOMPARE(checks.first().expression(), QStringLiteral("1 < 2"));
            QCOMPARE(checks.first().finalScript(), QStringLiteral("(function(){ return 1 < 2})"));
        } else {
            // After Cancel the seeded expression is still stored, although the text in the dialog
            // was changed and even run.
            QVERIFY(checks.first().expression().startsWith(QStringLiteral("getData('EAN')")));
        }
        QCOMPARE(checks.first().name(), QStringLiteral("EAN fehlt"));
    }

    // The exported file carries the version the import requires and the
    // profile's groups with their checks.
    void exportWritesAReimportableFile()
    {
        auto editor = freshEditor();
        QVERIFY(editor);
        // The name does not end in _validation.csv, so the file is not taken for a report by the
        // tests that share this folder.
        const QString path = folder.filePath(QStringLiteral("Basis_export"));
        const OV_Result<> exported = editor->exportCurrentProfile(path);
        QVERIFY2(exported.ok(), qPrintable(exported.errorMessage()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        QVERIFY(root.value(QStringLiteral("version")).isString());
        // The version is text in the file, not a number. Text that is no number converts to 0 and
        // fails here as well.
        QVERIFY(root.value(QStringLiteral("version")).toString().toInt() >= 1);
        file.seek(0);
        // The real reader opens the file, so the test fails when the written format and the one
        // accepted on import drift apart.
        const OV_Result<OV_ValidationProfileEntry> read = OV_ValidationProfileFile::read(path);
        QVERIFY2(read.ok(), qPrintable(read.errorMessage()));
        const OV_ValidationProfileEntry &back = *read;
        QCOMPARE(back.name(), QStringLiteral("Basis"));
        QCOMPARE(back.groups().size(), 1);
        QCOMPARE(namesOf(back.groups().first().entries()), QStringList{QStringLiteral("EAN fehlt")});
        // The importer hands the file on and the lists are read again.
        QString handed;
        // The test's importer stores nothing. It notes the path and reports success, which is what
        // importProfile passes on as its own result.
        editor->setProfileImporter([&](const QString &p) {
            handed = p;
            return true;
        });
        QVERIFY(editor->importProfile(path));
        QCOMPARE(handed, path);
        // No group has been chosen in this test, so the list of checks is empty after the import
        // too.
        QCOMPARE(editor->entryModel()->rowCount(), 0);
    }

    void validateAssortmentFindsTheFailingArticle()
    {
        QString failingEan;
        auto editor = freshEditor(&failingEan);
        QVERIFY(editor);
        // Earlier runs may have left reports in the shared folder, and the last comparison expects
        // one file.
        for (const QString &name : QDir(folder.path()).entryList({QStringLiteral("*_validation.csv")}))
            QFile::remove(folder.filePath(name));
        const QList<OV_ValidationError> findings = editor->validateAssortment(db.data.poolAssortmentId);
        // The seeded check fails for one EAN, so a single finding comes back, with that EAN and
        // with the check's message.
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings.first().ean(), failingEan);
        QCOMPARE(findings.first().error(), QStringLiteral("Gesperrte EAN „%1“").arg(failingEan));
        // The report's name begins with the name of the profile.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("Basis_*_0_validation.csv")}).size(), 1);
    }

    // A run that cannot read the profile's checks says so in the editor's
    // window, instead of passing for an assortment without findings.
    void validateAssortmentShowsAFatalError()
    {
        auto editor = freshEditor();
        QVERIFY(editor);
        // Hidden after freshEditor has finished, because seeding writes to this very table.
        QCOMPARE(db.hideTable(QStringLiteral("ValidationDefEntry"), true), QString());
        // The error box opens inside validateAssortment and would block it for good without an
        // answerer.
        ModalAnswerer closer;
        const QList<OV_ValidationError> findings = editor->validateAssortment(db.data.poolAssortmentId);
        // The table comes back before the result is compared. A failing comparison leaves the test
        // at once, and the later tests would then run without the table.
        QCOMPARE(db.hideTable(QStringLiteral("ValidationDefEntry"), false), QString());
        QCOMPARE(closer.seen.size(), 1);
        const QString prefix = QStringLiteral("Fatal error while validating|OV_ValidationWorker::loadValidationProfile error : ");
        // The text has to go on after the prefix, so the reason for the failure is part of the
        // message.
        QVERIFY2(closer.seen.first().startsWith(prefix) && closer.seen.first().size() > prefix.size(),
                 qPrintable(closer.seen.first()));
        // An empty list alone looks just like a run without findings, which is why the box checked
        // above matters.
        QVERIFY(findings.isEmpty());
    }

    // With IV_SHOTS_DIR set: the editor with a check open in the check
    // editor (its live test on a pool article) and the findings window, as
    // PNG files for a person to look at.
    void writeScreenshots()
    {
        const QString shots = qEnvironmentVariable("IV_SHOTS_DIR");
        // Without the variable this counts as skipped and not as passed, and no files are written.
        if (shots.isEmpty())
            QSKIP("IV_SHOTS_DIR not set");
        QVERIFY(QDir().mkpath(shots));
        auto editor = freshEditor();
        QVERIFY(editor);
        editor->resize(1110, 649);
        auto *groups = editor->findChild<QTreeView *>(QStringLiteral("tvGroups"));
        groups->setCurrentIndex(groupRow(*editor, QStringLiteral("Stammdaten"), 1));
        auto *entries = editor->findChild<QTreeView *>(QStringLiteral("tvValidationDefEntries"));
        entries->setCurrentIndex(entries->model()->index(0, 0));
        // The article is loaded the way a validation run prepares an assortment. The id is all
        // that is set on the assortment for this.
        OV_ValidationWorker loader;
        loader.setDbConnection(db.connection);
        Orvelo_Assortment pool;
        pool.setId(db.data.poolAssortmentId);
        QHash<QString, Orvelo_Artikel> articles;
        QVERIFY(loader.prepareAssortment(pool, &articles, true, true, false, 1));
        QVERIFY(!articles.isEmpty());
        // The articles are keyed by their EAN. A missing key would give a default article without
        // any of the pool's data.
        const Orvelo_Artikel article = articles.value(db.data.pool.at(0).ean);
        // Plays the same part as seen in openCheck: the dialog is handled once, and the flag tells
        // afterwards that it opened.
        bool shot = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<EditValidationEntryDialog *>(QApplication::activeModalWidget());
            if (!dialog || shot)
                return;
            shot = true;
            // Set before the new text is run, so that getData reads from a real article and the
            // picture shows its EAN in the log.
            dialog->editor()->setTestArticle(article);
            dialog->findChild<QTextEdit *>(QStringLiteral("teExpression"))
                ->setPlainText(QStringLiteral("orvconsole.log('EAN ' + getData('EAN'));\n"
                                              "return getData('EAN').length == 13 && getData('TEXT1') != '';"));
            dialog->editor()->runLiveTest();
            QVERIFY(dialog->grab().save(shots + QStringLiteral("/validation-check-editor-live-test.png")));
            QVERIFY(editor->grab().save(shots + QStringLiteral("/validation-editor-check-open.png")));
            // Cancel throws the demonstration script away. The seeded check stays stored, so the
            // run below still has its one finding to show.
            dialog->findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
        });
        poll.start(20);
        QMetaObject::invokeMethod(editor.get(), "on_tvValidationDefEntries_doubleClicked",
                                  Q_ARG(QModelIndex, entries->model()->index(0, 0)));
        QVERIFY(shot);
        const QList<OV_ValidationError> findings = editor->validateAssortment(db.data.poolAssortmentId);
        ValidationErrorDialog window;
        window.setErrors(findings);
        window.show();
        // Makes the first finding current before the picture is taken.
        window.view()->setCurrentIndex(window.view()->model()->index(0, 0));
        QVERIFY(window.grab().save(shots + QStringLiteral("/validation-findings-window.png")));
    }
};

IV_TEST_CLASS(TestProfileEditor)
#include "tst_profile_editor.moc"
