// "Local CSV Export" of the real main window: the mapping chosen from the
// mapping list and read, then the current assortment written to the chosen
// target on the thread pool while the progress dialog runs, and the outcome
// shown afterwards.

#include "ArticleGenerator.h"
#include "CsvExportSupport.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "core/shell/OV_PathSettings.h"
#include "csvexport/OV_ImportExportController.h"
#include "db/ORV_Db_Controller.h"
#include "gui/csvexport/SelectMappingDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers the window's dialogs as a user would: picks the mapping (or
// closes the chooser), cancels the file dialog, watches the progress dialog
// and records every message box.
class ExportUser
{
public:
    ExportUser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    QStringList seen;
    QStringList boxes;
    QString emptyListText;
    QString fileDialogFolder;
    bool progressModal = false;
    bool progressHadCancel = true;
    bool progressClosed = false;

private:
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *chooser = qobject_cast<SelectMappingDialog *>(modal)) {
            const auto *empty = chooser->findChild<QLabel *>(QStringLiteral("lbNoMappings"));
            seen << (empty && empty->isVisible() ? QStringLiteral("mapping: none listed") : QStringLiteral("mapping"));
            if (empty)
                emptyListText = empty->text();
            auto *select = chooser->findChild<QPushButton *>(QStringLiteral("btMappingSelection"));
            if (!chooser->mappingPath().isEmpty() && select)
                select->click();
            else
                chooser->close();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            seen << QStringLiteral("file");
            fileDialogFolder = files->directory().absolutePath();
            files->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // The outcome comes once the export's progress dialog has
            // closed; that dialog is still there to look at.
            const QWidget *window = box->parentWidget();
            if (auto *progress = window ? window->findChild<QProgressDialog *>(QStringLiteral("csvExportProgress"))
                                        : nullptr) {
                if (!seen.contains(QStringLiteral("progress")))
                    seen << QStringLiteral("progress");
                progressModal = progress->windowModality() != Qt::NonModal;
                progressHadCancel = progress->findChild<QPushButton *>() != nullptr;
                progressClosed = !progress->isVisible();
            }
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        }
    }
    QTimer m_timer;
};

QByteArray mappingList(const QList<std::pair<QString, QString>> &pairs)
{
    QJsonArray mappings;
    for (const auto &[name, path] : pairs)
        mappings.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("path"), path}});
    return QJsonDocument(QJsonObject{{QStringLiteral("Mappings"), mappings}}).toJson();
}

bool writeMapping(const QString &path, const QStringList &columns)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QJsonObject root{{QStringLiteral("MappingEntries"), ORVMapEntry::listToJson(CsvExportSupport::mapping(columns))}};
    return file.write(QJsonDocument(root).toJson()) > 0;
}

// A run that hangs in a dialog is closed after a minute instead.
void closeModalsLater()
{
    QTimer::singleShot(60000, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

QSet<QString> firstFieldsOf(const QStringList &lines)
{
    QSet<QString> fields;
    for (const QString &line : lines)
        fields.insert(line.section(QLatin1Char(';'), 0, 0));
    return fields;
}

} // namespace

class TestCsvExportMenu : public QObject
{
    Q_OBJECT
    MainWindowFixture fixture;
    QTemporaryDir dir;
    ArticleGenerator::Dataset data;
    QString startFolder;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        startFolder = QDir::currentPath();
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        auto w = fixture.open();
        MainController *controller = MainController::instance();
        QVERIFY(controller->isConnected());
        ArticleGenerator::Profile profile;
        profile.poolArticles = 25;
        profile.seed = 7;
        profile.clientId = controller->clientId();
        profile.poolAssortmentId = controller->poolAssortmentId();
        data = ArticleGenerator::generate(profile);
        Orvelo_DB_Connection connection = ORV_Db_Controller::instance()->connection();
        QCOMPARE(ArticleGenerator::write(connection, data), QString());
        QVERIFY(w->close());
        MainController::instance()->articleListModel.clearTreeCache();
    }
    void cleanupTestCase() { QDir::setCurrent(startFolder); }

    // The menu entry up to the file dialog: the chooser, the mapping file
    // it names, and what stops the export before anything is written.
    void menuEntry_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("mappingReadable");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("file dialog cancelled") << "ok" << true << QStringList{"mapping", "file"} << QStringList{};
        QTest::newRow("mapping file unreadable")
            << "ok" << false << QStringList{"mapping"} << QStringList{"Error|Can't read file: %1"};
        QTest::newRow("no mapping list") << "missing" << true << QStringList{"mapping: none listed"} << QStringList{};
        QTest::newRow("empty mapping list") << "empty" << true << QStringList{"mapping: none listed"} << QStringList{};
    }
    void menuEntry()
    {
        QFETCH(QString, list);
        QFETCH(bool, mappingReadable);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, boxes);

        // The program's system folder holds the mapping list; the program
        // runs from a folder of its own.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString system = dir.filePath(QStringLiteral("System %1 Zürich").arg(tag));
        const QString exports = dir.filePath(QStringLiteral("Export %1 ä").arg(tag));
        const QString work = dir.filePath(QStringLiteral("Arbeitsordner %1").arg(tag));
        for (const QString &folder : {system, exports, work})
            QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir::setCurrent(work));
        const QString mappingPath = system + QStringLiteral("/Händler Süd 🛒.json");
        if (mappingReadable)
            QVERIFY(writeMapping(mappingPath, {QStringLiteral("article,EAN")}));
        const QString listPath = system + QStringLiteral("/mappings_paths.json");
        if (list != QLatin1String("missing")) {
            QFile file(listPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(list == QLatin1String("empty") ? mappingList({})
                                                      : mappingList({{QStringLiteral("Händler Süd"), mappingPath}}));
        }
        for (QString &box : boxes)
            box.replace(QStringLiteral("%1"), mappingPath);

        auto w = fixture.open();
        // The connection loads the stored folders; these replace them.
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, system);
        OV_PathSettings::instance()->setValue(OV_PathSettings::ExportCSV, exports);
        QCOMPARE(w->currentAssortmentId(), data.poolAssortmentId);
        QAction *action = w->findChild<QAction *>(QStringLiteral("actioncsv_txt"));
        QVERIFY(action && action->isEnabled());
        ExportUser user;
        closeModalsLater();
        action->trigger();
        QDir::setCurrent(startFolder);

        QCOMPARE(user.seen, seen);
        QCOMPARE(user.boxes, boxes);
        if (seen.contains(QStringLiteral("file")))
            QCOMPARE(user.fileDialogFolder, QDir(exports).absolutePath());
        if (seen.first() == QLatin1String("mapping: none listed"))
            QVERIFY2(user.emptyListText.contains(QDir::toNativeSeparators(listPath)), qPrintable(user.emptyListText));
        QVERIFY(QDir(work).entryList({QStringLiteral("*.csv")}, QDir::Files).isEmpty());
        QVERIFY(w->close());
    }

    // The export the menu entry starts once the target is chosen: on the
    // pool with a modal progress dialog that cannot cancel, the outcome in
    // a message box afterwards.
    void exportWritesTheAssortment_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("detailTable");
        QTest::newRow("article columns and media")
            << QStringList{"article,EAN", "article,ARTIKELNAME", "article,Medien,QUELLE"} << QStringLiteral("Export ä")
            << QStringLiteral("article,EAN;article,ARTIKELNAME") << QStringLiteral("Medien");
        QTest::newRow("article columns only") << QStringList{"article,EAN", "article,ARTIKELNUMMERHST"}
                                              << QStringLiteral("日本 🛒") << QStringLiteral("article,EAN;article,ARTIKELNUMMERHST")
                                              << QString();
        QTest::newRow("folder missing") << QStringList{"article,EAN", "article,ARTIKELNAME"} << QString() << QString()
                                        << QString();
    }
    void exportWritesTheAssortment()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, folder);
        QFETCH(QString, header);
        QFETCH(QString, detailTable);
        const QString where = folder.isEmpty() ? dir.filePath(QStringLiteral("fehlt/nirgends"))
                                               : dir.filePath(folder);
        if (!folder.isEmpty())
            QVERIFY(QDir().mkpath(where));
        const QString target = where + QStringLiteral("/Artikel Größe.csv");

        auto w = fixture.open();
        QCOMPARE(w->currentAssortmentId(), data.poolAssortmentId);
        ExportUser user;
        closeModalsLater();
        w->exportCsvFile(target, CsvExportSupport::mapping(columns));

        QVERIFY(user.seen.contains(QStringLiteral("progress")));
        QVERIFY(user.progressModal);
        QVERIFY(!user.progressHadCancel);
        QVERIFY(user.progressClosed);
        QVERIFY(!user.boxes.isEmpty());
        if (folder.isEmpty()) {
            // The export's own message first, then the general one.
            QCOMPARE(user.boxes.size(), 2);
            QVERIFY(user.boxes.first().startsWith(QStringLiteral("Error|")));
            QVERIFY(user.boxes.first().contains(target));
            QCOMPARE(user.boxes.last(), QStringLiteral("Orvelo Itemvault - CSV Export Error|CSVs couldnt been exported"));
            QVERIFY(!QFile::exists(target));
        } else {
            QCOMPARE(user.boxes, QStringList{"Orvelo Itemvault - CSV Export|CSVs exported successfully"});
            // One line per article of the assortment under the header.
            QSet<QString> eans;
            for (const ArticleGenerator::Article &a : std::as_const(data.pool))
                eans.insert(a.ean);
            const QStringList lines = CsvExportSupport::fileLines(target);
            QVERIFY(!lines.isEmpty());
            QCOMPARE(lines.first(), header);
            QCOMPARE(firstFieldsOf(lines.mid(1)), eans);
            QCOMPARE(lines.size(), data.pool.size() + 1);
            if (!detailTable.isEmpty())
                QVERIFY(QFile::exists(OV_ImportExportController::detailFileName(target, detailTable)));
        }
        QVERIFY(w->close());
    }
};

IV_TEST_CLASS(TestCsvExportMenu)
#include "tst_csv_export_menu.moc"
