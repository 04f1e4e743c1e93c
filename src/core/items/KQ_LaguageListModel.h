#pragma once

#include "core/items/KQ_Language.h"

#include <QAbstractItemModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// The system's list of languages: one class-wide table of languages with
// lookup indexes by ISO code and by language id. Every instance of the model
// shows and changes the same table; model signals go out only through the
// instance a change was made through. The table is guarded by one lock, so
// the lookups may run on worker threads too.
class KQ_LaguageListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role {
        RoleIso = 356,
        RoleTransEnabled = 357,
        RoleLanguageName = 358,
        RoleNativeLanguageName = 359,
        RoleCountryName = 360,
        RoleNativeCountryName = 361,
        RoleLanguageId = 362
    };

    explicit KQ_LaguageListModel(QObject *parent = nullptr);
    ~KQ_LaguageListModel() override;

    static KQ_LaguageListModel *instance();

    // The languages of the built-in language file, sorted by id. Does not
    // change the model.
    static QList<KQ_Language> loadLanguages();
    // Resets the model to the given languages and rebuilds every index.
    void setLanguages(const QList<KQ_Language> &languages);
    static QList<KQ_Language> languageList();

    // The id of the language with that ISO code; loads the built-in file when
    // nothing is loaded and adds a code that is not in the list.
    int idForIso(const QString &iso);
    // -1 when the code is not in the list.
    static int rowForIso(const QString &iso);
    // Empty when the id is unknown or its row is the first row.
    static QString isoForId(int id);
    static QString codeForId(int id);
    // Appends a language unless its ISO code is present.
    void addLanguage(const KQ_Language &language);
    static void rebuildIndex();
    // ISO code -> system language code ("de" -> "DE", "sv" -> "SE", ...).
    static QMap<QString, QString> isoCodeTable();

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;
    QHash<int, QByteArray> roleNames() const override;

public Q_SLOTS:
    // A copy of the language in that row; an empty language (id -1) outside.
    KQ_Language getEntry(int index) const;
    // setData for the row with the role of that role name (a name not known
    // counts as role 0).
    bool setQmlData(int index, const QVariant &data, const QString &role);
};
