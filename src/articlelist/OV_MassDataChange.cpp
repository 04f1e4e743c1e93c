/*
 * Carries one piece of data from the current article into many marked articles. buildTemplate puts
 * it into an otherwise empty template article, as a nested detail record, a group entry or a plain
 * column, tried in that order. apply then merges the template into each loaded target and saves
 * them together, so nothing is written before the last merge is done. When no template can be
 * built, run ends as a success with nothing to do.
 */
#include "articlelist/OV_MassDataChange.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QCoreApplication>
#include <QSet>

namespace {

using Articles = Orvelo_Artikel_Db_Object;

// The fixed context files these texts under the class name, although the helper is a free
// function.
QString massTr(const char *text)
{
    return QCoreApplication::translate("OV_MassDataChange", text);
}

// A value that is set even when the field is empty: the merge then clears
// the field in the targets.
QVariant massSetValue(const QVariant &value)
{
    return value.isValid() ? value : QVariant(QString());
}

// The group case: a group entry of the parent definition carrying the link
// value of the parameter and the current article's sub-record under the
// field id. Nothing when no entry of the current article matches.
void massBuildGroupChange(const OrveloItem &current, const OV_DataDef &parent, int fieldId,
                          const QVariant &linkValue, bool sequenced, Orvelo_Artikel &templateArticle)
{
    // The entry pointers belong to this copy and are used only while it lives.
    OrveloItem source = current;
    const QList<OV_GroupItem *> entries = source.groupList(parent.id());
    if (entries.isEmpty())
        return;
    // The link field of the first entry is used for all of them, so the entries must share one
    // definition.
    const int linkField = entries.first()->dataDef().linkFieldId();
    for (OV_GroupItem *entry : entries) {
        const QVariant value = entry->value(linkField);
        // An entry without a link value never matches, not even an invalid parameter.
        if (!value.isValid() || !Qt5Compat::equals(value, linkValue))
            continue;
        OV_GroupItem group;
        group.setDataDef(parent.dataDefId());
        group.setValue(linkField, linkValue);
        group.setItem(fieldId, entry->items().value(fieldId));
        if (sequenced)
            templateArticle.addToListSequenced(parent.id(), &group);
        else
            templateArticle.addToList(parent.id(), &group);
        return;
    }
}

} // namespace

// A table object passed in must stay alive as long as apply can be called.
OV_MassDataChange::OV_MassDataChange(Orvelo_Artikel_Db_Object *articles)
    : m_articles(articles ? articles : Orvelo_Artikel_Db_Object::instance())
{
}

QString OV_MassDataChange::questionTitle(const Request &request)
{
    // The input chooses just the wording here; the value written is taken from the current article
    // or record in buildTemplate.
    return request.inputValue.isEmpty() ? massTr("Delete data") : massTr("Copy data");
}

QString OV_MassDataChange::questionText(const Request &request, int count)
{
    return (request.inputValue.isEmpty() ? massTr("Delete \"%1\" for %2 product(s)?")
                                         : massTr("Copy \"%1\" to %2 product(s)?"))
        .arg(request.dataDefId)
        .arg(count);
}

QString OV_MassDataChange::noSelectionTitle()
{
    return massTr("No product(s) selected");
}

QString OV_MassDataChange::noSelectionMessage()
{
    return massTr("No product(s) were selected!");
}

OV_ArticleOpResult OV_MassDataChange::apply(const QList<QUuid> &articleIds, const Orvelo_Artikel &templateArticle,
                                            const QDateTime &now)
{
    QList<Orvelo_Artikel> targets;
    // The targets' detail lists are read only when the template has some to
    // merge into them; the save writes only changed entries.
    const bool withDetails = !templateArticle.dynamicLists().isEmpty() || !templateArticle.groups().isEmpty()
                             || !templateArticle.items().isEmpty();
    // Either sign of a failed read stops the change before any target is merged.
    if (!m_articles->selectByIds(articleIds, targets, withDetails) || !m_articles->lastError().isEmpty())
        return OV_ArticleOpResult::failure(m_articles->lastError(), m_articles->lastErrorDetail());
    // One time for the whole run, so all changed articles carry the same date.
    const QDateTime when = now.isNull() ? QDateTime::currentDateTime() : now;
    OV_ArticleOpResult result;
    // The columns the merges changed, and LastChanged: the only ones the
    // article rows need.
    QSet<int> changedColumns{Orvelo_Artikel::lastChangedFieldId()};
    for (Orvelo_Artikel &target : targets) {
        // The target's own copy: fresh ids for every copied record; the
        // template's own identifying columns are never merged.
        Orvelo_Artikel copy = templateArticle;
        // Detached before the edits below, so that they cannot reach the template, which the next
        // target still needs.
        copy.detach();
        // An invalid value leaves the target's column alone, whereas the empty string from
        // massSetValue would clear it.
        for (int field : {int(Articles::FieldId), int(Articles::FieldAssortmentId), int(Articles::FieldBaseArticleId)})
            copy.setValue(field, QVariant());
        OV_ListMap lists = copy.dynamicLists();
        for (auto it = lists.begin(); it != lists.end(); ++it) {
            for (OrveloItem &entry : it.value())
                OrveloItem::assignNewIds(entry);
        }
        // The new ids were given to entries of a separate map, so it has to be put back into the
        // copy.
        copy.setLists(lists);
        // A target whose merge returns false keeps its state and date and is missing from the
        // reported ids, though it stays in the list handed to the save.
        if (!OrveloItem::mergeFromItem(target, copy, 0, true))
            continue;
        // The columns are gathered over all targets: if one changes field 5 and another field 7,
        // the single save covers 5, 7 and LastChanged.
        for (auto it = target.originalValues().cbegin(); it != target.originalValues().cend(); ++it)
            changedColumns.insert(it.key());
        target.setState(OrveloItem::StateModified, false);
        target.setLastChanged(when);
        result.ids.append(target.id());
    }
    if (result.ids.isEmpty()) {
        result.ok = true;
        result.nothingToDo = true;
        return result;
    }
    // A failed save returns a new result, so the ids collected so far are not reported as changed.
    if (!m_articles->saveArticleColumns(targets, changedColumns.values()))
        return OV_ArticleOpResult::failure(m_articles->lastError(), m_articles->lastErrorDetail());
    result.ok = true;
    return result;
}

OV_ArticleOpResult OV_MassDataChange::run(const QList<QUuid> &markedIds, const OrveloItem *current,
                                          const OrveloItem *currentRecord, const Request &request,
                                          const QDateTime &now)
{
    // A failure that also has nothingToDo set lets the caller tell an empty selection from the
    // successful run without changes below.
    if (markedIds.isEmpty()) {
        OV_ArticleOpResult refusal = OV_ArticleOpResult::failure(noSelectionMessage());
        refusal.nothingToDo = true;
        return refusal;
    }
    OV_ArticleOpResult nothing;
    nothing.ok = true;
    nothing.nothingToDo = true;
    Orvelo_Artikel templateArticle;
    // The null test has to come first, because current is dereferenced for the call.
    if (!current || !buildTemplate(*current, currentRecord, request, templateArticle))
        return nothing;
    return apply(markedIds, templateArticle, now);
}

bool OV_MassDataChange::buildTemplate(const OrveloItem &current, const OrveloItem *currentRecord,
                                      const Request &request, Orvelo_Artikel &templateArticle)
{
    // Goes first because it declines, without touching the template, whatever is not a field of a
    // detail record.
    if (buildDetailChange(&current, currentRecord, request.dataDefId, request.parentDataDefId, templateArticle))
        return true;
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const int fieldId = manager->detailFieldId(request.parentDataDefId, request.dataDefId);
    const OV_DataDef parent = manager->dataDef(request.parentDataDefId);
    // The group case returns true even if no entry matched; the template then stays empty and the
    // merges decide the outcome.
    if (!parent.groupEntryDataDefId().isEmpty()) {
        massBuildGroupChange(current, parent, fieldId, request.parameterValue, request.checkBox, templateArticle);
        return true;
    }
    // A partially checked box has no value to copy.
    if (request.checkBox && request.inputValue.contains(QLatin1Char('2')))
        return false;
    // A negative id means the field was not found in the definitions, so there is no column to
    // set.
    if (fieldId < 0)
        return false;
    templateArticle.changeValue(fieldId, massSetValue(current.valueOf(request.parentDataDefId, request.dataDefId)),
                                true);
    return true;
}

bool OV_MassDataChange::buildDetailChange(const OrveloItem *article, const OrveloItem *record,
                                          const QString &dataDefId, const QString &parentDataDefId,
                                          Orvelo_Artikel &templateArticle)
{
    // A parent that is the article's own definition means a plain column, which is left to the
    // caller's last case.
    if (!article || !record || parentDataDefId.isEmpty() || parentDataDefId == article->dataDefName())
        return false;
    const auto field = record->dataDef().fieldIdsByName().constFind(dataDefId);
    if (field == record->dataDef().fieldIdsByName().constEnd())
        return false;
    QList<PathStep> chain;
    // A record not found below the article is taken to sit directly in the article's list that
    // bears its definition number.
    if (!findItemPath(*article, *record, chain)) {
        const int listNo = record->dataDefNo();
        if (listNo < 0)
            return false;
        chain = {PathStep{listNo, *record}};
    }
    OrveloItem level = keyOnlyCopy(*record);
    level.setValue(field.value(), massSetValue(record->value(field.value())));
    // Builds from the inside out. For a chain A, B, C the level starts as C; step i = 1 puts it
    // into B under C's list number, and i = 0 puts that into A under B's. A chain of one starts at
    // i = -1 and skips the loop, which is why the index must be signed.
    for (qsizetype i = chain.size() - 2; i >= 0; --i) {
        OrveloItem above = keyOnlyCopy(chain.at(i).record);
        above.setList(chain.at(i + 1).listNo, {level});
        level = above;
    }
    OV_ListMap lists;
    lists.insert(chain.first().listNo, {level});
    templateArticle.setLists(lists);
    return true;
}

// Searches depth first and stops at the first match; path is written only on success, outermost
// step first. If list 10 of the root holds A and list 20 of A holds the record, the path is (10,
// A), (20, record).
bool OV_MassDataChange::findItemPath(const OrveloItem &root, const OrveloItem &record, QList<PathStep> &path)
{
    const OV_ListMap &lists = root.dynamicLists();
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        for (const OrveloItem &entry : it.value()) {
            if (isSameItem(entry, record)) {
                path = {PathStep{it.key(), entry}};
                return true;
            }
            QList<PathStep> below;
            if (findItemPath(entry, record, below)) {
                path = QList<PathStep>{PathStep{it.key(), entry}} + below;
                return true;
            }
        }
    }
    return false;
}

bool OV_MassDataChange::isSameItem(const OrveloItem &a, const OrveloItem &b)
{
    if (a.dataDefName() != b.dataDefName())
        return false;
    const int autoId = a.dataDef().autoIdFieldId();
    if (autoId != -1) {
        // An id in b decides alone, so edited values do not matter. Without one, as for a record
        // not numbered yet, the whole items are compared.
        const QVariant id = b.value(autoId);
        if (id.isValid() && !Qt5Compat::isNull(id))
            return Qt5Compat::equals(a.value(autoId), id);
    }
    return a.isEqual(b);
}

// Strips a record to its key fields, which say what entry is meant, so that the merge carries over
// no other value or list of it.
OrveloItem OV_MassDataChange::keyOnlyCopy(const OrveloItem &record)
{
    OrveloItem copy = record;
    copy.detach();
    copy.removeAllValues();
    copy.setDynamicLists({});
    // The values come from the record, because the copy has just been emptied.
    for (int key : record.dataDef().keyFieldIds())
        copy.setValue(key, record.value(key));
    return copy;
}
