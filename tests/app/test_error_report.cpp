/*
 * Checks how an error message becomes the text shown to the user, and that guarded() catches both
 * QzError and standard exceptions, hands each message to the installed reporter and then returns
 * normally.
 */
#include "app/ErrorReport.h"
#include "elements/QzTypes.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <stdexcept>

using namespace qzs;

TEST(ErrorReportText, AppendsFullStopOnlyAfterCharactersSortingAboveIt)
{
    const struct {
        QString message, shown;
    } cases[] = {
        {"图像加载失败!", "图像加载失败!"},
        {"abc", "abc."},
        {"", ""},
        {"x,", "x,"},   // ',' sorts before '.'
        {"x.", "x."},
        {"x/", "x/."},  // '/' sorts after '.'
        {"目录不能被建立!\r\n/tmp/a", "目录不能被建立!\r\n/tmp/a."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorReportText(c.message), c.shown) << c.message.toStdString();
}

TEST(ErrorReport, GuardedHandlerReportsItsErrorAndReturns)
{
    QStringList shown;
    SetErrorReporter([&](const QString& t) { shown << t; });
    guarded([] { throw QzError("文件不存在!/x.png"); });
    guarded([] { throw std::runtime_error("disk full"); });
    // A handler that throws nothing reports nothing, so exactly two texts are expected.
    guarded([] {});
    // The reporter is cleared while `shown` still exists, because the lambda holds a reference to
    // it.
    SetErrorReporter({});
    EXPECT_EQ(shown, QStringList({"文件不存在!/x.png.", "disk full."}));
}
