/*
 * Checks how OV_PathHelper::mediaFile turns the source text of a picture into a path below a media
 * folder, and which sources it refuses. initTestCase builds one folder tree that the tests share,
 * and the data rows name files in it by slash form, percent escape, letter case or web address. A
 * refusal is a failed OV_Result, which resolves and noFolderNoFile also require to carry a
 * message. isWebSource is tested apart, on text alone.
 */
#include "TestMain.h"

#include "core/OV_PathHelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestMediaFilePath : public QObject
{
    Q_OBJECT
private:
    // Removed with its content when the test object is destroyed.
    QTemporaryDir m_root;
    QString m_media;

    // Opening for writing creates the file; it stays empty, as the tests compare names and not
    // content.
    static bool touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_media = m_root.filePath(QStringLiteral("Media"));
        QVERIFY(touch(m_media + QStringLiteral("/sub/Exact.jpg")));
        // Differs from the file above in case alone, so the tree needs a case-sensitive file
        // system; elsewhere both calls would open the same file.
        QVERIFY(touch(m_media + QStringLiteral("/sub/exact.jpg")));
        QVERIFY(touch(m_media + QStringLiteral("/sub/Photo One.JPG")));
        QVERIFY(touch(m_media + QStringLiteral("/top.png")));
        QVERIFY(touch(m_root.filePath(QStringLiteral("outside.jpg"))));
        // Shares its first letters with the media folder: a prefix check that leaves out the
        // separator would take it for a file inside.
        QVERIFY(touch(m_root.filePath(QStringLiteral("Media-other/x.jpg"))));
    }

    void resolves_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected"); // below the media folder; empty: refused
        QTest::newRow("plain name") << "top.png" << "top.png";
        QTest::newRow("backslashes") << "sub\\Exact.jpg" << "sub/Exact.jpg";
        // The escape is decoded before slashes are converted: sub%5CExact.jpg becomes
        // sub\Exact.jpg and then sub/Exact.jpg.
        QTest::newRow("percent-encoded backslash") << "sub%5CExact.jpg" << "sub/Exact.jpg";
        QTest::newRow("lower-case escape") << "sub%5cExact.jpg" << "sub/Exact.jpg";
        QTest::newRow("exact name wins over case match") << "sub/exact.jpg" << "sub/exact.jpg";
        // The folder part gets no case search. SUB does not exist, so the name comes back as
        // asked, while the next row spells sub correctly and finds Photo One.JPG.
        QTest::newRow("single case match") << "SUB/photo one.jpg" << "SUB/photo one.jpg";
        QTest::newRow("file case match") << "sub/photo one.jpg" << "sub/Photo One.JPG";
        // Exact.jpg and exact.jpg both match, so neither is picked and the asked name is returned.
        QTest::newRow("two case matches: none taken") << "sub/EXACT.JPG" << "sub/EXACT.JPG";
        QTest::newRow("missing file keeps its name") << "sub/new.jpg" << "sub/new.jpg";
        QTest::newRow("web source by file name") << "http://example.org/a/b/top.png?x=1" << "top.png";
        QTest::newRow("https source") << "https://example.org/p/Photo%20One.JPG" << "Photo One.JPG";
        // The last segment is ..%2F..%2Fx.jpg; taking the file name after decoding leaves x.jpg
        // and drops the climb.
        QTest::newRow("web name with encoded dots") << "http://example.org/..%2F..%2Fx.jpg" << "x.jpg";
        QTest::newRow("dot segments inside") << "sub/../top.png" << "top.png";
        QTest::newRow("leaves by dots") << "../outside.jpg" << "";
        QTest::newRow("leaves by backslash dots") << "..\\..\\outside.jpg" << "";
        QTest::newRow("leaves by encoded backslash") << "..%5Coutside.jpg" << "";
        QTest::newRow("absolute source stays below") << "/etc/passwd" << "etc/passwd";
        QTest::newRow("sibling folder with the same start") << "../Media-other/x.jpg" << "";
        QTest::newRow("the folder itself") << "." << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("web source without name") << "http://example.org/" << "";
        QTest::newRow("upper-case scheme is no web source") << "HTTP://example.org/top.png"
                                                            << "HTTP:/example.org/top.png";
    }
    void resolves()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const OV_Result<QString> path = OV_PathHelper::mediaFile(m_media, source);
        if (expected.isEmpty()) {
            QVERIFY(!path);
            QVERIFY(!path.errorMessage().isEmpty());
        } else {
            QVERIFY2(path.ok(), qPrintable(path.errorMessage()));
            QCOMPARE(QDir::cleanPath(*path), QDir::cleanPath(m_media + QLatin1Char('/') + expected));
        }
    }

    // A source that already names the folder is taken as it is, in either
    // slash form; one that names the folder and then leaves it is refused.
    void sourceHoldingTheFolder_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("windowsSlashes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forward") << "/sub/Exact.jpg" << false << "sub/Exact.jpg";
        QTest::newRow("backslashes") << "/sub/Exact.jpg" << true << "sub/Exact.jpg";
        QTest::newRow("then out") << "/../outside.jpg" << false << "";
    }
    void sourceHoldingTheFolder()
    {
        QFETCH(QString, relative);
        QFETCH(bool, windowsSlashes);
        QFETCH(QString, expected);
        QString source = m_media + relative;
        if (windowsSlashes)
            source.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // A refusal becomes an empty string here, so one comparison serves both outcomes. Paths
        // are compared uncleaned, so the folder must not appear twice or change its form.
        const QString path = OV_PathHelper::mediaFile(m_media, source).value_or(QString());
        QCOMPARE(path, expected.isEmpty() ? QString() : m_media + QLatin1Char('/') + expected);
    }

    // A file about to be written is named as asked, also when another case
    // of its name exists.
    void newFileSkipsTheCaseSearch()
    {
        // With the default use this source gives sub/Photo One.JPG, as a row of resolves_data
        // shows. NewFile drops that search but still refuses a path that leaves the folder.
        const QString path = OV_PathHelper::mediaFile(m_media, QStringLiteral("sub/photo one.jpg"),
                                                      OV_PathHelper::MediaFileUse::NewFile)
                                 .value_or(QString());
        QCOMPARE(path, m_media + QStringLiteral("/sub/photo one.jpg"));
        QVERIFY(!OV_PathHelper::mediaFile(m_media, QStringLiteral("../x.jpg"), OV_PathHelper::MediaFileUse::NewFile));
    }

    void noFolderNoFile()
    {
        // The name alone would resolve; the missing folder is what gets it refused.
        const OV_Result<QString> path = OV_PathHelper::mediaFile(QString(), QStringLiteral("top.png"));
        QVERIFY(!path);
        QVERIFY(!path.errorMessage().isEmpty());
    }

    void webSource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://h/x" << true;
        QTest::newRow("https") << "https://h/x" << true;
        QTest::newRow("upper case") << "Http://h/x" << false;
        QTest::newRow("path") << "C:\\media\\http.jpg" << false;
        QTest::newRow("empty") << "" << false;
    }
    void webSource()
    {
        QFETCH(QString, source);
        QFETCH(bool, web);
        QCOMPARE(OV_PathHelper::isWebSource(source), web);
    }
};

IV_TEST_CLASS(TestMediaFilePath)

#include "tst_media_file_path.moc"
