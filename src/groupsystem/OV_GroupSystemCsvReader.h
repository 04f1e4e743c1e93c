#pragma once
// The two group-system CSV files as the import reads them: the entries file
// (the tree's entries with names and descriptions per language) and the
// documents file. ";" separates, there is no quoting, values stay as they
// are (only the entries header is trimmed), lines end at LF or CR LF and a
// byte-order mark decides over the chosen codec. Each line is checked and
// converted against the data definitions; the messages go to errors (logged)
// or warnings (shown), and a file that cannot be read stops with fatal().

#include "core/items/OV_Result.h"
#include "core/datadef/OV_DataDef.h"
#include "core/items/OrveloItem.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

class OV_GroupSystemCsvReader
{
public:
    static const QString GroupSystemCsvHeader;
    static const QString GroupSystemDocumentsCsvHeader;
    static constexpr int NameTextType = 361;
    static constexpr int DescriptionTextType = 362;
    static constexpr int NameTextLimit = 165;
    static constexpr int DescriptionTextLimit = 220;

    // One accepted line of the entries file.
    struct Candidate
    {
        int line = 0;
        // A "GroupSystemEntry" item: new Id, the group system, the five
        // base fields that have a value.
        OrveloItem entry;
        // "GroupSystemEntryText" items with the entry's id.
        QList<OrveloItem> texts;
        QString groupId() const;
        QString parent() const;
    };

    explicit OV_GroupSystemCsvReader(const QUuid &groupSystemId);

    // Reads and checks the entries file; false (fatal() tells why) when it
    // could not be opened or its header is not valid.
    bool readEntries(const QString &path, const QString &codecName);
    // Reads and checks the documents file against the candidates' GroupIds
    // (and "1"); false (fatal()) when it cannot be opened or its header
    // differs.
    bool readDocuments(const QString &path, const QString &codecName);

    const QList<Candidate> &candidates() const { return m_candidates; }
    Candidate &candidate(int index) { return m_candidates[index]; }
    // Accepted documents lines by GroupId, in file order: new
    // "GroupSystemEntryDocument" items without GroupSystemEntryId.
    const QHash<QString, QList<OrveloItem>> &documentsByGroup() const { return m_documents; }
    QString fatal() const { return m_fatal; }
    QStringList errors;
    QStringList warnings;

    // The file's lines split at ";" (one empty field for an empty line).
    static OV_Result<QList<QStringList>> readLines(const QString &path, const QString &codecName);

private:
    struct TextColumn
    {
        QString code;
        int textType = 0;
    };

    bool classifyHeader(const QStringList &header);
    void readEntryLine(int number, const QStringList &fields);
    void readText(Candidate &candidate, int number, int column, const QString &value);
    bool readDocumentLine(int number, const QStringList &fields, QHash<QString, QSet<int>> &sequences);
    // The typed value of a text; false with the conversion's message.
    static bool convert(const QString &text, const QString &field, const OV_DataDef &def, QVariant *value);
    int languageId(const QString &code) const;

    QUuid m_groupSystemId;
    OV_DataDef m_entryDef;
    OV_DataDef m_textDef;
    OV_DataDef m_documentDef;
    QMap<int, TextColumn> m_textColumns;
    QHash<QString, int> m_languages;
    QList<Candidate> m_candidates;
    QSet<QString> m_candidateIds;
    QHash<QString, QList<OrveloItem>> m_documents;
    QString m_fatal;
};
