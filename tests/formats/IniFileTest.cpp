// The INI component on real files: whole-file write back, kept bytes, failed writes.
#include "formats/FormatValues.h"
#include "formats/TFastIniFile.h"
#include "OrdinaryUser.h"
#include "Printers.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

using namespace qzs;

namespace {

// Files of this process may not grow beyond `bytes` while it lives; a write past the
// limit fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    // Runs TFastIniFile against real files in temporary folders: an absent file, saving only when
    // modified, keeping the program's own bytes, moving hand-edited files to CR LF, and refusing
    // oversized input. Failed saves are caused by a folder standing where the file should be, a
    // missing folder, a read-only folder used by an ordinary user, and a file size limit from
    // FileSizeLimit. Each failure must raise QzError, keep the old file, leave no temporary file
    // and keep Modified true so that a later UpdateFile can retry. readAll, writeAll and
    // writeDesign prepare and inspect the files.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // SIGXFSZ is ignored before the limit is lowered, because its default action ends the
        // process. The old handler is saved for the destructor.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered, so the destructor can restore the saved one.
        limit.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An absent or unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT returns only from this helper, so the caller goes on after a failed setup.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A small design section as the store holds it.
void writeDesign(TFastIniFile& ini, const QString& section, const QString& name)
{
    // With first at 0 the section reads as encoded, and the 99 empty encoded texts give it many
    // keys. The path is written with WriteString, so it is read back with ReadString.
    ini.WriteString(section, "first", "0");
    ini.WriteString(section, "name", name);
    ini.WriteString(section, "ImgQxd", "96");
    WriteColor(ini, section, "color", clWindowText);
    WriteStringFlag(ini, section, "tm", true);
    WriteEncodedText(ini, section, "arc_1", QStringLiteral("北京栩岚印坊😀"));
    WriteFont(ini, section, "hxwz_font1", FontValue::pixels(QStringLiteral("宋体"), 29));
    ini.WriteString(section, "star_bmp_filename", QStringLiteral("/home/用户/图片 1.png"));
    for (int i = 1; i <= 99; ++i)
        WriteEncodedText(ini, section, QStringLiteral("zywz_%1").arg(i), QString());
}

} // namespace

TEST(IniFile, AbsentFileIsEmptyAndIsCreatedOnWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("QzStampora.ini");
    // An absent file loads as empty without error. UpdateFile writes only while Modified is true
    // and clears it after a successful save.
    TFastIniFile ini(path);
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    ini.UpdateFile(); // nothing changed: nothing written
    EXPECT_FALSE(QFile::exists(path));
    ini.WriteInteger("system", "form", 0);
    ini.UpdateFile();
    EXPECT_EQ(readAll(path), QByteArray("[system]\r\nform=0\r\n"));
    EXPECT_FALSE(ini.Modified());
}

TEST(IniFile, ProgramWrittenFileKeepsItsBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("QzStampora.ini");
    {
        TFastIniFile ini(path);
        writeDesign(ini, "1", QStringLiteral("财务章"));
        writeDesign(ini, "2", QStringLiteral("合同章"));
        ini.UpdateFile();
    }
    const QByteArray written = readAll(path);
    ASSERT_FALSE(written.isEmpty());
    // The count check catches any LF that has no CR before it.
    EXPECT_FALSE(written.contains("\n\n")) << "every line ends in CR LF";
    EXPECT_EQ(written.count('\n'), written.count("\r\n"));

    // Loaded and written with the values it holds: nothing changes, nothing is written.
    TFastIniFile again(path);
    // Each write repeats a value already stored, including raw bytes copied straight from ReadRaw,
    // so none of them may mark the store modified.
    again.WriteString("1", "name", QStringLiteral("财务章"));
    WriteColor(again, "1", "color", clWindowText);
    again.WriteRaw("1", "arc_1", *again.ReadRaw("1", "arc_1"));
    WriteFont(again, "2", "hxwz_font1", FontValue::pixels(QStringLiteral("宋体"), 29));
    EXPECT_FALSE(again.Modified());

    // A change taken back again rewrites the file with the very same bytes.
    again.WriteString("2", "name", "x");
    again.WriteString("2", "name", QStringLiteral("合同章"));
    EXPECT_TRUE(again.Modified());
    again.UpdateFile();
    EXPECT_EQ(readAll(path), written);

    const TFastIniFile check(path);
    EXPECT_EQ(ReadEncodedText(check, "2", "arc_1"), QStringLiteral("北京栩岚印坊😀"));
    EXPECT_EQ(check.ReadString("2", "star_bmp_filename", ""), QStringLiteral("/home/用户/图片 1.png"));
    EXPECT_EQ(check.ReadSections(), (QStringList{"1", "2"}));
}

TEST(IniFile, ForeignFileIsRewrittenInCrLfWithCommentsKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("edited.ini");
    // The hand-written file has LF endings, a hex value and no final line end. After the save
    // every line ends in CR LF, the hex text is kept as written, the comment keeps its column and
    // tm goes after ImgQxd.
    writeAll(path, "; edited by hand\n[1]\nname=old   ; note\nImgQxd=0x60\n\n[other]\nkeep=me");
    TFastIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("1", "ImgQxd", 0), 96);
    ini.WriteString("1", "name", "new");
    ini.WriteString("1", "tm", "1");
    ini.UpdateFile();
    EXPECT_EQ(readAll(path),
              QByteArray("; edited by hand\r\n[1]\r\nname=new   ; note\r\nImgQxd=0x60\r\ntm=1\r\n\r\n"
                         "[other]\r\nkeep=me\r\n"));
}

TEST(IniFile, FailedWriteRaisesAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    // A folder where the file should be.
    const QString blocked = dir.filePath("blocked.ini");
    // UpdateFile cannot replace a folder with a file, so the error starts with the save-failure
    // text and ends with the path.
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked.ini"));
    {
        TFastIniFile ini(blocked);
        ini.WriteString("1", "name", "x");
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "no error";
        } catch (const QzError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("文件保存失败!"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(blocked));
        }
        EXPECT_TRUE(QFileInfo(blocked).isDir());
        EXPECT_TRUE(ini.Modified()); // still to be written
    }
    // A folder that does not exist.
    {
        TFastIniFile ini(dir.filePath("missing/QzStampora.ini"));
        ini.WriteString("1", "name", "x");
        EXPECT_THROW(ini.UpdateFile(), QzError);
    }
    // This is checked after both failures: a failed save must not leave a temporary file in the
    // folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0) << "no temporary file left";
    // A write the system stops part-way, for root too: files may not grow beyond 64 bytes
    // (the signal that would end the process is ignored, so the write fails with EFBIG).
    {
        const QString path = dir.filePath("QzStampora.ini");
        const QByteArray old = "[1]\r\nname=old\r\n";
        writeAll(path, old);
        TFastIniFile ini(path);
        ini.WriteString("1", "name", QString(200, 'n'));
        {
            // 64 bytes lies between the old file's 15 bytes and the more than 200 of the new
            // content, so the write stops part-way. The message joins the save-failure text, the
            // system text for EFBIG, CR LF and the path.
            FileSizeLimit limit(64);
            try {
                ini.UpdateFile();
                ADD_FAILURE() << "no error";
            } catch (const QzError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("文件保存失败!") + QString::fromLocal8Bit(std::strerror(EFBIG))
                                           + "\r\n" + path);
            }
        }
        EXPECT_EQ(readAll(path), old);
        EXPECT_TRUE(ini.Modified());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"QzStampora.ini"});
        // With the limit gone, the store that is still modified saves on retry.
        ini.UpdateFile(); // without the limit
        EXPECT_EQ(TFastIniFile(path).ReadString("1", "name", ""), QString(200, 'n'));
    }
}

TEST(IniFile, ReadOnlyFolderRaisesAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    // Execute permission for others lets the ordinary user reach the subfolder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ExeOther));
    const QString sub = dir.filePath("ro");
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString path = sub + "/QzStampora.ini";
    const QByteArray old = "[1]\r\nname=old\r\n";
    writeAll(path, old);
    TFastIniFile ini(path);
    ini.WriteString("1", "name", "new");
    // readable and searchable by everyone, writable by nobody
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                   | QFileDevice::ExeOther);
    {
        // The save runs inside AsOrdinaryUser's scope, and the ASSERT stops the test if bound
        // reports false.
        test::AsOrdinaryUser user;
        ASSERT_TRUE(test::AsOrdinaryUser::bound());
        EXPECT_THROW(ini.UpdateFile(), QzError);
    }
    // Write permission comes back before the checks, so the folder can be listed and later
    // removed.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(QDir(sub).entryList(QDir::Files | QDir::Hidden), QStringList{"QzStampora.ini"});
}

TEST(IniFile, OversizedFileIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over MaxFileSize must make the constructor raise before any parsing.
        ASSERT_TRUE(f.resize(TFastIniFile::MaxFileSize + 1)); // sparse: costs no disk
    }
    try {
        TFastIniFile ini(path);
        ADD_FAILURE() << "no error";
    } catch (const QzError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("文件太大,不能读取!")));
    }

    QByteArray manyLines;
    // MaxLines plus one line breaks go one line over the limit, and SetBytes raises on them just
    // as the constructor does on an oversized file.
    manyLines.fill('\n', qsizetype(TFastIniFile::MaxLines) + 1);
    TFastIniFile ini;
    EXPECT_THROW(ini.SetBytes(manyLines), QzError);
}
