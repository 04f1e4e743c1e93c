/*
 * Tests how the import worker sorts articles before saving: into those without and those with an
 * origin assortment, with an error entry for what it refuses or doubts. One group runs
 * validateArticles, including the questions it puts through the errorInfo signal and the result
 * that follows from the answer. Another runs validatePartnerArticles, which also looks for the
 * base article of a package and writes protocol rows. The source of code-list values is global
 * state, so cleanup removes it after each test.
 */
#include "ImportWorkerFixture.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A filled URSPRUNGSSORTIMENT is what sends an article to the list with origin.
Orvelo_Artikel withOrigin(const QString &ean, const QString &origin)
{
    return importedArticle(ean, {{"URSPRUNGSSORTIMENT", origin}});
}

QStringList eansOf(const QList<Orvelo_Artikel> &articles)
{
    QStringList eans;
    for (const Orvelo_Artikel &article : articles)
        eans.append(article.ean());
    return eans;
}

QStringList messagesOf(const QList<OV_ImportError> &errors)
{
    QStringList messages;
    for (const OV_ImportError &error : errors)
        messages.append(error.message());
    return messages;
}

// Answers errorInfo directly with a fixed answer and counts the questions.
class Answerer : public QObject
{
    Q_OBJECT
public:
    // The answer is fixed for the object's lifetime, so each data row builds its own Answerer.
    explicit Answerer(bool answer)
        : m_answer(answer)
    {
    }
    int asked = 0;
    // The return value travels back to the worker as the result of its signal, which works because
    // both objects live in one thread and the slot is called directly.
    bool answer(const OV_WorkerInfo &info)
    {
        ++asked;
        lastType = info.type();
        return m_answer;
    }
    // Stays at -1 until the worker has asked something.
    int lastType = -1;

private:
    bool m_answer;
};

} // namespace

// The check of imported articles before they are saved.
class TestArticleValidation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The articles are built on the data model, so a failed load ends the run here instead of
    // failing each test.
    void initTestCase() { QCOMPARE(ArticleGenerator::loadModel(), QString()); }
    // QtTest calls this after each data row too. Without it the source installed by answers()
    // would still be there in codeListsWithoutSource().
    void cleanup() { OrveloItem::setValidListValuesSource({}); }

    void acceptedLists_data()
    {
        QTest::addColumn<QList<Orvelo_Artikel>>("articles");
        QTest::addColumn<QStringList>("without");
        QTest::addColumn<QStringList>("with");
        QTest::addColumn<QStringList>("messages");
        const QString a = QStringLiteral("4006381333931");
        const QString b = QStringLiteral("4012345000016");
        QTest::newRow("valid") << QList<Orvelo_Artikel>{importedArticle(a), importedArticle(b)} << QStringList{a, b}
                               << QStringList() << QStringList();
        // The trailing space belongs to the message, and the comparison is exact.
        QTest::newRow("empty EAN ignored")
            << QList<Orvelo_Artikel>{importedArticle(QString()), importedArticle(a)} << QStringList{a} << QStringList()
            << QStringList{"EAN is empty, article ignored "};
        // The last digit is the check digit. For 400638133393 the sum is 20 + 3 * 23 = 89, and 1
        // is missing to the next ten, so 931 at the end is valid and 932 is not.
        QTest::newRow("wrong check digit") << QList<Orvelo_Artikel>{importedArticle("4006381333932")} << QStringList()
                                           << QStringList() << QStringList{"Invalid EAN: 4006381333932"};
        QTest::newRow("wrong length") << QList<Orvelo_Artikel>{importedArticle("12345")} << QStringList()
                                      << QStringList() << QStringList{"Invalid length of EAN: 12345"};
        // Expects the general message rather than the one about length, with the emoji intact in
        // the text.
        QTest::newRow("letters and emoji") << QList<Orvelo_Artikel>{importedArticle(QStringLiteral("40063813🛠"))}
                                           << QStringList() << QStringList()
                                           << QStringList{QStringLiteral("Invalid EAN: 40063813🛠")};
        // The first article stays accepted; only the second gives an error.
        QTest::newRow("repeated in one list")
            << QList<Orvelo_Artikel>{importedArticle(a), importedArticle(a)} << QStringList{a} << QStringList()
            << QStringList{"Duplicate EAN 4006381333931. Only the first will be added"};
        // The duplicate check is kept per list, so the same EAN may appear once without and once
        // with an origin, and no error arises.
        QTest::newRow("one per list") << QList<Orvelo_Artikel>{importedArticle(a), withOrigin(a, "Łužica")}
                                      << QStringList{a} << QStringList{a} << QStringList();
    }
    // Accepted articles go to the list without or with origin assortment,
    // each EAN once per list; the others give their error.
    void acceptedLists()
    {
        QFETCH(QList<Orvelo_Artikel>, articles);
        QFETCH(QStringList, without);
        QFETCH(QStringList, with);
        QFETCH(QStringList, messages);
        OV_ImportWorker worker;
        QList<Orvelo_Artikel> outWithout;
        QList<Orvelo_Artikel> outWith;
        QList<OV_ImportError> errors;
        // The last argument ignores errors, which lets the call return 0 even for rows with
        // refused articles. Here only the sorting and the messages are of interest.
        const int result = worker.validateArticles(articles, &outWithout, &outWith, &errors, false, true);
        QCOMPARE(result, 0);
        QCOMPARE(eansOf(outWithout), without);
        QCOMPARE(eansOf(outWith), with);
        QStringList found = messagesOf(errors);
        // Key-field findings depend on the data model; they are checked
        // separately.
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [](const QString &m) { return m.startsWith(QLatin1String("fields not set")); }),
                    found.end());
        QCOMPARE(found, messages);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("ean");
        QTest::addColumn<bool>("invalidCode");
        QTest::addColumn<int>("receiver"); // -1 none, 0 answers false, 1 answers true
        QTest::addColumn<bool>("ignoreErrors");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("lastText");
        const QString bad = QStringLiteral("12345");
        const QString good = QStringLiteral("4006381333931");
        // With no receiver connected the signal yields false, so silence has the same effect as a
        // no.
        QTest::newRow("errors, nobody answers") << bad << false << -1 << false << 2 << "Import aborted ...";
        QTest::newRow("errors, answered no") << bad << false << 0 << false << 2 << "Import aborted ...";
        QTest::newRow("errors, answered yes") << bad << false << 1 << false << 0 << QString();
        QTest::newRow("errors ignored") << bad << false << -1 << true << 0 << QString();
        // The EAN is valid and only the status is unknown, which makes this a warning with result
        // 1 instead of 2.
        QTest::newRow("warnings, nobody answers") << good << true << -1 << false << 1 << "Found some warnings ...";
        QTest::newRow("warnings, answered yes") << good << true << 1 << false << 0 << QString();
        // The receiver says no, but ignoring errors outweighs the answer and the result is 0.
        QTest::newRow("warnings ignored") << good << true << 0 << true << 0 << QString();
        QTest::newRow("clean") << good << false << -1 << false << 0 << QString();
    }
    // Errors, then warnings, are put to the receiver of errorInfo; without
    // a yes the check ends with 2 (errors) or 1 (warnings).
    void answers()
    {
        QFETCH(QString, ean);
        QFETCH(bool, invalidCode);
        QFETCH(int, receiver);
        QFETCH(bool, ignoreErrors);
        QFETCH(int, result);
        QFETCH(QString, lastText);
        // The key joins the data definition and the field name, article and STATUS. 10 is on the
        // list and 99X is not, so invalidCode alone decides whether a warning arises.
        OrveloItem::setValidListValuesSource([] {
            return QHash<QString, QStringList>{{QStringLiteral("articleSTATUS"), {QStringLiteral("10"), QStringLiteral("91E")}}};
        });
        OV_ImportWorker worker;
        Answerer answerer(receiver == 1);
        // Left unconnected for -1, which is the case where nobody answers.
        if (receiver >= 0)
            connect(&worker, &OV_ImportWorker::errorInfo, &answerer, &Answerer::answer);
        QSignalSpy progress(&worker, &OV_ImportWorker::progressInfo);
        QList<Orvelo_Artikel> articles{
            importedArticle(ean, {{"STATUS", invalidCode ? QStringLiteral("99X") : QStringLiteral("10")}})};
        QList<Orvelo_Artikel> without;
        QList<Orvelo_Artikel> with;
        QList<OV_ImportError> errors;
        QCOMPARE(worker.validateArticles(articles, &without, &with, &errors, true, ignoreErrors), result);
        // The worker's info is the second argument of the signal; the last one sent tells how the
        // check ended.
        const OV_WorkerInfo last = progress.last().at(1).value<OV_WorkerInfo>();
        // An empty lastText stands for a check that went through, which ends on an info of type 5.
        if (lastText.isEmpty())
            QCOMPARE(last.type(), 5);
        else
            QCOMPARE(last.text(), lastText);
        // A connected receiver must have been asked whenever something was found. That includes
        // the row that ignores warnings, where the question is put although the answer changes
        // nothing.
        if (receiver >= 0 && (result != 0 || !errors.isEmpty()))
            QCOMPARE(answerer.lastType, 20);
        if (invalidCode) {
            // The code-list warning is the newest entry, so it is read from the end of the list.
            QCOMPARE(errors.last().errorType(), 20);
            QCOMPARE(errors.last().message(), QStringLiteral("invalid codelist value: article:STATUS,99X ; "));
        }
    }

    // Without an installed source no code-list value is rejected.
    void codeListsWithoutSource()
    {
        OV_ImportWorker worker;
        Orvelo_Artikel article = importedArticle(QStringLiteral("4006381333931"), {{"STATUS", QStringLiteral("99X")}});
        QList<OV_ImportError> warnings;
        // 99X is the value that answers() sees rejected; here it has no list to be measured
        // against.
        worker.checkCodeListValues(article, &warnings);
        QVERIFY(warnings.isEmpty());
        // Confirms the condition the test rests on: no source was installed while the check ran.
        QVERIFY(!OrveloItem::validListValuesSource());
    }

    void partnerBaseCheck_data()
    {
        QTest::addColumn<QList<Orvelo_Artikel>>("articles");
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("statuses");
        const QString base = QStringLiteral("4006381333931");
        const QString package = QStringLiteral("4012345000016");
        const QString outer = QStringLiteral("4000000000006");
        QTest::newRow("package of an imported base")
            << QList<Orvelo_Artikel>{importedArticle(base), importedArticle(package, {{"UMVERPACKUNGEAN", base}})}
            << QStringList{base, package} << QStringList() << QList<int>();
        // The base has a valid EAN but is not in the import, so the package is refused with status
        // 2.
        QTest::newRow("base missing")
            << QList<Orvelo_Artikel>{importedArticle(package, {{"UMVERPACKUNGEAN", base}})} << QStringList()
            << QStringList{"Base article is not valid. Base article EAN: 4006381333931"} << QList<int>{2};
        // Neither article is a base. The package points to an outer EAN that is not imported, and
        // the second article points to the package, which is no basic article itself. Both are
        // refused, in input order.
        QTest::newRow("base is itself a package")
            << QList<Orvelo_Artikel>{importedArticle(package, {{"UMVERPACKUNGEAN", outer}}),
                                     importedArticle(base, {{"UMVERPACKUNGEAN", package}})}
            << QStringList()
            << QStringList{"Base article is not valid. Base article EAN: 4000000000006",
                           "Base article is not valid. Base article EAN: 4012345000016"}
            << QList<int>{2, 2};
        // The field is present but empty, which counts as having no base, so nothing is looked up.
        QTest::newRow("empty base EAN passes")
            << QList<Orvelo_Artikel>{importedArticle(package, {{"UMVERPACKUNGEAN", QString("")}})}
            << QStringList{package} << QStringList() << QList<int>();
        // An empty or blank outer EAN makes a base article, whose packages stay.
        for (const QString &none : {QString(""), QStringLiteral("  ")})
            QTest::addRow("package of a base whose outer EAN is \"%s\"", qPrintable(none))
                << QList<Orvelo_Artikel>{importedArticle(base, {{"UMVERPACKUNGEAN", none}}),
                                         importedArticle(package, {{"UMVERPACKUNGEAN", base}})}
                << QStringList{base, package} << QStringList() << QList<int>();
        // This row also enters the protocol, but with status 0 instead of the 2 used for a missing
        // base.
        QTest::newRow("empty EAN")
            << QList<Orvelo_Artikel>{importedArticle(QString())} << QStringList()
            << QStringList{"EAN is empty, article ignored "} << QList<int>{0};
    }
    // Partner files: a package whose base article is not among the
    // imported basic articles is taken out, with a protocol row.
    void partnerBaseCheck()
    {
        QFETCH(QList<Orvelo_Artikel>, articles);
        QFETCH(QStringList, accepted);
        QFETCH(QStringList, messages);
        QFETCH(QList<int>, statuses);
        OV_ImportWorker worker;
        QList<Orvelo_Artikel> without;
        QList<Orvelo_Artikel> with;
        QList<OV_ImportError> errors;
        QList<OV_ImportProtocol> protocol;
        // Returns true even when articles were taken out; the refusals show only in the errors and
        // the protocol.
        QVERIFY(worker.validatePartnerArticles(articles, &without, &with, &errors, &protocol));
        QStringList found = messagesOf(errors);
        QList<int> foundStatuses;
        // Rows about unset key fields depend on the data model and are left out, as they are from
        // the messages below. std::as_const keeps the loop from detaching the list.
        for (const OV_ImportProtocol &row : std::as_const(protocol)) {
            if (!row.error().startsWith(QLatin1String("fields not set")))
                foundStatuses.append(row.status());
        }
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [](const QString &m) { return m.startsWith(QLatin1String("fields not set")); }),
                    found.end());
        QCOMPARE(eansOf(without), accepted);
        QCOMPARE(found, messages);
        QCOMPARE(foundStatuses, statuses);
        // A missing base is reported against the package, so the error is not marked as a basic
        // article. An article with an empty EAN names no base and is marked as one.
        for (const OV_ImportError &error : std::as_const(errors)) {
            if (error.message().startsWith(QLatin1String("Base article"))) {
                QCOMPARE(error.errorType(), 18);
                QCOMPARE(error.fieldName(), QStringLiteral("UMVERPACKUNGEAN"));
                QVERIFY(!error.isBasicArticle());
            } else if (error.message().startsWith(QLatin1String("EAN is empty"))) {
                QCOMPARE(error.errorType(), 9);
                QCOMPARE(error.fieldName(), QStringLiteral("EAN"));
                QVERIFY(error.isBasicArticle());
            }
        }
    }
};

IV_TEST_CLASS(TestArticleValidation)
#include "tst_article_validation.moc"
