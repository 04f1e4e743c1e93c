// The validation editor's models on every back end: a read that fails is
// told through the model's error signal, with the table's own text.

#include "OneCheckProfile.h"
#include "TestMain.h"
#include "ValidationDb.h"

#include "db/tables/OV_ValidationDefEntry_Db_Object.h"
#include "db/tables/OV_ValidationGroup_db_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "db/tables/OV_ValidationProfileToGroup_Db_Object.h"
#include "validation/OV_ValidationDefEntryModel.h"
#include "validation/OV_ValidationGroupModel.h"
#include "validation/OV_ValidationProfileEntryModel.h"
#include "validation/OV_ValidationProfileToGroupModel.h"
#include "validation/OV_ValidationStore.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
namespace modeltest {

// The reads of the models.
enum Read {
    ProfileList,
    GroupList,
    // The rows of the group model come from the group table, but their ticks come from the link
    // table, so this read can fail while the groups stay visible.
    GroupsOfTheProfile,
    ChecksOfTheGroup,
    LinksOfTheProfile,
};

} // namespace modeltest
} // namespace

using namespace modeltest;

// Each case makes one read fail by renaming its table away, then compares what the model signalled
// with the text kept by the store's table object. The seed is saved again before each case, so the
// ids that are asked for belong to stored records and the missing table is the reason for the
// failure.
class TestValidationModels : public QObject
{
    Q_OBJECT
    ValidationDb::Db db;
    QString problem;
    QUuid profileId;
    QUuid groupId;

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("valmodels")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        OV_ValidationStore store(db.connection);
        const OneCheckProfile seed(QStringLiteral("Prüfungen"), QStringLiteral("Stammdaten"), QStringLiteral("EAN"));
        const QString failed = seed.save(store);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        profileId = seed.profile.id();
        groupId = seed.group.id();
    }
    void cleanupTestCase() { db.tearDown(); }

    void failedReadsAreTold_data()
    {
        // The enum travels as an int, because a data column needs a type that Qt's meta-type
        // system knows.
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("rowsShown");
        QTest::newRow("profile list") << int(ProfileList) << QStringLiteral("ValidationProfileEntry") << 0;
        QTest::newRow("group list") << int(GroupList) << QStringLiteral("ValidationGroup") << 0;
        // One row is expected here because the groups are loaded before the link table is hidden;
        // a failure to read the ticks must not empty the list.
        QTest::newRow("groups of the profile") << int(GroupsOfTheProfile) << QStringLiteral("ValidationProfileToGroup")
                                               << 1;
        QTest::newRow("checks of the group") << int(ChecksOfTheGroup) << QStringLiteral("ValidationDefEntry") << 0;
        QTest::newRow("links of the profile") << int(LinksOfTheProfile) << QStringLiteral("ValidationProfileToGroup")
                                              << 0;
    }
    void failedReadsAreTold()
    {
        QFETCH(int, read);
        QFETCH(QString, missing);
        QFETCH(int, rowsShown);
        // All models work on the same store, and so on the same table objects whose error text is
        // compared at the end.
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileEntryModel profiles;
        OV_ValidationGroupModel groups;
        OV_ValidationDefEntryModel checks;
        OV_ValidationProfileToGroupModel links;
        profiles.setStore(&store);
        groups.setStore(&store);
        checks.setStore(&store);
        links.setStore(&store);
        OV_ItemModelBase *model = nullptr;
        const Orvelo_DB_BaseObject *table = nullptr;
        // Chooses the model to listen to and the table object that should hold the error. This
        // comes before the table is hidden, as the ticks case has to load its groups while
        // everything can still be read.
        switch (Read(read)) {
        case ProfileList:
            model = &profiles;
            table = &store.profileTable();
            break;
        case GroupList:
            model = &groups;
            table = &store.groupTable();
            break;
        case GroupsOfTheProfile:
            // The groups are shown; their ticks are what fails to load.
            QVERIFY(groups.load());
            model = &groups;
            table = &store.linkTable();
            break;
        case ChecksOfTheGroup:
            model = &checks;
            table = &store.checkTable();
            break;
        case LinksOfTheProfile:
            model = &links;
            table = &store.linkTable();
            break;
        }
        // Created after the groups were loaded, so it holds only signals from the failing read.
        QSignalSpy errors(model, &OV_ItemModelBase::error);

        QString error = db.hideTable(missing, true);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        bool loaded = false;
        switch (Read(read)) {
        case ProfileList:
            loaded = profiles.load();
            break;
        case GroupList:
            loaded = groups.load();
            break;
        case GroupsOfTheProfile:
            // The single error expected below covers both calls together: choosing the profile and
            // asking for a tick must not report the same failure twice.
            groups.setProfile(profileId);
            // isLinked gives only yes or no, so a failed read shows as false, which serves here as
            // not loaded.
            loaded = groups.isLinked(groupId);
            break;
        case ChecksOfTheGroup:
            loaded = checks.loadGroup(groupId);
            break;
        case LinksOfTheProfile:
            loaded = links.loadProfile(profileId);
            break;
        }
        // The table is renamed back before any result is checked. A failing check leaves the
        // function at once, and the table would then be missing for init of the next case.
        error = db.hideTable(missing, false);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QVERIFY(!loaded);
        QCOMPARE(errors.size(), 1);
        QVERIFY(!table->lastError().isEmpty());
        // Renaming the table back runs directly on the connection and not through this table
        // object, so its last error is still the one from the read.
        QCOMPARE(errors.at(0).at(0).toString(), table->lastError());
        // A failed load leaves the profile, check and link models empty, and the group model too
        // when its own table is missing.
        QCOMPARE(model->rowCount(), rowsShown);
    }
};

IV_TEST_CLASS(TestValidationModels)
#include "tst_validation_models.moc"
