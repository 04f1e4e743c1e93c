/*
 * Opens the dialogs for picture packages and KMZ conversion, and makes a product image for the
 * current article. The two menu actions only hand control to a dialog that does its own work.
 * generateCurrentImage is not bound to a menu action here: it gathers the article's media rows and
 * pool membership, lets OV_ArticleProductImage decide and do the work, and turns the outcome into
 * one message box.
 */
#include "app/mainwindow/OV_MainWindowProductImagesArea.h"

#include "app/mainwindow/MainWindow.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "gui/media/OV_Import_Orvelo_Pictures.h"
#include "gui/media/OV_Progress_KMZ_To_ORV.h"
#include "media/OV_ArticleProductImage.h"
#include "ui_MainWindow.h"

#include <QMessageBox>

OV_MainWindowProductImagesArea::OV_MainWindowProductImagesArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionOrvelo_Picture, &OV_MainWindowProductImagesArea::importPicturePackage);
    handle(window->form()->actionKMZ_to_Orvelo_Image, &OV_MainWindowProductImagesArea::imagesFromKmz);
}

void OV_MainWindowProductImagesArea::importPicturePackage()
{
    OV_Import_Orvelo_Pictures dialog(window());
    dialog.setWindowFlags(Qt::Window);
    // The dialog tells only after construction whether it can work, so it is asked before it is
    // shown; if it is not usable, it is never opened.
    if (dialog.isUsable())
        dialog.exec();
}

void OV_MainWindowProductImagesArea::imagesFromKmz()
{
    OV_Progress_KMZ_To_ORV dialog(window());
    dialog.setModal(true);
    dialog.exec();
}

// The checks and the copying happen in generate; this method supplies the input and words the
// outcome. Without a current article it ends silently.
void OV_MainWindowProductImagesArea::generateCurrentImage()
{
    const Orvelo_Artikel *article = window()->currentArticle();
    if (!article)
        return;
    const QUuid articleId = window()->currentArticleId();
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    QList<Orvelo_Medien> media;
    // Fills media with the rows of this one article; generate gets them as an argument.
    Orvelo_Medien_DB_Object::instance()->select(media, {articleId}, Orvelo_Medien_DB_Object::WhereArticle);
    // Belonging to the pool means that the article's assortment is the pool assortment. The flag
    // goes to generate, and NotInPool is answered below with the request to select the base
    // product.
    const bool inPool = article->assortmentId() == Orvelo_Assortment_Db_Object::instance()->poolAssortmentId();
    const OV_ArticleProductImage image(db->connection(), db->clientId(),
                                       OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString());
    const OV_ArticleProductImage::Result result = image.generate(articleId, inPool, media);
    // Made is the only outcome that leaves the switch by break; the others return after their
    // message, or silently for NoMedia. There is no default, so a new outcome without a case of
    // its own would run on into the success message below.
    switch (result.outcome) {
    case OV_ArticleProductImage::NoMedia:
        return;
    case OV_ArticleProductImage::NotInPool:
        QMessageBox::critical(window(), MainWindow::tr("No base product"),
                              MainWindow::tr("Please select the base product!"));
        return;
    case OV_ArticleProductImage::AlreadyPresent:
        QMessageBox::warning(window(), MainWindow::tr("ORV image exists already"),
                             MainWindow::tr("This product already has a Orvelo image.\nNothing to be done."));
        return;
    case OV_ArticleProductImage::NoKmzImage:
        QMessageBox::critical(window(), MainWindow::tr("No KMZ image"), MainWindow::tr("No KMZ image found!"));
        return;
    case OV_ArticleProductImage::NoMainImage:
        QMessageBox::critical(window(), MainWindow::tr("No main image"),
                              MainWindow::tr("There is no KMZ image as a main image!\nPlease set a main image."));
        return;
    case OV_ArticleProductImage::PictureMissing:
        QMessageBox::critical(window(), MainWindow::tr("No picture found"),
                              MainWindow::tr("This picture wasn't found in the media directory."));
        return;
    case OV_ArticleProductImage::ClientUnreadable:
        QMessageBox::critical(window(), MainWindow::tr("Error"),
                              MainWindow::tr("Can not read the client: %1").arg(result.detail));
        // For this outcome detail holds the reason as text; its meaning depends on the outcome,
        // and for NoNumber it is the old file name.
        return;
    case OV_ArticleProductImage::NoPrefix:
        QMessageBox::critical(window(), MainWindow::tr("No prefix set"),
                              MainWindow::tr("Please set a prefix in the client settings."));
        return;
    case OV_ArticleProductImage::NoNumber:
        QMessageBox::critical(window(), MainWindow::tr("No valid name"),
                              MainWindow::tr("Could not generate valid Orvelo name.\nOld file name: \"%1\"")
                                  .arg(result.detail));
        return;
    case OV_ArticleProductImage::CopyFailed:
        QMessageBox::critical(window(), MainWindow::tr("Copy error"),
                              MainWindow::tr("Failed to copy picture. Error: \"%1\"").arg(result.detail));
        return;
    case OV_ArticleProductImage::SaveFailed:
        QMessageBox::critical(window(), MainWindow::tr("Save error"),
                              MainWindow::tr("The picture could not be recorded: %1").arg(result.detail));
        return;
    case OV_ArticleProductImage::Made:
        break;
    }
    // The name shown is the source field of the new media row that generate returned.
    QMessageBox::information(window(), MainWindow::tr("Generated image"),
                             MainWindow::tr("The \"%1\" was added.")
                                 .arg(result.row.value(Orvelo_Medien::FieldQuelle).toString()));
}
