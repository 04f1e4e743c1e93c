// The CSV scanner over long runs of plain text: fields longer than the
// step between progress reports, separators whose first character also
// stands alone inside fields, every line-end style, real-world text; the
// rows come back as they were written.

#include "TestMain.h"

#include "core/OV_CsvReader.h"

#include <QList>
#include <QStringList>
#include <QTest>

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
