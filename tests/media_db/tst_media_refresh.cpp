// The file attributes of an assortment's media rows refreshed from the media
// folder, per back end: existence, size, times and resolution, the change
// stamp only for a changed file, base articles' media included.

#include "DataStateDb.h"
#include "MediaTestFiles.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "media/OV_ImportMediaController.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

IV_TEST_APPLICATION(QGuiApplication)

namespace {

// Written to Changed in every media row of this test. A row still holding this second counts as
// not stamped.
const QDateTime stamp(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);

} // namespace

// Each test puts real picture files into a folder of its own and media rows into the database,
// lets a controller refresh the assortment and reads the columns back. init() empties both sides
// first, so files and rows always belong to the same case.
class TestMediaRefresh : public QObject
{
    Q_OBJECT
    DataStateDb db;
    // Kept from initTestCase() and checked in init(), before any database work.
    QString problem;
    QTemporaryDir dir;
    // A folder inside the temporary one, not that one itself: init() deletes and recreates it,
    // while the outer folder lasts for the whole run.
    QString media;
    QUuid assortment;
    QUuid otherAssortment;

    // Reads one value by article id alone. That is unambiguous because addMedium() writes sequence
    // 1 and the tests call it once per article. The column name is quoted in the manner of the
    // back end.
    QVariant column(const QUuid &article, const char *name)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ArticleId = ?")
                             .arg(db.fixture.dialect().quote(QLatin1String(name)), db.sqlTable(QStringLiteral("Medien"))),
                         {article});
    }
    // Columns in "more" are added to the fixed ones, so they must not repeat one of those. A
    // column left out is not written at all, which the tests use for an unknown existence.
    void addMedium(const QUuid &article, const QString &source, const DataStateDb::Values &more)
    {
        DataStateDb::Values values {{QStringLiteral("ArticleId"), article},
                                    {QStringLiteral("Sequence"), 1},
                                    {QStringLiteral("DOKUMENTART"), QStringLiteral("KMZ")},
                                    {QStringLiteral("QUELLE"), source},
                                    {QStringLiteral("Changed"), stamp}};
        values.append(more);
        QCOMPARE(db.insert(QStringLiteral("Medien"), values), QString());
    }
    // Path and current client are set for the same client id, and all three settings come before
    // the refresh. Setting them again is harmless to the tests, so attributes() can call this
    // twice with one controller.
    bool refresh(OV_ImportMediaController &controller)
    {
        controller.setDbConnection(db.connection);
        controller.setMediaPath(db.clientId, media);
        controller.setCurrentClient(db.clientId);
        return controller.refreshAssortmentMedia(assortment);
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("media_refresh"));
        QVERIFY(dir.isValid());
        media = dir.filePath(QStringLiteral("medien"));
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        // A folder that is not there counts as removed, so the first run passes as well. Without
        // this step a picture of the case before could make a missing file look present.
        QDir(media).removeRecursively();
        QVERIFY(QDir().mkpath(media));
        assortment = db.addAssortment(db.clientId, QStringLiteral("S1"));
        otherAssortment = db.addAssortment(db.clientId, QStringLiteral("S2"));
    }
    void cleanupTestCase() { db.tearDown(); }

    void attributes_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QVariant>("storedExists");
        QTest::addColumn<int>("sizeOffset");
        QTest::addColumn<int>("timeOffset");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("stamped");
        // A null value means that AssetExists is left out of the insert, as opposed to a stored
        // false.
        const QVariant unknown;
        // The stored existence varies in the first three cases while size and time agree with the
        // file. None of them may touch the change stamp, even where the existence itself has to be
        // corrected.
        QTest::newRow("present, existence unknown") << true << unknown << 0 << 0 << true << false;
        QTest::newRow("present, marked missing") << true << QVariant(false) << 0 << 0 << true << false;
        QTest::newRow("present, unchanged") << true << QVariant(true) << 0 << 0 << true << false;
        // The row claims 7 bytes more than the file has; the next case claims a time one hour
        // (3600 seconds) older. Either difference alone is enough for a new stamp.
        QTest::newRow("size changed") << true << QVariant(true) << 7 << 0 << true << true;
        QTest::newRow("time changed") << true << QVariant(true) << 0 << -3600 << true << true;
        // A missing file is noted as such but never stamped, whatever the row said about it
        // before.
        QTest::newRow("missing, existence unknown") << false << unknown << 0 << 0 << false << false;
        QTest::newRow("missing, present before") << false << QVariant(true) << 0 << 0 << false << false;
        QTest::newRow("missing, marked missing") << false << QVariant(false) << 0 << 0 << false << false;
    }
    void attributes()
    {
        QFETCH(bool, present);
        QFETCH(QVariant, storedExists);
        QFETCH(int, sizeOffset);
        QFETCH(int, timeOffset);
        // The umlaut, sharp s and blank in the name check that a source from the database finds
        // its file on disk.
        const QString file = media + QStringLiteral("/Größe 1.png");
        QVERIFY(MediaTestFiles::writePicture(file, QSize(9, 4)));
        const QFileInfo info(file);
        // Cut to whole seconds, so a file time of 10:15:30.480 is stored as 10:15:30. Fractions
        // must not make an unchanged file look changed.
        const QDateTime modified = QDateTime::fromSecsSinceEpoch(info.lastModified().toSecsSinceEpoch(), Qt::UTC);
        // The picture is written in the missing cases too, because the stored time is taken from
        // it. It is removed only after that time has been read.
        if (!present)
            QVERIFY(QFile::remove(file));
        const QUuid article = db.addArticle(assortment, QStringLiteral("4000000000001"));
        DataStateDb::Values stored {{QStringLiteral("FileSize"), info.size() + sizeOffset},
                                    {QStringLiteral("FileLastChanged"), modified.addSecs(timeOffset)}};
        if (!storedExists.isNull())
            stored.append({QStringLiteral("AssetExists"), storedExists});
        addMedium(article, QStringLiteral("Größe 1.png"), stored);

        OV_ImportMediaController controller;
        // Has to watch before the refresh starts. The signal is expected exactly once, also in the
        // cases where no file changed.
        QSignalSpy changed(&controller, &OV_ImportMediaController::assortmentMediaChanged);
        QVERIFY2(refresh(controller), qPrintable(controller.errors().join(QLatin1Char('\n'))));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toUuid(), assortment);
        QTEST(column(article, "AssetExists").toBool(), "exists");
        QFETCH(bool, stamped);
        const QDateTime after = column(article, "Changed").toDateTime();
        // Compares "was it changed" with the expected flag, so a stamp set without need fails just
        // like one left out.
        QCOMPARE(after.toSecsSinceEpoch() != stamp.toSecsSinceEpoch(), stamped);
        // For a missing file there is nothing to compare size and time with, so those columns are
        // not checked.
        if (present) {
            QCOMPARE(column(article, "FileSize").toLongLong(), info.size());
            QCOMPARE(column(article, "FileLastChanged").toDateTime().toSecsSinceEpoch(), modified.toSecsSinceEpoch());
        }
        // The stored row had no resolution, so the text can only come from reading the 9 by 4
        // picture.
        if (stamped)
            QCOMPARE(column(article, "Resolution").toString(), QStringLiteral("9 x 4"));
        // A second run finds nothing to change.
        QVERIFY(refresh(controller));
        // The first run has replaced the differing size or time by the real one, so the second
        // finds row and file in agreement and leaves the stamp alone.
        QCOMPARE(column(article, "Changed").toDateTime().toSecsSinceEpoch(), after.toSecsSinceEpoch());
    }

    void baseArticlesAndDownloadsAreRefreshed()
    {
        QVERIFY(MediaTestFiles::writePicture(media + QStringLiteral("/basis.png"), QSize(2, 2)));
        QVERIFY(MediaTestFiles::writePicture(media + QStringLiteral("/geladen.png"), QSize(2, 2)));
        QVERIFY(MediaTestFiles::writePicture(media + QStringLiteral("/fremd.png"), QSize(2, 2)));
        // The base article is in the other assortment; only the variant below, which is in the
        // refreshed one, leads to it. The variant has no media row of its own.
        const QUuid base = db.addArticle(otherAssortment, QStringLiteral("4000000000002"));
        const QUuid variant = db.addArticle(assortment, QStringLiteral("4000000000003"), base);
        const QUuid web = db.addArticle(assortment, QStringLiteral("4000000000004"));
        const QUuid foreign = db.addArticle(otherAssortment, QStringLiteral("4000000000005"));
        // Named in another letter case than the file.
        addMedium(base, QStringLiteral("Basis.PNG"), {});
        // The source is a web address, so the file can be found only through DownloadedFileName.
        addMedium(web, QStringLiteral("https://bilder.example/x.png"),
                  {{QStringLiteral("DownloadedFileName"), QStringLiteral("geladen.png")}});
        // Its picture does lie in the folder. That AssetExists stays null below is therefore due
        // to the assortment and not to a missing file.
        addMedium(foreign, QStringLiteral("fremd.png"), {});
        OV_ImportMediaController controller;
        QVERIFY(refresh(controller));
        QCOMPARE(column(base, "AssetExists").toBool(), true);
        QCOMPARE(column(web, "AssetExists").toBool(), true);
        QVERIFY(column(foreign, "AssetExists").isNull());
        Q_UNUSED(variant);
    }
};

IV_TEST_CLASS(TestMediaRefresh)
#include "tst_media_refresh.moc"
