// The article list filter proxy matching a search text in the background:
// the rows keep the previous result until the match is applied, a newer
// text drops a pending one, a cleared or wildcard text applies at once, and
// a change of the rows meanwhile never leaves a stale result. Each result
// equals that of a fresh proxy filtering at once by the last text.

#include "FilterTree.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/Orvelo_Artikel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace FilterTree;

class TestBackgroundSearch : public QObject
{
    Q_OBJECT

    Lookup lookup;
    OV_ArticleListItemPtr root;
    std::unique_ptr<Model> model;
    std::unique_ptr<OV_ArticleListTreeProxyModel> proxy;

    // 60 top-level rows, TEXT1 "t<r % 7>a" or "t<r % 7>b"; every 10th row has
    // a row below whose TEXT1 is "below<r>".
    void setUpList()
    {
        proxy.reset();
        root = OV_ArticleListItemPtr(new OV_ArticleListItem);
        for (int r = 0; r < 60; ++r) {
            const QString text = QStringLiteral("t%1%2").arg(r % 7).arg(r % 2 ? QLatin1Char('b') : QLatin1Char('a'));
            const OV_ArticleListItemPtr top = addChild(root, row(QStringLiteral("e%1").arg(r), {{Text1, text}}));
            if (r % 10 == 0)
                addChild(top, row(QStringLiteral("c%1").arg(r), {{Text1, QStringLiteral("below%1").arg(r)}}));
        }
        model = std::make_unique<Model>(root, QStringList{"EAN", "TEXT1"});
        proxy = std::make_unique<OV_ArticleListTreeProxyModel>();
        setUpProxy(*proxy);
        // Two searches at once: the second reads the rows' texts, which
        // the background match then answers from.
        proxy->setSearchText(QStringLiteral("*zz*"));
        proxy->setSearchText(QStringLiteral("*yy*"));
        proxy->setSearchText(QString());
        visibleEans(*proxy);
        proxy->setBackgroundSearchRows(1);
    }
    void setUpProxy(OV_ArticleListTreeProxyModel &target) const
    {
        target.setSourceModel(model.get());
        target.setAssortmentId(QUuid());
        target.setShowActive(true);
        target.setShowBaseArticles(true);
    }
    // The rows a fresh proxy shows, filtering at once by that text.
    QStringList freshShows(const QString &text) const
    {
        OV_ArticleListTreeProxyModel fresh;
        setUpProxy(fresh);
        fresh.setSearchText(text);
        return visibleEans(fresh);
    }
    bool waitForSearch()
    {
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!proxy->searchPending(), IvTest::scaledTimeout(20000)); }();
        return !proxy->searchPending();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(Orvelo_Artikel::initDataDefinitions()); }
    void init() { OV_ArticleListItem::m_pArticleCache = &lookup; }
    void cleanup()
    {
        proxy.reset();
        model.reset();
        OV_ArticleListItem::m_pArticleCache = nullptr;
        forgetSharedMatches();
    }

    // Texts applied at once first, then texts typed one after the other
    // without the event loop running in between.
    void textsTypedWhileAMatchRuns_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("pending");
        QTest::newRow("first text") << QStringList{} << QStringList{"*t2*"} << true;
        QTest::newRow("a key typed while a match runs") << QStringList{"*t1*"} << QStringList{"*t2*", "*t2a*"} << true;
        QTest::newRow("narrower text") << QStringList{"*t*"} << QStringList{"*t3*"} << true;
        QTest::newRow("wider text") << QStringList{"*t3b*"} << QStringList{"*b*"} << true;
        QTest::newRow("the same text again") << QStringList{} << QStringList{"*t2*", "*t2*"} << true;
        QTest::newRow("a search cleared while it runs") << QStringList{"*t1*"} << QStringList{"*t2*", ""} << false;
        QTest::newRow("back to the shown text, matched again") << QStringList{"*t1*"} << QStringList{"*t2*", "*t1*"} << true;
        QTest::newRow("a text matching rows below") << QStringList{} << QStringList{"*below2*"} << true;
        QTest::newRow("a wildcard applies at once") << QStringList{"*t1*"} << QStringList{"*t?a*"} << false;
        QTest::newRow("a set applies at once") << QStringList{} << QStringList{"*t[12]*"} << false;
    }
    void textsTypedWhileAMatchRuns()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, typed);
        QFETCH(bool, pending);
        setUpList();
        proxy->setBackgroundSearchRows(0);
        for (const QString &text : std::as_const(before))
            proxy->setSearchText(text);
        proxy->setBackgroundSearchRows(1);
        const QStringList shownBefore = visibleEans(*proxy);
        const QString textBefore = proxy->searchText();
        QSignalSpy applied(proxy.get(), &OV_ArticleListTreeProxyModel::searchApplied);
        for (const QString &text : std::as_const(typed))
            proxy->setSearchText(text);
        QCOMPARE(proxy->searchPending(), pending);
        if (pending) {
            QCOMPARE(proxy->searchText(), textBefore);
            QCOMPARE(visibleEans(*proxy), shownBefore);
            QVERIFY(applied.isEmpty());
        }
        QVERIFY(waitForSearch());
        // Let a superseded match's end pass too.
        QTest::qWait(20);
        QCOMPARE(proxy->searchText(), typed.last());
        if (pending)
            QCOMPARE(applied.size(), 1);
        const QStringList shown = visibleEans(*proxy);
        QCOMPARE(shown, freshShows(typed.last()));
    }

    // The rows change after the match began and before it is applied.
    void rowsChangeWhileAMatchRuns_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a row's text now matches") << "text";
        QTest::newRow("rows appended") << "append";
        QTest::newRow("rows inserted in front") << "front";
        QTest::newRow("the rows replaced") << "reset";
    }
    void rowsChangeWhileAMatchRuns()
    {
        QFETCH(QString, change);
        setUpList();
        proxy->setSearchText(QStringLiteral("*t2*"));
        QVERIFY(proxy->searchPending());
        if (change == QLatin1String("text")) {
            auto *item = static_cast<OV_ArticleListItem *>(root->child(5));
            item->setValue(int(Text1), QStringLiteral("now t2"));
            const QModelIndex index = model->index(5, 0);
            emit model->dataChanged(index, index.siblingAtColumn(model->columnCount() - 1));
        } else if (change == QLatin1String("append") || change == QLatin1String("front")) {
            model->insertTopRows({row(QStringLiteral("n1"), {{Text1, QStringLiteral("new t2")}}),
                                  row(QStringLiteral("n2"), {{Text1, QStringLiteral("new t3")}})},
                                 change == QLatin1String("front"));
        } else {
            OV_ArticleListItemPtr other(new OV_ArticleListItem);
            addChild(other, row(QStringLiteral("r1"), {{Text1, QStringLiteral("t2 again")}}));
            addChild(other, row(QStringLiteral("r2"), {{Text1, QStringLiteral("t1 again")}}));
            root = other;
            model->setRootItem(root);
        }
        QVERIFY(waitForSearch());
        QCOMPARE(visibleEans(*proxy), freshShows(QStringLiteral("*t2*")));
    }
};

IV_TEST_CLASS(TestBackgroundSearch)
#include "tst_background_search.moc"
