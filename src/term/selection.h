// What the user selects on the terminal with the pointer: by cell, by word
// (double click) or by logical line (triple click), anchored where the
// button went down. Positions are grid line numbers (Grid::line()), so a
// selection stays on its text while the screen scrolls.
#pragma once

#include <compare>
#include <string>

#include "term/grid.h"

namespace term {

class Selection {
public:
    struct Pos {
        long line = 0;
        int col = 0;
        auto operator<=>(const Pos&) const = default;
    };

    // The button went down at `at`; clicks says the unit (1 cell, 2 word,
    // 3 logical line). More than one click selects its unit at once.
    void press(const Grid& grid, Pos at, int clicks);
    // The pointer moved to `to` with the button down: the selection runs
    // from the anchor's unit to the unit there, whichever comes first.
    void drag(const Grid& grid, Pos to);
    // The button went up; returns the text selected (empty for a click
    // that selected nothing).
    std::string release(const Grid& grid);

    bool dragging() const { return dragging_; }
    bool active() const { return active_; }
    // The selected text: rows joined by '\n' unless wrapped, trailing
    // blanks of a row cut.
    std::string text(const Grid& grid) const;
    bool contains(Pos p) const { return active_ && start_ <= p && p < end_; }
    void clear() { active_ = false; }
    // An empty selection at the end of what was selected.
    void collapse() { start_ = end_; }

private:
    void unit_at(const Grid& grid, Pos p, Pos& from, Pos& to) const;
    std::string text(const Grid& grid, Pos from, Pos to) const;

    bool active_ = false, dragging_ = false;
    int unit_ = 1;
    Pos anchor_start_, anchor_end_;  // the unit the press was on
    Pos start_, end_;                // selected: [start_, end_)
};

}  // namespace term
