#include "app/Choosers.h"
#include "app/PrintPreview.h"
#include "app/SealController.h"
#include "app/Tf_main.h"
#include "elements/QzTypes.h"
#include "formats/FormatStore.h"
#include "formats/TFastIniFile.h"
#include "seal/SealComposition.h"
#include "seal/VectorExport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>

using namespace qzs;

namespace {

// A seal as a first start shows it, with stored keys changed the way the command line does.
void MakeSeal(SealComposition& c, const QList<QPair<QString, QString>>& keys)
{
    LoadFormat(c, TFastIniFile(), "0");
    TFastIniFile scratch;
    SaveFormat(c, scratch, "s", "s");
    for (const auto& [k, v] : keys)
        scratch.WriteString("s", k, v);
    LoadFormat(c, scratch, "s");
    c.Generate();
}

// Ink: anything clearly darker than the paper.
QRect InkBox(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qRed(row[x]) + qGreen(row[x]) + qBlue(row[x]) >= 3 * 200)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The first page of a PDF as pdftoppm draws it; with `cornerMm`, only that square of
// the page's top-left corner.
QImage Rasterise(const QString& pdf, int dpi, double cornerMm = 0)
{
    const QString base = pdf + ".page";
    QStringList args = {"-r", QString::number(dpi), "-png", "-singlefile"};
    if (cornerMm > 0) {
        const QString side = QString::number(int(std::ceil(cornerMm / 25.4 * dpi)));
        args << "-x" << "0" << "-y" << "0" << "-W" << side << "-H" << side;
    }
    QProcess p;
    p.start("pdftoppm", args << pdf << base);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QImage(base + ".png");
}

// The pictures of a PDF as pdfimages lists them, one line each (no header).
QStringList PdfImages(const QString& pdf)
{
    QProcess p;
    p.start("pdfimages", {"-list", pdf});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {"pdfimages failed"};
    QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return lines.mid(2);
}

// How far the left edge of the seal's ring jumps from one row to the next, at most,
// over the rows between a fifth and three fifths of its radius above its centre (where
// a smooth circle moves its edge by at most one pixel a row). A picture enlarged to the
// printer's pixels shows stairs as high as one of its own pixels.
int LargestEdgeStep(const QImage& page)
{
    const QRect ink = InkBox(page);
    const double cy = ink.center().y(), r = ink.height() / 2.0;
    int largest = 0, previous = -1;
    for (int y = int(cy - 0.6 * r); y <= int(cy - 0.2 * r); ++y) {
        int x = ink.left();
        while (x <= ink.right() && qRed(page.pixel(x, y)) + qGreen(page.pixel(x, y)) + qBlue(page.pixel(x, y)) >= 3 * 200)
            ++x;
        if (previous >= 0)
            largest = std::max(largest, std::abs(x - previous));
        previous = x;
    }
    return largest;
}

// Answers the PDF file dialog of the preview.
class PdfChooser : public Chooser {
public:
    explicit PdfChooser(QString file) : m_file(std::move(file)) { SetChooser(this); }
    ~PdfChooser() override { SetChooser(nullptr); }
    std::optional<TColor> chooseColor(QWidget*, std::optional<TColor>) override { return std::nullopt; }
    std::optional<FontValue> chooseFont(QWidget*, const FontValue&) override { return std::nullopt; }
    QString openFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, bool) override { return m_file; }

private:
    QString m_file;
};

// Runs `inside` on the print preview once it is open, then closes it; reports whether
// the preview was seen.
struct WhilePreviewOpen {
    std::function<void(QPrintPreviewDialog&, TPrintPanel&)> inside;
    bool seen = false;
    QTimer timer;
    explicit WhilePreviewOpen(std::function<void(QPrintPreviewDialog&, TPrintPanel&)> f) : inside(std::move(f))
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dlg = qobject_cast<QPrintPreviewDialog*>(w);
                if (!dlg || !dlg->isVisible())
                    continue;
                timer.stop();
                seen = true;
                if (auto* panel = dlg->findChild<TPrintPanel*>())
                    inside(*dlg, *panel);
                dlg->reject();
                return;
            }
        });
        timer.start();
    }
};

} // namespace

TEST(Print, NormalModePrintsTheSealAtItsTrueSizeAtTheMargins)
{
    QTemporaryDir dir;
    const struct {
        int sealDpi, printerDpi;
        double left, top;
    } cases[] = {{96, 300, 20, 30}, {300, 600, 55.5, 12.5}, {96, 1200, 0, 0}, {200, 72, 100, 150}};
    for (const auto& k : cases)
        for (bool outlines : {false, true}) {
            SCOPED_TRACE(k.sealDpi * 10000 + k.printerDpi);
            SCOPED_TRACE(outlines ? "outlines" : "picture");
            SealComposition c;
            MakeSeal(c, {{"ImgQxd", QString::number(k.sealDpi)}});
            PrintConfig config;
            config.settings.marginLeft = k.left;
            config.settings.marginTop = k.top;
            auto vector = outlines ? RecordPrintSeal(c) : std::nullopt;
            ASSERT_EQ(vector.has_value(), outlines);
            TPrintPreview preview(c.preview(), k.sealDpi, config, nullptr, std::move(vector));

            const QString pdf = dir.filePath(QString("seal%1-%2.pdf").arg(k.printerDpi).arg(outlines));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setResolution(k.printerDpi);
            printer.setPageLayout(config.page);
            preview.paint(&printer);
            ASSERT_GT(QFileInfo(pdf).size(), 0);

            const int scan = 254; // 10 pixels a millimetre
            const QImage page = Rasterise(pdf, scan);
            ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) is needed";
            EXPECT_NEAR(page.width() * 25.4 / scan, 210, 0.2);
            const QRect ink = InkBox(page);
            const double mm = 25.4 / scan;
            EXPECT_NEAR(ink.width() * mm, 40, 0.5);
            EXPECT_NEAR(ink.height() * mm, 40, 0.5);
            // The image itself starts at the margins; its ink sits a little inside it.
            const QRect inImage = InkBox(preview.printImage());
            EXPECT_NEAR(ink.left() * mm, k.left + inImage.left() * 25.4 / k.sealDpi, 0.3);
            EXPECT_NEAR(ink.top() * mm, k.top + inImage.top() * 25.4 / k.sealDpi, 0.3);
        }
}

TEST(Print, OutlinesPrintSharpAtThePrintersResolution)
{
    QTemporaryDir dir;
    SealComposition c;
    MakeSeal(c, {{"tm", "0"}, {"color", QString::number(0x00FFFF)}}); // a yellow inside
    const QString outlinesPdf = dir.filePath("outlines.pdf"), picturePdf = dir.filePath("picture.pdf");
    TPrintPreview(c.preview(), 96, {}, nullptr, RecordPrintSeal(c)).printToPdf(outlinesPdf);
    TPrintPreview(c.preview(), 96, {}).printToPdf(picturePdf);

    // Outlines: no picture at all in the file.
    EXPECT_EQ(PdfImages(outlinesPdf), QStringList());
    const QImage outlines = Rasterise(outlinesPdf, 600, 60); // the seal sits at the margins
    ASSERT_FALSE(outlines.isNull());
    const double mm = 25.4 / 600;
    EXPECT_NEAR(InkBox(outlines).width() * mm, 40, 0.3);
    EXPECT_LE(LargestEdgeStep(outlines), 2);
    // the background colour of a seal that is not see-through
    const QRect ring = InkBox(outlines);
    EXPECT_EQ(outlines.pixel(ring.left() + ring.width() / 5, ring.center().y()) & 0xFFFFFF, 0xFFFF00u);

    // The picture: its own 96-dpi pixels, enlarged.
    const QImage picture = Rasterise(picturePdf, 600, 60);
    EXPECT_NEAR(InkBox(picture).width() * mm, 40, 0.3);
    EXPECT_GE(LargestEdgeStep(picture), 5);
}

TEST(Print, NothingIsPrintedAsJpeg)
{
    QTemporaryDir dir;
    SealComposition c;
    MakeSeal(c, {{"texiao1", "3"}}); // a blur: only the bitmap shows it
    EXPECT_FALSE(RecordPrintSeal(c).has_value());
    const QString pdf = dir.filePath("blurred.pdf");
    TPrintPreview(c.preview(), 96, {}).printToPdf(pdf);
    const QStringList images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1) << images.join('\n').toStdString();
    EXPECT_FALSE(images[0].contains("jpeg")) << images[0].toStdString();
    EXPECT_TRUE(images[0].contains(" image ")) << images[0].toStdString();
    // at its own pixels, and exactly them: the print image, scanned at its resolution
    EXPECT_TRUE(images[0].contains(QString(" %1 ").arg(c.preview().width())));

    // with the effect gone, the outlines come back
    MakeSeal(c, {});
    EXPECT_TRUE(RecordPrintSeal(c).has_value());
    // and not while generating is switched off: the preview is all there is
    c.design().setChecked("ck_refresh", false);
    EXPECT_FALSE(RecordPrintSeal(c).has_value());
}

TEST(Print, PdfOutputNeedsNoPrinterAndKeepsTheOldFileOnFailure)
{
    QTemporaryDir dir;
    SealComposition c;
    MakeSeal(c, {{"frame_width1", "30"}, {"frame_height1", "30"}});
    PrintConfig config;
    config.settings.position = PrintPosition::BottomRight;
    config.page = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF());
    TPrintPreview preview(c.preview(), 96, config);
    const QString pdf = dir.filePath("out.pdf");
    preview.printToPdf(pdf);
    const QImage page = Rasterise(pdf, 254);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width() / 10.0, 210, 0.3); // A5 landscape
    EXPECT_NEAR(page.height() / 10.0, 148, 0.3);
    const QRect ink = InkBox(page);
    EXPECT_NEAR(ink.width() / 10.0, 30, 0.5);
    const QRect inImage = InkBox(preview.printImage());
    const double imageRight = (preview.printImage().width() - 1 - inImage.right()) * 25.4 / 96;
    EXPECT_NEAR(210 - 10 - (ink.right() + 1) / 10.0, imageRight, 0.3);

    // A folder cannot be written as a PDF; nothing is left behind.
    EXPECT_THROW(preview.printToPdf(dir.filePath("no/such/folder/out.pdf")), QzError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // out.pdf and its page
}

TEST(Print, TransparentSealsPrintOnWhiteAndRotatedOnesTurned)
{
    SealComposition c;
    // Yellow background, visible only when the seal is not transparent.
    const QString yellow = QString::number(0x00FFFF);
    MakeSeal(c, {{"color", yellow}, {"tm", "0"}});
    const QPoint blank(40, 75); // inside the ring, clear of texts and the star
    ASSERT_EQ(TPrintPreview(c.preview(), 96, {}).printImage().pixel(blank), qRgb(255, 255, 0));
    MakeSeal(c, {{"color", yellow}, {"tm", "1"}});
    const QImage print = TPrintPreview(c.preview(), 96, {}).printImage();
    EXPECT_EQ(print.pixel(blank), qRgb(255, 255, 255));
    EXPECT_EQ(print.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_FALSE(print.hasAlphaChannel());

    MakeSeal(c, {{"xzjd", "45"}});
    const QImage turned = TPrintPreview(c.preview(), 96, {}).printImage();
    EXPECT_EQ(turned.size(), c.preview().size());
    EXPECT_GT(turned.width(), 161 + 40);
}

TEST(Print, MarginsSurviveARestartThroughPrintCfg)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath("Print.cfg");
    SealComposition c;
    MakeSeal(c, {});
    ASSERT_FALSE(QFileInfo::exists(cfg));

    PrintSettings changed;
    changed.marginLeft = 37.5;
    changed.marginTop = 81;
    changed.marginRight = 3;
    changed.marginBottom = 4;
    changed.position = PrintPosition::CenterRight;
    changed.sizeMode = PrintSizeMode::SpecifiedSize;
    changed.width = 55;
    changed.height = 44;
    changed.gamma = 1.8;
    PrintSettings first;
    {
        WhilePreviewOpen w([&](QPrintPreviewDialog&, TPrintPanel& panel) {
            first = panel.settings();
            panel.setSettings(changed);
        });
        ShowPrintPreview(c.preview(), 96, nullptr, cfg);
        ASSERT_TRUE(w.seen);
    }
    // The first preview starts in "Normal" with the defaults, and closing writes the file.
    EXPECT_EQ(first, PrintSettings());
    EXPECT_EQ(first.sizeMode, PrintSizeMode::Normal);
    ASSERT_TRUE(QFileInfo::exists(cfg));

    PrintSettings second;
    {
        WhilePreviewOpen w([&](QPrintPreviewDialog&, TPrintPanel& panel) { second = panel.settings(); });
        ShowPrintPreview(c.preview(), 96, nullptr, cfg);
        ASSERT_TRUE(w.seen);
    }
    EXPECT_EQ(second, changed);
}

TEST(Print, AnEmptyPrintCfgIsReplacedByTheDefaults)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath("Print.cfg");
    {
        QFile f(cfg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SealComposition c;
    MakeSeal(c, {});
    PrintSettings shown;
    shown.marginLeft = -1;
    WhilePreviewOpen w([&](QPrintPreviewDialog&, TPrintPanel& panel) { shown = panel.settings(); });
    ShowPrintPreview(c.preview(), 96, nullptr, cfg);
    ASSERT_TRUE(w.seen);
    EXPECT_EQ(shown, PrintSettings());
    EXPECT_GT(QFileInfo(cfg).size(), 0);
    EXPECT_EQ(ReadPrintConfig(cfg).settings, PrintSettings());
}

TEST(Print, AnEmptyPrintCfgThatCannotBeDeletedStopsThePreview)
{
    // A file of size 0 that nobody can delete, not even root.
    const QString cfg = "/proc/version";
    if (!QFileInfo(cfg).isFile() || QFileInfo(cfg).size() != 0)
        GTEST_SKIP() << "no undeletable empty file here";
    SealComposition c;
    MakeSeal(c, {});
    WhilePreviewOpen w([](QPrintPreviewDialog&, TPrintPanel&) {});
    try {
        ShowPrintPreview(c.preview(), 96, nullptr, cfg);
        FAIL() << "no error";
    } catch (const QzError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("文件删除失败\r\n") + cfg);
    }
    QApplication::processEvents();
    EXPECT_FALSE(w.seen);
}

TEST(Print, PrintCfgFromOutsideNeverBreaksThePreview)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath("Print.cfg");
    const QByteArray cases[] = {
        "[Print]\r\nMarginLeft=abc\r\nPosition=77\r\nSizeMode=-3\r\nGamma=0\r\nPaper=99999\r\nOrientation=5\r\n",
        "garbage without sections \x01\x02\xff\r\n",
        "[Print]\r\nPaper=126\r\nPaperWidth=100\r\nPaperHeight=50\r\nOrientation=1\r\n",
    };
    for (const QByteArray& bytes : cases) {
        QFile f(cfg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const PrintConfig pc = ReadPrintConfig(cfg);
        PrintSettings expected;
        expected.gamma = PrintSettings::MinGamma;
        if (bytes.contains("Gamma"))
            EXPECT_EQ(pc.settings, expected);
        else
            EXPECT_EQ(pc.settings, PrintSettings());
        EXPECT_FALSE(pc.page.pageSize().size(QPageSize::Millimeter).isEmpty());
    }
    // The custom paper of the last case is kept.
    const PrintConfig pc = ReadPrintConfig(cfg);
    EXPECT_NEAR(pc.page.pageSize().size(QPageSize::Millimeter).width(), 100, 0.01);
    EXPECT_EQ(pc.page.orientation(), QPageLayout::Landscape);
}

TEST(Print, PrintCfgLivesInTheConfigurationFolder)
{
    // Never beside the program, even where the program's folder is writable (the tests'
    // build folder is).
    EXPECT_EQ(DefaultPrintSettingsFile(), QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/QzStampora/Print.cfg");
}

TEST(Print, TheMenuItemPrintsTheSealThePreviewShows)
{
    // The menu uses the Print.cfg of the configuration folder; whatever was there is put back.
    const QString cfg = DefaultPrintSettingsFile();
    QFile old(cfg);
    const bool existed = old.exists();
    const QByteArray before = existed && old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
    old.close();
    const auto restore = qScopeGuard([&] {
        QFile f(cfg);
        if (existed && f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(before);
        else if (!existed)
            f.remove();
    });

    QFile::remove(FormatFileFor("0"));
    SealController c;
    c.window().FormShow();
    c.window().finishStartup();
    QSize shown;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("menu.pdf");
    PdfChooser chooser(pdf);
    WhilePreviewOpen w([&](QPrintPreviewDialog& dlg, TPrintPanel& panel) {
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("图章打印"));
        shown = c.composition().preview().size();
        panel.findChild<QPushButton*>("btn_pdf")->click();
    });
    c.window().action("N42")->trigger();
    EXPECT_TRUE(w.seen);
    EXPECT_EQ(shown, QSize(161, 161));
    EXPECT_TRUE(QFileInfo(cfg).size() > 0);
    // The menu prints the outlines: sharp, true to size, no picture in the file.
    EXPECT_EQ(PdfImages(pdf), QStringList());
    const QImage page = Rasterise(pdf, 600, 60);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(InkBox(page).width() * 25.4 / 600, 40, 0.3);
    EXPECT_LE(LargestEdgeStep(page), 2);
}
