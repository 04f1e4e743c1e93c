#pragma once
// Keeps the code lists, mapping groups and mappings of the database in step
// with a code-list file (the built-in one at start-up, or a fetched one).
// An import replaces every stored list, group and mapping in one transaction:
// a failure part-way leaves the previous content in place. Versions follow
// the one version rule (core/OV_VersionRule).

#include "core/items/OV_Result.h"

#include <QObject>
#include <QString>

class ORV_Db_Controller;

class OV_Codelist_Update : public QObject
{
    Q_OBJECT
public:
    OV_Codelist_Update();
    ~OV_Codelist_Update() override;

    static QString builtinFile() { return QStringLiteral(":/files/Codelisten.json"); }

    // The kind of source a configuration names, the file's address and the
    // version to compare with (the stored one at start-up, or the one a
    // configuration announces).
    QString Type;
    QString Url;
    QString Version;

    // The outcome of the last slot (error, done, finished).
    const OV_Result<> &outcome() const { return m_outcome; }
    QString filePath() const { return m_filePath; }

    // A success when a newer code-list version is to be fetched: the
    // parameters are sound and Version is newer than some mapping group's
    // version (or no group exists); else why not.
    OV_Result<> checkForUpdate() const;
    // Imports the file when its "version" is newer than Version; a file that
    // is not newer changes nothing and is no failure.
    OV_Result<> importFile(const QString &path) const;

    // The version of the stored code lists: the highest version any stored
    // list carries, "0" when none carries one.
    static OV_Result<QString> storedVersion();
    // The start-up step: imports the built-in file when it is newer than
    // the stored lists.
    static OV_Result<> importBuiltin();
    // Registers importBuiltin as a step that runs whenever the schema of a
    // connection has been created or upgraded.
    static void installStartupImport();

public Q_SLOTS:
    // The outcome becomes this error; a success for an empty text.
    void error(const QString &errorMsg);
    // Imports the file and deletes it after a successful import.
    void done(const QString &file);
    // Imports the stored file path and leaves the file in place.
    void finished();

private:
    OV_Result<> importAndMaybeRemove(const QString &file, bool removeAfter) const;

    OV_Result<> m_outcome;
    QString m_filePath;
};
