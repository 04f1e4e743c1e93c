/*
 * Checks how the object manager numbers definitions, answers questions about their fields and
 * keeps its registries consistent, also when several threads register at once. Each test starts
 * from a manager obtained through MgrFixture::freshManager. Tests that need loaded data go through
 * loadGadgets, which writes a small JSON document and runs the article start-up routine; the
 * others register bare definitions directly. The expected ids follow from the order of columns,
 * document entries and registrations, so a change to the helper data shifts numbers in several
 * tests. The table source for "Article" is installed once before the tests and taken out after
 * them.
 */
#include "TestMain.h"
#include "tst_mgr_fixture.h"

#include "core/datadef/OV_BuiltinTables.h"
#include "core/items/Orvelo_Artikel.h"

#include <QAtomicInt>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

namespace {

// Sets a name and nothing else: no fields and no table. The number comes later, when the
// definition is handed to addDataDef.
OV_DataDef namedDef(const QString &name)
{
    OV_DataDef def;
    def.setDataDefId(name);
    return def;
}

// The "length" key is written even when the caller gives none, then as -1. In gadgetDocument only
// Title passes a real length, 40.
QJsonObject column(const QString &name, const QString &type, int length = -1)
{
    return {{"name", name}, {"type", type}, {"length", length}};
}

// A table "Gadget" (Id 10307, Title 10308, Amount 10309, Kind 10310), the
// definition "gadget" on it and "gadgetPart" on a table nobody declares.
QJsonObject gadgetDocument()
{
    // The order of the columns decides their ids: Id is first and gets 10307, Kind is fourth and
    // gets 10310. Inserting a column before another one moves the ids expected in fieldQuestions
    // and listQuestions.
    const QJsonObject table{{"tableName", "Gadget"},
                            {"fields", QJsonArray{column("Id", "Uuid"), column("Title", "String", 40),
                                                  column("Amount", "Double"), column("Kind", "Int")}}};
    // "Note" has no column in the table and "Missing" is not even in "fields"; they feed the cases
    // for provisional ids and for unresolved view fields. The default for Kind is the string "3",
    // which listQuestions expects back as the integer 3.
    const QJsonObject gadget{{"tableName", "Gadget"},
                             {"fields", QJsonArray{"Title", "Id", "Amount", "Kind", "Note"}},
                             {"tableViewFields", QJsonArray{"Title", "Missing", "Kind"}},
                             {"key", QJsonArray{"Title"}},
                             {"defaults", QJsonObject{{"Kind", "3"}}}};
    // Its table is absent from the document's table list, so its fields get no column ids. Sorted
    // they are GadgetId, Label, which makes Label 357 + 1 = 358.
    const QJsonObject part{{"tableName", "GadgetPart"}, {"masterDataDefId", "gadget"},
                           {"fields", QJsonArray{"GadgetId", "Label"}}};
    return MgrFixture::document({MgrFixture::dataDefEntry("gadget", gadget),
                                 MgrFixture::dataDefEntry("gadgetPart", part)},
                                {table});
}

// The article table as its table object declares it (two of its columns).
OV_TableDef registryArticleTable()
{
    // Ids and types are given outright here instead of being derived from the column order. EAN
    // carries id 10316, type 10 and length 13; the type and length are what fieldQuestions expects
    // for the bare path "EAN".
    OV_TableDef def;
    def.setTableName(QStringLiteral("Article"));
    def.addField(QStringLiteral("Id"), 10306, 30);
    def.addField(QStringLiteral("EAN"), 10316, 10, 13);
    return def;
}

} // namespace

// Qt Test runs initTestCase once before the tests and cleanupTestCase once after them. A slot with
// a _data partner runs once per row, so fieldQuestions loads the document anew for each of its
// rows.
class TestMgrRegistry : public QObject
{
    Q_OBJECT
private:
    // Shared by all tests of the class, so a document written by one test is still there for the
    // next. Tests that only call freshManager still expect their numbers to start at 1, because
    // they never run the load.
    QTemporaryDir m_dir;

    // Returns null when writing or loading fails. QVERIFY cannot be used in here because it leaves
    // the function with a plain return, so each caller has to check the pointer before using it.
    OV_DataObjectManager *loadGadgets()
    {
        // The manager is taken before the load, and the start-up routine gets no pointer to it;
        // the tests rely on the routine filling this same manager. The document must be on disk
        // first, and if writing it fails the load is not attempted.
        OV_DataObjectManager *m = MgrFixture::freshManager(m_dir.path());
        // The article's start-up routine: article fields, then the load.
        if (!MgrFixture::writeDocument(m_dir.path(), gadgetDocument())
            || !Orvelo_Artikel::initDataDefinitions())
            return nullptr;
        return m;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to be in place before the first loadGadgets call, since the article field cases
        // depend on the columns this function supplies.
        OV_BuiltinTables::setTableDefSource(QStringLiteral("Article"), registryArticleTable);
    }
    void cleanupTestCase()
    {
        // The source is set through a static call and outlives this object, so an empty function
        // replaces it. The reset likewise drops the definitions that the last test left in the
        // manager.
        OV_BuiltinTables::setTableDefSource(QStringLiteral("Article"), {});
        MgrFixture::manager()->reset();
    }

    // Numbers follow registration order; a repeated name takes the name over
    // while the earlier definition stays reachable by its number.
    void numbering_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("numberOfName");
        QTest::newRow("distinct") << QStringList{"a", "b", "c"} << QList<int>{1, 2, 3};
        // The definitions get 1, 2 and 3. The second "a" takes over the name, so both lookups of
        // "a" give 3 while number 1 still leads to the first one.
        QTest::newRow("repeat takes the name") << QStringList{"a", "b", "a"} << QList<int>{3, 2, 3};
        QTest::newRow("three times") << QStringList{"x", "x", "x"} << QList<int>{3, 3, 3};
    }
    void numbering()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, numberOfName);
        OV_DataObjectManager *m = MgrFixture::freshManager(m_dir.path());
        QList<OV_DataDef> defs;
        for (const QString &name : names) {
            defs.append(namedDef(name));
            // The number must show up in the caller's own object: the checks below read it from
            // defs and also require that the filed definition shares its data with that object.
            m->addDataDef(defs.last());
        }
        QCOMPARE(m->lastDataDefId(), int(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(defs.at(i).id(), i + 1);
            QVERIFY(m->dataDefById(i + 1).sharesDataWith(defs.at(i)));
            QCOMPARE(m->dataDefNo(names.at(i)), numberOfName.at(i));
            QCOMPARE(m->dataDef(names.at(i)).id(), numberOfName.at(i));
        }
        QCOMPARE(m->dataDefsById().size(), names.size());
        // By number every registration counts, by name only distinct names do: "a", "b", "a"
        // leaves three entries by number and two by name.
        QCOMPARE(m->dataDefs().size(), QSet<QString>(names.begin(), names.end()).size());
    }

    // Document entries from 1517, the built-ins after them, run-time
    // registrations after those.
    void numberingAroundTheLoad()
    {
        OV_DataObjectManager *m = loadGadgets();
        QVERIFY(m);
        QCOMPARE(m->dataDefNo("gadget"), 1517);
        QCOMPARE(m->dataDefNo("gadgetPart"), 1518);
        // The built-ins fill 1519 to 1543, which is 25 numbers, so the first run-time registration
        // gets 1544. Adding an entry to the document or to the built-ins moves these values.
        QCOMPARE(m->dataDefNo("sys_class_system_values"), 1519);
        QCOMPARE(m->dataDefNo("PriceStufe"), 1543);
        QCOMPARE(m->dataDefName(1517), QStringLiteral("gadget"));
        OV_DataDef late = namedDef("late");
        m->addDataDef(late);
        QCOMPARE(late.id(), 1544);
        m->addDataDef(namedDef("gadget"));
        QCOMPARE(m->dataDefNo("gadget"), 1545);
        QCOMPARE(m->dataDefById(1517).dataDefId(), QStringLiteral("gadget"));
    }

    void unknownNamesAndNumbers()
    {
        OV_DataObjectManager *m = MgrFixture::freshManager(m_dir.path());
        m->addDataDef(namedDef("known"));
        QVERIFY(!m->hasDataDef("unknown"));
        // An unknown name or number yields an empty definition with id -1, not a failure, so
        // callers can chain calls on the result.
        QCOMPARE(m->dataDef("unknown").id(), -1);
        QVERIFY(m->dataDef("unknown").dataDefId().isEmpty());
        QCOMPARE(m->dataDefNo("unknown"), -1);
        // The second argument replaces -1 as the answer for an unknown name.
        QCOMPARE(m->dataDefNo("unknown", 0), 0);
        QCOMPARE(m->dataDefById(77).id(), -1);
        QCOMPARE(m->masterKeyFieldId(77), -1);
        QVERIFY(m->defaultValues(77).isEmpty());
        QVERIFY(m->tableViewFieldIds(77).isEmpty());
        QVERIFY(m->tableViewFieldTypes(77).isEmpty());
        // The result keeps one entry per requested field, 0 for each that cannot be resolved, so
        // it stays aligned with the list passed in.
        QCOMPARE(m->fieldTypes(77, {1, 2}), (QList<int>{0, 0}));
        // Questions never register anything.
        QCOMPARE(m->dataDefs().size(), 1);
        QCOMPARE(m->dataDefsById().size(), 1);
        QCOMPARE(m->dataDefIds().size(), 1);
    }

    void fieldQuestions_data()
    {
        QTest::addColumn<QString>("question");
        // For the two ByPath questions this column holds the whole path, and "field" stays empty.
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("expected");
        // Columns of the table give ids and types; fields without a column
        // keep their provisional id (357 + place in the sorted field list).
        QTest::newRow("id of a column") << "detailFieldId" << "gadget" << "Title" << 10308;
        // Sorted, the fields are Amount, Id, Kind, Note, Title. Note is at place 3 counted from 0,
        // so its id is 357 + 3 = 360.
        QTest::newRow("id without column") << "detailFieldId" << "gadget" << "Note" << 360;
        QTest::newRow("id of unknown field") << "detailFieldId" << "gadget" << "Nope" << -1;
        QTest::newRow("id in unknown def") << "detailFieldId" << "nodef" << "Title" << -1;
        QTest::newRow("id in unlinked def") << "detailFieldId" << "gadgetPart" << "Label" << 358;
        QTest::newRow("length") << "fieldLength" << "gadget" << "Title" << 40;
        QTest::newRow("length unknown field") << "fieldLength" << "gadget" << "Nope" << 0;
        QTest::newRow("length unknown def") << "fieldLength" << "nodef" << "Title" << 0;
        QTest::newRow("type by path String") << "fieldTypeByPath" << "gadget__Title" << "" << 10;
        QTest::newRow("type by path Double") << "fieldTypeByPath" << "gadget__Amount" << "" << 6;
        QTest::newRow("type without column") << "fieldTypeByPath" << "gadget__Note" << "" << 0;
        QTest::newRow("type unknown def") << "fieldTypeByPath" << "nodef__Title" << "" << 0;
        QTest::newRow("type three parts") << "fieldTypeByPath" << "gadget__Title__x" << "" << 0;
        // A path without "__" names an article field, two parts name a definition and its field,
        // and three parts give 0.
        QTest::newRow("type of an article field") << "fieldTypeByPath" << "EAN" << "" << 10;
        QTest::newRow("type unknown article field") << "fieldTypeByPath" << "NOPE" << "" << 0;
        QTest::newRow("length by path") << "fieldLengthByPath" << "gadget__Title" << "" << 40;
        QTest::newRow("length of an article field") << "fieldLengthByPath" << "EAN" << "" << 13;
        QTest::newRow("length three parts") << "fieldLengthByPath" << "a__b__c" << "" << 0;
        // The definition has a "key" entry but no master definition, and the answer is -1.
        QTest::newRow("master key id") << "masterKeyFieldId" << "gadget" << "" << -1;
    }
    void fieldQuestions()
    {
        QFETCH(QString, question);
        QFETCH(QString, dataDefId);
        QFETCH(QString, field);
        QFETCH(int, expected);
        OV_DataObjectManager *m = loadGadgets();
        QVERIFY(m);
        // No row expects -99, so a misspelt question name fails the comparison instead of passing
        // by chance.
        int answer = -99;
        if (question == "detailFieldId")
            answer = m->detailFieldId(dataDefId, field);
        else if (question == "fieldLength")
            answer = m->fieldLength(dataDefId, field);
        else if (question == "fieldTypeByPath")
            answer = m->fieldTypeByPath(dataDefId);
        else if (question == "fieldLengthByPath")
            answer = m->fieldLengthByPath(dataDefId);
        else if (question == "masterKeyFieldId")
            answer = m->masterKeyFieldId(m->dataDefNo(dataDefId));
        QCOMPARE(answer, expected);
    }

    void listQuestions()
    {
        OV_DataObjectManager *m = loadGadgets();
        QVERIFY(m);
        const int gadget = m->dataDefNo("gadget");
        // "Missing" keeps its place as -1 here and as type 0 below, so ids and types can be read
        // side by side by position.
        QCOMPARE(m->tableViewFieldIds(gadget), (QList<int>{10308, -1, 10310}));
        QCOMPARE(m->tableViewFieldIds(QStringLiteral("gadget")), (QList<int>{10308, -1, 10310}));
        QCOMPARE(m->tableViewFieldTypes(gadget), (QList<int>{10, 0, 2}));
        QCOMPARE(m->fieldTypes(gadget, {10309, 10307, 999}), (QList<int>{6, 30, 0}));
        QCOMPARE(m->defaultValues(gadget), (QMap<int, QVariant>{{10310, 3}}));
    }

    void dataParametersLaterReplaces()
    {
        OV_DataObjectManager *m = MgrFixture::freshManager(m_dir.path());
        OV_DataParameter first;
        first.setDataDefId("article__EAN");
        first.setMaxLength(13);
        OV_DataParameter second;
        second.setDataDefId("article__EAN");
        second.setMaxLength(14);
        OV_DataParameter other;
        other.setDataDefId("Medien__QUELLE");
        // The two entries for the same id are not adjacent, so the replacement has to work by id
        // across the whole list. Three entries go in, two remain, and the later length 14 wins.
        m->setDataParameters({first, other, second});
        const auto parameters = m->dataParameters();
        QCOMPARE(parameters.size(), 2);
        QCOMPARE(parameters.value("article__EAN").maxLength(), 14);
    }

    void definitionErrorsCollectEveryDefinition()
    {
        OV_DataObjectManager *m = MgrFixture::freshManager(m_dir.path());
        OV_DataDef a = namedDef("a");
        OV_DataDef b = namedDef("b");
        a.addError("first");
        b.addError("second");
        m->addDataDef(a);
        m->addDataDef(b);
        QStringList errors = m->definitionErrors();
        // Sorting keeps the test independent of the order in which the definitions are visited.
        errors.sort();
        QCOMPARE(errors, (QStringList{"first", "second"}));
    }

    // Registrations from several threads at once: every definition gets its
    // own number and every one is filed.
    void concurrentRegistrations()
    {
        OV_DataObjectManager *m = MgrFixture::freshManager(m_dir.path());
        constexpr int threads = 8;
        constexpr int perThread = 200;
        std::vector<QFuture<QList<int>>> futures;
        for (int t = 0; t < threads; ++t) {
            // The thread index is captured by value because the loop goes on changing it while the
            // tasks run. The manager pointer is shared by all tasks on purpose.
            futures.push_back(QtConcurrent::run([m, t] {
                QList<int> numbers;
                for (int i = 0; i < perThread; ++i) {
                    OV_DataDef def = namedDef(QStringLiteral("t%1_%2").arg(t).arg(i));
                    m->addDataDef(def);
                    numbers.append(def.id());
                    // Readers run alongside the writers.
                    if (m->dataDef(def.dataDefId()).id() != def.id())
                        numbers.append(-1);
                }
                return numbers;
            }));
        }
        QSet<int> seen;
        for (auto &future : futures) {
            // result() blocks until its task has finished, so all writers are done before the
            // manager's totals are compared.
            for (int number : future.result())
                seen.insert(number);
        }
        QVERIFY(!seen.contains(-1));
        // A set drops duplicates, so 8 * 200 = 1600 distinct numbers mean that no number was
        // handed out twice. With the last number also at 1600, none was skipped either.
        QCOMPARE(seen.size(), threads * perThread);
        QCOMPARE(m->lastDataDefId(), threads * perThread);
        QCOMPARE(m->dataDefsById().size(), threads * perThread);
    }
};

IV_TEST_CLASS(TestMgrRegistry)
#include "tst_mgr_registry.moc"
