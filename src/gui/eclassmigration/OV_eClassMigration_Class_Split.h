#pragma once
// The class split page: the products whose source class a SPLIT rule
// divides, searchable, and the candidate target classes. The user assigns
// targets ("Set to targets") and may show the products' values of chosen
// attributes as columns ("Add attribute to view"); Continue writes the old rows as migrated and
// the new rows in one transaction on the run's thread, runs the attribute
// migration of the reassigned products and, once the user has read its
// report, emits splitFinished.

#include "core/items/OrveloItem.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "gui/eclassmigration/OV_Migration_Base_Widget_Class.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QUuid>

class OV_eClassMigration_Run;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTableView;
class OV_eClassMigration_ClassWizard_Model;
class OV_eClassMigration_ClassWizard_Model_Proxy;

class OV_eClassMigration_Class_Split : public OV_Migration_Base_Widget_Class
{
    Q_OBJECT
public:
    enum Column { ColumnEan, ColumnText1, ColumnGroupDescription, ColumnTarget };

    explicit OV_eClassMigration_Class_Split(QWidget *parent = nullptr);
    ~OV_eClassMigration_Class_Split() override;

    // The run whose thread writes and runs the attribute migration.
    void setRun(OV_eClassMigration_Run *run) { m_run = run; }
    void init(int fromVersion, const QList<OrveloItem> &fromItems, const QList<OrveloItem> &toItems);
    void cancel() override;

    QTableView *productView() const { return m_products; }
    QListView *targetView() const { return m_targets; }
    // Statements the last "Add attribute to view" read with.
    int attributeReads() const { return m_attributeReads; }

public Q_SLOTS:
    void on_le_Search_textChanged(const QString &text);
    void on_pbSelectedToTargets_clicked();
    void on_pbAddAttribute_clicked();
    void on_pbContinue_clicked();
    void endLoop();
    void errorMessage(const QString &error);

Q_SIGNALS:
    void splitFinished();
    void showAttributeInfoSplit(QStringList migratedItems);

private:
    void written(const QString &error, const QHash<OrveloItem, QList<OrveloItem>> &pairs);

    OV_eClassMigration_Run *m_run = nullptr;
    QLabel *m_fromSystem = nullptr;
    QLabel *m_toSystem = nullptr;
    QLabel *m_fromClass = nullptr;
    QTableView *m_products = nullptr;
    QListView *m_targets = nullptr;
    QPushButton *m_continue = nullptr;
    OV_eClassMigration_ClassWizard_Model *m_model = nullptr;
    OV_eClassMigration_ClassWizard_Model_Proxy *m_proxy = nullptr;
    QList<OrveloItem> m_sourceItems;
    QHash<QString, OrveloItem> m_targetsByText;
    QHash<QUuid, QHash<OrveloItem, OrveloItem>> m_assignments;
    // Every attribute row chosen so far.
    QList<OrveloItem> m_chosenAttributes;
    int m_attributeReads = 0;
    bool m_waiting = false;
};
