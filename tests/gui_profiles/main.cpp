/*
 * Runs three test classes one after another in one process and returns 1 if one of them failed.
 */
#include "GuiTestSupport.h"

#include "startup/Initialize.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <memory>

QObject *newProfileStoreTest();
QObject *newProfileDialogTest();
QObject *newProfileConnectTest();

// The dialog needs a QApplication, which the shared test main does not make.
int main(int argc, char **argv)
{
    // Comes before QApplication, which may already read these variables while it starts.
    isolateUserFolders();
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("ORVNetwork"));
    app.setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();
    int failed = 0;
    for (auto make : {newProfileStoreTest, newProfileDialogTest, newProfileConnectTest}) {
        std::unique_ptr<QObject> test(make());
        // qExec returns a failure count; it is cut to 0 or 1 so that failed counts classes.
        failed += QTest::qExec(test.get(), argc, argv) != 0 ? 1 : 0;
    }
    std::fprintf(stderr, "tst_gui_profiles: %d test class(es) with failures\n", failed);
    return failed == 0 ? 0 : 1;
}
