/*
 * Checks the definitions and tables that the data definition manager supplies itself, next to what
 * a JSON document declares. Before a test function runs, a fresh manager is bound to a temporary
 * directory. The test may then install table sources or a completer, and load() writes a document
 * there and runs the initialisation. Results are read back through the manager and the table
 * registry, both of which are reached statically. Because that state is shared by the whole
 * process, the hooks have to be in place before load() and be taken out again after the test.
 */
#include "TestMain.h"
#include "tst_mgr_fixture.h"

#include "core/datadef/OV_BuiltinTables.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/Orvelo_Artikel.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The order counts here, not just the names. orderAndNumbers() expects entry i to have the number
// 1518 + i when one document entry precedes the list, so index 0 is 1518 and "PriceStufe" at index
// 24 is 1542. A name inserted in the middle shifts the expected number of those behind it.
const QStringList kBuiltinNames{
    "sys_class_system_values", "sys_class_system_properties", "sys_class_system_units",
    "classSystem", "sys_class_system_classes", "sys_class_class_x_property",
    "sys_class_system_keywords", "Flags", "ArticleXFlag", "TextEntry", "GroupSystemTextGroup",
    "ArtikelTextGroup", "MedienTextGroup", "Dimension", "Medien", "MedienGueltigkeit",
    "MedienVerwendung", "MedienDetails", "MedienSprache", "article", "VK_PREIS", "EK_PREIS",
    "VK_M_US_Price", "PreisStaffel", "PriceStufe"};

// The fixed tables and whether their definition is also filed by name.
const QList<std::pair<QString, bool>> kFixedTables{
    {"sys_class_system_values", true}, {"sys_class_system_properties", true},
    {"sys_class_system_keywords", true}, {"sys_class_class_x_property", true},
    {"sys_class_system_classes", true}, {"sys_class_system", true},
    {"sys_class_system_units", true}, {"Supplier", true}, {"EANList", true},
    {"Article", false}, {"Prices", true}, {"PriceStaffel", true}, {"PriceStufe", true},
    {"Assortments", true}, {"Texts", true}, {"Clients", false}, {"Medien", false},
    {"MedienVerwendung", false}, {"MedienDetails", false}, {"MedienSprache", false},
    {"Dimensions", false}, {"Flags", false}, {"ArticleXFlag", false}};

// Builds a table with a single column whose name tells where the definition came from. A test can
// then see from the registry whether the source or some earlier declaration supplied the table.
OV_TableDef markedTable(const QString &name, const QString &marker)
{
    OV_TableDef def;
    def.setTableName(name);
    def.addField(marker, 10306, 10);
    return def;
}

// Takes the list by value, so the caller's list keeps its order. Used where a test checks which
// details a definition has but not their sequence.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Qt Test runs the private slots as tests; the helpers in the plain private section are not run by
// themselves. A slot ending in _data fills the rows for the slot of the same name, which then runs
// once per row.
class TestMgrBuiltins : public QObject
{
    Q_OBJECT
private:
    // Owned by the test object: init() creates it and cleanup() deletes it, so a document written
    // by one test is not found by the next.
    QTemporaryDir *m_dir = nullptr;
    // Number of calls per table name. A table whose source was not asked has no entry, and value()
    // then gives 0, which registeredTablesAreKept() relies on.
    QHash<QString, int> m_sourceCalls;

    // Returns nullptr when the document cannot be written or the initialisation reports failure,
    // so callers check the pointer before using it. The initialisation is not started if writing
    // failed. Sources and completers must be set before this call, because they are asked while it
    // runs.
    OV_DataObjectManager *load(const QJsonObject &document)
    {
        if (!MgrFixture::writeDocument(m_dir->path(), document) || !Orvelo_Artikel::initDataDefinitions())
            return nullptr;
        return MgrFixture::manager();
    }

    // Every fixed table object "exists": its definition carries a column
    // named after the object, and the calls are counted.
    void installFixedTables()
    {
        for (const auto &[name, alsoByName] : kFixedTables) {
            // The lambda needs its own copy of the name: a structured binding cannot be captured
            // portably before C++20, and the source is called long after this iteration ended.
            const QString table = name;
            // The source keeps a pointer to this test object for the counter, one reason why
            // cleanup() has to remove it.
            OV_BuiltinTables::setTableDefSource(table, [this, table] {
                ++m_sourceCalls[table];
                return markedTable(table, QStringLiteral("FromObject"));
            });
        }
    }

    // Replaces each hook with an empty function. This matters most for the completer, since
    // attributeValuesCompleted() installs one that refers to a local variable of that function;
    // left in place, a later load could call it after the variable is gone.
    void removeFixedTables()
    {
        for (const auto &entry : kFixedTables)
            OV_BuiltinTables::setTableDefSource(entry.first, {});
        OV_BuiltinTables::setTableDefCompleter("AttributesValues", {});
    }

private Q_SLOTS:
    // Runs before each test function and before each data row, so a row starts with its own
    // directory, a fresh manager and call counts at zero.
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        MgrFixture::freshManager(m_dir->path());
        m_sourceCalls.clear();
    }
    // Qt Test calls this even when a check in the test failed and returned early. Hooks are
    // therefore removed here and not at the end of the tests that install them.
    void cleanup()
    {
        removeFixedTables();
        delete m_dir;
        MgrFixture::manager()->reset();
    }

    // ---- the 25 definitions ----

    void orderAndNumbers()
    {
        // The document's entry is numbered first and takes 1517; the built-ins follow without a
        // gap, which makes 1517 + 25 = 1542 the last number.
        OV_DataObjectManager *m = load(MgrFixture::document({MgrFixture::dataDefEntry("first")}));
        QVERIFY(m);
        QCOMPARE(m->dataDefNo("first"), 1517);
        for (int i = 0; i < kBuiltinNames.size(); ++i)
            QCOMPARE(m->dataDefById(1518 + i).dataDefId(), kBuiltinNames.at(i));
        QCOMPARE(m->lastDataDefId(), 1517 + 25);
    }

    // Ids as the definitions declare them (tables not registered: no link).
    void fieldIds_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("id");
        QTest::newRow("values") << "sys_class_system_values" << "ValueCode" << 10309;
        QTest::newRow("properties gap") << "sys_class_system_properties" << "Length" << 10318;
        QTest::newRow("units") << "sys_class_system_units" << "NISTName" << 10318;
        QTest::newRow("class system") << "classSystem" << "Url" << 10310;
        QTest::newRow("classes") << "sys_class_system_classes" << "Name" << 10312;
        QTest::newRow("class x property") << "sys_class_class_x_property" << "Sequence" << 10312;
        QTest::newRow("keywords") << "sys_class_system_keywords" << "KeywordCode" << 10311;
        QTest::newRow("flags") << "Flags" << "Active" << 359;
        QTest::newRow("article x flag") << "ArticleXFlag" << "FlagId" << 358;
        QTest::newRow("text entry") << "TextEntry" << "Text" << 361;
        QTest::newRow("group system texts") << "GroupSystemTextGroup" << "GRUPPENBESCHREIBUNG" << 362;
        QTest::newRow("article texts: type") << "ArtikelTextGroup" << "MARKETINGNAME" << 383;
        QTest::newRow("article texts: text field") << "ArtikelTextGroup" << "LanguageId" << 358;
        QTest::newRow("media texts: type") << "MedienTextGroup" << "LANGTEXT" << 388;
        // An expected id of -1 means that the definition has no such field. These rows guard the
        // differences between similar definitions, such as EK_PREIS, which lacks the UNTERGRENZE
        // that VK_PREIS has.
        QTest::newRow("media texts: no article type") << "MedienTextGroup" << "TEXT1" << -1;
        QTest::newRow("dimension") << "Dimension" << "MASSEINHEIT" << 360;
        QTest::newRow("media") << "Medien" << "DOKUMENTTYP" << 369;
        QTest::newRow("media without 357") << "Medien" << "Sequence" << 358;
        QTest::newRow("media usage") << "MedienVerwendung" << "AUDIOTRANSCRIPT" << 363;
        QTest::newRow("media details") << "MedienDetails" << "Value" << 359;
        QTest::newRow("media language") << "MedienSprache" << "Sprache" << 358;
        QTest::newRow("article") << "article" << "EAN" << 366;
        QTest::newRow("article 10300 range") << "article" << "ArticleState" << 10309;
        QTest::newRow("sales price lower bound") << "VK_PREIS" << "UNTERGRENZE" << 368;
        QTest::newRow("sales price") << "VK_PREIS" << "PREIS" << 365;
        QTest::newRow("purchase price: no lower bound") << "EK_PREIS" << "UNTERGRENZE" << -1;
        QTest::newRow("purchase price") << "EK_PREIS" << "ArticleId" << 358;
        QTest::newRow("US price") << "VK_M_US_Price" << "GEBUNDEN" << 370;
        QTest::newRow("price scale") << "PreisStaffel" << "MONETAER" << 365;
        // The ids of this definition start at 0, so 0 is a valid field id here and only -1 stands
        // for a missing field.
        QTest::newRow("price step") << "PriceStufe" << "ArticleId" << 0;
        QTest::newRow("price step quantity code") << "PriceStufe" << "MENGEKZ" << 6;
    }
    void fieldIds()
    {
        QFETCH(QString, dataDefId);
        QFETCH(QString, field);
        QFETCH(int, id);
        // No table sources are installed and the document declares nothing, so the ids come from
        // the definitions alone.
        OV_DataObjectManager *m = load(MgrFixture::document({}));
        QVERIFY(m);
        QCOMPARE(m->detailFieldId(dataDefId, field), id);
    }

    void tablesAndMasters_data()
    {
        // An empty table means that the definition names no table, and an empty master that it is
        // not subordinate to another definition. The table name can differ from the definition's
        // own: "classSystem" uses "sys_class_system" and "PreisStaffel" uses "PriceStaffel".
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("classId");
        QTest::newRow("values") << "sys_class_system_values" << "sys_class_system_values" << "classSystem" << "";
        QTest::newRow("class system") << "classSystem" << "sys_class_system" << "" << "";
        QTest::newRow("x property") << "sys_class_class_x_property" << "" << "" << "";
        QTest::newRow("keywords") << "sys_class_system_keywords" << "" << "classSystem" << "";
        // GroupSystemEntry is not one of the built-ins, and the document here is empty. The
        // master's name is kept all the same, so a definition can name a master that is not
        // loaded.
        QTest::newRow("text group")
            << "GroupSystemTextGroup" << "GroupSystemEntryText" << "GroupSystemEntry" << "OV_GroupItem";
        QTest::newRow("article texts") << "ArtikelTextGroup" << "Texts" << "article" << "OV_GroupItem";
        QTest::newRow("media validity") << "MedienGueltigkeit" << "MedienGueltigkeit" << "Medien" << "";
        QTest::newRow("article") << "article" << "Article" << "" << "";
        QTest::newRow("sales price") << "VK_PREIS" << "Prices" << "article" << "Price";
        QTest::newRow("price scale") << "PreisStaffel" << "PriceStaffel" << "EK_PREIS" << "";
        QTest::newRow("price step") << "PriceStufe" << "PriceStufe" << "EK_PREIS" << "";
    }
    void tablesAndMasters()
    {
        QFETCH(QString, dataDefId);
        QFETCH(QString, table);
        QFETCH(QString, master);
        QFETCH(QString, classId);
        OV_DataObjectManager *m = load(MgrFixture::document({}));
        QVERIFY(m);
        const OV_DataDef def = m->dataDef(dataDefId);
        QCOMPARE(def.tableName(), table);
        QCOMPARE(def.masterDataDefId(), master);
        QCOMPARE(def.classId(), classId);
    }

    void tellingSettings()
    {
        OV_DataObjectManager *m = load(MgrFixture::document({}));
        QVERIFY(m);
        const OV_DataDef medien = m->dataDef("Medien");
        // The fallback key is held both as names and as ids, and the two must agree: QUELLE is
        // field 360 of this definition.
        QCOMPARE(medien.fallbackKeyFields(), QStringList{"QUELLE"});
        QCOMPARE(medien.fallbackKeyFieldIds(), QList<int>{360});
        QCOMPARE(medien.key(), (QStringList{"DOKUMENTART", "DOKUMENTTYP"}));
        QVERIFY(medien.isValidListField("QUELLE"));
        QVERIFY(medien.isReadOnlyField("DownloadedFileName"));
        QCOMPARE(medien.sequenceFieldId(), 358);
        // Read from the outside in: the field Sequence of Medien appears in the detail definition
        // MedienSprache under the name MedienSeq. The validity table uses the same pair of names
        // in its foreign key.
        QCOMPARE(medien.fieldsUsedByDetailEntriesAsKey().value("Sequence").value("MedienSprache"),
                 QStringLiteral("MedienSeq"));

        QVERIFY(!m->dataDef("TextEntry").dbAutoLoad());
        QVERIFY(!m->dataDef("VK_PREIS").dbAutoLoad());
        QVERIFY(m->dataDef("EK_PREIS").dbAutoLoad());
        QCOMPARE(m->dataDef("TextEntry").mapping("LanguageId"), QStringLiteral("language"));
        QCOMPARE(m->dataDef("MedienGueltigkeit").mapping("CountryId"), QStringLiteral("country"));

        // The lists are compared in order, so the position of a key field is part of the check.
        // The sales price has UNTERGRENZE as a fourth key field; the purchase price has no such
        // field and its key ends with LAND.
        QCOMPARE(m->dataDef("VK_PREIS").key(),
                 (QStringList{"PriceType", "GUELTIGKEITSBEGINN", "LAND", "UNTERGRENZE"}));
        QCOMPARE(m->dataDef("EK_PREIS").key(), (QStringList{"PriceType", "GUELTIGKEITSBEGINN", "LAND"}));
        // These are the details a definition names itself, which is separate from the link through
        // the master. PreisStaffel and PriceStufe have EK_PREIS as their master, yet VK_PREIS
        // lists both and VK_M_US_Price lists the first.
        QCOMPARE(m->dataDef("VK_PREIS").detailDataDefs(), (QStringList{"PreisStaffel", "PriceStufe"}));
        QCOMPARE(m->dataDef("VK_M_US_Price").detailDataDefs(), QStringList{"PreisStaffel"});
        QCOMPARE(m->dataDef("EK_PREIS").mandatoryFields(),
                 (QStringList{"GUELTIGKEITSBEGINN", "PREIS", "WAEHRUNG", "UMSATZSTEUER"}));
        // Table views ending with a column of empty name.
        for (const char *name : {"VK_M_US_Price", "PreisStaffel", "PriceStufe"})
            QCOMPARE(m->dataDef(name).tableViewFields().last(), QString());
        // The 11 includes the last column with the empty name.
        QCOMPARE(m->dataDef("VK_M_US_Price").tableViewFields().size(), 11);

        // Defaults keep their types.
        QCOMPARE(m->dataDef("ArtikelTextGroup").defaults().value("TextGroupId"), QVariant(10));
        QCOMPARE(m->dataDef("MedienTextGroup").defaults().value("TextGroupId"), QVariant(20));
        QCOMPARE(m->dataDef("VK_M_US_Price").defaults().value("PriceType"), QVariant(3));
        const QVariant emptyText = m->dataDef("Dimension").defaults().value("MASSANGABE");
        // The type is checked first because a missing default would give an invalid QVariant,
        // whose toString() is empty as well.
        QCOMPARE(emptyText.typeId(), int(QMetaType::QString));
        QVERIFY(emptyText.toString().isEmpty());

        const QVariant initial = m->dataDef("PreisStaffel").initialValues().value("MONETAER");
        // Expects an int without a value. A stored 0 would have the same type but would not be
        // null, and a missing entry would be null but without the int type, so both checks are
        // needed.
        QCOMPARE(initial.typeId(), int(QMetaType::Int));
        QVERIFY(initial.isNull());

        const OV_DataDef articleTexts = m->dataDef("ArtikelTextGroup");
        QVERIFY(articleTexts.fields().contains("EAN"));
        QVERIFY(articleTexts.groupFields().contains("MARKETINGNAME"));
        QVERIFY(!articleTexts.groupFields().contains("LANGTEXT"));
        QCOMPARE(articleTexts.linkName(), QStringLiteral("Language"));
        QCOMPARE(articleTexts.linkField(), QStringLiteral("SPRACHE"));
        const OV_DataDef mediaTexts = m->dataDef("MedienTextGroup");
        // Two different maps: KurzTextLocked is mapped to the entry field Locked, while
        // LangTextLocked is linked to the group field LANGTEXT it goes with.
        QCOMPARE(mediaTexts.groupEntryFieldMap().value("KurzTextLocked"), QStringLiteral("Locked"));
        QCOMPARE(mediaTexts.groupFieldLinks().value("LangTextLocked"), QStringLiteral("LANGTEXT"));
        QVERIFY(mediaTexts.isInternalField("Locked"));
        QVERIFY(m->dataDef("article").isInternalField("LastDataStatusCalculated"));
    }

    // ---- linking to masters ----

    void mastersWithTheShippedDocument()
    {
        // The raw JSON is read alongside the loaded manager, so the expected links are worked out
        // from the document and not from the result under test.
        const QJsonArray entries = MgrFixture::shippedDocument().value("dataDef").toArray();
        OV_DataObjectManager *m = load(MgrFixture::shippedDocument());
        QVERIFY(m);

        QStringList withoutMaster;
        QStringList rootEntries;
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = value.toObject();
            // A missing key also gives an empty string, so entries without the key and entries
            // with an empty value fall into the same group. Entries that name some other master
            // are in neither list.
            const QString master = entry.value("masterDataDefId").toString();
            if (master.isEmpty())
                withoutMaster.append(entry.value("dataDefId").toString());
            else if (master == QLatin1String("root"))
                rootEntries.append(entry.value("dataDefId").toString());
        }
        // The two counts are tied to the shipped document and have to be adjusted when entries of
        // these kinds are added or removed. They also keep the loops below from passing on empty
        // lists.
        QCOMPARE(withoutMaster.size(), 29);
        QCOMPARE(rootEntries.size(), 16);

        // An own, changeable copy, because removeDuplicates() alters the list it is called on.
        QStringList articleDetails = m->dataDef("article").detailDataDefList();
        for (const QString &name : withoutMaster) {
            // An entry that names no master ends up under "article", and the link has to exist in
            // both directions: the entry knows its master and the master lists the entry.
            QCOMPARE(m->dataDef(name).masterDataDefId(), QStringLiteral("article"));
            QVERIFY2(articleDetails.contains(name), qPrintable(name));
        }
        for (const char *name : {"Flags", "ArticleXFlag", "TextEntry", "ArtikelTextGroup", "MedienTextGroup",
                                 "Dimension", "Medien", "VK_PREIS", "EK_PREIS", "VK_M_US_Price"})
            QVERIFY2(articleDetails.contains(name), name);
        // The 29 document entries plus the ten built-ins named above make 39. The exact size rules
        // out further details, and removeDuplicates() returning 0 rules out one listed twice.
        QCOMPARE(articleDetails.size(), 29 + 10);
        QCOMPARE(articleDetails.removeDuplicates(), 0);

        // "root" is no definition: those entries are nobody's details.
        QVERIFY(!m->hasDataDef("root"));
        for (const OV_DataDef &def : m->dataDefs()) {
            for (const QString &root : rootEntries)
                QVERIFY(!def.detailDataDefList().contains(root));
        }
        QCOMPARE(sorted(m->dataDef("EK_PREIS").detailDataDefList()), (QStringList{"PreisStaffel", "PriceStufe"}));
        QCOMPARE(sorted(m->dataDef("Medien").detailDataDefList()),
                 (QStringList{"MedienDetails", "MedienGueltigkeit", "MedienSprache", "MedienVerwendung"}));
        QCOMPARE(sorted(m->dataDef("classSystem").detailDataDefList()),
                 (QStringList{"sys_class_system_classes", "sys_class_system_keywords",
                              "sys_class_system_properties", "sys_class_system_units",
                              "sys_class_system_values"}));
        // The master comes from the document and the detail is built in, so linking has to work
        // across the two origins.
        QVERIFY(m->dataDef("GroupSystemEntry").detailDataDefList().contains("GroupSystemTextGroup"));
    }

    // A document entry stands in place of the built-in of its name; the
    // built-in sub-records become its details.
    void documentEntrySuppressesBuiltin()
    {
        const QJsonObject medien{{"fields", QJsonArray{"ArticleId", "QUELLE", "Sequence"}},
                                 {"masterDataDefId", "article"}};
        OV_DataObjectManager *m = load(MgrFixture::document({MgrFixture::dataDefEntry("Medien", medien)}));
        QVERIFY(m);
        // The entry is numbered as a document entry, 1517, and the built-in of the same name is
        // left out. The remaining 24 built-ins get 1518 to 1541, so there are still 25 definitions
        // in total and the last number is one lower than with an unrelated entry.
        QCOMPARE(m->dataDefNo("Medien"), 1517);
        QCOMPARE(m->dataDef("Medien").fields(), (QStringList{"ArticleId", "QUELLE", "Sequence"}));
        QCOMPARE(m->dataDefs().size(), 25);
        QCOMPARE(m->lastDataDefId(), 1517 + 24);
        // The four sub-records find their master by name, so they attach to the document's Medien
        // although it was not the definition they were declared with.
        QCOMPARE(sorted(m->dataDef("Medien").detailDataDefList()),
                 (QStringList{"MedienDetails", "MedienGueltigkeit", "MedienSprache", "MedienVerwendung"}));
    }

    // ---- group indexes ----

    void groupIndexes()
    {
        OV_DataObjectManager *m = load(MgrFixture::document({}));
        QVERIFY(m);
        // Within a group a definition is found by its default values keyed by field id. The three
        // lookups can only succeed together if those defaults differ between the price
        // definitions.
        const auto prices = m->dbGroupIndex().value("Price");
        QCOMPARE(prices.size(), 3);
        for (const char *name : {"VK_PREIS", "EK_PREIS", "VK_M_US_Price"}) {
            const OV_DataDef def = m->dataDef(name);
            // Checks for the same underlying data, not just equal content, so the index and the
            // manager refer to one definition.
            QVERIFY(prices.value(OV_DefaultValueKey(def.defaultValuesById())).sharesDataWith(def));
        }
        const auto texts = m->groupEntryIndex().value("TextEntry");
        // The text groups are told apart by defaults such as TextGroupId, which is 10 for
        // ArtikelTextGroup and 20 for MedienTextGroup.
        QCOMPARE(texts.size(), 2);
        const OV_DataDef mediaTexts = m->dataDef("MedienTextGroup");
        QVERIFY(texts.value(OV_DefaultValueKey(mediaTexts.defaultValuesById())).sharesDataWith(mediaTexts));
        QVERIFY(!m->dbGroupIndex().contains(""));
    }

    // ---- tables declared in code ----

    void fixedTables()
    {
        // Has to come before load(), because the sources are asked during the load.
        installFixedTables();
        OV_DataObjectManager *m = load(MgrFixture::document({}));
        QVERIFY(m);
        const QHash<QString, OV_TableDef> byName = m->tableDefsByName();
        for (const auto &[name, alsoByName] : kFixedTables) {
            // All the tables must reach the registry, whether or not the manager also files them
            // by name. The count of exactly 1 shows that a load does not ask a source twice.
            QVERIFY2(OV_TableDefRegistry::value(name).fieldIdsByName().contains("FromObject"), qPrintable(name));
            QCOMPARE(byName.contains(name), alsoByName);
            QCOMPARE(m_sourceCalls.value(name), 1);
        }
        // Only the media validity table is declared for the schema creator.
        QCOMPARE(m->declaredTables(), QStringList{"MedienGueltigkeit"});
        QVERIFY(byName.contains("MedienGueltigkeit"));
        // Linked to the table's ids.
        QCOMPARE(m->detailFieldId("Flags", "FromObject"), -1);
        // The definition takes the type from its table: column 357 is ArticleId, declared there
        // with type 30.
        QCOMPARE(m->dataDef("MedienGueltigkeit").fieldType(357), 30);
    }

    // A definition registered before (document, database or a table object
    // created earlier) keeps its place; the object is not asked.
    void registeredTablesAreKept()
    {
        installFixedTables();
        // A table object created before the load has filed its definition.
        OV_TableDef early = OV_TableDefRegistry::findOrCreate("Prices");
        early.setTableName("Prices");
        const QJsonObject flags{{"tableName", "Flags"},
                                {"fields", QJsonArray{QJsonObject{{"name", "FromDocument"}, {"type", "String"}}}}};
        OV_DataObjectManager *m = load(MgrFixture::document({}, {flags}));
        QVERIFY(m);
        QVERIFY(OV_TableDefRegistry::value("Flags").fieldIdsByName().contains("FromDocument"));
        QCOMPARE(m_sourceCalls.value("Flags"), 0);
        // The opposite of the entry in kFixedTables: a Flags table from a source is not filed by
        // name, but one declared by the document is.
        QVERIFY(m->tableDefsByName().contains("Flags"));
        QVERIFY(OV_TableDefRegistry::value("Prices").sharesDataWith(early));
        QCOMPARE(m_sourceCalls.value("Prices"), 0);
        // Also reversed: Prices is filed by name when its source supplies it, but not when the
        // registry already held it before the load.
        QVERIFY(!m->tableDefsByName().contains("Prices"));
    }

    void attributeValuesCompleted_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::newRow("declared by the document") << true;
        QTest::newRow("not declared") << false;
    }
    void attributeValuesCompleted()
    {
        QFETCH(bool, declared);
        int calls = 0;
        // The completer receives the definition by value, yet the added column is expected in the
        // registry. This works because copies of an OV_TableDef share their data.
        OV_BuiltinTables::setTableDefCompleter("AttributesValues", [&calls](OV_TableDef def) {
            ++calls;
            def.addField("Completed", 20000, 2);
        });
        QJsonArray tables;
        // The declaration has a name and no fields, so the column Completed can only come from the
        // completer.
        if (declared)
            tables.append(QJsonObject{{"tableName", "AttributesValues"}});
        QVERIFY(load(MgrFixture::document({}, tables)));
        // A completer does not create a table: without a declaration it is not called, and the
        // registry shows no such column.
        QCOMPARE(calls, declared ? 1 : 0);
        QCOMPARE(OV_TableDefRegistry::value("AttributesValues").fieldIdsByName().contains("Completed"), declared);
    }

    void medienGueltigkeitTable()
    {
        // Asks for the built-in definition directly, without loading a document, so only the
        // declaration itself is tested.
        const OV_TableDef def = OV_BuiltinTables::medienGueltigkeitTableDef();
        QCOMPARE(def.tableName(), QStringLiteral("MedienGueltigkeit"));
        QCOMPARE(def.primaryKey().size(), 3);
        // Name, field id and type of each column. All three columns together form the primary key.
        const QList<std::tuple<QString, int, int>> columns{
            {"ArticleId", 357, 30}, {"MedienSeq", 358, 2}, {"CountryId", 359, 2}};
        for (const auto &[name, id, type] : columns) {
            QCOMPARE(def.fieldIdsByName().value(name), id);
            QVERIFY(def.isPrimaryKeyColumn(name));
        }
        // Selecting filters by ArticleId alone and so covers all validity rows of an article,
        // while updating needs all three key columns to address a single row.
        QCOMPARE(def.selectWhere().size(), 1);
        QCOMPARE(def.selectWhere().first().fieldName, QStringLiteral("ArticleId"));
        QCOMPARE(def.selectWhere().first().filterOperator, 1);
        QCOMPARE(def.updateWhere().size(), 3);
        QCOMPARE(def.foreignKeys().size(), 1);
        const OV_ForeignKeyDef key = def.foreignKeys().first();
        QCOMPARE(key.name, QStringLiteral("MedienGueltigkeit_ArticleID_MedienSeq_fk_1"));
        QCOMPARE(key.referenceTable(), QStringLiteral("Medien"));
        // The reference to Medien uses two columns, and the second has different names on the two
        // sides: MedienSeq here is Sequence there.
        QCOMPARE(key.fields(), (QStringList{"ArticleId", "MedienSeq"}));
        QCOMPARE(key.referenceField("MedienSeq"), QStringLiteral("Sequence"));
        QCOMPARE(key.onDelete(), 1);
        QCOMPARE(key.onUpdate(), 1);
    }

    // A document that declares the table keeps its own definition, declared once.
    void medienGueltigkeitFromTheDocument()
    {
        const QJsonObject table{{"tableName", "MedienGueltigkeit"},
                                {"fields", QJsonArray{QJsonObject{{"name", "Own"}, {"type", "Int"}}}}};
        OV_DataObjectManager *m = load(MgrFixture::document({}, {table}));
        QVERIFY(m);
        // One entry, not two: the built-in declaration must not be added when the document has
        // already declared the table.
        QCOMPARE(m->declaredTables(), QStringList{"MedienGueltigkeit"});
        QVERIFY(OV_TableDefRegistry::value("MedienGueltigkeit").fieldIdsByName().contains("Own"));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in a .cpp file; without
// it the class's meta-object code would be missing when linking.
IV_TEST_CLASS(TestMgrBuiltins)
#include "tst_mgr_builtins.moc"
