#include "core/datadef/OV_TypeNames.h"

#include <QHash>
#include <QMetaType>

namespace {

struct TypeRow
{
    const char *name;
    int qt5Type;
    int metaType;
};

// Table order matters only for names(); numbers are Qt 5's own values.
constexpr TypeRow kRows[] = {
    {"Invalid", 0, QMetaType::UnknownType},
    {"Bool", 1, QMetaType::Bool},
    {"Int", 2, QMetaType::Int},
    {"UInt", 3, QMetaType::UInt},
    {"LongLong", 4, QMetaType::LongLong},
    {"ULongLong", 5, QMetaType::ULongLong},
    {"Double", 6, QMetaType::Double},
    {"Char", 7, QMetaType::QChar},
    {"Map", 8, QMetaType::QVariantMap},
    {"List", 9, QMetaType::QVariantList},
    {"String", 10, QMetaType::QString},
    {"StringList", 11, QMetaType::QStringList},
    {"ByteArray", 12, QMetaType::QByteArray},
    {"BitArray", 13, QMetaType::QBitArray},
    {"Date", 14, QMetaType::QDate},
    {"Time", 15, QMetaType::QTime},
    {"DateTime", 16, QMetaType::QDateTime},
    {"Url", 17, QMetaType::QUrl},
    {"Locale", 18, QMetaType::QLocale},
    {"Rect", 19, QMetaType::QRect},
    {"RectF", 20, QMetaType::QRectF},
    {"Size", 21, QMetaType::QSize},
    {"SizeF", 22, QMetaType::QSizeF},
    {"Line", 23, QMetaType::QLine},
    {"LineF", 24, QMetaType::QLineF},
    {"Point", 25, QMetaType::QPoint},
    {"PointF", 26, QMetaType::QPointF},
    {"RegExp", 27, QMetaType::UnknownType}, // QRegExp is no built-in type in Qt 6
    {"RegularExpression", 44, QMetaType::QRegularExpression},
    {"Hash", 28, QMetaType::QVariantHash},
    {"EasingCurve", 29, QMetaType::QEasingCurve},
    {"Uuid", 30, QMetaType::QUuid},
    {"ModelIndex", 42, QMetaType::QModelIndex},
    {"PersistentModelIndex", 50, QMetaType::QPersistentModelIndex},
    {"LastCoreType", 55, QMetaType::QCborMap},
    {"Font", 64, QMetaType::QFont},
    {"Pixmap", 65, QMetaType::QPixmap},
    {"Brush", 66, QMetaType::QBrush},
    {"Color", 67, QMetaType::QColor},
    {"Palette", 68, QMetaType::QPalette},
    {"Image", 70, QMetaType::QImage},
    {"Polygon", 71, QMetaType::QPolygon},
    {"Region", 72, QMetaType::QRegion},
    {"Bitmap", 73, QMetaType::QBitmap},
    {"Cursor", 74, QMetaType::QCursor},
    {"KeySequence", 75, QMetaType::QKeySequence},
    {"Pen", 76, QMetaType::QPen},
    {"TextLength", 77, QMetaType::QTextLength},
    {"TextFormat", 78, QMetaType::QTextFormat},
    {"Matrix", 79, QMetaType::UnknownType}, // QMatrix is gone in Qt 6
    {"Transform", 80, QMetaType::QTransform},
    {"Matrix4x4", 81, QMetaType::QMatrix4x4},
    {"Vector2D", 82, QMetaType::QVector2D},
    {"Vector3D", 83, QMetaType::QVector3D},
    {"Vector4D", 84, QMetaType::QVector4D},
    {"Quaternion", 85, QMetaType::QQuaternion},
    {"PolygonF", 86, QMetaType::QPolygonF},
    {"Icon", 69, QMetaType::QIcon},
    {"LastGuiType", 86, QMetaType::QPolygonF},
    {"SizePolicy", 121, QMetaType::QSizePolicy},
    {"UserType", 1024, QMetaType::User},
};

struct Tables
{
    QHash<QString, int> typeByName;
    QHash<int, QString> nameByType;
    QHash<int, int> metaByType;
    QHash<int, int> typeByMeta;
    QList<QString> names;

    Tables()
    {
        for (const TypeRow &row : kRows) {
            const QString name = QString::fromLatin1(row.name);
            typeByName.insert(name, row.qt5Type);
            names.append(name);
            // The first name of a number wins: 86 stays "PolygonF".
            if (!nameByType.contains(row.qt5Type))
                nameByType.insert(row.qt5Type, name);
            // Rows without a Qt 6 type are kept with 0 so that their
            // number does not pass through as a core id.
            metaByType.insert(row.qt5Type, row.metaType);
            if (row.metaType != QMetaType::UnknownType && !typeByMeta.contains(row.metaType))
                typeByMeta.insert(row.metaType, row.qt5Type);
        }
    }
};

const Tables &typeNameTables()
{
    static const Tables t;
    return t;
}

} // namespace

int OV_TypeNames::typeForName(const QString &name)
{
    return typeNameTables().typeByName.value(name, 0);
}

QString OV_TypeNames::nameForType(int type)
{
    return typeNameTables().nameByType.value(type);
}

QList<QString> OV_TypeNames::names()
{
    return typeNameTables().names;
}

namespace {
// Qt 5 and Qt 6 number the core types alike, also those without a name here
// (Float, Short, ...).
bool isCoreNumber(int id)
{
    return id > 0 && id < 64 && QMetaType(id).isValid();
}
} // namespace

int OV_TypeNames::metaTypeForType(int type)
{
    const auto it = typeNameTables().metaByType.constFind(type);
    if (it != typeNameTables().metaByType.constEnd())
        return it.value();
    return isCoreNumber(type) ? type : int(QMetaType::UnknownType);
}

int OV_TypeNames::typeForMetaType(int metaTypeId)
{
    const auto it = typeNameTables().typeByMeta.constFind(metaTypeId);
    if (it != typeNameTables().typeByMeta.constEnd())
        return it.value();
    if (isCoreNumber(metaTypeId))
        return metaTypeId;
    // Qt 5 reported every type registered at run time as UserType.
    return metaTypeId >= int(QMetaType::User) ? 1024 : 0;
}
