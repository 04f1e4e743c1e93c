#pragma once

#include "db/Orvelo_DB_Connection.h"

#include <QBitArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class Orvelo_Medien_DB_Object;

// Numbers, names and converts product-format images: JPEG pictures of at
// most 640 x 640 pixels in the media folder, named prefix (lower case),
// a five-digit number, the suffix and ".jpg", recorded as media rows of the
// kind "ORV". One object serves one run; the numbers and names in use are
// read from the database once and every number handed out stays taken for
// the object's life.
class OV_LIB_Import_Orvelo_Pictures : public QObject
{
    Q_OBJECT
public:
    enum MessageBox { Error = 0, Information = 1, Question = 2 };

    // Reads a picture file; a null image (error tells why) when it cannot.
    using PictureReader = std::function<QImage(const QString &path, QString *error)>;

    static constexpr int numberCount = 100000;
    static constexpr int longSide = 640;

    OV_LIB_Import_Orvelo_Pictures(const QString &prefix, const QString &suffix);
    ~OV_LIB_Import_Orvelo_Pictures() override;

    // The connection the media rows are read on (default: the main one).
    void setDbConnection(const Orvelo_DB_Connection &connection);

    // The numbers of the product-format media rows, read once per object;
    // also the source of imageNameExists.
    QSet<int> loadUsedNumbers();
    // Marks the given numbers as used, then hands out the lowest number not
    // used so far and marks it too. -1 (and a log line) when all are used.
    // Give the loaded set once; later calls need only new numbers.
    int firstFreeNumber(const QSet<int> &used = QSet<int>());
    // The name for the number, in the folder of path when path names a file
    // in a folder (not a web address).
    QString nextImageName(const QString &path, int number) const;
    // True for an empty name and for a name a product-format row or this
    // object has already given out.
    bool imageNameExists(const QString &name);
    // The next name that is neither taken nor used, for a picture made from
    // the source; empty (and a log line) when no number is left.
    QString nextFreeImageName(const QString &sourcePath);

    // Reads sourceDir/sourceName, scales it so the longer side is 640
    // pixels, puts transparent parts on white and writes it as JPEG to
    // targetDir/targetName, replacing a file there only when complete.
    // A source that leaves its folder, cannot be read or is no picture
    // writes nothing. file names the source; its error tells why it could
    // not be opened.
    static bool copyPicture(const QString &sourceName, const QString &targetName, const QString &sourceDir,
                            const QString &targetDir, QFile &file);
    // The picture scaled and flattened as copyPicture writes it.
    static QImage productImage(const QImage &picture);
    // The reader copyPicture uses (default: Qt's image reader deciding the
    // format by content); an empty function restores the default.
    static void setPictureReader(const PictureReader &reader);

Q_SIGNALS:
    void process_max(int maximum);
    void process_progress(int value);
    void log_output(const QString &line);
    void message_to_Box(const QString &text, OV_LIB_Import_Orvelo_Pictures::MessageBox kind);
    void how_many(const QString &text);

private:
    bool parseImageNumber(const QString &name, int &number) const;
    Orvelo_Medien_DB_Object &mediaTable();
    void markUsed(int number);

    QString prefix;
    QString suffix;
    // Bit i set: number i is used.
    QBitArray numberTable;
    // Every number below it is used.
    int lowestCandidate = 0;
    // Sources of the product-format rows and the names given out.
    QSet<QUrl> usedNames;
    QSet<int> loadedNumbers;
    bool numbersLoaded = false;
    bool loadFailed = false;
    std::unique_ptr<Orvelo_Medien_DB_Object> ownTable;
};
