/*
 * Edits the input parameter of one tree row at a time. When the current row moves, the form is
 * first compared with the snapshot taken when the old row was shown and written back if it
 * differs; then the new row is loaded and becomes the next snapshot. Choosing a type acts on the
 * whole selection instead and is written at once. Both paths put entries into the parameter table
 * of OV_DataObjectManager before saving through OV_ConfigManager. The two buttons work apart from
 * the form: one refreshes types and lengths in the table, the other checks a JSON file and stores
 * it as a configuration value.
 */
#include "gui/datadefadmin/FormEditDataDefintion.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "db/OV_ConfigManager.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_FormEditDataDefintion.h"

#include <QBinaryJson>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMessageBox>

#include <limits>

namespace {

// Item data roles above Qt::UserRole (256): 356 reads the name from a tree row, 358 the type
// number from a row of the data type model.
constexpr int dtNameRole = 356;
constexpr int dtTypeRole = 358;
constexpr int dtTextType = 10; // QMetaType::QString

const QString dtConfigGroup = QStringLiteral("dataconfig");
const QString dtDefinitionKey = QStringLiteral("dbdefinition");

OV_DataParameter dtParameterOf(const QString &name, int type, int maxLength, const QString &regExp,
                             const QString &inputMask)
{
    OV_DataParameter parameter;
    parameter.setDataDefId(name);
    parameter.setVariantType(type);
    parameter.setMaxLength(maxLength);
    parameter.setRegExp(regExp);
    parameter.setInputMask(inputMask);
    return parameter;
}

// A copy with its own values (parameters share theirs).
OV_DataParameter dtCopyOf(const OV_DataParameter &p)
{
    return dtParameterOf(p.dataDefId(), p.variantType(), p.maxLength(), p.regExp(), p.inputMask());
}

// Covers the same five values that dtParameterOf sets. A value added to one must be added to the
// other, or edits to it would not be noticed when the row is left.
bool dtSameValues(const OV_DataParameter &a, const OV_DataParameter &b)
{
    return a.dataDefId() == b.dataDefId() && a.variantType() == b.variantType() && a.maxLength() == b.maxLength()
           && a.regExp() == b.regExp() && a.inputMask() == b.inputMask();
}

// The parameter-table entry of the name, with its own values; a new one
// (created when missing) carries the name.
OV_DataParameter dtTableEntry(const QString &name)
{
    const QHash<QString, OV_DataParameter> table = OV_DataObjectManager::instance()->dataParameters();
    if (table.contains(name))
        return dtCopyOf(table.value(name));
    OV_DataParameter parameter;
    parameter.setDataDefId(name);
    return parameter;
}

void dtPutEntry(const OV_DataParameter &parameter)
{
    OV_DataObjectManager::instance()->setDataParameters({parameter});
}

// The longest text a field can take: its declared length, unlimited when
// it declares none.
int dtLengthLimit(const QString &name)
{
    const int declared = OV_DataObjectManager::instance()->maxLengthByPath(name);
    return declared > 0 ? declared : std::numeric_limits<int>::max();
}

} // namespace

FormEditDataDefintion::FormEditDataDefintion(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormEditDataDefintion)
{
    ui->setupUi(this);
    ui->tvDataDefinitionItems->setModel(OV_DataDefinitionItemSortFilterProxyModel::instance());
    ui->tvDataDefinitionItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // setModel gives the view its selection model, so this connection has to come after it. A
    // later setModel would bring another selection model, and the slot would no longer be called.
    connect(ui->tvDataDefinitionItems->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormEditDataDefintion::currentChanged);
    ui->cbDataType->setModel(OV_DataDefinitionRegistry::instance()->dataTypeModel());
    ui->cbDataType->setModelColumn(2);
    // -1 stands for unlimited; the upper end follows the row's field.
    ui->spMaxLength->setMinimum(-1);
    ui->spMaxLength->setMaximum(std::numeric_limits<int>::max());
}

FormEditDataDefintion::~FormEditDataDefintion()
{
    delete ui;
}

// With no row chosen, currentData returns an invalid variant and the result is 0.
int FormEditDataDefintion::chosenType() const
{
    return ui->cbDataType->currentData(dtTypeRole).toInt();
}

// Pairs the widgets' values with m_currentName, so it describes the shown row only as long as that
// name has not yet moved on.
OV_DataParameter FormEditDataDefintion::formParameter() const
{
    return dtParameterOf(m_currentName, chosenType(), ui->spMaxLength->value(), ui->edRegExp->text(),
                       ui->edInputMask->text());
}

void FormEditDataDefintion::showPageFor(int type)
{
    ui->stackedWidget->setCurrentWidget(type == dtTextType ? ui->pageStringParam : ui->page);
}

// Needs m_currentName to be set already, because the length limit is looked up by that name and
// not by the parameter's own.
void FormEditDataDefintion::showParameter(const OV_DataParameter &parameter)
{
    int row = ui->cbDataType->findData(parameter.variantType(), dtTypeRole, Qt::MatchExactly);
    // A type the list does not know falls back to the entry for type 0. If that is missing too,
    // the row stays -1 and the box is cleared.
    if (row < 0)
        row = ui->cbDataType->findData(0, dtTypeRole, Qt::MatchExactly);
    ui->cbDataType->setCurrentIndex(row);
    // The box shows a stored length beyond the field's limit as it is, so
    // that leaving the row keeps it.
    ui->spMaxLength->setMaximum(qMax(dtLengthLimit(m_currentName), parameter.maxLength()));
    // setValue clamps to the range, so the maximum must be set first. With a declared length of 50
    // and a stored one of 80 the maximum becomes 80 and 80 is shown; under a maximum of 50 left by
    // the row before, it would be cut to 50.
    ui->spMaxLength->setValue(parameter.maxLength());
    ui->edRegExp->setText(parameter.regExp());
    ui->edInputMask->setText(parameter.inputMask());
    // The page follows the type the box ended up with, not the parameter's, so the two agree after
    // the fallback above as well.
    showPageFor(chosenType());
}

void FormEditDataDefintion::saveParameters()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    OV_ConfigManager *config = OV_ConfigManager::instance();
    if (!config->saveDataTypes())
        QMessageBox::warning(this, tr("error"), tr("The data types could not be stored: %1").arg(config->lastError()));
}

void FormEditDataDefintion::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // An invalid previous index means that no row was shown before, so the form holds nothing to
    // store.
    if (previous.isValid()) {
        // Must run before m_currentName is reassigned below; otherwise the old row's values would
        // be filed under the new row's name.
        const OV_DataParameter shown = formParameter();
        if (!dtSameValues(shown, m_currentParameter)) {
            dtPutEntry(shown);
            saveParameters();
        }
    }
    m_currentName = current.data(dtNameRole).toString();
    const QHash<QString, OV_DataParameter> table = OV_DataObjectManager::instance()->dataParameters();
    // The snapshot is a detached copy. If it shared its values with the table entry, a change to
    // that entry would alter the snapshot too, and the comparison on leaving the row would be made
    // against the wrong values.
    m_currentParameter = table.contains(m_currentName) ? dtCopyOf(table.value(m_currentName)) : OV_DataParameter();
    showParameter(m_currentParameter);
}

void FormEditDataDefintion::on_cbDataType_activated(int index)
{
    Q_UNUSED(index);
    const int type = chosenType();
    // The selection lists cells, so a row can come up once per selected column; repeating it sets
    // the same type again. Starting from the existing entry keeps its length, expression and mask.
    for (const QModelIndex &cell : ui->tvDataDefinitionItems->selectionModel()->selectedIndexes()) {
        OV_DataParameter parameter = dtTableEntry(cell.data(dtNameRole).toString());
        parameter.setVariantType(type);
        dtPutEntry(parameter);
    }
    saveParameters();
    showPageFor(type);
}

void FormEditDataDefintion::on_btUpdateDataTypesFromDbDefinition_clicked()
{
    QAbstractItemModel *model = ui->tvDataDefinitionItems->model();
    if (!model)
        return;
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    // Walks the tree depth first with a list used as a stack, beginning at the invalid root index.
    // With top rows A and B, and A1 under A, the root pushes B then A; A is taken and pushes A1,
    // so the order is A, A1, B.
    QList<QModelIndex> pending{QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeLast();
        // Children in reverse so that the first child is taken next.
        for (int row = model->rowCount(parent) - 1; row >= 0; --row)
            pending.append(model->index(row, 0, parent));
        // The root only supplies the top-level rows and has no name of its own.
        if (!parent.isValid())
            continue;
        const QString name = parent.data(dtNameRole).toString();
        // Type and length are replaced from the definitions, while the regular expression and
        // input mask of an existing entry survive.
        OV_DataParameter parameter = dtTableEntry(name);
        parameter.setVariantType(manager->fieldTypeByPath(name));
        parameter.setMaxLength(manager->maxLengthByPath(name));
        dtPutEntry(parameter);
    }
}

void FormEditDataDefintion::on_btInstallDBConfigFile_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Install DB file"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        QMessageBox::critical(this, tr("error"),
                              tr("Encountered an invalid JSON error while installing DB file: %1")
                                  .arg(tr("Invalid json error : %1").arg(parseError.errorString())),
                              QMessageBox::Ok);
        return;
    }
    // Well-formed JSON is not enough: the content is checked as a data definition before anything
    // is written, and the reasons are listed one per line.
    const QStringList problems = OV_DataObjectManager::documentProblems(document);
    if (!problems.isEmpty()) {
        QMessageBox::critical(this, tr("error"),
                              tr("The file is no data-definition document:\n%1").arg(problems.join(QLatin1Char('\n'))),
                              QMessageBox::Ok);
        return;
    }
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    OV_ConfigManager *config = OV_ConfigManager::instance();
    if (!config->writeConfigValue(dtDefinitionKey, dtConfigGroup, QBinaryJson::toBinaryData(document))) {
        QMessageBox::critical(this, tr("error"), tr("The file could not be installed: %1").arg(config->lastError()),
                              QMessageBox::Ok);
        return;
    }
    QMessageBox::information(this, tr("Installed"), tr("config file Installed"), QMessageBox::Ok);
}
