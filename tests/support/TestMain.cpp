// The test programs' main. Each program runs with a configuration folder of its own, made for the run
// and removed after it: what its tests and the programs they start keep there (the file choosers' last
// folder and history, Varnel.ini, sale timers) never reaches the user's own configuration, nor another
// test program running at the same time.
#include "support/TempDir.h"
#include "support/ViewerPrograms.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const varnel::test::TempDir configHome;
    const varnel::test::ScopedEnvironment environment{{"XDG_CONFIG_HOME", configHome.Path()}};
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
