// The partner mapping file "iv.json": every section loader on a full file
// written for its rules, small files for single rules, and the problems a
// broken or incomplete file is reported with.
#include "PartnerMapDump.h"
#include "TestMain.h"

#include "import/partner/CorvanaXMLImport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTemporaryDir>
#include <QTest>

namespace {
namespace partnermaploaders {

// IV_SOURCE_DIR has to be a narrow string literal, because it is joined to the path text at
// compile time. The fixtures are therefore found in the source tree whatever folder the test is
// started from.
QString fixture(const char *name)
{
    return QStringLiteral(IV_SOURCE_DIR "/tests/data/partner/") + QLatin1String(name);
}

// Parse errors are dropped here: broken text gives a null document, and its object() is empty. A
// typo in the JSON of a test would then look like a mapping without sections, which is why
// singleRules() parses for itself and checks the error first.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace partnermaploaders
} // namespace

// Qt Test runs the private slots as tests and calls the slot with the suffix _data first to fill
// the rows of its partner. The class stands in a .cpp file with Q_OBJECT, so the moc output has to
// be included at the end of the file.
class PartnerMapLoadersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each section of the full file: first or last entry wins, coercions,
    // skipped entries, cases and orders as its rules say.
    void fullFile_data()
    {
        // The section name is both the row name and the first value, so a failing row names its
        // loader. The expected text has to match PartnerMapDump::section() character for
        // character, separators and blanks included.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("expected");
        // pal before PAL: the first rank stays; 3.0 counts, 2.5, 0, -1, "3",
        // null and a missing rank do not; a Key 12 reads empty.
        QTest::newRow("PackagesHierarchieMapping") << "PackagesHierarchieMapping" << "CA=2;EA=1;PAL=3";
        QTest::newRow("SDPriorityList") << "SDPriorityList" << "AT01=3;DE01=1";
        // Two keys may share one value, as CS and PK do. The key pal keeps its lower case here,
        // while the hierarchy above gives PAL for the same spelling.
        QTest::newRow("PackagesTypesMapping") << "PackagesTypesMapping" << "CS=CASE;EA=BASE_UNIT_OR_EACH;PK=CASE;pal=PALLET";
        QTest::newRow("DocTypesMapping") << "DocTypesMapping" << "Image/PNG=PNG;image/jpeg=JPG";
        // Written 20-29 first; the second range from 1 is dropped; null
        // bounds, an empty kind and a negative bound are left out.
        QTest::newRow("DocArtsMapping") << "DocArtsMapping" << "[1-9:B,20-29:V]";
        // ItemRangeName and itemrangename stay separate entries, so these names are
        // case-sensitive, and Shared shows one name holding rules of both kinds. The list ending
        // in "true," has a last item that reads as empty text and is kept.
        QTest::newRow("GDSNMapping")
            << "GDSNMapping"
            << "ItemRangeName=[sd(ItemRangeName,SERIE,,[EA,1,2.5,true,]),sd(ItemRangeName,SERIE2,,[])];"
               "NOCONDITIONS=[bool(NOCONDITIONS,[],[])];"
               "Shared=[sd(Shared,FIELD_A,K,[]),bool(Shared,[CA],[ItemFlag:[Y,1]])];"
               "itemrangename=[sd(itemrangename,SERIE3,,[])]";
        // The adjacent literals form one string, so the blanks closing the first two pieces belong
        // to the compared text.
        QTest::newRow("DefaultValues")
            << "DefaultValues"
            << "simple[STATUS:QString A:11,MENGE:double 5:10,NULLED:QString :12,ABSENT:-:10] "
               "keys[USP:one//:12,USP:two//:10] "
               "replace[FARBE:QString rot>QString RED:10,MENGE:double 1>QString :10]";
        QTest::newRow("ProductUnitMapping") << "ProductUnitMapping" << "EA=EA|ST|PCE|[ItemKind:[1,A]];PL=PL|PAL||[]";
        QTest::newRow("DisplayKeyValuesMapping")
            << "DisplayKeyValuesMapping" << "DisplayType=DisplayType|none|[floor[DIS[ItemDisplay:[]]],[]]";
        // The heights 1200 and 1200.0 are equal as numbers but remain two items, because the list
        // holds texts. M2 has no conditions and still keeps its place.
        QTest::newRow("PalletMarkMapping")
            << "PalletMarkMapping" << "PALETTENKENNZEICHEN=PALETTENKENNZEICHEN||PL|[M1[Height:[1200,1200.0],NoValues:[]],M2[]]";
        // The rank is the key here, not the language, so DE can stand at rank 1 and again at rank
        // 3.
        QTest::newRow("Text1LanguagesPriorityMapping") << "Text1LanguagesPriorityMapping" << "1=DE;2=EN;3=DE";
        QTest::newRow("GS1DefaultData") << "GS1DefaultData" << "ItemDescription=[DE,,EN]";
        QTest::newRow("LeaderMapping") << "LeaderMapping" << "isLeader={ItemLeader=[X,]}";
        QTest::newRow("SeasonalityMapping")
            << "SeasonalityMapping"
            << "AllDropped=AllDropped|DROPPED|[];ItemsSeasonnality=ItemsSeasonnality|SAISON|[Sommer[S,1]]";
        QTest::newRow("PackagingConditionsMapping")
            << "PackagingConditionsMapping" << "NoTypes=NoTypes[];Verpackung=Verpackung[Karton[CA,1,2]]";
        QTest::newRow("ValidationMapping") << "ValidationMapping" << "ItemStatus=ItemStatus[1,2]";
        // The mapping keeps the languages as written, with the repeated de, the number 7 as text
        // and the empty entry. Repeats are only removed when CorvanaImportTables builds its
        // language list.
        QTest::newRow("ImportLanguages") << "ImportLanguages" << "[de,de,en-gb,7,]";
        // Within 10.1 the second AAA001 replaces the first, an AAA002
        // without entries keeps the earlier one; 9.0 has nothing; the empty
        // element name in 11.0 drops 11.0 and ends the section before 12.0.
        QTest::newRow("eClassesMapping")
            << "eClassesMapping"
            << "10.1={AAA001=[second|1[]||0|0|0|real];AAA002=[kept|1[]||5|0|1|real];"
               "AAA003=[0173-1#02-AAA003#001|1[Breite]|map1|6|4|3|int,|1[]||0|0|0|real]}";
        // The dump quotes these values so that blanks show: the number for P1 keeps its leading
        // and trailing blank, and an empty key is a valid entry.
        QTest::newRow("HerstellerILNMapping") << "HerstellerILNMapping" << "=\"4000003000003\";P1=\" 4000002000004 \"";
        QTest::newRow("TradeItemMapping") << "TradeItemMapping" << "1";
    }
    void fullFile()
    {
        QFETCH(QString, section);
        QFETCH(QString, expected);
        const CorvanaMappingRead read = CorvanaXMLImport::readMappingFile(partnermaploaders::fixture("iv-full.json"));
        // QCOMPARE leaves the function on a mismatch, so a file that was not read properly shows
        // up by its problems and not as a puzzling difference in one section.
        QCOMPARE(read.problems, QStringList());
        QCOMPARE(PartnerMapDump::section(read.mapping, section), expected);
    }

    // The minimal file fills the seven tables the import requires and no
    // other.
    void minimalFile()
    {
        const CorvanaMappingRead read = CorvanaXMLImport::readMappingFile(partnermaploaders::fixture("iv-minimal.json"));
        QCOMPARE(read.problems, QStringList());
        QCOMPARE(read.mapping.emptyRequiredSections(), QStringList());
        QStringList filled;
        // The walk goes over the sections the mapping itself lists, so a section added there is
        // covered here without a change to this test.
        for (const CorvanaMapping::Section &s : CorvanaMapping::sections()) {
            const QString dump = PartnerMapDump::section(read.mapping, QLatin1String(s.name));
            // An empty table does not dump as the same text in each section: it can be empty text,
            // "[]" for a list, "0" for the trade items, or the three empty groups of the default
            // values. A new form of empty dump has to be added here, or its section counts as
            // filled.
            if (!dump.isEmpty() && dump != QLatin1String("[]") && dump != QLatin1String("0")
                && !dump.startsWith(QLatin1String("simple[] keys[] replace[]")))
                filled.append(QLatin1String(s.name));
        }
        // The names come in the order of CorvanaMapping::sections(), so that order is checked too.
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro arguments at the commas inside the braces.
        QCOMPARE(filled, (QStringList{"PackagesHierarchieMapping", "SDPriorityList", "PackagesTypesMapping",
                                      "DocTypesMapping", "DocArtsMapping", "GDSNMapping",
                                      "Text1LanguagesPriorityMapping"}));
    }

    // Single rules on small files.
    void singleRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("expected");
        // The entry without a version ends the whole section, so the valid 10.1 after it is not
        // read either.
        QTest::newRow("first eClass without a version: nothing")
            << QByteArray(R"({"eClassesMapping":{"eClass":[{"Mapping":[{"ORVField":"A","MapEntries":[{}]}]},
                          {"Version":"10.1","Mapping":[{"ORVField":"A","MapEntries":[{}]}]}]}})")
            << "eClassesMapping" << "";
        // The later entry replaces the release as a whole: field A of the first one is gone and
        // not merged with B.
        QTest::newRow("same eClass version twice: the last")
            << QByteArray(R"({"eClassesMapping":{"eClass":[{"Version":"10.1","Mapping":[{"ORVField":"A","MapEntries":[{"AttributeId":"one"}]}]},
                          {"Version":"10.1","Mapping":[{"ORVField":"B","MapEntries":[{"AttributeId":"two"}]}]}]}})")
            << "eClassesMapping" << "10.1={B=[two|1[]||0|0|0|real]}";
        // Entry a has no lower bound and becomes 0-3. Entries b (1.5) and c ("7") also get the
        // lower bound 0, which a already holds, so both are dropped. The upper bound of d is one
        // more than a signed 32-bit number can hold and becomes 0, giving 8-0.
        QTest::newRow("bounds: missing, fraction and text give 0")
            << QByteArray(R"({"DocArtsMapping":{"DocArts":[{"To":3,"DocArt":"a"},{"From":1.5,"To":4,"DocArt":"b"},
                          {"From":"7","To":5,"DocArt":"c"},{"From":8,"To":2147483648,"DocArt":"d"}]}})")
            << "DocArtsMapping" << "[0-3:A,8-0:D]";
        QTest::newRow("trade items as an object: empty")
            << QByteArray(R"({"TradeItemMapping":{"tradeItemContactInformation":{}}})") << "TradeItemMapping" << "0";
        // The category isLeader is created as soon as the section holds any key, even one the
        // loader does not use. The next row shows that an empty section creates nothing.
        QTest::newRow("leader section with other keys only: the category")
            << QByteArray(R"({"LeaderMapping":{"other":1}})") << "LeaderMapping" << "isLeader={}";
        QTest::newRow("empty leader section: nothing")
            << QByteArray(R"({"LeaderMapping":{}})") << "LeaderMapping" << "";
        QTest::newRow("section as an array: empty")
            << QByteArray(R"({"SDPriorityList":[{"salesDataIds":[{"Key":"A","Rank":1}]}]})") << "SDPriorityList" << "";
        QTest::newRow("pallet mark without package type: no rule")
            << QByteArray(R"({"PalletMarkMapping":{"DestinationField":"F","Values":[{"Value":"m"}]}})")
            << "PalletMarkMapping" << "";
        // The package type is compared in upper case, so pl and PL are the same key. The second
        // entry is dropped whole: its default "c" does not fill the gap in the first, and the
        // third part stays empty.
        QTest::newRow("product units differing in case: the first whole")
            << QByteArray(R"({"ProductUnitMapping":{"ProductUnits":[{"PackageType":"pl","ProductUnit":"a"},
                          {"PackageType":"PL","ProductUnit":"b","Default":"c"}]}})")
            << "ProductUnitMapping" << "PL=PL|A||[]";
        // Cut to 32 bits, 4294967297 would become 1 and -2147483649 would become 2147483647, both
        // positive and so usable as ranks. The range has to be checked before the number is
        // narrowed.
        QTest::newRow("rank beyond 32 bits: refused")
            << QByteArray(R"({"SDPriorityList":{"salesDataIds":[{"Key":"A","Rank":4294967297},{"Key":"B","Rank":-2147483649}]}})")
            << "SDPriorityList" << "";
        // 4000001000005 does not fit 32 bits and still has to come out digit by digit, not rounded
        // or in exponent form. 1e21 is whole as well but beyond 64 bits, so it keeps the exponent.
        QTest::newRow("large whole number in a list: its digits")
            << QByteArray(R"({"ValidationMapping":{"validationFields":[{"Field":"F","values":[4000001000005,1e21,-0.5]}]}})")
            << "ValidationMapping" << "F=F[4000001000005,1e+21,-0.5]";
    }
    void singleRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, section);
        QFETCH(QString, expected);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        // Several rows expect an empty result, which broken JSON would give too. This check keeps
        // such a row from passing because of a typo in its text.
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(PartnerMapDump::section(CorvanaMapping::fromDocument(document.object()), section), expected);
    }

    // Only a loader's own table changes, and it is emptied first.
    void loaderReplacesItsTable()
    {
        // Two sections are filled at first, so that the second load can show both effects: the old
        // entry A disappears, and the languages stay.
        CorvanaMapping mapping = CorvanaMapping::fromDocument(
            partnermaploaders::parse(R"({"SDPriorityList":{"salesDataIds":[{"Key":"A","Rank":1}]},
                                         "ImportLanguages":{"Languages":["de"]}})"));
        // This document has no ImportLanguages section. The loader for the priority list must not
        // take that as a reason to clear the languages.
        mapping.loadSDPriorityList(partnermaploaders::parse(R"({"SDPriorityList":{"salesDataIds":[{"Key":"B","Rank":2}]}})"));
        QCOMPARE(PartnerMapDump::section(mapping, QStringLiteral("SDPriorityList")), QStringLiteral("B=2"));
        QCOMPARE(mapping.importLanguages, QStringList{QStringLiteral("de")});
    }

    // Ranges 1-9 and 20-29: the lower bound by the upper end decides.
    void docArtLookup_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("5") << 5 << "B";
        QTest::newRow("1") << 1 << "B";
        QTest::newRow("9") << 9 << "B";
        // The first range whose upper end reaches 15 is 20-29, but 15 lies below its lower bound,
        // so the gap gives no hit.
        QTest::newRow("15") << 15 << "unchanged";
        QTest::newRow("20") << 20 << "V";
        QTest::newRow("29") << 29 << "V";
        // No upper end reaches 30, so the search runs past the last range and must report a miss
        // without reading an entry there.
        QTest::newRow("30") << 30 << "unchanged";
        QTest::newRow("0") << 0 << "unchanged";
        QTest::newRow("-1") << -1 << "unchanged";
    }
    void docArtLookup()
    {
        QFETCH(int, number);
        QFETCH(QString, expected);
        const CorvanaMappingRead read = CorvanaXMLImport::readMappingFile(partnermaploaders::fixture("iv-full.json"));
        // The start value doubles as the mark for a miss: the lookup has to return false and leave
        // the text alone. Rows expecting "unchanged" therefore check the return value and the
        // untouched output together.
        QString docArt = QStringLiteral("unchanged");
        QCOMPARE(CorvanaMapping::lookupDocArt(read.mapping.docArtsMapping, number, docArt), expected != "unchanged");
        QCOMPARE(docArt, expected);
        QString untouched = QStringLiteral("unchanged");
        // With an empty table there is no range to compare with at all, so each number has to
        // miss, including those that hit above.
        QVERIFY(!CorvanaMapping::lookupDocArt({}, number, untouched));
        QCOMPARE(untouched, QStringLiteral("unchanged"));
    }

    void codes_data()
    {
        // Each text goes through all three decoders. A row expects a code from at most one of them
        // and the fallback from the others: LevelAll for the level, 0 for the unit and 0 for the
        // field type. Mixed spellings such as base, KG and BOOLEAN show that case does not matter.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("fieldType");
        QTest::newRow("empty") << "" << int(LevelAll) << 0 << 0;
        QTest::newRow("base lower case") << "base" << int(LevelBase) << 0 << 0;
        QTest::newRow("Pack") << "Pack" << int(LevelPack) << 0 << 0;
        QTest::newRow("KG") << "KG" << int(LevelAll) << 4 << 0;
        QTest::newRow("cm") << "cm" << int(LevelAll) << 1 << 0;
        QTest::newRow("M") << "M" << int(LevelAll) << 2 << 0;
        QTest::newRow("g") << "g" << int(LevelAll) << 3 << 0;
        QTest::newRow("cvlLocalString") << "cvlLocalString" << int(LevelAll) << 0 << 3;
        QTest::newRow("double") << "double" << int(LevelAll) << 0 << 6;
        QTest::newRow("BOOLEAN") << "BOOLEAN" << int(LevelAll) << 0 << 4;
    }
    void codes()
    {
        QFETCH(QString, text);
        QFETCH(int, level);
        QFETCH(int, unit);
        QFETCH(int, fieldType);
        // The level is cast because the column is declared as int and QCOMPARE needs the same type
        // on both sides.
        QCOMPARE(int(CorvanaMapping::levelFromText(text)), level);
        QCOMPARE(CorvanaMapping::measureUnitCode(text), unit);
        QCOMPARE(CorvanaMapping::fieldTypeCode(text), fieldType);
    }

    // A broken or incomplete file: one problem per fault, naming the file;
    // a parser error with the parser's message and offset.
    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("problems");
        const QByteArray minimal = [] {
            QFile file(partnermaploaders::fixture("iv-minimal.json"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // The expected text is built with Qt's own parser on the same bytes, so the rows do not
        // depend on the wording or offsets of a particular Qt version.
        const auto parserProblem = [](const QByteArray &bytes) {
            QJsonParseError error;
            QJsonDocument::fromJson(bytes, &error);
            return QStringLiteral("is not valid JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset);
        };
        QTest::newRow("empty file") << QByteArray() << QStringList{parserProblem(QByteArray())};
        // The cut falls just before a section name, so the outer object is left open and the
        // parser has to fail at the end of the text.
        const QByteArray cut = minimal.left(minimal.indexOf("\"DocArtsMapping\""));
        QTest::newRow("cut short") << cut << QStringList{parserProblem(cut)};
        QTest::newRow("trailing comma") << QByteArray("{\"SDPriorityList\": {},}")
                                        << QStringList{parserProblem("{\"SDPriorityList\": {},}")};
        // The byte 0xff cannot occur in UTF-8. The escaped quote after it also ends the hex
        // escape, which would otherwise take in further hex digits.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"ImportLanguages\": {\"Languages\": [\"\xff\"]}}")
                                       << QStringList{parserProblem("{\"ImportLanguages\": {\"Languages\": [\"\xff\"]}}")};
        QTest::newRow("top level an array") << QByteArray("[{}]") << QStringList{"does not hold a JSON object"};
        // Six of the seven required sections are missing. Problems are compared by position, so
        // this list also fixes the order in which they are reported, which differs from the
        // section order in minimalFile().
        QTest::newRow("only the package hierarchy")
            << QByteArray(R"({"PackagesHierarchieMapping":{"PackagesTypes":[{"Key":"EA","Rank":1}]}})")
            << QStringList{"gives no entries for \"SDPriorityList\"", "gives no entries for \"Text1LanguagesPriorityMapping\"",
                           "gives no entries for \"PackagesTypesMapping\"", "gives no entries for \"GDSNMapping\"",
                           "gives no entries for \"DocArtsMapping\"", "gives no entries for \"DocTypesMapping\""};
        QByteArray docArtsArray = minimal;
        // The search text has to match the fixture exactly, with its line breaks and indents. If
        // the fixture is laid out differently, nothing is replaced, the file stays valid and the
        // row fails for want of problems.
        docArtsArray.replace("\"DocArtsMapping\": {\n        \"DocArts\": [\n            { \"From\": 1, \"To\": 9, \"DocArt\": \"b\" }\n        ]\n    }",
                             "\"DocArtsMapping\": [ { \"From\": 1, \"To\": 9, \"DocArt\": \"b\" } ]");
        // One wrong shape gives two problems: first the section that is not an object, then the
        // required table left empty by it. The trade items below are not required and give only
        // the first kind.
        QTest::newRow("required section as an array")
            << docArtsArray
            << QStringList{"Section \"DocArtsMapping\" of the partner import mapping file", "gives no entries for \"DocArtsMapping\""};
        QByteArray tradeObject = minimal;
        tradeObject.replace("\"SDPriorityList\"", "\"TradeItemMapping\": {}, \"SDPriorityList\"");
        QTest::newRow("trade items as an object")
            << tradeObject << QStringList{"Section \"TradeItemMapping\" of the partner import mapping file"};
        QByteArray ranksRefused = minimal;
        // replace() changes each occurrence in the file, so both the sales data and the language
        // ranks are hit. A fraction and a number written as text are refused, as in the full file,
        // and the two tables end up empty.
        ranksRefused.replace("\"Rank\": 1 }", "\"Rank\": 1.5 }").replace("\"Rank\": 2 }", "\"Rank\": \"2\" }");
        QTest::newRow("every language rank refused")
            << ranksRefused
            << QStringList{"gives no entries for \"SDPriorityList\"", "gives no entries for \"Text1LanguagesPriorityMapping\""};
        // Valid JSON one byte over the limit (blanks after the object).
        QByteArray oversized = minimal;
        // The blanks bring the size to 8388609 bytes. White space after the top-level value is
        // allowed in JSON, so the size is the only reason left to refuse the file.
        oversized.append(QByteArray(CorvanaXMLImport::defaultMaxDocumentBytes + 1 - oversized.size(), ' '));
        QTest::newRow("larger than the limit") << oversized << QStringList{"is larger than 8388608 bytes and was not read"};
    }
    void brokenFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, problems);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("iv.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out the buffered bytes; without it the reader could find a shorter file.
        file.close();
        const CorvanaMappingRead read = CorvanaXMLImport::readMappingFile(path);
        // The count comes first: it catches surplus problems and keeps at(i) in the loop within
        // the list.
        QCOMPARE(read.problems.size(), problems.size());
        for (int i = 0; i < problems.size(); ++i) {
            // Only a part of each message is compared, since the path of the temporary file
            // changes from run to run. The path is checked separately below.
            QVERIFY2(read.problems.at(i).contains(problems.at(i)), qPrintable(read.problems.at(i)));
            QVERIFY2(read.problems.at(i).contains(path), qPrintable(read.problems.at(i)));
        }
    }

    // A path that cannot be read is a problem as well.
    void unreadablePath()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("iv.json"));
        // A folder with the name of the mapping file exists but cannot be read as a file, so a
        // mere check for existence would not catch it.
        QVERIFY(QDir().mkpath(folder));
        for (const QString &path : {folder, dir.filePath(QStringLiteral("missing.json"))}) {
            const CorvanaMappingRead read = CorvanaXMLImport::readMappingFile(path);
            // Exactly one problem: the required sections that are empty as a result must not be
            // reported on top.
            QCOMPARE(read.problems.size(), 1);
            QVERIFY2(read.problems.first().contains(QStringLiteral("could not be read")), qPrintable(read.problems.first()));
        }
    }
};

IV_TEST_CLASS(PartnerMapLoadersTest)
#include "tst_partner_map_loaders.moc"
