#include <gtest/gtest.h>

// The tests of the Qt-free libraries need no application object.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
