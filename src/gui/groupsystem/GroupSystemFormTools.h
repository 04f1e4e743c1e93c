#pragma once

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QStringList>

class GroupSystemForm;
class OV_GroupSystemModel;
class OV_GroupSystemTreeModel;
class QAbstractItemModel;
class QBoxLayout;
class QPushButton;
class QLayout;
class QLineEdit;
class QTreeView;

// The search row (edSearchText, btFindPrev, btFindNext) and the CSV buttons
// (pbCSV_Template, pbExportCSV, pbImportCSV) of the group-system editor.
class GroupSystemFormTools : public QObject
{
    Q_OBJECT
public:
    GroupSystemFormTools(GroupSystemForm *form, QTreeView *tree, OV_GroupSystemTreeModel *model,
                         OV_GroupSystemModel *groupSystems);

    QLayout *searchRow();
    void addButtons(QBoxLayout *column);

    // The entries template: the base header, then a name and a description
    // column per code without "-", upper case.
    static QString entriesTemplate(const QStringList &languageCodes);
    // Writes both templates into the folder, asking before it overwrites.
    void writeTemplates(const QString &folder);
    // Searches again with the text shown, when there is one.
    void refreshSearch();
    QList<QPersistentModelIndex> hits() const { return m_hits; }
    // The text codec names the import offers (not owned); the import button
    // is enabled once they are given.
    void setCodecNames(QAbstractItemModel *codecNames);

public Q_SLOTS:
    void on_edSearchText_textChanged(const QString &text);
    void on_btFindNext_clicked();
    void on_btFindPrev_clicked();
    void on_pbCSV_Template_clicked();
    void on_pbExportCSV_clicked();
    void on_pbImportCSV_clicked();

private:
    void take(int hit);

    GroupSystemForm *m_form = nullptr;
    QTreeView *m_tree = nullptr;
    OV_GroupSystemTreeModel *m_model = nullptr;
    OV_GroupSystemModel *m_groupSystems = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_import = nullptr;
    QAbstractItemModel *m_codecNames = nullptr;
    QList<QPersistentModelIndex> m_hits;
    int m_current = -1;
};
