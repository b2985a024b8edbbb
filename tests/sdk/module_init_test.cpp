// Nested module entry and exit, and the hooks that run at the outermost pair only.
#include "sdk/module_init.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;

namespace {

std::string calls;
bool enterResult = true;

bool firstEnter()
{
    calls += "E1 ";
    return enterResult;
}
bool secondEnter()
{
    calls += "E2 ";
    return true;
}
bool firstExit()
{
    calls += "X1 ";
    return true;
}
bool secondExit()
{
    calls += "X2 ";
    return true;
}

ModuleInitializer registerFirstEnter(firstEnter);
ModuleInitializer registerSecondEnter(secondEnter);
ModuleTerminator registerFirstExit(firstExit);
ModuleTerminator registerSecondExit(secondExit);

TEST(ModuleInit, HooksRunAtTheOutermostEntryAndExitOnly)
{
    calls.clear();
    int handle = 0;
    EXPECT_TRUE(enterModule(&handle));
    EXPECT_TRUE(enterModule(nullptr));
    EXPECT_EQ(moduleEntryCount(), 2);
    EXPECT_EQ(getModuleHandle(), &handle); // the first entry's handle stays
    EXPECT_TRUE(exitModule());
    EXPECT_EQ(calls, "E1 E2 ");
    EXPECT_TRUE(exitModule());
    // Exit hooks in reverse order of registration.
    EXPECT_EQ(calls, "E1 E2 X2 X1 ");
    EXPECT_EQ(getModuleHandle(), nullptr);
    EXPECT_EQ(moduleEntryCount(), 0);
}

TEST(ModuleInit, UnmatchedExitFails)
{
    calls.clear();
    EXPECT_FALSE(exitModule());
    EXPECT_EQ(calls, "");
    EXPECT_EQ(moduleEntryCount(), 0);
    // The count is not driven below zero: the next entry is again the first.
    EXPECT_TRUE(enterModule(nullptr));
    EXPECT_EQ(calls, "E1 E2 ");
    EXPECT_TRUE(exitModule());
}

TEST(ModuleInit, FailingHookFailsTheEntry)
{
    calls.clear();
    enterResult = false;
    EXPECT_FALSE(enterModule(nullptr));
    enterResult = true;
    EXPECT_EQ(calls, "E1 E2 ");
    EXPECT_TRUE(exitModule());
}

TEST(ModuleInit, ModulePathNamesTheLoadedFile)
{
    char path[4096];
    ASSERT_TRUE(getModulePath(path, sizeof(path)));
    EXPECT_NE(std::string(path).find("zvk_sdk_tests"), std::string::npos);
    char tiny[2];
    EXPECT_FALSE(getModulePath(tiny, sizeof(tiny)));
    EXPECT_FALSE(getModulePath(nullptr, 10));
}

} // namespace
