/*
 * Converts values in both directions between items and SQL. toSql picks the form by null state,
 * held type and column type, then passes the result through the driver's bindValue. fromSql turns
 * a delivered value into the column's type and relies on readNull for nulls. A value that cannot
 * be converted is mostly passed on as it is instead of being reported.
 */
#include "db/OV_SqlValue.h"

#include "core/OV_DateTimeText.h"
#include "core/QtCompat.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QUrl>
#include <QUuid>

QVariant OV_SqlValue::nullOf(int columnType, const OV_SqlDialect &dialect)
{
    // The null must have the type that real uuids are bound as, text or bytes, so that both look
    // alike to the driver.
    if (columnType == QMetaType::QUuid)
        return QVariant(QMetaType(dialect.uuidAsText() ? QMetaType::QString : QMetaType::QByteArray));
    if (columnType == QMetaType::UnknownType)
        return QVariant();
    return QVariant(QMetaType(columnType));
}

QVariant OV_SqlValue::toSql(const QVariant &value, int columnType, const OV_SqlDialect &dialect,
                            const OV_SqlDriver &driver)
{
    // The value itself goes on to the driver without a copy of its own.
    if (Qt5Compat::isNull(value))
        return driver.bindValue(nullOf(columnType, dialect), dialect.kind());
    // Checked before the column type, so a uuid takes the dialect's form even when columnType is
    // unknown.
    if (value.metaType().id() == QMetaType::QUuid)
        return driver.bindValue(dialect.uuidValue(value.toUuid()), dialect.kind());
    if (columnType == QMetaType::QUuid) {
        const QUuid uuid = OV_SqlDialect::variantToUuid(value);
        // Text or bytes that give no uuid fall through and are bound unchanged.
        if (!uuid.isNull())
            return driver.bindValue(dialect.uuidValue(uuid), dialect.kind());
    }
    // A URL (a media source) goes as its text: not every driver binds one.
    if (value.metaType().id() == QMetaType::QUrl)
        return driver.bindValue(QVariant(value.toUrl().toString()), dialect.kind());
    return driver.bindValue(value, dialect.kind());
}

bool OV_SqlValue::hasExactEquality(int typeId)
{
    switch (typeId) {
    case QMetaType::QUuid:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    // Dates show why: 12:00 UTC and 13:00 at UTC+1 compare equal as QDateTime, yet their texts
    // differ.
    default:
        return false;
    }
}

QVariant OV_SqlValue::readNull(int columnType)
{
    switch (columnType) {
    case QMetaType::QUuid:
        // A valid variant holding a null QUuid, so fromSql returns it instead of going on to
        // convert.
        return QVariant(QUuid());
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QByteArray:
        return QVariant(QMetaType(columnType));
    // The invalid result is a signal: fromSql keeps the driver's null, and OV_SqlValueReader keeps
    // no ready null for the column.
    default:
        return QVariant();
    }
}

QVariant OV_SqlValue::fromSql(const QVariant &value, int columnType)
{
    if (Qt5Compat::isNull(value)) {
        QVariant null = readNull(columnType);
        if (null.isValid())
            return null;
    }
    // A date-time text of the drivers' own stored forms without Qt's
    // general parser.
    if (columnType == QMetaType::QDateTime && value.metaType().id() == QMetaType::QString) {
        // The cast relies on the type check above. A text that readLocalIso rejects goes on to the
        // general conversion below.
        QDateTime local;
        if (OV_DateTimeText::readLocalIso(*static_cast<const QString *>(value.constData()), local))
            return QVariant(local);
    }
    switch (columnType) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::QString: {
        if (value.metaType().id() == QMetaType::QString)
            return value;
        // Values that are not strings, such as bytes, go through the driver's reader; a null
        // result becomes a null text.
        const QVariant text = OV_SqlDriver::readValue(value, QMetaType::QString);
        return Qt5Compat::isNull(text) ? readNull(QMetaType::QString) : QVariant(text.toString());
    }
    case QMetaType::QUuid:
        return QVariant(OV_SqlDialect::variantToUuid(value));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QByteArray: {
        if (value.metaType().id() == columnType)
            return value;
        // Converts a copy, because a failed convert does not keep the content. For an Int column
        // "12" becomes 12, while "abc" is returned as the text it was.
        QVariant converted = value;
        return converted.convert(QMetaType(columnType)) ? converted : value;
    }
    default:
        return value;
    }
}
