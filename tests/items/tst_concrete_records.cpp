/*
 * Writes values into the record-backed item classes by id, by name and by setter, and checks what
 * comes back, including its type. The data tables list conversions and refused ids, and the plain
 * slots cover JSON, copying and assignment. The classes answer differently to an unknown id, and
 * the tests pin those differences down, so a change in one class should not be carried over to
 * another without looking here. Items are created fresh in each test; only one random id is
 * shared.
 */
#include "TestMain.h"

#include "core/items/OV_AssortmentSync.h"
#include "core/items/OV_ConfigItem.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Client.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

// Items whose values live in a typed record of their own: assortment,
// client, synchronisation run and configuration item.
class TestConcreteRecords : public QObject
{
    Q_OBJECT

    static const QUuid &uuid()
    {
        // Data functions and test slots run as separate calls. The static local gives them one
        // random id for the whole run, so an id put into a table can still be compared later.
        static const QUuid u = QUuid::createUuid();
        return u;
    }

private Q_SLOTS:
    // ---- assortment ----
    void assortmentFields_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("accepted");
        // The id to read can differ from the id written, because 356 and 357 address the same
        // member, as do 359 and 360. Writing through one and reading through the other proves it.
        QTest::addColumn<int>("readId");
        QTest::addColumn<QVariant>("expected");
        const QUuid u = uuid();
        QTest::newRow("id as QUuid") << 356 << QVariant(u) << true << 357 << QVariant(u);
        QTest::newRow("id as 16 bytes") << 356 << QVariant(u.toRfc4122()) << true << 357 << QVariant(u);
        // 356 takes a QUuid or its 16 bytes but does not parse text: the write is accepted and
        // leaves a null id. The same text written through 357 is parsed, as the next row shows.
        QTest::newRow("id as text by 356") << 356 << QVariant(u.toString()) << true << 356 << QVariant(QUuid());
        QTest::newRow("id as text by 357") << 357 << QVariant(u.toString()) << true << 356 << QVariant(u);
        QTest::newRow("client id as bytes") << 359 << QVariant(u.toRfc4122()) << true << 360 << QVariant(u);
        QTest::newRow("client id as text by 360") << 360 << QVariant(u.toString()) << true << 359 << QVariant(u);
        QTest::newRow("internal supplier id") << 365 << QVariant(u.toString()) << true << 365 << QVariant(u);
        QTest::newRow("GLN") << 358 << QVariant("4012345000009") << true << 358 << QVariant("4012345000009");
        QTest::newRow("short name") << 375 << QVariant("KN") << true << 375 << QVariant("KN");
        QTest::newRow("auto sync") << 368 << QVariant("true") << true << 368 << QVariant(true);
        QTest::newRow("exchange reference") << 373 << QVariant("12") << true << 373 << QVariant(12);
        QTest::newRow("origin catalogue") << 376 << QVariant(3) << true << 376 << QVariant(3);
        QTest::newRow("wholesale catalogue") << 378 << QVariant(4.0) << true << 378 << QVariant(4);
        QTest::newRow("do not validate") << 379 << QVariant(1) << true << 379 << QVariant(true);
        QTest::newRow("VAT number") << 380 << QVariant("19") << true << 380 << QVariant("19");
        // The field is text but holds numbers only: "19" is kept as it is, while "nineteen" is
        // accepted and stored as an empty string.
        QTest::newRow("VAT no number") << 380 << QVariant("nineteen") << true << 380 << QVariant("");
        // A refused id reads as false and not as an invalid variant. Callers therefore cannot tell
        // an unknown id from a flag that is off by the value alone.
        QTest::newRow("language column has no member") << 377 << QVariant(7) << false << 377 << QVariant(false);
        QTest::newRow("unknown id") << 999 << QVariant("x") << false << 999 << QVariant(false);
    }
    void assortmentFields()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(bool, accepted);
        QFETCH(int, readId);
        QFETCH(QVariant, expected);
        Orvelo_Assortment a;
        QCOMPARE(a.setValue(fieldId, written), accepted);
        const QVariant read = a.value(readId);
        // QVariant can treat numbers of different types as equal, for instance 1 and true, so the
        // type is compared on its own first.
        QCOMPARE(read.typeId(), expected.typeId());
        QCOMPARE(read, expected);
    }

    // The name table has its own spelling. The name is reached as "AssortmentName", and plain
    // "Name" is refused and reads as false, just like an unknown id.
    void assortmentNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::newRow("AssortmentName") << "AssortmentName" << true;
        QTest::newRow("AssortmentID") << "AssortmentID" << true;
        QTest::newRow("LogoId") << "LogoId" << true;
        QTest::newRow("Name is not in the table") << "Name" << false;
        QTest::newRow("Land is not in the table") << "Land" << false;
    }
    void assortmentNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        Orvelo_Assortment a;
        QCOMPARE(a.setValue(name, QStringLiteral("v")), known);
        QCOMPARE(a.value(name), known ? QVariant(QStringLiteral("v")) : QVariant(false));
        QCOMPARE(Orvelo_Assortment::assortmentFieldIds().size(), 10);
    }

    void assortmentJsonRoundTrip()
    {
        Orvelo_Assortment a;
        a.setId(uuid());
        a.setGln(QStringLiteral("4012345000009"));
        a.setName(QStringLiteral("Sortiment"));
        a.setLabel(QStringLiteral("Label"));
        a.setValue(Orvelo_Assortment::FieldSupplierId, QStringLiteral("S1"));
        a.setValue(Orvelo_Assortment::FieldCustomerNumber, QStringLiteral("K1"));
        a.setValue(Orvelo_Assortment::FieldDescription, QStringLiteral("D"));
        a.setValue(Orvelo_Assortment::FieldAutoSync, true);
        a.setHerstellerKuerzel(QStringLiteral("HK"));
        a.setLand(QStringLiteral("DE"));
        a.setSortimentsIln(QStringLiteral("SI"));
        a.setExportIln(QStringLiteral("EI"));
        a.setSortimentsId(QStringLiteral("SID"));
        a.setValue(Orvelo_Assortment::FieldKurzName, QStringLiteral("KN"));
        a.setValue(Orvelo_Assortment::FieldUrsprungskatalog, 2);
        a.setValue(Orvelo_Assortment::FieldGhKatalog, 5);
        // Set only to show that it is not exported: the key is missing from the JSON below, and
        // the item read back has a null client id.
        a.setClientId(QUuid::createUuid());

        const QJsonObject json = Orvelo_Assortment::toJson(a);
        // The id is written without braces, while reading also takes the form with braces, as the
        // second read further down shows.
        QCOMPARE(json.value("Id").toString(), uuid().toString(QUuid::WithoutBraces));
        QVERIFY(!json.contains("ClientId"));

        Orvelo_Assortment b;
        Orvelo_Assortment::fromJson(json, b);
        // The client id fields 359 and 360 are left out of the list because they do not survive
        // the round trip.
        for (int fieldId : {356, 358, 361, 362, 364, 366, 367, 368, 369, 370, 371, 372, 374, 375, 376, 378})
            QCOMPARE(b.value(fieldId), a.value(fieldId));
        QCOMPARE(b.clientId(), QUuid());

        // Keys that are absent read as empty; members without a key stay.
        const QUuid client = QUuid::createUuid();
        // The client id is set before the second read, so that a member without a key in the JSON
        // can be seen to keep its value.
        b.setClientId(client);
        // The item still holds the values of the first read. With only "Id" present, the name
        // becomes empty, auto sync goes from true to false and the catalogue from 5 to 0, so a
        // partial object resets members and does not merge into them.
        Orvelo_Assortment::fromJson(QJsonObject{{"Id", uuid().toString(QUuid::WithBraces)}}, b);
        QCOMPARE(b.id(), uuid());
        QCOMPARE(b.name(), QString());
        QCOMPARE(b.value(Orvelo_Assortment::FieldAutoSync), QVariant(false));
        QCOMPARE(b.value(Orvelo_Assortment::FieldGhKatalog), QVariant(0));
        QCOMPARE(b.clientId(), client);
        // Text that is no uuid replaces the id with a null one; the valid id from the read before
        // is not kept.
        Orvelo_Assortment::fromJson(QJsonObject{{"Id", "no uuid"}}, b);
        QCOMPARE(b.id(), QUuid());
    }

    void assortmentListJson()
    {
        QList<Orvelo_Assortment> list(3);
        for (int i = 0; i < list.size(); ++i)
            list[i].setName(QStringLiteral("A%1").arg(i));
        const QJsonArray array = Orvelo_Assortment::listToJson(list);
        QCOMPARE(array.size(), 3);
        // The list starts with one entry because listFromJson appends: one plus three gives four,
        // and the entry read from position i stands at i + 1. A caller who wants only the new
        // entries has to clear the list first.
        QList<Orvelo_Assortment> read{Orvelo_Assortment()};
        Orvelo_Assortment::listFromJson(array, read);
        QCOMPARE(read.size(), 4);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(read.at(i + 1).name(), QStringLiteral("A%1").arg(i));
    }

    void assortmentSharing()
    {
        Orvelo_Assortment a;
        a.setName(QStringLiteral("a"));
        Orvelo_Assortment b;
        // The state differs from that of the source, so the assignment below shows that the record
        // is taken over while the target keeps its own state.
        b.setState(OrveloItem::StateModified);
        b = a;
        QCOMPARE(b.name(), QStringLiteral("a"));
        QCOMPARE(b.state(), int(OrveloItem::StateModified));
        // Both directions are tried after the assignment: renaming b must not reach a, and the
        // label set on a must not reach b.
        b.setName(QStringLiteral("b"));
        QCOMPARE(a.name(), QStringLiteral("a"));
        a.setValue(Orvelo_Assortment::FieldLabel, QStringLiteral("la"));
        QCOMPARE(b.label(), QString());

        // The flags go to the item payload, which value does not read.
        a.setNew(true);
        a.setChanged(true);
        a.setDeleted(true);
        QVERIFY(a.isNew());
        // isNew() sees the flag, but by id these three fields answer like unknown ids, with false,
        // although all three were set to true.
        for (int flag : {309, 310, 311})
            QCOMPARE(a.value(flag), QVariant(false));

        const QList<QUuid> targets{QUuid::createUuid(), QUuid::createUuid()};
        a.setTargetSystemIds(targets);
        QCOMPARE(a.targetSystemIds(), targets);
        // The list was set on a after the assignment, so b must still have none.
        QVERIFY(b.targetSystemIds().isEmpty());
    }

    // ---- client ----
    void clientFields_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("expected");
        const QUuid u = uuid();
        const QDateTime expiry(QDate(2030, 1, 2), QTime(3, 4, 5));
        QTest::newRow("id as QUuid") << 0 << QVariant(u) << true << QVariant(u);
        QTest::newRow("id as 16 bytes") << 0 << QVariant(u.toRfc4122()) << true << QVariant(u);
        // Text is accepted for the id but not parsed, so it leaves a null id. Field 1 in the next
        // row is a text field and keeps the same string as it is.
        QTest::newRow("id as text") << 0 << QVariant(u.toString()) << true << QVariant(QUuid());
        QTest::newRow("client id text") << 1 << QVariant(u.toString()) << true << QVariant(u.toString());
        QTest::newRow("flag without column") << 2 << QVariant("1") << true << QVariant(true);
        QTest::newRow("settings") << 8 << QVariant(QByteArray("{}")) << true << QVariant(QByteArray("{}"));
        QTest::newRow("secret") << 16 << QVariant("s3cr3t") << true << QVariant("s3cr3t");
        QTest::newRow("token expiry") << 20 << QVariant(expiry) << true << QVariant(expiry);
        QTest::newRow("calc data status") << 22 << QVariant(1) << true << QVariant(true);
        QTest::newRow("db version") << 23 << QVariant("42") << true << QVariant(42);
        // The ids have gaps: 18 lies inside the range and still has no member. It is refused like
        // 24 and -1, and all three read as an invalid variant, where an assortment would answer
        // false.
        QTest::newRow("no member 18") << 18 << QVariant("x") << false << QVariant();
        QTest::newRow("past the end") << 24 << QVariant("x") << false << QVariant();
        QTest::newRow("negative") << -1 << QVariant("x") << false << QVariant();
    }
    void clientFields()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(bool, accepted);
        QFETCH(QVariant, expected);
        Orvelo_Client c;
        QCOMPARE(c.setValue(fieldId, written), accepted);
        // The type check also separates an invalid variant, whose type id is 0, from an empty
        // value of a real type.
        QCOMPARE(c.value(fieldId).typeId(), expected.typeId());
        QCOMPARE(c.value(fieldId), expected);
    }

    // Values that were never set still have their proper type: an empty string, 0 and false, not
    // invalid variants. The expiry is the exception to check for, being an invalid date.
    void clientDefaults()
    {
        const Orvelo_Client c;
        QCOMPARE(c.value(Orvelo_Client::FieldName), QVariant(QStringLiteral("")));
        QVERIFY(!c.value(Orvelo_Client::FieldRefreshTokenExpireDate).toDateTime().isValid());
        QCOMPARE(c.value(Orvelo_Client::FieldDbVersion), QVariant(0));
        QCOMPARE(c.value(Orvelo_Client::FieldCalcDataStatus), QVariant(false));
        QCOMPARE(c.id(), QUuid());
    }

    void clientNames_data()
    {
        QTest::addColumn<QString>("name");
        // The id that belongs to the name, or -1 if the name must be refused.
        QTest::addColumn<int>("fieldId");
        QTest::newRow("LogoId") << "LogoId" << 4;
        QTest::newRow("DB_Version") << "DB_Version" << 23;
        QTest::newRow("ReceiverTechnicalEmailsCC") << "ReceiverTechnicalEmailsCC" << 11;
        // Column names are no substitute for the names in the table: "LogoId" is known but "Logo"
        // is not, and "DB_Version" is known but "DBVersion" is not.
        QTest::newRow("column name Logo") << "Logo" << -1;
        QTest::newRow("column name DBVersion") << "DBVersion" << -1;
        QTest::newRow("secret has no name") << "ClientSecret" << -1;
    }
    void clientNames()
    {
        QFETCH(QString, name);
        QFETCH(int, fieldId);
        Orvelo_Client c;
        // "7" suits text and number fields alike, so one value serves all rows. The result is
        // compared with a read by id because its type depends on the field.
        QCOMPARE(c.setValue(name, QStringLiteral("7")), fieldId >= 0);
        QCOMPARE(c.value(name).isValid(), fieldId >= 0);
        if (fieldId >= 0)
            QCOMPARE(c.value(name), c.value(fieldId));
        // Fewer names than ids: the secret, for example, can be reached by id 16 but not by name.
        QCOMPARE(Orvelo_Client::clientFieldIds().size(), 18);
    }

    void clientCopies()
    {
        Orvelo_Client a;
        a.setValue(Orvelo_Client::FieldName, QStringLiteral("first"));
        // The copy is taken between two writes, so it must keep "first" and a null id whatever
        // happens to the source afterwards.
        const Orvelo_Client copy = a;
        a.setValue(Orvelo_Client::FieldName, QStringLiteral("second"));
        a.setId(uuid());
        QCOMPARE(copy.value(Orvelo_Client::FieldName).toString(), QStringLiteral("first"));
        QCOMPARE(copy.id(), QUuid());

        Orvelo_Client b;
        b.setState(OrveloItem::StateNew);
        // Assignment brings the values over but leaves the target's state alone, so b stays new.
        b = a;
        QCOMPARE(b.value(Orvelo_Client::FieldName).toString(), QStringLiteral("second"));
        QCOMPARE(b.state(), int(OrveloItem::StateNew));

        b.setNew(true);
        QVERIFY(b.isNew());
        // As with the assortment, the flag is not readable by id, but here the answer is an
        // invalid variant and not false.
        QVERIFY(!b.value(309).isValid());
    }

    // ---- synchronisation run ----
    void syncFields_data()
    {
        // An empty name means that the row writes by id only. With a name, the value is written by
        // name and then read both ways, which ties the name to its id.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        const QUuid u = uuid();
        const QDateTime t(QDate(2024, 5, 6), QTime(7, 8, 9));
        QTest::newRow("Done by name") << "Done" << 5 << QVariant(true) << QVariant(true);
        QTest::newRow("Id as bytes") << "" << 1 << QVariant(u.toRfc4122()) << QVariant(u);
        QTest::newRow("Id as QUuid") << "Id" << 1 << QVariant(u) << QVariant(u);
        QTest::newRow("AssortmentId as text") << "" << 2 << QVariant(u.toString()) << QVariant(QUuid());
        QTest::newRow("start") << "StartDateTime" << 3 << QVariant(t) << QVariant(t);
        // The ISO text has no milliseconds. The time used here has none either, so the conversion
        // to text and back loses nothing.
        QTest::newRow("end as text") << "" << 4 << QVariant(t.toString(Qt::ISODate)) << QVariant(t);
    }
    void syncFields()
    {
        QFETCH(QString, name);
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        OV_AssortmentSync s;
        QVERIFY(name.isEmpty() ? s.setValue(fieldId, written) : s.setValue(name, written));
        QCOMPARE(s.value(fieldId), expected);
        if (!name.isEmpty())
            QCOMPARE(s.value(name), expected);
        // The values must stay out of the item payload, whether they were written by id or by
        // name.
        QVERIFY(s.values().isEmpty());
    }

    // Unlike the assortment and client classes, this one returns true for an unknown id or name
    // and ignores the value. The return value therefore does not tell whether anything was stored;
    // only reading back does.
    void syncUnknownFields()
    {
        OV_AssortmentSync s;
        // Done is set to true and the unknown writes carry false, so a write that ended up in the
        // wrong field would show.
        s.setValue(OV_AssortmentSync::FieldDone, true);
        QVERIFY(s.setValue(9, false));
        QVERIFY(s.setValue(QStringLiteral("Nope"), false));
        QCOMPARE(s.value(OV_AssortmentSync::FieldDone), QVariant(true));
        QVERIFY(!s.value(9).isValid());
        QVERIFY(!s.value(QStringLiteral("Nope")).isValid());
        QCOMPARE(OV_AssortmentSync::idTable().value(3), QStringLiteral("StartDateTime"));
    }

    void syncAssignment()
    {
        OV_AssortmentSync a;
        a.setValue(OV_AssortmentSync::FieldAssortmentId, uuid());
        OV_AssortmentSync b;
        b.setState(OrveloItem::StateModified);
        b = a;
        QCOMPARE(b.assortmentId(), uuid());
        QCOMPARE(b.state(), int(OrveloItem::StateModified));
        // After the assignment the two must be independent both ways: Done set on b leaves a at
        // false, and clearing the id on a leaves it in b.
        b.setValue(OV_AssortmentSync::FieldDone, true);
        QCOMPARE(a.value(OV_AssortmentSync::FieldDone), QVariant(false));
        a.setValue(OV_AssortmentSync::FieldAssortmentId, QUuid());
        QCOMPARE(b.assortmentId(), uuid());
    }

    void eanTypes()
    {
        const QHash<int, QString> &types = OV_AssortmentSync::eanTypes();
        // The count rules out further entries besides the codes 10 to 15 checked below, where code
        // 12 has to match names.at(2), "ZUBEHOER".
        QCOMPARE(types.size(), 6);
        const QStringList names{"HAUPTARTIKEL", "ZUSATZEAN", "ZUBEHOER", "CROSS_SELLING", "KOMPONENTEN", "NONPUBLICGLN"};
        for (int code = 10; code <= 15; ++code)
            QCOMPARE(types.value(code), names.at(code - 10));
    }

    // ---- configuration item ----
    void configFields_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        const QUuid u = uuid();
        QTest::newRow("id from 16 bytes") << 357 << QVariant(u.toRfc4122()) << QVariant(u);
        QTest::newRow("group id") << 358 << QVariant(u) << QVariant(u);
        QTest::newRow("name") << 359 << QVariant("profile") << QVariant("profile");
        QTest::newRow("type") << 360 << QVariant("json") << QVariant("json");
        // Values are converted to the type of the field: the number 5 becomes the text "5" here,
        // and the text in the data row comes back as a byte array.
        QTest::newRow("description") << 361 << QVariant(5) << QVariant("5");
        QTest::newRow("checksum") << 362 << QVariant(QByteArray("\x01\x02", 2)) << QVariant(QByteArray("\x01\x02", 2));
        QTest::newRow("data") << 363 << QVariant("{}") << QVariant(QByteArray("{}"));
        QTest::newRow("unknown id") << 999 << QVariant("x") << QVariant();
    }
    void configFields()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        OV_ConfigItem item;
        // Writing returns true even for the unknown id 999, whose value then reads as invalid, so
        // success here does not mean that the id exists.
        QVERIFY(item.setValue(fieldId, written));
        QCOMPARE(item.value(fieldId).typeId(), expected.typeId());
        QCOMPARE(item.value(fieldId), expected);
    }

    void configCopies()
    {
        OV_ConfigItem a;
        a.setName(QStringLiteral("first"));
        a.setConfigData(QByteArray("data"));
        a.setState(OrveloItem::StateModified);
        OV_ConfigItem copy = a;
        // Copying and assigning treat the state differently. The copy starts as unchanged although
        // its source is modified, while an assigned item keeps the state it had, which is new for
        // b below. The source's modified state is passed on in neither case.
        QCOMPARE(copy.state(), int(OrveloItem::StateUnchanged));
        QCOMPARE(copy.configData(), QByteArray("data"));
        // Renaming the copy must not change the source, which is also assigned to b afterwards and
        // has to deliver "first" there.
        copy.setName(QStringLiteral("second"));
        QCOMPARE(a.value(OV_ConfigItem::FieldName).toString(), QStringLiteral("first"));

        OV_ConfigItem b;
        b.setState(OrveloItem::StateNew);
        b = a;
        QCOMPARE(b.state(), int(OrveloItem::StateNew));
        QCOMPARE(b.value(OV_ConfigItem::FieldName).toString(), QStringLiteral("first"));
    }
};

IV_TEST_CLASS(TestConcreteRecords)
#include "tst_concrete_records.moc"
