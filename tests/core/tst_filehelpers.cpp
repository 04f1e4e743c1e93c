/*
 * Runs the digest, save, pending-file and file-manager helpers on real files and checks both what
 * they return and what they leave on disk. Qt Test calls a slot ending in _data first and then
 * runs the slot of the same name once per row. The digest and file-manager tests share one
 * temporary folder for the life of the object, so a name used there as missing must not be created
 * by another test. The save, pending-file and device tests count or list directory entries, so
 * they make a fresh folder on each run.
 */
#include "TestMain.h"

#include "core/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// File digests, whole-file writes and the file-manager command.
class TestFileHelpers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Creates or overwrites the file in the shared folder and gives its full path, or an empty
    // string if opening fails or fewer bytes are taken than were given. Callers check for the
    // empty string before they go on. The file is closed on return, so the next reader sees the
    // whole content.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        return path;
    }

private Q_SLOTS:
    void fileChecksum_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QCryptographicHash::Algorithm>("algorithm");
        QTest::addColumn<QByteArray>("hexDigest");
        QTest::newRow("md5") << QByteArray("abc") << QCryptographicHash::Md5
                             << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("sha1") << QByteArray("abc") << QCryptographicHash::Sha1
                              << QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d");
        QTest::newRow("sha256") << QByteArray("abc") << QCryptographicHash::Sha256
                                << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        // An empty file has a real digest of 16 bytes. That keeps it apart from a failure, for
        // which the path overload returns no bytes at all.
        QTest::newRow("empty file md5") << QByteArray() << QCryptographicHash::Md5
                                        << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
        // Larger than one read block.
        QTest::newRow("million a sha1") << QByteArray(1000000, 'a') << QCryptographicHash::Sha1
                                        << QByteArray("34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    }
    void fileChecksum()
    {
        QFETCH(QByteArray, content);
        QFETCH(QCryptographicHash::Algorithm, algorithm);
        QFETCH(QByteArray, hexDigest);
        const QString path = write(QStringLiteral("Grüße 🍺.bin"), content);
        QVERIFY(!path.isEmpty());
        // The leading :: is needed: inside the class the slot of the same name hides the free
        // function. The same holds for saveFileContent below.
        const QByteArray digest = ::fileChecksum(path, algorithm);
        QCOMPARE(digest.toHex(), hexDigest);   // raw bytes, not hex text
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // This overload takes a file the caller has already opened and returns a result with an
        // error message, where the path overload can only return an empty array.
        const OV_Result<QByteArray> ofFile = ::fileChecksum(file, algorithm);
        QVERIFY2(ofFile.ok(), qPrintable(ofFile.errorMessage()));
        QCOMPARE(ofFile->toHex(), hexDigest);
    }

    void fileChecksumFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("missing.bin"));
        QTest::newRow("empty path") << QString();
        // The folder exists, so a mere check for existence would let it through; it has to fail
        // when it is opened or read as a file.
        QTest::newRow("folder") << m_dir.path();
    }
    void fileChecksumFailures()
    {
        QFETCH(QString, path);
        QVERIFY(::fileChecksum(path, QCryptographicHash::Md5).isEmpty());
    }

    // A file that cannot be read gives its error, not the digest of no bytes.
    void fileChecksumOfUnreadableFile()
    {
        // Opening for writing only makes reads fail for any user. Taking away read permission
        // would not do, as root may read regardless.
        QFile file(m_dir.filePath(QStringLiteral("write-only.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("abc") == 3);
        const OV_Result<QByteArray> digest = ::fileChecksum(file, QCryptographicHash::Md5);
        QVERIFY(!digest);
        QVERIFY(!digest.errorMessage().isEmpty());
    }

    void saveFileContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("former");   // null: no file before
        QTest::addColumn<bool>("saved");
        QTest::newRow("new file") << QStringLiteral("new 🍺.json") << QByteArray() << true;
        // The new content is 18 bytes and the former 5000, so a save that wrote over the start
        // without dropping the rest would leave a tail that readAll shows.
        QTest::newRow("replaces a longer file") << QStringLiteral("old.json") << QByteArray(5000, 'o') << true;
        QTest::newRow("missing folder") << QStringLiteral("no/such/folder/x.json") << QByteArray() << false;
        // The path is the temporary folder itself. The save has to fail and the folder has to
        // survive it, which the isDir check below confirms.
        QTest::newRow("a folder") << QStringLiteral(".") << QByteArray() << false;
    }
    void saveFileContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, former);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!former.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(former);
        }
        const QByteArray data("{\"Name\": \"Ærø\"}\n");
        const OV_Result<> result = ::saveFileContent(path, data);
        QCOMPARE(result.ok(), saved);
        // The message is empty exactly when the save succeeded, so a failure without a reason
        // fails here too.
        QCOMPARE(result.errorMessage().isEmpty(), saved);
        if (saved) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), data);
        }
        QVERIFY(QFileInfo(dir.path()).isDir());
        // No temporary file stays behind.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // One file is left if the save worked or a former file was there, otherwise none. Hidden
        // entries are listed as well, so a temporary file whose name starts with a dot is counted:
        // a new file gives 1, a missing folder 0.
        QCOMPARE(left.size(), saved || !former.isNull() ? 1 : 0);
    }

    // Content written in pieces is the file's whole content; a piece that
    // fails leaves the former file as it was and no temporary file.
    void saveFileContentInPieces_data()
    {
        QTest::addColumn<int>("failAt"); // -1: no piece fails
        QTest::newRow("all pieces") << -1;
        QTest::newRow("first piece fails") << 0;
        QTest::newRow("third piece fails") << 2;
    }
    void saveFileContentInPieces()
    {
        QFETCH(int, failAt);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pieces.json"));
        const QByteArray former("former");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(former);
        }
        // The sizes are 70000, 5 and 3 bytes, the middle one being five bytes of UTF-8 for three
        // letters. With failAt 2, 70005 bytes have been written before the callback gives up, and
        // none of them may reach the target.
        const QList<QByteArray> pieces{QByteArray(70000, 'a'), QByteArray("\u00c6r\u00f8"), QByteArray(3, 'c')};
        const bool saved = ::saveFileContent(path, [&](QIODevice &device) {
            for (int i = 0; i < pieces.size(); ++i) {
                // The index is tested first, so the failing piece is not written at all. Returning
                // false is how the callback tells saveFileContent to give up the save.
                if (i == failAt || device.write(pieces.at(i)) != pieces.at(i).size())
                    return false;
            }
            return true;
        }).ok();
        QCOMPARE(saved, failAt == -1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved ? pieces.at(0) + pieces.at(1) + pieces.at(2) : former);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A pending file is stray only when its process has ended on this host:
    // one of this process, of a living process and of a foreign host stay.
    void strayPendingFilesOfEndedProcesses()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("BMS_1.xml"));
        QTemporaryFile own(pendingFileTemplate(target));
        QVERIFY(own.open());
        // The target can be worked out from the pending name alone. The name exists only after
        // open, which fills in the template.
        QCOMPARE(pendingFileTarget(own.fileName()), target);
        QString deadName = QFileInfo(own.fileName()).fileName();
        const QString ownId = QStringLiteral(".%1-").arg(QCoreApplication::applicationPid());
        // Guards the replacement in named below: if the id were not in the name, replace would
        // change nothing and the lambda would open the file of this very process.
        QVERIFY(deadName.contains(ownId));
        QProcess living;
        living.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(living.waitForStarted());
        // Makes an empty pending file that differs from the real one in its process id and, if
        // host is given, in the eight hex digits after it. For example, \".4321-\" becomes
        // \".999999999-\". An empty path comes back on failure and makes a later check fail.
        const auto named = [&](qint64 pid, const QString &host) {
            QString name = deadName;
            name.replace(ownId, QStringLiteral(".%1-").arg(pid));
            if (!host.isEmpty())
                name.replace(QRegularExpression(QStringLiteral("-[0-9a-f]{8}\\.")), QLatin1Char('-') + host + QLatin1Char('.'));
            const QString path = dir.filePath(name);
            QFile file(path);
            return file.open(QIODevice::WriteOnly) ? path : QString();
        };
        // An id above any the system gives: that process has ended.
        const QStringList expected{named(999999999, QString())};
        const QString byLiving = named(living.processId(), QString());
        // Uses the same ended id as the stray file, so the host part alone decides. A process id
        // from another host says nothing about the processes running here.
        const QString foreign = named(999999999, QStringLiteral("00000000"));
        // Listing comes before removal, which has to pick the same files and return their number,
        // here 1. Sorting keeps the check free of directory order.
        QStringList stray = ::strayPendingFiles(dir.path());
        stray.sort();
        QCOMPARE(stray, expected);
        QCOMPARE(removeStrayPendingFiles(dir.path()), int(expected.size()));
        for (const QString &kept : {own.fileName(), byLiving, foreign})
            QVERIFY2(QFile::exists(kept), qPrintable(kept));
        // The child has to outlive the checks above, as its file counts as kept only while it
        // runs. Waiting after the kill lets QProcess see the end before it is destroyed.
        living.kill();
        living.waitForFinished();
    }

    // A device is written, never replaced by a regular file (a save as root
    // would otherwise swap a device node for a file).
    void devicesAreWrittenInPlace_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("saved");
        QTest::newRow("null device") << 3 << true;
        // Writes to this device fail for lack of space, so the save has to report an error and
        // still leave the node in place.
        QTest::newRow("full device") << 7 << false;
    }
    void devicesAreWrittenInPlace()
    {
        QFETCH(int, minor);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QByteArray node = QFile::encodeName(dir.filePath(QStringLiteral("device")));
        // Making a device node needs privileges, so an ordinary user sees this row skipped and not
        // failed.
        if (::mknod(node.constData(), S_IFCHR | 0666, makedev(1, minor)) != 0)
            QSKIP("cannot make a device node here (needs root)");
        QCOMPARE(::saveFileContent(QString::fromLocal8Bit(node), QByteArray(100, 'x')).ok(), saved);
        struct stat st{};
        QCOMPARE(::stat(node.constData(), &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
        // QDir::System is needed because Qt lists device nodes under it and not as plain files. A
        // count of 1 means the node is there and no temporary file lies beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::System | QDir::Files | QDir::Hidden).size(), 1);
    }

    void explorerCommandForFileAndFolder()
    {
        // The name starts like an option and holds a shell separator. It may only ever be treated
        // as a file name, never as an option or a command.
        const QString file = write(QStringLiteral("-n report; rm -rf x.txt"), "x");
        QVERIFY(!file.isEmpty());
        const QString folder = m_dir.path();
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        QSKIP("checks the freedesktop form");
#endif
        // For a file the command opens the folder that holds it, so the odd file name does not
        // appear among the arguments.
        const ExplorerCommand forFile = explorerCommand(file);
        QCOMPARE(forFile.program, QStringLiteral("xdg-open"));
        QCOMPARE(forFile.arguments, QStringList{QFileInfo(folder).absoluteFilePath()});
        const ExplorerCommand forFolder = explorerCommand(folder);
        QCOMPARE(forFolder.arguments, QStringList{QFileInfo(folder).absoluteFilePath()});
        // A relative name is made absolute, so it cannot read as an option.
        const QString previous = QDir::currentPath();
        // The current folder belongs to the whole process. It is put back right after the call and
        // before the checks, because a failing check returns from the slot at once.
        QVERIFY(QDir::setCurrent(folder));
        const ExplorerCommand relative = explorerCommand(QStringLiteral("-n report; rm -rf x.txt"));
        QDir::setCurrent(previous);
        QCOMPARE(relative.arguments, QStringList{QFileInfo(folder).absoluteFilePath()});
        QVERIFY(!relative.arguments.first().startsWith(QLatin1Char('-')));
    }

    void explorerRefusesMissingPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing.txt"));
        QTest::newRow("empty") << QString();
    }
    void explorerRefusesMissingPaths()
    {
        QFETCH(QString, path);
        QVERIFY(explorerCommand(path).isEmpty());
        QVERIFY(!showInExplorer(path));   // nothing started
    }
};

IV_TEST_CLASS(TestFileHelpers)
#include "tst_filehelpers.moc"
