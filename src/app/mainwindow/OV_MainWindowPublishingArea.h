#pragma once
// Publishing and the local exchange-XML files of the Functions menu: the
// publishing dialog, one assortment as an exchange-XML file written on a
// worker thread, and the import/export controller's export of one.

#include "app/mainwindow/OV_MainWindowArea.h"

#include "core/items/Orvelo_Assortment.h"

#include <QString>
#include <QUuid>

#include <optional>

class OV_MainWindowPublishingArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowPublishingArea(MainWindow *window);

    void publish();
    // An assortment chosen in a dialog into a file chosen after it.
    void exportXml();
    // Writes the assortment into the file on a worker thread while a
    // progress window runs; tells the outcome in a message box.
    bool exportAssortmentXml(const QString &fileName, const QUuid &assortmentId);
    // An assortment the user chooses into a chosen folder as the exchange
    // file of the import/export controller; the list reloads afterwards.
    void saveXML();

private:
    // An assortment of the controller's list, picked in a dialog titled
    // title; none when cancelled.
    std::optional<Orvelo_Assortment> chooseAssortment(const QString &title);
};
