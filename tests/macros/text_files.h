#pragma once
// Text files written and read back whole by the macro tests.
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"

namespace viremo::testing {

inline void writeText(const std::filesystem::path& file, std::string_view text) {
    ASSERT_TRUE(writeFileAtomically(file, text));
}

inline std::string readText(const std::filesystem::path& file) { return readWholeFile(file).value_or("<missing>"); }

}  // namespace viremo::testing
