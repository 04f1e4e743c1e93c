// Cancelling an export by profile: asked for in the middle of a run of
// several pages (while a page is written, between pages, after the last
// article, after the preparation), the run ends as cancelled, leaves no
// file and no cookie, and commits nothing; a profile job runs no further
// entry.

#include "ExportFixture.h"
#include "TestMain.h"

#include "export/OV_AssortmentPublisher.h"
#include "export/OV_ExportProfileController.h"
#include "export/OV_ExportProfileWorker.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Three pages: two whole ones and a short last one.
constexpr int CancelPoolSize = 2 * OV_ExportProfileWorker::DetailSlice + 300;

// The number of articles a label "Writing OrveloXML...\n<done> of <total>
// articles" reports; -1 for other labels.
int writtenInLabel(const QString &label)
{
    if (!label.startsWith(QLatin1String("Writing OrveloXML")))
        return -1;
    const QString counts = label.section(QLatin1Char('\n'), 1, 1);
    return counts.section(QLatin1Char(' '), 0, 0).toInt();
}

// Where a test cancels: the n-th label (from 1) that matches.
struct CancelPoint
{
    std::function<bool(const QString &label)> matches;
    int occurrence = 1;
};

CancelPoint cancelPointNamed(const QString &name)
{
    if (name == QLatin1String("first page written half"))
        return {[](const QString &l) { return writtenInLabel(l) == OV_ExportProfileWorker::DetailSlice / 2; }, 1};
    if (name == QLatin1String("between the first and second page"))
        return {[](const QString &l) { return l.startsWith(QLatin1String("Loading data of")); }, 2};
    if (name == QLatin1String("last page written partly"))
        return {[](const QString &l) { return writtenInLabel(l) == CancelPoolSize - 100; }, 1};
    if (name == QLatin1String("after the last article"))
        return {[](const QString &l) { return l.startsWith(QLatin1String("Writing groups")); }, 1};
    return {};
}

} // namespace

class TestExportCancel : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    QString m_problem;

    QString whereId() const { return QStringLiteral(" WHERE ") + m_db.quote(QStringLiteral("Id")) + QStringLiteral(" = ?"); }

    int reference(const QUuid &assortmentId)
    {
        return m_db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(QStringLiteral("DATENAUSTAUSCHREFERENZ")),
                                                                   m_db.quote(QStringLiteral("Assortments")))
                               + whereId(),
                           {assortmentId})
            .toInt();
    }

    // What publications stored: rows and reference numbers.
    QList<int> publishedState()
    {
        return {m_db.count(QStringLiteral("ArticlePublishState")), m_db.count(QStringLiteral("PublishingActions")),
                m_db.count(QStringLiteral("PublishHistoryArticles")), reference(m_db.data.poolAssortmentId),
                reference(m_db.data.assortmentId)};
    }

    // Nothing of a publication since before: no file, no cookie, no row,
    // the reference numbers as they were.
    void verifyNothingPublished(const QList<int> &before)
    {
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
        QCOMPARE(ExportDb::filesIn(m_db.cookieFolder()), QStringList());
        QCOMPARE(publishedState(), before);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("exportcancel"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
        // A cancelled run commits nothing: one pool serves every case.
        m_problem = m_db.seed(CancelPoolSize);
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY(m_db.freshFolders());
    }

    void cleanupTestCase() { m_db.tearDown(); }

    // A cancel during the preparation stops it where it is asked for: the
    // preparation fails with the cancel text, the articles after that point
    // are not written, and neither the file nor anything else remains.
    void cancelDuringPreparation_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("writtenAtMost");
        // Run and publish in one go: the batches written so far have handed
        // their rows to the transaction, which must not commit.
        QTest::addColumn<bool>("andPublish");
        for (const bool andPublish : {false, true}) {
            const char *suffix = andPublish ? ", run and publish" : "";
            QTest::addRow("first page written half%s", suffix)
                << "first page written half" << OV_ExportProfileWorker::DetailSlice / 2 << andPublish;
            QTest::addRow("between the first and second page%s", suffix)
                << "between the first and second page" << OV_ExportProfileWorker::DetailSlice << andPublish;
            QTest::addRow("last page written partly%s", suffix)
                << "last page written partly" << CancelPoolSize - 100 << andPublish;
            QTest::addRow("after the last article%s", suffix) << "after the last article" << CancelPoolSize << andPublish;
        }
    }
    void cancelDuringPreparation()
    {
        QFETCH(QString, point);
        QFETCH(int, writtenAtMost);
        QFETCH(bool, andPublish);
        const QList<int> before = publishedState();
        const CancelPoint cancelAt = cancelPointNamed(point);
        const std::function<bool(const QString &)> matches = cancelAt.matches;
        const int occurrence = cancelAt.occurrence;
        QVERIFY(matches);

        OV_PublishSettings job = m_db.poolPublishJob();
        OV_AssortmentPublisher publisher;
        const PublisherOutcome outcome(publisher);
        m_db.preparePublisher(publisher);
        QSignalSpy infos(&publisher, &OV_AssortmentPublisher::progressInfo);
        int seen = 0;
        int written = 0;
        bool writtenAfterCancel = false;
        connect(&publisher, &OV_AssortmentPublisher::sendLabelText, this, [&](const QString &label) {
            const int n = writtenInLabel(label);
            if (publisher.isCancelled() && n > written)
                writtenAfterCancel = true;
            written = qMax(written, n);
            if (!publisher.isCancelled() && matches(label) && ++seen == occurrence)
                publisher.cancel();
        });
        QVERIFY(andPublish ? !publisher.runAndPublish(job).ok() : !publisher.run(job));
        QVERIFY(publisher.isCancelled());
        QCOMPARE(outcome.text(), OV_ExportProfileWorker::cancelledText());
        QVERIFY(!writtenAfterCancel);
        QVERIFY2(written <= writtenAtMost, qPrintable(QString::number(written)));
        QVERIFY(job.pendingFile.isEmpty());
        bool cancelledInfo = false;
        for (const QList<QVariant> &call : std::as_const(infos))
            cancelledInfo = cancelledInfo || call.at(1).value<OV_WorkerInfo>().type() == OV_WorkerInfo::JobCancelled;
        QVERIFY(cancelledInfo);
        // A publish after the cancelled preparation stores nothing.
        QVERIFY(!publisher.publish(job));
        verifyNothingPublished(before);
    }

    // A cancel between the preparation and the publish: the prepared file
    // is removed and nothing is committed.
    void cancelAfterPreparation()
    {
        const QList<int> before = publishedState();
        OV_PublishSettings job = m_db.poolPublishJob();
        OV_AssortmentPublisher publisher;
        const PublisherOutcome outcome(publisher);
        m_db.preparePublisher(publisher);
        QVERIFY2(publisher.run(job), qPrintable(outcome.text()));
        QCOMPARE(job.articleCount, CancelPoolSize);
        QVERIFY(QFile::exists(job.pendingFile));
        publisher.cancel();
        QVERIFY(!publisher.publish(job));
        QCOMPARE(outcome.text(), OV_ExportProfileWorker::cancelledText());
        verifyNothingPublished(before);
    }

    // The controller cancels a job it has queued behind another: the
    // cancelled job runs no entry, finishes with the cancel as its one error
    // and a log line that says so; the job before it publishes as usual. A
    // finished or unknown job cannot be cancelled. (The worker runs one job
    // at a time, so the second job is still queued while the first runs.)
    void controllerCancelsQueuedJob()
    {
        const QList<int> before = publishedState();
        const int poolReference = before.at(3);
        QString error;
        const QUuid profileId = m_db.addProfile(QStringLiteral("Warteschlange ⏸ 队列"), {m_db.data.poolAssortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        OV_ExportProfileController controller;
        controller.setXsdInfo(Xsd_Info::current());
        controller.setDbConnection(m_db.connection);
        QSignalSpy finished(&controller, &OV_ExportProfileController::jobFinished);
        const QUuid first = controller.startExport(profileId);
        const QUuid cancelled = controller.startExport(profileId);
        QVERIFY(!first.isNull());
        QVERIFY(!cancelled.isNull());
        QVERIFY(controller.cancelJob(cancelled));
        QVERIFY(QTest::qWaitFor([&finished] { return finished.count() == 2; }, 120000));
        QCOMPARE(finished.first().at(0).toUuid(), first);
        QCOMPARE(finished.last().at(0).toUuid(), cancelled);

        QCOMPARE(controller.jobState(cancelled), int(OV_ExportProfileController::Finished));
        QVERIFY(controller.wasCancelled(cancelled));
        QCOMPARE(controller.jobErrors(cancelled).size(), 1);
        QCOMPARE(controller.jobErrors(cancelled).first().message(), OV_ExportProfileWorker::cancelledText());
        const QString log = controller.jobLogModel(cancelled)->stringList().join(QLatin1Char('\n'));
        QVERIFY2(log.contains(QStringLiteral("Job cancelled")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("Start ")), qPrintable(log));
        QVERIFY(!controller.cancelJob(cancelled));
        QVERIFY(!controller.cancelJob(QUuid::createUuid()));

        QVERIFY(!controller.wasCancelled(first));
        QCOMPARE(controller.jobErrors(first).size(), 0);
        QCOMPARE(reference(m_db.data.poolAssortmentId), poolReference + 1);
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()).size(), 1);
    }

    // A profile job cancelled in its first entry's export runs no further
    // entry, reports the cancel as its error and still finishes; the next
    // job of the worker runs uncancelled.
    void cancelledProfileJob()
    {
        const QList<int> before = publishedState();
        const int poolReference = before.at(3);
        const int assortmentReference = before.at(4);
        QString error;
        const QUuid profileId =
            m_db.addProfile(QStringLiteral("Abbruch ✋ 中止"), {m_db.data.poolAssortmentId, m_db.data.assortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.setXsdInfo(Xsd_Info::current());
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        QSignalSpy infos(&worker, &OV_ExportProfileWorker::progressInfo);
        int entriesStarted = 0;
        connect(&worker, &OV_ExportProfileWorker::sendLabelText, this, [&](const QString &label) {
            if (label.startsWith(QLatin1String("Loading assortment from db")))
                ++entriesStarted;
            if (writtenInLabel(label) == 200)
                worker.cancel();
        });
        worker.exportProfile(profileId, QUuid::createUuid());
        QCOMPARE(entriesStarted, 1);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(1).value<OV_Error>().message(), OV_ExportProfileWorker::cancelledText());
        QList<int> types;
        for (const QList<QVariant> &call : std::as_const(infos))
            types.append(call.at(1).value<OV_WorkerInfo>().type());
        QVERIFY(types.contains(int(OV_WorkerInfo::JobCancelled)));
        QCOMPARE(types.last(), int(OV_WorkerInfo::JobFinished));
        verifyNothingPublished(before);

        // The same worker's next job is not cancelled by the one before.
        disconnect(&worker, &OV_ExportProfileWorker::sendLabelText, this, nullptr);
        errors.clear();
        worker.exportProfile(profileId, QUuid::createUuid());
        QCOMPARE(errors.count(), 0);
        QCOMPARE(reference(m_db.data.poolAssortmentId), poolReference + 1);
        QCOMPARE(reference(m_db.data.assortmentId), assortmentReference + 1);
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()).size(), 2);
    }
};

IV_TEST_CLASS(TestExportCancel)
#include "tst_export_cancel.moc"
