/*
 * Runs infocmp for a terminal type, parses its listing into strings, numbers and flags, and builds
 * from them the set of control strings such a terminal takes. read_infocmp comes first: it decodes
 * escapes as it parses but leaves parameters and padding in place. sent then expands one
 * capability through tparm and strips the padding. known_controls gathers those results once for a
 * window size, and unknown_in matches a byte stream against them.
 */
#include "tests/terminal/infocmp.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <curses.h>
#include <term.h>
#include <vector>

namespace terminal_test {
namespace {

// terminfo(5)'s escapes: \E, ^X, \n, \s, \, and the rest, octal \nnn (\0 is 0x80, as tigetstr has it).
std::string decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A ^ or backslash that ends the text has nothing to escape, so it is copied as it stands.
        if (c == '^' && i + 1 < s.size()) {
            const char x = s[++i];
            out += x == '?' ? '\x7f' : static_cast<char>(x & 0x1f);
        } else if (c == '\\' && i + 1 < s.size()) {
            const char x = s[++i];
            switch (x) {
            case 'E':
            case 'e': out += '\x1b'; break;
            case 'n':
            case 'l': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 's': out += ' '; break;
            default:
                if (x >= '0' && x <= '7') {
                    int value = 0, digits = 0;
                    // i is still on the first digit, so the loop takes up to three digits from
                    // there and stops one past the last. The step back afterwards lets the outer
                    // ++i land on the next character. For \033 the value goes 0, 3, then 3 * 8 + 3
                    // = 27.
                    for (; digits < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++digits, ++i)
                        value = value * 8 + (s[i] - '0');
                    --i;
                    out += static_cast<char>(value == 0 ? 0x80 : value);
                } else {
                    out += x; // \\ \^ \, \:
                }
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Takes out every $<digits and dots, then * and / in any number>.
std::string without_padding(const std::string& s) {
    std::string out = s;
    // Only a mark with at least one digit or dot and a closing > is cut. For $<5/> at 0,
    // digits_end is 3 and end is 4, so five characters go. The search then resumes at the same
    // place, which catches a mark directly behind; any other $< stays and is stepped over.
    for (std::size_t at = out.find("$<"); at != std::string::npos; at = out.find("$<", at)) {
        const std::size_t digits_end = out.find_first_not_of("0123456789.", at + 2);
        const std::size_t end = digits_end == std::string::npos ? digits_end : out.find_first_not_of("*/", digits_end);
        if (digits_end > at + 2 && end != std::string::npos && out[end] == '>')
            out.erase(at, end - at + 1);
        else
            at += 2;
    }
    return out;
}

} // namespace

std::string infocmp_entry::string(std::string_view name) const {
    const auto found = strings.find(name);
    return found == strings.end() ? std::string() : found->second;
}

std::string infocmp_entry::sent(std::string_view name, int first, int second) const {
    const std::string raw = string(name);
    // An absent or empty capability ends here and never reaches tparm.
    if (raw.empty()) return {};
    char* expanded = tparm(raw.c_str(), static_cast<long>(first), static_cast<long>(second), 0L, 0L, 0L, 0L, 0L, 0L,
                           0L);
    // tparm returns storage that its next call may overwrite, so the text is copied here. Padding
    // comes out after the expansion, from the finished string.
    return expanded ? without_padding(expanded) : std::string();
}

std::string sorted_pairs(std::string_view acsc) {
    std::vector<std::string> pairs;
    // Pairs are cut by position, so a last letter without a partner is dropped.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) pairs.emplace_back(acsc.substr(i, 2));
    // Only the first letter is compared, and pairs that share it keep their order: qqaa becomes
    // aaqq.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const std::string& a, const std::string& b) { return a[0] < b[0]; });
    std::string out;
    for (const std::string& p : pairs) out += p;
    return out;
}

std::optional<infocmp_entry> read_infocmp(const std::string& term) {
    const std::string command = "infocmp -1 '" + term + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    // The output has been read to its end, so pclose can give the exit status. A failed command or
    // an empty listing means no entry.
    if (pclose(pipe) != 0 || text.empty()) return std::nullopt;
    infocmp_entry entry;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + begin, end - begin);
        begin = end + 1;
        // One capability a line, after a tab, ending in a comma; names and comments otherwise.
        if (line.size() < 3 || line[0] != '\t' || line.back() != ',') continue;
        line = line.substr(1, line.size() - 2);
        // The = is looked for first because a string's value may itself contain a #. Numbers are
        // read with base 0, so colors#256 and colors#0x100 both give 256.
        if (const std::size_t eq = line.find('='); eq != std::string_view::npos)
            entry.strings.emplace(std::string(line.substr(0, eq)), decode(line.substr(eq + 1)));
        else if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            entry.numbers.emplace(
                std::string(line.substr(0, hash)),
                static_cast<int>(std::strtol(std::string(line.substr(hash + 1)).c_str(), nullptr, 0)));
        else if (line.back() != '@') // cancelled
            entry.flags.emplace(line);
    }
    return entry;
}

known_controls::known_controls(const infocmp_entry& entry, int window_rows, int window_columns) {
    // One expansion with zeros would not cover these, so the loops below add a string for each
    // cell, count or colour in range.
    const std::set<std::string> parameterised = {"cup", "cuf", "ech", "setaf", "setab"};
    for (const auto& [name, raw] : entry.strings)
        if (!parameterised.contains(name) && !raw.empty()) known_.insert(entry.sent(name));
    for (int r = 0; r < window_rows; ++r)
        for (int c = 0; c < window_columns; ++c) known_.insert(entry.sent("cup", r, c));
    for (int n = 1; n <= window_columns; ++n) {
        if (entry.has("cuf")) known_.insert(entry.sent("cuf", n));
        if (entry.has("ech")) known_.insert(entry.sent("ech", n));
    }
    const auto colours = entry.numbers.find("colors");
    // Without a colors number the loop adds nothing; above 256 colours it stops at 255.
    for (int n = 0; colours != entry.numbers.end() && n < std::min(colours->second, 256); ++n) {
        known_.insert(entry.sent("setaf", n));
        known_.insert(entry.sent("setab", n));
    }
    // sent gives an empty string for a missing capability, and that is not a control.
    known_.erase("");
    for (const std::string& k : known_) longest_ = std::max(longest_, k.size());
}

std::string known_controls::unknown_in(std::string_view bytes) const {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b != 0x7f) {
            ++i;
            continue;
        }
        // The longest candidate is tried first, so a control that begins with a shorter known one
        // is taken whole. Its tail would otherwise be read as text or reported as unknown.
        std::size_t length = std::min(longest_, bytes.size() - i);
        while (length > 0 && !known_.contains(bytes.substr(i, length))) --length;
        if (length == 0) {
            std::string shown;
            for (char c : bytes.substr(i, 12)) shown += c == '\x1b' ? std::string("\\E") : std::string(1, c);
            return "at byte " + std::to_string(i) + ": " + shown;
        }
        i += length;
    }
    return {};
}

} // namespace terminal_test
