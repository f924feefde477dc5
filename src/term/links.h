// The targets of the hyperlinks an application printed (OSC 8). Cells keep
// a link's number; this table gives its URI back. The table is bounded in
// entries and bytes: the oldest links leave first, and a number whose link
// left finds nothing (its text shows as plain text, it never finds another
// link's target). A link printed again finds its entry and keeps it young.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace term {

class LinkTable {
public:
    static constexpr size_t kMaxLinks = 8192;
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

    // The number for the link with this id parameter (may be empty) and
    // URI, never 0.
    uint32_t add(std::string_view id, std::string_view uri);
    // The URI of link n; empty when there is none (or no longer).
    std::string_view uri(uint32_t n) const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string key;  // id parameter, a NUL, the URI
        size_t uri_at = 0;
    };
    std::deque<Entry> entries_;  // entries_[k] is link first_ + k
    uint32_t first_ = 1;
    size_t bytes_ = 0;
    std::unordered_map<std::string, uint32_t> by_key_;
};

}  // namespace term
