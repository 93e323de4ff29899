// brelmont: the history quiz.

#include "brelmont/brelmont.hpp"
#include "console/model/system.hpp"

// Hands the quiz to the console runner as a callback and exits with the status the runner returns.
int main(int argc, char** argv) {
    // The 32 in this text is typed by hand, so it must change along with question_count.
    const console::program_identity brelmont{
        "brelmont", PROJECT_VERSION,
        "A 32-question multiple-choice quiz on the Brelmont affair, a made-up chapter of\n"
        "history: answer A to D, hear whether you were right, and get a rating at the end.\n"
        "The story it asks about is told in man 6 brelmont and on the story page\n"
        "(brelmont-story.html) of its web edition."};
    // The quiz state is a temporary holding con by reference; it lasts until run() returns.
    return console::run_on_system(brelmont, argc, argv,
                                  [](console::Console& con) { return brelmont::Brelmont{con}.run(); });
}
