#pragma once
// Reads a group-map CSV file ("Group;EAN", one assignment a line) and
// assigns the assortment's articles to the leaf groups of a group system:
// creates or updates the entries, soft-deletes the matching ones, or both
// (by the option). Runs on the calling thread and reports only through its
// signals; the caller decides about the transaction around it.

#include "import/OV_ImportXMLWorker.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

struct OV_GroupMapImportParams
{
    QUuid groupSystemId;
    QUuid assortmentId;
    QString filePath;
    // 0 create or update, 1 delete, 2 delete all and create; other values
    // do nothing.
    int option = -1;
    QString codecName;
};

class OV_GroupMapImport : public OV_ImportXMLWorker
{
    Q_OBJECT
public:
    enum Option { CreateOrUpdate = 0, Delete = 1, DeleteAndCreate = 2 };
    // The first line of every group-map file.
    static QString headerLine() { return QStringLiteral("Group;EAN"); }

    explicit OV_GroupMapImport(const OV_GroupMapImportParams &params, QObject *parent = nullptr);

    using OV_ImportXMLWorker::importGroupMap;
    // Runs the whole import; the outcome is told by the signals.
    void importGroupMap();
    QStringList warnings() const { return m_warnings; }

Q_SIGNALS:
    void itemsProcessed(int value);
    void itemsToProcess(int value);
    void sendLabelText(const QString &text);
    void error(const QString &error);
    void sendWarnings(const QStringList &warnings);
    void done();

public Q_SLOTS:
    void stackError(const QUuid &jobId, const OV_Error &error);

private:
    bool readFile();
    bool loadArticles();
    bool loadGroups();
    bool loadEntryIds(QSet<QUuid> &ids, bool matchingOnly);
    bool softDelete(const QSet<QUuid> &ids);
    QList<OrveloItem> buildEntries();
    void warn(const QString &text) { m_warnings.append(text); }

    OV_GroupMapImportParams m_params;
    QSet<QString> m_eans;
    QSet<QString> m_groups;
    QStringList m_lines;
    QSet<QString> m_packagingEans;
    QSet<QString> m_nonLeafGroups;
    QHash<QString, QUuid> m_articleIds;
    QHash<QString, QUuid> m_leafIds;
    QStringList m_warnings;
};
