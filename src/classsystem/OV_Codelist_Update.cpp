#include "classsystem/OV_Codelist_Update.h"

#include "codelists/OV_CodeListTables.h"
#include "core/OV_VersionRule.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TransactionScope.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("0") : trimmed;
}

// Removes every mapping, group and list; error text or empty.
QString clearTables()
{
    for (const OV_CodeListMapping &mapping : M::instance()->select({}, EveryStoredRow)) {
        if (!M::instance()->deleteRecords(mapping, M::WhereKey))
            return OV_Codelist_Update::tr("Error while deleting the codelist  mapping %1 from the Mapping table in DB")
                .arg(mapping.key().toString());
    }
    for (const OV_CodeListMappingGroup &group : G::instance()->select({}, EveryStoredRow)) {
        if (!G::instance()->deleteRecords(group, G::WhereById))
            return OV_Codelist_Update::tr("Error while deleting the codelist mapping group %1 from the Mapping table in DB")
                .arg(group.name());
    }
    for (const Orvelo_CodeList &list : L::instance()->select({}, -1)) {
        if (!L::instance()->deleteRecords(list, L::WhereDeleteById))
            return OV_Codelist_Update::tr("Error while deleting the codelist %1 from the Mapping table in DB")
                .arg(list.name());
    }
    return QString();
}

} // namespace codelistupdate
} // namespace

using namespace codelistupdate;

OV_Codelist_Update::OV_Codelist_Update() = default;
OV_Codelist_Update::~OV_Codelist_Update() = default;

bool OV_Codelist_Update::fail(const QString &text)
{
    m_errorText = text;
    return false;
}

bool OV_Codelist_Update::checkForUpdate()
{
    m_errorText.clear();
    if (Type.isEmpty())
        return fail(tr("the Parameter Type is empty."));
    if (Url.isEmpty())
        return fail(tr("the Parameter Url is empty."));
    if (Version.isEmpty())
        return fail(tr("the Parameter Version is empty."));
    static const QRegularExpression http(QStringLiteral("^http.*$"));
    if (!http.match(Url).hasMatch())
        return fail(tr("the Parameter Url is not a valid url."));
    if (!OV_VersionRule::isVersion(Version))
        return fail(tr("the Parameter Version is not a valid version."));

    const QList<OV_CodeListMappingGroup> groups = G::instance()->select({}, EveryStoredRow);
    if (groups.isEmpty())
        return true;
    for (const OV_CodeListMappingGroup &group : groups) {
        QString groupVersion = group.version().trimmed();
        // A group without a readable version predates versioned imports.
        if (!OV_VersionRule::isVersion(groupVersion))
            groupVersion = QStringLiteral("0");
        if (OV_VersionRule::isNewer(Version, groupVersion))
            return true;
    }
    return fail(tr("Codelists still actuel. No update needed."));
}

bool OV_Codelist_Update::importFile(const QString &path)
{
    m_errorText.clear();
    if (path.isEmpty())
        return fail(tr("No codelist files to import."));
    if (!QFileInfo::exists(path))
        return fail(tr("Codelist not found %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("Codelist couldn't been opened %1").arg(path));
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(tr("import codelist read error :%1").arg(parse.errorString()));
    const QJsonObject root = document.object();

    // A "version" that is missing or not a string counts as 0: such a file
    // is never newer than anything stored.
    const QJsonValue versionValue = root.value(QStringLiteral("version"));
    const QString fileVersion = versionValue.isString() ? versionTextOrZero(versionValue.toString())
                                                        : QStringLiteral("0");
    const QString reference = versionTextOrZero(Version);
    QString versionError;
    const std::optional<int> order = OV_VersionRule::compare(fileVersion, reference, &versionError);
    if (!order)
        return fail(tr("The codelist file %1 has no valid version: %2").arg(path, versionError));
    if (*order <= 0)
        return true;

    QList<OV_CodeListMapping> mappings;
    for (const QJsonValue &value : root.value(QStringLiteral("mappings")).toArray()) {
        OV_CodeListMapping mapping;
        mapping.readJson(value.toObject());
        mappings.append(mapping);
    }
    QList<Orvelo_CodeList> lists;
    for (const QJsonValue &value : root.value(QStringLiteral("codeLists")).toArray()) {
        Orvelo_CodeList list;
        list.readJson(value.toObject());
        if (list.key().isNull())
            return fail(tr("The codelist %1 in %2 has no valid key").arg(list.name(), path));
        list.setVersion(fileVersion);
        lists.append(list);
    }
    if (lists.isEmpty())
        return fail(tr("The downloaded file %1 has no codelists").arg(path));

    // Replace everything or nothing.
    OV_TransactionScope scope(L::instance()->connection());
    const auto failed = [this, &scope](const QString &text) {
        scope.fail();
        return fail(text);
    };
    const QString clearError = clearTables();
    if (!clearError.isEmpty())
        return failed(clearError);
    for (const Orvelo_CodeList &list : std::as_const(lists)) {
        if (!L::instance()->insertItem(list))
            return failed(tr("Error while writing the newer imported version of codelist in DB - %1")
                              .arg(L::instance()->lastError()));
    }
    if (!mappings.isEmpty()) {
        const QString now = QDateTime::currentDateTime().toString(Qt::TextDate);
        OV_CodeListMappingGroup group;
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
    if (!scope.end())
        return fail(tr("import codelist error : %1").arg(scope.lastError()));
    return true;
}

QString OV_Codelist_Update::storedVersion(QString *error)
{
    QList<Orvelo_CodeList> lists;
    if (!L::instance()->select(lists, {}, -1)) {
        if (error)
            *error = L::instance()->lastError();
        return QStringLiteral("0");
    }
    QString highest = QStringLiteral("0");
    for (const Orvelo_CodeList &list : std::as_const(lists)) {
        const QString version = list.version().trimmed();
        if (OV_VersionRule::isVersion(version) && OV_VersionRule::isNewer(version, highest))
            highest = version;
    }
    return highest;
}

QString OV_Codelist_Update::importBuiltin()
{
    QString error;
    OV_Codelist_Update update;
    update.Version = storedVersion(&error);
    if (!error.isEmpty())
        return error;
    if (!update.importFile(builtinFile()))
        return update.errorText();
    return QString();
}

void OV_Codelist_Update::installStartupImport()
{
    ORV_Db_Controller::setSchemaReadyStep(QStringLiteral("codelists"),
                                          [](ORV_Db_Controller &) { return importBuiltin(); });
}

void OV_Codelist_Update::error(const QString &errorMsg)
{
    m_errorText = errorMsg;
}

bool OV_Codelist_Update::importAndMaybeRemove(const QString &file, bool removeAfter)
{
    if (file.isEmpty())
        return fail(tr("No codelist files to import."));
    if (!importFile(file))
        return false;
    if (removeAfter)
        QFile::remove(file);
    return true;
}

void OV_Codelist_Update::done(const QString &file)
{
    m_filePath = file;
    importAndMaybeRemove(file, true);
}

void OV_Codelist_Update::finished()
{
    importAndMaybeRemove(m_filePath, false);
}
