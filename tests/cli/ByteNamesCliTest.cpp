// The command line takes file names as bytes: GBK names that are not UTF-8 are read
// and written as given.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dirent.h>
#include <set>
#include <string>

#include "RawRun.h"

using namespace qzs::test;

namespace {

// GBK bytes: 条纹.png and 纹条.png (a lossy decoding makes one name of the two)
const QByteArray kFirst = "\xCC\xF5\xCE\xC6.png";
const QByteArray kSecond = "\xCE\xC6\xCC\xF5.png";

struct ByteDir : QTemporaryDir {
    QByteArray bytes() const { return QFile::encodeName(path()); }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        if (DIR* d = ::opendir(bytes().constData())) {
            while (const dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    found.insert(e->d_name);
            ::closedir(d);
        }
        return found;
    }
    // Qt cannot spell these names to remove them.
    ~ByteDir()
    {
        if (DIR* d = ::opendir(bytes().constData())) {
            while (const dirent* e = ::readdir(d))
                ::unlinkat(::dirfd(d), e->d_name, 0);
            ::closedir(d);
        }
    }
};

} // namespace

TEST(ByteNamesCli, TwoGbkNamesAreTwoFilesAndInfoReadsThem)
{
    ByteDir dir;
    const QByteArray first = dir.bytes() + '/' + kFirst;
    const QByteArray second = dir.bytes() + '/' + kSecond;
    const RawRun a = rawCli({"render", "-o", first, "--set", "ImgQxd=96"});
    ASSERT_EQ(a.code, 0) << a.errText().toStdString();
    const RawRun b = rawCli({"render", "-o", second, "--set", "ImgQxd=200"});
    ASSERT_EQ(b.code, 0) << b.errText().toStdString();
    EXPECT_EQ(dir.names(), (std::set<std::string>{kFirst.toStdString(), kSecond.toStdString()}));

    const RawRun info = rawCli({"info", second});
    EXPECT_EQ(info.code, 0) << info.errText().toStdString();
    EXPECT_TRUE(info.out.startsWith("type=png\n")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("\ndpi_x=200\n")) << info.out.toStdString();

    // A tool reads one and writes the other.
    const RawRun soften = rawCli({"soften", first, second});
    EXPECT_EQ(soften.code, 0) << soften.errText().toStdString();
    EXPECT_EQ(dir.names().size(), 2u);
}
