// Configuration / Export / XML Profiles opens the export profiles editor
// modally as a window of its own; its entry editors offer the main
// controller's assortments.

#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "gui/exportprofiles/EditExportProfileEntryDialog.h"
#include "gui/exportprofiles/EditExportProfilesDialog.h"
#include "gui/exportprofiles/OV_EditExportProfiles.h"
#include "models/OV_ExportProfileModels.h"
#include "profiles/OV_ExportProfile.h"
#include "profiles/OV_ExportProfileEntry.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

// The slots run in declaration order and share one fixture. The first seeds the pool through a
// window that it closes again, and the second opens its own window. The profile and its entry are
// written straight through the table objects, the dialog is driven by a queued lambda while it is
// modal, and local variables carry what was seen back to the checks at the end.
class MainWindowExportProfilesTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;

private Q_SLOTS:
    void initTestCase()
    {
        auto w = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        // The result is compared with an empty string instead of being tested as a flag, so a
        // failure prints the text that seedPool() returned.
        QCOMPARE(MainWindowFixture::seedPool(3, 5), QString());
        QVERIFY(w->close());
    }

    void xmlProfilesOpensTheEditor()
    {
        auto w = fixture.open();
        const QUuid profileId = QUuid::createUuid();
        OV_ExportProfile profile;
        profile.setValue(int(OV_ExportProfile::FieldId), profileId);
        profile.setValue(int(OV_ExportProfile::FieldClientId), MainController::instance()->clientId());
        profile.setValue(int(OV_ExportProfile::FieldName), QStringLiteral("Profil"));
        QVERIFY(OV_ExportProfiles_DB_Object::instance()->insertItem(profile));
        OV_ExportProfileEntry entry;
        entry.setValue(int(OV_ExportProfileEntry::FieldId), QUuid::createUuid());
        // The shared id ties the entry to the profile; the lambda below needs one row in each
        // table to select.
        entry.setValue(int(OV_ExportProfileEntry::FieldProfileId), profileId);
        entry.setValue(int(OV_ExportProfileEntry::FieldName), QStringLiteral("Eintrag"));
        QVERIFY(OV_ExportProfileEntries_DB_Object::instance()->insertItem(entry));

        QAction *action = w->form()->actionEdit_Export_Profiles;
        QVERIFY(action->isEnabled());
        QString seen;
        bool window = false;
        const QAbstractItemModel *offered = nullptr;
        int profiles = -1;
        // The lambda is queued before the action is triggered, because trigger() returns only
        // after the modal dialog has closed. It then runs in the dialog's own event loop, while
        // the locals it captures by reference are still alive.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<EditExportProfilesDialog *>(QApplication::activeModalWidget());
            // On this early return seen stays empty and profiles stays -1, values that the
            // comparisons below cannot accept.
            if (!dialog)
                return;
            seen = QString::fromLatin1(dialog->metaObject()->className());
            window = dialog->isWindow() && dialog->windowFlags().testFlag(Qt::Window);
            OV_EditExportProfiles *editor = dialog->editor();
            profiles = editor->profilesModel()->rowCount();
            auto *table = dialog->findChild<QTableView *>(QStringLiteral("tvExportProfiles"));
            // The order matters: the profile becomes current before the entry's index is looked
            // up, and the entry before the edit button is clicked.
            table->setCurrentIndex(editor->profilesModel()->index(0, 0));
            dialog->findChild<QTableView *>(QStringLiteral("tvExportProfileEntries"))
                ->setCurrentIndex(editor->entriesModel()->index(0, 0));
            dialog->findChild<QPushButton *>(QStringLiteral("btEditProfileEntry"))->click();
            if (auto *entryDialog = editor->findChild<EditExportProfileEntryDialog *>())
                offered = entryDialog->findChild<QComboBox *>(QStringLiteral("cbAssortment"))->model();
            // Accepting ends the modal loop, which lets trigger() return and the checks run.
            dialog->accept();
        });
        action->trigger();
        QCOMPARE(seen, QStringLiteral("EditExportProfilesDialog"));
        QVERIFY(window);
        QCOMPARE(profiles, 1);
        // The addresses are compared, so a separate model with equal rows would fail. The cast
        // gives both sides the same pointer type, as QCOMPARE requires.
        QCOMPARE(offered, static_cast<const QAbstractItemModel *>(&MainController::instance()->assortmentModel()));
    }
};

IV_TEST_CLASS(MainWindowExportProfilesTest)
#include "tst_mainwindow_exportprofiles.moc"
