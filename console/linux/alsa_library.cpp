/*
 * Finds the ALSA functions by name in a library opened at run time and returns them as a table of
 * pointers, or a failure if loading did not succeed. Once the table is complete, ALSA's own error
 * messages are silenced.
 */
#include "console/linux/alsa_library.hpp"

#include "console/linux/shared_library.hpp"

namespace console {
namespace {

// Drops what ALSA would otherwise print on standard error, in the middle of the console's page.
// The parameters must match ALSA's handler type.
void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

} // namespace

result<alsa_library> load_alsa_library(const char* soname) {
    shared_library library(soname);
    alsa_library alsa{};
    RESOLVE_BY_NAME(library, alsa, snd_lib_error_set_handler);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_open);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_set_params);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_sw_params_malloc);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_sw_params_free);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_sw_params_current);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_sw_params_set_start_threshold);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_sw_params);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_state);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_prepare);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_delay);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_nonblock);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_drain);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_writei);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_wait);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_recover);
    RESOLVE_BY_NAME(library, alsa, snd_pcm_close);
    // Asked once, after all the lookups, and before the first call through the table, whose
    // pointers start out null.
    if (const result<void> loaded = library.loaded(); !loaded) return failure{loaded.error()};
    // Before any other ALSA call.
    alsa.snd_lib_error_set_handler(ignore_alsa_message);
    return alsa;
}

} // namespace console
