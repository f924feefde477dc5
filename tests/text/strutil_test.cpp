/*
 * Checks string helpers for command lines and paths, and the codes given to kinds of files,
 * against tables of inputs and expected results. Helpers that return a new string and helpers that
 * edit their argument share one table, the latter through a small adapter. Separate tests cover
 * replacement, path splitting and the 1023-byte limit that some results have. The file type test
 * first builds real files, directories, links, a fifo and a socket in a temporary directory, as
 * its codes depend on what is on disk.
 */
#include "text/strutil.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_files.h"

namespace {

using namespace plexa;

std::string blanks(size_t n) {
    return std::string(n, ' ');
}

// Gives an in-place function the signature that OpCase::fn needs. F is a template argument, so
// each use is an ordinary function with an address of its own, and F edits a copy.
template <void (*F)(std::string&)>
std::string in_place(std::string_view s) {
    std::string t(s);
    F(t);
    return t;
}

struct OpCase {
    const char* op;
    std::string (*fn)(std::string_view);
    std::string in, want;
};

TEST(StringOps, TableOfCases) {
    const std::vector<OpCase> cases = {
        {"remove_spaces", remove_spaces, " a b\tc ", "ab\tc"},
        {"remove_nontext", remove_nontext, " a\nb\tc \n", "abc"},
        {"remove_leading_blanks", remove_leading_blanks, " \t a  b \t", "a  b \t"},
        {"remove_leading_blanks", remove_leading_blanks, " \t ", ""},
        {"remove_leading_blanks", remove_leading_blanks, "\na", "\na"},
        {"remove_trailing_spaces", in_place<remove_trailing_spaces>, "a b  ", "a b"},
        {"remove_trailing_spaces", in_place<remove_trailing_spaces>, "a \t", "a \t"},
        {"remove_trailing_spaces", in_place<remove_trailing_spaces>, "a \n", "a \n"},
        {"remove_trailing_spaces", in_place<remove_trailing_spaces>, "   ", ""},
        {"remove_trailing_spaces", in_place<remove_trailing_spaces>, "", ""},
        {"remove_trailing_slashes", in_place<remove_trailing_slashes>, "/usr/lib/", "/usr/lib"},
        {"remove_trailing_slashes", in_place<remove_trailing_slashes>, "/a//", "/a"},
        {"remove_trailing_slashes", in_place<remove_trailing_slashes>, "///", ""},
        {"remove_trailing_slashes", in_place<remove_trailing_slashes>, "", ""},
        {"remove_nl", in_place<remove_nl>, "one\ntwo\n", "one"},
        {"remove_nl", in_place<remove_nl>, "\nx", ""},
        {"remove_nl", in_place<remove_nl>, "none", "none"},
        // Comments turn into as many blanks, so what follows stays in its column.
        {"remove_comments1", in_place<remove_comments1>, "ls /* list */ -l",
         "ls " + blanks(10) + " -l"},
        {"remove_comments1", in_place<remove_comments1>, "a /* open", "a " + blanks(7)},
        {"remove_comments1", in_place<remove_comments1>, "a */ b", "a    b"},
        {"remove_comments1", in_place<remove_comments1>, "/* a /* b */ c", blanks(12) + " c"},
        {"remove_comments1", in_place<remove_comments1>, "/* a */x/* b */",
         blanks(7) + "x" + blanks(7)},
        {"remove_comments2", in_place<remove_comments2>, "a // c\nb // d", "a     \nb     "},
        {"remove_comments2", in_place<remove_comments2>, "http://x\ny", "http:   \ny"},
        {"ConvertSpaces", ConvertSpaces, "my  file\tx", "my\\ \\ file\tx"},
        {"convert_tolower", convert_tolower, "MiXeD_9 \xc3\x89", "mixed_9 \xc3\x89"},
        {"convert_toupper", convert_toupper, "MiXeD_9 \xc3\xa9", "MIXED_9 \xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + "(\"" + c.in + "\")");
        EXPECT_EQ(c.fn(c.in), c.want);
    }
}

TEST(StringOps, ReplaceTextFirstOccurrenceOnly) {
    struct Case {
        std::string text, pattern, repl, want;
    };
    const std::vector<Case> cases = {
        {"vi $$$ &", "$$$", "main.c", "vi main.c &"},
        {"diff ??? ???", "???", "a", "diff a ???"},
        {"ls -l", "$$$", "x", "ls -l"},
        // The replacement holding the pattern leaves it there once.
        {"echo $$$", "$$$", "[$$$]", "echo [$$$]"},
        {"$$$", "$$$", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.pattern + " / " + c.repl);
        EXPECT_EQ(replace_text(c.text, c.pattern, c.repl), c.want);
    }
}

TEST(StringOps, LineResultsStopAt1023Bytes) {
    // 1020 bytes and a replacement of 8 would make 1028; the cut at 1023 leaves three of the b's.
    std::string r = replace_text(std::string(1020, 'a') + "$$$", "$$$", "bbbbbbbb");
    EXPECT_EQ(r, std::string(1020, 'a') + "bbb");

    std::string long_name(2000, 'n');
    EXPECT_EQ(get_name("/d/" + long_name), std::string(1023, 'n'));
    // getfilename has no such limit, which is where it differs from get_name.
    EXPECT_EQ(getfilename("/d/" + long_name), long_name);
    // The leading slash counts toward the 1023, which leaves room for 1022 n's.
    EXPECT_EQ(getdirname("/" + long_name + "/f"), "/" + std::string(1022, 'n'));
}

TEST(StringOps, NameAndDirectoryOfPath) {
    struct Case {
        std::string path, name, dir;
    };
    // The split is at the last slash, and that one slash is dropped: "a//b" leaves "a/", and
    // "/usr" leaves an empty directory. A path without a slash is returned whole as both name and
    // directory.
    const std::vector<Case> cases = {
        {"/usr/lib/x.so", "x.so", "/usr/lib"}, {"/usr", "usr", ""}, {"name", "name", "name"},
        {"/usr/lib/", "", "/usr/lib"},         {"a//b", "b", "a/"}, {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(get_name(c.path), c.name);
        EXPECT_EQ(getfilename(c.path), c.name);
        EXPECT_EQ(getdirname(c.path), c.dir);
    }
}

TEST(FileType, CodesInTheirOrder) {
    plexa_test::TempDir t;
    mkdir(t.file("dir").c_str(), 0755);
    // A directory named like a page, to show which test wins when both the name and the type
    // match.
    mkdir(t.file("pages.html").c_str(), 0755);
    t.write("notes.txt", "x");
    t.write("index.htm", "x");
    t.write("paper.pdf", "x");
    mkfifo(t.file("fifo").c_str(), 0600);
    // A relative target is resolved from the link's own directory, so this reaches the "dir" made
    // above, while "gone" does not exist.
    symlink("dir", t.file("link").c_str());
    symlink("gone", t.file("dangling").c_str());

    // A socket too: it is neither a directory nor a regular file.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sock = t.file("sock");
    // Strictly less, to leave room for the closing NUL, which copy does not write and which comes
    // from the zeroed addr. A very long temporary path stops the test here.
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    sock.copy(addr.sun_path, sock.size());
    // bind is what creates the socket's file on disk.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        std::string path;
        int code;
    };
    // Existence is tested before the name, so "missing.html" gives -2 and not 4. The explicit
    // length 12 keeps the NUL inside the last path; read as a C string it would end at "/etc", a
    // directory, and give 0.
    const std::vector<Case> cases = {
        {"", -1},
        {t.file("missing"), -2},
        {t.file("missing.html"), -2},
        {t.file("dangling"), -2},
        {t.file("pages.html"), 4},  // the name tests come before the directory test
        {t.file("index.htm"), 4},
        {t.file("paper.pdf"), 5},
        {t.file("dir"), 0},
        {t.file("link"), 0},
        {t.file("notes.txt"), 1},
        {t.file("fifo"), 6},
        {sock, 6},
        {"/dev/null", 6},
        {std::string("/etc\0/passwd", 12), -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileType(c.path), c.code);
    }
    close(fd);
}

}  // namespace
