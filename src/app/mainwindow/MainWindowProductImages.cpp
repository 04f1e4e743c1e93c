// The product-format image actions of the main window: the picture package
// import, the images made from the KMZ main images of the pool, and the
// editor's button that makes one for the current article.

#include "app/mainwindow/MainWindow.h"

#include "core/items/Orvelo_Artikel.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "gui/media/OV_Import_Orvelo_Pictures.h"
#include "gui/media/OV_Progress_KMZ_To_ORV.h"
#include "media/OV_ArticleProductImage.h"

#include <QMessageBox>

void MainWindow::on_actionOrvelo_Picture_triggered()
{
    OV_Import_Orvelo_Pictures dialog(this);
    dialog.setWindowFlags(Qt::Window);
    if (dialog.isUsable())
        dialog.exec();
}

void MainWindow::on_actionKMZ_to_Orvelo_Image_triggered()
{
    OV_Progress_KMZ_To_ORV dialog(this);
    dialog.setModal(true);
    dialog.exec();
}

void MainWindow::generateOrveloImage()
{
    if (!m_pCurrentArticle)
        return;
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    QList<Orvelo_Medien> media;
    Orvelo_Medien_DB_Object::instance()->select(media, {m_currentArticleId}, Orvelo_Medien_DB_Object::WhereArticle);
    const bool inPool = m_pCurrentArticle->assortmentId() == Orvelo_Assortment_Db_Object::instance()->poolAssortmentId();
    const OV_ArticleProductImage image(db->connection(), db->clientId(),
                                       OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString());
    const OV_ArticleProductImage::Result result = image.generate(m_currentArticleId, inPool, media);
    switch (result.outcome) {
    case OV_ArticleProductImage::NoMedia:
        return;
    case OV_ArticleProductImage::NotInPool:
        QMessageBox::critical(this, tr("No base product"), tr("Please select the base product!"));
        return;
    case OV_ArticleProductImage::AlreadyPresent:
        QMessageBox::warning(this, tr("ORV image exists already"),
                             tr("This product already has a Orvelo image.\nNothing to be done."));
        return;
    case OV_ArticleProductImage::NoKmzImage:
        QMessageBox::critical(this, tr("No KMZ image"), tr("No KMZ image found!"));
        return;
    case OV_ArticleProductImage::NoMainImage:
        QMessageBox::critical(this, tr("No main image"),
                              tr("There is no KMZ image as a main image!\nPlease set a main image."));
        return;
    case OV_ArticleProductImage::PictureMissing:
        QMessageBox::critical(this, tr("No picture found"), tr("This picture wasn't found in the media directory."));
        return;
    case OV_ArticleProductImage::NoPrefix:
        QMessageBox::critical(this, tr("No prefix set"), tr("Please set a prefix in the client settings."));
        return;
    case OV_ArticleProductImage::NoNumber:
        QMessageBox::critical(this, tr("No valid name"),
                              tr("Could not generate valid Orvelo name.\nOld file name: \"%1\"").arg(result.detail));
        return;
    case OV_ArticleProductImage::CopyFailed:
        QMessageBox::critical(this, tr("Copy error"), tr("Failed to copy picture. Error: \"%1\"").arg(result.detail));
        return;
    case OV_ArticleProductImage::SaveFailed:
        QMessageBox::critical(this, tr("Save error"), tr("The picture could not be recorded: %1").arg(result.detail));
        return;
    case OV_ArticleProductImage::Made:
        break;
    }
    QMessageBox::information(this, tr("Generated image"),
                             tr("The \"%1\" was added.").arg(result.row.value(Orvelo_Medien::FieldQuelle).toString()));
}
