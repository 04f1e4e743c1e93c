#include "db/OV_SqlValueReader.h"

#include "core/QtCompat.h"
#include "db/OV_SqlValue.h"

#include <QByteArray>
#include <QMetaType>
#include <QSqlQuery>
#include <QUuid>

#include <cstring>
#include <utility>

namespace {

// The slot of the types a driver may deliver as text, else -1.
int slotOf(int type)
{
    switch (type) {
    case QMetaType::QDate:
        return 0;
    case QMetaType::QTime:
        return 1;
    case QMetaType::QDateTime:
        return 2;
    default:
        return -1;
    }
}

} // namespace

OV_SqlValueReader::OV_SqlValueReader(const QList<OV_SqlField> &columns)
{
    m_types.reserve(columns.size());
    m_slots.reserve(columns.size());
    for (const OV_SqlField &column : columns) {
        const int type = column.metaType().id();
        m_types.append(type);
        m_slots.append(slotOf(type));
        m_nulls.append(OV_SqlValue::readNull(type));
    }
    m_lastTexts.resize(columns.size());
}

QVariant OV_SqlValueReader::read(const QVariant &value, qsizetype column)
{
    const int type = m_types.at(column);
    const int slot = m_slots.at(column);
    if (slot < 0 || value.metaType().id() != QMetaType::QString)
        return OV_SqlValue::fromSql(value, type);
    return parsed(value, column, slot, type);
}

QVariant OV_SqlValueReader::read(const QSqlQuery &query, int column)
{
    if (query.isNull(column)) {
        if (const QVariant *null = nullValue(column))
            return *null;
    }
    return take(query.value(column), column);
}

QVariant OV_SqlValueReader::take(QVariant &&value, qsizetype column)
{
    const int type = m_types.at(column);
    const int held = value.metaType().id();
    // What fromSql gives for a value of the column's type that is not null.
    if (held == type && !Qt5Compat::isHeldValueNull(value))
        return std::move(value);
    // A whole number the driver gives as a 64-bit one, as QVariant::convert
    // narrows it.
    if (type == QMetaType::Int && held == QMetaType::LongLong && !value.isNull())
        return QVariant(int(*static_cast<const qlonglong *>(value.constData())));
    // A flag the driver gives as a whole number, as QVariant::toBool reads it.
    if (type == QMetaType::Bool && !value.isNull()) {
        if (held == QMetaType::LongLong)
            return QVariant(*static_cast<const qlonglong *>(value.constData()) != 0);
        if (held == QMetaType::Int)
            return QVariant(*static_cast<const int *>(value.constData()) != 0);
    }
    return read(value, column);
}

QVariant OV_SqlValueReader::takeNull(QMetaType delivered, qsizetype column)
{
    if (const QVariant *null = nullValue(column))
        return *null;
    return take(QVariant(delivered), column);
}

QVariant OV_SqlValueReader::takeInteger(qint64 value, qsizetype column)
{
    switch (m_types.at(column)) {
    case QMetaType::LongLong:
        return QVariant(qlonglong(value));
    case QMetaType::Int:
        return QVariant(int(value));
    case QMetaType::Bool:
        return QVariant(value != 0);
    default:
        return take(QVariant(qlonglong(value)), column);
    }
}

QVariant OV_SqlValueReader::takeDouble(double value, qsizetype column)
{
    if (m_types.at(column) == QMetaType::Double)
        return QVariant(value);
    return take(QVariant(value), column);
}

QVariant OV_SqlValueReader::takeBytes(const char *data, qsizetype size, qsizetype column)
{
    // A uuid's 16 bytes, as OV_SqlDialect::variantToUuid reads them.
    if (m_types.at(column) == QMetaType::QUuid && size == 16)
        return QVariant(QUuid::fromRfc4122(QByteArrayView(data, size)));
    // Text as bytes (a binary collation's), as OV_SqlDriver::readValue
    // decodes it; no data stays a null.
    if (m_types.at(column) == QMetaType::QString && data)
        return QVariant(QString::fromUtf8(data, size));
    return take(QVariant(QByteArray(data, size)), column);
}

QVariant OV_SqlValueReader::takeText(QString &&text, qsizetype column)
{
    if (m_types.at(column) == QMetaType::QString && !text.isNull())
        return QVariant(std::move(text));
    return take(QVariant(std::move(text)), column);
}

void OV_SqlValueReader::keepText(qsizetype column, QByteArrayView utf8, const QVariant &value)
{
    if (!keepsText(column))
        return;
    LastText &last = m_lastTexts[column];
    if (!last.texts.open())
        return;
    // The buffer of the text before is reused.
    last.utf8.resize(utf8.size());
    if (!utf8.isEmpty())
        std::memcpy(last.utf8.data(), utf8.data(), size_t(utf8.size()));
    last.value = value;
}

QVariant OV_SqlValueReader::parsed(const QVariant &text, qsizetype column, int slot, int type)
{
    Repeats &parses = m_lastTexts[column].parses;
    // Parsed as they come: texts a column never repeats (time stamps).
    if (!parses.open())
        return OV_SqlValue::fromSql(text, type);
    const QString key = text.toString();
    // A null text and an empty one read differently but hash alike.
    if (key.isEmpty())
        return OV_SqlValue::fromSql(text, type);
    QHash<QString, QVariant> &known = m_parsed[size_t(slot)];
    const auto found = known.constFind(key);
    parses.look(found != known.constEnd());
    if (found != known.constEnd())
        return found.value();
    if (known.size() >= maxRemembered)
        known.clear();
    const QVariant value = OV_SqlValue::fromSql(text, type);
    known.insert(key, value);
    return value;
}
