/*
 * Loads name and path pairs from the list file, offers the names in a combo box and keeps the path
 * that belongs to the current name. The combo box's change slot looks the path up in m_mappings,
 * and the select button closes the dialog once one is set. The two static readers need no dialog:
 * a list that can't be read comes back empty, a mapping file that can't be read as an error.
 */
#include "gui/csvexport/SelectMappingDialog.h"

#include "core/shell/OV_PathSettings.h"

#include "ui_SelectMappingDialog.h"

#include <QDir>
#include <QLabel>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

SelectMappingDialog::SelectMappingDialog(QWidget *parent)
    : SelectMappingDialog(listFilePath(), parent)
{
}

QString SelectMappingDialog::listFilePath()
{
    return OV_PathSettings::instance()->value(OV_PathSettings::SystemPath).toString()
        + QStringLiteral("/mappings_paths.json");
}

SelectMappingDialog::SelectMappingDialog(const QString &listFileName, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SelectMappingDialog)
    , m_listFileName(listFileName)
{
    // The slots are connected by setupUi, so inserting the first name makes
    // it the chosen one.
    ui->setupUi(this);
    // m_mappings has to be filled before addItems, because the first item added already runs the
    // change slot, which searches it; the other way round the path would stay empty.
    m_mappings = readMappingList(m_listFileName);
    for (const MappingPair &pair : std::as_const(m_mappings))
        m_mappingNames.append(pair.first);
    ui->cbMappings->addItems(m_mappingNames);
    if (m_mappings.isEmpty()) {
        // Nothing to choose: say where the list is expected.
        m_emptyListLabel = new QLabel(
            tr("No mapping is listed. The list is read from %1: a JSON object whose array \"Mappings\" "
               "holds one object per mapping, with \"name\" (shown here) and \"path\" (the mapping file).")
                .arg(QDir::toNativeSeparators(m_listFileName)),
            this);
        m_emptyListLabel->setObjectName(QStringLiteral("lbNoMappings"));
        m_emptyListLabel->setWordWrap(true);
        m_emptyListLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        ui->verticalLayout->insertWidget(1, m_emptyListLabel);
        ui->btMappingSelection->setEnabled(false);
    }
}

SelectMappingDialog::~SelectMappingDialog()
{
    delete ui;
}

QList<SelectMappingDialog::MappingPair> SelectMappingDialog::readMappingList(const QString &fileName)
{
    QList<MappingPair> pairs;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return pairs;
    const QJsonDocument document = QJsonDocument::fromJson(QString::fromUtf8(file.readAll()).toUtf8());
    if (!document.isObject())
        return pairs;
    const QJsonArray mappings = document.object().value(QStringLiteral("Mappings")).toArray();
    // An element that is not an object, or lacks a key, still gives a pair, with empty strings for
    // what is missing.
    for (const QJsonValue &value : mappings) {
        const QJsonObject object = value.toObject();
        pairs.append({object.value(QStringLiteral("name")).toString(), object.value(QStringLiteral("path")).toString()});
    }
    return pairs;
}

OV_Result<QList<ORVMapEntry>> SelectMappingDialog::readMappingEntries(const QString &path)
{
    QFile file(path);
    QJsonParseError parse;
    QJsonDocument document;
    if (file.open(QIODevice::ReadOnly))
        document = QJsonDocument::fromJson(file.readAll(), &parse);
    // The open check stands first because parse is filled in only after a successful open. A
    // missing or non-array "MappingEntries" is an error, while an empty array is accepted.
    if (!file.isOpen() || parse.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().value(QStringLiteral("MappingEntries")).isArray())
        return OV_ResultError(tr("Can't read file: %1").arg(path));
    QList<ORVMapEntry> entries;
    ORVMapEntry::listFromJson(document.object().value(QStringLiteral("MappingEntries")).toArray(), entries);
    return entries;
}

void SelectMappingDialog::on_cbMappings_currentIndexChanged(int)
{
    // Cleared first, so a name that isn't found leaves no path of the previous choice. The first
    // pair with the name wins: for (A, x), (A, y) the path is x.
    m_currentName.clear();
    m_mappingPath.clear();
    m_currentName = ui->cbMappings->currentText();
    if (m_currentName.isEmpty() || m_mappings.isEmpty())
        return;
    for (const MappingPair &pair : std::as_const(m_mappings)) {
        if (pair.first == m_currentName) {
            m_mappingPath = pair.second;
            return;
        }
    }
}

void SelectMappingDialog::on_btMappingSelection_clicked()
{
    // close() rejects the dialog, so mappingPath() and not the result of exec() carries the
    // choice.
    if (!m_mappingPath.isEmpty())
        close();
}
