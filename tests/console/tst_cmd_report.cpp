// The console's validation reports: bytes, names and where they land.

#include "TestMain.h"

#include "console/OV_CmdValidationReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Takes the texts in the order of the CSV columns: EAN, entry name, error message, user-defined
// message.
OV_ValidationError finding(const QString &ean, const QString &entry, const QString &message, const QString &own)
{
    OV_ValidationError e;
    e.setValue(OV_ValidationError::FieldEan, ean);
    e.setValue(OV_ValidationError::FieldEntryName, entry);
    e.setValue(OV_ValidationError::FieldError, message);
    e.setValue(OV_ValidationError::FieldCustomerError, own);
    return e;
}

} // namespace

// Calls the report functions directly, without starting the program. The CSV and name tests
// compare returned values, while the write tests work in a temporary folder that is removed when
// it goes out of scope.
class TestCmdReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvBytes_data()
    {
        QTest::addColumn<QList<OV_ValidationError>>("findings");
        QTest::addColumn<QByteArray>("bytes");
        // Fields are parted by a pipe and each line ends with CR LF, on every platform. The header
        // appears only together with findings; an empty list gives no bytes at all.
        const QByteArray header = "EAN|ValidationEntryName|ErrorMessage|UserDefinedErrorMessage\r\n";
        QTest::newRow("none") << QList<OV_ValidationError>() << QByteArray();
        // An empty last field keeps its separator, so the line ends in "fehlt|" and still has four
        // columns.
        QTest::newRow("one") << QList<OV_ValidationError>{finding("4006381333931", "Pflichtfeld", "fehlt", "")}
                             << header + "4006381333931|Pflichtfeld|fehlt|\r\n";
        // Every column in UTF-8, also outside Latin-1.
        QTest::newRow("umlauts and emoji")
            << QList<OV_ValidationError>{finding("4006381333931", "Größe ✓", "Länge > 40 😀", "Bitte prüfen"),
                                         finding("", "Ελληνικά", "", "ü")}
            << header + QString::fromUtf8("4006381333931|Größe ✓|Länge > 40 😀|Bitte prüfen\r\n|Ελληνικά||ü\r\n").toUtf8();
    }

    void csvBytes()
    {
        QFETCH(QList<OV_ValidationError>, findings);
        QFETCH(QByteArray, bytes);
        QCOMPARE(OV_CmdValidationReport::csv(findings), bytes);
    }

    void names_data()
    {
        // The functions under test are called while this table is built; names() only compares the
        // finished strings.
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Single digits throughout, so missing zero padding shows. The two file names order the
        // date differently: 2026_03_04 for the single file, 04-03-2026 for the owner file.
        const QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7));
        QTest::newRow("single") << OV_CmdValidationReport::singleFileName("ORV", "Prüfungen", t)
                                << "ORV_Prüfungen_2026_03_04_05_06_07.csv";
        QTest::newRow("owner file") << OV_CmdValidationReport::ownerFileName("ORV", "Prüfungen", t)
                                    << "Validation_ORV_Prüfungen_04-03-2026__05-06-07.csv";
        // Leading dots are dropped and each slash or backslash becomes an underscore: "../.."
        // turns into "_.." and "a/b\c" into "a_b_c", joined by a further underscore.
        QTest::newRow("profile name with a path") << OV_CmdValidationReport::singleFileName("../..", "a/b\\c", t)
                                                  << "_.._a_b_c_2026_03_04_05_06_07.csv";
        QTest::newRow("collective") << OV_CmdValidationReport::collectiveFolderName("qs@example.com")
                                    << "COLLECTIVE-qs@example.com";
        QTest::newRow("collective without mail") << OV_CmdValidationReport::collectiveFolderName("") << "COLLECTIVE-";
        // The owner key is "mail;name", but the folder puts the name first. A missing half gets
        // its own placeholder, as the next rows show.
        QTest::newRow("owner") << OV_CmdValidationReport::ownerFolderName("info@müller.de;Müller GmbH")
                               << "Müller GmbH-info@müller.de";
        QTest::newRow("owner without anything") << OV_CmdValidationReport::ownerFolderName(";") << "NO_NAME-NO_MAIL_ADRESS";
        QTest::newRow("owner without mail") << OV_CmdValidationReport::ownerFolderName(";Kühn") << "Kühn-NO_MAIL_ADRESS";
        QTest::newRow("owner without name") << OV_CmdValidationReport::ownerFolderName("a@b.c;") << "NO_NAME-a@b.c";
        QTest::newRow("owner climbing up") << OV_CmdValidationReport::ownerFolderName("x;../../x") << "_.._x-x";
        // Each forbidden character is replaced by one underscore: colon, backslash and tab in the
        // name give "C__Win_dows", CR and LF in the mail give "m__".
        QTest::newRow("owner with control characters")
            << OV_CmdValidationReport::ownerFolderName(QStringLiteral("m\r\n;C:\\Win\tdows")) << "C__Win_dows-m__";
        // A half made of dots is not missing, so it gets no placeholder; nothing remains after the
        // dots are dropped, and a single underscore stands in.
        QTest::newRow("owner of dots") << OV_CmdValidationReport::ownerFolderName("..;..") << "_-_";
        // Two underscores stand for the empty parts and two are separators, which makes four
        // before the year.
        QTest::newRow("empty short code and profile") << OV_CmdValidationReport::singleFileName("", "", t)
                                                      << "____2026_03_04_05_06_07.csv";
    }

    void names()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
        QVERIFY(!actual.contains(QLatin1Char('/')));
    }

    void writeInsideTheLogFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder does not exist yet; write() has to create it along with the owner folder.
        const QString log = dir.filePath(QStringLiteral("log"));
        const QList<OV_ValidationError> findings{finding("1", "E", "M", "U")};
        const OV_Result<QString> written = OV_CmdValidationReport::write(
            log, OV_CmdValidationReport::ownerFolderName("x;../../x"), QStringLiteral("r.csv"), findings);
        QVERIFY2(written.ok(), qPrintable(written.errorMessage()));
        const QString path = written.value();
        // The added slash matters: without it a sibling such as "log2" would pass as lying inside
        // "log".
        QVERIFY2(path.startsWith(QDir(log).absolutePath() + QLatin1Char('/')), qPrintable(path));
        QVERIFY(QFile::exists(path));
        // Looks at the parent folder too, so a file or folder that climbed out of "log" would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("log")});

        // The same name again: a second file, the first one kept.
        const OV_Result<QString> first = OV_CmdValidationReport::write(log, QString(), QStringLiteral("r.csv"), findings);
        QVERIFY2(first.ok(), qPrintable(first.errorMessage()));
        const OV_Result<QString> second = OV_CmdValidationReport::write(
            log, QString(), QStringLiteral("r.csv"), {finding("2", "E", "M", "U"), finding("3", "E", "M", "U")});
        QVERIFY2(second.ok(), qPrintable(second.errorMessage()));
        // The second call has other findings than the first, so reading the first file back below
        // would reveal an overwrite.
        QVERIFY(second.value() != first.value());
        QFile firstFile(first.value());
        QVERIFY(firstFile.open(QIODevice::ReadOnly));
        QCOMPARE(firstFile.readAll(), OV_CmdValidationReport::csv(findings));

        // Nothing to report: no file and no folder.
        const OV_Result<QString> none = OV_CmdValidationReport::write(log, QStringLiteral("leer"), QStringLiteral("r.csv"), {});
        // Having nothing to write counts as success with an empty path, so callers must not take
        // ok() as proof that a file exists.
        QVERIFY2(none.ok(), qPrintable(none.errorMessage()));
        QVERIFY(none.value().isEmpty());
        QVERIFY(!QFileInfo::exists(log + QStringLiteral("/leer")));
    }

    void unwritable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A file where the folder should be.
        QFile blocker(dir.filePath(QStringLiteral("log")));
        // Opening for writing creates the file on disk. A plain file in the folder's place makes
        // the write fail whatever rights the user running the test has.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const OV_Result<QString> written = OV_CmdValidationReport::write(
            dir.filePath(QStringLiteral("log")), QString(), QStringLiteral("r.csv"), {finding("1", "E", "M", "U")});
        QVERIFY(!written.ok());
        QVERIFY(!written.errorMessage().isEmpty());
    }
};

IV_TEST_CLASS(TestCmdReport)
#include "tst_cmd_report.moc"
