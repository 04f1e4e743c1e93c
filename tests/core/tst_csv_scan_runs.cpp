// The CSV scanner over long runs of plain text: fields longer than the
// step between progress reports, separators whose first character also
// stands alone inside fields, every line-end style, real-world text; the
// rows come back as they were written.

#include "TestMain.h"

#include "core/OV_CsvReader.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <utility>

namespace {

using ScanRows = QList<QStringList>;

// Rows of fields of growing length with umlauts, emoji, CJK and a lone
// first character of the separator inside.
ScanRows scanRunsRows(const QString &separator, int rows, int columns)
{
    const QString pieces[] = {QStringLiteral("Kühn & Söhne "), QStringLiteral("😀 "), QStringLiteral("中文 "),
                              QStringLiteral("x\u0001y ")};
    ScanRows result;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            QString field = QStringLiteral("f%1.%2 ").arg(r).arg(c);
            for (int i = 0; i < (r * 7 + c * 13) % 40; ++i)
                field += pieces[(i + c) % 4];
            if (separator.size() > 1)
                field += separator.left(1) + QStringLiteral("z");
            row << field.trimmed();
        }
        result << row;
    }
    return result;
}

QString scanRunsText(const ScanRows &rows, const QString &separator, const QString &lineEnd)
{
    QString text;
    for (const QStringList &row : rows)
        text += row.join(separator) + lineEnd;
    return text;
}

} // namespace

class TestCsvScanRuns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsComeBack_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("semicolon, CR LF") << ";" << "\r\n" << true;
        QTest::newRow("semicolon, LF, not quoted") << ";" << "\n" << false;
        QTest::newRow("semicolon, lone CR") << ";" << "\r" << true;
        QTest::newRow("two-character separator") << "||" << "\r\n" << true;
        QTest::newRow("three-character separator, LF") << "#;#" << "\n" << false;
        QTest::newRow("emoji separator") << QStringLiteral("🦊") << "\r\n" << false;
    }
    void rowsComeBack()
    {
        QFETCH(QString, separator);
        QFETCH(QString, lineEnd);
        QFETCH(bool, quoted);
        const ScanRows expected = scanRunsRows(separator, 60, 7);
        const QString text = scanRunsText(expected, separator, lineEnd);

        ScanRows rows;
        QList<int> numbers;
        OV_CsvReader reader;
        QList<int> positions;
        reader.setProgressHandlers([](int) {}, [&positions](int pos) { positions << pos; });
        QVERIFY(reader.scanImport(text, separator, quoted, [&](QStringList &row, int number) {
            rows << row;
            numbers << number;
            return true;
        }));
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QCOMPARE(rows.at(r), expected.at(r));
            QCOMPARE(numbers.at(r), int(r));
        }
        // A few reports on the way, in order, within the text.
        QVERIFY2(positions.size() >= 2 && positions.size() <= 5, qPrintable(QString::number(positions.size())));
        for (qsizetype i = 1; i < positions.size(); ++i)
            QVERIFY(positions.at(i) > positions.at(i - 1));
        QVERIFY(positions.last() <= text.size());

        // The plain scanner splits the same text alike (it keeps blanks; the
        // fields have none at their ends).
        ScanRows plain;
        reader.scanPlain(text, separator, [&](QStringList &row, int) {
            plain << row;
            return true;
        });
        QCOMPARE(plain, expected);
    }

    // The plain scanner's line-feed rule, rows joined with "|"; where given,
    // what the default rule makes of the same text.
    void plainLineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lineFeed");
        QTest::addColumn<QStringList>("any");
        QTest::newRow("empty line") << "a;b\n\nc;d\n" << QStringList{"a|b", "", "c|d"} << QStringList{"a|b", "c|d"};
        QTest::newRow("empty lines at the end") << "a\n\n\n" << QStringList{"a", "", ""} << QStringList();
        QTest::newRow("lone CR") << "a\rb;c\n" << QStringList{"a\rb|c"} << QStringList{"a", "b|c"};
        QTest::newRow("CR LF") << "a;b\r\n\r\nc\r\n" << QStringList{"a|b", "", "c"} << QStringList();
        QTest::newRow("CR before CR LF") << "a\r\r\nb" << QStringList{"a\r", "b"} << QStringList();
        QTest::newRow("CR at the end") << "a;b\r" << QStringList{"a|b\r"} << QStringList{"a|b"};
        QTest::newRow("blank last line") << "a\n " << QStringList{"a", " "} << QStringList{"a"};
        QTest::newRow("empty fields") << ";\n" << QStringList{"|"} << QStringList{"|"};
        QTest::newRow("no text") << "" << QStringList() << QStringList();
    }
    void plainLineEnds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lineFeed);
        QFETCH(QStringList, any);
        for (const auto &[mode, expected] : {std::pair{OV_CsvReader::LineEnds::LineFeed, lineFeed},
                                             std::pair{OV_CsvReader::LineEnds::Any, any}}) {
            if (mode == OV_CsvReader::LineEnds::Any && expected.isEmpty())
                continue;
            QStringList rows;
            QList<int> numbers;
            OV_CsvReader().scanPlain(
                text, ";",
                [&](QStringList &row, int number) {
                    rows << row.join('|');
                    numbers << number;
                    return true;
                },
                mode);
            QCOMPARE(rows, expected);
            if (mode == OV_CsvReader::LineEnds::LineFeed)
                for (qsizetype i = 0; i < numbers.size(); ++i)
                    QCOMPARE(numbers.at(i), int(i));
        }
    }

    // One field longer than the whole progress step, and a last field
    // without a line end.
    void longFieldAndOpenEnd()
    {
        const QString longField = QStringLiteral("ÄÖÜ😀").repeated(5000);
        const QString text = QStringLiteral("a;") + longField + QStringLiteral(";b\r\nc;") + longField;
        ScanRows rows;
        OV_CsvReader reader;
        QVERIFY(reader.scanImport(text, QStringLiteral(";"), true, [&](QStringList &row, int) {
            rows << row;
            return true;
        }));
        QCOMPARE(rows, (ScanRows{{QStringLiteral("a"), longField, QStringLiteral("b")}, {QStringLiteral("c"), longField}}));
    }
};

IV_TEST_CLASS(TestCsvScanRuns)
#include "tst_csv_scan_runs.moc"
