// The validation records: sharing rules, field keys, the binary config data
// and the profile-file form.

#include "TestMain.h"

#include "core/items/OV_ValidationError.h"
#include "validation/OV_ValidationProfileEntry.h"

#include <QBinaryJson>
#include <QJsonDocument>
#include <QTest>

namespace {

// Gives a check with the same texts but new ids on each call, so two samples can be compared by
// text but not by id. Quotes, a tab, an emoji and non-Latin letters make sure that the storage
// forms are tried with characters that need escaping or more than one byte.
OV_ValidationDefEntry sampleCheck()
{
    OV_ValidationDefEntry check;
    check.setId(QUuid::createUuid());
    check.setGroupId(QUuid::createUuid());
    check.setName(QStringLiteral("ME102 - Artikel ohne Bildzuordnung 🖼"));
    check.setDescription(QStringLiteral("ਪੰਜਾਬੀ\ttab"));
    check.setExpression(QStringLiteral("return getData(\"EAN\") != \"\";"));
    // The script is the expression wrapped in a function. It is set by hand, so the tests do not
    // rely on it being derived from the expression.
    check.setFinalScript(QStringLiteral("(function(){ return getData(\"EAN\") != \"\";})"));
    check.setErrorMessage(QStringLiteral("EAN fehlt – \"bitte\" prüfen"));
    check.setVariables({QStringLiteral("EAN"), QStringLiteral("TEXT1")});
    return check;
}

} // namespace

// Works on records in memory, without a database. The test functions share no state, so there is
// no init, and each can run alone.
class TestValidationRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checksAndGroupsShareProfilesAndLinksCopy()
    {
        // Checks and groups act as handles to one payload: a name set through the copy shows in
        // the original. Code that needs an independent check has to build a new record, since
        // copying is not enough.
        OV_ValidationDefEntry check = sampleCheck();
        OV_ValidationDefEntry copy(check);
        copy.setName(QStringLiteral("renamed"));
        QCOMPARE(check.name(), QStringLiteral("renamed"));
        // Assignment is tried apart from the copy constructor: a record that already exists gives
        // up its own payload and joins the other's.
        OV_ValidationDefEntry assigned;
        assigned = check;
        assigned.setErrorMessage(QStringLiteral("m"));
        QCOMPARE(check.errorMessage(), QStringLiteral("m"));

        OV_ValidationGroup group;
        OV_ValidationGroup groupCopy = group;
        groupCopy.setName(QStringLiteral("g"));
        QCOMPARE(group.name(), QStringLiteral("g"));

        // Profiles behave as values. Name, email and the group list are each changed on the copy,
        // and the original has to keep its name and stay empty in the other two.
        OV_ValidationProfileEntry profile;
        profile.setName(QStringLiteral("a"));
        OV_ValidationProfileEntry profileCopy = profile;
        profileCopy.setName(QStringLiteral("b"));
        profileCopy.setValue(OV_ValidationProfileEntry::FieldEmail, QStringLiteral("x@y.de"));
        profileCopy.addGroup(group);
        QCOMPARE(profile.name(), QStringLiteral("a"));
        QVERIFY(profile.email().isEmpty());
        QVERIFY(profile.groups().isEmpty());

        // A link is a value as well, so clearing the copy's group id leaves the original's id in
        // place.
        OV_ValidationProfileToGroup link(QUuid::createUuid(), QUuid::createUuid());
        OV_ValidationProfileToGroup linkCopy = link;
        linkCopy.setGroupId(QUuid());
        QVERIFY(!link.groupId().isNull());
    }

    void uuidKeys_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QUuid>("expected");
        // Ids are accepted as a QUuid or as the 16 bytes of its binary form. Text is not parsed,
        // even when it spells a valid id, and 15 bytes are one too few; both end as a null id, as
        // does an invalid value.
        const QUuid id = QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"));
        QTest::newRow("QUuid") << QVariant(id) << id;
        QTest::newRow("16 raw bytes") << QVariant(id.toRfc4122()) << id;
        QTest::newRow("text form") << QVariant(id.toString()) << QUuid();
        QTest::newRow("15 bytes") << QVariant(id.toRfc4122().left(15)) << QUuid();
        QTest::newRow("invalid") << QVariant() << QUuid();
    }
    void uuidKeys()
    {
        QFETCH(QVariant, given);
        QFETCH(QUuid, expected);
        OV_ValidationDefEntry check;
        OV_ValidationGroup group;
        OV_ValidationProfileEntry profile;
        OV_ValidationProfileToGroup link;
        // For a check, setValue returns true for each given value, including those that leave the
        // id null. The return value tells that the key was handled, not that the id was usable.
        QVERIFY(check.setValue(357, given));
        QVERIFY(check.setValue(358, given));
        group.setValue(357, given);
        profile.setValue(357, given);
        // The link has its own two keys for its ids, while check, group and profile share 357 for
        // theirs.
        link.setValue(10306, given);
        link.setValue(10307, given);
        QCOMPARE(check.id(), expected);
        QCOMPARE(check.groupId(), expected);
        QCOMPARE(group.id(), expected);
        QCOMPARE(profile.id(), expected);
        QCOMPARE(link.profileId(), expected);
        QCOMPARE(link.groupId(), expected);
    }

    void keysWithoutField()
    {
        OV_ValidationDefEntry check = sampleCheck();
        QVERIFY(!check.value(360).isValid());
        // The write is accepted although a check keeps nothing under this key, so the read that
        // follows is still invalid. A caller cannot take true as proof that the value was stored.
        QVERIFY(check.setValue(360, QStringLiteral("domain")));
        QVERIFY(!check.value(360).isValid());
        QVERIFY(!check.value(999).isValid());
        OV_ValidationGroup group;
        QVERIFY(!group.value(360).isValid());
        OV_ValidationProfileEntry profile;
        // The same key does have a field in a profile, where it reads the email. What a key means
        // thus depends on the record type.
        profile.setEmail(QStringLiteral("qs@example.de"));
        QCOMPARE(profile.value(360).toString(), QStringLiteral("qs@example.de"));
    }

    void customMessageIsNullWhenEmpty()
    {
        OV_ValidationDefEntry check;
        // A message that is not set reads as an invalid QVariant and not as an empty text, so
        // isValid is enough to tell the two cases apart. Setting an empty string keeps it that
        // way.
        QVERIFY(!check.value(366).isValid());
        check.setCustomErrorMessage(QString());
        QVERIFY(!check.value(366).isValid());
        // Writing by key and reading by the named getter have to reach the same field.
        check.setValue(366, QStringLiteral("Bitte Bild 📷 ergänzen"));
        QCOMPARE(check.value(366).toString(), QStringLiteral("Bitte Bild 📷 ergänzen"));
        QCOMPARE(check.customErrorMessage(), QStringLiteral("Bitte Bild 📷 ergänzen"));
    }

    void configDataRoundTrip()
    {
        const OV_ValidationDefEntry check = sampleCheck();
        const QByteArray bytes = check.value(OV_ValidationDefEntry::FieldConfigData).toByteArray();
        // Binary JSON, not text.
        QVERIFY(QJsonDocument::fromJson(bytes).isNull());
        // The same bytes that the text parser refuses have to open as binary JSON, with an object
        // at the top.
        const QJsonObject config = QBinaryJson::fromBinaryData(bytes).object();
        QCOMPARE(config.value("version").toInt(), 1);
        // QJsonObject returns its keys sorted, hence the alphabetical list. The spelling
        // expresion, with a single s, belongs to the stored form, so changing it would make
        // existing data read as having no expression. The check's id, name and description are not
        // part of this data.
        QCOMPARE(config.keys(), (QStringList{"errorMessage", "expresion", "finalScript", "variables", "version"}));

        // The reading record starts out empty, so each text that matches below must have come from
        // the bytes.
        OV_ValidationDefEntry read;
        read.setValue(OV_ValidationDefEntry::FieldConfigData, bytes);
        QCOMPARE(read.expression(), check.expression());
        QCOMPARE(read.finalScript(), check.finalScript());
        QCOMPARE(read.errorMessage(), check.errorMessage());
        QCOMPARE(read.variables(), check.variables());
    }

    void configDataThatChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // All three texts are present and differ from the sample's, so the missing version is the
        // only reason for this object to be ignored.
        QJsonObject noVersion{{"expresion", "x"}, {"errorMessage", "y"}, {"finalScript", "z"}};
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no version") << QBinaryJson::toBinaryData(QJsonDocument(noVersion));
        // This text does carry a version, but as plain JSON; it is refused for its form, not for
        // its content.
        QTest::newRow("not binary JSON") << QByteArray("{\"version\":1}");
    }
    void configDataThatChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        OV_ValidationDefEntry check = sampleCheck();
        // A second sample is built because a copy of check would share its payload. Such a copy
        // would change together with check, and the comparisons below would pass whatever
        // happened.
        const OV_ValidationDefEntry before = sampleCheck();
        check.setValue(OV_ValidationDefEntry::FieldConfigData, bytes);
        QCOMPARE(check.expression(), before.expression());
        QCOMPARE(check.errorMessage(), before.errorMessage());
        QCOMPARE(check.finalScript(), before.finalScript());
        QCOMPARE(check.variables(), before.variables());
    }

    void configWithMissingMembersClearsThem()
    {
        OV_ValidationDefEntry check = sampleCheck();
        // Any member that the object lacks is emptied, not kept, once a version is present;
        // version 3 is accepted here just like the 1 that is written. Without a version, as in the
        // last step, the call returns false.
        QVERIFY(check.setConfigJson(QJsonDocument(QJsonObject{{"version", 3}})));
        QVERIFY(check.expression().isEmpty());
        QVERIFY(check.finalScript().isEmpty());
        QVERIFY(check.variables().isEmpty());
        QVERIFY(!check.setConfigJson(QJsonDocument(QJsonObject{{"expresion", "x"}})));
    }

    void profileDefaultsAndFlags_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<bool>("expected");
        // Qt's checked state has the value 2, so a flag set from a check box must count every
        // non-zero number as true, not only 1.
        QTest::newRow("check state 2") << QVariant(2) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("text true") << QVariant(QStringLiteral("true")) << true;
    }
    void profileDefaultsAndFlags()
    {
        QFETCH(QVariant, given);
        QFETCH(bool, expected);
        OV_ValidationProfileEntry profile;
        // The two flags start out opposite: merging is on and leaving out deleted articles is off.
        // A true value therefore changes only the second flag and 0 changes only the first, so the
        // rows together show that both are really written.
        QVERIFY(profile.mergePoolAndAssortmentData());
        QVERIFY(!profile.withoutDeletedArticles());
        QCOMPARE(profile.version(), 0);
        profile.setValue(OV_ValidationProfileEntry::FieldWithoutDeletedArticles, given);
        profile.setValue(OV_ValidationProfileEntry::FieldMergePoolAndAssortmentData, given);
        QCOMPARE(profile.withoutDeletedArticles(), expected);
        QCOMPARE(profile.mergePoolAndAssortmentData(), expected);
    }

    void groupEntriesByKey()
    {
        OV_ValidationGroup group;
        const QList<OV_ValidationDefEntry> entries{sampleCheck(), sampleCheck()};
        group.setValue(OV_ValidationGroup::FieldEntries, QVariant::fromValue(entries));
        QCOMPARE(group.entries().size(), 2);
        QCOMPARE(group.value(OV_ValidationGroup::FieldEntries).value<QList<OV_ValidationDefEntry>>().size(), 2);
        // An invalid value clears the list. It is filled again before the next step, as otherwise
        // the wrong-typed value would meet a list that is already empty and the result would prove
        // nothing.
        group.setValue(OV_ValidationGroup::FieldEntries, QVariant());
        QVERIFY(group.entries().isEmpty());
        group.setValue(OV_ValidationGroup::FieldEntries, QVariant::fromValue(entries));
        // A value of another type is not ignored: it empties the list just as an invalid one does.
        group.setValue(OV_ValidationGroup::FieldEntries, QStringLiteral("no list"));
        QVERIFY(group.entries().isEmpty());
    }

    // An exported profile carries the version the loader requires, and
    // every part reads back.
    void profileFileRoundTrip()
    {
        OV_ValidationProfileEntry profile;
        profile.setId(QUuid::createUuid());
        profile.setName(QStringLiteral("Prüfungen"));
        profile.setDescription(QStringLiteral("Prüfungen 🇩🇪"));
        // The profile's version is an int in the record but text in the file, "15" here, whereas a
        // check's version is written as the number 1.
        profile.setVersion(15);
        profile.setWithoutDeletedArticles(true);
        OV_ValidationGroup group;
        group.setId(QUuid::createUuid());
        group.setName(QStringLiteral("GPSR Daten"));
        OV_ValidationDefEntry check = sampleCheck();
        // The check must carry the id of its group before it is written, because the id read back
        // is compared with the group's own.
        check.setGroupId(group.id());
        check.setCustomErrorMessage(QStringLiteral("never in files"));
        group.setEntries({check});
        profile.addGroup(group);

        // writeJson fills an object that the caller hands in, and does not return one.
        QJsonObject object;
        profile.writeJson(object);
        QCOMPARE(object.value("version").toString(), QStringLiteral("15"));
        const QJsonObject checkObject =
            object.value("groups").toArray().at(0).toObject().value("entries").toArray().at(0).toObject();
        // Ids are written without braces, so the comparison uses the same form.
        QCOMPARE(checkObject.value("id").toString(), check.id().toString(QUuid::WithoutBraces));
        QCOMPARE(checkObject.value("version").toInt(), 1);
        // The custom message must stay out of the file. The member name is looked for first, then
        // the whole text is searched, which would also find the message under another name.
        QVERIFY(!checkObject.keys().contains("customErrorMessage"));
        QVERIFY(!QJsonDocument(object).toJson().contains("never in files"));

        // Goes through text and back, so the record is read from what a file would hold and not
        // from the object still in memory.
        const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(object).toJson()).object();
        OV_ValidationProfileEntry read;
        read.readJson(reread);
        QCOMPARE(read.version(), 15);
        QCOMPARE(read.name(), profile.name());
        QCOMPARE(read.description(), profile.description());
        QVERIFY(read.withoutDeletedArticles());
        QCOMPARE(read.groups().size(), 1);
        const OV_ValidationDefEntry readCheck = read.groups().at(0).entries().at(0);
        QCOMPARE(readCheck.id(), check.id());
        QCOMPARE(readCheck.groupId(), group.id());
        QCOMPARE(readCheck.name(), check.name());
        QCOMPARE(readCheck.finalScript(), check.finalScript());
        QCOMPARE(readCheck.variables(), check.variables());
        // Empty because the message was left out when writing; the original check still has it.
        QVERIFY(readCheck.customErrorMessage().isEmpty());
        // A second read appends the file's groups.
        read.readJson(reread);
        // One group from each read makes two, although both have the same id. Code that reloads a
        // profile has to start from a new record, or its groups double.
        QCOMPARE(read.groups().size(), 2);
    }

    void checkListReadsIndependentRecords()
    {
        // The third object has no version. It still takes its place in the list, but as an empty
        // record with its name ignored, so positions in the list match positions in the array.
        QJsonArray array;
        array.append(QJsonObject{{"version", 1}, {"name", "a"}, {"id", "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"}});
        array.append(QJsonObject{{"version", 1}, {"name", "b"}});
        array.append(QJsonObject{{"name", "without version"}});
        QList<OV_ValidationDefEntry> list = OV_ValidationDefEntry::readJsonList(array);
        QCOMPARE(list.size(), 3);
        // As copies of a check share their payload, a reader that filled one record again and
        // again would return a list whose entries all show the last object. Each entry therefore
        // needs a payload of its own.
        QVERIFY(!list.at(0).sharesPayloadWith(list.at(1)));
        // The id was given with braces and is compared with one parsed without them; both
        // spellings give the same id.
        QCOMPARE(list.at(0).id(), QUuid::fromString(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0")));
        QCOMPARE(list.at(1).name(), QStringLiteral("b"));
        QVERIFY(list.at(2).name().isEmpty());
        // Shows the same independence by a write: renaming the first entry must not reach the
        // second.
        list[0].setName(QStringLiteral("changed"));
        QCOMPARE(list.at(1).name(), QStringLiteral("b"));
    }

    // A finding's own fields: findings made from one base keep sharing its
    // item part (the article's fields), and the plain item carries them all.
    void findingOwnFields_data()
    {
        // One row for each field tried, with its value as a QVariant, so that text, ids and a
        // number all go through the same test. The bell character in one text checks that control
        // characters are kept.
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("written");
        const QUuid id = QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"));
        QTest::newRow("EAN") << int(OV_ValidationError::FieldEan) << QVariant(QStringLiteral("4006381333931"));
        QTest::newRow("article id") << int(OV_ValidationError::FieldArticleId) << QVariant(id);
        QTest::newRow("entry name") << int(OV_ValidationError::FieldEntryName) << QVariant(QStringLiteral("Prüfung 名前"));
        QTest::newRow("entry id") << int(OV_ValidationError::FieldEntryId) << QVariant(id);
        QTest::newRow("error") << int(OV_ValidationError::FieldError) << QVariant(QStringLiteral("Fehlt; \"x\" 🚫"));
        QTest::newRow("customer error") << int(OV_ValidationError::FieldCustomerError)
                                        << QVariant(QStringLiteral("Kunde\u0007"));
        QTest::newRow("error id") << int(OV_ValidationError::FieldErrorId) << QVariant(7);
    }
    void findingOwnFields()
    {
        QFETCH(int, field);
        QFETCH(QVariant, written);
        OV_ValidationError base;
        // This field lies in the shared item part, unlike the fields in the data rows, which
        // belong to the finding itself.
        base.setValue(OV_ValidationError::FieldText1, QStringLiteral("Bohrmaschine ✓"));
        OV_ValidationError finding = base;
        // Writing an own field must not detach the item part. Many findings for one article can
        // then share its fields, each with its own message.
        finding.setValue(field, written);
        QCOMPARE(finding.value(field), written);
        QVERIFY(finding.isSharedWith(base));
        // The other half of the rule: the part that is shared must not receive the value, or the
        // base and its other copies would show it too.
        QCOMPARE(base.value(field) == written, false);
        // Gathers both parts into one plain item: the own field just written and the text that
        // came from the base.
        const OrveloItem plain = finding.toPlainItem();
        QCOMPARE(plain.value(field), written);
        QCOMPARE(plain.value(OV_ValidationError::FieldText1).toString(), QStringLiteral("Bohrmaschine ✓"));
        // The finding's own item part stays as it was.
        QVERIFY(finding.isSharedWith(base));
    }
};

IV_TEST_CLASS(TestValidationRecords)
#include "tst_validation_records.moc"
