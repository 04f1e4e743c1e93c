// The CSV export dialog: the export mappings of the database, the proposed
// file "IVcsvExport <mapping> <time>.csv" in the CSV export folder, ".csv"
// added unless the name ends with it in any case, the export run on the
// pool with its progress and result, and nothing left by a failed run.

#include "CsvExportSupport.h"
#include "ExportDb.h"
#include "FileDialogChoice.h"
#include "SkipGuard.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"
#include "csvexport/OV_ImportExportController.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "gui/csvexport/CsvExportDialog.h"
#include "profiles/OV_MappingStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

// Answers the dialogs of a run as a user would: the file dialog with a name
// (or Cancel when empty), every message box with OK; records the proposed
// file, the progress dialog's title and the boxes as "title|text".
class ExportAnswers
{
public:
    // Polls every 20 ms from construction on, so the object has to exist before OK is pressed. The
    // timer keeps firing inside the event loops of the modal dialogs, which is how a blocked click
    // gets its answers. As a member, the timer ends with the object.
    explicit ExportAnswers(const QString &answer) : m_answer(answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    QString proposed;
    QString progressTitle;
    QStringList boxes;

private:
    // Handles at most one dialog per tick, the one that is modal at that moment. Other modal
    // widgets are left alone, and a tick without one does nothing.
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // Read before a name is chosen, because choosing replaces the selection. value(0)
            // gives an empty string when nothing is selected.
            proposed = files->selectedFiles().value(0);
            if (m_answer.isEmpty()) {
                files->reject();
            } else {
                chooseInFileDialog(files, m_answer);
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object system.
                QMetaObject::invokeMethod(files, "accept");
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // The result comes while the progress dialog is still open.
            const QWidget *owner = box->parentWidget();
            // Reached through the box's parent, so the title stays empty when the box has no
            // parent or the parent has no progress dialog.
            if (auto *progress = owner ? owner->findChild<QProgressDialog *>() : nullptr)
                progressTitle = progress->windowTitle();
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        }
    }
    QString m_answer;
    QTimer m_timer;
};

// Both texts have the "title|text" form that act() builds, so they can be compared with the
// recorded boxes directly.
const QString kSuccess = QStringLiteral("Orvelo Itemvault - CSV Export|CSVs exported successfully");
const QString kFailure = QStringLiteral("Orvelo Itemvault - CSV Export Error|CSVs couldnt been exported");

// Passed to the dialog as its clock, which makes the proposed name predictable: this moment
// appears in it as 2024-03-05 14.07.31.
QDateTime fixedTime()
{
    return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 31));
}

// Makes a folder read-only for this process (for root through the
// immutable attribute) or writable again; false when a file can still be
// made in it.
bool setReadOnly(const QString &folder, bool on)
{
    // Permission bits do not stop root from writing, hence the separate way through chattr. Its
    // exit code is not looked at; the probe below decides whether the folder really refuses files.
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), folder});
    else
        QFile::setPermissions(folder, on ? QFile::ReadOwner | QFile::ExeOwner
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!on)
        return true;
    QFile probe(folder + QStringLiteral("/probe"));
    const bool writable = probe.open(QIODevice::WriteOnly);
    // A probe that could be made is removed again, otherwise filesIn() would count it.
    if (writable)
        probe.remove();
    return !writable;
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system entries are included so that a leftover under a dotted temporary name is
    // seen too. Sorting by name lets tests compare with a fixed list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// Runs the export dialog against a database filled once in initTestCase(). Tests get their dialog
// from newDialog(), with the shared exporter, assortment model and connection and a fixed clock.
// Those that export then create an ExportAnswers and call runOk(), which presses OK while the
// timer of the answers object deals with the dialogs that open. Afterwards they compare the
// recorded boxes and the files on disk. Each exporting test uses a folder of its own, because the
// file lists are compared in full.
class TestCsvExportDialog : public QObject
{
    Q_OBJECT
    ExportDb::Db db;
    // Holds the first setup failure as text and is empty when setup worked. init() looks at it
    // before each test.
    QString problem;
    OV_ImportExportController exporter;
    // Row 0 is the pool with its articles, row 1 an assortment without any. Dialogs hold a pointer
    // to this model and to the exporter, so both must outlive them; the dialogs are therefore
    // local to the tests.
    QStandardItemModel assortments;
    QTemporaryDir dir;

    // A stored export mapping of the article EANs and names.
    QString storeMapping(const QString &name, int type = OV_MappingDefinition::ExportMapping)
    {
        // The new id makes each call a mapping of its own, even under a name used before. The
        // result is the error text, empty on success, so it can be assigned to problem directly.
        OV_MappingDefinition mapping;
        mapping.setId(QUuid::createUuid());
        mapping.setName(name);
        mapping.setMappingType(type);
        mapping.setEncoding(QStringLiteral("UTF8"));
        mapping.setArticleType(OV_ImportExportController::ArticlesAll);
        mapping.setArticlePackagingType(OV_ImportExportController::PackagingAll);
        mapping.setMappingEntries(CsvExportSupport::mapping({QStringLiteral("article,EAN"), QStringLiteral("article,ARTIKELNAME")}));
        return OV_MappingStore(db.connection).save(mapping).errorMessage();
    }
    void addAssortment(const QUuid &id, const QString &name)
    {
        auto *idCell = new QStandardItem(name);
        // The id goes on the first cell of the row under role 357. offersTheExportMappings()
        // checks that the dialog returns the id of row 0 from there.
        idCell->setData(id, 357);
        assortments.appendRow({idCell, new QStandardItem(name)});
    }
    // Presses OK of a dialog on the first mapping and the assortment row,
    // answering the file dialog with answer.
    void runOk(CsvExportDialog &dialog, int assortmentRow, ExportAnswers &answers)
    {
        dialog.findChild<QComboBox *>(QStringLiteral("AssotmentCb"))->setCurrentIndex(assortmentRow);
        QTimer::singleShot(60000, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        // click() returns only after the handlers of the button have run, including the modal
        // dialogs they open. Callers therefore check boxes and files right after this method.
        dialog.findChild<QPushButton *>(QStringLiteral("OkBtn"))->click();
        // Not read here, but asking for it makes the caller have a running ExportAnswers; without
        // one the click would wait in the file dialog until the one-minute timer closes it.
        Q_UNUSED(answers);
    }
    std::unique_ptr<CsvExportDialog> newDialog()
    {
        // The constructor already reads the mappings, so a mapping has to be stored before this
        // call to be offered.
        auto dialog = std::make_unique<CsvExportDialog>(&exporter, &assortments, db.connection);
        dialog->setClock(fixedTime);
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        ArticleGenerator::Profile profile;
        profile.poolArticles = 6;
        profile.seed = 3;
        problem = db.setUp(QStringLiteral("csvdlg"), profile);
        if (!problem.isEmpty())
            return;
        OV_Mapping_Db_Object mappings;
        mappings.setConnection(db.connection);
        Orvelo_Db_Creator creator(db.connection);
        OV_KeyValue_Db_Object *types = OV_KeyValue_Db_Object::forName(QStringLiteral("MappingTypes"));
        types->setConnection(db.connection);
        // Both tables have to exist before storeMapping() writes to them. Each later step runs
        // only while problem is empty, so the first failure is the one reported.
        if (!creator.createLookupTableIfMissing(types, OV_KeyValue_Db_Object::builtinRows(QStringLiteral("MappingTypes"))))
            problem = QStringLiteral("MappingTypes: ") + creator.lastError();
        else if (!creator.createTableIfMissing(&mappings))
            problem = QStringLiteral("Mappings: ") + creator.lastError();
        if (problem.isEmpty())
            problem = storeMapping(QStringLiteral("Shop"));
        // An import mapping that must not turn up in the dialog; without it the check for a single
        // offered mapping would prove little.
        if (problem.isEmpty())
            problem = storeMapping(QStringLiteral("Einlesen"), OV_MappingDefinition::ImportMapping);
        exporter.setDbConnection(db.connection);
        exporter.setClientId(db.clientId);
        addAssortment(db.data.poolAssortmentId, QStringLiteral("Pool"));
        // A fresh id that no article belongs to, used for the export that finds nothing.
        addAssortment(QUuid::createUuid(), QStringLiteral("Leer"));
    }
    // Qt Test calls init() before each test function and each data row, so a broken setup is
    // noticed before any of them touches the database.
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase() { db.tearDown(); }

    // Only export mappings are offered; the first mapping and assortment
    // are chosen from the start.
    void offersTheExportMappings()
    {
        auto dialog = newDialog();
        auto *mappings = dialog->findChild<QComboBox *>(QStringLiteral("mappingCb"));
        QVERIFY(mappings);
        // Two mappings are stored by now, "Shop" and the import mapping "Einlesen", so a count of
        // 1 shows that the type is filtered.
        QCOMPARE(mappings->count(), 1);
        QCOMPARE(mappings->currentText(), QStringLiteral("Shop"));
        QCOMPARE(dialog->selectedMapping().name(), QStringLiteral("Shop"));
        const QList<ORVMapEntry> entries = dialog->selectedMapping().mappingEntries();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.first().columnName(), QStringLiteral("article,EAN"));
        QCOMPARE(dialog->selectedAssortmentId(), db.data.poolAssortmentId);
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("AssotmentCb"))->currentText(), QStringLiteral("Pool"));
    }

    // Mappings that cannot be read are told once the dialog is up, not shown
    // as a list without mappings.
    void unreadableMappingsAreShown()
    {
        QSqlDatabase database = db.connection.database();
        // The table is away only while the dialog is constructed. It is renamed back before the
        // first check on the dialog, so a failure there does not spoil the tests that follow.
        QCOMPARE(BackendFixture::exec(database, QStringLiteral("ALTER TABLE Mappings RENAME TO Mappings_away")),
                 QString());
        auto dialog = newDialog();
        QCOMPARE(BackendFixture::exec(database, QStringLiteral("ALTER TABLE Mappings_away RENAME TO Mappings")),
                 QString());
        // No file dialog is expected, so the empty answer does not matter; the object is here to
        // record and close the message box.
        ExportAnswers answers{QString()};
        dialog->show();
        QTRY_COMPARE_WITH_TIMEOUT(answers.boxes.size(), 1, 5000);
        const QString prefix = QStringLiteral("Error|The export mappings could not be read: ");
        // The size check asks for some text after the prefix, so the box has to name a cause as
        // well.
        QVERIFY2(answers.boxes.first().startsWith(prefix) && answers.boxes.first().size() > prefix.size(),
                 qPrintable(answers.boxes.first()));
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("mappingCb"))->count(), 0);
        QVERIFY(dialog->isVisible());
    }

    // The proposed file, with and without a "/" after the folder; the
    // mapping name stays one name part.
    void proposedPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("path");
        QTest::newRow("folder") << "/x/Export ä" << "Shop" << "/x/Export ä/IVcsvExport Shop 2024-03-05 14.07.31.csv";
        QTest::newRow("folder with /") << "/x/Export ä/" << "Shop"
                                       << "/x/Export ä/IVcsvExport Shop 2024-03-05 14.07.31.csv";
        // Slashes turn into underscores and the leading dots are dropped: "../../etc/Shop" becomes
        // "_.._etc_Shop", which can no longer lead out of the folder.
        QTest::newRow("name with folders") << "/x" << "../../etc/Shop"
                                           << "/x/IVcsvExport _.._etc_Shop 2024-03-05 14.07.31.csv";
        // Colon and backslash become one underscore each, hence the two in "C__Händler".
        QTest::newRow("name with backslash and colon") << "/x" << "C:\\Händler"
                                                       << "/x/IVcsvExport C__Händler 2024-03-05 14.07.31.csv";
    }
    void proposedPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, mapping);
        QFETCH(QString, path);
        QCOMPARE(CsvExportDialog::proposedPath(folder, mapping, fixedTime()), path);
        // Confirms that the mapping name added no folder level. cleanPath() takes off the trailing
        // "/" of the second row, so both spellings compare equal.
        QCOMPARE(QFileInfo(path).path(), QDir::cleanPath(folder));
    }

    void csvSuffix_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << "/x/Artikel" << "/x/Artikel.csv";
        QTest::newRow(".csv") << "/x/Artikel.csv" << "/x/Artikel.csv";
        QTest::newRow(".CSV") << "/x/Artikel.CSV" << "/x/Artikel.CSV";
        QTest::newRow(".Csv") << "/x/Artikel.Csv" << "/x/Artikel.Csv";
        // Another suffix is kept and extended, not replaced.
        QTest::newRow(".txt") << "/x/Artikel.txt" << "/x/Artikel.txt.csv";
    }
    void csvSuffix()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QCOMPARE(CsvExportDialog::withCsvSuffix(chosen), path);
    }

    // OK through the file dialog to the files on disk: the proposed file,
    // the name the user gives, the result box; a run that fails leaves no
    // file, also none under a temporary name.
    void exportRun_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("assortmentRow");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("proposed name") << QStringLiteral("IVcsvExport Shop 2024-03-05 14.07.31.csv") << 0 << false
                                       << QStringList{"IVcsvExport Shop 2024-03-05 14.07.31.csv"}
                                       << QStringList{kSuccess};
        QTest::newRow("upper-case .CSV kept") << QStringLiteral("Artikel.CSV") << 0 << false
                                              << QStringList{"Artikel.CSV"} << QStringList{kSuccess};
        QTest::newRow("no suffix") << QStringLiteral("Artikel Größe") << 0 << false
                                   << QStringList{"Artikel Größe.csv"} << QStringList{kSuccess};
        QTest::newRow("file dialog cancelled") << QString() << 0 << false << QStringList{} << QStringList{};
        // Two boxes in this order: the export's own error, reduced to its title further down, then
        // the general failure.
        QTest::newRow("read-only folder") << QStringLiteral("Artikel.csv") << 0 << true << QStringList{}
                                          << QStringList{"Error|", kFailure};
        // Finding no articles brings only the general failure box, without an "Error" box before
        // it.
        QTest::newRow("assortment without articles") << QStringLiteral("Artikel.csv") << 1 << false << QStringList{}
                                                     << QStringList{kFailure};
    }
    void exportRun()
    {
        QFETCH(QString, answer);
        QFETCH(int, assortmentRow);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, files);
        QFETCH(QStringList, boxes);
        // The row's tag names its folder, so files of one row cannot appear in the list of
        // another. A new tag must therefore be usable as a folder name.
        const QString folder = dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        OV_PathSettings::instance()->setValue(OV_PathSettings::ExportCSV, folder);
        if (readOnly && !setReadOnly(folder, true))
            QSKIP("the folder cannot be made read-only here");
        auto dialog = newDialog();
        // An empty answer has to stay empty, because that means Cancel. With the folder put in
        // front it would turn into a path to choose.
        ExportAnswers answers(answer.isEmpty() ? QString() : folder + QLatin1Char('/') + answer);
        runOk(*dialog, assortmentRow, answers);
        // Comes before the checks, since a failing check leaves the function and the temporary
        // folder could not be deleted while it is read-only.
        if (readOnly)
            setReadOnly(folder, false);

        // Holds for the cancelled row as well, because the proposal is recorded before the file
        // dialog is rejected.
        QCOMPARE(answers.proposed, folder + QStringLiteral("/IVcsvExport Shop 2024-03-05 14.07.31.csv"));
        QCOMPARE(filesIn(folder), files);
        // The export's own message names the file; only its start is fixed.
        QStringList seen = answers.boxes;
        for (QString &box : seen) {
            // Cuts "Error|" plus any text down to "Error|", unless the row expects the full text.
            // The general failure box has a longer title and does not start with "Error|", so it
            // stays as it is.
            if (box.startsWith(QStringLiteral("Error|")) && !boxes.contains(box))
                box = QStringLiteral("Error|");
        }
        QCOMPARE(seen, boxes);
        // The title is picked up when a message box appears, and a cancelled run shows none.
        if (!answer.isEmpty())
            QCOMPARE(answers.progressTitle, QStringLiteral("Exporting to CSV files"));
        if (!files.isEmpty()) {
            const QStringList lines = CsvExportSupport::fileLines(folder + QLatin1Char('/') + files.first());
            // One line per article plus the header, so a pool of 6 gives 7 lines.
            QCOMPARE(lines.size(), db.data.pool.size() + 1);
            QCOMPARE(lines.first(), QStringLiteral("article,EAN;article,ARTIKELNAME"));
        }
    }

    // A mapping with a price column, chosen in the dialog and run under a
    // German locale: the main file holds the article columns, the price
    // goes into "<name>_VK_PREIS.csv" keyed by the EAN; headers are the
    // column paths and prices have a decimal point (the number's standard
    // text form, whatever the locale).
    void priceColumnGoesIntoItsOwnFile()
    {
        OV_MappingDefinition mapping;
        mapping.setId(QUuid::createUuid());
        mapping.setName(QStringLiteral("Preise"));
        mapping.setMappingType(OV_MappingDefinition::ExportMapping);
        mapping.setEncoding(QStringLiteral("UTF8"));
        mapping.setArticleType(OV_ImportExportController::ArticlesAll);
        mapping.setArticlePackagingType(OV_ImportExportController::PackagingAll);
        mapping.setMappingEntries(CsvExportSupport::mapping(
            {QStringLiteral("article,EAN"), QStringLiteral("article,ARTIKELNAME"), QStringLiteral("article,VK_PREIS,PREIS")}));
        const OV_Result<> saved = OV_MappingStore(db.connection).save(mapping);
        QVERIFY2(saved, qPrintable(saved.errorMessage()));
        // A default-constructed QLocale copies the current default, so it has to be taken before
        // setDefault() changes it.
        const QLocale locale;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Runs on early returns of failing checks too. It brings back the locale and removes
        // "Preise", so later tests see "Shop" as the only export mapping again.
        const auto restore = qScopeGuard([&] {
            QLocale::setDefault(locale);
            (void)OV_MappingStore(db.connection).remove(mapping.id());
        });
        const QString folder = dir.filePath(QStringLiteral("preise"));
        QVERIFY(QDir().mkpath(folder));
        OV_PathSettings::instance()->setValue(OV_PathSettings::ExportCSV, folder);
        auto dialog = newDialog();
        auto *mappings = dialog->findChild<QComboBox *>(QStringLiteral("mappingCb"));
        // findText() gives -1 for a mapping that is not offered. That clears the selection, and
        // the name check below fails before anything is exported.
        mappings->setCurrentIndex(mappings->findText(QStringLiteral("Preise")));
        QCOMPARE(dialog->selectedMapping().name(), QStringLiteral("Preise"));
        ExportAnswers answers(folder + QStringLiteral("/Preise.csv"));
        runOk(*dialog, 0, answers);
        QCOMPARE(answers.boxes, QStringList{kSuccess});
        // The second file takes the base name of the first and the middle part of the column path
        // "article,VK_PREIS,PREIS".
        QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("Preise.csv"), QStringLiteral("Preise_VK_PREIS.csv")}));
        const QStringList main = CsvExportSupport::fileLines(folder + QStringLiteral("/Preise.csv"));
        QCOMPARE(main.size(), db.data.pool.size() + 1);
        QCOMPARE(main.first(), QStringLiteral("article,EAN;article,ARTIKELNAME"));
        const QStringList prices = CsvExportSupport::fileLines(folder + QStringLiteral("/Preise_VK_PREIS.csv"));
        QCOMPARE(prices.size(), db.data.pool.size() + 1);
        QCOMPARE(prices.first(), QStringLiteral("article,EAN;article,VK_PREIS,PREIS"));
        QSet<QString> eans;
        for (const ArticleGenerator::Article &a : std::as_const(db.data.pool))
            eans.insert(a.ean);
        // Wants 13 digits, a semicolon and a number with a decimal point: 4001234567890;12.5
        // matches, while 12,5 as the German locale writes it does not, nor does a bare 12.
        const QRegularExpression line(QStringLiteral("^(\\d{13});\\d+\\.\\d+$"));
        for (const QString &row : prices.mid(1)) {
            const QRegularExpressionMatch match = line.match(row);
            QVERIFY2(match.hasMatch(), qPrintable(row));
            // remove() is true only for an EAN still in the set, so an unknown EAN or a second row
            // for the same one fails here. The empty set at the end shows that none is missing.
            QVERIFY2(eans.remove(match.captured(1)), qPrintable(row));
        }
        QVERIFY(eans.isEmpty());
    }

    // A second OK after a finished run starts a run of its own.
    void secondRunAfterTheFirst()
    {
        const QString folder = dir.filePath(QStringLiteral("twice"));
        QVERIFY(QDir().mkpath(folder));
        OV_PathSettings::instance()->setValue(OV_PathSettings::ExportCSV, folder);
        auto dialog = newDialog();
        {
            // Each answers object lives in its own block, so the first timer is gone before the
            // second run. Otherwise both would answer the same file dialog, with different names.
            ExportAnswers first(folder + QStringLiteral("/eins.csv"));
            runOk(*dialog, 0, first);
            QCOMPARE(first.boxes, QStringList{kSuccess});
        }
        {
            ExportAnswers second(folder + QStringLiteral("/zwei.csv"));
            runOk(*dialog, 0, second);
            QCOMPARE(second.boxes, QStringList{kSuccess});
        }
        // Both files have to be there, so the second run may neither replace nor remove the result
        // of the first.
        QCOMPARE(filesIn(folder), QStringList({"eins.csv", "zwei.csv"}));
        // The picture is taken only when IV_SHOT_DIR is set. The folder must already exist,
        // because save() does not create it and its false result fails the test.
        if (!qEnvironmentVariableIsEmpty("IV_SHOT_DIR")) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            QVERIFY(dialog->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QStringLiteral("/csv-export-dialog.png")));
        }
    }

    // Cancel rejects the dialog.
    void cancelRejects()
    {
        auto dialog = newDialog();
        // Queued before exec(), which blocks until the dialog closes; the click then runs inside
        // its event loop.
        QTimer::singleShot(0, [&] { dialog->findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click(); });
        // 0 is QDialog::Rejected; accepting would give 1.
        QCOMPARE(dialog->exec(), 0);
    }
};

IV_TEST_APPLICATION(IvTest::DesktopApplication)
IV_TEST_CLASS(TestCsvExportDialog)
#include "tst_csv_export_dialog.moc"
