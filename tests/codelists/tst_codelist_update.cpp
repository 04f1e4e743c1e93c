// The built-in code lists at start-up and the update of the code lists from
// a file: what is imported, what is left alone, and that a failing import
// keeps the lists that were there.

#include "BackendFixture.h"
#include "TestMain.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_Codelist_Update.h"
#include "codelists/OV_CodeListTables.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using L = OV_CodeList_Db_Object;
using M = OV_CodeListMapping_Db_Object;
using G = OV_CodeListMappingGroup_Db_Object;

// A where definition the tables do not define: every row.
constexpr int AllRows = -2;

// Returns an empty object both when the file cannot be opened and when its text does not parse to
// a JSON object. A caller that compares counts with it must first check that the lists are not
// empty, or two empty sides would compare equal.
QJsonObject builtinDocument()
{
    QFile file(OV_Codelist_Update::builtinFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Gives the bare form of 36 characters. The tests build the other key forms from it by adding
// braces or two U+0000.
QString keyText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// Takes the key as text and not as a QUuid, so that a test can pass a key with braces, with
// trailing U+0000 or one that is no UUID at all. The name is used again as the description.
QJsonObject listObject(const QString &key, const QString &name, const QList<std::pair<QString, QString>> &codes)
{
    QJsonArray entries;
    int sequence = 0;
    for (const auto &[code, description] : codes) {
        QJsonObject entry;
        // Counts from 1 in the order of the given pairs: rot, grün, weiß become 1, 2, 3.
        entry.insert(QStringLiteral("sequence"), ++sequence);
        entry.insert(QStringLiteral("code"), code);
        entry.insert(QStringLiteral("iso2"), QString());
        entry.insert(QStringLiteral("description"), description);
        entries.append(entry);
    }
    QJsonObject list;
    list.insert(QStringLiteral("key"), key);
    list.insert(QStringLiteral("name"), name);
    list.insert(QStringLiteral("description"), name);
    list.insert(QStringLiteral("type"), QStringLiteral("system"));
    list.insert(QStringLiteral("codes"), entries);
    return list;
}

// The list argument has to repeat the key text of a list in the same document, since that text is
// the link between the two. No values for free content or radio buttons are written, and the
// imports below succeed without them.
QJsonObject mappingObject(const QString &key, const QString &group, const QString &list, const QString &dataDef,
                          const QString &field)
{
    QJsonObject mapping;
    mapping.insert(QStringLiteral("key"), key);
    mapping.insert(QStringLiteral("GroupId"), group);
    mapping.insert(QStringLiteral("CodelistId"), list);
    mapping.insert(QStringLiteral("DataDefId"), dataDef);
    mapping.insert(QStringLiteral("Fieldname"), field);
    return mapping;
}

} // namespace

// Runs the code-list import against a real back end. The test functions share one connection, one
// set of table singletons and one temporary folder; init() empties the three tables before each
// function and each data row, so a test starts without lists and calls createOrUpgradeSchema()
// itself when it needs the built-in ones. Input is mostly a JSON file written to the folder, and
// the result is read back from the tables with storedLists() and rows(). The object under test is
// either OV_Codelist_Update, which replaces the stored lists, or OV_ClassSystemManager, which adds
// a group to them.
class TestCodelistUpdate : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Created in initTestCase() and deleted in cleanupTestCase(). It stays null when the set-up
    // stops early, so both init() and the clean-up check it.
    ORV_Db_Controller *controller = nullptr;
    // Removed with its contents when the test object is destroyed. Files are written under fixed
    // names, so a later data row overwrites the file of the one before.
    QTemporaryDir dir;

    // Quotes the mixed-case name in the manner of the back end under test, so the same SQL text
    // can be built for each of them.
    QString table(const char *name) const { return fixture.dialect().quote(QLatin1String(name)); }
    // Counts over the controller's own connection. toInt() turns a value that is no number into 0,
    // so a 0 alone does not prove that the table is empty.
    int rows(const char *name)
    {
        return BackendFixture::scalar(controller->connection().database(),
                                      QStringLiteral("SELECT COUNT(*) FROM ") + table(name))
            .toInt();
    }
    // Returns the error text, so an empty string means success and callers test isEmpty(). The
    // values fill the ? placeholders in order.
    QString exec(const QString &sql, const QVariantList &values = {})
    {
        return BackendFixture::exec(controller->connection().database(), sql, values);
    }
    void emptyTables()
    {
        // Mappings go first because their rows carry the ids of a group and of a list; the tables
        // they point to are emptied after them. A failed DELETE is only logged and does not stop
        // the test.
        for (const char *name : {"CodeListMappings", "CodeListMappingGroups", "CodeList"}) {
            const QString error = exec(QStringLiteral("DELETE FROM ") + table(name));
            if (!error.isEmpty())
                qWarning("empty %s: %s", name, qPrintable(error));
        }
    }
    // Stored lists by name; the entries as "code=description".
    QMap<QString, QStringList> storedLists()
    {
        // The map is keyed by name, so two lists of the same name would show up as one, the later
        // row winning. Tests that care about the number of lists therefore compare
        // rows("CodeList") as well.
        QMap<QString, QStringList> result;
        for (const OrveloItem &list : L::instance()->select({}, -1)) {
            QStringList codes;
            Orvelo_CodeList read;
            // The stored JSON text is parsed by the list class before it is compared, so the
            // result does not depend on how the back end or the writer formats the JSON. An entry
            // with code A and description Abschlag comes out as "A=Abschlag".
            read.setValue(Orvelo_CodeList::FieldCodes, list.value(L::FieldJson));
            for (const OV_CodeListEntry &entry : read.codes())
                codes << entry.code() + QLatin1Char('=') + entry.description();
            result.insert(list.value(L::FieldName).toString(), codes);
        }
        return result;
    }
    QStringList storedVersions()
    {
        QStringList result;
        for (const OrveloItem &list : L::instance()->select({}, -1))
            result << list.value(L::FieldVersionNumber).toString();
        // Leaves each version once: three lists at "10" give the single element "10". A result of
        // one element thus says that all lists carry the same version.
        result.removeDuplicates();
        return result;
    }
    // Adds a list with one entry and version "1". The tests use it as a marker: whether it is
    // still there after an import tells whether the stored lists were replaced. A failed insert is
    // only logged and the id is returned all the same.
    QUuid addUserList(const QString &name)
    {
        Orvelo_CodeList list;
        const QUuid id = QUuid::createUuid();
        list.setKey(id);
        list.setName(name);
        list.setType(Orvelo_CodeList::UserList);
        list.setVersion(QStringLiteral("1"));
        // The umlauts and the ß take text outside ASCII through the database and, in the export
        // tests, through the JSON file. Those tests expect this entry back as "Ü=Übergröße".
        list.setCodes({OV_CodeListEntry(QStringLiteral("Ü"), QStringLiteral("Übergröße"), 1)});
        if (!OV_CodeListTableObject::instance()->insertItem(list))
            qWarning("user list: %s", qPrintable(OV_CodeListTableObject::instance()->lastError()));
        return id;
    }
    // Returns an empty path when the file cannot be opened. Truncate matters because names are
    // used again: a shorter document would otherwise keep the tail of a longer one.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        // The QFile is closed when the function returns, so the bytes are on disk before the
        // caller hands the path to an import.
        file.write(bytes);
        return path;
    }
    QString writeDocument(const QString &name, const QJsonObject &root)
    {
        return writeFile(name, QJsonDocument(root).toJson());
    }
    // A file with one list "Farben 🎨" (three entries) and one mapping.
    QJsonObject smallDocument(const QJsonValue &version, const QString &listKey, const QString &groupKey)
    {
        QJsonObject root;
        // An undefined value leaves the key out altogether, which is how a data row asks for a
        // document without a version. Text or a number goes in as given.
        if (!version.isUndefined())
            root.insert(QStringLiteral("version"), version);
        root.insert(QStringLiteral("codeLists"),
                    QJsonArray {listObject(listKey, QStringLiteral("Farben 🎨"),
                                           {{QStringLiteral("rot"), QStringLiteral("Rot – 赤")},
                                            {QStringLiteral("grün"), QStringLiteral("Grün\tmit Tab")},
                                            {QStringLiteral("weiß"), QStringLiteral("Weiß 🤍")}})});
        // The mapping repeats listKey, and groupKey appears only here: the document describes no
        // group of its own, so the import has to create one with this id. The mapping's own key is
        // new on each call.
        root.insert(QStringLiteral("mappings"),
                    QJsonArray {mappingObject(keyText(QUuid::createUuid()), groupKey, listKey,
                                              QStringLiteral("Artikel"), QStringLiteral("FARBE"))});
        return root;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        fixture.setUp(QStringLiteral("codelists"));
        IV_REQUIRE_BACKEND(fixture);
        // The dialect is set before the controller and the table classes run any SQL, so that
        // their statements fit the back end the fixture picked.
        OV_SqlDialect::setSqlDialect(fixture.expectedKind());
        OV_DataObjectManager::instance()->load();
        controller = new ORV_Db_Controller;
        controller->connection() = fixture.open();
        QVERIFY2(controller->connection().isOpen(), qPrintable(controller->connection().lastError()));
        // A spy records only what is emitted after it was created, so it has to exist before the
        // schema run.
        QSignalSpy errors(controller, &ORV_Db_Controller::error);
        QVERIFY2(controller->createOrUpgradeSchema(), qPrintable(controller->errorText()));
        // A return value of true is not enough here: the run must not have emitted error() on the
        // way either.
        QVERIFY2(errors.isEmpty(), qPrintable(controller->errorText()));
    }
    void cleanupTestCase()
    {
        // The connection is closed and the controller deleted before the fixture is torn down, so
        // the controller holds nothing open on the database by then. The check covers a set-up
        // that ended before the controller was made.
        if (controller) {
            controller->closeConnection();
            delete controller;
        }
        fixture.tearDown();
    }
    // Qt Test calls this before each data row too, not just once per function. It also removes the
    // built-in lists that the schema run in initTestCase() brought in.
    void init()
    {
        QVERIFY(controller);
        emptyTables();
    }

    // The schema run of a new database brings every built-in list with its
    // entries, the file's version on each list, and the mapping in a user
    // group whose version is the one the database had (none).
    void firstStartImportsTheBuiltinLists()
    {
        const QJsonObject builtin = builtinDocument();
        const QJsonArray lists = builtin.value(QStringLiteral("codeLists")).toArray();
        QVERIFY(!lists.isEmpty());
        QSignalSpy errors(controller, &ORV_Db_Controller::error);
        // The tables exist already but init() has emptied them, so this run finds no stored lists
        // and has to import as it would for a new database.
        QVERIFY(controller->createOrUpgradeSchema());
        QVERIFY2(errors.isEmpty(), qPrintable(controller->errorText()));

        QCOMPARE(rows("CodeList"), lists.size());
        // One element means that every list carries the same version, and that it is the one of
        // the file.
        QCOMPARE(storedVersions(), QStringList {builtin.value(QStringLiteral("version")).toString()});
        const QMap<QString, QStringList> stored = storedLists();
        for (const QJsonValue &value : lists) {
            const QJsonObject list = value.toObject();
            QStringList expected;
            for (const QJsonValue &code : list.value(QStringLiteral("codes")).toArray())
                expected << code[QStringLiteral("code")].toString() + QLatin1Char('=')
                        + code[QStringLiteral("description")].toString();
            // Compares the order of the entries as well as their text. A name that is not stored
            // gives an empty list, which differs from any list that has entries.
            QCOMPARE(stored.value(list.value(QStringLiteral("name")).toString()), expected);
        }
        // The one mapping the file ships: surcharge flags of price tiers.
        const QList<OrveloItem> mappings = M::instance()->select({}, AllRows);
        QCOMPARE(mappings.size(), builtin.value(QStringLiteral("mappings")).toArray().size());
        const QList<OrveloItem> groups = G::instance()->select({}, AllRows);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().value(G::FieldGroupTypeId).toInt(), 360);
        QCOMPARE(groups.first().value(G::FieldVersion).toString(), QStringLiteral("0"));
        // Looks the mapping up again by the list id it carries. This checks the filter by list and
        // that the id reads back in a form that can be used as a search value.
        const QList<OrveloItem> byList = M::instance()->select({mappings.first().value(M::FieldCodeListId)},
                                                               M::WhereByCodeList);
        QCOMPARE(byList.size(), 1);
        QCOMPARE(byList.first().value(M::FieldDataDefId).toString(), QStringLiteral("PreisStaffel"));
        QCOMPARE(byList.first().value(M::FieldFieldName).toString(), QStringLiteral("KENNZEICHEN"));
        QCOMPARE(stored.value(QStringLiteral("5.1 Ab- Zuschlag.csv")),
                 (QStringList {QStringLiteral("A=Abschlag"), QStringLiteral("Z=Zuschlag")}));
        // The group is created by the import, so the id in the mapping has to be the id that group
        // was stored with.
        QCOMPARE(groups.first().value(G::FieldId), mappings.first().value(M::FieldGroupId));
    }

    // A later start finds the lists at the built-in version, or written with
    // more dots, or newer, and imports nothing: a list the user added stays.
    // Lists older than the built-in file, or without a readable version, are
    // replaced.
    void laterStartImportsOnlyWhenBuiltinIsNewer_data()
    {
        QTest::addColumn<QString>("storedVersion");
        QTest::addColumn<bool>("replaced");
        const QString builtin = builtinDocument().value(QStringLiteral("version")).toString();
        QTest::newRow("same") << builtin << false;
        // Parts that are missing count as 0. If the file said 10, a stored 10.0 or 10.0.0 would be
        // equal to it and nothing would be imported, while 10.1 would be newer than the file.
        QTest::newRow("same with .0") << builtin + QStringLiteral(".0") << false;
        QTest::newRow("same with .0.0") << builtin + QStringLiteral(".0.0") << false;
        QTest::newRow("newer") << builtin + QStringLiteral(".1") << false;
        // The prefix moves each part one place to the right: 10 becomes 0.10, whose first part 0
        // is already lower. This holds as long as the file's version starts with a part above 0.
        QTest::newRow("older by a part") << QStringLiteral("0.") + builtin << true;
        // Leading zeros do not change the number, so this reads as 1.0.0.0. The row needs a
        // built-in version higher than 1.
        QTest::newRow("leading zeros, older") << QStringLiteral("01.00.00.00") << true;
        QTest::newRow("no version text") << QStringLiteral("Stand März") << true;
        QTest::newRow("empty") << QString() << true;
    }
    void laterStartImportsOnlyWhenBuiltinIsNewer()
    {
        QFETCH(QString, storedVersion);
        QFETCH(bool, replaced);
        // The first run fills the emptied tables with the built-in lists. The version on them is
        // then overwritten, which makes them look like lists from another release for the second
        // run.
        QVERIFY(controller->createOrUpgradeSchema());
        const int builtinLists = rows("CodeList");
        QVERIFY(builtinLists > 0);
        QVERIFY(exec(QStringLiteral("UPDATE ") + table("CodeList") + QStringLiteral(" SET ")
                     + fixture.dialect().quote(QStringLiteral("VersionNumber")) + QStringLiteral(" = ?"),
                     {storedVersion})
                    .isEmpty());
        // Added after the UPDATE, so this list keeps its own version "1" and is not touched by the
        // row's version. In the rows with an unreadable version it is the only list that has a
        // readable one.
        addUserList(QStringLiteral("Eigene Größen"));

        QSignalSpy errors(controller, &ORV_Db_Controller::error);
        QVERIFY(controller->createOrUpgradeSchema());
        QVERIFY2(errors.isEmpty(), qPrintable(controller->errorText()));
        QCOMPARE(storedLists().contains(QStringLiteral("Eigene Größen")), !replaced);
        // A replacing import removes the user list and brings the built-in ones again, so the
        // count returns to builtinLists. Without an import the user list is counted on top.
        QCOMPARE(rows("CodeList"), replaced ? builtinLists : builtinLists + 1);
        // One group in both cases: an import that replaces the lists also replaces the old mapping
        // group and does not leave a second one beside it.
        QCOMPARE(rows("CodeListMappingGroups"), 1);
    }

    // importFile against a Version: what is imported, what is no failure,
    // and what fails with which text; a failure or a skipped file leaves the
    // stored lists as they were.
    void importFileDecides_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("version");
        // ok and imported are separate because a file that is not newer is skipped without being
        // an error: true and false. A failure is false and false, and no row expects a failed
        // import to have changed the lists.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QString>("error");

        const QString list = keyText(QUuid::createUuid());
        const QString group = keyText(QUuid::createUuid());
        const auto doc = [&](const QJsonValue &version) {
            return QJsonDocument(smallDocument(version, list, group)).toJson();
        };
        QTest::newRow("newer") << doc(QStringLiteral("11")) << QStringLiteral("10") << true << true << QString();
        QTest::newRow("newer by a dotted part")
            << doc(QStringLiteral("10.0.1")) << QStringLiteral("10") << true << true << QString();
        // The first part decides: 11 is above 10, so the 5 behind the dot no longer matters.
        QTest::newRow("newer than a dotted stored version")
            << doc(QStringLiteral("11")) << QStringLiteral("10.5") << true << true << QString();
        QTest::newRow("same") << doc(QStringLiteral("10")) << QStringLiteral("10") << true << false << QString();
        QTest::newRow("same, more dots")
            << doc(QStringLiteral("10")) << QStringLiteral("10.0.0") << true << false << QString();
        // The parts compare as numbers. As text "9" would sort after "10" and the file would count
        // as newer.
        QTest::newRow("older") << doc(QStringLiteral("9")) << QStringLiteral("10") << true << false << QString();
        QTest::newRow("no version key") << doc(QJsonValue::Undefined) << QStringLiteral("0") << true << false
                                        << QString();
        // A JSON number is treated like a missing version and not as 11, which would be newer than
        // the stored 0 and would be imported. Both cases are skipped without an error, unlike the
        // text "elf" in the next row.
        QTest::newRow("version as a number") << doc(11) << QStringLiteral("0") << true << false << QString();
        QTest::newRow("version is no version text")
            << doc(QStringLiteral("elf")) << QStringLiteral("0") << false << false
            << QStringLiteral("has no valid version");
        // The version to compare against is checked too: "v10" fails with the same text as an
        // unreadable version in the file.
        QTest::newRow("stored version is no version text")
            << doc(QStringLiteral("11")) << QStringLiteral("v10") << false << false
            << QStringLiteral("has no valid version");
        QJsonObject noLists = smallDocument(QStringLiteral("11"), list, group);
        // insert() replaces the array put in by smallDocument(). The version stays newer and the
        // mapping stays in place, so the empty list array is what makes the import fail.
        noLists.insert(QStringLiteral("codeLists"), QJsonArray());
        QTest::newRow("no lists") << QJsonDocument(noLists).toJson() << QStringLiteral("10") << false << false
                                  << QStringLiteral("has no codelists");
        // The array and the object are never closed, so the parser fails although a version text
        // comes first.
        QTest::newRow("not JSON") << QByteArray("{\"version\": \"11\", \"codeLists\": [") << QStringLiteral("10")
                                  << false << false << QStringLiteral("import codelist read error :");
        // The version is newer than the stored one, so the import gets past the version check and
        // fails on the key.
        QJsonObject badKey = smallDocument(QStringLiteral("11"), QStringLiteral("kein-schlüssel"), group);
        QTest::newRow("list without a key") << QJsonDocument(badKey).toJson() << QStringLiteral("10") << false
                                            << false << QStringLiteral("has no valid key");
    }
    void importFileDecides()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, version);
        QFETCH(bool, ok);
        QFETCH(bool, imported);
        QFETCH(QString, error);
        // The marker list. It is looked up below both by name and by id, to show whether the
        // stored lists were replaced.
        const QUuid existing = addUserList(QStringLiteral("Vorher"));
        const QString path = writeFile(QStringLiteral("update.json"), bytes);
        QVERIFY(!path.isEmpty());

        OV_Codelist_Update update;
        // For importFile() this is the version of the stored lists, the one the file has to beat.
        // The import does not take it from the table: the marker list is at "1" while the rows
        // compare against 10, for example.
        update.Version = version;
        const OV_Result<> result = update.importFile(path);
        QVERIFY2(result.ok() == ok, qPrintable(result.errorMessage()));
        if (error.isEmpty())
            QVERIFY2(result.ok(), qPrintable(result.errorMessage()));
        else
            QVERIFY2(result.errorMessage().contains(error), qPrintable(result.errorMessage()));
        const QMap<QString, QStringList> stored = storedLists();
        QCOMPARE(stored.contains(QStringLiteral("Vorher")), !imported);
        QCOMPARE(L::instance()->select({existing}, L::WhereById).size(), imported ? 0 : 1);
        if (imported) {
            QCOMPARE(stored.value(QStringLiteral("Farben 🎨")),
                     (QStringList {QStringLiteral("rot=Rot – 赤"), QStringLiteral("grün=Grün\tmit Tab"),
                                   QStringLiteral("weiß=Weiß 🤍")}));
            QCOMPARE(rows("CodeListMappings"), 1);
            const QList<OrveloItem> groups = G::instance()->select({}, AllRows);
            QCOMPARE(groups.size(), 1);
            // The new group gets the version that was set on the update object, not the one of the
            // file. In the first row the file says 11 and the group is stored with 10.
            QCOMPARE(groups.first().value(G::FieldVersion).toString(), version);
            QVERIFY(groups.first().value(G::FieldName).toString().startsWith(QStringLiteral("import group ")));
        } else {
            QCOMPARE(rows("CodeList"), 1);
        }
    }

    // Paths that lead to no file.
    void importFileWithoutFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty path") << QString() << QStringLiteral("No codelist files to import.");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/Codelisten-ö.json")
                                      << QStringLiteral("Codelist not found /nonexistent/Codelisten-ö.json");
        // The path exists, so it is not reported as missing; it fails at opening, since QFile
        // cannot open a folder. That gives a different message from the row above.
        QTest::newRow("a folder") << dir.path() << QStringLiteral("Codelist couldn't been opened ") + dir.path();
    }
    void importFileWithoutFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        // With one list stored, the count of 1 at the end shows that nothing was deleted before
        // the file turned out to be unusable.
        addUserList(QStringLiteral("Vorher"));
        OV_Codelist_Update update;
        update.Version = QStringLiteral("0");
        const OV_Result<> result = update.importFile(path);
        QVERIFY(!result);
        // The whole message is compared here, path included, whereas importFileDecides() looks
        // only for a part of it.
        QCOMPARE(result.error().message(), error);
        QCOMPARE(rows("CodeList"), 1);
    }

    // Keys with the two trailing U+0000 of the file form, in braces or bare,
    // all name the same UUID, and the mapping points at the stored list.
    void keyFormsReadAlike_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("braces");
        QTest::newRow("bare") << QString() << false;
        // Makes a string of two NUL characters. QString() in the other rows adds nothing to the
        // key.
        QTest::newRow("two U+0000") << QString(2, QChar(0)) << false;
        QTest::newRow("braces") << QString() << true;
    }
    void keyFormsReadAlike()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, braces);
        const QUuid listId = QUuid::createUuid();
        const QUuid groupId = QUuid::createUuid();
        // Builds the text for both the list key and the group key. smallDocument() writes the list
        // key into the list and into the mapping, so the form is tested in each place where a key
        // is read.
        const auto form = [&](const QUuid &id) -> QString {
            return (braces ? id.toString(QUuid::WithBraces) : keyText(id)) + suffix;
        };
        const QString path = writeDocument(QStringLiteral("keys.json"),
                                           smallDocument(QStringLiteral("3"), form(listId), form(groupId)));
        OV_Codelist_Update update;
        // Below the file's version 3, so the import runs. At 3 or above it would be skipped with
        // success and the lookups would find nothing.
        update.Version = QStringLiteral("2");
        const OV_Result<> result = update.importFile(path);
        QVERIFY2(result, qPrintable(result.errorMessage()));
        // The searches use the QUuid values and not the texts of the file, so they match only if
        // the import reduced each form to the same id.
        QCOMPARE(L::instance()->select({listId}, L::WhereById).size(), 1);
        QCOMPARE(G::instance()->select({groupId}, G::WhereById).size(), 1);
        const QList<OrveloItem> mappings = M::instance()->select({listId}, M::WhereByCodeList);
        QCOMPARE(mappings.size(), 1);
        QCOMPARE(mappings.first().value(M::FieldGroupId).toUuid(), groupId);
    }

    // A group export writes every key in the written form (36 characters
    // and two U+0000) whatever the back end gave the UUID columns, and the
    // file reads back to the same rows.
    void exportWritesKeysWithTwoNulls()
    {
        const QUuid list = addUserList(QStringLiteral("Gefahrstoffe ☢"));
        OV_CodeListMappingGroup group;
        group.setGroupId(QUuid::createUuid());
        group.setName(QStringLiteral("Sicherheit"));
        group.setGroupTypeId(OV_CodeListMappingGroup::UserGroup);
        QVERIFY2(OV_CodeListMappingGroupTableObject::instance()->insertItem(group),
                 qPrintable(OV_CodeListMappingGroupTableObject::instance()->lastError()));
        OV_CodeListMapping mapping;
        mapping.setKey(QUuid::createUuid());
        mapping.setGroupId(group.groupId());
        mapping.setCodeListId(list);
        mapping.setDataDef(QStringLiteral("Artikel"));
        mapping.setFieldName(QStringLiteral("GHS"));
        QVERIFY2(OV_CodeListMappingTableObject::instance()->insertItem(mapping),
                 qPrintable(OV_CodeListMappingTableObject::instance()->lastError()));

        OV_ClassSystemManager *manager = OV_ClassSystemManager::instance();
        // The manager is a singleton and has to be given the connection before it exports. It gets
        // the controller's, so it works on the database that holds the rows inserted above.
        manager->setConnection(controller->connection());
        const QString path = dir.filePath(QStringLiteral("keys-out.json"));
        QVERIFY(manager->exportCodeListMappings(group.groupId(), path).ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.contains(QByteArray(keyText(list).toLatin1() + "\\u0000\\u0000\"")), bytes.constData());
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        // This variable and the next one hide the helper functions of the same names for the rest
        // of the test, so the helpers cannot be called below this point.
        const QJsonObject listObject = root.value(QStringLiteral("codeLists")).toArray().first().toObject();
        const QJsonObject mappingObject = root.value(QStringLiteral("mappings")).toArray().first().toObject();
        const QString nulls(2, QChar(u'\0'));
        QCOMPARE(listObject.value(QStringLiteral("key")).toString(), keyText(list) + nulls);
        QCOMPARE(mappingObject.value(QStringLiteral("key")).toString(), keyText(mapping.key()) + nulls);
        QCOMPARE(mappingObject.value(QStringLiteral("GroupId")).toString(), keyText(group.groupId()) + nulls);
        QCOMPARE(mappingObject.value(QStringLiteral("CodelistId")).toString(), keyText(list) + nulls);

        // Read back into an empty database: the same keys.
        emptyTables();
        QVERIFY(manager->importCodeListFile(path).ok());
        const QList<OV_CodeListMapping> stored =
            OV_CodeListMappingTableObject::instance()->select({group.groupId()}, M::WhereByGroup);
        QCOMPARE(stored.size(), 1);
        // The import keeps the keys of the file and does not make new ones, although the file has
        // them with the two trailing U+0000.
        QCOMPARE(stored.first().key(), mapping.key());
        QCOMPARE(stored.first().codeListId(), list);
        QCOMPARE(storedLists().value(QStringLiteral("Gefahrstoffe ☢")), QStringList {QStringLiteral("Ü=Übergröße")});
    }

    // Rows written and read through the code-list classes keep every field.
    void classesRoundTripThroughTheTables()
    {
        Orvelo_CodeList list;
        list.setKey(QUuid::createUuid());
        list.setName(QStringLiteral("Länder 🌍"));
        list.setDescription(QStringLiteral("ISO – 国"));
        list.setType(Orvelo_CodeList::UserList);
        list.setVersion(QStringLiteral("10.2"));
        list.setCodes({OV_CodeListEntry(QStringLiteral("DE"), QStringLiteral("Deutschland"), 1),
                       OV_CodeListEntry(QStringLiteral("JP"), QStringLiteral("日本"), 2)});
        QVERIFY2(OV_CodeListTableObject::instance()->insertItem(list),
                 qPrintable(OV_CodeListTableObject::instance()->lastError()));
        OV_CodeListMappingGroup group;
        group.setGroupId(QUuid::createUuid());
        group.setName(QStringLiteral("Gruppe ✓"));
        group.setDescription(QStringLiteral("Beschreibung"));
        group.setGroupTypeId(OV_CodeListMappingGroup::SystemGroup);
        group.setVersion(QStringLiteral("10"));
        QVERIFY2(OV_CodeListMappingGroupTableObject::instance()->insertItem(group),
                 qPrintable(OV_CodeListMappingGroupTableObject::instance()->lastError()));
        OV_CodeListMapping mapping;
        mapping.setKey(QUuid::createUuid());
        mapping.setGroupId(group.groupId());
        mapping.setCodeListId(list.key());
        mapping.setDataDef(QStringLiteral("PreisStaffel"));
        mapping.setFieldName(QStringLiteral("KENNZEICHEN"));
        // One flag is set and the other left at its default, so the checks at the end see one true
        // and one false. A column that was mixed up or not written would show.
        mapping.setFreeContent(true);
        QVERIFY2(OV_CodeListMappingTableObject::instance()->insertItem(mapping),
                 qPrintable(OV_CodeListMappingTableObject::instance()->lastError()));

        const QList<Orvelo_CodeList> lists = OV_CodeListTableObject::instance()->select({list.key()}, L::WhereById);
        QCOMPARE(lists.size(), 1);
        const Orvelo_CodeList &readList = lists.first();
        QCOMPARE(readList.name(), list.name());
        QCOMPARE(readList.description(), list.description());
        // The cast gives both sides of QCOMPARE the same type, which the macro needs; type() is
        // compared as an int.
        QCOMPARE(readList.type(), int(Orvelo_CodeList::UserList));
        QCOMPARE(readList.version(), QStringLiteral("10.2"));
        QCOMPARE(readList.codes().size(), 2);
        // The second entry must still be second: the order of the codes has to survive the round
        // trip, not just their number.
        QCOMPARE(readList.codes().at(1).description(), QStringLiteral("日本"));
        QVERIFY(!readList.lastParseFailure());
        const QList<OV_CodeListMappingGroup> groups =
            OV_CodeListMappingGroupTableObject::instance()->select({group.groupId()}, G::WhereById);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().name(), group.name());
        QCOMPARE(groups.first().groupTypeId(), int(OV_CodeListMappingGroup::SystemGroup));
        QCOMPARE(groups.first().version(), QStringLiteral("10"));
        const QList<OV_CodeListMapping> mappings =
            OV_CodeListMappingTableObject::instance()->select({list.key()}, M::WhereByCodeList);
        QCOMPARE(mappings.size(), 1);
        QVERIFY(!mappings.first().isNull());
        QCOMPARE(mappings.first().key(), mapping.key());
        QCOMPARE(mappings.first().groupId(), group.groupId());
        QCOMPARE(mappings.first().dataDefId(), QStringLiteral("PreisStaffel"));
        QCOMPARE(mappings.first().fieldName(), QStringLiteral("KENNZEICHEN"));
        QCOMPARE(mappings.first().freeContent(), true);
        QCOMPARE(mappings.first().showRadioButtons(), false);
    }

    // An import that fails part-way (two lists with one key) leaves every
    // list, group and mapping that was stored before.
    void failingImportKeepsTheOldLists()
    {
        QVERIFY(controller->createOrUpgradeSchema());
        const QMap<QString, QStringList> before = storedLists();
        const int mappingsBefore = rows("CodeListMappings");
        // Both checks keep the comparison at the end from passing on empty tables, where there
        // would be nothing to lose.
        QVERIFY(!before.isEmpty());
        QVERIFY(mappingsBefore > 0);

        const QString key = keyText(QUuid::createUuid());
        // The version has to be above the stored one. Otherwise the file would be skipped with
        // success and the failure this test needs would not happen.
        QJsonObject root = smallDocument(QStringLiteral("99"), key, keyText(QUuid::createUuid()));
        QJsonArray lists = root.value(QStringLiteral("codeLists")).toArray();
        // The first list is valid and could be written; the second one repeats its key. So the
        // error comes while the lists are being written and not while the file is read.
        lists.append(listObject(key, QStringLiteral("Doppelt"), {{QStringLiteral("X"), QStringLiteral("x")}}));
        // toArray() returned a copy, so the longer array has to be put back into the document.
        root.insert(QStringLiteral("codeLists"), lists);
        const QString path = writeDocument(QStringLiteral("twice.json"), root);

        OV_Codelist_Update update;
        // Takes the version of the built-in lists from the table, so the test needs no change when
        // that file gets a new one. "0" is used only if the version cannot be read.
        update.Version = OV_Codelist_Update::storedVersion().value_or(QStringLiteral("0"));
        const OV_Result<> result = update.importFile(path);
        QVERIFY(!result);
        QVERIFY2(result.error().message().startsWith(
                     QStringLiteral("Error while writing the newer imported version of codelist in DB - ")),
                 qPrintable(result.error().message()));
        // Compares names and entries of all lists. If the failed import had left its deletions or
        // its first list behind, the maps would differ.
        QCOMPARE(storedLists(), before);
        QCOMPARE(rows("CodeListMappings"), mappingsBefore);
        QCOMPARE(rows("CodeListMappingGroups"), 1);
    }

    // A group exported from a database that holds the built-in lists, with
    // a user list of no version, imports again into that database after it
    // was deleted there.
    void exportedGroupImportsIntoPopulatedDatabase()
    {
        QVERIFY(controller->createOrUpgradeSchema());
        const int builtinLists = rows("CodeList");
        // addUserList() stores version "1", so the UPDATE further down is needed to make it a list
        // without a version. It picks the list by name and so leaves the built-in ones as they
        // are.
        const QUuid list = addUserList(QStringLiteral("Gefahrstoffe ☢"));
        OrveloItem group;
        const QUuid groupId = QUuid::createUuid();
        group.setValue(G::FieldId, groupId);
        group.setValue(G::FieldName, QStringLiteral("Sicherheit"));
        group.setValue(G::FieldGroupTypeId, 360);
        QVERIFY2(G::instance()->insertItem(group), qPrintable(G::instance()->lastError()));
        OrveloItem mapping;
        mapping.setValue(M::FieldId, QUuid::createUuid());
        mapping.setValue(M::FieldGroupId, groupId);
        mapping.setValue(M::FieldCodeListId, list);
        mapping.setValue(M::FieldDataDefId, QStringLiteral("Artikel"));
        mapping.setValue(M::FieldFieldName, QStringLiteral("GHS"));
        mapping.setValue(M::FieldFreeContent, false);
        mapping.setValue(M::FieldShowRadioButtons, false);
        QVERIFY2(M::instance()->insertItem(mapping), qPrintable(M::instance()->lastError()));
        // Only the new list has no version; the built-in ones keep theirs.
        QVERIFY(exec(QStringLiteral("UPDATE ") + table("CodeList") + QStringLiteral(" SET ")
                         + fixture.dialect().quote(QStringLiteral("VersionNumber")) + QStringLiteral(" = ? WHERE ")
                         + fixture.dialect().quote(QStringLiteral("Name")) + QStringLiteral(" = ?"),
                     {QString(), QStringLiteral("Gefahrstoffe ☢")})
                    .isEmpty());

        OV_ClassSystemManager *manager = OV_ClassSystemManager::instance();
        manager->setConnection(controller->connection());
        const QString path = dir.filePath(QStringLiteral("sicherheit.json"));
        QVERIFY(manager->exportCodeListMappings(groupId, path).ok());
        // For deleteRecords() the item carries the search values: the field the where definition
        // uses has to be set. The mappings are deleted before their group.
        OrveloItem byGroup;
        byGroup.setValue(M::FieldGroupId, groupId);
        QVERIFY(M::instance()->deleteRecords(byGroup, M::WhereByGroup));
        QVERIFY(G::instance()->deleteRecords(group, G::WhereById));

        // Only the mapping and the group were deleted. The list is still stored, so the import
        // meets a key that is already in the table.
        QVERIFY(manager->importCodeListFile(path).ok());
        QCOMPARE(M::instance()->select({groupId}, M::WhereByGroup).size(), 1);
        // The list was not added twice and the built-in lists are still there. This is the
        // difference from OV_Codelist_Update::importFile(), which replaces all stored lists.
        QCOMPARE(rows("CodeList"), builtinLists + 1);
        QCOMPARE(storedLists().value(QStringLiteral("Gefahrstoffe ☢")), QStringList {QStringLiteral("Ü=Übergröße")});
    }

    // The stored version is the highest readable one, whatever the order of
    // the rows.
    void storedVersionIsTheHighest_data()
    {
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<QString>("expected");
        // Without any list the version is "0" and not an error, so a first import can be compared
        // like any other.
        QTest::newRow("none") << QStringList() << QStringLiteral("0");
        QTest::newRow("one") << QStringList {QStringLiteral("10")} << QStringLiteral("10");
        QTest::newRow("dotted beats shorter") << QStringList {QStringLiteral("10"), QStringLiteral("10.2")}
                                             << QStringLiteral("10.2");
        QTest::newRow("numeric, not text order") << QStringList {QStringLiteral("9"), QStringLiteral("10")}
                                                << QStringLiteral("10");
        // A number inside other text does not count: 2024 would be higher than 3, but the text as
        // a whole is no version.
        QTest::newRow("unreadable ignored") << QStringList {QStringLiteral("Stand 2024"), QStringLiteral("3")}
                                           << QStringLiteral("3");
    }
    void storedVersionIsTheHighest()
    {
        QFETCH(QStringList, versions);
        QFETCH(QString, expected);
        for (const QString &version : std::as_const(versions)) {
            // The version is part of the name, so the UPDATE below can find exactly this list, for
            // example "Liste 10". addUserList() itself stores "1", which has to be overwritten
            // with the version of the row.
            const QUuid id = addUserList(QStringLiteral("Liste ") + version);
            QVERIFY(exec(QStringLiteral("UPDATE ") + table("CodeList") + QStringLiteral(" SET ")
                             + fixture.dialect().quote(QStringLiteral("VersionNumber")) + QStringLiteral(" = ? WHERE ")
                             + fixture.dialect().quote(QStringLiteral("Name")) + QStringLiteral(" = ?"),
                         {version, QString(QStringLiteral("Liste ") + version)})
                        .isEmpty());
            QVERIFY(!id.isNull());
        }
        const OV_Result<QString> stored = OV_Codelist_Update::storedVersion();
        QVERIFY2(stored, qPrintable(stored.errorMessage()));
        QCOMPARE(*stored, expected);
    }

    // checkForUpdate: the parameters first, then the versions of the groups.
    void checkForUpdate_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("groupVersions");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("error");
        const QString url = QStringLiteral("https://codes.example/list.json");
        const QString type = QStringLiteral("codelist");
        // The first five rows spoil one parameter each and keep the others valid, so each message
        // can be tied to its own check. The plain "11" literals end up as QString, because Qt Test
        // converts a C string in a data row.
        QTest::newRow("no type") << QString() << url << "11" << QStringList() << false
                                 << QStringLiteral("the Parameter Type is empty.");
        QTest::newRow("no url") << type << QString() << "11" << QStringList() << false
                                << QStringLiteral("the Parameter Url is empty.");
        QTest::newRow("no version") << type << url << QString() << QStringList() << false
                                    << QStringLiteral("the Parameter Version is empty.");
        QTest::newRow("ftp url") << type << QStringLiteral("ftp://codes.example/x.json") << "11" << QStringList()
                                 << false << QStringLiteral("the Parameter Url is not a valid url.");
        QTest::newRow("star is no version") << type << url << "1.*" << QStringList() << false
                                            << QStringLiteral("the Parameter Version is not a valid version.");
        QTest::newRow("no groups") << type << url << "1" << QStringList() << true << QString();
        // Being newer than one group is enough: 11 is above 10, although it equals 11.0 in the
        // other group.
        QTest::newRow("newer than one group") << type << url << "11"
                                              << QStringList {QStringLiteral("10"), QStringLiteral("11.0")} << true
                                              << QString();
        QTest::newRow("four parts are a version")
            << type << url << "10.0.0.1" << QStringList {QStringLiteral("10")} << true << QString();
        // Equal to both groups, since 11.0.0 is the same version as 11. Being up to date is
        // reported as a result that is not ok, with a message of its own.
        QTest::newRow("not newer than any") << type << url << "11"
                                            << QStringList {QStringLiteral("11"), QStringLiteral("11.0.0")}
                                            << false << QStringLiteral("Codelists still actuel. No update needed.");
        // With no version on the group, 0.1 is compared with 0 and is newer.
        QTest::newRow("group without version counts as 0")
            << type << url << "0.1" << QStringList {QString()} << true << QString();
    }
    void checkForUpdate()
    {
        QFETCH(QString, type);
        QFETCH(QString, url);
        QFETCH(QString, version);
        QFETCH(QStringList, groupVersions);
        QFETCH(bool, expected);
        QFETCH(QString, error);
        for (const QString &groupVersion : std::as_const(groupVersions)) {
            OrveloItem group;
            group.setValue(G::FieldId, QUuid::createUuid());
            group.setValue(G::FieldName, QString(QStringLiteral("Gruppe ") + groupVersion));
            group.setValue(G::FieldGroupTypeId, 360);
            // The field stays unset for an empty version, so the group goes in with no version at
            // all and not with one set to empty text.
            if (!groupVersion.isEmpty())
                group.setValue(G::FieldVersion, groupVersion);
            QVERIFY2(G::instance()->insertItem(group), qPrintable(G::instance()->lastError()));
        }
        OV_Codelist_Update update;
        update.Type = type;
        update.Url = url;
        // Here the version is the one on offer and is compared with the groups in the table. For
        // importFile() the same member holds the version that the file has to beat.
        update.Version = version;
        const OV_Result<> check = update.checkForUpdate();
        QCOMPARE(check.ok(), expected);
        QCOMPARE(check.errorMessage(), error);
    }

    // done() removes a file it imported and keeps one that failed; a retry
    // through finished() imports the kept file and leaves it in place.
    void downloadedFileIsRemovedOnlyAfterImport_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("remains");
        QTest::addColumn<bool>("imported");
        QTest::newRow("imported") << true << false << false << true;
        QTest::newRow("failed") << false << false << true << false;
        QTest::newRow("failed, then retried") << false << true << true << true;
    }
    void downloadedFileIsRemovedOnlyAfterImport()
    {
        QFETCH(bool, valid);
        QFETCH(bool, retry);
        QFETCH(bool, remains);
        QFETCH(bool, imported);
        const QString name = QStringLiteral("codelists_01-02-2026--10-00-00.json");
        const QJsonObject good = smallDocument(QStringLiteral("5"), keyText(QUuid::createUuid()),
                                               keyText(QUuid::createUuid()));
        // The bad content is an HTML error page, as a server may send in place of the file. It is
        // not JSON, so the import fails and the file stays.
        const QString path = valid ? writeDocument(name, good)
                                   : writeFile(name, QByteArray("<html>502 Bad Gateway</html>"));
        OV_Codelist_Update update;
        update.Version = QStringLiteral("4");
        update.done(path);
        // The path is kept even when the file itself has been removed. finished() takes no
        // argument and relies on it for the retry.
        QCOMPARE(update.filePath(), path);
        QCOMPARE(update.outcome().ok(), valid);
        if (retry) {
            // Overwrites the kept file with a valid document under the same path, so the retry
            // finds good content where the first attempt failed.
            QCOMPARE(writeDocument(name, good), path);
            update.finished();
            QVERIFY2(update.outcome(), qPrintable(update.outcome().errorMessage()));
        }
        // The row "failed, then retried" expects the file to be there still after a successful
        // import: finished() does not delete it, while done() does.
        QCOMPARE(QFile::exists(path), remains);
        QCOMPARE(storedLists().contains(QStringLiteral("Farben 🎨")), imported);
    }

    // outcome() reflects the latest call. done() with an empty path sets the message of a missing
    // file, error() replaces it with its own text, and an empty text turns the outcome back to ok.
    void doneWithoutFile()
    {
        OV_Codelist_Update update;
        update.done(QString());
        QCOMPARE(update.outcome().errorMessage(), QStringLiteral("No codelist files to import."));
        update.error(QStringLiteral("Error: Host codes.example not found"));
        QCOMPARE(update.outcome().errorMessage(), QStringLiteral("Error: Host codes.example not found"));
        update.error(QString());
        QVERIFY(update.outcome().ok());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it; without that the slots and the meta object would be undefined at link time.
IV_TEST_CLASS(TestCodelistUpdate)
#include "tst_codelist_update.moc"
