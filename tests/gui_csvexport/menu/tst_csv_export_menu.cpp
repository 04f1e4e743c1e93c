// "Local CSV Export" of the real main window: the mapping chosen from the
// mapping list, the target chosen in the file dialog, the current
// assortment written on the thread pool while the progress dialog runs, and
// the outcome shown afterwards.

#include "ArticleGenerator.h"
#include "CsvExportSupport.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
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
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers the window's dialogs as a user would: picks the mapping (or
// closes the chooser), names the target (or cancels the file dialog),
// watches the progress dialog and records every message box.
class ExportUser
{
public:
    ExportUser(QString target, bool cancelFileDialog)
        : m_target(std::move(target))
        , m_cancelFileDialog(cancelFileDialog)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    QStringList seen;
    QStringList boxes;
    bool progressModal = false;
    bool progressHadCancel = true;

private:
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *chooser = qobject_cast<SelectMappingDialog *>(modal)) {
            seen << QStringLiteral("mapping");
            auto *select = chooser->findChild<QPushButton *>(QStringLiteral("btMappingSelection"));
            if (!chooser->mappingPath().isEmpty() && select)
                select->click();
            else
                chooser->close();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            seen << QStringLiteral("file");
            if (m_cancelFileDialog) {
                files->reject();
                return;
            }
            files->selectFile(m_target);
            static_cast<QDialog *>(files)->accept();
        } else if (auto *progress = qobject_cast<QProgressDialog *>(modal)) {
            if (!seen.contains(QStringLiteral("progress")))
                seen << QStringLiteral("progress");
            progressModal = progress->windowModality() != Qt::NonModal;
            progressHadCancel = progress->findChild<QPushButton *>() != nullptr;
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        }
    }
    QString m_target;
    bool m_cancelFileDialog;
    QTimer m_timer;
};

QByteArray mappingList(const QList<std::pair<QString, QString>> &pairs)
{
    QJsonArray mappings;
    for (const auto &[name, path] : pairs)
        mappings.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("path"), path}});
    return QJsonDocument(QJsonObject{{QStringLiteral("Mappings"), mappings}}).toJson();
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

    void exportRuns_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("mappingReadable");
        QTest::addColumn<bool>("cancelFileDialog");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("boxes");
        const QString ok = QStringLiteral("Orvelo Itemvault - CSV Export|CSVs exported successfully");
        QTest::newRow("exported") << "ok" << true << false << QStringList{"mapping", "file", "progress"} << true
                                  << QStringList{ok};
        QTest::newRow("file dialog cancelled")
            << "ok" << true << true << QStringList{"mapping", "file"} << false << QStringList{};
        QTest::newRow("mapping file unreadable")
            << "ok" << false << false << QStringList{"mapping"} << false << QStringList{"Error|Can't read file: %1"};
        QTest::newRow("no mapping list") << "missing" << true << false << QStringList{"mapping"} << false
                                         << QStringList{};
        QTest::newRow("empty mapping list") << "empty" << true << false << QStringList{"mapping"} << false
                                            << QStringList{};
    }
    void exportRuns()
    {
        QFETCH(QString, list);
        QFETCH(bool, mappingReadable);
        QFETCH(bool, cancelFileDialog);
        QFETCH(QStringList, seen);
        QFETCH(bool, written);
        QFETCH(QStringList, boxes);

        // The working folder holds the mapping list, as the program finds it.
        const QString work = dir.filePath(QStringLiteral("Arbeitsordner %1 Zürich").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(work));
        QVERIFY(QDir::setCurrent(work));
        const QString mappingPath = work + QStringLiteral("/Händler Süd 🛒.json");
        if (mappingReadable) {
            const QList<ORVMapEntry> entries = CsvExportSupport::mapping(
                {QStringLiteral("article,EAN"), QStringLiteral("article,ARTIKELNAME"),
                 QStringLiteral("article,Medien,QUELLE")});
            QFile file(mappingPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("MappingEntries"), ORVMapEntry::listToJson(entries)}})
                           .toJson());
        }
        if (list != QLatin1String("missing")) {
            QFile file(work + QStringLiteral("/mappings_paths.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(list == QLatin1String("empty")
                           ? mappingList({})
                           : mappingList({{QStringLiteral("Händler Süd"), mappingPath}}));
        }
        for (QString &box : boxes)
            box.replace(QStringLiteral("%1"), mappingPath);

        auto w = fixture.open();
        QCOMPARE(w->currentAssortmentId(), data.poolAssortmentId);
        QAction *action = w->findChild<QAction *>(QStringLiteral("actioncsv_txt"));
        QVERIFY(action && action->isEnabled());
        const QString target = work + QStringLiteral("/Export ä 日本.csv");
        ExportUser user(target, cancelFileDialog);
        QTimer::singleShot(60000, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        action->trigger();

        QCOMPARE(user.seen, seen);
        QCOMPARE(user.boxes, boxes);
        QCOMPARE(QFile::exists(target), written);
        if (written) {
            QVERIFY(user.progressModal);
            QVERIFY(!user.progressHadCancel);
            // One line per article of the assortment under the header, and
            // the media detail file beside it.
            QSet<QString> eans;
            for (const ArticleGenerator::Article &a : std::as_const(data.pool))
                eans.insert(a.ean);
            const QStringList lines = CsvExportSupport::fileLines(target);
            QVERIFY(!lines.isEmpty());
            QCOMPARE(lines.first(), QStringLiteral("article,EAN;article,ARTIKELNAME"));
            QCOMPARE(firstFieldsOf(lines.mid(1)), eans);
            QCOMPARE(lines.size(), data.pool.size() + 1);
            QVERIFY(QFile::exists(OV_ImportExportController::detailFileName(target, QStringLiteral("Medien"))));
        }
        QVERIFY(w->close());
        QDir::setCurrent(startFolder);
    }
};

IV_TEST_CLASS(TestCsvExportMenu)
#include "tst_csv_export_menu.moc"
