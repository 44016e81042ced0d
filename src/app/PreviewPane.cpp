/*
 * Places the panel and its image view inside the scroll area from the shown image's size and
 * m_zoom, keeping m_zoom and m_fit in step. zoomChanged is emitted after every explicit zoom and
 * whenever fit mode changes the factor or is newly entered. Each change of seal, panel size,
 * factor or viewport size goes through relayout, which in fit mode first recomputes the factor.
 * Ctrl plus wheel on the viewport is taken by the event filter and zooms about the mouse position.
 */
#include "app/PreviewPane.h"

#include "app/ControlNames.h"
#include "app/ImageView.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace qzs {

PreviewPane::PreviewPane(QScrollArea* box, QWidget* panel, ImageView* image, QObject* parent)
    : QObject(parent), m_box(box), m_panel(panel), m_image(image)
{
    setObjectName(Control::PreviewPane);
    m_box->viewport()->installEventFilter(this);
}

void PreviewPane::setPanelSize(QSize size)
{
    m_panelSize = size;
    relayout();
}

void PreviewPane::showSeal(const QImage& seal, bool centred)
{
    m_centred = centred;
    m_image->setImage(seal);
    relayout();
}

QSize PreviewPane::baseSize() const
{
    // expandedTo keeps both sides at least 1, so fitZoom never divides by zero.
    const QSize s = m_image->image().isNull() ? m_panelSize : m_image->image().size();
    return s.expandedTo(QSize(1, 1));
}

double PreviewPane::fitZoom() const
{
    // Two pixels are held back for the 1 pixel offset on each side: a 402 by 302 viewport and an
    // 800 by 600 seal give min(0.5, 0.5) = 0.5.
    const QSize area = m_box->viewport()->size() - QSize(2, 2);
    const QSize base = baseSize();
    const double z = std::min(double(area.width()) / base.width(), double(area.height()) / base.height());
    return std::clamp(z, MinZoom, MaxZoom);
}

void PreviewPane::relayout()
{
    // In fit-to-window mode a seal of another size, or another window size, changes the
    // factor: the label follows it.
    if (m_fit && fitZoom() != m_zoom) {
        m_zoom = fitZoom();
        emit zoomChanged();
    }
    const QSize base = baseSize();
    const QSize shown(std::max(1, int(std::lround(base.width() * m_zoom))),
                      std::max(1, int(std::lround(base.height() * m_zoom))));
    const QSize area = m_box->viewport()->size();
    // A rotated seal sits in the middle of what can be seen; it scrolls when larger.
    const QPoint at = m_centred ? QPoint(std::max(1, (area.width() - shown.width()) / 2),
                                         std::max(1, (area.height() - shown.height()) / 2))
                                : QPoint(1, 1);
    m_panel->setGeometry(QRect(at, shown));
    m_image->setGeometry(QRect(QPoint(0, 0), shown));
    // The content widget reaches one pixel past the seal, so the scroll range covers all of it.
    if (QWidget* content = m_box->widget())
        content->resize(at.x() + shown.width() + 1, at.y() + shown.height() + 1);
}

void PreviewPane::setZoom(double factor)
{
    m_fit = false;
    m_zoom = std::clamp(factor, MinZoom, MaxZoom);
    relayout();
    emit zoomChanged();
}

void PreviewPane::zoomBy(double steps)
{
    // One step multiplies by 1.25; 0.82 times 1.25 is 1.025, which snaps to 1.
    double z = m_zoom * std::pow(1.25, steps);
    if (std::abs(z - 1.0) < 0.05)
        z = 1.0; // the wheel comes back to actual pixels exactly
    setZoom(z);
}

void PreviewPane::actualPixels()
{
    setZoom(1.0);
}

void PreviewPane::fitToWindow()
{
    const bool was = m_fit;
    m_fit = true;
    const double before = m_zoom;
    relayout();
    // relayout already emitted if the factor changed; this covers the change of mode alone.
    if (!was && m_zoom == before)
        emit zoomChanged(); // the same factor, now named fit-to-window
}

QString PreviewPane::zoomText() const
{
    return ZoomText(m_zoom, m_fit);
}

QString PreviewPane::ZoomText(double zoom, bool fit)
{
    const QString percent = QString::number(std::lround(zoom * 100)) + "%";
    return fit ? tr("缩放 %1 (适合窗口)").arg(percent) : tr("缩放 %1").arg(percent);
}

void PreviewPane::zoomAt(double factor, QPoint viewportPos)
{
    // Keep the seal's pixel under the mouse where it is.
    const QPointF before = QPointF(m_panel->mapFrom(m_box->viewport(), viewportPos)) / m_zoom;
    // setZoom relays out and resizes the content first, so the scroll bars already have the range
    // the new values need.
    setZoom(factor);
    const QPointF after = QPointF(m_panel->pos()) + before * m_zoom;
    m_box->horizontalScrollBar()->setValue(int(std::lround(after.x() - viewportPos.x())));
    m_box->verticalScrollBar()->setValue(int(std::lround(after.y() - viewportPos.y())));
}

bool PreviewPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                // 120 angle units are one notch; finer wheels give fractional steps.
                const double steps = wheel->angleDelta().y() / 120.0;
                if (steps != 0) {
                    double z = m_zoom * std::pow(1.25, steps);
                    if (std::abs(z - 1.0) < 0.05)
                        z = 1.0;
                    zoomAt(z, wheel->position().toPoint());
                }
                // Ctrl plus wheel is consumed even with no vertical movement, so the scroll area
                // never scrolls on it.
                return true;
            }
        } else if (event->type() == QEvent::Resize) {
            relayout();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qzs
