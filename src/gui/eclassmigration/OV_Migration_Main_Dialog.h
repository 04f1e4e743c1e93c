#pragma once
// The modal window of one migration: the step bar, the pages in a stacked
// widget (start, class info, attribute info, split, split info, value
// wizard), the chain of releases still to be done, progress and Close. It
// decides when the user may quit a running migration.

#include "core/items/OrveloItem.h"
#include "eclassmigration/OV_eClassMigration_Items.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

class OV_AttributeValueWizard;
class OV_eClassMigration_Class_Split;
class OV_eClassMigration_Migrated;
class OV_eClassMigration_Start;
class OV_Migration_Base_Widget_Class;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

class OV_Migration_Main_Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_Migration_Main_Dialog(QWidget *parent = nullptr);
    ~OV_Migration_Main_Dialog() override;

    // Status number -> page; a new dialog stores its start page under 1.
    static QHash<int, QWidget *> &pageRegistry();

    OV_eClassMigration_Start *startPage() const { return m_start; }
    // The split page shown last (null before the first).
    OV_eClassMigration_Class_Split *splitPage() const { return m_split; }
    QLabel *statusLabel(int status) const { return statusLabels.value(status); }
    QLabel *versionLabel(int release) const { return versionLabels.value(release); }
    QString labelStyle(int style) const { return labelStyles.value(style); }
    int currentPageStatus() const { return pageStatus; }
    // The quit rule of Close and of a close through the window frame.
    bool confirmQuit();

public Q_SLOTS:
    void setStatus(int status);
    void setProgressBarValue(int value);
    void setProgressBarMax(int max);
    void setProgressLabel(const QString &text);
    void migrationStarted(int first, int last);
    void migrationIsFinished();
    void showClassInfo(const QStringList &migratedItems, bool showinfo);
    void showAttributeInfo(const QStringList &migratedItems, bool showinfo);
    void showAttributeInfoSplit(const QStringList &migratedItems);
    void showSplitWidget(int fromVersion_Int, const QList<OrveloItem> &fromItems, const QList<OrveloItem> &toItems);
    void showAttributeValueWizard(int release, const QList<OV_ClassMigration_Item> &rows);
    void setFromToVersion(int release);
    void resetLabels();
    void on_pbClose_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void connectPage(OV_Migration_Base_Widget_Class *page);
    void showInfoPage(OV_eClassMigration_Migrated *page, const QStringList &items, const QString &heading);
    void endRun();

    QHash<int, QLabel *> statusLabels;
    QHash<int, QLabel *> versionLabels;
    QHash<int, QString> labelStyles;
    QLabel *currentLabel = nullptr;
    int pageStatus = 0;
    int lastVersion = -1;

    QStackedWidget *m_stack = nullptr;
    QHBoxLayout *m_progressLayout = nullptr;
    QLabel *m_progressLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_close = nullptr;
    OV_eClassMigration_Start *m_start = nullptr;
    OV_eClassMigration_Migrated *m_classInfo = nullptr;
    OV_eClassMigration_Migrated *m_attributeInfo = nullptr;
    OV_eClassMigration_Migrated *m_splitInfo = nullptr;
    OV_eClassMigration_Class_Split *m_split = nullptr;
    OV_AttributeValueWizard *m_wizard = nullptr;
};
