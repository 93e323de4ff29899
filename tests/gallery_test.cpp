// The README's pictures are the programs' screens as they are now.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/gallery.hpp"
#include "tools/page_svg.hpp"

TEST(Gallery, PicturesInTheRepositoryAreUpToDate) {
    for (const auto& screen : tools::gallery()) {
        // Binary mode keeps the stored line endings as they are, because the comparison below is
        // byte for byte: a change to a screen or to the SVG writer makes the pictures stale.
        std::ifstream in(std::string(SCREENS_DIR) + "/" + screen.name + ".svg", std::ios::binary);
        ASSERT_TRUE(in) << screen.name << ".svg is missing: run make_screens docs/screens";
        std::stringstream stored;
        stored << in.rdbuf();
        EXPECT_EQ(stored.str(), tools::page_to_svg(screen.make()))
            << screen.name << ".svg is stale: run build/bin/make_screens docs/screens";
    }
}

TEST(Gallery, SvgShowsGlyphsAndColours) {
    console::screen page;
    page.set_foreground(14);
    page.set_background(1);
    // 0xC9 is a code page 437 corner, expected as three UTF-8 bytes; the other three characters
    // are markup in XML and must come out as entities.
    page.write_text("\xC9<&>", console::line_end::stay);
    std::string svg = tools::page_to_svg(page);
    EXPECT_NE(svg.find("fill=\"#0000aa\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#ffff55\">\xE2\x95\x94&lt;&amp;&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find("height=\"468\""), std::string::npos) << "24 rows and a margin of one cell";
}
