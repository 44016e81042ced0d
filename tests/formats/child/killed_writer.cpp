// The writer the killed-writes test starts and kills: saves the store and the settings
// file in turn, each alternating between its two states, until it is killed.
// Usage: killed_writer FOLDER (prints "ready" once the files are open)
#include "KilledWrites.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

using namespace qzs;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    std::vector<TFastIniFile> inis;
    for (const QString& f : test::KilledWriteFiles(folder))
        inis.emplace_back(f);
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 0;; ++i)
        for (TFastIniFile& ini : inis) {
            test::FillKilledWrite(ini, i % 2 ? 'B' : 'A');
            ini.UpdateFile();
        }
}
