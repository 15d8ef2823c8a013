// The Qt application of a test process of the Qt backend: made once, before any test, destroyed after all.
#include "platform/backend/qt/QtBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef MORVENNA_QT_TEST_PLATFORM
    // The platform these tests are written for, also when the program is started by hand.
    setenv("QT_QPA_PLATFORM", MORVENNA_QT_TEST_PLATFORM, 0);
#endif
    backend::QtApplication qt(argc, argv);
    return RUN_ALL_TESTS();
}
