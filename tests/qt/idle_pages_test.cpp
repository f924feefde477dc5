// Releasing the pages of read-only file mappings at idle: what nobody wrote
// leaves the resident set and reads back the same; a mapping with pages of
// its own, or one that may still be written, keeps every page.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/qt/idle_pages.h"

namespace {

constexpr size_t kPages = 8;

// The resident kB of the mapping that starts at `at`, from /proc/self/smaps.
long resident_kb(const void* at) {
    FILE* f = std::fopen("/proc/self/smaps", "re");
    if (!f) return -1;
    char line[4096];
    bool ours = false;
    long kb = -1;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long start = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx ", &start, &end) == 2 && std::strchr(line, '-') &&
            !(line[0] >= 'A' && line[0] <= 'Z'))
            ours = start == reinterpret_cast<unsigned long>(at);
        else if (ours && std::sscanf(line, "Rss: %ld kB", &kb) == 1)
            break;
    }
    std::fclose(f);
    return kb;
}

class IdlePages : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        char name[] = "/tmp/plexa-idle-pagesXXXXXX";
        fd_ = mkstemp(name);
        ASSERT_GE(fd_, 0);
        unlink(name);
        std::string bytes(kPages * page_, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
        ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        expected_ = bytes;
    }
    void TearDown() override {
        for (auto [at, len] : maps_) munmap(at, len);
        if (fd_ >= 0) close(fd_);
    }
    char* map(int prot) {
        void* at = mmap(nullptr, kPages * page_, prot, MAP_PRIVATE, fd_, 0);
        EXPECT_NE(at, MAP_FAILED);
        maps_.push_back({at, kPages * page_});
        return static_cast<char*>(at);
    }
    // Reads every page, so that all of them are resident.
    void touch(const char* at) {
        const volatile char* pages = at;
        for (size_t i = 0; i < kPages; ++i) (void)pages[i * page_];
    }
    size_t page_ = 4096;
    int fd_ = -1;
    std::string expected_;
    std::vector<std::pair<void*, size_t>> maps_;
};

TEST_F(IdlePages, ReadOnlyFilePagesLeaveAndReadBackTheSame) {
    char* plain = map(PROT_READ);
    touch(plain);
    ASSERT_EQ(resident_kb(plain), static_cast<long>(kPages * page_ / 1024));

    EXPECT_GE(ui::qt::release_idle_file_pages(), kPages * page_);
    EXPECT_EQ(resident_kb(plain), 0);
    EXPECT_EQ(std::string(plain, kPages * page_), expected_);
}

TEST_F(IdlePages, PagesOfItsOwnOrStillWritableStay) {
    // Written, then made read-only, as relocated data is.
    char* relocated = map(PROT_READ | PROT_WRITE);
    touch(relocated);
    relocated[0] = '#';
    ASSERT_EQ(mprotect(relocated, kPages * page_, PROT_READ), 0);
    // Writable and not written yet: a write may come at any moment.
    char* writable = map(PROT_READ | PROT_WRITE);
    touch(writable);

    ui::qt::release_idle_file_pages();
    EXPECT_EQ(resident_kb(relocated), static_cast<long>(kPages * page_ / 1024));
    EXPECT_EQ(relocated[0], '#');
    EXPECT_EQ(std::string(relocated + 1, kPages * page_ - 1), expected_.substr(1));
    EXPECT_EQ(resident_kb(writable), static_cast<long>(kPages * page_ / 1024));
}

}  // namespace
