#include "ui/windows/suggested_file_name.h"

#include <gtest/gtest.h>

namespace viremo::ui {
namespace {

TEST(SuggestedFileNameTest, TheNameWithTheDialogsExtensionMadeSafeForAPath) {
    const struct {
        const char* name;
        const char* patterns;
        const char* file;
    } cases[] = {
        {"Profile 1", "*.json;", "Profile 1.json"},
        {"macro_1", "*.mac;", "macro_1.mac"},
        {"Gun.SHOOT", "*.shoot;", "Gun.SHOOT"},       // already there, in any case
        {"a/b\tc", "*.json;", "a_b_c.json"},          // one path component, no control characters
        {"..", "*.json;", ""},                        // no file of its own
        {"", "*.json;", ""},
        {"picture", "*.*", "picture"},                 // no extension to add
        {"配置 2", "*.json;*.txt", "配置 2.json"},
    };
    for (const auto& c : cases) EXPECT_EQ(SuggestedFileName(c.name, c.patterns), c.file) << c.name;
}

}  // namespace
}  // namespace viremo::ui
