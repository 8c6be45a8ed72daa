/*
 * Pins how the path of the settings file is built from a data home and a home directory. A table
 * first passes pairs of strings straight to StorePathFor, which needs no process state. A second
 * test, built only off Windows, goes through DefaultStorePath and the real environment, and puts
 * XDG_DATA_HOME back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/store/StorePath.h"

namespace {

struct PathCase {
    const char* m_pXdgDataHome;
    const char* m_pHome;
    const char* m_pExpected;
};

TEST(StorePath, FollowsTheXdgDataHomeWithAFallbackToHome) {
    // A null stands for an unset variable. An absent, empty or relative data home falls back to
    // the home; without a home either, the path is empty.
    const PathCase CASES[] = {
        {"/data/user", "/home/lan", "/data/user/twoturn/settings.db"},
        {"/data/user/", "/home/lan", "/data/user/twoturn/settings.db"},
        {nullptr, "/home/lan", "/home/lan/.local/share/twoturn/settings.db"},
        {"", "/home/lan", "/home/lan/.local/share/twoturn/settings.db"},
        {"relative/data", "/home/lan", "/home/lan/.local/share/twoturn/settings.db"},
        {"/data/user", nullptr, "/data/user/twoturn/settings.db"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"relative/data", nullptr, ""},
    };
    for (const PathCase& oCase : CASES) {
        SCOPED_TRACE(std::string(oCase.m_pXdgDataHome ? oCase.m_pXdgDataHome : "(unset)") + " | " +
                     (oCase.m_pHome ? oCase.m_pHome : "(unset)"));
        std::string sPath = tt::StorePathFor(oCase.m_pXdgDataHome, oCase.m_pHome);
        EXPECT_EQ(sPath, oCase.m_pExpected);
    }
}

#ifndef _WIN32
TEST(StorePath, DefaultReadsTheEnvironment) {
    const char* pOldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string sOldXdg = pOldXdg ? pOldXdg : "";
    ::setenv("XDG_DATA_HOME", "/tmp/tt-xdg", 1);
    EXPECT_EQ(tt::DefaultStorePath(), "/tmp/tt-xdg/twoturn/settings.db");
    ::unsetenv("XDG_DATA_HOME");
    const char* pHome = std::getenv("HOME");
    if (pHome != nullptr && pHome[0] != '\0') {
        EXPECT_EQ(tt::DefaultStorePath(), tt::StorePathFor(nullptr, pHome));
    }
    if (pOldXdg != nullptr) ::setenv("XDG_DATA_HOME", sOldXdg.c_str(), 1);
}
#endif

}  // namespace
