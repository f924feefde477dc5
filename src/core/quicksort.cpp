#include "core/quicksort.h"

#include <utility>

namespace plexa {

void swap(std::vector<std::string>& table, int i, int j) {
    table[static_cast<size_t>(i)].swap(table[static_cast<size_t>(j)]);
}

void quicksort(std::vector<std::string>& table, int left, int right) {
    // The middle element is the pivot, moved to the front; the rest splits
    // into what compares below it and the others. The smaller side recurses
    // and the larger one loops, so the stack stays shallow even for a table
    // of equal texts (a history may hold duplicates).
    while (left < right) {
        swap(table, left, left + (right - left) / 2);
        const std::string& pivot = table[static_cast<size_t>(left)];
        int last = left;
        for (int i = left + 1; i <= right; ++i)
            if (table[static_cast<size_t>(i)].compare(pivot) < 0) swap(table, ++last, i);
        swap(table, left, last);
        if (last - left < right - last) {
            quicksort(table, left, last - 1);
            left = last + 1;
        } else {
            quicksort(table, last + 1, right);
            right = last - 1;
        }
    }
}

}  // namespace plexa
