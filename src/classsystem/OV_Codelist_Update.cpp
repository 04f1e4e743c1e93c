/*
 * Replaces the stored code lists, mappings and groups with those of a newer file. checkForUpdate
 * tells from the parameters and the stored groups whether an update is due, and importFile does
 * the replacement inside one transaction scope. done and finished run the import and keep its
 * result in m_outcome, while importBuiltin uses the same path at startup with the highest stored
 * version as reference. Success of an import means that nothing failed, not that something was
 * written: a file that is not newer also succeeds.
 */
#include "classsystem/OV_Codelist_Update.h"

#include "classsystem/OV_CodeListFile.h"
#include "codelists/OV_CodeListTables.h"
#include "core/OV_VersionRule.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TransactionScope.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace {
namespace codelistupdate {

using L = OV_CodeListTableObject;
using M = OV_CodeListMappingTableObject;
using G = OV_CodeListMappingGroupTableObject;

// A where definition none of the tables defines: every row.
constexpr int EveryStoredRow = -2;

// A version text, "0" for none.
QString versionTextOrZero(const QString &text)
{
    // Trimmed first, so a text of spaces counts as no version. Other text is passed on unchecked;
    // the comparison in importFile reports it if it is unreadable.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("0") : trimmed;
}

// Removes every mapping, group and list.
OV_Result<> clearTables()
{
    // Mappings go first, since they refer to groups and lists. The first failure stops the work
    // with part of the rows gone, so this must run inside the caller's transaction scope.
    for (const OV_CodeListMapping &mapping : M::instance()->select({}, EveryStoredRow)) {
        if (!M::instance()->deleteRecords(mapping, M::WhereKey))
            return OV_ResultError(
                OV_Codelist_Update::tr("Error while deleting the codelist  mapping %1 from the Mapping table in DB")
                    .arg(mapping.key().toString()));
    }
    for (const OV_CodeListMappingGroup &group : G::instance()->select({}, EveryStoredRow)) {
        if (!G::instance()->deleteRecords(group, G::WhereById))
            return OV_ResultError(
                OV_Codelist_Update::tr("Error while deleting the codelist mapping group %1 from the Mapping table in DB")
                    .arg(group.name()));
    }
    // Lists are selected with -1, as storedVersion does, and not with the constant used for the
    // other two tables.
    for (const Orvelo_CodeList &list : L::instance()->select({}, -1)) {
        if (!L::instance()->deleteRecords(list, L::WhereDeleteById))
            return OV_ResultError(OV_Codelist_Update::tr("Error while deleting the codelist %1 from the Mapping table in DB")
                                      .arg(list.name()));
    }
    return {};
}

// The update's words for a failed read of path.
OV_Error readFailure(const OV_Error &error, const QString &path)
{
    switch (error.code()) {
    case OV_CodeListFile::NotFound:
        return OV_ResultError(OV_Codelist_Update::tr("Codelist not found %1").arg(path));
    case OV_CodeListFile::CannotOpen:
        return OV_ResultError(OV_Codelist_Update::tr("Codelist couldn't been opened %1").arg(path));
    // Takes parse failures and any other code, and shows the error's detail instead of the path.
    default:
        return OV_ResultError(OV_Codelist_Update::tr("import codelist read error :%1").arg(error.detail()));
    }
}

} // namespace codelistupdate
} // namespace

using namespace codelistupdate;

OV_Codelist_Update::OV_Codelist_Update() = default;
OV_Codelist_Update::~OV_Codelist_Update() = default;

// Success means that an update is due; being up to date is reported as an error, just like a bad
// parameter. A caller that needs to tell them apart has the message to go by.
OV_Result<> OV_Codelist_Update::checkForUpdate() const
{
    if (Type.isEmpty())
        return OV_ResultError(tr("the Parameter Type is empty."));
    if (Url.isEmpty())
        return OV_ResultError(tr("the Parameter Url is empty."));
    if (Version.isEmpty())
        return OV_ResultError(tr("the Parameter Version is empty."));
    static const QRegularExpression http(QStringLiteral("^http.*$"));
    if (!http.match(Url).hasMatch())
        return OV_ResultError(tr("the Parameter Url is not a valid url."));
    if (!OV_VersionRule::isVersion(Version))
        return OV_ResultError(tr("the Parameter Version is not a valid version."));

    const QList<OV_CodeListMappingGroup> groups = G::instance()->select({}, EveryStoredRow);
    // Without groups there is no version to compare with, so the update is due.
    if (groups.isEmpty())
        return {};
    for (const OV_CodeListMappingGroup &group : groups) {
        QString groupVersion = group.version().trimmed();
        // A group without a readable version predates versioned imports.
        if (!OV_VersionRule::isVersion(groupVersion))
            groupVersion = QStringLiteral("0");
        // One older group is enough: with Version 2.0 and groups at 2.0 and 1.0, the second makes
        // the update due.
        if (OV_VersionRule::isNewer(Version, groupVersion))
            return {};
    }
    return OV_ResultError(tr("Codelists still actuel. No update needed."));
}

OV_Result<> OV_Codelist_Update::importFile(const QString &path) const
{
    if (path.isEmpty())
        return OV_ResultError(tr("No codelist files to import."));
    const OV_Result<OV_CodeListFile> file = OV_CodeListFile::read(path);
    if (!file)
        return readFailure(file.error(), path);

    // A "version" that is missing or not a string counts as 0: such a file
    // is never newer than anything stored.
    const QString &fileVersion = file->version;
    // An empty Version becomes "0", so an object without one accepts any file above that.
    const QString reference = versionTextOrZero(Version);
    const OV_Result<int> order = OV_VersionRule::compare(fileVersion, reference);
    if (!order)
        return OV_ResultError(tr("The codelist file %1 has no valid version: %2").arg(path, order.errorMessage()));
    // Equal is not enough here: a file at 2.0 with reference 2.0 is skipped and reported as
    // success, before any table is touched.
    if (*order <= 0)
        return {};

    const QList<OV_CodeListMapping> &mappings = file->mappings;
    const QList<Orvelo_CodeList> &lists = file->lists;
    // Keys and the presence of lists are checked before the transaction starts, because the tables
    // are emptied first and a bad file should be turned away before that.
    for (const Orvelo_CodeList &list : lists) {
        if (list.key().isNull())
            return OV_ResultError(tr("The codelist %1 in %2 has no valid key").arg(list.name(), path));
    }
    if (lists.isEmpty())
        return OV_ResultError(tr("The downloaded file %1 has no codelists").arg(path));

    // Replace everything or nothing.
    OV_TransactionScope scope(L::instance()->connection());
    // Marks the scope as failed and builds the error in one step; each return between here and the
    // end of the scope has to use it.
    const auto failed = [&scope](const QString &text) {
        scope.fail();
        return OV_ResultError(text);
    };
    const OV_Result<> cleared = clearTables();
    // The text is taken from the inner error, so the message still names the mapping, group or
    // list that could not be deleted.
    if (!cleared)
        return failed(cleared.error().message());
    for (const Orvelo_CodeList &list : lists) {
        if (!L::instance()->insertItem(list))
            return failed(tr("Error while writing the newer imported version of codelist in DB - %1")
                              .arg(L::instance()->lastError()));
    }
    // Without mappings no group is created, so after such an import the group table is empty and
    // checkForUpdate sees an update as due.
    if (!mappings.isEmpty()) {
        const QString now = QDateTime::currentDateTime().toString(Qt::TextDate);
        OV_CodeListMappingGroup group;
        // One group is made for the whole file, with the id of the first mapping. clearTables has
        // emptied the table, so there is no need to look for an existing one.
        group.setGroupId(mappings.first().groupId());
        group.setGroupTypeId(OV_CodeListMappingGroup::UserGroup);
        group.setVersion(reference);
        group.setName(QStringLiteral("import group ") + now);
        group.setDescription(QStringLiteral("automatically created group to import codelists and mappings at ") + now);
        if (!G::instance()->insertItem(group))
            return failed(tr("Error while creating new group to import Codelists and Mappings - %1")
                              .arg(G::instance()->lastError()));
        if (!M::instance()->insert(mappings))
            return failed(tr("Error while writing mapping in DB after importing codelists - %1")
                              .arg(M::instance()->lastError()));
    }
    // The rows count as stored once the scope has ended well; a failure here is reported like any
    // other.
    if (!scope.end())
        return OV_ResultError(tr("import codelist error : %1").arg(scope.lastError()));
    return {};
}

OV_Result<QString> OV_Codelist_Update::storedVersion()
{
    QList<Orvelo_CodeList> lists;
    // This form of select reports failure apart from an empty result. Otherwise a failed read
    // would look like an empty database with version "0", and importBuiltin would replace
    // everything.
    if (!L::instance()->select(lists, {}, -1))
        return OV_ResultError(L::instance()->lastError());
    QString highest = QStringLiteral("0");
    for (const Orvelo_CodeList &list : std::as_const(lists)) {
        const QString version = list.version().trimmed();
        // Starts from "0" and moves up: "1.0" then "2.0" gives "2.0", while lists without a
        // readable version are passed over.
        if (OV_VersionRule::isVersion(version) && OV_VersionRule::isNewer(version, highest))
            highest = version;
    }
    return highest;
}

// The stored version serves as reference, so the file is imported when it is newer than everything
// stored. The imported lists carry the file's version, so the next start finds it equal and skips
// the import.
OV_Result<> OV_Codelist_Update::importBuiltin()
{
    const OV_Result<QString> stored = storedVersion();
    if (!stored)
        return stored.error();
    OV_Codelist_Update update;
    update.Version = *stored;
    return update.importFile(builtinFile());
}

void OV_Codelist_Update::installStartupImport()
{
    // Registers the import as a step of the controller instead of running it now, since it needs
    // the tables to exist. The step hands back its error text.
    ORV_Db_Controller::setSchemaReadyStep(QStringLiteral("codelists"),
                                          [](ORV_Db_Controller &) { return importBuiltin().errorMessage(); });
}

void OV_Codelist_Update::error(const QString &errorMsg)
{
    // An empty message clears an earlier failure and records success.
    m_outcome = errorMsg.isEmpty() ? OV_Result<>() : OV_Result<>(OV_ResultError(errorMsg));
}

OV_Result<> OV_Codelist_Update::importAndMaybeRemove(const QString &file, bool removeAfter) const
{
    if (file.isEmpty())
        return OV_ResultError(tr("No codelist files to import."));
    OV_Result<> imported = importFile(file);
    // The file is removed after success alone, which includes a file skipped as not newer; after a
    // failure it stays for another try. Whether the removal worked does not affect the result.
    if (imported && removeAfter)
        QFile::remove(file);
    return imported;
}

void OV_Codelist_Update::done(const QString &file)
{
    // The path is kept because finished takes no argument and imports from here.
    m_filePath = file;
    m_outcome = importAndMaybeRemove(file, true);
}

void OV_Codelist_Update::finished()
{
    // Runs the import on the kept path without removing the file, and overwrites the outcome
    // recorded before. An empty path gives the error for no files.
    m_outcome = importAndMaybeRemove(m_filePath, false);
}
