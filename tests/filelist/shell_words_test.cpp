// Paths from the file list's fields as words of a command line.
#include "filelist/shell_words.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellWords, QuotedWithATypedTildeLeftToTheShell) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a b/c", "'/a b/c'"},
        {"/it's", "'/it'\\''s'"},
        {"~", "~"},
        {"~/", "~/"},
        {"~/src", "~/'src'"},
        {"~me.x-y_z/a b", "~me.x-y_z/'a b'"},
        {"~a b/c", "'~a b/c'"},
        {"~$(id)/c", "'~$(id)/c'"},
        {"x/~/y", "'x/~/y'"},
        {"", "''"},
    };
    for (auto [path, word] : cases) EXPECT_EQ(plexa::sh_word(path), word) << path;
    EXPECT_EQ(plexa::join_path("/", "usr"), "//usr");
}

}  // namespace
