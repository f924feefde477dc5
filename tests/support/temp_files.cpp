/*
 * Makes a TempDir's directory with mkdtemp and deletes the tree in the destructor; its write and
 * read pass through the free functions, which report no failure, so a missing file reads as an
 * empty string.
 */
#include "support/temp_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace plexa_test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in place, hence the writable
    // buffer.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/plexa-test-XXXXXX";
    char* p = mkdtemp(tmpl.data());
    if (!p) std::abort();
    path_ = p;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Undo modes that tests took away so the tree can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Runs before the increment descends, so a directory of mode 000 can be entered. Links are
        // passed over because chmod would follow them out of the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
    }
    chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    write_file(file(name), content);
}

std::string TempDir::read(const std::string& name) const {
    return read_file(file(name));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool file_exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symlink exists too.
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace plexa_test
