/*
 * Checks what one load does to the object manager: which document it reads, what it registers and
 * in which order, and what remains after a failure. Each test gets an empty temporary folder in
 * place of the program's folder, writes a dbconf.json into it or leaves it out, and then calls
 * load. The manager is one shared instance and reads a document once, so init and cleanup reset it
 * around every test and data row. Tables, article fields and lookup lists are checked through
 * their registries as well. The last tests hold the built-in document against its own JSON.
 */
#include "TestMain.h"
#include "tst_mgr_fixture.h"

#include "core/datadef/OV_BuiltinTables.h"
#include "core/datadef/OV_MappingList.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/Orvelo_Artikel.h"

#include <QJsonParseError>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a table entry as the document holds it. All columns are String with length 20, since
// these tests care about names and order.
QJsonObject table(const QString &name, const QStringList &columns = {"Id"})
{
    QJsonArray fields;
    for (const QString &column : columns)
        fields.append(QJsonObject{{"name", column}, {"type", "String"}, {"length", 20}});
    return {{"tableName", name}, {"fields", fields}};
}

QJsonObject articleField(const QString &name, const QString &type, int length = -1)
{
    // A length of -1 stands for "none given"; it is written into the entry like any other value.
    return {{"name", name}, {"type", type}, {"length", length}};
}

// Keeps document order and repeats, and gives an empty string for an entry without the key. The
// order and repeat checks on the built-in document need this.
QStringList names(const QJsonArray &entries, const char *key)
{
    QStringList result;
    for (const QJsonValue &entry : entries)
        result.append(entry.toObject().value(QLatin1String(key)).toString());
    return result;
}

// The message of a document the parser refuses, built from the parser's own
// error text and offset.
QString parserMessage(const QString &path, const QByteArray &bytes)
{
    QJsonParseError error;
    QJsonDocument::fromJson(bytes, &error);
    // The context starts 40 bytes before the error and is at most 80 bytes long: an error at
    // offset 61 shows the bytes from 21 on. Below offset 40 it stays empty, as there are not
    // enough bytes in front.
    const QString context = error.offset < 40 ? QString()
                                              : QString::fromLatin1(bytes.mid(error.offset - 40, 80));
    // All four values go into one arg call, which fills them in a single pass. A percent sign in
    // the path or content is therefore not taken for a place marker, as it could be with chained
    // calls.
    return QStringLiteral("%1 parser error : %2 \r\n, at offset: %3\r\nContent: %4")
        .arg(path, error.errorString(), QString::number(error.offset), context);
}

} // namespace

class TestMgrLoad : public QObject
{
    Q_OBJECT
private:
    // A pointer, so that each test gets a new folder; a member object would keep the dbconf.json
    // of the test before.
    QTemporaryDir *m_dir = nullptr;

    QString folder() const { return m_dir->path(); }

private Q_SLOTS:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        // Has to follow the creation of the folder, because it hands the folder's path to the
        // manager.
        MgrFixture::freshManager(folder());
        Orvelo_Artikel::registerArticleFields();
    }
    void cleanup()
    {
        // Deleting the object also removes the folder and the documents in it from the disk.
        delete m_dir;
        m_dir = nullptr;
        MgrFixture::manager()->reset();
    }

    // ---- where the document comes from ----

    void documentBesideTheProgramWins()
    {
        const QJsonObject gizmo{{"fields", QJsonArray{"A"}}};
        QVERIFY(MgrFixture::writeDocument(folder(), MgrFixture::document({MgrFixture::dataDefEntry("gizmo", gizmo)})));
        OV_DataObjectManager *m = MgrFixture::manager();
        QVERIFY(m->load());
        QVERIFY(m->hasDataDef("gizmo"));
        // Numbers for document entries start at 1517, so the first entry of any document gets this
        // one.
        QCOMPARE(m->dataDefNo("gizmo"), 1517);
        // Supplier is part of the built-in document. Its absence shows that the file replaces that
        // document and is not merged with it.
        QVERIFY(!m->hasDataDef("Supplier"));
        QVERIFY(m->lastError().isEmpty());
    }

    void builtinDocumentWithoutFile()
    {
        OV_DataObjectManager *m = MgrFixture::manager();
        // The folder is empty here, so the load has to succeed from the built-in document alone.
        QVERIFY(m->load());
        QVERIFY(m->hasDataDef("Supplier"));
        QCOMPARE(m->dataDefNo("Supplier"), 1517);
        QVERIFY(!m->hasDataDef("gizmo"));
    }

    // ---- failures ----

    void brokenDocumentFails_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("withContext");
        QTest::newRow("error within the first 40 bytes") << QByteArray("{\"dataDef\": [ }") << false;
        // The whole text is 35 bytes long, so the error offset cannot reach 40 and the message has
        // no context.
        QTest::newRow("error just below 40 bytes") << QByteArray("{\"dataDef\": [], \"tableDefs\": [], x}")
                                                   << false;
        // The stray x stands at offset 61, past the limit of 40, so the message quotes the text
        // around it.
        QTest::newRow("error after 40 bytes")
            << QByteArray("{\"dataDef\": [{\"dataDefId\": \"first\"}, {\"dataDefId\": \"second\"} x ]}")
            << true;
        QTest::newRow("truncated") << QByteArray("{\"dataDef\": [{\"dataDefId\": \"first\", \"fields\": [\"A\", \"B\"")
                                   << true;
        QTest::newRow("not JSON at all") << QByteArray("dataDef = gizmo") << false;
    }
    void brokenDocumentFails()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, withContext);
        const QString path = MgrFixture::documentPath(folder());
        QVERIFY(MgrFixture::writeFile(path, bytes));
        OV_DataObjectManager *m = MgrFixture::manager();
        // The spy has to be connected before the load, since the signal is sent while load runs.
        QSignalSpy spy(m, &OV_DataObjectManager::error);

        QVERIFY(!m->load());

        // The expected text comes from the same parser, so the test does not depend on the wording
        // of a particular Qt version.
        const QString expected = parserMessage(path, bytes);
        QCOMPARE(m->lastError(), expected);
        QVERIFY(m->lastError().startsWith(path + " parser error : "));
        // An empty context leaves the message ending right after its label, which tells the two
        // kinds of row apart.
        QCOMPARE(m->lastError().endsWith("Content: "), !withContext);
        QCOMPARE(spy.count(), 1);
        // The signal carries -1 and the same text that lastError keeps, so a listener and a later
        // caller see the same message.
        QCOMPARE(spy.at(0).at(0).toInt(), -1);
        QCOMPARE(spy.at(0).at(1).toString(), expected);
        // Nothing is registered: not the built-in document, not the built-ins.
        QVERIFY(m->dataDefs().isEmpty());
        QVERIFY(m->declaredTables().isEmpty());
        QVERIFY(m->articleFields().isEmpty());
    }

    void unreadableDocumentFails()
    {
        // A folder of that name exists but cannot be read as a file.
        const QString path = MgrFixture::documentPath(folder());
        // Creates a directory where the file is expected. The path exists, but opening it for
        // reading fails.
        QVERIFY(QDir().mkpath(path));
        OV_DataObjectManager *m = MgrFixture::manager();
        QSignalSpy spy(m, &OV_DataObjectManager::error);
        // A document that exists but cannot be read is an error; the manager does not turn to the
        // built-in one, as it does when nothing is there.
        QVERIFY(!m->load());
        QCOMPARE(m->lastError(), QStringLiteral("Can not open file : %1").arg(path));
        QCOMPARE(spy.count(), 1);
        QVERIFY(m->dataDefs().isEmpty());
    }

    // ---- once per process ----

    void secondLoadReadsNothing_data()
    {
        QTest::addColumn<QByteArray>("firstDocument");
        QTest::addColumn<bool>("firstResult");
        QTest::newRow("after a good load")
            << QJsonDocument(MgrFixture::document({MgrFixture::dataDefEntry("first")})).toJson() << true;
        QTest::newRow("after a failed load") << QByteArray("{ broken") << false;
    }
    void secondLoadReadsNothing()
    {
        QFETCH(QByteArray, firstDocument);
        QFETCH(bool, firstResult);
        QVERIFY(MgrFixture::writeFile(MgrFixture::documentPath(folder()), firstDocument));
        OV_DataObjectManager *m = MgrFixture::manager();
        QCOMPARE(m->load(), firstResult);
        // Counted after the first load, because that number differs: a failed load leaves none, a
        // good one leaves its entry and the built-ins.
        const int registered = m->dataDefs().size();

        QVERIFY(MgrFixture::writeDocument(folder(), MgrFixture::document({MgrFixture::dataDefEntry("second")})));
        // Connected after the first load, so a count of 0 below means that the second call does
        // not report the old failure again.
        QSignalSpy spy(m, &OV_DataObjectManager::error);
        // The first outcome stands, also a failure; the new file is not read.
        QCOMPARE(m->load(), firstResult);
        // True after a failed load as well: it says that a load has taken place, not that it
        // succeeded. The return value of load tells the outcome.
        QVERIFY(m->isLoaded());
        QVERIFY(!m->hasDataDef("second"));
        QCOMPARE(m->dataDefs().size(), registered);
        QCOMPARE(spy.count(), 0);
    }

    // ---- sections ----

    void missingSectionsStillRegisterBuiltins_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty object") << QByteArray("{}");
        // Valid JSON with the wrong type in a section counts as an empty section, not as an error,
        // so load still returns true.
        QTest::newRow("sections not arrays") << QByteArray(R"({"dataDef": 5, "tableDefs": {}, "articleFields": "x"})");
        QTest::newRow("array document") << QByteArray("[1, 2]");
    }
    void missingSectionsStillRegisterBuiltins()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(MgrFixture::writeFile(MgrFixture::documentPath(folder()), bytes));
        OV_DataObjectManager *m = MgrFixture::manager();
        QVERIFY(m->load());
        // These are the 25 definitions the program adds itself. With no document entries before
        // them, the first takes 1517; with the built-in document it moves up to 1674.
        QCOMPARE(m->dataDefs().size(), 25);
        QCOMPARE(m->dataDefNo("sys_class_system_values"), 1517);
        QCOMPARE(m->declaredTables(), QStringList{"MedienGueltigkeit"});
        QVERIFY(m->articleFields().isEmpty());
    }

    // ---- table definitions ----

    // Tables stored in the database come first and win; the document's
    // first entry of a name wins over a later one.
    void tableRegistrationOrder()
    {
        OV_DataObjectManager *m = MgrFixture::manager();
        OV_TableDef stored;
        stored.setTableName("Shared");
        stored.addField("FromDatabase", 10307, 10);
        // Has to come before the load: the first registration of the name Shared is the one that
        // stays.
        m->registerTableDefs({stored});

        // Own stands twice and Shared is already stored, so four entries add two new names, Own
        // and Other.
        QJsonArray tables{table("Own", {"A"}), table("Shared", {"FromDocument"}),
                          table("Own", {"Second"}), table("Other")};
        QVERIFY(MgrFixture::writeDocument(folder(), MgrFixture::document({}, tables)));
        QVERIFY(m->load());

        // Shared keeps the place from its first registration, Own appears once, and the program's
        // own table comes last.
        QCOMPARE(m->declaredTables(), (QStringList{"Shared", "Own", "Other", "MedienGueltigkeit"}));
        // Sharing data proves that the registry holds the stored definition itself and not an
        // equal one built from the document.
        QVERIFY(OV_TableDefRegistry::value("Shared").sharesDataWith(stored));
        QVERIFY(m->tableDefsByName().value("Shared").sharesDataWith(stored));
        QVERIFY(OV_TableDefRegistry::value("Own").fieldIdsByName().contains("A"));
        QVERIFY(!OV_TableDefRegistry::value("Own").fieldIdsByName().contains("Second"));
    }

    // At a later connect the stored tables replace their entries and are
    // declared again.
    void storedTablesAtEveryConnect()
    {
        OV_DataObjectManager *m = MgrFixture::manager();
        OV_TableDef first;
        first.setTableName("Stored");
        m->registerTableDefs({first});
        OV_TableDef again;
        again.setTableName("Stored");
        m->registerTableDefs({again});
        // The list records registrations and keeps repeats, while the registry holds one entry per
        // name. Code that walks the list must expect a name more than once.
        QCOMPARE(m->declaredTables(), (QStringList{"Stored", "Stored"}));
        QVERIFY(OV_TableDefRegistry::value("Stored").sharesDataWith(again));
    }

    // Names that reach SQL from the document are plain identifiers; others
    // are refused with a message and the rest of the document loads.
    void refusedNames_data()
    {
        QTest::addColumn<QJsonArray>("tables");
        QTest::addColumn<QJsonArray>("fields");
        QTest::addColumn<QString>("refused");
        QTest::newRow("table with blank") << QJsonArray{table("Bad Table")} << QJsonArray{} << "Bad Table";
        QTest::newRow("table with statement") << QJsonArray{table("T;DROP TABLE Article")} << QJsonArray{}
                                              << "T;DROP TABLE Article";
        QTest::newRow("table with quote") << QJsonArray{table("T\"x")} << QJsonArray{} << "T\"x";
        // Here the table name is fine and a column is refused. The text looked for is therefore
        // the column's name, not the table's.
        QTest::newRow("column") << QJsonArray{table("Fine", {"Id", "a b"})} << QJsonArray{} << "a b";
        QTest::newRow("article field") << QJsonArray{} << QJsonArray{articleField("X-1", "String", 5)} << "X-1";
    }
    void refusedNames()
    {
        QFETCH(QJsonArray, tables);
        QFETCH(QJsonArray, fields);
        QFETCH(QString, refused);
        QJsonArray allTables = tables;
        // The good entries are added after the refused ones, so they can be registered only if the
        // load carries on past a refusal.
        allTables.append(table("Good"));
        QJsonArray allFields = fields;
        allFields.append(articleField("GOODFIELD", "Int"));
        QVERIFY(MgrFixture::writeDocument(folder(), MgrFixture::document({MgrFixture::dataDefEntry("def")},
                                                                         allTables, allFields)));
        OV_DataObjectManager *m = MgrFixture::manager();
        QVERIFY(m->load());

        // filter keeps the messages that contain the refused name, so unrelated messages do not
        // disturb the check.
        const QStringList problems = m->definitionErrors().filter(refused);
        QVERIFY2(!problems.isEmpty(), qPrintable(m->definitionErrors().join('\n')));
        QVERIFY(problems.first().contains("not a plain identifier"));
        // This matters in the rows with a bad table name. In the column and article field rows the
        // refused text was never a table name, so it holds there anyway.
        QVERIFY(!OV_TableDefRegistry::contains(refused));
        QVERIFY(!m->declaredTables().contains(refused));
        for (const OV_SqlField &field : m->articleFields())
            QVERIFY(field.name() != refused);
        // The rest of the document is there.
        QVERIFY(m->declaredTables().contains("Good"));
        // The good field was written last and is still last, so the refusal did not end the list
        // early.
        QCOMPARE(m->articleFields().last().name(), QStringLiteral("GOODFIELD"));
        QVERIFY(m->hasDataDef("def"));
    }

    // ---- article fields ----

    void articleFieldsBecomeColumnsAndFields()
    {
        OV_TableDef article;
        article.setTableName("Article");
        article.addField("Id", 10306, 30);
        article.addField("EAN", 10316, 10, 13);
        // The function returns a copy of the definition, yet the columns added by the load are
        // read from the local variable below. This works because copies of a table definition
        // share their data.
        OV_BuiltinTables::setTableDefSource("Article", [article] { return article; });
        const QJsonArray fields{articleField("ZZNEWFIELDA", "Double"), articleField("EAN", "Int"),
                                articleField("ZZNEWFIELDB", "String", 75)};
        QVERIFY(MgrFixture::writeDocument(folder(), MgrFixture::document({}, {}, fields)));
        OV_DataObjectManager *m = MgrFixture::manager();
        const bool loaded = m->load();
        // Taken out before the first check on the result. A failing QVERIFY leaves the function at
        // once and would otherwise leave the source installed for later tests.
        OV_BuiltinTables::setTableDefSource("Article", {});
        QVERIFY(loaded);

        QCOMPARE(m->articleFields().size(), 3);
        // New names take their position; a known name keeps its id.
        const QHash<QString, int> ids = Orvelo_Artikel::articleFieldIds();
        // The position is counted over the whole list: A stands at 0, EAN at 1 and B at 2. EAN is
        // a known name and keeps 366, but its place is not given to B.
        QCOMPARE(ids.value("ZZNEWFIELDA"), 0);
        QCOMPARE(ids.value("ZZNEWFIELDB"), 2);
        QCOMPARE(ids.value("EAN"), 366);
        QCOMPARE(Orvelo_Artikel::articleFieldNames().value(2), QStringLiteral("ZZNEWFIELDB"));
        // Columns from the highest id + 1 + position; an existing column stays.
        QCOMPARE(article.fieldIdsByName().value("ZZNEWFIELDA"), 10317);
        QCOMPARE(article.fieldIdsByName().value("ZZNEWFIELDB"), 10319);
        QCOMPARE(article.fieldIdsByName().value("EAN"), 10316);
        // The document calls EAN an Int, but the existing column keeps its type 10; the document
        // adds columns and does not change them.
        QCOMPARE(article.field("EAN").type(), 10);
        QCOMPARE(article.field("ZZNEWFIELDB").type(), 10);
        QCOMPARE(article.field("ZZNEWFIELDB").length(), 75);
        // Double in the document becomes type 6, as String becomes type 10 above.
        QCOMPARE(article.field("ZZNEWFIELDA").type(), 6);
        // The article definition is linked to the table's ids.
        QCOMPARE(m->detailFieldId("article", "ZZNEWFIELDB"), 10319);
        QCOMPARE(m->detailFieldId("article", "EAN"), 10316);
    }

    // ---- lookup lists ----

    void lookupListsAreFilledByTheLoad_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::newRow("language code") << "language" << "DE" << 234;
        QTest::newRow("language upper ISO") << "language" << "EN" << 77;
        QTest::newRow("country") << "country" << "DE" << 157;
        QTest::newRow("country special code") << "country" << "GLOBAL" << 243;
        QTest::newRow("text type") << "textTypes" << "KEYWORDS" << 395;
        QTest::newRow("text group") << "textGroups" << "MEDIENTEXTE" << 20;
    }
    void lookupListsAreFilledByTheLoad()
    {
        QFETCH(QString, list);
        QFETCH(QString, text);
        QFETCH(int, id);
        // The document has no entries at all, so the values found below do not come from it.
        QVERIFY(MgrFixture::writeDocument(folder(), MgrFixture::document({})));
        QVERIFY(MgrFixture::manager()->load());
        bool found = false;
        // The found flag is checked as well, so that an id is accepted only as a real hit and not
        // as a default for a missing text.
        QCOMPARE(OV_MappingList::forName(list).idOf(text, &found), id);
        QVERIFY(found);
    }

    // ---- the shipped document ----

    void shippedDocument()
    {
        // Read straight from the resource, past the manager, to have something independent to
        // compare the loaded model with.
        const QJsonObject shipped = MgrFixture::shippedDocument();
        const QJsonArray entries = shipped.value("dataDef").toArray();
        const QJsonArray tables = shipped.value("tableDefs").toArray();
        QCOMPARE(entries.size(), 157);
        QCOMPARE(tables.size(), 69);
        QCOMPARE(shipped.value("articleFields").toArray().size(), 19);

        OV_DataObjectManager *m = MgrFixture::manager();
        // The test folder is empty, so this loads the same built-in document that was just read.
        QVERIFY(Orvelo_Artikel::initDataDefinitions());
        // Other messages are allowed here; the check is that no name in the built-in document is
        // refused.
        for (const QString &problem : m->definitionErrors())
            QVERIFY2(!problem.contains("not a plain identifier"), qPrintable(problem));

        // The document's entries in document order from 1517.
        const QStringList entryNames = names(entries, "dataDefId");
        // Looked up by number and not by name, because repeated names would lead to their last
        // entry.
        for (int i = 0; i < entryNames.size(); ++i)
            QCOMPARE(m->dataDefById(1517 + i).dataDefId(), entryNames.at(i));
        QCOMPARE(m->dataDefNo("Supplier"), 1517);
        // The last of the 157 entries: 1517 + 156 = 1673.
        QCOMPARE(m->dataDefNo("upcycledProductDoc"), 1673);
        // The built-ins follow.
        QCOMPARE(m->dataDefNo("sys_class_system_values"), 1674);
        // 25 definitions follow from 1674 on, so the last one has 1674 + 24 = 1698. Inserting an
        // entry in the document moves all these numbers.
        QCOMPARE(m->dataDefNo("PriceStufe"), 1698);
        QCOMPARE(m->lastDataDefId(), 1698);

        // The 69 tables in document order, then the media validity table.
        QStringList declared = names(tables, "tableName");
        declared.append("MedienGueltigkeit");
        QCOMPARE(m->declaredTables(), declared);
        QCOMPARE(m->articleFields().size(), 19);
        QCOMPARE(Orvelo_Artikel::articleFieldIds().value("GRUNDPREISMENGE"), 8);
        QCOMPARE(Orvelo_Artikel::articleFieldIds().value("GRUNDPREISEINHEIT"), 13);
        // The list has 19 fields with positions 0 to 18, so 502 cannot be a position: this name
        // was known before and kept its id.
        QCOMPARE(Orvelo_Artikel::articleFieldIds().value("NONPUBLIC"), 502);
    }

    // Eleven "Doc" entries repeat earlier ones: the later entry takes the
    // name, the earlier stays reachable by its number only.
    void shippedRepeatedEntries()
    {
        const QStringList entryNames = names(MgrFixture::shippedDocument().value("dataDef").toArray(), "dataDefId");
        QVERIFY(Orvelo_Artikel::initDataDefinitions());
        OV_DataObjectManager *m = MgrFixture::manager();
        int repeats = 0;
        for (int i = 0; i < entryNames.size(); ++i) {
            const QString &name = entryNames.at(i);
            // The last entry of a name, or its sole one, is skipped. What remains are the earlier
            // entries that a later one has displaced.
            if (entryNames.lastIndexOf(name) == i)
                continue;
            ++repeats;
            QVERIFY(name.endsWith("Doc"));
            // The name leads to the number of the later entry, worked out from its place in the
            // document.
            QCOMPARE(m->dataDefNo(name), 1517 + int(entryNames.lastIndexOf(name)));
            // The two entries are separate definitions: the later one did not overwrite the data
            // of the earlier one.
            QVERIFY(!m->dataDef(name).sharesDataWith(m->dataDefById(1517 + i)));
            QCOMPARE(m->dataDefById(1517 + i).dataDefId(), name);
        }
        QCOMPARE(repeats, 11);
        // Definitions are counted by name here: 157 - 11 + 25 = 171. The numbers run from 1517 to
        // 1698, which is 182, as displaced entries keep theirs.
        QCOMPARE(m->dataDefs().size(), 157 - 11 + 25);
    }
};

IV_TEST_CLASS(TestMgrLoad)
#include "tst_mgr_load.moc"
