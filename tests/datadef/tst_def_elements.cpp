/*
 * Reads small JSON snippets through the element classes, checks what the accessors return and, for
 * most elements, writes the result out and reads it again to show that nothing more is lost. A
 * slot ending in _data fills the rows over which Qt Test runs the slot of the same name, with
 * QFETCH taking each value by its column name. Types and foreign-key actions appear as bare
 * integers, so the rows pin the numeric codes along with the words. The tests share no state and
 * can run in any order.
 */
#include "TestMain.h"

#include "core/datadef/OV_DataParameter.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_Identifier.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_SqlField.h"
#include "core/datadef/OV_XmlChildMapping.h"
#include "core/QtCompat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Malformed JSON ends the whole run through qFatal, so a typo in a literal cannot pass as an empty
// list.
QJsonArray parseArray(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", qPrintable(error.errorString()));
    // Valid JSON that is not an array still arrives here and yields an empty array.
    return doc.array();
}

} // namespace

// The column, foreign-key, index and child-mapping elements of the
// definition documents, and the identifier check for names reaching SQL.
class TestDefElements : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The two expectations part in a single row: tableName also lets one schema qualifier through,
    // which plain refuses.
    void identifier_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("tableName");
        QTest::newRow("letters") << "Article" << true << true;
        QTest::newRow("underscore digits") << "_col_2" << true << true;
        QTest::newRow("leading digit") << "2col" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("blank") << "a b" << false << false;
        QTest::newRow("quote") << "a`b" << false << false;
        QTest::newRow("double quote") << "a\"b" << false << false;
        QTest::newRow("statement") << "x; DROP TABLE Article" << false << false;
        QTest::newRow("comment") << "x--" << false << false;
        // Letters outside ASCII are refused, although Unicode counts them as letters.
        QTest::newRow("umlaut") << QString::fromUtf8("Größe") << false << false;
        QTest::newRow("schema qualified") << "eclass.sys_class_system" << false << true;
        QTest::newRow("two qualifiers") << "a.b.c" << false << false;
        // A dot alone does not make a qualified name; the parts on both sides of it must be
        // filled.
        QTest::newRow("empty qualifier") << ".table" << false << false;
        QTest::newRow("trailing dot") << "schema." << false << false;
        // Boundary pair: 64 characters pass both checks and 65 fail both.
        QTest::newRow("64 chars") << QString(64, QLatin1Char('a')) << true << true;
        QTest::newRow("65 chars") << QString(65, QLatin1Char('a')) << false << false;
    }
    void identifier()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QFETCH(bool, tableName);
        QCOMPARE(OV_Identifier::isPlain(name), plain);
        QCOMPARE(OV_Identifier::isPlainTableName(name), tableName);
        QStringList errors;
        const bool accepted = OV_Identifier::check(QStringLiteral("column"), name, errors);
        // check() is more lenient than isPlain(): an empty name passes, so an element without a
        // name raises no message. For "" plain is false, yet accepted must be true with no error;
        // for "a b" accepted must be false with exactly one.
        QCOMPARE(accepted, plain || name.isEmpty());
        QCOMPARE(errors.size(), accepted ? 0 : 1);
        // The message has to quote the refused name. first() is safe to call because the size
        // comparison above leaves the function when the list is empty.
        if (!accepted)
            QVERIFY(errors.first().contains(name));
    }

    // type is the Qt meta-type id that the word must map to, for example String to 10 and Uuid to
    // 30, with 0 for no type. An invalid defaultValue stands for a column without default.
    void columnFromJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<bool>("autoValue");
        QTest::newRow("string") << R"({"name":"Name","length":25,"type":"String"})" << "Name" << 25 << 10
                                << QVariant() << false;
        // A missing length reads as 0, not as the -1 of a default-constructed field;
        // emptyDescriptor() shows the other value.
        QTest::newRow("no length") << R"({"name":"A","type":"Int"})" << "A" << 0 << 2 << QVariant() << false;
        QTest::newRow("length -1") << R"({"name":"A","type":"Uuid","length":-1})" << "A" << -1 << 30
                                   << QVariant() << false;
        // 2.5 is not cut to 2. A length that is no whole number falls back to 0, just like the
        // text "7" in the next row.
        QTest::newRow("length fraction") << R"({"name":"A","type":"Int","length":2.5})" << "A" << 0 << 2
                                         << QVariant() << false;
        QTest::newRow("length text") << R"({"name":"A","type":"Int","length":"7"})" << "A" << 0 << 2
                                     << QVariant() << false;
        // Type words are case-sensitive: "string" ends at 0 like a word that does not exist.
        QTest::newRow("lower-case type") << R"({"name":"A","type":"string"})" << "A" << 0 << 0 << QVariant()
                                         << false;
        QTest::newRow("unknown type") << R"({"name":"A","type":"Text"})" << "A" << 0 << 0 << QVariant() << false;
        // The default stays the text "5" although the column is Int; reading does not convert it
        // to the column type.
        QTest::newRow("default") << R"({"name":"A","type":"Int","defaultValue":"5"})" << "A" << 0 << 2
                                 << QVariant(QStringLiteral("5")) << false;
        QTest::newRow("auto") << R"({"name":"A","type":"LongLong","auto":true})" << "A" << 0 << 4 << QVariant()
                              << true;
        // Only a JSON boolean switches auto on; the text "true" leaves it off.
        QTest::newRow("auto not bool") << R"({"name":"A","type":"Bool","auto":"true"})" << "A" << 0 << 1
                                       << QVariant() << false;
        QTest::newRow("gui type") << R"({"name":"A","type":"Font"})" << "A" << 0 << 64 << QVariant() << false;
    }
    void columnFromJson()
    {
        QFETCH(QString, json);
        QFETCH(QString, name);
        QFETCH(int, length);
        QFETCH(int, type);
        QFETCH(QVariant, defaultValue);
        QFETCH(bool, autoValue);
        QList<OV_SqlField> list;
        // The list is not empty on purpose: listFromJson() appends, so this entry must survive and
        // the parsed column is expected at index 1.
        list.append(OV_SqlField(QStringLiteral("earlier"), 10));
        const QJsonArray array = QJsonArray{QJsonDocument::fromJson(json.toUtf8()).object()};
        // The return value must equal the array that was passed in.
        QCOMPARE(OV_SqlField::listFromJson(array, list), array);
        QCOMPARE(list.size(), 2);
        const OV_SqlField &field = list.at(1);
        QCOMPARE(field.name(), name);
        QCOMPARE(field.length(), length);
        QCOMPARE(field.type(), type);
        // Whether there is a default is compared first; the value itself is compared only for rows
        // that give one.
        QCOMPARE(Qt5Compat::isNull(field.defaultValue()), !defaultValue.isValid());
        if (defaultValue.isValid())
            QCOMPARE(field.defaultValue(), defaultValue);
        QCOMPARE(field.isAutoValue(), autoValue);
        // None of the rows has a member for these two, so they show what a column gets when the
        // JSON says nothing.
        QVERIFY(field.isUserField());
        QVERIFY(!field.isSecret());

        // Written back and read again, the five members survive.
        QList<OV_SqlField> again;
        // Lossy input has settled by now: for the type "Text" the field already holds 0, and the
        // round trip is measured against that 0, not against the word in the row.
        OV_SqlField::listFromJson(OV_SqlField::listToJson(QList<OV_SqlField>{field}), again);
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.first(), field);
    }

    // Defaults are written as text whatever their type, so the int 5 becomes "5" and comes back as
    // a string variant. Code that compares a default before and after saving must allow for that
    // change.
    void columnToJson()
    {
        OV_SqlField field(QStringLiteral("Count"), 2);
        field.setDefaultValue(5);
        field.setLength(-1);
        const QJsonObject object = OV_SqlField::toJson(field);
        QCOMPARE(object.value("defaultValue").toString(), QStringLiteral("5"));
        QCOMPARE(object.value("length").toInt(), -1);
        QCOMPARE(object.value("type").toString(), QStringLiteral("Int"));
        // The fallback true makes this fail if the member is missing, so auto has to be written
        // even when it is false.
        QCOMPARE(object.value("auto").toBool(true), false);

        // 999 has no type word. The writer then puts "Invalid" instead of leaving the member out,
        // whereas a default that was never set leaves no member at all.
        OV_SqlField unnamedType(QStringLiteral("X"), 999);
        const QJsonObject invalid = OV_SqlField::toJson(unnamedType);
        QCOMPARE(invalid.value("type").toString(), QStringLiteral("Invalid"));
        QVERIFY(!invalid.contains("defaultValue"));

        QList<OV_SqlField> read;
        OV_SqlField::listFromJson(QJsonArray{object}, read);
        QCOMPARE(read.first().defaultValue(), QVariant(QStringLiteral("5")));
    }

    // Guards against a default carried over from one array entry to the next: B names none and
    // must not show the "x" of A.
    void columnListKeepsDefaultsApart()
    {
        QList<OV_SqlField> list;
        OV_SqlField::listFromJson(parseArray(R"([{"name":"A","type":"String","defaultValue":"x"},
                                                 {"name":"B","type":"String"}])"),
                                  list);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).defaultValue().toString(), QStringLiteral("x"));
        QVERIFY(Qt5Compat::isNull(list.at(1).defaultValue()));
    }

    // An empty descriptor has type 0 and length -1. Linking hands out such a descriptor for a
    // column that the table definition does not describe, so callers can tell it from a real one
    // by isEmptyDescriptor().
    void emptyDescriptor()
    {
        const OV_SqlField empty;
        QVERIFY(empty.isEmptyDescriptor());
        QCOMPARE(empty.type(), 0);
        QCOMPARE(empty.length(), -1);
        QVERIFY(!empty.aggregateMax());
        QVERIFY(empty.valueExpression().isEmpty());
        QVERIFY(empty.valueFieldIds().isEmpty());
        // The third constructor argument comes back as aggregateMax(); it is false on the
        // default-constructed field above.
        OV_SqlField typed(QStringLiteral("A"), 30, true);
        QVERIFY(!typed.isEmptyDescriptor());
        QVERIFY(typed.aggregateMax());
        QCOMPARE(typed.metaType().id(), int(QMetaType::QUuid));
        // type() and metaType() are two views of one value: 30 is read as QUuid, and setting
        // QString here must make type() return 10.
        typed.setMetaType(QMetaType(QMetaType::QString));
        QCOMPARE(typed.type(), 10);
    }

    // Several words lead to one action: whatever is not an exact match, such as "cascade" or an
    // empty text, becomes 2. That is why written differs from word in the last two rows.
    void actionWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("written");
        QTest::newRow("no action") << "NO ACTION" << 0 << "NO ACTION";
        QTest::newRow("cascade") << "CASCADE" << 1 << "CASCADE";
        QTest::newRow("restrict") << "RESTRICT" << 2 << "RESTRICT";
        QTest::newRow("set null") << "SET NULL" << 3 << "SET NULL";
        QTest::newRow("lower case") << "cascade" << 2 << "RESTRICT";
        QTest::newRow("empty") << "" << 2 << "RESTRICT";
    }
    void actionWords()
    {
        QFETCH(QString, word);
        QFETCH(int, action);
        QFETCH(QString, written);
        QCOMPARE(OV_ForeignKeyAction::actionForWord(word), action);
        // Starts from the code and not from the word, so "cascade" goes to 2 and from there to
        // "RESTRICT".
        QCOMPARE(OV_ForeignKeyAction::wordForAction(action), written);
    }

    void foreignKeyFromJson()
    {
        QList<OV_ForeignKeyDef> keys;
        // The first key is complete but has no "sequence", the second depends on it, and the third
        // has next to nothing. QJsonObject hands out its members sorted by name, so the order B, A
        // of the second key can only come from "sequence".
        OV_ForeignKeyDef::listFromJson(parseArray(R"([
            {"name":"fk1","referenceTable":"Article","referenceFields":{"ArticleId":"Id"},
             "onDelete":"CASCADE","onUpdate":"SET NULL","ignoreForHistoryTables":true},
            {"name":"fk2","referenceTable":"Texts","referenceFields":{"B":"RB","A":"RA"},
             "sequence":["B","A"],"onDelete":"cascade"},
            {"referenceTable":"T","ignoreForHistoryTables":"yes"}
        ])"), keys);
        QCOMPARE(keys.size(), 3);

        QCOMPARE(keys[0].name, QStringLiteral("fk1"));
        QCOMPARE(keys[0].referenceTable(), QStringLiteral("Article"));
        // Without "sequence" the columns are taken from the members of referenceFields.
        QCOMPARE(keys[0].fields(), QStringList{"ArticleId"});
        QCOMPARE(keys[0].referenceField("ArticleId"), QStringLiteral("Id"));
        QCOMPARE(keys[0].onDelete(), 1);
        QCOMPARE(keys[0].onUpdate(), 3);
        QVERIFY(keys[0].ignoreForHistoryTables());

        QCOMPARE(keys[1].fields(), (QStringList{"B", "A"}));
        // Two ways to reach the fallback 2: onDelete has a word in the wrong case, onUpdate is
        // missing altogether.
        QCOMPARE(keys[1].onDelete(), 2);
        QCOMPARE(keys[1].onUpdate(), 2);
        QVERIFY(!keys[1].ignoreForHistoryTables());

        // A key without name and columns is still added to the list and not skipped. Its "yes" is
        // no JSON boolean, so the flag stays false.
        QVERIFY(keys[2].name.isEmpty());
        QVERIFY(keys[2].fields().isEmpty());
        QVERIFY(!keys[2].ignoreForHistoryTables());

        // Round trip; a key read without "sequence" writes its column list.
        const QJsonArray written = OV_ForeignKeyDef::listToJson(keys);
        QCOMPARE(written.at(0).toObject().value("sequence").toArray(), QJsonArray{"ArticleId"});
        // A flag that is false leaves no member behind, and a missing member reads as false again.
        QVERIFY(!written.at(1).toObject().contains("ignoreForHistoryTables"));
        QCOMPARE(written.at(1).toObject().value("onDelete").toString(), QStringLiteral("RESTRICT"));
        QList<OV_ForeignKeyDef> again;
        OV_ForeignKeyDef::listFromJson(written, again);
        // Holds for the nameless third key as well; the order of the columns must survive because
        // fields() is what SQL is built around here only through "sequence".
        QCOMPARE(again, keys);
    }

    // An action code without a word does not survive saving: 7 is written as no usable word, and
    // reading that gives 2. The valid onUpdate code 1 next to it must come back unchanged.
    void foreignKeyUnknownActionWritesEmpty()
    {
        OV_ForeignKeyDef key(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("Id"), 7, 1);
        const QJsonObject object = OV_ForeignKeyDef::toJson(key);
        QCOMPARE(object.value("onDelete").toString(), QString());
        OV_ForeignKeyDef read;
        OV_ForeignKeyDef::fromJson(object, read);
        QCOMPARE(read.onDelete(), 2);
        QCOMPARE(read.onUpdate(), 1);
    }

    // Each row starts from the key A>RA,B>RB. pairs spells the expected mapping as
    // column>reference in column order, so "X>RA,B>RB" says that a renamed column keeps its place
    // and its reference column.
    void foreignKeyEditing_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("pairs");
        QTest::newRow("rename first") << 0 << "X" << true << QStringList{"X", "B"} << "X>RA,B>RB";
        // Renaming a column to its own name counts as success and must not lose the pair, as
        // removing the old entry after inserting the new one would.
        QTest::newRow("same name") << 1 << "B" << true << QStringList{"A", "B"} << "A>RA,B>RB";
        // With two columns, position 2 is the first one past the end. A refused position leaves
        // the key as it was.
        QTest::newRow("at length") << 2 << "X" << false << QStringList{"A", "B"} << "A>RA,B>RB";
        QTest::newRow("negative") << -1 << "X" << false << QStringList{"A", "B"} << "A>RA,B>RB";
    }
    void foreignKeyEditing()
    {
        QFETCH(int, pos);
        QFETCH(QString, column);
        QFETCH(bool, result);
        QFETCH(QStringList, fields);
        QFETCH(QString, pairs);
        // The constructor already creates the first pair, A to RA; addReference() puts the second
        // behind it.
        OV_ForeignKeyDef key(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("RA"), 1, 1);
        key.addReference(QStringLiteral("B"), QStringLiteral("RB"));
        QCOMPARE(key.setField(pos, column), result);
        QCOMPARE(key.fields(), fields);
        QStringList actual;
        // Walks the columns in their order and looks up each reference by name, so order and
        // mapping are checked together.
        for (const QString &field : key.fields())
            actual.append(field + QLatin1Char('>') + key.referenceField(field));
        QCOMPARE(actual.join(QLatin1Char(',')), pairs);
        // The loop above sees only names listed in fields(). This count catches an old column name
        // left in the mapping after a rename.
        QCOMPARE(key.referenceFields().size(), 2);
    }

    void foreignKeyReferences()
    {
        OV_ForeignKeyDef key;
        QCOMPARE(key.onDelete(), 2);
        // A new key has no columns, so even position 0 is out of range.
        QVERIFY(!key.setReferenceField(0, QStringLiteral("X")));
        key.addReference(QStringLiteral("A"), QStringLiteral("RA"));
        // Inserting at the front moves A from position 0 to 1, which is why the next change of a
        // reference column addresses 1.
        key.addReferenceFirst(QStringLiteral("ChangeId"), QStringLiteral("ChangeId"));
        QCOMPARE(key.fields(), (QStringList{"ChangeId", "A"}));
        QVERIFY(key.setReferenceField(1, QStringLiteral("RA2")));
        QCOMPARE(key.referenceField(QStringLiteral("A")), QStringLiteral("RA2"));
        // An unknown column yields an empty text, and the count below shows that asking for it
        // adds no entry to the mapping.
        QCOMPARE(key.referenceField(QStringLiteral("Unknown")), QString());
        QCOMPARE(key.referenceFields().size(), 2);
    }

    // refused counts names, not keys. The table name "s.T" passes because one qualifier is allowed
    // there, and a key without a name is not counted for that.
    void foreignKeyRefusedNames_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("refused");
        QTest::newRow("plain") << R"({"name":"fk","referenceTable":"s.T","referenceFields":{"A":"B"}})" << 0;
        QTest::newRow("bad name") << R"({"name":"fk x","referenceTable":"T","referenceFields":{"A":"B"}})" << 1;
        QTest::newRow("bad table") << R"({"referenceTable":"T;--","referenceFields":{"A":"B"}})" << 1;
        // Escaped and not a raw literal, because the characters )" after B would end it early. The
        // column and its reference column are both bad, hence 2.
        QTest::newRow("bad columns") << "{\"referenceTable\":\"T\",\"referenceFields\":{\"A`\":\"B)\"}}" << 2;
        // The names in referenceFields are fine here; the one refusal comes from "sequence", which
        // is checked on its own.
        QTest::newRow("bad sequence") << "{\"referenceTable\":\"T\",\"referenceFields\":{\"A\":\"B\"},\"sequence\":[\"A (\"]}" << 1;
    }
    void foreignKeyRefusedNames()
    {
        QFETCH(QString, json);
        QFETCH(int, refused);
        OV_ForeignKeyDef key;
        // A bad name does not stop the reading: the key is filled first and asked for its refused
        // names afterwards.
        OV_ForeignKeyDef::fromJson(QJsonDocument::fromJson(json.toUtf8()).object(), key);
        QCOMPARE(key.refusedNames().size(), refused);
    }

    void indexJson()
    {
        QList<OV_IndexDef> indexes;
        // The columns of the first index are deliberately not in alphabetical order, since the
        // order is part of an index and must be kept. The second index leaves out "unique" and
        // "fields" and must read as not unique and without columns.
        OV_IndexDef::listFromJson(parseArray(R"([{"name":"ix1","unique":true,"fields":["B","A"]},
                                                 {"name":"ix2"}])"),
                                  indexes);
        QCOMPARE(indexes.size(), 2);
        QVERIFY(indexes[0].isUnique());
        QCOMPARE(indexes[0].name(), QStringLiteral("ix1"));
        QCOMPARE(indexes[0].fieldNames(), (QStringList{"B", "A"}));
        // The JSON says nothing about a direction, and the column must then be ascending.
        QVERIFY(!indexes[0].index().isDescending(0));
        QVERIFY(!indexes[1].isUnique());
        QVERIFY(indexes[1].fieldNames().isEmpty());

        QList<OV_IndexDef> again;
        OV_IndexDef::listFromJson(OV_IndexDef::listToJson(indexes), again);
        QCOMPARE(again, indexes);

        // The index name is acceptable, so the single refusal is the column with the blank.
        OV_IndexDef bad(QStringLiteral("ix"), {QStringLiteral("a b")});
        QCOMPARE(bad.refusedNames().size(), 1);
    }

    void childMappingJson()
    {
        QList<OV_XmlChildMapping> children;
        // The second mapping has neither a child name nor attributes; it must still be read, with
        // both empty.
        OV_XmlChildMapping::listFromJson(parseArray(R"([
            {"childName":"PRICE","columnAsTagValue":"Value","columnAsAttributes":["Currency","Type"]},
            {"columnAsTagValue":"Text"}])"),
                                         children);
        QCOMPARE(children.size(), 2);
        QCOMPARE(children[0].childName, QStringLiteral("PRICE"));
        QCOMPARE(children[0].columnAsAttributes, (QStringList{"Currency", "Type"}));
        QVERIFY(children[1].childName.isEmpty());
        QVERIFY(children[1].columnAsAttributes.isEmpty());
        const QJsonArray written = OV_XmlChildMapping::listToJson(children);
        // toArray() gives an empty array for an empty list and for a missing member alike, so this
        // accepts either form of writing.
        QCOMPARE(written.at(1).toObject().value("columnAsAttributes").toArray(), QJsonArray());
        QList<OV_XmlChildMapping> again;
        OV_XmlChildMapping::listFromJson(written, again);
        QCOMPARE(again, children);
    }

    void dataParameterJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("writtenType");
        // The raw literal keeps both backslashes and the JSON parser turns them into one, so the
        // stored expression is ^\d+$.
        QTest::newRow("full") << R"({"dataDefId":"article__EAN","type":"Double","maxLen":14,"inputMask":"999","regExp":"^\\d+$"})"
                              << "article__EAN" << 6 << 14 << "Double";
        // A missing maxLen reads as 0, while a new OV_DataParameter has -1, as
        // dataParameterSharing() shows.
        QTest::newRow("only key") << R"({"dataDefId":"X"})" << "X" << 0 << 0 << "Invalid";
        // The word "Decimal" is lost on reading: the type becomes 0 and is written as "Invalid".
        // The length 3 is kept regardless.
        QTest::newRow("unknown type") << R"({"dataDefId":"X","type":"Decimal","maxLen":3})" << "X" << 0 << 3
                                      << "Invalid";
    }
    void dataParameterJson()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        QFETCH(int, type);
        QFETCH(int, maxLength);
        QFETCH(QString, writtenType);
        QList<OV_DataParameter> list;
        const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
        OV_DataParameter::listFromJson(QJsonArray{object}, list);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].dataDefId(), key);
        QCOMPARE(list[0].variantType(), type);
        QCOMPARE(list[0].maxLength(), maxLength);
        // The expected texts come from the parsed input, where a missing member gives an empty
        // text, so the same lines serve rows without mask and expression.
        QCOMPARE(list[0].inputMask(), object.value("inputMask").toString());
        QCOMPARE(list[0].regExp(), object.value("regExp").toString());

        const QJsonObject written = OV_DataParameter::listToJson(list).at(0).toObject();
        QCOMPARE(written.value("type").toString(), writtenType);
        QCOMPARE(written.value("maxLen").toInt(), maxLength);
        QList<OV_DataParameter> again;
        OV_DataParameter::listFromJson(QJsonArray{written}, again);
        QCOMPARE(again[0].dataDefId(), key);
        // In two of the rows the written word is "Invalid", which must lead back to 0.
        QCOMPARE(again[0].variantType(), type);
        QCOMPARE(again[0].regExp(), list[0].regExp());
    }

    // Copies of a data parameter share one block of data and do not detach on writing. A copy is
    // therefore no snapshot: a change through one handle shows in all the others.
    void dataParameterSharing()
    {
        const OV_DataParameter fresh;
        QCOMPARE(fresh.variantType(), 0);
        QCOMPARE(fresh.maxLength(), -1);
        QVERIFY(fresh.dataDefId().isEmpty());

        OV_DataParameter a;
        OV_DataParameter b = a;
        b.setMaxLength(40);
        QCOMPARE(a.maxLength(), 40);
        // c has data of its own until the assignment, which must drop it and join the block of a.
        // The mask set through c is then read through b, the third handle on that block.
        OV_DataParameter c;
        c = a;
        QVERIFY(c.sharesDataWith(a));
        c.setInputMask(QStringLiteral("000"));
        QCOMPARE(b.inputMask(), QStringLiteral("000"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so its generated .moc code must be
// included here, after the complete class; otherwise the meta-object and the test slots would be
// missing when linking.
IV_TEST_CLASS(TestDefElements)
#include "tst_def_elements.moc"
