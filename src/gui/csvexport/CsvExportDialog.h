#pragma once
// The local CSV export: an export mapping and an assortment chosen, then a
// target file; the export runs on the global thread pool while a modal
// progress dialog shows its steps, and its outcome is shown in a box.

#include "models/OV_MappingController.h"
#include "profiles/OV_MappingDefinition.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QUuid>

#include <functional>

class OV_ImportExportController;
class QAbstractItemModel;

namespace Ui {
class CsvExportDialog;
}

class CsvExportDialog : public QDialog
{
    Q_OBJECT
public:
    // exporter runs the exports; assortments lists the assortments to
    // choose from (column 1 the name, role 357 the id). Both stay their
    // owner's. The export mappings are read from the connection.
    CsvExportDialog(OV_ImportExportController *exporter, QAbstractItemModel *assortments,
                    const Orvelo_DB_Connection &connection, QWidget *parent = nullptr);
    ~CsvExportDialog() override;

    // The file OK proposes: "IVcsvExport <mapping> <yyyy-MM-dd hh.mm.ss>.csv"
    // in the folder, the mapping name cleaned as a file name part.
    static QString proposedPath(const QString &folder, const QString &mappingName, const QDateTime &at);
    // The path with ".csv" appended unless it ends with it in any case.
    static QString withCsvSuffix(const QString &path);

    // The clock of the proposed names (the local time by default).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    OV_MappingDefinition selectedMapping() const { return m_mapping; }
    QUuid selectedAssortmentId() const { return m_assortmentId; }

public Q_SLOTS:
    void messageInformation(const QString &title, const QString &text);
    void messageCritical(const QString &title, const QString &text);

private Q_SLOTS:
    void on_mappingCb_currentIndexChanged(int index);
    void on_AssotmentCb_currentIndexChanged(int index);
    void on_OkBtn_clicked();
    void on_cancelBtn_clicked();

private:
    void showInTurn(int icon, const QString &title, const QString &text);

    Ui::CsvExportDialog *ui;
    OV_ImportExportController *m_exporter;
    OV_MappingDefinitionModel m_mappings;
    OV_MappingDefinition m_mapping;
    QUuid m_assortmentId;
    std::function<QDateTime()> m_clock;
    QList<std::pair<int, std::pair<QString, QString>>> m_pendingMessages;
    bool m_showingMessage = false;
};
