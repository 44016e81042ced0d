#pragma once
// A picture control that stretches its image to its own size (the preview `img1`).
#include <QImage>
#include <QWidget>

namespace qzs {

class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace qzs
