#pragma once

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_Connection.h"

#include <QBitArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>

class Orvelo_Medien_DB_Object;

// Numbers, names and converts product-format images: JPEG pictures of at
// most 640 x 640 pixels in the media folder, named prefix (lower case),
// a five-digit number, the suffix and ".jpg", recorded as media rows of the
// kind "ORV". One object serves one run; the numbers and names in use are
// read from the database once and every number handed out stays taken for
// the object's life.
//
// A picture package (a folder of pictures and a file of "EAN;picture" lines)
// becomes product-format images of the articles of the client's POOL
// assortment: readImportFile, filterAvailablePictures, importPictures (the
// pairs to copy with copyPicture), then saveImport with the pictures written.
class OV_LIB_Import_Orvelo_Pictures : public QObject
{
    Q_OBJECT
public:
    enum MessageBox { Error = 0, Information = 1, Question = 2 };

    // Asks the user a Yes/No question; true for Yes.
    using Asker = std::function<bool(const QString &title, const QString &text)>;
    // EAN -> picture file name.
    using EanTable = QHash<QString, QString>;

    static constexpr int maxImportLines = 5000;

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
    // Sets the file values of a product-format row from the picture at path:
    // CHECKSUM, file dates and size, Resolution and AssetExists.
    static void describePicture(Orvelo_Medien &row, const QString &path);
    // The picture scaled and flattened as copyPicture writes it.
    static QImage productImage(const QImage &picture);
    // The prefix of the client's numbered pictures; empty for an unknown
    // client.
    static OV_Result<QString> clientPrefix(const Orvelo_DB_Connection &connection, const QUuid &clientId);
    // The signed-in client's prefix (the database controller's client, read
    // on the client table object's connection).
    static OV_Result<QString> currentClientPrefix();

    // The client whose POOL assortment takes the pictures.
    void setClientId(const QUuid &clientId) { m_clientId = clientId; }
    // Default: No to every question.
    void setQuestion(const Asker &asker) { m_question = asker; }

    // Reads "EAN;picture" lines (UTF-8, with or without BOM, else
    // Windows-1252; a header line with "GTIN" or "EAN" only first) into the
    // table; the first line of an EAN counts. False, with a message, for a
    // line without exactly one ";" or more than maxImportLines lines.
    bool readImportFile(const QString &fileName, EanTable &eanTable);
    // Drops the entries whose picture is not among the files; true when
    // any entry remains.
    bool filterAvailablePictures(EanTable &eanTable, const QStringList &sourceFiles);
    // Decides per EAN: a new picture (no product-format image yet), a skip
    // (option 0) or a replacement (otherwise). The pairs (source picture,
    // target name) to copy; nothing is written yet.
    QList<QStringList> importPictures(const EanTable &eanTable, int option);
    // Records the pairs whose picture was written into the media folder, in
    // one transaction: new rows, renewed rows and the confirmed deletions.
    // When that fails, the new pictures are removed again.
    bool saveImport(const QList<QStringList> &writtenPairs, const QString &mediaFolder);

Q_SIGNALS:
    void process_max(int maximum);
    void process_progress(int value);
    void log_output(const QString &line);
    void message_to_Box(const QString &text, OV_LIB_Import_Orvelo_Pictures::MessageBox kind);
    void how_many(const QString &text);

private:
    struct Pending
    {
        Orvelo_Medien row;
        bool isNew = false;
        QList<Orvelo_Medien> deletions;
    };
    bool readLines(const QStringList &lines, EanTable &eanTable);
    QList<Orvelo_Medien> existingOrveloMedia(const QList<Orvelo_Medien> &media);
    void error(const QString &text);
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
    QUuid m_clientId;
    Asker m_question;
    int productCount = 0;
    QString currentEan;
    // Target name -> what saving it records.
    QHash<QString, Pending> m_pending;
};
