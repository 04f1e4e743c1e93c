/*
 * Checks the two record types behind the import reports, OV_ImportProtocol and
 * OV_ImportHstDuplicatesReport. Values set by number must arrive in the field that the named
 * getters read, status codes must turn into text, and copies must behave as independent values.
 * These tests work in memory on rows alone. The last one passes rows to
 * OV_ImportWorker::writeDuplicateReport and compares the file byte for byte, which needs the path
 * setting in place before the write.
 */
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"

#include "import/OV_ImportLogRows.h"
#include "import/OV_ImportWorker.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestLogRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void protocolFields_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("ean");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("imported");
        QTest::newRow("356 error") << 356 << "bad" << "bad" << "" << "" << "";
        QTest::newRow("357 ean") << 357 << "4006381333931" << "" << "4006381333931" << "" << "";
        QTest::newRow("358 file") << 358 << "a.xml" << "" << "" << "a.xml" << "";
        QTest::newRow("359 imported") << 359 << "Yes" << "" << "" << "" << "Yes";
        // 355 and 360 are the direct neighbours of the known range 356 to 359, so a bound that is
        // off by one shows up.
        QTest::newRow("355 unknown") << 355 << "x" << "" << "" << "" << "";
        QTest::newRow("360 unknown") << 360 << "x" << "" << "" << "" << "";
    }
    // Each id reaches its own field; an unknown id is accepted, changes
    // nothing and reads back invalid.
    void protocolFields()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        OV_ImportProtocol row;
        QVERIFY(row.setValue(id, text));
        // QTEST compares with the column of that name in the current row. All four texts are
        // checked, so a value that also lands in a second field is caught.
        QTEST(row.error(), "error");
        QTEST(row.ean(), "ean");
        QTEST(row.fileName(), "fileName");
        QTEST(row.imported(), "imported");
        // No id of the table leads to the status, which keeps its start value.
        QCOMPARE(row.status(), 0);
        // For 357 the text has to come back through value(); for 355 value() has to give an
        // invalid QVariant, not an empty text.
        const bool known = id >= 356 && id <= 359;
        QCOMPARE(row.value(id).isValid(), known);
        if (known)
            QCOMPARE(row.value(id).toString(), text);
    }

    void duplicateFields_data()
    {
        QTest::addColumn<int>("index");
        // QVariant columns, because index 6 takes a bool and index 7 a number while the others
        // take text.
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("0 product number") << 0 << QVariant("A-1") << QVariant("A-1");
        QTest::newRow("1 ean") << 1 << QVariant("4006381333931") << QVariant("4006381333931");
        QTest::newRow("2 package ean") << 2 << QVariant("4012345000016") << QVariant("4012345000016");
        QTest::newRow("3 package type") << 3 << QVariant("CT") << QVariant("CT");
        // The date is plain text here: it comes back as the same string, not as a date value.
        QTest::newRow("4 create date") << 4 << QVariant("2024-01-02T03:04:05") << QVariant("2024-01-02T03:04:05");
        QTest::newRow("5 file name") << 5 << QVariant("a.xml") << QVariant("a.xml");
        QTest::newRow("6 basic product") << 6 << QVariant(true) << QVariant(true);
        // Index 7 is the one place where input and stored value differ: the code goes in, its text
        // comes out.
        QTest::newRow("7 status code 10") << 7 << QVariant(10) << QVariant("New");
        QTest::newRow("7 status code 20") << 7 << QVariant(20) << QVariant("Old");
        // On a new row an unknown code leaves the status empty. That is still a valid QVariant,
        // unlike the result for an unknown index below.
        QTest::newRow("7 unknown code") << 7 << QVariant(30) << QVariant("");
        QTest::newRow("8 unknown") << 8 << QVariant("x") << QVariant();
        QTest::newRow("-1 unknown") << -1 << QVariant("x") << QVariant();
    }
    // The index reaches its field and no other; the error has no index.
    void duplicateFields()
    {
        QFETCH(int, index);
        QFETCH(QVariant, input);
        QFETCH(QVariant, stored);
        OV_ImportHstDuplicatesReport row;
        // Set beforehand so that an index which wrongly wrote to the error would be seen in the
        // last check.
        row.setError(QStringLiteral("kept"));
        QVERIFY(row.setValue(index, input));
        QCOMPARE(row.value(index), stored);
        // Runs one step past both ends of 0 to 7. With index 7 and code 10, for example, value(7)
        // is "New", 6 is false, 0 to 5 are empty, and -1 and 8 are invalid.
        for (int other = -1; other <= 8; ++other) {
            if (other == index)
                continue;
            const QVariant value = row.value(other);
            if (other < 0 || other > 7)
                QVERIFY(!value.isValid());
            else if (other == 6)
                QCOMPARE(value, QVariant(false));
            else
                QCOMPARE(value, QVariant(QString()));
        }
        QCOMPARE(row.error(), QStringLiteral("kept"));
    }

    void duplicateStatus_data()
    {
        // The codes are applied one after the other to the same row, so a row of the table
        // describes a sequence.
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("status");
        QTest::newRow("none") << QList<int>() << "";
        QTest::newRow("10") << QList<int>{10} << "New";
        QTest::newRow("20") << QList<int>{20} << "Old";
        // 10 gives "New"; 30 is unknown and must leave that text alone instead of clearing it.
        QTest::newRow("10 then 30 keeps New") << QList<int>{10, 30} << "New";
        QTest::newRow("20 then 0 keeps Old") << QList<int>{20, 0} << "Old";
        // A later known code does replace the earlier one.
        QTest::newRow("20 then 10") << QList<int>{20, 10} << "New";
        QTest::newRow("30 only") << QList<int>{30} << "";
    }
    // The setter and index 7 translate the codes the same way.
    void duplicateStatus()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QString, status);
        OV_ImportHstDuplicatesReport bySetter;
        OV_ImportHstDuplicatesReport byIndex;
        // as_const keeps the range loop from detaching the shared list.
        for (int code : std::as_const(codes)) {
            bySetter.setStatus(code);
            byIndex.setValue(OV_ImportHstDuplicatesReport::StatusIndex, code);
        }
        QCOMPARE(bySetter.status(), status);
        QCOMPARE(byIndex.status(), status);
    }

    // Default rows and copies share a record until one of them is set.
    void sharedRecords()
    {
        OV_ImportProtocol first;
        OV_ImportProtocol second;
        first.setError(QStringLiteral("broken"));
        QCOMPARE(first.error(), QStringLiteral("broken"));
        // second existed before first was changed; a write into the common default record would
        // show up here.
        QVERIFY(second.error().isEmpty());
        // A row created after the change must start empty too, so the default record itself has to
        // be untouched.
        QVERIFY(OV_ImportProtocol().error().isEmpty());

        OV_ImportProtocol copy = first;
        // Setting the status has to give copy a record of its own: the error text comes along,
        // while first stays at status 0.
        copy.setStatus(OV_ImportProtocol::ParseFailed);
        QCOMPARE(copy.error(), QStringLiteral("broken"));
        QCOMPARE(first.status(), 0);
        // Assignment takes over the whole record of copy, including its status 3, in place of what
        // second had.
        second = copy;
        QCOMPARE(second.status(), 3);

        OV_ImportHstDuplicatesReport a;
        OV_ImportHstDuplicatesReport b = a;
        b.setBasicProduct(true);
        b.setStatus(10);
        QVERIFY(!a.isBasicProduct());
        QVERIFY(a.status().isEmpty());
        // Again a new row after the changes to b, to show that the default record of this type
        // stays empty.
        QVERIFY(OV_ImportHstDuplicatesReport().productNumber().isEmpty());
        a = b;
        QVERIFY(a.isBasicProduct());
    }

    // A duplicate pair gives two lines in the written report, the error
    // only on the new article.
    void duplicateReportLines()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The report goes to this folder, so no setLogFolder call is needed, but the setting has
        // to be made before the write.
        OV_PathSettings::instance()->setValue(OV_PathSettings::LogImportXML, dir.path());
        OV_ImportWorker worker;
        OV_ImportHstDuplicatesReport added;
        added.setStatus(10);
        added.setProductNumber(QStringLiteral("A-1"));
        added.setEan(QStringLiteral("4006381333931"));
        added.setBasicProduct(true);
        added.setFileName(QStringLiteral("a.xml"));
        added.setError(QStringLiteral("dup"));
        OV_ImportHstDuplicatesReport old;
        old.setStatus(20);
        old.setProductNumber(QStringLiteral("A-1"));
        old.setEan(QStringLiteral("4012345000016"));
        // The same number as the EAN of the new article. This is the clash that the two lines of
        // the report show.
        old.setPackageEan(QStringLiteral("4006381333931"));
        old.setPackageType(QStringLiteral("CT"));
        old.setCreateDate(QStringLiteral("2024-01-02T03:04:05"));
        QVERIFY(worker.writeDuplicateReport({added, old}));
        QFile file(worker.duplicateReportPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The header ends in a blank after the line end, so the rest of the content starts
        // directly with "New".
        const QByteArray header = "Status | ProductNumber | EAN  | Package EAN | Package type | Is Basic Product | "
                                  "CreateDate | Filename | Error \r\n ";
        QCOMPARE(content.left(header.size()), header);
        // The lines keep the order of the list. Fields that were not set leave their separators in
        // place, and the basic-product flag that old never sets is written as false.
        QCOMPARE(content.mid(header.size()),
                 QByteArray("New | A-1 | 4006381333931 |  |  | true |  | a.xml | dup \r\n "
                            "Old | A-1 | 4012345000016 | 4006381333931 | CT | false | 2024-01-02T03:04:05 |  |  \r\n "));
    }
};

IV_TEST_CLASS(TestLogRows)
#include "tst_log_rows.moc"
