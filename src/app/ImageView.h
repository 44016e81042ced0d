#pragma once
// A picture control that draws its image over its whole size (the preview `img1`; the
// preview pane gives it the image's aspect).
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
