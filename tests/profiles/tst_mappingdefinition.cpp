/*
 * Checks mapping definitions: copying and the shared empty record, access by field id, and the
 * JSON document in which a definition is stored. Most tests build a definition with setters, or a
 * JSON text by hand, pass it through the stored document and compare the outcome. Two groups use
 * Qt's own JSON classes as the yardstick, one for the text that is written directly and one for
 * the parser that reads it, so the quick paths must agree with Qt in every listed case. Slots
 * ending in _data supply the rows for the slot of the same name. Small static helpers build the
 * columns and nested entries that several tests need.
 */
#include "TestMain.h"

#include "core/OV_JsonText.h"
#include "profiles/OV_MappingDefinition.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Mapping definitions: the shared empty record, the JSON form and the stored
// document of the column "Json".
class TestMappingDefinition : public QObject
{
    Q_OBJECT

    // An entry for parent with one child entry read from column.
    static ORVMapEntry withChild(const QString &parent, const QString &child, int column)
    {
        ORVMapEntry node;
        node.setDataDefinition(parent);
        ORVMapEntry nested;
        nested.setDataDefinition(child);
        nested.setColumn(column);
        node.addChild(nested);
        return node;
    }
    // The nested entry used by the round trip and the text comparison: "Medien" has no column set
    // here, its child "QUELLE" reads column 1.
    static ORVMapEntry mediaWithSource() { return withChild(QStringLiteral("Medien"), QStringLiteral("QUELLE"), 1); }

    // Builds a column with two sample texts derived from its name, so samples go through the JSON
    // unless a test clears them. Position -1 is used below for columns with a constant value.
    static OV_ImportColumnDef column(const QString &name, int position, const QString &format)
    {
        OV_ImportColumnDef c;
        c.setName(name);
        c.setPosition(position);
        c.setFormat(format);
        c.setSampleEntries({name + QStringLiteral(" 1"), name + QStringLiteral(" 2")});
        return c;
    }

private slots:
    void newDefinitionSharesTheEmptyRecord()
    {
        OV_MappingDefinition a;
        QVERIFY(a.isEmpty());
        // -1 holds for a definition made in code. Reading JSON without a sheet gives 0 instead,
        // see absentKeys.
        QCOMPARE(a.excelSheet(), -1);
        QCOMPARE(a.startRow(), 0);
        QCOMPARE(a.readErrorCode(), -1);
        // A setter that stores the value it had still takes a record of its own.
        a.setStartRow(0);
        // isEmpty tells whether the definition still uses the shared record, not whether its
        // values equal the defaults: start row 0 was 0 before. The next line makes sure the setter
        // did not write into the shared record, which would show in every new definition.
        QVERIFY(!a.isEmpty());
        QVERIFY(OV_MappingDefinition().isEmpty());

        // Copies behave as values: naming b must detach it and leave a without a name.
        OV_MappingDefinition b = a;
        b.setName(QStringLiteral("B\u00e4r"));
        QCOMPARE(a.name(), QString());
        QCOMPARE(b.name(), QStringLiteral("B\u00e4r"));
    }

    // The rows vary what could get lost on the way through text: characters outside ASCII, control
    // characters, separators of one or two characters, and the code values that are stored as
    // names. The lists of rows to ignore include a 0 and a duplicate, {1, 1}, which must come back
    // as they were, neither sorted out nor merged.
    void jsonRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("mappingType");
        QTest::addColumn<int>("articleType");
        QTest::addColumn<int>("packagingType");
        QTest::addColumn<bool>("fixLength");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QList<int>>("rowsToIgnore");

        QTest::newRow("umlauts, semicolon") << "Lieferant M\u00fcller" << "Gr\u00f6\u00dfe & Ma\u00dfe" << "Windows-1252"
                                            << ";" << 20 << 300 << 1000 << false << true << 0 << 1 << QList<int>{};
        QTest::newRow("emoji, tab, export") << "\U0001F4E6 Pakete" << "\U0001F600" << "UTF-8" << "\t" << 10 << 200
                                            << 3000 << false << false << 2 << 0 << QList<int>{3, 5};
        QTest::newRow("CJK, long separator") << "\u54c1\u756a" << "\u30c6\u30b9\u30c8" << "UTF-8" << "||" << 20 << 100
                                             << 2000 << true << false << 1 << 7 << QList<int>{0};
        QTest::newRow("control characters") << "a\u0001b" << "line\nbreak\ttab" << "ISO-8859-1" << "\u0002" << 20
                                            << 300 << 1000 << false << true << 0 << 2 << QList<int>{1, 1};
    }
    void jsonRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, encoding);
        QFETCH(QString, separator);
        QFETCH(int, mappingType);
        QFETCH(int, articleType);
        QFETCH(int, packagingType);
        QFETCH(bool, fixLength);
        QFETCH(bool, quoted);
        QFETCH(int, sheet);
        QFETCH(int, startRow);
        QFETCH(QList<int>, rowsToIgnore);

        OV_MappingDefinition def;
        def.setId(QUuid::createUuid());
        def.setName(name);
        def.setDescription(description);
        def.setEncoding(encoding);
        def.setCsvSeparator(separator);
        def.setMappingType(mappingType);
        def.setArticleType(articleType);
        def.setArticlePackagingType(packagingType);
        def.setFixLengthFile(fixLength);
        def.setQuoted(quoted);
        def.setExcelSheet(sheet);
        def.setStartRow(startRow);
        def.setRowsToIgnore(rowsToIgnore);
        // The two columns differ on purpose: the first has no format and no ids, the second has a
        // format, a constraint and a replace list. The id sets checked below must therefore hold
        // one id each, without a null id from the first column.
        OV_ImportColumnDef ean = column(QStringLiteral("EAN"), 0, QString());
        OV_ImportColumnDef price = column(name, 1, QStringLiteral(","));
        price.setConstraintId(QUuid::createUuid());
        price.setMappingId(QUuid::createUuid());
        def.setImportColumns({ean, price});
        // Constants are columns too, kept in a list of their own.
        OV_ImportColumnDef constant = column(QStringLiteral("const"), -1, QString());
        constant.setConstValue(description);
        def.setConstValues({constant});
        ORVMapEntry eanEntry;
        eanEntry.setDataDefinition(QStringLiteral("EAN"));
        eanEntry.setColumn(0);
        // The entry refers to its column by position and by id.
        eanEntry.setImportColumnId(ean.id());
        const ORVMapEntry media = mediaWithSource();
        def.setMappingEntries({eanEntry, media});

        // Through the stored document, as the table object reads it.
        const QByteArray stored = def.value(OV_MappingDefinition::FieldJson).toByteArray();
        // Storing FieldJson parses the bytes and fills the other members, so the checks below read
        // from a definition that was given nothing else.
        OV_MappingDefinition read;
        QVERIFY(read.setValue(OV_MappingDefinition::FieldJson, stored));
        QCOMPARE(read.id(), def.id());
        QCOMPARE(read.name(), name);
        QCOMPARE(read.description(), description);
        QCOMPARE(read.encoding(), encoding);
        QCOMPARE(read.csvSeparator(), separator);
        QCOMPARE(read.mappingType(), mappingType);
        QCOMPARE(read.articleType(), articleType);
        QCOMPARE(read.articlePackagingType(), packagingType);
        QCOMPARE(read.fixLengthFile(), fixLength);
        QCOMPARE(read.quoted(), quoted);
        QCOMPARE(read.excelSheet(), sheet);
        QCOMPARE(read.startRow(), startRow);
        QCOMPARE(read.rowsToIgnore(), rowsToIgnore);
        QCOMPARE(read.importColumns().size(), 2);
        QCOMPARE(read.importColumns().at(1).name(), name);
        QCOMPARE(read.importColumns().at(1).format(), QStringLiteral(","));
        QCOMPARE(read.importColumns().at(1).constraintId(), price.constraintId());
        QCOMPARE(read.constValues().size(), 1);
        QCOMPARE(read.constValues().first().constValue(), description);
        // Both sets are gathered from the columns. The replace list id is the mapping id of a
        // column, not the id of the mapping definition.
        QCOMPARE(read.constraintIds(), QSet<QUuid>{price.constraintId()});
        QCOMPARE(read.replaceListIds(), QSet<QUuid>{price.mappingId()});
        QCOMPARE(read.mappingEntries().size(), 2);
        // Found through the top-level entry "EAN", which was given column 0.
        QCOMPARE(read.eanColumn(), 0);
        // The children are available in two forms: grouped under their data definition, and as one
        // flat list. The single child must show up in both.
        QCOMPARE(read.mappingEntries().at(1).children().value(QStringLiteral("QUELLE")).size(), 1);
        QCOMPARE(read.mappingEntries().at(1).childList().size(), 1);
        QCOMPARE(read.mappingEntries().at(1).childList().first().column(), 1);
        // The columns are also reachable by id. The price column was second in the list and has
        // position 1.
        QCOMPARE(read.importColumnsById().value(price.id()).position(), 1);
        // And back again gives the same document.
        QCOMPARE(read.jsonDocument(), stored);
    }

    // The text written directly is Qt's text of writeJson, at the top (the
    // stored document) and nested, alone and in a list.
    void directTextIsQtsText_data()
    {
        // A definition can be a test column because its type is known to Qt's meta type system.
        // fieldIds relies on the same when it wraps one in a QVariant.
        QTest::addColumn<OV_MappingDefinition>("def");
        QTest::newRow("default") << OV_MappingDefinition();

        OV_MappingDefinition full;
        full.setId(QUuid::createUuid());
        // Quote, backslash and a control character each need an escape in JSON; the emoji lies
        // outside the basic plane and takes two UTF-16 units.
        full.setName(QStringLiteral("\"Quote\" \\ back\u0001slash \U0001F4E6"));
        full.setDescription(QStringLiteral("line\nbreak\ttab \u00e4\u00df \u54c1"));
        full.setEncoding(QStringLiteral("UTF-8"));
        full.setCsvSeparator(QStringLiteral("\t"));
        full.setMappingType(10);
        full.setArticleType(200);
        full.setArticlePackagingType(3000);
        full.setFixLengthFile(true);
        full.setQuoted(true);
        full.setExcelSheet(-1);
        // The largest int, so the number is written with all its ten digits. The -1 in the list
        // below covers the sign.
        full.setStartRow(2147483647);
        full.setRowsToIgnore({-1, 0, 7});
        OV_ImportColumnDef plain = column(QStringLiteral("EAN"), 0, QString());
        // Without samples the list is empty, where direct writing could easily differ from Qt in
        // brackets or line breaks.
        plain.setSampleEntries({});
        OV_ImportColumnDef every = column(QStringLiteral("Pre\"is\u0002"), -1, QStringLiteral("#,##"));
        every.setFixedLength(12);
        every.setConstraintId(QUuid::createUuid());
        every.setMappingId(QUuid::createUuid());
        // An empty text that is not null. QString tells the two apart with isNull, and the writer
        // has to treat it the way writeJson does.
        every.setTargetField(QStringLiteral(""));
        every.setConstValue(QStringLiteral("\u00fc"));
        every.setConstValueDesc(QStringLiteral("desc \\"));
        every.setIgnoreEmptyFields(true);
        every.setIgnoreCodeList(true);
        every.setIgnoreRowIfEmpty(true);
        full.setImportColumns({plain, every});
        // The same column goes into both lists, so the constants are written with every member set
        // as well.
        full.setConstValues({every});
        const ORVMapEntry media = mediaWithSource();
        full.setMappingEntries({media});
        QTest::newRow("every member, escapes") << full;

        OV_MappingDefinition oversized;
        QJsonArray columns;
        // The condition is <=, so the loop makes one column more than maxColumns. The list is then
        // kept as raw JSON, and the key "extra" gives that raw form a member of its own to write.
        for (int i = 0; i <= OV_MappingDefinition::maxColumns; ++i)
            columns.append(QJsonObject{{QStringLiteral("colPos"), i}, {QStringLiteral("extra"), true}});
        oversized.readJson(QJsonObject{{QStringLiteral("importColumns"), columns}});
        QTest::newRow("oversized columns kept as read") << oversized;
    }
    void directTextIsQtsText()
    {
        QFETCH(OV_MappingDefinition, def);
        // The stored document is the indented form at the top level. This holds the direct writer
        // to Qt's bytes, including the line break at the end.
        QCOMPARE(def.jsonDocument(), QJsonDocument(def.writeJson()).toJson(QJsonDocument::Indented));
        for (const int level : {1, 3}) {
            // Both buffers start with a character, so the text has to be appended to what is there
            // and not put in its place.
            QByteArray direct("x");
            QByteArray qt("x");
            def.appendJsonText(direct, level);
            OV_JsonText::appendValue(qt, def.writeJson(), level);
            QCOMPARE(direct, qt);
            // An empty list and one of two definitions: the first has no elements to put on lines,
            // the second needs a comma between them.
            for (const QList<OV_MappingDefinition> &list : {QList<OV_MappingDefinition>{}, QList{def, def}}) {
                direct.clear();
                qt.clear();
                OV_MappingDefinition::appendJsonText(direct, list, level);
                OV_JsonText::appendValue(qt, OV_MappingDefinition::toJsonArray(list), level);
                QCOMPARE(direct, qt);
            }
        }
    }

    // Names of the code tables; unknown names read as the defaults.
    void codeNames_data()
    {
        // Each row names a JSON key, a text for it and the code expected. Names without a match
        // give 20 for the mapping type, 300 for the article type and 1000 for the packaging type.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("import") << "mappingType" << "Import Mapping" << 20;
        QTest::newRow("export") << "mappingType" << "Export Mapping" << 10;
        QTest::newRow("unknown mapping") << "mappingType" << "Import" << 20;
        QTest::newRow("empty mapping") << "mappingType" << "" << 20;
        QTest::newRow("all articles") << "articleType" << "All" << 100;
        QTest::newRow("deleted") << "articleType" << "only deleted" << 200;
        // Names are compared with their case. The lower-case form is 200, so reading this as 300
        // shows that it was not recognised.
        QTest::newRow("unknown article") << "articleType" << "ONLY DELETED" << 300;
        QTest::newRow("base products") << "articlePackagingType" << "only base products" << 2000;
        QTest::newRow("packages") << "articlePackagingType" << "only packages" << 3000;
        QTest::newRow("unknown packaging") << "articlePackagingType" << "\u00fc" << 1000;
    }
    void codeNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(int, code);
        OV_MappingDefinition def;
        def.readJson(QJsonObject{{key, name}});
        // One test serves three keys, so the getter is picked by the key; whatever is not one of
        // the first two is taken as articlePackagingType.
        const int read = key == QLatin1String("mappingType") ? def.mappingType()
            : key == QLatin1String("articleType")            ? def.articleType()
                                                             : def.articlePackagingType();
        QCOMPARE(read, code);
    }

    void unknownMappingTypeWritesEmptyAndReadsAsImport()
    {
        OV_MappingDefinition def;
        def.setName(QStringLiteral("x"));
        // Only the name was set, and the mapping type of a new definition has no name in the
        // table. It is written as an empty text, which reads as 20, so the type changes on the way
        // through the document.
        QCOMPARE(def.writeJson().value(QStringLiteral("mappingType")).toString(), QString());
        OV_MappingDefinition read;
        QVERIFY(read.setValue(OV_MappingDefinition::FieldJson, def.value(OV_MappingDefinition::FieldJson)));
        QCOMPARE(read.mappingType(), 20);
    }

    // Absent keys: the documented defaults, set or kept.
    void absentKeys()
    {
        // Each member gets a value other than its default before a JSON with a single key is read.
        // What is still there afterwards was kept, what is back at a default was reset.
        OV_MappingDefinition def;
        def.setName(QStringLiteral("kept"));
        def.setQuoted(true);
        def.setCsvSeparator(QStringLiteral(";"));
        def.setExcelSheet(4);
        def.setStartRow(3);
        def.setRowsToIgnore({9});
        def.setImportColumns({column(QStringLiteral("a"), 0, QString())});
        def.readJson(QJsonObject{{QStringLiteral("rowsToIgnore"), QJsonArray{3, 5}}});
        // Name and start row survive when their keys are absent. The quoted flag, the separator,
        // the sheet and the columns do not.
        QCOMPARE(def.name(), QStringLiteral("kept"));
        QCOMPARE(def.startRow(), 3);
        QCOMPARE(def.quoted(), false);
        QCOMPARE(def.csvSeparator(), QString());
        QCOMPARE(def.excelSheet(), 0);
        // Reading adds to the rows already in the list: 9 was there, 3 and 5 follow. Reading twice
        // into the same definition would therefore list rows twice.
        QCOMPARE(def.rowsToIgnore(), (QList<int>{9, 3, 5}));
        QVERIFY(def.importColumns().isEmpty());
        // An empty list is not written at all.
        def.setRowsToIgnore({});
        // For the rows to ignore this matters on reading too, as an absent key adds nothing. The
        // separator was reset by the read above and is left out as well.
        QVERIFY(!def.writeJson().contains(QStringLiteral("rowsToIgnore")));
        QVERIFY(!def.writeJson().contains(QStringLiteral("csvSeparator")));
    }

    void brokenStoredDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one brace") << QByteArray("{");
        QTest::newRow("truncated") << QByteArray("{\"name\":\"x\",");
        // The length is passed because the first byte is NUL; without it QByteArray would stop
        // there and hold nothing.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe", 3);
        // Valid UTF-8, but no JSON.
        QTest::newRow("text") << QByteArray("M\xc3\xbcller");
    }
    void brokenStoredDocument()
    {
        QFETCH(QByteArray, bytes);
        OV_MappingDefinition def;
        const QUuid id = QUuid::createUuid();
        // These fields are set first, as when a record has columns of its own beside the stored
        // document. They must survive the failed read, and the error message uses the name and the
        // id to say which definition is affected.
        def.setValue(OV_MappingDefinition::FieldId, id);
        def.setValue(OV_MappingDefinition::FieldName, QStringLiteral("Stra\u00dfe \U0001F69A"));
        def.setValue(OV_MappingDefinition::FieldEncoding, QStringLiteral("UTF-8"));
        QVERIFY(!def.setValue(OV_MappingDefinition::FieldJson, bytes));
        QCOMPARE(def.name(), QStringLiteral("Stra\u00dfe \U0001F69A"));
        QCOMPARE(def.id(), id);
        QCOMPARE(def.encoding(), QStringLiteral("UTF-8"));
        // -1 stands for no error, as in a new definition.
        QVERIFY(def.readErrorCode() != -1);
        QVERIFY2(def.readError().contains(QStringLiteral("Stra\u00dfe \U0001F69A")), qPrintable(def.readError()));
        QVERIFY(def.readError().contains(id.toString(QUuid::WithBraces)));
        // The bytes that could not be read are kept unchanged, so the content can still be looked
        // at or recovered.
        QCOMPARE(def.readErrorJson(), bytes);
    }

    // The stored document is read by rapidjson where it reads as Qt's parser
    // would, by Qt's parse otherwise: either way the definition is the one
    // Qt's parse gives (an entry's constraint content down to its type).
    static void compareEntries(const QList<ORVMapEntry> &read, const QList<ORVMapEntry> &expected)
    {
        // The sizes come first, since the loop indexes expected by the length of read. The method
        // calls itself for the children, down to entries without any. A failed QCOMPARE in here
        // returns from this call only; the test is marked as failed, but the caller goes on.
        QCOMPARE(read.size(), expected.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            QCOMPARE(read.at(i).constraintContent(), expected.at(i).constraintContent());
            // QVariant compares numbers by value across types, so an integer 12 equals a double
            // 12.0. The type name is what reveals that a parser picked another type.
            QCOMPARE(read.at(i).constraintContent().typeName(), expected.at(i).constraintContent().typeName());
            compareEntries(read.at(i).childList(), expected.at(i).childList());
        }
    }
    void storedDocumentReadsAsQtsParse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Puts the given members into a column with a fixed id. The text is parsed twice, and with
        // an id made up on each read the two results could not be compared as bytes. Within this
        // method the name hides the static helper column.
        const auto column = [](const QByteArray &members) -> QByteArray {
            // A column without id gets a fresh one.
            return "{\"name\": \"M\", \"importColumns\": [{\"id\": \"{0b7e2f1a-3c4d-4e5f-8a9b-0c1d2e3f4a5b}\", "
                   "\"colName\": \"A\", "
                   + members + "}]}";
        };
        // Puts the given value in as the constraint content of a child entry. That value keeps its
        // JSON type, so differences between the parsers in handling numbers would show here.
        const auto content = [](const QByteArray &value) -> QByteArray {
            return "{\"mappingEntries\": [{\"dataDefinition\": \"Medien\", \"children\": [{\"constraintContent\": "
                   + value + "}]}]}";
        };
        QTest::newRow("plain") << column("\"colPos\": 3, \"targetField\": \"\", \"sampleEntries\": [\"x\", 2]");
        QTest::newRow("types other than read") << column("\"colPos\": \"3\", \"ignoreCodeList\": 1, \"format\": null");
        // A position of 2.5 is no integer, while 4.0 is a whole number written as a fraction. In
        // both cases the outcome is whatever Qt's conversion gives.
        QTest::newRow("position fraction") << column("\"colPos\": 2.5, \"fixedLength\": 4.0");
        // Above 2147483647, the largest int. -1e3 is a whole number in exponent form.
        QTest::newRow("position beyond int") << column("\"colPos\": 3000000000, \"fixedLength\": -1e3");
        // The helper has already written colName "A", so this makes the key appear twice in one
        // object. The next two rows do the same for the definition and for an entry.
        QTest::newRow("key twice") << column("\"colName\": \"B\", \"colPos\": 1");
        QTest::newRow("mapping key twice") << QByteArray("{\"name\": \"a\", \"startRow\": 1, \"name\": \"b\"}");
        QTest::newRow("entry key twice") << content("1, \"constraintContent\": \"x\"");
        QTest::newRow("content integer") << content("12");
        QTest::newRow("content integral double") << content("1.0e2");
        QTest::newRow("content fraction") << content("2.50");
        // 2^53 + 1, the first positive integer that a double can't hold; a detour through double
        // would turn it into 9007199254740992.
        QTest::newRow("content beyond 2^53") << content("9007199254740993");
        // 2^63, one more than qint64 can hold.
        QTest::newRow("content beyond qint64") << content("9223372036854775808");
        QTest::newRow("content zero double") << content("-0.0");
        // Smaller than the smallest double above zero, so a parser may either round it to zero or
        // refuse it.
        QTest::newRow("content underflow") << content("1e-400");
        QTest::newRow("content text") << content("\"\\u00e4\\ud83d\\ude9a\"");
        // Half of a surrogate pair, written as an escape. It is no character by itself, and
        // parsers differ in whether they accept, replace or refuse it.
        QTest::newRow("lone low surrogate") << column("\"format\": \"\\udc00\"");
        QTest::newRow("lone high surrogate") << column("\"format\": \"\\ud800\"");
        QTest::newRow("control in text") << column("\"format\": \"a\tb\"");
        QTest::newRow("escaped NUL") << column("\"format\": \"a\\u0000b\"");
        // The three bytes are U+D800 in the pattern of UTF-8, which UTF-8 does not allow for
        // surrogates.
        QTest::newRow("invalid UTF-8") << column("\"format\": \"\xed\xa0\x80\"");
        // 13 characters of JSON, a space and a NUL make 15. The length must be given, or the NUL
        // would end the text and the row would test nothing.
        QTest::newRow("NUL behind the root") << QByteArray("{\"name\": \"M\"} \0", 15);
        // A vertical tab is not white space in JSON, unlike the four characters in the next row.
        QTest::newRow("vertical tab behind the root") << QByteArray("{\"name\": \"M\"}\v");
        QTest::newRow("white space behind the root") << QByteArray("{\"name\": \"M\"}\r\n\t ");
        // Valid JSON, but without an object at the root. Qt's object() then returns an empty one,
        // so the definition has to end up as if read from {}.
        QTest::newRow("array at the root") << QByteArray("[{\"name\": \"M\"}]");
        // The root, the entries and an entry are three levels.
        const auto nested = [](int levels) -> QByteArray {
            // Three levels are used up by the frame, the rest are nested arrays: 1024 levels need
            // 1021 brackets on each side. Values below 3 would give a negative count.
            return "{\"mappingEntries\": [{\"children\": " + QByteArray(levels - 3, '[')
                   + QByteArray(levels - 3, ']') + "}]}";
        };
        QTest::newRow("as deep as Qt reads") << nested(1024);
        QTest::newRow("deeper than Qt reads") << nested(1025);
    }
    void storedDocumentReadsAsQtsParse()
    {
        QFETCH(QByteArray, bytes);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        OV_MappingDefinition read;
        // The result of the read must match Qt's verdict, for broken rows as well as for good
        // ones. Rows that Qt refuses end here, as there is no parsed object to compare with.
        QCOMPARE(read.setJsonDocument(bytes), error.error == QJsonParseError::NoError);
        if (error.error != QJsonParseError::NoError)
            return;
        // The reference takes the way through QJsonObject and readJson, both results starting from
        // a new definition.
        OV_MappingDefinition expected;
        expected.readJson(document.object());
        QCOMPARE(read.jsonDocument(), expected.jsonDocument());
        // The document alone would not show the type of a constraint content, so the entries are
        // walked as well.
        compareEntries(read.mappingEntries(), expected.mappingEntries());
        const QList<OV_ImportColumnDef> columns = read.importColumns();
        // A null and an empty QString compare equal, so this difference is checked on its own. The
        // row "plain" has an empty target field, most others have none.
        for (qsizetype i = 0; i < columns.size(); ++i)
            QCOMPARE(columns.at(i).targetField().isNull(), expected.importColumns().at(i).targetField().isNull());
    }

    // A list longer than any source's columns is never built into entries;
    // the mapping names it, and writes it back as it was read.
    void oversizedListsKeptAsRead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error");
        // The rows sit exactly at the bound and one above it. The messages contain 16384 and 16385
        // as text, so a change of maxColumns has to be made there too.
        const int bound = OV_MappingDefinition::maxColumns;
        QTest::newRow("columns at the bound") << QStringLiteral("importColumns") << bound << QString();
        QTest::newRow("columns over it") << QStringLiteral("importColumns") << bound + 1
                                         << QStringLiteral("Mapping M has 16385 import columns, more than the 16384 a source file can have");
        QTest::newRow("entries at the bound") << QStringLiteral("mappingEntries") << bound << QString();
        QTest::newRow("entries over it")
            << QStringLiteral("mappingEntries") << bound + 1
            << QStringLiteral("Mapping M has 16385 mapping entries, more than the 16384 columns a source file can have");
    }
    void oversizedListsKeptAsRead()
    {
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(QString, error);
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            // Each element carries its index as its position. The last one can then show that the
            // list was written back to its end and in order.
            list.append(key == QLatin1String("importColumns")
                            ? QJsonObject{{QStringLiteral("colName"), QStringLiteral("c%1").arg(i)}, {QStringLiteral("colPos"), i}}
                            : QJsonObject{{QStringLiteral("dataDefinition"), QStringLiteral("EAN")}, {QStringLiteral("column"), i}});
        }
        OV_MappingDefinition def;
        // A list that is too long is no read error: the call succeeds, and checkColumnLimit
        // reports the problem afterwards.
        QVERIFY(def.setJsonDocument(QJsonDocument(QJsonObject{{QStringLiteral("name"), QStringLiteral("M")}, {key, list}}).toJson()));
        const OV_Result<> limit = def.checkColumnLimit();
        QCOMPARE(limit.ok(), error.isEmpty());
        QCOMPARE(limit.errorMessage(), error);
        const qsizetype built = key == QLatin1String("importColumns") ? def.importColumns().size() : def.mappingEntries().size();
        // At the bound all 16384 elements are built. One more and none are, rather than the first
        // 16384.
        QCOMPARE(built, error.isEmpty() ? qsizetype(count) : qsizetype(0));
        const QJsonArray written = QJsonDocument::fromJson(def.jsonDocument()).object().value(key).toArray();
        QCOMPARE(written.size(), qsizetype(count));
        // For 16385 elements this is 16384, an element that exists only in the list kept as read.
        QCOMPARE(written.last().toObject().value(key == QLatin1String("importColumns") ? QStringLiteral("colPos")
                                                                                      : QStringLiteral("column")).toInt(),
                 count - 1);
    }

    void fieldIds()
    {
        OV_MappingDefinition def;
        // The mapping entries can't be set by field id. Both this and the unknown id 999 are
        // refused before a record is made, so the definition stays empty.
        QVERIFY(!def.setValue(OV_MappingDefinition::FieldMappingEntries, QVariant::fromValue(QList<ORVMapEntry>{})));
        QVERIFY(!def.setValue(999, 1));
        QVERIFY(def.isEmpty());
        QVERIFY(!def.value(999).isValid());

        const QUuid id = QUuid::createUuid();
        // Besides a QUuid, the id field takes the 16 bytes of the RFC 4122 form.
        QVERIFY(def.setValue(OV_MappingDefinition::FieldId, id.toRfc4122()));
        QCOMPARE(def.id(), id);
        // Bytes of another length are accepted as a value and give a null id. True does not mean
        // here that the id was valid; the id set before is gone.
        QVERIFY(def.setValue(OV_MappingDefinition::FieldId, QByteArray("short")));
        QVERIFY(def.id().isNull());
        QVERIFY(def.setValue(OV_MappingDefinition::FieldMappingType, 10));
        QCOMPARE(def.value(OV_MappingDefinition::FieldMappingType).toInt(), 10);

        OV_MappingDefinition other;
        other.setName(QStringLiteral("other"));
        // This field stands for the whole definition: setting it replaces everything, including
        // the mapping type from above.
        QVERIFY(def.setValue(OV_MappingDefinition::FieldDefinition, QVariant::fromValue(other)));
        QCOMPARE(def.name(), QStringLiteral("other"));
        // A value of another type is no error either. It resets the definition to the shared empty
        // record.
        QVERIFY(def.setValue(OV_MappingDefinition::FieldDefinition, QStringLiteral("not a definition")));
        QVERIFY(def.isEmpty());
        QCOMPARE(def.value(OV_MappingDefinition::FieldDefinition).value<OV_MappingDefinition>().name(), QString());
    }

    void eanColumnIsTopLevelOnly()
    {
        // "EAN" occurs as a child only, with column 4, and is not found: the result is -1. With a
        // top-level entry added behind it, its column 2 counts.
        const ORVMapEntry node = withChild(QStringLiteral("Texts"), QStringLiteral("EAN"), 4);
        OV_MappingDefinition def;
        def.setMappingEntries({node});
        QCOMPARE(def.eanColumn(), -1);
        ORVMapEntry top;
        top.setDataDefinition(QStringLiteral("EAN"));
        top.setColumn(2);
        def.setMappingEntries({node, top});
        QCOMPARE(def.eanColumn(), 2);
    }

    void ignoreRowIfEmptyByPosition()
    {
        // Two columns share position 3 and only the second has the flag. The expected false shows
        // that a flag on a later column at the same position does not count. Position 4 has one
        // column with the flag, position 5 has no column and gives false.
        OV_ImportColumnDef first = column(QStringLiteral("a"), 3, QString());
        OV_ImportColumnDef second = column(QStringLiteral("b"), 3, QString());
        second.setIgnoreRowIfEmpty(true);
        OV_ImportColumnDef third = column(QStringLiteral("c"), 4, QString());
        third.setIgnoreRowIfEmpty(true);
        OV_MappingDefinition def;
        def.setImportColumns({first, second, third});
        QCOMPARE(def.ignoreRowIfEmpty(3), false);
        QCOMPARE(def.ignoreRowIfEmpty(4), true);
        QCOMPARE(def.ignoreRowIfEmpty(5), false);
    }

    void arrays()
    {
        OV_MappingDefinition a;
        a.setName(QStringLiteral("\u00e4"));
        OV_MappingDefinition b;
        b.setName(QStringLiteral("\u00df"));
        QJsonArray array = OV_MappingDefinition::toJsonArray({a, b});
        // An element that is no object is not skipped. It reads like an empty object, so it still
        // adds a definition, and positions in the list keep matching those in the array.
        array.append(QStringLiteral("not an object"));
        // fromJsonArray appends: one definition is there, three elements follow, which gives 4.
        QList<OV_MappingDefinition> out{OV_MappingDefinition()};
        OV_MappingDefinition::fromJsonArray(array, out);
        QCOMPARE(out.size(), 4);
        QCOMPARE(out.at(1).name(), QStringLiteral("\u00e4"));
        QCOMPARE(out.at(2).name(), QStringLiteral("\u00df"));
        QCOMPARE(out.at(3).name(), QString());
        // 0 and not the -1 of a new definition, so the last element did go through the JSON read
        // with its defaults.
        QCOMPARE(out.at(3).excelSheet(), 0);
    }
};

// As the class is declared in this .cpp file and has Q_OBJECT, its moc output is included after
// it.
IV_TEST_CLASS(TestMappingDefinition)
#include "tst_mappingdefinition.moc"
