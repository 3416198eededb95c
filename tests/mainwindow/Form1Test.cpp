#include "mainwindow/Form1.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

TEST(Form1, StartsWithTheProgramCaptionAndCloses) {
    auto form = MakeShownWindow<Form1>(800, 600);
    EXPECT_EQ(form->windowTitle(), "Orvelline ver. 4.2.0");
    SaveWindowPicture(*form, "Form1_empty");
    EXPECT_TRUE(form->close());
}
