/*
 * Checks import profiles and their entries through their public calls, with Qt Test running the
 * private slots. A slot whose name ends in _data fills a table, and the slot without that suffix
 * runs once per row, fetching the columns by name. The tests share no state: each builds its own
 * objects, and the folder tests work in a temporary directory of their own. JSON is written from
 * one object and read into another, often one with values already set, so that a key that
 * overwrites can be told from one that leaves the old value alone.
 */
#include "TestMain.h"

#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_ImportProfileEntry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// Import profiles and their entries: defaults, the JSON form of the profile
// file and the listing of source files.
class TestImportProfile : public QObject
{
    Q_OBJECT

private slots:
    // The defaults of objects made in code. They are not the defaults of reading JSON: a new entry
    // has action 30 and sequence -1, while readJson of an empty object gives 20 and 0, as
    // entryJsonDefaults checks.
    void newProfileAndEntry()
    {
        const OV_ImportProfile profile;
        QCOMPARE(profile.importTrigger(), 256);
        QCOMPARE(profile.active(), true);
        QCOMPARE(profile.sqlExecution(), 0);
        QVERIFY(!profile.value(OV_ImportProfile::FieldImportTime).toDateTime().isValid());
        QVERIFY(profile.id().isNull());
        // An unset assortment comes out of value() as an invalid QVariant, not as a null QUuid
        // wrapped in one. The mapping id of an entry below follows the same rule.
        QVERIFY(!profile.value(OV_ImportProfile::FieldAssortmentId).isValid());
        QVERIFY(profile.entries().isEmpty());

        const OV_ImportProfileEntry entry;
        QCOMPARE(entry.action(), 30);
        QCOMPARE(entry.sequence(), -1);
        QCOMPARE(entry.importOption(), 0);
        QVERIFY(!entry.value(OV_ImportProfileEntry::FieldMappingId).isValid());
    }

    void profileJsonTouchesOnlyItsKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("assortment");
        QTest::newRow("umlauts") << "T\u00e4gliche \u00dcbernahme" << "Gr\u00fc\u00dfe" << "SORT-\u00c4";
        // The assortment is empty here, yet the test still expects four keys, so an empty text is
        // written rather than left out.
        QTest::newRow("emoji") << "\U0001F680 Import" << "\U0001F4C4" << "";
        QTest::newRow("CJK") << "\u8f93\u5165" << "\u8aac\u660e" << "\u6587";
        QTest::newRow("control") << "a\tb" << "line\r\nbreak" << "\u0007";
    }
    void profileJsonTouchesOnlyItsKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, assortment);
        OV_ImportProfile profile;
        profile.setId(QUuid::createUuid());
        profile.setName(name);
        profile.setDescription(description);
        profile.setAssortmentText(assortment);
        // Writer and reader get different triggers, 258 and 259. If the trigger went through the
        // JSON, the reader would end with 258.
        profile.setImportTrigger(258);
        const QJsonObject json = profile.writeJson();
        QCOMPARE(json.value(QStringLiteral("id")).toString(), profile.id().toString(QUuid::WithBraces));
        // The trigger set above is not among the four keys; those carry the id and the three
        // texts.
        QCOMPARE(json.size(), 4);

        // The reader holds a trigger, a path and a flag before it reads. The JSON has no keys for
        // them, so readJson must leave them as they are instead of resetting them to defaults.
        OV_ImportProfile read;
        read.setImportTrigger(259);
        read.setImportPath(QStringLiteral("/srv/in"));
        read.setValue(OV_ImportProfile::FieldConsistencyCheck, true);
        read.readJson(json);
        QCOMPARE(read.id(), profile.id());
        QCOMPARE(read.name(), name);
        QCOMPARE(read.description(), description);
        QCOMPARE(read.assortmentText(), assortment);
        QCOMPARE(read.importTrigger(), 259);
        QCOMPARE(read.importPath(), QStringLiteral("/srv/in"));
        QCOMPARE(read.consistencyCheck(), true);
        // Reading the assortment text does not look up or invent an assortment id.
        QVERIFY(read.assortmentId().isNull());
    }

    void profileIdWithoutBracesOrMalformed()
    {
        const QUuid id = QUuid::createUuid();
        OV_ImportProfile p;
        // writeJson puts braces around the id, but reading accepts the bare form too.
        p.readJson(QJsonObject{{QStringLiteral("id"), id.toString(QUuid::WithoutBraces)}});
        QCOMPARE(p.id(), id);
        // The same object is read again while it holds a valid id. A null id afterwards shows that
        // a malformed text clears the old id rather than keeping it.
        p.readJson(QJsonObject{{QStringLiteral("id"), QStringLiteral("{not-a-uuid}")}});
        QVERIFY(p.id().isNull());
    }

    // Together the rows use the six action codes 10 to 60 and the seven option codes 0, 1 and 4 to
    // 8, each with the name it has in the file. A code added to the tables needs a row here and
    // new sizes in codeTables.
    void entryJsonRoundTrip_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("optionName");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("wildcard");
        QTest::addColumn<bool>("pool");
        QTest::addColumn<bool>("mapped");

        // Option 0 is a valid code whose name is the empty text, so an empty importOption in the
        // file reads back as 0.
        QTest::newRow("update") << 20 << "update" << 0 << "" << "/daten/Lieferant M\u00fcller" << "*.csv" << false << true;
        QTest::newRow("create") << 40 << "create" << 1 << "ReplaceDetails" << "" << "artikel_??.txt" << true << true;
        QTest::newRow("update or create") << 30 << "updateCreate" << 5 << "ReplaceDetailsByDokArtAndSystem"
                                          << "C:\\Import\\\u6587" << "*.xlsx" << false << false;
        QTest::newRow("delete") << 10 << "delete" << 8 << "ReplaceExistingWithoutFuturePrices" << "\U0001F4C1"
                                << "[ab]*.xml" << true << false;
        QTest::newRow("pool") << 50 << "updateCreateByPool" << 4 << "ReplaceExisting" << "x" << "*" << false << true;
        QTest::newRow("not in master") << 60 << "delProductsNotInMaster" << 6 << "ReplaceExistingByDokArtAndSystem"
                                       << "in" << "*.csv" << false << true;
        QTest::newRow("by DokArt") << 30 << "updateCreate" << 7 << "ReplaceExistingByDokArt" << "in" << "*.csv"
                                   << false << true;
    }
    void entryJsonRoundTrip()
    {
        QFETCH(int, action);
        QFETCH(QString, actionName);
        QFETCH(int, option);
        QFETCH(QString, optionName);
        QFETCH(QString, path);
        QFETCH(QString, wildcard);
        QFETCH(bool, pool);
        QFETCH(bool, mapped);

        OV_ImportProfileEntry entry;
        entry.setId(QUuid::createUuid());
        entry.setProfileId(QUuid::createUuid());
        // The pool rows have a null assortment id, the unmapped rows a null mapping id. The two
        // are written differently, which the checks on the JSON below tell apart.
        entry.setAssortmentId(pool ? QUuid() : QUuid::createUuid());
        entry.setMappingId(mapped ? QUuid::createUuid() : QUuid());
        entry.setImportPath(path);
        entry.setWildcard(wildcard);
        entry.setAction(action);
        entry.setImportOption(option);
        // Neither the -1 of a new entry nor the 0 read for an absent key, so a 7 on the other side
        // must have come through the file.
        entry.setSequence(7);
        entry.setCodec(QStringLiteral("Windows-1252"));
        entry.setDescription(path + wildcard);
        entry.setCheckCodelistEntries(true);
        entry.setAddLeadingZeros(true);
        entry.setAssortmentNotFromHeader(true);
        entry.setUiFlags(QUuid::createUuid().toString());
        entry.setValue(OV_ImportProfileEntry::FieldXmlImport, true);
        entry.setValue(OV_ImportProfileEntry::FieldArticleXGroupOption, 2);

        const QJsonObject json = entry.writeJson();
        QCOMPARE(json.value(QStringLiteral("action")).toString(), actionName);
        QCOMPARE(json.value(QStringLiteral("importOption")).toString(), optionName);
        // A null mapping id leaves its key out altogether.
        QCOMPARE(json.contains(QStringLiteral("mappingId")), mapped);
        // The assortment id is present even when null, and without braces: 32 hex digits and 4
        // hyphens make 36 characters, where braces would make 38.
        QCOMPARE(json.value(QStringLiteral("assortmentId")).toString().size(), 36);

        OV_ImportProfileEntry read;
        // The reader belongs to another profile than the writer. Reading must keep that owner, so
        // entries read from a file stay with the profile they are read into.
        const QUuid readersProfile = QUuid::createUuid();
        read.setProfileId(readersProfile);
        read.readJson(json);
        QCOMPARE(read.id(), entry.id());
        QCOMPARE(read.profileId(), readersProfile);
        QCOMPARE(read.assortmentId(), entry.assortmentId());
        QCOMPARE(read.mappingId(), entry.mappingId());
        QCOMPARE(read.importPath(), path);
        QCOMPARE(read.wildcard(), wildcard);
        QCOMPARE(read.action(), action);
        QCOMPARE(read.importOption(), option);
        QCOMPARE(read.sequence(), 7);
        QCOMPARE(read.codec(), QStringLiteral("Windows-1252"));
        QCOMPARE(read.description(), path + wildcard);
        QCOMPARE(read.checkCodelistEntries(), true);
        QCOMPARE(read.addLeadingZeros(), true);
        QCOMPARE(read.assortmentNotFromHeader(), true);
        QCOMPARE(read.xmlImport(), true);
        QCOMPARE(read.inactive(), false);
        QCOMPARE(read.articleXGroupOption(), 2);
        // The flags are not part of the file.
        QCOMPARE(read.uiFlags(), QString());
    }

    // What readJson sets for keys that are absent or can't be used. The entry read into is new,
    // with action 30 and sequence -1, so the expected 20 and 0 prove that absent keys are
    // overwritten and not skipped.
    void entryJsonDefaults_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<bool>("notFromHeader");
        QTest::newRow("empty") << QJsonObject() << 20 << 0 << 0 << false;
        // Names are matched with their case: "Update" is not "update" and falls back to 20, as any
        // unknown name would. Since 20 is also the code of "update", the row fixes the result and
        // not the way to it.
        QTest::newRow("unknown names") << QJsonObject{{"action", "Update"}, {"importOption", "replace"}} << 20 << 0 << 0
                                       << false;
        // Values are not converted between JSON types. The number 30 is not taken as an action
        // code and gives 20, the text "4" gives sequence 0, and "yes" gives false.
        QTest::newRow("wrong types") << QJsonObject{{"action", 30}, {"sequence", "4"}, {"inactive", "yes"}} << 20 << 0
                                     << 0 << false;
        // The flag is also read from a key with the prefix m_, so files that carry that key keep
        // their setting.
        QTest::newRow("older key") << QJsonObject{{"m_AssortmentNotFromHeader", true}, {"sequence", 3}} << 20 << 0
                                   << 3 << true;
    }
    void entryJsonDefaults()
    {
        QFETCH(QJsonObject, json);
        QFETCH(int, action);
        QFETCH(int, option);
        QFETCH(int, sequence);
        QFETCH(bool, notFromHeader);
        OV_ImportProfileEntry entry;
        entry.readJson(json);
        QCOMPARE(entry.action(), action);
        QCOMPARE(entry.importOption(), option);
        QCOMPARE(entry.sequence(), sequence);
        QCOMPARE(entry.assortmentNotFromHeader(), notFromHeader);
        QCOMPARE(entry.inactive(), false);
        QVERIFY(entry.id().isNull());
        QVERIFY(entry.mappingId().isNull());
    }

    void unknownActionWritesEmptyAndReadsAsUpdate()
    {
        OV_ImportProfileEntry entry;
        // 25 lies between two codes and has no name. It is written as an empty text, which reads
        // as 20, so a code outside the table does not survive the file.
        entry.setAction(25);
        QCOMPARE(entry.writeJson().value(QStringLiteral("action")).toString(), QString());
        OV_ImportProfileEntry read;
        read.readJson(entry.writeJson());
        QCOMPARE(read.action(), 20);
        // The entry has no assortment, and the null id is written out as zeros.
        QCOMPARE(entry.writeJson().value(QStringLiteral("assortmentId")).toString(),
                 QStringLiteral("00000000-0000-0000-0000-000000000000"));
    }

    void listJson()
    {
        QList<OV_ImportProfileEntry> entries;
        for (int i = 0; i < 3; ++i) {
            OV_ImportProfileEntry e;
            e.setSequence(i);
            e.setWildcard(QStringLiteral("f%1\u00e4.csv").arg(i));
            entries.append(e);
        }
        // The target list already has one entry. listFromJson appends, so 1 + 3 gives 4 and the
        // entries read start at index 1.
        QList<OV_ImportProfileEntry> read{OV_ImportProfileEntry()};
        OV_ImportProfileEntry::listFromJson(OV_ImportProfileEntry::listToJson(entries), read);
        QCOMPARE(read.size(), 4);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(read.at(i + 1).wildcard(), QStringLiteral("f%1\u00e4.csv").arg(i));
    }

    // The order comes from the entry's operator<, which std::sort uses. An entry with the default
    // sequence -1 sorts ahead of the numbered ones.
    void sortBySequence()
    {
        QList<OV_ImportProfileEntry> entries;
        for (int sequence : {3, -1, 1}) {
            OV_ImportProfileEntry e;
            e.setSequence(sequence);
            entries.append(e);
        }
        std::sort(entries.begin(), entries.end());
        QCOMPARE(entries.at(0).sequence(), -1);
        QCOMPARE(entries.at(1).sequence(), 1);
        QCOMPARE(entries.at(2).sequence(), 3);
    }

    // Codes against both tables, since an action and an option may use the same number range: 1 is
    // an option but no action, 10 an action but no option. A code without a name gives an empty
    // text instead of an error.
    void codeTables_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<QString>("optionName");
        QTest::newRow("0") << 0 << "" << "";
        QTest::newRow("1") << 1 << "" << "ReplaceDetails";
        QTest::newRow("2 unused") << 2 << "" << "";
        QTest::newRow("10") << 10 << "delete" << "";
        QTest::newRow("60") << 60 << "delProductsNotInMaster" << "";
    }
    void codeTables()
    {
        QFETCH(int, code);
        QFETCH(QString, actionName);
        QFETCH(QString, optionName);
        QCOMPARE(OV_ImportProfileEntry::actionName(code), actionName);
        QCOMPARE(OV_ImportProfileEntry::importOptionName(code), optionName);
        // An empty name stands for several codes, so the way back from name to code is checked for
        // real names only.
        if (!actionName.isEmpty())
            QCOMPARE(OV_ImportProfileEntry::actionCode(actionName), code);
        if (!optionName.isEmpty())
            QCOMPARE(OV_ImportProfileEntry::importOptionCode(optionName), code);
        QCOMPARE(OV_ImportProfileEntry::actionRows().size(), 6);
        // The rows have an order of their own: the first is 20, not the lowest code 10.
        QCOMPARE(OV_ImportProfileEntry::actionRows().first().first, 20);
        QCOMPARE(OV_ImportProfileEntry::importOptionRows().size(), 7);
        QCOMPARE(OV_ImportProfile::triggerCode(OV_ImportProfile::triggerName(260)), 260);
    }

    void listFiles_data()
    {
        QTest::addColumn<QString>("wildcard");
        QTest::addColumn<bool>("ownPath");
        QTest::addColumn<QStringList>("expected");
        // The pattern ignores case, so "*.csv" finds the file ending in .CSV as well.
        QTest::newRow("csv, own folder") << "*.csv" << true << QStringList{"a.csv", "M\u00fcller.CSV", "\U0001F600.csv"};
        QTest::newRow("default folder") << "*.txt" << false << QStringList{"b.txt"};
        // One character is one code point, an emoji too.
        QTest::newRow("one character") << "?.csv" << true << QStringList{"a.csv", "\U0001F600.csv"};
        QTest::newRow("nothing") << "*.xml" << true << QStringList{};
    }
    void listFiles()
    {
        QFETCH(QString, wildcard);
        QFETCH(bool, ownPath);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir root(dir.path());
        // A folder whose name matches "*.csv". It is in none of the expected lists, so only files
        // may be returned.
        QVERIFY(root.mkpath(QStringLiteral("own/sub.csv")));
        QVERIFY(root.mkpath(QStringLiteral("default")));
        const QString own = root.filePath(QStringLiteral("own"));
        const QString fallback = root.filePath(QStringLiteral("default"));
        // The files are created just in the folder that the row should list. A listing that took
        // the other folder would miss them and fail.
        for (const QString &name : {QStringLiteral("a.csv"), QStringLiteral("M\u00fcller.CSV"),
                                    QStringLiteral("\U0001F600.csv"), QStringLiteral("b.txt")}) {
            QFile file(QDir(ownPath ? own : fallback).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        OV_ImportProfileEntry entry;
        entry.setWildcard(wildcard);
        // Without an import path of its own, the entry lists the fallback folder handed to
        // listFiles.
        if (ownPath)
            entry.setImportPath(own);
        // The list starts with a stale item that must be gone afterwards: a successful listing
        // replaces the content, unlike listFromJson, which appends.
        QList<QFileInfo> files{QFileInfo(QStringLiteral("stale"))};
        QVERIFY(entry.listFiles(files, fallback));
        QStringList names;
        for (const QFileInfo &info : files)
            names << info.fileName();
        // Both sides are sorted the same way, so the test does not depend on the order in which
        // listFiles returns the names.
        QStringList sortedExpected = expected;
        std::sort(sortedExpected.begin(), sortedExpected.end());
        std::sort(names.begin(), names.end());
        QCOMPARE(names, sortedExpected);
    }

    // A folder that can't be listed gives false, leaves the caller's list untouched and names the
    // folder in errorText. The fallback passed in does exist, so this also shows that it does not
    // stand in for an own path that is missing.
    void listFilesOfMissingFolder()
    {
        QTemporaryDir dir;
        OV_ImportProfileEntry entry;
        entry.setWildcard(QStringLiteral("*"));
        entry.setImportPath(dir.path() + QStringLiteral("/gibt-es-nicht"));
        QList<QFileInfo> files{QFileInfo(QStringLiteral("kept"))};
        QVERIFY(!entry.listFiles(files, dir.path()));
        QCOMPARE(files.size(), 1);
        QVERIFY(entry.errorText().contains(QStringLiteral("gibt-es-nicht")));
    }
};

// The class has Q_OBJECT and is declared in a .cpp file, so the moc output must be included below,
// after the declaration.
IV_TEST_CLASS(TestImportProfile)
#include "tst_importprofile.moc"
