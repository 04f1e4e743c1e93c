#pragma once
// Imports a group-map CSV file into the chosen assortment's group map, in
// the background, with progress, error boxes and the warnings window. The
// group system is the assortment's own and is shown read-only.

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QUuid>

#include <memory>

class QAbstractButton;
class QAbstractItemModel;
class OV_GroupSystemModel;
class OV_SmoothProgressBar;

namespace Ui {
class GroupMapImportDialog;
}

class GroupMapImportDialog : public QDialog
{
    Q_OBJECT
public:
    // assortments: the assortment list (column 1 the name); codecNames: the
    // text codec names to choose from. Neither is owned.
    GroupMapImportDialog(QAbstractItemModel *assortments, QAbstractItemModel *codecNames, QWidget *parent = nullptr);
    ~GroupMapImportDialog() override;

    // Make the entry with exactly that text current; none when no entry has it.
    void selectAssortment(const QString &name);
    void selectGroupSystem(const QString &name);

private Q_SLOTS:
    void on_pbCancel_clicked();
    void on_pbImport_clicked();
    void on_pbSelectFile_clicked();
    void on_cbAssortment_currentIndexChanged(int index);
    void error(const QString &message);
    void warnings(const QStringList &warnings);
    void done();

private:
    QUuid currentAssortmentId() const;
    QUuid currentGroupSystemId() const;
    void setRunning(bool running);

    std::unique_ptr<Ui::GroupMapImportDialog> ui;
    OV_SmoothProgressBar *m_progress = nullptr;
    OV_GroupSystemModel *m_groupSystems = nullptr;
    QHash<QAbstractButton *, int> m_options;
};
