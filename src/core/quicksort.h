// The program's one sort: ascending byte order (unsigned bytes, a prefix
// before any longer text), so "Makefile" precedes "a.out" and ".profile"
// precedes both. The directory listings and the history sort use it.
#pragma once

#include <string>
#include <vector>

namespace plexa {

// Sorts table[left..right] inclusive in place; right < left does nothing, so
// an empty table is passed as (0, -1).
void quicksort(std::vector<std::string>& table, int left, int right);

void swap(std::vector<std::string>& table, int i, int j);

}  // namespace plexa
