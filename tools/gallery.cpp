#include "tools/gallery.hpp"

#include "console/scripted.hpp"
#include "kestrin/item_bank.hpp"
#include "kestrin/kestrin.hpp"

namespace tools {
namespace {

// kestrin's screen once it waits for the key after `keys`.
console::screen kestrin_screen(const std::string& keys) {
    console::scripted_devices dev;
    console::Console con(dev.all());
    kestrin::Kestrin k{con};
    dev.type(keys);
    try {
        k.run();
    } catch (const console::script_exhausted&) {
    }
    return con.page();
}

// A user keen on science and technical work, lukewarm elsewhere.
std::string sample_ratings() {
    std::string keys;
    for (const auto& item : kestrin::item_bank) {
        int area = item.item_area;
        char rating = area <= 2 ? '4' : area <= 4 ? '3' : area == 11 || area == 9 ? '3' : item.item_number % 3 == 0 ? '2' : '1';
        keys += rating;
    }
    return keys;
}

} // namespace

std::vector<gallery_screen> gallery() {
    const std::string answered = "n" + sample_ratings() + "r";
    return {
        {"kestrin-title", "kestrin: the title", [] { return kestrin_screen(""); }},
        {"kestrin-instructions", "kestrin: the first instruction page", [] { return kestrin_screen("y"); }},
        {"kestrin-item", "kestrin: an activity to rate", [] { return kestrin_screen("n1342"); }},
        {"kestrin-results", "kestrin: the areas above the 95% level",
         [answered] { return kestrin_screen(answered + "fn"); }},
        {"kestrin-menu", "kestrin: the explanations menu", [answered] { return kestrin_screen(answered + "fncc"); }},
        {"kestrin-area", "kestrin: one area explained",
         [answered] { return kestrin_screen(answered + "fncc1\r"); }},
    };
}

} // namespace tools
