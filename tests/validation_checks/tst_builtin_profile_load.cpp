// The built-in validation profile arrives with the first connect of a
// database, is not written again by later connects, and leaves the user's
// own error messages alone when a newer copy replaces the checks.

#include "BackendFixture.h"
#include "MessageBoxCloser.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "ResultSteps.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "db/ORV_Db_Controller.h"
#include "validation/OV_ValidationProfileFile.h"
#include "validation/OV_ValidationStore.h"

#include <QApplication>
#include <QBinaryJson>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

// A connect that also loads the built-in profile; a loaded machine takes long.
const int kConnectWaitMs = IvTest::scaledTimeout(45000);

namespace {

const QString kBuiltinProfile = QStringLiteral(":/files/IV4_Prüfungen_DE.json");

// Gives an empty object both when the resource cannot be opened and when it does not parse as a
// JSON object; initTestCase() stops on either.
QJsonObject builtinDocument()
{
    QFile file(kBuiltinProfile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A column value as comparable text (ids arrive as text or as raw bytes).
QString cellText(const QVariant &value)
{
    // The marker keeps a NULL apart from an empty text, which would otherwise look the same in a
    // snapshot.
    if (value.isNull())
        return QStringLiteral("<null>");
    // Hex digits keep raw bytes printable and free of the "|" that separates the cells.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toHex());
    return value.toString();
}

} // namespace

// The test functions share one database and build on each other. Qt Test runs them in the order
// they are declared: the first connect needs a database without the profile, the following ones
// need the rows it wrote, and the last one empties the tables. Moving or inserting a function
// changes what the later ones find.
class BuiltinProfileLoadTest : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    // The test looks at the database through this connection, while the application connects on
    // its own from the connection text of the fixture.
    Orvelo_DB_Connection checkConnection;
    QSqlDatabase db;
    MainController *controller = nullptr;
    QJsonObject document;

    // Both arguments go into the statement as they are, so the table may also be a whole join, as
    // firstConnectLoadsTheProfile() uses it.
    int count(const QString &table, const QString &where = QString())
    {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table
            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        return BackendFixture::scalar(db, sql).toInt();
    }
    // A failed comparison is recorded but leaves only this helper; the calling test function goes
    // on with its next statement.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QCOMPARE(BackendFixture::exec(db, sql, values), QString());
    }

    // Every row of the four tables, one line each, in a fixed order.
    QStringList snapshot()
    {
        // Each line starts with its select, which keeps rows of different tables apart, and names
        // every column. The selects have no ORDER BY, so the final sort is what makes two
        // snapshots comparable.
        QStringList lines;
        const QStringList selects{
            QStringLiteral("SELECT * FROM ValidationProfileEntry"), QStringLiteral("SELECT * FROM ValidationGroup"),
            QStringLiteral("SELECT * FROM ValidationDefEntry"), QStringLiteral("SELECT * FROM ValidationProfileToGroup")};
        for (const QString &sql : selects) {
            QSqlQuery query(db);
            // A failed query replaces the whole snapshot by one line, which cannot equal a
            // snapshot with real rows.
            if (!query.exec(sql))
                return {QStringLiteral("failed: ") + sql};
            while (query.next()) {
                QStringList cells{sql};
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i)
                    cells << record.fieldName(i) + QLatin1Char('=') + cellText(query.value(i));
                lines << cells.join(QLatin1Char('|'));
            }
        }
        lines.sort();
        return lines;
    }

    // Links go first, then checks, which carry a GroupId, then groups and profiles, so no row is
    // deleted while another still refers to it.
    void clearTables()
    {
        for (const char *table : {"ValidationProfileToGroup", "ValidationDefEntry", "ValidationGroup",
                                  "ValidationProfileEntry"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }

    bool connectAgain()
    {
        // The spy must exist before the connect starts, or a signal sent during the call would be
        // missed. For the same reason it waits only if nothing has arrived yet.
        QSignalSpy spy(controller, &MainController::dbConnetedSignal);
        ORV_Db_Controller::instance()->connectDatabase(fixture.connectionText());
        if (spy.isEmpty())
            spy.wait(kConnectWaitMs);
        // True needs one signal so far, not two, and its first argument has to be true.
        return spy.size() == 1 && spy.first().first().toBool();
    }

    // name -> the stored check's config object
    QHash<QString, QJsonObject> storedConfigs()
    {
        // ConfigData holds Qt's binary JSON, which QBinaryJson turns back into an object. A failed
        // query gives an empty hash, and the caller then fails at the first name it looks for.
        QHash<QString, QJsonObject> result;
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT Name, ConfigData FROM ValidationDefEntry")))
            return result;
        while (query.next())
            result.insert(query.value(0).toString(),
                          QBinaryJson::fromBinaryData(query.value(1).toByteArray()).object());
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Read ahead of the backend setup, so a missing resource is reported as such and not as a
        // loading problem.
        document = builtinDocument();
        QVERIFY2(!document.isEmpty(), "the built-in profile is missing from the resources");
        fixture.setUp(QStringLiteral("vchk"));
        IV_REQUIRE_BACKEND(fixture);
        // Has to be set before the first connect, so that the application works in the schema of
        // this fixture.
        ORV_Db_Controller::instance()->setSchemaName(fixture.schemaName());
        checkConnection = fixture.open();
        db = checkConnection.database();
        QVERIFY2(db.isOpen(), qPrintable(checkConnection.lastError()));
        controller = MainController::instance();
    }
    void cleanupTestCase() { fixture.tearDown(); }

    void firstConnectLoadsTheProfile()
    {
        // Spy and closer are created before init(), so a signal or a message box that comes during
        // the call is already seen.
        QSignalSpy connected(controller, &MainController::dbConnetedSignal);
        MessageBoxCloser closer;
        controller->init(fixture.connectionText());
        if (connected.isEmpty())
            QVERIFY(connected.wait(kConnectWaitMs));
        QCOMPARE(connected.first().first().toBool(), true);
        QCOMPARE(closer.boxes, QStringList());

        QCOMPARE(count(QStringLiteral("ValidationProfileEntry")), 1);
        // One profile with 11 groups gives 11 links, one per group; the 93 checks hang on the
        // groups through GroupId.
        QCOMPARE(count(QStringLiteral("ValidationGroup")), 11);
        QCOMPARE(count(QStringLiteral("ValidationDefEntry")), 93);
        QCOMPARE(count(QStringLiteral("ValidationProfileToGroup")), 11);
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT Version FROM ValidationProfileEntry "
                                                           "WHERE Name = 'Prüfungen'"))
                     .toInt(),
                 15);
        // Every check is stored with the script and message of the document
        // and under the group that nests it.
        const QHash<QString, QJsonObject> stored = storedConfigs();
        // Counts what the loops visit. A document whose groups could not be read would run them
        // zero times and pass every comparison inside, so the total is compared at the end.
        int checks = 0;
        for (const QJsonValue &g : document.value(QStringLiteral("groups")).toArray()) {
            const QJsonObject group = g.toObject();
            const QString groupName = group.value(QStringLiteral("name")).toString();
            for (const QJsonValue &c : group.value(QStringLiteral("entries")).toArray()) {
                const QJsonObject check = c.toObject();
                const QString name = check.value(QStringLiteral("name")).toString();
                ++checks;
                QVERIFY2(stored.contains(name), qPrintable(name));
                const QJsonObject config = stored.value(name);
                QCOMPARE(config.value(QStringLiteral("finalScript")).toString(),
                         check.value(QStringLiteral("finalScript")).toString());
                QCOMPARE(config.value(QStringLiteral("errorMessage")).toString(),
                         check.value(QStringLiteral("errorMessage")).toString());
                // The join finds the check only under the group that holds it in the document, and
                // a result of 1 also excludes a second copy. arg() with both names replaces them
                // in one pass, so a "%2" inside the first name would stay as it is.
                QCOMPARE(count(QStringLiteral("ValidationDefEntry c JOIN ValidationGroup g ON g.Id = c.GroupId"),
                               QStringLiteral("c.Name = '%1' AND g.Name = '%2'").arg(name, groupName)),
                         1);
            }
        }
        QCOMPARE(checks, 93);
        // The message of the profile lives in ConfigData. The column ErrorMessage is for the
        // user's own text and must be NULL right after loading.
        QCOMPARE(count(QStringLiteral("ValidationDefEntry"), QStringLiteral("ErrorMessage IS NOT NULL")), 0);
    }

    void secondConnectChangesNothing()
    {
        const QStringList before = snapshot();
        // 116 rows: profile, groups, checks and links. The size check also catches a snapshot that
        // consists only of a failure line, which would otherwise equal a second failed one.
        QCOMPARE(before.size(), 1 + 11 + 93 + 11);
        MessageBoxCloser closer;
        QVERIFY(connectAgain());
        QCOMPARE(snapshot(), before);
        // Asked directly, the loader reports the database up to date.
        QCOMPARE(controller->loadValidationProfile(kBuiltinProfile), false);
        QCOMPARE(snapshot(), before);
        QCOMPARE(closer.boxes, QStringList());
    }

    void reloadKeepsUserMessages_data()
    {
        QTest::addColumn<int>("storedVersion");
        QTest::addColumn<bool>("loaded");
        // The file has version 15. A stored 15 is up to date and nothing is loaded; a stored 14 is
        // older, so the checks are written again.
        QTest::newRow("same version: nothing written") << 15 << false;
        QTest::newRow("older stored version: checks replaced") << 14 << true;
    }
    void reloadKeepsUserMessages()
    {
        QFETCH(int, storedVersion);
        QFETCH(bool, loaded);
        const QString check = QStringLiteral("AR101 - Artikelnummer Hersteller prüfen");
        // The text mixes umlauts, a dash, a symbol and an emoji beyond the 16-bit range, so a
        // message damaged on its way to the database or back does not compare equal.
        const QString own = QStringLiteral("Bitte Herstellernummer pflegen ✍ – Ärger vermeiden 😀");
        exec(QStringLiteral("UPDATE ValidationProfileEntry SET Version = ?"), {storedVersion});
        // Two marks on the same check: ErrorMessage belongs to the user and must survive in both
        // rows, while Description belongs to the profile and shows whether the check was written
        // again.
        exec(QStringLiteral("UPDATE ValidationDefEntry SET ErrorMessage = ? WHERE Name = ?"), {own, check});
        exec(QStringLiteral("UPDATE ValidationDefEntry SET Description = 'geändert' WHERE Name = ?"), {check});

        MessageBoxCloser closer;
        QCOMPARE(controller->loadValidationProfile(kBuiltinProfile), loaded);
        QCOMPARE(closer.boxes, QStringList());
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT ErrorMessage FROM ValidationDefEntry WHERE Name = ?"),
                                        {check})
                     .toString(),
                 own);
        const QString description =
            BackendFixture::scalar(db, QStringLiteral("SELECT Description FROM ValidationDefEntry WHERE Name = ?"), {check})
                .toString();
        // The changed description may remain only if nothing was loaded: for stored version 15 it
        // is still there, for 14 it has to be gone.
        QCOMPARE(description == QStringLiteral("geändert"), !loaded);
        // 15 holds in both rows, either because the stored version was never changed or because
        // loading wrote it.
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT Version FROM ValidationProfileEntry")).toInt(), 15);
        QCOMPARE(count(QStringLiteral("ValidationDefEntry")), 93);
        QCOMPARE(count(QStringLiteral("ValidationProfileToGroup")), 11);
        // Exactly one message in the column shows that loading did not fill it for the other
        // checks. The second row sets the message on the same check again, so the number stays 1.
        QCOMPARE(count(QStringLiteral("ValidationDefEntry"), QStringLiteral("ErrorMessage IS NOT NULL")), 1);
    }

    // An own profile exported from one database loads into another that
    // holds the built-in profile of a higher version.
    void ownProfileLoadsBesideBuiltin()
    {
        OV_ValidationStore store(checkConnection);
        const QString name = QStringLiteral("Kollegen-Prüfung 🧾");
        OV_ValidationProfileEntry own;
        own.setId(QUuid::createUuid());
        own.setName(name);
        IV_VERIFY_RESULT(store.saveProfile(own));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("own.json"));
        // The profile is saved, exported and then deleted, so that the load below meets a database
        // that does not know it, as a colleague's would.
        const OV_Result<> exported = OV_ValidationProfileFile::exportProfile(store, own.id(), path);
        QVERIFY2(exported.ok(), qPrintable(exported.errorMessage()));
        exec(QStringLiteral("DELETE FROM ValidationProfileEntry WHERE Name = ?"), {name});
        const int profilesBefore = count(QStringLiteral("ValidationProfileEntry"));
        QVERIFY(profilesBefore >= 1);

        MessageBoxCloser closer;
        QVERIFY(controller->loadValidationProfile(path));
        QCOMPARE(closer.boxes, QStringList());
        // One more than before: the new profile stands beside the existing ones and replaces none
        // of them.
        QCOMPARE(count(QStringLiteral("ValidationProfileEntry")), profilesBefore + 1);
        // The same file again: up to date.
        QCOMPARE(controller->loadValidationProfile(path), false);
        // Takes the profile out again, because the next test expects a single profile for the
        // built-in row.
        exec(QStringLiteral("DELETE FROM ValidationProfileEntry WHERE Name = ?"), {name});
    }

    void exportedProfileReimports_data()
    {
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QList<int>>("counts"); // profiles, groups, checks, links
        // This row uses the profile the earlier tests left in the tables. The second one clears
        // the tables and builds its own small profile, so the order of the rows matters.
        QTest::newRow("built-in profile") << "Prüfungen" << QList<int>{1, 11, 93, 11};
        QTest::newRow("own profile of version 0") << "Eigene Prüfung 🧪" << QList<int>{1, 1, 1, 1};
    }
    void exportedProfileReimports()
    {
        QFETCH(QString, profileName);
        QFETCH(QList<int>, counts);
        OV_ValidationStore store(checkConnection);
        // The message set by reloadKeepsUserMessages() is still stored. A fresh load leaves the
        // column NULL, so without this the snapshots before and after could not match.
        exec(QStringLiteral("UPDATE ValidationDefEntry SET ErrorMessage = NULL"));
        if (profileName != QStringLiteral("Prüfungen")) {
            clearTables();
            OV_ValidationProfileEntry own;
            own.setId(QUuid::createUuid());
            own.setName(profileName);
            OV_ValidationGroup group;
            group.setId(QUuid::createUuid());
            group.setName(QStringLiteral("Gruppe"));
            OV_ValidationDefEntry check;
            check.setId(QUuid::createUuid());
            check.setGroupId(group.id());
            check.setName(QStringLiteral("EAN vorhanden"));
            check.setExpression(QStringLiteral("return !!Article.getData(\"EAN\");"));
            // The final script wraps the expression in a function, the form the script engine
            // expects of a check. It is only stored here, not run.
            check.setFinalScript(QStringLiteral("(function(){ return !!Article.getData(\"EAN\");})"));
            // The entries of a braced list are evaluated from left to right, so profile, group and
            // check are saved before the link that refers to them.
            const QString failed = firstFailure(
                {store.saveProfile(own), store.saveGroup(group), store.saveCheck(check), store.link(own.id(), group.id())});
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
        }
        const QUuid id = BackendFixture::scalar(db, QStringLiteral("SELECT Id FROM ValidationProfileEntry WHERE Name = ?"),
                                                {profileName})
                             .toUuid();
        QUuid profileId = id;
        if (profileId.isNull()) { // stored as 16 raw bytes
            const QByteArray raw =
                BackendFixture::scalar(db, QStringLiteral("SELECT Id FROM ValidationProfileEntry WHERE Name = ?"),
                                       {profileName})
                    .toByteArray();
            // fromRfc4122() gives a null id for anything but 16 bytes, and the check below catches
            // that.
            profileId = QUuid::fromRfc4122(raw);
        }
        QVERIFY(!profileId.isNull());
        // Has to be taken before the tables are cleared, as it is the only record of the original
        // rows.
        const QStringList before = snapshot();

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("export.json"));
        const OV_Result<> exported = OV_ValidationProfileFile::exportProfile(store, profileId, path);
        QVERIFY2(exported.ok(), qPrintable(exported.errorMessage()));

        // Into an empty database: the loader takes the file as it is.
        clearTables();
        MessageBoxCloser closer;
        QVERIFY(controller->loadValidationProfile(path));
        QCOMPARE(closer.boxes, QStringList());
        // Same order as in the data rows: profiles, groups, checks, links.
        const QList<int> stored{count(QStringLiteral("ValidationProfileEntry")), count(QStringLiteral("ValidationGroup")),
                                count(QStringLiteral("ValidationDefEntry")),
                                count(QStringLiteral("ValidationProfileToGroup"))};
        QCOMPARE(stored, counts);
        // The built-in profile must come back cell for cell, ids included. The own profile is
        // expected with version 1 after loading, so its counts and version are compared instead of
        // whole rows.
        if (profileName == QStringLiteral("Prüfungen"))
            QCOMPARE(snapshot(), before);
        else
            QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT Version FROM ValidationProfileEntry")).toInt(), 1);
    }
};

IV_TEST_CLASS(BuiltinProfileLoadTest)
#include "tst_builtin_profile_load.moc"
