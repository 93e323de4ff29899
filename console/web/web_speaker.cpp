/*
 * Passes each tone's frequency and length to the page's script.
 */
#include "console/web/web_speaker.hpp"

#include "console/web/host.hpp"

namespace console::web {

void web_speaker::sound(double frequency_hz, double seconds) { host_sound(frequency_hz, seconds); }

} // namespace console::web
