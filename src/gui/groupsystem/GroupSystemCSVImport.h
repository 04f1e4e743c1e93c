#pragma once
// Imports a group system's entries CSV file (and optionally its documents
// file) into the chosen group system, in the background, with progress,
// error boxes, the error-log dialog and the warnings window.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

class QAbstractButton;
class QAbstractItemModel;
class QLineEdit;
class OV_GroupSystemModel;
class OV_SmoothProgressBar;

namespace Ui {
class GroupSystemCSVImport;
}

class GroupSystemCSVImport : public QDialog
{
    Q_OBJECT
public:
    // groupSystemId may be null; codecNames: the text codec names to choose
    // from (not owned).
    GroupSystemCSVImport(const QUuid &groupSystemId, QAbstractItemModel *codecNames, QWidget *parent = nullptr);
    ~GroupSystemCSVImport() override;

    // Make the group system with exactly that name current; none when no
    // entry has it.
    void selectGroupSystem(const QString &name);

private Q_SLOTS:
    void showErrorLogFile(const QString &message, const QString &path);
    void on_pbCancel_clicked();
    void on_pbImport_clicked();
    void on_pbFileSelect_clicked();
    void error(const QString &message);
    void importDone();
    void warnings(const QStringList &warnings);
    void on_pbFileSelect_2_clicked();

private:
    void selectFile(QLineEdit *target);
    void setRunning(bool running);
    // Runs the job's answers one after another: a window shown with exec()
    // delivers the next queued answers only once it is closed.
    void inOrder(std::function<void()> step);

    std::unique_ptr<Ui::GroupSystemCSVImport> ui;
    OV_SmoothProgressBar *m_progress = nullptr;
    OV_GroupSystemModel *m_groupSystems = nullptr;
    QUuid m_groupSystemId;
    QHash<QAbstractButton *, int> m_options;
    QString m_lastFolder;
    QList<std::function<void()>> m_pending;
    bool m_stepRunning = false;
};
