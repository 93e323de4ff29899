// The order of kestrin's phases.

#include "kestrin/kestrin.hpp"

namespace kestrin {

void Kestrin::run() {
    start_up();
    if (run_questionnaire() == questionnaire_result::quit) exit_prompt();
    show_results();
    area_menu();
}

} // namespace kestrin
