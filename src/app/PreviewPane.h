#pragma once
// The preview area: shows the generated seal at its own aspect, unrotated at the top
// left and rotated centred in the visible area, at a zoom factor that only changes how
// large it looks, never its pixels.
#include <QObject>
#include <QSize>

class QImage;
class QScrollArea;
class QWidget;

namespace qzs {

class ImageView;

class PreviewPane : public QObject {
    Q_OBJECT
public:
    PreviewPane(QScrollArea* box, QWidget* panel, ImageView* image, QObject* parent = nullptr);

    static constexpr double MinZoom = 0.1;
    static constexpr double MaxZoom = 16.0;

    // The composition panel's size before any seal is shown.
    void setPanelSize(QSize size);
    void showSeal(const QImage& seal, bool centred);

    // The scroll box the seal shows in.
    QScrollArea* box() const { return m_box; }
    double zoom() const { return m_zoom; }
    bool fitsWindow() const { return m_fit; }
    // A chosen factor, brought into 10 % .. 1600 %; leaves fit-to-window.
    void setZoom(double factor);
    // Steps of 1.25 times (a notch of the mouse wheel is one step).
    void zoomBy(double steps);
    void actualPixels();
    void fitToWindow();
    // "缩放 100%", "缩放 73% (适合窗口)".
    QString zoomText() const;
    static QString ZoomText(double zoom, bool fit);

signals:
    void zoomChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize baseSize() const;
    double fitZoom() const;
    void relayout();
    void zoomAt(double factor, QPoint viewportPos);

    QScrollArea* m_box;
    QWidget* m_panel;
    ImageView* m_image;
    QSize m_panelSize;
    bool m_centred = false;
    double m_zoom = 1.0;
    bool m_fit = false;
};

} // namespace qzs
