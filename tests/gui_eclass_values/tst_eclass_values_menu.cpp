// "Export eClass template" and "Export eClass" as a user meets them in the
// real main window's menu: the template dialog's choices, the proposed and
// the chosen file names, the messages, and the files written.

#include "ClassDictionary.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "gui/eclass/OV_eClassExportDialog.h"
#include "import/eclass/OV_eClassValueFile.h"
#include "import/excel/OV_ExcelBook.h"
#include "import/excel/OV_ExcelSheet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The action of the menu bar (any depth) with the object name; null when
// no menu shows it.
QAction *menuAction(QMenuBar *bar, const QString &name)
{
    // A std::function rather than a plain lambda, because the search calls itself for submenus.
    // Capturing by reference holds since find is used while this function runs and is not kept. An
    // action's own name is compared before its submenu is entered, so for a name used twice the
    // first one met from the left, going depth first, is returned.
    std::function<QAction *(const QList<QAction *> &)> find = [&](const QList<QAction *> &actions) -> QAction * {
        for (QAction *action : actions) {
            if (action->objectName() == name)
                return action;
            // An action that opens a submenu carries it in menu(). A null result from that submenu
            // does not end the search; the loop goes on with the next sibling, and null is
            // returned after the last action of the bar.
            if (action->menu()) {
                if (QAction *found = find(action->menu()->actions()))
                    return found;
            }
        }
        return nullptr;
    };
    return find(bar->actions());
}

// Answers the template dialog, the file dialogs and the message boxes.
class TemplateUser
{
public:
    // Polls every 10 ms for a modal window. QAction::trigger() blocks in the event loop of the
    // dialog it opens, so the answers have to come from a timer inside that loop. An object of
    // this class must therefore exist before the action is triggered, with its answers set by
    // then.
    TemplateUser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(10);
    }
    // The template dialog: the system to choose, then the group: picked by
    // its text (pick) or typed (typed); accept unless cancelDialog.
    QString system;
    // Used when pick is empty. The text goes into the editable group box as it stands, so an empty
    // one also stands for a user who names no group.
    QString typed;
    // Wins over typed. The special text "(as preselected)" leaves the group box untouched and
    // records what it showed.
    QString pick;
    bool cancelDialog = false;
    // The file dialog's answer (empty: cancel).
    QString answer;

    // Stays false when the action ends in a message box before the template dialog is built, which
    // is what templateWithoutClassSystem checks.
    bool dialogSeen = false;
    QString preselected;
    // Appended to each time the dialog is handled. The exact comparison with two names in
    // templateFromMenu thus also shows that the dialog was handled once; a second pass would make
    // it four.
    QStringList systemItems;
    QString fileDialogTitle;
    // The file name without its folder. It stays empty when no file dialog opens, and data rows
    // with an empty expected name rely on that.
    QString proposed;
    QStringList boxes;

private:
    // Answers the modal window found at this tick. QFileDialog and QMessageBox both derive from
    // QDialog, so their branches have to come before the general one. With no modal window the
    // pointer is null, the casts give null as well and nothing happens.
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            fileDialogTitle = files->windowTitle();
            proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
            if (answer.isEmpty()) {
                files->reject();
            } else if (!m_answered.contains(files)) {
                // Remembered so that the name is typed once per dialog: the accept below is
                // queued, and a further tick may still find the same dialog active.
                m_answered << files;
                // Typed as the user does; accepted from the event loop.
                files->selectFile(answer);
                // The line edit carries this object name inside Qt's own file dialog. Setting its
                // text after selectFile() makes the typed text count, for example "plain" without
                // any extension.
                if (auto *typed = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    typed->setText(answer);
                // QFileDialog declares accept() protected, so it is called by name through the
                // slot of QDialog. Queued, it runs after this handler has returned, so anything it
                // opens can be met by a new tick of the timer.
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            auto *systems = dialog->findChild<QComboBox *>(QStringLiteral("systemBox"));
            auto *groups = dialog->findChild<QComboBox *>(QStringLiteral("groupBox"));
            // Other dialogs are left alone. The title and both combo boxes are needed before
            // anything is answered, which also keeps the pointers below from being null.
            if (!systems || !groups || dialog->windowTitle() != QLatin1String("Export eClass template"))
                return;
            dialogSeen = true;
            for (int i = 0; i < systems->count(); ++i)
                systemItems << systems->itemText(i);
            // An empty system keeps the one the dialog chose itself, as the preselection row
            // needs. The system is set before the group, because the groups on offer depend on it.
            if (!system.isEmpty())
                systems->setCurrentIndex(systems->findText(system));
            // Three ways to a group: read what is preselected, choose a listed text, or type into
            // the edit field. Only the typed way can produce a text that is not in the list.
            if (pick == QLatin1String("(as preselected)")) {
                preselected = groups->currentText();
            } else if (!pick.isEmpty())
                groups->setCurrentIndex(groups->findText(pick));
            else
                groups->setEditText(typed);
            if (cancelDialog)
                dialog->reject();
            else
                dialog->accept();
        }
    }
    QList<QFileDialog *> m_answered;
    QTimer m_timer;
};

// Runs one statement with the values bound to its question marks in order. It returns an empty
// string on success and the database's message on failure, so comparing the result with QString()
// puts that message into the test log.
QString exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() ? QString() : query.lastError().text();
}

// The statements here are written by hand and pass no table object that would convert ids, so each
// id has to be brought into the form of the SQLite dialect before it is bound.
QVariant uuid(const QUuid &id)
{
    return OV_SqlDialect::dialect(OV_SqlDialect::Sqlite).uuidValue(id);
}

// The value of the pool article's MAT attribute.
QString storedValue()
{
    // Climbs from the value through its attribute and classification to the article with EAN
    // 4006381333931, the one exportFromMenu inserts. The first row found is returned. A failed
    // query and an absent value both give an empty string.
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("SELECT v.Value FROM AttributesValues v INNER JOIN ClassificationAttributes a ON "
                                 "a.Id = v.InternalAttrId INNER JOIN Classification c ON c.Id = a.InternalClassId "
                                 "INNER JOIN Article r ON r.Id = c.ArticleId WHERE r.EAN = ? AND a.AttributeId = ?"));
    query.addBindValue(QStringLiteral("4006381333931"));
    query.addBindValue(ClassDictionary::code("MAT"));
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

} // namespace

// The tests build on one another, and Qt Test runs the slots in the order they are declared. The
// first needs a database without class systems, templateFromMenu then seeds them, exportFromMenu
// adds the article and writes a file, and editedExportImportsFromMenu reads that file and changes
// the same article. Moving a slot or running a later one alone takes away what it starts from.
class TestEClassValuesMenu : public QObject
{
    Q_OBJECT
private:
    // Declared before the window, so it is destroyed after it, as members go in reverse order.
    MainWindowFixture fixture;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;
    ClassDictionary dictionary;

    QAction *action(const char *name) { return menuAction(window->menuBar(), QLatin1String(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in initTestCase makes Qt Test skip the test functions, so those can use
        // the folder and the window without testing them again.
        QVERIFY(dir.isValid());
        window = fixture.open();
        QVERIFY(window);
    }
    void cleanupTestCase()
    {
        // The window is null when opening it failed, and this slot still runs then. It is closed
        // first and destroyed here, while the fixture it came from is still alive.
        if (window)
            window->close();
        window.reset();
    }

    // Without any class system only the message shows; no dialog is built.
    void templateWithoutClassSystem()
    {
        // States the precondition: no earlier test may have added a class system, or the action
        // would go on to its dialog.
        QVERIFY(OV_ClassSystem_Db_Object::instance()->select({}).isEmpty());
        QAction *templateAction = action("actionExport_eClass_Template");
        QVERIFY(templateAction && templateAction->isEnabled());
        TemplateUser user;
        templateAction->trigger();
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Export eClass template|No classification systems found.")});
        QVERIFY(!user.dialogSeen);
    }

    void templateFromMenu_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<bool>("cancelDialog");
        QTest::addColumn<QString>("answer");
        // Expected: the proposed name (empty: no file dialog), the file
        // written (relative to the folder; empty: none) and the boxes.
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("box");

        const QString eclass = QStringLiteral("ECLASS 11.1");
        // The space of "ECLASS 11.1" becomes a hyphen and the group code follows after an
        // underscore, which gives Template_ECLASS-11.1_27-01-01-01.xlsx.
        const QString proposed = QStringLiteral("Template_ECLASS-11.1_27-01-01-01.xlsx");
        const QString success = QStringLiteral("Export eClass template|Template exported successfully:\n");
        QTest::newRow("typed exact group text; a name without extension gets one")
            << eclass << QStringLiteral("27-01-01-01  Drills") << QString() << false << QStringLiteral("plain") << proposed
            << QStringLiteral("plain.xlsx") << success + QStringLiteral("plain.xlsx");
        QTest::newRow("picked group; .XLSX gets no second extension")
            << eclass << QString() << QStringLiteral("27-01-01-01  Drills") << false << QStringLiteral("Upper Ä.XLSX")
            << proposed << QStringLiteral("Upper Ä.XLSX") << success + QStringLiteral("Upper Ä.XLSX");
        // The listed text has two spaces between code and name. With one space it equals no entry,
        // and the dialog is expected to refuse it rather than to look for the closest one.
        QTest::newRow("other typed text is no group")
            << eclass << QStringLiteral("27-01-01-01 Drills") << QString() << false << QStringLiteral("never") << QString()
            << QString() << QStringLiteral("Export eClass template|Please select a system and a group.");
        QTest::newRow("typed text of another case is no group")
            << eclass << QStringLiteral("27-01-01-01  drills") << QString() << false << QStringLiteral("never") << QString()
            << QString() << QStringLiteral("Export eClass template|Please select a system and a group.");
        QTest::newRow("a system without classes")
            << QStringLiteral("ECLASS 12.0 leer") << QString() << QString() << false << QStringLiteral("never") << QString()
            << QString() << QStringLiteral("Export eClass template|Please select a system and a group.");
        QTest::newRow("a class without attributes, by its translation")
            << eclass << QStringLiteral("21000000  Werkzeug") << QString() << false << QStringLiteral("never") << QString()
            << QString() << QStringLiteral("Export eClass template|The selected classification \"Werkzeug\" has no attributes.");
        QTest::newRow("the class the class-system cache worked on last is preselected")
            << QString() << QString() << QStringLiteral("(as preselected)") << false << QStringLiteral("kept.xlsx")
            << proposed << QStringLiteral("kept.xlsx") << success + QStringLiteral("kept.xlsx");
        // A rejected template dialog ends the action: no file dialog, no file and no message,
        // hence three empty expectations.
        QTest::newRow("cancelled dialog") << eclass << QStringLiteral("27-01-01-01  Drills") << QString() << true
                                          << QStringLiteral("never") << QString() << QString() << QString();
        QTest::newRow("cancelled file dialog") << eclass << QStringLiteral("27-01-01-01  Drills") << QString() << false
                                               << QString() << proposed << QString() << QString();
    }

    void templateFromMenu()
    {
        QFETCH(QString, system);
        QFETCH(QString, typed);
        QFETCH(QString, pick);
        QFETCH(bool, cancelDialog);
        QFETCH(QString, answer);
        QFETCH(QString, proposed);
        QFETCH(QString, written);
        QFETCH(QString, box);
        // Seeds on the first data row that runs. Later rows find the class systems and skip this,
        // so the database is shared by all rows and no row may change it.
        if (OV_ClassSystem_Db_Object::instance()->select({}).isEmpty()) {
            QCOMPARE(dictionary.seed(QStringLiteral("ECLASS 11.1"), QStringLiteral("11.1")), QString());
            // The seeded class gets the hyphenated code that the expected group text "27-01-01-01
            // Drills" and the file name use.
            QCOMPARE(exec(QStringLiteral("UPDATE sys_class_system_classes SET ClassCode = '27-01-01-01' WHERE Id = ?"),
                          {uuid(dictionary.id("K"))}),
                     QString());
            // A system without a single class, for the row in which no group can be chosen.
            QCOMPARE(exec(QStringLiteral("INSERT INTO sys_class_system (Id, Name, System, Version) VALUES (?, ?, ?, ?)"),
                          {uuid(QUuid::createUuid()), QStringLiteral("ECLASS 12.0 leer"), QStringLiteral("ECLASS"),
                           QStringLiteral("12.0")}),
                     QString());
            // Comes after the inserts, so the manager is given its connection when both systems
            // are already stored.
            OV_ClassSystemManager::instance()->setConnection(ORV_Db_Controller::instance()->connection());
        }
        // One folder per data row, named after the first 20 characters of its tag, for example
        // "typed exact group te". A new row has to differ from the others within these 20
        // characters; otherwise it shares a folder and the file listing below finds the other
        // row's file.
        const QString folder = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).left(20));
        QVERIFY(QDir().mkpath(folder));

        const bool preselect = pick == QLatin1String("(as preselected)");
        // Must happen before the action is triggered, since the dialog picks its group while it is
        // being built.
        if (preselect)
            OV_ClassSystemManager::instance()->setCurrentClass(dictionary.id("S1"), dictionary.id("K"));
        TemplateUser user;
        user.system = system;
        user.typed = typed;
        user.pick = pick;
        user.cancelDialog = cancelDialog;
        // An empty answer stays empty, because TemplateUser takes that as a cancel. With the
        // folder put in front it would be a path to type.
        user.answer = answer.isEmpty() ? QString() : folder + QLatin1Char('/') + answer;
        action("actionExport_eClass_Template")->trigger();

        QVERIFY(user.dialogSeen);
        if (preselect)
            QCOMPARE(user.preselected, QStringLiteral("27-01-01-01  Drills"));
        QCOMPARE(user.systemItems, (QStringList{QStringLiteral("ECLASS 11.1"), QStringLiteral("ECLASS 12.0 leer")}));
        QCOMPARE(user.proposed, proposed);
        if (!proposed.isEmpty())
            QCOMPARE(user.fileDialogTitle, QStringLiteral("Export eClass template"));
        // The data function cannot know the temporary folder, so it is put into the expected
        // message here: "successfully:\nplain.xlsx" becomes "successfully:\n", the folder, a slash
        // and "plain.xlsx". Rows without that text pass unchanged, and an empty one expects no box
        // at all.
        QCOMPARE(user.boxes.join(QLatin1Char('\n')), box.replace(QStringLiteral("successfully:\n"),
                                                                 QStringLiteral("successfully:\n") + folder + QLatin1Char('/')));
        // The listing has to match exactly, hidden files included. It catches a second file beside
        // the wanted one as well as a file left by a cancelled or refused export.
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
        if (written.isEmpty())
            return;
        const QString path = folder + QLatin1Char('/') + written;
        // The extension is compared in lower case, so "Upper Ä.XLSX" hands over its path in the
        // same way as "plain.xlsx".
        std::unique_ptr<OV_ExcelBook> book(OV_ExcelBook::create(path.toLower().endsWith(QLatin1String(".xlsx"))
                                                                    ? path
                                                                    : QString()));
        QVERIFY(book);
        QVERIFY2(book->load(path), qPrintable(book->errorMessage()));
        QCOMPARE(book->sheetNames(), QStringList{QStringLiteral("Template")});
        OV_ExcelSheet sheet;
        QVERIFY(book->getSheet(0, sheet));
        QCOMPARE(sheet.rowTexts(0), OV_eClassValueFile::headings());
        // Row 0 holds the headings and the attribute rows start at row 1.
        QCOMPARE(sheet.lastRow(), 5);
        QStringList first = sheet.rowTexts(1);
        // Brings the row to the full number of columns, whatever number of cells it returned,
        // before the first seven are compared.
        first.resize(OV_eClassValueFile::ColumnCount);
        QCOMPARE(first.mid(0, 7), (QStringList{QStringLiteral("ECLASS 11.1"), QStringLiteral("27-01-01-01"),
                                               QStringLiteral("Drills"), ClassDictionary::code("LEN"),
                                               QStringLiteral("Length"), QStringLiteral("mm"), QStringLiteral("Double")}));
    }

    // "Export eClass" opens the export of the current assortment; the
    // proposed name carries the GLN; Export writes the value file.
    void exportFromMenu()
    {
        const QUuid pool = MainController::instance()->poolAssortmentId();
        QCOMPARE(window->currentAssortmentId(), pool);
        const QUuid article = QUuid::createUuid();
        const QUuid classification = QUuid::createUuid();
        const QUuid attribute = QUuid::createUuid();
        // The four inserts go from parent to child: article, classification, attribute, value.
        // Each row names the id of the one before. Together they give the assortment exactly one
        // value, hence "1 values exported" below.
        QCOMPARE(exec(QStringLiteral("INSERT INTO Article (Id, AssortmentId, EAN, ArticleState, Deleted, Published, "
                                     "CreateDate, LastChanged) VALUES (?, ?, ?, 0, 0, 0, ?, ?)"),
                      {uuid(article), uuid(pool), QStringLiteral("4006381333931"), QDateTime::currentDateTime(),
                       QDateTime::currentDateTime()}),
                 QString());
        QCOMPARE(exec(QStringLiteral("INSERT INTO Classification (Id, ArticleId, System, GroupId) VALUES (?, ?, ?, ?)"),
                      {uuid(classification), uuid(article), QStringLiteral("ECLASS 11.1"), QStringLiteral("27-01-01-01")}),
                 QString());
        QCOMPARE(exec(QStringLiteral("INSERT INTO ClassificationAttributes (Id, InternalClassId, AttributeId, Sequence) "
                                     "VALUES (?, ?, ?, 1)"),
                      {uuid(attribute), uuid(classification), ClassDictionary::code("MAT")}),
                 QString());
        QCOMPARE(exec(QStringLiteral("INSERT INTO AttributesValues (Id, InternalAttrId, Language, Sequence, Value) "
                                     "VALUES (?, ?, 'DE', 1, 'Stahl')"),
                      {uuid(QUuid::createUuid()), uuid(attribute)}),
                 QString());

        // The space and the umlaut take the path through the dialog, the file system and the
        // message text. The next test opens the file under the same name.
        const QString target = dir.filePath(QStringLiteral("export Ü.csv"));
        QStringList boxes;
        QString proposed;
        bool clicked = false;
        QTimer timer;
        // Answers both the export dialog and the box that reports the result. The locals are
        // captured by reference, so the timer is stopped before they are compared.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                box->done(QMessageBox::Ok);
            } else if (auto *dialog = qobject_cast<OV_eClassExportDialog *>(modal)) {
                // On a later sight of the dialog the export has already been started, so it is
                // closed. Without this the triggered action would not return.
                if (clicked) {
                    dialog->reject();
                    return;
                }
                clicked = true;
                proposed = dialog->fileName();
                dialog->findChild<QLineEdit *>(QStringLiteral("fileName"))->setText(target);
                // The click runs after this handler has returned. It opens a modal box with an
                // event loop of its own, and a timer does not fire again while its own handler is
                // still running, so a direct click would leave that box unanswered.
                QTimer::singleShot(0, dialog->findChild<QPushButton *>(QStringLiteral("exportButton")), &QPushButton::click);
            }
        });
        timer.start(10);
        action("actionExport_eClass")->trigger();
        timer.stop();

        QVERIFY(clicked);
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QVERIFY2(QFileInfo(proposed).fileName().startsWith(QLatin1String("eClass_"))
                     && proposed.endsWith(day + QStringLiteral(".csv")),
                 qPrintable(proposed));
        QCOMPARE(boxes, QStringList{QStringLiteral("Export eClass|1 values exported:\n") + target});
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte by byte: the UTF-8 mark, CRLF line ends, and an empty unit between two
        // semicolons ("Material;;String").
        QCOMPARE(file.readAll(),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("System;Group Id;Classification name;Attribute Id;Attribute name;Unit;DataType;GTIN;"
                                "Sprache;Value\r\n"
                                "ECLASS 11.1;27-01-01-01;Drills;0173-1#02-MAT;Material;;String;4006381333931;DE;Stahl\r\n")
                                                .toUtf8());
    }

    // The exported file, edited, comes back through "Import eClass": the
    // changed value is written, the unknown GTIN listed.
    void editedExportImportsFromMenu()
    {
        const QString exported = dir.filePath(QStringLiteral("export Ü.csv"));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // Makes sure that the line to edit is there. A replace() that finds nothing would leave
        // the file unchanged and show up much later as a wrong import count.
        QVERIFY(text.contains(QStringLiteral(";DE;Stahl\r\n")));
        text.replace(QStringLiteral(";DE;Stahl\r\n"), QStringLiteral(";DE;Holz\r\n"));
        // An otherwise valid line whose GTIN belongs to no article. The import has to report it
        // without counting it as an imported row.
        text += QStringLiteral("ECLASS 11.1;27-01-01-01;Drills;0173-1#02-MAT;Material;;String;4000000000009;DE;Glas\r\n");
        const QString edited = dir.filePath(QStringLiteral("edited Ü.csv"));
        QFile out(edited);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Opened without the Text flag, so the CRLF pairs are written as they are. The mark is
        // added again because the export starts with it too.
        out.write(QByteArray("\xEF\xBB\xBF") + text.toUtf8());
        out.close();

        QStringList seen;
        QList<QFileDialog *> answered;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                // The accept is queued, so the same dialog may be seen twice. The list also lets
                // the test check that one file dialog was opened.
                if (answered.contains(files))
                    return;
                answered << files;
                files->selectFile(edited);
                if (auto *typed = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    typed->setText(edited);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                // The counts and the list of unknown GTINs are in the box's detailed text, so it
                // is recorded too.
                seen << box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') + box->detailedText();
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(10);
        action("actionImport_eClass")->trigger();
        timer.stop();
        QCOMPARE(answered.size(), 1);
        // Two lines go in and one is imported. The article already had the value "Stahl" for this
        // attribute, so "Holz" counts as replaced (1) and not as written (0). The expected text is
        // spelled with CRLF and reduced to line feeds before the comparison.
        QCOMPARE(seen, QStringList{QStringLiteral("Import eClass|eClass import finished|Imported rows: 1\r\nUpdated products: 1\r\n"
                                                  "Written values: 0\r\nReplaced values: 1\r\nNew attributes: 0\r\n"
                                                  "GTINs without a product in the article pool: 1\r\n4000000000009")
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))});
        QCOMPARE(storedValue(), QStringLiteral("Holz"));
    }

    // The proposed name: the GLN as a cleaned file-name part and the day.
    void exportDialogProposesName_data()
    {
        QTest::addColumn<QString>("gln");
        QTest::addColumn<QString>("name");
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QTest::newRow("GLN") << QStringLiteral("4012345000009") << QStringLiteral("eClass_4012345000009_") + day + QStringLiteral(".csv");
        // Without a GLN its separator goes too: "eClass_" is followed by the day, not by a second
        // underscore.
        QTest::newRow("no GLN") << QString() << QStringLiteral("eClass_") + day + QStringLiteral(".csv");
        // The leading dots go and each slash becomes an underscore: "../x/y" turns into "_x_y",
        // which between "eClass_" and the day gives "eClass__x_y_". The name can therefore not
        // point to another folder.
        QTest::newRow("a GLN that would leave the folder")
            << QStringLiteral("../x/y") << QStringLiteral("eClass__x_y_") + day + QStringLiteral(".csv");
    }

    void exportDialogProposesName()
    {
        QFETCH(QString, gln);
        QFETCH(QString, name);
        // The dialog is not shown; its file name is available after construction and is read once
        // the GLN is set.
        OV_eClassExportDialog dialog(QUuid::createUuid(), window.get());
        dialog.setAssortmentGln(gln);
        QCOMPARE(QFileInfo(dialog.fileName()).fileName(), name);
        // A null assortment id leaves nothing to export, so the button has to be disabled.
        OV_eClassExportDialog none(QUuid(), window.get());
        QVERIFY(!none.findChild<QPushButton *>(QStringLiteral("exportButton"))->isEnabled());
    }
};

IV_TEST_CLASS(TestEClassValuesMenu)
#include "tst_eclass_values_menu.moc"
