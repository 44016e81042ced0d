// Writes the bash completion with every key a stored design has, as --set takes them.
#include "formats/FormatStore.h"
#include "formats/TFastIniFile.h"
#include "seal/SealComposition.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

using namespace qzs;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_completion TEMPLATE OUT\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "gen_completion: cannot read %s\n", argv[1]);
        return 1;
    }
    // A default composition saved into a scratch section "k" yields every key that SaveFormat
    // writes.
    SealComposition c;
    TFastIniFile scratch;
    SaveFormat(c, scratch, "k", "k");
    QStringList keys;
    // "first" and "name" are skipped, compared without case, because the section name and the slot
    // name are not design keys.
    for (const QString& key : scratch.ReadSection("k"))
        if (key.compare("first", Qt::CaseInsensitive) != 0 && key.compare("name", Qt::CaseInsensitive) != 0)
            keys << key;
    QByteArray text = in.readAll();
    // Every "@KEYS@" in the template is replaced by the keys joined with single spaces.
    text.replace("@KEYS@", keys.join(' ').toUtf8());
    QFile out(QString::fromLocal8Bit(argv[2]));
    // A short write is treated as a failure, the same as a failed open.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
        std::fprintf(stderr, "gen_completion: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
