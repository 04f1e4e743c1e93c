#pragma once
// Reads one classification XML dictionary (one release in one language) into
// the class-system tables:
//   sys_class_system                    the release (found by System, any
//                                       case, and Version; made when missing)
//   sys_class_system_units              "un"
//   sys_class_system_datatypes          one row per data-type code of "pr"
//   sys_class_system_values             "va"
//   sys_class_system_properties         "pr"
//   sys_class_property_x_value          "pr-va"
//   sys_class_system_classes            "cc", below the root class 00000000
//   sys_class_class_x_property          "cc-pr"
//   sys_class_class_x_property_x_value  "cc-pr-va"
//   sys_class_system_keywords           "kw"
//   sys_class_class_x_keyword           one row per class and keyword
//   sys_class_system_translations       names of classes, properties,
//                                       values and keywords, in the file's
//                                       language
//   sys_class_system_tbr_group          "formatTemplate"
//   EClassDefVersion                    one row per release
//
// Row ids are name-based UUIDs of the release and the element's id, so a
// second file of the same release in another language finds every row and
// only adds its translations, and reading a file again writes nothing.
// Stored rows are kept as they are; a translation of the file's language
// whose text differs is updated.
//
// The file is streamed, once or more (at most three times): each list is
// read in the first pass that finds the lists it refers to written (units
// and values at once, properties after the units, classes after properties
// and values), so any order of the lists works and memory does not grow
// with the file. Everything is written in one transaction: an error (a broken file
// names its line) or a cancel leaves the tables as they were.

#include "db/Orvelo_DB_Connection.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>

struct OV_EClassDictionaryImportResult
{
    QString system;
    QString version;
    QString language;
    QUuid systemId;
    bool newRelease = false;
    // Table name -> rows inserted or updated.
    QMap<QString, int> written;
    // Texts longer than their columns, cut to fit: "table.column: a text of
    // n characters was cut to m: "start…"", one each.
    QStringList cutTexts;
    QString error;
    // Line of the file the error is about; 0 when it is about none.
    qint64 errorLine = 0;
    bool cancelled = false;

    int total() const;
};

class OV_EClassDictionaryImport : public QObject
{
    Q_OBJECT
public:
    // Writes through table objects of its own on the given connection; the
    // caller's thread runs the import.
    explicit OV_EClassDictionaryImport(const Orvelo_DB_Connection &connection, QObject *parent = nullptr);
    ~OV_EClassDictionaryImport() override;

    // Polled between entries; a set flag ends the import with nothing written.
    void setCancelFlag(const std::atomic_bool *cancelled) { m_cancelled = cancelled; }
    // Rows collected per table before they are written (at least 1).
    void setBatchRows(int rows) { m_batchRows = qMax(1, rows); }

    // The name-based id of an element of a release.
    static QUuid elementId(const QUuid &systemId, const QString &kind, const QString &elementId);
    // The id of a release's row when the import makes it.
    static QUuid releaseId(const QString &system, const QString &version);

    // True on success; result holds the counts, or the error.
    bool importFile(const QString &fileName, OV_EClassDictionaryImportResult &result);

Q_SIGNALS:
    void progressTextChanged(QString text);
    void progressMaximum(int maximum);
    void progressValueChanged(int value);

private:
    class Run;

    Orvelo_DB_Connection m_connection;
    const std::atomic_bool *m_cancelled = nullptr;
    int m_batchRows = 2000;
};
