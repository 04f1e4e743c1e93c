#pragma once
// Runs an export profile as a user does: Ctrl+Q on the window, the profile's
// row chosen, "Start export", and the progress dialog's log once the job has
// ended. For tests that link the GUI layer; the window must be active.

#include "gui/exportprofiles/ExportProgressDialog.h"
#include "gui/exportprofiles/OV_ExecExportProfilesDialog.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

struct ExportProfileRun
{
    bool started = false; // the profile was chosen and started
    QStringList log;      // empty: the job did not end within the time
};

// chooseProfile clicks the profile's row in the dialog's profile table;
// after timeoutMs every open modal dialog is closed.
inline ExportProfileRun runExportProfileByMenu(QWidget *window, const std::function<void(QTableView *)> &chooseProfile,
                                               int timeoutMs)
{
    ExportProfileRun result;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *run = qobject_cast<OV_ExecExportProfilesDialog *>(modal)) {
            if (result.started) {
                run->findChild<QPushButton *>(QStringLiteral("btClose"))->click();
                return;
            }
            chooseProfile(run->findChild<QTableView *>(QStringLiteral("tvExportProfiles")));
            result.started = true;
            QTimer::singleShot(0, run->findChild<QPushButton *>(QStringLiteral("btStartExport")), &QPushButton::click);
        } else if (auto *progress = qobject_cast<ExportProgressDialog *>(modal)) {
            if (!progress->isFinished())
                return;
            auto *lines = progress->findChild<QListView *>(QStringLiteral("lvLog"));
            result.log = qobject_cast<QStringListModel *>(lines->model())->stringList();
            progress->findChild<QPushButton *>(QStringLiteral("btAbortExport"))->click();
        }
    });
    poll.start(20);
    QTimer::singleShot(timeoutMs, [] {
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    poll.stop();
    return result;
}
