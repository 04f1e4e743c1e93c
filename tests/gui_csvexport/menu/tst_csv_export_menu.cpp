// "Local CSV Export" of the real main window: the export dialog, modal in a
// window of its own, with the stored export mappings and the client's
// assortments; OK writes the chosen assortment to the chosen file on the
// thread pool and shows the outcome; the dialog is gone afterwards.

#include "ArticleGenerator.h"
#include "CsvExportSupport.h"
#include "FileDialogChoice.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "core/shell/OV_PathSettings.h"
#include "csvexport/OV_ImportExportController.h"
#include "db/ORV_Db_Controller.h"
#include "gui/csvexport/CsvExportDialog.h"
#include "profiles/OV_MappingStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers the window's dialogs as a user would: presses OK once in the
// export dialog, answers the file dialog with the target (Cancel when
// empty), records every message box, then closes the export dialog.
class ExportUser
{
public:
    explicit ExportUser(const QString &target) : m_target(target)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    QStringList seen;
    QStringList boxes;
    QString mapping;
    QUuid assortmentId;
    bool ownWindow = false;

private:
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<CsvExportDialog *>(modal)) {
            if (m_pressed) {
                dialog->reject();
                return;
            }
            m_pressed = true;
            seen << QStringLiteral("export dialog");
            mapping = dialog->findChild<QComboBox *>(QStringLiteral("mappingCb"))->currentText();
            assortmentId = dialog->selectedAssortmentId();
            ownWindow = dialog->windowFlags().testFlag(Qt::Window);
            // Queued: the run's dialogs are answered by this timer.
            QMetaObject::invokeMethod(dialog->findChild<QPushButton *>(QStringLiteral("OkBtn")), "click",
                                      Qt::QueuedConnection);
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            seen << QStringLiteral("file");
            if (m_target.isEmpty()) {
                files->reject();
            } else {
                chooseInFileDialog(files, m_target);
                QMetaObject::invokeMethod(files, "accept");
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        }
    }
    QString m_target;
    bool m_pressed = false;
    QTimer m_timer;
};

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

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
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
        OV_MappingDefinition mapping;
        mapping.setId(QUuid::createUuid());
        mapping.setName(QStringLiteral("Händler Süd"));
        mapping.setMappingType(OV_MappingDefinition::ExportMapping);
        mapping.setEncoding(QStringLiteral("UTF8"));
        mapping.setArticleType(OV_ImportExportController::ArticlesAll);
        mapping.setArticlePackagingType(OV_ImportExportController::PackagingAll);
        mapping.setMappingEntries(CsvExportSupport::mapping(
            {QStringLiteral("article,EAN"), QStringLiteral("article,ARTIKELNAME"), QStringLiteral("article,Medien,QUELLE")}));
        const OV_Result<> saved = OV_MappingStore(connection).save(mapping);
        QVERIFY2(saved, qPrintable(saved.errorMessage()));
        QVERIFY(w->close());
        MainController::instance()->articleListModel().clearTreeCache();
    }

    // The menu entry through the export dialog to the files: the target
    // chosen in the file dialog (none: cancelled), the outcome boxes in
    // their order, and the dialog destroyed afterwards.
    void menuEntry_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("file dialog cancelled") << QString() << QStringList{"export dialog", "file"} << QStringList{};
        QTest::newRow("export written") << QStringLiteral("Export ä/Artikel Größe.CSV")
                                        << QStringList{"export dialog", "file"}
                                        << QStringList{"Orvelo Itemvault - CSV Export|CSVs exported successfully"};
    }
    void menuEntry()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, boxes);
        const QString exports = dir.filePath(QStringLiteral("Export ä"));
        QVERIFY(QDir().mkpath(exports));
        const QString path = target.isEmpty() ? QString() : dir.filePath(target);

        auto w = fixture.open();
        OV_PathSettings::instance()->setValue(OV_PathSettings::ExportCSV, exports);
        QCOMPARE(w->currentAssortmentId(), data.poolAssortmentId);
        QAction *action = w->findChild<QAction *>(QStringLiteral("actioncsv_txt"));
        QVERIFY(action && action->isEnabled());
        ExportUser user(path);
        closeModalsLater();
        action->trigger();

        QCOMPARE(user.seen, seen);
        QCOMPARE(user.boxes, boxes);
        QCOMPARE(user.mapping, QStringLiteral("Händler Süd"));
        QVERIFY(!user.assortmentId.isNull());
        QVERIFY(user.ownWindow);
        QVERIFY(!w->findChild<CsvExportDialog *>());
        if (boxes.size() == 1) {
            // One line per article of the pool under the header, and the
            // media detail file beside it.
            QSet<QString> eans;
            for (const ArticleGenerator::Article &a : std::as_const(data.pool))
                eans.insert(a.ean);
            const QStringList lines = CsvExportSupport::fileLines(path);
            QVERIFY(!lines.isEmpty());
            QCOMPARE(lines.first(), QStringLiteral("article,EAN;article,ARTIKELNAME"));
            QCOMPARE(firstFieldsOf(lines.mid(1)), eans);
            QCOMPARE(lines.size(), data.pool.size() + 1);
            QVERIFY(QFile::exists(OV_ImportExportController::detailFileName(path, QStringLiteral("Medien"))));
        } else {
            QVERIFY(QDir(exports).entryList(QDir::Files).isEmpty());
        }
        QVERIFY(w->close());
    }
};

IV_TEST_CLASS(TestCsvExportMenu)
#include "tst_csv_export_menu.moc"
