// The classification attribute tree of an article: rows of the current
// class, language columns, the summary of stored values, and the writes of a
// typed or cleared value.

#include "AttributeData.h"
#include "ClassSystemDb.h"
#include "SkipGuard.h"
#include "TestMain.h"
#include "core/items/OV_DefinitionLookup.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassificationAttributeModel_2.h"

#include <QBrush>
#include <QSignalSpy>
#include <QTest>

namespace {

// These are built during static initialization, before a database is open, which works because
// code() is static and needs no fixture object.
const QString colour = ClassSystemDb::code("COL");
const QString length = ClassSystemDb::code("LEN");
const QString yesNo = ClassSystemDb::code("YN");
const QString material = ClassSystemDb::code("MAT");

// Renames a table out of the way for the scope's lifetime.
struct TableAway
{
    // Held by reference, so the database fixture must outlive the scope.
    ClassSystemDb &db;
    QString table;
    // Error of the first rename. Empty means that the table is away and has to be brought back.
    QString problem;
    TableAway(ClassSystemDb &database, const QString &name) : db(database), table(name)
    {
        problem = rename(table, table + QStringLiteral("_away"));
    }
    ~TableAway()
    {
        // Renames back only if the table was really moved. After a failed first rename there is
        // nothing under the "_away" name to restore.
        if (problem.isEmpty())
            rename(table + QStringLiteral("_away"), table);
    }
    QString rename(const QString &from, const QString &to)
    {
        return BackendFixture::exec(db.connection.database(), QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                                                                  .arg(db.sqlTable(from), db.sqlTable(to)));
    }
};

} // namespace

// Tests the attribute tree model against real stored rows. initTestCase opens the database once,
// and init gives each test a fresh dictionary, one article and one classification without
// attributes. A test then stores what it needs through AttributeData, builds a model from the
// stored records and compares the model's cells, its signals and the rows in the database.
class TestAttributeTreeModel : public QObject
{
    Q_OBJECT
    ClassSystemDb db;
    // Error of the one database setup. init checks it before every test, and cleanupTestCase uses
    // it to decide whether there is something to tear down.
    QString problem;
    // Id of the classification record that init creates anew for each test. Stored attributes and
    // models hang on it.
    QUuid classification;

    // A model for the article's classification, languages as given.
    std::unique_ptr<OV_ClassificationAttributeModel_2> model(const QStringList &languages = {})
    {
        // The language codes are static and shared by all nodes, so they are set before the model
        // is built and filled.
        OV_ClassificationAttribute_2::setLanguageCodes(languages);
        auto m = std::make_unique<OV_ClassificationAttributeModel_2>();
        // The parent field and value tie an attribute row that the model inserts to this
        // classification, which is how records() finds it again later.
        m->setParentField(AttributeData::attributeField(QStringLiteral("InternalClassId")));
        m->setParentValue(classification);
        m->setItems(AttributeData::records(classification));
        return m;
    }
    int rowOf(const OV_ClassificationAttributeModel_2 &m, const QString &attributeId)
    {
        // Column 0 shows the attribute id. An attribute outside the class can fill several rows,
        // in which case the first one is returned; -1 means it has no row.
        for (int row = 0; row < m.rowCount(); ++row) {
            if (m.index(row, 0).data().toString() == attributeId)
                return row;
        }
        return -1;
    }
    // Both counts cover the whole table. They stand for the current article because init empties
    // the tables and creates a single classification.
    int storedAttributes() { return db.count(QStringLiteral("ClassificationAttributes")); }
    int storedValues() { return db.count(QStringLiteral("AttributesValues")); }

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("classtree")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // Rows of the previous test go before the dictionary is seeded again, and its remembered
        // ids go with them.
        db.clear();
        QString error = db.seedDictionary(QStringLiteral("10.1"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // clear() leaves the Article table alone. It has already removed the classifications, so
        // the articles can go now.
        error = BackendFixture::exec(db.connection.database(),
                                     QStringLiteral("DELETE FROM ") + db.sqlTable(QStringLiteral("Article")));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = AttributeData::addArticle(db, QUuid::createUuid(), &classification);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OV_ClassSystemManager::instance()->setConnection(db.connection);
        // The manager is a singleton that keeps its state between tests. The ids are looked up
        // after the seeding because clear() dropped the earlier ones.
        OV_ClassSystemManager::instance()->setCurrentClass(db.id("S1"), db.id("K"));
    }
    // The static codes outlive the test, so they are reset here; otherwise the next test could
    // start with this one's language columns.
    void cleanup() { OV_ClassificationAttribute_2::setLanguageCodes({}); }
    void cleanupTestCase()
    {
        if (problem.isEmpty())
            db.tearDown();
    }

    // The node's field routing: records, its own value, the language columns.
    void nodeFieldRouting()
    {
        using Node = OV_ClassificationAttribute_2;
        // The position in this list gives the column: DE is FirstLanguageField, EN is
        // FirstLanguageField + 1.
        Node::setLanguageCodes({QStringLiteral("DE"), QStringLiteral("EN")});
        const int sequence = OV_DefinitionLookup::byName(QStringLiteral("ClassAttribValues")).fieldIdsByName().value(QStringLiteral("Sequence"));
        const int language = OV_DefinitionLookup::byName(QStringLiteral("ClassAttribValues")).fieldIdsByName().value(QStringLiteral("Language"));
        // value() without a default gives 0 for an unknown name, so this proves that both fields
        // exist before their ids are used as offsets.
        QVERIFY(sequence > 0 && language > 0);
        Node node;
        // ValueFieldOffset plus a field id reaches a field of the node's own value record. A new
        // node already has Sequence 1, while its value and language columns are still invalid.
        QCOMPARE(node.value(Node::ValueFieldOffset + sequence).toInt(), 1);
        QVERIFY(!node.value(Node::ValueField).isValid());
        QVERIFY(!node.value(Node::FirstLanguageField + 1).isValid());

        // A language column written creates the language's node, not a child row.
        QVERIFY(node.setValue(Node::FirstLanguageField + 1, QStringLiteral("steel")));
        QCOMPARE(node.value(Node::FirstLanguageField + 1).toString(), QStringLiteral("steel"));
        QCOMPARE(node.childCount(), 0);
        Node *english = node.languageNode(QStringLiteral("EN"));
        QVERIFY(english);
        QCOMPARE(english->value(Node::ValueFieldOffset + language).toString(), QStringLiteral("EN"));
        // Only the language that was written has a node. Asking for DE gives null and does not
        // create one.
        QVERIFY(!node.languageNode(QStringLiteral("DE")));

        // Several values: the column shows the joined text.
        english->setHasSeveralValues(true);
        english->setValuesText(QStringLiteral("steel, iron"));
        QCOMPARE(node.value(Node::FirstLanguageField + 1).toString(), QStringLiteral("steel, iron"));

        // A second node of the same language replaces the first.
        OV_TreeItemPtr other(new Node);
        // addLanguageNode gets no language code, so the node must carry its language before it is
        // added.
        static_cast<Node *>(other.data())->setValue(Node::ValueFieldOffset + language, QStringLiteral("EN"));
        static_cast<Node *>(other.data())->setValue(Node::ValueField, QStringLiteral("wood"));
        node.addLanguageNode(other);
        // The replacement brings its own state: the joined text "steel, iron" is gone along with
        // the old node.
        QCOMPARE(node.value(Node::FirstLanguageField + 1).toString(), QStringLiteral("wood"));
        QCOMPARE(node.languageNodes().size(), 1);

        // A setter on a copy leaves the original as it was.
        node.setUnit(QStringLiteral("mm"));
        Node copy(node);
        copy.setUnit(QStringLiteral("cm"));
        QCOMPARE(node.unit(), QStringLiteral("mm"));
        QCOMPARE(copy.unit(), QStringLiteral("cm"));
    }

    void languageColumns_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QStringList>("headers");
        // With no language chosen the model still offers one column, DE. Tests that call model()
        // without arguments rely on this.
        QTest::newRow("none chosen") << QStringList {} << QStringList {QStringLiteral("DE")};
        QTest::newRow("two") << QStringList {QStringLiteral("EN"), QStringLiteral("FR")}
                             << QStringList {QStringLiteral("EN"), QStringLiteral("FR")};
    }
    void languageColumns()
    {
        QFETCH(QStringList, languages);
        QFETCH(QStringList, headers);
        auto m = model(languages);
        // Columns 0 to 7 are fixed and the languages follow from index 8. No choice gives 9
        // columns, two languages give 10.
        QCOMPARE(m->columnCount(), 8 + headers.size());
        QStringList shown;
        for (int column = 8; column < m->columnCount(); ++column)
            shown.append(m->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(shown, headers);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("AttributeId"));
        // Columns numbered from 1: the first language column is 9.
        QCOMPARE(m->languageOfColumn(9), headers.first());
        // Numbers just outside the language range give an empty string. With EN and FR, 9 is EN,
        // 10 is FR, and 8 and 11 have no language.
        QCOMPARE(m->languageOfColumn(8), QString());
        QCOMPARE(m->languageOfColumn(9 + int(headers.size())), QString());
    }

    void classRowsWithoutData()
    {
        auto m = model();
        // The rows come from the class alone, as nothing is stored for this article yet.
        QCOMPARE(m->rowCount(), 4);
        // In the order of the class.
        QCOMPARE(m->index(0, 0).data().toString(), length);
        QCOMPARE(m->index(1, 0).data().toString(), colour);
        for (int row = 0; row < 4; ++row) {
            // Index 8 is the first language column. It can be edited without a stored attribute,
            // which is what allows a first value to be typed; the id column stays read-only.
            QVERIFY(m->index(row, 8).data().toString().isEmpty());
            QVERIFY(m->flags(m->index(row, 8)) & Qt::ItemIsEditable);
            QVERIFY(!(m->flags(m->index(row, 0)) & Qt::ItemIsEditable));
        }
        // The expected texts come from the seeded dictionary, so a change to the seed has to be
        // matched here.
        const int len = rowOf(*m, length);
        QCOMPARE(m->index(len, 1).data().toString(), QStringLiteral("Length"));
        QCOMPARE(m->index(len, 2).data().toString(), QStringLiteral("*"));
        QCOMPARE(m->index(len, 4).data().toString(), QStringLiteral("10"));
        QCOMPARE(m->index(len, 5).data().toString(), QStringLiteral("mm"));
        QCOMPARE(m->index(len, 3).data().toString(), QStringLiteral("Double"));
    }

    void codeListDataTypes_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("shown");
        // The suffix marks attributes that have a value list. It is added to the base type, so
        // both a String and a Bool can carry it.
        QTest::newRow("string with values") << colour << "String - Codelist";
        QTest::newRow("yes/no with CAA017") << yesNo << "Bool - Codelist";
        QTest::newRow("string without values") << material << "String";
        QTest::newRow("number") << length << "Double";
    }
    void codeListDataTypes()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, shown);
        auto m = model();
        const int row = rowOf(*m, attribute);
        QVERIFY(row >= 0);
        QCOMPARE(m->index(row, 3).data().toString(), shown);
        // Checks both directions: an attribute is in the code list set exactly when its type text
        // ends in "Codelist". For material both sides are false.
        QCOMPARE(OV_ClassificationAttributeModel_2::codeListAttributes().contains(attribute),
                 shown.endsWith(QLatin1String("Codelist")));
    }

    void typingIntoAnEmptyCellInsertsAttributeAndValue()
    {
        auto m = model();
        // The spies are attached before the edit, as they record only signals sent after their
        // creation.
        QSignalSpy changed(m.get(), &OV_ClassificationAttributeModel_2::classificationAttribValueChanged);
        QSignalSpy errors(m.get(), &OV_ClassificationAttributeModel_2::error);
        const int row = rowOf(*m, colour);
        // setData writes to the database at once, without a separate save call. The one edit
        // inserts two rows, an attribute and its value, yet reports a single change. The umlaut
        // and the emoji check that the text survives the round trip.
        QVERIFY(m->setData(m->index(row, 8), QStringLiteral("Grün 🌿")));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(storedAttributes(), 1);
        QCOMPARE(storedValues(), 1);
        // Read from the database and not from the model, so this shows what was really stored.
        const QList<OrveloItem> stored = AttributeData::records(classification);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().value(QStringLiteral("AttributeId")).toString(), colour);
        const QList<OrveloItem> values = stored.first().list(QStringLiteral("ClassAttribValues"));
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.first().value(QStringLiteral("Value")).toString(), QStringLiteral("Grün 🌿"));
        // model() was called without languages, so index 8 is the DE fallback column and the value
        // is stored as DE.
        QCOMPARE(values.first().value(QStringLiteral("Language")).toString(), QStringLiteral("DE"));
        QCOMPARE(m->index(row, 8).data().toString(), QStringLiteral("Grün 🌿"));

        // A second edit of the same cell updates the one value.
        QVERIFY(m->setData(m->index(row, 8), QStringLiteral("Blau")));
        QCOMPARE(storedAttributes(), 1);
        QCOMPARE(storedValues(), 1);
        QCOMPARE(db.count(QStringLiteral("AttributesValues"), QStringLiteral("Value = ?"), {QStringLiteral("Blau")}),
                 1);
        // Read back into the article.
        const QList<OrveloItem> back = m->items();
        // The model shows four class rows but returns one item: class attributes without a value
        // are not handed back to the article.
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().list(QStringLiteral("ClassAttribValues")).first().value(QStringLiteral("Value")),
                 QVariant(QStringLiteral("Blau")));
    }

    void clearingTheOnlyValue_data()
    {
        QTest::addColumn<QVariant>("cleared");
        QTest::addColumn<int>("attributesLeft");
        QTest::addColumn<int>("valuesLeft");
        QTest::newRow("null deletes both") << QVariant() << 0 << 0;
        // A QVariant that holds a null QString is treated like an invalid QVariant: both remove
        // the value, and the attribute goes with its last value.
        QTest::newRow("null text deletes both") << QVariant(QString()) << 0 << 0;
        // QStringLiteral("") is empty but not null, so it counts as a value and both rows stay.
        QTest::newRow("empty text is stored") << QVariant(QStringLiteral("")) << 1 << 1;
    }
    void clearingTheOnlyValue()
    {
        QFETCH(QVariant, cleared);
        QFETCH(int, attributesLeft);
        QFETCH(int, valuesLeft);
        QVERIFY(AttributeData::addAttribute(classification, colour, {{QStringLiteral("DE"), QStringLiteral("rot")}})
                    .isEmpty());
        auto m = model();
        const int row = rowOf(*m, colour);
        QCOMPARE(m->index(row, 8).data().toString(), QStringLiteral("rot"));
        QSignalSpy errors(m.get(), &OV_ClassificationAttributeModel_2::error);
        m->setData(m->index(row, 8), cleared);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(storedAttributes(), attributesLeft);
        QCOMPARE(storedValues(), valuesLeft);
        if (attributesLeft == 0) {
            // The next value inserts the attribute again.
            QVERIFY(m->setData(m->index(row, 8), QStringLiteral("blau")));
            QCOMPARE(storedAttributes(), 1);
            QCOMPARE(storedValues(), 1);
        }
    }

    // A write that fails part-way (a table taken away for the moment) leaves
    // the stored rows as they were, and the row keeps its edit pending so the
    // next save writes it in full.
    void failedSaveWritesNothing_data()
    {
        QTest::addColumn<QString>("missingTable");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<int>("attributesAfterRetry");
        QTest::addColumn<QString>("valueAfterRetry");
        const QString values = QStringLiteral("AttributesValues");
        const QString attributes = QStringLiteral("ClassificationAttributes");
        // The attribute insert succeeds and the value insert fails. Both counts must still be 0
        // afterwards, so the attribute may not stay behind alone.
        QTest::newRow("first value, attribute inserted before the value fails")
            << values << QString() << QVariant(QStringLiteral("Grün 🌿")) << 1 << QStringLiteral("Grün 🌿");
        QTest::newRow("changed value") << values << QStringLiteral("rot") << QVariant(QStringLiteral("青 \t blau"))
                                       << 1 << QStringLiteral("青 \t blau");
        // Here the value delete works and the attribute delete fails, so the value "rot" must be
        // there again. The null text in the last column means that no value is left after the
        // retry.
        QTest::newRow("cleared value, value deleted before the attribute delete fails")
            << attributes << QStringLiteral("rot") << QVariant() << 0 << QString();
    }
    void failedSaveWritesNothing()
    {
        QFETCH(QString, missingTable);
        QFETCH(QString, stored);
        QFETCH(QVariant, typed);
        QFETCH(int, attributesAfterRetry);
        QFETCH(QString, valueAfterRetry);
        if (!stored.isEmpty())
            QVERIFY(AttributeData::addAttribute(classification, colour, {{QStringLiteral("DE"), stored}}).isEmpty());
        // Taken before the failing write. The first case starts with 0 attributes and 0 values,
        // the other two with 1 and 1.
        const int attributesBefore = storedAttributes();
        const int valuesBefore = storedValues();
        // The model is built while all tables are in place, so that only the write below can fail.
        auto m = model();
        const int row = rowOf(*m, colour);
        QSignalSpy errors(m.get(), &OV_ClassificationAttributeModel_2::error);
        QSignalSpy changed(m.get(), &OV_ClassificationAttributeModel_2::classificationAttribValueChanged);
        {
            // The inner scope brings the table back before the counts below, which read that same
            // table.
            TableAway away(db, missingTable);
            QVERIFY2(away.problem.isEmpty(), qPrintable(away.problem));
            m->setData(m->index(row, 8), typed);
        }
        QVERIFY(errors.count() > 0);
        // A failed write must not announce a change, or listeners would take over a value that was
        // not stored.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(storedAttributes(), attributesBefore);
        QCOMPARE(storedValues(), valuesBefore);
        if (!stored.isEmpty())
            QCOMPARE(db.count(QStringLiteral("AttributesValues"), QStringLiteral("Value = ?"), {stored}), 1);

        // With the table back the pending edit is written as a whole.
        errors.clear();
        // The same value is entered a second time. The model must not take it as already stored
        // after the failed attempt, or nothing would be written.
        m->setData(m->index(row, 8), typed);
        QCOMPARE(errors.count(), 0);
        // This spy was not cleared. It stood at 0 after the failure, so the 1 belongs to the
        // retry.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(storedAttributes(), attributesAfterRetry);
        const QList<OrveloItem> back = AttributeData::records(classification);
        QCOMPARE(back.size(), attributesAfterRetry);
        // Tests for null, not for empty: a null text stands for a deleted value. In that case
        // there is no record either, so first() below is reached only when one exists.
        QCOMPARE(storedValues(), valueAfterRetry.isNull() ? 0 : 1);
        if (!valueAfterRetry.isNull()) {
            // The value hangs on the attribute row that was stored.
            const QList<OrveloItem> values = back.first().list(QStringLiteral("ClassAttribValues"));
            QCOMPARE(values.size(), 1);
            QCOMPARE(values.first().value(QStringLiteral("Value")).toString(), valueAfterRetry);
        }
    }

    void summaryOfStoredValues()
    {
        QVERIFY(AttributeData::addAttribute(classification, colour,
                                            {{QStringLiteral("DE"), QStringLiteral("rot")},
                                             {QStringLiteral("EN"), QStringLiteral("red")},
                                             {QStringLiteral("DE"), QStringLiteral("grün")}})
                    .isEmpty());
        QVERIFY(AttributeData::addAttribute(classification, length,
                                            {{QStringLiteral("DE"), QStringLiteral("12")},
                                             {QStringLiteral("EN"), QStringLiteral("12")}})
                    .isEmpty());
        auto m = model({QStringLiteral("DE"), QStringLiteral("EN")});
        const int col = rowOf(*m, colour);
        // The summary counts values per language: rot and grün give DE(2), red gives EN(1).
        QCOMPARE(m->index(col, 7).data().toString(), QStringLiteral("DE(2) || EN(1)"));
        // All values of a language share one cell, joined in the order they were stored.
        QCOMPARE(m->index(col, 8).data().toString(), QStringLiteral("rot || grün"));
        QCOMPARE(m->index(col, 9).data().toString(), QStringLiteral("red"));
        // A multi-valued row is read-only in every language.
        QVERIFY(!(m->flags(m->index(col, 8)) & Qt::ItemIsEditable));
        QVERIFY(!(m->flags(m->index(col, 9)) & Qt::ItemIsEditable));
        const int len = rowOf(*m, length);
        // Length has one value per language, "12" in both, so the summary is not a count and the
        // cells stay editable.
        QCOMPARE(m->index(len, 7).data().toString(), QStringLiteral("U"));
        QVERIFY(m->flags(m->index(len, 9)) & Qt::ItemIsEditable);
        // Reading back keeps every stored value of the multi-valued row.
        for (const OrveloItem &record : m->items()) {
            // Two DE values and one EN value make 3, although the row shows them in only two
            // cells.
            if (record.value(QStringLiteral("AttributeId")).toString() == colour)
                QCOMPARE(record.list(QStringLiteral("ClassAttribValues")).size(), 3);
        }
    }

    void oneSelectForTheArticlesValues()
    {
        // The last code is not part of the class, so the single select has to cover class
        // attributes and others alike.
        for (const QString &attribute : {colour, length, material, QStringLiteral("0173-1#02-OLD")})
            QVERIFY(AttributeData::addAttribute(classification, attribute,
                                                {{QStringLiteral("DE"), QStringLiteral("x")},
                                                 {QStringLiteral("DE"), QStringLiteral("y")}})
                        .isEmpty());
        // records() runs a select on AttributesValues for each attribute. It is called before the
        // spy exists so that those selects are not counted.
        const QList<OrveloItem> records = AttributeData::records(classification);
        QCOMPARE(records.size(), 4);
        Orvelo_DB_Object<OrveloItem> *values = AttributeData::table(QStringLiteral("AttributesValues"));
        // The table object is shared and sends itemsToProcess on a select, so the spy sees the
        // model's own reads.
        QSignalSpy selects(values, &Orvelo_DB_BaseObject::itemsToProcess);
        // Built by hand because model() calls records() itself, and its selects would add to the
        // count.
        OV_ClassificationAttributeModel_2 m;
        m.setParentValue(classification);
        m.setItems(records);
        // One select serves four attributes with two values each. A select per attribute would
        // give 4 here.
        QCOMPARE(selects.count(), 1);
        // Every summary comes from that one select.
        for (const QString &attribute : {colour, length, material})
            QCOMPARE(m.index(rowOf(m, attribute), 7).data().toString(), QStringLiteral("DE(2)"));
    }

    void attributesOutsideTheClass()
    {
        QVERIFY(AttributeData::addAttribute(classification, QStringLiteral("0173-1#02-OLD"),
                                            {{QStringLiteral("DE"), QStringLiteral("a")},
                                             {QStringLiteral("EN"), QStringLiteral("b")}})
                    .isEmpty());
        auto m = model({QStringLiteral("DE"), QStringLiteral("EN")});
        // Four class rows and one row per stored value of the other attribute.
        QCOMPARE(m->rowCount(), 6);
        QCOMPARE(m->index(4, 0).data().toString(), QStringLiteral("0173-1#02-OLD"));
        const QBrush gray = m->index(4, 0).data(Qt::ForegroundRole).value<QBrush>();
        QCOMPARE(gray.color(), QColor(Qt::lightGray));
        // Only the rows outside the class are gray. A class row sets no color of its own and gives
        // an invalid value for this role.
        QVERIFY(!m->index(0, 0).data(Qt::ForegroundRole).isValid());
        // Each extra row fills just one of the two language cells, so joining them yields its
        // text. The sort makes the check independent of which value comes first.
        QStringList cells {m->index(4, 8).data().toString() + m->index(4, 9).data().toString(),
                           m->index(5, 8).data().toString() + m->index(5, 9).data().toString()};
        cells.sort();
        QCOMPARE(cells, (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    }

    void classChangeKeepsTypedValues()
    {
        auto m = model();
        QVERIFY(m->setData(m->index(rowOf(*m, material), 8), QStringLiteral("Stahl")));
        // The class changes to one without properties: the typed value stays
        // as a row outside the class.
        OV_ClassSystemManager::instance()->setCurrentClass(db.id("S1"), db.id("P"));
        // The rows are rebuilt after the current class has been switched, as the model is to read
        // the new class from the manager.
        m->updateModelData();
        // The four rows of the old class are gone, and only the attribute with a value remains.
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->index(0, 0).data().toString(), material);
        QCOMPARE(m->index(0, 8).data().toString(), QStringLiteral("Stahl"));
        // Unlike the stored attribute in attributesOutsideTheClass, a value typed into this model
        // is not grayed out after the class change.
        QVERIFY(!m->index(0, 0).data(Qt::ForegroundRole).isValid());
    }

    void removeAttributeValues()
    {
        // Two values in one language make the row read-only for typing, so removeValues is the way
        // to empty it.
        QVERIFY(AttributeData::addAttribute(classification, colour,
                                            {{QStringLiteral("DE"), QStringLiteral("rot")},
                                             {QStringLiteral("DE"), QStringLiteral("grün")}})
                    .isEmpty());
        auto m = model();
        const int row = rowOf(*m, colour);
        QSignalSpy cellsChanged(m.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy valuesChanged(m.get(), &OV_ClassificationAttributeModel_2::classificationAttribValueChanged);
        // The index of the id column is enough to name the row; all values of the attribute are
        // removed, whatever their language column.
        m->removeValues({m->index(row, 0)});
        // Emptying the row is reported as one cell change, not as one for each deleted value.
        QCOMPARE(cellsChanged.count(), 1);
        // The article that holds them takes the change.
        QCOMPARE(valuesChanged.count(), 1);
        QCOMPARE(storedAttributes(), 0);
        QCOMPARE(storedValues(), 0);
        QCOMPARE(m->index(row, 8).data().toString(), QString());
        // With its several values gone the row can be edited again, which the typing below depends
        // on.
        QVERIFY(m->flags(m->index(row, 8)) & Qt::ItemIsEditable);
        // Typing again stores a fresh attribute.
        QVERIFY(m->setData(m->index(row, 8), QStringLiteral("blau")));
        QCOMPARE(storedAttributes(), 1);
        QCOMPARE(storedValues(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated .moc has to be included
// after it; without it the meta-object code would be missing at link time.
IV_TEST_CLASS(TestAttributeTreeModel)
#include "tst_attribute_tree_model.moc"
