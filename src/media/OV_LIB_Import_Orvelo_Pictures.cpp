/*
 * Builds numbered product pictures: picks free names, converts source pictures to JPEG and fills
 * in the file values of their rows. nextFreeImageName drives the naming: it loads the used numbers
 * and names on first use, takes a number from the bit table and checks the finished name against
 * the name set. copyPicture does the conversion; it is static and shares none of that state, so a
 * name can be reserved well before its file exists. describePicture reads the finished file and
 * therefore has to run after the copy.
 */
#include "media/OV_LIB_Import_Orvelo_Pictures.h"

#include "core/FileHelpers.h"
#include "core/OV_PathHelper.h"
#include "core/OV_PictureReader.h"
#include "core/items/Orvelo_Client.h"
#include "core/items/Orvelo_Medien.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TableFailure.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QBuffer>
#include <QColor>
#include <QDebug>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

namespace {

const QString productKindText = QStringLiteral("ORV");

QString pictureSlashed(const QString &path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

OV_LIB_Import_Orvelo_Pictures::OV_LIB_Import_Orvelo_Pictures(const QString &prefix, const QString &suffix)
    : prefix(prefix)
    , suffix(suffix)
    , numberTable(numberCount)
{
}

OV_LIB_Import_Orvelo_Pictures::~OV_LIB_Import_Orvelo_Pictures() = default;

// Gives the object a table of its own, so that its reads and writes use this connection; without
// this call mediaTable falls back to the shared instance. A call after loadUsedNumbers does not
// load the numbers again.
void OV_LIB_Import_Orvelo_Pictures::setDbConnection(const Orvelo_DB_Connection &connection)
{
    ownTable = std::make_unique<Orvelo_Medien_DB_Object>();
    ownTable->setConnection(connection);
}

Orvelo_Medien_DB_Object &OV_LIB_Import_Orvelo_Pictures::mediaTable()
{
    return ownTable ? *ownTable : *Orvelo_Medien_DB_Object::instance();
}

QSet<int> OV_LIB_Import_Orvelo_Pictures::loadUsedNumbers()
{
    if (numbersLoaded)
        return loadedNumbers;
    // Set before the read, so a failed read is not tried again. Later calls return the empty set
    // at once, and loadFailed is what tells a failure from a table without rows.
    numbersLoaded = true;
    QList<Orvelo_Medien> rows;
    if (!mediaTable().selectColumns(rows, {QStringLiteral("QUELLE")}, {productKindText},
                                    Orvelo_Medien_DB_Object::WhereKind)) {
        loadFailed = true;
        Q_EMIT log_output(QStringLiteral("Can not read the Orvelo pictures: ") + mediaTable().lastError());
        return loadedNumbers;
    }
    if (rows.isEmpty()) {
        Q_EMIT log_output(QStringLiteral("No Orvelo pictures found!"));
        return loadedNumbers;
    }
    Q_EMIT log_output(QStringLiteral("Getting all valid Orvelo numbers from the DB."));
    for (const Orvelo_Medien &row : std::as_const(rows)) {
        // The source is kept as a name even when it does not parse as a numbered one, so
        // imageNameExists finds names of another pattern too.
        usedNames.insert(row.quelle());
        int number = -1;
        if (parseImageNumber(row.value(Orvelo_Medien::FieldQuelle).toString(), number)) {
            loadedNumbers.insert(number);
            markUsed(number);
        }
    }
    if (!loadedNumbers.isEmpty())
        Q_EMIT log_output(QStringLiteral("Found %1 numbers in the DB").arg(loadedNumbers.size()));
    return loadedNumbers;
}

void OV_LIB_Import_Orvelo_Pictures::markUsed(int number)
{
    // setBit needs an index inside the table. Five parsed digits give at most 99999, which just
    // fits.
    if (number >= 0 && number < numberCount)
        numberTable.setBit(number);
}

int OV_LIB_Import_Orvelo_Pictures::firstFreeNumber(const QSet<int> &used)
{
    for (int number : used)
        markUsed(number);
    // The search goes on from lowestCandidate instead of 0, because bits are set but not cleared
    // again. With 0, 1 and 3 used it stops at 2, and the next call moves on to 4.
    while (lowestCandidate < numberCount && numberTable.testBit(lowestCandidate))
        ++lowestCandidate;
    if (lowestCandidate == numberCount) {
        Q_EMIT log_output(QStringLiteral("No more free numbers. You cannot import any more Orvelo images."));
        return -1;
    }
    numberTable.setBit(lowestCandidate);
    return lowestCandidate;
}

QString OV_LIB_Import_Orvelo_Pictures::nextImageName(const QString &path, int number) const
{
    // Prefix "AB", number 42 and suffix "_x" give "ab00042_x.jpg". The number is filled in before
    // the parts are joined, so a percent sign in the prefix or suffix is not taken for a
    // placeholder.
    const QString name = prefix.toLower() + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')) + suffix
        + QStringLiteral(".jpg");
    if (OV_PathHelper::isWebSource(path) || (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\'))))
        return name;
    const QString folderPath = pictureSlashed(path);
    // Keeps the folder up to and including its last slash: for "a\b.png" that is "a/" followed by
    // the new name.
    return folderPath.left(folderPath.lastIndexOf(QLatin1Char('/')) + 1) + name;
}

bool OV_LIB_Import_Orvelo_Pictures::imageNameExists(const QString &name)
{
    if (name.isEmpty())
        return true;
    loadUsedNumbers();
    // Compared as QUrl values, the form usedNames holds. nextFreeImageName has to insert with the
    // same tolerant parsing, or a name given out would not be found here.
    return usedNames.contains(QUrl(name, QUrl::TolerantMode));
}

QString OV_LIB_Import_Orvelo_Pictures::nextFreeImageName(const QString &sourcePath)
{
    loadUsedNumbers();
    if (loadFailed)
        return QString();
    // Each pass uses up a number, even when its name turns out to be taken, so the loop ends with
    // a name or with a full table.
    for (;;) {
        const int number = firstFreeNumber();
        if (number < 0)
            return QString();
        const QString name = nextImageName(sourcePath, number);
        if (!imageNameExists(name)) {
            usedNames.insert(QUrl(name, QUrl::TolerantMode));
            return name;
        }
    }
}

bool OV_LIB_Import_Orvelo_Pictures::parseImageNumber(const QString &name, int &number) const
{
    QString base = pictureSlashed(name);
    base = base.mid(base.lastIndexOf(QLatin1Char('/')) + 1);
    // Cuts at the first dot. Without a dot the index is -1, for which left returns the whole
    // string.
    base = base.left(base.indexOf(QLatin1Char('.')));
    const QString lowerPrefix = prefix.toLower();
    // The exact length fixes where the five digits stand, so prefix and suffix cannot overlap and
    // the slice below stays in range.
    if (base.size() != lowerPrefix.size() + 5 + suffix.size()
        || !base.startsWith(lowerPrefix, Qt::CaseInsensitive) || !base.endsWith(suffix, Qt::CaseInsensitive))
        return false;
    const QStringView digits = QStringView(base).mid(lowerPrefix.size(), 5);
    // Tested one by one because toInt would also accept a sign, as in "+0042".
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    number = digits.toInt();
    return true;
}

QImage OV_LIB_Import_Orvelo_Pictures::productImage(const QImage &picture)
{
    // The longer side becomes 640 in both directions: 1280 x 960 shrinks to 640 x 480, and 320 x
    // 160 is enlarged to 640 x 320.
    const QImage scaled = picture.scaled(longSide, longSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!scaled.hasAlphaChannel())
        return scaled;
    // JPEG has no alpha channel, so the picture is drawn over white first; the colour hidden in
    // transparent pixels would show otherwise.
    QImage flat(scaled.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, scaled);
    painter.end();
    return flat;
}

bool OV_LIB_Import_Orvelo_Pictures::copyPicture(const QString &sourceName, const QString &targetName,
                                                const QString &sourceDir, const QString &targetDir, QFile &file)
{
    // A web address skips the lookup and yields an empty path, so it ends in the same refusal
    // below as a source outside its folder.
    const OV_Result<QString> found = OV_PathHelper::isWebSource(sourceName)
        ? OV_Result<QString>(QString())
        : OV_PathHelper::mediaFile(sourceDir, sourceName);
    const QString problem = found.errorMessage();
    const QString source = found.value_or(QString());
    const QString target = OV_PathHelper::childPath(targetDir, pictureSlashed(targetName));
    if (source.isEmpty() || target.isEmpty()) {
        qInfo().noquote() << QStringLiteral("Image %1 is not inside its folder").arg(source.isEmpty() ? sourceName : targetName)
                          << problem;
        return false;
    }
    file.setFileName(source);
    // Only regular files: a pipe named by a source would block the read.
    if (!QFileInfo(source).isFile() || !file.open(QIODevice::ReadOnly)) {
        qInfo().noquote() << QStringLiteral("Image %1 can not be read: %2").arg(sourceName, file.errorString());
        return false;
    }
    const OV_Result<QImage> read = OV_PictureReader::read(&file);
    file.close();
    if (!read) {
        qInfo().noquote() << QStringLiteral("Image %1 is a null image:").arg(sourceName) << read.errorMessage();
        return false;
    }
    const QImage &picture = *read;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Encodes into memory first, so a failed conversion leaves an existing target file untouched.
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.write(productImage(picture))) {
        qInfo().noquote() << QStringLiteral("Image %1 can not be converted: %2").arg(sourceName, writer.errorString());
        return false;
    }
    const OV_Result<> saved = saveFileContent(target, jpeg);
    if (!saved) {
        qInfo().noquote() << QStringLiteral("Image %1 can not be written: %2").arg(targetName, saved.errorMessage());
        return false;
    }
    return true;
}

OV_Result<QString> OV_LIB_Import_Orvelo_Pictures::clientPrefix(const Orvelo_DB_Connection &connection,
                                                               const QUuid &clientId)
{
    Orvelo_Client_Db_Object clients;
    clients.setConnection(connection);
    QList<Orvelo_Client> rows;
    if (!clients.select(rows, {clientId}, Orvelo_Client_Db_Object::ById))
        return OV_TableFailure(clients);
    return rows.isEmpty() ? QString() : rows.first().value(Orvelo_Client::FieldPrefix).toString();
}

OV_Result<QString> OV_LIB_Import_Orvelo_Pictures::currentClientPrefix()
{
    return clientPrefix(Orvelo_Client_Db_Object::instance()->connection(), ORV_Db_Controller::instance()->clientId());
}

void OV_LIB_Import_Orvelo_Pictures::describePicture(Orvelo_Medien &row, const QString &path)
{
    enum Field { Checksum = 362, Created = 364, LastChanged = 365, Size = 366, Exists = 368, Resolution = 382 };
    const QFileInfo info(path);
    // For a missing file only this value changes; the row's other file values stay as they were.
    row.setValue(Exists, info.isFile());
    if (!info.isFile())
        return;
    // Upper-case hex MD5 is the form OV_MediaCheckController::fileChecksumText compares with, so
    // both have to change together.
    row.setValue(Checksum, QString::fromLatin1(fileChecksum(path, QCryptographicHash::Md5).toHex().toUpper()));
    // Not every file system records a birth time; the metadata change time stands in then.
    row.setValue(Created, info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime());
    row.setValue(LastChanged, info.lastModified());
    row.setValue(Size, info.size());
    const QSize size = OV_PictureReader::header(path).size;
    if (size.isValid())
        row.setValue(Resolution, QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
}
