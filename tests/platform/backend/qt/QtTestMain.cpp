// The Qt application of a test process of the Qt backend: made once, before any test, destroyed after all.
#include "platform/backend/qt/QtBackend.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    backend::QtApplication qt(argc, argv);
    return RUN_ALL_TESTS();
}
