// "OrvItemvaultCmd checkmedia" on every back end: the current client's
// media are checked, the reports written, and the exit code tells whether
// the reports could be written.

#include "BackendFixture.h"
#include "ConsoleHome.h"
#include "TestMain.h"

#include "db/dialect/OV_SqlDialect.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Seeds one database and media folder, starts the console program against them and compares its
// exit code, its report files and the Medien rows with what the seed makes predictable. The set-up
// runs once and stores its outcome, which init() checks before each test. The tests share the
// database and the folders and run in the order of their declaration: the first one counts on rows
// that no check has touched, and later ones change pictures and add rows. A test that reads
// reports after an earlier run clears the report folder first.
const QString CheckDbProfile = QStringLiteral("Medienprüfung");
// The other client's id sorts after every other id.
const QUuid otherClient = QUuid::fromString(QStringLiteral("{ffffffff-ffff-4fff-bfff-fffffffffff0}"));

} // namespace

class TestCmdCheckMedia : public QObject
{
    Q_OBJECT

    BackendFixture m_fixture;
    std::unique_ptr<ConsoleHome> m_home;
    // Kept apart from m_setUpError because init() treats them differently: this text goes to the
    // requirement macro, a set-up error fails the test.
    QString m_problem;
    QString m_setUpError;

    // The QUELLE values in Medien are names relative to this folder: da-1.png in a row is da-1.png
    // in here.
    QString mediaFolder() const { return m_home->path() + QStringLiteral("/OrvItemvault/Media"); }
    QString reportFolder() const { return m_home->path() + QStringLiteral("/OrvItemvault/MediaValidation"); }

    // The returned text is empty when the statement succeeded. seed() relies on this to chain its
    // inserts.
    QString exec(Orvelo_DB_Connection &connection, const QString &sql, const QVariantList &values)
    {
        return BackendFixture::exec(connection.database(), sql, values);
    }

    // The schema from a first run, then one article of the current client
    // with a present and a missing picture, and one of another client.
    QString seed()
    {
        // Only the end of the run is checked here, not its exit code. If the run built no schema,
        // the queries below report it.
        const CmdRun first = m_home->firstStart(CheckDbProfile);
        if (!first.finished)
            return QStringLiteral("first run did not finish: ") + first.err;
        Orvelo_DB_Connection connection = openConsoleDatabase(m_fixture, *m_home);
        if (!connection.isOpen())
            return QStringLiteral("no connection: ") + connection.lastError();
        const OV_SqlDialect &d = m_fixture.dialect();
        // The query has no WHERE, so it must run before the second client is inserted, while the
        // row it finds can only be the program's own.
        const QUuid client = OV_SqlDialect::variantToUuid(
            BackendFixture::scalar(connection.database(), QStringLiteral("SELECT Id FROM Clients")));
        if (client.isNull())
            return QStringLiteral("no client row");
        // The program takes the first client row as its client: the other
        // client's id sorts after every other id.
        const QUuid other = otherClient;
        // The first link of the error chain: once error holds a text, the inserts below are
        // skipped.
        QString error = exec(connection, QStringLiteral("INSERT INTO Clients (Id, Name) VALUES (?, ?)"),
                             {d.uuidValue(other), QStringLiteral("Andere")});
        int n = 0;
        // The counter tells the owners apart: the current client gets n = 1 with da-1.png and
        // fehlt-1.png, the other one n = 2 with da-2.png and fehlt-2.png.
        for (const QUuid &owner : {client, other}) {
            const QUuid assortment = QUuid::createUuid();
            const QUuid article = QUuid::createUuid();
            const QString ean = QStringLiteral("400000000010") + QString::number(++n);
            // The order follows the references: the assortment first, then the article that names
            // it, then the two media rows that name the article. CHECKSUM and AssetExists are left
            // out, so that a value found there later comes from a check.
            for (const auto &[sql, values] :
                 {std::pair {QStringLiteral("INSERT INTO Assortments (Id, AssortmentID, ClientId) VALUES (?, ?, ?)"),
                             QVariantList {d.uuidValue(assortment), QStringLiteral("POOL"), d.uuidValue(owner)}},
                  std::pair {QStringLiteral("INSERT INTO Article (Id, AssortmentId, EAN, Deleted) VALUES (?, ?, ?, ?)"),
                             QVariantList {d.uuidValue(article), d.uuidValue(assortment), ean, false}},
                  std::pair {QStringLiteral("INSERT INTO Medien (ArticleId, Sequence, DOKUMENTART, QUELLE, DOKUMENTTYP) "
                                            "VALUES (?, 1, 'KMZ', ?, 'JPG')"),
                             QVariantList {d.uuidValue(article), QStringLiteral("da-%1.png").arg(n)}},
                  std::pair {QStringLiteral("INSERT INTO Medien (ArticleId, Sequence, DOKUMENTART, QUELLE, DOKUMENTTYP) "
                                            "VALUES (?, 2, 'KMZ', ?, 'JPG')"),
                             QVariantList {d.uuidValue(article), QStringLiteral("fehlt-%1.png").arg(n)}}}) {
                // Skipping after a failure keeps the first error text, which names the cause
                // rather than a consequence.
                if (error.isEmpty())
                    error = exec(connection, sql, values);
            }
        }
        // Closed before the error is looked at, so that both ways out leave no open connection.
        connection.close();
        if (!error.isEmpty())
            return error;
        // QImage::save() does not create folders. The path may exist already, which mkpath()
        // accepts.
        QDir().mkpath(mediaFolder());
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // da-2.png is written too, although its client is not checked: if its row stays empty,
        // that is because of the client and not because of a missing file.
        if (!image.save(mediaFolder() + QStringLiteral("/da-1.png")) || !image.save(mediaFolder() + QStringLiteral("/da-2.png")))
            return QStringLiteral("pictures not written");
        return QString();
    }

    // The text of the one report of the folder whose name ends with suffix.
    QString report(const QString &suffix) const
    {
        const QFileInfoList found = QDir(reportFolder()).entryInfoList({QStringLiteral("*") + suffix});
        // With no match the file name is empty and open() fails, so a missing report and an
        // unreadable one both give an empty text.
        QFile file(found.isEmpty() ? QString() : found.first().filePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString summary() const
    {
        // Takes the first summary by name that can be opened. With reports of several runs in the
        // folder this need not be the latest, so tests clear the folder before a run whose summary
        // they read.
        for (const QFileInfo &info : QDir(reportFolder()).entryInfoList({QStringLiteral("*_checkMediaResult.txt")})) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                return QString::fromUtf8(file.readAll());
        }
        return QString();
    }

private Q_SLOTS:
    // Does not fail by itself but stores what went wrong and returns, since the later steps need
    // the earlier ones.
    void initTestCase()
    {
        m_home = std::make_unique<ConsoleHome>();
        m_fixture.setUp(QStringLiteral("cmdmedia"));
        if (!m_fixture.isReady()) {
            m_problem = m_fixture.problem();
            return;
        }
        // The profile has to be saved, and the driver chosen, before seed(), which already starts
        // the program with this profile.
        if (!m_home->saveProfile(consoleProfile(m_fixture, CheckDbProfile))) {
            m_setUpError = QStringLiteral("profile not saved");
            return;
        }
        m_home->useTestOdbcDriver();
        m_setUpError = seed();
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY2(m_setUpError.isEmpty(), qPrintable(m_setUpError));
    }

    void cleanupTestCase()
    {
        m_fixture.tearDown();
        m_home.reset();
    }

    // Findings are no failure; only the current client's media count.
    void findingsEndWithZero()
    {
        // The word is written in mixed case here and in lower case in the other tests; both have
        // to start the same action.
        const CmdRun run = m_home->run({QStringLiteral("CheckMedia"), CheckDbProfile, QStringLiteral("--download")});
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        const QString text = summary();
        // da-1.png has no stored checksum yet and counts as changed, fehlt-1.png as not found.
        // Counting the other client as well would give 2 and 2. The line ends are part of the
        // text, so that a 1 cannot match the start of 10.
        QVERIFY2(text.contains(QStringLiteral("\r\nChanged media: 1\r\nNot found media: 1\r\n")), qPrintable(text));
        QVERIFY(!QDir(reportFolder()).entryList({QStringLiteral("*_notFoundMedia.txt")}).isEmpty());
        Orvelo_DB_Connection connection = openConsoleDatabase(m_fixture, *m_home);
        QVERIFY(connection.isOpen());
        // Source -> checksum and existence flag, as stored.
        QHash<QString, std::pair<QString, QVariant>> rows;
        QSqlQuery query(connection.database());
        QVERIFY(query.exec(QStringLiteral("SELECT QUELLE, CHECKSUM, AssetExists FROM Medien")));
        while (query.next())
            rows.insert(query.value(0).toString(), {query.value(1).toString(), query.value(2)});
        QFile own(mediaFolder() + QStringLiteral("/da-1.png"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        // The checksum is the MD5 of the file's bytes in upper case hex. toHex() gives lower case
        // and the comparison is exact, hence toUpper().
        const QString checksum =
            QString::fromLatin1(QCryptographicHash::hash(own.readAll(), QCryptographicHash::Md5).toHex().toUpper());
        QCOMPARE(rows.value(QStringLiteral("da-1.png")).first, checksum);
        QCOMPARE(rows.value(QStringLiteral("da-1.png")).second.toInt(), 1);
        QCOMPARE(rows.value(QStringLiteral("fehlt-1.png")).second.toInt(), 0);
        // A null value also converts to 0, so the comparison above would pass for a row that was
        // never checked, or for no row at all. This line makes sure that a 0 was really stored.
        QVERIFY(!rows.value(QStringLiteral("fehlt-1.png")).second.isNull());
        // The other client's rows stay as they were.
        QVERIFY(rows.value(QStringLiteral("da-2.png")).first.isEmpty());
        QVERIFY(rows.value(QStringLiteral("da-2.png")).second.isNull());
        QVERIFY(rows.value(QStringLiteral("fehlt-2.png")).second.isNull());
        connection.close();
    }

    // The report folder is a plain file: nothing can be written there.
    void unwritableReportsEndWithTwo()
    {
        // The folder of the previous run must go first, because a directory cannot be opened as a
        // file for writing.
        QDir(reportFolder()).removeRecursively();
        QFile blocker(reportFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const CmdRun run = m_home->run({QStringLiteral("checkmedia"), CheckDbProfile, QStringLiteral("--download")});
        // Removed before the checks: a failed check leaves the method at once, and the file would
        // then block the reports of the following tests.
        QFile::remove(reportFolder());
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.exitCode == 2, qPrintable(run.out + run.err));
        const QString output = run.out + run.err;
        QVERIFY2(output.contains(QStringLiteral("_checkMediaResult.txt")), qPrintable(output));
    }

    // A file that cannot be opened (the preloaded shim refuses it; as root a
    // mode change would not): its row keeps the checksum of the content
    // read before, and the summary counts it as unreadable.
    void unreadableFileKeepsItsChecksum()
    {
        // Brings the stored checksum up to date with the present picture, so the test does not
        // depend on an earlier one having run.
        const CmdRun before = m_home->run({QStringLiteral("checkmedia"), CheckDbProfile});
        QVERIFY2(before.finished && before.exitCode == 0, qPrintable(before.out + before.err));
        // Opens a new connection for each call, so the value is read after the program run that
        // precedes it.
        const auto storedChecksum = [this] {
            Orvelo_DB_Connection connection = openConsoleDatabase(m_fixture, *m_home);
            const QString value = BackendFixture::scalar(connection.database(),
                                                         QStringLiteral("SELECT CHECKSUM FROM Medien WHERE QUELLE = ?"),
                                                         {QStringLiteral("da-1.png")})
                                      .toString();
            connection.close();
            return value;
        };
        const QString checksum = storedChecksum();
        // Two empty values would be equal as well and make the comparison after the refused read
        // worthless.
        QVERIFY(!checksum.isEmpty());
        // New content and time: a readable file would get a new checksum.
        QImage image(5, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(mediaFolder() + QStringLiteral("/da-1.png")));
        // setFileTime() needs an open file.
        QFile file(mediaFolder() + QStringLiteral("/da-1.png"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Three days back differs clearly from the time of the picture saved by seed(), however
        // coarse the file system's times are.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        file.close();
        // Otherwise summary() could return the report of the first run, which has no unreadable
        // file.
        QDir(reportFolder()).removeRecursively();
        // The loader reads LD_PRELOAD when a program starts, so this test process is not affected.
        // Both variables are removed right after the run, before a failing check could leave them
        // set for later runs.
        qputenv("LD_PRELOAD", IV_UNREADABLE_SHIM);
        qputenv("IV_SHIM_UNREADABLE", "/Media/da-1.png");
        const CmdRun run = m_home->run({QStringLiteral("checkmedia"), CheckDbProfile});
        qunsetenv("LD_PRELOAD");
        qunsetenv("IV_SHIM_UNREADABLE");
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        const QString text = summary();
        QVERIFY2(text.contains(QStringLiteral("\r\nUnreadable media: 1\r\n")), qPrintable(text));
        QCOMPARE(storedChecksum(), checksum);
        // Readable again, the new content is taken.
        QDir(reportFolder()).removeRecursively();
        const CmdRun after = m_home->run({QStringLiteral("checkmedia"), CheckDbProfile});
        QVERIFY2(after.finished && after.exitCode == 0, qPrintable(after.out + after.err));
        // Without an unreadable file the line is expected to be absent, not to show a 0.
        QVERIFY2(!summary().contains(QStringLiteral("Unreadable media")), qPrintable(summary()));
        // Shows that the new content does lead to another checksum, so the equality above came
        // from the refused read.
        QVERIFY(storedChecksum() != checksum);
    }

    // --cpi: the current client's article with a KMZ main image gets an ORV
    // picture and row; a second run writes it again and finds it unchanged.
    void createsProductImages()
    {
        Orvelo_DB_Connection connection = openConsoleDatabase(m_fixture, *m_home);
        QVERIFY(connection.isOpen());
        const OV_SqlDialect &d = m_fixture.dialect();
        // Two client rows exist by now, so the other one has to be excluded by its id.
        const QUuid client = OV_SqlDialect::variantToUuid(BackendFixture::scalar(
            connection.database(), QStringLiteral("SELECT Id FROM Clients WHERE Id <> ?"), {d.uuidValue(otherClient)}));
        QVERIFY(!client.isNull());
        const QUuid assortment = QUuid::createUuid();
        const QUuid article = QUuid::createUuid();
        for (const auto &[sql, values] :
             {std::pair {QStringLiteral("UPDATE Clients SET Orvelo_Prefix = ? WHERE Id = ?"),
                         QVariantList {QStringLiteral("cm"), d.uuidValue(client)}},
              std::pair {QStringLiteral("INSERT INTO Assortments (Id, AssortmentID, ClientId) VALUES (?, ?, ?)"),
                         QVariantList {d.uuidValue(assortment), QStringLiteral("CPI"), d.uuidValue(client)}},
              std::pair {QStringLiteral("INSERT INTO Article (Id, AssortmentId, EAN, Deleted) VALUES (?, ?, ?, ?)"),
                         QVariantList {d.uuidValue(article), d.uuidValue(assortment), QStringLiteral("4000000000208"), false}},
              std::pair {QStringLiteral("INSERT INTO Medien (ArticleId, Sequence, DOKUMENTART, QUELLE, DOKUMENTTYP, KMZMainImage) "
                                        "VALUES (?, 1, 'KMZ', 'haupt.jpg', 'JPG', ?)"),
                         QVariantList {d.uuidValue(article), true}}})
            QCOMPARE(exec(connection, sql, values), QString());
        QImage image(6, 5, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(mediaFolder() + QStringLiteral("/haupt.jpg"), "JPG"));
        // A failed query gives an empty list, which the check for exactly one row then catches.
        const auto orvelo = [&] {
            QStringList sources;
            QSqlQuery query(connection.database());
            query.prepare(QStringLiteral("SELECT QUELLE FROM Medien WHERE DOKUMENTART = 'ORV' AND ArticleId = ?"));
            query.addBindValue(d.uuidValue(article));
            if (query.exec())
                while (query.next())
                    sources.append(query.value(0).toString());
            return sources;
        };
        QString picture;
        // Pass 0 creates the picture and remembers its name. Pass 1 must end with the same name
        // and still a single row, so a repeated run adds nothing.
        for (int pass = 0; pass < 2; ++pass) {
            QDir(reportFolder()).removeRecursively();
            const CmdRun run = m_home->run({QStringLiteral("checkmedia"), CheckDbProfile, QStringLiteral("--cpi")});
            QVERIFY2(run.finished, qPrintable(run.err));
            QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
            const QStringList sources = orvelo();
            QCOMPARE(sources.size(), 1);
            if (pass == 0)
                picture = sources.first();
            QCOMPARE(sources.first(), picture);
            QVERIFY2(QFileInfo(mediaFolder() + QLatin1Char('/') + picture).isFile(), qPrintable(picture));
            // Compares the whole report: one entry for one article, without a line end after it.
            QCOMPARE(report(QStringLiteral("_createdOrveloImages.txt")), picture + QStringLiteral(" from haupt.jpg"));
            const QString text = summary();
            QVERIFY2(text.contains(QStringLiteral("Generated Orvelo Images: 1\r\nFailed Orvelo Images: 0\r\n")),
                     qPrintable(text));
            // The picture was written again in this pass, yet must not be listed as changed. A
            // report that does not exist gives an empty text and passes too.
            if (pass == 1)
                QVERIFY2(!report(QStringLiteral("_changedMedia.txt")).contains(picture),
                         qPrintable(report(QStringLiteral("_changedMedia.txt"))));
        }
        connection.close();
    }
};

IV_TEST_CLASS(TestCmdCheckMedia)
#include "tst_cmd_checkmedia.moc"
