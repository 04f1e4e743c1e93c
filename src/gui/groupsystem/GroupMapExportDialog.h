#pragma once
// Exports the chosen assortment's group map as a group-map CSV file into a
// folder, in the background; the group system shown is the assortment's.

#include <QDialog>
#include <QString>
#include <QUuid>

#include <memory>

class QAbstractItemModel;
class OV_GroupSystemModel;
class OV_SmoothProgressBar;

namespace Ui {
class GroupMapExportDialog;
}

class GroupMapExportDialog : public QDialog
{
    Q_OBJECT
public:
    // assortments: the assortment list (column 1 the name), not owned; the
    // names preselect entries by exact text, empty ones nothing.
    GroupMapExportDialog(QAbstractItemModel *assortments, const QString &groupSystemName,
                         const QString &assortmentName, QWidget *parent = nullptr);
    ~GroupMapExportDialog() override;

    // The file the current choices export to; empty when a choice is missing.
    QString exportFilePath() const;

private Q_SLOTS:
    void on_pbPathSelect_clicked();
    void on_pbCancel_clicked();
    void on_pbExport_clicked();
    void error(const QString &message);
    void done();
    void on_cbAssortment_currentIndexChanged(int index);

private:
    QUuid currentAssortmentId() const;
    QUuid currentGroupSystemId() const;
    void setRunning(bool running);

    std::unique_ptr<Ui::GroupMapExportDialog> ui;
    OV_SmoothProgressBar *m_progress = nullptr;
    OV_GroupSystemModel *m_groupSystems = nullptr;
};
