/*
 * Exercises both logs of OV_Logger: internal files sorted by area and kind, and the general log,
 * which writes to a given path and also sends its lines as signals to a dialog. HOME points to a
 * temporary folder for the whole run, and the internal log root is removed before each test, so
 * files never carry over. The logger itself is one shared instance that does carry over. Tests of
 * the general log therefore use fresh paths, and they count signals from a spy or connection made
 * before the first call.
 */
#include "TestMain.h"

#include "core/shell/OV_Logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// The general log, the internal log files and their removal.
class TestLogger : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QByteArray m_oldHome;

    // A file that cannot be opened gives a marker text, so a comparison can tell it from an empty
    // file.
    static QString readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }

    // The two blanks behind the bracket belong to the stamp, so cutting off the captured length
    // leaves exactly the logged text. The pattern is not anchored, so callers check the start
    // position themselves.
    static const QRegularExpression &stampPattern()
    {
        static const QRegularExpression re(
            QStringLiteral("\\[\\d{4}/\\d{2}/\\d{2} - \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\]  "));
        return re;
    }

private Q_SLOTS:
    // This must run before a test asks for the log root, as the root is found through HOME.
    // Without it the tests would write to and delete from the user's own log folder.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }
    void cleanupTestCase() { qputenv("HOME", m_oldHome); }
    // Runs before each test function and each data row, so every one of them starts without a log
    // root.
    void init() { QDir(OV_Logger::internalLogRoot()).removeRecursively(); }

    void rootUnderHome()
    {
        QCOMPARE(OV_Logger::internalLogRoot(), m_home.path() + QStringLiteral("/OrvItemvault/ORV_Internal_Logs"));
    }

    // The logs may name users and data: their folders are the owner's only,
    // also a root that was readable by all before.
    void foldersOwnerOnly_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("made by the logger") << false;
        QTest::newRow("made before, readable by all") << true;
    }

    void foldersOwnerOnly()
    {
        QFETCH(bool, existing);
        const QString root = OV_Logger::internalLogRoot();
        if (existing) {
            QVERIFY(QDir().mkpath(root));
            // The bits are added explicitly because the process's umask may have withheld them
            // from the new folder. Otherwise this row could start out private and prove nothing.
            QVERIFY(QFile::setPermissions(root, QFile::permissions(root) | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                    | QFileDevice::ReadOther | QFileDevice::ExeOther));
        }
        // Asking for the folder also creates it, along with the root if that is missing, and
        // narrows the permissions of a root that already exists.
        const QString folder = OV_Logger::internalLogFolder(QStringLiteral("Startup"));
        // The owner's bits are left out of the mask, so the check does not depend on how they are
        // set.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                | QFileDevice::ExeOther;
        for (const QString &path : {root, folder}) {
            QVERIFY2(QFileInfo(path).isDir(), qPrintable(path));
            QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        }
    }

    // Area and kind are looked up independently: the area gives the first text, the kind the
    // second and third. Area -1 with kind 0 therefore spoils just the first entry, and area 2 with
    // kind 6 the last two.
    void kindInfo_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("info");
        const QString bad = QStringLiteral("Logger_Err_Invalid_Enum");
        QTest::newRow("startup/controller")
            << int(OV_Logger::Startup) << int(OV_Logger::MainController_Init)
            << QStringList{"Startup", "MainController_Init", "This is the initialization log of the MainController"};
        QTest::newRow("publish/general")
            << int(OV_Logger::Publish) << int(OV_Logger::Publish_General)
            << QStringList{"Publish", "Publish_General", "This is a log of assortment publishing actions"};
        QTest::newRow("heartbeat/plugins")
            << int(OV_Logger::Heartbeat) << int(OV_Logger::Plugins_Init)
            << QStringList{"Heartbeat", "Plugins_Init", "This is the initialization log of the ORV plugins"};
        QTest::newRow("startup/heartbeat error")
            << 0 << 1 << QStringList{"Startup", "Heartbeat_Error", "This is a log of Heartbeat initialization errors"};
        QTest::newRow("area 7, kind 9") << 7 << 9 << QStringList{bad, bad, bad};
        QTest::newRow("area -1, good kind")
            << -1 << 0 << QStringList{bad, "Heartbeat_Init", "This is the initialization log of the Heartbeat plugin"};
        QTest::newRow("good area, kind 6") << 2 << 6 << QStringList{"Heartbeat", bad, bad};
    }
    void kindInfo()
    {
        QFETCH(int, area);
        QFETCH(int, kind);
        QFETCH(QStringList, info);
        QCOMPARE(OV_Logger::kindInfo(area, kind), info);
    }

    void levelNames()
    {
        const QHash<QString, int> names = OV_Logger::levelNames();
        QCOMPARE(names.size(), 5);
        // The default of -9 is needed for this name alone: its value is 0, which value() would
        // also return for a missing key.
        QCOMPARE(names.value("None", -9), 0);
        QCOMPARE(names.value("Info"), 1);
        QCOMPARE(names.value("Warning"), 2);
        QCOMPARE(names.value("Error"), 3);
        QCOMPARE(names.value("Debug"), 4);
    }

    void newFileHeaderAndStampedLines()
    {
        // The first call creates the file with its header and stamps both lines. The second
        // appends to the same file without a stamp and must not write the header again.
        QVERIFY(OV_Logger::writeInternalLines(OV_Logger::Startup, OV_Logger::MainController_Init,
                                              {QStringLiteral("Starting"), QStringLiteral("Grüße 😀")}, true));
        QVERIFY(OV_Logger::writeInternalLog(OV_Logger::Startup, OV_Logger::MainController_Init,
                                            QStringLiteral("END"), false));
        const QString text =
            readAll(OV_Logger::internalLogRoot() + QStringLiteral("/Startup/MainController_Init.log"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Six header lines, two stamped lines and END make nine. A line break after END would add
        // an empty tenth, so entries are separated by breaks and not ended by them.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.at(0), QStringLiteral("This is the initialization log of the MainController"));
        QCOMPARE(lines.at(1), QString());
        // The day name follows the system locale, so the expected text is built with the same
        // locale and not written out.
        const QString today = QLocale::system().toString(QDate::currentDate(), QStringLiteral("dddd, yyyy/MM/dd"));
        // The date is escaped because a locale's day name may contain characters that mean
        // something in a pattern. The time of day is unknown and checked by its form only.
        QVERIFY2(QRegularExpression(QStringLiteral("^File created on: ") + QRegularExpression::escape(today)
                                    + QStringLiteral(" - at: \\d{2}:\\d{2}:\\d{2}\\.\\d{3}$"))
                     .match(lines.at(2))
                     .hasMatch(),
                 qPrintable(lines.at(2)));
        QCOMPARE(lines.at(3),
                 QStringLiteral("Date/Time format (in local time): [Year/Month/Day - Hours:Minutes:Seconds.Milliseconds]"));
        QCOMPARE(lines.at(4), QString());
        QCOMPARE(lines.at(5), QString());
        // Both lines of one entry carry the same stamp.
        const auto m1 = stampPattern().match(lines.at(6));
        QVERIFY(m1.hasMatch() && m1.capturedStart() == 0);
        QCOMPARE(lines.at(6).mid(m1.capturedLength()), QStringLiteral("Starting"));
        // Comparing with the stamp captured from the first line proves one shared time, to the
        // millisecond.
        QVERIFY(lines.at(7).startsWith(m1.captured()));
        QCOMPARE(lines.at(7).mid(m1.capturedLength()), QStringLiteral("Grüße 😀"));
        QCOMPARE(lines.at(8), QStringLiteral("END"));
    }

    void invalidEnumsWriteTheirOwnFile()
    {
        // Unknown numbers are not refused: the error text takes the place of folder name, file
        // name and description, and the entry is still written.
        QVERIFY(OV_Logger::writeInternalLog(7, 9, QStringLiteral("x"), false));
        const QString path = OV_Logger::internalLogRoot()
                             + QStringLiteral("/Logger_Err_Invalid_Enum/Logger_Err_Invalid_Enum.log");
        QVERIFY(readAll(path).startsWith(QStringLiteral("Logger_Err_Invalid_Enum\n\nFile created on: ")));
        // The first break ends the header's format line, the other two are its empty lines, and
        // the entry follows without a stamp.
        QVERIFY(readAll(path).endsWith(QStringLiteral("\n\n\nx")));
    }

    // A "folder" that is a file: no log file can be opened in it.
    void unopenableFileReportsFalse()
    {
        // A plain file in place of the folder makes opening fail for every user, whereas missing
        // write permission would not stop root.
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath(QStringLiteral("file"));
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(!OV_Logger::writeInternalEntry(notAFolder, QStringLiteral("f"), {QStringLiteral("a")},
                                               QStringLiteral("d"), true));
    }

    void removeOldInternalLogs()
    {
        QVERIFY(OV_Logger::removeOldInternalLogs(90).isEmpty()); // no root yet
        QVERIFY(OV_Logger::writeInternalLog(OV_Logger::Publish, OV_Logger::Publish_General, QStringLiteral("a"), true));
        QVERIFY(OV_Logger::writeInternalLog(OV_Logger::Heartbeat, OV_Logger::Heartbeat_General, QStringLiteral("b"), true));
        const QString publish = OV_Logger::internalLogRoot() + QStringLiteral("/Publish/Publish_General.log");
        const QString heartbeat = OV_Logger::internalLogRoot() + QStringLiteral("/Heartbeat/Heartbeat_General.log");
        QFileInfo info(publish);
        // Not every file system records a birth time, so the last change stands in for it. That is
        // equivalent here, as the file has just been written once.
        QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();

        // The second argument takes the place of the current time, so files age without waiting.
        // The result maps each log file found to whether it was removed. 89 and 91 days leave a
        // day of room on either side of the limit, enough for the second file being slightly
        // younger.
        QHash<QString, bool> result = OV_Logger::removeOldInternalLogs(90, created.addDays(89));
        QCOMPARE(result.size(), 2);
        // The default is the opposite of the expected value, so a path missing from the result
        // fails the check. Further down, the built-in default of false does the same for the
        // expected true.
        QCOMPARE(result.value(publish, true), false);
        QCOMPARE(result.value(heartbeat, true), false);
        QVERIFY(QFile::exists(publish));

        result = OV_Logger::removeOldInternalLogs(90, created.addDays(91));
        QCOMPARE(result.size(), 2);
        QCOMPARE(result.value(publish), true);
        QCOMPARE(result.value(heartbeat), true);
        QVERIFY(!QFile::exists(publish));
        QVERIFY(!QFile::exists(heartbeat));
    }

    void generalLogLinesAndDialogTexts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("job.log"));
        {
            // The block closes the file before the logger opens it, so the old text is on disk by
            // then.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("from an earlier run\n");
        }
        OV_Logger *logger = OV_Logger::instance();
        QSignalSpy texts(logger, &OV_Logger::addDialogText);
        logger->log(path, QStringLiteral("first"));
        logger->log(path, QStringLiteral("second"));
        // The first line for a path is preceded by an announcement, which makes three texts for
        // two lines. The announcement goes to the dialog and not into the file.
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("Started writing to file %1").arg(path));
        QCOMPARE(texts.at(1).at(0).toString(), QStringLiteral("->first"));
        QCOMPARE(texts.at(2).at(0).toString(), QStringLiteral("->second"));
        // The first write to a path in this process replaces the old content, and later ones
        // append. The earlier run's line is therefore gone while both new ones are there.
        QCOMPARE(readAll(path), QStringLiteral("->first\n->second\n"));
    }

    void unopenableGeneralLogStillReachesWindow()
    {
        OV_Logger *logger = OV_Logger::instance();
        QSignalSpy texts(logger, &OV_Logger::addDialogText);
        logger->log(QStringLiteral("/nonexistent-folder/x.log"), QStringLiteral("lost"));
        // The announcement and the line are both sent even though the file cannot be opened, so
        // the dialog still shows what the disk does not get.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(1).at(0).toString(), QStringLiteral("->lost"));
    }

    void dialogFlagEmitsEveryCall()
    {
        OV_Logger *logger = OV_Logger::instance();
        QSignalSpy shown(logger, &OV_Logger::showDialog);
        QSignalSpy closed(logger, &OV_Logger::closeDialog);
        logger->setDialogVisible(true);
        logger->setDialogVisible(true);
        QVERIFY(logger->isDialogVisible());
        logger->setDialogVisible(false);
        QVERIFY(!logger->isDialogVisible());
        // The signal follows the call and not a change of the flag: setting true twice gives two
        // showDialog signals.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(closed.size(), 1);
    }

    // A worker's line reaches the window in the window's thread, only when
    // that thread's event loop runs.
    void workerTextReachesWindowQueued()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("worker.log"));
        // This object is the receiver, and it lives in the test's thread, so the texts must be
        // delivered there.
        QObject window;
        QStringList received;
        QList<QThread *> threads;
        OV_Logger::instance()->connectDialogText(&window, [&](const QString &text) {
            received << text;
            threads << QThread::currentThread();
        });
        QThread *worker = QThread::create([path] {
            for (int i = 0; i < 50; ++i)
                OV_Logger::instance()->log(path, QStringLiteral("line %1").arg(i));
        });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        // wait() blocks without running the event loop, so all texts are still queued here. A
        // direct call from the worker would already have filled the list.
        QVERIFY(received.isEmpty());
        // This macro runs the event loop while it waits. The announcement and 50 lines make 51,
        // while the file below holds 50.
        QTRY_COMPARE(received.size(), 51);
        QCOMPARE(received.last(), QStringLiteral("->line 49"));
        for (QThread *t : threads)
            QCOMPARE(t, QThread::currentThread());
        QCOMPARE(readAll(path).count(QLatin1Char('\n')), 50);
        // The logger outlives this test and the lambda refers to local lists, so the connection
        // has to end before they go out of scope.
        QObject::disconnect(OV_Logger::instance(), &OV_Logger::addDialogText, &window, nullptr);
    }

    void concurrentWritersNeverSplitLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.log"));
        // The long line of non-ASCII letters makes a torn or interleaved write show up as a wrong
        // length.
        const QString payload(200, u'ü');
        QList<QThread *> workers;
        for (int t = 0; t < 4; ++t) {
            // The thread number is captured by value because the loop variable changes while the
            // workers run.
            workers << QThread::create([path, payload, t] {
                for (int i = 0; i < 200; ++i)
                    OV_Logger::instance()->log(path, QString::number(t) + payload);
            });
            workers.last()->start();
        }
        for (QThread *w : workers) {
            QVERIFY(w->wait(20000));
            delete w;
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Four workers with 200 lines each make 800. A lost line or a file started anew by a
        // second worker would lower the count.
        QCOMPARE(lines.size(), 800);
        for (const QString &line : lines)
            QCOMPARE(line.size(), 3 + payload.size());
    }

    void ensureFolderOneLevel()
    {
        QTemporaryDir dir;
        QVERIFY(OV_Logger::ensureFolder(dir.filePath(QStringLiteral("a"))));
        // A folder that already exists counts as success, so callers can repeat the call.
        QVERIFY(OV_Logger::ensureFolder(dir.filePath(QStringLiteral("a"))));
        // The parent b is missing and is not created on the way, so the call reports failure.
        QVERIFY(!OV_Logger::ensureFolder(dir.filePath(QStringLiteral("b/c"))));
    }
};

IV_TEST_CLASS(TestLogger)
#include "tst_logger.moc"
