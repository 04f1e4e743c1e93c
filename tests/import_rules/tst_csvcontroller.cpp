/*
 * Writes small CSV files into a temporary directory and reads them through the import controller,
 * checking rows, dropped-row count and error reporting. The first line that is not blank sets the
 * field count for the rest of the file. Lines with another count are dropped and counted, while
 * blank ones are skipped without counting. The encodings covered are plain ASCII, and UTF-16 and
 * UTF-8 with a byte order mark.
 */
#include "TestMain.h"

#include "import/OV_CSVImportcontroller.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

using Rows = QList<QStringList>;

class TestCsvController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the files, so that the data rows sharing the directory do not overwrite one
    // another's input.
    int m_files = 0;

    // Returns the path of a new file with exactly these bytes. The local QFile closes on return,
    // so the content is on disk before the controller opens it. A failed or short write ends the
    // run, as later comparisons would mean nothing.
    QString writeFile(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("eclass%1.csv").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Puts the byte order mark FF FE first, then the low byte of each unit before the high one:
    // U+0141 becomes 41 01. A character beyond 16 bits is already two units in the QString, so
    // U+1F98A comes out as 3E D8 8A DD.
    static QByteArray utf16le(const QString &text)
    {
        QByteArray bytes("\xff\xfe", 2);
        for (QChar c : text)
            bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        return bytes;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Only rows with the first row's field count; empty and blank lines are
    // passed over.
    void read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("dropped");

        // The first line sets five fields. "short;row" has two and is the one dropped row; the
        // empty line and the line of three spaces do not count.
        QTest::newRow("five fields kept")
            << QByteArray("a;b;c;d;e\r\n1;2;3;4;5\r\n\r\nshort;row\r\n   \r\n6;7;8;9;10\r\n") << ";"
            << Rows{{"a", "b", "c", "d", "e"}, {"1", "2", "3", "4", "5"}, {"6", "7", "8", "9", "10"}} << 1;
        // Blank lines ahead of the header must not set the field count, or the real rows would be
        // dropped.
        QTest::newRow("blank first line") << QByteArray("\n  \nIRDI;Name\n0173-1#01-AAA001#001;Schraube\n") << ";"
                                          << Rows{{"IRDI", "Name"}, {"0173-1#01-AAA001#001", "Schraube"}} << 0;
        // Two separators make three empty fields, so ";;" is a full row and not a blank line.
        // "x;y" has only two fields and is dropped.
        QTest::newRow("empty fields count") << QByteArray("a;b;c\n;;\nx;y\n") << ";" << Rows{{"a", "b", "c"}, {"", "", ""}}
                                            << 1;
        // The separator arrives as a backslash followed by the letter t, and the controller has to
        // take that as a tab.
        QTest::newRow("tab separator") << QByteArray("a\tb\n1\t2\n") << "\\t" << Rows{{"a", "b"}, {"1", "2"}} << 0;
        // Read as a regular expression, a bare "|" would match the empty text and split between
        // characters.
        QTest::newRow("separator is text, not a pattern") << QByteArray("a.b|c\n1.2|3\n") << "|"
                                                          << Rows{{"a.b", "c"}, {"1.2", "3"}} << 0;
        QTest::newRow("utf-16 with bom") << utf16le(QStringLiteral("Code;Text\r\nAB;\u0141u\u017eica \U0001F98A\r\n"))
                                         << ";" << Rows{{"Code", "Text"}, {"AB", "\u0141u\u017eica \U0001F98A"}} << 0;
        // The literal is split after the mark because C would otherwise be read as another hex
        // digit of the escape. The mark itself must not end up in the first field.
        QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf" "Code;Text\nA;Fr\xc3\xa2ske\n") << ";"
                                        << Rows{{"Code", "Text"}, {"A", "Fr\u00e2ske"}} << 0;
    }
    void read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(Rows, rows);
        QFETCH(int, dropped);
        OV_CSVImportcontroller controller;
        QSignalSpy errors(&controller, &OV_CSVImportcontroller::s_error);
        Rows result;
        // Reading comes first, since the dropped count and error id checked below describe this
        // call. Success leaves the id at -1 and emits no signal.
        QVERIFY(controller.readCsvFile(writeFile(bytes), separator, result));
        QCOMPARE(result, rows);
        QCOMPARE(controller.droppedRows(), dropped);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(controller.errorId(), -1);
    }

    void missingFile()
    {
        OV_CSVImportcontroller controller;
        QSignalSpy errors(&controller, &OV_CSVImportcontroller::s_error);
        const QString path = m_dir.filePath(QStringLiteral("none.csv"));
        Rows rows;
        QVERIFY(!controller.readCsvFile(path, QStringLiteral(";"), rows));
        QCOMPARE(errors.count(), 1);
        // The signal carries the message first and the error number second; the controller keeps
        // the same number as its error id.
        QCOMPARE(errors.at(0).at(1).toInt(), 1);
        QVERIFY(errors.at(0).at(0).toString().contains(path));
        QCOMPARE(controller.errorId(), 1);
        QVERIFY(rows.isEmpty());
    }
};

IV_TEST_CLASS(TestCsvController)
#include "tst_csvcontroller.moc"
