/*
 * Finds the fewest output bytes that turn one shown page into the next, as a shortest-path search
 * over terminal states (cursor, pen, cost). Pages are reduced to looks, draw carries the reachable
 * states through the changed rows from top to bottom, and cheapest merges equal ones. The object
 * keeps the shown page and the states it may have been left in, so first_frame has to come before
 * next_frames. Later frames try both drawing over the old page and erasing the display first, and
 * keep the states of both.
 */
#include "bench/lower_bound.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <stdexcept>
#include <tuple>

#include "console/model/cp437.hpp"

namespace bench {
namespace {

using console::colour_mode;
using console::page_columns;
using console::page_rows;
using pen = byte_lower_bound::pen;
using state = byte_lower_bound::state;

// A quarter of the range, so that a cost can be added without overflow; a table entry this large
// means not reachable.
constexpr long infinite = std::numeric_limits<long>::max() / 4;

struct look {
    char32_t glyph;
    int fg;
    int bg;
};
using page_looks = std::array<look, page_rows * page_columns>;

bool is_blank(char32_t glyph) { return glyph == U' '; }

// A blank shows only its background.
bool same_look(const look& a, const look& b) {
    return a.glyph == b.glyph && a.bg == b.bg && (is_blank(a.glyph) || a.fg == b.fg);
}

page_looks looks_of(const console::screen& page) {
    page_looks out;
    for (int r = 0; r < page_rows; ++r)
        for (int c = 0; c < page_columns; ++c) {
            const console::cell& x = page.at(r + 1, c + 1);
            out[r * page_columns + c] = look{console::cp437_to_unicode(x.ch), x.fg, x.bg};
        }
    return out;
}

page_looks blank_looks(int bg) {
    page_looks out;
    out.fill(look{U' ', 0, bg});
    return out;
}

int digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// ESC [ n <final>, the parameter left out when it is 1.
int csi_count(int n) { return n == 1 ? 3 : 3 + digits(n); }

// CUP to a 0-based position; a parameter of 1 may be left empty.
int cursor_position(int row, int column) {
    // Position 4, 9 is ESC [ 5 ; 10 H: 4 + 1 + 2 = 7 bytes. Position 4, 0 drops the separator and
    // the column, which leaves 4.
    if (column == 0) return row == 0 ? 3 : 3 + digits(row + 1);
    return 4 + (row == 0 ? 0 : digits(row + 1)) + digits(column + 1);
}

// Within a row: CR, CUF, BS, CUB, CHA, or CR and CUF.
int horizontal(int from, int to) {
    if (from == to) return 0;
    // From 12 to 10, two backspaces win with 2 bytes, against 4 for CUB and 5 for CHA.
    int best = to == 0 ? 1 : std::min(1 + csi_count(to), csi_count(to + 1));
    if (to > from) best = std::min(best, csi_count(to - from));
    if (to < from) best = std::min({best, from - to, csi_count(from - to)});
    return best;
}

// Within a column: LF, CUD, RI, CUU, VPA.
int vertical(int from, int to) {
    if (from == to) return 0;
    // A line feed costs one byte a row and RI two, so 3 to 5 takes 2 bytes where CUD or VPA takes
    // 4. All are taken to keep the column, which lets move add the horizontal part.
    int best = csi_count(to + 1);
    if (to > from) best = std::min({best, to - from, csi_count(to - from)});
    if (to < from) best = std::min({best, 2 * (from - to), csi_count(from - to)});
    return best;
}

// The shortest way from one position (row -1: not known) to another.
int move(int row, int column, int to_row, int to_column) {
    if (row == to_row && column == to_column) return 0;
    int best = cursor_position(to_row, to_column);
    if (row >= 0) best = std::min(best, vertical(row, to_row) + horizontal(column, to_column));
    return best;
}

int glyph_bytes(char32_t g) { return g < 0x80 ? 1 : g < 0x800 ? 2 : g < 0x10000 ? 3 : 4; }

// One colour as SGR parameters: 38;2;r;g;b or 38;5;n (48 for a background), without separators
// to the next.
int colour_parameter(colour_mode mode, int colour) {
    if (mode == colour_mode::indexed256) return 5 + digits(console::nearest_256(colour));
    console::rgb x = console::cga_colour(colour);
    return 5 + digits(x.r) + 1 + digits(x.g) + 1 + digits(x.b);
}

int colour_change(colour_mode mode, pen from, pen to) {
    if (from == to) return 0;
    if (to.fg < 0 && from.fg >= 0) return static_cast<int>(infinite / 8);
    // At least one colour differs here, so count ends as 1 or 2. Two changes share one sequence:
    // with two-digit palette numbers, 2 + 14 + 1 + 1 = 18 bytes for ESC [, the parameters, the
    // separator and the final m.
    int length = 0, count = 0;
    if (from.fg != to.fg) length += colour_parameter(mode, to.fg), ++count;
    if (from.bg != to.bg) length += colour_parameter(mode, to.bg), ++count;
    return 2 + length + (count - 1) + 1;
}

// The pens worth considering: every foreground a glyph needs or a state has, with every background.
std::vector<pen> pens_for(const page_looks& want, const std::vector<state>& start) {
    std::vector<int> fgs, bgs;
    auto add = [](std::vector<int>& v, int x) {
        if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
    };
    for (const look& l : want) {
        add(bgs, l.bg);
        if (!is_blank(l.glyph)) add(fgs, l.fg);
    }
    // The pens of the start states must be in the list, or index_of in draw would give an index
    // past its end.
    for (const state& s : start) {
        add(fgs, s.colours.fg);
        add(bgs, s.colours.bg);
    }
    std::vector<pen> out;
    for (int f : fgs)
        for (int b : bgs) out.push_back(pen{f, b});
    return out;
}

// The cheapest way to each reachable end state, drawing `want` over `shown` row by row.
std::vector<state> draw(colour_mode mode, const page_looks& shown, const page_looks& want,
                        const std::vector<state>& start) {
    const std::vector<pen> pens = pens_for(want, start);
    const int pen_count = static_cast<int>(pens.size());
    auto index_of = [&](pen p) { return static_cast<int>(std::find(pens.begin(), pens.end(), p) - pens.begin()); };
    std::vector<int> change(static_cast<std::size_t>(pen_count * pen_count));
    for (int a = 0; a < pen_count; ++a)
        for (int b = 0; b < pen_count; ++b) change[a * pen_count + b] = colour_change(mode, pens[a], pens[b]);

    struct indexed_state {
        int row, column, pen;
        long cost;
    };
    std::vector<indexed_state> in;
    for (const state& s : start) in.push_back({s.row, s.column, index_of(s.colours), s.cost});

    constexpr int width = page_columns;
    // at(x, p) is the least cost of reaching column x with pen p and everything left of x right; x
    // = width means past the last cell. end(c, p) is the least cost of a finished row with the
    // cursor resting in column c.
    std::vector<long> at(static_cast<std::size_t>((width + 1) * pen_count));
    std::vector<long> end(static_cast<std::size_t>(width * pen_count));
    auto cell = [&](std::vector<long>& v, int x, int p) -> long& { return v[x * pen_count + p]; };

    for (int r = 0; r < page_rows; ++r) {
        const look* w = &want[r * width];
        const look* s = &shown[r * width];
        std::array<bool, width> changed{};
        bool any = false;
        for (int x = 0; x < width; ++x) any |= changed[x] = !same_look(s[x], w[x]);
        // A row without changes leaves the states on the earlier row, so the next move spans the
        // whole distance at once.
        if (!any) continue;
        // next[x]: the first changed cell at or after x (width: none); blank_run[x]: how many
        // blanks of w[x]'s background start at x.
        std::array<int, width + 1> next{};
        std::array<int, width + 1> blank_run{};
        std::array<int, width> last_changed{}; // the last changed cell at or before x, -1: none
        for (int x = 0, last = -1; x < width; ++x) last_changed[x] = last = changed[x] ? x : last;
        next[width] = width;
        // Right to left, as each entry builds on the one to its right. With changes at 5 and 9
        // only, next[6] is 9, last_changed[6] is 5 and next[10] is width.
        for (int x = width - 1; x >= 0; --x) {
            next[x] = changed[x] ? x : next[x + 1];
            blank_run[x] = is_blank(w[x].glyph)
                               ? 1 + (x + 1 < width && is_blank(w[x + 1].glyph) && w[x + 1].bg == w[x].bg
                                          ? blank_run[x + 1]
                                          : 0)
                               : 0;
        }

        std::fill(at.begin(), at.end(), infinite);
        std::fill(end.begin(), end.end(), infinite);
        // The row may be entered left of its first change: after a line feed into column 3 with a
        // change at 5, rewriting two ASCII cells costs 2 bytes where CUF costs 4.
        for (int y = 0; y <= next[0]; ++y)
            for (const indexed_state& st : in) {
                long& v = cell(at, y, st.pen);
                v = std::min(v, st.cost + move(st.row, st.column, r, y));
            }

        // Each step leads to a larger x, so the costs at x are final when the loop gets there.
        for (int x = 0; x <= width; ++x)
            for (int p = 0; p < pen_count; ++p) {
                const long v = cell(at, x, p);
                if (v >= infinite) continue;
                // With autowrap off the cursor stays in the last column after writing it.
                const int cursor = std::min(x, width - 1);
                // No change is left, so the row can end here. Short of the right edge the state
                // also goes on, since rewriting unchanged cells can leave the cursor or pen better
                // placed for the next row.
                if (x == width || next[x] == width) {
                    long& e = cell(end, cursor, p);
                    e = std::min(e, v);
                    if (x == width) continue;
                }
                if (next[x] > x && next[x] < width) {
                    long& t = cell(at, next[x], p);
                    t = std::min(t, v + horizontal(cursor, next[x]));
                }
                const look& target = w[x];
                const bool blank = is_blank(target.glyph);
                for (int q = 0; q < pen_count; ++q) {
                    // A blank accepts any foreground, so a foreground change can be made early,
                    // along with a background change.
                    if (pens[q].bg != target.bg || (!blank && pens[q].fg != target.fg)) continue;
                    const long coloured = v + change[p * pen_count + q];
                    long& t = cell(at, x + 1, q);
                    t = std::min(t, coloured + glyph_bytes(target.glyph));
                    if (!blank) continue;
                    if (x + blank_run[x] == width) {
                        long& e = cell(end, cursor, q);
                        e = std::min(e, coloured + 3); // EL
                    }
                    // ECH over the run up to its last changed cell: covering fewer leaves work,
                    // covering more gains nothing. It leaves the cursor put.
                    const int n = last_changed[x + blank_run[x] - 1] - x + 1;
                    // A run of 6 from column 10 whose last change is at 13 gives n = 4, and ESC [
                    // 4 X takes 4 bytes. With no change in the run n is 0 or less.
                    if (n > 0) {
                        const long erased = coloured + csi_count(n);
                        const int after = next[x + n];
                        if (after == width) {
                            long& e = cell(end, cursor, q);
                            e = std::min(e, erased);
                        } else {
                            // The move is measured from x, where the cursor still is, not from the
                            // end of the erased cells.
                            long& t2 = cell(at, after, q);
                            t2 = std::min(t2, erased + horizontal(x, after));
                        }
                    }
                }
            }

        in.clear();
        for (int c = 0; c < width; ++c)
            for (int p = 0; p < pen_count; ++p)
                if (cell(end, c, p) < infinite) in.push_back({r, c, p, cell(end, c, p)});
    }

    std::vector<state> out;
    for (const indexed_state& st : in) out.push_back({st.row, st.column, pens[st.pen], st.cost});
    return out;
}

// Keeps the cheapest of equal states.
std::vector<state> cheapest(const std::vector<state>& all) {
    // States that differ in cursor or pen are kept even when dearer, since they may be cheaper to
    // go on from.
    std::map<std::tuple<int, int, int, int>, long> best;
    for (const state& s : all) {
        auto k = std::make_tuple(s.row, s.column, s.colours.fg, s.colours.bg);
        auto [it, added] = best.emplace(k, s.cost);
        if (!added) it->second = std::min(it->second, s.cost);
    }
    std::vector<state> out;
    for (const auto& [k, cost] : best)
        out.push_back({std::get<0>(k), std::get<1>(k), pen{std::get<2>(k), std::get<3>(k)}, cost});
    return out;
}

// The background most of the page has: the one worth erasing the whole display in.
int main_background(const page_looks& want) {
    // Backgrounds must be 0 to 15 to fit the array. In a tie the lowest number wins.
    std::array<int, 16> count{};
    for (const look& l : want) ++count[static_cast<std::size_t>(l.bg)];
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

long least(const std::vector<state>& states) {
    long best = infinite;
    for (const state& s : states) best = std::min(best, s.cost);
    return best;
}

// A visible cursor ends where the page has it.
std::vector<state> place_cursor(std::vector<state> states, const console::screen& page) {
    // A hidden cursor may stay wherever drawing left it, at no cost.
    if (!page.cursor_visible()) return states;
    for (state& s : states) {
        s.cost += move(s.row, s.column, page.row() - 1, page.column() - 1);
        s.row = page.row() - 1;
        s.column = page.column() - 1;
    }
    return cheapest(states);
}

constexpr int alternate_screen = 8; // ESC [ ? 1049 h
constexpr int autowrap_off = 5;     // ESC [ ? 7 l
constexpr int cursor_switch = 6;    // ESC [ ? 25 h / l
constexpr int erase_display = 4;    // ESC [ 2 J

} // namespace

// colour_parameter takes any mode but indexed256 for truecolour, so other modes are refused here.
byte_lower_bound::byte_lower_bound(colour_mode mode) : mode_(mode) {
    if (mode != colour_mode::truecolour && mode != colour_mode::indexed256)
        throw std::invalid_argument("only the truecolour and 256-colour encodings are modelled");
}

long byte_lower_bound::first_frame(const console::screen& page) {
    const page_looks want = looks_of(page);
    const long modes = alternate_screen + autowrap_off + (page.cursor_visible() ? 0 : cursor_switch);
    // Attributes are not known: the first SGR resets them, then the screen is erased in the
    // page's main background.
    const int bg = main_background(want);
    std::vector<state> start;
    for (const pen& p : pens_for(want, {})) {
        if (p.bg != bg) continue;
        // One SGR: ESC [ 0 ; (4 bytes), foreground, separator, background, m. Erasing does not
        // place the cursor, so its row stays unknown and the first move has to be a CUP.
        const long reset_with_fg = 4 + colour_parameter(mode_, p.fg) + 1 + colour_parameter(mode_, bg) + 1;
        start.push_back({-1, -1, p, modes + reset_with_fg + erase_display});
    }
    // A start that sets only the background; with foreground -1 no glyph can be written until the
    // pen changes.
    start.push_back({-1, -1, pen{-1, bg}, modes + 4 + colour_parameter(mode_, bg) + 1 + erase_display});
    states_ = place_cursor(cheapest(draw(mode_, blank_looks(bg), want, start)), page);
    shown_ = page;
    return least(states_);
}

long byte_lower_bound::frame(const console::screen& page) {
    const page_looks want = looks_of(page);
    std::vector<state> all = draw(mode_, looks_of(shown_), want, states_);
    // Or erase the whole display first, in the page's main background.
    const int bg = main_background(want);
    std::vector<state> erased;
    for (const pen& q : pens_for(want, states_))
        if (q.bg == bg)
            for (const state& s : states_)
                erased.push_back({s.row, s.column, q, s.cost + colour_change(mode_, s.colours, q) + erase_display});
    for (const state& s : draw(mode_, blank_looks(bg), want, cheapest(erased))) all.push_back(s);
    states_ = place_cursor(cheapest(all), page);
    // Has to come before shown_ is replaced, as it compares the two pages.
    if (page.cursor_visible() != shown_.cursor_visible())
        for (state& s : states_) s.cost += cursor_switch;
    shown_ = page;
    return least(states_);
}

long byte_lower_bound::next_frames(const std::vector<console::screen>& frames) {
    // Only the bytes of these frames count, so each state left by earlier ones is a free start;
    // from here the costs build up over all the frames.
    for (state& s : states_) s.cost = 0;
    for (const console::screen& page : frames) frame(page);
    return least(states_);
}

} // namespace bench
