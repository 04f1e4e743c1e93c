// The uploader's folders: export and cookie folders from the path
// settings, the dated media folder, and the file names built from
// assortment data (kept inside their folders).

#include "TestMain.h"

#include "core/OV_PathHelper.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "export/OV_AssortmentPublisher.h"
#include "publishing/IvuStructure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Runs IvuStructure and the file name functions of OV_AssortmentPublisher against data rows and
// compares the resulting paths as text. The folders under test come from the shared
// OV_PathSettings instance, so a test first writes both settings through setFolders() and then
// asks for a folder. Because those settings outlive a single test, initTestCase() saves the two
// old values and cleanupTestCase() puts them back. Files and folders that the tests make lie below
// m_dir, a temporary folder that goes away with the test object.
class TestIvuStructure : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QVariant m_savedExport;
    QVariant m_savedCookie;

    static void setFolders(const QString &exportFolder, const QString &cookieFolder)
    {
        OV_PathSettings::instance()->setValue(OV_PathSettings::IvuExport, exportFolder);
        OV_PathSettings::instance()->setValue(OV_PathSettings::IvuCookie, cookieFolder);
    }

    // Fills just the two fields that these tests vary. The reference is a QVariant so that a row
    // can also store something that is not a number.
    static Orvelo_Assortment assortment(const QString &code, const QVariant &reference)
    {
        Orvelo_Assortment a;
        a.setValue(int(Orvelo_Assortment::FieldHerstellerKuerzel), code);
        a.setValue(int(Orvelo_Assortment::FieldDataExchangeReference), reference);
        return a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Must run before the first setFolders() call, or the values restored at the end would be
        // those of a test.
        m_savedExport = OV_PathSettings::instance()->value(OV_PathSettings::IvuExport);
        m_savedCookie = OV_PathSettings::instance()->value(OV_PathSettings::IvuCookie);
    }
    void cleanupTestCase()
    {
        OV_PathSettings::instance()->setValue(OV_PathSettings::IvuExport, m_savedExport);
        OV_PathSettings::instance()->setValue(OV_PathSettings::IvuCookie, m_savedCookie);
    }

    void cookieAndProductNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("reference");
        QTest::addColumn<QString>("cookie");
        QTest::addColumn<QString>("product");
        // The time is written without separators: 2026-12-15 21:05:09 becomes 20261215210509. The
        // product name carries no time, so it is the same for repeated exports with one reference.
        QTest::newRow("plain") << QStringLiteral("ABC") << 7 << QStringLiteral("ABC_7_20261215210509.ivuploadcookie")
                               << QStringLiteral("ABC_7.xml");
        QTest::newRow("umlaut and emoji kept") << QStringLiteral("Ä🛠") << 42 << QStringLiteral("Ä🛠_42_20261215210509.ivuploadcookie")
                                               << QStringLiteral("Ä🛠_42.xml");
        // Traced: the leading dots of "../a\b" are dropped, the slash and the backslash each
        // become an underscore, and "_a_b" remains.
        QTest::newRow("separators replaced") << QStringLiteral("../a\\b") << 1
                                             << QStringLiteral("_a_b_1_20261215210509.ivuploadcookie")
                                             << QStringLiteral("_a_b_1.xml");
    }
    void cookieAndProductNames()
    {
        QFETCH(QString, code);
        QFETCH(int, reference);
        QFETCH(QString, cookie);
        QFETCH(QString, product);
        const QDateTime time(QDate(2026, 12, 15), QTime(21, 5, 9));
        QCOMPARE(OV_AssortmentPublisher::cookieFileName(code, reference, time), cookie);
        QCOMPARE(OV_AssortmentPublisher::productFileName(code, reference), product);
    }

    void datedFolder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("prefix");
        // The folder name carries the stored number plus one: 41 gives ABC_42_.
        QTest::newRow("stored number") << QStringLiteral("ABC") << QVariant(41) << QStringLiteral("ABC_42_");
        // Text that is no number counts as 0, so the name starts at 1.
        QTest::newRow("no number stored") << QStringLiteral("ABC") << QVariant(QStringLiteral("x")) << QStringLiteral("ABC_1_");
        // Dots are dropped only at the start: "../../etc" becomes "_.._etc". The inner dots stay
        // but no longer form a path step, because the slashes around them are gone.
        QTest::newRow("path in the short code") << QStringLiteral("../../etc") << QVariant(0) << QStringLiteral("_.._etc_1_");
    }
    void datedFolder()
    {
        QFETCH(QString, code);
        QFETCH(QVariant, stored);
        QFETCH(QString, prefix);
        const QString root = m_dir.path() + QStringLiteral("/export ü");
        // The setting ends in a slash, yet the expected path below has a single one between root
        // and prefix.
        setFolders(root + QLatin1Char('/'), m_dir.path() + QStringLiteral("/cookie"));
        IvuStructure structure;
        QString first;
        QVERIFY(structure.createExportFolders(assortment(code, stored), first));
        QVERIFY2(first.startsWith(root + QLatin1Char('/') + prefix), qPrintable(first));
        // Skips the root, the one slash after it and the prefix, which leaves the time stamp
        // alone.
        const QString stamp = first.mid(root.size() + 1 + prefix.size());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{6}_\\d{6}$")).match(stamp).hasMatch(), qPrintable(stamp));
        QVERIFY(OV_PathHelper::isInside(root, first));
        QCOMPARE(structure.mediaFolder(), first + QStringLiteral("/media"));
        // Nothing is created.
        QVERIFY(!QFileInfo::exists(first));
        // The time stamp stays for the object's life.
        QTest::qWait(1100);
        // The wait is longer than a full second, so a stamp that counts seconds would differ if
        // the second call took it anew. The assortment is built again with the same stored number,
        // so the number part cannot cause a difference.
        QString second;
        QVERIFY(structure.createExportFolders(assortment(code, stored), second));
        QCOMPARE(second, first);
    }

    void folders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // The setting has no trailing slash; the returned folder gets one.
        QTest::newRow("missing folder is made") << QStringLiteral("new") << QStringLiteral("%1/neu 工具/");
        QTest::newRow("backslash kept") << QStringLiteral("backslash") << QStringLiteral("%1/bs\\");
        // A null expected text stands for "no folder"; QCOMPARE treats null and empty QStrings as
        // equal.
        QTest::newRow("empty setting") << QStringLiteral("empty") << QString();
        QTest::newRow("a file, not a folder") << QStringLiteral("file") << QString();
    }
    void folders()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QString value;
        if (kind == QStringLiteral("new"))
            value = m_dir.path() + QStringLiteral("/neu 工具");
        else if (kind == QStringLiteral("backslash"))
            value = m_dir.path() + QStringLiteral("/bs\\");
        else if (kind == QStringLiteral("file")) {
            value = m_dir.path() + QStringLiteral("/plain-file");
            // The file occupies the path, so no folder of that name can be made. It is closed at
            // the end of this block, before the folder functions run.
            QFile f(value);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Both settings get the same path, so one expected value serves the export and the cookie
        // folder.
        setFolders(value, value);
        const QString want = expected.isEmpty() ? QString() : expected.arg(m_dir.path());
        QCOMPARE(IvuStructure::exportFolder(), want);
        QCOMPARE(IvuStructure::preparedCookieFolder(), want);
        IvuStructure structure;
        // The object's own call reports success as a bool, and cookieFolder() must stay empty
        // after a failure.
        QCOMPARE(structure.prepareCookieFolder(), !want.isEmpty());
        QCOMPARE(structure.cookieFolder().isEmpty(), want.isEmpty());
        if (!want.isEmpty())
            QVERIFY(QFileInfo(value).isDir());
    }
};

// The .moc file included next is needed because the Q_OBJECT class is declared in a .cpp file.
IV_TEST_CLASS(TestIvuStructure)
#include "tst_ivu_structure.moc"
