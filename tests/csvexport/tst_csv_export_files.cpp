// The files of the CSV export for articles in memory: the main file, the
// detail files of lists, languages and classification, their names and the
// failures that must not touch an existing file.

#include "CsvExportSupport.h"
#include "TestMain.h"

#include "ArticleGenerator.h"
#include "SkipGuard.h"
#include "core/OV_CsvReader.h"
#include "csvexport/OV_ImportExportController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

using namespace CsvExportSupport;

namespace {

// These comma-separated paths serve twice: mapping() takes them as the fields to export, and the
// expected headers contain the same text, because a written column is titled with its full path. A
// changed path therefore changes both the input and the expectation.
const QString kFileEan = QStringLiteral("article,EAN");
const QString kFileName = QStringLiteral("article,ARTIKELNAME");
const QString kNumber = QStringLiteral("article,ARTIKELNUMMERHST");
// The attribute id lies one table below Classification and the value one table deeper still. The
// last table in the path names the detail file, so this path leads to a ClassifiAttribs file and
// kValue to a ClassAttribValues file.
const QString kAttributeId = QStringLiteral("article,Classification,ClassifiAttribs,AttributeId");
const QString kValue = QStringLiteral("article,Classification,ClassifiAttribs,ClassAttribValues,Value");

// Puts a file in place before an export, replacing what an earlier data row left under the same
// name. The QFile closes when the function returns, so the bytes are on disk before the exporter
// opens the path. QVERIFY contains a plain return, which is why the function has to be void.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Builds articles and mappings in memory, lets OV_ImportExportController write them and compares
// the files on disk. Test functions and data rows share one folder, so a test either uses a file
// name of its own, often built from the row, or first writes the state it expects to find.
class TestCsvExportFiles : public QObject
{
    Q_OBJECT
    QString problem;
    // Lives as long as the test object and takes its files along when it is destroyed, so files
    // from earlier tests are still there while later ones run.
    QTemporaryDir dir;

    // Only joins the folder and the name. It creates nothing, so a path with a subfolder points to
    // a folder that does not exist.
    QString path(const QString &name) const { return dir.filePath(name); }

private Q_SLOTS:
    // The model is loaded once for the whole class and the outcome is kept in problem. Qt Test
    // calls init() before each test function and each data row, so a load problem is looked at
    // every time and not just in the first test.
    void initTestCase() { problem = ArticleGenerator::loadModel(); }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }

    // Unmapped entries sort first (column -1) and leave their position empty.
    void mainHeaderLeavesGapsOfUnmappedColumns()
    {
        // The entries start with the columns 0 to 4 in the order of this list. The media path at
        // the end belongs to a detail file and must not appear in the main header.
        QList<ORVMapEntry> entries = mapping({kFileEan, kFileName, QStringLiteral("article,MARKENNAME"), kNumber,
                                              QStringLiteral("article,Medien,QUELLE")});
        // The columns are now 0, 1, -1, 3 and 4. Sorted, the brand entry comes first and gives one
        // empty title, followed by EAN, name and number. The gap is thus at the front and not
        // between the name and the number.
        entries[2].setColumn(-1);
        const QStringList header = OV_ImportExportController::mainCsvHeader(entries);
        QCOMPARE(header, (QStringList{QString(), kFileEan, kFileName, kNumber}));

        OV_ImportExportController controller;
        QList<Orvelo_Artikel> articles{article(QStringLiteral("4006381333931"), QStringLiteral("Schraube"))};
        // The number is set so that the last column has content. A data line shifted by one
        // position against the header would then show up in the comparison below.
        articles[0].setValue(QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("S-1"));
        QVERIFY(controller.writeMainCsv(path("gap.csv"), articles, entries, QStringLiteral("UTF8")));
        QCOMPARE(fileLines(path("gap.csv")),
                 (QStringList{QStringLiteral(";article,EAN;article,ARTIKELNAME;article,ARTIKELNUMMERHST"),
                              QStringLiteral(";4006381333931;Schraube;S-1")}));
    }

    // Names with separators, quotes, line breaks and other scripts come back
    // through the project's CSV reader as the simplified names.
    void mainFileReadsBack_data()
    {
        // The exporter and the reader know the same encoding by different names, so each row
        // carries both: encoding goes to writeMainCsv, codePage picks the codec that reads the
        // file back.
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QStringList>("names");
        // These names use only characters that all three encodings can hold. They cover a
        // separator with quotes, a line break within blanks and a single unpaired quote.
        const QStringList latin{QStringLiteral("Müller; \"Sohn\" GmbH"), QStringLiteral("Öse  \n groß"),
                                QStringLiteral("Zoll 5\" Rohr")};
        // The emoji and the Chinese characters are confined to this row, since neither single-byte
        // encoding has them and they could not come back unchanged.
        QTest::newRow("utf8") << "UTF8" << "UTF-8"
                              << (latin + QStringList{QStringLiteral("🙂 Schraube 中文"), QStringLiteral("tab\there")});
        QTest::newRow("cp1252") << "ANSI(CP1252)" << "Windows-1252" << latin;
        QTest::newRow("latin1") << "iso8859-1" << "ISO-8859-1" << latin;
    }
    void mainFileReadsBack()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, codePage);
        QFETCH(QStringList, names);
        QList<Orvelo_Artikel> articles;
        // The running number gives each article its own EAN, so a swapped or repeated line is
        // noticed even if the names were to match.
        for (int i = 0; i < names.size(); ++i)
            articles.append(article(ArticleGenerator::gtin13(4000000 + i), names.at(i)));
        OV_ImportExportController controller;
        const QString target = path(QStringLiteral("main-%1.csv").arg(codePage));
        QVERIFY(controller.writeMainCsv(target, articles, mapping({kFileEan, kFileName}), encoding));
        QList<QStringList> rows;
        OV_CsvReader reader;
        OV_CsvReader::CsvOptions options;
        options.separator = QStringLiteral(";");
        // Without quoted fields the first name would be split at its semicolon into two columns.
        options.quoted = true;
        QVERIFY2(reader.readQuotedCsvFile(target, rows, OV_CsvReader::codecForCodePage(codePage), nullptr, options),
                 qPrintable(reader.errorText()));
        // One row more than there are names, for the header. A line break left inside a name could
        // also show here as an extra row.
        QCOMPARE(rows.size(), names.size() + 1);
        QCOMPARE(rows.first(), (QStringList{kFileEan, kFileName}));
        // The comparison uses the simplified name because the writer folds runs of white space.
        // "Öse  \n groß" comes back as "Öse groß", and the tab in "tab\there" becomes a single
        // blank.
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(rows.at(i + 1), (QStringList{articles.at(i).ean(), names.at(i).simplified()}));
    }

    void mainFileOfOnlyTheEanIsRemoved_data()
    {
        QTest::addColumn<QString>("eanPath");
        QTest::newRow("EAN") << kFileEan;
        // The EAN column has to be recognised whatever the case of its field name. Otherwise this
        // row would count as a mapping with a real main column and the file would stay.
        QTest::newRow("lower case ean") << QStringLiteral("article,ean");
    }
    // A main file with no column besides the EAN carries no information, so writeMainCsv reports
    // success and leaves no file behind. The detail files do not depend on it and are still
    // written under names derived from the same target.
    void mainFileOfOnlyTheEanIsRemoved()
    {
        QFETCH(QString, eanPath);
        const QString target = path("only-ean.csv");
        // The old file makes the check below meaningful: its absence afterwards proves that it was
        // removed, not merely that none was written.
        writeFile(target, "old");
        QList<Orvelo_Artikel> articles{article(QStringLiteral("4006381333931"))};
        setList(articles[0], QStringLiteral("Medien"),
                {record(QStringLiteral("Medien"), {{QStringLiteral("QUELLE"), QStringLiteral("a.jpg")}})});
        OV_ImportExportController controller;
        // The media path does not count as a main column, so the EAN is the only one left for the
        // main file.
        const QList<ORVMapEntry> entries = mapping({eanPath, QStringLiteral("article,Medien,QUELLE")});
        QVERIFY(controller.writeMainCsv(target, articles, entries, QStringLiteral("UTF8")));
        QVERIFY(!QFile::exists(target));
        QVERIFY(controller.writeSeparateCsvFiles(target, articles, entries, QStringLiteral("UTF8")));
        // The header and the one media record. The second data row writes to the same name again,
        // so the count also shows that the detail file is replaced and not appended to.
        QCOMPARE(fileLines(path("only-ean_Medien.csv")).size(), 2);
    }

    void detailFileNames_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        // The ending .csv is taken off before the table name is added, so it does not end up in
        // the middle of the name.
        QTest::newRow("export.csv") << "export.csv" << "PreisStaffel" << "export_PreisStaffel.csv";
        // Only the lower-case ending is taken off. "data.CSV" counts as a name without that ending
        // and is kept whole.
        QTest::newRow("upper-case ending kept") << "data.CSV" << "Texts" << "data.CSV_Texts.csv";
        QTest::newRow("no ending") << "daten" << "Medien" << "daten_Medien.csv";
        // Each of the three slashes becomes an underscore and the two leading dots are dropped,
        // while the inner dots stay. "../../etc/x" turns into "_.._etc_x", which follows the usual
        // "export_".
        QTest::newRow("table name leaving the folder") << "export.csv" << "../../etc/x" << "export__.._etc_x.csv";
    }
    void detailFileNames()
    {
        QFETCH(QString, target);
        QFETCH(QString, table);
        QFETCH(QString, expected);
        const QString name = OV_ImportExportController::detailFileName(path(target), table);
        QCOMPARE(QFileInfo(name).fileName(), expected);
        // The file name alone would not show a changed folder, so the folder is compared
        // separately: a detail file has to lie beside its main file.
        QCOMPARE(QFileInfo(name).absolutePath(), QFileInfo(path(target)).absolutePath());
    }

    // One line per keyword: the EAN, the language code ("dk" written as
    // "DA") and the keyword; an article without keywords gets one line.
    void keywordsPerLanguage()
    {
        // The records store language ids while the file shows codes, so the ids are looked up
        // first. Their order matches that of the words below, and the loop pairs the two by index.
        const QList<int> ids = languageIds({QStringLiteral("DE"), QStringLiteral("EN"), QStringLiteral("dk")});
        const QStringList words{QStringLiteral("Schraube"), QStringLiteral("screw 🔩"), QStringLiteral("skrue")};
        Orvelo_Artikel with = article(QStringLiteral("4006381333931"));
        QList<OrveloItem> keywords;
        for (int i = 0; i < 3; ++i)
            keywords.append(record(QStringLiteral("KeyWord"),
                                   {{QStringLiteral("LanguageId"), ids.at(i)}, {QStringLiteral("KeyWord"), words.at(i)}}));
        setList(with, QStringLiteral("KeyWord"), keywords);
        const Orvelo_Artikel without = article(QStringLiteral("4006381333948"));
        OV_ImportExportController controller;
        const QString target = path("kw.csv");
        // The articles are written in list order and their records in the order they were set,
        // which the comparison of whole lines relies on. The article without keywords still gets
        // both separators, so every line has three columns.
        QVERIFY(controller.writeSeparateCsvFiles(
            target, {with, without},
            mapping({kFileEan, QStringLiteral("article,KeyWord,LanguageId"), QStringLiteral("article,KeyWord,KeyWord")}),
            QStringLiteral("UTF8")));
        QCOMPARE(fileLines(path("kw_KeyWord.csv")),
                 (QStringList{QStringLiteral("article,EAN;article,KeyWord,LanguageId;article,KeyWord,KeyWord"),
                              with.ean() + QStringLiteral(";DE;") + words.at(0),
                              with.ean() + QStringLiteral(";EN;") + words.at(1),
                              with.ean() + QStringLiteral(";DA;") + words.at(2),
                              without.ean() + QStringLiteral(";;")}));
        // The lookup on its own has to give the same code as the file. An id that belongs to no
        // language gives an empty text and not a made-up code.
        QCOMPARE(OV_ImportExportController::languageCode(ids.at(2)), QStringLiteral("DA"));
        QVERIFY(OV_ImportExportController::languageCode(-77).isEmpty());
    }

    // The EAN is the first field of every detail line wherever the mapping
    // places it; media give one line each.
    void mediaLinesStartWithTheEan()
    {
        Orvelo_Artikel a = article(QStringLiteral("4006381333931"));
        // The second source contains the separator, so writing it unquoted would shift the
        // document type into a fourth column.
        const QStringList sources{QStringLiteral("bilder/ä 1.jpg"), QStringLiteral("pdf/daten;blatt.pdf")};
        QList<OrveloItem> media;
        for (const QString &source : sources)
            media.append(record(QStringLiteral("Medien"), {{QStringLiteral("QUELLE"), source},
                                                          {QStringLiteral("DOKUMENTART"), QStringLiteral("B_00")}}));
        setList(a, QStringLiteral("Medien"), media);
        OV_ImportExportController controller;
        const QString target = path("media.csv");
        // The EAN is mapped last here, at column 4, yet has to lead the detail file. Name and
        // number are main fields and must not turn up among the media columns.
        const QList<ORVMapEntry> entries = mapping({QStringLiteral("article,Medien,QUELLE"),
                                                    QStringLiteral("article,Medien,DOKUMENTART"), kFileName, kNumber, kFileEan});
        QVERIFY(controller.writeSeparateCsvFiles(target, {a}, entries, QStringLiteral("UTF8")));
        const QStringList lines = fileLines(path("media_Medien.csv"));
        // The header and one line for each of the two media records.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("article,EAN;article,Medien,QUELLE;article,Medien,DOKUMENTART"));
        QCOMPARE(lines.at(1), a.ean() + QStringLiteral(";") + sources.at(0) + QStringLiteral(";B_00"));
        // The value holding the separator is quoted.
        QCOMPARE(lines.at(2), a.ean() + QStringLiteral(";\"") + sources.at(1) + QStringLiteral("\";B_00"));
    }

    void classificationLines_data()
    {
        QTest::addColumn<bool>("valueTable");
        QTest::addColumn<int>("systems");
        QTest::newRow("attributes, one system") << false << 1;
        QTest::newRow("attributes, two systems") << false << 2;
        QTest::newRow("values, one system") << true << 1;
        QTest::newRow("values, two systems") << true << 2;
    }
    // One line per attribute: the system and group repeat per attribute,
    // the attribute ids (and values) in their order.
    void classificationLines()
    {
        QFETCH(bool, valueTable);
        QFETCH(int, systems);
        // Attributes and values are parallel lists: the value at an index belongs to the attribute
        // at the same index. The first system has three attributes and the second has one, so the
        // rows expect three or four lines for the classified article.
        QList<Classification> classes{
            {QStringLiteral("ECLASS-13.0"), QStringLiteral("27141104"),
             {QStringLiteral("AAB001"), QStringLiteral("AAC002"), QStringLiteral("BAD003")},
             {QStringLiteral("rot"), QStringLiteral("12,5"), QStringLiteral("Größe \"L\"")}},
            {QStringLiteral("ETIM-9"), QStringLiteral("EC000123"), {QStringLiteral("EF001")}, {QStringLiteral("粗")}}};
        // Keeps the first system alone or both, so the same data serves all rows.
        classes = classes.mid(0, systems);
        Orvelo_Artikel a = article(QStringLiteral("4006381333931"));
        classify(a, classes);
        const Orvelo_Artikel unclassified = article(QStringLiteral("4006381333948"));
        OV_ImportExportController controller;
        // The flag is formatted as 0 or 1, so the values row with two systems writes to
        // "cls-1-2.csv" and no two rows share a file.
        const QString target = path(QStringLiteral("cls-%1-%2.csv").arg(valueTable).arg(systems));
        const QString table = valueTable ? QStringLiteral("ClassAttribValues") : QStringLiteral("ClassifiAttribs");
        // Only one classification column is mapped besides the EAN. System and group, and for
        // values the attribute id too, are added by the exporter, because a bare value could not
        // be assigned to anything.
        QVERIFY(controller.writeSeparateCsvFiles(target, {a, unclassified},
                                                 mapping({kFileEan, valueTable ? kValue : kAttributeId}),
                                                 QStringLiteral("UTF8")));
        // The mapped column comes directly after the EAN and the added ones follow it. The value
        // table has five columns and the attribute table four.
        QStringList expected{valueTable ? QStringList{kFileEan, kValue, QStringLiteral("article,Classification,System"),
                                                      QStringLiteral("article,Classification,GroupId"), kAttributeId}
                                              .join(QLatin1Char(';'))
                                        : QStringList{kFileEan, kAttributeId, QStringLiteral("article,Classification,System"),
                                                      QStringLiteral("article,Classification,GroupId")}
                                              .join(QLatin1Char(';'))};
        for (const Classification &c : std::as_const(classes)) {
            for (int i = 0; i < c.attributes.size(); ++i) {
                QString value = c.values.at(i);
                // Builds the quoted form by hand: the inner quotes are doubled, then the whole is
                // enclosed, so Größe "L" becomes "Größe ""L""". The value "12,5" stays bare
                // because a comma is not the separator here.
                if (value.contains(QLatin1Char('"')))
                    value = QLatin1Char('"') + value.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
                expected.append(valueTable ? QStringList{a.ean(), value, c.system, c.group, c.attributes.at(i)}.join(QLatin1Char(';'))
                                           : QStringList{a.ean(), c.attributes.at(i), c.system, c.group}.join(QLatin1Char(';')));
            }
        }
        const QStringList lines = fileLines(OV_ImportExportController::detailFileName(target, table));
        // The unclassified article stops at the first classification column:
        // its line carries the EAN only.
        QCOMPARE(lines.mid(0, expected.size()), expected);
        // The one extra line belongs to the unclassified article. It is left out of the exact
        // comparison above and checked on its own below.
        QCOMPARE(lines.size(), expected.size() + 1);
        QVERIFY(lines.last().startsWith(unclassified.ean()));
        // With the EAN and the separators removed nothing may be left. How many separators the
        // line has is deliberately left open by this check.
        QCOMPARE(QString(lines.last()).remove(unclassified.ean()).remove(QLatin1Char(';')), QString());
    }

    // The counts are kept per system and filled by loadArticleClassification, so that call has to
    // come first. A system without attributes stays in the hash with 0 and is not left out. The
    // value count is 1 for both systems, although no values were given for either.
    void classificationCounts()
    {
        Orvelo_Artikel a = article(QStringLiteral("4006381333931"));
        classify(a, {{QStringLiteral("A"), QStringLiteral("g"), {QStringLiteral("x"), QStringLiteral("y")}, {}},
                     {QStringLiteral("B"), QStringLiteral("h"), {}, {}}});
        OV_ImportExportController controller;
        controller.loadArticleClassification(a);
        QCOMPARE(controller.attributeCounts(), (QHash<QString, int>{{QStringLiteral("A"), 2}, {QStringLiteral("B"), 0}}));
        QCOMPARE(controller.valueCounts(), (QHash<QString, int>{{QStringLiteral("A"), 1}, {QStringLiteral("B"), 1}}));
    }

    // A detail file of fields of one list: a line per record of the article
    // with the fields at their header columns (in the mapping's order),
    // numbers with a decimal point; an article without records gives one
    // line with its EAN alone.
    void detailLinesPerRecord_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("bytes");
        // The mapping names the document type before the source, the reverse of how the records
        // below are filled, so the column order can only come from the mapping. "a;b.pdf" needs
        // quotes, the other source does not.
        QTest::newRow("two fields") << QStringList {kFileEan, QStringLiteral("article,Medien,DOKUMENTART"),
                                                    QStringLiteral("article,Medien,QUELLE")}
                                    << QStringLiteral("Medien")
                                    << QByteArray("article,EAN;article,Medien,DOKUMENTART;article,Medien,QUELLE\r\n"
                                                  "4006381333931;B_00;bilder/1.jpg\r\n"
                                                  "4006381333931;B_01;\"a;b.pdf\"\r\n"
                                                  "4006381333948;;\r\n");
        // The EAN is not mapped but still leads each line, as otherwise the lines could not be
        // matched to their articles. The mapped name is a main field and adds no column.
        QTest::newRow("without the EAN column")
            << QStringList {QStringLiteral("article,Medien,QUELLE"), kFileName}
            << QStringLiteral("Medien")
            << QByteArray("article,EAN;article,Medien,QUELLE\r\n"
                          "4006381333931;bilder/1.jpg\r\n4006381333931;\"a;b.pdf\"\r\n4006381333948;\r\n");
        // 12.5 keeps its decimal point whatever the locale would prefer, and 3.0 is written as "3"
        // without a trailing fraction.
        QTest::newRow("prices") << QStringList {kFileEan, QStringLiteral("article,VK_PREIS,PREIS")}
                                << QStringLiteral("VK_PREIS")
                                << QByteArray("article,EAN;article,VK_PREIS,PREIS\r\n"
                                              "4006381333931;12.5\r\n4006381333931;3\r\n4006381333948;\r\n");
    }
    void detailLinesPerRecord()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, table);
        Orvelo_Artikel first = article(QStringLiteral("4006381333931"), QStringLiteral("Schraube"));
        // The first article gets both media and prices in every row. Which of the two lists is
        // written depends only on the mapped paths.
        setList(first, QStringLiteral("Medien"),
                {record(QStringLiteral("Medien"), {{QStringLiteral("QUELLE"), QStringLiteral("bilder/1.jpg")},
                                                   {QStringLiteral("DOKUMENTART"), QStringLiteral("B_00")}}),
                 record(QStringLiteral("Medien"), {{QStringLiteral("QUELLE"), QStringLiteral("a;b.pdf")},
                                                   {QStringLiteral("DOKUMENTART"), QStringLiteral("B_01")}})});
        setList(first, QStringLiteral("VK_PREIS"),
                {record(QStringLiteral("VK_PREIS"), {{QStringLiteral("PREIS"), 12.5}}),
                 record(QStringLiteral("VK_PREIS"), {{QStringLiteral("PREIS"), 3.0}})});
        const Orvelo_Artikel second = article(QStringLiteral("4006381333948"), QStringLiteral("Mutter"));
        const QList<ORVMapEntry> entries = mapping(paths);
        // The row's tag becomes part of the file name, so "two fields" ends up in "lines-two
        // fields_Medien.csv" and the rows do not overwrite each other.
        const QString target = path(QStringLiteral("lines-%1.csv").arg(QString::fromLatin1(QTest::currentDataTag())));
        OV_ImportExportController controller;
        QVERIFY(controller.writeSeparateCsvFiles(target, {first, second}, entries, QStringLiteral("UTF8")));
        QTEST(fileBytes(OV_ImportExportController::detailFileName(target, table)), "bytes");
    }

    // Every byte of the main file and the detail files of texts, media and
    // classification, per encoding: quotes doubled, separators quoted, blank
    // runs folded, umlauts and the euro sign in the file's own encoding.
    void filesByteForByte_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("main");
        QTest::addColumn<QByteArray>("keywords");
        QTest::addColumn<QByteArray>("media");
        QTest::addColumn<QByteArray>("values");
        // The headers are plain ASCII, so both encodings share them. The expected UTF-8 files
        // start directly with this text, which means that no byte order mark is written.
        const QByteArray mainHeader("article,EAN;article,ARTIKELNAME;article,MARKENNAME;article,ARTIKELNUMMERHST\r\n");
        const QByteArray keywordHeader("article,EAN;article,KeyWord,LanguageId;article,KeyWord,KeyWord\r\n");
        const QByteArray mediaHeader("article,EAN;article,Medien,QUELLE;article,Medien,DOKUMENTART\r\n");
        const QByteArray valueHeader("article,EAN;article,Classification,ClassifiAttribs,ClassAttribValues,Value;"
                                     "article,Classification,System;article,Classification,GroupId;"
                                     "article,Classification,ClassifiAttribs,AttributeId\r\n");
        // Keywords are ASCII too and can be shared by the rows. The two blanks in the second one
        // are folded to one and its quote is doubled, giving "screw 5""" in the file. The other
        // two articles have one line each with empty fields.
        const QByteArray keywords = keywordHeader
            + "4006381333931;DE;Schraube\r\n4006381333931;EN;\"screw 5\"\"\"\r\n"
              "4006381333948;;\r\n4006381333955;;\r\n";
        // The letter e after the last umlaut byte is written as \x65, because a hex escape takes
        // in every hex digit that follows and "\x9Fe" would be read as one number. The same holds
        // for \xDF in the next row.
        QTest::newRow("utf8") << "UTF8"
                              << mainHeader
                                     + "4006381333931;\"M\xC3\xBCller; \"\"Sohn\"\" GmbH\";\xC3\x96l & Gas;S-1\r\n"
                                       "4006381333948;\"Zoll 5\"\" Rohr\";;\r\n"
                                       "4006381333955;5 \xE2\x82\xAC \xE4\xB8\xAD;\xF0\x9F\x94\xA9;\r\n"
                              << keywords
                              << mediaHeader
                                     + "4006381333931;bilder/\xC3\xA4 1.jpg;B_00\r\n4006381333931;\"pdf/daten;blatt.pdf\";B_00\r\n"
                                       "4006381333948;;\r\n4006381333955;;\r\n"
                              << valueHeader
                                     + "4006381333931;rot;ECLASS-13.0;27141104;AAB001\r\n"
                                       "4006381333931;\"Gr\xC3\xB6\xC3\x9F\x65 \"\"L\"\"\";ECLASS-13.0;27141104;AAC002\r\n"
                                       "4006381333948;;;;\r\n4006381333955;;;;\r\n";
        // In this encoding the euro sign is the single byte 0x80. The Chinese character and the
        // emoji have no place in it and are each written as one question mark, so characters that
        // cannot be encoded do not make the export fail.
        QTest::newRow("cp1252") << "ANSI(CP1252)"
                                << mainHeader
                                       + "4006381333931;\"M\xFCller; \"\"Sohn\"\" GmbH\";\xD6l & Gas;S-1\r\n"
                                         "4006381333948;\"Zoll 5\"\" Rohr\";;\r\n"
                                         "4006381333955;5 \x80 ?;?;\r\n"
                                << keywords
                                << mediaHeader
                                       + "4006381333931;bilder/\xE4 1.jpg;B_00\r\n4006381333931;\"pdf/daten;blatt.pdf\";B_00\r\n"
                                         "4006381333948;;\r\n4006381333955;;\r\n"
                                << valueHeader
                                       + "4006381333931;rot;ECLASS-13.0;27141104;AAB001\r\n"
                                         "4006381333931;\"Gr\xF6\xDF\x65 \"\"L\"\"\";ECLASS-13.0;27141104;AAC002\r\n"
                                         "4006381333948;;;;\r\n4006381333955;;;;\r\n";
    }
    void filesByteForByte()
    {
        QFETCH(QString, encoding);
        const QList<int> ids = languageIds({QStringLiteral("DE"), QStringLiteral("EN")});
        Orvelo_Artikel first = article(QStringLiteral("4006381333931"), QStringLiteral("Müller; \"Sohn\" GmbH"));
        // Leading and trailing blanks disappear and the blank with the tab shrinks to one, so the
        // file shows "Öl & Gas".
        first.setValue(QStringLiteral("MARKENNAME"), QStringLiteral("  Öl \t& Gas "));
        first.setValue(QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("S-1"));
        setList(first, QStringLiteral("KeyWord"),
                {record(QStringLiteral("KeyWord"), {{QStringLiteral("LanguageId"), ids.at(0)},
                                                    {QStringLiteral("KeyWord"), QStringLiteral("Schraube")}}),
                 record(QStringLiteral("KeyWord"), {{QStringLiteral("LanguageId"), ids.at(1)},
                                                    {QStringLiteral("KeyWord"), QStringLiteral("screw  5\"")}})});
        setList(first, QStringLiteral("Medien"),
                {record(QStringLiteral("Medien"), {{QStringLiteral("QUELLE"), QStringLiteral("bilder/ä 1.jpg")},
                                                   {QStringLiteral("DOKUMENTART"), QStringLiteral("B_00")}}),
                 record(QStringLiteral("Medien"), {{QStringLiteral("QUELLE"), QStringLiteral("pdf/daten;blatt.pdf")},
                                                   {QStringLiteral("DOKUMENTART"), QStringLiteral("B_00")}})});
        classify(first, {{QStringLiteral("ECLASS-13.0"), QStringLiteral("27141104"),
                          {QStringLiteral("AAB001"), QStringLiteral("AAC002")},
                          {QStringLiteral("rot"), QStringLiteral("Größe \"L\"")}}});
        const Orvelo_Artikel second = article(QStringLiteral("4006381333948"), QStringLiteral("Zoll 5\" Rohr"));
        Orvelo_Artikel third = article(QStringLiteral("4006381333955"), QStringLiteral("5 € 中"));
        third.setValue(QStringLiteral("MARKENNAME"), QStringLiteral("🔩"));
        const QList<Orvelo_Artikel> articles{first, second, third};
        // One mapping feeds all four files: the first four fields go to the main file, the rest
        // are split by table into KeyWord, Medien and ClassAttribValues.
        const QList<ORVMapEntry> entries =
            mapping({kFileEan, kFileName, QStringLiteral("article,MARKENNAME"), kNumber,
                     QStringLiteral("article,KeyWord,LanguageId"), QStringLiteral("article,KeyWord,KeyWord"),
                     QStringLiteral("article,Medien,QUELLE"), QStringLiteral("article,Medien,DOKUMENTART"), kValue});
        const QString target = path(QStringLiteral("bytes-%1.csv").arg(QTest::currentDataTag()));
        OV_ImportExportController controller;
        // Both calls get the same target, since the detail names are derived from it.
        QVERIFY(controller.writeMainCsv(target, articles, entries, encoding));
        QVERIFY(controller.writeSeparateCsvFiles(target, articles, entries, encoding));
        QTEST(fileBytes(target), "main");
        QTEST(fileBytes(OV_ImportExportController::detailFileName(target, QStringLiteral("KeyWord"))), "keywords");
        QTEST(fileBytes(OV_ImportExportController::detailFileName(target, QStringLiteral("Medien"))), "media");
        QTEST(fileBytes(OV_ImportExportController::detailFileName(target, QStringLiteral("ClassAttribValues"))),
              "values");
    }

    // A failed export leaves an existing file as it was.
    void failuresKeepTheExistingFile_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("nullAssortment");
        QTest::addColumn<bool>("messageExpected");
        // The encoding is refused with a message, whereas a null assortment id makes the export
        // return false silently. messageExpected keeps these two kinds of failure apart.
        QTest::newRow("unknown encoding") << "UTF-16" << false << true;
        QTest::newRow("no connection") << "UTF8" << false << true;
        QTest::newRow("null assortment") << "UTF8" << true << false;
    }
    void failuresKeepTheExistingFile()
    {
        QFETCH(QString, encoding);
        QFETCH(bool, nullAssortment);
        QFETCH(bool, messageExpected);
        const QString target = path("kept.csv");
        writeFile(target, "old;content\r\n");
        OV_ImportExportController controller;
        // Apart from the null row the id is random, so it matches no assortment on purpose. The
        // target already exists at this point and has to survive every one of these paths.
        QVERIFY(!controller.exportCsv(target, mapping({kFileEan, kFileName}), nullAssortment ? QUuid() : QUuid::createUuid(),
                                      encoding, OV_ImportExportController::ArticlesAll,
                                      OV_ImportExportController::PackagingAll));
        QCOMPARE(!controller.lastMessage().isEmpty(), messageExpected);
        QCOMPARE(fileBytes(target), QByteArray("old;content\r\n"));
    }

    void unknownEncodingKeepsFiles_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::newRow("main file") << false;
        QTest::newRow("detail file") << true;
    }
    void unknownEncodingKeepsFiles()
    {
        QFETCH(bool, detail);
        const QString target = path("enc.csv");
        // The old content has to lie under the name the call would write. For the detail row that
        // is "enc_Medien.csv" and not the target itself.
        const QString written = detail ? OV_ImportExportController::detailFileName(target, QStringLiteral("Medien")) : target;
        writeFile(written, "old");
        Orvelo_Artikel a = article(QStringLiteral("4006381333931"), QStringLiteral("Ä"));
        setList(a, QStringLiteral("Medien"), {record(QStringLiteral("Medien"), {{QStringLiteral("QUELLE"), QStringLiteral("ä.jpg")}})});
        const QList<ORVMapEntry> entries = mapping({kFileEan, kFileName, QStringLiteral("article,Medien,QUELLE")});
        OV_ImportExportController controller;
        // Each writer is called directly, without exportCsv in front of it, so each has to reject
        // the encoding by itself and before it opens the file.
        QVERIFY(detail ? !controller.writeSeparateCsvFiles(target, {a}, entries, QStringLiteral("UTF-32"))
                       : !controller.writeMainCsv(target, {a}, entries, QStringLiteral("UTF-32")));
        QCOMPARE(controller.lastMessage(), QStringLiteral("Unknown encoding UTF-32"));
        QCOMPARE(fileBytes(written), QByteArray("old"));
    }

    // The mapping's entries are left as they were.
    void callersEntriesUntouched()
    {
        // A media field sits between two main fields, so both writers have to pick their columns
        // out of a mixed list. Doing so must not renumber the caller's entries or give them
        // parents.
        const QList<ORVMapEntry> entries = mapping({kFileEan, QStringLiteral("article,Medien,QUELLE"), kFileName});
        OV_ImportExportController controller;
        QVERIFY(controller.writeMainCsv(path("untouched.csv"), {article(QStringLiteral("4006381333931"))}, entries,
                                        QStringLiteral("UTF8")));
        QVERIFY(controller.writeSeparateCsvFiles(path("untouched.csv"), {article(QStringLiteral("4006381333931"))},
                                                 entries, QStringLiteral("UTF8")));
        // Checked only after both writers have run, so a change made by either is caught. The
        // columns have to be 0, 1 and 2 as mapping() assigned them.
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries.at(i).column(), i);
            QVERIFY(entries.at(i).parentEntry().isNull());
        }
    }

    // The folder does not exist, and the writer is expected to report this rather than create it.
    // The name is mapped as well because a main file with the EAN alone would not be kept in any
    // case.
    void unwritableFolderIsAFailure()
    {
        OV_ImportExportController controller;
        const QString target = path("missing-folder/x.csv");
        QVERIFY(!controller.writeMainCsv(target, {article(QStringLiteral("4006381333931"), QStringLiteral("a"))},
                                         mapping({kFileEan, kFileName}), QStringLiteral("UTF8")));
        QVERIFY(!controller.lastMessage().isEmpty());
        QVERIFY(!QFile::exists(target));
    }
};

// The class is declared in a source file, so the code moc generates for it is included below. That
// include has to stay after the class, whose full definition it needs.
IV_TEST_CLASS(TestCsvExportFiles)
#include "tst_csv_export_files.moc"
