/*
 * Checks the form builder against the shipped description and against small ones written to a
 * temporary folder: where controls land in the grid, what a failed load leaves alone, what
 * rebuilding frees, and how view states and parameters are saved and read back. The layout rows
 * give a page's children as JSON and compare the built grid as one line of text. The system path
 * points to the temporary folder for the whole run, and a new builder reads its UI state file from
 * there, so that file is removed after each test.
 */
#include "FormTestSupport.h"
#include "EditorTestSupport.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "articletools/OV_Actions.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/shell/OV_PathSettings.h"
#include "editor/OV_UiTreeModel.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/uikit/OV_CheckBox.h"
#include "gui/editor/uikit/OV_DateEdit.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "gui/editor/uikit/OV_TextEdit.h"
#include "gui/editor/uikit/OV_TreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QStandardItemModel>

#include <memory>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

// Translates "ORV_Ui" texts by source and disambiguation from a table.
class FormTableTranslator : public QTranslator
{
public:
    QHash<QString, QString> texts; // "source|disambiguation" -> translation
    // The base class counts as empty while no translation file is loaded, and installTranslator()
    // then returns false, which would fail the test that installs this one.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int) const override
    {
        // A null string means "no translation here", so Qt goes on to the next translator and at
        // last to the source text. A key missing from the table ends the same way, because value()
        // then gives a null string.
        if (QByteArray(context) != "ORV_Ui")
            return QString();
        return texts.value(QString::fromUtf8(sourceText) + QLatin1Char('|') + QString::fromUtf8(disambiguation));
    }
};

} // namespace

// The form built from UI descriptions: page structure, the grid placement of
// every control type, loading errors, rebuilding, view states and parameters.
class FormLayoutTest : public QObject
{
    Q_OBJECT

private:
    // Holds the descriptions the tests write and the UI state file; the folder is deleted together
    // with the test object.
    QTemporaryDir m_dir;
    QString m_oldSystemPath;

    // Replaces a file of the same name, so data rows can reuse one name. The file is closed when
    // the function returns, so a builder can read it at once. An empty path means it could not be
    // opened.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The data definitions and the action table are set up once, before any test creates a
        // form builder.
        QVERIFY(Orvelo_Artikel::initDataDefinitions());
        OV_Actions::initActionTable();
        // The old path is kept because the settings object is shared by the process;
        // cleanupTestCase puts it back.
        m_oldSystemPath = OV_PathSettings::instance()->value(OV_PathSettings::SystemPath).toString();
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, m_dir.path());
    }
    void cleanupTestCase()
    {
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, m_oldSystemPath);
    }
    // Qt Test calls this after each test function and each data row. A state file left behind
    // would be read by the next builder and change its views. When there is no such file, remove()
    // just returns false.
    void cleanup() { QFile::remove(m_dir.filePath(ORVUi::uiStateFileName)); }

    void shippedDescriptionBuildsTwelvePagesInOrder();
    void shippedControlsMatchTheirEntries();
    void layoutCases_data();
    void layoutCases();
    void counterTables_data();
    void counterTables();
    void pagePositionCountsAllRootChildren();
    void groupBoxShowsUntranslatedDescription();
    void buttonTriggersItsAction();
    void textsTranslatedByDataDefinition();
    void languageComboShowsTheLanguageList_data();
    void languageComboShowsTheLanguageList();
    void firstTabWidgetStylesTheEditor();
    void failedLoadKeepsTheEditor_data();
    void failedLoadKeepsTheEditor();
    void rebuildLeavesNoWidgets();
    void viewStatesRoundTrip();
    void viewStateFileProblems_data();
    void viewStateFileProblems();
    void uiParameters_data();
    void uiParameters();
    void uiStateInTheSettingsStore();
};

void FormLayoutTest::shippedDescriptionBuildsTwelvePagesInOrder()
{
    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, QStringLiteral(":/files/ui.json")));
    const QStringList expected{"Artikel Basisdaten", "Preise", "Medientexte", "Medien", "Zuordnungen",
                               "Klassifikation", "Kontaktangaben", "Module", "Regulation",
                               "Nachhaltigkeitsangaben", "Gefahrgutangaben", "Gefahrg. 1WS"};
    QStringList shown;
    for (int i = 0; i < tabs.count(); ++i) {
        shown << tabs.tabText(i);
        QVERIFY(qobject_cast<QScrollArea *>(tabs.widget(i)));
        QVERIFY(qobject_cast<QScrollArea *>(tabs.widget(i))->widgetResizable());
    }
    // Compares titles and order in one step, so a missing, extra or moved page shows up here.
    QCOMPARE(shown, expected);
    QCOMPARE(tabs.elideMode(), Qt::ElideNone);
    QVERIFY(tabs.usesScrollButtons());
    QCOMPARE(ui.editorTabWidget(), &tabs);
}

// Every control entry of the shipped description gives exactly one control
// of its kind, and the controls carry the entry's settings.
void FormLayoutTest::shippedControlsMatchTheirEntries()
{
    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, QStringLiteral(":/files/ui.json")));
    // Taken from the model the builder has just read, so the expected numbers follow the shipped
    // description when controls are added or removed.
    const QHash<int, int> entries = formEntryCounts(ui.uiModel()->rootEntry());

    QCOMPARE(int(tabs.findChildren<OV_LineEdit *>().size()), entries.value(OV_UiEntry::LineEdit));
    QCOMPARE(int(tabs.findChildren<OV_TextEdit *>().size()), entries.value(OV_UiEntry::TextEditor));
    QCOMPARE(int(tabs.findChildren<OV_CheckBox *>().size()), entries.value(OV_UiEntry::Checkbox));
    QCOMPARE(int(tabs.findChildren<OV_DateEdit *>().size()), entries.value(OV_UiEntry::DateEdit));
    QCOMPARE(int(tabs.findChildren<OV_TableView *>().size()), entries.value(OV_UiEntry::TableView));
    QCOMPARE(int(tabs.findChildren<OV_TreeView *>().size()), entries.value(OV_UiEntry::TreeView));
    QCOMPARE(int(tabs.findChildren<QPushButton *>().size()), entries.value(OV_UiEntry::Button));
    // The builder's own tables of views are checked as well as the widgets: a view that was built
    // but not entered there would pass the widget counts above.
    QCOMPARE(int(ui.tableViews().size()), entries.value(OV_UiEntry::TableView));
    QCOMPARE(int(ui.treeViews().size()), entries.value(OV_UiEntry::TreeView));
    // Combo boxes inside other widgets (date edits have none) are the value
    // and parameter combo boxes.
    QCOMPARE(int(tabs.findChildren<QComboBox *>().size()),
             entries.value(OV_UiEntry::ComboBox) + entries.value(OV_UiEntry::PraramComboBox));
    QCOMPARE(int(tabs.findChildren<QLabel *>(QStringLiteral("imageLabel")).size()), entries.value(OV_UiEntry::Image));

    // The brand name: a counter "0 of 35" right of the edit, the field's
    // maximum handed on, and the binding's identity on the control.
    OV_LineEdit *brand = nullptr;
    for (OV_LineEdit *edit : tabs.findChildren<OV_LineEdit *>())
        if (edit->dataDefId() == QLatin1String("articleMARKENNAME"))
            brand = edit;
    QVERIFY(brand);
    // value() gives null for an edit without a counter, so this has to come before the text is
    // read.
    QVERIFY(ui.lineEditCounters().value(brand));
    QCOMPARE(ui.lineEditCounters().value(brand)->text(), QStringLiteral("0 of 35"));
    QCOMPARE(ui.lineEditMaxLengths().value(brand), 35);

    // The picture sits on the media source.
    QLabel *image = tabs.findChild<QLabel *>(QStringLiteral("imageLabel"));
    QVERIFY(image);
    QCOMPARE(ui.entryForWidget(image).dataDefId(), QStringLiteral("MedienQUELLE"));
    QVERIFY(!image->hasScaledContents());
}

// Each row pairs a page's children with the expected signature. A control with a label takes two
// columns: the label sits at "col" and the control one further right, so "col":2 gives the label
// at column 2 and the edit at column 3. Where a filler is built, it is a spacer in column 0 of the
// row after the last one.
void FormLayoutTest::layoutCases_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<QString>("grid");

    // The grid in placement order: what@row,col,rowSpan,colSpan, "/top" for
    // top alignment; box layouts list their items.
    QTest::newRow("no NewRow: one row, filler below")
        << QByteArray(R"([{"uicontrol":"LineEdit","col":0},{"uicontrol":"LineEdit","col":2}])")
        << "QLabel@0,0,1,1/top OV_LineEdit@0,1,1,1/top QLabel@0,2,1,1/top OV_LineEdit@0,3,1,1/top spacer@1,0,1,1";
    // NewRow moves to row 1, and the span of 3 goes to the combo box alone; its label keeps a span
    // of 1.
    QTest::newRow("NewRow starts the next row, span kept")
        << QByteArray(R"([{"uicontrol":"LineEdit"},{"uicontrol":"NewRow"},{"uicontrol":"ComboBox","colSpan":3}])")
        << "QLabel@0,0,1,1/top OV_LineEdit@0,1,1,1/top QLabel@1,0,1,1/top OV_UiComboBox@1,1,1,3/top spacer@2,0,1,1";
    // The row goes up with every NewRow, whether or not anything was placed: two of them put the
    // label in row 2 and the filler in row 3. A Label entry gives just the label, at its own
    // column.
    QTest::newRow("two NewRows leave an empty row")
        << QByteArray(R"([{"uicontrol":"NewRow"},{"uicontrol":"NewRow"},{"uicontrol":"Label","col":1}])")
        << "QLabel@2,1,1,1/top spacer@3,0,1,1";
    // 16777215 is Qt's QWIDGETSIZE_MAX, the maximum height of a widget without a limit. Such a
    // view can take all the remaining height, so no filler follows; with 130 in the next row the
    // filler is back.
    QTest::newRow("table view of full height: no filler")
        << QByteArray(R"([{"uicontrol":"TableView","colSpan":2,"maxHeight":16777215}])") << "OV_TableView@0,0,1,2";
    QTest::newRow("table view of 130 pixels keeps the filler")
        << QByteArray(R"([{"uicontrol":"TableView","maxHeight":130}])") << "OV_TableView@0,0,1,1 spacer@1,0,1,1";
    // The tree view gives no maximum height and still suppresses the filler. Unlike the label it
    // has no top alignment, which would keep it from growing.
    QTest::newRow("tree view of full height: no filler")
        << QByteArray(R"([{"uicontrol":"Label"},{"uicontrol":"NewRow"},{"uicontrol":"TreeView","colSpan":4}])")
        << "QLabel@0,0,1,1/top OV_TreeView@1,0,1,4";
    // The side of the counter follows labelTextCount, whose values here equal Qt's alignment
    // flags: 2 is right, 1 left, 32 top and 64 bottom. The edit and its counter share a box layout
    // that takes the edit's place in the grid.
    QTest::newRow("counter right: 0 of 35")
        << QByteArray(R"([{"uicontrol":"LineEdit","labelTextCount":2,"maxLength":35}])")
        << "QLabel@0,0,1,1/top QHBoxLayout[OV_LineEdit counter'0 of 35'/right]@0,1,1,1/top spacer@1,0,1,1";
    // The span of 2 moves to the box layout, since that is now the grid's item. The counter stands
    // first but keeps its right alignment, next to the edit.
    QTest::newRow("counter left")
        << QByteArray(R"([{"uicontrol":"LineEdit","labelTextCount":1,"maxLength":10,"colSpan":2}])")
        << "QLabel@0,0,1,1/top QHBoxLayout[counter'0 of 10'/right OV_LineEdit]@0,1,1,2/top spacer@1,0,1,1";
    QTest::newRow("counter above")
        << QByteArray(R"([{"uicontrol":"LineEdit","labelTextCount":32,"maxLength":40}])")
        << "QLabel@0,0,1,1/top QVBoxLayout[counter'0 of 40'/top OV_LineEdit]@0,1,1,1/top spacer@1,0,1,1";
    // Text editors word the counter with "von", line edits with "of".
    QTest::newRow("text editor counter below: 0 von 8000")
        << QByteArray(R"([{"uicontrol":"TextEditor","labelTextCount":64,"maxLength":8000}])")
        << "QLabel@0,0,1,1/top QVBoxLayout[OV_TextEdit counter'0 von 8000'/bottom]@0,1,1,1/top spacer@1,0,1,1";
    // A maximum of 0 does not suppress the counter; it depends on labelTextCount alone.
    QTest::newRow("counter without maximum: 0 of 0")
        << QByteArray(R"([{"uicontrol":"LineEdit","labelTextCount":2,"maxLength":0}])")
        << "QLabel@0,0,1,1/top QHBoxLayout[OV_LineEdit counter'0 of 0'/right]@0,1,1,1/top spacer@1,0,1,1";
    // -1 has every bit set, so a plain test for an alignment flag would find one; the row pins
    // down that negative values mean no counter.
    QTest::newRow("no counter for -1 and 0")
        << QByteArray(R"([{"uicontrol":"LineEdit","labelTextCount":-1,"maxLength":5},)"
                      R"({"uicontrol":"TextEditor","col":2,"labelTextCount":0,"maxLength":5}])")
        << "QLabel@0,0,1,1/top OV_LineEdit@0,1,1,1/top QLabel@0,2,1,1/top OV_TextEdit@0,3,1,1/top spacer@1,0,1,1";
    // These combo boxes and their labels carry no top alignment, unlike the value combo box above.
    // The second entry has no parameterType and is built all the same.
    QTest::newRow("parameter combos take the current row")
        << QByteArray(R"([{"uicontrol":"PraramComboBox","parameterType":"Language","parameterTypeId":"Lang_T1"},)"
                      R"({"uicontrol":"NewRow"},)"
                      R"({"uicontrol":"PraramComboBox","col":2,"colSpan":2,"parameterTypeId":"Lang_T2"}])")
        << "QLabel@0,0,1,1 QComboBox@0,1,1,1 QLabel@1,2,1,1 QComboBox@1,3,1,2 spacer@2,0,1,1";
    // The date edit gets no label, so it stands at column 2 itself and not at column 3.
    QTest::newRow("check box with label, date edit without")
        << QByteArray(R"([{"uicontrol":"Checkbox"},{"uicontrol":"DateEdit","col":2,"colSpan":2}])")
        << "QLabel@0,0,1,1/top OV_CheckBox@0,1,1,1/top OV_DateEdit@0,2,1,2/top spacer@1,0,1,1";
    // The spacer entries neither place an item nor move the row, so the label stays in row 0.
    QTest::newRow("spacer types and unknown types build nothing")
        << QByteArray(R"([{"uicontrol":"VertSpacer"},{"uicontrol":"HorzSpacer"},{"uicontrol":"Label","col":1}])")
        << "QLabel@0,1,1,1/top spacer@1,0,1,1";
    // The button drops its span of 3 and takes one column, while the image keeps its span of 2.
    QTest::newRow("button without span, image with span")
        << QByteArray(R"([{"uicontrol":"Button","description":"Add Image","colSpan":3,"buttonActionId":10},)"
                      R"({"uicontrol":"Image","col":1,"colSpan":2}])")
        << "QPushButton'Add Image'@0,0,1,1 image@0,1,1,2/top spacer@1,0,1,1";
    // The inner grid counts its rows from 0 and has a filler of its own in row 2. In the page's
    // grid the whole box is one item in row 0, so the outer filler is in row 1.
    QTest::newRow("group box holds a grid of its own")
        << QByteArray(R"([{"uicontrol":"GroupBox","colSpan":4,"childs":[{"uicontrol":"LineEdit"},)"
                      R"({"uicontrol":"NewRow"},{"uicontrol":"Checkbox"}]}])")
        << "QGroupBox{QLabel@0,0,1,1/top OV_LineEdit@0,1,1,1/top QLabel@1,0,1,1/top OV_CheckBox@1,1,1,1/top "
           "spacer@2,0,1,1}@0,0,1,4 spacer@1,0,1,1";
    // The signature shows a tab widget by its tab texts, so the label inside "A" does not appear
    // in the expected text.
    QTest::newRow("tab widget: its tabs become pages, it fills the height")
        << QByteArray(R"([{"uicontrol":"TabWidget","colSpan":2,"childs":[{"uicontrol":"Tab","description":"A",)"
                      R"("childs":[{"uicontrol":"Label"}]},{"uicontrol":"Tab","description":"B"}]}])")
        << "QTabWidget(A,B)@0,0,1,1 spacer@1,0,1,1";
    // The line edit inside the stray Tab is dropped together with it; the label that follows still
    // starts at row 0, column 0.
    QTest::newRow("tab entry without tab widget is skipped")
        << QByteArray(R"([{"uicontrol":"Tab","childs":[{"uicontrol":"LineEdit"}]},{"uicontrol":"Label"}])")
        << "QLabel@0,0,1,1/top spacer@1,0,1,1";
}

void FormLayoutTest::layoutCases()
{
    QFETCH(QByteArray, children);
    QFETCH(QString, grid);

    const QString path = writeFile(QStringLiteral("layout.json"), formPageDocument(children));
    QVERIFY(!path.isEmpty());
    ORVUi ui;
    QTabWidget tabs;
    // The result is kept and not tested directly, so that a failure can print the builder's own
    // error message.
    const OV_Result<> loaded = ui.loadUi(&tabs, path);
    QVERIFY2(loaded, qPrintable(loaded.errorMessage()));
    QCOMPARE(tabs.count(), 1);
    QGridLayout *pageGrid = formPageGrid(tabs.widget(0));
    QVERIFY(pageGrid);
    QCOMPARE(formGridSignature(pageGrid), grid);
}

// Counters and maximum lengths are stored independently of each other; the rows cover each of them
// with and without the other.
void FormLayoutTest::counterTables_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<int>("lineCounters");
    QTest::addColumn<int>("textCounters");
    QTest::addColumn<QList<int>>("maxLengths");

    QTest::newRow("line edit with counter and maximum")
        << QByteArray(R"([{"uicontrol":"LineEdit","labelTextCount":2,"maxLength":35}])") << 1 << 0 << QList<int>{35};
    // The counter exists, yet 0 is not stored as a maximum, so the edit has no entry among the
    // maximum lengths.
    QTest::newRow("counter without maximum: no maximum kept")
        << QByteArray(R"([{"uicontrol":"LineEdit","labelTextCount":2,"maxLength":0}])") << 1 << 0 << QList<int>{};
    QTest::newRow("maximum without counter")
        << QByteArray(R"([{"uicontrol":"TextEditor","labelTextCount":0,"maxLength":8000}])") << 0 << 0
        << QList<int>{8000};
    // The second entry has no labelTextCount and a negative maximum: it adds neither a counter nor
    // a length, which leaves 8000 as the single value.
    QTest::newRow("text editor with counter")
        << QByteArray(R"([{"uicontrol":"TextEditor","labelTextCount":64,"maxLength":8000},)"
                      R"({"uicontrol":"LineEdit","col":2,"maxLength":-4}])")
        << 0 << 1 << QList<int>{8000};
}

void FormLayoutTest::counterTables()
{
    QFETCH(QByteArray, children);
    QFETCH(int, lineCounters);
    QFETCH(int, textCounters);
    QFETCH(QList<int>, maxLengths);

    const QString path = writeFile(QStringLiteral("counters.json"), formPageDocument(children));
    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, path));
    QCOMPARE(int(ui.lineEditCounters().size()), lineCounters);
    QCOMPARE(int(ui.textEditCounters().size()), textCounters);
    // Both tables go into one list, sorted so that the result does not depend on the order in
    // which they hand out their values.
    QList<int> kept = ui.lineEditMaxLengths().values() + ui.textEditMaxLengths().values();
    std::sort(kept.begin(), kept.end());
    QCOMPARE(kept, maxLengths);
}

// The page layouts are numbered by position among all root children, and
// root children other than "Tab" make no page.
void FormLayoutTest::pagePositionCountsAllRootChildren()
{
    // The Label is root child 0, so "Eins" is child 1 and "Zwei" child 2. Their tabs are 0 and 1,
    // but their layouts are named verticalLayout_1 and verticalLayout_2.
    const QByteArray doc = R"({"uicontrol":"Tab","childs":[{"uicontrol":"Label","description":"lost"},)"
                           R"({"uicontrol":"Tab","description":"Eins"},{"uicontrol":"Tab","description":"Zwei"}]})";
    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, writeFile(QStringLiteral("pages.json"), doc)));
    QCOMPARE(tabs.count(), 2);
    QCOMPARE(tabs.tabText(0), QStringLiteral("Eins"));
    auto *first = qobject_cast<QScrollArea *>(tabs.widget(0));
    auto *second = qobject_cast<QScrollArea *>(tabs.widget(1));
    QVERIFY(first && second);
    QCOMPARE(first->widget()->layout()->objectName(), QStringLiteral("verticalLayout_1"));
    QCOMPARE(second->widget()->layout()->objectName(), QStringLiteral("verticalLayout_2"));
    QCOMPARE(first->widget()->layout()->spacing(), 6);
    QCOMPARE(first->widget()->layout()->contentsMargins(), QMargins(11, 11, 11, 11));
}

void FormLayoutTest::groupBoxShowsUntranslatedDescription()
{
    const QString path = writeFile(
        QStringLiteral("group.json"),
        formPageDocument(R"([{"uicontrol":"GroupBox","description":"Maße 📦 ਮਾਪ","maxWidth":300,"toolTip":"Tipp"}])"));
    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, path));
    auto *box = tabs.findChild<QGroupBox *>();
    QVERIFY(box);
    QCOMPARE(box->title(), QStringLiteral("Maße 📦 ਮਾਪ"));
    QCOMPARE(box->maximumWidth(), 300);
    QCOMPARE(box->toolTip(), QStringLiteral("Tipp"));
    QCOMPARE(box->layout()->objectName(), QStringLiteral("groupBox_0"));
    // With no translator installed the title must come back unchanged, including the characters
    // outside Latin-1.
    ui.retranslateUi();
    QCOMPARE(box->title(), QStringLiteral("Maße 📦 ਮਾਪ"));
}

void FormLayoutTest::buttonTriggersItsAction()
{
    const QString path = writeFile(
        QStringLiteral("button.json"),
        formPageDocument(R"([{"uicontrol":"Button","description":"Generate Orvelo Image","buttonActionId":23}])"));
    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, path));
    auto *button = tabs.findChild<QPushButton *>();
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Generate Orvelo Image"));
    // The spy has to be connected before the click, because it records just what is emitted
    // afterwards.
    QSignalSpy actions(&ui.itemObject(), &OV_ItemObject::customAction);
    button->click();
    QCOMPARE(actions.size(), 1);
    // The signal's first argument is the buttonActionId of the entry.
    QCOMPARE(actions.at(0).at(0).toInt(), 23);
}

// Labels, pages and (after a language change) group boxes are translated
// with the entry's data-definition id as disambiguation.
void FormLayoutTest::textsTranslatedByDataDefinition()
{
    // Both edits are described as "Name", so the dataDefId alone can tell their translations
    // apart.
    const QByteArray doc = R"({"uicontrol":"Tab","childs":[{"uicontrol":"Tab","description":"Preise","dataDefId":"p",)"
                           R"("childs":[{"uicontrol":"LineEdit","description":"Name","dataDefId":"articleTEXT1"},)"
                           R"({"uicontrol":"NewRow"},{"uicontrol":"LineEdit","description":"Name","dataDefId":"articleTEXT2"},)"
                           R"({"uicontrol":"NewRow"},{"uicontrol":"GroupBox","description":"Maße","dataDefId":"g"}]}]})";
    FormTableTranslator translator;
    translator.texts = {{"Preise|p", "Prices"}, {"Name|articleTEXT1", "Name 1"}, {"Name|articleTEXT2", "ਨਾਮ 2"},
                        {"Maße|g", "Dimensions"}};
    // Installed before the form is built, because the labels and page titles get their
    // translations while it is being built.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, writeFile(QStringLiteral("tr.json"), doc)));
    QCOMPARE(tabs.tabText(0), QStringLiteral("Prices"));
    QStringList labels;
    for (QLabel *label : tabs.findChildren<QLabel *>())
        labels << label->text();
    labels.sort();
    // The label order in the widget tree is of no interest, hence the sorting. The list must match
    // exactly, so a stray label would fail here too.
    QCOMPARE(labels, (QStringList{"Name 1", "ਨਾਮ 2"}));
    auto *box = tabs.findChild<QGroupBox *>();
    // The table holds "Dimensions" for this box, yet building leaves the source text;
    // retranslateUi() below is what brings in the translation.
    QCOMPARE(box->title(), QStringLiteral("Maße"));

    // Replaces the whole table. "Name|articleTEXT2" is left out on purpose of the last check,
    // where that label has to fall back to "Name".
    translator.texts = {{"Preise|p", "Preise DE"}, {"Name|articleTEXT1", "Name eins"}, {"Maße|g", "Abmessungen"}};
    ui.retranslateUi();
    // The texts have been set by now, so the translator can go before they are compared.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(tabs.tabText(0), QStringLiteral("Preise DE"));
    QCOMPARE(box->title(), QStringLiteral("Abmessungen"));
    labels.clear();
    for (QLabel *label : tabs.findChildren<QLabel *>())
        labels << label->text();
    labels.sort();
    // Without a translation the source text shows.
    QCOMPARE(labels, (QStringList{"Name", "Name eins"}));
}

void FormLayoutTest::languageComboShowsTheLanguageList_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("languages");

    QTest::newRow("Language") << "Language" << true;
    QTest::newRow("None") << "None" << false;
    QTest::newRow("no type") << "" << false;
}

void FormLayoutTest::languageComboShowsTheLanguageList()
{
    QFETCH(QString, type);
    QFETCH(bool, languages);

    // Declared before the builder and the tabs, so it is destroyed after them and the combo box
    // does not outlive the model it shows.
    QStandardItemModel list;
    list.appendRow(new QStandardItem(QStringLiteral("Deutsch")));
    list.appendRow(new QStandardItem(QStringLiteral("ਪੰਜਾਬੀ")));
    const QString path = writeFile(QStringLiteral("param.json"),
                                   formPageDocument(QStringLiteral(R"([{"uicontrol":"PraramComboBox",)"
                                                                   R"("parameterType":"%1","parameterTypeId":"Lang_X"}])")
                                                        .arg(type)
                                                        .toUtf8()));
    ORVUi ui;
    // The model has to be handed over before loadUi, which builds the combo box that shows it.
    ui.setLanguageModel(&list);
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, path));
    auto *combo = tabs.findChild<QComboBox *>();
    QVERIFY(combo);
    // Compares the model's identity, not its contents: for "None" and for no type the combo box
    // must have a different model, which is empty.
    QCOMPARE(combo->model() == &list, languages);
    QCOMPARE(combo->count(), languages ? 2 : 0);
    // Every parameter combo box has its parameter.
    QVERIFY(ui.uiParameter(QStringLiteral("Lang_X")));
}

// Only the first nested tab widget built by a form builder puts its style
// on the editor's tab widget.
void FormLayoutTest::firstTabWidgetStylesTheEditor()
{
    // Makes a page with one nested tab widget that carries the given style, so the two loads below
    // differ in the style alone.
    auto doc = [](const char *style) {
        return formPageDocument(QStringLiteral(R"([{"uicontrol":"TabWidget","style_sheet":"%1",)"
                                               R"("childs":[{"uicontrol":"Tab","description":"A"}]}])")
                                    .arg(QLatin1String(style))
                                    .toUtf8());
    };
    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, writeFile(QStringLiteral("tw1.json"), doc("QTabBar { color: red; }"))));
    QCOMPARE(tabs.styleSheet(), QStringLiteral("QTabBar { color: red; }"));
    auto *inner = tabs.widget(0)->findChild<QTabWidget *>();
    QVERIFY(inner);
    QCOMPARE(inner->styleSheet(), QStringLiteral("QTabBar { color: red; }"));
    QVERIFY(inner->tabBar()->expanding());
    // The same builder loads again: the new inner tab widget takes the blue style, while the
    // editor's tab widget keeps the red one from the first load.
    QVERIFY(ui.loadUi(&tabs, writeFile(QStringLiteral("tw2.json"), doc("QTabBar { color: blue; }"))));
    QCOMPARE(tabs.styleSheet(), QStringLiteral("QTabBar { color: red; }"));
    QCOMPARE(tabs.widget(0)->findChild<QTabWidget *>()->styleSheet(), QStringLiteral("QTabBar { color: blue; }"));
}

// Each row expects exactly one message. An empty file name means that no file is written, so the
// load runs into a path that does not exist.
void FormLayoutTest::failedLoadKeepsTheEditor_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("cut off") << "cut.json" << QByteArray(R"({"uicontrol":"Tab","childs":[)")
                             << "Error|UI JSON read error: unterminated array";
    QTest::newRow("not JSON at all") << "text.json" << QByteArray("Größe 🙂")
                                     << "Error|UI JSON read error: illegal value";
    QTest::newRow("an array, not an entry") << "array.json" << QByteArray("[]")
                                            << "Error|UI JSON read error: the document is not a JSON object";
    QTest::newRow("missing file") << "" << QByteArray()
                                  << "Error|UI JSON read error: No such file or directory";
}

void FormLayoutTest::failedLoadKeepsTheEditor()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, QStringLiteral(":/files/ui.json")));
    // The state before the failing load: the address of the first page, the root entry and the
    // number of widgets in the process. Finding all three unchanged shows that the load gave up
    // before it replaced anything and left no half-built widgets.
    QWidget *firstPage = tabs.widget(0);
    const OV_UiEntry root = ui.uiModel()->rootEntry();
    const int widgets = int(QApplication::allWidgets().size());

    const QString path = file.isEmpty() ? m_dir.filePath(QStringLiteral("absent.json")) : writeFile(file, bytes);
    // In place before the load, so that the error box is recorded and can be compared.
    EditorBoxCloser boxes;
    QVERIFY(!ui.loadUi(&tabs, path));
    QCOMPARE(boxes.boxes, QStringList{message});
    QCOMPARE(tabs.count(), 12);
    QCOMPARE(tabs.widget(0), firstPage);
    QVERIFY(ui.uiModel()->rootEntry() == root);
    QCOMPARE(int(QApplication::allWidgets().size()), widgets);
}

// Building again and again leaves exactly one editor's widgets behind.
void FormLayoutTest::rebuildLeavesNoWidgets()
{
    ORVUi ui;
    QTabWidget tabs;
    const int before = int(QApplication::allWidgets().size());
    QVERIFY(ui.loadUi(&tabs, QStringLiteral(":/files/ui.json")));
    // Objects released with deleteLater() are deleted when control returns to an event loop. None
    // runs here, so the pending deletions are carried out by hand; without this the widget counts
    // would include dead widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int built = int(QApplication::allWidgets().size());
    // Makes sure the counts below mean something: a form that built next to nothing would also
    // leave nothing behind.
    QVERIFY(built > before + 100);
    const int views = int(ui.tableViews().size());

    for (int round = 0; round < 2; ++round) {
        QVERIFY(ui.loadUi(&tabs, QStringLiteral(":/files/ui.json")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(int(QApplication::allWidgets().size()), built);
        QCOMPARE(tabs.count(), 12);
        QCOMPARE(int(ui.tableViews().size()), views);
    }
    // Clearing and building again without loading uses the description that is already in the
    // model, and must give the same number of widgets.
    ui.clearEditor(&tabs);
    ui.buildTabs(&tabs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(int(QApplication::allWidgets().size()), built);

    ui.clearEditor(&tabs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(tabs.count(), 0);
    // The count taken before the first build includes the tab widget itself, so clearing must
    // remove exactly what the builder added.
    QCOMPARE(int(QApplication::allWidgets().size()), before);
    QVERIFY(ui.tableViews().isEmpty());
}

// What the views record is written as the UI state file, read by the next
// form builder and put back onto the views of its editor.
void FormLayoutTest::viewStatesRoundTrip()
{
    const QString path = writeFile(
        QStringLiteral("views.json"),
        formPageDocument(R"([{"uicontrol":"TableView","dataDefId":"VK_PREIS","maxHeight":200},)"
                         R"({"uicontrol":"NewRow"},{"uicontrol":"TreeView","dataDefId":"ClassifiAttribs"}])"));
    // Declared outside the block because the recorded state is compared after the first builder is
    // gone.
    QJsonObject tableState;
    int columns = 0;
    {
        ORVUi ui;
        QTabWidget tabs;
        QVERIFY(ui.loadUi(&tabs, path));
        QCOMPARE(int(ui.tableViews().size()), 1);
        auto *table = qobject_cast<OV_TableView *>(ui.viewForDataDef(QStringLiteral("VK_PREIS")));
        QVERIFY(table);
        QVERIFY(table->model());
        columns = table->model()->columnCount();
        QVERIFY(columns > 1);
        // Every column gets a width of its own, 40, 47, 54 and so on, so swapped columns would be
        // noticed.
        for (int c = 0; c < columns; ++c)
            table->viewState().column(c) = {QStringLiteral("Spalte %1 €").arg(c), 40 + 7 * c};
        table->viewState().setSort(1, Qt::DescendingOrder);
        table->viewState().setLastSelected(3);
        tableState = table->viewState().toJson();

        // A rebuild keeps what the views held.
        QVERIFY(ui.loadUi(&tabs, path));
        // The rebuild replaced the view, so it has to be looked up again; the old pointer must not
        // be used.
        table = qobject_cast<OV_TableView *>(ui.viewForDataDef(QStringLiteral("VK_PREIS")));
        QVERIFY(table);
        QCOMPARE(table->viewState().toJson(), tableState);

        // The file is closed at the end of this block, before the next builder is created and
        // reads it.
        QFile file(m_dir.filePath(ORVUi::uiStateFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(ui.viewStatesDocument()).toJson());
    }
    ORVUi next;
    // The state is there before loadUi, so it comes from the file and not from a view.
    QCOMPARE(next.viewState(QStringLiteral("VK_PREIS")), tableState);
    QCOMPARE(next.viewState(QStringLiteral("ClassifiAttribs")).value(QStringLiteral("DataDefId")).toString(),
             QStringLiteral("ClassifiAttribs"));
    QTabWidget tabs;
    QVERIFY(next.loadUi(&tabs, path));
    auto *table = qobject_cast<OV_TableView *>(next.viewForDataDef(QStringLiteral("VK_PREIS")));
    QVERIFY(table);
    QCOMPARE(table->viewState().toJson(), tableState);
    // The widths are on the header, by position.
    QHeaderView *header = table->horizontalHeader();
    for (int c = 0; c < columns; ++c)
        QCOMPARE(header->sectionSize(header->logicalIndex(c)), 40 + 7 * c);
}

void FormLayoutTest::viewStateFileProblems_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("missing file") << 0 << QStringList();
    QTest::newRow("invalid JSON") << 1 << QStringList();
    // The %1 is filled in by the test with the system's own error text, which differs between
    // platforms.
    QTest::newRow("cannot be opened") << 2 << QStringList{"File error|Settings file can not be opened \n %1"};
}

void FormLayoutTest::viewStateFileProblems()
{
    QFETCH(int, kind);
    QFETCH(QStringList, messages);

    const QString file = m_dir.filePath(ORVUi::uiStateFileName);
    QString openError;
    if (kind == 1) {
        QVERIFY(!writeFile(ORVUi::uiStateFileName, R"({"TableViews":[{"DataDefId":"Preise")").isEmpty());
    } else if (kind == 2) {
        // A folder of that name exists but cannot be read as a file.
        QVERIFY(QDir().mkpath(file));
        // Opening the folder once yields the error text the builder is expected to report.
        QFile probe(file);
        QVERIFY(!probe.open(QIODevice::ReadOnly));
        openError = probe.errorString();
    }
    // The list is empty for kinds 0 and 1, so this changes the one message of kind 2 alone.
    for (QString &m : messages)
        m = m.arg(openError);
    EditorBoxCloser boxes;
    ORVUi ui;
    // Waits with the event loop running, so a box that appears a little after the constructor is
    // still caught. Where no message is expected, the comparison succeeds at once.
    QTRY_COMPARE(boxes.boxes, messages);
    QVERIFY(ui.viewState(QStringLiteral("Preise")).isEmpty());
    // QFile::remove() in cleanup() cannot delete a folder, so it is removed here; left in place it
    // would disturb the builders of the tests that follow.
    if (kind == 2)
        QVERIFY(QDir(file).removeRecursively());
}

void FormLayoutTest::uiParameters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("values");

    // Bytes that cannot be read give false and leave the parameters as they were, so the preset
    // "de" survives here and in the next row.
    QTest::newRow("first start: nothing stored") << QByteArray() << false << QStringList{"Lang_A=de"};
    QTest::newRow("invalid JSON") << QByteArray(R"({"comboBoxParams":[)") << false << QStringList{"Lang_A=de"};
    // A valid object without the array counts as read and empties the parameters, so the preset is
    // lost.
    QTest::newRow("no array: emptied") << QByteArray("{}") << true << QStringList();
    // The preset "de" is dropped, and of the two entries for Lang_A the later one wins: "fr" is
    // replaced by "it".
    QTest::newRow("later id replaces the earlier")
        << QByteArray(R"({"comboBoxParams":[{"id":"Lang_A","value":"fr","type":"Language"},)"
                      R"({"id":"Lang_B","value":"ਪੰਜਾਬੀ","type":"Language"},{"id":"Lang_A","value":"it","type":"Language"}]})")
        << true << QStringList{"Lang_A=it", "Lang_B=ਪੰਜਾਬੀ"};
}

void FormLayoutTest::uiParameters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(QStringList, values);

    ORVUi ui;
    OV_UiParameter preset;
    preset.setId(QStringLiteral("Lang_A"));
    preset.setValue(QStringLiteral("de"));
    ui.uiParameters().insert(preset.id(), preset);

    QCOMPARE(ui.restoreUiParameters(bytes), read);
    QStringList shown;
    for (auto it = ui.uiParameters().cbegin(); it != ui.uiParameters().cend(); ++it) {
        // A parameter is stored under its own id; the check fails if key and id drift apart.
        QCOMPARE(it.key(), it.value().id());
        shown << it.key() + QLatin1Char('=') + it.value().value().toString();
    }
    shown.sort();
    QCOMPARE(shown, values);
    // A lookup by id may fail just in the rows whose expected values do not contain Lang_A.
    QVERIFY(ui.uiParameter(QStringLiteral("Lang_A")) || !values.join(QString()).contains(QLatin1String("Lang_A")));

    // What is saved reads back the same.
    ORVUi other;
    // Restoring has to succeed even when there are no parameters left to save, as in the "{}" row.
    QVERIFY(other.restoreUiParameters(ui.saveUiParameters()));
    QStringList again;
    for (auto it = other.uiParameters().cbegin(); it != other.uiParameters().cend(); ++it)
        again << it.key() + QLatin1Char('=') + it.value().value().toString();
    again.sort();
    QCOMPARE(again, values);
}

// A parameter combo box's change reaches "ui/state" through the builder's
// signal; the next builder reads it back.
void FormLayoutTest::uiStateInTheSettingsStore()
{
    QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")).remove(QStringLiteral("ui/state"));
    {
        ORVUi ui;
        // Needs the removal above: a value stored by an earlier run would make this load succeed.
        QVERIFY(!ui.loadUiState());
        OV_UiParameter parameter;
        parameter.setId(QStringLiteral("Lang_Artikeltexte_1"));
        parameter.setValue(QStringLiteral("fr"));
        ui.uiParameters().insert(parameter.id(), parameter);
        QSignalSpy stored(&ui, &ORVUi::saveUiState);
        // The test makes this connection itself; it is what turns the builder's signal into a
        // write to the store.
        connect(&ui, &ORVUi::saveUiState, &ui, &ORVUi::storeUiState);
        // Runs synchronously: the item object's signal makes the builder emit its own, and
        // storeUiState has written the parameters before this line ends.
        emit ui.itemObject().saveUiState();
        QCOMPARE(stored.size(), 1);
    }
    ORVUi next;
    // A second builder starts without the parameter, so finding "fr" proves that it came from the
    // store.
    QVERIFY(next.loadUiState());
    QVERIFY(next.uiParameter(QStringLiteral("Lang_Artikeltexte_1")));
    QCOMPARE(next.uiParameter(QStringLiteral("Lang_Artikeltexte_1"))->value().toString(), QStringLiteral("fr"));
    // Removes the key again, since these settings outlast the test process.
    QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")).remove(QStringLiteral("ui/state"));
}

// The moc file has to be included below, because the class with Q_OBJECT is defined in this source
// file and not in a header.
IV_TEST_CLASS(FormLayoutTest)
#include "tst_form_layout.moc"
