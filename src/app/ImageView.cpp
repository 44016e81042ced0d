#include "app/ImageView.h"

#include <QPainter>

namespace qzs {

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_image.isNull())
        return;
    // Shrunk, the seal stays legible; enlarged, its pixels show as they are.
    p.setRenderHint(QPainter::SmoothPixmapTransform, width() < m_image.width());
    p.drawImage(rect(), m_image);
}

} // namespace qzs
