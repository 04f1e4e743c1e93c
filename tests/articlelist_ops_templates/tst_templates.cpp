/*
 * Checks the template articles that OV_ArticleCopier and OV_MassDataChange build from entries of
 * nested lists. One source article is made in initTestCase; the tests pick entries out of it by
 * position, hand them to a builder and walk down the copies in the resulting article. One test
 * goes a step further and merges such a template into a second article. Lists are addressed by
 * numbers looked up from data definition names, so the data definitions have to be initialised
 * before an article is built.
 */
#include "TestMain.h"

#include "articlelist/OV_ArticleCopier.h"
#include "articlelist/OV_MassDataChange.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"

#include <QTest>

namespace {

// The number is looked up on each call rather than stored, so it must not be used before
// initDataDefinitions() has run. initTestCase requires a result of at least 0 for the three names
// used here.
int templatesListNo(const char *dataDefId)
{
    return OV_DataObjectManager::instance()->dataDefNo(QString::fromLatin1(dataDefId));
}

// The data definition is fixed at construction; the values are then set by field name, in no
// particular order because they come from a hash.
OrveloItem templatesEntry(const char *dataDefId, const QVariantHash &values)
{
    OrveloItem entry{QString::fromLatin1(dataDefId)};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        entry.setValue(it.key(), it.value());
    return entry;
}

// A list the item does not have comes back empty, so callers can go on with value(i) and fail in a
// comparison instead of reading past the end.
QList<OrveloItem> templatesList(const OrveloItem &item, const char *dataDefId)
{
    return item.dynamicLists().value(templatesListNo(dataDefId));
}

} // namespace

// The template articles of copying entries and of the mass data change, on
// the built-in data model's nested lists: classification -> attributes ->
// attribute values. Everything in memory.
class TestTemplates : public QObject
{
    Q_OBJECT
private:
    // An article with classification "ECLASS-11.1" (class 27-01) holding
    // the attributes AAA001 (values de/1 "rot", en/1 "red") and AAA002.
    Orvelo_Artikel edited;

    // Builds from the inside out, so each entry is complete before it is put into the list above
    // it. The first argument becomes the "de" value and the second the "en" value:
    // makeArticle("blau", "blue") gives de "blau" and en "blue".
    Orvelo_Artikel makeArticle(const QString &red, const QString &blue)
    {
        OrveloItem valueDe = templatesEntry("ClassAttribValues", {{"Language", "de"}, {"Sequence", 1}, {"Value", red}});
        OrveloItem valueEn = templatesEntry("ClassAttribValues", {{"Language", "en"}, {"Sequence", 1}, {"Value", blue}});
        OrveloItem first = templatesEntry("ClassifiAttribs", {{"AttributeId", "AAA001"}, {"Description", "Farbe"}});
        first.setList(templatesListNo("ClassAttribValues"), {valueDe, valueEn});
        // The second attribute has only its key. It is there to show whether an operation on
        // AAA001 leaves its neighbour alone.
        OrveloItem second = templatesEntry("ClassifiAttribs", {{"AttributeId", "AAA002"}});
        OrveloItem classification = templatesEntry("Classification", {{"System", "ECLASS-11.1"}, {"GroupId", "27-01"}});
        classification.setList(templatesListNo("ClassifiAttribs"), {first, second});
        Orvelo_Artikel article;
        article.setList(templatesListNo("Classification"), {classification});
        return article;
    }
    // Only the first classification is taken, which is enough as makeArticle adds just one.
    // Without any, a default item is returned.
    OrveloItem classificationOf(const OrveloItem &item) { return templatesList(item, "Classification").value(0); }
    OrveloItem attribute(const OrveloItem &item, int i)
    {
        return templatesList(classificationOf(item), "ClassifiAttribs").value(i);
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions, so they can rely on valid list
    // numbers. The shared article comes last because building it already needs those numbers.
    void initTestCase()
    {
        QVERIFY(Orvelo_Artikel::initDataDefinitions());
        for (const char *name : {"Classification", "ClassifiAttribs", "ClassAttribValues"})
            QVERIFY2(templatesListNo(name) >= 0, name);
        edited = makeArticle(QStringLiteral("rot"), QStringLiteral("red"));
    }

    // Entries below another entry go under key-only copies of the entries
    // above them, each once; entries of the article's own lists go in as
    // they are, repeats included.
    void copyTemplate_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("withEdited");
        // The number of entries expected in the list where they end up. Three nested attributes
        // with one repeat give 2, two equal classifications stay 2, and without an edited item the
        // three attributes stay 3.
        QTest::addColumn<int>("entries");
        QTest::newRow("nested, repeated entry once") << true << true << 2;
        QTest::newRow("top level, repeats kept") << false << true << 2;
        QTest::newRow("no edited item") << true << false << 3;
    }
    void copyTemplate()
    {
        QFETCH(bool, nested);
        QFETCH(bool, withEdited);
        QFETCH(int, entries);
        // The repeated entries are fetched by separate calls and are separate objects, so a repeat
        // has to be recognised by what the entry holds, not by its address.
        const QList<OrveloItem> items = nested
                                            ? QList<OrveloItem>{attribute(edited, 0), attribute(edited, 1), attribute(edited, 0)}
                                            : QList<OrveloItem>{classificationOf(edited), classificationOf(edited)};
        Orvelo_Artikel made;
        OV_ArticleCopier::buildCopyTemplate(withEdited ? &edited : nullptr, items, made);
        if (nested && withEdited) {
            const QList<OrveloItem> top = templatesList(made, "Classification");
            QCOMPARE(top.size(), 1);
            QCOMPARE(top.first().value(QStringLiteral("System")).toString(), QStringLiteral("ECLASS-11.1"));
            // System is kept as the key, GroupId is not. An invalid variant means the field was
            // never set, which differs from an empty text.
            QVERIFY(!top.first().value(QStringLiteral("GroupId")).isValid());
            const QList<OrveloItem> copied = templatesList(top.first(), "ClassifiAttribs");
            QCOMPARE(copied.size(), entries);
            // The order of the entries passed in is kept, with the repeat of AAA001 dropped.
            QCOMPARE(copied.at(0).value(QStringLiteral("AttributeId")).toString(), QStringLiteral("AAA001"));
            QCOMPARE(copied.at(1).value(QStringLiteral("AttributeId")).toString(), QStringLiteral("AAA002"));
            return;
        }
        // Filed under each entry's own list.
        const int listNo = templatesListNo(nested ? "ClassifiAttribs" : "Classification");
        QCOMPARE(made.dynamicLists().value(listNo).size(), entries);
    }

    // One attribute value's field: the chain of key-only copies down to it.
    void detailChangeChain()
    {
        // The German value of AAA001. The chain expected below is System "ECLASS-11.1", then
        // AttributeId "AAA001", then Language "de" with Value "rot"; AAA002 and the English value
        // must not be in it.
        const OrveloItem value = templatesList(attribute(edited, 0), "ClassAttribValues").value(0);
        Orvelo_Artikel made;
        QVERIFY(OV_MassDataChange::buildDetailChange(&edited, &value, QStringLiteral("Value"),
                                                     QStringLiteral("ClassAttribValues"), made));
        const OrveloItem top = classificationOf(made);
        QCOMPARE(templatesList(made, "Classification").size(), 1);
        QCOMPARE(top.value(QStringLiteral("System")).toString(), QStringLiteral("ECLASS-11.1"));
        QVERIFY(!top.value(QStringLiteral("GroupId")).isValid());
        const QList<OrveloItem> attributes = templatesList(top, "ClassifiAttribs");
        QCOMPARE(attributes.size(), 1);
        QCOMPARE(attributes.first().value(QStringLiteral("AttributeId")).toString(), QStringLiteral("AAA001"));
        QVERIFY(!attributes.first().value(QStringLiteral("Description")).isValid());
        const QList<OrveloItem> values = templatesList(attributes.first(), "ClassAttribValues");
        QCOMPARE(values.size(), 1);
        // The last entry carries its key as well as the changed field, since a merge needs the key
        // to find the entry to change.
        QCOMPARE(values.first().value(QStringLiteral("Language")).toString(), QStringLiteral("de"));
        QCOMPARE(values.first().value(QStringLiteral("Value")).toString(), QStringLiteral("rot"));
    }

    // Each row breaks one condition and leaves the other arguments valid, so a refusal can be put
    // down to that condition.
    void detailChangeRefusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("withRecord");
        QTest::newRow("no record") << "Value" << "ClassAttribValues" << false;
        QTest::newRow("no parent") << "Value" << "" << true;
        QTest::newRow("parent is the article") << "Value" << "article" << true;
        QTest::newRow("not a field of the record") << "EAN" << "ClassAttribValues" << true;
    }
    void detailChangeRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, parent);
        QFETCH(bool, withRecord);
        const OrveloItem value = templatesList(attribute(edited, 0), "ClassAttribValues").value(0);
        Orvelo_Artikel made;
        QVERIFY(!OV_MassDataChange::buildDetailChange(&edited, withRecord ? &value : nullptr, field, parent, made));
        // A refused change must leave the target article without lists, not with a half-built
        // chain.
        QVERIFY(made.dynamicLists().isEmpty());
    }

    // The template merged into another article changes the value of the
    // same key only; the other values and attributes stay.
    void mergeReachesTheSameKeyOnly()
    {
        const OrveloItem value = templatesList(attribute(edited, 0), "ClassAttribValues").value(0);
        Orvelo_Artikel made;
        QVERIFY(OV_MassDataChange::buildDetailChange(&edited, &value, QStringLiteral("Value"),
                                                     QStringLiteral("ClassAttribValues"), made));
        // Same keys as the source but other values, so each value found after the merge shows
        // where it came from: "rot" from the template, "blue" from the target.
        Orvelo_Artikel target = makeArticle(QStringLiteral("blau"), QStringLiteral("blue"));
        QVERIFY(OrveloItem::mergeFromItem(target, made, 0, true));
        const QList<OrveloItem> values = templatesList(attribute(target, 0), "ClassAttribValues");
        // The count is checked before the hash is filled, because two entries with the same
        // language would fall together there.
        QCOMPARE(values.size(), 2);
        QHash<QString, QString> byLanguage;
        for (const OrveloItem &entry : values)
            byLanguage.insert(entry.value(QStringLiteral("Language")).toString(), entry.value(QStringLiteral("Value")).toString());
        QCOMPARE(byLanguage.value(QStringLiteral("de")), QStringLiteral("rot"));
        QCOMPARE(byLanguage.value(QStringLiteral("en")), QStringLiteral("blue"));
        // Still two attributes: AAA001 was matched by its key and not appended again. Description
        // and GroupId survive because the key-only copies do not carry them.
        QCOMPARE(templatesList(classificationOf(target), "ClassifiAttribs").size(), 2);
        QCOMPARE(attribute(target, 0).value(QStringLiteral("Description")).toString(), QStringLiteral("Farbe"));
        QCOMPARE(classificationOf(target).value(QStringLiteral("GroupId")).toString(), QStringLiteral("27-01"));
    }

    // The two rows set Id and key against each other to show that the Id alone decides: AAA001 and
    // AAA009 with one Id are the same item, two AAA001 with different Ids are not.
    void sameItem_data()
    {
        QTest::addColumn<bool>("sameId");
        QTest::addColumn<bool>("sameValues");
        QTest::addColumn<bool>("same");
        QTest::newRow("same auto id, other values") << true << false << true;
        QTest::newRow("other auto id, same values") << false << true << false;
    }
    void sameItem()
    {
        QFETCH(bool, sameId);
        QFETCH(bool, sameValues);
        QFETCH(bool, same);
        OrveloItem a = templatesEntry("ClassifiAttribs", {{"AttributeId", "AAA001"}});
        OrveloItem b = templatesEntry("ClassifiAttribs", {{"AttributeId", sameValues ? "AAA001" : "AAA009"}});
        const QUuid id = QUuid::createUuid();
        a.setValue(QStringLiteral("Id"), id);
        b.setValue(QStringLiteral("Id"), sameId ? id : QUuid::createUuid());
        QCOMPARE(OV_MassDataChange::isSameItem(a, b), same);
        // Entries of different data definitions are not the same item.
        QVERIFY(!OV_MassDataChange::isSameItem(a, templatesEntry("Classification", {})));
    }

    // Only the key fields go into the copy: neither Description nor the nested values come along.
    void keyOnlyCopy()
    {
        const OrveloItem copy = OV_MassDataChange::keyOnlyCopy(attribute(edited, 0));
        QCOMPARE(copy.value(QStringLiteral("AttributeId")).toString(), QStringLiteral("AAA001"));
        QVERIFY(!copy.value(QStringLiteral("Description")).isValid());
        QVERIFY(copy.dynamicLists().isEmpty());
        // The source is fetched again to show that copying did not strip its lists; the other
        // tests read the same article.
        QVERIFY(!attribute(edited, 0).dynamicLists().isEmpty());
    }
};

// Registered after the class is complete; the moc include that follows needs the full definition
// too.
IV_TEST_CLASS(TestTemplates)
#include "tst_templates.moc"
