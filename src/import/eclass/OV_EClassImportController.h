#pragma once
// The controller of the CSV dictionary import: the CSV reader with the
// lookup caches and counters of an import and its progress signals. Only
// the classification XML import (OV_EClassDictionaryImport) writes
// dictionaries; this class carries no import operation yet.

#include "import/OV_CSVImportcontroller.h"

#include <QHash>
#include <QString>
#include <QUuid>

class OV_EClassImportController : public OV_CSVImportcontroller
{
    Q_OBJECT
public:
    explicit OV_EClassImportController(QObject *parent = nullptr);

Q_SIGNALS:
    void itemsToProcess(int numItems);
    void itemsProcessed(int numItems);

private:
    // Element id -> row id, per kind of element.
    QHash<QString, QUuid> m_classes;
    QHash<QString, QUuid> m_properties;
    QHash<QString, QUuid> m_values;
    QHash<QString, QUuid> m_units;
    QHash<QString, QUuid> m_keywords;
    QHash<QString, QUuid> m_dataTypes;
    QHash<QString, QUuid> m_texts;
    QHash<QString, QUuid> m_systems;
    int m_rowsRead = 0;
    int m_rowsWritten = 0;
    // Class code -> class id of the release.
    QHash<QString, QString> m_classCodes;
};
