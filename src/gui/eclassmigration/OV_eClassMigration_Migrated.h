#pragma once
// The report page of the migration dialog: the lines a migration step
// reports, a copy to the clipboard, and Continue, which lets the waiting run
// go on. The object name says which status Continue reports.

#include "gui/eclassmigration/OV_Migration_Base_Widget_Class.h"

#include <QStringList>

class QLabel;
class QListView;
class QPushButton;

class OV_eClassMigration_Migrated : public OV_Migration_Base_Widget_Class
{
    Q_OBJECT
public:
    explicit OV_eClassMigration_Migrated(QWidget *parent = nullptr);

    void setInfoText(const QString &text);
    QStringList migratedItems() const { return m_migratedItems; }

public Q_SLOTS:
    void setMigratedItems(const QStringList &migratedItems);
    void on_pb_CopyClipboard_clicked();
    void on_pb_Continue_clicked();

Q_SIGNALS:
    void nextWidget();

private:
    QLabel *m_label = nullptr;
    QListView *m_list = nullptr;
    QPushButton *m_continue = nullptr;
    QStringList m_migratedItems;
};
