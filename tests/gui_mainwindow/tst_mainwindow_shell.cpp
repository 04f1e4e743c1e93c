// The real main window on an SQLite database: languages, settings, the
// status line, error boxes, the actions it offers and the expert-search bar.

#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "core/shell/OV_PathSettings.h"
#include "articlelist/OV_ArticleLoader.h"
#include "articlelist/OV_ArticleLoaderWorker.h"
#include "db/ORV_Db_Controller.h"
#include "gui/widgets/OV_TreeVioew.h"

#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QDialog>

namespace {

// Each call builds a new object on the same store. Qt shares the data of such objects within a
// process, so a value set through one is seen at once through the next. Returning it by value
// works because the object is built in place; QSettings cannot be copied.
QSettings shellSettings()
{
    return QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
}

// The title as it reads without a translation; the German tests expect their own text with the
// same version.
QString shellTitle()
{
    return QStringLiteral("Orvelo® Itemvault ") + MainWindow::versionText();
}

// Returns null for a code without a menu entry. The callers use the result directly, so they pass
// only "de" and "en", for which initTestCase() writes files.
QAction *languageAction(MainWindow &w, const QString &code)
{
    for (QAction *a : w.form()->menuLanguage->actions()) {
        if (a->data().toString() == code)
            return a;
    }
    return nullptr;
}

// Returns a list and not a single code, so a test also notices two checked entries or none.
QStringList checkedLanguages(MainWindow &w)
{
    QStringList codes;
    for (QAction *a : w.form()->menuLanguage->actions()) {
        if (a->isChecked())
            codes << a->data().toString();
    }
    return codes;
}

} // namespace

class MainWindowShellTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;
    // Set first in initTestCase() and needed again in cleanupTestCase(), which removes this folder
    // with all its contents.
    QString languages;

private Q_SLOTS:
    void initTestCase()
    {
        // The translation files beside the program: German translates the
        // title and the bar's button, English translates nothing of them.
        languages = MainWindow::languageFolder();
        QVERIFY(QDir().mkpath(languages));
        // Each entry gives the context, the source text and the translation. The source must match
        // the window's text exactly, and "%1" has to stay in the translation for the version to be
        // filled in.
        const QList<MainWindowTranslation> german{
            {"MainWindow", "Orvelo® Itemvault %1", QStringLiteral("Orvelo® Itemvault %1 – Deutsch")},
            {"MainWindow", "Disable", QStringLiteral("Ausschalten")},
            {"MainWindow", "Expert Search is enabled", QStringLiteral("Expertensuche ist aktiv 🔎")}};
        // The file needs no useful text, but it has to exist: the menu test expects an English
        // entry beside the German one, and the window then falls back to its source texts.
        const QList<MainWindowTranslation> english{
            {"MainWindow", "Not a text of the window", QStringLiteral("x")}};
        for (const auto &[name, content] :
             {std::pair{QStringLiteral("Translation_de.qm"), mainWindowQmFile(german)},
              std::pair{QStringLiteral("Translation_en.qm"), mainWindowQmFile(english)}}) {
            // The file object lives for one pass of the loop, so its destructor has flushed and
            // closed the file before the probe reads it.
            QFile file(languages + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Loads the generated file once on its own, so a malformed file fails here and not later
        // as a puzzling language error. The probe is never installed and does not affect the
        // windows.
        QTranslator probe;
        QVERIFY(probe.load(QStringLiteral("Translation_de.qm"), languages));
        QCOMPARE(probe.translate("MainWindow", "Disable"), QStringLiteral("Ausschalten"));
    }
    void cleanupTestCase() { QDir(languages).removeRecursively(); }
    // Qt Test calls this before each test function and each data row. A stored language or tool
    // bar setting therefore does not reach the next test; toolBarSetting() relies on that when it
    // expects the bar hidden at first.
    void init() { shellSettings().clear(); }

    // The stored language decides which entry is checked and applied.
    void languageMenu_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::newRow("German") << QStringLiteral("de") << QStringList{QStringLiteral("de")}
                                << QStringLiteral("Orvelo® Itemvault %1 – Deutsch").arg(MainWindow::versionText())
                                << QStringLiteral("Ausschalten");
        QTest::newRow("English") << QStringLiteral("en") << QStringList{QStringLiteral("en")} << shellTitle()
                                 << QStringLiteral("Disable");
        // With "fr" stored, no menu entry matches: nothing is checked and the source texts remain.
        QTest::newRow("no file for it") << QStringLiteral("fr") << QStringList() << shellTitle()
                                        << QStringLiteral("Disable");
    }
    void languageMenu()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, checked);
        QFETCH(QString, title);
        QFETCH(QString, button);
        // Has to be stored before the window opens, since the window applies the language while it
        // starts.
        shellSettings().setValue(QStringLiteral("LanguageSettings/Language"), stored);
        auto w = fixture.open();
        QStringList entries;
        for (QAction *a : w->form()->menuLanguage->actions())
            entries << a->text();
        // The entries carry the English language names from QLocale, German first. The extra
        // parentheses keep the macro from splitting its arguments at the comma inside the braces.
        QCOMPARE(entries, (QStringList{QLocale::languageToString(QLocale::German),
                                       QLocale::languageToString(QLocale::English)}));
        QCOMPARE(checkedLanguages(*w), checked);
        QCOMPARE(w->windowTitle(), title);
        // The language change reaches the window as a posted event.
        QTRY_COMPARE(w->disableExpertSearchButton()->text(), button);
        for (QAction *a : w->form()->menuLanguage->actions())
            QVERIFY(a->isEnabled());
    }

    // Choosing an entry switches the texts and stores the choice.
    void languageMenuSwitches()
    {
        // Starting in English makes the switch to German a real change of the texts.
        shellSettings().setValue(QStringLiteral("LanguageSettings/Language"), QStringLiteral("en"));
        auto w = fixture.open();
        QCOMPARE(w->windowTitle(), shellTitle());
        languageAction(*w, QStringLiteral("de"))->trigger();
        QCOMPARE(checkedLanguages(*w), QStringList{QStringLiteral("de")});
        QCOMPARE(w->currentLanguage(), QStringLiteral("de"));
        // A QLocale built without arguments is the program's default locale, so this shows that
        // the switch sets it as well as the window's texts.
        QCOMPARE(QLocale().language(), QLocale::German);
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("Orvelo® Itemvault %1 – Deutsch").arg(MainWindow::versionText()));
        QTRY_COMPARE(w->expertSearchLabel()->text(), QStringLiteral("Expertensuche ist aktiv 🔎"));
        QCOMPARE(shellSettings().value(QStringLiteral("LanguageSettings/Language")).toString(),
                 QStringLiteral("de"));

        // Switching back must also end the German translation. The English file holds none of
        // these texts, so a translator left in place would still show the German ones.
        languageAction(*w, QStringLiteral("en"))->trigger();
        QTRY_COMPARE(w->windowTitle(), shellTitle());
        QTRY_COMPARE(w->expertSearchLabel()->text(), QStringLiteral("Expert Search is enabled"));
        QCOMPARE(shellSettings().value(QStringLiteral("LanguageSettings/Language")).toString(),
                 QStringLiteral("en"));
        // The first window is destroyed before the next one opens, so the checked entry below can
        // only come from the stored setting.
        w.reset();

        // The next start applies the stored choice.
        auto again = fixture.open();
        QCOMPARE(checkedLanguages(*again), QStringList{QStringLiteral("en")});
    }

    // The window's settings and saved searches belong to this process: a
    // test program running at the same time neither reads nor clears them.
    void userFilesStayInTheProcess()
    {
        // The closing slash keeps a sibling from matching: with "/tmp/" as the prefix, a path such
        // as "/tmpfiles/x" does not count as inside the temporary folder.
        const QString temp = QDir::tempPath() + QLatin1Char('/');
        const QString settings = shellSettings().fileName();
        QVERIFY2(settings.startsWith(temp), qPrintable(settings));
        QVERIFY2(MainController::expertSearchFile().startsWith(temp), qPrintable(MainController::expertSearchFile()));
    }

    void statusLineNamesClientAndDatabase()
    {
        auto w = fixture.open();
        QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
        // next() moves to the first row and is needed before value(). The name is read from the
        // database, so the test does not depend on a fixed client name.
        QVERIFY(query.exec(QStringLiteral("SELECT Name FROM Clients")) && query.next());
        const QString client = query.value(0).toString();
        QVERIFY(!client.isEmpty());
        // Collects the texts of all labels in the status bar, so the check does not depend on
        // which label shows the connection and a failure can print them all.
        const QStringList texts = [&w] {
            QStringList out;
            for (QLabel *l : w->statusBar()->findChildren<QLabel *>())
                out << l->text();
            return out;
        }();
        // Both values are given to one arg() call, which fills the places in a single pass. A "%2"
        // inside a client name would therefore not be replaced.
        QVERIFY2(texts.contains(QStringLiteral("Connected to Orvelo® as %1 - Database: @ - %2")
                                    .arg(client, fixture.databaseFile())),
                 qPrintable(texts.join(QLatin1Char('\n'))));
    }

    // Only a successful connect clears the status text and names the database.
    void dbConnectedActsOnlyOnTrue()
    {
        auto w = fixture.open();
        auto *status = w->findChild<QLabel *>(QStringLiteral("lbStatus"));
        auto *connection = w->findChild<QLabel *>(QStringLiteral("lbConnection"));
        // Both labels are looked up by object name and used directly below, so a renamed label
        // fails here instead of crashing the test.
        QVERIFY(status && connection);
        // A list load in progress keeps its progress in the status line.
        QTRY_VERIFY_WITH_TIMEOUT(!MainController::instance()->articleListModel().isLoading(), 20000);
        // The two marker texts make a change visible. The failed connect runs first and must leave
        // both as they are; the successful one then has to replace them.
        w->setStatus(QStringLiteral("Connecting… ✓"));
        connection->setText(QStringLiteral("kept"));
        w->dbConnected(false);
        QCOMPARE(status->text(), QStringLiteral("Connecting… ✓"));
        QCOMPARE(connection->text(), QStringLiteral("kept"));
        w->dbConnected(true);
        QCOMPARE(status->text(), QString());
        QVERIFY(connection->text().startsWith(QStringLiteral("Connected to Orvelo® as ")));
    }

    void errorBoxes_data()
    {
        // kind selects the branch of the switch in errorBoxes(), and splashCloses is the number of
        // close_Splashscreen signals expected from it.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("splashCloses");
        // The umlaut, the emoji, which takes two UTF-16 units, and the tab must reach the box
        // unchanged. errorBoxes() builds the same text again, so change both together.
        const QString text = QStringLiteral("Fehler ü 🚫\tline");
        // Only the error that comes through the controller closes the splash screen; the job error
        // shows the same box and leaves it alone.
        QTest::newRow("controller error") << 0 << QStringLiteral("Error|Couldn't show the main window: ") + text << 1;
        QTest::newRow("job error") << 1 << QStringLiteral("Error|Couldn't show the main window: ") + text << 0;
        QTest::newRow("model error") << 2
                                     << QStringLiteral("Error|Encountered a Model Error in the main window: ") + text
                                     << 0;
        QTest::newRow("cache error") << 3 << QStringLiteral("Cache error|") + text << 0;
    }
    void errorBoxes()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(int, splashCloses);
        auto w = fixture.open();
        // Created after the window is open, so a signal sent during the start is not counted.
        QSignalSpy splash(w.get(), &MainWindow::close_Splashscreen);
        MainWindowBoxCloser closer;
        const QString text = QStringLiteral("Fehler ü 🚫\tline");
        switch (kind) {
        case 0:
            // Sent as the controller's signal, so this row also covers its connection to the
            // window. The other rows call the window directly.
            Q_EMIT MainController::instance()->error(7, text);
            break;
        case 1:
            w->showError(QUuid::createUuid(), OV_Error(text, QStringLiteral("details not shown"), 3));
            break;
        case 2:
            w->modelError(text, QStringLiteral("details not shown"), 5);
            break;
        default:
            w->articleCacheError(text, 9);
            break;
        }
        // Comparing the whole list proves that there was exactly one box, and that neither the
        // error number nor the details appear in it.
        QCOMPARE(closer.boxes, QStringList{box});
        QCOMPARE(splash.size(), splashCloses);
    }

    // The partner import's entry stays hidden without its mapping file.
    void partnerImportHidden()
    {
        auto w = fixture.open();
        QVERIFY(!w->form()->action_Corvana->isVisible());
    }

    // Each enabled dialog action opens its dialog modally as a window, once.
    void dialogActions_data()
    {
        // Actions and dialogs are named by strings, the first by object name and the second by
        // class name. Renaming one still compiles and fails only when its row runs.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialogClass");
        QTest::newRow("paths") << QStringLiteral("actionPaths") << QStringLiteral("SettingsDialog");
        QTest::newRow("about") << QStringLiteral("actionAboutIV") << QStringLiteral("AboutItemvaultDialog");
        QTest::newRow("support") << QStringLiteral("actionORVN_Support") << QStringLiteral("SupportDialog");
        QTest::newRow("attributions") << QStringLiteral("actionAttributions") << QStringLiteral("AttributionsDialog");
        QTest::newRow("view assortments") << QStringLiteral("actionview_Assortment")
                                          << QStringLiteral("ViewAssortmentDialog");
        QTest::newRow("edit assortments") << QStringLiteral("actionAssortment")
                                          << QStringLiteral("DialogEditAssortments");
        QTest::newRow("edit suppliers") << QStringLiteral("actionSupplier") << QStringLiteral("EditSupplierDialog");
        QTest::newRow("code lists") << QStringLiteral("actionManage_codes") << QStringLiteral("EditCodeListDialog");
        QTest::newRow("publish") << QStringLiteral("actionPublish") << QStringLiteral("PublishingDialog");
        QTest::newRow("group systems") << QStringLiteral("actionedit_Groupsystems") << QStringLiteral("GroupSystemDialog");
        QTest::newRow("group-system import") << QStringLiteral("actionImport_GroupSystem")
                                             << QStringLiteral("GroupSystemCSVImport");
        QTest::newRow("group-system export") << QStringLiteral("actionExport_Groupsystem")
                                             << QStringLiteral("GroupSystemExportDialog");
        QTest::newRow("group-map import") << QStringLiteral("actionImport_product_group_allocation")
                                          << QStringLiteral("GroupMapImportDialog");
        QTest::newRow("group-map export") << QStringLiteral("actionExport_GroupMaps")
                                          << QStringLiteral("GroupMapExportDialog");
        QTest::newRow("xml import mapping") << QStringLiteral("actionXML_Import_Profiles")
                                            << QStringLiteral("XMLImportProfileDialog");
    }
    void dialogActions()
    {
        QFETCH(QString, action);
        QFETCH(QString, dialogClass);
        auto w = fixture.open();
        QString seen;
        bool modal = false;
        QWidget *parent = nullptr;
        int opened = 0;
        // Closes every modal window, so that a second run of the entry
        // shows as a count instead of a window left open.
        QTimer closer;
        // trigger() returns only after the modal dialog has closed, so the dialog is inspected and
        // rejected from this timer, which fires in the dialog's own event loop. The variables it
        // captures are declared before the timer and so outlive it.
        connect(&closer, &QTimer::timeout, [&] {
            QWidget *shown = QApplication::activeModalWidget();
            if (!shown)
                return;
            // Counts ticks that find a modal window, not distinct dialogs. One that stayed open
            // after reject() would be counted again, so a result of 1 also means that it closed at
            // once.
            ++opened;
            seen = QString::fromLatin1(shown->metaObject()->className());
            modal = shown->isModal();
            // The pointer is read while the dialog still exists and is later only compared with
            // the window.
            parent = shown->parentWidget();
            if (auto *dialog = qobject_cast<QDialog *>(shown))
                dialog->reject();
        });
        closer.start(10);
        w->findChild<QAction *>(action)->trigger();
        closer.stop();
        QCOMPARE(opened, 1);
        QCOMPARE(seen, dialogClass);
        QVERIFY(modal);
        QCOMPARE(parent, w.get());
    }

    void toolBarSetting()
    {
        {
            auto w = fixture.open();
            // isVisibleTo() tells whether the bar would appear once the window is shown.
            // isVisible() would be false for each child of a window that is not on screen.
            QVERIFY(!w->form()->mainToolBar->isVisibleTo(w.get()));
            QVERIFY(!w->form()->ToolBarToggle->isChecked());
            w->form()->ToolBarToggle->setChecked(true);
            // Called by hand, so the checks below do not depend on the action's signal reaching
            // the slot.
            w->on_ToolBarToggle_changed();
            QVERIFY(w->form()->mainToolBar->isVisibleTo(w.get()));
            QCOMPARE(shellSettings().value(QStringLiteral("ToolbarSettings/ShowToolbar")).toInt(), 1);
        }
        // The first window is gone by the end of the block above, so this one can know of the tool
        // bar only through the stored setting.
        auto again = fixture.open();
        QVERIFY(again->form()->mainToolBar->isVisibleTo(again.get()));
        QVERIFY(again->form()->ToolBarToggle->isChecked());
    }

    // The article list drags without a drag image.
    void articleViewIsTheDragTreeView()
    {
        auto w = fixture.open();
        // Tests the object's real type and not the type the form declares. dynamic_cast does this
        // whether or not the class has its own Qt meta-object.
        QVERIFY(dynamic_cast<OV_TreeVioew *>(w->form()->tvArticles));
    }

    // Label, spacer and button in this order; both hidden until a search runs.
    void expertSearchBar()
    {
        auto w = fixture.open();
        QHBoxLayout *bar = w->form()->hlExpertSearch;
        // Checked first because itemAt() returns null for a position the layout does not have, and
        // the lines below use its result directly.
        QCOMPARE(bar->count(), 3);
        QCOMPARE(bar->itemAt(0)->widget(), w->expertSearchLabel());
        QVERIFY(bar->itemAt(1)->spacerItem());
        QCOMPARE(bar->itemAt(1)->spacerItem()->sizeHint(), QSize(100, 0));
        QCOMPARE(bar->itemAt(2)->widget(), w->disableExpertSearchButton());
        QVERIFY(!w->expertSearchLabel()->isVisibleTo(w.get()));
        QVERIFY(!w->disableExpertSearchButton()->isVisibleTo(w.get()));
        // init() has cleared the stored language, so the source texts are expected here.
        QCOMPARE(w->disableExpertSearchButton()->text(), QStringLiteral("Disable"));
        QCOMPARE(w->expertSearchLabel()->text(), QStringLiteral("Expert Search is enabled"));
    }

    // The whole UI-state file is replaced, or kept when it cannot be written.
    void uiStateFile_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<bool>("saved");
        QTest::newRow("folder exists") << true << true;
        QTest::newRow("folder missing") << false << false;
    }
    void uiStateFile()
    {
        QFETCH(bool, folderExists);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        // The missing folder is a path that is never created. Saving must report the failure and
        // must not create the folder, or the file would exist afterwards.
        const QString folder = dir.path() + (folderExists ? QString() : QStringLiteral("/missing"));
        const QString path = folder + QStringLiteral("/uiSettings.json");
        QJsonObject tree{{QStringLiteral("name"), QStringLiteral("Klassifikation ✓")}};
        const OV_Result<> result = MainWindow::saveUiState(path, QJsonArray{tree}, QJsonArray());
        QCOMPARE(result.ok(), saved);
        // The message is empty exactly when the save worked, so a failure has to come with a
        // reason.
        QCOMPARE(result.errorMessage().isEmpty(), saved);
        QCOMPARE(QFile::exists(path), saved);
        if (!saved)
            return;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        // This is the comparison that proves the content. Unreadable JSON gives an empty object,
        // and its missing "TableViews" would also read as an empty array.
        QCOMPARE(root.value(QStringLiteral("TreeViews")).toArray(), QJsonArray{tree});
        QCOMPARE(root.value(QStringLiteral("TableViews")).toArray(), QJsonArray());
    }

    // Closing the window writes the UI-state file into the system folder.
    void closeWritesUiState()
    {
        auto w = fixture.open();
        QTemporaryDir system;
        // Set after the window is open and before it closes. The next check confirms that the
        // file's path follows the setting, so the close writes into this temporary folder.
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, system.path());
        const QString path = system.path() + QStringLiteral("/uiSettings.json");
        QCOMPARE(MainWindow::uiStateFile(), path);
        w->show();
        QVERIFY(w->close());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        // isArray() is false for a missing key, whereas toArray() would turn it into an empty
        // array and hide the gap.
        QVERIFY(root.value(QStringLiteral("TreeViews")).isArray());
        QVERIFY(root.value(QStringLiteral("TableViews")).isArray());
    }

    // The list-row cache with its running loader lives from the start until
    // the window closes.
    void closeEndsTheArticleLoader()
    {
        auto w = fixture.open();
        MainController *controller = MainController::instance();
        OV_ArticleListItemCache *cache = controller->articleListItemCache();
        QVERIFY(cache);
        // The list items reach the cache through this static pointer to its base type. The cast
        // gives both sides the same type and checks that it is the very same object.
        QCOMPARE(OV_ArticleListItem::m_pArticleCache, static_cast<OV_ArticleListRowLookup *>(cache));
        QVERIFY(cache->hasLoader());
        QVERIFY(cache->loader()->isRunning());
        // The plain pointer would dangle once the cache is deleted. The QPointer becomes null then
        // and can still be asked.
        QPointer<OV_ArticleListItemCache> watched(cache);
        w->show();
        QVERIFY(w->close());
        // Checked right after close() without waiting, so the cache must be gone by the time
        // close() returns. The controller's pointer and the items' static one must be null as
        // well, or later row lookups would use a deleted object.
        QVERIFY(watched.isNull());
        QVERIFY(!controller->articleListItemCache());
        QVERIFY(!OV_ArticleListItem::m_pArticleCache);
    }

    void showPoolFirstReachesTheLoader_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void showPoolFirstReachesTheLoader()
    {
        QFETCH(bool, on);
        // The opposite value is set first, so the second call is a real change whatever an earlier
        // test left behind. In the row "on" the loader's flag goes to false and then to true.
        MainController::instance()->setShowPoolFirst(!on);
        QCOMPARE(OV_ArticleLoaderWorker::showPoolFirst(), !on);
        MainController::instance()->setShowPoolFirst(on);
        QCOMPARE(OV_ArticleLoaderWorker::showPoolFirst(), on);
        QCOMPARE(MainController::instance()->showPoolFirst(), on);
    }

    // The first assortment is chosen once the controller lists them; the
    // first choice and an unchanged one do not count as a change.
    void firstAssortmentChosen()
    {
        auto w = fixture.open();
        MainController *controller = MainController::instance();
        QCOMPARE(w->form()->cbAssortments->currentIndex(), 0);
        QCOMPARE(w->form()->cbAssortments->currentText(), QStringLiteral("Article pool"));
        QCOMPARE(w->currentAssortmentId(), controller->poolAssortmentId());
        QCOMPARE(w->currentAssortmentGln(), QStringLiteral("POOL"));
        // The pool is already current here, yet the flag is still false. That separates the choice
        // made at the start from one made by the user.
        QVERIFY(!w->assortmentChanged());
        // Choosing index 0 again covers the unchanged case: the flag stays false and the id
        // remains that of the pool.
        w->setAssortmentIndex(0);
        QVERIFY(!w->assortmentChanged());
        QCOMPARE(w->currentAssortmentId(), controller->poolAssortmentId());
    }
};

IV_TEST_CLASS(MainWindowShellTest)
#include "tst_mainwindow_shell.moc"
