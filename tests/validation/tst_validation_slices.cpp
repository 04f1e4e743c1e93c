// A list validated in slices on several threads gives what one thread gives:
// the same findings in the same order, the same kept articles, the checks'
// writes on the caller's articles, packages of the whole list in every
// slice; progress counts every slice's articles and a cancel anywhere gives
// no findings.

#include "ValidationFindingLines.h"
#include "ArticleGenerator.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "validation/OV_ValidationWorker.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace {
namespace slicetest {

constexpr int articleCount = 1000;

QString eanAt(int i)
{
    return QStringLiteral("40%1").arg(1000000 + i * 7919 % 9000000, 11, 10, QLatin1Char('0'));
}

// Articles with text from everywhere; every tenth one packed into another
// article far off in the list, two into each (so outer and packed articles
// sit in different slices), every 29th deleted.
QList<Orvelo_Artikel> sliceArticles()
{
    static const QStringList texts{QStringLiteral("Schraube Ø 4 mm – verzinkt"), QStringLiteral("Dübel \"Größe\" 8"),
                                   QStringLiteral("螺丝刀 套装"), QStringLiteral("Kabel 🔌;\t2 m"),
                                   QStringLiteral("Zeile\r\nzwei")};
    QList<Orvelo_Artikel> articles;
    for (int i = 0; i < articleCount; ++i) {
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.setValue(QStringLiteral("Id"), QUuid(uint(i + 1), 0x5a1c, 0xe5, 1, 2, 3, 4, 5, 6, 7, 8));
        article.setValue(QStringLiteral("EAN"), eanAt(i));
        article.setValue(QStringLiteral("TEXT1"), texts.at(i % texts.size()));
        article.setValue(QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("HST-%1").arg(i));
        article.setValue(QStringLiteral("Deleted"), i % 29 == 3);
        if (i % 10 == 5) {
            article.setValue(QStringLiteral("UMVERPACKUNGEAN"), eanAt((i / 20 * 53 + 500) % articleCount));
            article.setValue(QStringLiteral("UMVERPACKUNGANZAHL"), 1 + i % 4);
        }
        articles << article;
    }
    return articles;
}

OV_ValidationDefEntry sliceCheck(const QString &name, const QString &script)
{
    OV_ValidationDefEntry check;
    check.setId(QUuid::createUuid());
    check.setName(name);
    check.setFinalScript(script);
    check.setErrorMessage(name + QStringLiteral(": Fehler ä"));
    check.setCustomErrorMessage(QStringLiteral("eigene Meldung 日本"));
    return check;
}

// Every kind of outcome a check has, each for a part of the list.
QList<OV_ValidationDefEntry> sliceChecks(const QString &endlessEans)
{
    return {
        sliceCheck(QStringLiteral("Prüfziffer"), QStringLiteral("(function(){ var e = String(getData('EAN'));"
                                                                 " return e.charCodeAt(e.length - 1) % 3 != 0; })")),
        sliceCheck(QStringLiteral("Zwei Fehler"),
                   QStringLiteral("(function(){ if (getData('EAN').slice(-1) == '7') { Article.addError('erster ✗', 7);"
                                  " Article.addError('zweiter 日本', 7); return false; } return true; })")),
        sliceCheck(QStringLiteral("Undeklariert"),
                   QStringLiteral("(function(){\n if (getData('EAN').slice(-2) == '13')\n  return undeclaredName;\n"
                                  " return true; })")),
        sliceCheck(QStringLiteral("Ohne Ergebnis"),
                   QStringLiteral("(function(){ if (getData('EAN').slice(-2) == '21') return; return true; })")),
        sliceCheck(QStringLiteral("Packungen"),
                   QStringLiteral("(function(){ var n = Article.packageCount(); if (n < 2) return true;"
                                  " Article.addError('Packungen: ' + n, 3); return false; })")),
        sliceCheck(QStringLiteral("Schreibt"),
                   QStringLiteral("(function(){ Article.setData('TEXT2', 'geprüft ' + getData('EAN')); return true; })")),
        sliceCheck(QStringLiteral("Endlos"), QStringLiteral("(function(){ if ([%1].indexOf(getData('EAN')) >= 0)"
                                                             " for (;;) {} return true; })")
                                                 .arg(endlessEans)),
    };
}

void installSliceChecks(OV_ValidationWorker &worker, const QList<OV_ValidationDefEntry> &checks)
{
    QMap<QUuid, OV_ValidationDefEntry> map;
    QHash<QUuid, OV_ValidationDefEntry> definitions;
    for (const OV_ValidationDefEntry &c : checks) {
        map.insert(c.id(), c);
        definitions.insert(c.id(), c);
    }
    worker.scriptArticle()->setChecks(worker.compileChecks(map));
    worker.scriptArticle()->setDefinitions(definitions);
}

QStringList articleLines(const QList<Orvelo_Artikel> &articles)
{
    QStringList lines;
    for (const Orvelo_Artikel &a : articles)
        lines << a.id().toString() + QLatin1Char('|') + a.value(QStringLiteral("TEXT2")).toString();
    return lines;
}

struct SliceRun
{
    QList<OV_ValidationError> findings;
    QList<Orvelo_Artikel> articles;
};

SliceRun runSliced(const QList<OV_ValidationDefEntry> &checks, int workers, bool keepPassed, bool skipDeleted)
{
    OV_ValidationWorker worker;
    worker.setWorkerCount(workers);
    worker.setSkipDeleted(skipDeleted);
    // Wide enough that an ordinary check on a starved thread (64 threads on a
    // busy machine) never reaches it; only the endless ones do.
    worker.scriptArticle()->setTimeLimit(500);
    installSliceChecks(worker, checks);
    SliceRun run;
    run.articles = sliceArticles();
    run.findings = worker.validateArticles(run.articles, keepPassed);
    return run;
}

} // namespace slicetest
} // namespace

using namespace slicetest;

class TestValidationSlices : public QObject
{
    Q_OBJECT
    QString problem;

private Q_SLOTS:
    // The article fields by name.
    void initTestCase() { problem = ArticleGenerator::loadModel(); }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }

    void slicesGiveWhatOneThreadGives_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<bool>("keepPassed");
        QTest::addColumn<bool>("skipDeleted");
        for (int workers : {2, 3, 4, 8}) {
            QTest::addRow("%d workers", workers) << workers << false << false;
            QTest::addRow("%d workers, kept passed", workers) << workers << true << false;
            QTest::addRow("%d workers, deleted skipped, kept passed", workers) << workers << true << true;
        }
        // More workers than the list is worth: fewer threads, same result.
        QTest::newRow("64 workers") << 64 << true << false;
    }
    void slicesGiveWhatOneThreadGives()
    {
        QFETCH(int, workers);
        QFETCH(bool, keepPassed);
        QFETCH(bool, skipDeleted);
        // Endless checks in the first and the last slice time out there.
        const QList<OV_ValidationDefEntry> checks =
            sliceChecks(QStringLiteral("'%1','%2'").arg(eanAt(2), eanAt(articleCount - 2)));
        const SliceRun one = runSliced(checks, 1, keepPassed, skipDeleted);
        const SliceRun many = runSliced(checks, workers, keepPassed, skipDeleted);
        QCOMPARE(validationFindingLines(many.findings), validationFindingLines(one.findings));
        QCOMPARE(articleLines(many.articles), articleLines(one.articles));

        // The fixture reaches every outcome (else the comparison shows little).
        QStringList errors;
        for (const OV_ValidationError &f : one.findings)
            errors << f.error();
        for (const QString &expected :
             {QStringLiteral("Prüfziffer: Fehler ä"), QStringLiteral("zweiter 日本"), QStringLiteral("undefined"),
              QStringLiteral("Packungen: 2"), OV_JSArticle::timedOutMessage()})
            QVERIFY2(errors.contains(expected), qPrintable(expected));
        QVERIFY(std::any_of(errors.cbegin(), errors.cend(), [](const QString &e) {
            return e.startsWith(QStringLiteral("ReferenceError")) && e.endsWith(QStringLiteral("(line 3)"));
        }));
        QCOMPARE(errors.count(OV_JSArticle::timedOutMessage()), 2);
        if (!keepPassed)
            QCOMPARE(many.articles.size(), articleCount);
        QVERIFY(std::any_of(one.articles.cbegin(), one.articles.cend(), [](const Orvelo_Artikel &a) {
            return a.value(QStringLiteral("TEXT2")).toString() == QStringLiteral("geprüft ") + a.ean();
        }));
    }

    // An endless check on every article: each thread stops it after a few
    // time-outs; the run reports it once, not once per thread.
    void stoppedCheckReportedOnce()
    {
        OV_ValidationWorker worker;
        worker.setWorkerCount(4);
        worker.scriptArticle()->setTimeLimit(100);
        QSignalSpy errors(&worker, &OV_ValidationWorker::error);
        installSliceChecks(worker, {sliceCheck(QStringLiteral("Schleife"), QStringLiteral("(function(){ for(;;){} })"))});
        QList<Orvelo_Artikel> articles = sliceArticles().mid(0, 4 * OV_ValidationWorker::minArticlesPerWorker);
        const QList<OV_ValidationError> findings = worker.validateArticles(articles, false);
        QStringList runFindings;
        qsizetype timeOuts = 0;
        for (const OV_ValidationError &f : findings) {
            if (f.ean().isEmpty())
                runFindings.append(f.error());
            else if (f.error() == OV_JSArticle::timedOutMessage())
                ++timeOuts;
        }
        QCOMPARE(runFindings, QStringList{QStringLiteral(
                                  "check stopped after 3 stops (check timed out), not called for the rest of the run")});
        QCOMPARE(errors.count(), 1);
        // Each thread stops it on its own: at least once, at most once per
        // thread that ran.
        QVERIFY2(timeOuts >= OV_JSArticle::stopsBeforeDropped && timeOuts <= 4 * OV_JSArticle::stopsBeforeDropped,
                 qPrintable(QString::number(timeOuts)));
    }

    // Progress goes 0, 1, ... over the whole list, from whichever thread.
    void progressCountsEverySlice()
    {
        OV_ValidationWorker worker;
        worker.setWorkerCount(4);
        installSliceChecks(worker, {sliceCheck(QStringLiteral("EAN"), QStringLiteral("(function(){ return getData('EAN') != ''; })"))});
        QMutex mutex;
        QList<int> counts;
        QList<int> totals;
        connect(&worker, &OV_ValidationWorker::articlesValidated, &worker,
                [&](int count, int total) {
                    QMutexLocker lock(&mutex);
                    counts << count;
                    totals << total;
                },
                Qt::DirectConnection);
        QList<Orvelo_Artikel> articles = sliceArticles();
        QCOMPARE(validationFindingLines(worker.validateArticles(articles, false)), QStringList());
        QList<int> expected(articleCount);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(counts, expected);
        QCOMPARE(totals, QList<int>(articleCount, articleCount));
    }

    // A cancel while the slices run: no findings, the list unchanged in
    // order and length, even with kept passed articles.
    void cancelInAnySlice_data()
    {
        QTest::addColumn<int>("cancelAt");
        QTest::newRow("early") << 10;
        QTest::newRow("half way") << articleCount / 2;
        QTest::newRow("last article") << articleCount - 1;
    }
    void cancelInAnySlice()
    {
        QFETCH(int, cancelAt);
        OV_ValidationWorker worker;
        worker.setWorkerCount(4);
        installSliceChecks(worker, {sliceCheck(QStringLiteral("fails"), QStringLiteral("(function(){ return false; })"))});
        connect(&worker, &OV_ValidationWorker::articlesValidated, &worker,
                [&](int count, int) {
                    if (count == cancelAt)
                        worker.canceled();
                },
                Qt::DirectConnection);
        QList<Orvelo_Artikel> articles = sliceArticles();
        QStringList ids;
        for (const Orvelo_Artikel &a : std::as_const(articles))
            ids << a.id().toString();
        QVERIFY(worker.validateArticles(articles, true).isEmpty());
        QStringList after;
        for (const Orvelo_Artikel &a : std::as_const(articles))
            after << a.id().toString();
        QCOMPARE(after, ids);
        QVERIFY(worker.isCancelled());
    }
};

IV_TEST_CLASS_BACKEND_FREE(TestValidationSlices)
#include "tst_validation_slices.moc"
