/*
 * Checks what OV_ImportWorker sends out through its signals and how the two value types
 * OV_WorkerInfo and OV_ImportCsvEntry store, show and share their data. Signals are watched in two
 * ways: QSignalSpy records them on the test's own thread, while InfoSink lives on a second thread
 * and shows what a queued delivery brings across. The copy tests share one pattern: fill an
 * object, copy it, change the copy, then read both back. A test with a _data partner runs once per
 * row of that table, and each test builds its own objects, so no order between tests matters.
 */
#include "TestMain.h"

#include "import/OV_ImportCsvEntry.h"
#include "import/OV_ImportWorker.h"
#include "import/OV_WorkerInfo.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// Builds an error in one expression, so a test can write a whole list of errors inline instead of
// filling each one through its setter first.
OV_ImportError errorWith(const QString &message)
{
    OV_ImportError error;
    error.setMessage(message);
    return error;
}

// Receives infos on its own thread and keeps the last one.
class InfoSink : public QObject
{
    Q_OBJECT
public:
    OV_WorkerInfo last;
    int received = 0;
public Q_SLOTS:
    // Fits the two arguments of progressInfo, while takeInfo() fits the single one of errorInfo.
    // Both overwrite last and count up, so last belongs to the newest delivery. They run on the
    // thread the sink was moved to; a test that inspects last first waits for that thread to end.
    void take(const QUuid &, const OV_WorkerInfo &info)
    {
        last = info;
        ++received;
    }
    // Returns nothing although errorInfo yields a bool. Qt permits such a connection, and
    // errorInfoAnswer() uses it as a receiver that gives no answer.
    void takeInfo(const OV_WorkerInfo &info)
    {
        last = info;
        ++received;
    }
};

} // namespace

// The progress message and the job row: defaults, copy on write, texts of
// sizes and durations, and infos crossing threads.
class TestWorkerInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaults()
    {
        const OV_WorkerInfo info;
        QCOMPARE(info.type(), 0);
        QVERIFY(info.text().isEmpty());
        QCOMPARE(info.value1() + info.value2() + info.newItems() + info.changedItems() + info.errorCount()
                     + info.jobErrors(),
                 0);
        QVERIFY(info.errors().isEmpty());
        QVERIFY(info.entries().isEmpty());
        QVERIFY(!info.hasErrors());
        // The constructor sets the type from the kind of list, even when the list is empty: 20 for
        // errors, 19 for rows. The element type has to be written out here, as it selects the
        // constructor.
        QCOMPARE(OV_WorkerInfo(QList<OV_ImportError>{}).type(), 20);
        QCOMPARE(OV_WorkerInfo(QList<OV_ImportCsvEntry>{}).type(), 19);
    }

    // A setter on a copy leaves the original as it was.
    void copiesDetach()
    {
        OV_WorkerInfo first(QList<OV_ImportError>{errorWith(QStringLiteral("eins"))});
        first.setValue1(5);
        OV_WorkerInfo copy = first;
        // Must be checked before the first setter runs on the copy: setValue1(9) ends the sharing,
        // and from then on each object has its own data.
        QVERIFY(copy.isSharedWith(first));
        copy.setValue1(9);
        copy.setErrors({errorWith(QStringLiteral("zwei")), errorWith(QStringLiteral("drei"))});
        // The copy now has 9 and two errors; the first must still show 5 and its single error
        // "eins", so neither the number nor the list may be written through the shared data.
        QCOMPARE(first.value1(), 5);
        QCOMPARE(first.errors().size(), 1);
        QCOMPARE(first.errors().first().message(), QStringLiteral("eins"));
        {
            // A third holder of the copy's data comes and goes in this block. Its destructor may
            // only drop its own share; if it freed the data, reading the copy's two errors
            // afterwards would touch released memory.
            const OV_WorkerInfo gone = copy;
        }
        QCOMPARE(copy.errors().size(), 2);
    }

    // Queued across threads, an info arrives with all fields and lists.
    void queuedAcrossThreads()
    {
        QThread thread;
        InfoSink sink;
        // The move comes before the thread starts and before any signal is sent, so the queued
        // call is handled by the event loop of the new thread and not by the test's own.
        sink.moveToThread(&thread);
        thread.start();
        OV_ImportWorker worker;
        // A queued connection stores copies of the arguments in an event, so both types must be
        // known to Qt's meta-type system. The connection type is given explicitly and does not
        // depend on which thread emits.
        connect(&worker, &OV_ImportWorker::progressInfo, &sink, &InfoSink::take, Qt::QueuedConnection);
        OV_ImportCsvEntry row;
        // The symbol lies outside the 16-bit range and takes two QString units, so the later
        // comparison also shows that a surrogate pair survives the trip in one piece.
        row.setFileName(QStringLiteral("Lieferant 🛠.csv"));
        OV_WorkerInfo info(QList<OV_ImportCsvEntry>{row});
        info.setValue1(3);
        info.setJobErrors(2);
        emit worker.progressInfo(QUuid::createUuid(), info);
        // QTRY_COMPARE polls until the count is reached or its time limit runs out, because emit
        // returns before the sink has been called.
        QTRY_COMPARE(sink.received, 1);
        // quit() ends the event loop and wait() blocks until the thread is done. Only then is last
        // read, when no slot can be writing to it, and only then may the QThread object be
        // destroyed.
        thread.quit();
        thread.wait();
        QCOMPARE(sink.last.type(), 19);
        QCOMPARE(sink.last.value1(), 3);
        QCOMPARE(sink.last.jobErrors(), 2);
        QCOMPARE(sink.last.entries().size(), 1);
        QCOMPARE(sink.last.entries().first().fileName(), QStringLiteral("Lieferant 🛠.csv"));
    }

    void progressSlots_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("type");
        QTest::newRow("detail maximum") << 0 << 4;
        QTest::newRow("detail value") << 1 << 5;
        QTest::newRow("maximum") << 2 << 6;
        QTest::newRow("value") << 3 << 7;
    }
    // Each progress slot sends one info of its type with the value; before
    // a job the job id is null.
    void progressSlots()
    {
        QFETCH(int, slot);
        QFETCH(int, type);
        OV_ImportWorker worker;
        QSignalSpy spy(&worker, &OV_ImportWorker::progressInfo);
        // The row's slot number selects the setter, since a table row can't name the method
        // itself; 3 falls to the default branch. All four are called with 42, so only the type
        // tells them apart: slot 0 gives type 4, slot 3 gives type 7.
        switch (slot) {
        case 0: worker.setDetailMaximum(42); break;
        case 1: worker.setDetailValue(42); break;
        case 2: worker.setMaximum(42); break;
        default: worker.setValue(42); break;
        }
        // Exactly one signal per call: a setter that also reported a second value would make the
        // count 2.
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.first().at(0).toUuid().isNull());
        const OV_WorkerInfo info = spy.first().at(1).value<OV_WorkerInfo>();
        QCOMPARE(info.type(), type);
        QCOMPARE(info.value1(), 42);
        // From setJobId() on, the same worker puts this id into what it sends. setDetailStatus()
        // carries its text in an info of type 3; last() is used because the spy still holds the
        // earlier signal.
        const QUuid job = QUuid::createUuid();
        worker.setJobId(job);
        worker.setDetailStatus(QStringLiteral("Schritt ✓"));
        QCOMPARE(spy.last().at(0).toUuid(), job);
        QCOMPARE(spy.last().at(1).value<OV_WorkerInfo>().type(), 3);
        QCOMPARE(spy.last().at(1).value<OV_WorkerInfo>().text(), QStringLiteral("Schritt ✓"));
    }

    // Job errors: recorded in the attached list, always emitted.
    void jobErrors()
    {
        OV_ImportWorker worker;
        QSignalSpy spy(&worker, &OV_ImportWorker::jobError);
        // No list is attached yet, so the error has nowhere to be recorded. The call must cope
        // with that and still emit the signal.
        worker.setJobError(QUuid(), OV_Error(QStringLiteral("ohne Liste"), QString(), 10));
        QCOMPARE(spy.count(), 1);
        QList<OV_ImportError> errors;
        // The worker is given a pointer and appends to the caller's own list, which therefore has
        // to outlive every later setJobError().
        worker.setErrorList(&errors);
        worker.setJobError(QUuid(), OV_Error(QStringLiteral("mit Liste"), QStringLiteral("d"), 10));
        QCOMPARE(spy.count(), 2);
        // One entry, not two: the error sent before the list was attached is not added afterwards.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().message(), QStringLiteral("mit Liste"));
        // The recorded error keeps the message but reads code 15, although the OV_Error was built
        // with 10 as its third argument.
        QCOMPARE(errors.first().code(), 15);
    }

    // Without a receiver that answers directly, errorInfo reads as false.
    void errorInfoAnswer()
    {
        OV_ImportWorker worker;
        // errorInfo is a signal with a result. With nothing connected, the emission returns a
        // default-constructed bool, which is false.
        QVERIFY(!worker.errorInfo(OV_WorkerInfo(QList<OV_ImportError>{})));
        QThread thread;
        InfoSink sink;
        sink.moveToThread(&thread);
        thread.start();
        // A queued receiver runs after the emission has returned, so whatever it does can't reach
        // the caller and the answer stays false.
        connect(&worker, &OV_ImportWorker::errorInfo, &sink, &InfoSink::takeInfo, Qt::QueuedConnection);
        QVERIFY(!worker.errorInfo(OV_WorkerInfo(QList<OV_ImportError>{})));
        // The context object lives on the emitting thread, so this connection is a direct call and
        // its true becomes the result. The queued receiver is still connected and must not disturb
        // that answer.
        connect(&worker, &OV_ImportWorker::errorInfo, this, [](const OV_WorkerInfo &) { return true; });
        QVERIFY(worker.errorInfo(OV_WorkerInfo(QList<OV_ImportError>{})));
        thread.quit();
        thread.wait();
    }

    void csvEntryDefaults()
    {
        const OV_ImportCsvEntry row;
        // An unset size or duration reads as an empty text and not as "0.0 Bytes" or "0 sec"; zero
        // is a known value and has a text of its own.
        QVERIFY(row.value(OV_ImportCsvEntry::FieldFileSize).toString().isEmpty());
        QVERIFY(row.value(OV_ImportCsvEntry::FieldDuration).toString().isEmpty());
        QCOMPARE(row.progress(), 0);
        QCOMPARE(row.maxProgress(), 100);
        // The sequence has no value at all until it is set, which differs from 0; a caller has to
        // test isValid() before converting it.
        QVERIFY(!row.value(OV_ImportCsvEntry::FieldSequence).isValid());
        QVERIFY(row.active());
        QCOMPARE(row.action(), 30);
        QVERIFY(row.checkCodelistEntries());
        QVERIFY(!row.id().isNull());
        // Each new row gets an id of its own. A copy keeps the id of its source, as
        // csvEntryCopyOnWrite() checks.
        QVERIFY(row.id() != OV_ImportCsvEntry().id());
        QVERIFY(row.operationName().isEmpty());
        QVERIFY(!row.value(9999).isValid());
    }

    void fileSizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // A negative size stands for unknown and gives an empty text. The expected null QString
        // compares equal to it, as QString's == makes no difference between null and empty.
        QTest::newRow("unknown") << qint64(-1) << QString();
        QTest::newRow("zero") << qint64(0) << "0.0 Bytes";
        QTest::newRow("1023") << qint64(1023) << "1023.0 Bytes";
        // Divisions are whole-number ones: 1536 / 1024 is 1, so the text is "1.0 kB" and not "1.5
        // kB". The 1023 above stays below the first step and is shown in bytes.
        QTest::newRow("1536") << qint64(1536) << "1.0 kB";
        QTest::newRow("1 MiB") << qint64(1048576) << "1.0 MB";
        // The qint64 at the front makes the whole product 64-bit. In plain int, 3 * 1024 * 1024 *
        // 1024 = 3221225472 would exceed the largest value, 2147483647.
        QTest::newRow("3 GiB") << qint64(3) * 1024 * 1024 * 1024 << "3.0 GB";
        // GB is the last unit, so the number grows instead: after three divisions 5 TiB is 5120.
        QTest::newRow("5 TiB, three divisions at most") << qint64(5) * 1024 * 1024 * 1024 * 1024 << "5120.0 GB";
    }
    void fileSizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        OV_ImportCsvEntry row;
        row.setValue(OV_ImportCsvEntry::FieldFileSize, bytes);
        QCOMPARE(row.value(OV_ImportCsvEntry::FieldFileSize).toString(), text);
        // Only the text is rounded; fileSize() gives back the exact byte count.
        QCOMPARE(row.fileSize(), bytes);
    }

    void durationText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown") << qint64(-1) << QString();
        // Milliseconds are cut off, not rounded: 59999 ms is 59 whole seconds, one short of the
        // step to minutes.
        QTest::newRow("59999") << qint64(59999) << "59 sec";
        QTest::newRow("60000") << qint64(60000) << "1 min, 0 sec";
        // 3725000 ms is 3725 s, which is 62 * 60 + 5. Minutes run on past 59 because there is no
        // hour part.
        QTest::newRow("no hours") << qint64(3725000) << "62 min, 5 sec";
    }
    void durationText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        OV_ImportCsvEntry row;
        row.setDuration(ms);
        QCOMPARE(row.value(OV_ImportCsvEntry::FieldDuration).toString(), text);
    }

    void operationNames_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("1") << 1 << "Load assortment";
        QTest::newRow("2") << 2 << "Import file";
        QTest::newRow("3") << 3 << "consistency check";
        QTest::newRow("4") << 4 << "delete old prices";
        QTest::newRow("5") << 5 << "calculate data status";
        QTest::newRow("6") << 6 << "save data";
        QTest::newRow("7") << 7 << "deleting products";
        // The first number past the known operations, 1 to 7. Like 0 it gives an empty name.
        QTest::newRow("8") << 8 << QString();
    }
    void operationNames()
    {
        QFETCH(int, operation);
        QFETCH(QString, name);
        OV_ImportCsvEntry row;
        row.setOperation(operation);
        QCOMPARE(row.value(OV_ImportCsvEntry::FieldOperationName).toString(), name);
    }

    // Setters on a copy leave the original; key 371 stores nothing.
    void csvEntryCopyOnWrite()
    {
        OV_ImportCsvEntry row;
        row.setOperation(2);
        row.setSequence(4);
        OV_ImportCsvEntry copy = row;
        QVERIFY(copy.isSharedWith(row));
        copy.setActive(false);
        copy.setValue(OV_ImportCsvEntry::FieldStatus, QStringLiteral("läuft"));
        QVERIFY(row.active());
        QVERIFY(row.status().isEmpty());
        QCOMPARE(row.value(OV_ImportCsvEntry::FieldSequence).toInt(), 4);
        // The operation name is derived from the operation number. The setter reports success but
        // drops the text, so the copy still shows the name for 2.
        QVERIFY(copy.setValue(OV_ImportCsvEntry::FieldOperationName, QStringLiteral("x")));
        QCOMPARE(copy.operationName(), QStringLiteral("Import file"));
        QCOMPARE(copy.id(), row.id());
    }

    // A row gives back its file path and name as they were set, in either
    // order, also when the name is not the path's last part, and keeps its
    // name when the path changes; null and empty texts stay apart.
    void csvEntryPathAndName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("nameFirst");
        // Each case is entered twice, once per setter order. The suffix in the row name keeps the
        // two apart in the test report.
        for (bool nameFirst : {false, true}) {
            const char *order = nameFirst ? ", name first" : "";
            QTest::addRow("name is the last part%s", order) << QStringLiteral("/data/in/a.csv") << QStringLiteral("a.csv") << nameFirst;
            QTest::addRow("other name%s", order) << QStringLiteral("/data/in/a.csv") << QStringLiteral("b.csv") << nameFirst;
            // "csv" ends the path but doesn't follow a slash. A row that took the text after the
            // last slash for its name would answer "a.csv" here.
            QTest::addRow("part of the name%s", order) << QStringLiteral("/data/in/a.csv") << QStringLiteral("csv") << nameFirst;
            QTest::addRow("without folder%s", order) << QStringLiteral("a.csv") << QStringLiteral("a.csv") << nameFirst;
            QTest::addRow("folder only%s", order) << QStringLiteral("/data/in/") << QString() << nameFirst;
            QTest::addRow("empty name%s", order) << QStringLiteral("/data/in/") << QStringLiteral("") << nameFirst;
            QTest::addRow("empty%s", order) << QStringLiteral("") << QStringLiteral("") << nameFirst;
            QTest::addRow("null path, empty name%s", order) << QString() << QStringLiteral("") << nameFirst;
            QTest::addRow("null%s", order) << QString() << QString() << nameFirst;
        }
    }

    void csvEntryPathAndName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(bool, nameFirst);
        // QString's == treats null and empty as equal, so the null state is compared separately.
        // Without it the rows "null" and "empty" would check the same thing.
        const auto same = [](const QString &got, const QString &expected) {
            return got == expected && got.isNull() == expected.isNull();
        };
        OV_ImportCsvEntry row;
        if (nameFirst) {
            row.setFileName(name);
            row.setFilePath(path);
        } else {
            row.setFilePath(path);
            row.setFileName(name);
        }
        QVERIFY2(same(row.filePath(), path), qPrintable(row.filePath()));
        QVERIFY2(same(row.fileName(), name), qPrintable(row.fileName()));
        QVERIFY(same(row.value(OV_ImportCsvEntry::FieldFilePath).toString(), path));
        QVERIFY(same(row.value(OV_ImportCsvEntry::FieldFileName).toString(), name));
        // A copy moved elsewhere keeps the name; the row keeps both.
        OV_ImportCsvEntry moved = row;
        // The new path differs in folder, name and ending, so any part of the name that was read
        // from the path would show up as a change.
        moved.setValue(OV_ImportCsvEntry::FieldFilePath, QStringLiteral("/other/z.xml"));
        QCOMPARE(moved.filePath(), QStringLiteral("/other/z.xml"));
        QVERIFY2(same(moved.fileName(), name), qPrintable(moved.fileName()));
        QVERIFY(same(row.filePath(), path));
        QVERIFY(same(row.fileName(), name));
        moved.setFilePath(path);
        QVERIFY(same(moved.filePath(), path));
        QVERIFY(same(moved.fileName(), name));
    }

    // Copies of a row share the values of its profile entry until one
    // changes them: the change is the copy's alone.
    void csvEntryCopiesKeepTheirOwnValues_data()
    {
        using F = OV_ImportCsvEntry;
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("value");
        // Each new value differs from the one the test starts with, otherwise a write that reached
        // the original would go unnoticed. The flags start as true and therefore change to false.
        QTest::newRow("file path") << int(F::FieldFilePath) << QVariant(QStringLiteral("/b/q.csv"));
        QTest::newRow("file name") << int(F::FieldFileName) << QVariant(QStringLiteral("q.csv"));
        QTest::newRow("assortment") << int(F::FieldAssortment) << QVariant(QStringLiteral("B"));
        QTest::newRow("assortment id") << int(F::FieldAssortmentId) << QVariant(QUuid::createUuid());
        QTest::newRow("mapping name") << int(F::FieldMappingName) << QVariant(QStringLiteral("M2"));
        QTest::newRow("supplier") << int(F::FieldSupplierId) << QVariant(QStringLiteral("S2"));
        QTest::newRow("code page") << int(F::FieldCodePage) << QVariant(QStringLiteral("UTF-8"));
        QTest::newRow("xml import") << int(F::FieldXmlImport) << QVariant(false);
        QTest::newRow("recover") << int(F::FieldRecoverDeletedArticles) << QVariant(false);
        QTest::newRow("leading zeros") << int(F::FieldAddLeadingZeros) << QVariant(false);
        QTest::newRow("flag 8") << int(F::FieldFlag8) << QVariant(false);
        QTest::newRow("flag 379") << int(F::FieldFlag379) << QVariant(false);
        QTest::newRow("text 380") << int(F::FieldText380) << QVariant(QStringLiteral("t2"));
        QTest::newRow("ui flags") << int(F::FieldUiFlags) << QVariant(QStringLiteral("u2"));
        QTest::newRow("article group") << int(F::FieldArticleXGroup) << QVariant(false);
        QTest::newRow("status") << int(F::FieldStatus) << QVariant(QStringLiteral("done"));
        QTest::newRow("sequence") << int(F::FieldSequence) << QVariant(9);
    }

    void csvEntryCopiesKeepTheirOwnValues()
    {
        using F = OV_ImportCsvEntry;
        QFETCH(int, field);
        QFETCH(QVariant, value);
        F row;
        // One start value for each field of the table above. A field added only to the table would
        // be changed but never compared, so both lists have to grow together.
        const QList<std::pair<int, QVariant>> entryValues{
            {F::FieldFilePath, QStringLiteral("/a/p.csv")}, {F::FieldFileName, QStringLiteral("p.csv")},
            {F::FieldAssortment, QStringLiteral("A")},      {F::FieldAssortmentId, QUuid::createUuid()},
            {F::FieldMappingName, QStringLiteral("M")},     {F::FieldSupplierId, QStringLiteral("S")},
            {F::FieldCodePage, QStringLiteral("CP1252")},   {F::FieldXmlImport, true},
            {F::FieldRecoverDeletedArticles, true},         {F::FieldAddLeadingZeros, true},
            {F::FieldFlag8, true},                          {F::FieldFlag379, true},
            {F::FieldText380, QStringLiteral("t")},         {F::FieldUiFlags, QStringLiteral("u")},
            {F::FieldArticleXGroup, true},                  {F::FieldStatus, QStringLiteral("waiting")},
            {F::FieldSequence, 3}};
        for (const auto &[id, v] : entryValues)
            row.setValue(id, v);
        F copy = row;
        copy.setValue(field, value);
        // All fields are read back, not just the changed one. That also catches a change that
        // spills over: with the file name set to "q.csv", the copy's path must still be
        // "/a/p.csv".
        for (const auto &[id, v] : entryValues) {
            QCOMPARE(row.value(id), v);
            QCOMPARE(copy.value(id), id == field ? value : v);
        }
    }

    // The values without a field key behave the same.
    void csvEntryCopiesKeepTheirOwnSettings()
    {
        OV_ImportCsvEntry row;
        const QUuid mapping = QUuid::createUuid();
        const QUuid entry = QUuid::createUuid();
        row.setMappingId(mapping);
        row.setProfileEntryId(entry);
        // A new row has action 30, so neither 20 here nor 40 in the copy can be mistaken for the
        // default. For the same reason the codelist check, on by default, is switched off in the
        // row.
        row.setAction(20);
        row.setImportOption(2);
        row.setArticleXGroupOption(1);
        row.setChangeLogPath(QStringLiteral("/log/c.log"));
        row.setUpdateAssortmentData(true);
        row.setAssortmentNotFromHeader(true);
        row.setCheckCodelistEntries(false);
        OV_ImportCsvEntry copy = row;
        // Setting a null id or an empty text is a change like any other: it clears the copy's
        // value and must not fall back to the row's.
        copy.setMappingId(QUuid());
        copy.setProfileEntryId(QUuid());
        copy.setAction(40);
        copy.setImportOption(0);
        copy.setArticleXGroupOption(0);
        copy.setChangeLogPath(QString());
        copy.setUpdateAssortmentData(false);
        copy.setAssortmentNotFromHeader(false);
        copy.setCheckCodelistEntries(true);
        QCOMPARE(row.mappingId(), mapping);
        QCOMPARE(row.profileEntryId(), entry);
        QCOMPARE(row.action(), 20);
        QCOMPARE(row.importOption(), 2);
        QCOMPARE(row.articleXGroupOption(), 1);
        QCOMPARE(row.changeLogPath(), QStringLiteral("/log/c.log"));
        QVERIFY(row.updateAssortmentData());
        QVERIFY(row.assortmentNotFromHeader());
        QVERIFY(!row.checkCodelistEntries());
        QVERIFY(copy.mappingId().isNull());
        QVERIFY(copy.profileEntryId().isNull());
        QCOMPARE(copy.action(), 40);
        QCOMPARE(copy.importOption(), 0);
        QCOMPARE(copy.articleXGroupOption(), 0);
        QVERIFY(copy.changeLogPath().isNull());
        QVERIFY(!copy.updateAssortmentData());
        QVERIFY(!copy.assortmentNotFromHeader());
        QVERIFY(copy.checkCodelistEntries());
    }
};

// The moc file is included after both classes, as they use Q_OBJECT inside this source file and
// their meta-objects are defined there.
IV_TEST_CLASS(TestWorkerInfo)
#include "tst_worker_info.moc"
