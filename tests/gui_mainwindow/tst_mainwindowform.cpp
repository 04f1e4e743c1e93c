/*
 * Builds the Ui::MainWindow form on a plain QMainWindow and compares what comes out with expected
 * names, texts, states and positions. Tests that need the whole form create their own Form, so a
 * change made in one cannot reach another. The helpers names and entryNames turn expected strings
 * and real action lists into string lists that can be compared directly. In the tables for menus,
 * actions and widgets the row's tag is the object name to look up, and three shared name lists
 * supply the expected flags of the actions. A new action in the form therefore touches several
 * places together: the action count, its row, the flag lists and the menu or tool bar that holds
 * it.
 */
#include "TestApplication.h"
#include "TestMain.h"

#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <memory>

namespace {

// "a b - c" -> {"a", "b", "-", "c"}; "-" stands for a separator.
QStringList names(const char *list)
{
    // Skipping empty parts makes names("") an empty list rather than a list with one empty string,
    // which the menuLanguage row relies on. It also lets the long lists below be split over
    // several literals: a doubled space where two pieces meet does no harm, but a missing one
    // would fuse two names into one.
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The entries of a menu or tool bar as object names, "-" for a separator and
// the menu's name for a submenu.
QStringList entryNames(const QList<QAction *> &actions)
{
    QStringList out;
    for (const QAction *a : actions) {
        // A submenu shows up in the list as the action QMenu creates for itself. That action gets
        // no object name of its own, so the menu's name is used instead. An action with no name
        // yields an empty string, which makes the comparison fail visibly rather than dropping the
        // entry.
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << a->menu()->objectName();
        else
            out << a->objectName();
    }
    return out;
}

// The window's own actions (menu actions of submenus and the tool bar's
// toggle are children of their menu or bar).
QList<QAction *> formActions(QMainWindow &w)
{
    // A null name matches children whatever they are called, unnamed ones included, so
    // actionsAndMenus can find an action that has no name. Without the direct-children option the
    // search would descend into the menus and the tool bar and the count would grow by their
    // internal actions.
    return w.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
}

// A freshly set up form for one test. The window owns the widgets and actions, while ui only holds
// plain pointers to them, so those pointers must not be used once the Form is gone. No main window
// logic is attached, which is why the states seen here are those of the form alone.
struct Form
{
    QMainWindow window;
    Ui::MainWindow ui;
    Form() { ui.setupUi(&window); }

    // Returns null when the window has no direct child action of that name. Submenu actions and
    // the tool bar's own toggle are therefore out of reach here, even if they were given a name.
    QAction *action(const QString &name) const
    {
        return window.findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
    }
};

// The actions that must start disabled. The list works in both directions: actions() expects each
// row's action to be disabled if it is named here and enabled if it is not. With actionBackup
// listed, for example, its row needs isEnabled() to be false, while actionRefresh needs it to be
// true.
const QStringList disabledActions = names(
    "actionBackup actionRestore actionexcel actionexcel_2 actionModules "
    "actionUser_codelists actionMigrate_version actionRessources actionUpdate "
    "actionClassification_Builder actionEcl_ss_migration actionImport_Rules actionManual "
    "actionecl_ss_Migration");

// The actions that exist in the form but have been added to no menu or tool bar. Placing one of
// them means taking its name out here and adding it to the matching row of menus_data or to the
// list in toolBar(). An action can be in this list and in disabledActions at once, as
// actionMigrate_version is.
const QStringList unplacedActions = names(
    "actionImport_images actionManage_images actionImport_documents actionManage_documents "
    "deleteme_2 actionUser_codelists actionCompany actionRoles "
    "actionManage_classifications actionMigrate_version actionMedia_Browser actionManage_Language "
    "actionUpdate_Data_Status actionValidateProduct "
    "actionClassification_Builder actionAssortments actionABC actioncheck_media_files deleteme "
    "action_Corvana actionGroupsystems actionMassdata_change_2 actionMass_data_transfer "
    "actionEcl_ss_migration actionOrvelo_Picture_2 action_12 action_13 action_14 "
    "actionecl_ss_Migration action_eClass_CSV_Import actionUpdate_Codelists");

// The actions whose isIconVisibleInMenu() must be false. They are the same ten that toolBar()
// expects in the bar, so an action added there will usually need a decision here too. For actions
// without a setting of their own Qt answers true, unless the application attribute
// AA_DontShowIconsInMenus is set.
const QStringList iconActions = names(
    "actionPublish actionCsv_Txt actionxml actioncsv_txt actionExecute_Validation "
    "actionMassdata_change actionCheck_media actionAssortment_Data_Status actionSearch "
    "actionXML_Export_Profiles");

} // namespace

class TestMainWindowForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void window()
    {
        Form f;
        // The window in Form has no name when setupUi runs, so the name comes from the form. The
        // rows of widgetTree_data that give "MainWindow" as the parent depend on it.
        QCOMPARE(f.window.objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Orvelo® Itemvault"));
        // The window has not been shown at this point, so neither the window system nor the
        // screen's size has had a chance to alter the size that setupUi gave it.
        QCOMPARE(f.window.size(), QSize(1455, 843));
        QCOMPARE(f.window.centralWidget(), f.ui.centralWidget);
        QCOMPARE(f.window.menuBar(), f.ui.menuBar);
        QCOMPARE(f.window.statusBar(), f.ui.statusBar);
        QCOMPARE(f.window.toolBarArea(f.ui.mainToolBar), Qt::TopToolBarArea);
    }

    // The name has to be set before setupUi, because the form fills in its own only when it finds
    // none. A window that is already named keeps that name, so lookups by it go on working after
    // the setup. Form cannot be used here, since its constructor has already run setupUi on an
    // unnamed window.
    void keepsAnExistingObjectName()
    {
        QMainWindow w;
        w.setObjectName(QStringLiteral("OrvMain"));
        Ui::MainWindow ui;
        ui.setupUi(&w);
        QCOMPARE(w.objectName(), QStringLiteral("OrvMain"));
    }

    void actionsAndMenus()
    {
        Form f;
        const QList<QAction *> actions = formActions(f.window);
        // Only the window's direct children count. The actions behind the 20 menus and the tool
        // bar's toggle have other parents and would push the number above 108. actions_data has
        // the same number of rows, so a new action needs a row there as well as a new count here.
        QCOMPARE(actions.size(), 108);
        QSet<QString> seen;
        for (const QAction *a : actions) {
            // An action without a name can be identified only by its text, so the text serves as
            // the failure message.
            QVERIFY2(!a->objectName().isEmpty(), qPrintable(a->text()));
            // Names have to be unique because findChild returns a single match: with a duplicate,
            // the second action could not be reached by name and actions() would test the first
            // one only. The comparison is case-sensitive, so actionCsv_Txt and actioncsv_txt count
            // as two names.
            QVERIFY2(!seen.contains(a->objectName()), qPrintable(a->objectName()));
            seen.insert(a->objectName());
        }
        // This search has no direct-children limit, so it finds submenus at any depth. The 20
        // menus match the 20 rows of menus_data: six from the menu bar and fourteen submenus.
        QCOMPARE(f.window.findChildren<QMenu *>().size(), 20);
    }

    void menuBar()
    {
        Form f;
        // The order counts as well as the content, because actions() returns the entries as they
        // stand in the bar. Each name is that of the menu object and not its visible title;
        // menuValidation, for instance, is titled "Configuration".
        QCOMPARE(entryNames(f.ui.menuBar->actions()),
                 names("menuFile menuSettings menuValidation menuAdmin menuHelp menuDebug"));
    }

    void menus_data()
    {
        // Rows are tagged with the menu's object name because titles are not unique: "Import",
        // "Export" and "Validations" each belong to two different menus.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("entries");
        // Adjacent literals are joined before names splits them, so each piece but the last must
        // end in a space. Every "-" must match a separator at exactly that position. In this row
        // the list starts with actionSearch, actionReplace, a separator and then the submenu
        // menuImport, whose own entries are checked by the next row.
        QTest::newRow("menuFile") << QStringLiteral("Functions")
            << names("actionSearch actionReplace - menuImport menuExport_2 - menuValidations "
                       "- actionMassdata_change actionCleanPrices "
                       "actionClean_up_classification_properties "
                       "actionClean_up_lists_all_products - "
                       "actionCreate_group_system_from_eCLASS - menuReports actionBackup "
                       "actionRestore actionKMZ_to_Orvelo_Image menueCl_ss_Migration - "
                       "actionRefresh actionQuit");
        QTest::newRow("menuImport") << QStringLiteral("Import")
            << names("actionCsv_Txt - actionxml actionOrvelo_Picture actionexcel "
                       "actionImport_GroupSystem actionImport_product_group_allocation "
                       "actionImport_filelist - actionImport_eClass - "
                       "actionDelete_images_with_import");
        QTest::newRow("menuExport_2") << QStringLiteral("Export")
            << names("actionPublish actionXML_Export_Profiles - actionxmlExp actioncsv_txt "
                       "actionExport_Images_to_local_directory actionexcel_2 - "
                       "actionExport_Groupsystem actionExport_GroupMaps - "
                       "actionExport_eClass actionExport_eClass_Template");
        QTest::newRow("menuReports") << QStringLiteral("Reports")
            << names("actionRun actionManage");
        QTest::newRow("menuValidations") << QStringLiteral("Validations")
            << names("actionExecute_Validation actionCheck_media "
                       "actionAssortment_Data_Status actionConsistency_check");
        QTest::newRow("menueCl_ss_Migration") << QStringLiteral("eCl@ss Migration")
            << names("actioneClass_Migration actionContinue_eCl_ss_Migration");
        QTest::newRow("menuValidation") << QStringLiteral("Configuration")
            << names("menuAssortments_2 - menuImport_2 menuExport - menuGroup_System - "
                       "menuValidations_2 actionFilter_Data_Status actionFlags");
        QTest::newRow("menuAssortments_2") << QStringLiteral("Assortments")
            << names("actionview_Assortment actionAssortment - actionSupplier");
        QTest::newRow("menuImport_2") << QStringLiteral("Import")
            << names("actionCSV_Import_Profiles actionXML_Import_Profiles actionImport_Log actionImport_Rules");
        QTest::newRow("menuExport") << QStringLiteral("Export")
            << names("actionCSV_Export_Profiles actionEdit_Export_Profiles");
        QTest::newRow("menuGroup_System") << QStringLiteral("Group System")
            << names("actionedit_Groupsystems actionedit_Groupmaps");
        QTest::newRow("menuValidations_2") << QStringLiteral("Validations")
            << names("actionManage_validations actionTarget_Systems");
        // ToolBarToggle is an action of the form itself, listed here under its own name. It is not
        // the toggle action that QToolBar creates for itself, which would not be a direct child of
        // the window.
        QTest::newRow("menuSettings") << QStringLiteral("Settings")
            << names("menuLanguage - actionClient actionPaths - ToolBarToggle - "
                       "actionManage_languages actionModules menuCompany_settings");
        QTest::newRow("menuCompany_settings") << QStringLiteral("Company")
            << names("actionUser actionUsergroup actionScopes actionUser_X_Client");
        QTest::newRow("menuHelp") << QStringLiteral("Help")
            << names("actionAboutIV actionORVN_Support - actionAttributions actionManual "
                       "actionRessources actionUpdate - actionPflegestatus");
        QTest::newRow("menuDebug") << QStringLiteral("Debug")
            << names("actionSynchronisation actionUI_Elements actionTable_Definitions "
                       "actionDataTypes");
        // actionTable_Definitions and actionDataTypes also stand in menuDebug. Both menus hold the
        // same QAction objects, so disabling one or changing its text shows in both places.
        QTest::newRow("menuAdmin") << QStringLiteral("Admin")
            << names("menuCodelists_3 menuClassification_2 - actionTable_Definitions actionDataTypes");
        // The form leaves this menu without entries, and the empty string becomes an empty list.
        // Adding a fixed entry to the form would make this row fail.
        QTest::newRow("menuLanguage") << QStringLiteral("Language")
            << names("");
        QTest::newRow("menuCodelists_3") << QStringLiteral("Codelists")
            << names("actionManage_codes");
        QTest::newRow("menuClassification_2") << QStringLiteral("Classification")
            << names("action_eClass_XML_Import actionImport_ECLASS_rules");
    }
    void menus()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, entries);
        Form f;
        // The search goes through all levels, since most of these menus are children of other
        // menus. QVERIFY then leaves the function on a null result, before the pointer is used.
        auto *menu = f.window.findChild<QMenu *>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(menu);
        QCOMPARE(menu->title(), title);
        QCOMPARE(entryNames(menu->actions()), entries);
        // Only menuCompany_settings starts disabled. Its four actions are still expected to be
        // enabled themselves, because none of them is in disabledActions; it is the menu that
        // closes the way to them.
        QCOMPARE(menu->isEnabled(), menu->objectName() != QLatin1String("menuCompany_settings"));
    }

    void toolBar()
    {
        Form f;
        QToolBar *bar = f.ui.mainToolBar;
        // Names are compared with regard to case, and here that matters: actionCsv_Txt is
        // "Standard Import", whereas actioncsv_txt near the end is "Local CSV Export". Swapping
        // the two would exchange an import button for an export button.
        QCOMPARE(entryNames(bar->actions()),
                 names("actionSearch - actionPublish actionXML_Export_Profiles - actionCsv_Txt actionxml - "
                       "actionMassdata_change - actioncsv_txt - actionExecute_Validation "
                       "actionCheck_media actionAssortment_Data_Status"));
        QCOMPARE(bar->iconSize(), QSize(40, 40));
        // In this style a button displays the action's iconText and not its full text. That is
        // where the short forms in actions_data are seen, such as "XML Import" for actionxml,
        // whose menu text is "Import Orvelo® XML".
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // With this policy the bar does not handle a context menu request itself but leaves it to
        // its parent widget.
        QCOMPARE(bar->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(bar->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(bar->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    // Every action's texts and shortcut; the unplaced ones sit in no menu or bar.
    void actions_data()
    {
        // An empty cell does not mean the same in each column. In shortcut and whatsThis it
        // demands that the action has none; in toolTip and iconText it means that the value is not
        // compared, because QAction derives one from the text. The row's tag is the action's
        // object name.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("iconText");
        QTest::addColumn<QString>("whatsThis");
        QTest::newRow("actionSearch") << QStringLiteral("Expert Search") << QStringLiteral("Ctrl+F") << QString() << QString() << QString();
        QTest::newRow("actionReplace") << QStringLiteral("Replace") << QString() << QString() << QString() << QString();
        QTest::newRow("actionMassdata_change") << QStringLiteral("Mass Data Change") << QStringLiteral("Ctrl+B") << QString() << QString() << QString();
        QTest::newRow("actionCleanPrices") << QStringLiteral("Clean up Prices") << QString() << QString() << QString() << QString();
        QTest::newRow("actionClean_up_classification_properties") << QStringLiteral("Clean up classification properties") << QString() << QString() << QString() << QString();
        QTest::newRow("actionClean_up_lists_all_products") << QStringLiteral("Clean up lists all products") << QString() << QString() << QString() << QString();
        // A text ending in dots is one case where the tool tip derived by QAction would differ
        // from the text, since it drops the dots. Here the form sets a tool tip of its own, so
        // that one is compared.
        QTest::newRow("actionCreate_group_system_from_eCLASS") << QStringLiteral("Create group system from eCLASS...") << QString() << QStringLiteral("Creates a new group system from the eCLASS classification of the products of an assortment") << QString() << QString();
        QTest::newRow("actionBackup") << QStringLiteral("Backup") << QString() << QString() << QString() << QString();
        QTest::newRow("actionRestore") << QStringLiteral("Restore") << QString() << QString() << QString() << QString();
        QTest::newRow("actionKMZ_to_Orvelo_Image") << QStringLiteral("Create Orvelo® Image") << QString() << QString() << QString() << QString();
        QTest::newRow("actionRefresh") << QStringLiteral("Refresh Assortment") << QStringLiteral("F5") << QString() << QString() << QString();
        // Ctrl+Q belongs to actionXML_Export_Profiles. Giving it to Quit as well would put the
        // same key on two placed actions, and Qt triggers neither when a shortcut is ambiguous.
        QTest::newRow("actionQuit") << QStringLiteral("Quit") << QStringLiteral("Ctrl+Shift+Q") << QString() << QString() << QString();
        QTest::newRow("actionCsv_Txt") << QStringLiteral("Standard Import") << QStringLiteral("Ctrl+I") << QString() << QString() << QString();
        // A row that fills both optional cells. The menu shows "Import Orvelo® XML", the tool bar
        // button shows "XML Import" and the tool tip reads "Orvelo® xml import", so changing one
        // of them leaves the others as they are.
        QTest::newRow("actionxml") << QStringLiteral("Import Orvelo® XML") << QString() << QStringLiteral("Orvelo® xml import") << QStringLiteral("XML Import") << QString();
        QTest::newRow("actionOrvelo_Picture") << QStringLiteral("Import Orvelo® Image") << QString() << QString() << QString() << QString();
        QTest::newRow("actionexcel") << QStringLiteral("Import Excel Spreadsheet") << QString() << QString() << QString() << QString();
        QTest::newRow("actionImport_GroupSystem") << QStringLiteral("Import GroupSystem") << QString() << QString() << QString() << QString();
        QTest::newRow("actionImport_product_group_allocation") << QStringLiteral("Import product group allocation") << QString() << QString() << QString() << QString();
        QTest::newRow("actionImport_filelist") << QStringLiteral("Import file list of missing assets") << QString() << QString() << QString() << QString();
        QTest::newRow("actionImport_eClass") << QStringLiteral("Import eClass") << QString() << QStringLiteral("Imports a csv file of the eClass export back into the classification data") << QString() << QString();
        QTest::newRow("actionDelete_images_with_import") << QStringLiteral("Delete images with import") << QString() << QString() << QString() << QString();
        QTest::newRow("actionPublish") << QStringLiteral("Single Publish") << QStringLiteral("Ctrl+U") << QString() << QString() << QString();
        QTest::newRow("actionXML_Export_Profiles") << QStringLiteral("Multiple Publish") << QStringLiteral("Ctrl+Q") << QString() << QString() << QString();
        // The only row that expects a whatsThis text; for all the others actions() requires it to
        // be empty.
        QTest::newRow("actionxmlExp") << QStringLiteral("Local XML Export") << QString() << QStringLiteral("Orvelo® xml Export") << QStringLiteral("XML Export") << QStringLiteral("xml");
        QTest::newRow("actioncsv_txt") << QStringLiteral("Local CSV Export") << QStringLiteral("Ctrl+E") << QString() << QString() << QString();
        QTest::newRow("actionexcel_2") << QStringLiteral("Excel") << QString() << QString() << QString() << QString();
        QTest::newRow("actionExport_Groupsystem") << QStringLiteral("Export Groupsystem") << QString() << QString() << QString() << QString();
        QTest::newRow("actionExport_GroupMaps") << QStringLiteral("Export GroupMaps") << QString() << QString() << QString() << QString();
        QTest::newRow("actionExport_eClass") << QStringLiteral("Export eClass") << QString() << QString() << QString() << QString();
        QTest::newRow("actionExport_eClass_Template") << QStringLiteral("Export eClass template") << QString() << QStringLiteral("Exports an xlsx template with the attributes of the selected classification") << QString() << QString();
        QTest::newRow("actionRun") << QStringLiteral("Run") << QString() << QString() << QString() << QString();
        QTest::newRow("actionManage") << QStringLiteral("Manage") << QString() << QString() << QString() << QString();
        QTest::newRow("actionExecute_Validation") << QStringLiteral("Execute Validation") << QStringLiteral("Ctrl+P") << QString() << QString() << QString();
        QTest::newRow("actionCheck_media") << QStringLiteral("Execute Media Check") << QStringLiteral("Ctrl+M") << QString() << QString() << QString();
        QTest::newRow("actionAssortment_Data_Status") << QStringLiteral("Calculate Maintenance Status") << QString() << QStringLiteral("Calculate Maintenance Status") << QStringLiteral("Maintenance Status") << QString();
        QTest::newRow("actionConsistency_check") << QStringLiteral("Consistency check") << QString() << QString() << QString() << QString();
        QTest::newRow("actioneClass_Migration") << QStringLiteral("Start eCl@ss Migration") << QString() << QString() << QString() << QString();
        QTest::newRow("actionContinue_eCl_ss_Migration") << QStringLiteral("Continue eCl@ss Migration") << QString() << QString() << QString() << QString();
        QTest::newRow("actionFilter_Data_Status") << QStringLiteral("Filter Data Status") << QString() << QString() << QString() << QString();
        QTest::newRow("actionFlags") << QStringLiteral("Flags") << QString() << QString() << QString() << QString();
        QTest::newRow("actionview_Assortment") << QStringLiteral("View Assortments") << QString() << QString() << QString() << QString();
        QTest::newRow("actionAssortment") << QStringLiteral("Edit Assortments") << QString() << QString() << QString() << QString();
        QTest::newRow("actionSupplier") << QStringLiteral("Edit Suppliers") << QString() << QString() << QString() << QString();
        QTest::newRow("actionCSV_Import_Profiles") << QStringLiteral("Import Profiles") << QString() << QString() << QString() << QString();
        QTest::newRow("actionImport_Log") << QStringLiteral("Import Log") << QString() << QStringLiteral("Shows which import profiles were run, which files were imported or not found and which profile entries and mappings were applied") << QString() << QString();
        QTest::newRow("actionImport_Rules") << QStringLiteral("Import Rules") << QString() << QString() << QString() << QString();
        QTest::newRow("actionCSV_Export_Profiles") << QStringLiteral("CSV Profiles") << QString() << QString() << QString() << QString();
        QTest::newRow("actionEdit_Export_Profiles") << QStringLiteral("XML Profiles") << QString() << QString() << QString() << QString();
        QTest::newRow("actionedit_Groupsystems") << QStringLiteral("Manage Group Systems") << QString() << QString() << QString() << QString();
        QTest::newRow("actionedit_Groupmaps") << QStringLiteral("Product Assignment") << QString() << QString() << QString() << QString();
        QTest::newRow("actionManage_validations") << QStringLiteral("Manage Validations") << QString() << QString() << QString() << QString();
        QTest::newRow("actionTarget_Systems") << QStringLiteral("Target Systems") << QString() << QString() << QString() << QString();
        QTest::newRow("actionClient") << QStringLiteral("Company Settings") << QString() << QString() << QString() << QString();
        QTest::newRow("actionPaths") << QStringLiteral("Paths") << QString() << QString() << QString() << QString();
        QTest::newRow("ToolBarToggle") << QStringLiteral("Toolbar Enabled") << QStringLiteral("Ctrl+Shift+T") << QString() << QString() << QString();
        QTest::newRow("actionManage_languages") << QStringLiteral("Maintenance Languages") << QString() << QString() << QString() << QString();
        QTest::newRow("actionModules") << QStringLiteral("Modules") << QString() << QString() << QString() << QString();
        QTest::newRow("actionUser") << QStringLiteral("User") << QString() << QString() << QString() << QString();
        QTest::newRow("actionUsergroup") << QStringLiteral("Usergroup") << QString() << QString() << QString() << QString();
        QTest::newRow("actionScopes") << QStringLiteral("Scopes") << QString() << QString() << QString() << QString();
        QTest::newRow("actionUser_X_Client") << QStringLiteral("User X Client") << QString() << QString() << QString() << QString();
        // The tool tip has to be set in the form, because the one QAction would derive from the
        // text is "About".
        QTest::newRow("actionAboutIV") << QStringLiteral("About") << QStringLiteral("F1") << QStringLiteral("AboutIV") << QString() << QString();
        QTest::newRow("actionORVN_Support") << QStringLiteral("Support") << QStringLiteral("F2") << QString() << QString() << QString();
        QTest::newRow("actionAttributions") << QStringLiteral("Attributions") << QString() << QString() << QString() << QString();
        QTest::newRow("actionManual") << QStringLiteral("Manual") << QStringLiteral("F3") << QString() << QString() << QString();
        QTest::newRow("actionRessources") << QStringLiteral("Resources") << QString() << QString() << QString() << QString();
        QTest::newRow("actionUpdate") << QStringLiteral("Update") << QString() << QString() << QString() << QString();
        QTest::newRow("actionPflegestatus") << QStringLiteral("Pflegestatus Legende") << QString() << QString() << QString() << QString();
        QTest::newRow("actionSynchronisation") << QStringLiteral("Synchronisation") << QString() << QString() << QString() << QString();
        QTest::newRow("actionUI_Elements") << QStringLiteral("UI Elements") << QString() << QString() << QString() << QString();
        QTest::newRow("actionTable_Definitions") << QStringLiteral("Table Definition") << QString() << QString() << QString() << QString();
        QTest::newRow("actionDataTypes") << QStringLiteral("DataTypes") << QString() << QString() << QString() << QString();
        QTest::newRow("actionManage_codes") << QStringLiteral("Manage Codelists") << QString() << QString() << QString() << QString();
        QTest::newRow("action_eClass_XML_Import") << QStringLiteral("XML Import") << QString() << QString() << QString() << QString();
        QTest::newRow("actionImport_ECLASS_rules") << QStringLiteral("Import ECLASS rules") << QString() << QString() << QString() << QString();
        QTest::newRow("actionImport_images") << QStringLiteral("Import images") << QString() << QString() << QString() << QString();
        QTest::newRow("actionManage_images") << QStringLiteral("Manage images") << QString() << QString() << QString() << QString();
        QTest::newRow("actionImport_documents") << QStringLiteral("Import documents") << QString() << QString() << QString() << QString();
        QTest::newRow("actionManage_documents") << QStringLiteral("Manage documents") << QString() << QString() << QString() << QString();
        QTest::newRow("actionXML_Import_Profiles") << QStringLiteral("XML Import Profiles") << QString() << QString() << QString() << QString();
        // This action and two further down, deleteme and actionMass_data_transfer, repeat a
        // shortcut of a placed action. That works only while they are in unplacedActions;
        // duplicateShortcutsTriggerThePlacedAction checks the effect.
        QTest::newRow("deleteme_2") << QStringLiteral("Complex Publish") << QStringLiteral("Ctrl+Q") << QString() << QString() << QString();
        QTest::newRow("actionUser_codelists") << QStringLiteral("User Codelists") << QString() << QString() << QString() << QString();
        QTest::newRow("actionCompany") << QStringLiteral("Company") << QString() << QString() << QString() << QString();
        QTest::newRow("actionRoles") << QStringLiteral("Roles") << QString() << QString() << QString() << QString();
        QTest::newRow("actionManage_classifications") << QStringLiteral("Manage Classification") << QString() << QString() << QString() << QString();
        QTest::newRow("actionMigrate_version") << QStringLiteral("Migrate version") << QString() << QString() << QString() << QString();
        QTest::newRow("actionMedia_Browser") << QStringLiteral("Media Browser") << QString() << QString() << QString() << QString();
        QTest::newRow("actionManage_Language") << QStringLiteral("Manage Language") << QString() << QString() << QString() << QString();
        QTest::newRow("actionExport_Images_to_local_directory") << QStringLiteral("Export Images to local directory") << QString() << QString() << QString() << QString();
        QTest::newRow("actionUpdate_Data_Status") << QStringLiteral("Update Data Status") << QString() << QString() << QString() << QString();
        QTest::newRow("actionValidateProduct") << QStringLiteral("Validate Product") << QString() << QString() << QString() << QString();
        QTest::newRow("actionClassification_Builder") << QStringLiteral("Classification Builder") << QString() << QStringLiteral("Classification Builder tool") << QString() << QString();
        QTest::newRow("actionAssortments") << QStringLiteral("Assortments") << QString() << QString() << QString() << QString();
        QTest::newRow("actionABC") << QStringLiteral("ABC") << QString() << QString() << QString() << QString();
        QTest::newRow("actioncheck_media_files") << QStringLiteral("Check if media files have been changed") << QString() << QString() << QString() << QString();
        QTest::newRow("deleteme") << QStringLiteral("Expert Search") << QStringLiteral("Ctrl+F") << QString() << QString() << QString();
        QTest::newRow("action_Corvana") << QStringLiteral("Corvana") << QString() << QString() << QString() << QString();
        QTest::newRow("actionGroupsystems") << QStringLiteral("Groupsystems") << QString() << QString() << QString() << QString();
        QTest::newRow("actionMassdata_change_2") << QStringLiteral("Mass data change") << QString() << QString() << QString() << QString();
        QTest::newRow("actionMass_data_transfer") << QStringLiteral("Mass Data Transfer") << QStringLiteral("Ctrl+B") << QString() << QString() << QString();
        QTest::newRow("actionEcl_ss_migration") << QStringLiteral("ecl@ss Migration") << QString() << QString() << QString() << QString();
        QTest::newRow("actionOrvelo_Picture_2") << QStringLiteral("Orvelo image") << QString() << QString() << QString() << QString();
        // A text of dashes does not make a separator. entryNames goes by isSeparator(), so if one
        // of these were added to a menu it would appear there under its object name and not as
        // "-".
        QTest::newRow("action_12") << QStringLiteral("-------------") << QString() << QString() << QString() << QString();
        QTest::newRow("action_13") << QStringLiteral("---------") << QString() << QString() << QString() << QString();
        QTest::newRow("action_14") << QStringLiteral("--------") << QString() << QString() << QString() << QString();
        QTest::newRow("actionecl_ss_Migration") << QStringLiteral("ecl@ss Migration") << QString() << QString() << QString() << QString();
        QTest::newRow("action_eClass_CSV_Import") << QStringLiteral("CSV Import") << QString() << QString() << QString() << QString();
        QTest::newRow("actionUpdate_Codelists") << QStringLiteral("Update Codelists") << QString() << QString() << QString() << QString();
    }
    void actions()
    {
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(QString, toolTip);
        QFETCH(QString, iconText);
        QFETCH(QString, whatsThis);
        // The tag serves as the key for the lookup in the form and for the three name lists, so a
        // misspelt tag fails at the QVERIFY below and not in a later comparison.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        Form f;
        QAction *a = f.action(name);
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        // An empty string gives an empty QKeySequence, which equals the shortcut of an action that
        // has none. Rows with an empty cell therefore fail if the form gains a shortcut.
        QCOMPARE(a->shortcut(), QKeySequence(shortcut));
        // QAction never reports an empty tool tip while it has a text: it falls back on the text
        // without mnemonic marks and dots. Comparing with an empty cell would fail for that
        // reason, so only tool tips given in the row are compared. The icon text below is treated
        // the same way.
        if (!toolTip.isEmpty())
            QCOMPARE(a->toolTip(), toolTip);
        if (!iconText.isEmpty())
            QCOMPARE(a->iconText(), iconText);
        QCOMPARE(a->whatsThis(), whatsThis);
        // Both sides are booleans, so a name missing from the list is as much an error as one too
        // many. The checks for unplacedActions and iconActions below work alike.
        QCOMPARE(a->isEnabled(), !disabledActions.contains(name));
        QCOMPARE(a->isCheckable(), name == QLatin1String("ToolBarToggle"));
        // associatedObjects lists what the action was added to, such as a menu or tool bar. Being
        // a child of the window does not count, so an action can belong to the window and still
        // have an empty list.
        QCOMPARE(a->associatedObjects().isEmpty(), unplacedActions.contains(name));
        QCOMPARE(a->isIconVisibleInMenu(), !iconActions.contains(name));
    }

    // actions() checks only that the toggle is checkable, not that it is on.
    // retranslateKeepsStates builds on this start value: unchecking the action there is a real
    // change only because it begins checked.
    void toolBarToggleStartsChecked()
    {
        Form f;
        QVERIFY(f.ui.ToolBarToggle->isCheckable());
        QVERIFY(f.ui.ToolBarToggle->isChecked());
    }

    // Ctrl+F, Ctrl+Q and Ctrl+B also sit on unplaced actions: the keys trigger
    // only the placed one.
    void duplicateShortcutsTriggerThePlacedAction_data()
    {
        // Here the tag is just the key's label, and the two action names are given as columns
        // because each row needs both.
        QTest::addColumn<QString>("placed");
        QTest::addColumn<QString>("unplaced");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Ctrl+F") << QStringLiteral("actionSearch") << QStringLiteral("deleteme")
                                << QKeySequence(QStringLiteral("Ctrl+F"));
        QTest::newRow("Ctrl+Q") << QStringLiteral("actionXML_Export_Profiles") << QStringLiteral("deleteme_2")
                                << QKeySequence(QStringLiteral("Ctrl+Q"));
        QTest::newRow("Ctrl+B") << QStringLiteral("actionMassdata_change")
                                << QStringLiteral("actionMass_data_transfer")
                                << QKeySequence(QStringLiteral("Ctrl+B"));
    }
    void duplicateShortcutsTriggerThePlacedAction()
    {
        QFETCH(QString, placed);
        QFETCH(QString, unplaced);
        QFETCH(QKeySequence, keys);
        Form f;
        // Qt delivers shortcuts only within the active window. Without showing the window and
        // waiting until it is active, the key press could reach no action, and the test would fail
        // for a reason that has nothing to do with the form.
        f.window.show();
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // The spies must be connected before the keys are sent, as they record only signals
        // emitted after their creation. Each test row has its own Form, so the counts start at
        // zero.
        QSignalSpy placedSpy(f.action(placed), &QAction::triggered);
        QSignalSpy unplacedSpy(f.action(unplaced), &QAction::triggered);
        QTest::keySequence(&f.window, keys);
        // One signal on the placed action also proves that the key is not ambiguous. If deleteme
        // were added to a menu of this window, Ctrl+F would match two actions, Qt would report the
        // ambiguity instead of triggering, and this count would be 0.
        QCOMPARE(placedSpy.size(), 1);
        QCOMPARE(unplacedSpy.size(), 0);
    }

    // Parent of each named widget: the tree of the form.
    void widgetTree_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parent");
        // Shortens the rows to three plain strings: the widget's name as the tag, the class it
        // must inherit and the name of its immediate parent widget. Layouts are not widgets and
        // never appear as parents, so a widget placed in nested layouts is listed under the widget
        // that carries them.
        const auto row = [](const char *name, const char *cls, const char *parent) {
            QTest::newRow(name) << QString::fromLatin1(cls) << QString::fromLatin1(parent);
        };
        // The rows run from the outside in, so that a widget moved to another container shows up
        // as a changed parent. From here the path to the article list is centralWidget,
        // ArtikelWidget, ArticleSplitter, widget_6, widget_7, splitter_3, widget_9 and tvArticles.
        row("centralWidget", "QWidget", "MainWindow");
        row("ArtikelWidget", "QWidget", "centralWidget");
        row("ArticleSplitter", "QSplitter", "ArtikelWidget");
        row("widget_6", "QWidget", "ArticleSplitter");
        row("widget_7", "QWidget", "widget_6");
        row("splitter_3", "QSplitter", "widget_7");
        row("widget_8", "QWidget", "splitter_3");
        row("gbFilter", "QGroupBox", "widget_8");
        row("label_7", "QLabel", "gbFilter");
        row("cbAssortments", "QComboBox", "gbFilter");
        row("groupBox_3", "QGroupBox", "widget_8");
        row("lbFilterProductType", "QLabel", "groupBox_3");
        row("basicArticle_rb", "QCheckBox", "groupBox_3");
        row("PackagingArticle_rb", "QCheckBox", "groupBox_3");
        row("sparPart_rb", "QCheckBox", "groupBox_3");
        // A line in the form is a plain QFrame. Its shape and shadow make it look like a line, and
        // initialWidgetStates checks those.
        row("lineFilterTypeState", "QFrame", "groupBox_3");
        row("lbFilterStatus", "QLabel", "groupBox_3");
        row("rbActiveArticle", "QCheckBox", "groupBox_3");
        row("deletedArticle_rb", "QCheckBox", "groupBox_3");
        row("rbRestorableArticle", "QCheckBox", "groupBox_3");
        row("gbEOL", "QGroupBox", "widget_8");
        row("cb_EOL_Products", "QCheckBox", "gbEOL");
        row("gbSavedSearches", "QGroupBox", "widget_8");
        row("lvProductFilter", "QListView", "gbSavedSearches");
        row("widget_9", "QWidget", "splitter_3");
        row("label_9", "QLabel", "widget_9");
        row("cbViews", "QComboBox", "widget_9");
        row("btEditView", "QPushButton", "widget_9");
        row("btRefresh", "QPushButton", "widget_9");
        row("edSearch", "QLineEdit", "widget_9");
        row("pb_Search_Grid", "QPushButton", "widget_9");
        row("btShowOnlyMerked", "QCheckBox", "widget_9");
        row("tvArticles", "QTreeView", "widget_9");
        // This box and the three rows after it belong to widget_6 and lie outside splitter_3.
        // Hiding widget_8 with its filters therefore leaves them visible.
        row("cB_Show_Filters", "QCheckBox", "widget_6");
        row("lbArticleCount", "QLabel", "widget_6");
        row("deleteArticle_btn", "QPushButton", "widget_6");
        row("addArticle_btn", "QPushButton", "widget_6");
        row("ArtikelTab", "QTabWidget", "ArticleSplitter");
        // tab_5 has no row of its own: QTabWidget puts its pages into an internal stacked widget,
        // so the page's parent is not ArtikelTab. initialWidgetStates checks through the tab index
        // that the page is in the right place.
        row("groupBox_4", "QGroupBox", "tab_5");
        row("lineEdit_3", "QLineEdit", "groupBox_4");
        row("lineEdit_4", "QLineEdit", "groupBox_4");
        row("menuBar", "QMenuBar", "MainWindow");
        row("mainToolBar", "QToolBar", "MainWindow");
        row("statusBar", "QStatusBar", "MainWindow");
    }
    void widgetTree()
    {
        QFETCH(QString, className);
        QFETCH(QString, parent);
        Form f;
        auto *w = f.window.findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(w);
        // inherits also accepts subclasses, so a row with "QWidget" confirms little more than that
        // the widget exists, while "QTreeView" would reject a QListView. On failure the message
        // gives the actual class.
        QVERIFY2(w->inherits(className.toLatin1().constData()), w->metaObject()->className());
        // The parent cannot be null here, because findChild returns only descendants of the window
        // and a widget among them has a parent widget.
        QCOMPARE(w->parentWidget()->objectName(), parent);
    }

    // The splitters' panes, in order, and the layouts that order the panels.
    void panesAndLayouts()
    {
        Form f;
        QCOMPARE(f.ui.ArticleSplitter->orientation(), Qt::Horizontal);
        QCOMPARE(f.ui.ArticleSplitter->count(), 2);
        // A splitter numbers its panes in the order they were added, and its sizes and stretch
        // factors go by the same index. Swapping the two panes would give each the size meant for
        // the other.
        QCOMPARE(f.ui.ArticleSplitter->widget(0), f.ui.widget_6);
        QCOMPARE(f.ui.ArticleSplitter->widget(1), f.ui.ArtikelTab);
        QCOMPARE(f.ui.splitter_3->count(), 2);
        QCOMPARE(f.ui.splitter_3->widget(0), f.ui.widget_8);
        QCOMPARE(f.ui.splitter_3->widget(1), f.ui.widget_9);
        QVERIFY(f.ui.splitter_3->opaqueResize());
        QCOMPARE(f.ui.splitter_3->handleWidth(), 6);
        // Collapsible panes can be dragged down to nothing, even below their minimum width. For
        // widget_8, with its minimum of 190, this means that the user can make the filter pane
        // disappear with the handle.
        QVERIFY(f.ui.splitter_3->childrenCollapsible());

        QCOMPARE(f.ui.verticalLayout->spacing(), 6);
        // A layout with no margins or spacing of its own takes them from the widget style. Exact
        // numbers can be expected here because the form sets them, so they do not change with the
        // platform's style.
        QCOMPARE(f.ui.verticalLayout->contentsMargins(), QMargins(11, 11, 11, 11));
        QCOMPARE(f.ui.verticalLayout_25->contentsMargins(), QMargins(3, 3, 3, 3));
        // QMargins() is zero on all four sides, so this layout adds no border to the one around
        // it.
        QCOMPARE(f.ui.verticalLayout_19->contentsMargins(), QMargins());
        QCOMPARE(f.ui.verticalLayout_20->stretch(0), 10);
        QCOMPARE(f.ui.verticalLayout_21->spacing(), 8);
        QCOMPARE(f.ui.verticalLayout_21->contentsMargins(), QMargins());
        QCOMPARE(f.ui.horizontalLayout_2->sizeConstraint(), QLayout::SetNoConstraint);
        // The form leaves this row empty. It still takes a place in verticalLayout_2, where it is
        // the last of the four items checked below, so widgets added to it later appear under the
        // article list.
        QCOMPARE(f.ui.hlExpertSearch->count(), 0);
        QCOMPARE(f.ui.hlExpertSearch->spacing(), 6);

        // The article list pane in order: view row, search row, list, expert-search row.
        QCOMPARE(f.ui.verticalLayout_2->count(), 4);
        // itemAt(i)->layout() is null for an item that holds a widget, and widget() is null for
        // one that holds a layout. Each line thus checks the kind of item as well as its identity.
        QCOMPARE(f.ui.verticalLayout_2->itemAt(0)->layout(), f.ui.horizontalLayout_7);
        QCOMPARE(f.ui.verticalLayout_2->itemAt(1)->layout(), f.ui.horizontalLayout);
        QCOMPARE(f.ui.verticalLayout_2->itemAt(2)->widget(), f.ui.tvArticles);
        QCOMPARE(f.ui.verticalLayout_2->itemAt(3)->layout(), f.ui.hlExpertSearch);
        // The count row: label, spacer, remove, add.
        QCOMPARE(f.ui.horizontalLayout_9->count(), 4);
        QCOMPARE(f.ui.horizontalLayout_9->itemAt(0)->widget(), f.ui.lbArticleCount);
        // A spacer is no widget and has no name to look up, so only its presence between the label
        // and the buttons is checked.
        QVERIFY(f.ui.horizontalLayout_9->itemAt(1)->spacerItem());
        QCOMPARE(f.ui.horizontalLayout_9->itemAt(2)->widget(), f.ui.deleteArticle_btn);
        QCOMPARE(f.ui.horizontalLayout_9->itemAt(3)->widget(), f.ui.addArticle_btn);
    }

    void initialWidgetStates()
    {
        Form f;
        // Despite the "rb" in some of their names these are check boxes. Two product types start
        // checked together, which exclusive buttons would not allow.
        QVERIFY(f.ui.basicArticle_rb->isChecked());
        QVERIFY(f.ui.PackagingArticle_rb->isChecked());
        QVERIFY(!f.ui.sparPart_rb->isChecked());
        QVERIFY(f.ui.rbActiveArticle->isChecked());
        QCOMPARE(f.ui.rbActiveArticle->toolTip(), QStringLiteral("Products which are not deleted"));
        QVERIFY(!f.ui.deletedArticle_rb->isChecked());
        QVERIFY(!f.ui.rbRestorableArticle->isChecked());
        QVERIFY(f.ui.cb_EOL_Products->isChecked());
        QVERIFY(!f.ui.cB_Show_Filters->isChecked());
        QVERIFY(!f.ui.btShowOnlyMerked->isChecked());
        QCOMPARE(f.ui.lineFilterTypeState->frameShape(), QFrame::HLine);
        QCOMPARE(f.ui.lineFilterTypeState->frameShadow(), QFrame::Sunken);
        // With autoExclusive set, sibling boxes would behave like radio buttons and checking one
        // would clear another. The loop covers the six boxes of groupBox_3; cb_EOL_Products lies
        // in gbEOL and is not among them.
        for (QCheckBox *box : f.ui.groupBox_3->findChildren<QCheckBox *>())
            QVERIFY2(!box->autoExclusive(), qPrintable(box->objectName()));

        QCOMPARE(f.ui.lbArticleCount->text(), QStringLiteral("Loading Products..."));
        QCOMPARE(f.ui.edSearch->placeholderText(), QStringLiteral("Search ..."));
        QCOMPARE(f.ui.pb_Search_Grid->text(), QStringLiteral("Search"));
        // These four buttons carry no text, so the tool tips checked below are the only words that
        // tell the user what they do.
        for (QPushButton *b : {f.ui.btEditView, f.ui.btRefresh, f.ui.deleteArticle_btn, f.ui.addArticle_btn})
            QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(f.ui.btEditView->toolTip(), QStringLiteral("Edit view"));
        QCOMPARE(f.ui.btRefresh->toolTip(), QStringLiteral("Refresh product"));
        QCOMPARE(f.ui.deleteArticle_btn->toolTip(), QStringLiteral("Remove product"));
        QCOMPARE(f.ui.addArticle_btn->toolTip(), QStringLiteral("Add product"));
        QCOMPARE(f.ui.deleteArticle_btn->maximumWidth(), 50);
        QCOMPARE(f.ui.addArticle_btn->maximumWidth(), 50);

        QCOMPARE(f.ui.cbAssortments->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(f.ui.cbViews->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        // The two limits keep the filter pane between 190 and 400 pixels wide when the splitter
        // handle is dragged, apart from collapsing it completely.
        QCOMPARE(f.ui.widget_8->minimumWidth(), 190);
        QCOMPARE(f.ui.widget_8->maximumWidth(), 400);
        QCOMPARE(f.ui.widget_8->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(f.ui.lvProductFilter->resizeMode(), QListView::Fixed);

        QTreeView *list = f.ui.tvArticles;
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        // The view then measures one row and uses that height for all, which saves asking every
        // item in a long list. This holds only as long as all rows really have the same height; a
        // delegate that draws taller rows would need the setting changed.
        QVERIFY(list->uniformRowHeights());
        QVERIFY(list->isSortingEnabled());
        // A negative delay turns off the opening of branches while something is dragged over them.
        QCOMPARE(list->autoExpandDelay(), -1);

        QTabWidget *tabs = f.ui.ArtikelTab;
        QCOMPARE(tabs->count(), 2);
        // The first page is in front although the form has two, so the index must agree with the
        // page order checked in the next lines.
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->widget(0), f.ui.tab_5);
        QCOMPARE(tabs->widget(1), f.ui.tab_6);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Tab 1"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Tab 2"));
        QVERIFY(tabs->usesScrollButtons());
        QVERIFY(!tabs->tabsClosable());
        // The user can drag the tabs into another order. An index therefore identifies a page only
        // until that happens, and code that needs a certain page should compare the widget.
        QVERIFY(tabs->isMovable());
        // The position is relative to the parent, groupBox_4. Both fields have the same left edge
        // and size and stand 50 pixels apart, with tops at 80 and 130.
        QCOMPARE(f.ui.lineEdit_3->geometry(), QRect(20, 80, 113, 21));
        QCOMPARE(f.ui.lineEdit_4->geometry(), QRect(20, 130, 113, 21));
    }

    void focusOrder()
    {
        Form f;
        // The 14 widgets whose order matters. Others, such as pb_Search_Grid, are left out and may
        // stand anywhere in the chain without affecting the result.
        const QStringList expected = names(
            "lvProductFilter cB_Show_Filters cbAssortments cbViews btEditView btRefresh edSearch "
            "btShowOnlyMerked tvArticles deleteArticle_btn addArticle_btn ArtikelTab lineEdit_3 lineEdit_4");
        QStringList order;
        QWidget *w = f.ui.lvProductFilter;
        // The focus chain is a ring that runs through all widgets of the window, including those
        // that cannot take the focus. The walk starts at the first expected widget and ends on
        // coming back to it; the condition is tested last because it would already be false at the
        // start.
        do {
            // Widgets outside the list are passed over, so only the relative order counts. If the
            // chain held cbViews, an inner widget and then btEditView, the result would be
            // cbViews, btEditView. An expected widget missing from the chain makes the lists
            // differ in length.
            if (expected.contains(w->objectName()) && !order.contains(w->objectName()))
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != f.ui.lvProductFilter);
        QCOMPARE(order, expected);
    }

    // A language change sets every text again; what the window changed on
    // its own (enabled, checked) stays.
    void retranslateKeepsStates()
    {
        Form f;
        // The "x" is a marker: if it is still there after retranslateUi, the text was not set
        // again. The shortcut is cleared for the same purpose, since shortcuts are set together
        // with the texts.
        f.ui.actionSearch->setText(QStringLiteral("x"));
        f.ui.actionSearch->setShortcut(QKeySequence());
        f.ui.menuFile->setTitle(QStringLiteral("x"));
        // Both changes go against the initial state, as actionReplace starts enabled and
        // ToolBarToggle checked. If retranslateUi set the states again, they would return to those
        // values and the last two checks would fail.
        f.ui.actionReplace->setEnabled(false);
        f.ui.ToolBarToggle->setChecked(false);
        f.window.setWindowTitle(QStringLiteral("Orvelo® Itemvault 5.21.0.373"));
        // No translator is installed in this test, so the form falls back on its source texts,
        // which are the English ones expected below.
        f.ui.retranslateUi(&f.window);
        QCOMPARE(f.ui.actionSearch->text(), QStringLiteral("Expert Search"));
        QCOMPARE(f.ui.actionSearch->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
        QCOMPARE(f.ui.menuFile->title(), QStringLiteral("Functions"));
        QVERIFY(!f.ui.actionReplace->isEnabled());
        QVERIFY(!f.ui.ToolBarToggle->isChecked());
    }
};

// The class has Q_OBJECT inside a .cpp file, so the .moc include after it must stay; without it
// the code for the meta-object that QTest uses to find the slots would be missing.
IV_TEST_CLASS(TestMainWindowForm)
#include "tst_mainwindowform.moc"
