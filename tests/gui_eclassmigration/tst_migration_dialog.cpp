// The migration dialog offscreen on SQLite and MariaDB: its step bar and quit rule, the
// start page's checks, a run driven to "Migration finished!" through the
// report pages, and a failure during a run that leaves a ticket to continue.

#include "MigrationSeed.h"
#include "SkipGuard.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"
#include "core/items/Orvelo_Artikel.h"
#include "TestTimeouts.h"

#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "db/OV_DynamicDbObject.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"
#include "gui/eclassmigration/OV_AttributeValueWizard.h"
#include "gui/eclassmigration/OV_AttributeWizard_Models.h"
#include "gui/eclassmigration/OV_eClassMigration_ClassWizard_Model.h"
#include "gui/eclassmigration/OV_Migration_Main_Dialog.h"
#include "gui/eclassmigration/OV_eClassMigration_Attributes_List.h"
#include "gui/widgets/OV_SmoothProgressBar.h"
#include "gui/eclassmigration/OV_eClassMigration_Class_Split.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "gui/eclassmigration/OV_eClassMigration_Invalid_Delegate.h"
#include "gui/eclassmigration/OV_eClassMigration_ContinueDialog.h"
#include "gui/eclassmigration/OV_eClassMigration_Migrated.h"
#include "gui/eclassmigration/OV_eClassMigration_RunDriver.h"
#include "gui/eclassmigration/OV_eClassMigration_Start.h"
#include "gui/editor/OV_SelectLanguagesDlg.h"
#include "models/KQ_LaguageListFilterProxyModel.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemPropertiesXValues.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "models/OV_ValueCompleter_Model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QStandardItemModel>
#include <QTimer>

#include <functional>
#include <memory>

// Drives the migration dialog, its pages, the value wizard and the models and delegates behind
// them against a seeded database. The seeding helpers write releases, rules and classifications,
// openDialog() and choose() prepare a run, and continueReports() keeps the event loop going and
// clicks through the report pages while the run driver works. Calls that open a modal window block
// until it closes, so timers such as BoxAnswerer's answer it from inside. The tests then compare
// the boxes, the pages passed and the rows read back by SQL. The database and the manager
// singleton are shared and reset before each test.
IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

// These exact texts serve three purposes: the names of the seeded releases, the entries that
// choose() looks up in the combo boxes, and the System values that classificationsIn() counts. The
// spelling changes from "eClass" to "ECLASS" at 11.1.
const QString release9 = QStringLiteral("eClass 9.1");
const QString release10 = QStringLiteral("eClass 10.1");
const QString release11 = QStringLiteral("ECLASS 11.1");

// Answers every message box that becomes modal (Yes when offered, else its
// default button) and keeps "title|text" of each.
class BoxAnswerer : public QObject
{
public:
    // Starts polling at once, so the object has to be created before the step that may open a box.
    // It works from a timer because such a step does not return until its box is closed. Its timer
    // goes on running until the object is destroyed at the end of the test.
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Yes)
        : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() { respond(); });
        m_timer.start(10);
    }
    // Grows over the whole life of the object. Tests with several stages clear it or look at its
    // last entry.
    QStringList boxes;

private:
    void respond()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The mark on the box keeps it from being recorded and clicked twice if it is still the
        // active one at the next tick.
        if (!box || box->property("ivAnswered").toBool())
            return;
        // Set before the click, because the click can run further code while the box still exists.
        box->setProperty("ivAnswered", true);
        boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        // Falls back in order: the wanted button, then the default one, then the first. A box that
        // offers no Yes is thus closed too, and the blocked caller goes on.
        QAbstractButton *button = box->button(m_answer);
        if (!button)
            button = box->defaultButton();
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button)
            button->click();
    }
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

// With IV_SHOT_DIR set, the window as shown goes there as a PNG.
void saveShot(QWidget &window, const QString &name)
{
    // In a normal run the variable is not set and the call returns here, so the pictures cost
    // nothing and check nothing.
    const QString shots = qEnvironmentVariable("IV_SHOT_DIR");
    if (shots.isEmpty())
        return;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The bars' painted values catch up with their values first.
    for (OV_SmoothProgressBar *bar : window.findChildren<OV_SmoothProgressBar *>()) {
        // The painted value is compared with the real one to within 0.01. A busy bar is left out,
        // because it shows movement and not a value to wait for.
        if (!bar->isBusy())
            QTRY_VERIFY(qAbs(bar->displayValue() - bar->value()) < 0.01);
    }
    // A label's new text widens it only once the layout has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(window.grab().save(shots + QLatin1Char('/') + name));
}

// A status without a label gives an empty style, so a comparison fails with a readable value and
// nothing is called on a null pointer.
QString styleOf(OV_Migration_Main_Dialog &dialog, int status)
{
    QLabel *label = dialog.statusLabel(status);
    return label ? label->styleSheet() : QString();
}

} // namespace

// Two articles are inserted once and used throughout; init() empties the rest before each test, so
// a test seeds the releases and classifications it needs. Many helpers check with QVERIFY, which
// leaves the helper and not its caller. After such a helper a test has to look at
// QTest::currentTestFailed() before it relies on the result.
class TestMigrationDialog : public QObject
{
    Q_OBJECT
    MigrationSeed db;
    // What setting up the database reported; empty means it can be used.
    QString problem;
    // The two articles of initTestCase(). Tests address them by position, and seeded
    // classifications belong to the first unless stated otherwise.
    QList<MigrationSeed::Article> articles;

    // With a refusing trigger in place: a run from 9 to 11 through its
    // report pages, the trigger dropped after; the run stops and the dialog
    // closes. The boxes shown and the report pages passed.
    void runStoppedByTrigger(const QString &trigger, QStringList *boxes, QStringList *pages)
    {
        // Expects the data and the trigger to be in place already. Both lists are filled for the
        // caller to compare, as the expected box and pages differ from one failure to the other.
        auto dialog = openDialog();
        QVERIFY(dialog);
        choose(*dialog, release9, release11);
        BoxAnswerer answers;
        clickStart(*dialog);
        continueReports(*dialog, pages);
        // Dropped as soon as the run has stopped and before the checks below. A failing check
        // leaves the function, and the trigger would then stay in the database for the tests that
        // follow.
        check(BackendFixture::exec(db.connection.database(), QStringLiteral("DROP TRIGGER ") + trigger));
        QCOMPARE(dialog->startPage()->driver()->stage(), OV_eClassMigration_RunDriver::Stage::Stopped);
        // The dialog closes after the driver has stopped and the box has been answered, so this is
        // waited for; by then the list of boxes is complete.
        QTRY_VERIFY(!dialog->isVisible());
        *boxes = answers.boxes;
    }

    // Turns an error text into a failed check with that text as its message. QVERIFY2 returns from
    // this small function alone, so the calling helper runs on after a failure; the test notices
    // it through currentTestFailed().
    void check(const QString &error) { QVERIFY2(error.isEmpty(), qPrintable(error)); }
    OV_eClassMigration_Manager *manager() { return OV_eClassMigration_Manager::instance(); }
    // A trigger refusing the event ("INSERT" or "UPDATE") on the table for
    // rows whose new column equals the SQL literal, with "injected failure".
    void refuse(const QString &trigger, const QString &event, const QString &table, const QString &column,
                const QString &literal)
    {
        // The literal brings its own quotes, as in "'FAIL0000'", and is put into the condition
        // unchanged. For that call the test reads NEW.GroupId = 'FAIL0000' with the column quoted
        // as the dialect wants it.
        const QString head = QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 ").arg(trigger, event, db.sqlTable(table));
        const QString test = QStringLiteral("NEW.%1 = %2").arg(db.fixture.dialect().quote(column), literal);
        // The two databases spell it differently. SQLite takes the condition as a WHEN clause and
        // aborts with RAISE, while MariaDB tests it for each row and raises SQLSTATE 45000. Both
        // carry the text "injected failure", so a test can recognise its own error in the box.
        check(BackendFixture::exec(
            db.connection.database(),
            head
                + (db.fixture.expectedKind() == OV_SqlDialect::Sqlite
                       ? QStringLiteral("WHEN %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END").arg(test)
                       : QStringLiteral("FOR EACH ROW IF %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                        "'injected failure'; END IF")
                             .arg(test))));
    }

    // Releases 9.1, 10.1 and 11.1 with rules of both kinds for 9 and 10; the
    // first article is classified in 9.1 (MOVE to 10.1, MOVE to 11.1).
    void seedChain(const QString &finalCode = QStringLiteral("27010201"))
    {
        // Releases come before their classes and rules, which refer to them by name.
        check(db.addRelease(release9, QStringLiteral("eClass"), QStringLiteral("9.1")));
        check(db.addRelease(release10, QStringLiteral("eClass"), QStringLiteral("10.1")));
        check(db.addRelease(release11, QStringLiteral("ECLASS"), QStringLiteral("11.1")));
        check(db.addClass(release9, QStringLiteral("27010101"), QStringLiteral("First")));
        check(db.addClass(release10, QStringLiteral("27010103"), QStringLiteral("Second")));
        // The same code goes into the class and into the rule that leads to it. failSecondStep()
        // passes "FAIL0000" here, so its trigger hits the row written by the second step and no
        // other.
        check(db.addClass(release11, finalCode, QStringLiteral("Third")));
        check(db.addClassRule(release9, QStringLiteral("MOVE"), QStringLiteral("27010101"), QStringLiteral("27010103")));
        check(db.addClassRule(release10, QStringLiteral("MOVE"), QStringLiteral("27010103"), finalCode));
        // Gives both source releases a rule of the property kind as well. It concerns class
        // 27019999, in which no article is seeded here, so it does not touch the run's data.
        for (const QString &release : {release9, release10})
            check(db.addPropertyRule(release, {QStringLiteral("CLOSE"), QStringLiteral("9999-1#01-X"),
                                               QStringLiteral("27019999"), QStringLiteral("9999-1#02-ZZA001#001"),
                                               QStringLiteral("9999-1#01-Y"), QStringLiteral("27019999"), QString()}));
        // Puts the first article at the start of the chain. Two steps follow from the rules:
        // 27010101 to 27010103 in 10.1, then 27010103 to the final code in 11.1.
        check(db.addClassification(QStringLiteral("S"), articles[0].id, release9, QStringLiteral("27010101")));
    }

    // 10.1 -> 11.1 where the article's class splits into two.
    void seedSplit()
    {
        check(db.addRelease(release10, QStringLiteral("eClass"), QStringLiteral("10.1")));
        check(db.addRelease(release11, QStringLiteral("ECLASS"), QStringLiteral("11.1")));
        check(db.addClass(release10, QStringLiteral("27010103"), QStringLiteral("Second")));
        // Two SPLIT rules with the same source class. The run cannot choose between 27010201 and
        // 27010202 by itself and has to show the split page.
        for (const char *code : {"27010201", "27010202"}) {
            check(db.addClass(release11, QLatin1String(code), QStringLiteral("Part ") + QLatin1String(code)));
            check(db.addClassRule(release10, QStringLiteral("SPLIT"), QStringLiteral("27010103"), QLatin1String(code)));
        }
        check(db.addPropertyRule(release10, {QStringLiteral("CLOSE"), QStringLiteral("9999-1#01-X"),
                                             QStringLiteral("27019999"), QStringLiteral("9999-1#02-ZZA001#001"),
                                             QStringLiteral("9999-1#01-Y"), QStringLiteral("27019999"), QString()}));
        check(db.addClassification(QStringLiteral("S"), articles[0].id, release10, QStringLiteral("27010103")));
    }
    QString splitTargets(OV_Migration_Main_Dialog &dialog)
    {
        // Returns the target texts in the order of the list, joined by commas. The split page must
        // exist when this is called.
        QStringList texts;
        QAbstractItemModel *model = dialog.splitPage()->targetView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, 0).data().toString();
        return texts.join(QLatin1Char(','));
    }

    // The class stage of the second step fails: the error box, the dialog
    // closes, nothing of the second step is written and the ticket names
    // the interrupted step (status 3 after the first), never finished.
    void failSecondStep()
    {
        // Shared by the test of the failure itself and by the one that continues afterwards. Both
        // start from the same interrupted ticket.
        seedChain(QStringLiteral("FAIL0000"));
        // Refuses the classification row of the second step. The first step inserts 27010103 and
        // passes, so exactly one step is complete when the run stops.
        refuse(QStringLiteral("iv_wiz_fail"), QStringLiteral("INSERT"), QStringLiteral("Classification"),
               QStringLiteral("GroupId"), QStringLiteral("'FAIL0000'"));
        QStringList boxes;
        QStringList pages;
        runStoppedByTrigger(QStringLiteral("iv_wiz_fail"), &boxes, &pages);
        // The checks inside the helper cannot leave this function, so a failure there is looked up
        // before its results are used.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QLatin1String("Error|")), qPrintable(boxes.first()));
        QVERIFY(boxes.first().contains(QLatin1String("injected failure")));
        // Both reports belong to the first step. The second fails while its classes are written,
        // before it has a report to show.
        QCOMPARE(pages, (QStringList{QStringLiteral("ShowClassInfo"), QStringLiteral("ShowAttributeInfo")}));
        QCOMPARE(ticketValue(QStringLiteral("Status")).toInt(), 3);
        // The ticket names 10.1, the release reached by the finished step. A resumed run starts
        // from there and does not repeat 9.1 to 10.1.
        QCOMPARE(ticketValue(QStringLiteral("LastEditedVersion")).toString(), release10);
        // The finished step keeps its row and the failed one leaves none.
        QCOMPARE(classificationsIn(release10), 1);
        QCOMPARE(classificationsIn(release11), 0);
    }

    // The row named name among the rows whose key column (the table's
    // default selection) holds the value.
    OrveloItem rowOf(OV_DynamicDbObject *table, const QString &column, const QUuid &value, const QString &name)
    {
        // The rows are read by their parent's key and then picked by id. A parent can have several
        // children, and their order is not relied on.
        QList<OrveloItem> rows;
        OV_eClassMigration_Manager::selectInBatches(*table, column, {QVariant::fromValue(value)}, rows);
        for (const OrveloItem &row : std::as_const(rows)) {
            if (row.value(QStringLiteral("Id")).toUuid() == db.id(name))
                return row;
        }
        // An empty item when the name is not among the rows. The tests would see it as empty cells
        // or a null id.
        return OrveloItem();
    }
    // A class-migration row of the first article (10.1 -> 11.1) with one
    // attribute whose values ("DE" and "EN") the user has to set anew.
    OV_ClassMigration_Item wizardRow()
    {
        // Builds what a run would hand to the wizard without running one: first the database rows,
        // then the same rows read back into the in-memory items. The wizard writes to the
        // database, so both sides have to agree on the ids.
        check(db.addRelease(release10, QStringLiteral("eClass"), QStringLiteral("10.1")));
        check(db.addRelease(release11, QStringLiteral("ECLASS"), QStringLiteral("11.1")));
        // The old classification "S" and the new one "T" of the same article.
        // valueWizardWriteFailsAsAWhole later expects the stored MigrationStatus of "S" to be "0"
        // still.
        check(db.addClassification(QStringLiteral("S"), articles[0].id, release10, QStringLiteral("27010103"),
                                      QStringLiteral("0")));
        check(db.addClassification(QStringLiteral("T"), articles[0].id, release11, QStringLiteral("27010201"),
                                      QStringLiteral("0")));
        check(db.addAttribute(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("ZZA001")));
        // The same measure in two notations, "12,5 mm" for "DE" and "12.5 mm" for "EN". A test can
        // tell from the text alone which language's value is displayed.
        check(db.addValue(QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("DE"), QStringLiteral("12,5 mm")));
        check(db.addValue(QStringLiteral("W"), QStringLiteral("A"), QStringLiteral("EN"), QStringLiteral("12.5 mm")));
        // The target attribute starts without values. What the tests later count under "TA" was
        // therefore written by the wizard.
        check(db.addAttribute(QStringLiteral("TA"), QStringLiteral("T"), QStringLiteral("ZZB002")));
        OV_eClassMigration_Tables &t = db.tables();
        OV_ClassMigration_Item row;
        row.sourceItem = rowOf(t.classifications(), QStringLiteral("ArticleId"), articles[0].id, QStringLiteral("S"));
        row.targetItem = rowOf(t.classifications(), QStringLiteral("ArticleId"), articles[0].id, QStringLiteral("T"));
        row.languages = QStringList{QStringLiteral("DE"), QStringLiteral("EN")};
        OV_AttributeMigration_Item attribute;
        // Marks the attribute as one whose values the user has to decide, as opposed to
        // KindCopied, which one of the tests adds next to it.
        attribute.kind = OV_AttributeMigration_Item::KindUserValues;
        attribute.status = QStringLiteral("INCOMP_NOT_OK");
        attribute.incompatibleSource = rowOf(t.attributes(), QStringLiteral("InternalClassId"), db.id(QStringLiteral("S")),
                                               QStringLiteral("A"));
        // The same stored row is used as the source and as the incompatible source.
        attribute.sourceItem = attribute.incompatibleSource;
        attribute.targetItem = rowOf(t.attributes(), QStringLiteral("InternalClassId"), db.id(QStringLiteral("T")),
                                       QStringLiteral("TA"));
        // Each language holds a list of value rows, as one attribute can have several; a later
        // test appends a second one for "DE".
        attribute.valuesByLanguage.insert(QStringLiteral("DE"),
                                          {rowOf(t.values(), QStringLiteral("InternalAttrId"), db.id(QStringLiteral("A")),
                                                 QStringLiteral("V"))});
        attribute.valuesByLanguage.insert(QStringLiteral("EN"),
                                          {rowOf(t.values(), QStringLiteral("InternalAttrId"), db.id(QStringLiteral("A")),
                                                 QStringLiteral("W"))});
        // The reasons are listed one per line in the wizard, each ended by a line break.
        attribute.reasons = QStringList{QStringLiteral("REAL cannot become INTEGER")};
        row.attributes.append(attribute);
        return row;
    }
    // The wizard row handed in twice: for the first article ("Hex bolt")
    // and for the second ("Wing nut", its "DE" value "7 mm"), both loaded
    // with EAN and TEXT1 as a run holds them.
    QList<OV_ClassMigration_Item> twoWizardRows()
    {
        // The second row is a copy of the first and still refers to the same classifications,
        // attributes and values in the database. Two things differ in memory: the article id and
        // the "DE" value. The "EN" value stays "12.5 mm" for both articles.
        const OV_ClassMigration_Item first = wizardRow();
        OV_ClassMigration_Item second = first;
        // Items store their values under numeric field ids, so a column name is translated through
        // the table's definition first.
        const auto field = [](const QString &def, const char *name) {
            return OV_eClassMigration::fieldId(OV_eClassMigration::dataDef(def), QLatin1String(name));
        };
        second.sourceItem.setValue(field(OV_eClassMigration::classificationDefName(), "ArticleId"),
                                   QVariant::fromValue(articles[1].id));
        // Changes the copy alone. The first item keeps "12,5 mm", and the database row keeps its
        // text as well.
        second.attributes[0].valuesByLanguage[QStringLiteral("DE")][0].setValue(
            field(OV_eClassMigration::valueDefName(), "Value"), QStringLiteral("7 mm"));
        const QStringList texts{QStringLiteral("Hex bolt"), QStringLiteral("Wing nut")};
        // The wizard takes EAN and TEXT1 from the articles held by the manager. No run has loaded
        // them here, so they are put in by hand under their ids.
        for (int i = 0; i < 2; ++i) {
            Orvelo_Artikel loaded;
            loaded.setId(articles[i].id);
            loaded.setEan(articles[i].ean);
            loaded.setValue(QStringLiteral("TEXT1"), texts.at(i));
            manager()->state().articles.insert(loaded.id(), loaded);
        }
        return {first, second};
    }
    // The allowed values BAA001 "red" and BAA002 "blue" of the property
    // code in class 27010201 of 11.1.
    void seedValueList(const QString &code)
    {
        // A link row of a class-system table, through a clone of its object.
        const auto addLink = [this](Orvelo_DB_BaseObject *shared, const QList<std::pair<QString, QVariant>> &columns) {
            // Works on a clone because the table objects are shared instances: switching the
            // database or the connection on the original would reach other users of it too. The
            // clone is deleted when the lambda ends.
            std::unique_ptr<Orvelo_DB_BaseObject> table(shared->clone());
            table->setUseEclassDatabase(true);
            table->setConnection(db.tables().connection());
            return MigrationSeed::insertRow(table.get(), columns);
        };
        // Needs the 11.1 release to exist, as the rows below take its id. wizardRow() has added it
        // by the time the tests call this.
        check(db.addClass(release11, QStringLiteral("27010201"), QStringLiteral("Third")));
        // One property under the key "P"; its code has to equal the one the test gives to the
        // target property, or no list is found for it.
        check(MigrationSeed::insertRow(db.tables().properties(), {{QStringLiteral("Id"), db.id(QStringLiteral("P"))},
                                                                  {QStringLiteral("SystemId"), db.id(release11)},
                                                                  {QStringLiteral("PropertyId"), code},
                                                                  {QStringLiteral("PropertyCode"), code}}));
        // Ties the property to class 27010201. The values allowed are looked up by class and
        // property together, so the property alone is not enough.
        check(addLink(OV_ClassSystemClassesXProperties::instance(),
            {{QStringLiteral("Id"), QUuid::createUuid()},
             {QStringLiteral("SystemId"), db.id(release11)},
             {QStringLiteral("ClassId"), db.id(release11 + QStringLiteral("/27010201"))},
             {QStringLiteral("PropertyId"), db.id(QStringLiteral("P"))}}));
        // Each value gets its own row and a link to the property. The wizard then offers it as
        // code and name, for example "BAA001 - red".
        for (const auto &[valueCode, name] : {std::pair{"BAA001", "red"}, std::pair{"BAA002", "blue"}}) {
            const QUuid valueId = db.id(QLatin1String(valueCode));
            check(MigrationSeed::insertRow(db.tables().propertyValues(),
                                           {{QStringLiteral("Id"), valueId},
                                            {QStringLiteral("SystemId"), db.id(release11)},
                                            {QStringLiteral("ValueId"), QString(QStringLiteral("9999-1#07-") + QLatin1String(valueCode))},
                                            {QStringLiteral("ValueCode"), QLatin1String(valueCode)},
                                            {QStringLiteral("Name"), QLatin1String(name)}}));
            check(addLink(OV_ClassSystemPropertiesXValues::instance(), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                            {QStringLiteral("SystemId"), db.id(release11)},
                                                            {QStringLiteral("PropertyId"), db.id(QStringLiteral("P"))},
                                                            {QStringLiteral("ValueId"), valueId}}));
        }
    }
    // "EAN/language" of the wizard's listed rows, in list order.
    static QStringList listedRows(OV_AttributeValueWizard &wizard)
    {
        // Reads the view's own model, so rows hidden by the search are left out and the order is
        // the one on the screen.
        QStringList rows;
        QAbstractItemModel *list = wizard.articleView()->model();
        for (int row = 0; row < list->rowCount(); ++row)
            rows << list->index(row, OV_AttributeValueWizard::ArticleEan).data().toString() + QLatin1Char('/')
                        + list->index(row, OV_AttributeValueWizard::ArticleLanguage).data().toString();
        return rows;
    }
    // Returns one column of the first matching row. The condition is SQL with question marks for
    // the values; its column names are quoted by the caller, since both databases are served.
    QVariant valueOf(const QString &column, const QString &table, const QString &where, const QVariantList &values)
    {
        return db.scalar(QStringLiteral("SELECT ") + db.fixture.dialect().quote(column) + QStringLiteral(" FROM ")
                             + db.sqlTable(table) + QStringLiteral(" WHERE ") + where,
                         values);
    }

    // A dialog whose start page works on the articles (the first one when
    // none are named).
    std::unique_ptr<OV_Migration_Main_Dialog> openDialog(QList<QUuid> ids = {})
    {
        auto dialog = std::make_unique<OV_Migration_Main_Dialog>();
        // Pages are registered by their status number, and 1 is the start page. If the registry
        // held another page than the dialog's own, the run would not be the one the test watches,
        // so null is returned.
        auto *start = qobject_cast<OV_eClassMigration_Start *>(OV_Migration_Main_Dialog::pageRegistry().value(1));
        if (start != dialog->startPage())
            return nullptr;
        // Initialised before the articles are set, so that the selection is the last thing the
        // page receives.
        start->init(true);
        start->setSelectedArticles(ids.isEmpty() ? QList<QUuid>{articles[0].id} : ids);
        // Shown without exec(), so the call returns and the test itself keeps the events going.
        dialog->show();
        return dialog;
    }
    // The dialog run 10.1 -> 11.1 up to its split page (null when none is
    // shown); the report pages left on the way go into pages.
    std::unique_ptr<OV_Migration_Main_Dialog> openSplitPage(QStringList *pages, const QList<QUuid> &ids = {})
    {
        // For tests that begin on the split page. The 10.1 to 11.1 data of seedSplit() has to be
        // there already.
        auto dialog = openDialog(ids);
        if (!dialog)
            return nullptr;
        choose(*dialog, release10, release11);
        clickStart(*dialog);
        continueReports(*dialog, pages, true);
        // The dialog is handed over when the split page exists. Otherwise it is destroyed here,
        // and the caller checks for null.
        return dialog->splitPage() ? std::move(dialog) : nullptr;
    }
    // Opens the attribute chooser through trigger and adds the attribute id
    // to the view (Cancel for an empty id); the chooser's rows as "id|text".
    QStringList pickAttribute(const std::function<void()> &trigger, const QString &attributeId)
    {
        QStringList listed;
        QTimer timer;
        // The trigger opens a modal chooser and comes back after it has been closed. The rows are
        // therefore read and one chosen from this timer.
        connect(&timer, &QTimer::timeout, this, [&]() {
            auto *chooser = qobject_cast<OV_eClassMigration_Attributes_List *>(QApplication::activeModalWidget());
            if (!chooser || chooser->property("ivAnswered").toBool())
                return;
            // Marked before the button is clicked, so that a later tick does not list the rows a
            // second time.
            chooser->setProperty("ivAnswered", true);
            QAbstractItemModel *model = chooser->attributeView()->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString id = model->index(row, 0).data().toString();
                listed << id + QLatin1Char('|') + model->index(row, 1).data().toString();
                // All rows are listed even after the match, because the caller compares the whole
                // offer. With an empty id no row is selected and the chooser is cancelled.
                if (id == attributeId)
                    chooser->attributeView()->selectRow(row);
            }
            chooser->findChild<QPushButton *>(attributeId.isEmpty() ? QStringLiteral("pbCancel")
                                                                    : QStringLiteral("pbAddAttribute"))
                ->click();
        });
        timer.start(10);
        // Blocks until the chooser is closed; by then the list is filled. The timer ends with this
        // function.
        trigger();
        return listed;
    }
    // "EAN=text" of the split page's rows in one column, by EAN.
    static QString cellsByEan(OV_eClassMigration_Class_Split &split, int column)
    {
        // Sorted by text, which starts with the EAN. The result therefore does not depend on the
        // order in which the products are listed.
        QStringList cells;
        QAbstractItemModel *model = split.productView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            cells << model->index(row, OV_eClassMigration_Class_Split::ColumnEan).data().toString() + QLatin1Char('=')
                         + model->index(row, column).data().toString();
        cells.sort();
        return cells.join(QLatin1Char(','));
    }
    static void choose(OV_Migration_Main_Dialog &dialog, const QString &from, const QString &to)
    {
        auto *fromBox = dialog.findChild<QComboBox *>(QStringLiteral("cbFrom"));
        auto *toBox = dialog.findChild<QComboBox *>(QStringLiteral("cbTo"));
        // A text the box does not have gives index -1, which clears the selection. The data row
        // "nothing chosen" comes about this way.
        fromBox->setCurrentIndex(fromBox->findText(from));
        toBox->setCurrentIndex(toBox->findText(to));
    }
    static void clickStart(OV_Migration_Main_Dialog &dialog)
    {
        dialog.findChild<QPushButton *>(QStringLiteral("pbStart"))->click();
    }
    // Leaves every report page the run shows until the driver stops, or
    // until a split page is shown when untilSplit.
    static void continueReports(OV_Migration_Main_Dialog &dialog, QStringList *pages, bool untilSplit = false,
                                const QString &classInfoShot = QString())
    {
        // The pages all sit in one stacked widget, so the current one tells how far the run is.
        auto *stack = dialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
        OV_eClassMigration_RunDriver *driver = dialog.startPage()->driver();
        QElapsedTimer clock;
        clock.start();
        // Stops after 30 seconds, scaled for slow machines. Running out of time is not reported
        // here; callers see it in the driver's stage or in the list of pages.
        while (driver->isRunning() && clock.elapsed() < IvTest::scaledTimeout(30000)) {
            // Keeps the event loop going for 10 ms. Without it neither the run nor the timers that
            // answer boxes would get on.
            QTest::qWait(10);
            // Checked before a report page is looked for, so the caller gets the split page
            // untouched.
            if (untilSplit && stack->currentWidget() == dialog.splitPage())
                return;
            auto *page = qobject_cast<OV_eClassMigration_Migrated *>(stack->currentWidget());
            auto *next = page ? page->findChild<QPushButton *>(QStringLiteral("pb_Continue")) : nullptr;
            // Continue disables itself once clicked. A page that is still displayed in the next
            // round is therefore not clicked or recorded again.
            if (next && next->isEnabled()) {
                // The picture is taken for the first class report alone: later ones find the name
                // already in the list.
                if (!classInfoShot.isEmpty() && page->objectName() == QLatin1String("ShowClassInfo")
                    && !pages->contains(page->objectName()))
                    saveShot(dialog, classInfoShot);
                // Recorded before the click, while this page is still known to be the current one.
                pages->append(page->objectName());
                next->click();
            }
        }
    }
    QVariant ticketValue(const QString &column)
    {
        // Has no condition, so it reads the one ticket the tests expect to exist. With several
        // tickets it would depend on the order of the database.
        return db.scalar(QStringLiteral("SELECT ") + db.fixture.dialect().quote(column) + QStringLiteral(" FROM ")
                         + db.sqlTable(QStringLiteral("MigrationJobTickets")));
    }
    int classificationsIn(const QString &system)
    {
        return db.count(QStringLiteral("Classification"),
                        db.fixture.dialect().quote(QStringLiteral("System")) + QStringLiteral(" = ?"), {system});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A problem is kept here and not reported at once. init() passes it to
        // IV_REQUIRE_NO_PROBLEM ahead of each test, before the database is touched.
        problem = db.setUp(QStringLiteral("eclwiz"));
        if (problem.isEmpty())
            check(db.addArticles(2, &articles));
    }
    void init()
    {
        // Has to come first, because the lines below need a working database.
        IV_REQUIRE_NO_PROBLEM(problem);
        // Rows and in-memory state are both reset. The manager is a singleton and would otherwise
        // carry version names and loaded articles from one test into the next.
        db.clear();
        manager()->resetState();
    }
    void cleanupTestCase()
    {
        // If setting up failed there is nothing to take down.
        if (problem.isEmpty())
            db.tearDown();
    }

    // The start page shows its picture between the releases and Start.
    void startPageShowsItsPicture()
    {
        OV_Migration_Main_Dialog dialog;
        auto *picture = dialog.startPage()->findChild<QLabel *>(QStringLiteral("label_6"));
        QVERIFY(picture);
        // The label has to hold a picture and no text, and one wider than 100 pixels, so that
        // neither a placeholder nor a tiny icon passes.
        QVERIFY(picture->text().isEmpty());
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(picture->pixmap().width() > 100);
    }

    // A new dialog: "1: Start" blue, the other steps pending, Close offered;
    // a status colours the last step green and names the next one.
    void stepBar()
    {
        // Goes through the states in order: new dialog, a step finished, the next one started, and
        // a reset between two steps. Each part starts from the state the one before has left.
        OV_Migration_Main_Dialog dialog;
        const QString blue = QStringLiteral("rgba(0, 104, 255, 0.6)");
        const QString green = QStringLiteral("rgba(74, 210, 64, 0.6)");
        QCOMPARE(dialog.statusLabel(1)->text(), QStringLiteral("1: Start"));
        QVERIFY(styleOf(dialog, 1).contains(blue));
        // The list leaves out 7, here and below. The nine labels therefore stand for the statuses
        // 1 to 6 and 8 to 10, and the label for status 10 is numbered "9".
        for (int status : {2, 3, 4, 5, 6, 8, 9, 10})
            QCOMPARE(styleOf(dialog, status), dialog.labelStyle(2));
        QVERIFY(dialog.labelStyle(2).contains(QStringLiteral("background: rgb(255, 82, 0)")));
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("pbClose"))->isEnabled());
        QVERIFY(dialog.confirmQuit());
        // Each step's text keeps a little room on both sides of its box.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (int status : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
            QLabel *label = dialog.statusLabel(status);
            QVERIFY(label);
            // The box starts after a margin of 10 pixels.
            const int room = label->width() - 10 - label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(room >= 8, qPrintable(QStringLiteral("%1: %2").arg(label->text()).arg(room)));
        }

        dialog.setStatus(3);
        // Status 7 turns the step before it green without making another one blue, so the loop
        // below finds no active step.
        dialog.setStatus(7);
        QVERIFY(styleOf(dialog, 3).contains(green));
        for (int status : {1, 2, 3, 4, 5, 6, 8, 9, 10})
            QVERIFY(!styleOf(dialog, status).contains(blue));
        dialog.setStatus(4);
        QVERIFY(styleOf(dialog, 4).contains(blue));
        QVERIFY(styleOf(dialog, 3).contains(green));
        // While step 4 is active the dialog cannot be closed, unlike in its start state above.
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("pbClose"))->isEnabled());
        // Between two releases the steps begin anew: step 4 goes back to the pending style and
        // does not stay coloured from the previous step.
        dialog.resetLabels();
        dialog.setStatus(2);
        QCOMPARE(styleOf(dialog, 4), dialog.labelStyle(2));
        QVERIFY(styleOf(dialog, 2).contains(blue));
    }

    // The release chain from 6 to 11 and the colours of a step's releases.
    void releaseChain()
    {
        OV_eClassMigration_ManagerData &state = manager()->state();
        // The names come from the manager's state, which a run would fill. The loop sets them for
        // 6 to 11 as "eClass 6.1" and so on.
        for (int n = 6; n <= 11; ++n)
            state.versionNames.insert(n, QStringLiteral("eClass %1.1").arg(n));
        OV_Migration_Main_Dialog dialog;
        // From 6 to 11 there are five releases to reach, 7 to 11, with four arrows between them.
        // The starting release 6 has no label of its own.
        dialog.migrationStarted(6, 11);
        QStringList texts;
        // The labels are picked by their text, since those of the chain are built while the dialog
        // runs. The filter keeps the heading, the releases and the arrows.
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->text().startsWith(QLatin1String("Currently")) || label->text().startsWith(QLatin1String("eClass"))
                || label->text() == QLatin1String("----->"))
                texts << label->text();
        }
        QCOMPARE(texts.count(QStringLiteral("----->")), 4);
        QCOMPARE(texts.count(QStringLiteral("Currently migrating to version: ")), 1);
        QVERIFY(!dialog.versionLabel(6));
        QCOMPARE(dialog.versionLabel(7)->text(), QStringLiteral("eClass 7.1"));
        QCOMPARE(dialog.versionLabel(11)->text(), QStringLiteral("eClass 11.1"));
        // The step from 7 to 8: the release being reached gets style 1, the one being left gets
        // style 0.
        dialog.setFromToVersion(7);
        QCOMPARE(dialog.versionLabel(8)->styleSheet(), dialog.labelStyle(1));
        QCOMPARE(dialog.versionLabel(7)->styleSheet(), dialog.labelStyle(0));
    }

    // Outside a split page or the value wizard the user cannot quit.
    void closeDuringAReportIsRefused()
    {
        OV_Migration_Main_Dialog dialog;
        dialog.show();
        // Puts the dialog on a report page, where work of the run is under way and quitting is
        // refused.
        dialog.showAttributeInfo({QStringLiteral("a")}, true);
        // Created before confirmQuit(), which opens the box and may wait for its answer.
        BoxAnswerer answers;
        QCloseEvent close;
        close.setAccepted(true);
        QVERIFY(!dialog.confirmQuit());
        QTRY_COMPARE(answers.boxes,
                     QStringList{QStringLiteral("No cancel|Cancel only possible while split or attribute-value wizard!")});
    }

    // The report page: Continue reports its status once, Copy copies the lines.
    void reportPage_data()
    {
        // The page decides by its object name which status it reports: 3, 5 or 8. A name it does
        // not know reports none but still goes on to the next page.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("statuses");
        QTest::newRow("class") << QStringLiteral("ShowClassInfo") << QList<int>{3};
        QTest::newRow("attributes") << QStringLiteral("ShowAttributeInfo") << QList<int>{5};
        QTest::newRow("split") << QStringLiteral("ShowAttributeInfoSplit") << QList<int>{8};
        QTest::newRow("other") << QStringLiteral("Other") << QList<int>{};
    }
    void reportPage()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, statuses);
        OV_eClassMigration_Migrated page;
        page.setObjectName(name);
        QList<int> seen;
        int next = 0;
        // Both signals are recorded, as the page has two duties on Continue: reporting its status
        // and asking for the next page.
        connect(&page, &OV_eClassMigration_Migrated::changeStatus, this, [&seen](int s) { seen << s; });
        connect(&page, &OV_eClassMigration_Migrated::nextWidget, this, [&next]() { ++next; });
        page.setMigratedItems({QStringLiteral("one"), QStringLiteral("two\n"), QStringLiteral("three")});
        page.on_pb_CopyClipboard_clicked();
        // One line break is added per entry. "two\n" brings its own, so an empty line follows it:
        // "one\ntwo\n\nthree\n".
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one\ntwo\n\nthree\n"));
        auto *button = page.findChild<QPushButton *>(QStringLiteral("pb_Continue"));
        button->click();
        // The second click has no effect because the first disabled the button. A double click
        // thus cannot report the status twice or skip a page.
        button->click();
        QCOMPARE(seen, statuses);
        QCOMPARE(next, 1);
        QVERIFY(!button->isEnabled());
    }

    // The checks before a run: each stops with its message and changes
    // nothing.
    void startChecks_data()
    {
        // Each row has one thing wrong and expects the one matching box. rulesOf10 tells whether
        // the rules of the second step stay in place.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("rulesOf10");
        QTest::addColumn<QString>("box");
        QTest::newRow("nothing chosen") << QString() << release11 << true
                                        << QStringLiteral("No class system selected|Please select class systems in "
                                                          "the \"From\" and \"To\" fields.");
        QTest::newRow("same") << release10 << release10 << true
                              << QStringLiteral("Versions must differ|The class system versions must differ!");
        QTest::newRow("backwards") << release11 << release9 << true
                                   << QStringLiteral("Invalid versions selected|The \"From version\" must be lower "
                                                     "than the \"To version\"!");
        QTest::newRow("no rules of a step")
            << release9 << release11 << false
            << QStringLiteral("No rules|No rules imported for version eClass 10.1.\nMigration will stop!");
    }
    void startChecks()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, rulesOf10);
        QFETCH(QString, box);
        seedChain();
        // Removes the class rule that starts at 27010103, the source class in 10.1. The rule of
        // 9.1 stays, so the check has to look at every step from 9 to 11 and not just at the
        // first.
        if (!rulesOf10)
            check(BackendFixture::exec(db.connection.database(),
                                       QStringLiteral("DELETE FROM ") + db.sqlTable(QStringLiteral("sys_class_system_tu_cc"))
                                           + QStringLiteral(" WHERE ")
                                           + db.fixture.dialect().quote(QStringLiteral("CodedNameSourceRelease"))
                                           + QStringLiteral(" = '27010103'")));
        auto dialog = openDialog();
        QVERIFY(dialog);
        choose(*dialog, from, to);
        BoxAnswerer answers;
        clickStart(*dialog);
        QTRY_COMPARE(answers.boxes, QStringList{box});
        // Start stays enabled, so the user can correct the choice and try again.
        QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("pbStart"))->isEnabled());
        QVERIFY(!dialog->startPage()->driver()->isRunning());
        // No ticket and no new classification: the checks come before the first write.
        QCOMPARE(db.count(QStringLiteral("MigrationJobTickets")), 0);
        QCOMPARE(classificationsIn(release10), 0);
    }

    // 9.1 -> 11.1 in two steps through the report pages: the ticket is
    // finished, the article classified in every release, the step bar ends
    // at "9: Finished".
    void runToFinished()
    {
        // The chain makes the run go twice through all steps, once per release, with the same
        // pages and labels used again.
        seedChain();
        auto dialog = openDialog();
        QVERIFY(dialog);
        choose(*dialog, release9, release11);
        saveShot(*dialog, QStringLiteral("eclass-migration-start.png"));
        // Both spies are set up before Start, or the signal of the first step would be missed.
        QSignalSpy fromSystems(dialog->startPage(), &OV_eClassMigration_Start::currentFromSystem);
        QSignalSpy resets(dialog->startPage(), &OV_eClassMigration_Start::resetLabels);
        BoxAnswerer answers;
        clickStart(*dialog);
        QStringList pages;
        continueReports(*dialog, &pages, false, QStringLiteral("eclass-migration-class-info.png"));
        QCOMPARE(dialog->startPage()->driver()->stage(), OV_eClassMigration_RunDriver::Stage::Finished);
        QTRY_COMPARE(answers.boxes, QStringList{QStringLiteral("Migration finished|Migration finished!")});
        // Two reports per release step, classes before attributes, and the pair twice.
        QCOMPARE(pages, (QStringList{QStringLiteral("ShowClassInfo"), QStringLiteral("ShowAttributeInfo"),
                                     QStringLiteral("ShowClassInfo"), QStringLiteral("ShowAttributeInfo")}));
        QCOMPARE(fromSystems.size(), 2);
        // The signal carries the number of the source release: 9 for the first step and 10 for the
        // second.
        QCOMPARE(fromSystems.at(0).at(0).toInt(), 9);
        QCOMPARE(fromSystems.at(1).at(0).toInt(), 10);
        // One reset for two steps: the labels are cleared between them and not after the last.
        QCOMPARE(resets.size(), 1);
        // Status 2 is a finished ticket, and it names the release that was reached last.
        QCOMPARE(ticketValue(QStringLiteral("Status")).toInt(), 2);
        QCOMPARE(ticketValue(QStringLiteral("LastEditedVersion")).toString(), release11);
        // One row in 10.1 and one in 11.1: each step adds a classification for its release, and
        // that of the step before stays.
        QCOMPARE(classificationsIn(release10), 1);
        QCOMPARE(classificationsIn(release11), 1);
        QCOMPARE(styleOf(*dialog, 10), dialog->labelStyle(1));
        // The dialog stays open on its last status, and from there it can be closed without a
        // question.
        QCOMPARE(dialog->currentPageStatus(), 10);
        QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("pbClose"))->isEnabled());
        QVERIFY(dialog->confirmQuit());
    }

    void failureInASecondStepLeavesATicketToContinue()
    {
        // All the checks are in the helper, which the next test uses as its starting point.
        failSecondStep();
    }

    // The ticket of the failed step continues from the continue dialog: the
    // start page takes its releases, the run ends finished and a finished
    // ticket cannot be continued again.
    void continueDialogResumesTheTicket()
    {
        // Leaves a ticket with status 3 and the release 10.1, the same state a user would find
        // after an error.
        failSecondStep();
        if (QTest::currentTestFailed())
            return;
        OV_eClassMigration_ContinueDialog resume;
        resume.show();
        QAbstractItemModel *tickets = resume.ticketView()->model();
        // Waited for, as the list may be filled after the dialog has been shown.
        QTRY_COMPARE(tickets->rowCount(), 1);
        // The position is confirmed by its header on the next line, so a moved column fails there
        // and not in the comparisons that follow.
        const int statusColumn = 6;
        QCOMPARE(tickets->headerData(statusColumn, Qt::Horizontal).toString(), QStringLiteral("Status"));
        QCOMPARE(tickets->index(0, statusColumn).data().toString(),
                 manager()->statusTexts.value(3));
        // Selecting the ticket fills the lower list with its jobs, one here for the one article.
        resume.ticketView()->setCurrentIndex(tickets->index(0, 0));
        QTRY_COMPARE(resume.jobView()->model()->rowCount(), 1);
        saveShot(resume, QStringLiteral("eclass-migration-continue.png"));

        BoxAnswerer answers;
        QStringList pages;
        QStringList boxes;
        bool handled = false;
        QTimer driver;
        // on_pbContinue_clicked() opens the main dialog modally and blocks. The whole resumed run
        // is therefore driven from this timer, inside that dialog's event loop.
        connect(&driver, &QTimer::timeout, this, [&]() {
            auto *dialog = qobject_cast<OV_Migration_Main_Dialog *>(QApplication::activeModalWidget());
            if (!dialog || handled)
                return;
            // Set before the run is driven: continueReports() processes events itself, and the
            // block must not be entered again from there.
            handled = true;
            // Collected here and compared after the dialog has closed, because a failed check
            // inside the lambda would leave the lambda and keep the dialog open.
            boxes << dialog->findChild<QComboBox *>(QStringLiteral("cbFrom"))->currentText()
                  << dialog->findChild<QComboBox *>(QStringLiteral("cbTo"))->currentText();
            boxes << QString::number(dialog->findChild<QCheckBox *>(QStringLiteral("cbDelExisting"))->isChecked());
            clickStart(*dialog);
            // Runs an event loop within the timer's handler. The boxes that appear meanwhile are
            // answered by BoxAnswerer, which has a timer of its own.
            continueReports(*dialog, &pages);
            // Ends the modal loop, so that the call which opened the dialog can return.
            dialog->close();
        });
        driver.start(20);
        resume.on_pbContinue_clicked();
        driver.stop();
        QVERIFY(handled);
        // The start page takes over 10.1 as its source, not the 9.1 of the first attempt. The "1"
        // is the ticked check box as a number.
        QCOMPARE(boxes, (QStringList{release10, release11, QStringLiteral("1")}));
        QCOMPARE(pages, (QStringList{QStringLiteral("ShowClassInfo"), QStringLiteral("ShowAttributeInfo")}));
        QCOMPARE(ticketValue(QStringLiteral("Status")).toInt(), 2);
        QCOMPARE(ticketValue(QStringLiteral("LastEditedVersion")).toString(), release11);
        // The resumed run goes on with the existing ticket and does not add a second.
        QCOMPARE(db.count(QStringLiteral("MigrationJobTickets")), 1);
        QCOMPARE(classificationsIn(release11), 1);

        // The list has to show the new status after the run. The ticket is then selected again, as
        // Continue works on the current row.
        QTRY_COMPARE(tickets->index(0, statusColumn).data().toString(), manager()->statusTexts.value(2));
        resume.ticketView()->setCurrentIndex(tickets->index(0, 0));
        // Takes out the boxes of the finished run, so that the refusal is the only one compared.
        answers.boxes.clear();
        resume.on_pbContinue_clicked();
        QTRY_COMPARE(answers.boxes, QStringList{QStringLiteral("Is Finished|You cannot continue a finished job.")});
    }

    // A split class: the split page offers both targets; the product set to
    // the second gets its row there, its old row is marked migrated, and the
    // run goes on through the split report to its end.
    void splitPageAssignsATarget()
    {
        // Goes through the split page by hand: search, the two refusals, the choice of a target,
        // and then the rest of the run.
        seedSplit();
        auto dialog = openDialog();
        QVERIFY(dialog);
        choose(*dialog, release10, release11);
        BoxAnswerer answers;
        clickStart(*dialog);
        QStringList pages;
        continueReports(*dialog, &pages, true);
        QVERIFY(dialog->splitPage());
        QCOMPARE(dialog->currentPageStatus(), 6);
        QCOMPARE(splitTargets(*dialog), QStringLiteral("27010201 - Part 27010201,27010202 - Part 27010202"));
        OV_eClassMigration_Class_Split *split = dialog->splitPage();
        auto *search = split->findChild<QLineEdit *>(QStringLiteral("le_Search"));
        // The search looks inside the group code: "0103" is part of 27010103. A text found nowhere
        // empties the list, and clearing it brings the row back.
        search->setText(QStringLiteral("0103"));
        QCOMPARE(split->productView()->model()->rowCount(), 1);
        search->setText(QStringLiteral("class"));
        QCOMPARE(split->productView()->model()->rowCount(), 0);
        search->clear();
        QCOMPARE(split->productView()->model()->rowCount(), 1);
        // With neither side selected the missing product is reported first. With a product
        // selected, the missing target is.
        split->on_pbSelectedToTargets_clicked();
        QTRY_COMPARE(answers.boxes, QStringList{QStringLiteral("Select from classes|No from classes where selected!")});
        split->productView()->selectRow(0);
        split->on_pbSelectedToTargets_clicked();
        QTRY_COMPARE(answers.boxes.size(), 2);
        QCOMPARE(answers.boxes.last(), QStringLiteral("Select to class|Select a target class!"));
        // Row 1 is the second target, 27010202. Choosing it and not the first shows that the
        // selection counts and not a default.
        split->targetView()->setCurrentIndex(split->targetView()->model()->index(1, 0));
        split->on_pbSelectedToTargets_clicked();
        QCOMPARE(split->productView()->model()->index(0, OV_eClassMigration_Class_Split::ColumnTarget).data().toString(),
                 QStringLiteral("27010202 - Part 27010202"));
        // Selected again before Continue, so the page is left with a product chosen.
        split->productView()->selectRow(0);
        split->findChild<QPushButton *>(QStringLiteral("pbContinue"))->click();
        continueReports(*dialog, &pages);
        QCOMPARE(dialog->startPage()->driver()->stage(), OV_eClassMigration_RunDriver::Stage::Finished);
        // The third report appears only in a run with a split: it tells what became of the
        // attributes of the products assigned by hand.
        QCOMPARE(pages, (QStringList{QStringLiteral("ShowClassInfo"), QStringLiteral("ShowAttributeInfo"),
                                     QStringLiteral("ShowAttributeInfoSplit")}));
        QTRY_COMPARE(answers.boxes.last(), QStringLiteral("Migration finished|Migration finished!"));
        const QString code = db.fixture.dialect().quote(QStringLiteral("GroupId"));
        const QString status = db.fixture.dialect().quote(QStringLiteral("MigrationStatus"));
        const QString system = db.fixture.dialect().quote(QStringLiteral("System"));
        const QString table = db.sqlTable(QStringLiteral("Classification"));
        // The article has one row in 11.1, so the first result is the assigned class.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ") + code + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                               + system + QStringLiteral(" = ?"),
                           {release11})
                     .toString(),
                 QStringLiteral("27010202"));
        // The old 10.1 row stays in the table and is marked with "1" as migrated.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ") + status + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                               + system + QStringLiteral(" = ?"),
                           {release10})
                     .toString(),
                 QStringLiteral("1"));
        QCOMPARE(ticketValue(QStringLiteral("Status")).toInt(), 2);
    }

    // "Add attribute to view" (button or "+ New attribute" row) reads the
    // attributes of all split products in one statement and offers each
    // attribute id once; a chosen one becomes a column of the products' "DE"
    // values (empty without one), read in one more statement. Cancel keeps
    // the columns; an attribute chosen again keeps its one column.
    void splitPageShowsChosenAttributes()
    {
        seedSplit();
        // A second product with the same attribute id. The chooser has to offer ZZA001 once,
        // although two stored attributes carry it.
        check(db.addClassification(QStringLiteral("S2"), articles[1].id, release10, QStringLiteral("27010103")));
        check(db.addAttribute(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("ZZA001")));
        // The "EN" value is added before the "DE" one. A column that simply took the first value
        // would show "12.5 mm" and fail the comparison.
        check(db.addValue(QStringLiteral("AE"), QStringLiteral("A"), QStringLiteral("EN"), QStringLiteral("12.5 mm")));
        check(db.addValue(QStringLiteral("AD"), QStringLiteral("A"), QStringLiteral("DE"), QStringLiteral("12,5 mm")));
        check(db.addAttribute(QStringLiteral("A2"), QStringLiteral("S2"), QStringLiteral("ZZA001")));
        check(db.addValue(QStringLiteral("A2D"), QStringLiteral("A2"), QStringLiteral("DE"), QStringLiteral("8 mm")));
        // ZZB002 exists for one product and has just an "EN" value, so its column stays empty for
        // both products.
        check(db.addAttribute(QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("ZZB002")));
        check(db.addValue(QStringLiteral("BE"), QStringLiteral("B"), QStringLiteral("EN"), QStringLiteral("blue")));
        BoxAnswerer answers;
        QStringList pages;
        auto dialog = openSplitPage(&pages, {articles[0].id, articles[1].id});
        QVERIFY(dialog);
        OV_eClassMigration_Class_Split &split = *dialog->splitPage();
        QAbstractItemModel *products = split.productView()->model();
        QCOMPARE(products->rowCount(), 2);
        auto *button = split.findChild<QPushButton *>(QStringLiteral("pbAddAttribute"));
        const auto click = [button]() { button->click(); };
        // The attribute columns follow directly after the target column.
        const int first = OV_eClassMigration_Class_Split::ColumnTarget + 1;

        QCOMPARE(pickAttribute(click, QStringLiteral("ZZA001")),
                 (QStringList{QStringLiteral("ZZA001|Attribute ZZA001"), QStringLiteral("ZZB002|Attribute ZZB002")}));
        // Two reads for two products: one for the attributes of all and one for the values of the
        // chosen one. A read per product would give a higher number.
        QCOMPARE(split.attributeReads(), 2);
        QCOMPARE(products->columnCount(), first + 1);
        QCOMPARE(products->headerData(first, Qt::Horizontal).toString(), QStringLiteral("ZZA001 - Attribute ZZA001"));
        // cellsByEan() sorts its texts, so the article with the lower EAN comes first; the
        // expected text names the articles in that order.
        const QString a = articles[0].ean + QStringLiteral("=12,5 mm,") + articles[1].ean + QStringLiteral("=8 mm");
        QCOMPARE(cellsByEan(split, first), a);
        dialog->resize(1300, 640);
        split.productView()->selectRow(0);
        split.productView()->scrollTo(products->index(0, first));
        saveShot(*dialog, QStringLiteral("eclass-migration-split.png"));

        // An empty id cancels the chooser. Columns and cells have to be the same as before.
        pickAttribute(click, QString());
        QCOMPARE(products->columnCount(), first + 1);
        QCOMPARE(cellsByEan(split, first), a);

        auto *newRow = split.findChild<OV_NewEntryRow *>();
        QVERIFY(newRow);
        // The second way to the chooser, through the "+ New attribute" row, is a mouse click and
        // not a button.
        pickAttribute([newRow]() { QTest::mouseClick(newRow, Qt::LeftButton); }, QStringLiteral("ZZB002"));
        QCOMPARE(products->columnCount(), first + 2);
        QCOMPARE(products->headerData(first + 1, Qt::Horizontal).toString(), QStringLiteral("ZZB002 - Attribute ZZB002"));
        QCOMPARE(cellsByEan(split, first + 1), articles[0].ean + QStringLiteral("=,") + articles[1].ean + QLatin1Char('='));

        // Changes a value in the database behind the page's back. If the attribute chosen again
        // shows "9 mm", its values were read anew and not taken from memory.
        check(BackendFixture::exec(db.connection.database(),
                                   QStringLiteral("UPDATE ") + db.sqlTable(QStringLiteral("AttributesValues"))
                                       + QStringLiteral(" SET ") + db.fixture.dialect().quote(QStringLiteral("Value"))
                                       + QStringLiteral(" = '9 mm' WHERE ") + db.fixture.dialect().quote(QStringLiteral("Id"))
                                       + QStringLiteral(" = ?"),
                                   {db.sqlValue(db.id(QStringLiteral("A2D")))}));
        pickAttribute(click, QStringLiteral("ZZA001"));
        // Still two attribute columns: choosing ZZA001 again refreshes its column in place.
        QCOMPARE(products->columnCount(), first + 2);
        QCOMPARE(cellsByEan(split, first),
                 articles[0].ean + QStringLiteral("=12,5 mm,") + articles[1].ean + QStringLiteral("=9 mm"));
        QCOMPARE(answers.boxes, QStringList());
        dialog->close();
    }

    // The new row of a split cannot be inserted: the "DB Error" box, the
    // dialog closes, and the old row is not marked migrated either.
    void splitWriteFailsAsAWhole()
    {
        seedSplit();
        // Refuses the second target's code, the very class that the test assigns below. The run
        // reaches the split page undisturbed.
        refuse(QStringLiteral("iv_wiz_split"), QStringLiteral("INSERT"), QStringLiteral("Classification"),
               QStringLiteral("GroupId"), QStringLiteral("'27010202'"));
        auto dialog = openDialog();
        QVERIFY(dialog);
        choose(*dialog, release10, release11);
        BoxAnswerer answers;
        clickStart(*dialog);
        QStringList pages;
        continueReports(*dialog, &pages, true);
        OV_eClassMigration_Class_Split *split = dialog->splitPage();
        QVERIFY(split);
        split->productView()->selectRow(0);
        split->targetView()->setCurrentIndex(split->targetView()->model()->index(1, 0));
        split->on_pbSelectedToTargets_clicked();
        split->findChild<QPushButton *>(QStringLiteral("pbContinue"))->click();
        QTRY_VERIFY(!dialog->isVisible());
        // Dropped before the comparisons, which may leave the function on failure.
        check(BackendFixture::exec(db.connection.database(), QStringLiteral("DROP TRIGGER iv_wiz_split")));
        QCOMPARE(answers.boxes.size(), 1);
        QVERIFY2(answers.boxes.first().startsWith(QLatin1String("DB Error|Error while inserting classification:\n")),
                 qPrintable(answers.boxes.first()));
        QCOMPARE(classificationsIn(release11), 0);
        const QString status = db.fixture.dialect().quote(QStringLiteral("MigrationStatus"));
        const QString system = db.fixture.dialect().quote(QStringLiteral("System"));
        // The insert of the new row and the mark on the old one belong together. With the new row
        // refused the old one must not count as migrated, or the product would be lost for a later
        // attempt.
        QVERIFY(db.scalar(QStringLiteral("SELECT ") + status + QStringLiteral(" FROM ")
                              + db.sqlTable(QStringLiteral("Classification")) + QStringLiteral(" WHERE ") + system
                              + QStringLiteral(" = ?"),
                          {release10})
                    .toString()
                != QLatin1String("1"));
        // The ticket must not be finished, so that the migration can be continued.
        QVERIFY(ticketValue(QStringLiteral("Status")).toInt() != 2);
    }

    // "Realy quit" on the split page: Yes writes status 4 into the ticket,
    // which still names the step's source release, and the dialog closes
    // with nothing of the split written; the continue dialog resumes it.
    void quitOnTheSplitPageLeavesATicketToContinue()
    {
        seedSplit();
        auto dialog = openDialog();
        QVERIFY(dialog);
        choose(*dialog, release10, release11);
        BoxAnswerer answers;
        clickStart(*dialog);
        QStringList pages;
        continueReports(*dialog, &pages, true);
        QVERIFY(dialog->splitPage());
        auto *close = dialog->findChild<QPushButton *>(QStringLiteral("pbClose"));
        // On the split page Close is offered, unlike on the report pages, because nothing is being
        // written while the user chooses.
        QVERIFY(close->isEnabled());
        // The question that appears is answered with Yes by BoxAnswerer, which is its default
        // answer.
        close->click();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(answers.boxes, QStringList{QStringLiteral("Realy quit|Do you realy want to quit the migration?")});
        QCOMPARE(dialog->startPage()->driver()->stage(), OV_eClassMigration_RunDriver::Stage::Stopped);
        QCOMPARE(ticketValue(QStringLiteral("Status")).toInt(), 4);
        // The step from 10.1 was not completed, so the ticket still names 10.1 and a resumed run
        // begins with it.
        QCOMPARE(ticketValue(QStringLiteral("LastEditedVersion")).toString(), release10);
        QCOMPARE(classificationsIn(release11), 0);

        // Continued, the step runs again up to the split page and ends.
        dialog.reset();
        OV_eClassMigration_ContinueDialog resume;
        resume.show();
        QAbstractItemModel *tickets = resume.ticketView()->model();
        QTRY_COMPARE(tickets->rowCount(), 1);
        QCOMPARE(tickets->index(0, 6).data().toString(), manager()->statusTexts.value(4));
        resume.ticketView()->setCurrentIndex(tickets->index(0, 0));
        QTRY_COMPARE(resume.jobView()->model()->rowCount(), 1);
        bool handled = false;
        // A flag and not a check, since a QVERIFY inside the lambda would return from there and
        // leave the modal dialog open.
        bool splitShown = false;
        QTimer driver;
        connect(&driver, &QTimer::timeout, this, [&]() {
            auto *again = qobject_cast<OV_Migration_Main_Dialog *>(QApplication::activeModalWidget());
            if (!again || handled)
                return;
            handled = true;
            clickStart(*again);
            QStringList shown;
            continueReports(*again, &shown, true);
            OV_eClassMigration_Class_Split *split = again->splitPage();
            splitShown = split != nullptr;
            // Without a split page the dialog is closed all the same. Otherwise
            // on_pbContinue_clicked() would not return and the test would hang.
            if (!split) {
                again->close();
                return;
            }
            split->productView()->selectRow(0);
            // The first target this time; the count below asks for one row in 11.1, whichever
            // class it has.
            split->targetView()->setCurrentIndex(split->targetView()->model()->index(0, 0));
            split->on_pbSelectedToTargets_clicked();
            split->findChild<QPushButton *>(QStringLiteral("pbContinue"))->click();
            continueReports(*again, &shown);
            again->close();
        });
        driver.start(20);
        resume.on_pbContinue_clicked();
        driver.stop();
        QVERIFY(handled);
        QVERIFY(splitShown);
        QCOMPARE(ticketValue(QStringLiteral("Status")).toInt(), 2);
        QCOMPARE(ticketValue(QStringLiteral("LastEditedVersion")).toString(), release11);
        QCOMPARE(classificationsIn(release11), 1);
        // The interrupted and the resumed run together leave the one source row in 10.1.
        QCOMPARE(classificationsIn(release10), 1);
    }

    // The wizard lists the article once per selected language with the
    // values of that language; "Set new values" refuses undecided values,
    // then writes the new value under the target attribute, marks the
    // source rows migrated and moves to the next row; "Set no value"
    // decides without a value row; Continue asks while rows are undone.
    void valueWizardSetsNewValues()
    {
        OV_ClassMigration_Item row = wizardRow();
        if (QTest::currentTestFailed())
            return;
        // The unit of the old value, which the wizard shows in a column of its own.
        row.attributes[0].sourceUnit = QStringLiteral("mm");
        // The wizard names releases from the manager's state. No run has filled it here, so the
        // two needed are entered by number.
        manager()->state().versionNames.insert(10, release10);
        manager()->state().versionNames.insert(11, release11);
        // The article loaded as a run loads it: its EAN and TEXT1 are listed.
        QVERIFY(manager()->loadArticles({articles[0].id}, db.tables()));
        const QString text1 = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                            .arg(db.fixture.dialect().quote(QStringLiteral("TEXT1")),
                                                 db.sqlTable(QStringLiteral("Article")),
                                                 db.fixture.dialect().quote(QStringLiteral("Id"))),
                                        {QVariant::fromValue(articles[0].id)})
                                  .toString();
        // An empty TEXT1 would make the comparison with the list pass without proving anything.
        QVERIFY(!text1.isEmpty());
        // A static setting that outlives the wizard. Each test sets it before init(), which builds
        // one row per article and language from it; a value left by another test would change the
        // number of rows.
        OV_AttributeValueWizard::selectedLanguages() = QStringList{QStringLiteral("DE"), QStringLiteral("EN")};
        OV_AttributeValueWizard wizard;
        wizard.init(10, {row});
        wizard.show();
        QAbstractItemModel *list = wizard.articleView()->model();
        QCOMPARE(list->index(0, 0).data().toString(), articles[0].ean);
        QCOMPARE(list->index(0, OV_AttributeValueWizard::ArticleText1).data().toString(), text1);
        // One article in two languages gives two rows, "DE" and then "EN", and each shows the
        // values of its own language.
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->index(0, OV_AttributeValueWizard::ArticleLanguage).data().toString(), QStringLiteral("DE"));
        QCOMPARE(list->index(1, OV_AttributeValueWizard::ArticleLanguage).data().toString(), QStringLiteral("EN"));
        QAbstractItemModel *values = wizard.valueView()->model();
        QCOMPARE(values->rowCount(), 1);
        QCOMPARE(values->index(0, OV_AttributeValueWizard::ColumnOldValue).data().toString(), QStringLiteral("12,5 mm"));

        // Answers No, so that the later question "Do you wish to continue" keeps the wizard open.
        // A box without a No button is closed by its default.
        BoxAnswerer answers(QMessageBox::No);
        wizard.on_pbSetNewValues_clicked();
        QTRY_COMPARE(answers.boxes,
                     QStringList{QStringLiteral("Not all set|Please set a value for all the incompatible attributes of "
                                                "the selected article!")});
        // Put into the value model, as the cell editor would do after checking the input.
        values->setData(values->index(0, OV_AttributeValueWizard::ColumnNewValue), QStringLiteral("13"));
        QSignalSpy finished(&wizard, &OV_AttributeValueWizard::wizardFinished);
        // Selecting a value row fills the field with the reasons why the old value does not fit.
        wizard.valueView()->setCurrentIndex(values->index(0, OV_AttributeValueWizard::ColumnAttributeId));
        QCOMPARE(wizard.findChild<QTextEdit *>(QStringLiteral("teIncompReasons"))->toPlainText(),
                 QStringLiteral("REAL cannot become INTEGER\n"));
        saveShot(wizard, QStringLiteral("eclass-migration-value-wizard.png"));
        wizard.on_pbSetNewValues_clicked();
        // Saving moves on to row 1, the same article in "EN".
        QCOMPARE(wizard.articleView()->currentIndex().row(), 1);
        const QString language = db.fixture.dialect().quote(QStringLiteral("Language"));
        const QString attr = db.fixture.dialect().quote(QStringLiteral("InternalAttrId"));
        const QString id = db.fixture.dialect().quote(QStringLiteral("Id"));
        // The new value is stored under the target attribute "TA", not under the old attribute.
        QCOMPARE(valueOf(QStringLiteral("Value"), QStringLiteral("AttributesValues"),
                         attr + QStringLiteral(" = ? AND ") + language + QStringLiteral(" = 'DE'"),
                         {db.id(QStringLiteral("TA"))})
                     .toString(),
                 QStringLiteral("13"));
        // The source classification is marked as soon as the "DE" row is saved, although "EN" is
        // still to be decided.
        QCOMPARE(valueOf(QStringLiteral("MigrationStatus"), QStringLiteral("Classification"), id + QStringLiteral(" = ?"),
                         {db.id(QStringLiteral("S"))})
                     .toString(),
                 QStringLiteral("1"));
        QCOMPARE(valueOf(QStringLiteral("MigrationStatus"), QStringLiteral("ClassificationAttributes"),
                         id + QStringLiteral(" = ?"), {db.id(QStringLiteral("A"))})
                     .toString(),
                 QStringLiteral("1"));
        // The source values stay.
        QCOMPARE(db.count(QStringLiteral("AttributesValues"), attr + QStringLiteral(" = ?"), {db.id(QStringLiteral("A"))}),
                 2);

        answers.boxes.clear();
        // The "EN" row is undone, so the wizard asks. With No as the answer it stays open and
        // wizardFinished is not emitted.
        wizard.on_pbContinue_clicked();
        QTRY_COMPARE(answers.boxes, QStringList{QStringLiteral("Not all done|You have still undone articles.\nDo you "
                                                               "wish to continue and quit the incomplete wizard?")});
        QCOMPARE(finished.size(), 0);
        // Decides the value in row 0 without a text. The cell shows a placeholder, so the user can
        // tell it from one that is still open.
        wizard.setNoValue(0);
        QCOMPARE(values->index(0, OV_AttributeValueWizard::ColumnNewValue).data().toString(),
                 QStringLiteral("<Empty Value>"));
        wizard.on_pbSetNewValues_clicked();
        // "No value" writes no row at all, rather than one with an empty text or with the
        // placeholder.
        QCOMPARE(db.count(QStringLiteral("AttributesValues"), attr + QStringLiteral(" = ? AND ") + language
                              + QStringLiteral(" = 'EN'"),
                          {db.id(QStringLiteral("TA"))}),
                 0);
        answers.boxes.clear();
        // All rows are done now, so the wizard finishes without a question.
        wizard.on_pbContinue_clicked();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(answers.boxes, QStringList());
    }

    // The wizard's search finds a text anywhere in the EAN, Text1 or GroupId
    // of a row, case-sensitive, "?" as a wildcard.
    void valueWizardSearch_data()
    {
        // The expected numbers are positions in the article list: 0 is "Hex bolt" and 1 is "Wing
        // nut". Both have the group id 27010103, so "0103" finds both.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("empty") << "" << QList<int>{0, 1};
        QTest::newRow("text1") << "nut" << QList<int>{1};
        // "Wing nut" has a small n, so "Nut" finds nothing.
        QTest::newRow("case-sensitive") << "Nut" << QList<int>{};
        QTest::newRow("group id") << "0103" << QList<int>{0, 1};
        QTest::newRow("ean") << "=ean1" << QList<int>{1};
        // The question mark takes the place of the "e" in "Hex".
        QTest::newRow("wildcard") << "H?x" << QList<int>{0};
        QTest::newRow("nothing") << "screw" << QList<int>{};
    }
    void valueWizardSearch()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, found);
        const QList<OV_ClassMigration_Item> rows = twoWizardRows();
        if (QTest::currentTestFailed())
            return;
        if (text == QLatin1String("=ean1"))
            text = articles[1].ean;
        // One language gives one row per article, so the expected positions match the listed rows.
        OV_AttributeValueWizard::selectedLanguages() = QStringList{QStringLiteral("DE")};
        OV_AttributeValueWizard wizard;
        wizard.init(10, rows);
        wizard.findChild<QLineEdit *>(QStringLiteral("leSearch"))->setText(text);
        QStringList expected;
        for (int i : found)
            expected << articles[i].ean + QStringLiteral("/DE");
        QCOMPARE(listedRows(wizard), expected);
    }

    // The language button offers the application's language list with its
    // ticks set to the listed languages; the languages ticked there are
    // listed and stored, decisions made before are kept, and a filtered row
    // chosen shows its own values.
    void valueWizardLanguageButton()
    {
        const QList<OV_ClassMigration_Item> rows = twoWizardRows();
        if (QTest::currentTestFailed())
            return;
        KQ_LaguageListFilterProxyModel languages;
        QStringList stored;
        OV_AttributeValueWizard::LanguageSettings &settings = OV_AttributeValueWizard::languageSettings();
        // The three settings are the language model, the choice of showing translations in
        // columns, and the function that stores the chosen languages. The last one writes into a
        // local here.
        settings = {&languages, false, [&stored](const QStringList &chosen) { stored = chosen; }};
        OV_AttributeValueWizard::selectedLanguages() = QStringList{QStringLiteral("DE")};
        OV_AttributeValueWizard wizard;
        wizard.init(10, rows);
        const QString ean0 = articles[0].ean;
        const QString ean1 = articles[1].ean;
        QCOMPARE(listedRows(wizard), (QStringList{ean0 + QStringLiteral("/DE"), ean1 + QStringLiteral("/DE")}));
        QAbstractItemModel *values = wizard.valueView()->model();
        // Typed but not saved. The end of the test checks that this input survives the change of
        // languages and the search.
        values->setData(values->index(0, OV_AttributeValueWizard::ColumnNewValue), QStringLiteral("13"));

        auto *search = wizard.findChild<QLineEdit *>(QStringLiteral("leSearch"));
        // The filter stays on while the languages change, so the list has to be rebuilt under an
        // active search.
        search->setText(QStringLiteral("nut"));
        QStringList shownTicks;
        bool shownAsColumns = true;
        QTimer ticker;
        // The language dialog is modal and blocks the click below, so it is answered from a timer.
        // Its state is read before the ticks are changed.
        connect(&ticker, &QTimer::timeout, this, [&]() {
            auto *dialog = qobject_cast<OV_SelectLanguagesDlg *>(QApplication::activeModalWidget());
            if (!dialog || dialog->property("ivAnswered").toBool())
                return;
            dialog->setProperty("ivAnswered", true);
            shownTicks = languages.checkedLanguages();
            shownAsColumns = dialog->showTranslationsInColumns();
            // Ticked as "EN", "DE" on purpose; the stored list comes back as "DE", "EN", so the
            // order is that of the language list and not of the ticking.
            languages.setCheckedLanguages({QStringLiteral("EN"), QStringLiteral("DE")});
            dialog->findChild<QPushButton *>(QStringLiteral("btOk"))->click();
        });
        ticker.start(10);
        wizard.findChild<QPushButton *>(QStringLiteral("pbSelectLanguage"))->click();
        ticker.stop();
        // The settings are static and point to two locals of this test. They are emptied here,
        // since after the test those pointers would lead nowhere.
        settings = {};
        QCOMPARE(shownTicks, QStringList{QStringLiteral("DE")});
        QVERIFY(!shownAsColumns);
        const QStringList both{QStringLiteral("DE"), QStringLiteral("EN")};
        QCOMPARE(stored, both);
        QCOMPARE(OV_AttributeValueWizard::selectedLanguages(), both);
        // The search still holds: only the "Wing nut" article is listed, now in both languages.
        QCOMPARE(listedRows(wizard), (QStringList{ean1 + QStringLiteral("/DE"), ean1 + QStringLiteral("/EN")}));
        // Row 0 of the filtered list is not row 0 of all rows. The old value "7 mm" proves that
        // the view's row was translated to the right article.
        wizard.articleView()->setCurrentIndex(wizard.articleView()->model()->index(0, 0));
        QCOMPARE(values->index(0, OV_AttributeValueWizard::ColumnOldValue).data().toString(), QStringLiteral("7 mm"));

        search->clear();
        // Sorted by language first and by article within it: both "DE" rows, then both "EN" rows.
        QCOMPARE(listedRows(wizard), (QStringList{ean0 + QStringLiteral("/DE"), ean1 + QStringLiteral("/DE"),
                                                  ean0 + QStringLiteral("/EN"), ean1 + QStringLiteral("/EN")}));
        wizard.articleView()->setCurrentIndex(wizard.articleView()->model()->index(0, 0));
        QCOMPARE(values->index(0, OV_AttributeValueWizard::ColumnOldValue).data().toString(), QStringLiteral("12,5 mm"));
        // The "13" typed before the language change is still there.
        QCOMPARE(values->index(0, OV_AttributeValueWizard::ColumnNewValue).data().toString(), QStringLiteral("13"));
    }

    // An article saved again: the changed value replaces the row written
    // first, and "Set no value" then removes it.
    void valueWizardSavesAnArticleAgain()
    {
        const OV_ClassMigration_Item row = wizardRow();
        if (QTest::currentTestFailed())
            return;
        OV_AttributeValueWizard::selectedLanguages() = QStringList{QStringLiteral("DE")};
        OV_AttributeValueWizard wizard;
        wizard.init(10, {row});
        QAbstractItemModel *list = wizard.articleView()->model();
        QAbstractItemModel *values = wizard.valueView()->model();
        const QModelIndex cell = values->index(0, OV_AttributeValueWizard::ColumnNewValue);
        const QString attr = db.fixture.dialect().quote(QStringLiteral("InternalAttrId"));
        // The numbers of stored rows with the values "13" and "14" under the target attribute, as
        // in "1,0". It shows at once whether a value was added, replaced or removed.
        const auto written = [&]() {
            QStringList texts;
            for (const char *value : {"13", "14"})
                texts << QString::number(db.count(QStringLiteral("AttributesValues"),
                                                  attr + QStringLiteral(" = ? AND ")
                                                      + db.fixture.dialect().quote(QStringLiteral("Value"))
                                                      + QStringLiteral(" = ?"),
                                                  {db.id(QStringLiteral("TA")), QLatin1String(value)}));
            return texts.join(QLatin1Char(','));
        };
        BoxAnswerer answers;
        values->setData(cell, QStringLiteral("13"));
        wizard.on_pbSetNewValues_clicked();
        QCOMPARE(written(), QStringLiteral("1,0"));
        // After saving, the wizard moves past its single row, so that row has to be chosen again
        // before it can be changed.
        wizard.articleView()->setCurrentIndex(list->index(0, 0));
        values->setData(cell, QStringLiteral("14"));
        wizard.on_pbSetNewValues_clicked();
        // "0,1" and not "1,1": the second save replaces the row of the first.
        QCOMPARE(written(), QStringLiteral("0,1"));
        wizard.articleView()->setCurrentIndex(list->index(0, 0));
        wizard.setNoValue(0);
        wizard.on_pbSetNewValues_clicked();
        // Deciding for no value takes back the row that was written earlier.
        QCOMPARE(written(), QStringLiteral("0,0"));
        QCOMPARE(answers.boxes, QStringList());
    }

    // The chosen article's EAN and language above its values, each value's
    // unit, and the count of values given a new value ("Set no value"
    // decides but is not counted); past the last row the labels keep the
    // saved article.
    void valueWizardShowsTheChosenArticle()
    {
        QList<OV_ClassMigration_Item> rows = twoWizardRows();
        if (QTest::currentTestFailed())
            return;
        // Different units for the two articles, so that moving on to the next article can be seen
        // in the unit column too.
        rows[0].attributes[0].sourceUnit = QStringLiteral("mm");
        rows[1].attributes[0].sourceUnit = QStringLiteral("cm");
        OV_AttributeValueWizard::selectedLanguages() = QStringList{QStringLiteral("DE")};
        OV_AttributeValueWizard wizard;
        wizard.init(10, rows);
        // An absent label gives a text of its own, so the comparison fails with a clear message
        // instead of a call on a null pointer.
        const auto label = [&wizard](const char *name) {
            QLabel *shown = wizard.findChild<QLabel *>(QLatin1String(name));
            return shown ? shown->text() : QStringLiteral("<no label>");
        };
        const auto selected = [&]() {
            return QStringList{label("labelSelectedArticle"), label("labelSelectedLanguage"),
                               label("labelDoneIncompValues")};
        };
        QAbstractItemModel *values = wizard.valueView()->model();
        // A negative role asks for the column headers, any other for the data of the first value
        // row. Item roles are not negative, so -1 is free for this.
        const auto valueRow = [values](int role) {
            QStringList texts;
            for (int c = 0; c < values->columnCount(); ++c)
                texts << (role < 0 ? values->headerData(c, Qt::Horizontal).toString()
                                   : values->index(0, c).data(role).toString());
            return texts;
        };
        QCOMPARE(valueRow(-1), (QStringList{"AttributeId", "Description", "Unit", "Incompatible Value", "New Value"}));
        QCOMPARE(valueRow(Qt::DisplayRole), (QStringList{"ZZA001", "Attribute ZZA001", "mm", "12,5 mm", ""}));
        QCOMPARE(selected(), (QStringList{articles[0].ean, QStringLiteral("DE"), QStringLiteral("0 of 1")}));
        values->setData(values->index(0, OV_AttributeValueWizard::ColumnNewValue), QStringLiteral("13"));
        QCOMPARE(label("labelDoneIncompValues"), QStringLiteral("1 of 1"));
        // The value was counted after "13" was typed and drops out again here: a decision for no
        // value is complete but is not a new value.
        wizard.setNoValue(0);
        QCOMPARE(label("labelDoneIncompValues"), QStringLiteral("0 of 1"));

        BoxAnswerer answers;
        // Accepted without a box although the count says "0 of 1", because the save asks for
        // decided values and not for counted ones.
        wizard.on_pbSetNewValues_clicked();
        QCOMPARE(selected(), (QStringList{articles[1].ean, QStringLiteral("DE"), QStringLiteral("0 of 1")}));
        QCOMPARE(values->index(0, OV_AttributeValueWizard::ColumnUnit).data().toString(), QStringLiteral("cm"));
        QCOMPARE(values->index(0, OV_AttributeValueWizard::ColumnOldValue).data().toString(), QStringLiteral("7 mm"));
        values->setData(values->index(0, OV_AttributeValueWizard::ColumnNewValue), QStringLiteral("8"));
        wizard.on_pbSetNewValues_clicked();
        QCOMPARE(answers.boxes, QStringList());
        // After the last row nothing is current any more, but the labels go on naming the article
        // that was saved last.
        QVERIFY(!wizard.articleView()->currentIndex().isValid());
        QCOMPARE(label("labelSelectedArticle"), articles[1].ean);
        QCOMPARE(label("labelSelectedLanguage"), QStringLiteral("DE"));
    }

    // "Done Articles" counts the articles handed in: one is done once as
    // many of its rows are saved as rows of it were handed in, in
    // whichever language; with no language listed nothing is done.
    void valueWizardDoneArticles_data()
    {
        QTest::addColumn<bool>("twoArticles");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no language") << true << QStringList{} << 0 << QStringList{"0 of 2"};
        QTest::newRow("one of two") << true << QStringList{"DE"} << 2 << QStringList{"1 of 2", "2 of 2"};
        // The article was handed in once, so one saved row makes it done, although it is listed in
        // two languages. The second save leaves the count at "1 of 1".
        QTest::newRow("one article, two languages")
            << false << QStringList{"DE", "EN"} << 2 << QStringList{"1 of 1", "1 of 1"};
    }
    void valueWizardDoneArticles()
    {
        QFETCH(bool, twoArticles);
        QFETCH(QStringList, languages);
        QFETCH(int, saves);
        QFETCH(QStringList, shown);
        // With one article the wizard gets a single item, and the total in the label falls from 2
        // to 1.
        const QList<OV_ClassMigration_Item> rows = twoArticles ? twoWizardRows() : QList{wizardRow()};
        if (QTest::currentTestFailed())
            return;
        OV_AttributeValueWizard::selectedLanguages() = languages;
        OV_AttributeValueWizard wizard;
        wizard.init(10, rows);
        QLabel *done = wizard.findChild<QLabel *>(QStringLiteral("labelDoneArticles"));
        QVERIFY(done);
        QStringList seen{done->text()};
        BoxAnswerer answers;
        QAbstractItemModel *values = wizard.valueView()->model();
        for (int i = 0; i < saves; ++i) {
            // Each save moves on to the next row, so row 0 of the value model belongs to another
            // article or language in each round.
            values->setData(values->index(0, OV_AttributeValueWizard::ColumnNewValue), QString::number(20 + i));
            wizard.on_pbSetNewValues_clicked();
            seen << done->text();
        }
        QCOMPARE(answers.boxes, QStringList());
        // The first text was read before any save. It is dropped when there are saves and is the
        // one to compare when there are none.
        QCOMPARE(seen.mid(saves > 0 ? 1 : 0), shown);
    }

    // The article list has a column per attribute label, those with values
    // to decide first, showing the row's values in its language; another
    // attribute gets a column only where it has values in a listed
    // language. The columns to decide are red until their row is saved.
    void valueWizardArticleAttributeColumns_data()
    {
        // For "DE" the first article has the copied attribute with two values, shown as "steel,
        // oak", and the second has an empty cell. For "EN" that attribute has no value and gets no
        // column. Both "EN" cells read "12.5 mm", because the second article is a copy of the
        // first.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("cells");
        const QString toDecide = QStringLiteral("ZZA001 - Attribute ZZA001");
        const QString copied = QStringLiteral("ZZC003 - Attribute ZZC003");
        QTest::newRow("DE") << "DE" << QStringList{toDecide, copied} << QStringList{"12,5 mm|steel, oak", "7 mm|"};
        QTest::newRow("EN") << "EN" << QStringList{toDecide} << QStringList{"12.5 mm", "12.5 mm"};
    }
    void valueWizardArticleAttributeColumns()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, cells);
        QList<OV_ClassMigration_Item> rows = twoWizardRows();
        check(db.addAttribute(QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("ZZC003")));
        check(db.addValue(QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("DE"), QStringLiteral("steel")));
        check(db.addValue(QStringLiteral("Y"), QStringLiteral("B"), QStringLiteral("DE"), QStringLiteral("oak")));
        if (QTest::currentTestFailed())
            return;
        OV_eClassMigration_Tables &t = db.tables();
        OV_AttributeMigration_Item other;
        // An attribute that needs no decision; it is listed to inform the user and comes after
        // those to decide.
        other.kind = OV_AttributeMigration_Item::KindCopied;
        other.sourceItem = rowOf(t.attributes(), QStringLiteral("InternalClassId"), db.id(QStringLiteral("S")),
                                 QStringLiteral("B"));
        for (const char *value : {"X", "Y"})
            other.valuesByLanguage[QStringLiteral("DE")].append(rowOf(
                t.values(), QStringLiteral("InternalAttrId"), db.id(QStringLiteral("B")), QLatin1String(value)));
        // Added to the first article alone, which is why the second article's cell in that column
        // is empty.
        rows[0].attributes.append(other);
        OV_AttributeValueWizard::selectedLanguages() = QStringList{language};
        OV_AttributeValueWizard wizard;
        wizard.init(10, rows);
        QAbstractItemModel *list = wizard.articleView()->model();
        QStringList shownHeaders;
        for (int c = OV_AttributeValueWizard::ArticleFirstAttribute; c < list->columnCount(); ++c)
            shownHeaders << list->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shownHeaders, headers);
        QStringList shownCells;
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList row;
            for (int c = OV_AttributeValueWizard::ArticleFirstAttribute; c < list->columnCount(); ++c)
                row << list->index(r, c).data().toString();
            shownCells << row.join(QLatin1Char('|'));
        }
        QCOMPARE(shownCells, cells);

        // The first attribute column is the one to decide. Its delegate paints open cells red,
        // while the copied column has no delegate of its own.
        const int decided = OV_AttributeValueWizard::ArticleFirstAttribute;
        QVERIFY(qobject_cast<OV_eClassMigration_Invalid_Delegate *>(wizard.articleView()->itemDelegateForColumn(decided)));
        if (headers.size() > 1)
            QVERIFY(!wizard.articleView()->itemDelegateForColumn(decided + 1));
        // The state behind the red colour: true while the row still has a value to decide.
        const auto open = [list, decided](int row) {
            return list->index(row, decided).data(OV_eClassMigration_Invalid_Delegate::RoleOpen).toBool();
        };
        QVERIFY(open(0) && open(1));
        BoxAnswerer answers;
        QAbstractItemModel *values = wizard.valueView()->model();
        values->setData(values->index(0, OV_AttributeValueWizard::ColumnNewValue), QStringLiteral("13"));
        wizard.on_pbSetNewValues_clicked();
        QCOMPARE(answers.boxes, QStringList());
        // Saving clears the mark for the saved row and leaves that of the other article.
        QVERIFY(!open(0));
        QVERIFY(open(1));
    }

    // A value that cannot be written: the "DB error" box, status 11, and
    // nothing of the article stays written (its rows are not marked).
    void valueWizardWriteFailsAsAWhole()
    {
        const OV_ClassMigration_Item row = wizardRow();
        if (QTest::currentTestFailed())
            return;
        // Refuses a value row with the text 'FAIL', which the test then types as its new value.
        refuse(QStringLiteral("iv_wiz_value"), QStringLiteral("INSERT"), QStringLiteral("AttributesValues"),
               QStringLiteral("Value"), QStringLiteral("'FAIL'"));
        OV_AttributeValueWizard::selectedLanguages() = QStringList{QStringLiteral("DE")};
        OV_AttributeValueWizard wizard;
        wizard.init(10, {row});
        QList<int> statuses;
        // The wizard reports its failure to the dialog through this signal; here it is recorded in
        // place of the dialog.
        connect(&wizard, &OV_AttributeValueWizard::changeStatus, this, [&statuses](int s) { statuses << s; });
        QAbstractItemModel *values = wizard.valueView()->model();
        values->setData(values->index(0, OV_AttributeValueWizard::ColumnNewValue), QStringLiteral("FAIL"));
        BoxAnswerer answers;
        wizard.on_pbSetNewValues_clicked();
        // Dropped ahead of the checks, so that a failure among them does not leave it behind.
        check(BackendFixture::exec(db.connection.database(), QStringLiteral("DROP TRIGGER iv_wiz_value")));
        QCOMPARE(answers.boxes.size(), 1);
        QVERIFY2(answers.boxes.first().startsWith(QLatin1String("DB error|Error while saving data to the db:\n")),
                 qPrintable(answers.boxes.first()));
        QCOMPARE(statuses, QList<int>{11});
        const QString id = db.fixture.dialect().quote(QStringLiteral("Id"));
        // The marks on the source rows belong to the same save as the value. With the value
        // refused the classification is still "0", so the article counts as undone.
        QCOMPARE(valueOf(QStringLiteral("MigrationStatus"), QStringLiteral("Classification"), id + QStringLiteral(" = ?"),
                         {db.id(QStringLiteral("S"))})
                     .toString(),
                 QStringLiteral("0"));
        QVERIFY(valueOf(QStringLiteral("MigrationStatus"), QStringLiteral("ClassificationAttributes"),
                        id + QStringLiteral(" = ?"), {db.id(QStringLiteral("A"))})
                    .toString()
                != QLatin1String("1"));
    }

    // One incompatible value as the model keeps it: a value-list text is
    // shown whole and kept as its code, the value row takes the old value's
    // Sequence, the row's language and the target attribute's Id, and a
    // second input keeps the row's Id; "no value" decides without counting.
    void incompatibleModelKeepsTheInput()
    {
        const OV_ClassMigration_Item row = wizardRow();
        if (QTest::currentTestFailed())
            return;
        OV_AttributeWizard_Incompatible_Model model;
        // An empty model is not "all set". A wizard without a current article therefore cannot be
        // saved as if it were complete.
        QVERIFY(!model.allValuesSet());
        const OV_DataDef valuesDef = OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName());
        const auto valueField = [&valuesDef](const char *name) {
            return OV_eClassMigration::fieldId(valuesDef, QLatin1String(name));
        };
        OV_AttributeWizard_Incompatible_Model_Entry entry;
        entry.migrationRow = row;
        // The value row made by the model takes its language from here, so it has to be set before
        // any input.
        entry.migrationRow.language = QStringLiteral("DE");
        entry.migrationRow.needsValueWizard = true;
        entry.attributeRow = row.attributes.first();
        entry.oldValue = row.attributes.first().valuesByLanguage.value(QStringLiteral("DE")).first();
        // Tells the model that texts of the form "code - name" may be entered, from which it has
        // to keep the code.
        entry.hasValueList = true;
        entry.propertyCode = QStringLiteral("9999-1#02-ZZB002#001");
        model.resetRows({entry});
        // Column 4 is the new value and the one that can be edited; column 3 beside it shows the
        // old value.
        const QModelIndex cell = model.index(0, 4);
        QCOMPARE(model.data(cell, OV_eClassMigration_Invalid_Delegate::RoleOpen).toBool(), true);
        QCOMPARE(model.data(cell, OV_eClassMigration_Invalid_Delegate::RolePropertyCode).toString(), entry.propertyCode);
        QVERIFY(model.flags(cell) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, 3)) & Qt::ItemIsEditable));
        // An empty text is no decision. Leaving a value out has its own call, setNoValue().
        QVERIFY(!model.setData(cell, QString()));

        QVERIFY(model.setData(cell, QStringLiteral("BAA001 - red")));
        // A copy, so that the Id can be compared after the second input has changed the row.
        const OrveloItem first = model.rows.first().newValue;
        QCOMPARE(cell.data().toString(), QStringLiteral("BAA001 - red"));
        // "BAA001 - red" is displayed in full, but the code in front of the dash, "BAA001", is
        // what goes into the value row.
        QCOMPARE(first.value(valueField("Value")).toString(), QStringLiteral("BAA001"));
        QCOMPARE(first.value(valueField("Sequence")), entry.oldValue.value(valueField("Sequence")));
        QCOMPARE(first.value(valueField("Language")).toString(), QStringLiteral("DE"));
        QCOMPARE(first.value(valueField("InternalAttrId")).toUuid(), db.id(QStringLiteral("TA")));
        QCOMPARE(model.data(cell, OV_eClassMigration_Invalid_Delegate::RoleOpen).toBool(), false);
        QVERIFY(model.allValuesSet());
        QCOMPARE(model.doneCount(), 1);
        QVERIFY(model.setData(cell, QStringLiteral("BAA002 - blue")));
        // The second input changes the same value row. With a new Id each time, saving again would
        // add a row and not replace the first.
        QCOMPARE(model.rows.first().newValue.value(valueField("Id")), first.value(valueField("Id")));

        model.setNoValue(cell);
        QCOMPARE(cell.data().toString(), QStringLiteral("<Empty Value>"));
        // All values are decided and yet none counts as done, since no new value was given.
        QVERIFY(model.allValuesSet());
        QCOMPARE(model.doneCount(), 0);
    }

    // The split page's product model: an attribute column per title, one
    // for attributes of equal title, the "DE" value in its cells (empty
    // without one), cells of other classifications kept; the target text in
    // its column; the search over GroupDescription.
    void splitModelColumnsAndSearch()
    {
        const OV_DataDef classificationDef = OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName());
        const OV_DataDef attributesDef = OV_eClassMigration::dataDef(OV_eClassMigration::attributeDefName());
        const OV_DataDef valuesDef = OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName());
        // Builds an item from column names, because items store their values under the numeric ids
        // of the table's definition.
        const auto item = [](const OV_DataDef &def, const QList<std::pair<const char *, QVariant>> &fields) {
            OrveloItem row;
            for (const auto &[name, value] : fields)
                row.setValue(OV_eClassMigration::fieldId(def, QLatin1String(name)), value);
            return row;
        };
        const QUuid c1 = QUuid::createUuid();
        const QUuid c2 = QUuid::createUuid();
        const QUuid a1 = QUuid::createUuid();
        const QUuid a2 = QUuid::createUuid();
        OV_eClassMigration_ClassWizard_Model model;
        model.setSourceRows({item(classificationDef, {{"Id", c1}, {"GroupDescription", QStringLiteral("Bolts")}}),
                             item(classificationDef, {{"Id", c2}, {"GroupDescription", QStringLiteral("Nuts")}})});
        // The "EN" value stands before the "DE" one, so the cell has to be filled by language and
        // not by position.
        model.setAttributeValues({{a1,
                                   {item(valuesDef, {{"Language", QStringLiteral("EN")}, {"Value", QStringLiteral("12.5")}}),
                                    item(valuesDef, {{"Language", QStringLiteral("DE")}, {"Value", QStringLiteral("12,5")}})}}});
        const auto attribute = [&](const QUuid &id, const QUuid &classId) {
            return item(attributesDef, {{"Id", id},
                                        {"InternalClassId", classId},
                                        {"AttributeId", QStringLiteral("ZZA001")},
                                        {"Description", QStringLiteral("Length")}});
        };
        // Two calls for two classifications whose attributes have different ids but the same
        // title. They share one column: four fixed ones and this make 5.
        model.addAttributeColumns({{c1, {attribute(a1, c1)}}});
        model.addAttributeColumns({{c2, {attribute(a2, c2)}}});
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("ZZA001 - Length"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Target"));
        // The second call must not empty the cell that the first has filled.
        QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("12,5"));
        // The second attribute has no values, so its cell is empty.
        QCOMPARE(model.index(1, 4).data().toString(), QString());
        // Set for row 1 alone; row 0 has to stay without a target.
        model.setTarget(1, QStringLiteral("27010202 - Part"));
        QCOMPARE(model.index(1, model.targetColumn()).data().toString(), QStringLiteral("27010202 - Part"));
        QCOMPARE(model.index(0, model.targetColumn()).data().toString(), QString());
        QVERIFY(!(model.flags(model.index(0, 3)) & Qt::ItemIsEditable));

        OV_eClassMigration_ClassWizard_Model_Proxy proxy;
        proxy.setSourceModel(&model);
        // Asterisks allow any text around "ut", so "Nuts" is found. The capital "UT" finds
        // nothing, as the search respects case.
        proxy.setSearchPattern(QStringLiteral("*ut*"));
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.index(0, 2).data().toString(), QStringLiteral("Nuts"));
        proxy.setSearchPattern(QStringLiteral("*UT*"));
        QCOMPARE(proxy.rowCount(), 0);
        // An empty pattern switches the search off.
        proxy.setSearchPattern(QString());
        QCOMPARE(proxy.rowCount(), 2);
    }

    // Typed values by the target data type.
    void checkValue_data()
    {
        QTest::addColumn<QString>("dataType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::newRow("string") << "STRING" << "any text" << true << "";
        QTest::newRow("translatable string") << "STRING_TRANSLATABLE" << "Text" << true << "";
        QTest::newRow("integer") << "INTEGER_MEASURE" << "12" << true << "";
        // The type names have endings such as _COUNT and _MEASURE; the check goes by the basic
        // type, and both integer kinds accept whole numbers alone.
        QTest::newRow("integer refuses real") << "INTEGER_COUNT" << "12.5" << false << "No valid INTEGER!";
        QTest::newRow("real") << "REAL_MEASURE" << "12.5" << true << "";
        QTest::newRow("real refuses text") << "REAL_MEASURE" << "abc" << false << "No valid REAL / RATIONAL!";
        QTest::newRow("date") << "DATE" << "2024-02-29" << true << "";
        // 2024 is a leap year and 2023 is not, so a text in the right format still fails when the
        // day does not exist.
        QTest::newRow("no such date") << "DATE" << "2023-02-29" << false << "No valid DATE!\nFormat: yyyy-MM-dd";
        QTest::newRow("date format") << "DATE" << "29.02.2024" << false << "No valid DATE!\nFormat: yyyy-MM-dd";
        QTest::newRow("timestamp") << "TIMESTAMP" << "2024-02-29 13:45" << true << "";
        QTest::newRow("timestamp without time")
            << "TIMESTAMP" << "2024-02-29" << false << "No valid TIMESTAMP!\nFormat: yyyy-MM-dd hh:mm";
        QTest::newRow("time") << "TIME" << "13:45" << true << "";
        QTest::newRow("time with seconds") << "TIME" << "13:45:10" << false << "No valid TIME!\nFormat: hh:mm";
        // A type that is not known refuses any text, without a message.
        QTest::newRow("unknown type") << "UNKNOWN" << "x" << false << "";
        // A boolean is entered as one of the two value codes, not as a word.
        QTest::newRow("boolean yes code") << "BOOLEAN" << "CAA016" << true << "";
        QTest::newRow("boolean no code") << "BOOLEAN" << "CAA017" << true << "";
        QTest::newRow("boolean refuses other text")
            << "BOOLEAN" << "true" << false << "No valid BOOLEAN!\nValues: CAA016, CAA017";
        QTest::newRow("boolean code is case-sensitive")
            << "BOOLEAN" << "caa016" << false << "No valid BOOLEAN!\nValues: CAA016, CAA017";
    }
    void checkValue()
    {
        QFETCH(QString, dataType);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        QString seen;
        // On success the message stays empty, which the accepted rows check through the same
        // comparison.
        QCOMPARE(OV_eClassMigration_Invalid_Delegate::checkValue(text, dataType, &seen), accepted);
        QCOMPARE(seen, message);
    }

    // A typed value too long or of the wrong type never reaches the model.
    void delegateRefusesInput()
    {
        QStandardItemModel model(1, 1);
        auto *item = new QStandardItem;
        item->setData(QStringLiteral("INTEGER_COUNT"), OV_eClassMigration_Invalid_Delegate::RoleDataType);
        // The length limit comes with the cell, like the data type, so one delegate serves cells
        // of different attributes.
        item->setData(3, OV_eClassMigration_Invalid_Delegate::RoleMaxLength);
        model.setItem(0, 0, item);
        OV_eClassMigration_Invalid_Delegate delegate;
        QStringList refused;
        connect(&delegate, &OV_eClassMigration_Invalid_Delegate::wrongInput, this,
                [&refused](const QString &m) { refused << m; });
        QLineEdit editor;
        // "1234" is a valid integer but has four characters, one too many. "1.5" fits the length
        // and fails the type. "123" passes both.
        for (const char *typed : {"1234", "1.5", "123"}) {
            editor.setText(QLatin1String(typed));
            delegate.setModelData(&editor, &model, model.index(0, 0));
        }
        // One message per refused text and none for the accepted one. The length is checked before
        // the type.
        QCOMPARE(refused, (QStringList{QStringLiteral("Input was too long.\nMax length: 3"),
                                       QStringLiteral("No valid INTEGER!")}));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("123"));
    }

    // A cell whose class and property have a value list is edited in a
    // combo box that completes on any part of the texts and passes only an
    // allowed text to the model; a cell without one gets a line edit.
    void delegateOffersTheValueList()
    {
        // The cache finds a list by group id and property code together, so the same property can
        // allow other values in another class.
        const QStringList key{QStringLiteral("27010201"), QStringLiteral("9999-1#02-ZZB002#001")};
        auto *values = new OV_ValueCompleter_Model;
        values->setTexts({QStringLiteral("BAA001 - red"), QStringLiteral("BAA002 - blue")});
        OV_ValueCompleterCache::shared().insert(key, values);
        QStandardItemModel model(2, 1);
        // Both rows have the same property. Row 0 is in the class that has a list and row 1 is in
        // another, so the group id alone decides about the editor.
        for (int row = 0; row < 2; ++row) {
            auto *item = new QStandardItem;
            item->setData(QStringLiteral("STRING"), OV_eClassMigration_Invalid_Delegate::RoleDataType);
            item->setData(row == 0 ? key.first() : QStringLiteral("27019999"),
                          OV_eClassMigration_Invalid_Delegate::RoleGroupId);
            item->setData(key.last(), OV_eClassMigration_Invalid_Delegate::RolePropertyCode);
            model.setItem(row, 0, item);
        }
        OV_eClassMigration_Invalid_Delegate delegate;
        QWidget parent;
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        auto *combo = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        // Nothing is chosen in advance; the first entry must not be taken by accident.
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(combo->completer());
        // "RED" finds "BAA001 - red": the completion looks inside the text and ignores case.
        combo->completer()->setCompletionPrefix(QStringLiteral("RED"));
        QCOMPARE(combo->completer()->completionCount(), 1);
        QCOMPARE(combo->completer()->currentCompletion(), QStringLiteral("BAA001 - red"));

        // Part of an entry is enough to search but not to accept. "red" equals no allowed text, so
        // the cell stays empty.
        combo->setEditText(QStringLiteral("red"));
        delegate.setModelData(combo, &model, model.index(0, 0));
        QCOMPARE(model.index(0, 0).data().toString(), QString());
        combo->setCurrentIndex(1);
        delegate.setModelData(combo, &model, model.index(0, 0));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("BAA002 - blue"));

        // The cell's value text selects its entry when the editor opens.
        model.setData(model.index(0, 0), QStringLiteral("BAA001 - red"), OV_eClassMigration_Invalid_Delegate::RoleValueText);
        delegate.setEditorData(combo, model.index(0, 0));
        QCOMPARE(combo->currentIndex(), 0);

        // Without a list for its class the cell gets a plain line edit.
        std::unique_ptr<QWidget> plain(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(1, 0)));
        QVERIFY(qobject_cast<QLineEdit *>(plain.get()));
        // The cache is shared by the whole program, so it is emptied for the tests that follow.
        OV_ValueCompleterCache::shared().clear();
    }

    // The wizard's value cells name the target class and property, so a
    // value list of them is offered; a new run empties the cache; a property
    // without allowed values in the target release has none.
    void valueWizardCellsFindTheirValueList()
    {
        OV_ClassMigration_Item row = wizardRow();
        if (QTest::currentTestFailed())
            return;
        const QString code = QStringLiteral("9999-1#02-ZZB002#001");
        row.attributes[0].targetProperty.setValue(10309, code);
        manager()->state().versionNames.insert(11, release11);
        // An entry as an earlier run would have left it. init() has to remove it, or the new run
        // could offer values of another release.
        const QStringList stale{QStringLiteral("X"), QStringLiteral("Y")};
        OV_ValueCompleterCache::shared().insert(stale, new OV_ValueCompleter_Model);
        OV_AttributeValueWizard::selectedLanguages() = QStringList{QStringLiteral("DE")};
        OV_AttributeValueWizard wizard;
        wizard.init(10, {row});
        QVERIFY(!OV_ValueCompleterCache::shared().contains(stale));
        // The property has no allowed values in the database yet. The call says so and leaves no
        // empty list in the cache, which would lead to a combo box without entries.
        QVERIFY(!wizard.loadValueModel(QStringLiteral("27010201"), {code}));
        QVERIFY(!OV_ValueCompleterCache::shared().contains({QStringLiteral("27010201"), code}));

        auto *values = new OV_ValueCompleter_Model;
        values->setTexts({QStringLiteral("BAA001 - red")});
        OV_ValueCompleterCache::shared().insert({QStringLiteral("27010201"), code}, values);
        // With a list in the cache the call succeeds, although the database still has none.
        QVERIFY(wizard.loadValueModel(QStringLiteral("27010201"), {code}));
        QTableView *view = wizard.valueView();
        const QModelIndex cell = view->model()->index(0, OV_AttributeValueWizard::ColumnNewValue);
        // The editor is created through the wizard's own view and delegate. The cell thus has to
        // supply the class and the property code by which the list is found.
        std::unique_ptr<QWidget> editor(
            view->itemDelegateForColumn(OV_AttributeValueWizard::ColumnNewValue)
                ->createEditor(view->viewport(), QStyleOptionViewItem(), cell));
        auto *combo = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(combo);
        QCOMPARE(combo->itemText(0), QStringLiteral("BAA001 - red"));
        OV_ValueCompleterCache::shared().clear();
    }

    // A value chosen from the target release's value list is offered in
    // the wizard and written as its value code.
    void valueWizardWritesTheChosenValueCode()
    {
        OV_ClassMigration_Item row = wizardRow();
        if (QTest::currentTestFailed())
            return;
        const QString code = QStringLiteral("9999-1#02-ZZB002#001");
        row.attributes[0].targetProperty.setValue(10309, code);
        // Seeded before init(), which loads the lists of the target release.
        seedValueList(code);
        if (QTest::currentTestFailed())
            return;
        manager()->state().versionNames.insert(11, release11);
        OV_AttributeValueWizard::selectedLanguages() = QStringList{QStringLiteral("DE")};
        OV_AttributeValueWizard wizard;
        wizard.init(10, {row});
        OV_ValueCompleter_Model *values = OV_ValueCompleterCache::shared().model({QStringLiteral("27010201"), code});
        QVERIFY(values);
        // Compared as a set, since the order of the values is of no interest here.
        QCOMPARE(values->allowedTexts, (QSet<QString>{QStringLiteral("BAA001 - red"), QStringLiteral("BAA002 - blue")}));
        QAbstractItemModel *cells = wizard.valueView()->model();
        cells->setData(cells->index(0, OV_AttributeValueWizard::ColumnNewValue), QStringLiteral("BAA002 - blue"));
        BoxAnswerer answers;
        wizard.on_pbSetNewValues_clicked();
        QCOMPARE(answers.boxes, QStringList());
        const QString attr = db.fixture.dialect().quote(QStringLiteral("InternalAttrId"));
        // The value row holds "BAA002", the code, and not the displayed text "BAA002 - blue".
        QCOMPARE(valueOf(QStringLiteral("Value"), QStringLiteral("AttributesValues"), attr + QStringLiteral(" = ?"),
                         {db.id(QStringLiteral("TA"))})
                     .toString(),
                 QStringLiteral("BAA002"));
        OV_ValueCompleterCache::shared().clear();
    }

    // Two values of one property with a value list: the second cannot take
    // the value code the first holds ("Invalid value" box, cell unchanged);
    // another code, or the first value's own code again, is taken, and
    // "Set new values" writes both codes.
    void valueWizardRefusesADuplicateValueCode()
    {
        OV_ClassMigration_Item row = wizardRow();
        const QString code = QStringLiteral("9999-1#02-ZZB002#001");
        row.attributes[0].targetProperty.setValue(10309, code);
        seedValueList(code);
        // A second "DE" value of the same attribute, stored first and then added to the row in
        // memory, as the wizard shows what it is handed.
        check(db.addValue(QStringLiteral("V2"), QStringLiteral("A"), QStringLiteral("DE"), QStringLiteral("13 mm")));
        if (QTest::currentTestFailed())
            return;
        row.attributes[0].valuesByLanguage[QStringLiteral("DE")].append(
            rowOf(db.tables().values(), QStringLiteral("InternalAttrId"), db.id(QStringLiteral("A")), QStringLiteral("V2")));
        manager()->state().versionNames.insert(11, release11);
        OV_AttributeValueWizard::selectedLanguages() = QStringList{QStringLiteral("DE")};
        OV_AttributeValueWizard wizard;
        wizard.init(10, {row});
        QAbstractItemModel *cells = wizard.valueView()->model();
        QCOMPARE(cells->rowCount(), 2);
        const QModelIndex first = cells->index(0, OV_AttributeValueWizard::ColumnNewValue);
        const QModelIndex second = cells->index(1, OV_AttributeValueWizard::ColumnNewValue);
        BoxAnswerer answers;
        QVERIFY(cells->setData(first, QStringLiteral("BAA001 - red")));
        // One attribute cannot hold the same code twice, so the input is refused and setData()
        // returns false. The cell stays as it was, empty here.
        QVERIFY(!cells->setData(second, QStringLiteral("BAA001 - red")));
        QTRY_COMPARE(answers.boxes, QStringList{QStringLiteral("Invalid value|Dupplicate value for attribute code \"")
                                                + code + QLatin1Char('"')});
        QCOMPARE(second.data().toString(), QString());
        QVERIFY(cells->setData(second, QStringLiteral("BAA002 - blue")));
        // A value does not clash with itself: entering the code it already holds is accepted.
        QVERIFY(cells->setData(first, QStringLiteral("BAA001 - red")));
        // The bare code without the name is recognised too. The second value holds BAA002 by now,
        // so this is refused with a second box.
        QVERIFY(!cells->setData(first, QStringLiteral("BAA002")));
        QTRY_COMPARE(answers.boxes.size(), 2);
        wizard.on_pbSetNewValues_clicked();
        // Still two boxes: saving brings up no further one, since both values are set and differ.
        QCOMPARE(answers.boxes.size(), 2);
        const QString attr = db.fixture.dialect().quote(QStringLiteral("InternalAttrId"));
        const QString value = db.fixture.dialect().quote(QStringLiteral("Value"));
        for (const char *written : {"BAA001", "BAA002"})
            QCOMPARE(db.count(QStringLiteral("AttributesValues"), attr + QStringLiteral(" = ? AND ") + value + QStringLiteral(" = ?"),
                              {db.id(QStringLiteral("TA")), QLatin1String(written)}),
                     1);
        OV_ValueCompleterCache::shared().clear();
    }

    // Articles without a classification stop after the load.
    void noClassificationStops()
    {
        seedChain();
        // Removes the classification from the seeded chain and leaves the rules, so the checks
        // before the run pass and the articles are what stops it.
        check(BackendFixture::exec(db.connection.database(),
                                   QStringLiteral("DELETE FROM ") + db.sqlTable(QStringLiteral("Classification"))));
        auto dialog = openDialog();
        QVERIFY(dialog);
        choose(*dialog, release9, release11);
        BoxAnswerer answers;
        clickStart(*dialog);
        QTRY_COMPARE(answers.boxes,
                     QStringList{QStringLiteral("No classification|The selected articles do not have a "
                                                "classification.\nPerhapes the pool has a classification.")});
        // The driver has been started and stopped again. No ticket is written, as there would be
        // nothing to continue.
        QCOMPARE(dialog->startPage()->driver()->stage(), OV_eClassMigration_RunDriver::Stage::Stopped);
        QCOMPARE(db.count(QStringLiteral("MigrationJobTickets")), 0);
    }

    // The finished ticket cannot be written: the error box, no "Migration
    // finished!", the ticket stays at its last finished step.
    void failedTicketWriteIsNoFinishedRun()
    {
        seedChain();
        // Refuses an update to status 2, the finished state. The status 3 written after each step
        // still passes, so the run gets as far as its very last write.
        refuse(QStringLiteral("iv_wiz_ticket"), QStringLiteral("UPDATE"), QStringLiteral("MigrationJobTickets"),
               QStringLiteral("Status"), QStringLiteral("2"));
        QStringList boxes;
        QStringList pages;
        runStoppedByTrigger(QStringLiteral("iv_wiz_ticket"), &boxes, &pages);
        if (QTest::currentTestFailed())
            return;
        // A single box, the error. A second one would mean that the run was also announced as
        // finished.
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QLatin1String("Error|")), qPrintable(boxes.first()));
        QCOMPARE(ticketValue(QStringLiteral("Status")).toInt(), 3);
        // Both steps are complete and recorded, hence 11.1 with status 3. The migrated row of 11.1
        // stays as well; just the final mark on the ticket is absent.
        QCOMPARE(ticketValue(QStringLiteral("LastEditedVersion")).toString(), release11);
        QCOMPARE(classificationsIn(release11), 1);
    }
};

IV_TEST_CLASS(TestMigrationDialog)
#include "tst_migration_dialog.moc"
