// The product-format image dialogs on the real window's database: a picture
// package run from its form, the pool run from KMZ main images, and neither
// dialog closing while its background work goes on.

#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articletools/OV_Actions.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/Orvelo_Medien.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "gui/media/OV_Import_Orvelo_Pictures.h"
#include "gui/media/OV_Progress_KMZ_To_ORV.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTest>

namespace {

// Returns the database's error text, empty on success. The client's id is converted by the rules
// of the dialect and driver in use before it is bound, since databases store such ids in different
// forms.
QString setClientPrefix(const QString &prefix)
{
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    Orvelo_DB_Connection &connection = db->connection();
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("UPDATE Clients SET Orvelo_Prefix = ? WHERE Id = ?"));
    query.addBindValue(prefix);
    query.addBindValue(OV_SqlValue::toSql(QVariant(db->clientId()), QMetaType::QUuid, dialect,
                                          OV_SqlDriver(connection.driverName())));
    return query.exec() ? QString() : query.lastError().text();
}

// The file format follows from the suffix of the path. The picture is 40 by 20 pixels, so not
// square, and fully transparent.
bool writePicture(const QString &path)
{
    QImage picture(QSize(40, 20), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    return picture.save(path);
}

// Gives the file names of the article's "ORV" rows, relative to the media folder. Rows of another
// kind, such as the "KMZ" ones inserted below, are left out, so the size of the list counts the
// product images made.
QStringList productSources(const QUuid &article)
{
    QList<Orvelo_Medien> rows;
    Orvelo_Medien_DB_Object::instance()->select(rows, {article}, Orvelo_Medien_DB_Object::WhereArticle);
    QStringList sources;
    for (const Orvelo_Medien &row : std::as_const(rows)) {
        if (row.dokumentArt() == QLatin1String("ORV"))
            sources.append(row.value(Orvelo_Medien::FieldQuelle).toString());
    }
    return sources;
}

// With IV_SHOT_DIR set (scripts/screenshots-productimages.sh): the dialog as
// a picture there.
void shoot(QWidget &dialog, const char *name)
{
    const QString shots = qEnvironmentVariable("IV_SHOT_DIR");
    if (!shots.isEmpty())
        QVERIFY(dialog.grab().save(shots + QLatin1Char('/') + QLatin1String(name)));
}

} // namespace

// The tests build on each other through the database and the media folder, in the order they are
// declared. The package run gives the articles at 0 and 1 a picture, the pool run the one at 2,
// and the editor's button the one at 3. The skipped count in the pool run and the "kmz.png" used
// by the editor test both depend on that order.
class MainWindowProductImagesTest : public QObject
{
    Q_OBJECT
    MainWindowFixture fixture;
    ArticleGenerator::Dataset data;
    std::unique_ptr<MainWindow> window;
    // The folder and the pictures in it last until the test object is destroyed, so files made in
    // one test are there for the next.
    QTemporaryDir mediaFolder;

    // The articles of the pool a run sees (not deleted).
    QList<ArticleGenerator::Article> poolArticles() const
    {
        // The filter keeps the order of the generated data, so a position means the same article
        // in every test.
        QList<ArticleGenerator::Article> out;
        for (const ArticleGenerator::Article &article : data.all()) {
            if (article.assortmentId == data.poolAssortmentId && !article.deleted)
                out.append(article);
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        window = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        // Four articles are the least that will do, since the editor test takes the one at 3.
        QCOMPARE(MainWindowFixture::seedPool(4, 5, &data), QString());
        // Upper case on purpose: the import form has to show the prefix as "ab".
        QCOMPARE(setClientPrefix(QStringLiteral("AB")), QString());
        // A window opened on the seeded pool lists it.
        QVERIFY(window->close());
        MainController::instance()->articleListModel().clearTreeCache();
        // The new window is built before the assignment destroys the old one, so for a moment both
        // objects exist.
        window = fixture.open();
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, mediaFolder.path());
    }
    void cleanupTestCase()
    {
        // Tasks in the global thread pool may outlast a test. They get up to 30 seconds to end
        // before the window goes.
        QThreadPool::globalInstance()->waitForDone(30000);
        window.reset();
    }

    void packageImportFromTheForm()
    {
        const QList<ArticleGenerator::Article> articles = poolArticles();
        QVERIFY(articles.size() >= 2);
        QTemporaryDir package;
        QVERIFY(writePicture(package.filePath(QStringLiteral("p1.png"))));
        QVERIFY(writePicture(package.filePath(QStringLiteral("p2.png"))));
        QFile importFile(package.filePath(QStringLiteral("import.csv")));
        QVERIFY(importFile.open(QIODevice::WriteOnly));
        // Two rows name pool articles by their EAN and the third has a GTIN of zeros. The run has
        // to end with "Done" and without a box all the same.
        importFile.write(QStringLiteral("GTIN;Bild\n%1;p1.png\n%2;p2.png\n0000000000000;p1.png\n")
                             .arg(articles.at(0).ean, articles.at(1).ean)
                             .toUtf8());
        // Closing writes out the buffered text; the dialog opens the file by its name.
        importFile.close();

        // Created before the dialog, so that a box shown by the dialog's constructor would be
        // recorded too.
        MainWindowBoxCloser boxes;
        OV_Import_Orvelo_Pictures dialog(window.get());
        QVERIFY(dialog.isUsable());
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_orvelo_prefix"))->text(), QStringLiteral("ab"));
        dialog.findChild<QLineEdit *>(QStringLiteral("le_path_of_import_file"))->setText(importFile.fileName());
        dialog.findChild<QLineEdit *>(QStringLiteral("le_path_of_source_picture"))->setText(package.path());
        dialog.show();
        // The spy has to be connected before the click, or an early end of the run could go
        // unnoticed.
        QSignalSpy ended(&dialog, &OV_Import_Orvelo_Pictures::importEnded);
        dialog.findChild<QPushButton *>(QStringLiteral("pb_start_button"))->click();
        QVERIFY(dialog.isCopying());
        // Closing waits for the copy.
        dialog.reject();
        QVERIFY(dialog.isVisible());
        // wait() returns true only for a signal that arrives while it waits. The steps since the
        // click therefore must not run the event loop long enough for the import to end.
        QVERIFY(ended.wait(20000));
        QCOMPARE(boxes.boxes, QStringList());
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_process_now"))->text(), QStringLiteral("Done"));
        const QStringList made = productSources(articles.at(0).id) + productSources(articles.at(1).id);
        QCOMPARE(made.size(), 2);
        for (const QString &name : made)
            QVERIFY2(QFile::exists(mediaFolder.filePath(name)), qPrintable(name));
        shoot(dialog, "picture-package-import.png");
        // The same call that was refused during the copy closes the dialog now.
        dialog.reject();
        QVERIFY(!dialog.isVisible());
    }

    // The pool run: the article with a KMZ main image gets its picture; the
    // ones with a product-format image from the package run are counted.
    void poolRunFromKmzImages()
    {
        const QList<ArticleGenerator::Article> articles = poolArticles();
        QVERIFY(articles.size() >= 3);
        QVERIFY(writePicture(mediaFolder.filePath(QStringLiteral("kmz.png"))));
        Orvelo_Medien kmz;
        kmz.setValue(Orvelo_Medien::FieldArticleId, articles.at(2).id);
        kmz.setValue(Orvelo_Medien::FieldSequence, 1);
        kmz.setDokumentArt(QStringLiteral("KMZ"));
        // The source is a file name relative to the media folder, where the picture was written
        // above.
        kmz.setValue(Orvelo_Medien::FieldQuelle, QStringLiteral("kmz.png"));
        kmz.setValue(380, true);
        QVERIFY2(Orvelo_Medien_DB_Object::instance()->insertItem(kmz),
                 qPrintable(Orvelo_Medien_DB_Object::instance()->lastError()));

        MainWindowBoxCloser boxes;
        OV_Progress_KMZ_To_ORV dialog(window.get());
        dialog.show();
        QSignalSpy ended(&dialog, &OV_Progress_KMZ_To_ORV::runEnded);
        dialog.findChild<QPushButton *>(QStringLiteral("pb_Start"))->click();
        QVERIFY(dialog.isRunning());
        dialog.reject();
        QVERIFY(dialog.isVisible());
        QVERIFY(ended.wait(20000));
        QCOMPARE(boxes.boxes, QStringList());
        QCOMPARE(productSources(articles.at(2).id).size(), 1);
        // With a pool of four the texts read "1 ... created for 4" and "2 ... skipped for 4": one
        // for the article prepared here, two for those of the package run. The fourth article has
        // no image at all and appears in neither number.
        const QString counts = dialog.findChild<QLabel *>(QStringLiteral("label_processed_items"))->text();
        QVERIFY2(counts.startsWith(QStringLiteral("1 ORVELO Image created for %1").arg(articles.size())),
                 qPrintable(counts));
        QVERIFY2(counts.contains(QStringLiteral("2 ORVELO Image skipped for %1 Number of products, because of ORVELO "
                                                "Image already available")
                                     .arg(articles.size())),
                 qPrintable(counts));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbDone"))->text(), QStringLiteral("Done."));
        shoot(dialog, "kmz-to-product-images.png");
    }

    // The editor's "Generate Orvelo Image" on the grid's current article:
    // the picture and its row, or the box that tells why not.
    void editorButtonOnTheCurrentArticle()
    {
        const QList<ArticleGenerator::Article> articles = poolArticles();
        QVERIFY(articles.size() >= 4);
        const ArticleGenerator::Article &last = articles.at(3);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        OV_ArticleListTreeModel &list = MainController::instance()->articleListModel();
        QTRY_VERIFY_WITH_TIMEOUT(!list.isLoading() && list.rowCount() > 0, 20000);
        QAbstractItemModel *grid = window->form()->tvArticles->model();
        // Finds the row by EAN, since the order in the grid need not be that of the generated
        // data. Making it current is what the window reacts to; an article missing from the grid
        // gives false.
        const auto select = [&](const QString &ean) {
            for (int row = 0; row < grid->rowCount(); ++row) {
                const QModelIndex index = grid->index(row, 0);
                if (index.data(OV_ArticleListItem::FieldEan).toString() == ean) {
                    window->form()->tvArticles->setCurrentIndex(index);
                    return true;
                }
            }
            return false;
        };
        QVERIFY(select(last.ean));
        // The window takes up the new article with a delay and the button works on the current
        // article, so the id must have arrived first.
        QTRY_COMPARE_WITH_TIMEOUT(window->currentArticleId(), last.id, 10000);
        {
            // No media: nothing happens.
            MainWindowBoxCloser boxes;
            window->UICustomAction(OV_Actions::GenerateOrveloImage);
            // Runs the event loop for a moment, so that a box shown late would still be recorded.
            QTest::qWait(50);
            QCOMPARE(boxes.boxes, QStringList());
        }
        Orvelo_Medien kmz;
        kmz.setValue(Orvelo_Medien::FieldArticleId, last.id);
        kmz.setValue(Orvelo_Medien::FieldSequence, 2);
        kmz.setDokumentArt(QStringLiteral("KMZ"));
        kmz.setValue(Orvelo_Medien::FieldQuelle, QStringLiteral("kmz.png"));
        kmz.setValue(380, true);
        // The row goes straight to the database while the article stays selected, so the next call
        // has to find it without a new selection.
        QVERIFY(Orvelo_Medien_DB_Object::instance()->insertItem(kmz));
        {
            MainWindowBoxCloser boxes;
            window->UICustomAction(OV_Actions::GenerateOrveloImage);
            QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 5000);
            const QStringList made = productSources(last.id);
            QCOMPARE(made.size(), 1);
            QCOMPARE(boxes.boxes.first(), QStringLiteral("Generated image|The \"%1\" was added.").arg(made.first()));
            QVERIFY(QFile::exists(mediaFolder.filePath(made.first())));
        }
        {
            MainWindowBoxCloser boxes;
            window->UICustomAction(OV_Actions::GenerateOrveloImage);
            QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 5000);
            QCOMPARE(boxes.boxes.first(),
                     QStringLiteral("ORV image exists already|This product already has a Orvelo image.\nNothing to be done."));
            // The second call must not add a row: the single picture is still the one made before.
            QCOMPARE(productSources(last.id).size(), 1);
        }
    }

    // A client table that cannot be read stops both dialogs with the error:
    // no picture is named with an empty prefix.
    void unreadableClientStopsTheDialogs()
    {
        Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
        QSqlQuery away(connection.database());
        QVERIFY2(away.exec(QStringLiteral("ALTER TABLE Clients RENAME TO Clients_away")), qPrintable(away.lastError().text()));
        // Runs on every way out, including a QVERIFY that ends the test early, so the table gets
        // its name back. The dialogs live in inner blocks and are gone by then.
        const auto restore = qScopeGuard([&connection] {
            QSqlQuery(connection.database()).exec(QStringLiteral("ALTER TABLE Clients_away RENAME TO Clients"));
        });
        // Only the start of the message is fixed; the database's own error text follows it.
        const QString error = QStringLiteral("Error|Can not read the client: ");
        {
            MainWindowBoxCloser boxes;
            OV_Import_Orvelo_Pictures dialog(window.get());
            // This dialog reads the client while it is constructed, so the error box has come and
            // gone before it could be shown.
            QVERIFY(!dialog.isUsable());
            QCOMPARE(boxes.boxes.size(), 1);
            QVERIFY2(boxes.boxes.first().startsWith(error), qPrintable(boxes.boxes.first()));
        }
        {
            MainWindowBoxCloser boxes;
            OV_Progress_KMZ_To_ORV dialog(window.get());
            dialog.show();
            dialog.findChild<QPushButton *>(QStringLiteral("pb_Start"))->click();
            // Here the client is read on the click: the only box appears after it, and it is
            // already recorded when click() returns, so no waiting is needed.
            QCOMPARE(boxes.boxes.size(), 1);
            QVERIFY2(boxes.boxes.first().startsWith(error), qPrintable(boxes.boxes.first()));
            QVERIFY(!dialog.isRunning());
            QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("pb_Start")));
        }
    }
};

IV_TEST_CLASS(MainWindowProductImagesTest)
#include "tst_mainwindow_productimages.moc"
