/*
 * Supplies the product table of the split page, its search and the drawing of its EAN column. The
 * model holds classification rows, while EAN and Text-1 are looked up in the migration manager's
 * state through the row's ArticleId. Target texts are kept by source row number, and attribute
 * texts by classification Id and column key. The proxy filters on the product texts straight from
 * the source rows, not through data(). Attribute values have to be set before the attribute
 * columns are added, because the cell texts are fixed at that moment.
 */
#include "gui/eclassmigration/OV_eClassMigration_ClassWizard_Model.h"

#include "core/QtCompat.h"
#include "eclassmigration/OV_eClassMigration_Items.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"

#include <QStyleOptionViewItem>

OV_eClassMigration_ClassWizard_Model::OV_eClassMigration_ClassWizard_Model(QObject *parent)
    : OV_ItemModel<OrveloItem>(parent)
    , classificationDef(OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName()))
    , attributesDef(OV_eClassMigration::dataDef(OV_eClassMigration::attributeDefName()))
    , valuesDef(OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName()))
{
    const int articleId = OV_eClassMigration::fieldId(classificationDef, QStringLiteral("ArticleId"));
    const int groupDescription = OV_eClassMigration::fieldId(classificationDef, QStringLiteral("GroupDescription"));
    // The positions matter as much as the keys: data() expects the EAN in column 0, Text-1 in
    // text1Column (1) and the target in m_targetColumn (3). Attribute columns follow from 4 on, so
    // a new fixed column means changing those numbers too.
    columns = {articleId, Text1Key, groupDescription, TargetKey};
    headerTexts = {{articleId, tr("EAN")}, {Text1Key, tr("Text-1")}, {groupDescription, tr("GroupDescription")},
                   {TargetKey, tr("Target")}};
}

QString OV_eClassMigration_ClassWizard_Model::articleEan(const QUuid &articleId)
{
    return OV_eClassMigration_Manager::instance()->state().articles.value(articleId).ean();
}

QString OV_eClassMigration_ClassWizard_Model::articleText1(const QUuid &articleId)
{
    return OV_eClassMigration_Manager::instance()->state().articles.value(articleId).value(QStringLiteral("TEXT1")).toString();
}

QString OV_eClassMigration_ClassWizard_Model::field(const OrveloItem &row, const char *name) const
{
    return row.value(OV_eClassMigration::fieldId(classificationDef, QLatin1String(name))).toString();
}

QUuid OV_eClassMigration_ClassWizard_Model::articleIdOf(int row) const
{
    return rows.at(row).value(OV_eClassMigration::fieldId(classificationDef, QStringLiteral("ArticleId"))).toUuid();
}

void OV_eClassMigration_ClassWizard_Model::setSourceRows(const QList<OrveloItem> &items)
{
    // Targets are keyed by row number and would show up beside other products once the rows are
    // replaced. They are cleared before the reset so that views reading again find none.
    m_targets.clear();
    resetRows(items);
}

QVariant OV_eClassMigration_ClassWizard_Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const int column = index.column();
    // The target column is answered completely here, for other roles with an empty value, so its
    // artificial key never reaches the base model as a field.
    if (column == m_targetColumn) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_targets.value(index.row());
        return QVariant();
    }
    if (role == Qt::DisplayRole) {
        // The EAN stands for the product: searched, sorted and shown.
        if (column == 0)
            return articleEan(articleIdOf(index.row()));
        if (column == text1Column)
            return articleText1(articleIdOf(index.row()));
        // The column number is turned into its key through columns, and the cell is found by the
        // row's classification Id. A product without that attribute gets an empty text.
        if (column > m_targetColumn) {
            const QUuid id = rows.at(index.row()).value(OV_eClassMigration::fieldId(classificationDef, QStringLiteral("Id"))).toUuid();
            return attributeCells.value(id).value(columns.value(column));
        }
    }
    // GroupDescription and the remaining roles end here. That includes the EAN delegate's request,
    // which passes the ArticleId field number as the role.
    return OV_ItemModel<OrveloItem>::data(index, role);
}

Qt::ItemFlags OV_eClassMigration_ClassWizard_Model::flags(const QModelIndex &index) const
{
    // Without the editable flag a view can't change a cell; target texts arrive through
    // setTarget().
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void OV_eClassMigration_ClassWizard_Model::setTarget(int row, const QString &text)
{
    // The row is a source row, not a proxy row. One outside the list is ignored; a repeated call
    // for the same row replaces its text.
    if (row < 0 || row >= rows.size())
        return;
    m_targets.insert(row, text);
    const QModelIndex cell = index(row, m_targetColumn);
    Q_EMIT dataChanged(cell, cell);
}

void OV_eClassMigration_ClassWizard_Model::setAttributeValues(const QHash<QUuid, QList<OrveloItem>> &values)
{
    // Replaces the whole set but leaves existing cells alone; addAttributeColumns() reads it when
    // it builds the texts.
    attributeValues = values;
}

void OV_eClassMigration_ClassWizard_Model::addAttributeColumns(const QHash<QUuid, QList<OrveloItem>> &attributes)
{
    const int attributeId = OV_eClassMigration::fieldId(attributesDef, QStringLiteral("AttributeId"));
    const int description = OV_eClassMigration::fieldId(attributesDef, QStringLiteral("Description"));
    const int id = OV_eClassMigration::fieldId(attributesDef, QStringLiteral("Id"));
    const int language = OV_eClassMigration::fieldId(valuesDef, QStringLiteral("Language"));
    const int value = OV_eClassMigration::fieldId(valuesDef, QStringLiteral("Value"));
    // Both the column count and the cell contents may change, so the whole model is reset instead
    // of announcing single columns.
    beginResetModel();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        // Starts from the cells the classification already has, so columns added by an earlier
        // call keep their texts.
        QHash<int, QString> cells = attributeCells.value(it.key());
        for (const OrveloItem &attribute : it.value()) {
            const QString title =
                attribute.value(attributeId).toString() + QStringLiteral(" - ") + attribute.value(description).toString();
            QString text;
            for (const OrveloItem &row : attributeValues.value(attribute.value(id).toUuid())) {
                // The first "DE" row wins. An attribute without one keeps an empty text but still
                // gets its column.
                if (row.value(language).toString() == QLatin1String("DE")) {
                    text = row.value(value).toString();
                    break;
                }
            }
            // Attributes with the same id and description share a column across products. New
            // columns appear in the iteration order of the hash, which is not a fixed order.
            qsizetype position = attributeTitles.indexOf(title);
            if (position < 0) {
                position = attributeTitles.size();
                attributeTitles.append(title);
                // With the four fixed columns the first attribute gets key 5 at column 4, the
                // second key 6 at column 5.
                const int key = int(columns.size()) + 1;
                columns.append(key);
                headerTexts.insert(key, title);
            }
            // Must give the same key as the one stored in columns: for position 0 it is 3 + 2 + 0
            // = 5, for position 1 it is 6. If the two formulas drift apart, data() looks up a key
            // that has no text.
            cells.insert(m_targetColumn + 2 + int(position), text);
        }
        attributeCells.insert(it.key(), cells);
    }
    endResetModel();
}

// ---- search ----

OV_eClassMigration_ClassWizard_Model_Proxy::OV_eClassMigration_ClassWizard_Model_Proxy(QObject *parent)
    : QSortFilterProxyModel(parent)
    , classificationDef(OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName()))
{
}

void OV_eClassMigration_ClassWizard_Model_Proxy::setSearchPattern(const QString &pattern)
{
    m_pattern = pattern;
    searchPattern = Qt5Compat::wildcardToRegularExpression(pattern, Qt::CaseSensitive);
    // Runs the filter again over the rows; without it the view would keep the result of the
    // previous pattern.
    invalidate();
}

bool OV_eClassMigration_ClassWizard_Model_Proxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const auto *model = qobject_cast<const OV_eClassMigration_ClassWizard_Model *>(sourceModel());
    if (!model || m_pattern.isEmpty())
        return true;
    if (sourceParent.isValid() || sourceRow < 0 || sourceRow >= model->rows.size())
        return false;
    const OrveloItem &row = model->rows.at(sourceRow);
    const QUuid articleId = row.value(OV_eClassMigration::fieldId(classificationDef, QStringLiteral("ArticleId"))).toUuid();
    // Target and attribute columns are not searched. One matching text is enough for the row to
    // stay.
    for (const QString &text : {OV_eClassMigration_ClassWizard_Model::articleEan(articleId),
                                OV_eClassMigration_ClassWizard_Model::articleText1(articleId),
                                row.value(OV_eClassMigration::fieldId(classificationDef, QStringLiteral("GroupDescription")))
                                    .toString()}) {
        if (searchPattern.match(text).hasMatch())
            return true;
    }
    return false;
}

// ---- EAN ----

void OV_ClassWizard_EAN_Delegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call fills in font, state and a text of its own, so the EAN has to be set after it.
    QStyledItemDelegate::initStyleOption(option, index);
    const int articleIdField = OV_eClassMigration::fieldId(
        OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName()), QStringLiteral("ArticleId"));
    option->text = OV_eClassMigration_ClassWizard_Model::articleEan(index.data(articleIdField).toUuid());
}
