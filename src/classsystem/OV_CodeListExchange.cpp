// The code-list exchange files of the class-system manager.

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassSystemManagerConnection.h"
#include "classsystem/OV_CodeListFile.h"
#include "codelists/OV_CodeListTables.h"
#include "core/OV_VersionRule.h"
#include "db/OV_TransactionScope.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>

namespace {
namespace codelistexchange {

using L = OV_CodeListTableObject;
using M = OV_CodeListMappingTableObject;
using G = OV_CodeListMappingGroupTableObject;

// Gives the free functions and members here one translation context, the manager's class name.
// Text without a translation comes back unchanged.
QString tr(const char *text)
{
    return QCoreApplication::translate("OV_ClassSystemManager", text);
}

// The highest version among the lists; "0" when none holds one.
QString highestVersion(const QList<Orvelo_CodeList> &lists)
{
    QString highest = QStringLiteral("0");
    for (const Orvelo_CodeList &list : lists) {
        const QString version = list.version().trimmed();
        // Text that is not a version is passed over before any comparison, so it can neither win
        // nor stop the search. Lists with "1.0", an empty text and "2.0" give "2.0".
        if (OV_VersionRule::isVersion(version) && OV_VersionRule::isNewer(version, highest))
            highest = version;
    }
    return highest;
}

// The exchange importers' words for a failed read.
OV_Error readFailure(const OV_Error &error)
{
    // For a parse failure the detail is the parser's text; for the other failures it is the path,
    // which is why the two messages end differently.
    if (error.code() == OV_CodeListFile::NotJson)
        return OV_ResultError(QStringLiteral("import codelist read error :") + error.detail());
    return OV_ResultError(QStringLiteral("import codelist error : cannot open ") + error.detail());
}

} // namespace codelistexchange
} // namespace

using namespace codelistexchange;

OV_Result<> OV_ClassSystemManager::exportCodeListMappings(const QUuid &mappingGroupId, const QString &fileName)
{
    // Held until the method returns, so the mappings, lists and version are read without another
    // method that takes this mutex coming in between.
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    auto mappingTable = db.table<M>();
    auto listTable = db.table<L>();
    const QList<OV_CodeListMapping> mappings = mappingTable->select({mappingGroupId}, M::WhereByGroup);
    QList<Orvelo_CodeList> lists;
    // Several mappings may share one list. The set keeps it from being written twice, while the
    // list order follows the first mapping that names it.
    QSet<QUuid> collected;
    for (const OV_CodeListMapping &mapping : mappings) {
        const QUuid listId = mapping.codeListId();
        if (collected.contains(listId))
            continue;
        const QList<Orvelo_CodeList> found = listTable->select({listId}, L::WhereById);
        // A mapping whose list is not stored adds no list, but the mapping itself is still
        // exported.
        if (found.isEmpty())
            continue;
        collected.insert(listId);
        lists.append(found.first());
    }
    if (mappings.isEmpty())
        return OV_ResultError(QStringLiteral("no Mappings found for the current group "));
    QJsonArray mappingArray;
    for (const OV_CodeListMapping &mapping : mappings)
        mappingArray.append(mapping.writeJson());
    // Reached when there are mappings but none of their lists is stored; such a group gives an
    // error and no file.
    if (lists.isEmpty())
        return OV_ResultError(QStringLiteral("no Codelists found for the current group "));
    if (fileName.isEmpty())
        return OV_ResultError(QStringLiteral("Filename is empty"));
    QJsonArray listArray;
    for (const Orvelo_CodeList &list : std::as_const(lists))
        listArray.append(list.writeJson());
    QJsonObject root;
    root.insert(QStringLiteral("codeLists"), listArray);
    root.insert(QStringLiteral("mappings"), mappingArray);
    // The version the import compares: that of the whole database (its
    // newest list), so the file re-imports here even when its own lists
    // carry no version or an older one.
    root.insert(QStringLiteral("version"), highestVersion(listTable->select({}, -1)));
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed export
    // leaves an existing file of that name untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return OV_ResultError(QStringLiteral("export codelist error : cannot write ") + fileName);
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // A failed write is also reported here, because commit refuses after a write error; the write
    // above therefore needs no check of its own.
    if (!file.commit())
        return OV_ResultError(QStringLiteral("export codelist error : cannot write ") + fileName);
    return {};
}

OV_Result<> OV_ClassSystemManager::importCodeListFile(const QString &filePath)
{
    if (filePath.isEmpty())
        return OV_ResultError(QStringLiteral("import codelist error : filepath is empty"));
    // The file is read and parsed before the mutex is taken, so slow disk access does not hold up
    // other users of the connection.
    const OV_Result<OV_CodeListFile> file = OV_CodeListFile::read(filePath);
    if (!file)
        return readFailure(file.error());
    const QString &fileVersion = file->version;
    const QList<OV_CodeListMapping> &mappings = file->mappings;
    const QList<Orvelo_CodeList> &lists = file->lists;

    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    auto listTable = db.table<L>();
    auto mappingTable = db.table<M>();
    auto groupTable = db.table<G>();
    // An empty database gives "0", so the comparison below also works for the first import.
    const QString storedVersion = highestVersion(listTable->select({}, -1));
    if (lists.isEmpty())
        return OV_ResultError(tr("No valid codelist json file!"));
    const OV_Result<int> order = OV_VersionRule::compare(fileVersion, storedVersion);
    if (!order)
        return OV_ResultError(QStringLiteral("import codelist error : ") + order.errorMessage());
    // Equal versions pass, which allows a file to be imported again: file 2.0 against stored 2.0
    // goes ahead, against stored 3.0 it is refused.
    if (*order < 0)
        return OV_ResultError(
            tr("The version %1 of the json is lower then the db version %2").arg(fileVersion, storedVersion));

    // All or nothing.
    OV_TransactionScope scope(db.handle());
    // Each failing step below must leave through this helper, so that the scope is told of the
    // failure before the method returns.
    const auto failed = [&scope](const QString &text) {
        scope.fail();
        return OV_ResultError(text);
    };
    for (const Orvelo_CodeList &list : std::as_const(lists)) {
        const QList<Orvelo_CodeList> stored = listTable->select({list.key()}, L::WhereById);
        // A list with this key is replaced, not merged: first the mappings that refer to it go,
        // then the list itself, and then the new one is inserted. Lists that the file does not
        // name stay as they are.
        if (!stored.isEmpty()) {
            OV_CodeListMapping byList;
            byList.setCodeListId(list.key());
            if (!mappingTable->deleteRecords(byList, M::WhereDeleteByCodeList))
                return failed(QStringLiteral("Error while deleting the referenced codelist from the Mapping table in DB"));
            if (!listTable->deleteRecords(list, L::WhereDeleteById))
                return failed(QStringLiteral("Error while deleting an older version of imported codelist from DB"));
        }
        if (!listTable->insertItem(list))
            return failed(QStringLiteral("Error while writing the newer imported version of codelist in DB")
                          + QStringLiteral("\nError:") + listTable->lastError());
    }
    // A file with lists but no mappings ends its work here and leaves the groups alone.
    if (!mappings.isEmpty()) {
        // The first mapping's group stands for the whole file: it alone is looked up, created or
        // emptied.
        const QUuid groupId = mappings.first().groupId();
        if (groupTable->select({groupId}, G::WhereById).isEmpty()) {
            const QString now = QDateTime::currentDateTime().toString();
            OV_CodeListMappingGroup group;
            // The new group takes the id from the file, because the mappings inserted below refer
            // to it by that id.
            group.setGroupId(groupId);
            group.setGroupTypeId(OV_CodeListMappingGroup::UserGroup);
            group.setName(QStringLiteral("import group ") + now);
            group.setDescription(QStringLiteral("automatically created group to import codelists and mappings at ") + now);
            if (!groupTable->insertItem(group))
                return failed(QStringLiteral("Error while creating new group to import Codelists and Mappings"));
        } else {
            // A known group keeps its own record, name and description, and loses its old mappings
            // so that those of the file replace them.
            OV_CodeListMapping byGroup;
            byGroup.setGroupId(groupId);
            if (!mappingTable->deleteRecords(byGroup, M::WhereByGroup))
                return failed(QStringLiteral("Error while deleting old mappings of this group from DB"));
        }
        if (!mappingTable->insert(mappings))
            return failed(QStringLiteral("Error while writing mapping in DB after importing codelists"));
    }
    // Ending the scope can still fail after all statements went through, so success is reported
    // after this check and not before.
    if (!scope.end())
        return OV_ResultError(QStringLiteral("import codelist error : ") + scope.lastError());
    return {};
}

// Reads a single code list, not an exchange file, into codeList and stores it if its key is
// unknown or its version is newer. The caller gets the list from the file even when the database
// keeps its own or the write fails; a read failure leaves codeList untouched.
OV_Result<> OV_ClassSystemManager::loadCodeListFile(const QString &filePath, Orvelo_CodeList &codeList)
{
    const OV_Result<QJsonDocument> document = OV_CodeListFile::readDocument(filePath);
    if (!document)
        return readFailure(document.error());
    // Reset first, so that no value the caller left in the object can survive where the file has
    // none.
    codeList = Orvelo_CodeList();
    codeList.readJson(document->object());

    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    auto listTable = db.table<L>();
    const QList<Orvelo_CodeList> stored = listTable->select({codeList.key()}, L::WhereById);
    if (stored.isEmpty()) {
        if (!listTable->insertItem(codeList))
            return OV_ResultError(QStringLiteral("import codelist error : ") + listTable->lastError());
        return {};
    }
    // A stored list that is not older wins: the method returns success without writing, so the
    // caller cannot tell from the result whether the database changed.
    if (!isNewerVersion(codeList.version(), stored.first().version()))
        return {};
    if (!listTable->update(QList<Orvelo_CodeList> {codeList}))
        return OV_ResultError(QStringLiteral("import codelist error : ") + listTable->lastError());
    return {};
}
