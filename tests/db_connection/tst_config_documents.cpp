/*
 * Writes groups and documents through the OV_ConfigManager singleton and checks the outcome both
 * with its read calls and straight in the tables. initTestCase() opens one connection, hands it to
 * the two table singletons and creates their tables; init() then empties both tables before each
 * test function and data row and has loadOnConnect() make a fresh group. The manager, the table
 * objects and OV_DataObjectManager live on between tests, so a test that renames a table must put
 * it back, while held parameters are reset by init(). A failure shows as a false result with the
 * reason in lastError().
 */
#include "TestMain.h"

#include "BackendFixture.h"
#include "db/OV_ConfigManager.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_DataParameter.h"
#include "core/datadef/OV_TableDef.h"
#include "db/tables/OV_ConfigGroup_Db_Object.h"
#include "db/tables/OV_ConfigItem_Db_Object.h"

#include <QBinaryJson>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QTest>

// The configuration documents in "ConfigItems" under the program's row of
// "ConfigGroups", on the back end of the run.
class TestConfigDocuments : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    // Stays open from initTestCase() to cleanupTestCase(). The table singletons hold handles to
    // the same connection, so statements sent directly through it and those of the manager meet
    // the same tables.
    Orvelo_DB_Connection connection;
    // Name of the group row that loadOnConnect() looks up or creates. It has to differ from the
    // look-alike names in groupFoundOrCreatedOnce_data(), or the count of program groups there
    // would be wrong.
    const QString program = QStringLiteral("OrvItemvault");

    OV_ConfigManager *manager() { return OV_ConfigManager::instance(); }
    OV_ConfigGroup_Db_Object *groups() { return OV_ConfigGroup_Db_Object::instance(); }
    OV_ConfigItem_Db_Object *items() { return OV_ConfigItem_Db_Object::instance(); }

    // Returns the error texts of the table and index statements joined together, so an empty
    // string means that all of them went through. The index statements run even after the table
    // statement failed; one result can carry several messages.
    QString createTable(Orvelo_DB_BaseObject *object)
    {
        QString error = BackendFixture::exec(connection.database(), object->createTableSql(connection.driverName()));
        for (const QString &sql : object->createIndexSql())
            error += BackendFixture::exec(connection.database(), sql);
        return error;
    }

    // Goes round the manager to the table object, so a test can see duplicate rows and columns
    // that readConfigValue() does not hand out. The bound values must stand in the order group id,
    // name, type.
    QList<OV_ConfigItem> storedRows(const QString &name, const QString &type)
    {
        return items()->select({manager()->groupId(), name, type}, OV_ConfigItem_Db_Object::WhereDocument);
    }

    // The table name is joined into the SQL because an identifier cannot be bound as a parameter;
    // callers pass fixed literals.
    int rowCount(const QString &table)
    {
        return BackendFixture::scalar(connection.database(), QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // Sets the four properties that the data-types tests compare; the rest stay as the
    // OV_DataParameter constructor leaves them.
    static OV_DataParameter parameter(const QString &key, int type, int maxLength, const QString &regExp)
    {
        OV_DataParameter p;
        p.setDataDefId(key);
        p.setVariantType(type);
        p.setMaxLength(maxLength);
        p.setRegExp(regExp);
        return p;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An early return leaves the connection unopened and the tables unmade. init() meets that
        // case with IV_REQUIRE_BACKEND before it sends its first statement.
        if (!fixture.setUp(QStringLiteral("config")))
            return;
        connection = fixture.open();
        QVERIFY2(connection.isOpen(), qPrintable(connection.lastError()));
        // The dialect is set through a static call, not on the connection, so it has to agree with
        // the connection just opened before the table objects work with it.
        OV_SqlDialect::setSqlDialect(connection.dialectKind());
        groups()->setConnection(connection);
        items()->setConnection(connection);
        // Groups come first because documents depend on a group row: a document without its group
        // is refused, and deleting a group takes its documents along.
        QCOMPARE(createTable(groups()), QString());
        QCOMPARE(createTable(items()), QString());
    }
    void cleanupTestCase()
    {
        // The singletons outlive this object. Giving them empty handles, and then emptying the
        // member, lets go of the shared connection before the fixture tears the database down.
        groups()->setConnection(Orvelo_DB_Connection());
        items()->setConnection(Orvelo_DB_Connection());
        connection = Orvelo_DB_Connection();
        fixture.tearDown();
    }
    void init()
    {
        IV_REQUIRE_BACKEND(fixture);
        // Documents are deleted before groups, so emptying the tables does not lean on the group
        // delete carrying over to documents, which is itself under test.
        QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM ConfigItems")), QString());
        QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM ConfigGroups")), QString());
        OV_DataObjectManager::instance()->reset();
        // Creates the program's group in the empty table. It succeeds although no data-types
        // document is stored, whereas a direct loadDataTypes() returns false in that state, as
        // dataTypesAbsent() shows. Tests can start from a valid groupId().
        QVERIFY(manager()->loadOnConnect(program));
    }

    // The program's group is matched by its exact name; other groups stay.
    void groupFoundOrCreatedOnce_data()
    {
        QTest::addColumn<QStringList>("otherGroups");
        QTest::newRow("empty table") << QStringList();
        // The names differ from the program's by case, by a suffix and by a space. A lookup that
        // ignores case or matches a prefix would take one of them for the program's group and
        // create no row.
        QTest::newRow("names that only look alike") << QStringList{QStringLiteral("orvitemvault"),
                                                                   QStringLiteral("OrvItemvaultCmd"),
                                                                   QStringLiteral("Orv Itemvault")};
    }
    void groupFoundOrCreatedOnce()
    {
        QFETCH(QStringList, otherGroups);
        // Removes the group that init() has just made, so the load below has to create one again,
        // this time beside the other names.
        BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM ConfigGroups"));
        for (const QString &name : otherGroups) {
            OV_ConfigGroup group;
            group.setId(QUuid::createUuid());
            group.setName(name);
            QVERIFY2(groups()->insertItem(group), qPrintable(groups()->lastError()));
        }
        QVERIFY(manager()->loadOnConnect(program));
        const QUuid id = manager()->groupId();
        QVERIFY(!id.isNull());
        // The document is written between two loads. If the second load made a new group instead
        // of finding the first, the id would change and the document would no longer be found
        // under groupId().
        QVERIFY(manager()->writeConfigValue(QStringLiteral("probe"), QStringLiteral("t"), "x"));
        QVERIFY(manager()->loadOnConnect(program));
        QCOMPARE(manager()->groupId(), id);

        const QList<OV_ConfigGroup> stored = groups()->select(QVariantList());
        // The look-alike row has three other groups, so 3 + 1 = 4 rows are expected after two
        // loads; a second creation would give 5.
        QCOMPARE(stored.size(), otherGroups.size() + 1);
        int programGroups = 0;
        for (const OV_ConfigGroup &group : stored) {
            if (group.name() != program)
                continue;
            ++programGroups;
            QCOMPARE(group.id(), id);
            QCOMPARE(group.description(), program);
        }
        QCOMPARE(programGroups, 1);
        QCOMPARE(storedRows(QStringLiteral("probe"), QStringLiteral("t")).size(), 1);
    }

    void documentRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        // Holds the values 0 to 255 once each. The zero byte at the start would cut the document
        // to nothing if it were handled as a C string anywhere on the way.
        QByteArray binary;
        for (int i = 0; i < 256; ++i)
            binary.append(char(i));
        QTest::newRow("json text") << "datatypes" << "dataconfig" << QByteArray("{\"DataTypes\": []}")
                                   << QByteArray("{\"DataTypes\": [{\"dataDefId\": \"x\"}]}");
        QTest::newRow("every byte value") << "dbdefinition" << "dataconfig" << binary << binary.repeated(3);
        // The data-definition document is larger than a plain blob.
        QFile definitions(QStringLiteral(":/files/dbconf.json"));
        // A failed check here leaves the data function early, so the rows after this point would
        // not be added.
        QVERIFY(definitions.open(QIODevice::ReadOnly));
        const QByteArray document = QBinaryJson::toBinaryData(QJsonDocument::fromJson(definitions.readAll()));
        // Guards the purpose of the row: the limit is 65536 bytes, one more than a MariaDB BLOB
        // can hold. The second document, 70 * 1024 = 71680 bytes, lies above it too.
        QVERIFY(document.size() > 64 * 1024);
        QTest::newRow("data-definition document") << "dbdefinition" << "dataconfig" << document
                                                  << QByteArray(70 * 1024, 'b');
        // Characters and bytes differ in number here: the first text has 5 characters in 7 UTF-8
        // bytes, the second 5 in 8. A length counted in characters would cut the document.
        QTest::newRow("umlauts in the text") << "texte" << "dataconfig" << QString::fromUtf8("Größe").toUtf8()
                                             << QString::fromUtf8("Maß €").toUtf8();
    }
    void documentRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        // The second pass writes under the same name and type, so it has to replace the first
        // document. The single row and the checksum of `second` below prove that an update took
        // place and that the checksum moved with it.
        for (const QByteArray &document : {first, second}) {
            QVERIFY2(manager()->writeConfigValue(name, type, document), qPrintable(manager()->lastError()));
            QByteArray read;
            QVERIFY(manager()->readConfigValue(name, type, read));
            QCOMPARE(read, document);
        }
        const QList<OV_ConfigItem> rows = storedRows(name, type);
        QCOMPARE(rows.size(), 1);
        const QByteArray checksum = rows.first().value(OV_ConfigItem::FieldChecksum).toByteArray();
        // The checksum is stored as the 32 raw bytes of SHA-256, not as hexadecimal text, which
        // would take 64.
        QCOMPARE(checksum.size(), 32);
        QCOMPARE(checksum, QCryptographicHash::hash(second, QCryptographicHash::Sha256));
        QCOMPARE(rows.first().value(OV_ConfigItem::FieldGroupId).toUuid(), manager()->groupId());
        QVERIFY(rows.first().value(OV_ConfigItem::FieldDescription).toString().isEmpty());
    }

    void documentsAreKeyedByNameAndType()
    {
        // The first key shares its type with the second and its name with the third. Were the name
        // alone the key, the third write would replace the first, and reading datatypes/dataconfig
        // would give "datatypes/db".
        const QList<std::pair<QString, QString>> keys{{QStringLiteral("datatypes"), QStringLiteral("dataconfig")},
                                                      {QStringLiteral("dbdefinition"), QStringLiteral("dataconfig")},
                                                      {QStringLiteral("datatypes"), QStringLiteral("db")}};
        for (const auto &[name, type] : keys)
            QVERIFY(manager()->writeConfigValue(name, type, (name + QLatin1Char('/') + type).toUtf8()));
        for (const auto &[name, type] : keys) {
            QByteArray read;
            QVERIFY(manager()->readConfigValue(name, type, read));
            QCOMPARE(read, (name + QLatin1Char('/') + type).toUtf8());
        }
        QCOMPARE(rowCount(QStringLiteral("ConfigItems")), 3);
    }

    // An absent document counts as a successful read: the result is true and the buffer is not
    // touched. A caller that has to tell absent from stored must therefore pass an empty buffer
    // and look at it afterwards.
    void absentDocumentLeavesTheBufferAlone()
    {
        QByteArray read("kept");
        QVERIFY(manager()->readConfigValue(QStringLiteral("never"), QStringLiteral("written"), read));
        QCOMPARE(read, QByteArray("kept"));
        QByteArray empty;
        QVERIFY(manager()->readConfigValue(QStringLiteral("never"), QStringLiteral("written"), empty));
        QVERIFY(empty.isEmpty());
    }

    // The group went away under the manager: the write is refused and says so.
    void refusedWriteIsReported()
    {
        // Deletes the row behind the manager's back; the manager still holds the old group id and
        // uses it for the write.
        QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM ConfigGroups")), QString());
        QVERIFY(!manager()->writeConfigValue(QStringLiteral("orphan"), QStringLiteral("t"), "x"));
        QVERIFY(!manager()->lastError().isEmpty());
        QCOMPARE(rowCount(QStringLiteral("ConfigItems")), 0);
    }

    // A read the database refuses is no absent document.
    void refusedReadIsReported()
    {
        // Renaming the table makes the read fail on any back end without losing the table's
        // definition.
        QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("ALTER TABLE ConfigItems RENAME TO ConfigItemsAway")),
                 QString());
        // Drops statements prepared before the rename, so that the read is prepared against the
        // database as it is now. The same is needed again after the table is back.
        items()->resetPreparedQueries();
        QByteArray read;
        const bool ok = manager()->readConfigValue(QStringLiteral("datatypes"), QStringLiteral("dataconfig"), read);
        // Result and error are stored first and checked after the table has its name back. A
        // failing check returns at once, and the following tests would otherwise find no
        // ConfigItems.
        const QString error = manager()->lastError();
        QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("ALTER TABLE ConfigItemsAway RENAME TO ConfigItems")),
                 QString());
        items()->resetPreparedQueries();
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
    }

    // With the table away the group can be neither found nor inserted. init() has already given
    // the manager a group id, so the null id at the end shows that a failed load drops the old one
    // instead of going on with it.
    void groupMissingAndNotCreatable()
    {
        QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("ALTER TABLE ConfigGroups RENAME TO ConfigGroupsAway")),
                 QString());
        groups()->resetPreparedQueries();
        const bool ok = manager()->loadOnConnect(program);
        const QString error = manager()->lastError();
        // Read before the table is restored, together with the result and the error, for the same
        // reason as in refusedReadIsReported().
        const QUuid id = manager()->groupId();
        QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("ALTER TABLE ConfigGroupsAway RENAME TO ConfigGroups")),
                 QString());
        groups()->resetPreparedQueries();
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QVERIFY(id.isNull());
    }

    void dataTypesRoundTrip()
    {
        OV_DataObjectManager *objects = OV_DataObjectManager::instance();
        objects->setDataParameters({parameter(QStringLiteral("EAN"), 10, 14, QStringLiteral("^[0-9]+$")),
                                    parameter(QStringLiteral("Texts__TEXT"), 10, 4000, QString())});
        QVERIFY2(manager()->saveDataTypes(), qPrintable(manager()->lastError()));

        QByteArray stored;
        QVERIFY(manager()->readConfigValue(QStringLiteral("datatypes"), QStringLiteral("dataconfig"), stored));
        const QJsonDocument document = QJsonDocument::fromJson(stored);
        // The document is an object whose "DataTypes" array holds one entry for each parameter,
        // here two.
        QCOMPARE(document.object().value(QStringLiteral("DataTypes")).toArray().size(), 2);
        QVERIFY(stored.contains("\n    ")); // indented text

        // Empties the held parameters, so the values compared below can come from the stored
        // document and not from the setDataParameters() call above.
        objects->reset();
        QVERIFY(manager()->loadDataTypes());
        const QHash<QString, OV_DataParameter> loaded = objects->dataParameters();
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.value(QStringLiteral("EAN")).maxLength(), 14);
        QCOMPARE(loaded.value(QStringLiteral("EAN")).regExp(), QStringLiteral("^[0-9]+$"));
        QCOMPARE(loaded.value(QStringLiteral("EAN")).variantType(), 10);
        QCOMPARE(loaded.value(QStringLiteral("Texts__TEXT")).maxLength(), 4000);
    }

    // Two entries share one dataDefId, and the parameters are held by that key: maxLen 13 is read
    // first and then replaced by 14.
    void dataTypesLaterEntryWins()
    {
        const QByteArray document = R"({"DataTypes": [
            {"dataDefId": "EAN", "type": "String", "maxLen": 13},
            {"dataDefId": "EAN", "type": "String", "maxLen": 14}]})";
        QVERIFY(manager()->writeConfigValue(QStringLiteral("datatypes"), QStringLiteral("dataconfig"), document));
        QVERIFY(manager()->loadDataTypes());
        QCOMPARE(OV_DataObjectManager::instance()->dataParameters().value(QStringLiteral("EAN")).maxLength(), 14);
    }

    // The absent document reaches the parser as empty content, so the failure is reported as a
    // parse error. The held parameter has to survive, which means nothing may be cleared before
    // the document has been read.
    void dataTypesAbsent()
    {
        OV_DataObjectManager::instance()->setDataParameters({parameter(QStringLiteral("kept"), 2, 5, QString())});
        QVERIFY(!manager()->loadDataTypes());
        QVERIFY2(manager()->lastError().startsWith(QLatin1String("OV_ConfigManager datatypes json parse error : ")),
                 qPrintable(manager()->lastError()));
        QCOMPARE(OV_DataObjectManager::instance()->dataParameters().keys(), QStringList{QStringLiteral("kept")});
    }

    // A stored data-types document that cannot be read fails the connect
    // with its reason; the parameters already held stay.
    void corruptDataTypesFailTheConnect_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("errorStart");
        const QString parse = QStringLiteral("OV_ConfigManager datatypes json parse error : ");
        const QString shape = QStringLiteral("OV_ConfigManager datatypes document holds no");
        QTest::newRow("cut short") << QByteArray(R"({"DataTypes": [{"dataDefId": "EAN", "maxLen": 1)") << parse;
        // The length 11 is given because the third byte is zero: 4 binary bytes and the 7 letters
        // of "garbage". Without it the array would end after 2 bytes.
        QTest::newRow("binary bytes") << QByteArray("\xff\xfe\x00\x01garbage", 11) << parse;
        // From here on the text is valid JSON of the wrong shape, first an array at the top, then
        // an object where the "DataTypes" array belongs. The error text differs from that of a
        // parse error.
        QTest::newRow("array at the top") << QByteArray(R"([{"dataDefId": "EAN"}])") << shape;
        QTest::newRow("no DataTypes array") << QByteArray(R"({"DataTypes": {"dataDefId": "EAN"}})") << shape;
    }
    void corruptDataTypesFailTheConnect()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, errorStart);
        QVERIFY(manager()->writeConfigValue(QStringLiteral("datatypes"), QStringLiteral("dataconfig"), document));
        OV_DataObjectManager::instance()->setDataParameters({parameter(QStringLiteral("kept"), 2, 5, QString())});
        // The group is found even though the connect fails on the document, so its id must stay.
        // That is what lets the corrected document be written below without another load; compare
        // groupMissingAndNotCreatable(), where the id becomes null.
        const QUuid group = manager()->groupId();
        QVERIFY(!manager()->loadOnConnect(program));
        QVERIFY2(manager()->lastError().startsWith(errorStart), qPrintable(manager()->lastError()));
        QCOMPARE(manager()->groupId(), group);
        QCOMPARE(OV_DataObjectManager::instance()->dataParameters().keys(), QStringList{QStringLiteral("kept")});
        QVERIFY(!manager()->loadDataTypes());

        // Mended, the connect passes again.
        QVERIFY(manager()->writeConfigValue(QStringLiteral("datatypes"), QStringLiteral("dataconfig"),
                                            R"({"DataTypes": [{"dataDefId": "EAN", "maxLen": 14}]})"));
        QVERIFY2(manager()->loadOnConnect(program), qPrintable(manager()->lastError()));
        QCOMPARE(OV_DataObjectManager::instance()->dataParameters().value(QStringLiteral("EAN")).maxLength(), 14);
    }

    // The table definitions are stored under the name "sqlTables" and the type "db" as Qt's binary
    // JSON, unlike the data types, which are stored as text.
    void sqlTablesRoundTrip()
    {
        OV_TableDef first;
        first.setTableName(QStringLiteral("UserTable"));
        first.addPrimaryKeyField(QStringLiteral("Id"), 10307, QMetaType::QUuid);
        first.addField(QStringLiteral("Name"), 10308, QMetaType::QString, 80);
        OV_TableDef second;
        second.setTableName(QStringLiteral("UserNotes"));
        second.addPrimaryKeyField(QStringLiteral("Nr"), 10307, QMetaType::Int);
        QVERIFY2(manager()->saveSqlTables({first, second}), qPrintable(manager()->lastError()));

        QByteArray stored;
        QVERIFY(manager()->readConfigValue(QStringLiteral("sqlTables"), QStringLiteral("db"), stored));
        QVERIFY(!QBinaryJson::fromBinaryData(stored).isNull());

        // loadSqlTables() appends to the list it is given: one table already there and two loaded
        // make 3, with the loaded ones behind it in the order they were saved.
        OV_TableDef already;
        already.setTableName(QStringLiteral("Before"));
        QList<OV_TableDef> tables{already};
        QVERIFY2(manager()->loadSqlTables(tables), qPrintable(manager()->lastError()));
        QCOMPARE(tables.size(), 3);
        QCOMPARE(tables.at(0).tableName(), QStringLiteral("Before"));
        QCOMPARE(tables.at(1).tableName(), QStringLiteral("UserTable"));
        QCOMPARE(tables.at(2).tableName(), QStringLiteral("UserNotes"));
        QCOMPARE(tables.at(1).fields().size(), 2);
        QCOMPARE(tables.at(1).field(QStringLiteral("Name")).length(), 80);
        QCOMPARE(tables.at(1).primaryKey().size(), 1);
    }

    // Unlike an absent document in readConfigValue(), absent table definitions are a failure here.
    // The error is compared in full, including the space at its end.
    void sqlTablesAbsent()
    {
        QList<OV_TableDef> tables;
        QVERIFY(!manager()->loadSqlTables(tables));
        QCOMPARE(manager()->lastError(), QStringLiteral("sqlTables json document is Null "));
        QVERIFY(tables.isEmpty());
    }

    // The two tables themselves.
    void groupNamesAreUnique()
    {
        // init() has already stored a group with this name. The twin has an id of its own, so the
        // name alone can cause the duplicate key.
        OV_ConfigGroup twin;
        twin.setId(QUuid::createUuid());
        twin.setName(program);
        QVERIFY(!groups()->insertItem(twin));
        QCOMPARE(groups()->errorKind(), int(Orvelo_DB_BaseObject::DuplicateKey));
    }

    void deletingAGroupDeletesItsDocuments()
    {
        QVERIFY(manager()->writeConfigValue(QStringLiteral("a"), QStringLiteral("t"), "1"));
        QVERIFY(manager()->writeConfigValue(QStringLiteral("b"), QStringLiteral("t"), "2"));
        QCOMPARE(rowCount(QStringLiteral("ConfigItems")), 2);
        // The id is enough for deleteRecords() to find the row. No call goes to items(), so both
        // documents vanish through the tie between the tables.
        OV_ConfigGroup group;
        group.setId(manager()->groupId());
        QVERIFY2(groups()->deleteRecords(group), qPrintable(groups()->lastError()));
        QCOMPARE(rowCount(QStringLiteral("ConfigItems")), 0);
    }

    // Takes the same three values as storedRows() but fills in the checksum alone. Name and
    // content come back empty, so a row read this way must not be taken for a whole document.
    void checksumWhereReadsTheChecksumOnly()
    {
        QVERIFY(manager()->writeConfigValue(QStringLiteral("a"), QStringLiteral("t"), "document"));
        const QList<OV_ConfigItem> rows =
            items()->select({manager()->groupId(), QStringLiteral("a"), QStringLiteral("t")}, OV_ConfigItem_Db_Object::WhereChecksum);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(OV_ConfigItem::FieldChecksum).toByteArray(),
                 QCryptographicHash::hash("document", QCryptographicHash::Sha256));
        QVERIFY(rows.first().configData().isEmpty());
        QVERIFY(rows.first().value(OV_ConfigItem::FieldName).toString().isEmpty());
    }
};

// The .moc include has to come after the class: a Q_OBJECT class defined in a .cpp needs its
// meta-object code compiled where the definition is visible.
IV_TEST_CLASS(TestConfigDocuments)
#include "tst_config_documents.moc"
