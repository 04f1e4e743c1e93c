#pragma once
// The partner import's process-wide mapping: discovery of "iv.json", its
// path and the tables loaded from it. Written at start-up on the main
// thread; a run takes the loaded tables with mapping() and keeps them.

#include "import/partner/CorvanaMapping.h"

#include <QString>
#include <QStringList>

#include <memory>

// What a read of a mapping file gave: the tables and, for a broken or
// incomplete file, one message per problem.
struct CorvanaMappingRead
{
    CorvanaMapping mapping;
    QStringList problems;
};

// The outcome of the start-up discovery.
struct CorvanaMappingStart
{
    QString path; // empty: no mapping file, the partner import stays off
    QStringList problems;
    bool found() const { return !path.isEmpty(); }
};

class CorvanaXMLImport
{
public:
    // The mapping file beside the program, else in the config folder: the
    // first file named "iv.json" ignoring case (the exact name first);
    // empty when there is none.
    static QString findMappingFile(const QString &programFolder, const QString &configFolder);
    static QString programFolder();
    // The application's config folder, shared by both programs.
    static QString configFolder();

    // Reads and parses the file once and fills every table from it.
    static CorvanaMappingRead readMappingFile(const QString &path);
    // The same for content already read; path names the file in problems.
    static CorvanaMappingRead parseMappingFile(const QString &path, const QByteArray &bytes);

    // Start-up of both programs: with a mapping file found, switches the
    // partner import on, stores the path, loads the tables and logs the
    // file used and every problem.
    static CorvanaMappingStart discoverMapping();
    static CorvanaMappingStart discoverMapping(const QString &programFolder, const QString &configFolder);

    static void setMappingFilePath(const QString &path);
    static QString mappingFilePath();
    // Loads the tables from the stored path; the problems found.
    static QStringList loadMapping();
    // The loaded tables (empty tables before loading).
    static std::shared_ptr<const CorvanaMapping> mapping();
};
