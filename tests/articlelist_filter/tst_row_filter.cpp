// The row tests of the article list filter on single rows: state within the
// shown assortment, product kind, end of life (own or inherited), the shown
// ids and the expert search's EANs.

#include "FilterTree.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleRowFilter.h"
#include "core/items/Orvelo_Artikel.h"

#include <QTest>

using namespace FilterTree;

namespace {

// Made anew in each run, so the tests can rely only on the two ids being different from each other
// and not null.
const QUuid kRowFilterShown = QUuid::createUuid();
const QUuid kRowFilterOther = QUuid::createUuid();

// Switches by name: base, packaging, spare, active, deleted, restorable, eol.
void setRowFilterSwitches(OV_ArticleRowFilter &filter, const QStringList &names)
{
    // Names only turn switches on, and what is not named keeps the filter's default, so each data
    // row needs a new filter. QFAIL returns without a value, which is why this function has to
    // stay void.
    for (const QString &name : names) {
        if (name == u"base")
            filter.setShowBaseArticles(true);
        else if (name == u"packaging")
            filter.setShowPackagingArticles(true);
        else if (name == u"spare")
            filter.setShowSpareParts(true);
        else if (name == u"active")
            filter.setShowActive(true);
        else if (name == u"deleted")
            filter.setShowDeleted(true);
        else if (name == u"restorable")
            filter.setShowRestorable(true);
        else if (name == u"eol")
            filter.setHideEndOfLife(true);
        else
            QFAIL(qPrintable(QStringLiteral("unknown switch ") + name));
    }
}

} // namespace

class TestRowFilter : public QObject
{
    Q_OBJECT

    Lookup lookup;

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(Orvelo_Artikel::initDataDefinitions()); }
    // The cache pointer is static and so shared by all items. Qt Test calls init and cleanup
    // around each data row, not just around each test function.
    void init() { OV_ArticleListItem::m_pArticleCache = &lookup; }
    void cleanup()
    {
        // Taking the pointer back and emptying the rows keeps a base article entered by one data
        // row from being found by the next. This also runs after a failed check.
        OV_ArticleListItem::m_pArticleCache = nullptr;
        lookup.rows.clear();
    }

    void passesAfterText_data()
    {
        QTest::addColumn<QStringList>("switches");
        // Assortment the filter shows: "shown" or "" (none).
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("state");
        // The row's assortment: "shown" or "other".
        QTest::addColumn<QString>("assortment");
        QTest::addColumn<QString>("outerEan");
        QTest::addColumn<bool>("spare");
        QTest::addColumn<bool>("expected");
        const QStringList baseActive{"base", "active"};
        // A row has to pass both a kind switch and a state switch; this row and the next two show
        // that neither group is enough alone.
        QTest::newRow("no switch") << QStringList() << "shown" << false << 0 << "shown" << "" << false << false;
        QTest::newRow("kind only") << QStringList{"base"} << "shown" << false << 0 << "shown" << "" << false << false;
        QTest::newRow("state only") << QStringList{"active"} << "shown" << false << 0 << "shown" << "" << false << false;
        QTest::newRow("active base") << baseActive << "shown" << false << 0 << "shown" << "" << false << true;
        // The deleted flag takes a row out of the active ones, so the active switch does not bring
        // it back.
        QTest::newRow("deleted is not active") << baseActive << "shown" << true << 40 << "shown" << "" << false << false;
        // Among deleted rows this switch shows state 40 exactly; 39 and 41 on either side are
        // expected to stay hidden.
        QTest::newRow("deleted, state 40") << QStringList{"base", "deleted"} << "shown" << true << 40 << "shown" << ""
                                           << false << true;
        QTest::newRow("deleted, state 39") << QStringList{"base", "deleted"} << "shown" << true << 39 << "shown" << ""
                                           << false << false;
        QTest::newRow("deleted, state 41") << QStringList{"base", "deleted"} << "shown" << true << 41 << "shown" << ""
                                           << false << false;
        // State 40 alone is not enough: without the deleted flag the row does not count as
        // deleted, and the active switch is off.
        QTest::newRow("deleted, not deleted row") << QStringList{"base", "deleted"} << "shown" << false << 40 << "shown"
                                                  << "" << false << false;
        QTest::newRow("deleted, other assortment") << QStringList{"base", "deleted"} << "shown" << true << 40 << "other"
                                                   << "" << false << false;
        // With no assortment shown there is nothing to compare with, so the same row that was
        // hidden just above for its other assortment now passes.
        QTest::newRow("deleted, no assortment shown") << QStringList{"base", "deleted"} << "" << true << 40 << "other"
                                                      << "" << false << true;
        // Restorable covers deleted rows from state 0 up to and including 30. From 31 on they are
        // out, and state 40 belongs to the deleted switch instead.
        QTest::newRow("restorable, state 30") << QStringList{"base", "restorable"} << "shown" << true << 30 << "shown"
                                              << "" << false << true;
        QTest::newRow("restorable, state 0") << QStringList{"base", "restorable"} << "shown" << true << 0 << "shown"
                                             << "" << false << true;
        QTest::newRow("restorable, state 31") << QStringList{"base", "restorable"} << "shown" << true << 31 << "shown"
                                              << "" << false << false;
        QTest::newRow("restorable, state 40") << QStringList{"base", "restorable"} << "shown" << true << 40 << "shown"
                                              << "" << false << false;
        QTest::newRow("restorable, other assortment") << QStringList{"base", "restorable"} << "shown" << true << 10
                                                      << "other" << "" << false << false;
        // An outer EAN makes the row a package, which moves it from the base switch to the
        // packaging switch.
        QTest::newRow("base, a package") << baseActive << "shown" << false << 0 << "shown" << "4000001" << false << false;
        QTest::newRow("packaging, a package") << QStringList{"packaging", "active"} << "shown" << false << 0 << "shown"
                                              << "4000001" << false << true;
        QTest::newRow("packaging, not a package") << QStringList{"packaging", "active"} << "shown" << false << 0
                                                  << "shown" << "" << false << false;
        // The spare part flag decides here even though the row has an outer EAN too: it is shown
        // with the packaging switch off.
        QTest::newRow("spare, a spare part") << QStringList{"spare", "active"} << "shown" << false << 0 << "shown"
                                             << "4000001" << true << true;
        QTest::newRow("spare, not one") << QStringList{"spare", "active"} << "shown" << false << 0 << "shown" << ""
                                        << false << false;
    }
    void passesAfterText()
    {
        QFETCH(QStringList, switches);
        QFETCH(QString, shown);
        QFETCH(bool, deleted);
        QFETCH(int, state);
        QFETCH(QString, assortment);
        QFETCH(QString, outerEan);
        QFETCH(bool, spare);
        QFETCH(bool, expected);
        OV_ArticleRowFilter filter;
        setRowFilterSwitches(filter, switches);
        // A null id tells the filter that no assortment is shown.
        filter.setAssortmentId(shown.isEmpty() ? QUuid() : kRowFilterShown);
        QHash<int, QVariant> values{{int(OV_ArticleListItem::FieldDeleted), deleted},
                                    {int(OV_ArticleListItem::FieldArticleState), state},
                                    {int(OV_ArticleListItem::FieldAssortmentId),
                                     assortment == u"shown" ? kRowFilterShown : kRowFilterOther}};
        // An empty text leaves the field out altogether, so the row has no outer EAN of its own
        // rather than an empty one.
        if (!outerEan.isEmpty())
            values.insert(OuterEan, outerEan);
        const OV_ArticleListItemPtr r = row(QStringLiteral("4000002"), values,
                                            spare ? int(OV_ArticleListItem::SparePartFlag) : 0);
        QCOMPARE(filter.passesAfterText(*r), expected);
    }

    // End of life and the packaging EAN fall back to the base article's
    // values when the row has none of its own.
    void inheritedValues_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QVariant>("baseStatus");
        QTest::addColumn<QVariant>("ownStatus");
        QTest::addColumn<QVariant>("baseOuterEan");
        QTest::addColumn<bool>("expected");
        const QStringList eol{"base", "active", "eol"};
        // An invalid variant means that the value is not set on the article at all; the test
        // checks isValid and then skips the insert.
        const QVariant none;
        // Taken from the filter itself, so the test does not depend on which status value marks
        // the end of life.
        const QVariant endOfLife(OV_ArticleRowFilter::endOfLifeStatus());
        QTest::newRow("own end of life") << eol << none << endOfLife << none << false;
        QTest::newRow("inherited end of life") << eol << endOfLife << none << none << false;
        // The base's value counts only where the row has none: its own status "10" wins here, and
        // the row stays visible although its base is at end of life.
        QTest::newRow("own status over the base's") << eol << endOfLife << QVariant("10") << none << true;
        // Without the eol switch the status hides nothing, even when row and base both carry it.
        QTest::newRow("end of life shown") << QStringList{"base", "active"} << endOfLife << endOfLife << none << true;
        // The outer EAN is set on the base only, yet it makes the row itself a package: hidden
        // with the base switch, shown with the packaging switch.
        QTest::newRow("inherited package, base switch") << QStringList{"base", "active"} << none << none
                                                        << QVariant("4000009") << false;
        QTest::newRow("inherited package, packaging switch") << QStringList{"packaging", "active"} << none << none
                                                             << QVariant("4000009") << true;
    }
    void inheritedValues()
    {
        QFETCH(QStringList, switches);
        QFETCH(QVariant, baseStatus);
        QFETCH(QVariant, ownStatus);
        QFETCH(QVariant, baseOuterEan);
        QFETCH(bool, expected);
        QHash<int, QVariant> baseValues;
        if (baseStatus.isValid())
            baseValues.insert(Status, baseStatus);
        if (baseOuterEan.isValid())
            baseValues.insert(OuterEan, baseOuterEan);
        const OV_ArticleListItemPtr base = row(QStringLiteral("4000001"), baseValues);
        // The row below holds just the id of its base; the values are found through this lookup,
        // which init has set as the cache. Without this entry there would be nothing to inherit.
        lookup.rows.insert(base->id(), base);
        // Neither the deleted flag nor a state is set, and the row still has to count as active,
        // as the rows expected to pass have only that state switch on.
        QHash<int, QVariant> values{{int(OV_ArticleListItem::FieldBaseArticleId), base->id()}};
        if (ownStatus.isValid())
            values.insert(Status, ownStatus);
        const OV_ArticleListItemPtr r = row(QStringLiteral("4000002"), values);
        OV_ArticleRowFilter filter;
        setRowFilterSwitches(filter, switches);
        QCOMPARE(filter.passesAfterText(*r), expected);
    }

    void passesBeforeText_data()
    {
        QTest::addColumn<bool>("listedOn");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("expertOn");
        QTest::addColumn<QStringList>("eans");
        QTest::addColumn<bool>("expected");
        // The EAN of the row that the test builds, so this list is a hit and "4000001" a miss.
        const QStringList own{"4000002"};
        QTest::newRow("ids off, not listed") << false << false << false << QStringList() << true;
        QTest::newRow("listed") << true << true << false << QStringList() << true;
        QTest::newRow("not listed") << true << false << false << QStringList() << false;
        QTest::newRow("EAN found") << false << false << true << own << true;
        QTest::newRow("EAN not found") << false << false << true << QStringList{"4000001"} << false;
        // An empty result of a search that is on rejects the row; it does not mean that there is
        // no restriction.
        QTest::newRow("search found nothing") << false << false << true << QStringList() << false;
        // EANs left from an earlier search must not count once the search is off, though they do
        // not hold the row's EAN.
        QTest::newRow("search off, EANs kept") << false << false << false << QStringList{"4000001"} << true;
        // Both conditions have to hold: a hit in one does not make up for a miss in the other,
        // tried here and in the next row from either side.
        QTest::newRow("listed, EAN not found") << true << true << true << QStringList{"4000001"} << false;
        QTest::newRow("not listed, EAN found") << true << false << true << own << false;
    }
    void passesBeforeText()
    {
        QFETCH(bool, listedOn);
        QFETCH(bool, listed);
        QFETCH(bool, expertOn);
        QFETCH(QStringList, eans);
        QFETCH(bool, expected);
        const OV_ArticleListItemPtr r = row(QStringLiteral("4000002"));
        OV_ArticleRowFilter filter;
        // The unlisted case holds a foreign id instead of an empty set, so the row is turned down
        // because its id is missing and not because the set is empty. With listedOn false the same
        // set has to be ignored.
        filter.setShownArticleIds(listed ? QSet<QUuid>{r->id()} : QSet<QUuid>{QUuid::createUuid()}, listedOn);
        filter.setExpertSearch(expertOn, QSet<QString>(eans.cbegin(), eans.cend()));
        QCOMPARE(filter.passesBeforeText(*r), expected);
    }
};

IV_TEST_CLASS(TestRowFilter)
#include "tst_row_filter.moc"
