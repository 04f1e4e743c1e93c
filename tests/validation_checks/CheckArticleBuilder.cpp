/*
 * Turns textual changes such as Medien[0].QUELLE=a.jpg into Orvelo_Artikel objects in two stages.
 * The changes are first parsed into a tree of nodes, one tree for the article and one for its
 * package, where a later change to a field replaces an earlier one. When an article is asked for,
 * its tree is walked recursively and copied into items, with list and group names looked up in the
 * data definitions. Changes therefore have to be applied before building, and each build gives a
 * new object that the caller owns.
 */
#include "CheckArticleBuilder.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// "Name[3]" / "Name{234}" / "Name"
struct Segment
{
    QString name;
    enum Kind { Field, List, Group } kind = Field;
    int index = 0;
};

// Expects a fresh Segment: for a plain name neither kind nor index is written, so the defaults
// Field and 0 stand.
bool parseSegment(const QString &text, Segment *segment)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z0-9_]+)(?:\\[(\\d+)\\]|\\{(\\d+)\\})?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    segment->name = m.captured(1);
    // At most one of the two index groups takes part in a match and the other has length 0, so
    // MedienTextGroup{234} fails this test and becomes a Group with index 234 below.
    if (m.capturedLength(2) > 0) {
        segment->kind = Segment::List;
        segment->index = m.captured(2).toInt();
    } else if (m.capturedLength(3) > 0) {
        segment->kind = Segment::Group;
        segment->index = m.captured(3).toInt();
    }
    return true;
}

void fill(OrveloItem &item, const CheckArticleBuilder::Node &node, QString *error);

// Copies one node into an item and calls itself for nested entries. An error in a nested entry
// does not stop the loops further out; build() discards the whole article once the error text is
// not empty.
void fill(OrveloItem &item, const CheckArticleBuilder::Node &node, QString *error)
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    for (auto it = node.fields.cbegin(); it != node.fields.cend(); ++it) {
        // A "~" value sits in the map as an invalid QVariant and is skipped here, so the field is
        // not set at all.
        if (it.value().isValid())
            item.setValue(it.key(), it.value());
    }
    for (auto list = node.lists.cbegin(); list != node.lists.cend(); ++list) {
        const int number = manager->dataDefNo(list.key());
        if (number < 0) {
            *error = QStringLiteral("no definition ") + list.key();
            return;
        }
        // The map yields entries by rising index and the index itself is not passed on: Medien[0]
        // and Medien[5] become two neighbouring entries.
        for (const CheckArticleBuilder::Node &entryNode : list.value()) {
            auto *entry = new OrveloItem(list.key());
            fill(*entry, entryNode, error);
            item.addToList(number, entry); // takes the entry
        }
    }
    for (auto group = node.groups.cbegin(); group != node.groups.cend(); ++group) {
        QHash<OV_GroupKey, OV_GroupItem> entries;
        for (auto g = group.value().cbegin(); g != group.value().cend(); ++g) {
            if (manager->dataDefNo(group.key()) < 0) {
                *error = QStringLiteral("no definition ") + group.key();
                return;
            }
            OV_GroupItem entry;
            entry.setDataDef(group.key());
            // The number in braces becomes SPRACHE, 234 for MedienTextGroup{234}. groupKey() is
            // read only after all fields are in, so the key belongs to the finished entry.
            entry.setValue(QStringLiteral("SPRACHE"), g.key());
            fill(entry, g.value(), error);
            entries.insert(entry.groupKey(), entry);
        }
        item.addGroups(entries);
    }
}

} // namespace

// The first character alone picks the type: "#18.5" gives the double 18.5, and after "!" only the
// exact word true gives true. Dates get midnight as their time.
QVariant CheckArticleBuilder::parseValue(const QString &text)
{
    if (text.startsWith(QLatin1Char('~')))
        return QVariant();
    if (text.startsWith(QLatin1Char('#')))
        return text.mid(1).toDouble();
    if (text.startsWith(QLatin1Char('!')))
        return text.mid(1) == QLatin1String("true");
    if (text.startsWith(QLatin1Char('@')))
        return QDateTime(QDate::fromString(text.mid(1), Qt::ISODate), QTime(0, 0));
    return text;
}

bool CheckArticleBuilder::applyTo(Node &root, const QString &path, const QString &value, bool drop)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    Node *node = &root;
    for (int i = 0; i < parts.size(); ++i) {
        Segment s;
        if (!parseSegment(parts.at(i), &s)) {
            m_error = QStringLiteral("bad path ") + path;
            return false;
        }
        const bool last = i == parts.size() - 1;
        // Dropping goes by name, so it covers all entries at once, and dropping a name that is not
        // there succeeds as well.
        if (last && drop) {
            node->lists.remove(s.name);
            node->groups.remove(s.name);
            return true;
        }
        if (last) {
            if (s.kind != Segment::Field) {
                m_error = QStringLiteral("no field at the end of ") + path;
                return false;
            }
            node->fields.insert(s.name, parseValue(value));
            return true;
        }
        if (s.kind == Segment::Field) {
            m_error = QStringLiteral("a list or group is needed in ") + path;
            return false;
        }
        // operator[] creates a missing list, group or entry on the way down.
        node = s.kind == Segment::List ? &node->lists[s.name][s.index] : &node->groups[s.name][s.index];
    }
    return true;
}

bool CheckArticleBuilder::apply(const QStringList &changes)
{
    for (const QString &change : changes) {
        const bool drop = change.startsWith(QLatin1Char('-'));
        const QString body = drop ? change.mid(1) : change;
        // Only the first "=" separates, so the value may contain more of them: TEXT1=a=b sets
        // TEXT1 to "a=b".
        const qsizetype eq = body.indexOf(QLatin1Char('='));
        if (!drop && eq < 0) {
            m_error = QStringLiteral("no value in ") + change;
            return false;
        }
        QString path = drop ? body : body.left(eq);
        const QString value = drop ? QString() : body.mid(eq + 1);
        Node *root = &m_article;
        // Tested after the leading "-" is gone, so "-Package.Medien" reaches the package tree too.
        // The 8 is the length of "Package.".
        if (path.startsWith(QLatin1String("Package."))) {
            path = path.mid(8);
            root = &m_package;
            m_hasPackage = true;
        }
        if (!applyTo(*root, path, value, drop))
            return false;
    }
    return true;
}

std::unique_ptr<Orvelo_Artikel> CheckArticleBuilder::build(const Node &node, QString *error)
{
    auto result = std::make_unique<Orvelo_Artikel>();
    result->setDataDef(QStringLiteral("article"));
    // Without a given Id, two builds from the same tree get different ids.
    if (!node.fields.contains(QStringLiteral("Id")))
        result->setValue(QStringLiteral("Id"), QUuid::createUuid());
    fill(*result, node, error);
    if (!error->isEmpty())
        return nullptr;
    return result;
}

std::unique_ptr<Orvelo_Artikel> CheckArticleBuilder::article() const
{
    QString error;
    auto result = build(m_article, &error);
    if (!result)
        const_cast<CheckArticleBuilder *>(this)->m_error = error;
    return result;
}

std::unique_ptr<Orvelo_Artikel> CheckArticleBuilder::package() const
{
    // The defaults go into a copy, so the described package stays as it was given.
    Node node = m_package;
    node.fields.insert(QStringLiteral("UMVERPACKUNGEAN"), m_article.fields.value(QStringLiteral("EAN")));
    if (!node.fields.contains(QStringLiteral("EAN")))
        node.fields.insert(QStringLiteral("EAN"), QStringLiteral("4006381333948"));
    if (!node.fields.contains(QStringLiteral("Id")))
        node.fields.insert(QStringLiteral("Id"), QUuid::createUuid());
    QString error;
    auto result = build(node, &error);
    if (!result)
        const_cast<CheckArticleBuilder *>(this)->m_error = error;
    return result;
}
