/*
 * Shows the articles with values to decide in an upper table and the chosen article's values in a
 * lower one, and hands the decisions to the value models for saving. init() stores the rows, and
 * reloadArticles() turns them into list rows and value models filled by entriesOf(). The current
 * list row sets m_current, through which currentValues() picks the model that the lower table, its
 * counter and the save button work on. Value models stay in m_valueModels, so changing article or
 * language loses no decision, and m_done holds the keys already saved. The language settings must
 * be filled before init(), which reads them.
 */
#include "gui/eclassmigration/OV_AttributeValueWizard.h"

#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "gui/eclassmigration/OV_Migration_Base_Widget_Class.h"
#include "gui/eclassmigration/OV_eClassMigration_Invalid_Delegate.h"
#include "gui/editor/OV_SelectLanguagesDlg.h"
#include "models/KQ_LaguageListFilterProxyModel.h"
#include "models/OV_ValueCompleter_Model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The property code of a class-system property row.
constexpr int propertyCodeField = 10309;

} // namespace

// Returns a reference to one list shared by the whole process, so assigning through it changes
// what the next reloadArticles() of any wizard lists. While it is empty, no article is listed at
// all.
QStringList &OV_AttributeValueWizard::selectedLanguages()
{
    static QStringList languages;
    return languages;
}

// The model pointer starts as null, in which case init() disables the language button and
// on_pbSelectLanguage_clicked() returns at once. Settings have to be in place before init() for
// the button to be usable.
OV_AttributeValueWizard::LanguageSettings &OV_AttributeValueWizard::languageSettings()
{
    static LanguageSettings settings;
    return settings;
}

// The order matters here: widgets first, then models, then the connections to the selection
// models, and connectSlotsByName() last.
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
    // Without this policy the table would not emit customContextMenuRequested, and the "Set no
    // value" menu below would never open.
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

    m_articleModel = new OV_AttributeWizard_Article_Model(this);
    m_articleProxy = new OV_AttributeWizard_Article_Model_Proxy(this);
    m_articleProxy->setSourceModel(m_articleModel);
    m_articles->setModel(m_articleProxy);
    // One painter serves all incompatible columns. A view does not take ownership of a column
    // delegate, so the table is made its parent; reloadArticles() attaches it once the columns are
    // known.
    m_articlePainter = new OV_eClassMigration_Invalid_Delegate(m_articles);
    m_articles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_articles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_noValues = new OV_AttributeWizard_Incompatible_Model(this);
    // The table keeps this proxy as its model for good and only the proxy's source changes with
    // the article. Calling setModel() per article would give the table a new selection model and
    // drop the currentChanged connection made below.
    m_valueView = new QIdentityProxyModel(this);
    m_valueView->setSourceModel(m_noValues);
    m_values->setModel(m_valueView);
    auto *delegate = new OV_eClassMigration_Invalid_Delegate(m_values);
    m_values->setItemDelegateForColumn(ColumnNewValue, delegate);
    connect(delegate, &OV_eClassMigration_Invalid_Delegate::wrongInput, this, [this](const QString &message) {
        QMessageBox::warning(this, tr("Invalid value"), message, QMessageBox::Ok);
    });
    // Edits in whichever value model is current arrive here through the proxy, so the counter
    // needs no connection per model.
    connect(m_valueView, &QAbstractItemModel::dataChanged, this, [this]() { showDoneValues(); });
    // A view has a selection model only after setModel(), and a later setModel() would replace it,
    // so this connection has to follow the model setup above.
    connect(m_articles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this]() { currentArticleChanged(); });
    // The proxy maps rows one to one, so its row number can be used directly on the rows of the
    // current value model. With no valid index the text stays empty and the reasons are cleared.
    connect(m_values->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &index) {
        QString text;
        OV_AttributeWizard_Incompatible_Model *values = currentValues();
        if (index.isValid() && index.row() < values->rows.size()) {
            for (const QString &line : values->rows.at(index.row()).attributeRow.reasons)
                text += line + QLatin1Char('\n');
        }
        m_reasons->setPlainText(text);
    });
    // The menu opens wherever the table is clicked, but the choice only takes effect if the click
    // was on a row.
    connect(m_values, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_values->indexAt(pos);
        QMenu menu;
        QAction *noValue = menu.addAction(QStringLiteral("Set no value"));
        if (menu.exec(m_values->viewport()->mapToGlobal(pos)) == noValue && index.isValid())
            setNoValue(index.row());
    });
    // Connects the on_<object>_<signal> slots by object name, for example on_leSearch_textChanged
    // to the widget named "leSearch". It must run after the widgets exist, and renaming a widget
    // or slot on one side only loses the connection without a compile error.
    QMetaObject::connectSlotsByName(this);
}

OV_AttributeValueWizard::~OV_AttributeValueWizard() = default;

// Takes the rows to decide and shows the names of two neighbouring releases: with fromVersion 3
// the source name is looked up under 3 and the target name under 4. The target name must be set
// before reloadArticles(), because loadValueModel() asks for allowed values by that name.
void OV_AttributeValueWizard::init(int fromVersion, const QList<OV_ClassMigration_Item> &rows)
{
    // The cache key is only group and property code, without the release. Lists kept from an
    // earlier run could therefore belong to another target release.
    OV_ValueCompleterCache::shared().clear();
    const OV_eClassMigration_ManagerData &state = OV_eClassMigration_Manager::instance()->state();
    m_fromSystem->setText(state.versionNames.value(fromVersion));
    m_targetSystemName = state.versionNames.value(fromVersion + 1);
    m_toSystem->setText(m_targetSystemName);
    m_selectLanguage->setEnabled(languageSettings().model != nullptr);
    m_rows = rows;
    reloadArticles();
}

// Makes one entry per old value, not per attribute: an attribute with two values in the language
// gives two rows to decide. Each entry carries its own copies of the article row and the
// attribute, so the value model can change their status without touching m_rows. An empty result
// tells reloadArticles() to leave the article out for this language.
QList<OV_AttributeWizard_Incompatible_Model_Entry>
OV_AttributeValueWizard::entriesOf(const OV_ClassMigration_Item &row, const QString &language)
{
    const OV_DataDef classificationDef = OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName());
    const QString targetGroupId =
        row.targetItem.value(OV_eClassMigration::fieldId(classificationDef, QStringLiteral("GroupId"))).toString();
    OV_ClassMigration_Item migrationRow = row;
    migrationRow.language = language;
    migrationRow.needsValueWizard = true;
    QList<OV_AttributeWizard_Incompatible_Model_Entry> entries;
    for (const OV_AttributeMigration_Item &attribute : row.attributes) {
        if (attribute.kind != OV_AttributeMigration_Item::KindUserValues)
            continue;
        for (const OrveloItem &value : attribute.valuesByLanguage.value(language)) {
            OV_AttributeWizard_Incompatible_Model_Entry entry;
            entry.migrationRow = migrationRow;
            entry.attributeRow = attribute;
            entry.oldValue = value;
            entry.targetGroupId = targetGroupId;
            entry.propertyCode = attribute.targetProperty.value(propertyCodeField).toString();
            // The result decides how the entry is handled later: with a value list the typed text
            // is cut down to its code and checked for duplicates, without one it is stored as
            // typed.
            entry.hasValueList = loadValueModel(targetGroupId, {entry.propertyCode});
            entries.append(entry);
        }
    }
    return entries;
}

// The language comes from the listed row, where reloadArticles() has put it, and not from the row
// handed in. A row number outside the list gives the default key, with a null id and an empty
// language.
OV_AttributeValueWizard::ArticleKey OV_AttributeValueWizard::keyOf(int articleRow) const
{
    if (articleRow < 0 || articleRow >= m_articleModel->rows.size())
        return ArticleKey();
    const OV_ClassMigration_Item &row = m_articleModel->rows.at(articleRow);
    return ArticleKey(row.value(OV_ClassMigration_Item::FieldArticleId).toUuid(), row.language);
}

// Falls back to the empty model when no article is current, so callers can use the result without
// a null check.
OV_AttributeWizard_Incompatible_Model *OV_AttributeValueWizard::currentValues() const
{
    return m_valueModels.value(m_current, m_noValues);
}

// Rebuilds the list by going through the languages first and the articles within each. Running it
// again is harmless to decisions, because existing value models are looked up by key and not
// rebuilt.
void OV_AttributeValueWizard::reloadArticles()
{
    // The current article is dropped before the list changes, so that the lower table does not go
    // on showing values of an article that may no longer be listed.
    m_current = ArticleKey();
    m_valueView->setSourceModel(m_noValues);
    QList<OV_ClassMigration_Item> listed;
    QSet<ArticleKey> keys;
    for (const QString &language : std::as_const(selectedLanguages())) {
        for (const OV_ClassMigration_Item &row : std::as_const(m_rows)) {
            const ArticleKey key(row.value(OV_ClassMigration_Item::FieldArticleId).toUuid(), language);
            // An article may come in more than one row, but is listed once per language. A row
            // without values to decide does not take the key, so a later row of the same article
            // still gets its chance.
            if (keys.contains(key))
                continue;
            if (!m_valueModels.contains(key)) {
                const QList<OV_AttributeWizard_Incompatible_Model_Entry> entries = entriesOf(row, language);
                if (entries.isEmpty())
                    continue;
                auto *values = new OV_AttributeWizard_Incompatible_Model(this);
                values->articleKey = OV_AttributeWizard_Article_Model::articleEan(key.first);
                values->resetRows(entries);
                // Connected only where the model is created; doing it on each reload would show
                // the same message several times.
                connect(values, &OV_AttributeWizard_Incompatible_Model::errorMessage, this, [this](const QString &message) {
                    QMessageBox::warning(this, tr("Invalid value"), message, QMessageBox::Ok);
                });
                m_valueModels.insert(key, values);
            }
            keys.insert(key);
            OV_ClassMigration_Item shown = row;
            shown.language = language;
            // Restores the saved state after a reload: an article in m_done comes back as no
            // longer needing the wizard, since the rows in m_rows are not updated on saving.
            shown.needsValueWizard = !m_done.contains(key);
            listed.append(shown);
        }
    }
    // Removes the painter while columnCount() still gives the old number of columns. After
    // setRows() the same positions may hold other attributes, and a column left over from before
    // would keep its painter.
    for (int column = ArticleFirstAttribute; column < m_articleModel->columnCount(); ++column)
        m_articles->setItemDelegateForColumn(column, nullptr);
    m_articleModel->setRows(listed);
    for (int column : m_articleModel->incompatibleColumns())
        m_articles->setItemDelegateForColumn(column, m_articlePainter);
    showDoneArticles();
    m_articles->resizeColumnsToContents();
    // The reset has left no current index, so choosing the first row triggers
    // currentArticleChanged() through the selection model. With an empty list no signal comes, and
    // the call is made directly to refresh the lower part.
    if (m_articleProxy->rowCount() > 0)
        m_articles->setCurrentIndex(m_articleProxy->index(0, 0));
    else
        currentArticleChanged();
}

void OV_AttributeValueWizard::showDoneArticles()
{
    // Articles handed in; one is done once as many of its rows (article and
    // language) are saved as rows of it were handed in.
    QHash<QUuid, int> open;
    for (const OV_ClassMigration_Item &row : std::as_const(m_rows))
        ++open[row.value(OV_ClassMigration_Item::FieldArticleId).toUuid()];
    for (const ArticleKey &key : std::as_const(m_done)) {
        // Checked first because operator[] would insert an unknown article and so raise the total.
        if (open.contains(key.first))
            --open[key.first];
    }
    qsizetype done = 0;
    // The remainder can fall below zero: one row handed in and two languages saved give 1 - 2 =
    // -1, which still counts as one done article.
    for (int left : std::as_const(open))
        done += left <= 0 ? 1 : 0;
    m_doneArticles->setText(tr("%1 of %2").arg(done).arg(open.size()));
}

void OV_AttributeValueWizard::showDoneValues()
{
    const OV_AttributeWizard_Incompatible_Model *values = currentValues();
    m_doneValues->setText(tr("%1 of %2").arg(values->doneCount()).arg(values->rowCount()));
}

void OV_AttributeValueWizard::on_leSearch_textChanged(const QString &text)
{
    // The stars let the text match anywhere in a field, so 401 becomes *401*. An empty text is
    // passed on as an empty pattern, which the proxy takes as "show everything".
    m_articleProxy->setFilterPattern(text.isEmpty() ? QString() : QStringLiteral("*") + text + QStringLiteral("*"));
}

void OV_AttributeValueWizard::on_pbSelectLanguage_clicked()
{
    LanguageSettings &settings = languageSettings();
    if (!settings.model)
        return;
    // The dialog works on the shared model, so the present choice is ticked beforehand; otherwise
    // ticks from elsewhere would be read back as the user's choice.
    settings.model->setCheckedLanguages(selectedLanguages());
    {
        OV_SelectLanguagesDlg dialog(this);
        dialog.setModel(settings.model);
        dialog.setShowTranslationsInColumns(settings.asColumns);
        dialog.exec();
    }
    // However the dialog was closed, its ticks are the languages listed.
    QStringList chosen = settings.model->checkedLanguages();
    // Sorted so that the article list and the stored setting do not depend on the order in which
    // the model returns its ticks.
    chosen.sort();
    selectedLanguages() = chosen;
    settings.asColumns = true;
    // The function is optional, and calling an empty std::function would throw.
    if (settings.store)
        settings.store(chosen);
    // Reads selectedLanguages(), so it has to come after the assignment above.
    reloadArticles();
}

// Brings the lower part in line with the current list row. The table's index belongs to the
// filtered proxy and must be mapped to the source before keyOf(), or an active search would pick
// the wrong article.
void OV_AttributeValueWizard::currentArticleChanged()
{
    const QModelIndex index = m_articleProxy->mapToSource(m_articles->currentIndex());
    m_current = index.isValid() ? keyOf(index.row()) : ArticleKey();
    // Past the last row no article is current; the labels keep the last one.
    if (index.isValid()) {
        m_selectedArticle->setText(m_articleModel->index(index.row(), ArticleEan).data().toString());
        m_selectedLanguage->setText(m_current.second);
    }
    m_valueView->setSourceModel(currentValues());
    m_values->resizeColumnsToContents();
    showDoneValues();
}

void OV_AttributeValueWizard::setNoValue(int valueRow)
{
    OV_AttributeWizard_Incompatible_Model *values = currentValues();
    if (valueRow < 0 || valueRow >= values->rowCount())
        return;
    values->setNoValue(values->index(valueRow, 0));
    // The model's setNoValue() sends no dataChanged, so the repaint and the new count are
    // requested here.
    m_values->viewport()->update();
    showDoneValues();
}

// Answers from the cache when it can, otherwise asks the manager and stores the texts under group
// and code, for example {"G1", "P1"}. An empty answer is not cached, so a property without a list
// is asked for again each time.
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

// Saves only the current article, and only when each of its values is decided. If the save fails,
// m_done and the value model stay as they are, so the user can press the button again without
// retyping.
void OV_AttributeValueWizard::on_pbSetNewValues_clicked()
{
    OV_AttributeWizard_Incompatible_Model *values = currentValues();
    if (!values->allValuesSet()) {
        QMessageBox::information(this, tr("Not all set"),
                                 tr("Please set a value for all the incompatible attributes of the selected article!"));
        return;
    }
    QString error;
    if (!values->saveValues(error)) {
        QMessageBox::critical(this, tr("DB error"), tr("Error while saving data to the db:\n") + error);
        emit changeStatus(11);
        return;
    }
    m_done.insert(m_current);
    for (int row = 0; row < m_articleModel->rows.size(); ++row) {
        if (keyOf(row) == m_current)
            m_articleModel->setData(m_articleModel->index(row, 0), false, OV_ClassMigration_Item::FieldNeedsValueWizard);
    }
    // The article model sends no change signal for the flag set above, so the table is repainted
    // by hand.
    m_articles->viewport()->update();
    showDoneArticles();
    // Moves on in the order shown, that is, within the filtered rows. After the last one the index
    // is invalid, which leaves no article current and shows the empty value model.
    const QModelIndex current = m_articles->currentIndex();
    m_articles->setCurrentIndex(m_articleProxy->index(current.row() + 1, current.column()));
}

// Looks at the article model and not at the proxy, so articles hidden by a search still count as
// undone. An empty list counts as all done and ends the page without a question; answering No
// keeps it open.
void OV_AttributeValueWizard::on_pbContinue_clicked()
{
    bool allDone = true;
    for (int row = 0; row < m_articleModel->rows.size(); ++row)
        allDone = allDone && m_done.contains(keyOf(row));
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

// Sets the same ticket status as leaving an incomplete wizard through Continue, but does not emit
// wizardFinished.
void OV_AttributeValueWizard::cancel()
{
    OV_eClassMigration_Manager::instance()->updateJobTicketStatus(5);
}
