// The maintenance menu of the real main window (Ctrl+L) and its "Delete
// Lists": each deletion removes only its kind of rows of the ticked
// articles, asks first, splits long id lists, is all or nothing, and says
// when it failed.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "MessageBoxCloser.h"
#include "RightsUsers.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/OV_Dimension_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "db/tables/Orvelo_MedienVerwendung_Db_Object.h"
#include "db/tables/Orvelo_Price_Db_Object.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "core/items/Orvelo_Client.h"
#include "core/items/Orvelo_UserGroup.h"
#include "core/items/OV_ScopeDefinition.h"
#include "core/shell/OV_Logger.h"
#include "core/shell/OV_TextCipher.h"
#include "db/OV_SingleInsertMode.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "gui/articletools/AdminDeleteLists.h"
#include "gui/articletools/MaintenanceMenu.h"
#include "users/OV_AccessRights.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QDateEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Field numbers are the row class's own, so the same number means different things in different
// tables. A false result leaves the reason in the table object's lastError(), which seed() returns
// to its caller.
template <class Table>
bool insertRow(Table *table, const QList<QPair<int, QVariant>> &values)
{
    typename Table::ItemList::value_type row;
    for (const auto &value : values)
        row.setValue(value.first, value.second);
    return table->insertItem(row);
}

} // namespace

// The slots share one backend, one window and one menu, so the order of work matters: the tests
// that compare stored() call seed() first, and the tests that open the menu hide it again at their
// end. Helpers that return a QString report an error text, with an empty string meaning success,
// so that a test can compare them with QString().
class TestMaintenance : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    std::unique_ptr<MainWindow> window;
    ArticleGenerator::Dataset data;

    // Raw SQL of the tests runs on the connection of the dimension table object, including
    // statements on the other three tables.
    QSqlDatabase db() const { return OV_Dimension_Db_Object::instance()->connection().database(); }
    // at() needs an index below the pool's size; initTestCase() checks that there are three
    // articles, which is what the indexes 0 to 2 rely on.
    QUuid article(int index) const { return data.pool.at(index).id; }
    // "a0".. for the pool's articles, "?" for others.
    QString articleName(const QVariant &id) const
    {
        // The id goes through variantToUuid() first, so the comparison is between QUuid values and
        // not between whatever form the driver returns. The limit 3 matches the articles seed()
        // writes.
        for (int i = 0; i < 3; ++i)
            if (OV_SqlDialect::variantToUuid(id) == article(i))
                return QStringLiteral("a%1").arg(i);
        return QStringLiteral("?");
    }

    // Each of the articles a0, a1, a2: two prices of type 2 (before and on
    // 2000-01-01), one of type 1 before; media "ORV" (1) and "MD" (2), each
    // with a usage of language 234 and 7; dimensions "AAB" and "AAC".
    QString seed(double aabValueOfA1 = 1)
    {
        // The tables are emptied completely, not just for the three articles, because stored()
        // reads them completely and is compared with the exact list of seeded rows. Usages go
        // before the media they belong to.
        for (const char *table : {"MedienVerwendung", "Medien", "Prices", "Dimensions"})
            if (const QString error = BackendFixture::exec(db(), QStringLiteral("DELETE FROM ") + QLatin1String(table)); !error.isEmpty())
                return error;
        // Each pass writes 11 rows for one article: three prices, two media, four usages and two
        // dimensions, 33 for all three. seeded() lists the same rows by hand, so a change here
        // needs the same change there.
        for (int i = 0; i < 3; ++i) {
            const QUuid id = article(i);
            // In this table 358 is the article, 359 the price type and 362 the start date; 360
            // differs per row. The second row lies exactly on 2000-01-01 to show whether a date
            // limit includes its own day, and the third has another type on an early date to show
            // that the type counts too.
            const QList<QList<QPair<int, QVariant>>> prices{
                {{358, id}, {360, 1}, {359, 2}, {362, QDate(1999, 12, 31)}, {365, 1.5}},
                {{358, id}, {360, 2}, {359, 2}, {362, QDate(2000, 1, 1)}, {365, 1.5}},
                {{358, id}, {360, 3}, {359, 1}, {362, QDate(1999, 12, 31)}, {365, 1.5}}};
            for (const auto &price : prices)
                if (!insertRow(Orvelo_Price_Db_Object::instance(), price))
                    return Orvelo_Price_Db_Object::instance()->lastError();
            for (int sequence : {1, 2}) {
                // Here 356 is the article, 358 the sequence and 359 the document kind: sequence 1
                // is "ORV", sequence 2 is "MD". The usages below refer to a medium by article and
                // sequence, so deleting the "ORV" medium has to take the usages of sequence 1
                // along.
                if (!insertRow(Orvelo_Medien_DB_Object::instance(),
                               {{356, id}, {358, sequence}, {359, sequence == 1 ? "ORV" : "MD"}}))
                    return Orvelo_Medien_DB_Object::instance()->lastError();
                // Language 234 is the one the free text deletion removes; 7 is there to be left
                // alone.
                for (int language : {234, 7})
                    if (!insertRow(Orvelo_MedienVerwendung_Db_Object::instance(),
                                   {{356, id}, {357, sequence}, {358, language}, {359, language}}))
                        return Orvelo_MedienVerwendung_Db_Object::instance()->lastError();
            }
            // Just the "AAB" row of a1 takes the caller's value, the other five rows hold 1.0.
            // With seed(99) a condition on the value 99 therefore meets exactly one row.
            for (const char *kind : {"AAB", "AAC"})
                if (!insertRow(OV_Dimension_Db_Object::instance(),
                               {{356, id}, {357, QString::fromLatin1(kind)},
                                {358, i == 1 && QByteArray(kind) == "AAB" ? aabValueOfA1 : 1.0}}))
                    return OV_Dimension_Db_Object::instance()->lastError();
        }
        return QString();
    }
    // The stored rows, sorted: "P a0 2 1999-12-31", "M a0 1 ORV",
    // "U a0 1 234", "D a0 AAB".
    QStringList stored() const
    {
        QStringList rows;
        // QVERIFY2 returns without a value, which stored() could not do itself but a void lambda
        // can. A failed query is recorded as a test failure and leaves the lambda; its rows are
        // then missing from the list, and the remaining tables are still read.
        const auto read = [&](const QString &prefix, const QString &sql) {
            QSqlQuery query(db());
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
            while (query.next()) {
                QString row = prefix + QLatin1Char(' ') + articleName(query.value(0));
                for (int column = 1; column < query.record().count(); ++column) {
                    // Column 2 of a price is the start date. It is written as an ISO date so that
                    // the text does not depend on the type the driver gives for it; the other
                    // columns are taken as text as they are.
                    const QVariant value = query.value(column);
                    row += QLatin1Char(' ')
                           + (prefix == QLatin1String("P") && column == 2 ? value.toDate().toString(Qt::ISODate)
                                                                           : value.toString());
                }
                rows << row;
            }
        };
        // The first column of every query must be the article id, because the lambda turns value 0
        // into "a0" to "a2". The order of the others fixes the row text that seeded() and the test
        // data spell out.
        read(QStringLiteral("P"), QStringLiteral("SELECT ArticleId, PriceType, GUELTIGKEITSBEGINN FROM Prices"));
        read(QStringLiteral("M"), QStringLiteral("SELECT ArticleId, Sequence, DOKUMENTART FROM Medien"));
        read(QStringLiteral("U"), QStringLiteral("SELECT ArticleId, MedienSeq, LanguageId FROM MedienVerwendung"));
        read(QStringLiteral("D"), QStringLiteral("SELECT ArticleId, MASSANGABE FROM Dimensions"));
        // The queries have no ORDER BY, so sorting is what makes two lists comparable; seeded()
        // sorts in the same way.
        rows.sort();
        return rows;
    }
    // Every row seed() writes for the articles.
    QStringList seeded(const QList<int> &articles) const
    {
        // Written out independently of seed()'s loops. Tests take the full list and remove the
        // rows they expect to be gone, which keeps it sorted, so it can be compared with stored()
        // directly.
        QStringList rows;
        for (int i : articles) {
            const QString a = QStringLiteral("a%1").arg(i);
            rows << "P " + a + " 2 1999-12-31" << "P " + a + " 2 2000-01-01" << "P " + a + " 1 1999-12-31";
            for (const char *media : {" 1 ORV", " 2 MD"})
                rows << "M " + a + QString::fromLatin1(media);
            for (const char *usage : {" 1 234", " 1 7", " 2 234", " 2 7"})
                rows << "U " + a + QString::fromLatin1(usage);
            rows << "D " + a + " AAB" << "D " + a + " AAC";
        }
        rows.sort();
        return rows;
    }
    // Clicks the button of a dialog for the ids, answering with answer;
    // the boxes shown.
    QStringList clickDeletion(const QList<QUuid> &ids, const QString &button,
                              QMessageBox::StandardButton answer = QMessageBox::Yes, const QDate &date = QDate())
    {
        // The dialog works on the ids given here, without going through the ticks of the article
        // list. An invalid date leaves the dialog's date field as the dialog sets it, which is how
        // the tests cover the untouched default.
        AdminDeleteLists dialog(ids);
        if (date.isValid())
            dialog.findChild<QDateEdit *>(QStringLiteral("dtEdit"))->setDate(date);
        // The answerer has to exist before the click, since the boxes appear while click() is
        // still running. It collects them as "title|text" in the order shown, so the last entry is
        // the outcome.
        MessageBoxCloser answerer(answer);
        dialog.findChild<QPushButton *>(button)->click();
        return answerer.boxes;
    }
    // Installs a trigger that makes the database refuse to delete rows of the table that meet the
    // condition, or drops it again; the condition is not used for dropping. The trigger's name
    // comes from the table alone, so there can be one per table at a time. Conditions refer to the
    // row as OLD.
    QString refuseDelete(const QString &table, const QString &condition, bool on)
    {
        const QString trigger = QStringLiteral("ivRefuseDelete") + table;
        if (!on)
            return BackendFixture::exec(db(), QStringLiteral("DROP TRIGGER ") + trigger);
        // SQLite takes the condition in a WHEN clause and fails through RAISE, the other backend
        // needs an IF with SIGNAL inside the body. Both give the message "delete refused", which
        // the test looks for in the error box.
        if (fixture.backend() == BackendFixture::Sqlite)
            return BackendFixture::exec(db(), QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 WHEN %3 "
                                                             "BEGIN SELECT RAISE(ABORT, 'delete refused'); END")
                                                  .arg(trigger, table, condition));
        return BackendFixture::exec(db(), QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW BEGIN "
                                                         "IF %3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                                         "'delete refused'; END IF; END")
                                              .arg(trigger, table, condition));
    }
    // Ids no article has: by default as many as one statement of the
    // deletion binds.
    QList<QUuid> fillerIds(int count = 0) const
    {
        // A count of zero or less selects the default, which is asked from the statement helper
        // and so follows its chunk size. The ids are random and serve to push real articles into a
        // later chunk.
        OV_ArticleStatements sql(*OV_Dimension_Db_Object::instance());
        QList<QUuid> ids;
        for (int i = 0; i < (count > 0 ? count : sql.idsPerStatement(2)); ++i)
            ids << QUuid::createUuid();
        return ids;
    }

    // Opens the menu by Ctrl+L; its restart requests reach only the spy
    // (a real restart would start the test program again).
    MaintenanceMenu *openMenu()
    {
        // The menu is opened the way a user does it, by the key on the main window, and the wait
        // covers both its creation and its showing. A timeout gives null, which callers check
        // before they use the menu. A menu left visible would satisfy the wait at once, hence the
        // hide() at the end of the tests.
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        if (!QTest::qWaitFor([this] { return window->maintenanceMenu() && window->maintenanceMenu()->isVisible(); },
                             IvTest::scaledTimeout(5000)))
            return nullptr;
        MaintenanceMenu *menu = window->maintenanceMenu();
        // Null as the last argument cuts whatever slots of the controller are connected to this
        // signal. A spy made afterwards on the menu is not affected and still counts the requests.
        QObject::disconnect(menu, &MaintenanceMenu::restartRequested, MainController::instance(), nullptr);
        return menu;
    }
    template <class W>
    W *child(QObject *parent, const char *name) const
    {
        // findChild() gives null when no child has both this object name and this type. The names
        // in the tests must therefore match those in the dialogs exactly, odd spelling included.
        return parent->findChild<W *>(QString::fromLatin1(name));
    }
    // Client codes by row: "current:CODE" for the connected client.
    QStringList clientCodes() const
    {
        QStringList codes;
        const QUuid current = ORV_Db_Controller::instance()->clientId();
        // The empty argument list selects the clients without a key. The prefix shows which row
        // was changed, not just that a code occurs somewhere, and sorting puts "current:" before
        // "other:".
        for (const Orvelo_Client &client : Orvelo_Client_Db_Object::instance()->select(QVariantList())) {
            const bool isCurrent = OV_SqlDialect::variantToUuid(client.value(Orvelo_Client::FieldId)) == current;
            codes << (isCurrent ? QStringLiteral("current:") : QStringLiteral("other:"))
                         + client.value(Orvelo_Client::FieldClientId).toString();
        }
        codes.sort();
        return codes;
    }
    // Puts the rights in force: an "Administration" holder is linked to the
    // client and nobody is signed in, so every scope is refused. The rows
    // written, to take back.
    QString rightsInForce(bool on)
    {
        // Static because the call that takes the rights back needs the user id that the earlier
        // call created. Calls come in pairs, on first and then off.
        static QUuid user;
        OV_AccessRights *rights = OV_AccessRights::instance();
        if (!on) {
            // Removing the link between the user and the connected client is enough to end the
            // rights. refresh() comes before the check so that the answer reflects the changed
            // rows.
            OV_UserXClient link;
            link.setValue(356, user);
            link.setValue(357, ORV_Db_Controller::instance()->clientId());
            if (!OV_User_X_Clients_Db_Object::instance()->deleteRecords(link, -1))
                return OV_User_X_Clients_Db_Object::instance()->lastError();
            rights->refresh();
            return rights->inForce() ? QStringLiteral("still in force") : QString();
        }
        if (!RightsUsers::addUser(QStringLiteral("root"), QStringLiteral("Administration"), QStringLiteral("pw"),
                                  ORV_Db_Controller::instance()->clientId(), &user))
            return QStringLiteral("rights rows not written");
        // Signing out leaves rights in force with no user to hold them, the state in which scopes
        // are refused.
        rights->signOut();
        rights->refresh();
        return rights->inForce() ? QString() : QStringLiteral("not in force");
    }

private Q_SLOTS:
    // The steps build on each other: the backend first, then the main window on it, then the
    // articles. The last check guards article(0) to article(2), which the other tests use without
    // checking.
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guimaint")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        QCOMPARE(MainWindowFixture::seedPool(3, 23, &data), QString());
        QVERIFY(data.pool.size() >= 3);
    }
    // Runs after a failed set-up too, so the window may be null. The window is destroyed before
    // the fixture is torn down, because it works on the fixture's database.
    void cleanupTestCase()
    {
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    // Each button on a0 and a1 (a2 not ticked) removes its kind only.
    void deletionButtons_data()
    {
        // The column "deleted" lists the rows that must go; everything else seeded must stay. An
        // invalid date means the date field is not touched.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("deleted");
        // Of the type 2 prices the one of 1999-12-31 goes and the one of 2000-01-01 stays, so the
        // default limit itself is excluded. The type 1 price of 1999-12-31 stays although its date
        // would fit.
        QTest::newRow("EK prices, untouched date: before 2000-01-01")
            << "pbExecuteEKPreis" << QDate() << QStringList{"P a0 2 1999-12-31", "P a1 2 1999-12-31"};
        QTest::newRow("EK prices before 2000-01-02: that date too")
            << "pbExecuteEKPreis" << QDate(2000, 1, 2)
            << QStringList{"P a0 2 1999-12-31", "P a0 2 2000-01-01", "P a1 2 1999-12-31", "P a1 2 2000-01-01"};
        // The earliest seeded price lies on the limit, not before it, so nothing is removed, yet
        // the run still ends with "Finished!".
        QTest::newRow("EK prices before 1999-12-31: none") << "pbExecuteEKPreis" << QDate(1999, 12, 31) << QStringList{};
        // The usages of both media go in language 234; those in language 7 and the media rows
        // themselves remain.
        QTest::newRow("German free texts")
            << "pbExecuteFreitexte" << QDate()
            << QStringList{"U a0 1 234", "U a0 2 234", "U a1 1 234", "U a1 2 234"};
        // The "ORV" medium has sequence 1, so its usages go in both languages, while the "MD"
        // medium and its usages of sequence 2 remain.
        QTest::newRow("Orvelo media with their usages")
            << "pbExecuteMedien" << QDate()
            << QStringList{"M a0 1 ORV", "U a0 1 234", "U a0 1 7", "M a1 1 ORV", "U a1 1 234", "U a1 1 7"};
        QTest::newRow("AAB dimensions") << "pbExecuteDimensions" << QDate() << QStringList{"D a0 AAB", "D a1 AAB"};
    }
    void deletionButtons()
    {
        QFETCH(QString, button);
        QFETCH(QDate, date);
        QFETCH(QStringList, deleted);
        QCOMPARE(seed(), QString());
        QStringList expected = seeded({0, 1, 2});
        // removeOne() fails when a listed row was not seeded, so a misspelt row in the test data
        // is reported instead of weakening the comparison. For "AAB dimensions" 33 rows become 31,
        // and a2 keeps its own.
        for (const QString &row : deleted)
            QVERIFY2(expected.removeOne(row), qPrintable(row));
        const QList<QUuid> ticked{article(0), article(1)};
        const QStringList boxes = clickDeletion(ticked, button, QMessageBox::Yes, date);
        // Two boxes, the question and then the result; an error box in between or a second
        // question would change the count.
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Delete Lists|Delete ")), qPrintable(boxes.first()));
        QCOMPARE(boxes.last(), QStringLiteral("Done|Finished!"));
        QCOMPARE(stored(), expected);
        // A second run finds nothing more and tells so again.
        QCOMPARE(clickDeletion(ticked, button, QMessageBox::Yes, date).last(), QStringLiteral("Done|Finished!"));
        QCOMPARE(stored(), expected);
    }
    // "No" to the question deletes nothing and tells nothing more.
    void deletionAsksFirst()
    {
        QCOMPARE(seed(), QString());
        const QStringList boxes = clickDeletion({article(0)}, QStringLiteral("pbExecuteDimensions"), QMessageBox::No);
        // A single box means that the question was not followed by "Finished!" or an error.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().startsWith(QStringLiteral("Delete Lists|")));
        QCOMPARE(stored(), seeded({0, 1, 2}));
    }

    // More ids than MariaDB's protocol binds in one statement (65,535):
    // the rows of the ids at both ends and in a full chunk past the first
    // go.
    void deletionSplitsLongIdLists()
    {
        QCOMPARE(seed(), QString());
        // The list has 1 + 32768 + 1 + 32768 + 1 = 65539 ids, four above the limit. a0 stands at
        // index 0, a2 at 32769 and a1 at 65538, so a lost start, middle or end of the list would
        // each leave an "AAB" row behind.
        const QList<QUuid> ids = QList<QUuid>{article(0)} + fillerIds(32768) + QList<QUuid>{article(2)}
                                 + fillerIds(32768) + QList<QUuid>{article(1)};
        QCOMPARE(clickDeletion(ids, QStringLiteral("pbExecuteDimensions")).last(), QStringLiteral("Done|Finished!"));
        QStringList expected = seeded({0, 1, 2});
        expected.removeOne(QStringLiteral("D a0 AAB"));
        expected.removeOne(QStringLiteral("D a1 AAB"));
        expected.removeOne(QStringLiteral("D a2 AAB"));
        QCOMPARE(stored(), expected);
    }

    // A statement refused in the last chunk: the error is shown, never
    // "Finished!", and the first chunk's rows are back.
    void failedDeletionReportedAndRolledBack()
    {
        // The value 99 marks the "AAB" row of a1 for the trigger. It does not show in stored(),
        // which reads the kind of a dimension but not its value, so the final comparison still
        // works with seeded().
        QCOMPARE(seed(99), QString());
        QCOMPARE(refuseDelete(QStringLiteral("Dimensions"), QStringLiteral("OLD.MASSWERT = 99"), true), QString());
        // a0 and the fillers together are one id more than a statement takes, so a1 falls into the
        // second chunk. The statement that removes a0's row has thus succeeded before the one for
        // a1 is refused, and only a rollback can bring the row back.
        const QList<QUuid> ids = QList<QUuid>{article(0)} + fillerIds() + QList<QUuid>{article(1)};
        const QStringList boxes = clickDeletion(ids, QStringLiteral("pbExecuteDimensions"));
        // The trigger is dropped before the results are checked, because a failing check leaves
        // the test at once and the trigger would then disturb the seeding of later tests.
        QCOMPARE(refuseDelete(QStringLiteral("Dimensions"), QString(), false), QString());
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes.last().startsWith(QStringLiteral("Error|Nothing was deleted: ")), qPrintable(boxes.last()));
        QVERIFY2(boxes.last().contains(QStringLiteral("delete refused")), qPrintable(boxes.last()));
        QCOMPARE(stored(), seeded({0, 1, 2}));
    }

    // Ctrl+L opens the menu once made and kept; opening keeps the
    // logger's level (it was set to "None").
    void ctrlLOpensMenuKeepingLevel()
    {
        // Levels and entries of the box correspond by index: 0 is "None", 3 is "Error", 4 is
        // "Debug". Setting 3 beforehand shows that opening reads the logger's level instead of
        // writing the box's own start value to it.
        OV_Logger::instance()->setLogLevel(3);
        MaintenanceMenu *menu = openMenu();
        QVERIFY(menu);
        QCOMPARE(OV_Logger::instance()->logLevel(), 3);
        auto *levels = child<QComboBox>(menu, "cbLoggerLayer");
        QCOMPARE(levels->currentText(), QStringLiteral("Error"));
        QStringList names;
        for (int i = 0; i < levels->count(); ++i)
            names << levels->itemText(i);
        QCOMPARE(names, (QStringList{"None", "Info", "Warning", "Error", "Debug"}));
        levels->setCurrentIndex(4);
        QCOMPARE(OV_Logger::instance()->logLevel(), 4);
        menu->hide();
        // The level changes while the menu is hidden and its box still stands at index 4. If
        // reopening wrote the box back, the level would be 4 again instead of 1. The equal pointer
        // shows that the menu was kept.
        OV_Logger::instance()->setLogLevel(1);
        QCOMPARE(openMenu(), menu);
        QCOMPARE(OV_Logger::instance()->logLevel(), 1);
        menu->hide();
    }

    // The log window and single-insert switches follow their boxes.
    void switches()
    {
        MaintenanceMenu *menu = openMenu();
        QVERIFY(menu);
        auto *single = child<QCheckBox>(menu, "cbSinleInsertMode");
        auto *logWindow = child<QCheckBox>(menu, "cbLogWindow");
        // The box reacts to a change of its state, so the test starts by making sure that the mode
        // is off. It is a global switch and is turned off again below, before other tests write
        // rows.
        QVERIFY(!singleInsertMode().load());
        single->setChecked(true);
        QVERIFY(singleInsertMode().load());
        single->setChecked(false);
        QVERIFY(!singleInsertMode().load());
        // The spy must be connected before the box is ticked, or the signal would be missed.
        QSignalSpy shown(OV_Logger::instance(), &OV_Logger::showDialog);
        logWindow->setChecked(true);
        QCOMPARE(shown.size(), 1);
        QVERIFY(OV_Logger::instance()->isDialogVisible());
        logWindow->setChecked(false);
        QVERIFY(!OV_Logger::instance()->isDialogVisible());
        menu->hide();
    }

    // Encrypt and decrypt round trip; undecodable text says so; no
    // plain text reaches the debug output or the log window.
    void cipher_data()
    {
        QTest::addColumn<QString>("text");
        // The texts cover 11 characters, exactly 16, and characters outside ASCII that have to
        // survive the round trip unchanged.
        QTest::newRow("ascii") << QStringLiteral("s3cret-Pa55");
        QTest::newRow("whole block") << QStringLiteral("0123456789abcdef");
        QTest::newRow("latin-1") << QStringLiteral("Grüße ßecret");
    }
    void cipher()
    {
        QFETCH(QString, text);
        MaintenanceMenu *menu = openMenu();
        QVERIFY(menu);
        // The most talkative level, so that a message containing the plain text would not be
        // missed because it was filtered out.
        OV_Logger::instance()->setLogLevel(4);
        // A message handler is a plain function pointer, so the lambda may not capture; it can
        // still use a static variable. Being static, the list survives from one data row to the
        // next and is cleared first.
        static QStringList output;
        output.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { output << message; });
        QSignalSpy logged(OV_Logger::instance(), &OV_Logger::addDialogText);
        child<QLineEdit>(menu, "leED_Encrypt")->setText(text);
        child<QPushButton>(menu, "pbED_Encrypt")->click();
        const QString cipherText = child<QLineEdit>(menu, "leED_Result")->text();
        // Comparing with a second encryption of the same text relies on the cipher giving the same
        // result for equal input.
        QCOMPARE(cipherText, OV_TextCipher::instance()->encrypt(text));
        QVERIFY(cipherText != text);
        child<QLineEdit>(menu, "leED_Decrypt")->setText(cipherText);
        child<QPushButton>(menu, "pbED_Decrypt")->click();
        QCOMPARE(child<QLineEdit>(menu, "leED_Result")->text(), text);
        // The asterisk is not in the base64 alphabet, so this input fails at decoding, and the
        // result field must show the error instead of the text of the previous step.
        child<QLineEdit>(menu, "leED_Decrypt")->setText(QStringLiteral("no*base64"));
        child<QPushButton>(menu, "pbED_Decrypt")->click();
        QVERIFY(child<QLineEdit>(menu, "leED_Result")->text().startsWith(QStringLiteral("Decrypt Error: ")));
        // The earlier handler is put back before the collected lines are checked, so that failures
        // found below are reported in the normal way.
        qInstallMessageHandler(previous);
        for (const QString &line : output)
            QVERIFY2(!line.contains(text), qPrintable(line));
        // A spy keeps the arguments of each emission as a list; the first one is the text meant
        // for the log window.
        for (const QList<QVariant> &line : logged)
            QVERIFY2(!line.value(0).toString().contains(text), qPrintable(line.value(0).toString()));
        OV_Logger::instance()->setLogLevel(0);
        menu->hide();
    }

    // "Reset FirstContact": No changes nothing; Yes writes the connected
    // client's row only (another sorts first) and asks for a restart.
    void resetFirstContact()
    {
        Orvelo_Client_Db_Object *clients = Orvelo_Client_Db_Object::instance();
        QList<Orvelo_Client> rows;
        QVERIFY(clients->select(rows, {ORV_Db_Controller::instance()->clientId()}, Orvelo_Client_Db_Object::ById));
        QCOMPARE(rows.size(), 1);
        // The code is changed away from the one the reset writes, so that "SHOP" turning into
        // "DEFAULTCLIENT" is visible.
        rows.first().setValue(Orvelo_Client::FieldClientId, QStringLiteral("SHOP"));
        QVERIFY2(clients->update(rows, Orvelo_Client_Db_Object::ById), qPrintable(clients->lastError()));
        // A copy keeps the remaining fields filled as in a real client; id, code, name and prefix
        // are replaced to make it a different one. The low id puts it ahead of the connected
        // client, so a reset that simply took the first row would hit the wrong one.
        Orvelo_Client other = rows.first();
        other.setValue(Orvelo_Client::FieldId, QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000001}")));
        other.setValue(Orvelo_Client::FieldClientId, QStringLiteral("OTHER"));
        other.setValue(Orvelo_Client::FieldName, QStringLiteral("Other"));
        other.setValue(Orvelo_Client::FieldPrefix, QStringLiteral("OT"));
        QVERIFY2(clients->insertItem(other), qPrintable(clients->lastError()));
        QCOMPARE(clientCodes(), (QStringList{"current:SHOP", "other:OTHER"}));

        MaintenanceMenu *menu = openMenu();
        QVERIFY(menu);
        QSignalSpy restart(menu, &MaintenanceMenu::restartRequested);
        {
            // Each answerer lives in its own block, so the one that says No is gone before the one
            // that says Yes is made.
            MessageBoxCloser no(QMessageBox::No);
            child<QPushButton>(menu, "pbResetFirstContact")->click();
            QCOMPARE(no.boxes.size(), 1);
            QVERIFY(no.boxes.first().startsWith(QStringLiteral("Reset First Contact|")));
        }
        QCOMPARE(clientCodes(), (QStringList{"current:SHOP", "other:OTHER"}));
        QCOMPARE(restart.size(), 0);
        {
            MessageBoxCloser yes(QMessageBox::Yes);
            child<QPushButton>(menu, "pbResetFirstContact")->click();
            QCOMPARE(yes.boxes.size(), 1);
        }
        // The other client's code must be untouched, and the single restart request comes from the
        // confirmed click, as the count was still 0 after No.
        QCOMPARE(clientCodes(), (QStringList{"current:DEFAULTCLIENT", "other:OTHER"}));
        QCOMPARE(restart.size(), 1);
        menu->hide();
    }

    // "Restart App" asks; only Yes requests the restart.
    void restartAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("requests");
        QTest::newRow("no") << int(QMessageBox::No) << 0;
        QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
    }
    void restartAsks()
    {
        QFETCH(int, answer);
        QFETCH(int, requests);
        MaintenanceMenu *menu = openMenu();
        QVERIFY(menu);
        QSignalSpy restart(menu, &MaintenanceMenu::restartRequested);
        // The answer travels through the test data as an int and is turned back into a button
        // here.
        MessageBoxCloser answerer{QMessageBox::StandardButton(answer)};
        child<QPushButton>(menu, "pbRestart")->click();
        QCOMPARE(answerer.boxes, QStringList{"Restart App?|Do you want to restart the application?"});
        QCOMPARE(restart.size(), requests);
        menu->hide();
    }

    // "Delete Lists" refuses no ticked articles and otherwise opens on the
    // ticked ones.
    void deleteListsOpensForTicked()
    {
        MaintenanceMenu *menu = openMenu();
        QVERIFY(menu);
        OV_ArticleListTreeProxyModel &list = MainController::instance()->articleListProxyModel();
        // Ticks left by other tests would open the dialog instead of the hint, so the list is
        // cleared first.
        list.clearChecked();
        {
            MessageBoxCloser ok(QMessageBox::Ok);
            child<QPushButton>(menu, "pbDeleteLists")->click();
            QCOMPARE(ok.boxes, QStringList{"No articles selected|Please select articles that should be edited!"});
        }
        window->refreshProducts();
        // The list loads in the background, so the test waits for both the end of loading and two
        // rows before it ticks rows 0 and 1.
        QVERIFY(QTest::qWaitFor([&list] { return mainWindowListLoaded() && list.rowCount() >= 2; },
                                IvTest::scaledTimeout(20000)));
        list.checkIndexes({list.index(0, 0), list.index(1, 0)});
        const QList<QUuid> ticked = list.checkedArticleIds();
        QCOMPARE(ticked.size(), 2);
        QList<QUuid> opened;
        // The timer has to be set before the click, because the click does not return while the
        // modal dialog is open. It fires in the dialog's own event loop, notes the ids and closes
        // the dialog, which lets the click finish. If another window or none is modal, "opened"
        // stays empty and the comparison fails.
        QTimer::singleShot(0, [&opened] {
            if (auto *dialog = qobject_cast<AdminDeleteLists *>(QApplication::activeModalWidget())) {
                opened = dialog->articleIds();
                dialog->reject();
            }
        });
        child<QPushButton>(menu, "pbDeleteLists")->click();
        QCOMPARE(opened, ticked);
        list.clearChecked();
        menu->hide();
    }

    // Without "Maintenance" Ctrl+L opens nothing; without "Bulk changes" no
    // deletion runs.
    void refusalsWithoutScopes()
    {
        QCOMPARE(seed(), QString());
        // The menu may not exist yet when this test runs on its own. Hiding it makes sure that a
        // visible menu found later was opened by the key press below.
        if (window->maintenanceMenu())
            window->maintenanceMenu()->hide();
        QCOMPARE(rightsInForce(true), QString());
        QStringList boxes;
        {
            MessageBoxCloser ok(QMessageBox::Ok);
            QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
            const QStringList *shown = &ok.boxes;
            QVERIFY(QTest::qWaitFor([shown] { return !shown->isEmpty(); }, IvTest::scaledTimeout(5000)));
            boxes = ok.boxes;
        }
        // The results are gathered first and the rights taken back before anything is compared, so
        // that a failed comparison does not leave later tests with all scopes refused.
        const bool menuShown = window->maintenanceMenu() && window->maintenanceMenu()->isVisible();
        const QStringList deletion = clickDeletion({article(0)}, QStringLiteral("pbExecuteDimensions"));
        QCOMPARE(rightsInForce(false), QString());
        QCOMPARE(boxes, QStringList{"Access rights|" + OV_AccessRights::refusalText(OV_AccessRights::Scope::Maintenance)});
        QVERIFY(!menuShown);
        // One box, the refusal, takes the place of the question: the right is checked before the
        // user is asked. The unchanged rows then confirm that nothing ran.
        QCOMPARE(deletion,
                 QStringList{"Access rights|" + OV_AccessRights::refusalText(OV_AccessRights::Scope::BulkChanges)});
        QCOMPARE(stored(), seeded({0, 1, 2}));
    }

    // The menu with an encrypted text and the deletion dialog, as PNG into
    // IV_SHOT_DIR (scripts/screenshots-maintenance.sh).
    void screenshot()
    {
        // Without the variable the slot ends at once and counts as passed, so normal test runs
        // write no images.
        if (qEnvironmentVariableIsEmpty("IV_SHOT_DIR"))
            return;
        const QString dir = qEnvironmentVariable("IV_SHOT_DIR");
        MaintenanceMenu *menu = openMenu();
        QVERIFY(menu);
        child<QLineEdit>(menu, "leED_Encrypt")->setText(QStringLiteral("example"));
        child<QPushButton>(menu, "pbED_Encrypt")->click();
        // Lets pending layout and paint events run, so that the image shows the finished window
        // with the result filled in.
        QApplication::processEvents();
        QVERIFY(menu->grab().save(dir + QStringLiteral("/maintenance-menu.png")));
        menu->hide();
        AdminDeleteLists dialog({article(0)});
        dialog.show();
        QApplication::processEvents();
        QVERIFY(dialog.grab().save(dir + QStringLiteral("/maintenance-delete-lists.png")));
    }
};

IV_TEST_CLASS(TestMaintenance)
#include "tst_maintenance.moc"
