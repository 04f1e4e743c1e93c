#!/usr/bin/env python3
"""Writes src/app/mainwindow/MainWindow.ui, the main window's Designer form.

The .ui file is the source of truth; this script is kept to regenerate it in
one piece after larger changes. Usage: tools/gen_mainwindow_ui.py [out.ui]
"""
import os
import sys
from xml.sax.saxutils import escape

SEP = "-"

# Actions: name -> properties. Keys: text, shortcut, tip, icontext, whatsthis,
# icon (resource path), theme (icon theme name), disabled, checkable, checked.
ACTIONS = {}
ORDER = []


def act(name, text, **kw):
    assert name not in ACTIONS, name
    kw["text"] = text
    ACTIONS[name] = kw
    ORDER.append(name)
    return name


# Menus: name -> (title, [entries]); an entry is an action name, SEP or a menu name.
MENUS = {}
MENU_PROPS = {}


def menu(name, title, entries, **kw):
    MENUS[name] = (title, entries)
    MENU_PROPS[name] = kw
    return name


TB = ":/images/Icons/toolbar/"
OTHER = ":/images/Icons/other/"

menu("menuFile", "Functions", [
    act("actionSearch", "Expert Search", shortcut="Ctrl+F", icon=TB + "search.png", theme="system-search"),
    act("actionReplace", "Replace"),
    SEP, "menuImport", "menuExport_2", SEP, "menuValidations", SEP,
    act("actionMassdata_change", "Mass Data Change", shortcut="Ctrl+B",
        icon=TB + "massdatachange.png", theme="edit-select-all"),
    act("actionCleanPrices", "Clean up Prices"),
    act("actionClean_up_classification_properties", "Clean up classification properties"),
    act("actionClean_up_lists_all_products", "Clean up lists all products"),
    SEP,
    act("actionCreate_group_system_from_eCLASS", "Create group system from eCLASS...",
        tip="Creates a new group system from the eCLASS classification of the products of an assortment"),
    SEP, "menuReports",
    act("actionBackup", "Backup", disabled=True),
    act("actionRestore", "Restore", disabled=True),
    act("actionKMZ_to_Orvelo_Image", "Create Orvelo® Image"),
    "menueCl_ss_Migration", SEP,
    act("actionRefresh", "Refresh Assortment", shortcut="F5"),
    act("actionQuit", "Quit", shortcut="Ctrl+Shift+Q"),
])
menu("menuImport", "Import", [
    act("actionCsv_Txt", "Standard Import", shortcut="Ctrl+I", icon=TB + "import.png", theme="document-open"),
    SEP,
    act("actionxml", "Import Orvelo® XML", icontext="XML Import", tip="Orvelo® xml import",
        icon=TB + "import.png", theme="document-open"),
    act("actionOrvelo_Picture", "Import Orvelo® Image"),
    act("actionexcel", "Import Excel Spreadsheet", disabled=True),
    act("actionImport_GroupSystem", "Import GroupSystem"),
    act("actionImport_product_group_allocation", "Import product group allocation"),
    act("actionImport_filelist", "Import file list of missing assets"),
    SEP,
    act("actionImport_eClass", "Import eClass",
        tip="Imports a csv file of the eClass export back into the classification data"),
    SEP,
    act("actionDelete_images_with_import", "Delete images with import"),
])
menu("menuExport_2", "Export", [
    act("actionPublish", "Single Publish", shortcut="Ctrl+U", icon=TB + "publish.png", theme="document-send"),
    act("actionXML_Export_Profiles", "Multiple Publish", shortcut="Ctrl+Q",
        icon=TB + "complex_publish.png", theme="mail-send"),
    SEP,
    act("actionxmlExp", "Local XML Export", icontext="XML Export", tip="Orvelo® xml Export", whatsthis="xml"),
    act("actioncsv_txt", "Local CSV Export", shortcut="Ctrl+E", icon=TB + "export.png", theme="document-save-as"),
    act("actionexcel_2", "Excel", disabled=True),
    SEP,
    act("actionExport_Groupsystem", "Export Groupsystem"),
    act("actionExport_GroupMaps", "Export GroupMaps"),
    SEP,
    act("actionExport_eClass", "Export eClass"),
    act("actionExport_eClass_Template", "Export eClass template",
        tip="Exports an xlsx template with the attributes of the selected classification"),
])
menu("menuReports", "Reports", [act("actionRun", "Run"), act("actionManage", "Manage")])
menu("menuValidations", "Validations", [
    act("actionExecute_Validation", "Execute Validation", shortcut="Ctrl+P",
        icon=TB + "validations.png", theme="tools-check-spelling"),
    act("actionCheck_media", "Execute Media Check", shortcut="Ctrl+M",
        icon=TB + "mediavalidation.png", theme="image-x-generic"),
    act("actionAssortment_Data_Status", "Calculate Maintenance Status", icontext="Maintenance Status",
        tip="Calculate Maintenance Status", icon=OTHER + "data_status.png", theme="document-properties"),
    act("actionConsistency_check", "Consistency check"),
])
menu("menueCl_ss_Migration", "eCl@ss Migration", [
    act("actioneClass_Migration", "Start eCl@ss Migration"),
    act("actionContinue_eCl_ss_Migration", "Continue eCl@ss Migration"),
])
menu("menuValidation", "Configuration", [
    "menuAssortments_2", SEP, "menuImport_2", "menuExport", SEP, "menuGroup_System", SEP,
    "menuValidations_2",
    act("actionFilter_Data_Status", "Filter Data Status"),
    act("actionFlags", "Flags"),
])
menu("menuAssortments_2", "Assortments", [
    act("actionview_Assortment", "View Assortments"),
    act("actionAssortment", "Edit Assortments"),
    SEP,
    act("actionSupplier", "Edit Suppliers"),
])
menu("menuImport_2", "Import", [
    act("actionCSV_Import_Profiles", "Import Profiles"),
    act("actionImport_Log", "Import Log",
        tip="Shows which import profiles were run, which files were imported or not found and "
            "which profile entries and mappings were applied"),
    act("actionImport_Rules", "Import Rules", disabled=True),
])
menu("menuExport", "Export", [
    act("actionCSV_Export_Profiles", "CSV Profiles"),
    act("actionEdit_Export_Profiles", "XML Profiles"),
])
menu("menuGroup_System", "Group System", [
    act("actionedit_Groupsystems", "Manage Group Systems"),
    act("actionedit_Groupmaps", "Product Assignment"),
])
menu("menuValidations_2", "Validations", [
    act("actionManage_validations", "Manage Validations"),
    act("actionTarget_Systems", "Target Systems"),
])
menu("menuSettings", "Settings", [
    "menuLanguage", SEP,
    act("actionClient", "Company Settings"),
    act("actionPaths", "Paths"),
    SEP,
    act("ToolBarToggle", "Toolbar Enabled", shortcut="Ctrl+Shift+T", checkable=True, checked=True),
    SEP,
    act("actionManage_languages", "Maintenance Languages"),
    act("actionModules", "Modules", disabled=True),
    "menuCompany_settings",
])
menu("menuLanguage", "Language", [])
menu("menuCompany_settings", "Company", [
    act("actionUser", "User"),
    act("actionUsergroup", "Usergroup"),
    act("actionScopes", "Scopes"),
    act("actionUser_X_Client", "User X Client"),
], disabled=True)
menu("menuHelp", "Help", [
    act("actionAboutIV", "About", shortcut="F1", tip="AboutIV"),
    act("actionORVN_Support", "Support", shortcut="F2"),
    SEP,
    act("actionAttributions", "Attributions"),
    act("actionManual", "Manual", shortcut="F3", disabled=True),
    act("actionRessources", "Resources", disabled=True),
    act("actionUpdate", "Update", disabled=True),
    SEP,
    act("actionPflegestatus", "Pflegestatus Legende"),
])
menu("menuDebug", "Debug", [
    act("actionSynchronisation", "Synchronisation"),
    act("actionUI_Elements", "UI Elements"),
    act("actionTable_Definitions", "Table Definition"),
    act("actionDataTypes", "DataTypes"),
])
menu("menuAdmin", "Admin", ["menuCodelists_3", "menuClassification_2"])
menu("menuCodelists_3", "Codelists", [act("actionManage_codes", "Manage Codelists")])
menu("menuClassification_2", "Classification", [
    act("action_eClass_XML_Import", "XML Import"),
    act("actionImport_ECLASS_rules", "Import ECLASS rules"),
])

# Created, but placed in no menu and no tool bar.
for name, text, kw in [
    ("actionImport_images", "Import images", {}),
    ("actionManage_images", "Manage images", {}),
    ("actionImport_documents", "Import documents", {}),
    ("actionManage_documents", "Manage documents", {}),
    ("actionXML_Import_Profiles", "XML Import Profiles", {"disabled": True}),
    ("deleteme_2", "Complex Publish", {"shortcut": "Ctrl+Q"}),
    ("actionUser_codelists", "User Codelists", {"disabled": True}),
    ("actionCompany", "Company", {}),
    ("actionRoles", "Roles", {}),
    ("actionManage_classifications", "Manage Classification", {}),
    ("actionMigrate_version", "Migrate version", {"disabled": True}),
    ("actionMedia_Browser", "Media Browser", {}),
    ("actionManage_Language", "Manage Language", {}),
    ("actionExport_Images_to_local_directory", "Export Images to local directory", {}),
    ("actionUpdate_Data_Status", "Update Data Status", {}),
    ("actionValidateProduct", "Validate Product", {}),
    ("actionClassification_Builder", "Classification Builder",
     {"tip": "Classification Builder tool", "disabled": True}),
    ("actionAssortments", "Assortments", {}),
    ("actionABC", "ABC", {}),
    ("actioncheck_media_files", "Check if media files have been changed", {}),
    ("deleteme", "Expert Search", {"shortcut": "Ctrl+F"}),
    ("action_Corvana", "Corvana", {}),
    ("actionGroupsystems", "Groupsystems", {}),
    ("actionMassdata_change_2", "Mass data change", {}),
    ("actionMass_data_transfer", "Mass Data Transfer", {"shortcut": "Ctrl+B"}),
    ("actionEcl_ss_migration", "ecl@ss Migration", {"disabled": True}),
    ("actionOrvelo_Picture_2", "Orvelo image", {}),
    ("action_12", "-------------", {}),
    ("action_13", "---------", {}),
    ("action_14", "--------", {}),
    ("actionecl_ss_Migration", "ecl@ss Migration", {"disabled": True}),
    ("action_eClass_CSV_Import", "CSV Import", {}),
    ("actionUpdate_Codelists", "Update Codelists", {}),
]:
    act(name, text, **kw)

MENUBAR = ["menuFile", "menuSettings", "menuValidation", "menuAdmin", "menuHelp", "menuDebug"]
TOOLBAR = ["actionSearch", SEP, "actionPublish", "actionXML_Export_Profiles", SEP, "actionCsv_Txt",
           "actionxml", SEP, "actionMassdata_change", SEP, "actioncsv_txt", SEP,
           "actionExecute_Validation", "actionCheck_media", "actionAssortment_Data_Status"]
TABSTOPS = ["lvProductFilter", "cB_Show_Filters", "cbAssortments", "cbViews", "btEditView", "btRefresh",
            "edSearch", "btShowOnlyMerked", "tvArticles", "deleteArticle_btn", "addArticle_btn",
            "ArtikelTab", "lineEdit_3", "lineEdit_4"]

assert len(ACTIONS) == 108, len(ACTIONS)
assert len(MENUS) == 20, len(MENUS)

MAX = 16777215


class Out:
    def __init__(self):
        self.lines = []
        self.depth = 0

    def line(self, text):
        self.lines.append(" " * self.depth + text)

    def open(self, text):
        self.line(text)
        self.depth += 1

    def close(self, text):
        self.depth -= 1
        self.line(text)


o = Out()


def s(text, notr=False):
    attr = ' notr="true"' if notr else ""
    return "<string%s>%s</string>" % (attr, escape(text))


def prop(name, value):
    o.line('<property name="%s">%s</property>' % (name, value))


def num(n):
    return "<number>%d</number>" % n


def boolean(b):
    return "<bool>%s</bool>" % ("true" if b else "false")


def enum(e):
    return "<enum>%s</enum>" % e


def size(w, h):
    return "<size><width>%d</width><height>%d</height></size>" % (w, h)


def rect(x, y, w, h):
    return "<rect><x>%d</x><y>%d</y><width>%d</width><height>%d</height></rect>" % (x, y, w, h)


def policy(h, v):
    return '<sizepolicy hsizetype="%s" vsizetype="%s"><horstretch>0</horstretch>' \
           '<verstretch>0</verstretch></sizepolicy>' % (h, v)


def iconset(path, theme=None):
    t = ' theme="%s"' % theme if theme else ""
    return '<iconset%s><normaloff>%s</normaloff>%s</iconset>' % (t, path, path)


def margins(m):
    for side in ("leftMargin", "topMargin", "rightMargin", "bottomMargin"):
        prop(side, num(m))


class W:
    """One widget or layout of the tree."""

    def __init__(self, cls, name, props=(), children=(), layout=None, attrs=()):
        self.cls, self.name, self.props = cls, name, list(props)
        self.children, self.layout, self.attrs = list(children), layout, list(attrs)


class L:
    def __init__(self, cls, name, props=(), items=(), spacing=None, margin=None, stretch=None):
        self.cls, self.name, self.props, self.items = cls, name, list(props), list(items)
        self.spacing, self.margin, self.stretch = spacing, margin, stretch


class Spacer:
    def __init__(self, name, w, h, h_type):
        self.name, self.w, self.h, self.h_type = name, w, h, h_type


def write_layout(lay):
    stretch = ' stretch="%s"' % lay.stretch if lay.stretch is not None else ""
    o.open('<layout class="%s" name="%s"%s>' % (lay.cls, lay.name, stretch))
    if lay.spacing is not None:
        prop("spacing", num(lay.spacing))
    for p in lay.props:
        prop(*p)
    if lay.margin is not None:
        margins(lay.margin)
    for item in lay.items:
        o.open("<item>")
        write_item(item)
        o.close("</item>")
    o.close("</layout>")


def write_item(item):
    if isinstance(item, W):
        write_widget(item)
    elif isinstance(item, L):
        write_layout(item)
    else:
        o.open('<spacer name="%s">' % item.name)
        prop("orientation", enum("Qt::Horizontal"))
        prop("sizeType", enum("QSizePolicy::%s" % item.h_type))
        prop("sizeHint", '<size stdset="0"><width>%d</width><height>%d</height></size>' % (item.w, item.h))
        o.close("</spacer>")


def write_widget(w):
    o.open('<widget class="%s" name="%s">' % (w.cls, w.name))
    for p in w.props:
        prop(*p)
    for a in w.attrs:
        o.line('<attribute name="%s">%s</attribute>' % a)
    if w.layout:
        write_layout(w.layout)
    for c in w.children:
        write_widget(c)
    o.close("</widget>")


def check(name, text, checked=False, tip=None):
    props = [("text", s(text))]
    if tip:
        props.insert(0, ("toolTip", s(tip)))
    if checked:
        props.append(("checked", boolean(True)))
    return W("QCheckBox", name, props)


def group(name, title, layout_name, items):
    return W("QGroupBox", name, [("title", s(title))], layout=L("QVBoxLayout", layout_name, items=items))


def label(name, text):
    return W("QLabel", name, [("text", s(text))])


def icon_button(name, path, theme, tip, extra=()):
    return W("QPushButton", name, list(extra) + [("toolTip", s(tip)), ("text", s("")),
                                                 ("icon", iconset(path, theme))])


filter_panel = W("QWidget", "widget_8", [
    ("sizePolicy", policy("Preferred", "Preferred")),
    ("minimumSize", size(190, 0)),
    ("maximumSize", size(400, MAX)),
    ("focusPolicy", enum("Qt::ClickFocus")),
], layout=L("QVBoxLayout", "verticalLayout_21", spacing=8, margin=0, items=[
    group("gbFilter", "Filter", "verticalLayout_filter", [
        label("label_7", "Assortment:"),
        L("QHBoxLayout", "horizontalLayout_2", spacing=6,
          props=[("sizeConstraint", enum("QLayout::SetNoConstraint"))],
          items=[W("QComboBox", "cbAssortments", [("sizePolicy", policy("Expanding", "Fixed"))])]),
    ]),
    group("groupBox_3", "Filter area", "verticalLayout_5", [
        label("lbFilterProductType", "Product type:"),
        check("basicArticle_rb", "Base products", checked=True),
        check("PackagingArticle_rb", "VE products", checked=True),
        check("sparPart_rb", "Spare parts"),
        W("Line", "lineFilterTypeState", [("frameShadow", enum("QFrame::Sunken")),
                                          ("orientation", enum("Qt::Horizontal"))]),
        label("lbFilterStatus", "Status:"),
        check("rbActiveArticle", "Active products", checked=True, tip="Products which are not deleted"),
        check("deletedArticle_rb", "Deleted products"),
        check("rbRestorableArticle", "Recoverable products"),
    ]),
    group("gbEOL", "EOL products", "verticalLayout_eol", [
        check("cb_EOL_Products", "Hide EOL Products", checked=True),
    ]),
    group("gbSavedSearches", "Saved searches", "verticalLayout_savedSearches", [
        W("QListView", "lvProductFilter", [("sizePolicy", policy("Expanding", "Expanding")),
                                            ("resizeMode", enum("QListView::Fixed"))]),
    ]),
]))

article_pane = W("QWidget", "widget_9", [("sizePolicy", policy("Preferred", "Preferred"))],
                 layout=L("QVBoxLayout", "verticalLayout_2", items=[
    L("QHBoxLayout", "horizontalLayout_7", items=[
        label("label_9", "View:"),
        W("QComboBox", "cbViews", [("sizePolicy", policy("Expanding", "Fixed"))]),
        icon_button("btEditView", OTHER + "edit.png", "document-properties", "Edit view",
                    [("sizePolicy", policy("Maximum", "Fixed"))]),
        icon_button("btRefresh", OTHER + "refresh.png", "view-refresh", "Refresh product"),
    ]),
    L("QHBoxLayout", "horizontalLayout", items=[
        W("QLineEdit", "edSearch", [("placeholderText", s("Search ..."))]),
        W("QPushButton", "pb_Search_Grid", [("text", s("Search"))]),
        check("btShowOnlyMerked", "Only show marked products"),
    ]),
    W("QTreeView", "tvArticles", [
        ("autoExpandDelay", num(-1)),
        ("selectionMode", enum("QAbstractItemView::ExtendedSelection")),
        ("uniformRowHeights", boolean(True)),
        ("sortingEnabled", boolean(True)),
    ]),
    L("QHBoxLayout", "hlExpertSearch", spacing=6),
]))

list_side = W("QWidget", "widget_6", [("maximumSize", size(MAX, MAX))],
              layout=L("QVBoxLayout", "verticalLayout_19", spacing=6, margin=0, items=[
    W("QWidget", "widget_7", layout=L("QVBoxLayout", "verticalLayout_20", margin=0, stretch="10", items=[
        W("QSplitter", "splitter_3", [
            ("sizePolicy", policy("Expanding", "Preferred")),
            ("orientation", enum("Qt::Horizontal")),
            ("opaqueResize", boolean(True)),
            ("handleWidth", num(6)),
            ("childrenCollapsible", boolean(True)),
        ], children=[filter_panel, article_pane]),
    ])),
    check("cB_Show_Filters", "Show Filters"),
    L("QHBoxLayout", "horizontalLayout_9", items=[
        label("lbArticleCount", "Loading Products..."),
        Spacer("horizontalSpacer", 40, 20, "Expanding"),
        icon_button("deleteArticle_btn", OTHER + "minus_1.png", "list-remove", "Remove product",
                    [("sizePolicy", policy("Minimum", "Fixed")), ("maximumSize", size(50, MAX))]),
        icon_button("addArticle_btn", OTHER + "plus_1.png", "list-add", "Add product",
                    [("maximumSize", size(50, MAX))]),
    ]),
]))

editor_tabs = W("QTabWidget", "ArtikelTab", [
    ("currentIndex", num(0)),
    ("usesScrollButtons", boolean(True)),
    ("tabsClosable", boolean(False)),
    ("movable", boolean(True)),
], children=[
    W("QWidget", "tab_5", attrs=[("title", s("Tab 1"))], layout=L("QVBoxLayout", "verticalLayout_24", items=[
        W("QGroupBox", "groupBox_4", [("title", s("GroupBox"))], children=[
            W("QLineEdit", "lineEdit_3", [("geometry", rect(20, 80, 113, 21))]),
            W("QLineEdit", "lineEdit_4", [("geometry", rect(20, 130, 113, 21))]),
        ]),
    ])),
    W("QWidget", "tab_6", attrs=[("title", s("Tab 2"))]),
])

central = W("QWidget", "centralWidget", layout=L("QVBoxLayout", "verticalLayout", spacing=6, margin=11, items=[
    W("QWidget", "ArtikelWidget", layout=L("QVBoxLayout", "verticalLayout_25", spacing=6, margin=3, items=[
        W("QSplitter", "ArticleSplitter", [("orientation", enum("Qt::Horizontal"))],
          children=[list_side, editor_tabs]),
    ])),
]))


def write_menu(name):
    title, entries = MENUS[name]
    o.open('<widget class="QMenu" name="%s">' % name)
    if MENU_PROPS[name].get("disabled"):
        prop("enabled", boolean(False))
    prop("title", s(title))
    for e in entries:
        if e in MENUS:
            write_menu(e)
    for e in entries:
        o.line('<addaction name="%s"/>' % ("separator" if e == SEP else e))
    o.close("</widget>")


def write_action(name):
    a = ACTIONS[name]
    o.open('<action name="%s">' % name)
    if a.get("checkable"):
        prop("checkable", boolean(True))
    if a.get("checked"):
        prop("checked", boolean(True))
    if a.get("disabled"):
        prop("enabled", boolean(False))
    if a.get("icon"):
        prop("icon", iconset(a["icon"], a.get("theme")))
    prop("text", s(a["text"]))
    if a.get("icontext"):
        prop("iconText", s(a["icontext"]))
    if a.get("tip"):
        prop("toolTip", s(a["tip"]))
    if a.get("whatsthis"):
        prop("whatsThis", s(a["whatsthis"]))
    if a.get("shortcut"):
        prop("shortcut", s(a["shortcut"]))
    if a.get("icon"):
        prop("iconVisibleInMenu", boolean(False))
    o.close("</action>")


o.line('<?xml version="1.0" encoding="UTF-8"?>')
o.open('<ui version="4.0">')
o.line("<class>MainWindow</class>")
o.open('<widget class="QMainWindow" name="MainWindow">')
prop("geometry", rect(0, 0, 1455, 843))
prop("windowTitle", s("Orvelo® Itemvault"))
write_widget(central)
o.open('<widget class="QMenuBar" name="menuBar">')
prop("geometry", rect(0, 0, 1455, 22))
for m in MENUBAR:
    write_menu(m)
for m in MENUBAR:
    o.line('<addaction name="%s"/>' % m)
o.close("</widget>")
o.open('<widget class="QToolBar" name="mainToolBar">')
prop("sizePolicy", policy("Preferred", "Fixed"))
prop("contextMenuPolicy", enum("Qt::NoContextMenu"))
prop("iconSize", size(40, 40))
prop("toolButtonStyle", enum("Qt::ToolButtonTextUnderIcon"))
o.line('<attribute name="toolBarArea"><enum>TopToolBarArea</enum></attribute>')
o.line('<attribute name="toolBarBreak"><bool>false</bool></attribute>')
for e in TOOLBAR:
    o.line('<addaction name="%s"/>' % ("separator" if e == SEP else e))
o.close("</widget>")
o.line('<widget class="QStatusBar" name="statusBar"/>')
for name in ORDER:
    write_action(name)
o.close("</widget>")
o.line('<layoutdefault spacing="6" margin="11"/>')
o.open("<tabstops>")
for t in TABSTOPS:
    o.line("<tabstop>%s</tabstop>" % t)
o.close("</tabstops>")
o.line("<resources/>")
o.line("<connections/>")
o.close("</ui>")

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "src/app/mainwindow/MainWindow.ui")
os.makedirs(os.path.dirname(out), exist_ok=True)
with open(out, "w", encoding="utf-8") as f:
    f.write("\n".join(o.lines) + "\n")
print("wrote %s: %d actions, %d menus" % (out, len(ACTIONS), len(MENUS)))
