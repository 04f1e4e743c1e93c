/*
 * Runs OV_PathSettings against a temporary home and a temporary settings directory, so neither the
 * developer's folders nor settings take part. initTestCase redirects HOME and the user-scope
 * settings path once; init then empties the store and removes both default folder trees before
 * each test function and data row. The tests change values through the class and compare what the
 * object holds with what a separately opened QSettings holds, which tells a value kept in memory
 * from a saved one. Expected default folders are built with home() and so lie under the temporary
 * directory.
 */
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Working folders: defaults under home, values per database and client.
class TestPathSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Kept apart from m_home, so removing folders under home cannot take the settings file with
    // them. QTemporaryDir deletes its tree when the test object is destroyed.
    QTemporaryDir m_config;
    QByteArray m_oldHome;

    // QSettings can be neither copied nor moved; this works because the returned temporary is
    // built directly in the caller. Going through a named local variable would not compile.
    static QSettings store() { return QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")); }

    // Plain concatenation, so tail has to begin with a slash.
    QString home(const QString &tail) const { return m_home.path() + tail; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid() && m_config.isValid());
        // Read before the next line overwrites it; cleanupTestCase puts this value back.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // Has to run before the first QSettings is created, because objects that exist already
        // keep their old path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }
    void cleanupTestCase() { qputenv("HOME", m_oldHome); }
    // Qt Test calls this before each data row too, so every row of kinds() meets an empty store
    // and missing folders.
    void init()
    {
        QSettings s = store();
        s.clear();
        s.sync();
        // removeRecursively also succeeds on a folder that does not exist, so the first run needs
        // no check.
        QDir(home(QStringLiteral("/OrvItemvault"))).removeRecursively();
        QDir(home(QStringLiteral("/ORVDaten"))).removeRecursively();
    }

    // The row name is the kind's number, and folder is appended to the temporary home. Kinds 8 and
    // 9 live under "/ORVDaten", the others under "/OrvItemvault"; kind 11 is that folder itself.
    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("folder");
        QTest::newRow("0") << 0 << "LogImportCSV" << "/OrvItemvault/Logfiles/Import csv";
        QTest::newRow("1") << 1 << "LogExportCSV" << "/OrvItemvault/Logfiles/Export csv";
        QTest::newRow("2") << 2 << "LogImportXML" << "/OrvItemvault/Logfiles/Import xml";
        QTest::newRow("3") << 3 << "LogExportXML" << "/OrvItemvault/Logfiles/Export xml";
        QTest::newRow("4") << 4 << "ExportCSV" << "/OrvItemvault/Exportdata csv";
        QTest::newRow("5") << 5 << "ExportXML" << "/OrvItemvault/Exportdata xml";
        QTest::newRow("6") << 6 << "UpdatePath" << "/OrvItemvault/Update";
        QTest::newRow("7") << 7 << "ValidationReport" << "/OrvItemvault/Validationreports";
        QTest::newRow("8") << 8 << "IvuCookie" << "/ORVDaten/Uploader/Cookie";
        QTest::newRow("9") << 9 << "IvuExport" << "/ORVDaten/Export";
        QTest::newRow("10") << 10 << "MediaPath" << "/OrvItemvault/Media";
        QTest::newRow("11") << 11 << "localImportPath" << "/OrvItemvault";
        QTest::newRow("12") << 12 << "mediaValidationPath" << "/OrvItemvault/MediaValidation";
        QTest::newRow("13") << 13 << "SystemPath" << "/OrvItemvault/SystemPath";
    }
    // A fresh store: every kind at its default, the folder made and the
    // value written back directly under "Settings".
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, folder);
        OV_PathSettings paths;
        QCOMPARE(OV_PathSettings::settingsKey(kind), key);
        QCOMPARE(paths.defaultPath(kind), home(folder));
        QCOMPARE(paths.value(kind), QVariant(home(folder)));
        QVERIFY(QFileInfo(home(folder)).isDir());
        // save() has not been called, so a value found here was written while the defaults were
        // filled in. For kind 4 the key is "Settings/ExportCSV" and the value ends in
        // "/OrvItemvault/Exportdata csv".
        QCOMPARE(store().value(QStringLiteral("Settings/") + key).toString(), home(folder));
    }

    // The two nearest numbers outside the range: the last kind is 13, the first is 0.
    void outOfRangeKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("14") << 14;
        QTest::newRow("-1") << -1;
    }
    void outOfRangeKinds()
    {
        QFETCH(int, kind);
        OV_PathSettings paths;
        QVERIFY(!paths.value(kind).isValid());
        // setValue reports true although nothing is kept, as the next check shows; its result does
        // not tell a caller that the kind exists.
        QVERIFY(paths.setValue(kind, QStringLiteral("/x")));
        QVERIFY(!paths.value(kind).isValid());
        QVERIFY(paths.defaultPath(kind).isEmpty());
        // The rejected write must not have landed in a neighbouring kind, so the whole valid range
        // is compared with its defaults.
        for (int k = 0; k < OV_PathSettings::KindCount; ++k)
            QCOMPARE(paths.value(k).toString(), paths.defaultPath(k));
    }

    void perDatabaseAndClient()
    {
        OV_PathSettings paths;
        // The client goes first because setting it loads nothing. The new database name then loads
        // the group "shop/CLIENT_A" in one go.
        paths.setClientCode(QStringLiteral("CLIENT_A"));
        paths.setDatabaseName(QStringLiteral("shop"));
        QVERIFY(paths.setValue(OV_PathSettings::ExportCSV, QStringLiteral("/data/a/csv")));
        // Loading the group has already written the default there; setValue changed the value in
        // memory alone.
        QCOMPARE(store().value(QStringLiteral("Settings/shop/CLIENT_A/ExportCSV")).toString(),
                 home(QStringLiteral("/OrvItemvault/Exportdata csv"))); // not yet saved
        paths.save();
        QCOMPARE(store().value(QStringLiteral("Settings/shop/CLIENT_A/ExportCSV")).toString(),
                 QStringLiteral("/data/a/csv"));

        // Client B of the same database: the client alone reloads nothing.
        paths.setClientCode(QStringLiteral("Kunde-Ü 😀"));
        QCOMPARE(paths.value(OV_PathSettings::ExportCSV).toString(), QStringLiteral("/data/a/csv"));
        // Without this explicit load the object would go on holding client A's path under client
        // B's code, and the next save would write it into B's group.
        paths.load();
        QCOMPARE(paths.value(OV_PathSettings::ExportCSV).toString(),
                 home(QStringLiteral("/OrvItemvault/Exportdata csv")));
        paths.setValue(OV_PathSettings::ExportCSV, QStringLiteral("/data/b/csv"));
        paths.save();

        // Another database: reloaded from its own group.
        paths.setDatabaseName(QStringLiteral("other"));
        QCOMPARE(paths.value(OV_PathSettings::ExportCSV).toString(),
                 home(QStringLiteral("/OrvItemvault/Exportdata csv")));
        // SystemPath was never set in this test, so its presence shows that loading a new group
        // writes defaults for untouched kinds too. The client code also has to survive as a group
        // name with its blank, umlaut and emoji.
        QVERIFY(store().contains(QStringLiteral("Settings/other/Kunde-Ü 😀/SystemPath")));

        // A new holder finds each client's value.
        OV_PathSettings again;
        again.setClientCode(QStringLiteral("CLIENT_A"));
        again.setDatabaseName(QStringLiteral("shop"));
        QCOMPARE(again.value(OV_PathSettings::ExportCSV).toString(), QStringLiteral("/data/a/csv"));
        again.setClientCode(QStringLiteral("Kunde-Ü 😀"));
        // The database name stays "shop", so the switch of client needs its own load.
        again.load();
        QCOMPARE(again.value(OV_PathSettings::ExportCSV).toString(), QStringLiteral("/data/b/csv"));
        // Before any connection the keys sit directly under "Settings".
        QCOMPARE(store().value(QStringLiteral("Settings/ExportCSV")).toString(),
                 home(QStringLiteral("/OrvItemvault/Exportdata csv")));
    }

    void sameDatabaseNameDoesNotReload()
    {
        OV_PathSettings paths;
        paths.setDatabaseName(QStringLiteral("db"));
        // The unsaved value serves as a marker: a reload would replace it with the stored default.
        paths.setValue(OV_PathSettings::MediaPath, QStringLiteral("/unsaved"));
        paths.setDatabaseName(QStringLiteral("db"));
        QCOMPARE(paths.value(OV_PathSettings::MediaPath).toString(), QStringLiteral("/unsaved"));
    }

    void storedPathKeptAsIs()
    {
        const QString missing = home(QStringLiteral("/not/there"));
        {
            // The inner block ends the life of this QSettings, which writes its changes out,
            // before the object under test reads the store.
            QSettings s = store();
            s.setValue(QStringLiteral("Settings/MediaPath"), missing);
            s.setValue(QStringLiteral("Settings/ExportXML"), QString()); // empty: default
        }
        OV_PathSettings paths;
        QCOMPARE(paths.value(OV_PathSettings::MediaPath).toString(), missing);
        // Folders are made for defaults; a stored path that does not exist is neither replaced nor
        // created.
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(paths.value(OV_PathSettings::ExportXML).toString(),
                 home(QStringLiteral("/OrvItemvault/Exportdata xml")));
        QVERIFY(QFileInfo(home(QStringLiteral("/OrvItemvault/Exportdata xml"))).isDir());
    }

    // Saving all defaults makes missing folders again; the system folder
    // only below an existing "OrvItemvault".
    void saveCreatesDefaultFolders()
    {
        OV_PathSettings paths;
        QDir(home(QStringLiteral("/ORVDaten"))).removeRecursively();
        QDir(home(QStringLiteral("/OrvItemvault/Media"))).removeRecursively();
        paths.save();
        QVERIFY(QFileInfo(home(QStringLiteral("/ORVDaten/Uploader/Cookie"))).isDir());
        QVERIFY(QFileInfo(home(QStringLiteral("/OrvItemvault/Media"))).isDir());

        // With the parent gone, the first save brings "OrvItemvault" back along with Media but
        // leaves SystemPath out. The second save finds the parent in place and makes it.
        QDir(home(QStringLiteral("/OrvItemvault"))).removeRecursively();
        paths.save();
        QVERIFY(QFileInfo(home(QStringLiteral("/OrvItemvault/Media"))).isDir());
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("/OrvItemvault/SystemPath"))));
        paths.save();
        QVERIFY(QFileInfo(home(QStringLiteral("/OrvItemvault/SystemPath"))).isDir());

        // One value that differs from its default is enough to stop the folder making: Media is
        // still at its default, yet it stays missing after save.
        paths.setValue(OV_PathSettings::UpdatePath, QStringLiteral("/elsewhere"));
        QDir(home(QStringLiteral("/OrvItemvault/Media"))).removeRecursively();
        paths.save();
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("/OrvItemvault/Media"))));
    }

    void readersWhileWriting()
    {
        OV_PathSettings paths;
        std::atomic<bool> stop{false};
        std::atomic<int> bad{0};
        QThread *reader = QThread::create([&] {
            while (!stop.load()) {
                // The default and every "/path/N" start with a slash, so an empty or torn value
                // would be noticed. The thread just counts; the comparison is left to the test
                // thread.
                const QString v = paths.value(OV_PathSettings::ExportCSV).toString();
                if (!v.startsWith(QLatin1Char('/')))
                    ++bad;
            }
        });
        reader->start();
        for (int i = 0; i < 20000; ++i)
            paths.setValue(OV_PathSettings::ExportCSV, QStringLiteral("/path/%1").arg(i));
        // Must come before wait(), since the reader loops until it sees the flag. The thread may
        // be deleted only once it has finished.
        stop = true;
        QVERIFY(reader->wait(10000));
        delete reader;
        QCOMPARE(bad.load(), 0);
    }

    void instanceIsOne()
    {
        QCOMPARE(OV_PathSettings::instance(), OV_PathSettings::instance());
        // The shared object is first asked for here, after HOME was redirected, so its default
        // lies in the temporary home.
        QCOMPARE(OV_PathSettings::instance()->value(OV_PathSettings::SystemPath).toString(),
                 home(QStringLiteral("/OrvItemvault/SystemPath")));
    }
};

IV_TEST_CLASS(TestPathSettings)
#include "tst_path_settings.moc"
