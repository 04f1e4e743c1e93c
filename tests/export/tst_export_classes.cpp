// Classifications of exported articles: class and attribute names from the
// class-system dictionary, and attributes without value or unknown to the
// class left out; entries that name no known class stay as they are.

#include "ClassSystemDb.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "export/OV_ExportProfileWorker.h"

#include <QTest>

namespace {

// Nested lists are stored under a number while plain values are stored under a name, so the
// helpers turn a list's name into its number here before calling setList() or list().
int defNo(const char *name)
{
    return OV_DataObjectManager::instance()->dataDefNo(QString::fromLatin1(name), 0);
}

// "code=value,value" per attribute; an attribute without values is "code=".
OrveloItem classification(const QString &system, const QString &groupId, const QStringList &attributes,
                          const QString &description)
{
    // Builds the entry from the inside out: values go into an attribute, attributes into a list,
    // and the list into the entry. Each setList() therefore comes after its list is filled.
    OrveloItem entry(QStringLiteral("Classification"));
    entry.setValue(QStringLiteral("System"), system);
    entry.setValue(QStringLiteral("GroupId"), groupId);
    // Only a null description leaves the field unset; an empty but non-null string would still be
    // stored as the entry's text.
    if (!description.isNull())
        entry.setValue(QStringLiteral("GroupDescription"), description);
    QList<OrveloItem> list;
    for (const QString &spec : attributes) {
        OrveloItem attribute(QStringLiteral("ClassifiAttribs"));
        // The text before the first equals sign is the code; everything after it is value text, so
        // a value may itself contain an equals sign.
        attribute.setValue(QStringLiteral("AttributeId"), spec.section(QLatin1Char('='), 0, 0));
        // A marker for the old text: where it still shows after the completion, no name was found
        // for the attribute.
        attribute.setValue(QStringLiteral("Description"), QStringLiteral("alt ✗"));
        QList<OrveloItem> values;
        const QString valueText = spec.section(QLatin1Char('='), 1);
        // Commas separate values, so "=12,5 mm" gives the two values "12" and "5 mm", not one
        // decimal number. Skipping empty parts makes "code=" give none.
        for (const QString &v : valueText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            OrveloItem value(QStringLiteral("ClassAttribValues"));
            value.setValue(QStringLiteral("Value"), v);
            values.append(value);
        }
        // An attribute without values gets no value list at all, rather than an empty one.
        if (!values.isEmpty())
            attribute.setList(defNo("ClassAttribValues"), values);
        list.append(attribute);
    }
    if (!list.isEmpty())
        entry.setList(defNo("ClassifiAttribs"), list);
    return entry;
}

// "GroupDescription|code:Description|code:Description" of each entry.
QStringList described(const Orvelo_Artikel &article)
{
    // Flattens the entries to strings so that one comparison covers names, attributes and their
    // order. An entry whose attributes are gone shrinks to its description alone, without a bar.
    QStringList out;
    for (const OrveloItem &entry : article.list(defNo("Classification"), nullptr)) {
        QStringList parts{entry.value(QStringLiteral("GroupDescription")).toString()};
        for (const OrveloItem &attribute : entry.list(defNo("ClassifiAttribs"), nullptr))
            parts.append(attribute.value(QStringLiteral("AttributeId")).toString() + QLatin1Char(':')
                         + attribute.value(QStringLiteral("Description")).toString());
        out.append(parts.join(QLatin1Char('|')));
    }
    return out;
}

} // namespace

// The dictionary is seeded once for the whole class, and the articles are built in memory for each
// case. Each test function makes its own worker, so nothing a worker has cached reaches another
// case.
class TestExportClasses : public QObject
{
    Q_OBJECT

    ClassSystemDb m_db;
    // The outcome of the set-up, kept as a member so that each test can check it again before it
    // uses the database.
    QString m_problem;

    static QString code(const char *property) { return ClassSystemDb::code(property); }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("exportcls"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
        m_db.clear();
        m_problem = m_db.seedDictionary(QStringLiteral("12.0"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
        // These numbers are the keys of all lists in the tests, so a name without a definition has
        // to stop the run here, before the cases build on it.
        QVERIFY(defNo("Classification") > 0 && defNo("ClassifiAttribs") > 0 && defNo("ClassAttribValues") > 0);
    }

    void cleanupTestCase() { m_db.tearDown(); }

    // One classification entry through completion and filter: the names it
    // gets, and what the filter keeps.
    void completeAndFilter_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<QStringList>("attributes");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("filtered");
        const QString len = code("LEN");
        const QString col = code("COL");
        const QString unknown = code("XYZ");
        QTest::newRow("translated class name") << "ECLASS" << "21000000" << QStringList() << "Werkzeug" << "Werkzeug";
        QTest::newRow("class name without translation") << "ECLASS" << "21010000" << QStringList() << "Drills" << "Drills";
        // All three attributes survive the completion, and the unknown one keeps its old text. The
        // filter then keeps only the first: the second is known but has no value, the third has a
        // value but does not belong to the class.
        QTest::newRow("attribute names; no value or unknown code is dropped")
            << "ECLASS" << "21010000" << QStringList{len + "=12,5 mm", col + "=", unknown + "=Ä 工具"}
            << QStringLiteral("Drills|%1:Length|%2:Colour|%3:alt ✗").arg(len, col, unknown)
            << QStringLiteral("Drills|%1:Length").arg(len);
        QTest::newRow("all attributes dropped: the entry stays")
            << "ECLASS" << "21010000" << QStringList{col + "="} << QStringLiteral("Drills|%1:Colour").arg(col) << "Drills";
        // Here the attribute has a value and its code exists in another class, yet it is dropped,
        // because an unknown class has no attributes to match it with.
        QTest::newRow("unknown class: unchanged, its attributes dropped")
            << "ECLASS" << "99999999" << QStringList{len + "=1"} << QStringLiteral("vorher|%1:alt ✗").arg(len) << "vorher";
        QTest::newRow("unknown system: unchanged")
            << "Unbekannt 🛠" << "21010000" << QStringList{len + "=1"} << QStringLiteral("vorher|%1:alt ✗").arg(len) << "vorher";
        QTest::newRow("empty system: unchanged")
            << "" << "21010000" << QStringList() << "vorher" << "vorher";
        QTest::newRow("empty class code: unchanged")
            << "ECLASS" << "" << QStringList() << "vorher" << "vorher";
    }
    void completeAndFilter()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QString, system);
        QFETCH(QString, groupId);
        QFETCH(QStringList, attributes);
        QFETCH(QString, completed);
        QFETCH(QString, filtered);
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.setEan(QStringLiteral("4006381333931"));
        article.setList(defNo("Classification"),
                        {classification(system, groupId, attributes, QStringLiteral("vorher"))});
        // The worker changes the list in place; the separate article stays behind as the original
        // for the last check.
        QList<Orvelo_Artikel> list{article};
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        // Completion and filter are compared one after the other, so a wrong name and a wrongly
        // dropped attribute fail at different lines.
        worker.completeClassifications(list);
        QCOMPARE(described(list.first()), QStringList{completed});
        worker.filterClassificationAttributes(list);
        QCOMPARE(described(list.first()), QStringList{filtered});
        // The caller's article is not changed through shared data.
        QCOMPARE(article.list(defNo("Classification"), nullptr).first().value(QStringLiteral("GroupDescription")).toString(),
                 QStringLiteral("vorher"));
    }

    // Two articles of one class: the second is completed from the cache and
    // comes out the same.
    void secondArticleOfAClass()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QList<Orvelo_Artikel> list;
        for (const char *ean : {"4006381333931", "4006381333948"}) {
            Orvelo_Artikel a;
            a.setDataDef(QStringLiteral("article"));
            a.setEan(QString::fromLatin1(ean));
            // The null description leaves the entry without a name, so the class name expected
            // below can come only from the completion. The value keeps the attribute through the
            // filter.
            a.setList(defNo("Classification"), {classification(QStringLiteral("ECLASS"), QStringLiteral("21010000"),
                                                                {code("MAT") + QStringLiteral("=Stahl")}, QString())});
            list.append(a);
        }
        // One worker has to serve both articles in one call; a worker for each would start without
        // what the first article loaded.
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.completeClassifications(list);
        worker.filterClassificationAttributes(list);
        const QStringList expected{QStringLiteral("Drills|%1:Material").arg(code("MAT"))};
        QCOMPARE(described(list.at(0)), expected);
        QCOMPARE(described(list.at(1)), expected);
    }
};

IV_TEST_CLASS(TestExportClasses)
#include "tst_export_classes.moc"
