// The group-map import and export dialogs offscreen on the run's back end:
// the option buttons, the refusals before a job starts, the group system
// of the chosen assortment, the warnings window, the export file's name
// and the overwrite question.

#include "DialogDbFixture.h"
#include "TestMain.h"

#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/groupsystem/GroupMapExportDialog.h"
#include "gui/groupsystem/GroupMapImportDialog.h"
#include "gui/groupsystem/GroupMapImportWarnings.h"
#include "models/OV_AssortmentModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>

namespace {

// seed() stores an article with each of these two EANs in the pool and in the SHOP assortment, so
// an import can find both.
const QString E1 = QStringLiteral("4000000000017");
const QString E2 = QStringLiteral("4000000000024");
// Boxes are recorded as title, a bar and text; all expected boxes below are written this way.
const QString kDone = QStringLiteral("Done|Import finished!");

// The tables that seed() and the tests write to. seed() empties them before each test, so a table
// that a new test fills belongs in this list, or its rows carry over into the next test.
const QStringList kTables{QStringLiteral("Assortments"), QStringLiteral("Article"), QStringLiteral("GroupSystem"),
                          QStringLiteral("GroupSystemEntry"), QStringLiteral("GroupMap"),
                          QStringLiteral("AssortmentXGroupMap"), QStringLiteral("GroupMapEntry")};

// With IV_SHOT_DIR set, the widget as a PNG file there (for a person to
// look at; scripts/screenshots-groupmaps.sh).
void shoot(QWidget *widget, const char *name)
{
    // Does nothing when the variable is unset or empty. The folder has to exist, since save() does
    // not create one, and a picture that could not be saved does not fail the test.
    if (!qEnvironmentVariableIsEmpty("IV_SHOT_DIR"))
        widget->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QLatin1Char('/') + QLatin1String(name));
}

// Closes the warnings window when it runs and keeps its text.
class WarningsReader : public QObject
{
public:
    // The window is modal and opened by the dialog's own code, so the test cannot reach it by a
    // direct call. The timer keeps firing in the window's event loop and looks every 10 ms for a
    // modal widget of this type; other modal boxes are left alone.
    WarningsReader()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *window = qobject_cast<GroupMapImportWarnings *>(QApplication::activeModalWidget());
            if (!window || !window->isVisible())
                return;
            // The text is read before OK is clicked, as the window need not exist any longer once
            // it has closed.
            texts << window->findChild<QTextEdit *>(QStringLiteral("teWarnings"))->toPlainText();
            shoot(window, "groupmap-import-warnings.png");
            window->findChild<QPushButton *>(QStringLiteral("pbOk"))->click();
        });
        m_timer.start(10);
    }
    // One text per window that was closed; an empty list means that no warnings window was seen.
    QStringList texts;

private:
    QTimer m_timer;
};

// A missing child ends the run with its name in the message, so callers can use the result without
// a null check. Renaming a widget in a dialog shows up here.
template <class T>
T *child(QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace

// init() gives each test row freshly seeded tables and an empty folder. A test then builds a
// dialog on the shared models, sets its widgets by object name, creates the answerers before it
// clicks the button, and waits with a time limit, because the job ends later than the click. What
// counts at the end is the list of boxes seen, whether the dialog is still open, and the stored
// entries or the files in the folder.
class TestGroupMapDialogs : public QObject
{
    Q_OBJECT
    DialogDbFixture db;
    // Set once by initTestCase() and checked in init(), so no test touches a back end that could
    // not be set up.
    QString problem;
    // Dialogs get a pointer to this model and to codecs; as members both outlive the dialogs,
    // which are locals of the tests.
    OV_AssortmentModel assortments;
    // UTF-8 is deliberately usable as a check here: it is the last entry, so a dialog that shows
    // it at the start has not just taken the first one.
    QStringListModel codecs{QStringList{"ISO-8859-1", "UTF-16LE", "UTF-8"}};
    QUuid poolId, shopId, otherId, systemId, mapId;
    // Group name to the id of its GroupSystemEntry. It also holds "N", which is a node and not a
    // leaf.
    QHash<QString, QUuid> leaves;
    std::unique_ptr<QTemporaryDir> dir;

    // Names are quoted by the dialect, which a column called "Group" needs, and values are bound:
    // two columns give "(?,?)". There must be one value for each column. Returns an empty string
    // or the error.
    QString insert(const QString &table, const QStringList &columns, QVariantList values)
    {
        QStringList quoted;
        for (const QString &c : columns)
            quoted << db.dialect().quote(c);
        // Ids have to come in as QUuid to be turned into the form the back end stores; an id
        // passed as a string is written as plain text.
        for (QVariant &v : values)
            if (v.userType() == QMetaType::QUuid)
                v = db.uuid(v.toUuid());
        return db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(db.dialect().quote(table), quoted.join(','), QStringList(columns.size(), "?").join(',')),
                       values);
    }
    QString addAssortment(QUuid *id, const QString &code, const QString &shortCode, QList<Orvelo_Assortment> *rows)
    {
        Orvelo_Assortment a;
        *id = QUuid::createUuid();
        a.setId(*id);
        a.setGln(code);
        a.setClientId(db.clientId());
        a.setName(code + " assortment");
        a.setHerstellerKuerzel(shortCode);
        // The same object goes into the list for the model and into the table, so the dialogs'
        // list and the database agree. The name is made from the code: "SHOP" becomes "SHOP
        // assortment", the name the tests select.
        rows->append(a);
        Orvelo_Assortment_Db_Object *table = Orvelo_Assortment_Db_Object::instance();
        return table->insertAssortment(a) ? QString() : table->lastError();
    }
    QString seed()
    {
        // The first error is kept: each later database step runs only while p is empty, and init()
        // shows what is returned.
        QString p = db.clear(kTables);
        QList<Orvelo_Assortment> rows;
        if (p.isEmpty())
            p = addAssortment(&poolId, Orvelo_Assortment_Db_Object::poolAssortmentCode(), QString(), &rows);
        // The slash in the short code is there for the export test, which expects it as "HK_1" in
        // the file name.
        if (p.isEmpty())
            p = addAssortment(&shopId, "SHOP", "HK/1", &rows);
        if (p.isEmpty())
            p = addAssortment(&otherId, "OTHER", QString(), &rows);
        // The order of the rows is the order in the assortment box: 0 is the pool, 1 is SHOP, 2 is
        // OTHER. exportGroupSystemBox() selects by these numbers.
        assortments.resetRows(rows);
        const QStringList articleColumns{"Id", "EAN", "AssortmentId", "Deleted"};
        for (const QUuid &assortment : {poolId, shopId})
            for (const QString &ean : {E1, E2})
                if (p.isEmpty())
                    p = insert("Article", articleColumns, {QUuid::createUuid(), ean, assortment, 0});
        systemId = QUuid::createUuid();
        // "Alpha" is a group system that no assortment is linked to, so its id is not kept. It
        // serves as the wrong choice in importRefusals() and as the first entry of the export box.
        if (p.isEmpty())
            p = insert("GroupSystem", {"Id", "Name"}, {QUuid::createUuid(), QString("Alpha")});
        if (p.isEmpty())
            p = insert("GroupSystem", {"Id", "Name"}, {systemId, QString("Shelves")});
        leaves.clear();
        // "N" is a node, so that an import into it gives a warning; "LÄ" has a letter whose bytes
        // differ between ISO-8859-1 and UTF-8.
        for (const auto &[group, type] : {std::pair{QString("N"), QString("node")}, {QString("L1"), QString("leaf")},
                                          {QString("L2"), QString("leaf")}, {QString("LÄ"), QString("leaf")}}) {
            leaves.insert(group, QUuid::createUuid());
            if (p.isEmpty())
                p = insert("GroupSystemEntry", {"Id", "GroupSystemId", "GroupId", "GroupType"},
                           {leaves.value(group), systemId, group, type});
        }
        mapId = QUuid::createUuid();
        // The map's name is the assortment's id as text, without braces, so it is passed as a
        // string and not converted by insert().
        if (p.isEmpty())
            p = insert("GroupMap", {"Id", "GroupSystemId", "Name"},
                       {mapId, systemId, shopId.toString(QUuid::WithoutBraces)});
        // This row is what ties SHOP to "Shelves". The pool and OTHER get none, which the hint and
        // the export box tests rely on.
        if (p.isEmpty())
            p = insert("AssortmentXGroupMap", {"AssortmentId", "GroupMapId"}, {shopId, mapId});
        return p;
    }
    // Takes pairs such as "L1/4000000000017", group before EAN, and stores them as active entries
    // of SHOP's map. The group has to be one that seed() put into leaves. It stops at the first
    // error; pairs before it stay stored.
    QString addEntries(const QStringList &pairs)
    {
        for (const QString &pair : pairs) {
            const QStringList g = pair.split('/');
            const QString p = insert("GroupMapEntry", {"Id", "GroupMapId", "Group", "EAN", "GroupSystemEntryId", "Deleted"},
                                     {QUuid::createUuid(), mapId, g.at(0), g.at(1), leaves.value(g.at(0)), 0});
            if (!p.isEmpty())
                return p;
        }
        return QString();
    }
    QStringList activePairs()
    {
        QSqlQuery query(db.db());
        // Only entries with Deleted = 0 count, so it makes no difference whether an import removes
        // a row or marks it as deleted.
        query.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = 0")
                          .arg(db.dialect().quote("Group"), db.dialect().quote("EAN"),
                               db.dialect().quote("GroupMapEntry"), db.dialect().quote("Deleted")));
        QStringList out;
        // A failed query gives a text instead of an empty list, so it cannot pass where a test
        // expects no entries.
        if (!query.exec())
            return {"query failed"};
        while (query.next())
            out << query.value(0).toString() + '/' + query.value(1).toString();
        out.sort();
        return out;
    }
    // Returns the full path, or an empty string when the file could not be opened or was not taken
    // whole. The file is closed on return, before a dialog reads it.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir->filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
    }
    // Clicks the button and waits until the dialog is closed or the job
    // gave its last answer.
    static void clickAndWait(QDialog &dialog, QPushButton *button)
    {
        button->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible() || button->isEnabled(), 20000);
        QThreadPool::globalInstance()->waitForDone(20000);
        QTest::qWait(50);
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("gmapdlg"));
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QCOMPARE(seed(), QString());
        // A new folder for each test row; the assignment removes the one before together with its
        // files, so the file lists checked below start out empty.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanupTestCase()
    {
        // Work left in the global thread pool gets up to 30 seconds to end before the back end is
        // taken away.
        QThreadPool::globalInstance()->waitForDone(30000);
        db.tearDown();
    }

    // Each radio button runs its option on the stored entries.
    void importOptions_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("active");
        // The file always holds the pair L1 with E1. Create adds it to the stored L2 pair, Delete
        // takes it away from two stored pairs and leaves L2, and Delete and Create drops L2 and
        // leaves only the file's pair.
        QTest::newRow("Create or Update") << "rbCreate" << QStringList{"L1/" + E1, "L2/" + E2};
        QTest::newRow("Delete") << "rbDelete" << QStringList{"L2/" + E2};
        QTest::newRow("Delete and Create") << "rbDeleteCreate" << QStringList{"L1/" + E1};
    }
    void importOptions()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, active);
        QCOMPARE(addEntries({"L2/" + E2}), QString());
        // Option 1 needs the file's pair stored too.
        if (button == "rbDelete")
            QCOMPARE(addEntries({"L1/" + E1}), QString());
        GroupMapImportDialog dialog(&assortments, &codecs);
        dialog.show();
        dialog.selectAssortment("SHOP assortment");
        // Only the assortment was chosen; the group system follows from its map, and the box
        // itself is locked.
        QCOMPARE(child<QComboBox>(dialog, "cbGroupSystem")->currentText(), QString("Shelves"));
        QVERIFY(!child<QComboBox>(dialog, "cbGroupSystem")->isEnabled());
        QVERIFY(!child<QLabel>(dialog, "lbGroupSystemHint")->isVisible());
        child<QLineEdit>(dialog, "leImportPath")->setText(writeFile("map.csv", ("Group;EAN\nL1;" + E1 + "\n").toUtf8()));
        dialog.findChild<QRadioButton *>(button)->setChecked(true);
        // Both must exist before the click, as the boxes they close are modal and would otherwise
        // wait for a user.
        ModalAnswerer answers;
        WarningsReader warnings;
        child<QPushButton>(dialog, "pbImport")->click();
        // No second job while one runs.
        QVERIFY(!child<QPushButton>(dialog, "pbImport")->isEnabled());
        // The dialog closes by itself after a successful import, so this also waits for the job's
        // end.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 20000);
        QCOMPARE(answers.seen, QStringList{kDone});
        QCOMPARE(warnings.texts, QStringList());
        QCOMPARE(activePairs(), active);
    }

    // The box cannot be chosen: for an assortment without a group system
    // the dialog says why it stays empty, and how to change that.
    void groupSystemHint()
    {
        GroupMapImportDialog dialog(&assortments, &codecs);
        // A child widget counts as visible only when its window is shown, so without this call the
        // check of the hint could not succeed.
        dialog.show();
        dialog.selectAssortment("OTHER assortment");
        QCOMPARE(child<QComboBox>(dialog, "cbGroupSystem")->currentText(), QString());
        auto *hint = child<QLabel>(dialog, "lbGroupSystemHint");
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QString("The assortment \"OTHER assortment\" is linked to no group system, so there is "
                                       "none to import into. Assign a group system to it in the assortment "
                                       "configuration first."));
        // The hint must go again when an assortment with a group system is chosen in the same
        // dialog.
        dialog.selectAssortment("SHOP assortment");
        QVERIFY(!hint->isVisible());
    }

    // Input the dialog refuses before any job starts.
    void importRefusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("assortment");
        QTest::addColumn<QString>("groupSystem");
        QTest::addColumn<QString>("box");
        // The first three rows write real files with valid content, so it is the name alone that
        // gets them refused. For "map.csv.bak" the part after the last dot decides.
        const QString noFile = "No file|Please select a csv file!";
        QTest::newRow("no suffix") << "map" << "SHOP assortment" << QString() << noFile;
        QTest::newRow("other suffix") << "map.txt" << "SHOP assortment" << QString() << noFile;
        QTest::newRow("csv before the last dot") << "map.csv.bak" << "SHOP assortment" << QString() << noFile;
        QTest::newRow("names matching no entry")
            << "map.csv" << "nothing" << "nothing" << "Missing input|Please select a groupsystem and an assortment!";
        QTest::newRow("assortment without a group system")
            << "map.csv" << "OTHER assortment" << QString()
            << "Missing input|Please select a groupsystem and an assortment!";
        // "Alpha" exists and can be selected, but SHOP's map belongs to "Shelves", so this row
        // gets past the missing-input check and meets the next one.
        QTest::newRow("group system not the assortment's")
            << "map.csv" << "SHOP assortment" << "Alpha"
            << "No group system|This assortment does not have this group system assigned to!\nPlease first assign a "
               "group system in the assortment configuration!";
    }
    void importRefusals()
    {
        QFETCH(QString, file);
        QFETCH(QString, assortment);
        QFETCH(QString, groupSystem);
        QFETCH(QString, box);
        GroupMapImportDialog dialog(&assortments, &codecs);
        dialog.show();
        dialog.selectAssortment(assortment);
        // An empty name means that the group system the dialog picked for the assortment is left
        // as it is.
        if (!groupSystem.isEmpty())
            dialog.selectGroupSystem(groupSystem);
        // The content would import without trouble, so a refusal that did not hold would leave L1
        // with E1 in the table and the last check would notice.
        child<QLineEdit>(dialog, "leImportPath")->setText(writeFile(file, ("Group;EAN\nL1;" + E1 + "\n").toUtf8()));
        ModalAnswerer answers;
        child<QPushButton>(dialog, "pbImport")->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.seen, QStringList{box}, 5000);
        QVERIFY(dialog.isVisible());
        QVERIFY(child<QPushButton>(dialog, "pbImport")->isEnabled());
        QCOMPARE(activePairs(), QStringList());
    }

    // A suffix in capitals is a csv file; the chosen encoding reads it;
    // the warnings show in their window before the end.
    void importWarningsAndEncoding()
    {
        GroupMapImportDialog dialog(&assortments, &codecs);
        dialog.show();
        QCOMPARE(child<QComboBox>(dialog, "cbEncoding")->currentText(), QString("UTF-8"));
        dialog.selectAssortment("SHOP assortment");
        child<QComboBox>(dialog, "cbEncoding")->setCurrentText("ISO-8859-1");
        // Line by line: LÄ with E1 is stored; N is a node, so its line only gives a warning; the
        // repeated LÄ line finds E1 already in the group and gives the second. One entry is left.
        const QString text = "Group;EAN\nLÄ;" + E1 + "\nN;" + E2 + "\nLÄ;" + E1 + "\n";
        // As Latin-1 the Ä is a single byte that is not valid UTF-8 in this place, so the group is
        // found only if the dialog reads the file with the encoding chosen above.
        child<QLineEdit>(dialog, "leImportPath")->setText(writeFile("MAP.CSV", text.toLatin1()));
        shoot(&dialog, "groupmap-import-dialog.png");
        ModalAnswerer answers;
        WarningsReader warnings;
        child<QPushButton>(dialog, "pbImport")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible() && !warnings.texts.isEmpty(), 20000);
        // One window with both warnings, a line for each, in the order of the file.
        QCOMPARE(warnings.texts,
                 QStringList{"Group N is no leaf\nEAN " + E1 + " is already in group LÄ\n"});
        QCOMPARE(answers.seen, QStringList{kDone});
        QCOMPARE(activePairs(), QStringList{"LÄ/" + E1});
    }

    // A failing job shows its error, keeps the dialog open and offers
    // Import again.
    void importErrorReenables()
    {
        GroupMapImportDialog dialog(&assortments, &codecs);
        dialog.show();
        dialog.selectAssortment("SHOP assortment");
        // The two header columns are swapped, which is enough for the file to count as wrongly
        // formatted.
        child<QLineEdit>(dialog, "leImportPath")->setText(writeFile("map.csv", "EAN;Group\n"));
        ModalAnswerer answers;
        child<QPushButton>(dialog, "pbImport")->click();
        // Waits for both, because the error box and the button's return need not come at the same
        // moment.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(dialog, "pbImport")->isEnabled() && !answers.seen.isEmpty(), 20000);
        QCOMPARE(answers.seen, QStringList{"Error|Wrong csv format!\nPlease use the template."});
        QVERIFY(dialog.isVisible());
        QVERIFY(child<QPushButton>(dialog, "pbCancel")->isEnabled());
        // The progress text has to be cleared as well, or the open dialog would look as if the job
        // were still running.
        QCOMPARE(child<QLabel>(dialog, "labelProgress")->text(), QString());
    }

    // The group-system box follows the assortment's map; without a map it
    // keeps its entry.
    void exportGroupSystemBox()
    {
        // With no names given the dialog starts on row 0, the pool. It has no map, so the
        // group-system box stays on its first entry, "Alpha".
        GroupMapExportDialog dialog(&assortments, QString(), QString());
        QCOMPARE(child<QComboBox>(dialog, "cbAssortment")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(dialog, "cbGroupSystem")->currentText(), QString("Alpha"));
        child<QComboBox>(dialog, "cbAssortment")->setCurrentIndex(1);
        QCOMPARE(child<QComboBox>(dialog, "cbGroupSystem")->currentText(), QString("Shelves"));
        // OTHER has no map either, so "Shelves" stays from the assortment chosen before.
        child<QComboBox>(dialog, "cbAssortment")->setCurrentIndex(2);
        QCOMPARE(child<QComboBox>(dialog, "cbGroupSystem")->currentText(), QString("Shelves"));
        // The group system asked for loses to the one the assortment is mapped to.
        GroupMapExportDialog preselected(&assortments, "Alpha", "SHOP assortment");
        QCOMPARE(child<QComboBox>(preselected, "cbGroupSystem")->currentText(), QString("Shelves"));
    }

    // A group system that cannot be read is said, and the box shows none
    // rather than an entry that may not be the assortment's; Export then
    // asks for one.
    void exportUnreadableGroupSystem_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("box");
        // The first row makes the lookup of the assortment's map fail, the second the reading of
        // the list itself; the two have different messages.
        QTest::newRow("the assortment's") << "AssortmentXGroupMap"
                                          << "Error|The group system of the assortment could not be read: ";
        QTest::newRow("the list") << "GroupSystem" << "Error|The group systems could not be read: ";
    }
    void exportUnreadableGroupSystem()
    {
        QFETCH(QString, table);
        QFETCH(QString, box);
        const QString hidden = table + QStringLiteral("_hidden");
        const auto rename = [this](const QString &from, const QString &to) {
            return db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(db.dialect().quote(from), db.dialect().quote(to)));
        };
        QCOMPARE(rename(table, hidden), QString());
        GroupMapExportDialog dialog(&assortments, QString(), "SHOP assortment");
        // The table is away only while the dialog is constructed. It gets its name back before the
        // other checks, since a failing one would leave the test and the next seed() would not
        // find the table.
        QCOMPARE(rename(hidden, table), QString());
        ModalAnswerer answers;
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(!answers.seen.isEmpty(), 5000);
        // Every box must carry more than the fixed text, that is, a reason after the colon.
        for (const QString &seen : std::as_const(answers.seen))
            QVERIFY2(seen.startsWith(box) && seen.size() > box.size(), qPrintable(seen));
        QCOMPARE(child<QComboBox>(dialog, "cbGroupSystem")->currentIndex(), -1);
        // Emptied so that the comparison after the Export click sees only the box of that click.
        answers.seen.clear();
        child<QLineEdit>(dialog, "lePath")->setText(dir->path());
        child<QPushButton>(dialog, "pbExport")->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.seen, QStringList{"No selected|Please select a assortment and a groupsystem!"}, 5000);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
    }

    // The file goes into the folder under the group system's name and the
    // short code, both cleaned; an existing file is kept unless the user
    // says Yes.
    void exportWritesTheFile_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        // "answer" is what the answerer gives to each box. With a new file there is no overwrite
        // question, so Yes meets only the closing message.
        QTest::newRow("new file") << false << int(QMessageBox::Yes) << true;
        QTest::newRow("existing, overwrite") << true << int(QMessageBox::Yes) << true;
        QTest::newRow("existing, keep") << true << int(QMessageBox::No) << false;
    }
    void exportWritesTheFile()
    {
        QFETCH(bool, existing);
        QFETCH(int, answer);
        QFETCH(bool, written);
        QCOMPARE(addEntries({"L1/" + E1}), QString());
        // Built from "Shelves" and the short code "HK/1", whose slash becomes an underscore; left
        // as it was, it would name a subfolder.
        const QString expected = dir->filePath("GroupMap_Shelves_HK_1.csv");
        if (existing)
            QVERIFY(!writeFile("GroupMap_Shelves_HK_1.csv", "old\n").isEmpty());
        GroupMapExportDialog dialog(&assortments, QString(), "SHOP assortment");
        dialog.show();
        // The path is given with a slash at its end; cleanPath() below evens out a doubled one
        // before the comparison.
        child<QLineEdit>(dialog, "lePath")->setText(dir->path() + '/');
        QCOMPARE(QDir::cleanPath(dialog.exportFilePath()), expected);
        if (!existing)
            shoot(&dialog, "groupmap-export-dialog.png");
        ModalAnswerer answers(answer);
        child<QPushButton>(dialog, "pbExport")->click();
        // After an export the dialog closes; after No it must stay open, so there the wait is for
        // the question and not for the closing.
        if (written) {
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 20000);
            QCOMPARE(answers.seen.last(), QString("Done|Export finished!"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!answers.seen.isEmpty(), 5000);
            QVERIFY(dialog.isVisible());
        }
        // The question has to come first when the file exists and must not come at all when it
        // does not; then the first box is already the closing message.
        QCOMPARE(answers.seen.first().startsWith("Exists|"), existing);
        QFile file(expected);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A written file has the header and the one stored pair, in the layout the import reads; a
        // kept file still holds "old".
        QCOMPARE(file.readAll(), written ? ("Group;EAN\nL1;" + E1 + "\n").toUtf8() : QByteArray("old\n"));
        // Exactly one file in the folder: the export must not leave another file next to its
        // result.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"GroupMap_Shelves_HK_1.csv"});
    }

    // Missing input is asked for; a job failure shows and re-enables.
    void exportRefusalsAndErrors()
    {
        GroupMapExportDialog dialog(&assortments, QString(), "OTHER assortment");
        dialog.show();
        ModalAnswerer answers;
        // The path is still empty, so this click gets only the request for one; OTHER's missing
        // map does not come up yet.
        child<QPushButton>(dialog, "pbExport")->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.seen, QStringList{"No path|Please insert a output path!"}, 5000);
        child<QLineEdit>(dialog, "lePath")->setText(dir->path());
        child<QPushButton>(dialog, "pbExport")->click();
        // The list keeps the box of the first click, so the second click brings it to two and the
        // new box is the last.
        QTRY_COMPARE_WITH_TIMEOUT(answers.seen.size(), 2, 20000);
        QVERIFY(answers.seen.last().startsWith("Error|This assortment does not have a group system assigned to!"));
        // The box can be answered before the button is enabled again, hence a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(dialog, "pbExport")->isEnabled(), 5000);
        QVERIFY(dialog.isVisible());
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
    }
};

IV_TEST_CLASS(TestGroupMapDialogs)
#include "tst_groupmap_dialogs.moc"
