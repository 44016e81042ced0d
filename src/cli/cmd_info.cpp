// qzstampora-cli info FILE [--frame N]: what a picture file holds, as key=value lines.
#include <cstdio>
#include <QTextStream>

#include "cli/Commands.h"
#include "elements/QzTypes.h"
#include "raster/PictureLoad.h"

namespace {

int Usage()
{
    std::fputs("usage: qzstampora-cli info FILE [--frame N]\n", stderr);
    return 2;
}

} // namespace

int cmdInfo(const QStringList& args)
{
    QString file;
    int frame = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--frame")) {
            if (i + 1 >= args.size())
                return Usage();
            bool ok = false;
            frame = args[++i].toInt(&ok);
            if (!ok)
                return Usage();
        } else if (a.startsWith(QLatin1String("--")) || !file.isEmpty()) {
            return Usage();
        } else {
            file = a;
        }
    }
    if (file.isEmpty())
        return Usage();
    try {
        const int frames = qzs::CountImagesInFile(file);
        if (frame < 0)
            throw qzs::QzError(QStringLiteral("文件中图片序号不能小于0\r\n") + file);
        if (frame >= frames)
            throw qzs::QzError(QStringLiteral("文件中图片序号不能大于或等于") + QString::number(frames)
                               + QStringLiteral("\r\n") + file);
        const qzs::ImageParams p = qzs::ReadImageParams(file, frame);
        const qzs::TImageInfo info = qzs::GetImageInfo(file, frame);
        QTextStream out(stdout);
        out << "type=" << qzs::ImageFileTypeName(p.type) << '\n'
            << "width=" << info.width << '\n'
            << "height=" << info.height << '\n'
            << "dpi_x=" << info.dpiX << '\n'
            << "dpi_y=" << info.dpiY << '\n'
            << "frames=" << frames << '\n'
            << "bits=" << p.bitsPerSample << '\n'
            << "samples=" << p.samplesPerPixel << '\n';
        return 0;
    } catch (const qzs::QzError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
}
