// Drawn as text: "#" is a set pixel, "." a clear one. Pictures that differ
// only by direction are the mirror images or the transposition of one drawing,
// so the pairs stay alike.
#include "ui/windows/file_tree_icons.h"

namespace icons {
namespace {

// Tells whether the pixel at row r, column c is set. A row is one 16-bit word with its leftmost
// column in the highest bit, so mirrored() and transposed() can think in rows and columns and meet
// the bit order only here and where they set a pixel with 1u << (15 - c). Both r and c must lie in
// 0 to 15.
constexpr bool pixel(const ui::Image& img, int r, int c) {
    // Column 0 comes from bit 15 and column 15 from bit 0. Row 3 of back_drawing starts with four
    // set pixels and is 0xF000: column 3 gives (0xF000 >> 12) & 1 = 1 and column 4 gives (0xF000
    // >> 11) & 1 = 0.
    return (img.rows[r] >> (15 - c)) & 1u;
}

// Left for right.
constexpr ui::Image mirrored(const char* name, const ui::Image& src) {
    // Builds a new image and leaves the source as it is, so one drawing can serve several icons.
    // Applied twice, it gives the first picture back.
    ui::Image img{name, {}};
    // The new image starts with every row at 0, so only set pixels are copied. Row 6 of
    // back_drawing has columns 0, 3 and 6 to 14 set; they become 15, 12 and 9 to 1, and the arrow
    // points right. The or is computed in a wider type, hence the cast back to 16 bits.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (pixel(src, r, 15 - c))
                img.rows[r] = static_cast<uint16_t>(img.rows[r] | (1u << (15 - c)));
    return img;
}

// Top for bottom.
constexpr ui::Image flipped(const char* name, const ui::Image& src) {
    // Moves whole rows, so no single bits are handled and left and right stay as they are.
    ui::Image img{name, {}};
    // In corner_drawing the solid edge goes from row 0 to row 15, and the flat stroke of the arrow
    // head from row 2 to row 13.
    for (int r = 0; r < 16; ++r) img.rows[r] = src.rows[15 - r];
    return img;
}

// Rows for columns: a picture pointing left then points up.
constexpr ui::Image transposed(const char* name, const ui::Image& src) {
    // Reflects the picture in the diagonal from top left to bottom right, so the left edge becomes
    // the top edge. This equals a clockwise quarter turn only for a picture that looks the same
    // upside down, as chevrons_left does.
    ui::Image img{name, {}};
    // The source is read with row and column exchanged. In chevrons_left the foremost tip is at
    // rows 7 and 8 of column 1, so it lands in row 1 at columns 7 and 8, pointing up.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (pixel(src, c, r))
                img.rows[r] = static_cast<uint16_t>(img.rows[r] | (1u << (15 - c)));
    return img;
}

// clang-format off
// An arrow from the selected node back to its parent's box.
constexpr ui::Image back_drawing = ui::picture("ft_back", {
    "................",
    "................",
    "................",
    "####............",
    "#..#....#.......",
    "#..#...##.......",
    "#..#..#########.",
    "#..#.##########.",
    "#..#..#########.",
    "#..#...##.......",
    "####....#.......",
    "................",
    "................",
    "................",
    "................",
    "................",
});
// An arrow into the top left corner of a frame.
constexpr ui::Image corner_drawing = ui::picture("ft_top_left", {
    "################",
    "#...............",
    "#.######........",
    "#.##............",
    "#.#.#...........",
    "#.#..#..........",
    "#.#...#.........",
    "#.#....#........",
    "#.......#.......",
    "#........#......",
    "#.........#.....",
    "#..........#....",
    "#...............",
    "#...............",
    "#...............",
    "#...............",
});
// The rows read the same from the bottom as from the top, so flipped() alone would change nothing
// here. The right-hand picture therefore needs mirrored(), and the vertical ones start with
// transposed().
constexpr ui::Image chevrons_left = ui::picture("ft_scroll_left", {
    "................",
    "................",
    "......##.....##.",
    ".....##.....##..",
    "....##.....##...",
    "...##.....##....",
    "..##.....##.....",
    ".##.....##......",
    ".##.....##......",
    "..##.....##.....",
    "...##.....##....",
    "....##.....##...",
    ".....##.....##..",
    "......##.....##.",
    "................",
    "................",
});
}  // namespace

// A drawing already carries the name of the icon it is used for unchanged, so a plain copy will
// do. The derived icons pass a name of their own, because the helpers do not take over the
// source's.
const ui::Image ft_back = back_drawing;
// The arrow tip in row 7 moves from column 5 to column 10, and the box from columns 0 to 3 to
// columns 12 to 15.
const ui::Image ft_forward = mirrored("ft_forward", back_drawing);
// A magnifying glass over a selected node.
const ui::Image ft_find_selection = ui::picture("ft_find_selection", {
    "................",
    "....#####.......",
    "...#.....#......",
    "..#.......#.....",
    "..#..###..#.....",
    "..#..###..#.....",
    "..#..###..#.....",
    "..#.......#.....",
    "...#.....#......",
    "....#####.......",
    "........###.....",
    ".........###....",
    "..........###...",
    "...........###..",
    "............###.",
    "................",
});
// A magnifying glass over the letter R.
const ui::Image ft_find_root = ui::picture("ft_find_root", {
    "....#######.....",
    "...#.......#....",
    "..#..####...#...",
    "..#..#...#..#...",
    "..#..#...#..#...",
    "..#..####...#...",
    "..#..#..#...#...",
    "..#..#...#..#...",
    "...#.......#....",
    "....#######.....",
    "..........###...",
    "...........###..",
    "............###.",
    ".............###",
    "................",
    "................",
});
// The path from a node up to its root, every step highlighted.
const ui::Image ft_trace_back = ui::picture("ft_trace_back", {
    "................",
    "####............",
    "####............",
    "####............",
    "....#...........",
    ".....#..........",
    "......####......",
    "......####......",
    "......####......",
    "..........#.....",
    "...........#....",
    "............####",
    "............####",
    "............####",
    "................",
    "................",
});
// A node with all its children highlighted.
const ui::Image ft_select_all = ui::picture("ft_select_all", {
    "................",
    "...........####.",
    "...........####.",
    "..........#.....",
    ".........#......",
    "####....#.......",
    "#..#...#...####.",
    "#..#########.##.",
    "#..#...#...####.",
    "####....#.......",
    ".........#......",
    "..........#.....",
    "...........####.",
    "...........####.",
    "................",
    "................",
});
// The arrow runs along the diagonal, so transposing this drawing would give the same picture. The
// other corners are reached by mirroring, flipping or both.
const ui::Image ft_top_left = corner_drawing;
const ui::Image ft_top_right = mirrored("ft_top_right", corner_drawing);
const ui::Image ft_bottom_left = flipped("ft_bottom_left", corner_drawing);
// Flipping gives the bottom left corner and mirroring moves it to the right; the pixels would be
// the same in the other order. The inner image is a temporary that lasts until mirrored() has read
// it, and its name is dropped for the outer one.
const ui::Image ft_bottom_right = mirrored("ft_bottom_right", flipped("", corner_drawing));
const ui::Image ft_scroll_right = mirrored("ft_scroll_right", chevrons_left);
const ui::Image ft_scroll_left = chevrons_left;
const ui::Image ft_scroll_up = transposed("ft_scroll_up", chevrons_left);
// The order matters: chevrons_left flipped first would stay unchanged, and the transposed result
// would point up again. This way the tip goes from row 1 to row 14.
const ui::Image ft_scroll_down = flipped("ft_scroll_down", transposed("", chevrons_left));
// A circling arrow.
const ui::Image ft_refresh = ui::picture("ft_refresh", {
    "................",
    ".....#####......",
    "...##.....##....",
    "..#.........#...",
    ".#...........#..",
    ".#.........#####",
    "#...........###.",
    "#............#..",
    "#...............",
    "#...............",
    ".#............#.",
    ".#............#.",
    "..#..........#..",
    "...##......##...",
    ".....######.....",
    "................",
});
// A window as large as the screen.
const ui::Image ft_full_size = ui::picture("ft_full_size", {
    "################",
    "################",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "################",
});
// A window of the usual size.
const ui::Image ft_normal_size = ui::picture("ft_normal_size", {
    "................",
    "................",
    "................",
    "...##########...",
    "...##########...",
    "...#........#...",
    "...#........#...",
    "...#........#...",
    "...#........#...",
    "...#........#...",
    "...##########...",
    "................",
    "................",
    "................",
    "................",
    "................",
});
// Down into an icon.
const ui::Image ft_iconify = ui::picture("ft_iconify", {
    "................",
    ".......##.......",
    ".......##.......",
    ".......##.......",
    ".......##.......",
    "....########....",
    ".....######.....",
    "......####......",
    ".......##.......",
    "................",
    "................",
    "....########....",
    "....#......#....",
    "....#......#....",
    "....########....",
    "................",
});
// clang-format on

}  // namespace icons
