/*
 * Drives the path settings dialog from the outside: fields and buttons are found by object name,
 * helper objects answer message boxes and folder choosers, and results are read from the widgets,
 * the shared OV_PathSettings instance and the QSettings store. Memory and store outlive a single
 * test, so init() refills both with absolute folders first. A test then creates its box answerer
 * before the dialog, because the dialog can already report errors while it is being constructed.
 * Edits stay in the dialog until a successful save moves them into memory and store.
 */
#include "GuiTestMain.h"

#include "core/shell/OV_PathSettings.h"
#include "gui/dialogs/SettingsDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Compared word for word with what the dialog shows, so a change of the message there has to be
// made here too.
const QString kAbsoluteError = QStringLiteral("Directory absolute Path not valid.");

// findChild searches recursively, so fields on any tab page are found, shown or not. A misspelt
// name stops at the assertion in builds that have assertions enabled, not later in the calling
// test.
QLineEdit *edit(QDialog &d, const char *name)
{
    auto *e = d.findChild<QLineEdit *>(QLatin1String(name));
    Q_ASSERT(e);
    return e;
}

QPushButton *saveButton(QDialog &d)
{
    return d.findChild<QPushButton *>(QStringLiteral("SaveBtn"));
}

// Opens the store anew on each call and reads below the "Settings/" group, so a test sees what was
// really written and not what OV_PathSettings holds in memory.
QString storedKey(const char *key)
{
    QSettings store(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    return store.value(QStringLiteral("Settings/") + QLatin1String(key)).toString();
}

} // namespace

// Qt Test runs the private slots as tests and calls init() before each of them, once per data row.
// A slot ending in _data supplies the rows for the slot of the same name without that ending.
class TestPathDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void opens_withStoredPaths_quietAndSaveDisabled();
    void opens_withRelativeStoredPath_reportsIt();
    void typing_checksEveryText_data();
    void typing_checksEveryText();
    void changingBack_disablesSave();
    void save_refusesEmptyField_changesNothing();
    void save_refusesRelativePath();
    void save_asksPerMissingFolder_data();
    void save_asksPerMissingFolder();
    void restoreDefaults_includesHiddenUpdatePath();
    void browse_putsChosenFolder_data();
    void browse_putsChosenFolder();

private:
    // Deletes its folder on disk when replaced or destroyed, so paths below it are valid for one
    // test run only.
    std::unique_ptr<QTemporaryDir> m_root;
};

// Every kind stored as an existing absolute folder under a fresh root.
void TestPathDialog::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    OV_PathSettings *paths = OV_PathSettings::instance();
    for (int k = 0; k < OV_PathSettings::KindCount; ++k) {
        // The space and the umlaut take every test through paths that are not plain ASCII, for
        // example "kind 0 ü".
        const QString dir = m_root->filePath(QStringLiteral("kind %1 ü").arg(k));
        QVERIFY(QDir().mkpath(dir));
        paths->setValue(k, dir);
    }
    // Writes the values to the store as well; tests that compare storedKey() before and after a
    // refused save depend on this starting point.
    paths->save();
}

void TestPathDialog::opens_withStoredPaths_quietAndSaveDisabled()
{
    GuiTest::MessageBoxAnswerer boxes;
    SettingsDialog d;
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(d.windowTitle(), QStringLiteral("Orvelo\u00AE Itemvault - Path Settings"));
    QVERIFY(!saveButton(d)->isEnabled());
    auto *tabs = d.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QCOMPARE(tabs->count(), 5);
    // The update path has a field, read further down, but no tab carrying its name.
    for (int i = 0; i < tabs->count(); ++i)
        QVERIFY(tabs->tabText(i) != QLatin1String("Update"));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(edit(d, "tbExportCSV")->text(), OV_PathSettings::instance()->value(OV_PathSettings::ExportCSV).toString());
    QCOMPARE(edit(d, "tbUpdatePath")->text(),
             OV_PathSettings::instance()->value(OV_PathSettings::UpdatePath).toString());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
}

void TestPathDialog::opens_withRelativeStoredPath_reportsIt()
{
    // Changes memory only, without save(). The next init() overwrites the value again.
    OV_PathSettings::instance()->setValue(OV_PathSettings::IvuExport, QStringLiteral("export/relative"));
    GuiTest::MessageBoxAnswerer boxes;
    SettingsDialog d;
    // Once when the text is shown, once for the check of the stored values.
    QCOMPARE(boxes.texts, QStringList({ kAbsoluteError, kAbsoluteError }));
    QCOMPARE(boxes.titles.first(), QStringLiteral("Error"));
    QVERIFY(!saveButton(d)->isEnabled());
    // Another field changed to a good path: still nothing to save while one is relative.
    edit(d, "tbExportCSV")->setText(m_root->filePath(QStringLiteral("new")));
    QVERIFY(!saveButton(d)->isEnabled());
}

void TestPathDialog::typing_checksEveryText_data()
{
    QTest::addColumn<QString>("field");
    // A marker is needed because the temporary root differs from run to run, while the rows are
    // fixed text.
    QTest::addColumn<QString>("text"); // "@" is replaced by the temporary root
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("saveEnabled");

    QTest::newRow("relative") << "tbExportCSV" << "exports/csv" << true << false;
    QTest::newRow("dot relative") << "tbLogImportXML" << "./logs" << true << false;
    QTest::newRow("empty") << "tbIvuCookie" << "" << true << false;
    // Holds on platforms where a path is absolute only if it starts with a slash; a drive letter
    // then counts as the start of a relative name.
    QTest::newRow("windows drive is not absolute here") << "edMediaPath" << "C:\\Media" << true << false;
    // The folder "neu" is never created, so the row also shows that typing checks the form of the
    // path and not whether it exists.
    QTest::newRow("absolute") << "tbExportCSV" << "@/neu" << false << true;
    QTest::newRow("absolute with emoji and script") << "le_systemdirecotry" << "@/📁 மீடியா" << false << true;
    QTest::newRow("media validation relative") << "edMediaValidation" << "reports" << true << false;
    QTest::newRow("media validation absolute") << "edMediaValidation" << "@/mv" << false << true;
    QTest::newRow("hidden update field") << "tbUpdatePath" << "@/upd" << false << true;
}

void TestPathDialog::typing_checksEveryText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(bool, saveEnabled);
    text.replace(QLatin1Char('@'), m_root->path());

    GuiTest::MessageBoxAnswerer boxes;
    SettingsDialog d;
    // setText() emits textChanged but not textEdited, so the check must react to texts set by code
    // too. One call is one change and gives at most one report.
    edit(d, field.toLatin1())->setText(text);
    QCOMPARE(boxes.texts, refused ? QStringList { kAbsoluteError } : QStringList());
    QCOMPARE(saveButton(d)->isEnabled(), saveEnabled);
}

void TestPathDialog::changingBack_disablesSave()
{
    GuiTest::MessageBoxAnswerer boxes;
    SettingsDialog d;
    QLineEdit *csv = edit(d, "tbExportCSV");
    QLineEdit *xml = edit(d, "tbExportXml");
    const QString storedXml = xml->text();
    csv->setText(m_root->filePath(QStringLiteral("a")));
    xml->setText(m_root->filePath(QStringLiteral("b")));
    QVERIFY(saveButton(d)->isEnabled());
    // The last rule applied wins, even with another field still changed.
    xml->setText(storedXml);
    QVERIFY(!saveButton(d)->isEnabled());
    // Typing a path by hand: each relative intermediate text is reported.
    csv->clear();
    QTest::keyClicks(csv, QStringLiteral("ab"));
    QCOMPARE(boxes.texts.size(), 3); // cleared, "a", "ab"
}

void TestPathDialog::save_refusesEmptyField_changesNothing()
{
    const QString mediaBefore = OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString();
    const QString importBefore = storedKey("localImportPath");
    GuiTest::MessageBoxAnswerer boxes;
    SettingsDialog d;
    edit(d, "edMediaPath")->setText(m_root->filePath(QStringLiteral("media neu")));
    edit(d, "edDefaultImportPath")->clear();
    // Clearing the field has already reported the absolute path error. Both lists are emptied so
    // that the comparisons below see just what saving reports.
    boxes.texts.clear();
    boxes.titles.clear();
    // The slot is called by name because click() does nothing on a disabled button. This reaches
    // the checks that saving makes for itself, and QVERIFY fails if no such slot exists.
    QVERIFY(QMetaObject::invokeMethod(&d, "on_SaveBtn_clicked"));
    QCOMPARE(boxes.texts, QStringList { QStringLiteral("Please fill all Pathfields.") });
    QCOMPARE(boxes.titles, QStringList { QStringLiteral("Orvelo Itemvault - Error") });
    // Neither stored nor changed in memory.
    QCOMPARE(storedKey("localImportPath"), importBefore);
    // The media path had been changed to a good value, yet it is not taken over either: one empty
    // field holds back the whole save.
    QCOMPARE(OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString(), mediaBefore);
}

void TestPathDialog::save_refusesRelativePath()
{
    const QString csvBefore = storedKey("ExportCSV");
    GuiTest::MessageBoxAnswerer boxes;
    SettingsDialog d;
    edit(d, "tbExportCSV")->setText(m_root->filePath(QStringLiteral("neu")));
    QVERIFY(saveButton(d)->isEnabled());
    // The good path in tbExportCSV stays in place, so the relative one here is the single reason
    // for the refusal, and the stored ExportCSV value must survive it.
    edit(d, "tbExportXml")->setText(QStringLiteral("relative"));
    QVERIFY(!saveButton(d)->isEnabled());
    boxes.texts.clear();
    QVERIFY(QMetaObject::invokeMethod(&d, "on_SaveBtn_clicked"));
    QCOMPARE(boxes.texts, QStringList { kAbsoluteError });
    QCOMPARE(storedKey("ExportCSV"), csvBefore);
    QCOMPARE(storedKey("ExportXML"), OV_PathSettings::instance()->value(OV_PathSettings::ExportXML).toString());
}

void TestPathDialog::save_asksPerMissingFolder_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes creates") << int(QMessageBox::Yes);
    QTest::newRow("no keeps the path") << int(QMessageBox::No);
}

void TestPathDialog::save_asksPerMissingFolder()
{
    QFETCH(int, answer);
    // The same answer is given to each question, so a row creates either both folders or neither.
    GuiTest::MessageBoxAnswerer boxes(answer);
    SettingsDialog d;
    // The parent "missing" does not exist either, so answering yes has to create more than one
    // level.
    const QString log = m_root->filePath(QStringLiteral("missing/log ✓"));
    const QString csv = m_root->filePath(QStringLiteral("missing/csv"));
    const QString mediaValidation = m_root->filePath(QStringLiteral("missing/mv"));
    edit(d, "tbLogExportCSV")->setText(log);
    edit(d, "tbExportCSV")->setText(csv);
    edit(d, "edMediaValidation")->setText(mediaValidation);
    QVERIFY(saveButton(d)->isEnabled());
    saveButton(d)->click();

    const QString question = QStringLiteral("A part of this path doesn't exist, do you want to create it?");
    // One question per missing folder in the order of saving (ExportCSV before
    // LogExportCSV); none for the media-validation folder; then the report.
    QCOMPARE(boxes.texts, QStringList({ question, question, QStringLiteral("Paths Settings saved successfully.") }));
    QCOMPARE(boxes.titles, QStringList({ QStringLiteral("make Directory"), QStringLiteral("make Directory"),
                                         QStringLiteral("Orvelo Itemvault - Info") }));
    QCOMPARE(QDir(csv).exists(), answer == QMessageBox::Yes);
    QCOMPARE(QDir(log).exists(), answer == QMessageBox::Yes);
    QVERIFY(!QDir(mediaValidation).exists());
    // The paths are stored for both answers: declining leaves the folder uncreated but does not
    // drop the path.
    QCOMPARE(storedKey("ExportCSV"), csv);
    QCOMPARE(storedKey("LogExportCSV"), log);
    QCOMPARE(storedKey("mediaValidationPath"), mediaValidation);
    QCOMPARE(d.result(), 0); // Save does not close the dialog
    QVERIFY(!saveButton(d)->isEnabled());
}

void TestPathDialog::restoreDefaults_includesHiddenUpdatePath()
{
    GuiTest::MessageBoxAnswerer boxes;
    SettingsDialog d;
    // Noted before the reset because restoring defaults is expected to leave this field as it is.
    const QString mediaValidation = edit(d, "edMediaValidation")->text();
    QVERIFY(QMetaObject::invokeMethod(&d, "on_default_btn_clicked"));
    QCOMPARE(boxes.texts, QStringList());
    OV_PathSettings *paths = OV_PathSettings::instance();
    QCOMPARE(edit(d, "tbUpdatePath")->text(), paths->defaultPath(OV_PathSettings::UpdatePath));
    QCOMPARE(edit(d, "le_systemdirecotry")->text(), paths->defaultPath(OV_PathSettings::SystemPath));
    QCOMPARE(edit(d, "tbIvuExp")->text(), paths->defaultPath(OV_PathSettings::IvuExport));
    QCOMPARE(edit(d, "edMediaValidation")->text(), mediaValidation);
    QVERIFY(saveButton(d)->isEnabled());
    // Nothing written until Save.
    QVERIFY(storedKey("UpdatePath") != paths->defaultPath(OV_PathSettings::UpdatePath));
}

void TestPathDialog::browse_putsChosenFolder_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("export csv") << "OpenExCsv_Btn" << "tbExportCSV" << "Select Export CSV path" << false;
    QTest::newRow("system path") << "pb_select_system_path" << "le_systemdirecotry" << "Select a system log path"
                                 << false;
    QTest::newRow("media validation") << "btMediaValidationPath" << "edMediaValidation"
                                      << "Select Validation Report path" << false;
    QTest::newRow("cancelled") << "OpenIvuCookie_Btn" << "tbIvuCookie" << "Select DoDororaru Cookie path" << true;
}

void TestPathDialog::browse_putsChosenFolder()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, title);
    QFETCH(bool, cancel);
    const QString chosen = m_root->filePath(QStringLiteral("gewählt 📁"));
    QVERIFY(QDir().mkpath(chosen));

    GuiTest::MessageBoxAnswerer boxes;
    SettingsDialog d;
    // The temporary byte array made by toLatin1() lives until the end of this statement, which is
    // long enough because edit() uses the name only during the call.
    QLineEdit *e = edit(d, field.toLatin1());
    const QString before = e->text();
    // Has to exist before the click, since the chooser opens and is answered while click() is
    // still running. A null string plays the user who cancels.
    GuiTest::FolderChooserAnswer answer(cancel ? QString() : chosen);
    d.findChild<QPushButton *>(button)->click();
    QVERIFY(answer.seen);
    QCOMPARE(answer.title, title);
    // The chooser opens at the folder the field currently shows.
    QCOMPARE(answer.start, before);
    QCOMPARE(e->text(), cancel ? before : chosen);
    // A chosen folder counts as a change just like typed text, while cancelling leaves the dialog
    // with nothing to save.
    QCOMPARE(saveButton(d)->isEnabled(), !cancel);
    QVERIFY(boxes.texts.isEmpty());
}

// The moc output is included after this because a Q_OBJECT class declared in a .cpp file needs its
// generated code in the same translation unit.
GUI_TEST_CLASS(TestPathDialog)
#include "tst_pathdialog.moc"
