#pragma once

#include "pelorid/object_base.h"
#include "pelorid/shared_runtime.h"

#include <gtest/gtest.h>

namespace test {

/// Binds the shared runtime, and checks that a test leaves no object behind.
class layer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pelorid::BindSharedRuntime(GetModuleHandleW(nullptr))); }
    void TearDown() override { EXPECT_EQ(api::live_object::count(), 0); }
};

} // namespace test
