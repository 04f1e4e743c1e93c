#pragma once
// The import runs of a date range (table ImportLog), optionally of one
// import profile and only those with problems, and the files and profile
// entries of the selected run (ImportLogEntries). Reads only.

#include <QDialog>
#include <QModelIndex>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QStandardItemModel;
class QTableView;

class ImportLogDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportLogDialog(QWidget *parent = nullptr);

    // The role of a run row's "Start" cell that holds the run's id.
    static constexpr int RunIdRole = Qt::UserRole + 1;
    // The role of the profile filter's items that holds the profile's id.
    static constexpr int ProfileIdRole = Qt::UserRole;

public Q_SLOTS:
    void loadRuns();
    void currentRunChanged(const QModelIndex &current, const QModelIndex &previous);

private:
    void buildForm();
    void fillProfiles();

    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_profile = nullptr;
    QCheckBox *m_onlyProblems = nullptr;
    QTableView *m_runsView = nullptr;
    QTableView *m_entriesView = nullptr;
    QLabel *m_summary = nullptr;
    QStandardItemModel *m_runs = nullptr;
    QStandardItemModel *m_entries = nullptr;
};
