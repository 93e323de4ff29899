#pragma once
// libasound, loaded by the speaker on its first tone rather than by every start of the program.

#include <alsa/asoundlib.h>

#include "console/model/result.hpp"

namespace console {

inline constexpr const char* alsa_soname = "libasound.so.2";

// The ALSA functions the speaker calls, each named after its function. Once loaded, ALSA's error
// messages go nowhere: they would land on the screen.
struct alsa_library {
    decltype(&::snd_lib_error_set_handler) snd_lib_error_set_handler;
    decltype(&::snd_pcm_open) snd_pcm_open;
    decltype(&::snd_pcm_set_params) snd_pcm_set_params;
    decltype(&::snd_pcm_sw_params_malloc) snd_pcm_sw_params_malloc;
    decltype(&::snd_pcm_sw_params_free) snd_pcm_sw_params_free;
    decltype(&::snd_pcm_sw_params_current) snd_pcm_sw_params_current;
    decltype(&::snd_pcm_sw_params_set_start_threshold) snd_pcm_sw_params_set_start_threshold;
    decltype(&::snd_pcm_sw_params) snd_pcm_sw_params;
    decltype(&::snd_pcm_state) snd_pcm_state;
    decltype(&::snd_pcm_prepare) snd_pcm_prepare;
    decltype(&::snd_pcm_delay) snd_pcm_delay;
    decltype(&::snd_pcm_nonblock) snd_pcm_nonblock;
    decltype(&::snd_pcm_drain) snd_pcm_drain;
    decltype(&::snd_pcm_writei) snd_pcm_writei;
    decltype(&::snd_pcm_wait) snd_pcm_wait;
    decltype(&::snd_pcm_recover) snd_pcm_recover;
    decltype(&::snd_pcm_close) snd_pcm_close;
};

// The library and every function above, or why it cannot be used, in one line.
result<alsa_library> load_alsa_library(const char* soname = alsa_soname);

} // namespace console
