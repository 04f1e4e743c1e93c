/*
 * Takes the desktop program from process start to the event loop: meta types, application set-up,
 * connection dialog, splash screen, main window, wait for the connection, sign-in. The main window
 * starts the connection, and MainController reports its end by dbConnetedSignal, for which
 * waitForConnection runs a nested event loop. mainApp then asks the controller how the attempt
 * ended and either shows the window or ends with a message.
 */
#include "app/MainApp.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/items/OV_Error.h"
#include "db/OV_LockWait.h"
#include "gui/dialogs/formDatabaseSettings.h"
#include "gui/users/OV_SignInDialog.h"
#include "profiles/OV_ExportProfileEntry.h"
#include "startup/Initialize.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QMetaType>
#include <QPixmap>
#include <QProgressBar>
#include <QRandomGenerator64>
#include <QSplashScreen>
#include <QTimer>

namespace {

constexpr int connectWaitMs = 10000;

const char *const progressStyle =
    "QProgressBar{background:rgba(0,0,0,0); border:none;} QProgressBar::chunk {background: "
    "qlineargradient(spread:pad, x1:0 y1:0, x2:1 y2:0, stop:0 rgba(153, 51, 102, 255), stop:1 "
    "rgba(96, 31, 63, 255)); border:none;}";

void registerMetaTypes()
{
    // Queued signals copy their arguments by registered type, so this comes before objects that
    // may send these types between threads.
    qRegisterMetaType<OV_Error>("OV_Error");
    qRegisterMetaType<OV_ExportProfileEntry>("OV_ExportProfileEntry");
    qRegisterMetaType<QVector<int>>("QVector<int>");
}

// The bar moves by step and stops at 100.
void advance(QProgressBar *bar, int step)
{
    const int value = bar->value();
    // From 40 a step of 15 gives 55; from 95 it gives 100.
    bar->setValue(value >= 100 || value + step >= 100 ? 100 : value + step);
}

// Waits while the controller's connection attempt is pending, at most
// connectWaitMs and the lock-wait time; a result that comes later is
// ignored here.
void waitForConnection(MainController *controller, QProgressBar *bar)
{
    advance(bar, 15);
    // With nothing pending there may be no signal to wait for, and the loop would run until the
    // timeout.
    if (!controller->connectionPending())
        return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(controller, &MainController::dbConnetedSignal, &loop, &QEventLoop::quit);
    // The attempt may itself wait for a lock, so that time is added: a lock wait of 30 seconds
    // gives 40000 ms.
    timeout.start(connectWaitMs + OV_LockWait::seconds() * 1000);
    loop.exec();
    timeout.stop();
}

// Ends the start as a refused login does.
int refuseLogin(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Wrong login info"), text, QMessageBox::Ok);
    QCoreApplication::exit(0);
    return 0;
}

} // namespace

void prepareDesktopApplication(QApplication &app)
{
    // The names come first because Qt builds the default settings location and the application
    // data folder from them.
    QCoreApplication::setOrganizationName(QStringLiteral("ORVNetwork"));
    QCoreApplication::setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();
    OV_LockWait::loadSetting();
    applyDesktopLook(app);
}

QPixmap desktopSplashPixmap()
{
    return QPixmap(QStringLiteral(":/images/Splashscreens/startup_PROD.png"));
}

int mainApp(int argc, char *argv[])
{
    registerMetaTypes();
    QApplication app(argc, argv);
    prepareDesktopApplication(app);

    // Widgets need the QApplication, so the dialog and the splash are created after it.
    formDatabaseSettings profileDialog;
    auto *splash = new QSplashScreen(desktopSplashPixmap());
    QTimer ticker;
    auto *bar = new QProgressBar(splash);
    bar->setObjectName(QStringLiteral("splashProgressBar"));
    bar->resize(555, 11);
    bar->move(167, 630);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setStyleSheet(QString::fromLatin1(progressStyle));

    if (profileDialog.exec() != QDialog::Accepted) {
        bar->setValue(100);
        QCoreApplication::quit();
        return 0;
    }
    const QString connectionText = profileDialog.connectionString();

    QRandomGenerator64 *random = QRandomGenerator64::global();
    // An interval from 500 to 1699 ms, drawn once for the whole start.
    ticker.setInterval(int(random->generateDouble() * 1200 + 500));
    // Each tick adds 1 to 15. With bar as context object the connection ends when the bar is
    // destroyed, so the lambda never uses a deleted bar.
    QObject::connect(&ticker, &QTimer::timeout, bar, [bar, random] {
        advance(bar, int(random->generateDouble() * 15 + 1));
    });
    ticker.start();

    MainController *controller = MainController::instance();
    // Set before the window starts the connection, as the start-up steps read the user name.
    controller->setDbUserName(profileDialog.userName());
    // Builds the window and starts the connection in the background.
    MainWindow window(connectionText);
    QObject::connect(&window, &MainWindow::close_Splashscreen, splash, &QSplashScreen::close);
    splash->show();
    splash->raise();
    bar->show();
    advance(bar, 5);
    waitForConnection(controller, bar);

    // Asked first: a database too new for the program also counts as not connected, but its
    // message has been given already.
    if (controller->quitRequested()) {
        QCoreApplication::quit();
        return 0;
    }
    bar->setValue(100);
    // A refusal has its own text and must be told apart from the wrong login reported at the end.
    if (!controller->startRefusal().isEmpty()) {
        ticker.stop();
        splash->close();
        QMessageBox::warning(nullptr, QStringLiteral("Database in use"), controller->startRefusal(),
                             QMessageBox::Ok);
        QCoreApplication::exit(0);
        return 0;
    }
    if (controller->isConnected()) {
        ticker.stop();
        splash->finish(&profileDialog);
        splash->deleteLater();
        // The window stays hidden until the sign-in has succeeded.
        if (!OV_SignInDialog::signInAfterConnect())
            return refuseLogin(QCoreApplication::translate("OV_SignInDialog", "Not signed in: the program ends."));
        window.show();
        return app.exec();
    }
    splash->close();
    return refuseLogin(QStringLiteral("No database connection could be established with the provided "
                                      "login information.\nPlease try again."));
}
