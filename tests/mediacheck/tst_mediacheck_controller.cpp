// The media check's comparison of media rows with the media folder: first
// and later runs, touched, rewritten, missing and refused files, the
// selection by document type, the folder comparison, the PNG-transparency
// check and cancel; per database back end.

#include "MediaCheckDb.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "core/OV_PathHelper.h"
#include "media/OV_MediaCheckController.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

IV_TEST_APPLICATION(QGuiApplication)

namespace {

using C = OV_MediaCheckController;
using M = Orvelo_Medien;

// Written in upper-case hex, the form the check is expected to store. An unreadable file gives an
// empty text. A link is read through to its target.
QString md5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex().toUpper());
}

// What happens to the file between the first and the second run. NoStep means that there is no
// second run.
enum Step { NoStep, Rerun, Touch, Rewrite, Remove };

} // namespace

// Lets Step be a column type for QTest::addColumn and QFETCH. The macro has to stand at global
// scope, which is why it follows the closed namespace.
Q_DECLARE_METATYPE(Step)

class TestMediaCheckController : public QObject
{
    Q_OBJECT
    MediaCheckDb db;
    // Kept from initTestCase and looked at in init(), so that a missing database is dealt with
    // before each test.
    QString problem;

    // The connection has to be set before checkMedia, which stores its findings. The rows are
    // passed in by the caller, so a test decides whether the run works on fresh rows or on rows
    // read earlier.
    void check(C &controller, const QList<M> &media)
    {
        controller.setConnection(db.connection);
        controller.checkMedia(db.mediaFolder(), media);
    }

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("mcheck")); }
    void cleanupTestCase() { db.tearDown(); }
    // QtTest calls this before each data row, so each one starts with empty tables and a new media
    // folder. A skip or failure in here keeps the test function itself from running, so the tests
    // need no check of their own.
    void init()
    {
        IV_REQUIRE_SETUP(problem);
        QCOMPARE(db.clear(), QString());
    }

    // The folder goes in as a base and comes back extended by the folders of the source:
    // "sub/dir/a.png" with "D:/media" returns "a.png" and leaves "D:/media/sub/dir/". A plain name
    // leaves the folder untouched, without adding a slash.
    void splitSourcePath_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folderAfter");
        QTest::newRow("plain name") << "a.jpg" << "/m" << "a.jpg" << "/m";
        QTest::newRow("sub-folders") << "sub/dir/a.png" << "D:/media" << "a.png" << "D:/media/sub/dir/";
        QTest::newRow("backslash, folder with slash") << "sub\\a.png" << "D:/media/" << "a.png" << "D:/media/sub/";
        QTest::newRow("backslashes") << "a\\b\\c.png" << "X" << "c.png" << "X/a/b/";
        // The source is percent-decoded before it is split: %5C is a backslash and therefore a
        // folder separator.
        QTest::newRow("encoded backslash") << "sub%5Ca.png" << "/m" << "a.png" << "/m/sub/";
        // A web source is no path below the folder. It comes back whole and the folder stays as it
        // was.
        QTest::newRow("web source unchanged") << "http://h/x/a.jpg" << "/m" << "http://h/x/a.jpg" << "/m";
        // Only lower-case "http" marks a web source, so "HTTP" is a folder name here.
        QTest::newRow("capital HTTP is local") << "HTTP/a.jpg" << "/m" << "a.jpg" << "/m/HTTP/";
        QTest::newRow("name also a folder") << "img.png/img.png" << "/m" << "img.png" << "/m/img.png/";
        // Cutting the name out of the whole text would leave "../".
        QTest::newRow("name inside a folder name") << ".x./x" << "/m" << "x" << "/m/.x./";
        // A source that already begins with the folder does not get it a second time.
        QTest::newRow("holds the folder") << "/m/s/a.jpg" << "/m" << "a.jpg" << "/m/s/";
        // An empty name with an unchanged folder is the answer for a source that leads out or
        // names no file.
        QTest::newRow("leaves the folder") << "../../etc/a.jpg" << "/m" << "" << "/m";
        // One step down into "s" and two steps up end above /m. The backslashes must be translated
        // before this is judged, or the escape would pass as part of a file name.
        QTest::newRow("leaves by backslash") << "s\\..\\..\\a.jpg" << "/m/" << "" << "/m/";
        QTest::newRow("no file name") << "dir/" << "/m" << "" << "/m";
    }
    void splitSourcePath()
    {
        QFETCH(QString, source);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, folderAfter);
        // The call changes folder through its reference parameter, so the comparison of folder has
        // to come after it.
        QCOMPARE(C::splitSourcePath(source, folder), name);
        QCOMPARE(folder, folderAfter);
    }

    // The path rule as the check uses it.
    void mediaFilePath_data()
    {
        // An empty expected text stands for a refusal: the function then returns no value, which
        // value_or turns into an empty string.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name") << "/m/" << "a.jpg" << "/m/a.jpg";
        // The folder is used as given, even with a backslash at its end; in the relative part
        // backslashes become slashes.
        QTest::newRow("backslash folder") << "/m\\" << "a.jpg" << "/m\\a.jpg";
        QTest::newRow("backslash source") << "/m/" << "s\\a.jpg" << "/m/s/a.jpg";
        // The source begins with the folder, so it is taken as it is and not appended.
        QTest::newRow("holds the folder") << "/m/" << "/m/s/a.jpg" << "/m/s/a.jpg";
        QTest::newRow("parent") << "/m/" << "../a.jpg" << "";
        // The steps are counted along the path: down into s, back to /m, then above it. Looking
        // just at the start of the text would miss this.
        QTest::newRow("deeper escape") << "/m/" << "s/../../a.jpg" << "";
        QTest::newRow("escape by backslash") << "/m/" << "..\\a.jpg" << "";
        // An absolute path that does not begin with the folder is appended to it like a relative
        // one. The doubled slash does no harm and the result stays below /m.
        QTest::newRow("absolute elsewhere stays below") << "/m/" << "/etc/passwd" << "/m//etc/passwd";
        QTest::newRow("empty") << "/m/" << "" << "";
    }
    void mediaFilePath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, relative);
        QFETCH(QString, expected);
        QCOMPARE(OV_PathHelper::mediaFile(folder, relative).value_or(QString()), expected);
    }

    // The first name that is not empty wins, in the order downloaded name, file name, source.
    void mediaFileName_data()
    {
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("downloaded first") << "d.jpg" << "f.jpg" << "http://h/s.jpg" << "d.jpg";
        QTest::newRow("then file name") << "" << "f.jpg" << "http://h/s.jpg" << "f.jpg";
        QTest::newRow("then source") << "" << "" << "http://h/s.jpg" << "http://h/s.jpg";
    }
    void mediaFileName()
    {
        QFETCH(QString, downloaded);
        QFETCH(QString, fileName);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // The row lives in memory only; choosing the name needs no stored data.
        M medium = MediaCheckDb::row(QUuid::createUuid(), 1, source);
        medium.setValue(C::FieldDownloadedFileName, downloaded);
        medium.setValue(M::FieldFileName, fileName);
        QCOMPARE(C::mediaFileName(medium), expected);
    }

    // One row, a first run and then the step; the outcome of the last run.
    void runs_data()
    {
        // The columns after step describe the state after the last run. A null assetExists means
        // that the check has not written the row at all, which differs from false for a file that
        // was looked for and not found.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("file");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("notFound");
        QTest::addColumn<QVariant>("assetExists");
        QTest::addColumn<QString>("resolution");
        QTest::newRow("first") << "a.png" << true << NoStep << true << false << QVariant(true) << "100 x 50";
        QTest::newRow("sub-folder, backslash") << "s\\a.png" << true << NoStep << true << false << QVariant(true)
                                              << "100 x 50";
        // The same controller runs twice, so this row also shows that the lists of the first run
        // are emptied before the second.
        QTest::newRow("unchanged second") << "a.png" << true << Rerun << false << false << QVariant(true)
                                          << "100 x 50";
        // Another file time makes the check look again, but the same content is not a change.
        QTest::newRow("touched") << "a.png" << true << Touch << false << false << QVariant(true) << "100 x 50";
        QTest::newRow("rewritten") << "a.png" << true << Rewrite << true << false << QVariant(true) << "30 x 20";
        QTest::newRow("missing") << "a.png" << false << NoStep << false << true << QVariant(false) << "";
        // The resolution stays at the last known "100 x 50" although the file is gone. The row
        // just learns that the file does not exist.
        QTest::newRow("removed later") << "a.png" << true << Remove << false << true << QVariant(false)
                                       << "100 x 50";
        // A refused source is neither changed nor missing, and its row stays unwritten.
        QTest::newRow("outside the folder") << "../a.png" << false << NoStep << false << false << QVariant() << "";
    }
    void runs()
    {
        QFETCH(QString, source);
        QFETCH(bool, file);
        QFETCH(Step, step);
        QFETCH(bool, changed);
        QFETCH(bool, notFound);
        QFETCH(QVariant, assetExists);
        QFETCH(QString, resolution);
        const QUuid article = db.addArticle(QStringLiteral("4000000000001"));
        QVERIFY(!article.isNull());
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, source)}));
        // The path on disk uses forward slashes, while the row keeps the source with its
        // backslash. The lists of the controller are compared with the source as the row has it.
        const QString relative = QString(source).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (file)
            QVERIFY(db.writePicture(relative, QSize(100, 50)));
        // A file beside the media folder that a refused source names.
        QVERIFY(db.writePicture(QStringLiteral("../a.png"), QSize(5, 5)) || source != QLatin1String("../a.png"));

        C controller;
        QSignalSpy finished(&controller, &C::finished);
        // The rows are read back from the database, so the check sees them as a real caller would,
        // with the facts stored so far.
        check(controller, db.all());
        // Both times are taken after the first run and before the step, as the reference for what
        // the second run may alter.
        const QDateTime firstChanged = db.stored(article, 1).value(M::FieldChanged).toDateTime();
        const QDateTime firstTime = QFileInfo(db.path(relative)).lastModified();
        // Despite its name this is an hour before the first file time. What counts is a difference
        // large enough for any file system's time resolution.
        const QDateTime later = firstTime.addSecs(-3600);
        switch (step) {
        case NoStep:
            break;
        case Rerun:
            break;
        case Touch: {
            QFile touched(db.path(relative));
            // setFileTime needs an open file. ReadWrite keeps the content, where WriteOnly alone
            // would cut the file to nothing.
            QVERIFY(touched.open(QIODevice::ReadWrite));
            QVERIFY(touched.setFileTime(later, QFileDevice::FileModificationTime));
            break;
        }
        case Rewrite:
            // The new size changes the content, and the time set below makes sure that the file
            // time differs too, even if both writes fall into the same second.
            QVERIFY(db.writePicture(relative, QSize(30, 20)));
            {
                QFile rewritten(db.path(relative));
                QVERIFY(rewritten.open(QIODevice::ReadWrite));
                QVERIFY(rewritten.setFileTime(later, QFileDevice::FileModificationTime));
            }
            break;
        case Remove:
            QVERIFY(QFile::remove(db.path(relative)));
            break;
        }
        // The rows are read again here, because the second run has to compare the file with what
        // the first run stored.
        if (step != NoStep)
            check(controller, db.all());
        QCOMPARE(finished.count(), step == NoStep ? 1 : 2);

        const M row = db.stored(article, 1);
        QCOMPARE(controller.changedFileNames(), changed ? QStringList {source} : QStringList());
        QCOMPARE(controller.changedByArticle().value(article), changed ? QStringList {source} : QStringList());
        QCOMPARE(controller.notFoundByName().value(source), notFound ? QList<QUuid> {article} : QList<QUuid>());
        QCOMPARE(controller.refusedSources(), source.startsWith(QLatin1String("..")) ? QStringList {source}
                                                                                       : QStringList());
        QCOMPARE(controller.writeErrors(), QStringList());
        // Null is kept apart from false before the conversion to bool, as a null value would
        // convert to false as well.
        QCOMPARE(row.value(C::FieldAssetExists).isNull() ? QVariant() : QVariant(row.value(C::FieldAssetExists).toBool()),
                 assetExists);
        QCOMPARE(row.value(C::FieldResolution).toString(), resolution);
        // After a touch as after a rewrite, the stored checksum and file time have to match the
        // file as it is now.
        if (step != Remove && file) {
            QCOMPARE(row.value(C::FieldChecksum).toString(), md5(db.path(relative)));
            QCOMPARE(row.value(C::FieldFileLastChanged).toDateTime(), QFileInfo(db.path(relative)).lastModified());
        }
        // A new file time alone updates the file facts of the row but not its change time, so
        // nobody downstream takes the medium for altered.
        if (step == Rerun || step == Touch)
            QCOMPARE(row.value(M::FieldChanged).toDateTime(), firstChanged);
        if (!file)
            QVERIFY(row.value(C::FieldChecksum).toString().isEmpty());
    }

    // A file that is not a picture of the kind its name states is a finding
    // of its own besides "changed"; every checked file's size is stored.
    void wrongKindAndSize_data()
    {
        // The expected finding is the whole text, including what the content really is where that
        // can be told. An empty finding means that the file matches its name.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("format"); // empty: random bytes
        QTest::addColumn<QString>("finding");
        QTest::addColumn<QString>("resolution");
        QTest::newRow("random bytes named .jpg") << "zufall.jpg" << QByteArray() << "zufall.jpg: not a JPEG picture" << "";
        // The size is read by content, so the resolution is stored although the name states
        // another format.
        QTest::newRow("PNG named .jpg") << "falsch.jpg" << QByteArray("PNG")
                                        << "falsch.jpg: not a JPEG picture (its content is PNG)" << "9 x 4";
        QTest::newRow("JPEG named .jpg") << "recht.jpg" << QByteArray("JPG") << "" << "9 x 4";
        QTest::newRow("PNG named .png") << "recht.png" << QByteArray("PNG") << "" << "9 x 4";
    }
    void wrongKindAndSize()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, format);
        QFETCH(QString, finding);
        QFETCH(QString, resolution);
        const QUuid article = db.addArticle(QStringLiteral("4000000000009"));
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, source)}));
        if (format.isEmpty())
            QVERIFY(db.writeBytes(source, QByteArray("\x13\x99\x02 kein Bild, nur Bytes \xfe\x01", 26)));
        else
            QVERIFY(db.writePicture(source, QSize(9, 4), format.constData()));
        C controller;
        check(controller, db.all());
        const M row = db.stored(article, 1);
        // Expected in all the cases: on a first run the file is new to the row, whether or not its
        // kind is right.
        QCOMPARE(controller.changedFileNames(), QStringList {source});
        QCOMPARE(controller.wrongKindFiles(), finding.isEmpty() ? QStringList() : QStringList {finding});
        QCOMPARE(row.value(C::FieldResolution).toString(), resolution);
        QCOMPARE(row.value(C::FieldFileSize).toLongLong(), QFileInfo(db.path(source)).size());
        // Guards the comparison above. A size that was not stored reads as 0 and would equal the
        // size of an empty file.
        QVERIFY(QFileInfo(db.path(source)).size() > 0);
    }

    // Two media of one article under one name that both changed.
    void sameNameTwice()
    {
        const QUuid article = db.addArticle(QStringLiteral("4000000000002"));
        QVERIFY(db.writePicture(QStringLiteral("a.png"), QSize(4, 4)));
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("a.png")),
                           MediaCheckDb::row(article, 2, QStringLiteral("a.png")),
                           MediaCheckDb::row(article, 3, QStringLiteral("gone.png")),
                           MediaCheckDb::row(article, 4, QStringLiteral("gone.png"))}));
        C controller;
        check(controller, db.all());
        // The three results count differently. The list of names has one entry for each row, the
        // names by article hold "a.png" once for the two rows, and the missing names hold the
        // article once for each row.
        QCOMPARE(controller.changedFileNames(), QStringList({QStringLiteral("a.png"), QStringLiteral("a.png")}));
        QCOMPARE(controller.changedByArticle().value(article), QStringList {QStringLiteral("a.png")});
        QCOMPARE(controller.notFoundByName().value(QStringLiteral("gone.png")), QList<QUuid>({article, article}));
    }

    // A first run over what stands at the medium's path besides a plain
    // file: a link is read through, a FIFO is never opened, a folder is no file.
    void firstRunEntries_data()
    {
        // Only the link is expected to count as a file, so one flag decides all the expected
        // values below.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("changed");
        QTest::newRow("link to a file of the folder") << "link" << true;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("folder") << "folder" << false;
    }
    void firstRunEntries()
    {
        QFETCH(QString, kind);
        QFETCH(bool, changed);
        const QUuid article = db.addArticle(QStringLiteral("4000000000003"));
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("e.png"))}));
        const QString path = db.path(QStringLiteral("e.png"));
        if (kind == QLatin1String("link")) {
            // The target lies in a sub-folder of the media folder, so the link does not lead out
            // of it.
            QVERIFY(db.writePicture(QStringLiteral("t/target.png"), QSize(7, 3)));
            QVERIFY(QFile::link(db.path(QStringLiteral("t/target.png")), path));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a FIFO for reading waits until something writes to it. A check that opened
            // it would hang here instead of failing.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        C controller;
        check(controller, db.all());
        const M row = db.stored(article, 1);
        QCOMPARE(controller.changedFileNames(), changed ? QStringList {QStringLiteral("e.png")} : QStringList());
        QCOMPARE(controller.notFoundByName().value(QStringLiteral("e.png")),
                 changed ? QList<QUuid>() : QList<QUuid> {article});
        // The FIFO and the folder count as not found, not as files that could not be read.
        QCOMPARE(controller.unreadableFiles(), QStringList());
        QCOMPARE(row.value(C::FieldAssetExists).toBool(), changed);
        QCOMPARE(row.value(C::FieldResolution).toString(), changed ? QStringLiteral("7 x 3") : QString());
        // md5() is called for the link alone. Called for the FIFO it would block this test. The
        // checksum of the link is that of its target.
        QCOMPARE(row.value(C::FieldChecksum).toString(), changed ? md5(path) : QString());
        QCOMPARE(row.value(C::FieldFileLastChanged).toDateTime(),
                 changed ? QFileInfo(path).lastModified() : QDateTime());
    }

    // Which media the check examines by document type and download options.
    void selection_data()
    {
        // The two options choose between media of the type "url" and the others. With neither set,
        // the media are looked up in the folder and both are found that way.
        QTest::addColumn<bool>("downloadUrl");
        QTest::addColumn<bool>("downloadNotUrl");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("not URL") << false << true << QStringList {QStringLiteral("j.png")};
        QTest::newRow("URL") << true << false << QStringList {QStringLiteral("u.png")};
        QTest::newRow("both") << true << true << QStringList({QStringLiteral("j.png"), QStringLiteral("u.png")});
        QTest::newRow("neither: found in the folder")
            << false << false << QStringList({QStringLiteral("j.png"), QStringLiteral("u.png")});
    }
    void selection()
    {
        QFETCH(bool, downloadUrl);
        QFETCH(bool, downloadNotUrl);
        QFETCH(QStringList, changed);
        const QUuid article = db.addArticle(QStringLiteral("4000000000003"));
        for (const char *name : {"j.png", "u.png", "s.png"})
            QVERIFY(db.writePicture(QString::fromLatin1(name), QSize(2, 2)));
        // The type is matched in any case, as "url" in lower case counts. The type "Str" is not
        // expected in any of the four cases, although its file exists.
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("j.png"), QStringLiteral("KMZ"), QStringLiteral("JPG")),
                           MediaCheckDb::row(article, 2, QStringLiteral("u.png"), QStringLiteral("KMZ"), QStringLiteral("url")),
                           MediaCheckDb::row(article, 3, QStringLiteral("s.png"), QStringLiteral("KMZ"), QStringLiteral("Str"))}));
        C controller;
        controller.setDownloadUrl(downloadUrl);
        controller.setDownloadNotUrl(downloadNotUrl);
        check(controller, db.all());
        QStringList names = controller.changedFileNames();
        // The order of the findings is not part of this test.
        names.sort();
        QCOMPARE(names, changed);
        // The medium of the type "Str" is left out entirely: its row gets no checksum either.
        QVERIFY(db.stored(article, 3).value(C::FieldChecksum).toString().isEmpty());
    }

    // Without download options the media are first looked up in the folder.
    void folderComparison_data()
    {
        // found means listed as changed, reported means listed as not found, and written means
        // that the row now says whether the file exists. A medium can be none of these.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<bool>("written");
        QTest::newRow("plain") << "a.png" << "" << "a.png" << true << false << true;
        // Data made on Windows names files in any case.
        QTest::newRow("other case on disk") << "A.PNG" << "" << "a.png" << true << false << true;
        QTest::newRow("sub-folder") << "s/a.png" << "" << "s/a.png" << true << false << true;
        // The sub-folder counts, so a file of the same name in another folder is no match.
        QTest::newRow("in another sub-folder") << "s/a.png" << "" << "t/a.png" << false << true << false;
        // A web medium is looked up under its downloaded name.
        QTest::newRow("downloaded web") << "http://h/x/w.png" << "w.png" << "w.png" << true << false << true;
        // Without a downloaded name there is nothing to expect in the folder, so the medium is not
        // reported as missing even though a w.png lies there.
        QTest::newRow("web not downloaded") << "http://h/x/w.png" << "" << "w.png" << false << false << false;
        QTest::newRow("nowhere") << "a.png" << "" << "b.png" << false << true << false;
        // A name starting with a dot is a file like any other.
        QTest::newRow("hidden file") << ".a.png" << "" << ".a.png" << true << false << true;
        QTest::newRow("in a hidden sub-folder") << ".s/a.png" << "" << ".s/a.png" << true << false << true;
    }
    void folderComparison()
    {
        QFETCH(QString, source);
        QFETCH(QString, downloaded);
        QFETCH(QString, onDisk);
        QFETCH(bool, found);
        QFETCH(bool, reported);
        QFETCH(bool, written);
        const QUuid article = db.addArticle(QStringLiteral("4000000000004"));
        QVERIFY(db.writePicture(onDisk, QSize(3, 3)));
        M row = MediaCheckDb::row(article, 1, source);
        if (!downloaded.isEmpty()) {
            // Both name fields are set, so the lookup finds the same name whichever of them it
            // uses.
            row.setValue(C::FieldDownloadedFileName, downloaded);
            row.setValue(M::FieldFileName, downloaded);
        }
        QVERIFY(db.insert({row}));
        C controller;
        controller.setDownloadNotUrl(false);
        check(controller, db.all());
        QCOMPARE(!controller.changedFileNames().isEmpty(), found);
        QCOMPARE(!controller.notFoundByName().isEmpty(), reported);
        // A medium the folder lookup misses is not written back.
        const QVariant exists = db.stored(article, 1).value(C::FieldAssetExists);
        // The column has three states. It is tested for null first, because an unwritten value
        // would read as false, just like a file known to be missing.
        QCOMPARE(!exists.isNull(), written);
        QCOMPARE(exists.toBool(), found);
    }

    // A canceled run still has to emit finished once, so that a waiting caller is released, but it
    // must leave the rows as they were.
    void cancelWritesNothing()
    {
        const QUuid article = db.addArticle(QStringLiteral("4000000000005"));
        QVERIFY(db.writePicture(QStringLiteral("a.png"), QSize(2, 2)));
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("a.png")),
                           MediaCheckDb::row(article, 2, QStringLiteral("gone.png"))}));
        C controller;
        // Cancel as soon as the loop reports its first item.
        connect(&controller, &C::progressValueChanged, &controller, [&controller](int value) {
            // The signal arrives in the same thread, so canceled() runs inside the loop of
            // checkMedia. A report of 0 is passed over, since that is no item yet.
            if (value > 0)
                controller.canceled();
        });
        QSignalSpy finished(&controller, &C::finished);
        check(controller, db.all());
        QCOMPARE(finished.count(), 1);
        // Both rows are looked at, the one with a file and the one without, because the two are
        // stored with different facts.
        QVERIFY(db.stored(article, 1).value(C::FieldChecksum).toString().isEmpty());
        QVERIFY(db.stored(article, 2).value(C::FieldAssetExists).isNull());
    }

    // The rows are read before the check; an edit of another column in
    // between stays, the found and the missing row get their facts.
    void otherColumnsEditedMeanwhileStay()
    {
        const QUuid article = db.addArticle(QStringLiteral("4000000000013"));
        QVERIFY(db.writePicture(QStringLiteral("a.png"), QSize(3, 2)));
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("a.png")),
                           MediaCheckDb::row(article, 2, QStringLiteral("gone.png"))}));
        // Taken before the UPDATE below. These copies still hold the old Filename when they are
        // passed to the check.
        const QList<M> media = db.all();
        const OV_SqlDialect &d = db.fixture.dialect();
        // Without a WHERE clause the edit reaches both rows.
        QCOMPARE(BackendFixture::exec(db.connection.database(),
                                      QStringLiteral("UPDATE %1 SET %2 = 'edited'")
                                          .arg(d.quote(QStringLiteral("Medien")), d.quote(QStringLiteral("Filename")))),
                 QString());
        C controller;
        check(controller, media);
        QCOMPARE(controller.writeErrors(), QStringList());
        const M found = db.stored(article, 1);
        QCOMPARE(found.value(C::FieldChecksum).toString(), md5(db.path(QStringLiteral("a.png"))));
        QCOMPARE(found.value(C::FieldResolution).toString(), QStringLiteral("3 x 2"));
        QVERIFY(found.value(C::FieldAssetExists).toBool());
        // The check may write just its own columns. Storing the whole row from the old copy would
        // put the former Filename back and lose the edit.
        QCOMPARE(found.fileName(), QStringLiteral("edited"));
        const M missing = db.stored(article, 2);
        // Null is ruled out first, since it would also read as false and hide that the missing row
        // was not written.
        QVERIFY(!missing.value(C::FieldAssetExists).isNull());
        QVERIFY(!missing.value(C::FieldAssetExists).toBool());
        QCOMPARE(missing.fileName(), QStringLiteral("edited"));
    }

    void writeFailureIsReported()
    {
        const QUuid article = db.addArticle(QStringLiteral("4000000000006"));
        QVERIFY(db.writePicture(QStringLiteral("a.png"), QSize(2, 2)));
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("a.png"))}));
        C controller;
        // Calls checkMedia directly and not through check(), which would set the connection.
        // Without one the result cannot be stored, and that has to show up as an error.
        controller.checkMedia(db.mediaFolder(), db.all());
        QCOMPARE(controller.writeErrors().size(), 1);
        QVERIFY(db.stored(article, 1).value(C::FieldChecksum).toString().isEmpty());
    }

    // Group documents: the first run stores checksums, an unchanged second
    // run writes nothing, web sources and sources outside are not read.
    void groupDocuments_data()
    {
        // stored is the checksum in the row before the run, with "CONTENT" standing for the real
        // checksum of the file. written says whether the last run is expected to update the row.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<bool>("written");
        QTest::newRow("first") << "d.pdf" << true << QString() << false << true;
        QTest::newRow("unchanged second") << "d.pdf" << true << QString() << true << false;
        QTest::newRow("same content as stored") << "d.pdf" << true << "CONTENT" << false << false;
        // A file that is gone clears the stored checksum, and that counts as a write.
        QTest::newRow("missing with a checksum") << "gone.pdf" << false << "ABC" << false << true;
        QTest::newRow("web source") << "https://h.example/d.pdf" << false << "ABC" << false << false;
        QTest::newRow("outside the folder") << "../d.pdf" << false << "ABC" << false << false;
    }
    void groupDocuments()
    {
        QFETCH(QString, source);
        QFETCH(bool, file);
        QFETCH(QString, stored);
        QFETCH(bool, twice);
        QFETCH(bool, written);
        if (file)
            QVERIFY(db.writeBytes(source, QByteArrayLiteral("%PDF-1.4 a document")));
        // Beside the folder, for the source that would leave it.
        QVERIFY(db.writeBytes(QStringLiteral("../d.pdf"), QByteArrayLiteral("outside")));
        // The real checksum is known only after the file has been written, so the word from the
        // data row is replaced here.
        if (stored == QLatin1String("CONTENT"))
            stored = md5(db.path(source));
        QVERIFY(!db.addGroupDocument(source, stored).isNull());
        C controller;
        controller.setConnection(db.connection);
        controller.checkMedia(db.mediaFolder(), {});
        controller.checkIfGroupDocumentsChanged(db.mediaFolder());
        const std::pair<QString, QDateTime> first = db.groupDocuments().value(source);
        if (twice) {
            // Waits more than a second, so that a second write would leave another change time
            // even where the column keeps whole seconds.
            QTest::qWait(1100);
            controller.checkIfGroupDocumentsChanged(db.mediaFolder());
        }
        const std::pair<QString, QDateTime> row = db.groupDocuments().value(source);
        QCOMPARE(controller.writeErrors(), QStringList());
        // Before the check the change time is empty. It is valid when the last run wrote the row,
        // or when there were two runs, as the first of them did.
        QCOMPARE(row.second.isValid(), written || twice);
        // Proves that the second run wrote nothing. With a single run both values come from the
        // same state.
        QCOMPARE(row.second, first.second);
        // Three outcomes: the checksum of an existing file, nothing for a missing file whose row
        // was updated, and the old value for a source that was not read.
        QCOMPARE(row.first, file ? md5(db.path(source)) : (written ? QString() : stored));
        QCOMPARE(controller.refusedSources().size(), source.startsWith(QLatin1String("..")) ? 1 : 0);
    }

    // A row named by source, Filename and DownloadedFileName, a file of a
    // kind at a path; the path listed (relative) or none.
    void pngTransparency_data()
    {
        // kind chooses how the test file is made: 0 opaque, 1 half-transparent, 2 a palette with a
        // transparent entry, 4 an alpha channel with opaque pixels, 5 broken content. An empty
        // file name writes no file. listed is the one path expected in the result, or empty.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("mainImageOnly");
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("listed");
        const QString none;
        // The kind "PDF" and order 3 make no difference as long as the main-image option is off.
        QTest::newRow("opaque") << "o.png" << none << none << "o.png" << 0 << false << "PDF" << 3 << "o.png";
        QTest::newRow("alpha") << "a.png" << none << none << "a.png" << 1 << false << "" << 1 << none;
        // The alpha channel decides, not the pixels: a picture that could be transparent is not
        // listed even when no pixel is.
        QTest::newRow("alpha format, opaque pixels") << "f.png" << none << none << "f.png" << 4 << false << "" << 1
                                                     << none;
        QTest::newRow("palette with transparent entry") << "p.png" << none << none << "p.png" << 2 << false << "" << 1
                                                        << none;
        QTest::newRow("undecodable counts as opaque") << "b.png" << none << none << "b.png" << 5 << false << "" << 1
                                                      << "b.png";
        // Only names that end in lower-case ".png" are looked at.
        QTest::newRow("upper-case suffix not checked") << "O.PNG" << none << none << "O.PNG" << 0 << false << "" << 1
                                                       << none;
        QTest::newRow("jpg name, PNG content") << "p.jpg" << none << none << "p.jpg" << 0 << false << "" << 1 << none;
        QTest::newRow("missing") << "m.png" << none << none << none << 0 << false << "" << 1 << none;
        QTest::newRow("sub-folder source") << "sub\\s.png" << none << none << "sub/s.png" << 0 << false << "" << 1
                                           << "sub/s.png";
        // The last part of the address is percent-decoded, so "w%20x.png" is looked for as "w
        // x.png".
        QTest::newRow("web source by URL file name") << "http://h/d/w%20x.png" << none << none << "w x.png" << 0 << false
                                                     << "" << 1 << "w x.png";
        // The first name set decides the file. Here it is the .png, and the .jpg in the downloaded
        // name plays no part.
        QTest::newRow("Filename before DownloadedFileName") << "http://h/x.jpg" << "f.png" << "d.jpg" << "f.png" << 0
                                                            << false << "" << 1 << "f.png";
        // The reverse case: the Filename ends in .jpg, so the medium is passed over although
        // source and downloaded name end in .png.
        QTest::newRow("downloaded png under a jpg Filename") << "http://h/x.png" << "f.jpg" << "d.png" << "f.jpg" << 0
                                                             << false << "" << 1 << none;
        QTest::newRow("main image only: KMZ of order 1") << "k.png" << none << none << "k.png" << 0 << true << "KMZ"
                                                         << 1 << "k.png";
        // With the main-image option on, the kind must be exactly "KMZ", in capitals, and the
        // order must be 1.
        QTest::newRow("main image only: lower-case kmz") << "k.png" << none << none << "k.png" << 0 << true << "kmz"
                                                         << 1 << none;
        QTest::newRow("main image only: order 2") << "k.png" << none << none << "k.png" << 0 << true << "KMZ" << 2
                                                  << none;
    }
    void pngTransparency()
    {
        QFETCH(QString, source);
        QFETCH(QString, fileName);
        QFETCH(QString, downloaded);
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(bool, mainImageOnly);
        QFETCH(QString, art);
        QFETCH(int, order);
        QFETCH(QString, listed);
        if (kind == 2) {
            QImage image(4, 4, QImage::Format_Indexed8);
            // Index 0 is transparent and index 1 red. The picture is filled with red, then one of
            // its 16 pixels is made transparent.
            image.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0)});
            image.fill(1);
            image.setPixel(0, 0, 0);
            QVERIFY(image.save(db.path(file), "PNG"));
        } else if (kind == 4) {
            QImage image(4, 4, QImage::Format_ARGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(db.path(file), "PNG"));
        } else if (kind == 5) {
            QVERIFY(db.writeBytes(file, QByteArray("\x89PNG\r\n\x1a\n broken", 15)));
        } else if (!file.isEmpty()) {
            QVERIFY(db.writePicture(file, QSize(4, 4), "PNG", kind == 1));
        }
        // The row is not stored in the database. The check is expected to work from the row it is
        // given and the files.
        M medium = MediaCheckDb::row(QUuid::createUuid(), 1, source, art);
        medium.setValue(M::FieldFileName, fileName);
        medium.setValue(C::FieldDownloadedFileName, downloaded);
        // Set in each data row, so that with the option on it is the kind or the order that
        // decides and not a missing mark.
        medium.setValue(C::FieldKmzMainImage, true);
        medium.setValue(C::FieldReihenfolge, order);
        C controller;
        controller.setConnection(db.connection);
        // checkPngTransparency takes no folder, so a run without media comes first to give the
        // controller its base folder.
        controller.checkMedia(db.mediaFolder(), {});
        controller.setMainImageOnly(mainImageOnly);
        controller.checkPngTransparency({medium});
        // The paths are listed with the base folder in front, which ends in a separator already.
        QCOMPARE(controller.pngWithoutTransparency(),
                 listed.isEmpty() ? QStringList() : QStringList {controller.baseFolder() + listed});
    }

    // Two rows of one file are listed twice; the next call starts empty.
    void pngTransparencyListPerCall()
    {
        QVERIFY(db.writePicture(QStringLiteral("o.png"), QSize(4, 4), "PNG", false));
        const M row = MediaCheckDb::row(QUuid::createUuid(), 1, QStringLiteral("o.png"));
        C controller;
        controller.setConnection(db.connection);
        controller.checkMedia(db.mediaFolder(), {});
        // One result per row is expected, not one per file, so the path comes twice.
        controller.checkPngTransparency({row, row});
        const QString path = controller.baseFolder() + QStringLiteral("o.png");
        QCOMPARE(controller.pngWithoutTransparency(), QStringList({path, path}));
        // An empty call has to clear the list. Otherwise paths from an earlier call would be
        // reported again.
        controller.checkPngTransparency({});
        QVERIFY(controller.pngWithoutTransparency().isEmpty());
    }

    void kmzImages_data()
    {
        // kmzSequence is the sequence of the row handed back, or 0 when none was. log is the first
        // message, and an empty text means that there must be no message at all.
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("orvelo");
        QTest::addColumn<int>("kmzSequence");
        QTest::addColumn<QString>("log");
        QTest::newRow("main picture") << QStringList {"KMZ"} << QStringList {"a.jpg"} << true << false << 1 << "";
        // The main picture is still handed back, as the sequence 1 shows, but the result is false
        // because the article already has a picture of the kind "ORV".
        QTest::newRow("then ORV") << QStringList {"KMZ", "ORV"} << QStringList {"a.jpg", "o.jpg"} << false << true
                                  << 1 << "Already has a Orvelo image. Will be skipped.";
        // A web picture is not handed back either, so the sequence stays 0.
        QTest::newRow("web main picture") << QStringList {"KMZ"} << QStringList {"https://h/a.jpg"} << false << false
                                          << 0 << "URL's cannot be converted.";
        QTest::newRow("none") << QStringList {"PDF"} << QStringList {"a.pdf"} << false << false << 0
                              << "No KMZ image found!";
    }
    void kmzImages()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, sources);
        QFETCH(bool, found);
        QFETCH(bool, orvelo);
        QFETCH(int, kmzSequence);
        QFETCH(QString, log);
        const QUuid article = QUuid::createUuid();
        QList<M> media;
        for (int i = 0; i < kinds.size(); ++i) {
            M medium = MediaCheckDb::row(article, i + 1, sources.at(i), kinds.at(i));
            // The mark is set on rows of any kind, also ORV and PDF, so the tests show that the
            // kind decides and the mark alone is not enough.
            medium.setValue(C::FieldKmzMainImage, true);
            media.append(medium);
        }
        C controller;
        QSignalSpy logs(&controller, &C::logOutput);
        M kmz;
        int maxSequence = -1;
        // The output parameters are filled by this call, so the sequence and the ORV state can be
        // compared only afterwards.
        QCOMPARE(controller.findKmzImage(media, kmz, maxSequence), found);
        QCOMPARE(controller.hasOrveloImage(), orvelo);
        QCOMPARE(kmz.sequence(), kmzSequence);
        QCOMPARE(logs.isEmpty() ? QString() : logs.first().first().toString(), log);
    }

    void collectSkipsWebPictures()
    {
        M web = MediaCheckDb::row(QUuid::createUuid(), 1, QStringLiteral("http://h/a.jpg"));
        web.setValue(C::FieldKmzMainImage, true);
        C controller;
        QSignalSpy logs(&controller, &C::logOutput);
        QHash<QUuid, M> kmz;
        QHash<QUuid, M> orv;
        int maxSequence = -1;
        QVERIFY(!controller.collectKmzImages({web}, kmz, orv, maxSequence));
        // The sequence of the skipped picture still counts for the maximum, although the picture
        // itself is not collected.
        QCOMPARE(maxSequence, 1);
        // Two messages in this order: first the reason why the picture was skipped, then that
        // nothing remained for the sequence.
        QCOMPARE(logs.count(), 2);
        QCOMPARE(logs.at(0).first().toString(), QStringLiteral("URL's cannot be converted."));
        QCOMPARE(logs.at(1).first().toString(), QStringLiteral("No KMZ image found with a sequence of 1!"));
    }

    void imageFileExistsIn()
    {
        QVERIFY(db.writePicture(QStringLiteral("s/Pic.jpg"), QSize(2, 2), "JPG"));
        C controller;
        const QDir folder(db.mediaFolder());
        QVERIFY(controller.imageFileExistsIn(QStringLiteral("s/Pic.jpg"), folder));
        QVERIFY(controller.imageFileExistsIn(QStringLiteral("s\\Pic.jpg"), folder));
        // The case must match exactly here, unlike in the folder comparison of the check, where
        // "A.PNG" finds "a.png".
        QVERIFY(!controller.imageFileExistsIn(QStringLiteral("s/pic.jpg"), folder));
        // The name is looked up at the given path; sub-folders are not searched for it.
        QVERIFY(!controller.imageFileExistsIn(QStringLiteral("Pic.jpg"), folder));
        QVERIFY(db.writePicture(QStringLiteral("s/.Hidden.jpg"), QSize(2, 2), "JPG"));
        QVERIFY(controller.imageFileExistsIn(QStringLiteral("s/.Hidden.jpg"), folder));
        // A picture beside the folder is not looked at.
        QVERIFY(db.writePicture(QStringLiteral("Out.jpg"), QSize(2, 2), "JPG"));
        // Makes a folder beside Out.jpg. The picture really exists one level above it, so the
        // refusal below comes from the path that leads out and not from a missing file.
        QVERIFY(QDir().mkpath(db.path(QStringLiteral("in"))));
        QVERIFY(!controller.imageFileExistsIn(QStringLiteral("x/../../Out.jpg"), QDir(db.path(QStringLiteral("in")))));
        QVERIFY(!controller.imageFileExistsIn(QStringLiteral("../Out.jpg"), QDir(db.path(QStringLiteral("s")))));
    }
};

IV_TEST_CLASS(TestMediaCheckController)
#include "tst_mediacheck_controller.moc"
