#pragma once

#include "gui/delegates/OV_TextDelegates.h"

class OV_AssortmentItemCache;
class Orvelo_Assortment;

// Shows a column of assortment ids as "<manufacturer short code> <name>",
// each cell in a light grey frame. The user sets both members and installs
// the delegate on one column.
class OV_AssortmentDelegate : public OV_ArticleGridDelegate
{
    Q_OBJECT
public:
    explicit OV_AssortmentDelegate(QObject *parent = nullptr);

    // The text the delegate shows for an assortment.
    static QString assortmentText(const Orvelo_Assortment &assortment);

    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // Where assortments are looked up by id; none: the cells stay empty.
    OV_AssortmentItemCache *m_assortmentSource = nullptr;
    // The item data role of the model that holds the assortment id.
    int m_idRole = -1;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // The assortment's text; a null text when there is none to show.
    QString textOf(const QVariant &id) const;
};
