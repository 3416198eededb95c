#include "platform/process.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QDir>

TEST(Process, DefaultHandlerGetsAddressesAsTheyStandAndPathsAsFiles) {
    EXPECT_EQ(DefaultHandlerUrl("https://example.org/a?b=1").toString(), "https://example.org/a?b=1");
    EXPECT_EQ(DefaultHandlerUrl("mailto:someone@example.org").toString(), "mailto:someone@example.org");
    EXPECT_EQ(DefaultHandlerUrl("/tmp/a b;rm x.pdf").toLocalFile(), "/tmp/a b;rm x.pdf");
    EXPECT_EQ(DefaultHandlerUrl("docs\\help.html").toLocalFile(), QDir::current().absoluteFilePath("docs/help.html"));
}

TEST(Process, RecorderReceivesRequestsInPlaceOfTheDesktop) {
    QStringList requests;
    SetOpenRequestRecorder([&](const QString& target) { requests << target; });
    OpenWithDefaultHandler("/tmp/x.txt");
    SetOpenRequestRecorder({});
    EXPECT_EQ(requests, QStringList{"/tmp/x.txt"});
}
