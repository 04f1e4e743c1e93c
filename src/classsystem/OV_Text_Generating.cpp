#include "classsystem/OV_Text_Generating.h"

#include "classsystem/OV_ClassificationTextCreator.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Text.h"
#include "db/OV_TableObjectOn.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_Text_Db_Object.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

namespace {

const QString textTypesTable = QStringLiteral("TextTypes");
const QString textGroupsTable = QStringLiteral("TextGroups");

int lookup(const QString &table, const QString &name)
{
    OV_KeyValue_Db_Object::forName(table);
    return OV_KeyValue_Db_Object::keysByValue(table).value(name, 0);
}

// "UserCreated", an empty or unknown state: written by a user.
bool userCreated(const QVariant &state)
{
    const QString text = state.toString();
    if (text == QLatin1String("0") || text == QLatin1String("2"))
        return false;
    return Orvelo_Text::textCreationStateFromString(text) == Orvelo_Text::UserCreated;
}

} // namespace

OV_Text_Generating::OV_Text_Generating(QObject *parent)
    : QObject(parent)
    , m_headlineTypeId(lookup(textTypesTable, QStringLiteral("UEBERSCHRIFT")))
    , m_textGroupId(lookup(textGroupsTable, QStringLiteral("MEDIENTEXTE")))
{
}

void OV_Text_Generating::setConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    m_ownConnection = true;
}

OV_Text_Generating::ExistingTexts OV_Text_Generating::collectExistingTexts(const QList<Orvelo_Artikel> &articles,
                                                                           bool overwrite) const
{
    ExistingTexts existing;
    for (const Orvelo_Artikel &article : articles) {
        const QUuid id = article.id();
        bool skip = false;
        for (auto group = article.groups().cbegin(); group != article.groups().cend(); ++group) {
            for (auto entry = group.value().items().cbegin(); entry != group.value().items().cend(); ++entry) {
                const OrveloItem &text = entry.value();
                if (text.value(Orvelo_Text::FieldLanguageId).toInt() != m_languageId
                    || text.value(Orvelo_Text::FieldText).toString().isEmpty())
                    continue;
                const int type = text.value(Orvelo_Text::FieldTextTypeId).toInt();
                if (type == m_headlineTypeId)
                    existing.headlines.insert(id, text.value(Orvelo_Text::FieldText).toString());
                if (type == m_textTypeId && !overwrite && userCreated(text.value(Orvelo_Text::FieldTextCreationState)))
                    skip = true;
            }
        }
        if (!existing.skip.contains(id))
            existing.order.append(id);
        existing.skip.insert(id, skip || existing.skip.value(id));
    }
    return existing;
}

void OV_Text_Generating::generateTexts(const QList<Orvelo_Artikel> &articles, bool overwrite,
                                       const QString &classSystemName, int languageId, const QString &textTypeName)
{
    m_textTypeName = textTypeName;
    m_languageId = languageId;
    m_classSystemName = classSystemName;
    if (!textTypeName.isEmpty())
        m_textTypeId = lookup(textTypesTable, textTypeName);

    Orvelo_DB_Connection handle = m_ownConnection ? m_connection : OV_Text_Db_Object::instance()->connection();
    QString cloneName;
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        cloneName = handle.cloneConnection();
    const OV_Result<> written = run(handle, articles, overwrite);
    handle = Orvelo_DB_Connection();
    if (!cloneName.isEmpty())
        QSqlDatabase::removeDatabase(cloneName);
    if (!written)
        qDebug().noquote() << "An error occurred: " << written.error().message();
    emit done(written.ok(), written.errorMessage());
}

OV_Result<> OV_Text_Generating::run(Orvelo_DB_Connection &connection, const QList<Orvelo_Artikel> &articles,
                                    bool overwrite)
{
    const ExistingTexts existing = collectExistingTexts(articles, overwrite);
    emit max_Value(int(existing.order.size()));
    OV_ClassificationTextCreator creator;
    creator.setConnection(connection);
    QList<Orvelo_Text> texts;
    int processed = 0;
    for (const QUuid &id : existing.order) {
        if (m_cancelled)
            return OV_ResultError(tr("Cancelled: no text was written."));
        if (!existing.skip.value(id)) {
            const QString text = creator.createText(m_classSystemName, m_textTypeName, id, m_languageId,
                                                    existing.headlines.value(id));
            if (!text.isEmpty()) {
                Orvelo_Text record;
                record.setArticleId(id);
                record.setLanguageId(m_languageId);
                record.setTextTypeId(m_textTypeId);
                record.setTextGroupId(m_textGroupId);
                record.setText(text);
                record.setTextCreationState(Orvelo_Text::AutoCreated);
                texts.append(record);
            }
        }
        emit progress_Value(++processed);
    }
    if (texts.isEmpty())
        return {};
    auto table = tableObjectOn<OV_Text_Db_Object>(connection);
    return OV_TransactionScope::run(connection, [&]() {
        QSqlQuery query(connection.database());
        return OV_TableResult(table->insertOrUpdate(query, texts, -1, {}), *table);
    });
}
