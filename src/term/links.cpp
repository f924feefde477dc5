#include "term/links.h"

namespace term {

uint32_t LinkTable::add(std::string_view id, std::string_view uri) {
    std::string key;
    key.reserve(id.size() + 1 + uri.size());
    key.append(id).append(1, '\0').append(uri);
    auto it = by_key_.find(key);
    const uint32_t next = first_ + static_cast<uint32_t>(entries_.size());
    // An entry in the younger half is kept; an older one is made again, so
    // a link in use does not leave with the links printed before it.
    if (it != by_key_.end() && next - it->second <= kMaxLinks / 2) return it->second;
    while (!entries_.empty() && (entries_.size() >= kMaxLinks || bytes_ + key.size() > kMaxBytes)) {
        Entry& old = entries_.front();
        auto o = by_key_.find(old.key);
        if (o != by_key_.end() && o->second == first_) by_key_.erase(o);
        bytes_ -= old.key.size();
        entries_.pop_front();
        ++first_;
    }
    const uint32_t n = first_ + static_cast<uint32_t>(entries_.size());
    bytes_ += key.size();
    by_key_[key] = n;
    entries_.push_back(Entry{std::move(key), id.size() + 1});
    return n;
}

std::string_view LinkTable::uri(uint32_t n) const {
    if (n == 0) return {};
    const uint32_t k = n - first_;
    if (n < first_ || k >= entries_.size()) return {};
    const Entry& e = entries_[k];
    return std::string_view(e.key).substr(e.uri_at);
}

}  // namespace term
