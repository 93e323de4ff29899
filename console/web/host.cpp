/*
 * Carries calls from C++ to the page's script: the host_ functions break spans, views and bools
 * down into the pointers, lengths and ints that the js_ functions take. Cells and text are copied
 * out of program memory before the page gets them, so it may keep them. Waiting for input and the
 * ending suspend the program on a promise; the other calls run straight through.
 */
#include "console/web/host.hpp"

#include <cstdlib>
#include <emscripten.h>

// Each call goes to `Module.host`, which the page's script sets up before the program starts.
// The bodies are JavaScript.
// clang-format off
EM_JS(void, js_show, (const std::uint8_t* cells, int count, int cursor_row, int cursor_column, int cursor_visible,
                     int border, const char* text, int text_length, int bell), {
    Module.host.show({
        cells: HEAPU8.slice(cells, cells + count),
        cursor: {row: cursor_row, column: cursor_column, visible: cursor_visible !== 0},
        border: border,
        text: UTF8ToString(text, text_length),
    }, bell !== 0);
});
// Gives a malloc'd UTF-8 copy that the caller must free, or 0 when nothing was typed. The extra
// byte holds the terminator: "é" takes 2 + 1 = 3 bytes.
EM_JS(char*, js_take_input, (), {
    const text = Module.host.takeInput();
    if (!text) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
// The await gives the browser its event loop back; without it no keystroke could arrive during the
// wait.
EM_ASYNC_JS(void, js_wait_for_input, (double milliseconds), {
    await Module.host.waitForInput(milliseconds);
});
EM_JS(int, js_monochrome, (), { return Module.host.monochrome ? 1 : 0; });
EM_JS(void, js_sound, (double frequency_hz, double seconds), {
    Module.host.sound(frequency_hz, seconds);
});
EM_JS(void, js_report, (const char* text, int length), {
    Module.host.report(UTF8ToString(text, length));
});
EM_ASYNC_JS(void, js_ending, (const char* kept, int length), { await Module.host.ending(UTF8ToString(kept, length)); });
// clang-format on

namespace console::web {

void host_show(const host_frame& frame, bool bell) {
    js_show(frame.cells.data(), static_cast<int>(frame.cells.size()), frame.cursor_row, frame.cursor_column,
            frame.cursor_visible ? 1 : 0, frame.border, frame.text.data(), static_cast<int>(frame.text.size()),
            bell ? 1 : 0);
}

std::string host_take_input() {
    char* typed = js_take_input();
    if (!typed) return {};
    std::string text(typed);
    // The buffer came from _malloc on the JavaScript side, so it is freed here once the string has
    // its own copy.
    std::free(typed);
    return text;
}

void host_wait_for_input(double milliseconds) { js_wait_for_input(milliseconds); }
bool host_monochrome() { return js_monochrome() != 0; }
void host_sound(double frequency_hz, double seconds) { js_sound(frequency_hz, seconds); }
void host_report(std::string_view text) { js_report(text.data(), static_cast<int>(text.size())); }
void host_ending(std::string_view kept_text) {
    js_ending(kept_text.data(), static_cast<int>(kept_text.size()));
    std::abort(); // js_ending's wait is never over
}

} // namespace console::web
