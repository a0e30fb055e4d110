#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The log still records everything for the tests; only the console is quiet.
    engine::Log::SetConsole(std::getenv("ZARNOTH_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
