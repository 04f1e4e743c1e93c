// The group-system CSV files as the import reads them: headers, language
// columns, conversions and limits of the entries file, and the checks of the
// documents file, each with its message.

#include "ArticleGenerator.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "groupsystem/OV_GroupSystemCsvReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

namespace {

// The five fixed columns, without a line end, so that a case can append language columns before it
// adds its own "\n" or "\r\n".
const QByteArray kHeader = "GroupId;GroupName;Parent;Description;Sequence";
// The six columns of the documents file, again without a line end.
const QByteArray kDocHeader = "GroupId;DokArt;Sequence;Quelle;DokTyp;Description";

// Returns the full path, or an empty text when the file could not be opened or not all bytes were
// written.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // The file is opened without the Text flag, so no platform changes the line ends, and the
    // cases about CR and CR LF depend on that. WriteOnly also empties an older file, which lets
    // the cases reuse one name. The destructor closes the file before the caller goes on to read
    // it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// "GroupId(parent)" per candidate, then its texts as "language/type=text".
QStringList describe(const OV_GroupSystemCsvReader &reader)
{
    QStringList out;
    for (const auto &candidate : reader.candidates()) {
        // A candidate with neither a GroupId nor a parent is shown as "()", which is how an empty
        // line of the file appears in the expected lists.
        QString line = candidate.groupId() + QLatin1Char('(') + candidate.parent() + QLatin1Char(')');
        for (const OrveloItem &text : candidate.texts)
            line += QStringLiteral(" %1/%2=%3")
                        .arg(text.value(QStringLiteral("LanguageId")).toString(),
                             text.value(QStringLiteral("TextTypeId")).toString(), text.value(QStringLiteral("Text")).toString());
        out.append(line);
    }
    return out;
}

} // namespace

// The temporary folder is shared by all cases, but each case makes its own reader, because
// candidates, errors and warnings pile up in the reader and would run into the next case.
class TestGroupSystemCsvFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Holds the message from loading the model, or nothing when that worked. Every test checks it
    // first, before it makes a reader.
    QString problem;

private Q_SLOTS:
    void initTestCase() { problem = ArticleGenerator::loadModel(); }

    // An empty "fatal" means that the file is read to its end. Errors and warnings do not stop the
    // reading: they drop a line or a text, and the other lines still become candidates. With a
    // fatal message, no candidates, errors or warnings are expected.
    void entriesFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("fatal");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("warnings");
        // The name of the refused column is appended to this text, so the message ends after
        // "Column: " when that name is empty.
        const QString wrong = QStringLiteral("Wrong format for language. Please use 'GroupName-<Language ISO code>' or "
                                             "'GroupDescription-<Language ISO code>'. Column: ");
        const QString noFile = QStringLiteral("No valid file. Please use the template.");
        // Each pair holds the longest accepted value and one that is a character too long: 60 and
        // 61 for GroupId, 165 and 166 for a name, 220 and 221 for a description.
        const QByteArray id60(60, 'a');
        const QByteArray id61(61, 'a');
        const QByteArray name165(165, 'n');
        const QByteArray name166(166, 'n');
        const QByteArray text220(220, 'd');
        const QByteArray text221(221, 'd');
        // Blanks and tabs around the header cells do not count.
        QTest::newRow("trimmed header") << QByteArray(" GroupId ;GroupName\t; Parent;Description ;Sequence\n10;A;1;;1\n")
                                        << "UTF-8" << "" << QStringList{"10(1)"} << QStringList() << QStringList();
        // The fixed column names must match in case, unlike the language codes further down.
        QTest::newRow("lower case") << QByteArray("groupid;groupname;parent;description;sequence\n10;A;1;;1\n") << "UTF-8"
                                    << noFile << QStringList() << QStringList() << QStringList();
        QTest::newRow("four cells") << QByteArray("GroupId;GroupName;Parent;Description\n") << "UTF-8" << noFile
                                    << QStringList() << QStringList() << QStringList();
        QTest::newRow("empty file") << QByteArray() << "UTF-8" << noFile << QStringList() << QStringList()
                                    << QStringList();
        // The closing semicolon makes a sixth, empty header cell. Every cell after the fifth is
        // taken as a language column, so the empty one is refused, and the data line is not read.
        QTest::newRow("trailing ;") << kHeader + ";\n10;A;1;;1\n" << "UTF-8" << wrong << QStringList() << QStringList()
                                    << QStringList();
        QTest::newRow("name without code") << kHeader + ";GroupName-\n" << "UTF-8" << wrong + "GroupName-"
                                           << QStringList() << QStringList() << QStringList();
        QTest::newRow("other base name") << kHeader + ";Title-de\n" << "UTF-8" << wrong + "Title-de" << QStringList()
                                         << QStringList() << QStringList();
        // Only the first dash parts the base name from the code, so "GroupName-EN-gb" gives the
        // code "EN-gb", which is found in spite of its case. A name is stored with text type 361
        // and a description with 362.
        QTest::newRow("code with dash, any case")
            << kHeader + ";GroupName-EN-gb;GroupDescription-de\n10;A;1;;1;Tools;Werkzeug\n" << "UTF-8" << ""
            << QStringList{"10(1) 199/361=Tools 234/362=Werkzeug"} << QStringList() << QStringList();
        QTest::newRow("GroupId 60") << kHeader + "\n" + id60 + ";A;1;;1\n" << "UTF-8" << ""
                                    << QStringList{QString(id60) + "(1)"} << QStringList() << QStringList();
        QTest::newRow("GroupId 61") << kHeader + "\n" + id61 + ";A;1;;1\n11;B;1;;2\n" << "UTF-8" << ""
                                    << QStringList{"11(1)"}
                                    << QStringList{"Error in line 1 column 0. Value " + QString(id61) + " not valid for GroupId."}
                                    << QStringList();
        // Both faulty cells of the line are reported, so checking goes on after the first. The
        // fixed columns are counted from 0 in these messages: GroupId is column 0 and Parent
        // column 2.
        QTest::newRow("all errors of a line") << kHeader + "\n" + id61 + ";A;" + id61 + ";;1\n" << "UTF-8" << ""
                                              << QStringList()
                                              << QStringList{"Error in line 1 column 0. Value " + QString(id61) + " not valid for GroupId.",
                                                             "Error in line 1 column 2. Value " + QString(id61) + " not valid for Parent."}
                                              << QStringList();
        QTest::newRow("name 165") << kHeader + ";GroupName-de\n10;A;1;;1;" + name165 + "\n" << "UTF-8" << ""
                                  << QStringList{"10(1) 234/361=" + QString(name165)} << QStringList() << QStringList();
        // A name that is too long loses only the text, and the group stays a candidate. The
        // message shows the first 99 characters and an ellipsis, 100 in all. Language columns are
        // counted from 1 here, so the sixth cell is column 6.
        QTest::newRow("name 166") << kHeader + ";GroupName-de\n10;A;1;;1;" + name166 + "\n" << "UTF-8" << ""
                                  << QStringList{"10(1)"}
                                  << QStringList{"Error in line 1 column 6. Value " + QString(99, 'n') + QChar(0x2026) + " to long. Max 165 charecter."}
                                  << QStringList();
        QTest::newRow("description 220") << kHeader + ";GroupDescription-de\n10;A;1;;1;" + text220 + "\n" << "UTF-8"
                                         << "" << QStringList{"10(1) 234/362=" + QString(text220)} << QStringList()
                                         << QStringList();
        // Shortened in the same way as a long name, but the message for a description has its own
        // wording.
        QTest::newRow("description 221") << kHeader + ";GroupDescription-de\n10;A;1;;1;" + text221 + "\n" << "UTF-8"
                                         << "" << QStringList{"10(1)"}
                                         << QStringList{"Error in line 1 column 6. Value " + QString(99, 'd') + QChar(0x2026) + " not valid for Text."}
                                         << QStringList();
        // The line of the root, GroupId 1 under parent 0, is accepted without a message but gives
        // no candidate.
        QTest::newRow("root line") << kHeader + "\n1;Root;0;;1\n10;A;1;;1\n" << "UTF-8" << "" << QStringList{"10(1)"}
                                   << QStringList() << QStringList();
        QTest::newRow("unknown language") << kHeader + ";GroupName-xx;GroupName-de\n10;A;1;;1;Foo;Bar\n11;B;1;;2;;\n"
                                          << "UTF-8" << "" << QStringList{"10(1) 234/361=Bar", "11(1)"} << QStringList()
                                          << QStringList{"Unknown language \"xx\" in column 6, line 1. Text will be skipped."};
        // An empty line still counts as a line and becomes a candidate with empty fields. Cells
        // missing at the end read as empty, so "10;A" has no parent, and a cell beyond the header
        // is ignored.
        QTest::newRow("empty line, short line, extra fields")
            << kHeader + "\n\n10;A\n11;B;10;D;1;extra\n" << "UTF-8" << "" << QStringList{"()", "10()", "11(10)"}
            << QStringList() << QStringList();
        // A CR without an LF stays inside the cell, here in the middle of a GroupId. The line end
        // that closes the file does not start another row; otherwise a second "()" would follow.
        QTest::newRow("lone CR is text, CR LF and empty lines end rows")
            << kHeader + "\r\n1\r0;A;1;;1\r\n\r\n11;B;1;;2\n" << "UTF-8" << "" << QStringList{"1\r0(1)", "()", "11(1)"}
            << QStringList() << QStringList();
        // Quotation marks have no special meaning to the reader and stay part of the GroupId.
        QTest::newRow("quotes and blanks stay") << kHeader + "\r\n\"10\"; A ;1;;1\r\n" << "UTF-8" << ""
                                                << QStringList{"\"10\"(1)"} << QStringList() << QStringList();
        // The literal is split before the "e" because a hex escape takes all hex digits that
        // follow: "\xdfe" would be read as one escape instead of a byte and a letter.
        QTest::newRow("codec") << kHeader + ";GroupName-de\n10;A;1;;1;Gr\xf6\xdf" "e\n" << "ISO-8859-1" << ""
                               << QStringList{QString::fromUtf8("10(1) 234/361=Größe")} << QStringList() << QStringList();
        // The mark decides for UTF-8 although ISO-8859-1 is asked for. It is not part of the first
        // cell either, since "GroupId" would then not match and the file would be refused.
        QTest::newRow("byte-order mark over codec") << "\xef\xbb\xbf" + kHeader + ";GroupName-de\n10;A;1;;1;Gr\xc3\xb6\xc3\x9f" "e\n"
                                                    << "ISO-8859-1" << ""
                                                    << QStringList{QString::fromUtf8("10(1) 234/361=Größe")} << QStringList()
                                                    << QStringList();
    }
    void entriesFile()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QByteArray, content);
        QFETCH(QString, codec);
        QFETCH(QString, fatal);
        QFETCH(QStringList, candidates);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, warnings);
        const QString path = writeFile(dir, QStringLiteral("entries.csv"), content);
        QVERIFY(!path.isEmpty());
        OV_GroupSystemCsvReader reader(QUuid::createUuid());
        // The return value and the fatal message must agree: true exactly when there is no
        // message. The lists are compared in both cases, so a refused file must not leave
        // candidates behind.
        QCOMPARE(reader.readEntries(path, codec), fatal.isEmpty());
        QCOMPARE(reader.fatal(), fatal);
        QCOMPARE(describe(reader), candidates);
        QCOMPARE(reader.errors, errors);
        QCOMPARE(reader.warnings, warnings);
    }

    void missingFile()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        OV_GroupSystemCsvReader reader(QUuid::createUuid());
        const QString path = dir.filePath(QStringLiteral("none.csv"));
        QVERIFY(!reader.readEntries(path, QStringLiteral("UTF-8")));
        // Only the beginning is compared, because the reason after "Error:" comes from the system
        // and differs between platforms.
        QVERIFY2(reader.fatal().startsWith(QStringLiteral("Could not open file \"%1\"\nError:").arg(path)),
                 qPrintable(reader.fatal()));
        QVERIFY(!reader.readDocuments(path, QStringLiteral("UTF-8")));
        QVERIFY(reader.fatal().startsWith(QStringLiteral("Could not open file")));
    }

    // A document is expected as "GroupId:DokArt:Sequence:Quelle:DokTyp:Description". "read" is
    // false only when the header is refused; a bad line costs a warning and leaves the return
    // value true.
    void documentsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("warnings");
        // This header must match as a whole. A closing semicolon is enough to refuse it, and so is
        // a changed column order in the next case.
        QTest::newRow("header with ;") << kDocHeader + ";\n10;KMZ;1;a.jpg;JPG;x\n" << false << QStringList() << QStringList();
        QTest::newRow("header order") << QByteArray("GroupId;Sequence;DokArt;Quelle;DokTyp;Description\n") << false
                                      << QStringList() << QStringList();
        // Group 1 is accepted although the entries file has no line for it, so the root can have
        // documents too. An empty Sequence stays empty. "10:" stands before "1:" because the digit
        // 0 sorts before the colon.
        QTest::newRow("full lines") << kDocHeader + "\n10;KMZ;1;a.jpg;JPG;Bild\n1;HLO;;logo.png;;\n" << true
                                    << QStringList{"10:KMZ:1:a.jpg:JPG:Bild", "1:HLO::logo.png::"} << QStringList();
        // The empty second line is counted and reported like a line whose GroupId is missing.
        QTest::newRow("empty GroupId") << kDocHeader + "\n;KMZ;1;a.jpg;JPG;x\n\n" << true << QStringList()
                                       << QStringList{"GroupId is empty but a key. Line 1 will be skipped! Please insert a value.",
                                                      "GroupId is empty but a key. Line 2 will be skipped! Please insert a value."};
        QTest::newRow("group not in file") << kDocHeader + "\n99;KMZ;1;a.jpg;JPG;x\n" << true << QStringList()
                                           << QStringList{"99group not in selected system! Line 1 will be skipped!"};
        QTest::newRow("empty DokArt") << kDocHeader + "\n10;;1;a.jpg;JPG;x\n" << true << QStringList()
                                      << QStringList{"DokArt is empty but a key. Line 1 will be skiped! Please insert a value."};
        QTest::newRow("long DokArt") << kDocHeader + "\n10;ABCDEF;1;a.jpg;JPG;x\n" << true << QStringList()
                                     << QStringList{"Maximum of \"5\" characters exceeded! String  \"ABCDEF\" is too long Line will be skipped!"};
        // A Sequence has to be unique only within its group. The first line with it wins, the
        // second is dropped, and group 11 can use 1 again.
        QTest::newRow("sequence twice in a group") << kDocHeader + "\n10;KMZ;1;a.jpg;;\n10;KMZ;1;b.jpg;;\n11;KMZ;1;c.jpg;;\n"
                                                   << true << QStringList{"10:KMZ:1:a.jpg::", "11:KMZ:1:c.jpg::"}
                                                   << QStringList{"Sequence 1 already existing for group 10! Line 2 will be skipped."};
        QTest::newRow("sequence not a number") << kDocHeader + "\n10;KMZ;x;a.jpg;;\n" << true
                                               << QStringList{"10:KMZ:0:a.jpg::"}
                                               << QStringList{"Can not convert \"x\" to integer Line will be skipped!"};
        QTest::newRow("empty Quelle") << kDocHeader + "\n10;KMZ;1;;;\n" << true << QStringList()
                                      << QStringList{"Quelle is a key! Please insert a value."};
    }
    void documentsFile()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QByteArray, content);
        QFETCH(bool, read);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, warnings);
        OV_GroupSystemCsvReader reader(QUuid::createUuid());
        // The entries are read first and with the same reader, because the documents are checked
        // against the groups it has found, here 10 and 11.
        QVERIFY(reader.readEntries(writeFile(dir, QStringLiteral("e.csv"), kHeader + "\n10;A;1;;1\n11;B;1;;2\n"),
                                   QStringLiteral("UTF-8")));
        const QString path = writeFile(dir, QStringLiteral("d.csv"), content);
        QCOMPARE(reader.readDocuments(path, QStringLiteral("UTF-8")), read);
        if (!read)
            QCOMPARE(reader.fatal(),
                     QStringLiteral("Invalid header for dokuments csv!\nPlease use a template file!\nFile:") + path);
        QStringList found;
        for (auto it = reader.documentsByGroup().cbegin(); it != reader.documentsByGroup().cend(); ++it) {
            for (const OrveloItem &doc : it.value()) {
                QStringList cells {it.key()};
                for (const char *field : {"DocumentGroup", "Sequence", "Source", "DocumentType", "Description"})
                    cells.append(doc.value(QLatin1String(field)).toString());
                found.append(cells.join(QLatin1Char(':')));
            }
        }
        // The expected lists are written in sorted order, so the result does not depend on the
        // order in which the reader holds its groups.
        found.sort();
        QCOMPARE(found, documents);
        // Both reads write to the same list. The entries file above causes no warning, so
        // everything found here comes from the documents.
        QCOMPARE(reader.warnings, warnings);
    }
};

IV_TEST_CLASS(TestGroupSystemCsvFiles)
#include "tst_csv_files.moc"
