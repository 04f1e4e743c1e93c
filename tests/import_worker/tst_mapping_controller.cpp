/*
 * Checks how the shared mapping controller keeps replace lists and constraints in step with their
 * database tables. Tests change rows either through the controller or past it, by SQL or a table
 * object, and the next lookup shows whether the cache or the table answered. The controller is a
 * single instance and the tests use one database, so rows and cached entries carry over from test
 * to test; random ids keep them apart. The connection is handed over before each test and taken
 * away before the database is torn down.
 */
#include "ImportWorkerFixture.h"
#include "TestMain.h"

#include "db/tables/OV_ImportConstraint_Db_Object.h"
#include "db/tables/OV_ImportReplaceList_Db_Object.h"
#include "import/OV_ImportMappingController.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

OV_ImportReplaceList listNamed(const QString &name)
{
    OV_ImportReplaceList list;
    list.setId(QUuid::createUuid());
    list.setName(name);
    list.setReplaceStrings({{QStringLiteral("Stk"), QStringLiteral("Stück")}});
    return list;
}

OV_ImportConstraint constraintNamed(const QString &name)
{
    OV_ImportConstraint constraint;
    constraint.setId(QUuid::createUuid());
    constraint.setName(name);
    return constraint;
}

QString nameOf(const QUuid &id)
{
    OV_ImportReplaceList list;
    return OV_ImportMappingController::instance()->replaceList(id, &list) ? list.name() : QStringLiteral("<none>");
}

} // namespace

// The keeper of replace lists and constraints: what it caches, what
// evicts, and loads from another thread on that thread's connection.
class TestMappingController : public QObject
{
    Q_OBJECT
private:
    ImportWorkerDb db;
    QString problem;
    OV_ImportMappingController *controller = OV_ImportMappingController::instance();

    // Writes the name straight to the table, so the controller gets no word of it. The values are
    // bound to the question marks in order, name first and then id. Callers take an empty result
    // as success.
    QString rename(const QString &table, const QUuid &id, const QString &name)
    {
        return db.exec(QStringLiteral("UPDATE ") + db.fixture.dialect().quote(table) + QStringLiteral(" SET ")
                           + db.fixture.dialect().quote(QStringLiteral("Name")) + QStringLiteral(" = ? WHERE ")
                           + db.fixture.dialect().quote(QStringLiteral("Id")) + QStringLiteral(" = ?"),
                       {name, db.uuid(id)});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Later steps are skipped after an error, so problem keeps the first one; init passes it
        // on before each test.
        problem = db.setUp(QStringLiteral("impmapping"));
        if (problem.isEmpty())
            problem = db.createTable(QStringLiteral("ImportReplaceLists"));
        if (problem.isEmpty())
            problem = db.createTable(QStringLiteral("ImportConstrains"));
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        controller->setDbConnection(db.connection);
    }
    void cleanupTestCase()
    {
        // The controller outlives this class, so it gets a default-constructed connection before
        // tearDown removes what the old one points to.
        controller->setDbConnection(Orvelo_DB_Connection());
        db.tearDown();
    }

    // A list is read once; a change made behind the controller's back is
    // not seen, a save through the controller is.
    void listCachedUntilSaved()
    {
        OV_ImportReplaceList list = listNamed(QStringLiteral("Einheiten – Łužica 🧮"));
        QVERIFY(controller->addReplaceList(list));
        QCOMPARE(nameOf(list.id()), list.name());
        // The table now says "hinten herum", yet the next lookup must give the old name, which
        // shows that the row was not read again.
        QCOMPARE(rename(QStringLiteral("ImportReplaceLists"), list.id(), QStringLiteral("hinten herum")), QString());
        QCOMPARE(nameOf(list.id()), list.name());
        OV_ImportReplaceList loaded;
        QVERIFY(controller->replaceList(list.id(), &loaded));
        QCOMPARE(loaded.replaceStrings().value(QStringLiteral("Stk")), QStringLiteral("Stück"));

        list.setName(QStringLiteral("gespeichert"));
        // The save has to replace the cached entry as well as the row, or the next lookup would
        // still return the name from the first add.
        QVERIFY(controller->updateReplaceList(list));
        QCOMPARE(nameOf(list.id()), QStringLiteral("gespeichert"));
        QVERIFY(controller->deleteReplaceList(list.id()));
        QCOMPARE(nameOf(list.id()), QStringLiteral("<none>"));
    }

    // A list id the table lacks is not remembered: once stored, it is found.
    void missingListFoundLater()
    {
        const OV_ImportReplaceList list = listNamed(QStringLiteral("später"));
        QCOMPARE(nameOf(list.id()), QStringLiteral("<none>"));
        OV_ImportReplaceList_Db_Object table;
        table.setConnection(db.connection);
        OrveloItem row;
        row.setValue(int(OV_ImportReplaceList_Db_Object::FieldId), list.id());
        row.setValue(int(OV_ImportReplaceList_Db_Object::FieldName), list.name());
        row.setValue(int(OV_ImportReplaceList_Db_Object::FieldJson), list.ruleJson());
        QVERIFY2(table.insert(QList<OrveloItem>{row}), qPrintable(table.lastError()));
        QCOMPARE(nameOf(list.id()), QStringLiteral("später"));
    }

    // Past 100 lists the least recently used one is read again.
    void leastRecentlyUsedDropped()
    {
        QList<OV_ImportReplaceList> lists;
        // One list more than fits: with a cacheSize of 100 they are numbered 0 to 100, and the
        // texts "Liste 100" and "neu 100" below count on that size.
        for (int i = 0; i < OV_ImportMappingController::cacheSize + 1; ++i) {
            lists.append(listNamed(QStringLiteral("Liste %1").arg(i)));
            QVERIFY(controller->addReplaceList(lists.last()));
        }
        // Looking the lists up in order fixes their age, whether or not adding them cached them:
        // when list 100 comes in, list 0 is the oldest and goes, leaving 1 to 100.
        for (const OV_ImportReplaceList &list : std::as_const(lists))
            QCOMPARE(nameOf(list.id()), list.name());
        QCOMPARE(rename(QStringLiteral("ImportReplaceLists"), lists.first().id(), QStringLiteral("neu 0")), QString());
        QCOMPARE(rename(QStringLiteral("ImportReplaceLists"), lists.last().id(), QStringLiteral("neu 100")), QString());
        // List 100 is still held and shows its old name; list 0 has to be read again and shows the
        // new one.
        QCOMPARE(nameOf(lists.last().id()), QStringLiteral("Liste 100"));
        QCOMPARE(nameOf(lists.first().id()), QStringLiteral("neu 0"));
    }

    // An absent constraint stays absent until the cache is cleared; one
    // saved through the controller is found at once.
    void constraintAbsentRemembered()
    {
        const OV_ImportConstraint missing = constraintNamed(QStringLiteral("nur Bohrer"));
        QVERIFY(!controller->constraint(missing.id(), nullptr));
        OV_ImportConstraint_Db_Object table;
        table.setConnection(db.connection);
        OrveloItem row;
        row.setValue(int(OV_ImportConstraint_Db_Object::FieldId), missing.id());
        row.setValue(int(OV_ImportConstraint_Db_Object::FieldName), missing.name());
        row.setValue(int(OV_ImportConstraint_Db_Object::FieldJson), missing.conditionsJson());
        QVERIFY2(table.insert(QList<OrveloItem>{row}), qPrintable(table.lastError()));
        // The row exists by now, but the remembered absence answers first. Replace lists behave
        // the other way, see missingListFoundLater.
        QVERIFY(!controller->constraint(missing.id(), nullptr));
        controller->clearConstraints();
        OV_ImportConstraint found;
        QVERIFY(controller->constraint(missing.id(), &found));
        QCOMPARE(found.name(), missing.name());

        OV_ImportConstraint saved = constraintNamed(QStringLiteral("ohne Ersatzteile"));
        // Asking before the save plants the absence, so the save must remove it besides writing
        // the row.
        QVERIFY(!controller->constraint(saved.id(), nullptr));
        QVERIFY(controller->saveConstraint(saved));
        QVERIFY(controller->constraint(saved.id(), &found));
        saved.setName(QStringLiteral("geändert"));
        QVERIFY(controller->saveConstraint(saved));
        QVERIFY(controller->constraint(saved.id(), &found));
        QCOMPARE(found.name(), QStringLiteral("geändert"));
        QVERIFY(controller->deleteConstraint(saved.id()));
        QVERIFY(!controller->constraint(saved.id(), nullptr));
    }

    // A refused add reports the database's error and changes nothing.
    void refusedAdd()
    {
        const OV_ImportReplaceList first = listNamed(QStringLiteral("doppelt"));
        QVERIFY(controller->addReplaceList(first));
        const int rows = int(controller->replaceListRows().size());
        QSignalSpy errors(controller, &OV_ImportMappingController::error);
        // The copy carries the id of the stored list, which makes the second add fail. The spy was
        // created after the first add, so its count of 1 belongs to the refusal alone.
        OV_ImportReplaceList same = first;
        QVERIFY(!controller->addReplaceList(same));
        QCOMPARE(errors.count(), 1);
        QVERIFY(!controller->lastError().isEmpty());
        QCOMPARE(errors.first().first().toString(), controller->lastError());
        QCOMPARE(int(controller->replaceListRows().size()), rows);
    }

    // The rows of all lists, read again on dbConnected.
    void rowsReloaded()
    {
        const OV_ImportReplaceList list = listNamed(QStringLiteral("Zeile"));
        QVERIFY(controller->addReplaceList(list));
        controller->dbConnected();
        const QList<OV_ImportReplaceList> rows = controller->replaceListRows();
        // Searched by id and not compared as a whole, since lists from earlier tests may still be
        // in the table.
        QVERIFY(std::any_of(rows.cbegin(), rows.cend(), [&list](const OV_ImportReplaceList &row) {
            return row.id() == list.id() && row.name() == list.name();
        }));
    }

    // A worker thread loads on a connection of its own thread.
    void lookupFromWorkerThread()
    {
        const OV_ImportReplaceList list = listNamed(QStringLiteral("vom Faden"));
        QVERIFY(controller->addReplaceList(list));
        // Written by the worker and read here after wait has returned, so the threads do not touch
        // it at the same time. It stays empty when the lookup fails, and the comparison then shows
        // it.
        QString seen;
        QThread *thread = QThread::create([&] {
            // Qt allows a database connection to be used only in the thread that created it. The
            // copy is therefore cloned inside the thread, passed to replaceList and closed before
            // the thread ends.
            Orvelo_DB_Connection own = db.connection;
            own.cloneConnection();
            OV_ImportReplaceList loaded;
            if (controller->replaceList(list.id(), &loaded, &own))
                seen = loaded.name();
            own.close();
        });
        thread->start();
        QVERIFY(thread->wait(30000));
        delete thread;
        QCOMPARE(seen, list.name());
    }
};

IV_TEST_CLASS(TestMappingController)
#include "tst_mapping_controller.moc"
