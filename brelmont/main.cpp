// brelmont: the history quiz.

#include <cstdio>

#include "brelmont/brelmont.hpp"
#include "console/model/system.hpp"

int main(int argc, char** argv) {
    const console::program_identity brelmont{
        "brelmont", PROJECT_VERSION,
        "A 32-question multiple-choice quiz on the Brelmont affair, a made-up chapter of\n"
        "history: answer A to D, hear whether you were right, and get a rating at the end."};
    try {
        return console::run_on_system(brelmont, argc, argv,
                                      [](console::Console& con) { brelmont::Brelmont{con}.run(); });
    } catch (const brelmont::bank_unusable& e) {
        // Unwinding has given the terminal back, so the reason reaches the user's screen.
        std::fprintf(stderr, "brelmont: %s\n", e.what());
        return 1;
    }
}
