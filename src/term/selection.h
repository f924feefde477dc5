// What the user selects on the terminal with the pointer: by cell, by word
// (double click) or by logical line (triple click), anchored where the
// button went down. Positions are grid line numbers (Grid::line()), so a
// selection stays on its text while the screen scrolls.
#pragma once

#include <compare>
#include <string>
#include <vector>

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
    // Nothing selected, and a drag in progress ends: its anchor may be gone.
    void clear();
    // An empty selection at the end of what was selected.
    void collapse();

    // The grid changed (output, a resize). The selection stays on its text
    // while that only moved with its lines (the screen scrolled, rows went
    // to the scrollback or came back from it). It clears, as by clear(),
    // when a selected cell reads otherwise than when it was selected, a row
    // inside it is no longer wrapped, the screen was wiped or the other
    // screen shown, or its first line left the scrollback: it would show
    // other text selected. Returns true when it cleared.
    bool follow(const Grid& grid);

private:
    void unit_at(const Grid& grid, Pos p, Pos& from, Pos& to) const;
    std::string text(const Grid& grid, Pos from, Pos to) const;
    // What follow() compares with: the text of each selected screen row
    // (rows in the scrollback never change).
    void remember(const Grid& grid);
    struct Kept {
        long line;
        std::string text;
        bool wrapped;
    };
    std::vector<Kept> kept_;
    unsigned long kept_clears_ = 0;
    bool guarded_ = false;
    Pos guard_from_, guard_to_;

    bool active_ = false, dragging_ = false;
    int unit_ = 1;
    Pos anchor_start_, anchor_end_;  // the unit the press was on
    Pos start_, end_;                // selected: [start_, end_)
};

}  // namespace term
