/*
 * Checks that saving a seal as SVG or PDF gives vector files matching the raster seal in page
 * size, ink, colour and pictures. saveBoth writes both vector files and builds the raster seal
 * with PrepareSealImage. The vector files are then drawn back to pixels: QSvgRenderer handles the
 * SVG, and the external pdftoppm or pdftocairo handles the PDF. Ink is compared pixel by pixel
 * with a one-pixel allowance. Page sizes come from the PDF MediaBox and the SVG width and height
 * in millimetres. Other tests cover notices for effects, file size limits and how an existing
 * target is replaced or kept.
 */
#include "SealTestSupport.h"

#include "raster/ImageWriters.h"
#include "seal/ParamTable.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"
#include "seal/VectorExport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

using namespace qzs;
using namespace qzs::test;

namespace {

// Writes a control's text and reports the change through ControlChanged, the same pairing every
// design helper here follows.
void set(SealComposition& c, const QString& control, const QString& value)
{
    c.design().setText(control, value);
    c.ControlChanged(control);
}

// An oval main frame, drawn smoothly, whose outline is a dark diagonal hatch.
void hatchedOval(SealComposition& c)
{
    set(c, "e_width", "52");
    set(c, "e_height", "36");
    // A check box is not text, so it is set directly and then reported by hand in the same way
    // set() does.
    c.design().setChecked(FrameControls(1).smoothing, true);
    c.ControlChanged(FrameControls(1).smoothing);
    set(c, FrameControls(1).lineWidth, "9");
    set(c, "cb_bktc", "21"); // DarkDownwardDiagonal
}

// Free texts turned by several angles, some of them over the frame.
void rotatedFreeTexts(SealComposition& c)
{
    // Each row is one free text with its placement and turn in degrees, so 180 draws the text
    // upside down.
    const struct {
        int left, top, rotation;
        const char* text;
    } texts[] = {{20, 30, 30, "合同专用"}, {70, 90, -45, "财务章"}, {40, 110, 90, "发票"}, {100, 20, 180, "印"}};
    // Free-text slots are numbered from 1; selecting the next slot before its fields are written
    // keeps the four texts in four separate slots.
    int entry = 1;
    for (const auto& t : texts) {
        c.SelectFreeText(entry++);
        set(c, "e_zywz", QString::fromUtf8(t.text));
        set(c, "se4", QString::number(t.left));
        set(c, "se5", QString::number(t.top));
        set(c, "se6", QString::number(t.rotation));
    }
}

// A pixel is ink when its channel sum falls at least 60 below white's 765. For example
// (255,200,200) sums to 655 and is ink, while (240,240,240) sums to 720 and is not.
bool isInk(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) < 3 * 255 - 60; }

// Share of the ink pixels of `ref` that find ink in `other` within one pixel.
double inkAgreement(const QImage& ref, const QImage& other)
{
    // The measure is one-sided: missing ink in `other` lowers it, but extra ink does not. Callers
    // run it both ways to catch both cases.
    long inked = 0, matched = 0;
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
            if (!isInk(ref.pixel(x, y)))
                continue;
            ++inked;
            bool found = false;
            // The 3x3 search stops at the first inked neighbour; valid() keeps neighbours outside
            // `other` from being read.
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    found = other.valid(xx, yy) && isInk(other.pixel(xx, yy));
                }
            matched += found;
        }
    // An image with no ink scores 0, so an empty reference fails every at-least-0.95 check instead
    // of passing.
    return inked ? double(matched) / inked : 0.0;
}

// Ink summed over the picture: anti-aliasing spreads it, but keeps the amount.
double inkMass(const QImage& img)
{
    // Each pixel adds its darkness, from 0 for white to 765 for black, so the sum compares total
    // ink however edges are smoothed.
    double m = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            m += 3 * 255 - qRed(p) - qGreen(p) - qBlue(p);
        }
    return m;
}

// The SVG is stretched to exactly `px`, so its pixels line up with the raster seal it is compared
// against.
QImage rasteriseSvg(const QString& file, QSize px)
{
    QSvgRenderer r(file);
    EXPECT_TRUE(r.isValid());
    QImage img(px, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p, QRectF(QPointF(0, 0), QSizeF(px)));
    return img;
}

// pdftoppm writes `prefix`.png because of -singlefile. If it fails, the test records the error
// output, and the image returned may be null.
QImage rasterisePdf(const QString& file)
{
    const QString prefix = file + ".raster";
    QProcess p;
    p.start("pdftoppm", {"-r", "96", "-png", "-singlefile", file, prefix});
    p.waitForFinished(20000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

QSizeF mediaBoxPoints(const QByteArray& pdf)
{
    // Only a box anchored at 0 0 matches. A missing match gives an empty size, which makes the
    // callers' near-checks fail.
    const QRegularExpression re(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
    // Latin-1 maps every byte to a character, so the PDF's binary streams cannot break the search.
    const auto m = re.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QSizeF svgSizeMm(const QByteArray& svg)
{
    // The width attribute must come before the height attribute, and both must be in millimetres.
    const QRegularExpression re(R"svg(<svg[^>]*width="([0-9.]+)mm" height="([0-9.]+)mm")svg");
    const auto m = re.match(QString::fromUtf8(svg));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

struct Saved {
    QString svg, pdf;
    // Both vector files use empty options; the raster comes from the stored seal with the
    // composition's own output options.
    QImage raster; // what the raster save would crop and turn
};

Saved saveBoth(SealComposition& c, const QTemporaryDir& dir, const QString& name)
{
    Saved s;
    s.svg = dir.filePath(name + ".svg");
    s.pdf = dir.filePath(name + ".pdf");
    EXPECT_TRUE(SaveSeal(c, s.svg, {}));
    EXPECT_TRUE(SaveSeal(c, s.pdf, {}));
    s.raster = PrepareSealImage(c.storedSeal(), OutputOptionsOf(c));
    return s;
}

} // namespace

TEST(VectorSeal, DefaultSealHasItsSizeInMillimetres)
{
    // At the design's own resolution: 96 dpi, and 300, which a file sized at a fixed 96
    // would miss.
    const struct {
        const char* dpi;
        int panel; // pixels: 40 mm and the panel's margin
        double mm; // the panel in millimetres
    } cases[] = {{"96", 161, 161 * 25.4 / 96}, {"300", 482, 482 * 25.4 / 300}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dpi);
        QTemporaryDir dir;
        SealComposition c;
        set(c, "se_qxd", k.dpi);
        c.design().setChecked("chk_cut", false);
        const Saved s = saveBoth(c, dir, "seal");
        const QSize panel = c.panelSize();
        // The expected millimetres are derived from the panel size, so a different panel size ends
        // this case before those checks run.
        ASSERT_EQ(panel, QSize(k.panel, k.panel));

        const QSizeF pts = mediaBoxPoints(bytesOf(s.pdf));
        EXPECT_NEAR(pts.width(), k.mm * 72.0 / 25.4, 1.0);
        EXPECT_NEAR(pts.height(), k.mm * 72.0 / 25.4, 1.0);
        const QSizeF mm = svgSizeMm(bytesOf(s.svg));
        EXPECT_NEAR(mm.width(), k.mm, 0.001);
        EXPECT_NEAR(mm.height(), k.mm, 0.001);
        // The panel includes its margin, so the uncropped page is wider than the 40 mm seal.
        EXPECT_GT(mm.width(), 40.0);

        // cropped to the ink, the page is the raster seal's crop in millimetres
        const double mmPerPixel = 25.4 / QString(k.dpi).toInt();
        c.design().setChecked("chk_cut", true);
        const Saved cropped = saveBoth(c, dir, "cropped");
        const QSizeF cmm = svgSizeMm(bytesOf(cropped.svg));
        EXPECT_NEAR(cmm.width(), cropped.raster.width() * mmPerPixel, 0.001);
        EXPECT_NEAR(cmm.height(), cropped.raster.height() * mmPerPixel, 0.001);
        EXPECT_NEAR(mediaBoxPoints(bytesOf(cropped.pdf)).width(), cropped.raster.width() * mmPerPixel * 72.0 / 25.4,
                    1.0);
        // Cropping to the ink must shrink the page below the panel's size.
        EXPECT_LT(cmm.width(), mm.width());
    }
}

TEST(VectorSeal, RasterisedFilesHaveInkWhereTheRasterSealHasInk)
{
    const struct {
        const char* name;
        std::function<void(SealComposition&)> design;
    } cases[] = {
        {"default", [](SealComposition&) {}},
        {"hatched-oval", hatchedOval},
        {"rotated-free-texts", rotatedFreeTexts},
        {"turned-output", [](SealComposition& c) { set(c, "se_xzjd", "30"); }},
    };
    // All cases share one folder; each case's name keeps its files apart.
    QTemporaryDir dir;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SealComposition c;
        k.design(c);
        const Saved s = saveBoth(c, dir, k.name);
        ASSERT_FALSE(s.raster.isNull());
        // Requiring more than 100 ink pixels keeps the agreement checks from passing on an almost
        // blank seal.
        ASSERT_GT(InkCount(s.raster), 100);

        const QImage svg = rasteriseSvg(s.svg, s.raster.size());
        const QImage pdf = rasterisePdf(s.pdf);
        // pdftoppm renders at 96 dpi, so the page matches the raster seal to within a pixel only
        // while the seal is at 96 dpi.
        EXPECT_NEAR(pdf.width(), s.raster.width(), 1);
        EXPECT_NEAR(pdf.height(), s.raster.height(), 1);
        for (const QImage* v : {&svg, &pdf}) {
            EXPECT_GE(inkAgreement(s.raster, *v), 0.95);
            EXPECT_GE(inkAgreement(*v, s.raster), 0.95); // and no ink of its own
        }

        const QByteArray text = bytesOf(s.svg);
        // Text must be drawn as outlines and nothing may fall back to an embedded picture.
        EXPECT_FALSE(text.contains("<text"));
        EXPECT_FALSE(text.contains("<image"));
    }
}

TEST(VectorSeal, EveryKindOfHatchLineFollowsTheRasterHatch)
{
    // rows, columns, both diagonals, crossings, dots and an irregular weave
    const struct {
        int style;
        const char* name;
    } styles[] = {{0, "Horizontal"},       {1, "Vertical"},         {3, "BackwardDiagonal"},
                  {4, "Cross"},            {5, "DiagonalCross"},    {12, "50Percent"},
                  {21, "DarkUpwardDiagonal"}, {29, "DarkHorizontal"}, {40, "Weave"}};
    QTemporaryDir dir;
    for (const auto& st : styles) {
        SCOPED_TRACE(st.name);
        SealComposition c;
        ClearDesign(c);
        set(c, "e_line", "12");
        set(c, "cb_bktc", QString::number(st.style + 1));
        set(c, "e_tmd", "100"); // ink as strong as the raster's
        const QString out = dir.filePath(QString("%1.svg").arg(st.name));
        ASSERT_TRUE(SaveSeal(c, out, {}));
        const QImage raster = PrepareSealImage(c.storedSeal(), OutputOptionsOf(c));
        const QImage svg = rasteriseSvg(out, raster.size());
        EXPECT_GE(inkAgreement(raster, svg), 0.95);
        EXPECT_GE(inkAgreement(svg, raster), 0.95);
        // as much ink as the raster hatch, not a filled ring
        EXPECT_NEAR(inkMass(svg) / inkMass(raster), 1.0, 0.2);
    }
}

TEST(VectorSeal, PictureOutlineStaysAPicture)
{
    QTemporaryDir dir;
    QImage pic(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pic.setPixel(x, y, qRgb(x * 16, y * 16, 128)); // far more colours than a hatch
    const QString picFile = dir.filePath("outline.png");
    SavePngFile(pic, picFile, false, clWhite);

    SealComposition c;
    ClearDesign(c);
    set(c, "e_line", "12");
    // The picture's file name is stored before the style is set, so it is already there when set()
    // reports the style change.
    c.design().setText("cb_bktc.Hint", picFile);
    set(c, "cb_bktc", "54");
    set(c, "e_tmd", "100");
    const QString out = dir.filePath("outline.svg");
    ASSERT_TRUE(SaveSeal(c, out, {}));
    EXPECT_TRUE(bytesOf(out).contains("<image"));
    const QImage raster = PrepareSealImage(c.storedSeal(), OutputOptionsOf(c));
    const QImage svg = rasteriseSvg(out, raster.size());
    EXPECT_GE(inkAgreement(raster, svg), 0.95);
    EXPECT_GE(inkAgreement(svg, raster), 0.95);
}

TEST(VectorSeal, ColoursAreExactAndTheSealOpacityIsOne)
{
    QTemporaryDir dir;
    SealComposition c;
    const Saved s = saveBoth(c, dir, "colour");
    const QByteArray svg = bytesOf(s.svg);
    EXPECT_TRUE(svg.contains("fill=\"#ff0000\""));
    // Opacity is applied to one group, not to each fill, so shapes that overlap inside the group
    // are not darkened twice.
    EXPECT_TRUE(svg.contains("<g opacity=\"0.75\">"));
    EXPECT_FALSE(svg.contains("fill-opacity"));

    // the star's centre, where nothing overlaps: red at 75 % over white
    const QImage pdf = rasterisePdf(s.pdf);
    const QPoint centre(pdf.width() / 2, pdf.height() / 2);
    const QRgb p = pdf.pixel(centre);
    EXPECT_EQ(qRed(p), 255);
    // Red at 75 % over white leaves green and blue at 255 − 0.75 × 255 ≈ 64.
    EXPECT_NEAR(qGreen(p), 64, 2);
    EXPECT_NEAR(qBlue(p), 64, 2);
    // where texts cross the ring or a glyph's outline crosses its fill, nothing is
    // inked twice: no pixel is darker than the ink at 75 %
    int darkest = 255;
    for (int y = 0; y < pdf.height(); ++y)
        for (int x = 0; x < pdf.width(); ++x)
            darkest = std::min(darkest, qGreen(pdf.pixel(x, y)));
    // If two layers were each drawn at 75 %, green would fall to about 255 × 0.25 × 0.25 ≈ 16. The
    // floor of 62 rules that out.
    EXPECT_GE(darkest, 62);

    set(c, "e_tmd", "100");
    const Saved opaque = saveBoth(c, dir, "opaque");
    // With e_tmd at 100 the SVG carries no opacity at all, and the centre comes back as pure red.
    EXPECT_FALSE(bytesOf(opaque.svg).contains("opacity"));
    // The mask drops the alpha byte so that only the colour is compared.
    EXPECT_EQ(rasterisePdf(opaque.pdf).pixel(centre) & 0xFFFFFF, 0xFF0000u);
}

TEST(VectorSeal, BinarizedSaveTurnsInkBlack)
{
    QTemporaryDir dir;
    SealComposition c;
    const QString out = dir.filePath("bin.svg");
    ASSERT_TRUE(SaveSealBinarized(c, out, {}));
    const QByteArray svg = bytesOf(out);
    EXPECT_TRUE(svg.contains("fill=\"#000000\""));
    EXPECT_FALSE(svg.contains("fill=\"#ff0000\""));
    // The binarized save must not leave the composition's binarizedSave flag set.
    EXPECT_FALSE(c.binarizedSave);
}

TEST(VectorSeal, ExternalPictureIsEmbeddedAsAnImage)
{
    QTemporaryDir dir;
    QImage pic(40, 30, QImage::Format_RGB32);
    pic.fill(Qt::white);
    {
        QPainter p(&pic);
        p.fillRect(5, 5, 30, 20, QColor(0, 0, 255));
    }
    const QString picFile = dir.filePath("logo.png");
    SavePngFile(pic, picFile, false, clWhite);

    SealComposition c;
    // Turning off the star keeps the centre pixel on the picture.
    c.design().setChecked("chk_star_s", false); // the star would cover the picture's middle
    c.ControlChanged("chk_star_s");
    c.design().setText("btn_bmp", picFile);
    c.design().setChecked("chk_bmp", true);
    c.ControlChanged("chk_bmp");
    const Saved s = saveBoth(c, dir, "picture");
    const QByteArray svg = bytesOf(s.svg);
    EXPECT_EQ(svg.count("<image"), 1);
    EXPECT_FALSE(svg.contains("<text"));

    // the picture lands where the raster seal has it: blue in the middle
    const QImage r = rasteriseSvg(s.svg, s.raster.size());
    const QRgb mid = r.pixel(r.width() / 2, r.height() / 2);
    const QRgb want = s.raster.pixel(s.raster.width() / 2, s.raster.height() / 2);
    // The raster seal is checked for blue in its centre first, so the vector check that follows
    // has something real to agree with.
    EXPECT_GT(qBlue(want), qRed(want));
    EXPECT_GT(qBlue(mid), qRed(mid));
    EXPECT_GE(inkAgreement(s.raster, r), 0.95);
    EXPECT_GE(inkAgreement(s.raster, rasterisePdf(s.pdf)), 0.95);
}

TEST(VectorSeal, EffectsAreNoticedOnceAndLeftOut)
{
    QTemporaryDir dir;
    SealComposition c;
    // Cropping is off so that the wider, blurred raster seal cannot change the page size between
    // the plain and blurred saves.
    c.design().setChecked("chk_cut", false); // the blur widens the raster seal's ink
    QStringList notices;
    auto notice = [&](const QString& t) { notices << t; };
    ASSERT_TRUE(SaveSeal(c, dir.filePath("plain.svg"), {}, notice));
    EXPECT_TRUE(notices.isEmpty());

    set(c, "TrackBar1", "4");
    set(c, "TrackBar2", "30");
    ASSERT_TRUE(SaveSeal(c, dir.filePath("blurred.pdf"), {}, notice));
    // Each save with the effects on gives exactly one notice, the shared vector effects text.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first(), QString::fromUtf8(kVectorEffectsNotice));
    // the raster seal is blurred and brighter, the vector seal is the same as before
    ASSERT_TRUE(SaveSeal(c, dir.filePath("blurred.svg"), {}, notice));
    EXPECT_EQ(notices.size(), 2);
    // The effects are left out, so the SVG is byte for byte the plain one.
    EXPECT_EQ(bytesOf(dir.filePath("blurred.svg")), bytesOf(dir.filePath("plain.svg")));
}

TEST(VectorSeal, LargestSealStaysSmall)
{
    QTemporaryDir dir;
    SealComposition c;
    set(c, "e_width", "900");
    set(c, "e_height", "900");
    const Saved s = saveBoth(c, dir, "big");
    EXPECT_LT(QFileInfo(s.svg).size(), 300 * 1024);
    EXPECT_LT(QFileInfo(s.pdf).size(), 300 * 1024);
    // At 96 dpi the page width must match the raster seal's pixels converted to millimetres, and
    // it must be at least about 900 mm.
    EXPECT_NEAR(svgSizeMm(bytesOf(s.svg)).width(), s.raster.width() * 25.4 / 96, 0.001);
    EXPECT_GT(svgSizeMm(bytesOf(s.svg)).width(), 899.0);

    // a wide hatched outline of that size is still lines, not pixels
    set(c, "e_line", "40");
    set(c, "cb_bktc", "21"); // DarkDownwardDiagonal
    const Saved h = saveBoth(c, dir, "hatched");
    // A 40-pixel hatched outline at this size must still fit under 400 KiB, which a hatch written
    // out as pixels would exceed.
    EXPECT_LT(QFileInfo(h.svg).size(), 400 * 1024);
    EXPECT_LT(QFileInfo(h.pdf).size(), 400 * 1024);
}

TEST(VectorSeal, WritesAreAtomic)
{
    QTemporaryDir dir;
    SealComposition c;

    // an old file is replaced whole, nothing is left beside it
    const QString out = dir.filePath("seal.svg");
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_TRUE(SaveSeal(c, out, {}));
    EXPECT_TRUE(bytesOf(out).startsWith("<?xml"));
    // Listing hidden files as well means no temporary file may be left beside the result.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // a symbolic link is followed and kept
    const QString real = dir.filePath("real.pdf");
    const QString link = dir.filePath("link.pdf");
    // An empty target is created for the link to point to.
    QFile(real).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(SaveSeal(c, link, {}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The PDF goes into the link's target, and the link itself stays a link.
    EXPECT_TRUE(bytesOf(real).startsWith("%PDF"));

    // a folder of that name is not replaced
    const QString folder = dir.filePath("folder.svg");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.svg"));
    EXPECT_THROW(SaveSeal(c, folder, {}), QzError);
    // The save throws, and the folder is left in place.
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // a folder that does not exist is the program's error
    EXPECT_THROW(SaveSeal(c, dir.filePath("no/such/seal.pdf"), {}), QzError);

    // without a generation there is no vector seal; the old file stays
    c.design().setChecked("ck_refresh", false);
    try {
        SaveSeal(c, out, {});
        ADD_FAILURE() << "saved without a generation";
    } catch (const QzError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(kVectorNeedsGeneration));
    }
    EXPECT_TRUE(bytesOf(out).startsWith("<?xml"));
}

TEST(VectorSeal, ThePdfPageIsTheSealsExactSize)
{
    const struct {
        const char* name;
        int dpi;
        bool crop;
        int widthMm, heightMm;
    } cases[] = {
        {"panel at 96 dpi", 96, false, 40, 40},   // 161 px: 120.75 pt
        {"cropped at 96 dpi", 96, true, 40, 40},  // 153 px: 114.75 pt
        {"cropped at 300 dpi", 300, true, 40, 40},
        {"oval at 200 dpi", 200, false, 47, 31},
    };
    QTemporaryDir dir;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SealComposition c;
        set(c, "se_qxd", QString::number(k.dpi));
        set(c, "e_width", QString::number(k.widthMm));
        set(c, "e_height", QString::number(k.heightMm));
        c.design().setChecked("chk_cut", k.crop);
        const Saved s = saveBoth(c, dir, k.name);
        const QSizeF pts = mediaBoxPoints(bytesOf(s.pdf));
        // The tolerance of 0.0005 pt means the page equals the raster size exactly, with no
        // rounding to whole points.
        EXPECT_NEAR(pts.width(), s.raster.width() * 72.0 / k.dpi, 0.0005);
        EXPECT_NEAR(pts.height(), s.raster.height() * 72.0 / k.dpi, 0.0005);
        const QSizeF mm = svgSizeMm(bytesOf(s.svg));
        EXPECT_NEAR(pts.width() * 25.4 / 72, mm.width(), 0.0005);
        EXPECT_NEAR(pts.height() * 25.4 / 72, mm.height(), 0.0005);

        // the file reads without a complaint
        QProcess info;
        info.start("pdfinfo", {s.pdf});
        ASSERT_TRUE(info.waitForFinished(20000));
        EXPECT_EQ(info.exitCode(), 0);
        // pdfinfo must exit with code 0 and print nothing on its error output, not even a warning.
        EXPECT_EQ(info.readAllStandardError(), QByteArray());
    }
}

TEST(VectorSeal, PicturesInAPdfStayLossless)
{
    QTemporaryDir dir;
    QImage pic(40, 30, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int y = 4; y < 26; ++y)
        for (int x = 4; x < 36; ++x)
            pic.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 255) : qRgb(0, 160, 0)); // a fine check
    const QString picFile = dir.filePath("logo.png");
    SavePngFile(pic, picFile, false, clWhite);

    SealComposition c;
    ClearDesign(c);
    set(c, "e_tmd", "100");
    c.design().setText("btn_bmp", picFile);
    c.design().setChecked("chk_bmp", true);
    c.ControlChanged("chk_bmp");
    const Saved s = saveBoth(c, dir, "picture");

    QProcess list;
    list.start("pdfimages", {"-list", s.pdf});
    ASSERT_TRUE(list.waitForFinished(20000));
    ASSERT_EQ(list.exitCode(), 0) << "pdfimages (poppler-utils) is needed";
    const QString images = QString::fromLatin1(list.readAllStandardOutput());
    // pdfimages must list no JPEG-compressed image.
    EXPECT_FALSE(images.contains("jpeg")) << images.toStdString();
    EXPECT_TRUE(images.contains(" image ")) << images.toStdString();

    // drawn at its own pixels, the check comes back exactly (pdftoppm smooths pictures
    // that have a soft mask; cairo draws them as they are)
    QProcess cairo;
    cairo.start("pdftocairo", {"-r", "96", "-png", "-singlefile", s.pdf, s.pdf + ".cairo"});
    ASSERT_TRUE(cairo.waitForFinished(20000));
    const QImage page = QImage(s.pdf + ".cairo.png").convertToFormat(QImage::Format_RGB32);
    // The ink box is the union of every non-white pixel; uniting with the empty starting rectangle
    // just gives the pixel.
    const QRect ink = [&] {
        QRect r;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (!IsWhite(page.pixel(x, y)))
                    r |= QRect(x, y, 1, 1);
        return r;
    }();
    // Any scaling of the picture would change the 32 × 22 box.
    ASSERT_EQ(ink.size(), QSize(32, 22));
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            // The check began at (4,4), where x + y is even and the pixel is green. Taking parity
            // from the box's corner therefore reproduces the same pattern.
            const QRgb want = (x - ink.left() + y - ink.top()) % 2 ? qRgb(0, 0, 255) : qRgb(0, 160, 0);
            ASSERT_EQ(page.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
        }
}
