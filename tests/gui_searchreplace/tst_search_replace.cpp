// "Replace" of the real main window: the rows of the current client's
// articles meeting the conditions get the search text replaced, counted and
// asked for first; other clients' rows and non-text columns stay out.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "MessageBoxCloser.h"
#include "ModalDialogSteps.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "core/items/Orvelo_Client.h"
#include "core/items/Orvelo_UserGroup.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "gui/articletools/OV_Replace_Dialog.h"
#include "models/SearchFieldModel.h"
#include "users/OV_AccessRights.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Drives the replace dialog from its menu entry over three seeded articles of the current client
// and one of another client. Each test puts known texts into the rows, works the dialog's widgets
// while it is open, and lets a message box closer answer and record the boxes. The outcome is then
// read three ways: the recorded boxes, the texts selected straight from the database, and the
// number of replaced signals. Window, backend and rows are set up once and shared by the tests, so
// a test that depends on texts has to write them first.
const QString column = QStringLiteral("TEXT1");
// The date cases rely on the generated rows carrying exactly this CreateDate: a condition on it
// finds all three own articles, one on a minute later finds none.
const QDateTime created(QDate(2024, 3, 1), QTime(8, 30));

// Item cannot be deduced from the arguments, so callers name it, while Table is deduced. The order
// of the ids matters: group then scope, user then client, user then group.
template <class Item, class Table> bool insertLink(Table *table, const QUuid &first, const QUuid &second)
{
    Item link;
    link.setValue(356, first);
    link.setValue(357, second);
    return table->insertItem(link);
}

} // namespace

// Qt Test runs the slots in the order they are declared, so the users and the group that
// refusedWithoutScope adds are not there for the replace tests before it.
class TestSearchReplace : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Declared after the fixture, so the window is destroyed before the backend even without the
    // explicit reset in cleanupTestCase.
    std::unique_ptr<MainWindow> window;
    // The current client's three articles; position i here is position i in the text lists of the
    // tests.
    ArticleGenerator::Dataset data;
    // The other client's article, the control row that no replacement may touch.
    ArticleGenerator::Dataset other;

    // QSqlDatabase is a handle, so the returned copy works on the controller's own connection and
    // not on a second one.
    QSqlDatabase db() const { return ORV_Db_Controller::instance()->connection().database(); }
    // Converts a value as the dialect and driver in use need it, so that the raw queries below
    // compare ids and write texts correctly on each backend the fixture offers.
    QVariant bound(const QVariant &value, QMetaType::Type type) const
    {
        Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
        return OV_SqlValue::toSql(value, type, OV_SqlDialect::dialect(connection.dialectKind()),
                                  OV_SqlDriver(connection.driverName()));
    }
    // Returns an empty string on success and the database's message otherwise, so comparing with
    // QString() prints the reason of a failure. An id that matches no row also counts as success,
    // as the UPDATE itself runs.
    QString setText(const QUuid &article, const QString &text)
    {
        QSqlQuery query(db());
        query.prepare(QStringLiteral("UPDATE Article SET TEXT1 = ? WHERE Id = ?"));
        query.addBindValue(bound(text, QMetaType::QString));
        query.addBindValue(bound(article, QMetaType::QUuid));
        return query.exec() ? QString() : query.lastError().text();
    }
    // A failed query or an absent row gives "<missing>", which keeps it apart from an article
    // whose text is empty. A NULL column reads as an empty string.
    QString text(const QUuid &article) const
    {
        QSqlQuery query(db());
        query.prepare(QStringLiteral("SELECT TEXT1 FROM Article WHERE Id = ?"));
        query.addBindValue(bound(article, QMetaType::QUuid));
        return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("<missing>");
    }
    // Reads row by row in the order of data.pool, so the lists compare reliably without depending
    // on the order the database returns rows in.
    QStringList ownTexts() const
    {
        QStringList texts;
        for (int i = 0; i < 3; ++i)
            texts << text(data.pool.at(i).id);
        return texts;
    }

    // Looks through the whole tree below the parent by object name and type; the result is null
    // when no widget has both.
    template <class T> static T *child(QObject *parent, const char *name)
    {
        return parent->findChild<T *>(QString::fromLatin1(name));
    }
    // Runs the steps on the dialog the menu entry opens; it is closed after.
    void inDialog(const std::function<void(OV_Replace_Dialog *)> &steps)
    {
        // A failing QVERIFY leaves only this helper, and inside the steps only the lambda. The
        // failure is recorded, but the calling test goes on to its own checks.
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionReplace"));
        QVERIFY(action && action->isEnabled());
        QVERIFY(runInModalDialog<OV_Replace_Dialog>(action, steps));
    }
    // The target entry of the table's column; false when it is not offered.
    static bool chooseTarget(OV_Replace_Dialog *dialog, const QString &table, const QString &name)
    {
        // Matches on the table and field roles of the model and not on the displayed text, so a
        // column name that occurs in several tables still leads to the right entry.
        auto *box = child<QComboBox>(dialog, "cbTarget");
        for (int row = 0; row < box->count(); ++row) {
            const QModelIndex index = box->model()->index(row, 0);
            if (index.data(SearchFieldModel::FieldTable) == table && index.data(SearchFieldModel::FieldName) == name) {
                box->setCurrentIndex(row);
                return true;
            }
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fixture reports success as a bool, while the macro takes a problem text; the
        // conditional turns success into the empty text.
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guireplace")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        // Three plain articles of the client.
        ArticleGenerator::Profile profile;
        // With details off and all percentages at zero the pool stays at exactly three plain
        // articles, which the size check below confirms because the tests index 0 to 2 directly.
        profile.poolArticles = 3;
        profile.seed = 17;
        profile.details = false;
        profile.packagePercent = profile.variantPercent = profile.sparePartPercent = 0;
        profile.assortmentPercent = 0;
        QCOMPARE(MainWindowFixture::seedPool(profile, &data), QString());
        QCOMPARE(data.pool.size(), 3);
        // One article of another client, in a pool of its own.
        profile.poolArticles = 1;
        // Another seed gives the fourth article an id different from the three already written.
        profile.seed = 23;
        // The client's row is inserted before its article is generated, since the profile takes
        // over the id and the article is written under it.
        Orvelo_Client client;
        client.setId(QUuid::createUuid());
        client.setValue(Orvelo_Client::FieldClientId, QStringLiteral("OTHER"));
        client.setValue(Orvelo_Client::FieldName, QStringLiteral("Other"));
        QVERIFY(Orvelo_Client_Db_Object::instance()->insertItem(client));
        profile.clientId = client.id();
        other = ArticleGenerator::generate(profile);
        Orvelo_DB_Connection connection = ORV_Db_Controller::instance()->connection();
        QCOMPARE(ArticleGenerator::write(connection, other), QString());
        QVERIFY(!other.pool.isEmpty());
    }
    void cleanupTestCase()
    {
        // cleanupTestCase also runs when initTestCase failed, and then there may be no window yet.
        if (window)
            window->close();
        // The window works on the backend's database, so it has to be gone before the fixture
        // takes that down.
        window.reset();
        fixture.tearDown();
    }

    // Texts of the own three articles and the other client's one; one
    // condition in the given row; the boxes shown and the texts after.
    void replaceCases_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("otherText");
        // Counted from zero: 1 stands for the second condition row of the dialog.
        QTest::addColumn<int>("conditionRow");
        QTest::addColumn<QString>("conditionColumn");
        // The type decides which editor the test fills: a QDateTime goes into the date-time
        // editor, anything else into the line edit as text.
        QTest::addColumn<QVariant>("conditionValue");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        // Counts the rows that meet the condition, not the texts that change. In the date case 3
        // are found although "Mutter" has no "Sch" and stays as it is.
        QTest::addColumn<int>("found");
        QTest::addColumn<QStringList>("expected");
        // Placeholder that replaceCases exchanges for the id of the first own article.
        const QVariant id0 = QStringLiteral("<id0>");
        // The other client's "red bolt" meets this condition too, so a missing client filter would
        // show both in the count, 3 for 2, and in its changed text.
        QTest::newRow("text condition in row 2, two of three")
            << QStringList{"red bolt", "red bolt", "blue nut"} << "red bolt" << 1 << column << QVariant("red bolt")
            << "red" << "green" << 2 << QStringList{"green bolt", "green bolt", "blue nut"};
        // Both occurrences in "a-b-a" go, leaving "-b-". The two articles with "a" would become
        // empty if the Id condition did not hold them back.
        QTest::newRow("empty replacement deletes the text")
            << QStringList{"a-b-a", "a", "a"} << "a" << 0 << "Id" << id0 << "a" << "" << 1
            << QStringList{"-b-", "a", "a"};
        QTest::newRow("date condition, other client untouched")
            << QStringList{"Schraube", "Mutter", "Scheibe"} << "Schraube" << 2 << "CreateDate" << QVariant(created)
            << "Sch" << "SCH" << 3 << QStringList{"SCHraube", "Mutter", "SCHeibe"};
        // Only the first text holds the whole search text "ße 😀"; the second has no emoji and the
        // third no "e", so a partial match would show at once.
        QTest::newRow("emoji and umlauts in the search text")
            << QStringList{"Größe 😀 groß", "Größe", "ß 😀"} << "Größe 😀" << 0 << "CreateDate" << QVariant(created)
            << "ße 😀" << "sse :)" << 3 << QStringList{"Grösse :) groß", "Größe", "ß 😀"};
        // In "O'Brien's" only the last quote is followed by "s", so the first one stays. A quote
        // put unescaped into the SQL would end its string literal early.
        QTest::newRow("quote in the text")
            << QStringList{"O'Brien's", "it's", "its"} << "it's" << 0 << "CreateDate" << QVariant(created) << "'s"
            << "\"s" << 3 << QStringList{"O'Brien\"s", "it\"s", "its"};
        // Zero hits: a single box, no question, and no replaced signal.
        QTest::newRow("date that no row has")
            << QStringList{"Schraube", "Mutter", "Scheibe"} << "Schraube" << 0 << "CreateDate"
            << QVariant(created.addSecs(60)) << "Sch" << "SCH" << 0 << QStringList{"Schraube", "Mutter", "Scheibe"};
    }
    void replaceCases()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, otherText);
        QFETCH(int, conditionRow);
        QFETCH(QString, conditionColumn);
        QFETCH(QVariant, conditionValue);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(int, found);
        QFETCH(QStringList, expected);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(setText(data.pool.at(i).id, texts.at(i)), QString());
        QCOMPARE(setText(other.pool.first().id, otherText), QString());
        // The id is entered without braces, as a user would type it into the condition's line
        // edit.
        if (conditionValue == QVariant(QStringLiteral("<id0>")))
            conditionValue = data.pool.first().id.toString(QUuid::WithoutBraces);
        int reloads = 0;
        // Has to exist before the dialog opens: the click on Replace brings up its boxes modally
        // and returns only once they are answered.
        MessageBoxCloser answerer(QMessageBox::Yes);
        inDialog([&](OV_Replace_Dialog *dialog) {
            // The dialog is also the context object, so the connection ends with it.
            connect(dialog, &OV_Replace_Dialog::replaced, dialog, [&reloads] { ++reloads; });
            QVERIFY(chooseTarget(dialog, QStringLiteral("Article"), column));
            // Three parallel arrays, one entry for each condition row, so conditionRow picks the
            // matching column box, line edit and date editor. Within the lambda texts means these
            // widget names and hides the fetched list.
            const char *boxes[] = {"cbWhereColumn", "cbWhereColumn_2", "cbWhereColumn_3"};
            const char *texts[] = {"leCondition", "leCondition_2", "leCondition_3"};
            const char *dates[] = {"dTEdit", "dTEdit_2", "dTEdit_3"};
            // The other rows on a date-time column, their editors untouched:
            // they take no part.
            for (int row = 0; row < 3; ++row)
                if (row != conditionRow)
                    child<QComboBox>(dialog, boxes[row])->setCurrentText(QStringLiteral("CreateDate"));
            auto *box = child<QComboBox>(dialog, boxes[conditionRow]);
            QVERIFY(box->isEnabled());
            box->setCurrentText(conditionColumn);
            // A combo box that is not editable ignores a text it does not contain, so this catches
            // a column that is not offered.
            QCOMPARE(box->currentText(), conditionColumn);
            const bool date = conditionValue.typeId() == QMetaType::QDateTime;
            // The chosen column switches the editor, so exactly one of the two may show.
            // isVisibleTo asks about visibility within the dialog, whether or not the dialog
            // itself is on screen.
            QCOMPARE(child<QDateTimeEdit>(dialog, dates[conditionRow])->isVisibleTo(dialog), date);
            QCOMPARE(child<QLineEdit>(dialog, texts[conditionRow])->isVisibleTo(dialog), !date);
            if (date)
                child<QDateTimeEdit>(dialog, dates[conditionRow])->setDateTime(conditionValue.toDateTime());
            else
                child<QLineEdit>(dialog, texts[conditionRow])->setText(conditionValue.toString());
            child<QLineEdit>(dialog, "leSearch")->setText(search);
            child<QLineEdit>(dialog, "leReplace")->setText(replacement);
            child<QPushButton>(dialog, "pbReplace")->click();
        });
        // With found = 2 the expected boxes are the question "Found 2 entries." and the finish
        // message; with 0 only "Found no entries." appears.
        const QStringList boxes = found
            ? QStringList{QStringLiteral("Found entries|Found %1 entries.\nWant to continue?").arg(found),
                          QStringLiteral("Finished|Values have been replaced.")}
            : QStringList{QStringLiteral("No entries|Found no entries.")};
        QCOMPARE(answerer.boxes, boxes);
        QCOMPARE(ownTexts(), expected);
        QCOMPARE(text(other.pool.first().id), otherText);
        // The signal comes once for a whole replacement, however many rows it covers.
        QCOMPARE(reloads, found ? 1 : 0);
    }

    // Answering No changes nothing; a missing condition is asked for first.
    void noChangeWithoutYes()
    {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(setText(data.pool.at(i).id, QStringLiteral("keep")), QString());
        MessageBoxCloser answerer(QMessageBox::No);
        inDialog([&](OV_Replace_Dialog *dialog) {
            // Three clicks in one dialog, each getting one step further: no target, then a target
            // without a condition, then a complete entry that ends in the question answered with
            // No.
            child<QPushButton>(dialog, "pbReplace")->click();
            QVERIFY(chooseTarget(dialog, QStringLiteral("Article"), column));
            child<QLineEdit>(dialog, "leSearch")->setText(QStringLiteral("ee"));
            child<QPushButton>(dialog, "pbReplace")->click();
            child<QComboBox>(dialog, "cbWhereColumn")->setCurrentText(column);
            child<QLineEdit>(dialog, "leCondition")->setText(QStringLiteral("keep"));
            child<QPushButton>(dialog, "pbReplace")->click();
        });
        // The order shows that the target is checked before the condition. The extra parentheses
        // keep the commas of the braced list from splitting the macro's arguments.
        QCOMPARE(answerer.boxes, (QStringList{QStringLiteral("Required|Please set a table as a target."),
                                              QStringLiteral("Required|Please set a value to a where field."),
                                              QStringLiteral("Found entries|Found 3 entries.\nWant to continue?")}));
        QCOMPARE(ownTexts(), (QStringList{"keep", "keep", "keep"}));
    }

    // A refused update is shown, changes nothing and reloads nothing.
    void refusedUpdateIsShown()
    {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(setText(data.pool.at(i).id, QStringLiteral("keep")), QString());
        const bool sqlite = fixture.backend() == BackendFixture::Sqlite;
        // Created only after the texts are set, as it would refuse those updates too. It fires on
        // UPDATE alone, so counting the rows still works and the question appears.
        QCOMPARE(BackendFixture::exec(
                     db(), QStringLiteral("CREATE TRIGGER ivRefuseReplace BEFORE UPDATE ON Article ")
                               + (sqlite ? QStringLiteral("BEGIN SELECT RAISE(ABORT, 'write refused'); END")
                                         : QStringLiteral("FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                                          "'write refused'"))),
                 QString());
        int reloads = 0;
        MessageBoxCloser answerer(QMessageBox::Yes);
        inDialog([&](OV_Replace_Dialog *dialog) {
            connect(dialog, &OV_Replace_Dialog::replaced, dialog, [&reloads] { ++reloads; });
            QVERIFY(chooseTarget(dialog, QStringLiteral("Article"), column));
            child<QComboBox>(dialog, "cbWhereColumn")->setCurrentText(column);
            child<QLineEdit>(dialog, "leCondition")->setText(QStringLiteral("keep"));
            child<QLineEdit>(dialog, "leSearch")->setText(QStringLiteral("ee"));
            child<QPushButton>(dialog, "pbReplace")->click();
        });
        // Dropped before the checks: a failing check leaves the test at once, and a trigger left
        // behind would refuse the updates of the tests after it.
        QCOMPARE(BackendFixture::exec(db(), QStringLiteral("DROP TRIGGER ivRefuseReplace")), QString());
        QCOMPARE(answerer.boxes.size(), 2);
        QCOMPARE(answerer.boxes.first(), QStringLiteral("Found entries|Found 3 entries.\nWant to continue?"));
        // Only the start and the trigger's own words are compared, as the driver decides what
        // stands around them.
        QVERIFY2(answerer.boxes.last().startsWith(QStringLiteral("SQL error|Error while executing replace operation:\n")),
                 qPrintable(answerer.boxes.last()));
        QVERIFY2(answerer.boxes.last().contains(QStringLiteral("write refused")), qPrintable(answerer.boxes.last()));
        QCOMPARE(ownTexts(), (QStringList{"keep", "keep", "keep"}));
        QCOMPARE(reloads, 0);
    }

    // A replacement that makes a text longer than its column (TEXT1: 55
    // characters) is refused and changes nothing; one that just fits runs.
    void lengthOfTheColumn_data()
    {
        QTest::addColumn<int>("umlauts");
        QTest::addColumn<bool>("refused");
        // "keep" with "ee" replaced becomes "k", the umlauts and "p", so the length is the number
        // of umlauts plus 2: 53 gives 55, 54 gives 56.
        QTest::newRow("55 characters fit") << 53 << false;
        QTest::newRow("56 characters") << 54 << true;
    }
    void lengthOfTheColumn()
    {
        QFETCH(int, umlauts);
        QFETCH(bool, refused);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(setText(data.pool.at(i).id, QStringLiteral("keep")), QString());
        // U+00FC takes two bytes in UTF-8, so the text that fits has 55 characters but 108 bytes;
        // a limit counted in bytes would wrongly refuse it.
        const QString replacement(umlauts, QChar(0x00FC));
        MessageBoxCloser answerer(QMessageBox::Yes);
        inDialog([&](OV_Replace_Dialog *dialog) {
            QVERIFY(chooseTarget(dialog, QStringLiteral("Article"), column));
            child<QComboBox>(dialog, "cbWhereColumn")->setCurrentText(column);
            child<QLineEdit>(dialog, "leCondition")->setText(QStringLiteral("keep"));
            child<QLineEdit>(dialog, "leSearch")->setText(QStringLiteral("ee"));
            child<QLineEdit>(dialog, "leReplace")->setText(replacement);
            child<QPushButton>(dialog, "pbReplace")->click();
        });
        QCOMPARE(answerer.boxes.size(), 2);
        const QString replaced = QLatin1Char('k') + replacement + QLatin1Char('p');
        if (refused) {
            // All three rows grow to 56 characters, and the message counts each of them.
            QCOMPARE(answerer.boxes.last(), QStringLiteral("Replace|The replacement would make 3 text(s) longer than "
                                                           "the column's 55 characters; nothing was replaced."));
            QCOMPARE(ownTexts(), (QStringList{"keep", "keep", "keep"}));
        } else {
            QCOMPARE(answerer.boxes.last(), QStringLiteral("Finished|Values have been replaced."));
            QCOMPARE(ownTexts(), (QStringList{replaced, replaced, replaced}));
        }
    }

    // Numbers, dates and tables not tied to a client are not offered.
    void offeredTargets_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("offered");
        QTest::newRow("article text") << "Article" << column << true;
        // Prices appears with three columns below, since the column decides and not the table
        // alone: the currency is text and offered, the number and the date are not.
        QTest::newRow("price currency") << "Prices" << "WAEHRUNG" << true;
        QTest::newRow("assortment text") << "Assortments" << "HerstellerKuerzel" << true;
        QTest::newRow("price number") << "Prices" << "PREIS" << false;
        QTest::newRow("price date") << "Prices" << "GUELTIGKEITSBEGINN" << false;
        QTest::newRow("flag of all clients") << "Flags" << "Flag" << false;
    }
    void offeredTargets()
    {
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(bool, offered);
        // Only selects an entry and never clicks Replace, so the articles stay as they are.
        inDialog([&](OV_Replace_Dialog *dialog) { QCOMPARE(chooseTarget(dialog, table, name), offered); });
    }

    // Without "Bulk changes" the menu entry is off and its slot refuses.
    void refusedWithoutScope()
    {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(setText(data.pool.at(i).id, QStringLiteral("keep")), QString());
        const QUuid client = ORV_Db_Controller::instance()->clientId();
        const QString password = QStringLiteral("Pa55 wort");
        // Looked up by name among the stored scopes; stays null when there is none, which the
        // check after the loop catches.
        QUuid administration;
        for (const OV_ScopeDefinition &scope : OV_Scope_Db_Object::instance()->select(QVariantList()))
            if (scope.value(OV_ScopeDefinition::FieldName).toString() == QLatin1String("Administration"))
                administration = scope.value(OV_ScopeDefinition::FieldId).toUuid();
        QVERIFY(!administration.isNull());
        Orvelo_UserGroup group;
        group.setValue(Orvelo_UserGroup::FieldId, QUuid::createUuid());
        group.setValue(Orvelo_UserGroup::FieldName, QStringLiteral("admins"));
        QVERIFY(OV_UserGroups_Db_Object::instance()->insertItem(group));
        const QUuid groupId = group.value(Orvelo_UserGroup::FieldId).toUuid();
        QVERIFY(insertLink<OV_UsergroupXscopes>(OV_UserGroups_X_Scope_Db_Object::instance(), groupId, administration));
        QHash<QString, QUuid> users;
        // Both users are linked to the client, but only root joins the group with the
        // Administration scope. nils gets no group and so no scope through one.
        for (const QString &name : {QStringLiteral("root"), QStringLiteral("nils")}) {
            OV_UserDefinition user;
            user.setId(QUuid::createUuid());
            user.setUserName(name);
            // Stored as a hash, while signIn below is given the plain password.
            user.setValue(OV_UserDefinition::FieldPassword, OV_UserDefinition::hashPassword(password, 1000));
            QVERIFY(OV_User_Db_Object::instance()->insertItem(user));
            users.insert(name, user.id());
            QVERIFY(insertLink<OV_UserXClient>(OV_User_X_Clients_Db_Object::instance(), user.id(), client));
        }
        QVERIFY(insertLink<OV_UserXUsergroup>(OV_User_X_UserGroups_Db_Object::instance(), users.value("root"), groupId));
        OV_AccessRights *rights = OV_AccessRights::instance();
        QCOMPARE(int(rights->signIn(QStringLiteral("nils"), password)), int(OV_AccessRights::SignIn::SignedIn));
        rights->refresh();
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionReplace"));
        QVERIFY(!action->isEnabled());
        MessageBoxCloser answerer(QMessageBox::Yes);
        bool opened = false;
        QTimer closer;
        // If the slot did open the dialog, its modal loop would hold up the test. The timer still
        // fires within that loop, notes the dialog and closes it.
        connect(&closer, &QTimer::timeout, [&opened] {
            if (auto *dialog = qobject_cast<OV_Replace_Dialog *>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->reject();
            }
        });
        closer.start(20);
        // Called directly because triggering a disabled action does nothing, which would leave the
        // slot's own refusal untested.
        window->on_actionReplace_triggered();
        QVERIFY(!opened);
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY2(answerer.boxes.first().contains(OV_AccessRights::refusalText(OV_AccessRights::Scope::BulkChanges)),
                 qPrintable(answerer.boxes.first()));
        // A dialog opened all the same writes nothing either.
        answerer.boxes.clear();
        // Built directly, past the menu entry and its slot, and never shown; its widgets can be
        // filled and clicked all the same. The boxes were cleared so that the count covers this
        // attempt alone.
        OV_Replace_Dialog dialog(window.get());
        QVERIFY(chooseTarget(&dialog, QStringLiteral("Article"), column));
        child<QComboBox>(&dialog, "cbWhereColumn")->setCurrentText(column);
        child<QLineEdit>(&dialog, "leCondition")->setText(QStringLiteral("keep"));
        child<QLineEdit>(&dialog, "leSearch")->setText(QStringLiteral("ee"));
        child<QPushButton>(&dialog, "pbReplace")->click();
        QCOMPARE(answerer.boxes.size(), 1);
        // The refusal has to come in place of the question: the answerer says Yes, so a question
        // here would let the replacement go ahead.
        QVERIFY(!answerer.boxes.first().startsWith(QStringLiteral("Found entries")));
        QCOMPARE(ownTexts(), (QStringList{"keep", "keep", "keep"}));
        rights->signOut();
    }

    void screenshot()
    {
        // Without the variable the test passes without doing anything; with it, the picture goes
        // into the folder it names, and a failed save fails the test.
        if (qEnvironmentVariableIsEmpty("IV_SHOT_DIR"))
            return;
        inDialog([&](OV_Replace_Dialog *dialog) {
            QVERIFY(chooseTarget(dialog, QStringLiteral("Article"), column));
            child<QComboBox>(dialog, "cbWhereColumn_2")->setCurrentText(QStringLiteral("CreateDate"));
            child<QDateTimeEdit>(dialog, "dTEdit_2")->setDateTime(created);
            child<QLineEdit>(dialog, "leSearch")->setText(QStringLiteral("Größe 😀"));
            child<QLineEdit>(dialog, "leReplace")->setText(QStringLiteral("Grösse"));
            dialog->show();
            // Lets pending layout and paint events run, so that the grabbed picture shows the
            // values just entered.
            QApplication::processEvents();
            QVERIFY(dialog->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QStringLiteral("/search-replace.png")));
        });
    }
};

IV_TEST_CLASS(TestSearchReplace)
#include "tst_search_replace.moc"
