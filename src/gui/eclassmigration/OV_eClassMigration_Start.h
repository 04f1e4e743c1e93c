/*
 * Gathers the choices for a migration and connects the dialog with the run's driver. The page is
 * prepared with init; to continue a run, setContinueMode(true) comes next, then either
 * setContinueVersions or setContinueAssortment. What is set from outside takes effect when Start
 * is pressed. From then on the driver's signals come out as signals of the page.
 */
#pragma once
// The first page of the migration dialog: the assortment (or handed-in
// products), the releases to migrate from and to, two options and Start.
// Start checks the choice and the rules, fixes the products and hands the
// run to its driver.

#include "core/items/OV_ClassSystem.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Assortment.h"
#include "eclassmigration/OV_eClassMigration_Items.h"
#include "gui/eclassmigration/OV_Migration_Base_Widget_Class.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QUuid>

class OV_eClassMigration_RunDriver;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class OV_eClassMigration_Start : public OV_Migration_Base_Widget_Class
{
    Q_OBJECT
public:
    explicit OV_eClassMigration_Start(QWidget *parent = nullptr);
    ~OV_eClassMigration_Start() override;

    // With selection true the assortment choice is hidden and the products come from
    // setSelectedArticles.
    void init(bool selection);
    void setSelectedArticles(const QList<QUuid> &ids) { selectedArticles = ids; }
    // While this is off, the two methods below return without doing anything.
    void setContinueMode(bool on) { continuation = on; }
    void setContinueVersions(const QString &from, const QString &to);
    void setContinueAssortment(const QString &from, const QString &to, const Orvelo_Assortment &chosen);

    OV_eClassMigration_RunDriver *driver() const { return m_driver; }
    // Ends the run at its next stage boundary (the dialog closes).
    void stopRun();

    // Read when Start is pressed; a later change does not reach that run.
    bool newJobTicket = true;
    QString fromName;
    QString toName;
    // Start overwrites this with the assortment's articles unless the assortment combo is hidden.
    QList<QUuid> selectedArticles;
    Orvelo_Assortment assortment;

public Q_SLOTS:
    void endLoop();
    void on_pbStart_clicked();
    void on_cbFrom_currentTextChanged(const QString &arg1);
    void on_cbTo_currentTextChanged(const QString &arg1);
    void showClassInfo(const QStringList &migratedInfos, bool showinfo);
    void showAttributeInfo(const QStringList &migratedInfos, bool showinfo);
    void errorMessage(const QString &text);
    void on_cbAssortments_currentIndexChanged(int index);

Q_SIGNALS:
    // Sent after the checks have passed, just before the driver starts.
    void migrationStarted(int firstRelease, int lastRelease);
    void migrationIsFinished();
    void signalShowClassInfo(QStringList migratedInfos, bool showinfo);
    void signalShowAttributeInfo(QStringList migratedInfos, bool showinfo);
    void showSplitWidget(int fromVersion_Int, QList<OrveloItem> fromItems, QList<OrveloItem> toItems);
    void showAttributeValueWizard(int release, QList<OV_ClassMigration_Item> rows);
    void currentFromSystem(int release);
    void resetLabels();

private:
    bool hasRules(const QUuid &systemId, const QString &kind);
    bool checkChoice(int *first, int *last);
    bool loadAssortmentArticles();
    void continueVersions(const QString &from, const QString &to);

    QLabel *m_assortmentLabel = nullptr;
    QComboBox *m_assortments = nullptr;
    QCheckBox *m_migrateMigrated = nullptr;
    QCheckBox *m_deleteExisting = nullptr;
    QComboBox *m_from = nullptr;
    QComboBox *m_to = nullptr;
    QPushButton *m_start = nullptr;
    // A child of the page, deleted with it.
    OV_eClassMigration_RunDriver *m_driver = nullptr;

    bool m_selectionMode = false;
    bool continuation = false;
    QList<OV_ClassSystem> m_classSystems;
    // The key is the item's index in the assortment combo, so change both together.
    QHash<int, Orvelo_Assortment> m_assortmentsByIndex;
    // Release number by class system name, filled with eClass systems only.
    QHash<QString, int> m_versionByName;
    // The key is the release number; a gap within the chosen range makes checkChoice refuse the
    // run.
    QMap<int, OV_ClassSystem> m_systemsByVersion;
};
