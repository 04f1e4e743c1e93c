/*
 * Runs a dialog that loads a class system's rows, hangs them into a tree by their class-code paths
 * and keeps the code of the row picked. The constructor only joins view, proxy and model;
 * loadEClasses has to be called to fill them. The rows come from a cache per class system, get
 * their paths from classPaths and go under a fresh root item into the model. One slot follows the
 * current row, and the finished slot clears the code unless the dialog was accepted with a
 * last-level class.
 */
#include "gui/editor/OV_EClasses.h"

#include "core/items/OV_ClassSystem.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "models/OV_ClassificationClassItem.h"

#include "ui_OV_EClasses.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSet>

namespace {

enum EClassesField { EClassesId = 10306, EClassesParentId = 10309, EClassesClassCode = 10310 };

// A row's id as the id table files it.
QString eClassesIdText(const QVariant &value)
{
    // An id may come as a UUID or as text. Both are brought to one text form here, so that a
    // parent id matches the key of its row; a value that is no UUID keeps its own text.
    const QUuid id = value.toUuid();
    return id.isNull() ? value.toString() : id.toString();
}

} // namespace

OV_EClasses::OV_EClasses(const QUuid &classSystemId, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::OV_EClasses)
    , m_classSystemId(classSystemId)
    , m_titlePrefix(QStringLiteral("Orvelo® Itemvault - Select"))
{
    ui->setupUi(this);
    m_classProxy.setSourceModel(&m_classModel);
    ui->eClasses_tv->setModel(&m_classProxy);
    ui->eClasses_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->eClasses_tv->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ui->eClasses_tv->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &OV_EClasses::eclassSelected);
    connect(ui->eClasses_tv, &QTreeView::expanded, this, &OV_EClasses::resizeColumnToContent);
}

OV_EClasses::~OV_EClasses()
{
    delete ui;
}

void OV_EClasses::loadEClasses(const QUuid &classSystemId)
{
    m_classSystemId = classSystemId;
    loadEClasses();
}

QHash<QString, QStringList> OV_EClasses::classPaths(const QHash<QString, OrveloItem> &rowsById)
{
    QHash<QString, QStringList> paths;
    for (auto it = rowsById.constBegin(); it != rowsById.constEnd(); ++it) {
        // Example: with row A at the top, B under A and C under B, the walk up from C gives A, B,
        // C, and dropping the first code leaves B, C. The path of A itself becomes empty.
        QStringList path{it.value().value(EClassesClassCode).toString()};
        QSet<QString> onPath{it.key()};
        QString parent = eClassesIdText(it.value().value(EClassesParentId));
        while (rowsById.contains(parent) && !onPath.contains(parent)) {
            onPath.insert(parent);
            const OrveloItem &up = rowsById[parent];
            path.prepend(up.value(EClassesClassCode).toString());
            parent = eClassesIdText(up.value(EClassesParentId));
        }
        path.removeFirst();
        paths.insert(it.key(), path);
    }
    return paths;
}

bool OV_EClasses::isLastLevelCode(const QString &code)
{
    // Looks at the code from its seventh character on: "12345600" gives "00" and is refused,
    // "12345678" gives "78" and passes.
    return code.mid(6, 8) != QLatin1String("00");
}

void OV_EClasses::loadEClasses()
{
    if (!ORV_Db_Controller::instance()->connection().isConnected())
        return;
    if (!m_classCache.contains(m_classSystemId)) {
        QList<OrveloItem> rows;
        OV_ClassSystemClasses_Db_Object *classes = OV_ClassSystemClasses_Db_Object::instance();
        // A failed read is not cached: the next showing tries again.
        if (!classes->select(rows, {m_classSystemId}, 1)) {
            QMessageBox::critical(this, tr("Error"), classes->lastError());
            return;
        }
        m_classCache.insert(m_classSystemId, rows);
    }
    QHash<QString, OrveloItem> rowsById;
    for (const OrveloItem &row : m_classCache.value(m_classSystemId))
        rowsById.insert(eClassesIdText(row.value(EClassesId)), row);
    const QHash<QString, QStringList> paths = classPaths(rowsById);
    OV_TreeItemPtr root(new OV_ClassificationClassItem);
    auto *top = static_cast<OV_ClassificationClassItem *>(root.data());
    for (auto it = rowsById.constBegin(); it != rowsById.constEnd(); ++it)
        top->addPath(paths.value(it.key()), it.value());
    m_classModel.setRootItem(root);
    // The rows were taken from a hash in no set order, so the order the user sees comes from this
    // sort.
    m_classProxy.sort(0, Qt::AscendingOrder);

    const QList<OV_ClassSystem> systems = OV_ClassSystem_Db_Object::instance()->select({m_classSystemId}, 0);
    const QString name = systems.isEmpty() ? QString() : systems.first().value(OV_ClassSystem::FieldName).toString();
    setWindowTitle(m_titlePrefix + QLatin1Char(' ') + name);
}

void OV_EClasses::eclassSelected(const QModelIndex &current, const QModelIndex &)
{
    m_selectedClassCode = current.data(EClassesClassCode).toString();
}

void OV_EClasses::resizeColumnToContent()
{
    ui->eClasses_tv->resizeColumnToContents(0);
}

void OV_EClasses::on_OV_EClasses_finished(int result)
{
    if (result != Accepted) {
        m_selectedClassCode.clear();
        return;
    }
    if (!isLastLevelCode(m_selectedClassCode)) {
        m_selectedClassCode.clear();
        QMessageBox::information(this, tr("eClasses wrong selections"), tr("Please, select the last level eClass"),
                                 QMessageBox::Ok);
    }
}
