// Code-list lookups of the class-system manager (mappings of the first
// group, display texts, valid codes, choice models) and the code-list
// exchange files.

#include "ClassSystemDb.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/Orvelo_Codelist_Model.h"
#include "codelists/OV_CodeListMapping.h"
#include "codelists/Orvelo_CodeList.h"
#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Codes = QList<std::pair<QString, QString>>;
using L = OV_CodeList_Db_Object;
using M = OV_CodeListMapping_Db_Object;
using G = OV_CodeListMappingGroup_Db_Object;

// The stored entries document of a list row, and the entries of one.
QVariant codesDocument(const QList<OV_CodeListEntry> &entries)
{
    // setCodes builds the stored form of the entries, so this helper needs no knowledge of the
    // document's layout.
    Orvelo_CodeList list;
    list.setCodes(entries);
    return list.value(Orvelo_CodeList::FieldCodes);
}
QList<OV_CodeListEntry> codesOf(const OrveloItem &row)
{
    // The row's document is put under FieldCodes of a blank list and codes() reads it back, so
    // both directions go through Orvelo_CodeList.
    Orvelo_CodeList list;
    list.setValue(Orvelo_CodeList::FieldCodes, row.value(L::FieldJson));
    return list.codes();
}

} // namespace

// Tests of the manager against a real database that is created once and emptied before each test.
// A test fills the tables with the add helpers or writes an exchange file, then calls
// manager()->setConnection, then looks up, exports or imports. That order matters: a mapping
// inserted after the manager has read the tables stays unseen until a reload, as
// reloadReadsNewMappings shows.
class TestCodeLists : public QObject
{
    Q_OBJECT
    ClassSystemDb db;
    // Empty means the set-up worked. Otherwise it holds the reason, which init hands to
    // IV_REQUIRE_NO_PROBLEM before each test.
    QString problem;
    // One folder serves the whole class and init does not empty it, so files of earlier tests are
    // still there. The tests keep apart by using different file names.
    QTemporaryDir dir;

    // The manager is a singleton and outlives the single test, so what it has read must be
    // replaced when a test connects it again. The yes/no rows of lookups rely on this: the key
    // they expect to be missing was valid in the row before.
    OV_ClassSystemManager *manager() { return OV_ClassSystemManager::instance(); }
    // Inserts a user list and returns its id. A failed insert gives a warning but still returns
    // the id, so the test fails later, at a mapping or a row count.
    QUuid addList(const QString &name, const Codes &codes, const QString &version = QStringLiteral("1"))
    {
        OrveloItem list;
        const QUuid id = QUuid::createUuid();
        list.setValue(L::FieldId, id);
        list.setValue(L::FieldName, name);
        list.setValue(L::FieldListType, int(L::UserList));
        list.setValue(L::FieldVersionNumber, version);
        QList<OV_CodeListEntry> entries;
        int sequence = 0;
        // Sequence numbers start at 1 and follow the order of the argument: {"A", ...}, {"B", ...}
        // become entries 1 and 2.
        for (const auto &[code, description] : codes)
            entries.append(OV_CodeListEntry(code, description, ++sequence));
        list.setValue(L::FieldJson, codesDocument(entries));
        if (!L::instance()->insertItem(list))
            qWarning("list: %s", qPrintable(L::instance()->lastError()));
        return id;
    }
    // Gives the group the same type value that importingTwiceCreatesOneGroup expects on a group
    // made by the importer.
    QUuid addGroup(const QString &name)
    {
        OrveloItem group;
        const QUuid id = QUuid::createUuid();
        group.setValue(G::FieldId, id);
        group.setValue(G::FieldName, name);
        group.setValue(G::FieldGroupTypeId, 360);
        if (!G::instance()->insertItem(group))
            qWarning("group: %s", qPrintable(G::instance()->lastError()));
        return id;
    }
    // The list row has to exist first because of the schema's foreign key. Calls that nest addList
    // in the arguments meet this, since arguments are evaluated before the body runs.
    void addMapping(const QUuid &group, const QUuid &list, const QString &dataDef, const QString &field)
    {
        OrveloItem mapping;
        mapping.setValue(M::FieldId, QUuid::createUuid());
        mapping.setValue(M::FieldGroupId, group);
        mapping.setValue(M::FieldCodeListId, list);
        mapping.setValue(M::FieldDataDefId, dataDef);
        mapping.setValue(M::FieldFieldName, field);
        if (!M::instance()->insertItem(mapping))
            qWarning("mapping: %s", qPrintable(M::instance()->lastError()));
    }
    int rows(const char *table) { return db.count(QString::fromLatin1(table)); }
    // WriteOnly truncates, so data rows can reuse one file name. The QFile is closed when the
    // function returns, which puts the content on disk before the caller passes the path on.
    QString writeFile(const char *name, const QJsonObject &object)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(object).toJson());
        return path;
    }
    // An exchange file with one list (entries A, B) and one mapping of a group.
    QJsonObject exchangeFile(const QJsonValue &version, const QUuid &groupId, const QUuid &listId)
    {
        // The caller chooses the list and group ids so that it can select the rows by id after the
        // import. The list gets no version number here; the version goes into the root object.
        Orvelo_CodeList list;
        list.setValue(L::FieldId, listId);
        list.setValue(L::FieldName, QStringLiteral("Dokumenttypen"));
        list.setCodes({OV_CodeListEntry(QStringLiteral("A"), QStringLiteral("Bild"), 1),
                       OV_CodeListEntry(QStringLiteral("B"), QStringLiteral("Vidéo ▶"), 2)});
        OV_CodeListMapping mapping;
        // The mapping id is new for each call but fixed within the file, so importing the same
        // file twice meets the same mapping again.
        mapping.setValue(M::FieldId, QUuid::createUuid());
        mapping.setValue(M::FieldGroupId, groupId);
        mapping.setValue(M::FieldCodeListId, listId);
        mapping.setValue(M::FieldDataDefId, QStringLiteral("Medien"));
        mapping.setValue(M::FieldFieldName, QStringLiteral("DOKUMENTTYP"));
        QJsonObject root;
        // An undefined value stands for a file without any version key, which the "missing counts
        // as 0" row needs.
        if (!version.isUndefined())
            root.insert(QStringLiteral("version"), version);
        root.insert(QStringLiteral("codeLists"), QJsonArray {list.writeJson()});
        root.insert(QStringLiteral("mappings"), QJsonArray {mapping.writeJson()});
        return root;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("codelists"));
        // The folder is checked only after the database came up, so a database problem is not
        // overwritten by this message.
        if (problem.isEmpty() && !dir.isValid())
            problem = QStringLiteral("no temporary folder");
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        // The table objects are shared instances and the add helpers insert through them, so they
        // need the connection before the test body starts. The manager is left out on purpose: a
        // test connects it once its rows are in place.
        for (Orvelo_DB_BaseObject *table : QList<Orvelo_DB_BaseObject *> {L::instance(), M::instance(), G::instance()})
            table->setConnection(db.connection);
    }
    void cleanupTestCase()
    {
        if (problem.isEmpty())
            db.tearDown();
    }

    // Empty texts with validated false mean that the list is treated as a yes/no field: it offers
    // no display texts and its key is absent from the valid codes.
    void lookups_data()
    {
        QTest::addColumn<Codes>("codes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("validated");
        QTest::newRow("codes") << Codes {{"A", "Bild"}, {"B", "Vidéo ▶"}}
                               << QStringList {QStringLiteral("A - Bild"), QStringLiteral("B - Vidéo ▶")} << true;
        QTest::newRow("yes/no J N") << Codes {{"J", "ja"}, {"N", "nein"}} << QStringList {} << false;
        // The yes/no pair is recognised in lower case too.
        QTest::newRow("yes/no lower case") << Codes {{"j", "ja"}, {"n", "nein"}} << QStringList {} << false;
        QTest::newRow("0 and 1") << Codes {{"0", "nein"}, {"1", "ja"}} << QStringList {} << false;
        // One yes/no code is not enough. With X as the partner of J the list counts as an ordinary
        // one and is both shown and validated.
        QTest::newRow("J and X") << Codes {{"J", "ja"}, {"X", "?"}}
                                 << QStringList {QStringLiteral("J - ja"), QStringLiteral("X - ?")} << true;
        // All three codes occur in yes/no pairs, but a list of three is no pair, so it stays an
        // ordinary list.
        QTest::newRow("three yes/no codes") << Codes {{"J", "ja"}, {"N", "nein"}, {"0", "-"}}
                                            << QStringList {QStringLiteral("J - ja"), QStringLiteral("N - nein"),
                                                            QStringLiteral("0 - -")}
                                            << true;
    }
    void lookups()
    {
        QFETCH(Codes, codes);
        QFETCH(QStringList, texts);
        QFETCH(bool, validated);
        // "A first" is inserted first and also sorts first by name, so it is the first group by
        // either order.
        const QUuid first = addGroup(QStringLiteral("A first"));
        const QUuid second = addGroup(QStringLiteral("B second"));
        addMapping(first, addList(QStringLiteral("list"), codes), QStringLiteral("Medien"), QStringLiteral("DOKUMENTTYP"));
        // A mapping of another group is not read.
        addMapping(second, addList(QStringLiteral("other"), {{"Z", "zz"}}), QStringLiteral("Medien"),
                   QStringLiteral("DOKUMENTART"));
        manager()->setConnection(db.connection);
        QCOMPARE(manager()->codeListValues(QStringLiteral("Medien"), QStringLiteral("DOKUMENTTYP")), texts);
        // The key is the two names joined.
        QCOMPARE(manager()->codeListValues(QStringLiteral("MedienD"), QStringLiteral("OKUMENTTYP")), texts);
        // The table is static and is filled through the manager, so it has to be read after
        // setConnection. contains is checked apart from value because value returns an empty list
        // for an absent key as well.
        const QHash<QString, QStringList> valid = OV_ClassSystemManager::validCodes();
        QCOMPARE(valid.contains(QStringLiteral("MedienDOKUMENTTYP")), validated);
        if (validated) {
            QStringList expected;
            for (const auto &[code, description] : codes)
                expected.append(code);
            // Valid codes are the bare codes in list order, for example A, B, without the
            // descriptions that the display texts carry.
            QCOMPARE(valid.value(QStringLiteral("MedienDOKUMENTTYP")), expected);
        }
        QVERIFY(!valid.contains(QStringLiteral("MedienDOKUMENTART")));
        QVERIFY(manager()->codeListValues(QStringLiteral("Medien"), QStringLiteral("DOKUMENTART")).isEmpty());
        QVERIFY(!manager()->codeListModel(QStringLiteral("MedienDOKUMENTART")));
    }

    void validCodesRejectOtherValues()
    {
        addMapping(addGroup(QStringLiteral("G")), addList(QStringLiteral("list"), {{"A", "Bild"}, {"B", "Video"}}),
                   QStringLiteral("Medien"), QStringLiteral("DOKUMENTTYP"));
        manager()->setConnection(db.connection);
        OrveloItem medium(QStringLiteral("Medien"));
        medium.setValue(QStringLiteral("DOKUMENTTYP"), QStringLiteral("C"));
        // The start-up registration installs the manager's table as the
        // items' own source, so the plain check (imports, console) sees it.
        QHash<QString, QStringList> invalid;
        QVERIFY(!medium.checkValidListValues(invalid));
        // Findings are grouped by item name and written as field, comma, value. C is not among A
        // and B, so "Medien" gets the single entry "DOKUMENTTYP,C".
        QCOMPARE(invalid.value(QStringLiteral("Medien")), QStringList {QStringLiteral("DOKUMENTTYP,C")});
        OrveloItem good(QStringLiteral("Medien"));
        good.setValue(QStringLiteral("DOKUMENTTYP"), QStringLiteral("B"));
        invalid.clear();
        QVERIFY(good.checkValidListValues(invalid));
    }

    void choiceModel()
    {
        const QUuid group = addGroup(QStringLiteral("G"));
        addMapping(group, addList(QStringLiteral("list"), {{"A", "Bild"}, {"B", "Vidéo ▶"}}), QStringLiteral("Medien"),
                   QStringLiteral("DOKUMENTTYP"));
        manager()->setConnection(db.connection);
        Orvelo_Codelist_Model *model = manager()->codeListModel(QStringLiteral("MedienDOKUMENTTYP"));
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->columnCount(), 5);
        // Rows follow the entry order, so row 1 is B. Column 1 holds the code, column 2 the
        // description and column 4 the joined display text.
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("B"));
        QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("Vidéo ▶"));
        QCOMPARE(model->index(1, 4).data().toString(), QStringLiteral("B - Vidéo ▶"));
        // Roles 357 and 360 give the code and the joined text from column 0, so a view can use
        // them without knowing the other columns.
        QCOMPARE(model->index(1, 0).data(357).toString(), QStringLiteral("B"));
        QCOMPARE(model->index(0, 0).data(360).toString(), QStringLiteral("A - Bild"));
        QCOMPARE(model->entryByCode(QStringLiteral("A")).description(), QStringLiteral("Bild"));
        // An unknown code yields an entry with an empty code instead of a failure, so callers have
        // to test code() before using the entry.
        QVERIFY(model->entryByCode(QStringLiteral("Q")).code().isEmpty());
        // A repeated lookup returns the same object. The pointer is shared between callers, so
        // none of them may delete it.
        QCOMPARE(manager()->codeListModel(QStringLiteral("MedienDOKUMENTTYP")), model);
        // The schema's foreign key keeps a mapping from pointing at a missing list.
        QVERIFY(!manager()->codeListModel(QStringLiteral("MedienVerwendungLanguageId")));
    }

    void reloadReadsNewMappings()
    {
        const QUuid group = addGroup(QStringLiteral("G"));
        manager()->setConnection(db.connection);
        // This lookup makes the manager miss the key before the mapping exists. The reload must
        // therefore also replace an earlier miss, not just add to what was found.
        QVERIFY(!manager()->codeListModel(QStringLiteral("MedienDOKUMENTART")));
        addMapping(group, addList(QStringLiteral("list"), {{"A", "a"}}), QStringLiteral("Medien"),
                   QStringLiteral("DOKUMENTART"));
        manager()->reloadCodeListMappings();
        QVERIFY(manager()->codeListModel(QStringLiteral("MedienDOKUMENTART")));
    }

    void exportMessages()
    {
        const QUuid empty = addGroup(QStringLiteral("empty"));
        const QUuid full = addGroup(QStringLiteral("full"));
        addMapping(full, addList(QStringLiteral("list"), {{"A", "a"}}), QStringLiteral("Medien"),
                   QStringLiteral("DOKUMENTTYP"));
        manager()->setConnection(db.connection);
        const QString path = dir.filePath(QStringLiteral("none.json"));
        // The comparison is exact and includes the blank at the end of the message.
        QCOMPARE(manager()->exportCodeListMappings(empty, path).errorMessage(),
                 QStringLiteral("no Mappings found for the current group "));
        // The group with a mapping is used here, so that the empty path is the only reason left to
        // refuse.
        QCOMPARE(manager()->exportCodeListMappings(full, QString()).errorMessage(), QStringLiteral("Filename is empty"));
        QVERIFY(!QFile::exists(path));
        // The folder is never created and opening a file does not create it, so the write fails
        // whatever rights the user has.
        const QString unwritable = dir.filePath(QStringLiteral("missing-folder/x.json"));
        QVERIFY(manager()->exportCodeListMappings(full, unwritable).errorMessage().contains(QLatin1String("cannot write")));
    }

    void exportedFileImportsAgain()
    {
        const QUuid group = addGroup(QStringLiteral("G"));
        const QUuid shared = addList(QStringLiteral("shared"), {{"A", "Bild"}, {"B", "Vidéo ▶"}}, QStringLiteral("3.1"));
        addMapping(group, shared, QStringLiteral("Medien"), QStringLiteral("DOKUMENTTYP"));
        // Two mappings point to one list. The export must write that list once, which gives one
        // entry in codeLists and two in mappings.
        addMapping(group, shared, QStringLiteral("Medien"), QStringLiteral("DOKUMENTART"));
        manager()->setConnection(db.connection);
        const QString path = dir.filePath(QStringLiteral("export.json"));
        QVERIFY(manager()->exportCodeListMappings(group, path).ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(root.value(QStringLiteral("codeLists")).toArray().size(), 1);
        QCOMPARE(root.value(QStringLiteral("mappings")).toArray().size(), 2);
        // The root version comes from the exported list, 3.1 here. It is the value the importer
        // compares with the database.
        QCOMPARE(root.value(QStringLiteral("version")).toString(), QStringLiteral("3.1"));
        // Into the same database (equal version) and into an empty one.
        QVERIFY(manager()->importCodeListFile(path).ok());
        // The ids in the file match the stored rows, so the import leaves the counts unchanged
        // instead of adding copies.
        QCOMPARE(rows("CodeList"), 1);
        QCOMPARE(rows("CodeListMappings"), 2);
        // With the tables empty, the file alone has to bring back the list, both mappings and the
        // group they share.
        db.clear();
        QVERIFY(manager()->importCodeListFile(path).ok());
        QCOMPARE(rows("CodeList"), 1);
        QCOMPARE(rows("CodeListMappings"), 2);
        QCOMPARE(rows("CodeListMappingGroups"), 1);
        const QList<OrveloItem> lists = L::instance()->select({shared}, L::WhereById);
        QCOMPARE(lists.size(), 1);
        // value(1) returns a default entry when the list is too short, so a lost entry fails the
        // comparison instead of reading out of range. The text also shows that non-ASCII
        // characters survive the file and the database.
        QCOMPARE(codesOf(lists.first()).value(1).description(), QStringLiteral("Vidéo ▶"));
    }

    void importingTwiceCreatesOneGroup()
    {
        const QUuid group = QUuid::createUuid();
        // The file holds no group, just its id inside the mapping. The importer has to create the
        // group under that id and find it again on the second run.
        const QString path = writeFile("twice.json", exchangeFile(QStringLiteral("2"), group, QUuid::createUuid()));
        manager()->setConnection(db.connection);
        QVERIFY(manager()->importCodeListFile(path).ok());
        QVERIFY(manager()->importCodeListFile(path).ok());
        QCOMPARE(rows("CodeListMappingGroups"), 1);
        QCOMPARE(rows("CodeListMappings"), 1);
        QCOMPARE(rows("CodeList"), 1);
        const QList<OrveloItem> groups = G::instance()->select({group}, G::WhereById);
        QCOMPARE(groups.size(), 1);
        // Only the start of the generated name is compared, as the rest is not part of this check.
        QVERIFY(groups.first().value(G::FieldName).toString().startsWith(QLatin1String("import group ")));
        QCOMPARE(groups.first().value(G::FieldGroupTypeId).toInt(), 360);
    }

    void importVersions_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QJsonValue>("file");
        QTest::addColumn<QString>("message");
        // As text "9" would sort after "10", so this row holds only if versions are compared as
        // numbers.
        QTest::newRow("lower") << "10" << QJsonValue(QStringLiteral("9"))
                               << "The version 9 of the json is lower then the db version 10";
        QTest::newRow("missing counts as 0") << "10" << QJsonValue(QJsonValue::Undefined)
                                             << "The version 0 of the json is lower then the db version 10";
        // A stored list with an empty version does not block a file without a version, although
        // that file counts as 0.
        QTest::newRow("no stored version") << "" << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("equal") << "10" << QJsonValue(QStringLiteral("10")) << "";
        QTest::newRow("newer") << "10" << QJsonValue(QStringLiteral("10.1")) << "";
        // Version 2.10 is accepted over a stored 2.5, although it would be lower both as a decimal
        // number and as text.
        QTest::newRow("lower minor") << "2.5" << QJsonValue(QStringLiteral("2.10")) << "";
        // The major number decides first: 1.5 loses to 2.0 although its minor 5 is greater than 0.
        QTest::newRow("older major, greater minor") << "2.0" << QJsonValue(QStringLiteral("1.5"))
                                                    << "The version 1.5 of the json is lower then the db version 2.0";
    }
    void importVersions()
    {
        QFETCH(QString, stored);
        QFETCH(QJsonValue, file);
        QFETCH(QString, message);
        addList(QStringLiteral("stored"), {{"A", "a"}}, stored);
        // The file's list gets a new id, so the version check covers what the database holds and
        // not just a list with the same id. An accepted import therefore ends with 2 lists, a
        // refused one with the stored list alone.
        const QString path = writeFile("versions.json", exchangeFile(file, QUuid::createUuid(), QUuid::createUuid()));
        manager()->setConnection(db.connection);
        const OV_Result<> imported = manager()->importCodeListFile(path);
        QCOMPARE(imported.ok(), message.isEmpty());
        QCOMPARE(imported.errorMessage(), message);
        QCOMPARE(rows("CodeList"), message.isEmpty() ? 2 : 1);
    }

    void importRefusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("start");
        // Each row breaks one thing. Here lists are present and the version is not a number; in
        // the next row the version is fine and the lists are missing.
        QTest::newRow("no version number") << QByteArray(R"({"version":"abc","codeLists":[{"key":"x"}]})")
                                           << "import codelist error : \"abc\"";
        QTest::newRow("no lists") << QByteArray(R"({"version":"1","mappings":[{"key":"x"}]})")
                                  << "No valid codelist json file!";
        // Only the start of the message is compared, which leaves room for detail after the colon.
        QTest::newRow("broken json") << QByteArray("{\"version\":") << "import codelist read error :";
    }
    void importRefusesBadFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, start);
        const QString path = dir.filePath(QStringLiteral("bad.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffer; without it the manager could read an empty or partial file.
        file.close();
        manager()->setConnection(db.connection);
        const OV_Result<> imported = manager()->importCodeListFile(path);
        QVERIFY(!imported.ok());
        QVERIFY2(imported.error().message().startsWith(start), qPrintable(imported.error().message()));
        QCOMPARE(rows("CodeList"), 0);
        QCOMPARE(manager()->importCodeListFile(QString()).errorMessage(),
                 QStringLiteral("import codelist error : filepath is empty"));
        // A missing file and a folder read alike; so do both exchange readers.
        for (const QString &unreadable : {dir.filePath(QStringLiteral("absent.json")), dir.path()}) {
            QCOMPARE(manager()->importCodeListFile(unreadable).errorMessage(),
                     QStringLiteral("import codelist error : cannot open ") + unreadable);
            Orvelo_CodeList list;
            QCOMPARE(manager()->loadCodeListFile(unreadable, list).errorMessage(),
                     QStringLiteral("import codelist error : cannot open ") + unreadable);
        }
    }

    void failedImportChangesNothing()
    {
        // Two mappings with one key: the second insert fails after the list
        // and the group were written.
        QJsonObject root = exchangeFile(QStringLiteral("1"), QUuid::createUuid(), QUuid::createUuid());
        QJsonArray mappings = root.value(QStringLiteral("mappings")).toArray();
        // The whole object is copied, id included, so the second mapping collides with the first.
        mappings.append(mappings.first());
        root.insert(QStringLiteral("mappings"), mappings);
        const QString path = writeFile("duplicate.json", root);
        manager()->setConnection(db.connection);
        QCOMPARE(manager()->importCodeListFile(path).errorMessage(),
                 QStringLiteral("Error while writing mapping in DB after importing codelists"));
        // The list and the group were written before the error, so zero rows in all three tables
        // mean that the import is undone as a whole.
        QCOMPARE(rows("CodeList"), 0);
        QCOMPARE(rows("CodeListMappingGroups"), 0);
        QCOMPARE(rows("CodeListMappings"), 0);
    }

    // A single list replaces the stored one only when its version is higher. An equal version
    // changes nothing here, while importCodeListFile accepts an equal one.
    void loadSingleList_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("updated");
        QTest::newRow("newer") << "1.0" << "2.0" << true;
        QTest::newRow("older") << "2.0" << "1.0" << false;
        QTest::newRow("older major, greater minor") << "2.0" << "1.5" << false;
        QTest::newRow("equal") << "2.0" << "2.0" << false;
        // An empty stored version means that no row is inserted at all, unlike in importVersions,
        // where it is a list without a version.
        QTest::newRow("not stored yet") << "" << "0.1" << true;
    }
    void loadSingleList()
    {
        QFETCH(QString, stored);
        QFETCH(QString, file);
        QFETCH(bool, updated);
        // The new id stays in use when nothing is stored. Otherwise it is replaced by the id of
        // the stored row, so that file and row name the same list.
        QUuid id = QUuid::createUuid();
        if (!stored.isEmpty())
            id = addList(QStringLiteral("old"), {{"A", "a"}}, stored);
        // A single-list file has the list object as its root, so that object is taken out of the
        // exchange file. The null group id does not matter because the mapping is dropped.
        QJsonObject object = exchangeFile(QStringLiteral("1"), QUuid(), id)
                                 .value(QStringLiteral("codeLists"))
                                 .toArray()
                                 .first()
                                 .toObject();
        // Here the version belongs to the list object itself, not to a root around it.
        object.insert(QStringLiteral("version"), file);
        const QString path = writeFile("single.json", object);
        manager()->setConnection(db.connection);
        Orvelo_CodeList list;
        const OV_Result<> loaded = manager()->loadCodeListFile(path, list);
        // An older or equal file is no error: the call succeeds and fills list from the file, and
        // just the stored row stays as it was.
        QVERIFY2(loaded.ok(), qPrintable(loaded.errorMessage()));
        QCOMPARE(list.value(L::FieldName).toString(), QStringLiteral("Dokumenttypen"));
        const QList<OrveloItem> rowsNow = L::instance()->select({id}, L::WhereById);
        QCOMPARE(rowsNow.size(), 1);
        QCOMPARE(rowsNow.first().value(L::FieldVersionNumber).toString(), updated ? file : stored);
        // The stored list has one entry and the file has two, so the count shows whose entries are
        // in the row, and they must change together with the version.
        QCOMPARE(codesOf(rowsNow.first()).size(), updated ? 2 : 1);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated moc file has to be included
// after it.
IV_TEST_CLASS(TestCodeLists)
#include "tst_code_lists.moc"
