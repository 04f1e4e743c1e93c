/*
 * Builds the input of CSV export tests in memory and reads the written files back for comparison.
 * Column paths become mapping entries, and articles get their detail records as nested lists:
 * record() makes an item, setList() hangs items below a parent, and classify() combines both into
 * a tree of three levels. setList() gets the number of a data definition from
 * OV_DataObjectManager. languageIds() is the one function here with lasting effect, as it adds to
 * the shared language list.
 */
#include "CsvExportSupport.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/KQ_Language.h"
#include "core/items/KQ_LaguageListModel.h"

#include <QFile>
#include <QHash>

namespace CsvExportSupport {

ORVMapEntry column(const QString &path, int column)
{
    ORVMapEntry entry;
    // For "A,B" the parents are A and B, the data definition is B and the column name stays "A,B".
    // The parents thus include the last part. split() returns at least one part, so last() has
    // something to return even without a comma.
    const QStringList parts = path.split(QLatin1Char(','));
    entry.setColumnName(path);
    entry.setParentDataDefs(parts);
    entry.setDataDefinition(parts.last());
    entry.setColumn(column);
    return entry;
}

QList<ORVMapEntry> mapping(const QStringList &paths)
{
    QList<ORVMapEntry> entries;
    for (const QString &path : paths)
        entries.append(column(path, int(entries.size())));
    return entries;
}

Orvelo_Artikel article(const QString &ean, const QString &name)
{
    Orvelo_Artikel a;
    a.setDataDef(QStringLiteral("article"));
    // A fresh Id per call keeps two articles apart even when they share an EAN.
    a.setValue(QStringLiteral("Id"), QUuid::createUuid());
    a.setValue(QStringLiteral("EAN"), ean);
    // Without a name the field is not set at all, rather than set to empty text.
    if (!name.isEmpty())
        a.setValue(QStringLiteral("ARTIKELNAME"), name);
    return a;
}

OrveloItem record(const QString &dataDefId, const QList<std::pair<QString, QVariant>> &values)
{
    OrveloItem item(dataDefId);
    for (const auto &[name, value] : values)
        item.setValue(name, value);
    return item;
}

void setList(OrveloItem &item, const QString &dataDefId, const QList<OrveloItem> &records)
{
    item.setList(OV_DataObjectManager::instance()->dataDefNo(dataDefId), records);
}

void classify(OrveloItem &article, const QList<Classification> &classifications)
{
    QList<OrveloItem> list;
    for (const Classification &c : classifications) {
        OrveloItem cls = record(QStringLiteral("Classification"),
                                {{QStringLiteral("System"), c.system}, {QStringLiteral("GroupId"), c.group}});
        QList<OrveloItem> attributes;
        for (int i = 0; i < c.attributes.size(); ++i) {
            OrveloItem attribute =
                record(QStringLiteral("ClassifiAttribs"), {{QStringLiteral("AttributeId"), c.attributes.at(i)}});
            // The attribute list decides how many records are made. value(i) gives an empty string
            // when there are fewer values than attributes, and surplus values are ignored. Each
            // attribute gets its value list before it is appended.
            setList(attribute, QStringLiteral("ClassAttribValues"),
                    {record(QStringLiteral("ClassAttribValues"), {{QStringLiteral("Language"), QStringLiteral("DE")},
                                                                  {QStringLiteral("Sequence"), 1},
                                                                  {QStringLiteral("Value"), c.values.value(i)}})});
            attributes.append(attribute);
        }
        setList(cls, QStringLiteral("ClassifiAttribs"), attributes);
        list.append(cls);
    }
    // Also runs for an empty input, which sets an empty list on the article.
    setList(article, QStringLiteral("Classification"), list);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one, and fileLines() then
    // returns no lines.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList fileLines(const QString &path)
{
    // "a\r\nb\r\n" splits into "a", "b" and "", and the last piece is dropped. Only one is
    // removed, so an empty line before the end stays visible. A lone "\n" does not split, so line
    // breaks inside a field stay in their line.
    QStringList lines = QString::fromUtf8(fileBytes(path)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<int> languageIds(const QStringList &codes)
{
    // Lives as long as the process, so a code asked for again gets its earlier id and is not added
    // to the model twice.
    static QHash<QString, int> known;
    KQ_LaguageListModel *model = KQ_LaguageListModel::instance();
    if (model->rowCount() == 0) {
        // The first row of the list stands for "no language".
        KQ_Language none;
        none.setId(0);
        model->addLanguage(none);
    }
    QList<int> ids;
    for (const QString &code : codes) {
        if (!known.contains(code)) {
            // Counts up with the codes known so far: the first new code gets 9100 and iso "t9100",
            // the next 9101. Entries are never removed from the hash, so ids do not repeat.
            const int id = 9100 + int(known.size());
            KQ_Language language;
            language.setId(id);
            language.setIso(QStringLiteral("t%1").arg(id));
            language.setCode(code);
            language.setName(code);
            model->addLanguage(language);
            known.insert(code, id);
        }
        // One id per given code in the same order, repeated codes included, so callers can pair
        // both lists by index.
        ids.append(known.value(code));
    }
    return ids;
}

} // namespace CsvExportSupport
