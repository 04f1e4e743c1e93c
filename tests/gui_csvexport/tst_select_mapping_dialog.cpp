// The mapping chooser over real list files: the names in file order, the
// chosen path with and without user action, broken list files, and the
// mapping file the caller reads afterwards.

#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"
#include "gui/csvexport/SelectMappingDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Feeds the mapping chooser with JSON list files written to temporary folders and checks the path
// it reports. listOf() builds the JSON text and listFile() puts it on disk; the dialog is given
// the resulting path, except in the default-file test, where it finds the file through the stored
// system path. The last test needs no dialog and reads a mapping file through the static reader.
// Dialogs that are shown use show() and not exec(), so the test code itself can press their
// buttons.
IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

// Returns the path even when the file could not be opened, so a failed write shows up as a missing
// list. An existing file of that name is overwritten, which lets the data rows reuse bad.json.
QString listFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// Puts the pairs into the text unescaped, so a name or path must not hold a quote or a backslash.
// The pair A and /a1 becomes {"name": "A", "path": "/a1", "comment": 1}; the extra number is a
// member the dialog has to tolerate.
QByteArray listOf(const QList<std::pair<QString, QString>> &pairs)
{
    QByteArray json = "{\"Mappings\": [";
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i)
            json += ",";
        json += "{\"name\": \"" + pairs.at(i).first.toUtf8() + "\", \"path\": \"" + pairs.at(i).second.toUtf8()
            + "\", \"comment\": 1}";
    }
    return json + "]}";
}

} // namespace

class TestSelectMappingDialog : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Tests address these by index, so their order counts. The names go beyond ASCII, the cart
    // even beyond one UTF-16 unit, so a list not read as UTF-8 fails the name checks.
    const QList<std::pair<QString, QString>> three{{QStringLiteral("Händler Süd"), QStringLiteral("/maps/süd.json")},
                                                   {QStringLiteral("Webshop 🛒"), QStringLiteral("/maps/web.json")},
                                                   {QStringLiteral("日本"), QStringLiteral("/maps/jp.json")}};

private Q_SLOTS:
    void namesInFileOrderAndFirstChosen()
    {
        SelectMappingDialog dialog(listFile(dir, QStringLiteral("three.json"), listOf(three)), nullptr);
        auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("cbMappings"));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(combo->itemText(i), three.at(i).first);
        // Nothing was selected by hand, so the first entry's path must be there from construction
        // on.
        QCOMPARE(dialog.mappingPath(), three.first().second);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault -  Mapping selection"));
    }

    void choosingAndClosing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("bySelect");
        QTest::newRow("second, window closed") << 1 << false;
        QTest::newRow("third, Select") << 2 << true;
    }
    void choosingAndClosing()
    {
        QFETCH(int, index);
        QFETCH(bool, bySelect);
        SelectMappingDialog dialog(listFile(dir, QStringLiteral("three.json"), listOf(three)), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QComboBox *>(QStringLiteral("cbMappings"))->setCurrentIndex(index);
        if (bySelect)
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btMappingSelection")), Qt::LeftButton);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        // The choice outlives the window and does not depend on the button: row 1 gives
        // /maps/web.json after a plain close, row 2 gives /maps/jp.json after Select.
        QCOMPARE(dialog.mappingPath(), three.at(index).second);
    }

    void unusableListFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        // No mapping listed: the dialog says where the list is read from.
        QTest::addColumn<bool>("explained");
        QTest::newRow("missing file") << QByteArray() << false << true;
        QTest::newRow("empty array") << QByteArray("{\"Mappings\": []}") << true << true;
        // Member names are case-sensitive, so a lower-case "mappings" counts as no list at all.
        QTest::newRow("no Mappings member") << QByteArray("{\"mappings\": [{\"name\":\"a\",\"path\":\"b\"}]}") << true << true;
        QTest::newRow("not JSON") << QByteArray("name;path\na;b\n") << true << true;
        QTest::newRow("root is an array") << QByteArray("[{\"name\":\"a\",\"path\":\"b\"}]") << true << true;
        // An entry is listed here, only without a path, so the explanation stays away although
        // mappingPath() is empty.
        QTest::newRow("only an empty path") << QByteArray("{\"Mappings\": [{\"name\":\"a\"}]}") << true << false;
    }
    void unusableListFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(bool, explained);
        // none.json is never written, so the content column has no effect for the missing file.
        const QString path = exists ? listFile(dir, QStringLiteral("bad.json"), content) : dir.filePath("none.json");
        SelectMappingDialog dialog(path, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.mappingPath().isEmpty());
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("lbNoMappings"));
        // A label that does not exist counts the same as a hidden one.
        QCOMPARE(label && label->isVisible(), explained);
        if (explained) {
            QVERIFY2(label->text().contains(QDir::toNativeSeparators(path)), qPrintable(label->text()));
            QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btMappingSelection"))->isEnabled());
        }
        // "Select" keeps the dialog open while nothing is chosen.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btMappingSelection")), Qt::LeftButton);
        // Rows with the explanation have a disabled button, so the click does nothing there. The
        // entry without a path is the row where the button's state is left open and only the
        // result counts.
        QVERIFY(dialog.isVisible());
    }

    void duplicateNameGivesTheFirstPath()
    {
        SelectMappingDialog dialog(
            listFile(dir, QStringLiteral("dup.json"),
                     listOf({{QStringLiteral("A"), QStringLiteral("/a1")}, {QStringLiteral("B"), QStringLiteral("/b")},
                             {QStringLiteral("A"), QStringLiteral("/a2")}})),
            nullptr);
        auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("cbMappings"));
        combo->setCurrentIndex(2);
        // Row 2 is the second A, yet the path expected is that of row 0. Row 1 then shows that the
        // path still follows the selection.
        QCOMPARE(dialog.mappingPath(), QStringLiteral("/a1"));
        combo->setCurrentIndex(1);
        QCOMPARE(dialog.mappingPath(), QStringLiteral("/b"));
    }

    // The list belongs to the program's system folder, wherever the program
    // was started from.
    void defaultListFileIsInTheSystemFolder()
    {
        QTemporaryDir system;
        QTemporaryDir work;
        listFile(system, QStringLiteral("mappings_paths.json"), listOf(three));
        // Same file name, but one entry instead of three, so the count below tells which folder
        // was read.
        listFile(work, QStringLiteral("mappings_paths.json"), listOf({three.at(1)}));
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, system.path());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        SelectMappingDialog dialog;
        // Restored before the checks, because a failing check returns at once and would leave the
        // process in a folder about to be deleted.
        QDir::setCurrent(before);
        QCOMPARE(SelectMappingDialog::listFilePath(), system.filePath(QStringLiteral("mappings_paths.json")));
        QCOMPARE(dialog.mappingNames().size(), 3);
        QCOMPARE(dialog.mappingPath(), three.first().second);
    }

    void mappingFileOfTheChoice_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("entries");
        QTest::newRow("two entries")
            << QByteArray("{\"MappingEntries\": [{\"dataDefinition\":\"EAN\",\"column\":0},"
                          "{\"dataDefinition\":\"ARTIKELNAME\",\"column\":1}]}")
            << 2;
        // -1 marks a read that has to fail: a file without the entries member is an error, not an
        // empty mapping.
        QTest::newRow("no entries member") << QByteArray("{\"Mappings\": []}") << -1;
        QTest::newRow("broken") << QByteArray("{\"MappingEntries\": [") << -1;
    }
    void mappingFileOfTheChoice()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, entries);
        const QString path = listFile(dir, QStringLiteral("mapping.json"), content);
        const OV_Result<QList<ORVMapEntry>> read = SelectMappingDialog::readMappingEntries(path);
        QCOMPARE(read.ok(), entries >= 0);
        if (entries >= 0)
            QCOMPARE(read.value().size(), entries);
        else
            QCOMPARE(read.errorMessage(), QStringLiteral("Can't read file: %1").arg(path));
    }
};

IV_TEST_CLASS(TestSelectMappingDialog)
#include "tst_select_mapping_dialog.moc"
