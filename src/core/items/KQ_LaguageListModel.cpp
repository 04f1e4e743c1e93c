/*
 * Fills, indexes and serves one table of languages that the model instances share, under one lock.
 * loadLanguages turns the language file into a sorted list, setLanguages puts a list into the
 * table, and idForIso does both on first need before it looks up or adds a code. The row indexes
 * mirror positions in the list, so code that inserts or replaces rows has to call fillRowIndexes
 * as well. Views read and edit through data and setData, which map role numbers to language fields
 * in roleValue and setRoleValue.
 */
#include "core/items/KQ_LaguageListModel.h"

#include "core/OV_CsvReader.h"

#include <QMultiHash>
#include <QRecursiveMutex>
#include <QStringList>
#include <QTextCodec>

#include <algorithm>

namespace {

const QString kLanguageFile = QStringLiteral(":/files/Old_LanguageList.csv");

// Columns of the language file.
enum Column {
    // Positions count from 0, and positions 1 and 3 are not read. ColumnCount is the number of
    // fields a row needs at least, not the number of columns named here.
    ColumnId = 0,
    ColumnIso = 2,
    ColumnCountry = 4,
    ColumnName = 5,
    ColumnNativeCountry = 6,
    ColumnNativeLanguageName = 7,
    ColumnCount = 8
};

struct LanguageTable
{
    // Recursive: views answer model signals on the same thread while a
    // change still holds the lock.
    QRecursiveMutex mutex;
    QList<KQ_Language> languages;
    // Holds copies of the languages. idForIso and addLanguage use it to tell whether a code is
    // present; the row indexes below give positions in the list.
    QMap<QString, KQ_Language> isoIndex;
    QMap<QString, int> isoRowIndex;
    QMap<int, int> idRowIndex;
    int highestId = 0;
    QMap<QString, QString> isoCodeTable;
    QHash<int, QByteArray> roleNames;
    QHash<QByteArray, int> roleLookup;
};

LanguageTable &languageTable()
{
    // Built on the first call, so static functions can use the table before any model exists.
    static LanguageTable instance;
    return instance;
}

// Caller holds the lock.
void fillIsoCodeTable(LanguageTable &t)
{
    // A filled table is never changed again, so being non-empty serves as the mark that it is
    // done.
    if (!t.isoCodeTable.isEmpty())
        return;
    for (const char *iso : {"da", "pt", "nl", "en", "fi", "fr", "de", "it", "es"})
        t.isoCodeTable.insert(QString::fromLatin1(iso), QString::fromLatin1(iso).toUpper());
    t.isoCodeTable.insert(QStringLiteral("sv"), QStringLiteral("SE"));
    t.isoCodeTable.insert(QStringLiteral("nb"), QStringLiteral("NO"));
}

// Caller holds the lock.
void fillRowIndexes(LanguageTable &t)
{
    t.isoRowIndex.clear();
    t.idRowIndex.clear();
    // Later rows overwrite earlier ones, so when two rows share a code or an id, the index names
    // the last of them.
    for (int row = 0; row < t.languages.size(); ++row) {
        const KQ_Language &language = t.languages.at(row);
        t.isoRowIndex.insert(language.iso(), row);
        t.idRowIndex.insert(language.id(), row);
    }
}

bool isActiveLanguageId(int id)
{
    // A row from the file starts out active only when its id is one of these three.
    return id == 77 || id == 184 || id == 234;
}

KQ_Language languageFromRow(const QStringList &fields, const QMap<QString, QString> &isoCodes)
{
    KQ_Language language;
    language.setId(fields.at(ColumnId).toInt());
    language.setName(fields.at(ColumnName));
    language.setNativeLanguageName(fields.at(ColumnNativeLanguageName));
    language.setCountry(fields.at(ColumnCountry));
    language.setNativeCountry(fields.at(ColumnNativeCountry));
    language.setIso(fields.at(ColumnIso));
    // A code missing from the table gives an empty system code: "sv" gives "SE", but "pl" gives an
    // empty text.
    language.setCode(isoCodes.value(fields.at(ColumnIso)));
    language.setActive(isActiveLanguageId(language.id()));
    return language;
}

// The row's field for a role (an invalid value for other roles).
QVariant roleValue(const KQ_Language &language, int role)
{
    switch (role) {
    case Qt::DisplayRole: return language.displayText();
    case KQ_LaguageListModel::RoleIso: return language.iso();
    case KQ_LaguageListModel::RoleLanguageName: return language.name();
    case KQ_LaguageListModel::RoleNativeLanguageName: return language.nativeLanguageName();
    case KQ_LaguageListModel::RoleCountryName: return language.country();
    case KQ_LaguageListModel::RoleNativeCountryName: return language.nativeCountry();
    case KQ_LaguageListModel::RoleLanguageId: return language.id();
    default: return QVariant();
    }
}

bool setRoleValue(KQ_Language &language, int role, const QString &text)
{
    switch (role) {
    case KQ_LaguageListModel::RoleIso: language.setIso(text); return true;
    case KQ_LaguageListModel::RoleLanguageName: language.setName(text); return true;
    case KQ_LaguageListModel::RoleNativeLanguageName: language.setNativeLanguageName(text); return true;
    case KQ_LaguageListModel::RoleCountryName: language.setCountry(text); return true;
    case KQ_LaguageListModel::RoleNativeCountryName: language.setNativeCountry(text); return true;
    // The language id and the display text end up here, so an edit through the model cannot change
    // an id and idRowIndex stays right.
    default: return false;
    }
}

} // namespace

KQ_LaguageListModel::KQ_LaguageListModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    // Constructing a model loads no languages; it shows whatever the shared table already holds.
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    fillIsoCodeTable(t);
}

KQ_LaguageListModel::~KQ_LaguageListModel() = default;

KQ_LaguageListModel *KQ_LaguageListModel::instance()
{
    static KQ_LaguageListModel *model = new KQ_LaguageListModel(nullptr);
    return model;
}

QList<KQ_Language> KQ_LaguageListModel::loadLanguages()
{
    QMap<QString, QString> isoCodes;
    {
        LanguageTable &t = languageTable();
        QMutexLocker locker(&t.mutex);
        fillIsoCodeTable(t);
        // Works on a copy so that the lock is not held while the file is read and parsed.
        isoCodes = t.isoCodeTable;
    }
    QMultiHash<QString, QStringList> rows;
    QTextCodec *codec = QTextCodec::codecForName("UTF-8");
    OV_CsvReader reader;
    reader.readCsvFile(kLanguageFile, QStringLiteral(";"), rows, ColumnId, &codec);

    QList<KQ_Language> languages;
    languages.reserve(rows.size());
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // Rows are keyed by their id column, so the key "Id" is the heading row. Short rows are
        // skipped because languageFromRow reads up to position 7 with at(), which requires the
        // position to exist.
        if (it.key() == QLatin1String("Id") || it.value().size() < ColumnCount)
            continue;
        languages.append(languageFromRow(it.value(), isoCodes));
    }
    // The reader answers in hash order; the table keeps the file's id order.
    std::stable_sort(languages.begin(), languages.end(),
                     [](const KQ_Language &a, const KQ_Language &b) { return a.id() < b.id(); });
    return languages;
}

void KQ_LaguageListModel::setLanguages(const QList<KQ_Language> &languages)
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    // The reset spans the list and both kinds of index, so views that read again at endResetModel
    // find them in agreement.
    beginResetModel();
    if (&languages != &t.languages)
        t.languages = languages;
    t.isoIndex.clear();
    for (const KQ_Language &language : std::as_const(t.languages)) {
        // The highest id never goes down on a reset. After a list reaching 300, a shorter one
        // ending at 200 still makes 301 the next new id, so ids given out before are not used
        // again.
        t.highestId = qMax(t.highestId, language.id());
        t.isoIndex.insert(language.iso(), language);
    }
    fillRowIndexes(t);
    endResetModel();
}

QList<KQ_Language> KQ_LaguageListModel::languageList()
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    // The caller gets a snapshot; later changes to the table do not reach it.
    return t.languages;
}

int KQ_LaguageListModel::idForIso(const QString &iso)
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    // The lock is held from here to the return, so two threads asking for the same new code get
    // the same id. setLanguages and addLanguage lock again on this thread, which the recursive
    // mutex allows.
    if (t.isoRowIndex.isEmpty())
        setLanguages(loadLanguages());
    if (!t.isoIndex.contains(iso)) {
        KQ_Language language;
        // Counted up before use: with a highest id of 300 the new language gets 301 and the next
        // unknown code 302. The code also serves as its name, and its system code stays empty.
        language.setId(++t.highestId);
        language.setIso(iso);
        language.setName(iso);
        language.setCode(QString());
        addLanguage(language);
    }
    return t.isoIndex.value(iso).id();
}

int KQ_LaguageListModel::rowForIso(const QString &iso)
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    // Unlike idForIso, this loads nothing, so a table not yet filled gives -1 for a code that the
    // file contains.
    return t.isoRowIndex.value(iso, -1);
}

QString KQ_LaguageListModel::isoForId(int id)
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    const int row = t.idRowIndex.value(id, -1);
    return row > 0 && row < t.languages.size() ? t.languages.at(row).iso() : QString();
}

QString KQ_LaguageListModel::codeForId(int id)
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    const int row = t.idRowIndex.value(id, -1);
    return row > 0 && row < t.languages.size() ? t.languages.at(row).code() : QString();
}

void KQ_LaguageListModel::addLanguage(const KQ_Language &language)
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    // The language already stored wins, even when the new one differs in its other fields.
    if (t.isoIndex.contains(language.iso()))
        return;
    // Taken before the append: with 5 languages the new one becomes row 5, which beginInsertRows
    // must be told before the list changes.
    const int row = int(t.languages.size());
    beginInsertRows(QModelIndex(), row, row);
    t.languages.append(language);
    endInsertRows();
    t.isoIndex.insert(language.iso(), language);
    fillRowIndexes(t);
}

void KQ_LaguageListModel::rebuildIndex()
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    fillRowIndexes(t);
}

QMap<QString, QString> KQ_LaguageListModel::isoCodeTable()
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    // Needed here because this static function may run before a model was constructed.
    fillIsoCodeTable(t);
    return t.isoCodeTable;
}

QModelIndex KQ_LaguageListModel::index(int row, int column, const QModelIndex &parent) const
{
    // The list is flat, so nothing lies below a valid parent. The row is not checked against the
    // table here; data and setData do that.
    return parent.isValid() ? QModelIndex() : createIndex(row, column);
}

QModelIndex KQ_LaguageListModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int KQ_LaguageListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    return int(t.languages.size());
}

int KQ_LaguageListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant KQ_LaguageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    // An index can outlive its row, for instance when setLanguages has put in a shorter list.
    if (index.row() >= t.languages.size())
        return QVariant();
    return roleValue(t.languages.at(index.row()), role);
}

bool KQ_LaguageListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    {
        LanguageTable &t = languageTable();
        QMutexLocker locker(&t.mutex);
        // The row test has to come first, since the access by [] needs an existing row. A role
        // that cannot be edited also ends here, and no signal goes out.
        if (index.row() >= t.languages.size()
            || !setRoleValue(t.languages[index.row()], role, value.toString()))
            return false;
    }
    // Sent after the lock is released, so slots on other threads' data are not held up by it. The
    // empty role list tells views that any role may have changed.
    Q_EMIT dataChanged(index, index, {});
    return true;
}

bool KQ_LaguageListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (count <= 0)
        return false;
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    // Out-of-range rows are moved to the nearest end: with 5 languages, row 99 becomes 5 and row
    // -1 becomes 0.
    const int at = qBound(0, row, int(t.languages.size()));
    beginInsertRows(parent, at, at + count - 1);
    for (int i = 0; i < count; ++i)
        t.languages.insert(at, KQ_Language());
    // Done before endInsertRows, so views that react to the new rows already find the shifted
    // positions in the indexes.
    fillRowIndexes(t);
    endInsertRows();
    return true;
}

QModelIndexList KQ_LaguageListModel::match(const QModelIndex &start, int role, const QVariant &value,
                                           int hits, Qt::MatchFlags flags) const
{
    if (role != RoleLanguageId)
        return QAbstractItemModel::match(start, role, value, hits, flags);
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    // For ids the index replaces the row-by-row search: start, hits and flags have no effect, and
    // the result has one row at most.
    const auto it = t.idRowIndex.constFind(value.toInt());
    if (it == t.idRowIndex.cend())
        return {};
    return {index(*it, 0)};
}

QHash<int, QByteArray> KQ_LaguageListModel::roleNames() const
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    if (t.roleNames.isEmpty()) {
        t.roleNames = {
            {Qt::DisplayRole, "display"},
            {RoleIso, "bcp47"},
            {RoleTransEnabled, "transenabled"},
            {RoleLanguageName, "languagename"},
            {RoleNativeLanguageName, "nativelanguagename"},
            {RoleCountryName, "countryname"},
            {RoleNativeCountryName, "nativecountryname"},
        };
        // Fills the reverse map that setQmlData uses, so names resolve to their roles there once
        // roleNames has run. RoleLanguageId has no name and cannot be reached that way.
        for (auto it = t.roleNames.cbegin(); it != t.roleNames.cend(); ++it)
            t.roleLookup.insert(it.value(), it.key());
    }
    return t.roleNames;
}

KQ_Language KQ_LaguageListModel::getEntry(int index) const
{
    LanguageTable &t = languageTable();
    QMutexLocker locker(&t.mutex);
    if (index < 0 || index >= t.languages.size())
        return KQ_Language();
    return t.languages.at(index);
}

bool KQ_LaguageListModel::setQmlData(int index, const QVariant &data, const QString &role)
{
    int roleNumber = 0;
    {
        LanguageTable &t = languageTable();
        QMutexLocker locker(&t.mutex);
        const QByteArray name = role.toLatin1();
        // An unknown name gives 0, which is Qt::DisplayRole; setRoleValue refuses that role, so
        // the call ends with false and changes no language.
        roleNumber = t.roleLookup.value(name, 0);
        if (!t.roleLookup.contains(name))
            t.roleLookup.insert(name, 0);
    }
    return setData(this->index(index, 0), data, roleNumber);
}
