/*
 * Asks for the basics of an import mapping in one of two modes. setMode decides whether the source
 * layout can be chosen or is locked. While creating, the slots of the layout widgets record the
 * answers in members and applyOkRule frees OK once the layout is complete. Name and description
 * are read straight from their fields.
 */
#include "gui/profileeditors/EditNameDescDialog.h"

#include "gui/profileeditors/FormEditImportMapping.h"
#include "ui_EditNameDescDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>

EditNameDescDialog::EditNameDescDialog(QWidget *parent) : QDialog(parent), ui(new Ui::EditNameDescDialog)
{
    ui->setupUi(this);
    m_separators = new QButtonGroup(this);
    // separatorButtonToggled switches on these ids, so the numbers must agree there.
    m_separators->addButton(ui->rbSemi, 1);
    m_separators->addButton(ui->rbComma, 2);
    m_separators->addButton(ui->rbTab, 3);
    m_separators->addButton(ui->rbCustom, 4);
    // Row 0 is the header line: a new user reads here why to start at 1.
    ui->spStartRow->setToolTip(FormEditImportMapping::startRowHint());
    ui->stRLabel->setToolTip(FormEditImportMapping::startRowHint());
    connect(ui->spStartRow, &QSpinBox::valueChanged, this,
            [this](int row) { ui->lbStartRowHint->setText(FormEditImportMapping::rowsReadText(row)); });
    // The signal fires on changes only, so the first text is set by hand.
    ui->lbStartRowHint->setText(FormEditImportMapping::rowsReadText(ui->spStartRow->value()));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

EditNameDescDialog::~EditNameDescDialog()
{
    delete ui;
}

// Before this call m_mode is 0, which applyOkRule treats like duplicating.
void EditNameDescDialog::setMode(int mode)
{
    m_mode = mode;
    if (mode == Create) {
        setWindowTitle(tr("Orvelo Itemvault - create mapping profile "));
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
        // The unique connection keeps a second call from making the slot run twice per toggle.
        connect(m_separators, &QButtonGroup::idToggled, this, &EditNameDescDialog::separatorButtonToggled,
                Qt::UniqueConnection);
        return;
    }
    setWindowTitle(tr("Orvelo Itemvault - duplicate mapping profile "));
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
    ui->sepLabel->hide();
    ui->stRLabel->hide();
    ui->lbStartRowHint->hide();
    // A duplicate takes its layout from its source, so all layout inputs are locked and OK is free
    // at once.
    setSeparatorChoiceEnabled(false);
    ui->edSeparator->setEnabled(false);
    ui->spStartRow->setEnabled(false);
}

void EditNameDescDialog::setName(const QString &name)
{
    ui->edName->setText(name);
}

QString EditNameDescDialog::name() const
{
    return ui->edName->text();
}

QString EditNameDescDialog::description() const
{
    return ui->edDescription->toPlainText();
}

int EditNameDescDialog::startRow() const
{
    return ui->spStartRow->value();
}

void EditNameDescDialog::setSeparatorChoiceEnabled(bool on)
{
    for (QAbstractButton *button : m_separators->buttons())
        button->setEnabled(on);
    ui->cbxQuoted->setEnabled(on);
}

// While creating, OK needs either fixed-length records or a non-empty separator: no box ticked and
// "" keep it off, ";" turns it on. The name is not part of the rule.
void EditNameDescDialog::applyOkRule()
{
    ui->buttonBox->button(QDialogButtonBox::Ok)
        ->setEnabled(m_mode != Create || m_fixedLength || !m_separator.isEmpty());
}

void EditNameDescDialog::on_cbFixedLengthFile_stateChanged(int state)
{
    m_fixedLength = state == Qt::Checked;
    // Fixed-length records have no separator or quoting, so those choices are locked while the box
    // is ticked.
    if (m_mode == Create)
        setSeparatorChoiceEnabled(!m_fixedLength);
    applyOkRule();
}

void EditNameDescDialog::on_cbxQuoted_stateChanged(int state)
{
    m_quoted = state == Qt::Checked;
    applyOkRule();
}

void EditNameDescDialog::on_edSeparator_editingFinished()
{
    m_separator = ui->edSeparator->text();
    applyOkRule();
}

// Changing the choice reports twice, once for the button going off and once for the one going on.
// The first leaves after disabling OK; the second sets the separator and applies the rule again.
void EditNameDescDialog::separatorButtonToggled(int id, bool selected)
{
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    if (!selected)
        return;
    switch (id) {
    case 1:
        m_separator = QStringLiteral(";");
        break;
    case 2:
        m_separator = QStringLiteral(",");
        break;
    case 3:
        // The two characters backslash and "t", not a tab character.
        m_separator = QStringLiteral("\\t");
        break;
    case 4:
        // m_separator stays as it was until editing of the field finishes.
        ui->edSeparator->setEnabled(true);
        break;
    default:
        break;
    }
    applyOkRule();
}
