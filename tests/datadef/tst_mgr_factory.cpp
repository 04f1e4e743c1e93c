/*
 * Checks how the object manager turns definitions into items and table names into table objects.
 * Items are chosen by the definition's class id and belong to the caller, so the tests hold them
 * in unique_ptr. Table objects come from an installed factory and are cached by the manager, but
 * stay owned by this class in m_made. The order in cleanup matters for that reason: the manager
 * lets go before the objects are freed. A call counter shows whether a request reached the factory
 * or was answered from the cache.
 */
#include "TestMain.h"
#include "tst_mgr_fixture.h"

#include "core/items/OV_ClassificationAttribute.h"
#include "core/items/OV_DebugItem.h"
#include "core/items/OV_DynamicDataObject.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_Price.h"
#include "core/items/OV_TreeItem.h"
#include "core/items/Orvelo_Artikel.h"

#include <QAtomicInt>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// The class the factory made, by name; "none" for no item.
QString className(const OrveloItem *item)
{
    if (!item)
        return QStringLiteral("none");
    // Dereferencing gives the class of the object itself, not of the pointer. The comparison is
    // exact, so a subclass does not pass for its base: an OV_TreeItem result means that very
    // class.
    const std::type_info &type = typeid(*item);
    if (type == typeid(OV_DynamicDataObject))
        return QStringLiteral("OV_DynamicDataObject");
    if (type == typeid(OV_DebugItem))
        return QStringLiteral("OV_DebugItem");
    if (type == typeid(OV_GroupItem))
        return QStringLiteral("OV_GroupItem");
    if (type == typeid(OV_ClassificationAttribute))
        return QStringLiteral("OV_ClassificationAttribute");
    if (type == typeid(OV_TreeItem))
        return QStringLiteral("OV_TreeItem");
    if (type == typeid(OV_Price))
        return QStringLiteral("OV_Price");
    // A class not listed above gives the compiler's own type name, which makes the comparison fail
    // with a hint at what was made.
    return QString::fromLatin1(type.name());
}

OV_DataDef defFromEntry(const QJsonObject &entry)
{
    QList<OV_DataDef> defs;
    OV_DataDef::listFromJson(QJsonArray{entry}, defs);
    // value(0) gives an empty definition when the entry was not accepted, where at(0) would fail
    // on the empty list.
    return defs.value(0);
}

// Stand-ins for table objects: the manager keeps and hands out the pointers
// it is given and never looks behind them.
struct FakeTableObject
{
    QString table;
};

Orvelo_DB_BaseObject *asTableObject(FakeTableObject *fake)
{
    // The result is an address to store and compare, never to call through. It has to be cast back
    // to FakeTableObject before the table name is read.
    return reinterpret_cast<Orvelo_DB_BaseObject *>(fake);
}

class TestMgrFactory : public QObject
{
    Q_OBJECT
private:
    // No test writes a document here, so a load finds no file in the folder and takes the built-in
    // document.
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<FakeTableObject>> m_made;
    // Atomic because concurrentFirstRequests reaches the factory from worker threads.
    QAtomicInt m_factoryCalls;

    // Makes an object for every table name that starts with "T".
    OV_DataObjectManager::DbObjectFactory fakeFactory()
    {
        // The function captures this, so it must be taken out of the manager, which outlives the
        // test object. cleanup does that.
        return [this](const QString &table) -> Orvelo_DB_BaseObject * {
            m_factoryCalls.ref();
            if (!table.startsWith('T'))
                return nullptr;
            auto *fake = new FakeTableObject{table};
            m_made.emplace_back(fake);
            return asTableObject(fake);
        };
    }

private Q_SLOTS:
    void init()
    {
        // The manager is one instance for the whole process; without the reset, definitions and
        // cached tables of an earlier test could answer here.
        MgrFixture::freshManager(m_dir.path());
        m_factoryCalls.storeRelaxed(0);
    }
    void cleanup()
    {
        // First the factory goes, then the manager is reset, and the objects are freed last, so
        // that they outlive the manager's use of them.
        MgrFixture::manager()->setDbObjectFactory({});
        MgrFixture::manager()->reset();
        m_made.clear();
    }

    // ---- items by class id ----

    void classIds_data()
    {
        QTest::addColumn<QString>("classId");
        QTest::addColumn<QString>("made");
        QTest::newRow("no class id") << "" << "OV_DynamicDataObject";
        // The class id is compared as spelled in the stored data. Correcting the spelling in the
        // code would stop such definitions from making items.
        QTest::newRow("stored spelling Dynmaic") << "Dynmaic" << "OV_DynamicDataObject";
        QTest::newRow("dynamic is no class id") << "dynamic" << "none";
        QTest::newRow("DebugItem") << "DebugItem" << "OV_DebugItem";
        QTest::newRow("OV_GroupItem") << "OV_GroupItem" << "OV_GroupItem";
        QTest::newRow("ClassificationAttribute") << "ClassificationAttribute" << "OV_ClassificationAttribute";
        QTest::newRow("TreeItem") << "TreeItem" << "OV_TreeItem";
        QTest::newRow("Price") << "Price" << "OV_Price";
        QTest::newRow("case matters") << "price" << "none";
        // An unknown class id gives no item at all; there is no fall-back to the dynamic class,
        // which is used for an empty id.
        QTest::newRow("unknown class") << "OV_Supplier" << "none";
    }
    void classIds()
    {
        QFETCH(QString, classId);
        QFETCH(QString, made);
        OV_DataObjectManager *m = MgrFixture::manager();
        OV_DataDef def = defFromEntry({{"dataDefId", "thing"}, {"classId", classId}, {"fields", QJsonArray{"A"}}});
        m->addDataDef(def);

        // The same definition is reached by name, by number and directly. All three ways must
        // choose the same class, including the case of no item.
        const std::unique_ptr<OrveloItem> byName(m->createItem("thing"));
        const std::unique_ptr<OrveloItem> byNumber(m->createItemById(def.id()));
        const std::unique_ptr<OrveloItem> byDef(m->createItemForDataDef(def));
        QCOMPARE(className(byName.get()), made);
        QCOMPARE(className(byNumber.get()), made);
        QCOMPARE(className(byDef.get()), made);
        // Rows that expect "none" have no item to ask. For the others, sharing data shows that the
        // item refers to this definition and not to an equal copy.
        if (byName)
            QVERIFY(byName->dataDef().sharesDataWith(def));
    }

    void unknownNameOrNumber()
    {
        OV_DataObjectManager *m = MgrFixture::manager();
        QVERIFY(!m->createItem("nothing"));
        QVERIFY(!m->createItemById(4711));
        // Failed lookups leave no trace: neither a placeholder definition nor a loaded document
        // appears.
        QVERIFY(m->dataDefs().isEmpty());
    }

    // A new item is bound to its definition: defaults and a fresh auto id.
    void newItemsAreBound()
    {
        OV_DataObjectManager *m = MgrFixture::manager();
        // The default for Kind is the text "7" in the entry and is compared with the number 7
        // below. Id has no default; its value comes from autoId.
        OV_DataDef def = defFromEntry({{"dataDefId", "auto"},
                                       {"fields", QJsonArray{"Id", "Kind"}},
                                       {"autoId", "Id"},
                                       {"defaults", QJsonObject{{"Kind", "7"}}}});
        m->addDataDef(def);
        const std::unique_ptr<OrveloItem> first(m->createItem("auto"));
        const std::unique_ptr<OrveloItem> second(m->createItem("auto"));
        QVERIFY(first && second);
        const int idField = def.fieldIdsByName().value("Id");
        const QUuid a = first->value(idField).toUuid();
        const QUuid b = second->value(idField).toUuid();
        QVERIFY(!a.isNull());
        QVERIFY(!b.isNull());
        // The automatic id is made for each item, not once for the definition, so two items from
        // the same definition differ.
        QVERIFY(a != b);
        QCOMPARE(first->value(def.fieldIdsByName().value("Kind")), QVariant(7));
    }

    void shippedDocumentClasses_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<QString>("made");
        // This definition does exist, as tst_mgr_load.cpp finds it at number 1517. The missing
        // item comes from its class, so a null result does not prove an unknown name.
        QTest::newRow("Supplier") << "Supplier" << "none";
        QTest::newRow("GroupSystemEntry") << "GroupSystemEntry" << "OV_TreeItem";
        QTest::newRow("Classification") << "Classification" << "OV_DebugItem";
        QTest::newRow("ZusatzEAN") << "ZusatzEAN" << "OV_DynamicDataObject";
        QTest::newRow("VK_PREIS") << "VK_PREIS" << "OV_Price";
        QTest::newRow("ArtikelTextGroup") << "ArtikelTextGroup" << "OV_GroupItem";
        QTest::newRow("article") << "article" << "OV_DynamicDataObject";
    }
    void shippedDocumentClasses()
    {
        QFETCH(QString, dataDefId);
        QFETCH(QString, made);
        // The definitions have to be loaded before createItem can find them, since init has just
        // emptied the manager.
        QVERIFY(Orvelo_Artikel::initDataDefinitions());
        const std::unique_ptr<OrveloItem> item(MgrFixture::manager()->createItem(dataDefId));
        QCOMPARE(className(item.get()), made);
    }

    // ---- table objects ----

    void noFactoryNoTableObject()
    {
        OV_DataObjectManager *m = MgrFixture::manager();
        // Without a factory both calls return null instead of failing, so callers must check the
        // result.
        QVERIFY(!m->getDbObject("Table"));
        QVERIFY(!m->createDbObject("Table"));
        // Nothing was cached: a factory installed later serves the table.
        m->setDbObjectFactory(fakeFactory());
        QVERIFY(m->getDbObject("Table"));
    }

    void oneObjectPerTable()
    {
        OV_DataObjectManager *m = MgrFixture::manager();
        m->setDbObjectFactory(fakeFactory());
        Orvelo_DB_BaseObject *first = m->getDbObject("Table1");
        QVERIFY(first);
        QCOMPARE(m->getDbObject("Table1"), first);
        QVERIFY(m->getDbObject("Table2") != first);
        // Three getDbObject calls lead to two factory calls: one for Table1, one for Table2, and
        // the repeated Table1 comes from the cache.
        QCOMPARE(m_factoryCalls.loadRelaxed(), 2);
        // createDbObject does not cache: a new object each time.
        Orvelo_DB_BaseObject *created = m->createDbObject("Table1");
        QVERIFY(created && created != first);
        // The object made in between did not replace the cached one.
        QCOMPARE(m->getDbObject("Table1"), first);
    }

    void tablesWithoutObjectAreNotCached()
    {
        OV_DataObjectManager *m = MgrFixture::manager();
        m->setDbObjectFactory(fakeFactory());
        QVERIFY(!m->getDbObject("Unknown"));
        QVERIFY(!m->getDbObject("Unknown"));
        // A null answer is not remembered, so the factory is asked again on the second request.
        QCOMPARE(m_factoryCalls.loadRelaxed(), 2);
    }

    void tableObjectsOfDefinitions_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<bool>("served");
        QTest::newRow("table with object") << "Texts" << true;
        // The fake factory serves names starting with "T", so "Other" has a valid table name but
        // gets no object.
        QTest::newRow("table without object") << "Other" << false;
        QTest::newRow("no table name") << "" << false;
    }
    void tableObjectsOfDefinitions()
    {
        QFETCH(QString, tableName);
        QFETCH(bool, served);
        OV_DataObjectManager *m = MgrFixture::manager();
        m->setDbObjectFactory(fakeFactory());
        OV_DataDef def = defFromEntry({{"dataDefId", "rows"}, {"tableName", tableName}});
        m->addDataDef(def);
        Orvelo_DB_BaseObject *byName = m->getDbObjectForDataDef("rows");
        QCOMPARE(byName != nullptr, served);
        // Both routes end at the same cached object; in the rows not served, both give null.
        QCOMPARE(m->getDbObjectById(def.id()), byName);
        if (served)
            QCOMPARE(reinterpret_cast<FakeTableObject *>(byName)->table, tableName);
        QVERIFY(!m->getDbObjectForDataDef("unknown"));
        // One definition was added, so the next number belongs to nothing and must give null.
        QVERIFY(!m->getDbObjectById(def.id() + 1));
    }

    // First requests from several threads at once: one object, made once.
    void concurrentFirstRequests()
    {
        OV_DataObjectManager *m = MgrFixture::manager();
        m->setDbObjectFactory(fakeFactory());
        std::vector<QFuture<QSet<Orvelo_DB_BaseObject *>>> futures;
        for (int t = 0; t < 8; ++t) {
            // Eight tasks ask for the same 50 names, 400 requests in all. Each fills its own set,
            // so the test itself needs no lock.
            futures.push_back(QtConcurrent::run([m] {
                QSet<Orvelo_DB_BaseObject *> seen;
                for (int i = 0; i < 50; ++i)
                    seen.insert(m->getDbObject(QStringLiteral("T%1").arg(i)));
                return seen;
            }));
        }
        QSet<Orvelo_DB_BaseObject *> all;
        for (auto &future : futures)
            all.unite(future.result());
        // result() waits for its task, so the sets are complete here. Had two tasks received
        // different objects for one table, the union would hold more than 50.
        QCOMPARE(all.size(), 50);
        // The counter also catches an object that was made and then thrown away in a race, which
        // the set of returned pointers would not show.
        QCOMPARE(m_factoryCalls.loadRelaxed(), 50);
    }
};

} // namespace

IV_TEST_CLASS(TestMgrFactory)
#include "tst_mgr_factory.moc"
