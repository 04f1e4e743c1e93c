// A group system made from the ECLASS classes of an assortment's articles:
// which classifications count, one entry per level of each code with its
// parent, type, order and name text, and that a refused or failing run
// stores nothing.

#include "DataStateDb.h"
#include "ReleaseSeed.h"
#include "TestMain.h"
#include "core/items/OV_GroupSystemEntry.h"
#include "db/OV_TableObjectFactory.h"
#include "eclass/OV_EClassGroupSystem.h"
#include "groupsystem/OV_GroupSystemTreeModel.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

namespace {

// "id[child,child[...]]" below a tree node as the group-system editor's
// model builds it, siblings by Sequence.
QString groupTree(const OV_TreeItem *node)
{
    // The cast is unchecked, so every node of the tree, the root included, has to be an
    // OV_GroupSystemEntry.
    const auto *entry = static_cast<const OV_GroupSystemEntry *>(node);
    QList<const OV_TreeItem *> nodes;
    for (int i = 0; i < node->childCount(); ++i)
        nodes.append(node->child(i));
    // Sequence is compared as a number, so 10 comes after 9; a text that is no number counts as 0.
    // Siblings with the same Sequence keep the model's order.
    std::stable_sort(nodes.begin(), nodes.end(), [](const OV_TreeItem *a, const OV_TreeItem *b) {
        const int field = OV_GroupSystemEntry::sequenceField();
        return a->value(field).toString().toInt() < b->value(field).toString().toInt();
    });
    QStringList children;
    for (const OV_TreeItem *child : std::as_const(nodes))
        children << groupTree(child);
    // Brackets appear only around children: 27010200 with the child 27010201 gives
    // 27010200[27010201], while a leaf is its bare id.
    return children.isEmpty() ? entry->groupId() : entry->groupId() + QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

// One database serves the whole class, and init() empties and seeds it again before each test, so
// the ids in the members are valid for the running test only. A test adds classified articles with
// classify(), runs the builder on a request() and reads the stored rows back with entries() or
// through the tree model.
class TestEClassGroupSystem : public QObject
{
    Q_OBJECT

    DataStateDb db;
    QUuid release;
    QUuid assortment;
    QUuid otherAssortment;

    // The language is given twice: the code picks among the seeded translations, and the id is
    // what entries() expects in the stored text rows.
    OV_EClassGroupSystem::Request request(const QString &name = QStringLiteral("eCLASS 11.1 Werkzeug"))
    {
        OV_EClassGroupSystem::Request r;
        r.assortmentId = assortment;
        r.classSystemId = release;
        r.classSystemName = QStringLiteral("eClass 11.1");
        r.languageCode = QStringLiteral("de");
        r.languageId = db.germanId;
        r.name = name;
        return r;
    }

    // Returns nothing, so a test that needs to know whether the seeding worked looks at db.errors
    // afterwards.
    void classify(const QUuid &assortmentId, const QString &system, const QString &code, bool deleted = false)
    {
        // The article number follows from the number of Article rows: 4006381000000 with none,
        // 4006381000001 with one. Numbers stay distinct as long as rows are only added.
        const QUuid article = db.addArticle(assortmentId, QString::number(4006381000000LL + db.count(QStringLiteral("Article"))));
        if (deleted)
            db.markDeleted(article);
        db.addClassification(article, system, code);
    }

    // The group system's entries below the root as "code<parent|type|seq|name|text>",
    // by code.
    QStringList entries(const QUuid &groupSystem)
    {
        const OV_SqlDialect &d = db.fixture.dialect();
        const auto q = [&d](const char *name) { return d.quote(QLatin1String(name)); };
        QSqlQuery query(db.connection.database());
        // The first arg() call fills %1 to %8 and the second %9 to %13, because arg() takes the
        // lowest numbers left; a new column has to keep that split. The LEFT JOIN keeps entries
        // without a text, and an entry with two texts would give two lines and so fail the
        // comparison. Only the root has the parent 0, which the condition leaves out.
        query.prepare(QStringLiteral("SELECT e.%1, e.%2, e.%3, e.%4, e.%5, t.%6, t.%7, t.%8 FROM %9 e LEFT JOIN %10 t ON t.%11 = e.%12 "
                                     "WHERE e.%13 = ? AND e.%2 <> '0' ORDER BY e.%1")
                          .arg(q("GroupId"), q("Parent"), q("GroupType"), q("Sequence"), q("GroupName"), q("Text"), q("LanguageId"), q("TextTypeId"))
                          .arg(db.sqlTable(QStringLiteral("GroupSystemEntry")), db.sqlTable(QStringLiteral("GroupSystemEntryText")),
                               q("GroupSystemEntryId"), q("Id"), q("GroupSystemId")));
        query.addBindValue(db.sqlValue(groupSystem));
        // A failed query becomes a single line, so the comparison in the test prints the
        // database's message.
        if (!query.exec())
            return {QStringLiteral("error: ") + query.lastError().text()};
        QStringList out;
        while (query.next()) {
            // The values go in by one arg() call, so a percent sign in a name is not taken for a
            // placeholder.
            QString line = QStringLiteral("%1<%2|%3|%4|%5").arg(query.value(0).toString(), query.value(1).toString(),
                                                                query.value(2).toString(), query.value(3).toString(),
                                                                query.value(4).toString());
            line += query.value(5).isNull() ? QStringLiteral("|-") : QStringLiteral("|%1").arg(query.value(5).toString());
            // Language and type are checked here and show up only when they differ, which keeps
            // the expected lines short.
            if (!query.value(5).isNull() && (query.value(6).toInt() != db.germanId || query.value(7).toInt() != 361))
                line += QStringLiteral("|wrong language or type");
            out << line + QLatin1Char('>');
        }
        return out;
    }

    int groupSystems() { return db.count(QStringLiteral("GroupSystem")); }
    // Counts the entries of all group systems, so rows left behind by a failed run show up
    // although their group system's id is unknown.
    int allEntries() { return db.count(QStringLiteral("GroupSystemEntry")); }

    // Used in pairs: the second call swaps the names to put the table back. Returns the error or
    // an empty string.
    QString renameTable(const QString &from, const QString &to)
    {
        return BackendFixture::exec(db.connection.database(), QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                                                                  .arg(db.sqlTable(from), db.fixture.dialect().quote(to)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("eclassgroups")));
        // The tree model is given a group system's id but no connection, so the factory is pointed
        // at the test database for the whole class.
        OV_TableObjectFactory::setConnection(db.connection);
    }
    void cleanupTestCase()
    {
        // The factory lets go of the connection before the database behind it is taken down.
        OV_TableObjectFactory::setConnection(Orvelo_DB_Connection());
        db.tearDown();
    }

    // Runs before each test and each data row. The seeded classes cover the sources of an entry's
    // name: 27000000 and 27010102 have a German text, 27010101 has one under DE, 27010000 has only
    // an English one, and 27010100 and 27010200 have just the class name. 27010201 is left out on
    // purpose, so that only its code remains.
    void init()
    {
        // Texts go before the entries they refer to, as a back end that enforces foreign keys
        // would refuse the other order.
        for (const char *table : {"GroupSystemEntryText", "GroupSystemEntryhistory", "GroupSystemEntry", "GroupSystemhistory",
                                  "sys_class_system_translations", "sys_class_system_classes"})
            QCOMPARE(BackendFixture::exec(db.connection.database(), QStringLiteral("DELETE FROM ") + db.sqlTable(QLatin1String(table))),
                     QString());
        // GroupSystem is not in the list above, yet failingWriteStoresNothing() relies on it being
        // empty once init() is done.
        db.clear();
        release = QUuid::createUuid();
        QCOMPARE(ReleaseSeed::addRelease(db.connection, release, QStringLiteral("eClass 11.1"), QStringLiteral("eClass"), QStringLiteral("11.1")), QString());
        // English comes first, so taking the first translation instead of the German one would
        // show in the entry's name.
        QCOMPARE(ReleaseSeed::addClass(db.connection, release, QStringLiteral("27000000"), QStringLiteral("Sample devices"),
                                       {{QStringLiteral("en"), QStringLiteral("Sample devices")}, {QStringLiteral("de"), QStringLiteral("Beispielgeräte")}}),
                 QString());
        QCOMPARE(ReleaseSeed::addClass(db.connection, release, QStringLiteral("27010000"), QStringLiteral("Sample machines"),
                                       {{QStringLiteral("en"), QStringLiteral("Sample machines")}}),
                 QString());
        QCOMPARE(ReleaseSeed::addClass(db.connection, release, QStringLiteral("27010100"), QStringLiteral("Sample motors")), QString());
        // The language is in capitals and the text goes beyond Latin-1, so this class tests both
        // the lookup without case and the way of the text through the database.
        QCOMPARE(ReleaseSeed::addClass(db.connection, release, QStringLiteral("27010101"), QStringLiteral("Sample motor A"),
                                       {{QStringLiteral("DE"), QStringLiteral("Beispielmotor A – 電動機 ⚙")}}),
                 QString());
        QCOMPARE(ReleaseSeed::addClass(db.connection, release, QStringLiteral("27010102"), QStringLiteral("Sample motor B"),
                                       {{QStringLiteral("en"), QStringLiteral("Sample motor B")}, {QStringLiteral("de"), QStringLiteral("Beispielmotor B")}}),
                 QString());
        QCOMPARE(ReleaseSeed::addClass(db.connection, release, QStringLiteral("27010200"), QStringLiteral("Sample pumps")), QString());
        // Another release with the codes the assortment uses there.
        const QUuid older = QUuid::createUuid();
        QCOMPARE(ReleaseSeed::addRelease(db.connection, older, QStringLiteral("eClass 10.1"), QStringLiteral("eClass"), QStringLiteral("10.1")), QString());
        // The same code has a German text here but none in release 11.1. A lookup by code alone
        // would name the entry Alte Motoren instead of Sample motors.
        QCOMPARE(ReleaseSeed::addClass(db.connection, older, QStringLiteral("27010100"), QStringLiteral("Old motors"),
                                       {{QStringLiteral("de"), QStringLiteral("Alte Motoren")}}),
                 QString());
        assortment = db.addAssortment(db.clientId, QStringLiteral("A1"));
        otherAssortment = db.addAssortment(db.clientId, QStringLiteral("A2"));
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
    }

    // Each pair of digits is a level, and the code of a level fills the pairs after it with 00:
    // 27010101 gives 27000000, 27010000, 27010100 and 27010101.
    void levelCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("levels");
        const QStringList motor {QStringLiteral("27000000"), QStringLiteral("27010000"), QStringLiteral("27010100"), QStringLiteral("27010101")};
        QTest::newRow("class") << QStringLiteral("27010101") << motor;
        QTest::newRow("dashed") << QStringLiteral("27-01-01-01") << motor;
        QTest::newRow("blanks") << QStringLiteral(" 27 01 01 01 ") << motor;
        QTest::newRow("third level") << QStringLiteral("27010100") << motor.mid(0, 3);
        QTest::newRow("first level") << QStringLiteral("27000000") << motor.mid(0, 1);
        // The second pair is 00, so the code of level two would be 27000000 once more. It is
        // listed once, and the third level follows the first.
        QTest::newRow("level skipped") << QStringLiteral("27000100")
                                       << QStringList {QStringLiteral("27000000"), QStringLiteral("27000100")};
        // Whatever is not eight digits once dashes and blanks are gone gives an empty list.
        QTest::newRow("seven digits") << QStringLiteral("2701010") << QStringList();
        QTest::newRow("letter") << QStringLiteral("2701010A") << QStringList();
        QTest::newRow("nine digits") << QStringLiteral("270101011") << QStringList();
        // Eight Arabic-Indic digits, which QChar::isDigit() accepts; only 0 to 9 may count.
        QTest::newRow("other digits") << QStringLiteral("٢٧٠١٠١٠١") << QStringList();
    }
    void levelCodes()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, levels);
        QCOMPARE(OV_EClassGroupSystem::levelCodes(code), levels);
    }

    // The classes of the assortment's live articles in the release (System
    // compared without case); the other assortment, a deleted article,
    // another release and a code that is no class code do not count.
    // Each level once, below its parent, numbered in code order; the name
    // from the translation in the language (any case), else the class
    // name, else the code.
    void createsOneEntryPerLevelOfTheUsedClasses()
    {
        // Two articles share this class, which must still give one used code and one entry.
        classify(assortment, QStringLiteral("eClass 11.1"), QStringLiteral("27010101"));
        classify(assortment, QStringLiteral("eClass 11.1"), QStringLiteral("27010101"));
        classify(assortment, QStringLiteral("ECLASS 11.1"), QStringLiteral("27-01-01-02"));
        // The release has no class for this code but one for its parent 27010200, so only the leaf
        // falls back to its code as name.
        classify(assortment, QStringLiteral("eClass 11.1"), QStringLiteral("27010201"));
        classify(assortment, QStringLiteral("eClass 11.1"), QStringLiteral("2701"));
        // The three that must not count begin with 28, 29 and 30, so any of them let through would
        // add a first-level entry of its own.
        classify(assortment, QStringLiteral("eClass 11.1"), QStringLiteral("28010101"), true);
        classify(assortment, QStringLiteral("eClass 10.1"), QStringLiteral("29010101"));
        classify(otherAssortment, QStringLiteral("eClass 11.1"), QStringLiteral("30010101"));
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));

        OV_EClassGroupSystem builder(db.connection);
        const OV_Result<QStringList> used = builder.usedClassCodes(assortment, QStringLiteral("eClass 11.1"));
        QVERIFY2(used, qPrintable(used.errorMessage()));
        QCOMPARE(*used, (QStringList {QStringLiteral("27010101"), QStringLiteral("27010102"), QStringLiteral("27010201")}));

        const OV_Result<QUuid> created = builder.create(request());
        QVERIFY2(created, qPrintable(created.errorMessage()));
        const QUuid id = *created;
        QVERIFY(!id.isNull());
        // Three codes of four levels make twelve, of which seven differ: four nodes and the three
        // used codes as leaves. The root is not counted.
        QCOMPARE(builder.entryCount(), 7);
        // Sequence starts again below each parent: 27010101 and 27010102 are 1 and 2, and 27010201
        // below 27010200 is 1 again. The first level hangs below group id 1, the root.
        QCOMPARE(entries(id), (QStringList {
                                  QStringLiteral("27000000<1|node|1|Beispielgeräte|Beispielgeräte>"),
                                  QStringLiteral("27010000<27000000|node|1|Sample machines|Sample machines>"),
                                  QStringLiteral("27010100<27010000|node|1|Sample motors|Sample motors>"),
                                  QStringLiteral("27010101<27010100|leaf|1|Beispielmotor A – 電動機 ⚙|Beispielmotor A – 電動機 ⚙>"),
                                  QStringLiteral("27010102<27010100|leaf|2|Beispielmotor B|Beispielmotor B>"),
                                  QStringLiteral("27010200<27010000|node|2|Sample pumps|Sample pumps>"),
                                  QStringLiteral("27010201<27010200|leaf|1|27010201|27010201>"),
                              }));
        // The root the group-system editor expects, and the tree its model
        // reads.
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntry"), QStringLiteral("GroupSystemId = ? AND GroupId = '1' AND Parent = '0'"), {id}), 1);
        OV_GroupSystemTreeModel model;
        model.loadGroupSystem(id);
        // groupTree() dereferences the node it is given, so a missing root has to end the test
        // here.
        QVERIFY(model.rootItem());
        QCOMPARE(groupTree(model.rootItem()), QStringLiteral("1[27000000[27010000[27010100[27010101,27010102],27010200[27010201]]]]"));
        QCOMPARE(db.count(QStringLiteral("GroupSystem"), QStringLiteral("Id = ? AND Name = ?"), {id, QStringLiteral("eCLASS 11.1 Werkzeug")}), 1);
    }

    // A name cut to the entry's column counts characters and keeps pairs.
    void longNamesAreCutByCharacters()
    {
        // 59 letters and two emoji are 61 characters but 63 UTF-16 units, as each emoji is a
        // surrogate pair. The expected left(61) counts units and holds the letters and one whole
        // emoji, which is 60 characters; a cut after 60 units would split that emoji.
        const QString name = QString(59, QLatin1Char('x')) + QStringLiteral("🔩🔩");
        QCOMPARE(ReleaseSeed::addClass(db.connection, release, QStringLiteral("27020000"), name), QString());
        classify(assortment, QStringLiteral("eClass 11.1"), QStringLiteral("27020000"));
        OV_EClassGroupSystem builder(db.connection);
        const OV_Result<QUuid> created = builder.create(request());
        QVERIFY2(created, qPrintable(created.errorMessage()));
        const QStringList rows = entries(*created);
        QCOMPARE(rows.size(), 2);
        // A second-level code is a leaf when nothing below it is used. Only the entry's name is
        // cut, while the text row keeps the full name.
        QCOMPARE(rows.at(1), QStringLiteral("27020000<27000000|leaf|1|%1|%2>").arg(name.left(61), name));
    }

    void refusedRunStoresNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("classified");
        QTest::addColumn<QString>("inError");
        QTest::newRow("name taken") << QStringLiteral("Bestand") << true << QStringLiteral("exists already");
        // Differs from the stored name in case and by a blank at the end, neither of which makes
        // it a new name.
        QTest::newRow("name taken, other case") << QStringLiteral("BESTAND ") << true << QStringLiteral("exists already");
        QTest::newRow("no name") << QStringLiteral("  ") << true << QStringLiteral("needs a name");
        QTest::newRow("nothing classified") << QStringLiteral("Neu") << false << QStringLiteral("No article");
    }
    void refusedRunStoresNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, classified);
        QFETCH(QString, inError);
        if (classified)
            classify(assortment, QStringLiteral("eClass 11.1"), QStringLiteral("27010101"));
        // The other assortment has a classified article in every row, so the refusal for lack of
        // articles has to come from the requested assortment alone.
        classify(otherAssortment, QStringLiteral("eClass 11.1"), QStringLiteral("27010102"));
        OV_EClassGroupSystem builder(db.connection);
        // Stores the name that the first two rows try to take again. Where nothing is classified
        // this run is refused too, which the next check allows for.
        const OV_Result<QUuid> first = builder.create(request(QStringLiteral("Bestand")));
        QVERIFY2(first || !classified, qPrintable(first.errorMessage()));
        // Counted after the first run, so the comparison at the end covers the second create()
        // alone.
        const int systems = groupSystems();
        const int rows = allEntries();
        const OV_Result<QUuid> refused = builder.create(request(name));
        QVERIFY(!refused);
        QVERIFY2(refused.errorMessage().contains(inError), qPrintable(refused.errorMessage()));
        QCOMPARE(groupSystems(), systems);
        QCOMPARE(allEntries(), rows);
    }

    // The group system, its root and its entries are one transaction: when
    // the texts cannot be written, none of them is stored.
    void failingWriteStoresNothing()
    {
        classify(assortment, QStringLiteral("eClass 11.1"), QStringLiteral("27010101"));
        QCOMPARE(groupSystems(), 0);
        // Without the text table the texts cannot be written while GroupSystem and
        // GroupSystemEntry still can, so rows already in those two would remain if nothing rolled
        // them back.
        QCOMPARE(renameTable(QStringLiteral("GroupSystemEntryText"), QStringLiteral("GroupSystemEntryTextAside")), QString());
        OV_EClassGroupSystem builder(db.connection);
        const OV_Result<QUuid> created = builder.create(request());
        // The table is put back before the result is checked, since a failing QVERIFY returns at
        // once and would leave the later tests without it.
        QCOMPARE(renameTable(QStringLiteral("GroupSystemEntryTextAside"), QStringLiteral("GroupSystemEntryText")), QString());
        QVERIFY(!created);
        QVERIFY(!created.errorMessage().isEmpty());
        QCOMPARE(groupSystems(), 0);
        QCOMPARE(allEntries(), 0);
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so its moc output is included after it.
IV_TEST_CLASS(TestEClassGroupSystem)
#include "tst_group_system.moc"
