#pragma once
// Whether a combo box's field shows its current text without eliding it.

#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

inline bool comboShowsWholeText(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.currentText = combo->currentText();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return combo->fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width()) == option.currentText;
}
