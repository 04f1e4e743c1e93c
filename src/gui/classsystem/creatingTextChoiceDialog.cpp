/*
 * Offers a check box for each of four text types and keeps the type names of the checked ones when
 * OK is pressed. The constructor fills m_boxes with pairs of type name and box; setTextType and
 * the OK slot both work through that list.
 */
#include "gui/classsystem/creatingTextChoiceDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

creatingTextChoiceDialog::creatingTextChoiceDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("creatingTextChoiceDialog"));
    setWindowTitle(tr("Orvelo® Itemvault - Auto create text"));
    resize(400, 208);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Create text for following selected fields: "), this));
    // The order here is the order of the boxes and of the names that OK collects.
    const QList<std::tuple<const char *, QString, QString>> boxes{
        {"headline_cb", tr("Headline"), QStringLiteral("UEBERSCHRIFT")},
        {"shortText_cb", tr("Shorttext"), QStringLiteral("KURZTEXT")},
        {"longtext_cb", tr("Longtext"), QStringLiteral("LANGTEXT")},
        {"sepLongText_cb", tr("Separated Longtext"), QStringLiteral("LANGTEXTGETRENNT")}};
    for (const auto &[name, text, type] : boxes) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        layout->addWidget(box);
        m_boxes.append({type, box});
    }
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("ok_btn"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel_btn"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Matches slots to buttons by object name, so ok_btn and cancel_btn must be named before this
    // call.
    QMetaObject::connectSlotsByName(this);
}

void creatingTextChoiceDialog::setTextType(const QString &text)
{
    // The whole name has to match, whatever its case: "Langtext" fixes LANGTEXT and not
    // LANGTEXTGETRENNT. An unknown name leaves the boxes free.
    const QString upper = text.toUpper();
    for (const auto &[type, box] : std::as_const(m_boxes)) {
        if (type == upper) {
            box->setChecked(true);
            box->setEnabled(false);
            return;
        }
    }
}

void creatingTextChoiceDialog::on_ok_btn_clicked()
{
    m_selected.clear();
    // The box fixed by setTextType is disabled but still checked, so it is collected too.
    for (const auto &[type, box] : std::as_const(m_boxes))
        if (box->isChecked())
            m_selected.append(type);
    accept();
}

void creatingTextChoiceDialog::on_cancel_btn_clicked()
{
    m_selected.clear();
    reject();
}
