// The code-list exchange files of the class-system manager.

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassSystemManagerConnection.h"
#include "classsystem/OV_CodeListRecords.h"
#include "core/OV_VersionRule.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>

namespace {
namespace codelistexchange {

using L = OV_CodeList_Db_Object;
using M = OV_CodeListMapping_Db_Object;
using G = OV_CodeListMappingGroup_Db_Object;

QString tr(const char *text)
{
    return QCoreApplication::translate("OV_ClassSystemManager", text);
}

// A version text, "0" for none.
QString versionOrZero(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed();
}

// The highest version among the lists; "0" when none holds one.
QString highestVersion(const QList<OrveloItem> &lists)
{
    QString highest = QStringLiteral("0");
    for (const OrveloItem &list : lists) {
        const QString version = list.value(L::FieldVersionNumber).toString().trimmed();
        if (OV_VersionRule::isVersion(version) && OV_VersionRule::isNewer(version, highest))
            highest = version;
    }
    return highest;
}

QString readDocument(const QString &path, QJsonDocument *document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("import codelist error : cannot open ") + path;
    QJsonParseError parse;
    *document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError)
        return QStringLiteral("import codelist read error :") + parse.errorString();
    return QString();
}

} // namespace codelistexchange
} // namespace

using namespace codelistexchange;

QString OV_ClassSystemManager::exportCodeListMappings(const QUuid &mappingGroupId, const QString &fileName)
{
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    auto mappingTable = db.table<M>();
    auto listTable = db.table<L>();
    const QList<OrveloItem> mappings = mappingTable->select({mappingGroupId}, M::WhereByGroup);
    QList<OrveloItem> lists;
    QSet<QUuid> collected;
    for (const OrveloItem &mapping : mappings) {
        const QUuid listId = mapping.value(M::FieldCodeListId).toUuid();
        if (collected.contains(listId))
            continue;
        const QList<OrveloItem> found = listTable->select({listId}, L::WhereById);
        if (found.isEmpty())
            continue;
        collected.insert(listId);
        lists.append(found.first());
    }
    if (mappings.isEmpty())
        return QStringLiteral("no Mappings found for the current group ");
    QJsonArray mappingArray;
    for (const OrveloItem &mapping : mappings)
        mappingArray.append(OV_CodeListRecords::mappingToJson(mapping));
    if (lists.isEmpty())
        return QStringLiteral("no Codelists found for the current group ");
    if (fileName.isEmpty())
        return QStringLiteral("Filename is empty");
    QJsonArray listArray;
    for (const OrveloItem &list : std::as_const(lists))
        listArray.append(OV_CodeListRecords::codeListToJson(list));
    QJsonObject root;
    root.insert(QStringLiteral("codeLists"), listArray);
    root.insert(QStringLiteral("mappings"), mappingArray);
    // The version the import compares: that of the whole database (its
    // newest list), so the file re-imports here even when its own lists
    // carry no version or an older one.
    root.insert(QStringLiteral("version"), highestVersion(listTable->select({}, -1)));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("export codelist error : cannot write ") + fileName;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return QStringLiteral("export codelist error : cannot write ") + fileName;
    return QString();
}

QString OV_ClassSystemManager::importCodeListFile(const QString &filePath)
{
    if (filePath.isEmpty())
        return QStringLiteral("import codelist error : filepath is empty");
    QJsonDocument document;
    const QString readError = readDocument(filePath, &document);
    if (!readError.isEmpty())
        return readError;
    const QJsonObject root = document.object();
    const QString fileVersion = versionOrZero(root.value(QStringLiteral("version")).toString());
    QList<OrveloItem> mappings;
    for (const QJsonValue &value : root.value(QStringLiteral("mappings")).toArray())
        mappings.append(OV_CodeListRecords::mappingFromJson(value.toObject()));
    QList<OrveloItem> lists;
    for (const QJsonValue &value : root.value(QStringLiteral("codeLists")).toArray()) {
        OrveloItem list = OV_CodeListRecords::codeListFromJson(value.toObject());
        list.setValue(L::FieldVersionNumber, fileVersion);
        lists.append(list);
    }

    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    auto listTable = db.table<L>();
    auto mappingTable = db.table<M>();
    auto groupTable = db.table<G>();
    const QString storedVersion = highestVersion(listTable->select({}, -1));
    if (lists.isEmpty())
        return tr("No valid codelist json file!");
    QString versionError;
    const std::optional<int> order = OV_VersionRule::compare(fileVersion, storedVersion, &versionError);
    if (!order)
        return QStringLiteral("import codelist error : ") + versionError;
    if (*order < 0)
        return tr("The version %1 of the json is lower then the db version %2").arg(fileVersion, storedVersion);

    // All or nothing.
    OV_TransactionScope scope(db.handle());
    const auto failed = [&scope](const QString &text) {
        scope.fail();
        return text;
    };
    for (const OrveloItem &list : std::as_const(lists)) {
        const QList<OrveloItem> stored = listTable->select({list.value(L::FieldId)}, L::WhereById);
        if (!stored.isEmpty()) {
            OrveloItem byList;
            byList.setValue(M::FieldCodeListId, list.value(L::FieldId));
            if (!mappingTable->deleteRecords(byList, M::WhereDeleteByCodeList))
                return failed(QStringLiteral("Error while deleting the referenced codelist from the Mapping table in DB"));
            if (!listTable->deleteRecords(list, L::WhereDeleteById))
                return failed(QStringLiteral("Error while deleting an older version of imported codelist from DB"));
        }
        if (!listTable->insertItem(list))
            return failed(QStringLiteral("Error while writing the newer imported version of codelist in DB")
                          + QStringLiteral("\nError:") + listTable->lastError());
    }
    if (!mappings.isEmpty()) {
        const QVariant groupId = mappings.first().value(M::FieldGroupId);
        if (groupTable->select({groupId}, G::WhereById).isEmpty()) {
            const QString now = QDateTime::currentDateTime().toString();
            OrveloItem group;
            group.setValue(G::FieldId, groupId);
            group.setValue(G::FieldGroupTypeId, 360);
            group.setValue(G::FieldName, QString(QStringLiteral("import group ") + now));
            group.setValue(G::FieldDescription,
                           QString(QStringLiteral("automatically created group to import codelists and mappings at ") + now));
            if (!groupTable->insertItem(group))
                return failed(QStringLiteral("Error while creating new group to import Codelists and Mappings"));
        } else {
            OrveloItem byGroup;
            byGroup.setValue(M::FieldGroupId, groupId);
            if (!mappingTable->deleteRecords(byGroup, M::WhereByGroup))
                return failed(QStringLiteral("Error while deleting old mappings of this group from DB"));
        }
        if (!mappingTable->insert(mappings))
            return failed(QStringLiteral("Error while writing mapping in DB after importing codelists"));
    }
    if (!scope.end())
        return QStringLiteral("import codelist error : ") + scope.lastError();
    return QString();
}

QString OV_ClassSystemManager::loadCodeListFile(const QString &filePath, OrveloItem &codeList)
{
    QJsonDocument document;
    const QString readError = readDocument(filePath, &document);
    if (!readError.isEmpty())
        return readError;
    codeList = OV_CodeListRecords::codeListFromJson(document.object());

    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    auto listTable = db.table<L>();
    const QList<OrveloItem> stored = listTable->select({codeList.value(L::FieldId)}, L::WhereById);
    if (stored.isEmpty()) {
        if (!listTable->insertItem(codeList))
            return QStringLiteral("import codelist error : ") + listTable->lastError();
        return QString();
    }
    if (!isNewerVersion(codeList.value(L::FieldVersionNumber).toString(),
                        stored.first().value(L::FieldVersionNumber).toString()))
        return QString();
    if (!listTable->update(QList<OrveloItem> {codeList}))
        return QStringLiteral("import codelist error : ") + listTable->lastError();
    return QString();
}
