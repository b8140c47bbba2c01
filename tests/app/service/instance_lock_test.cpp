/*
 * Checks the three results of taking a lock on a file: a held lock, an empty optional while
 * another holder has it, and an error when the file cannot be created.
 */
#include "app/service/instance_lock.hpp"

#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

TEST(InstanceLock, only_one_holder_at_a_time_and_free_again_once_released)
{
    testing::TemporaryDirectory directory;
    const auto file = directory / "serve.lock";
    {
        auto first = InstanceLock::take(file);
        // The outer value tells that the attempt worked, the inner one that the lock was obtained.
        ASSERT_TRUE(first.has_value() && first->has_value());
        auto second = InstanceLock::take(file);
        ASSERT_TRUE(second.has_value());
        EXPECT_FALSE(second->has_value());
    }
    // Both earlier results are destroyed with their block, which is what frees the lock.
    auto again = InstanceLock::take(file);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->has_value());
}

TEST(InstanceLock, a_lock_file_that_cannot_be_made_is_a_failure)
{
    testing::TemporaryDirectory directory;
    auto taken = InstanceLock::take(directory / "missing/serve.lock");
    ASSERT_FALSE(taken.has_value());
    EXPECT_EQ(taken.error().code, ENOENT);
}

} // namespace
} // namespace tavrin::app
