// The object manager hands out table objects through the factory that start-up
// installs: a clone of the filed table object, else a dynamic object for a
// table known only from its definition, on the factory's connection.

#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_TableObjectFactory.h"
#include "db/tables/OV_ConfigGroup_Db_Object.h"

#include <QMetaType>
#include <QTest>

#include <memory>
#include <typeinfo>

class TestTableObjectFactory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dynamicObjectForDeclaredTable()
    {
        OV_TableDef def;
        def.setTableName(QStringLiteral("FactoryOnlyDeclared"));
        def.addPrimaryKeyField(QStringLiteral("Id"), 356, QMetaType::Int);
        OV_TableDefRegistry::insert(QStringLiteral("FactoryOnlyDeclared"), def);

        OV_DataObjectManager *m = OV_DataObjectManager::instance();
        Orvelo_DB_BaseObject *object = m->getDbObject(QStringLiteral("FactoryOnlyDeclared"));
        QVERIFY(object);
        QVERIFY(qobject_cast<OV_DynamicDbObject *>(object));
        QCOMPARE(object->tableDef().tableName(), QStringLiteral("FactoryOnlyDeclared"));
        // Cached: the same object again.
        QCOMPARE(m->getDbObject(QStringLiteral("FactoryOnlyDeclared")), object);
    }

    void cloneOfFiledTableObject()
    {
        Orvelo_DB_BaseObject *filed = OV_ConfigGroup_Db_Object::instance();
        QVERIFY(filed);
        filed->registerTableObject();
        std::unique_ptr<Orvelo_DB_BaseObject> copy(OV_TableObjectFactory::create(filed->tableDef().tableName()));
        QVERIFY(copy);
        QVERIFY(copy.get() != filed);
        QVERIFY(typeid(*copy) == typeid(*filed));
        QCOMPARE(copy->tableDef().tableName(), filed->tableDef().tableName());
    }

    // The handle given is kept, not copied: the table objects see every
    // change the database controller makes to it.
    void objectsGetTheFactoryConnection()
    {
        const Orvelo_DB_Connection before = OV_TableObjectFactory::connection();
        Orvelo_DB_Connection connection;
        QVERIFY(!OV_TableObjectFactory::connection().sharesDataWith(connection));
        OV_TableObjectFactory::setConnection(connection);
        QVERIFY(OV_TableObjectFactory::connection().sharesDataWith(connection));
        connection.setDatabaseName(QStringLiteral("later"));
        QCOMPARE(OV_TableObjectFactory::connection().databaseName(), QStringLiteral("later"));

        Orvelo_DB_BaseObject *filed = OV_ConfigGroup_Db_Object::instance();
        filed->registerTableObject();
        std::unique_ptr<Orvelo_DB_BaseObject> made(
            OV_DataObjectManager::instance()->createDbObject(filed->tableDef().tableName()));
        QVERIFY(made);
        QVERIFY(made->connection().sharesDataWith(connection));
        OV_TableObjectFactory::setConnection(before);
    }

    void unknownTableGivesNone()
    {
        QVERIFY(!OV_TableObjectFactory::create(QStringLiteral("NoSuchTableAnywhere")));
        QVERIFY(!OV_DataObjectManager::instance()->getDbObject(QStringLiteral("NoSuchTableAnywhere")));
    }
};

IV_TEST_CLASS(TestTableObjectFactory)
#include "tst_tableobjectfactory.moc"
