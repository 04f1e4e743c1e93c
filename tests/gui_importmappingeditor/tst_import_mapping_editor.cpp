// The import mapping editor offscreen: what its previews show of delimited,
// fixed-length and .xlsx sources, columns dropped onto the field tree, the
// save through the mapping controller, and a run of the CSV import worker
// on the saved mapping, which must read the columns the preview showed.

#include "FileDialogChoice.h"
#include "ImportProfileSeed.h"
#include "ImportTables.h"
#include "ImportWorkerFixture.h"
#include "MessageBoxCloser.h"
#include "ScreenShot.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "datadefadmin/OV_MapImportDataProxyModel.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/profileeditors/FormEditImportMapping.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportManager.h"
#include "models/OV_MappingController.h"
#include "profiles/OV_DefinedConstValuesModel.h"
#include "profiles/OV_ImportColumnModel.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QInputDialog>
#include <QLabel>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QJsonArray>
#include <QMimeData>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <xlsxwriter.h>

#include <memory>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

const QString kEanA = QStringLiteral("4006381333931");
const QString kEanB = QStringLiteral("4012345000016");

using Rows = QList<QStringList>;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One worksheet per list of rows, named "Blatt 1", "Blatt 2", ...
bool writeXlsx(const QString &path, const QList<Rows> &sheets)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    for (int s = 0; s < sheets.size(); ++s) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, QStringLiteral("Blatt %1").arg(s + 1).toUtf8().constData());
        const Rows &rows = sheets.at(s);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c)
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows.at(r).at(c).toUtf8().constData(),
                                       nullptr);
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

OV_ImportColumnDef namedColumn(const QString &name, int position)
{
    OV_ImportColumnDef column;
    column.setId(QUuid::createUuid());
    column.setName(name);
    column.setPosition(position);
    column.setFormat(QStringLiteral("f%1").arg(position));
    return column;
}

OV_ImportColumnDef fixedColumn(const QString &name, int position, int width)
{
    OV_ImportColumnDef column;
    column.setId(QUuid::createUuid());
    column.setName(name);
    column.setPosition(position);
    column.setFixedLength(width);
    return column;
}

// The quoted CSV of the fault: a ";" inside quotes in the second column.
QByteArray quotedCsv()
{
    return QStringLiteral("GTIN;Bezeichnung;Artikelnummer\r\n"
                          "\"%1\";\"Müller; 500 g\";\"A-1\"\r\n"
                          "\"%2\";\"Kühn \"\"Spezial\"\"\";\"B-2\"\r\n")
        .arg(kEanA, kEanB)
        .toUtf8();
}

} // namespace

class TestImportMappingEditor : public QObject
{
    Q_OBJECT

    ImportWorkerDb db;
    QString problem;
    QUuid clientId;
    QUuid poolId;
    QUuid targetId;
    std::unique_ptr<QTemporaryDir> dir;

    QString sourceDir() const { return dir->path() + QStringLiteral("/quelle"); }

    static QModelIndex proxyIndexOf(FormEditImportMapping &editor, const QString &field)
    {
        OV_DataDefinitionItemModel *tree = editor.targetModel();
        OV_DataDefinitionItem *root = tree->item(tree->index(0, 0));
        OV_DataDefinitionItem *node = root ? root->child(field, 0) : nullptr;
        return node ? editor.targetProxy()->mapFromSource(tree->indexOfItem(node)) : QModelIndex();
    }

    // Drags the column row onto the field as the tree view hands it over:
    // through the proxy the view shows.
    static bool dropColumn(FormEditImportMapping &editor, int row, const QString &field)
    {
        OV_ImportColumnModel *columns = editor.columnModel();
        std::unique_ptr<QMimeData> mime(columns->mimeData({columns->index(row, 1)}));
        const QModelIndex target = proxyIndexOf(editor, field);
        return target.isValid() && editor.targetProxy()->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, target);
    }

    static int rowNamed(const OV_ImportColumnModel *columns, const QString &name)
    {
        for (int row = 0; row < columns->rowCount(); ++row) {
            if (columns->columnAt(row).name() == name)
                return row;
        }
        return -1;
    }

    QMap<QString, QString> stored(const QUuid &assortment, const QString &column)
    {
        return db.stored(assortment, column);
    }

    QString addAssortment(const QUuid &id, const QString &code)
    {
        Orvelo_Assortment assortment;
        assortment.setId(id);
        assortment.setGln(code);
        assortment.setClientId(clientId);
        assortment.setName(code);
        Orvelo_Assortment_Db_Object table;
        table.setConnection(db.connection);
        return table.insertAssortment(assortment) ? QString() : table.lastError();
    }

    static OV_MappingDefinition csvMapping(const QString &separator, bool quoted)
    {
        OV_MappingDefinition mapping = FormEditImportMapping::newMapping(QStringLiteral("Editor CSV"), QString());
        mapping.setCsvSeparator(separator);
        mapping.setQuoted(quoted);
        mapping.setStartRow(1);
        mapping.setEncoding(QStringLiteral("UTF-8"));
        return mapping;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("mapedit"));
        if (problem.isEmpty())
            problem = ImportTables::create(db);
        // Empty rights tables: the rights are not set up and the editors write.
        for (const QString &table : {QStringLiteral("Clients"), QStringLiteral("Users"), QStringLiteral("UserGroups"),
                                     QStringLiteral("Scope"), QStringLiteral("User_X_Clients"),
                                     QStringLiteral("User_X_UserGroups"), QStringLiteral("UserGroups_X_Scope")}) {
            if (problem.isEmpty())
                problem = db.createTable(table);
        }
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(sourceDir()));
    }

    void cleanupTestCase() { db.tearDown(); }

    // What each preview shows: the header and the sample rows cut as the
    // import cuts them.
    void previews_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Rows>("samples");

        QTest::newRow("quoted csv: a quoted separator stays in its column")
            << "a.csv" << quotedCsv() << ";" << true << QStringList{"GTIN", "Bezeichnung", "Artikelnummer"}
            << Rows{{kEanA, kEanB}, {"Müller; 500 g", "Kühn \"Spezial\""}, {"A-1", "B-2"}};
        QTest::newRow("tab separator stored as backslash-t, Windows-1252 without mark")
            << "b.csv" << QByteArray("EAN\tName\n4006381333931\tM\xfcller\n") << "\\t" << false
            << QStringList{"EAN", "Name"} << Rows{{kEanA}, {"Müller"}};
        QTest::newRow("unquoted mode keeps the quotes and splits at every separator")
            << "c.csv" << QByteArray("EAN;Name\n1;\"a;b\"\n") << ";" << false << QStringList{"EAN", "Name"}
            << Rows{{"1"}, {"\"a"}};
        QTest::newRow("fixed length: the columns' widths")
            << "d.txt" << QStringLiteral("%1Öl nativ extra      X-7     \n%2Brötchen – 5 €      Y-8     \n")
                              .arg(kEanA, kEanB)
                              .toUtf8()
            << "" << false << QStringList{"EAN", "Name", "Nummer"}
            << Rows{{kEanA, kEanB}, {"Öl nativ extra", "Brötchen – 5 €"}, {"X-7", "Y-8"}};
        QTest::newRow("xlsx: the row above the start row names the columns")
            << "e.xlsx" << QByteArray() << "" << false << QStringList{"GTIN", "Name"}
            << Rows{{kEanA, kEanB}, {"Ærø – ø", "Ζάχαρη"}};
    }
    void previews()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, separator);
        QFETCH(bool, quoted);
        QFETCH(QStringList, names);
        QFETCH(Rows, samples);
        const QString path = sourceDir() + QLatin1Char('/') + file;
        FormEditImportMapping editor;
        OV_MappingDefinition mapping = FormEditImportMapping::newMapping(file, QString());
        mapping.setStartRow(1);
        if (file.endsWith(QLatin1String(".xlsx"))) {
            QVERIFY(writeXlsx(path, {{{"GTIN", "Name"}, {kEanA, "Ærø – ø"}, {kEanB, "Ζάχαρη"}}}));
            editor.setMapping(mapping);
            QVERIFY(editor.loadExcelSheet(path, 0));
        } else if (file.endsWith(QLatin1String(".txt"))) {
            QVERIFY(writeFile(path, content));
            mapping.setStartRow(0);
            // Without an encoding the import reads such files as ISO 8859-1.
            mapping.setEncoding(QStringLiteral("UTF-8"));
            mapping.setFixLengthFile(true);
            mapping.setImportColumns({fixedColumn("EAN", 0, 13), fixedColumn("Name", 1, 20), fixedColumn("Nummer", 2, 8)});
            editor.setMapping(mapping);
            QVERIFY(!editor.findChild<QRadioButton *>(QStringLiteral("rbSemi"))->isEnabled());
            QVERIFY(editor.loadFixedLengthFile(path));
        } else {
            QVERIFY(writeFile(path, content));
            mapping.setCsvSeparator(separator);
            mapping.setQuoted(quoted);
            editor.setMapping(mapping);
            QVERIFY(editor.loadCsvFile(path));
            // The stored separator text comes back unchanged.
            QCOMPARE(editor.editedMapping().csvSeparator(), separator);
        }
        const QList<OV_ImportColumnDef> columns = editor.columnModel()->columns();
        QStringList shownNames;
        Rows shownSamples;
        for (const OV_ImportColumnDef &column : columns) {
            shownNames << column.name();
            shownSamples << column.sampleEntries();
        }
        QCOMPARE(shownNames, names);
        QCOMPARE(shownSamples, samples);
        QCOMPARE(editor.previewFile(), path);
    }

    // The fault: the CSV preview's samples began below the header whatever
    // the start row, so it showed rows the import skips. The samples are the
    // rows the import reads, when the mapping is loaded and when the user
    // sets the start row; the header stays the file's first line.
    void previewTakesTheRowsImported_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QList<int>>("ignored");
        QTest::addColumn<QStringList>("samples");
        QTest::newRow("start row 0: the rows below the header") << 0 << QList<int>{}
                                                                << QStringList{"Stand 12/2026", "A-1", "B-2", "C-3"};
        QTest::newRow("start row 1") << 1 << QList<int>{} << QStringList{"Stand 12/2026", "A-1", "B-2", "C-3"};
        QTest::newRow("start row 2 skips the line below the header")
            << 2 << QList<int>{} << QStringList{"A-1", "B-2", "C-3"};
        QTest::newRow("rows to ignore are left out, empty lines counted")
            << 2 << QList<int>{4} << QStringList{"A-1", "C-3"};
        QTest::newRow("start row past the file: no samples") << 9 << QList<int>{} << QStringList{};
    }
    void previewTakesTheRowsImported()
    {
        QFETCH(int, startRow);
        QFETCH(QList<int>, ignored);
        QFETCH(QStringList, samples);
        const QString path = sourceDir() + QStringLiteral("/stand.csv");
        QVERIFY(writeFile(path, QByteArrayLiteral("Artikelnummer;Preis\r\n"
                                                  "Stand 12/2026;\r\n"
                                                  "A-1;1,50\r\n"
                                                  "\r\n"
                                                  "B-2;2,50\r\n"
                                                  "C-3;3,50\r\n")));
        const QStringList header{"Artikelnummer", "Preis"};
        const auto shownNames = [](FormEditImportMapping &editor) {
            QStringList names;
            for (const OV_ImportColumnDef &column : editor.columnModel()->columns())
                names << column.name();
            return names;
        };
        OV_MappingDefinition mapping = csvMapping(QStringLiteral(";"), false);
        mapping.setRowsToIgnore(ignored);

        // A mapping loaded with its start row.
        {
            FormEditImportMapping editor;
            mapping.setStartRow(startRow);
            editor.setMapping(mapping);
            QVERIFY(editor.loadCsvFile(path));
            QCOMPARE(shownNames(editor), header);
            QCOMPARE(editor.columnModel()->columnAt(0).sampleEntries(), samples);
        }

        // The user sets the start row after the preview was read.
        FormEditImportMapping editor;
        mapping.setStartRow(startRow == 1 ? 2 : 1);
        editor.setMapping(mapping);
        QVERIFY(editor.loadCsvFile(path));
        auto *spin = editor.findChild<QSpinBox *>(QStringLiteral("spStartRow"));
        QVERIFY(spin);
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(startRow));
        QCOMPARE(spin->value(), startRow);
        QCOMPARE(shownNames(editor), header);
        QCOMPARE(editor.columnModel()->columnAt(0).sampleEntries(), samples);

        // What the import reads of the saved mapping (from row 1 on it
        // reads no header line).
        if (startRow > 0) {
            const OV_MappingDefinition saved = editor.editedMapping();
            OV_ImportManager reader;
            OV_ImportReadOptions options;
            options.separator = saved.csvSeparator();
            options.keyColumn = 0;
            options.firstRow = saved.startRow();
            options.rowsToIgnore = QSet<int>(saved.rowsToIgnore().cbegin(), saved.rowsToIgnore().cend());
            Rows rows;
            QVERIFY(reader.readQuotedCsvFile(path, rows, nullptr, nullptr, options));
            QStringList keys;
            for (const QStringList &row : std::as_const(rows))
                keys << row.value(0);
            QCOMPARE(keys, samples);
        }
        if (startRow == 2 && ignored.isEmpty()) {
            auto *view = editor.findChild<QTreeView *>(QStringLiteral("tvImportColumns"));
            view->expandAll();
            editor.resize(1280, 720);
            IvTest::shoot(&editor, "import-mapping-editor-preview-start-row.png");
        }
    }

    // The worksheet chooser: the chosen sheet's columns, and its index is
    // the mapping's worksheet.
    void excelWorksheetChosen()
    {
        const QString path = sourceDir() + QStringLiteral("/b.xlsx");
        QVERIFY(writeXlsx(path, {{{"A"}, {"1"}}, {{"EAN", "Preis"}, {kEanA, "3,99"}}}));
        FormEditImportMapping editor;
        OV_MappingDefinition mapping = FormEditImportMapping::newMapping(QStringLiteral("x"), QString());
        mapping.setStartRow(1);
        editor.setMapping(mapping);
        QStringList offered;
        QTimer::singleShot(0, [&offered] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            offered = dialog->comboBoxItems();
            dialog->setTextValue(QStringLiteral("Blatt 2"));
            dialog->accept();
        });
        QVERIFY(editor.loadExcelFile(path));
        QCOMPARE(offered, (QStringList{"Blatt 1", "Blatt 2"}));
        QCOMPARE(editor.editedMapping().excelSheet(), 1);
        QCOMPARE(editor.columnModel()->rowCount(), 2);
        QCOMPARE(editor.columnModel()->columnAt(1).name(), QStringLiteral("Preis"));
        QCOMPARE(editor.columnModel()->columnAt(1).sampleEntries(), QStringList{"3,99"});
    }

    // The stored separator text picks its button (any other text, the empty
    // one too, is "Custom" with the text in the field) and comes back
    // unchanged; a button stores its own text.
    void separators_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("button");
        QTest::newRow("semicolon") << ";" << "rbSemi";
        QTest::newRow("comma") << "," << "rbComma";
        QTest::newRow("tab as backslash-t") << "\\t" << "rbTab";
        QTest::newRow("bar is custom") << "|" << "rbCustom";
        QTest::newRow("empty is custom") << "" << "rbCustom";
    }
    void separators()
    {
        QFETCH(QString, stored);
        QFETCH(QString, button);
        FormEditImportMapping editor;
        editor.setMapping(csvMapping(stored, false));
        QVERIFY(editor.findChild<QRadioButton *>(button)->isChecked());
        auto *custom = editor.findChild<QLineEdit *>(QStringLiteral("edSeparator"));
        QCOMPARE(custom->isEnabled(), button == QLatin1String("rbCustom"));
        QCOMPARE(custom->text(), button == QLatin1String("rbCustom") ? stored : QString());
        QCOMPARE(editor.editedMapping().csvSeparator(), stored);
        editor.findChild<QRadioButton *>(QStringLiteral("rbTab"))->click();
        QCOMPARE(editor.editedMapping().csvSeparator(), QStringLiteral("\\t"));
        editor.findChild<QRadioButton *>(QStringLiteral("rbComma"))->click();
        QCOMPARE(editor.editedMapping().csvSeparator(), QStringLiteral(","));
    }

    // Save with "Custom" and no text warns and reports nothing; with a
    // separator it reports the edit as finished.
    void saveNeedsASeparator()
    {
        FormEditImportMapping editor;
        editor.setMapping(csvMapping(QString(), false));
        QSignalSpy finished(&editor, &FormEditImportMapping::editingFinished);
        MessageBoxCloser boxes;
        editor.findChild<QPushButton *>(QStringLiteral("btSave"))->click();
        QCOMPARE(boxes.boxes,
                 QStringList{"Error|No separator was specified. Please either select one or enter a custom one and "
                             "try again."});
        QCOMPARE(finished.count(), 0);
        editor.findChild<QRadioButton *>(QStringLiteral("rbSemi"))->click();
        editor.findChild<QPushButton *>(QStringLiteral("btSave"))->click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        editor.findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
        QCOMPARE(finished.last().first().toBool(), true);
    }

    // A preview into a table of five rows: the rows it reads take the new
    // names and samples and keep ids, formats and targets; rows past it
    // stay; a longer header appends rows.
    void previewMergesIntoTheTable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("header of 3") << QByteArray("a;b;c\n1;2;3\n") << QStringList{"a", "b", "c", "c3", "c4"};
        QTest::newRow("header of 6") << QByteArray("a;b;c;d;e;f\n1;2;3;4;5;6\n")
                                     << QStringList{"a", "b", "c", "d", "e", "f"};
    }
    void previewMergesIntoTheTable()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        const QString path = sourceDir() + QStringLiteral("/m.csv");
        QVERIFY(writeFile(path, content));
        OV_MappingDefinition mapping = csvMapping(QStringLiteral(";"), false);
        QList<OV_ImportColumnDef> before;
        for (int i = 0; i < 5; ++i)
            before << namedColumn(QStringLiteral("c%1").arg(i), i);
        mapping.setImportColumns(before);
        FormEditImportMapping editor;
        editor.setMapping(mapping);
        QVERIFY(dropColumn(editor, 1, QStringLiteral("ARTIKELNAME")));
        QVERIFY(editor.loadCsvFile(path));
        const QList<OV_ImportColumnDef> after = editor.columnModel()->columns();
        QStringList shown;
        for (const OV_ImportColumnDef &column : after)
            shown << column.name();
        QCOMPARE(shown, names);
        for (int i = 0; i < before.size(); ++i) {
            QCOMPARE(after.at(i).id(), before.at(i).id());
            QCOMPARE(after.at(i).format(), before.at(i).format());
            QCOMPARE(after.at(i).sampleEntries(), i < 3 || names.size() > 5 ? QStringList{QString::number(i + 1)}
                                                                            : QStringList());
        }
        QCOMPARE(after.at(1).targetField(), QStringLiteral("ARTIKELNAME"));
    }

    // "Add column" on row 2 of five: positions 0 .. 5 with the new row at 2,
    // the Target Fields texts follow their rows.
    void addColumnRenumbers()
    {
        OV_MappingDefinition mapping = csvMapping(QStringLiteral(";"), false);
        QList<OV_ImportColumnDef> before;
        for (int i = 0; i < 5; ++i)
            before << namedColumn(QStringLiteral("c%1").arg(i), i);
        mapping.setImportColumns(before);
        FormEditImportMapping editor;
        editor.setMapping(mapping);
        QVERIFY(dropColumn(editor, 3, QStringLiteral("ARTIKELNAME")));
        auto *view = editor.findChild<QTreeView *>(QStringLiteral("tvImportColumns"));
        view->setCurrentIndex(editor.columnModel()->index(2, 0));
        editor.createColumn();
        const QList<OV_ImportColumnDef> after = editor.columnModel()->columns();
        QCOMPARE(after.size(), 6);
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(after.at(i).position(), i);
        QCOMPARE(after.at(2).name(), QStringLiteral("New Column"));
        QCOMPARE(after.at(4).id(), before.at(3).id());
        QCOMPARE(after.at(4).targetField(), QStringLiteral("ARTIKELNAME"));
        QCOMPARE(after.at(3).targetField(), QString());
    }

    // The fault: the preview split quoted files without reading quotes, so
    // the columns dropped on the fields were other columns than the import
    // read. Preview, drop, save through the controller, run the worker: each
    // field holds what the preview showed in its column.
    void importReadsThePreviewedColumns()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        for (const QString &table : {QStringLiteral("ImportLogEntries"), QStringLiteral("ImportLog"),
                                     QStringLiteral("ArticlePublishState"), QStringLiteral("ImportProfileEntries"),
                                     QStringLiteral("ImportProfiles"), QStringLiteral("Mappings")})
            db.exec(QStringLiteral("DELETE FROM ") + db.fixture.dialect().quote(table));
        db.clear();
        clientId = QUuid::createUuid();
        poolId = QUuid::createUuid();
        targetId = QUuid::createUuid();
        QCOMPARE(db.addClient(clientId), QString());
        QCOMPARE(addAssortment(poolId, QStringLiteral("POOL")), QString());
        QCOMPARE(addAssortment(targetId, QStringLiteral("LIEF")), QString());
        const QString path = sourceDir() + QStringLiteral("/lieferung.csv");
        QVERIFY(writeFile(path, quotedCsv()));

        FormEditImportMapping editor;
        editor.resize(1100, 640);
        editor.setMapping(csvMapping(QStringLiteral(";"), true));
        QVERIFY(editor.loadCsvFile(path));
        OV_ImportColumnModel *columns = editor.columnModel();
        const QHash<QString, QString> targets{{QStringLiteral("GTIN"), QStringLiteral("EAN")},
                                              {QStringLiteral("Bezeichnung"), QStringLiteral("ARTIKELNAME")},
                                              {QStringLiteral("Artikelnummer"), QStringLiteral("ARTIKELNUMMERHST")}};
        // What the preview shows per field: EAN -> value.
        QHash<QString, QMap<QString, QString>> shown;
        const int eanRow = rowNamed(columns, QStringLiteral("GTIN"));
        QVERIFY(eanRow >= 0);
        for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
            const int row = rowNamed(columns, it.key());
            QVERIFY2(row >= 0, qPrintable(it.key()));
            QVERIFY(dropColumn(editor, row, it.value()));
            QCOMPARE(columns->columnAt(row).targetField(), it.value());
            const QStringList eans = columns->columnAt(eanRow).sampleEntries();
            const QStringList values = columns->columnAt(row).sampleEntries();
            QCOMPARE(values.size(), eans.size());
            for (int i = 0; i < eans.size(); ++i)
                shown[it.value()].insert(eans.at(i), values.at(i));
        }
        editor.findChild<QTreeView *>(QStringLiteral("tvImportColumns"))->expandAll();
        editor.show();
        IvTest::shoot(&editor, "import-mapping-editor.png");

        OV_MappingController controller;
        controller.setDbConnection(db.connection);
        controller.dbConnected();
        QVERIFY(editor.saveMapping(&controller));
        const QUuid mappingId = editor.editedMapping().id();
        QCOMPARE(db.count(QStringLiteral("Mappings")), 1);

        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        options.assortmentId = targetId;
        options.importPath = sourceDir();
        QCOMPARE(ImportProfileSeed::seed(db.connection, options, &seeded), QString());
        // The profile's entry uses the mapping the editor stored.
        const auto &d = db.fixture.dialect();
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 <> ?").arg(d.quote(QStringLiteral("Mappings")), d.quote(QStringLiteral("Id"))),
                {mappingId});
        QCOMPARE(db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                             .arg(d.quote(QStringLiteral("ImportProfileEntries")), d.quote(QStringLiteral("MappingId")),
                                  d.quote(QStringLiteral("ProfileId"))),
                         {mappingId, seeded.profileId}),
                 QString());

        OV_ImportCSVWorker worker;
        worker.setDbConnection(db.connection);
        worker.setClientId(clientId);
        worker.setPoolId(poolId);
        worker.setLogFolder(dir->path() + QStringLiteral("/logs"));
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker.buildJobRows(seeded.profileId, rows));
        worker.runEntries(rows);
        QCOMPARE(worker.jobErrorCount(), 0);
        for (const QString &field : {QStringLiteral("ARTIKELNAME"), QStringLiteral("ARTIKELNUMMERHST")})
            QCOMPARE(stored(poolId, field), shown.value(field));

        // Loaded again, the saved mapping shows the same assignments.
        FormEditImportMapping again;
        again.setMapping(controller.importMappingModel()
                             ->indexOfMapping(mappingId)
                             .data(OV_MappingDefinition::FieldDefinition)
                             .value<OV_MappingDefinition>());
        QCOMPARE(again.editedMapping().mappingEntries().size(), 3);
        QCOMPARE(again.columnModel()->columnAt(rowNamed(again.columnModel(), QStringLiteral("Bezeichnung"))).targetField(),
                 QStringLiteral("ARTIKELNAME"));
    }

    // A column dropped on a field is that field's entry; dropped on a
    // second field it moves there; a constant maps by its value.
    void dropStoresTheEntry()
    {
        const QString path = sourceDir() + QStringLiteral("/a.csv");
        QVERIFY(writeFile(path, quotedCsv()));
        FormEditImportMapping editor;
        editor.setMapping(csvMapping(QStringLiteral(";"), true));
        QVERIFY(editor.loadCsvFile(path));
        QVERIFY(dropColumn(editor, 1, QStringLiteral("ARTIKELNAME")));
        QList<ORVMapEntry> entries = editor.editedMapping().mappingEntries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().dataDefinition(), QStringLiteral("ARTIKELNAME"));
        QCOMPARE(entries.first().column(), 1);
        QCOMPARE(entries.first().importColumnId(), editor.columnModel()->columnAt(1).id());

        QVERIFY(dropColumn(editor, 1, QStringLiteral("ARTIKELNUMMERHST")));
        entries = editor.editedMapping().mappingEntries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().dataDefinition(), QStringLiteral("ARTIKELNUMMERHST"));
        QCOMPARE(editor.columnModel()->columnAt(1).targetField(), QStringLiteral("ARTIKELNUMMERHST"));

        // Dropped on a field another row feeds, the row takes it over.
        QVERIFY(dropColumn(editor, 2, QStringLiteral("ARTIKELNUMMERHST")));
        entries = editor.editedMapping().mappingEntries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().column(), 2);
        QCOMPARE(editor.columnModel()->columnAt(1).targetField(), QString());
        QCOMPARE(editor.columnModel()->columnAt(2).targetField(), QStringLiteral("ARTIKELNUMMERHST"));

        editor.constValuesModel()->addConstValue(QStringLiteral("Land"), 0, QStringLiteral("DE"));
        OV_DefinedConstValuesModel *constants = editor.constValuesModel();
        std::unique_ptr<QMimeData> mime(constants->mimeData({constants->index(0, 0)}));
        QVERIFY(editor.targetProxy()->dropMimeData(mime.get(), Qt::CopyAction, -1, -1,
                                                   proxyIndexOf(editor, QStringLiteral("ARTIKELNAME"))));
        entries = editor.editedMapping().mappingEntries();
        QCOMPARE(entries.size(), 2);
        bool constantFound = false;
        for (const ORVMapEntry &entry : entries)
            constantFound = constantFound || (entry.dataDefinition() == QLatin1String("ARTIKELNAME")
                                              && entry.column() == -1 && entry.constValue() == QLatin1String("DE"));
        QVERIFY(constantFound);
    }

    // The drop through the field tree view itself, as a user's drag ends:
    // enter, move and drop events at the field's row.
    void dropThroughTheView()
    {
        const QString path = sourceDir() + QStringLiteral("/a.csv");
        QVERIFY(writeFile(path, quotedCsv()));
        FormEditImportMapping editor;
        editor.resize(1000, 700);
        editor.setMapping(csvMapping(QStringLiteral(";"), true));
        QVERIFY(editor.loadCsvFile(path));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *view = editor.findChild<QTreeView *>(QStringLiteral("tvMappingEntries"));
        const QModelIndex target = proxyIndexOf(editor, QStringLiteral("ARTIKELNAME"));
        view->scrollTo(target);
        const QPoint at = view->visualRect(target).center();
        OV_ImportColumnModel *columns = editor.columnModel();
        std::unique_ptr<QMimeData> mime(columns->mimeData({columns->index(1, 0)}));
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QVERIFY(move.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &dropped);
        QVERIFY(dropped.isAccepted());
        const QList<ORVMapEntry> entries = editor.editedMapping().mappingEntries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().dataDefinition(), QStringLiteral("ARTIKELNAME"));
        QCOMPARE(columns->columnAt(1).targetField(), QStringLiteral("ARTIKELNAME"));
        // The column rows stay where they are.
        QCOMPARE(columns->rowCount(), 3);
    }

    // What a new user needs to see: the format string decides the decimal
    // mark, the start row counts from the header line 0, and the key fields
    // of a table must be mapped or set as constants.
    void hintsForANewUser_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QString>("rowsRead");
        QTest::newRow("header read as an article")
            << 0
            << "Row 0, the header line, is imported as an article: set the start row to 1 for a file with a header.";
        QTest::newRow("header skipped") << 1 << "Imported: rows from 1 on; row 0, the header line, is skipped.";
        QTest::newRow("two lines skipped")
            << 2 << "Imported: rows from 2 on; rows 0 to 1 (row 0 the header line) are skipped.";
    }
    void hintsForANewUser()
    {
        QFETCH(int, startRow);
        QFETCH(QString, rowsRead);
        const QString path = sourceDir() + QStringLiteral("/a.csv");
        QVERIFY(writeFile(path, quotedCsv()));
        FormEditImportMapping editor;
        editor.setMapping(csvMapping(QStringLiteral(";"), true));
        QVERIFY(editor.loadCsvFile(path));

        auto *columns = editor.findChild<QTreeView *>(QStringLiteral("tvImportColumns"));
        int format = -1;
        for (int c = 0; c < columns->model()->columnCount(); ++c) {
            if (columns->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Format String"))
                format = c;
        }
        QVERIFY(format >= 0);
        for (const QVariant &tip : {columns->model()->headerData(format, Qt::Horizontal, Qt::ToolTipRole),
                                    columns->model()->index(0, format).data(Qt::ToolTipRole)})
            QVERIFY2(tip.toString().contains(QStringLiteral("\",\" reads a decimal comma (12,50)")),
                     qPrintable(tip.toString()));

        // The spin box starts at the mapping's row 1; the user sets the row.
        auto *spin = editor.findChild<QSpinBox *>(QStringLiteral("spStartRow"));
        auto *shown = editor.findChild<QLabel *>(QStringLiteral("lbStartRowHint"));
        QVERIFY(spin && shown);
        QVERIFY(spin->toolTip().contains(QStringLiteral("Row 0 is the file's first line")));
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(startRow));
        QCOMPARE(spin->value(), startRow);
        QCOMPARE(shown->text(), rowsRead);
        QCOMPARE(editor.editedMapping().startRow(), startRow);
        if (startRow == 0) {
            editor.resize(1280, 720);
            IvTest::shoot(&editor, "import-mapping-editor-start-row.png");
        }

        // The key fields of the sales price say how to set them; others say nothing.
        OV_DataDefinitionItemModel *tree = editor.targetModel();
        OV_DataDefinitionItem *root = tree->item(tree->index(0, 0));
        OV_DataDefinitionItem *price = root->child(QStringLiteral("VK_PREIS"), 0);
        QVERIFY(price);
        const auto tipOf = [&](const QString &field) {
            OV_DataDefinitionItem *node = price->child(field, 0);
            return node ? editor.targetProxy()->mapFromSource(tree->indexOfItem(node)).data(Qt::ToolTipRole).toString()
                        : QStringLiteral("no field ") + field;
        };
        for (const QString &key :
             {QStringLiteral("UNTERGRENZE"), QStringLiteral("LAND"), QStringLiteral("GUELTIGKEITSBEGINN")}) {
            const QString tip = tipOf(key);
            QVERIFY2(tip.startsWith(QStringLiteral("Key field of ")) && tip.contains(QStringLiteral("constant value")),
                     qPrintable(key + QLatin1Char(':') + tip));
        }
        QCOMPARE(tipOf(QStringLiteral("PREIS")), QString());
    }

    // "Duplicate Entry" adds a second occurrence of a detail; columns
    // mapped inside both are stored with their occurrences and come back
    // there when the mapping is loaded; "Remove Entry" takes an occurrence out
    // again and its column loses its target.
    void occurrences()
    {
        const QString path = sourceDir() + QStringLiteral("/a.csv");
        QVERIFY(writeFile(path, quotedCsv()));
        FormEditImportMapping editor;
        editor.setMapping(csvMapping(QStringLiteral(";"), true));
        QVERIFY(editor.loadCsvFile(path));
        OV_DataDefinitionItemModel *tree = editor.targetModel();
        OV_DataDefinitionItem *root = tree->item(tree->index(0, 0));
        const QString detail = QStringLiteral("EK_PREIS");
        OV_DataDefinitionItem *first = root->child(detail, 0);
        QVERIFY(first && first->childCount() > 0);
        auto *view = editor.findChild<QTreeView *>(QStringLiteral("tvMappingEntries"));
        view->setCurrentIndex(proxyIndexOf(editor, detail));
        editor.duplicateMappingEntry();
        QCOMPARE(root->childCount(detail), 2);

        // A field of the other occurrence than the one present before.
        OV_DataDefinitionItem *added = root->child(detail, 0) == first ? root->child(detail, 1) : root->child(detail, 0);
        QVERIFY(added && added != first && added->childCount() > 0);
        const QString field = added->child(0)->name();
        const QModelIndex fieldIndex = editor.targetProxy()->mapFromSource(tree->indexOfItem(added->child(0)));
        OV_ImportColumnModel *columns = editor.columnModel();
        std::unique_ptr<QMimeData> mime(columns->mimeData({columns->index(2, 0)}));
        QVERIFY(editor.targetProxy()->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, fieldIndex));
        QCOMPARE(columns->columnAt(2).targetField(), detail + QLatin1Char('/') + field);
        std::unique_ptr<QMimeData> other(columns->mimeData({columns->index(1, 0)}));
        QVERIFY(editor.targetProxy()->dropMimeData(
            other.get(), Qt::CopyAction, -1, -1, editor.targetProxy()->mapFromSource(tree->indexOfItem(first->child(0)))));
        const OV_MappingDefinition edited = editor.editedMapping();
        QCOMPARE(edited.mappingEntries().size(), 2);
        QSet<int> sequences;
        for (const ORVMapEntry &stored : edited.mappingEntries()) {
            QCOMPARE(stored.dataDefinition(), detail);
            sequences.insert(stored.sequence());
        }
        QCOMPARE(sequences, (QSet<int>{first->sequence(), added->sequence()}));

        FormEditImportMapping again;
        again.setMapping(edited);
        OV_DataDefinitionItem *againRoot = again.targetModel()->item(again.targetModel()->index(0, 0));
        QCOMPARE(againRoot->childCount(detail), 2);
        OV_DataDefinitionItem *restored = againRoot->child(detail, added->sequence());
        QVERIFY(restored);
        QCOMPARE(restored->child(field, 0)->mapEntry().column(), 2);
        QCOMPARE(again.columnModel()->columnAt(2).targetField(), detail + QLatin1Char('/') + field);

        auto *againView = again.findChild<QTreeView *>(QStringLiteral("tvMappingEntries"));
        againView->setCurrentIndex(again.targetProxy()->mapFromSource(again.targetModel()->indexOfItem(restored)));
        again.removeCurrentEntry();
        QCOMPARE(againRoot->childCount(detail), 1);
        QCOMPARE(again.columnModel()->columnAt(2).targetField(), QString());
        QCOMPARE(again.columnModel()->columnAt(1).targetField(), detail + QLatin1Char('/') + field);
        QCOMPARE(again.editedMapping().mappingEntries().size(), 1);
        // The last one of its name stays.
        againView->setCurrentIndex(again.targetProxy()->mapFromSource(
            again.targetModel()->indexOfItem(againRoot->child(detail, 0))));
        again.removeCurrentEntry();
        QCOMPARE(againRoot->childCount(detail), 1);
    }

    // A stored mapping loaded and taken back unchanged keeps every setting,
    // column, constant and entry (the Target Fields texts are rewritten
    // from the entries); "Export mapping" writes that mapping's document.
    void unchangedRoundTripAndExport_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("csv") << "csv";
        QTest::newRow("fixed") << "fixed";
        QTest::newRow("excel") << "excel";
    }
    void unchangedRoundTripAndExport()
    {
        QFETCH(QString, key);
        QFile fixture(ImportProfileSeed::fixturePath());
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QJsonObject original =
            QJsonDocument::fromJson(fixture.readAll()).object().value(QStringLiteral("mappings")).toObject().value(key).toObject();
        QVERIFY(!original.isEmpty());
        OV_MappingDefinition mapping;
        mapping.readJson(original);
        mapping.setId(QUuid::createUuid());
        mapping.setConstValues({});
        FormEditImportMapping editor;
        editor.constValuesModel()->addConstValue(QStringLiteral("stale"), 0, QStringLiteral("x"));
        editor.setMapping(mapping);
        QVERIFY(editor.constValuesModel()->rowCount() == 0);
        const auto withoutTargets = [](QJsonObject object) {
            QJsonArray columns;
            for (const QJsonValue &column : object.value(QStringLiteral("importColumns")).toArray()) {
                QJsonObject plain = column.toObject();
                plain.remove(QStringLiteral("targetField"));
                columns.append(plain);
            }
            object.insert(QStringLiteral("importColumns"), columns);
            return object;
        };
        const QJsonObject expected = withoutTargets(mapping.writeJson());
        const OV_MappingDefinition edited = editor.editedMapping();
        QCOMPARE(withoutTargets(edited.writeJson()), expected);
        for (const OV_ImportColumnDef &column : edited.importColumns())
            QVERIFY2(!column.targetField().isEmpty(), qPrintable(column.name()));

        const QString exported = dir->path() + QStringLiteral("/export.json");
        QString shownBox;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            chooseInFileDialog(dialog, exported);
            static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
            QTimer::singleShot(0, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    shownBox = box->windowTitle() + QLatin1Char('|') + box->text();
                    box->accept();
                }
            });
        });
        editor.findChild<QPushButton *>(QStringLiteral("btExportMapping"))->click();
        QCOMPARE(shownBox, QStringLiteral("export|export done!"));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        OV_MappingDefinition read;
        QVERIFY(read.setJsonDocument(file.readAll()));
        // The reader gives article types without a name its defaults; the
        // rest reads back as written.
        for (const char *member : {"name", "importColumns", "constValues", "mappingEntries", "csvSeparator", "Quoted",
                                   "startRow", "fixLengthFile"})
            QCOMPARE(read.writeJson().value(QLatin1String(member)), edited.writeJson().value(QLatin1String(member)));
    }

    // Payloads this process did not give out, or the former format with the
    // rows in the payload, map nothing; neither does a drop on the top row.
    void forgedPayloadRefused_data()
    {
        QTest::addColumn<int>("forgery");
        QTest::newRow("other process") << 0;
        QTest::newRow("unknown key") << 1;
        QTest::newRow("cut inside the keys") << 2;
        QTest::newRow("rows in the payload") << 3;
        QTest::newRow("own drag on the top row") << 4;
    }
    void forgedPayloadRefused()
    {
        QFETCH(int, forgery);
        const QString path = sourceDir() + QStringLiteral("/a.csv");
        QVERIFY(writeFile(path, quotedCsv()));
        FormEditImportMapping editor;
        editor.setMapping(csvMapping(QStringLiteral(";"), true));
        QVERIFY(editor.loadCsvFile(path));
        OV_ImportColumnModel *columns = editor.columnModel();
        std::unique_ptr<QMimeData> own(columns->mimeData({columns->index(0, 0)}));
        const QByteArray payload = own->data(QStringLiteral("ovColumnDef"));
        QByteArray forged;
        QDataStream out(&forged, QIODevice::WriteOnly);
        QModelIndex target = proxyIndexOf(editor, QStringLiteral("EAN"));
        if (forgery == 0 || forgery == 1) {
            QDataStream in(payload);
            QUuid process;
            QUuid key;
            in >> process >> key;
            out << (forgery == 0 ? QUuid::createUuid() : process) << (forgery == 1 ? QUuid::createUuid() : key);
        } else if (forgery == 2) {
            forged = payload.left(20);
        } else if (forgery == 3) {
            out << OV_ImportColumnDef::listToJson({columns->columnAt(0)}).toVariantList();
        } else {
            forged = payload;
            target = editor.targetProxy()->index(0, 0);
        }
        QMimeData mime;
        mime.setData(QStringLiteral("ovColumnDef"), forged);
        QVERIFY(!editor.targetProxy()->dropMimeData(&mime, Qt::CopyAction, -1, -1, target));
        QVERIFY(editor.editedMapping().mappingEntries().isEmpty());
        QCOMPARE(columns->columnAt(0).targetField(), QString());
        // The real drag still maps.
        QVERIFY(editor.targetProxy()->dropMimeData(own.get(), Qt::CopyAction, -1, -1,
                                                   proxyIndexOf(editor, QStringLiteral("EAN"))));
        QCOMPARE(editor.editedMapping().mappingEntries().size(), 1);
    }
};

IV_TEST_CLASS(TestImportMappingEditor)
#include "tst_import_mapping_editor.moc"
