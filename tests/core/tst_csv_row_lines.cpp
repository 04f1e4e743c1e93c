// The line where each row of the import scanner begins: line ends inside
// quoted fields, blank lines and every line-end style move it on.

#include "TestMain.h"

#include "core/OV_CsvReader.h"

#include <QList>
#include <QStringList>
#include <QTest>

class TestCsvRowLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowLines_data()
    {
        QTest::addColumn<QString>("text");
        // The first field of each row, and the line it begins on.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("LF") << QStringLiteral("a;1\nb;2\nc;3\n") << QStringList{"a@1", "b@2", "c@3"};
        QTest::newRow("CR LF, no last line end") << QStringLiteral("a;1\r\nb;2\r\nc;3") << QStringList{"a@1", "b@2", "c@3"};
        QTest::newRow("lone CR") << QStringLiteral("a\rb\rc") << QStringList{"a@1", "b@2", "c@3"};
        QTest::newRow("line ends inside quotes") << QStringLiteral("a;\"x\r\ny\nz\"\nb;2\r\n\"c\rd\";3\ne\n")
                                                 << QStringList{"a@1", "b@4", "c\rd@5", "e@7"};
        QTest::newRow("blank lines") << QStringLiteral("a\n\nb\r\n\r\n\r\nc\n \nd\n") << QStringList{"a@1", "b@3", "c@6", "d@8"};
    }

    void rowLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        OV_CsvReader reader;
        QStringList got;
        QVERIFY(reader.scanImport(text, QStringLiteral(";"), true, [&](QStringList &row, int) {
            if (!row.join(QString()).trimmed().isEmpty())
                got << row.first() + QLatin1Char('@') + QString::number(reader.rowLine());
            return true;
        }));
        QCOMPARE(got, expected);
    }
};

IV_TEST_CLASS(TestCsvRowLines)
#include "tst_csv_row_lines.moc"
