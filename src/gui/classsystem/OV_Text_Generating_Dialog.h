#pragma once

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Artikel.h"

#include <QDialog>
#include <QList>

#include <memory>

class OV_Text_Generating;
class QAbstractItemModel;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSemaphore;

// "Bulk Auto create Text": generates one text type in the chosen language
// for the given articles on a worker thread, with progress by article and
// Cancel; the dialog does not close while the run is going.
class OV_Text_Generating_Dialog : public QDialog
{
    Q_OBJECT
public:
    OV_Text_Generating_Dialog(const QList<Orvelo_Artikel> &articles, const QString &mainVersion, bool overrideTexts,
                              QWidget *parent, const QString &textTypeName);
    ~OV_Text_Generating_Dialog() override;

    // The languages to choose from; their ids under KQ_LaguageListModel::RoleLanguageId.
    void setLanguageModel(QAbstractItemModel *model);
    int languageId() const { return m_languageId; }
    bool isRunning() const;
    // The run's outcome once finished (a success before).
    OV_Result<> outcome() const { return m_outcome; }

public Q_SLOTS:
    void reject() override;

private Q_SLOTS:
    void on_cbLanguage_currentIndexChanged(int index);
    void on_pB_Start_clicked();
    void on_pB_Cancel_clicked();

private:
    void finished(bool ok, const QString &error);

    QList<Orvelo_Artikel> m_articles;
    QString m_mainVersion;
    bool m_override = false;
    QString m_textTypeName;
    int m_languageId = 0;
    bool m_finished = false;
    OV_Result<> m_outcome;
    QComboBox *m_languages = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_result = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    // Shared with the run's task, which releases m_runEnded when it ends.
    std::shared_ptr<OV_Text_Generating> m_generating;
    std::shared_ptr<QSemaphore> m_runEnded;
};
