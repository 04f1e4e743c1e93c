#include "gui/eclassmigration/OV_AttributeValueWizard.h"

#include "db/OV_DynamicDbObject.h"
#include "db/OV_TransactionScope.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"
#include "gui/eclassmigration/OV_Migration_Base_Widget_Class.h"
#include "gui/eclassmigration/OV_eClassMigration_Invalid_Delegate.h"
#include "gui/eclassmigration/OV_eClassMigration_SearchProxy.h"
#include "gui/editor/OV_SelectLanguagesDlg.h"
#include "models/KQ_LaguageListFilterProxyModel.h"
#include "models/OV_ValueCompleter_Model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

namespace {

// The property code of a class-system property row.
constexpr int propertyCodeField = 10309;

// The value code of a text chosen from a value list ("<code> - <name>").
QString valueCodeOf(const QString &text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    return dash < 0 ? text : text.left(dash).trimmed();
}

// The value cells; a new value the check refuses (its message, shown by
// the check) does not reach the cell.
class ValueCellModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    std::function<bool(const QModelIndex &, const QString &)> accepts;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (role == Qt::EditRole && accepts && !accepts(index, value.toString()))
            return false;
        return QStandardItemModel::setData(index, value, role);
    }
};

QString fieldText(const OrveloItem &row, const OV_DataDef &def, const char *name)
{
    return row.value(OV_eClassMigration::fieldId(def, QLatin1String(name))).toString();
}

void setField(OrveloItem &row, const OV_DataDef &def, const char *name, const QVariant &value)
{
    row.setValue(OV_eClassMigration::fieldId(def, QLatin1String(name)), value);
}

} // namespace

QStringList &OV_AttributeValueWizard::selectedLanguages()
{
    static QStringList languages;
    return languages;
}

OV_AttributeValueWizard::LanguageSettings &OV_AttributeValueWizard::languageSettings()
{
    static LanguageSettings settings;
    return settings;
}

OV_AttributeValueWizard::OV_AttributeValueWizard(QWidget *parent)
    : OV_Migration_Base_Widget_Class(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OV_AttributeValueWizard"));
    resize(1128, 621);
    setWindowTitle(tr("Orvelo® Itemvault - Attribute Wizard"));
    auto *column = new QVBoxLayout(this);
    column->addLayout(migrationSystemsRow(this, QStringLiteral("------>"), &m_fromSystem, &m_toSystem));
    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *upper = new QWidget(splitter);
    auto *upperColumn = new QVBoxLayout(upper);
    upperColumn->setContentsMargins(0, 0, 0, 0);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(new QLabel(tr("Artikeln mit inkompatiblen Attributen:"), upper));
    listRow->addStretch();
    listRow->addWidget(new QLabel(tr("Search:"), upper));
    auto *search = new QLineEdit(upper);
    search->setObjectName(QStringLiteral("leSearch"));
    listRow->addWidget(search);
    m_selectLanguage = new QPushButton(tr("Select Langugaes"), upper);
    m_selectLanguage->setObjectName(QStringLiteral("pbSelectLanguage"));
    listRow->addWidget(m_selectLanguage);
    upperColumn->addLayout(listRow);
    m_articles = new QTableView(upper);
    m_articles->setObjectName(QStringLiteral("tvArticlesTable"));
    upperColumn->addWidget(m_articles);
    auto *doneRow = new QHBoxLayout;
    doneRow->addWidget(new QLabel(tr("Done Articles:"), upper));
    m_doneArticles = new QLabel(upper);
    m_doneArticles->setObjectName(QStringLiteral("labelDoneArticles"));
    doneRow->addWidget(m_doneArticles);
    doneRow->addStretch();
    upperColumn->addLayout(doneRow);
    auto *lowerPart = new QWidget(splitter);
    auto *lowerColumn = new QVBoxLayout(lowerPart);
    lowerColumn->setContentsMargins(0, 0, 0, 0);
    auto *selectedRow = new QHBoxLayout;
    auto *selectedGrid = new QGridLayout;
    selectedGrid->addWidget(new QLabel(tr("Selected Article:"), lowerPart), 0, 0);
    m_selectedArticle = new QLabel(lowerPart);
    m_selectedArticle->setObjectName(QStringLiteral("labelSelectedArticle"));
    selectedGrid->addWidget(m_selectedArticle, 0, 1);
    selectedGrid->addWidget(new QLabel(tr("Selected language:"), lowerPart), 1, 0);
    m_selectedLanguage = new QLabel(lowerPart);
    m_selectedLanguage->setObjectName(QStringLiteral("labelSelectedLanguage"));
    selectedGrid->addWidget(m_selectedLanguage, 1, 1);
    selectedRow->addLayout(selectedGrid);
    selectedRow->addStretch();
    lowerColumn->addLayout(selectedRow);
    auto *lower = new QSplitter(Qt::Horizontal, lowerPart);
    lowerColumn->addWidget(lower);
    auto *doneValuesRow = new QHBoxLayout;
    doneValuesRow->addWidget(new QLabel(tr("Done incompatible values:"), lowerPart));
    m_doneValues = new QLabel(lowerPart);
    m_doneValues->setObjectName(QStringLiteral("labelDoneIncompValues"));
    doneValuesRow->addWidget(m_doneValues);
    doneValuesRow->addStretch();
    lowerColumn->addLayout(doneValuesRow);
    auto *valuesPane = new QWidget(lower);
    auto *valuesColumn = new QVBoxLayout(valuesPane);
    valuesColumn->setContentsMargins(0, 0, 0, 0);
    valuesColumn->addWidget(new QLabel(tr("Incompatible Attributes:"), valuesPane));
    m_values = new QTableView(valuesPane);
    m_values->setObjectName(QStringLiteral("tvIncompAttributes"));
    m_values->setContextMenuPolicy(Qt::CustomContextMenu);
    valuesColumn->addWidget(m_values);
    auto *reasonsPane = new QWidget(lower);
    auto *reasonsColumn = new QVBoxLayout(reasonsPane);
    reasonsColumn->setContentsMargins(0, 0, 0, 0);
    reasonsColumn->addWidget(new QLabel(tr("Incompatible because of:"), reasonsPane));
    m_reasons = new QTextEdit(reasonsPane);
    m_reasons->setObjectName(QStringLiteral("teIncompReasons"));
    m_reasons->setReadOnly(true);
    reasonsColumn->addWidget(m_reasons);
    column->addWidget(splitter);
    auto *buttons = new QHBoxLayout;
    auto *setValues = new QPushButton(tr("Set new values"), this);
    setValues->setObjectName(QStringLiteral("pbSetNewValues"));
    buttons->addWidget(setValues);
    buttons->addStretch();
    auto *proceed = new QPushButton(tr("Continue"), this);
    proceed->setObjectName(QStringLiteral("pbContinue"));
    buttons->addWidget(proceed);
    column->addLayout(buttons);

    m_articleModel = new QStandardItemModel(0, 4, this);
    m_articleModel->setHorizontalHeaderLabels({tr("EAN"), tr("Text1"), tr("GroupId"), tr("Language")});
    m_articleProxy = new OV_eClassMigration_SearchProxy({ArticleEan, ArticleText1, ArticleGroupId}, this);
    m_articleProxy->setSourceModel(m_articleModel);
    m_articles->setModel(m_articleProxy);
    m_articlePainter = new OV_eClassMigration_Invalid_Delegate(m_articles);
    m_articles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_articles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *valueModel = new ValueCellModel(0, 5, this);
    valueModel->accepts = [this](const QModelIndex &index, const QString &text) {
        const QString message = duplicateValueMessage(index, text);
        if (!message.isEmpty())
            QMessageBox::warning(this, tr("Invalid value"), message, QMessageBox::Ok);
        return message.isEmpty();
    };
    m_valueModel = valueModel;
    m_valueModel->setHorizontalHeaderLabels({tr("AttributeId"), tr("Description"), tr("Unit"),
                                             tr("Incompatible Value"), tr("New Value")});
    m_values->setModel(m_valueModel);
    auto *delegate = new OV_eClassMigration_Invalid_Delegate(m_values);
    m_values->setItemDelegateForColumn(ColumnNewValue, delegate);
    connect(delegate, &OV_eClassMigration_Invalid_Delegate::wrongInput, this, [this](const QString &message) {
        QMessageBox::warning(this, tr("Invalid value"), message, QMessageBox::Ok);
    });
    connect(m_valueModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (item->column() != ColumnNewValue)
            return;
        const bool open = item->text().isEmpty();
        if (item->data(OV_eClassMigration_Invalid_Delegate::RoleOpen).toBool() != open)
            item->setData(open, OV_eClassMigration_Invalid_Delegate::RoleOpen);
        showDoneValues();
    });
    connect(m_articles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this]() { currentArticleChanged(); });
    connect(m_values->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &index) {
        QString text;
        const QList<Entry> entries = m_entries.value(m_current);
        const int row = m_rowOfKey.value(m_current, -1);
        if (row >= 0 && index.isValid() && index.row() < entries.size()) {
            for (const QString &line : m_rows.at(row).attributes.at(entries.at(index.row()).attribute).reasons)
                text += line + QLatin1Char('\n');
        }
        m_reasons->setPlainText(text);
    });
    connect(m_values, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_values->indexAt(pos);
        QMenu menu;
        QAction *noValue = menu.addAction(QStringLiteral("Set no value"));
        if (menu.exec(m_values->viewport()->mapToGlobal(pos)) == noValue && index.isValid())
            setNoValue(index.row());
    });
    QMetaObject::connectSlotsByName(this);
}

OV_AttributeValueWizard::~OV_AttributeValueWizard() = default;

void OV_AttributeValueWizard::init(int fromVersion, const QList<OV_ClassMigration_Item> &rows)
{
    OV_ValueCompleterCache::shared().clear();
    const OV_eClassMigration_ManagerData &state = OV_eClassMigration_Manager::instance()->state();
    m_fromSystem->setText(state.versionNames.value(fromVersion));
    m_targetSystemName = state.versionNames.value(fromVersion + 1);
    m_toSystem->setText(m_targetSystemName);
    m_selectLanguage->setEnabled(languageSettings().model != nullptr);
    m_rows = rows;
    reloadArticles();
}

QList<OV_AttributeValueWizard::Entry> OV_AttributeValueWizard::entriesOf(const OV_ClassMigration_Item &row,
                                                                         const QString &language)
{
    const OV_DataDef classificationDef = OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName());
    const QString targetGroupId = fieldText(row.targetItem, classificationDef, "GroupId");
    QList<Entry> entries;
    for (int a = 0; a < row.attributes.size(); ++a) {
        const OV_AttributeMigration_Item &attribute = row.attributes.at(a);
        if (attribute.kind != OV_AttributeMigration_Item::KindUserValues)
            continue;
        for (const OrveloItem &value : attribute.valuesByLanguage.value(language)) {
            Entry entry;
            entry.attribute = a;
            entry.oldValue = value;
            entry.targetGroupId = targetGroupId;
            entry.propertyCode = attribute.targetProperty.value(propertyCodeField).toString();
            entry.hasValueList = loadValueModel(targetGroupId, {entry.propertyCode});
            entries.append(entry);
        }
    }
    return entries;
}

void OV_AttributeValueWizard::reloadArticles()
{
    storeEdits();
    m_current = ArticleKey();
    m_articleModel->removeRows(0, m_articleModel->rowCount());
    m_keys.clear();
    m_rowOfKey.clear();
    const OV_eClassMigration_ManagerData &state = OV_eClassMigration_Manager::instance()->state();
    for (const QString &language : std::as_const(selectedLanguages())) {
        for (int r = 0; r < m_rows.size(); ++r) {
            const OV_ClassMigration_Item &row = m_rows.at(r);
            const ArticleKey key(row.value(OV_ClassMigration_Item::FieldArticleId).toUuid(), language);
            if (m_rowOfKey.contains(key))
                continue;
            if (!m_entries.contains(key)) {
                const QList<Entry> entries = entriesOf(row, language);
                if (entries.isEmpty())
                    continue;
                m_entries.insert(key, entries);
            }
            m_keys.append(key);
            m_rowOfKey.insert(key, r);
            const Orvelo_Artikel article = state.articles.value(key.first);
            m_articleModel->appendRow({new QStandardItem(article.ean()),
                                       new QStandardItem(article.value(QStringLiteral("TEXT1")).toString()),
                                       new QStandardItem(row.value(OV_ClassMigration_Item::FieldGroupId).toString()),
                                       new QStandardItem(language)});
        }
    }
    fillAttributeColumns();
    showDoneArticles();
    m_articles->resizeColumnsToContents();
    if (m_articleProxy->rowCount() > 0)
        m_articles->setCurrentIndex(m_articleProxy->index(0, 0));
    else
        showValues();
}

void OV_AttributeValueWizard::fillAttributeColumns()
{
    const OV_DataDef valuesDef = OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName());
    QStringList incompatible;
    QStringList other;
    // Per listed row: attribute label to the row's values in its language.
    QList<QHash<QString, QString>> cells;
    for (const ArticleKey &key : std::as_const(m_keys)) {
        QHash<QString, QString> texts;
        for (const OV_AttributeMigration_Item &attribute : m_rows.at(m_rowOfKey.value(key)).attributes) {
            const QList<OrveloItem> values = attribute.valuesByLanguage.value(key.second);
            const bool toDecide = attribute.kind == OV_AttributeMigration_Item::KindUserValues;
            if (!toDecide && values.isEmpty())
                continue;
            const QString label = attribute.value(OV_AttributeMigration_Item::FieldAttributeId).toString()
                                  + QStringLiteral(" - ")
                                  + attribute.value(OV_AttributeMigration_Item::FieldDescription).toString();
            QStringList &labels = toDecide ? incompatible : other;
            if (!labels.contains(label))
                labels.append(label);
            if (texts.contains(label))
                continue;
            QStringList shown;
            for (const OrveloItem &value : values)
                shown.append(fieldText(value, valuesDef, "Value"));
            texts.insert(label, shown.join(QStringLiteral(", ")));
        }
        cells.append(texts);
    }
    QStringList labels = incompatible;
    for (const QString &label : std::as_const(other)) {
        if (!labels.contains(label))
            labels.append(label);
    }
    for (int column : std::as_const(m_incompatibleColumns))
        m_articles->setItemDelegateForColumn(column, nullptr);
    m_incompatibleColumns.clear();
    m_articleModel->setColumnCount(ArticleFirstAttribute + int(labels.size()));
    for (int c = 0; c < labels.size(); ++c) {
        const int column = ArticleFirstAttribute + c;
        m_articleModel->setHorizontalHeaderItem(column, new QStandardItem(labels.at(c)));
        const bool painted = c < incompatible.size();
        if (painted) {
            m_incompatibleColumns.append(column);
            m_articles->setItemDelegateForColumn(column, m_articlePainter);
        }
        for (int row = 0; row < m_keys.size(); ++row) {
            auto *cell = new QStandardItem(cells.at(row).value(labels.at(c)));
            if (painted)
                cell->setData(!m_done.contains(m_keys.at(row)), OV_eClassMigration_Invalid_Delegate::RoleOpen);
            m_articleModel->setItem(row, column, cell);
        }
    }
}

void OV_AttributeValueWizard::markArticleSaved(int listRow)
{
    for (int column : std::as_const(m_incompatibleColumns)) {
        if (QStandardItem *cell = m_articleModel->item(listRow, column))
            cell->setData(false, OV_eClassMigration_Invalid_Delegate::RoleOpen);
    }
}

void OV_AttributeValueWizard::showDoneArticles()
{
    // Articles handed in; one is done once as many of its rows (article and
    // language) are saved as rows of it were handed in.
    QHash<QUuid, int> open;
    for (const OV_ClassMigration_Item &row : std::as_const(m_rows))
        ++open[row.value(OV_ClassMigration_Item::FieldArticleId).toUuid()];
    for (const ArticleKey &key : std::as_const(m_done)) {
        if (open.contains(key.first))
            --open[key.first];
    }
    qsizetype done = 0;
    for (int left : std::as_const(open))
        done += left <= 0 ? 1 : 0;
    m_doneArticles->setText(tr("%1 of %2").arg(done).arg(open.size()));
}

void OV_AttributeValueWizard::showDoneValues()
{
    // Values given a new value; "Set no value" decides but is not counted.
    const QList<Entry> entries = m_entries.value(m_current);
    int done = 0;
    for (int row = 0; row < m_valueModel->rowCount() && row < entries.size(); ++row) {
        const QString text = m_valueModel->item(row, ColumnNewValue)->text();
        done += !text.isEmpty() && !(entries.at(row).noValue && text == tr("<Empty Value>")) ? 1 : 0;
    }
    m_doneValues->setText(tr("%1 of %2").arg(done).arg(m_valueModel->rowCount()));
}

void OV_AttributeValueWizard::on_leSearch_textChanged(const QString &text)
{
    m_articleProxy->setSearchPattern(OV_eClassMigration_SearchProxy::patternOf(text));
}

void OV_AttributeValueWizard::on_pbSelectLanguage_clicked()
{
    LanguageSettings &settings = languageSettings();
    if (!settings.model)
        return;
    settings.model->setCheckedLanguages(selectedLanguages());
    {
        OV_SelectLanguagesDlg dialog(this);
        dialog.setModel(settings.model);
        dialog.setShowTranslationsInColumns(settings.asColumns);
        dialog.exec();
    }
    // However the dialog was closed, its ticks are the languages listed.
    QStringList chosen = settings.model->checkedLanguages();
    chosen.sort();
    selectedLanguages() = chosen;
    settings.asColumns = true;
    if (settings.store)
        settings.store(chosen);
    reloadArticles();
}

void OV_AttributeValueWizard::storeEdits()
{
    auto it = m_entries.find(m_current);
    if (it == m_entries.end())
        return;
    for (int i = 0; i < it.value().size() && i < m_valueModel->rowCount(); ++i) {
        Entry &entry = it.value()[i];
        const QString text = m_valueModel->item(i, ColumnNewValue)->text();
        if (entry.noValue && text == tr("<Empty Value>"))
            continue;
        entry.newValue = text;
        if (!text.isEmpty())
            entry.noValue = false;
    }
}

void OV_AttributeValueWizard::showValues()
{
    m_valueModel->removeRows(0, m_valueModel->rowCount());
    const int row = m_rowOfKey.value(m_current, -1);
    if (row < 0)
        return;
    const OV_DataDef valuesDef = OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName());
    const OV_ClassMigration_Item &item = m_rows.at(row);
    for (const Entry &entry : m_entries.value(m_current)) {
        const OV_AttributeMigration_Item &attribute = item.attributes.at(entry.attribute);
        auto *code = new QStandardItem(attribute.value(OV_AttributeMigration_Item::FieldAttributeId).toString());
        code->setEditable(false);
        auto *name = new QStandardItem(attribute.value(OV_AttributeMigration_Item::FieldDescription).toString());
        name->setEditable(false);
        auto *unit = new QStandardItem(attribute.value(OV_AttributeMigration_Item::FieldSourceUnit).toString());
        unit->setEditable(false);
        auto *old = new QStandardItem(fieldText(entry.oldValue, valuesDef, "Value"));
        old->setEditable(false);
        auto *newValue = new QStandardItem(entry.noValue ? tr("<Empty Value>") : entry.newValue);
        newValue->setData(!entry.noValue && entry.newValue.isEmpty(), OV_eClassMigration_Invalid_Delegate::RoleOpen);
        newValue->setData(attribute.targetDataType, OV_eClassMigration_Invalid_Delegate::RoleDataType);
        newValue->setData(attribute.targetLength, OV_eClassMigration_Invalid_Delegate::RoleMaxLength);
        newValue->setData(entry.targetGroupId, OV_eClassMigration_Invalid_Delegate::RoleGroupId);
        newValue->setData(entry.propertyCode, OV_eClassMigration_Invalid_Delegate::RolePropertyCode);
        newValue->setData(entry.hasValueList, OV_eClassMigration_Invalid_Delegate::RoleHasValueList);
        m_valueModel->appendRow({code, name, unit, old, newValue});
    }
    m_values->resizeColumnsToContents();
    showDoneValues();
}

void OV_AttributeValueWizard::currentArticleChanged()
{
    storeEdits();
    const QModelIndex index = m_articleProxy->mapToSource(m_articles->currentIndex());
    m_current = index.isValid() && index.row() < m_keys.size() ? m_keys.at(index.row()) : ArticleKey();
    // Past the last row no article is current; the labels keep the last one.
    if (index.isValid()) {
        m_selectedArticle->setText(m_articleModel->item(index.row(), ArticleEan)->text());
        m_selectedLanguage->setText(m_current.second);
    }
    showValues();
}

QString OV_AttributeValueWizard::duplicateValueMessage(const QModelIndex &index, const QString &text) const
{
    const QList<Entry> entries = m_entries.value(m_current);
    if (index.column() != ColumnNewValue || index.row() >= entries.size() || text.isEmpty())
        return QString();
    const Entry &entry = entries.at(index.row());
    if (!entry.hasValueList)
        return QString();
    const QString code = valueCodeOf(text);
    for (int row = 0; row < entries.size() && row < m_valueModel->rowCount(); ++row) {
        const Entry &other = entries.at(row);
        if (row == index.row() || !other.hasValueList || other.propertyCode != entry.propertyCode)
            continue;
        const QString shown = m_valueModel->item(row, ColumnNewValue)->text();
        if (!(other.noValue && shown == tr("<Empty Value>")) && !shown.isEmpty() && valueCodeOf(shown) == code)
            return tr("Dupplicate value for attribute code \"%1\"").arg(entry.propertyCode);
    }
    return QString();
}

void OV_AttributeValueWizard::setNoValue(int valueRow)
{
    storeEdits();
    auto it = m_entries.find(m_current);
    if (it == m_entries.end() || valueRow < 0 || valueRow >= it.value().size())
        return;
    it.value()[valueRow].noValue = true;
    it.value()[valueRow].newValue.clear();
    showValues();
}

bool OV_AttributeValueWizard::loadValueModel(const QString &groupId, const QStringList &propertyCodes)
{
    if (propertyCodes.isEmpty())
        return false;
    const QStringList key{groupId, propertyCodes.first()};
    OV_ValueCompleterCache &cache = OV_ValueCompleterCache::shared();
    if (cache.contains(key))
        return true;
    const QList<OV_ClassSystemValue> values =
        OV_eClassMigration_Manager::instance()->valuesOfProperty(m_targetSystemName, groupId, key.last());
    if (values.isEmpty())
        return false;
    QStringList texts;
    texts.reserve(values.size());
    for (const OV_ClassSystemValue &value : values)
        texts.append(OV_ClassSystemValue::codeAndName(value));
    auto *model = new OV_ValueCompleter_Model;
    model->setTexts(texts);
    cache.insert(key, model);
    return true;
}

bool OV_AttributeValueWizard::saveArticle(const ArticleKey &key, QString *error)
{
    const OV_DataDef classificationDef = OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName());
    const OV_DataDef attributeDef = OV_eClassMigration::dataDef(OV_eClassMigration::attributeDefName());
    const OV_DataDef valuesDef = OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName());
    const OV_ClassMigration_Item &row = m_rows.at(m_rowOfKey.value(key));
    OrveloItem classification = row.sourceItem;
    setField(classification, classificationDef, "MigrationStatus", OV_eClassMigration::migratedStatus());
    QList<OrveloItem> sourceAttributes;
    QList<OrveloItem> targetAttributes;
    QList<OrveloItem> values;
    QList<OrveloItem> removed;
    QList<QUuid> valueIds;
    QSet<QString> targetIds;
    for (const Entry &entry : m_entries.value(key)) {
        const OV_AttributeMigration_Item &attribute = row.attributes.at(entry.attribute);
        OrveloItem source = attribute.incompatibleSource;
        setField(source, attributeDef, "MigrationStatus", OV_eClassMigration::migratedStatus());
        sourceAttributes.append(source);
        valueIds.append(entry.noValue || !entry.valueId.isNull() ? entry.valueId : QUuid::createUuid());
        if (entry.noValue) {
            if (!entry.valueId.isNull()) {
                OrveloItem value;
                value.setDataDef(OV_eClassMigration::valueDefName());
                setField(value, valuesDef, "Id", QVariant::fromValue(entry.valueId));
                removed.append(value);
            }
            continue;
        }
        const QString targetId = fieldText(attribute.targetItem, attributeDef, "Id");
        if (!targetIds.contains(targetId)) {
            targetIds.insert(targetId);
            targetAttributes.append(attribute.targetItem);
        }
        OrveloItem value;
        value.setDataDef(OV_eClassMigration::valueDefName());
        setField(value, valuesDef, "Id", QVariant::fromValue(valueIds.last()));
        setField(value, valuesDef, "InternalAttrId", attribute.targetItem.value(OV_eClassMigration::fieldId(attributeDef, QStringLiteral("Id"))));
        setField(value, valuesDef, "Language", key.second);
        setField(value, valuesDef, "Sequence", entry.oldValue.value(OV_eClassMigration::fieldId(valuesDef, QStringLiteral("Sequence"))));
        setField(value, valuesDef, "Value", entry.hasValueList ? valueCodeOf(entry.newValue) : entry.newValue);
        setField(value, valuesDef, "MigrationStatus", OV_eClassMigration::createdStatus());
        values.append(value);
    }
    OV_eClassMigration_Tables tables;
    OV_TransactionScope scope(tables.connection());
    OV_DynamicDbObject *failed = nullptr;
    if (!tables.classifications()->update({classification}))
        failed = tables.classifications();
    else if (!tables.attributes()->update(sourceAttributes))
        failed = tables.attributes();
    else if (!targetAttributes.isEmpty() && !tables.attributes()->insertOrUpdate(targetAttributes))
        failed = tables.attributes();
    else if (!values.isEmpty() && !tables.values()->insertOrUpdate(values))
        failed = tables.values();
    for (const OrveloItem &value : std::as_const(removed)) {
        if (!failed && !tables.values()->deleteRecords(value))
            failed = tables.values();
    }
    if (failed) {
        *error = failed->lastError();
        scope.fail();
    }
    if (!scope.end() && !failed)
        *error = scope.lastError();
    if (!scope.ok() || failed)
        return false;
    QList<Entry> &entries = m_entries[key];
    for (int i = 0; i < entries.size() && i < valueIds.size(); ++i)
        entries[i].valueId = entries.at(i).noValue ? QUuid() : valueIds.at(i);
    return true;
}

void OV_AttributeValueWizard::on_pbSetNewValues_clicked()
{
    storeEdits();
    const QList<Entry> entries = m_entries.value(m_current);
    bool allSet = !entries.isEmpty();
    for (const Entry &entry : entries)
        allSet = allSet && (entry.noValue || !entry.newValue.isEmpty());
    if (!allSet) {
        QMessageBox::information(this, tr("Not all set"),
                                 tr("Please set a value for all the incompatible attributes of the selected article!"));
        return;
    }
    QString error;
    if (!saveArticle(m_current, &error)) {
        QMessageBox::critical(this, tr("DB error"), tr("Error while saving data to the db:\n") + error);
        emit changeStatus(11);
        return;
    }
    m_done.insert(m_current);
    markArticleSaved(int(m_keys.indexOf(m_current)));
    showDoneArticles();
    const QModelIndex current = m_articles->currentIndex();
    m_articles->setCurrentIndex(m_articleProxy->index(current.row() + 1, current.column()));
}

void OV_AttributeValueWizard::on_pbContinue_clicked()
{
    bool allDone = true;
    for (const ArticleKey &key : std::as_const(m_keys))
        allDone = allDone && m_done.contains(key);
    if (!allDone) {
        if (QMessageBox::question(this, tr("Not all done"),
                                  tr("You have still undone articles.\nDo you wish to continue and quit the incomplete "
                                     "wizard?"),
                                  QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        OV_eClassMigration_Manager::instance()->updateJobTicketStatus(5);
    }
    emit wizardFinished();
}

void OV_AttributeValueWizard::cancel()
{
    OV_eClassMigration_Manager::instance()->updateJobTicketStatus(5);
}
