/*
 * Sets up a generated article database for the editor tests and reaches it in two ways: as article
 * objects through a table object, and as raw SQL that goes past those objects. setUp() has to
 * succeed first, since load() uses the table object it creates and the SQL helpers use its open
 * connection. Errors come back as text, with an empty string for success. Loaded articles stay
 * alive until tearDown(), and variants find their base article among them.
 */
#include "EditorDbFixture.h"

#include "db/OV_SqlValue.h"
#include "db/tables/OV_TableObjects.h"
#include "db/dialect/OV_SqlDriver.h"

QString EditorDb::setUp(const QString &prefix)
{
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty())
        return model;
    if (!m_fixture.setUp(prefix))
        return m_fixture.problem();
    m_connection = m_fixture.open();
    if (!m_connection.isOpen())
        return QStringLiteral("no connection: ") + m_connection.lastError();
    QString error = ArticleGenerator::createTables(m_connection);
    if (!error.isEmpty())
        return error;
    ArticleGenerator::Profile profile;
    profile.poolArticles = 30;
    profile.variantPercent = 20;
    profile.packagePercent = 0;
    profile.details = false;
    m_data = ArticleGenerator::generate(profile);
    error = ArticleGenerator::write(m_connection, m_data);
    if (!error.isEmpty())
        return error;
    for (const ArticleGenerator::Article &a : m_data.pool) {
        // The null check keeps the first article without a base, although the loop runs on.
        if (a.baseArticleId.isNull() && m_plain.isNull())
            m_plain = a.id;
    }
    for (int i : m_data.variants) {
        const ArticleGenerator::Article &a = m_data.pool.at(i);
        // The entries of variants are indexes into pool. A variant of m_plain is skipped so that
        // plain, variant and base are three different articles: with A, B based on A, C, and D
        // based on C, m_plain is A, B is passed over, and D and C become m_variant and m_base.
        if (!a.baseArticleId.isNull() && a.baseArticleId != m_plain) {
            m_variant = a.id;
            m_base = a.baseArticleId;
            break;
        }
    }
    if (m_plain.isNull() || m_variant.isNull())
        return QStringLiteral("the generated data has no plain article or no variant");
    Orvelo_DB_BaseObject *prototype = OV_TableObjects::instance(QStringLiteral("Article"));
    // A clone is used so that the connection is set on this fixture's own object and not on the
    // registered prototype; m_articles owns it from the reset on.
    auto *articles = prototype ? dynamic_cast<Orvelo_Artikel_Db_Object *>(prototype->clone()) : nullptr;
    if (!articles)
        return QStringLiteral("no article table object");
    m_articles.reset(articles);
    m_articles->setConnection(m_connection);
    // The source is static and captures this, so it must be removed before the fixture goes away.
    // It knows only articles that load() has fetched and gives null for others.
    Orvelo_Artikel::setBaseArticleSource([this](const QUuid &id) -> Orvelo_Artikel * {
        return m_loaded.value(id, nullptr);
    });
    return QString();
}

void EditorDb::tearDown()
{
    // Cleared first, since the source reads m_loaded. That map holds plain pointers into m_kept
    // and therefore goes before it, and the table object goes before the connection it uses.
    Orvelo_Artikel::setBaseArticleSource({});
    m_loaded.clear();
    m_kept.clear();
    m_articles.reset();
    m_connection.close();
    m_connection = Orvelo_DB_Connection();
    m_fixture.tearDown();
}

Orvelo_Artikel *EditorDb::load(const QUuid &id, bool details)
{
    Orvelo_Artikel_Db_Object::ArticleList out;
    // The base article is fetched along with the requested one, so that a loaded m_variant can
    // resolve its base.
    if (!m_articles->selectByIds({id, m_base}, out, details)) {
        qWarning("article load: %s", qPrintable(m_articles->lastError()));
        return nullptr;
    }
    for (const Orvelo_Artikel &a : out) {
        // Each article has its own allocation, so its address stays valid while m_kept grows.
        // Loading an id again maps it to the new copy, while pointers to the earlier copy remain
        // usable until tearDown().
        m_kept.push_back(std::make_unique<Orvelo_Artikel>(a));
        m_loaded.insert(a.value(QStringLiteral("Id")).toUuid(), m_kept.back().get());
    }
    return m_loaded.value(id, nullptr);
}

QVariant EditorDb::sqlValue(const QVariant &value) const
{
    // Converts to the form the current dialect and driver use, so that a bound id matches the
    // stored one.
    return OV_SqlValue::toSql(value, QMetaType::UnknownType, m_fixture.dialect(),
                              OV_SqlDriver(m_connection.driverName()));
}

QVariant EditorDb::column(const QUuid &id, const QString &column)
{
    // A column name cannot be bound as a parameter, so it is quoted for the dialect and put into
    // the text; the id is bound.
    return BackendFixture::scalar(m_connection.database(),
                                  QStringLiteral("SELECT ") + m_fixture.dialect().quote(column)
                                      + QStringLiteral(" FROM Article WHERE Id = ?"),
                                  {sqlValue(id)});
}

QString EditorDb::setColumn(const QUuid &id, const QString &column, const QVariant &value)
{
    // Changes only the row: articles already loaded keep their old value until load() is called
    // again.
    return BackendFixture::exec(m_connection.database(),
                                QStringLiteral("UPDATE Article SET ") + m_fixture.dialect().quote(column)
                                    + QStringLiteral(" = ? WHERE Id = ?"),
                                {sqlValue(value), sqlValue(id)});
}

QString EditorDb::refuseUpdates(bool on)
{
    return refuseWrites(QStringLiteral("Article"), QStringLiteral("UPDATE"), on);
}

QString EditorDb::refuseWrites(const QString &table, const QString &kind, bool on)
{
    const bool sqlite = m_fixture.backend() == BackendFixture::Sqlite;
    // The name is built from table and kind, for example ivEditorRefuseArticleUPDATE, so switching
    // off needs the same two arguments as switching on.
    const QString name = QStringLiteral("ivEditorRefuse") + table + kind;
    if (!on)
        return BackendFixture::exec(m_connection.database(), QStringLiteral("DROP TRIGGER ") + name);
    // The trigger fires per row, so a statement that touches no row still succeeds. SQLite aborts
    // through RAISE, the other backend through SIGNAL.
    return BackendFixture::exec(
        m_connection.database(),
        QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 ").arg(name, kind, table)
            + (sqlite ? QStringLiteral("BEGIN SELECT RAISE(ABORT, 'write refused'); END")
                      : QStringLiteral("FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'write refused'")));
}

QVariant EditorDb::scalar(const QString &sql, const QVariantList &values)
{
    QVariantList bound;
    for (const QVariant &v : values)
        bound.append(sqlValue(v));
    return BackendFixture::scalar(m_connection.database(), sql, bound);
}

QString EditorDb::exec(const QString &sql, const QVariantList &values)
{
    QVariantList bound;
    // Converted in order, as the values belong to the placeholders by position.
    for (const QVariant &v : values)
        bound.append(sqlValue(v));
    return BackendFixture::exec(m_connection.database(), sql, bound);
}

QList<int> EditorDb::languages(QString *error)
{
    return ArticleGenerator::textLanguages(m_connection, error);
}
