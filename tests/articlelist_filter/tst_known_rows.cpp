// What the article list filter keeps about its rows, and the free-text match
// of the top-level rows on a pool thread: which answers a narrower pattern
// keeps, rows inserted between others, the answers a background match may
// give (only for the same rows of an unchanged source), and a superseded or
// cancelled match giving none.

#include "FilterTree.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "articlelist/OV_ArticleListBackgroundMatch.h"
#include "articlelist/OV_ArticleListKnownRows.h"
#include "core/items/Orvelo_Artikel.h"

#include <QSignalSpy>
#include <QTest>

using namespace FilterTree;

namespace {

using Known = OV_ArticleListKnownRows;

// The rows, each taken and read (EAN and TEXT1) at its slot.
Known knownRowsRead(const QList<OV_ArticleListItemPtr> &rows)
{
    Known known;
    for (int r = 0; r < rows.size(); ++r) {
        known.take(size_t(r), *rows.at(r));
        known.readEan(size_t(r), *rows.at(r));
        known.readTexts(size_t(r), *rows.at(r), {Text1});
    }
    return known;
}

// One letter per answer: u unknown, n no match, t by text, e by EAN.
QString knownRowsAnswers(const std::vector<qint8> &match)
{
    QString letters;
    for (const qint8 m : match)
        letters += m == Known::Unknown ? u'u' : m == Known::NoMatch ? u'n' : m == Known::ByText ? u't' : u'e';
    return letters;
}

std::vector<qint8> knownRowsFromLetters(const QString &letters)
{
    std::vector<qint8> match;
    for (const QChar c : letters)
        match.push_back(c == u'u' ? Known::Unknown : c == u'n' ? Known::NoMatch : c == u't' ? Known::ByText : Known::ByEan);
    return match;
}

} // namespace

class TestKnownRows : public QObject
{
    Q_OBJECT

    QList<OV_ArticleListItemPtr> rows;

private Q_SLOTS:
    void initTestCase() { QVERIFY(Orvelo_Artikel::initDataDefinitions()); }
    void init()
    {
        rows = {row(QStringLiteral("4001"), {{Text1, QStringLiteral("Schraube M8")}}),
                row(QStringLiteral("4002"), {{Text1, QStringLiteral("Mutter M8")}}),
                row(QStringLiteral("4003"), {{Text1, QStringLiteral("Scheibe")}})};
    }

    void forgetMatches_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("narrowing");
        QTest::addColumn<QString>("after");
        QTest::newRow("another pattern") << "tneu" << false << "uuuu";
        QTest::newRow("a narrower pattern") << "tneu" << true << "unuu";
    }
    void forgetMatches()
    {
        QFETCH(QString, before);
        QFETCH(bool, narrowing);
        QFETCH(QString, after);
        Known known;
        known.match = knownRowsFromLetters(before);
        known.forgetMatches(narrowing);
        QCOMPARE(knownRowsAnswers(known.match), after);
    }

    // Rows inserted in front of known rows move their entries; the new
    // slots know nothing, and the tests forgotten keep what was read.
    void insertAndForgetTests()
    {
        Known known = knownRowsRead(rows);
        known.match = knownRowsFromLetters(QStringLiteral("tnt"));
        known.tests[1] |= Known::BeforeTested | Known::PassesBefore;
        known.insert(1, 2);
        QCOMPARE(knownRowsAnswers(known.match), QStringLiteral("tuunt"));
        QCOMPARE(known.ean, (QList<QString>{"4001", "", "", "4002", "4003"}));
        QCOMPARE(known.node[3], static_cast<const void *>(rows.at(1).data()));
        QVERIFY(!known.node[1] && !known.node[2]);
        known.forgetTests();
        QCOMPARE(known.tests[3], quint8(Known::EanRead | Known::EanIsText | Known::JoinedRead));
        // A slot taken for another row starts anew.
        known.take(3, *rows.at(2));
        QCOMPARE(known.tests[3], quint8(0));
        QCOMPARE(known.match[3], qint8(Known::Unknown));
    }

    void matchRead_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("eanSearched");
        QTest::addColumn<QString>("answers");
        QTest::newRow("by text") << "*M8*" << false << "ttn";
        QTest::newRow("by EAN") << "*4002*" << true << "nen";
        QTest::newRow("EAN not searched") << "*4002*" << false << "nnn";
        QTest::newRow("text with EAN searched") << "*Sch*" << true << "tnt";
        // Only a search for a part of the texts is answered from them.
        QTest::newRow("whole text, left to the row") << "Scheibe" << false << "uuu";
        QTest::newRow("whole EAN, the others left to the rows") << "4002" << true << "ueu";
    }
    void matchRead()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, eanSearched);
        QFETCH(QString, answers);
        Known known = knownRowsRead(rows);
        OV_ArticleRowMatcher matcher;
        matcher.setPattern(pattern);
        known.matchRead(matcher, eanSearched);
        QCOMPARE(knownRowsAnswers(known.match), answers);
    }

    // The answers of a finished match go to the rows still unanswered that
    // are the same rows, and none when the source changed meanwhile.
    void takeAnswers_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("answers");
        QTest::newRow("nothing changed") << "" << true << "ttn";
        QTest::newRow("source changed") << "source" << false << "uuu";
        QTest::newRow("a row replaced") << "replaced" << true << "tun";
        QTest::newRow("a row answered meanwhile") << "answered" << true << "tnn";
    }
    void takeAnswers()
    {
        QFETCH(QString, change);
        QFETCH(bool, taken);
        QFETCH(QString, answers);
        Known known = knownRowsRead(rows);
        const OV_ArticleListBackgroundMatch::Result result{1, 7, knownRowsFromLetters(QStringLiteral("ttn")),
                                                           known.node};
        quint64 sourceChanges = 7;
        if (change == u"source")
            sourceChanges = 8;
        else if (change == u"replaced")
            known.take(1, *row(QStringLiteral("4009")));
        else if (change == u"answered")
            known.match[1] = Known::NoMatch;
        QCOMPARE(OV_ArticleListBackgroundMatch::takeAnswers(known, result, sourceChanges), taken);
        QCOMPARE(knownRowsAnswers(known.match), answers);
    }

    // A newer pattern supersedes the pending one: only its answers come;
    // a cancelled match gives none.
    void supersededAndCancelled_data()
    {
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answers");
        QTest::newRow("one pattern") << QStringList{"*M8*"} << false << "ttn";
        QTest::newRow("a newer pattern") << QStringList{"*M8*", "*Sch*"} << false << "tnt";
        QTest::newRow("cancelled") << QStringList{"*M8*"} << true << "";
    }
    void supersededAndCancelled()
    {
        QFETCH(QStringList, patterns);
        QFETCH(bool, cancel);
        QFETCH(QString, answers);
        const Known known = knownRowsRead(rows);
        OV_ArticleListBackgroundMatch match;
        QSignalSpy finished(&match, &OV_ArticleListBackgroundMatch::finished);
        for (const QString &pattern : patterns) {
            OV_ArticleRowMatcher matcher;
            matcher.setPattern(pattern);
            match.start(known, matcher, false, 3);
        }
        QVERIFY(match.isActive());
        QCOMPARE(match.pattern().pattern(), patterns.last());
        if (cancel)
            match.cancel();
        std::optional<OV_ArticleListBackgroundMatch::Result> made;
        if (cancel) {
            QVERIFY(finished.wait(IvTest::scaledTimeout(5000)));
            made = match.takeResult();
            QVERIFY(!made);
        } else {
            const auto taken = [&] {
                if (!made)
                    made = match.takeResult();
                return made.has_value();
            };
            QTRY_VERIFY_WITH_TIMEOUT(taken(), IvTest::scaledTimeout(5000));
            QCOMPARE(knownRowsAnswers(made->match), answers);
            QCOMPARE(made->sourceChanges, quint64(3));
        }
        QVERIFY(!match.isActive());
    }
};

IV_TEST_CLASS(TestKnownRows)
#include "tst_known_rows.moc"
