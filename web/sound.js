// The speaker as WebAudio square waves. The program keeps the time; this only plays the tones
// one after another, each for its own length. Browsers let audio start only at a user's key; the
// context is made beforehand, once the first frame is up, and first resumed at a key. A running
// context wakes the browser's audio thread hundreds of times a second, so it runs only while
// tones play: it is suspended a moment after the last one ends and resumed before the next.

const volume = 0.08;
// The PC's beep: its BIOS tone for a short moment.
const bell_frequency = 896;
const bell_seconds = 0.12;
// Quiet for this long after the last tone, the context is suspended; a melody's tones follow
// each other far sooner, so a melody never stops and starts the device between its tones.
const suspend_after_ms = 400;
// A resume that has not settled by then never will: with no output device, some engines leave
// it pending and keep waking to retry. The page then closes its audio and stays silent.
const resume_limit_ms = 1000;

export function createSound(muteButton) {
  let muted = false;
  let audio = null;
  let unlocked = false;
  let unplayable = false;

  // One AudioContext and the state of its running.
  function open() {
    const context = new AudioContext();
    const output = new GainNode(context, { gain: muted ? 0 : volume });
    output.connect(context.destination);
    const state = { context, output, nextStart: 0, running: false, sounding: 0, suspendTimer: 0, resumeTimer: 0 };
    // Where the browser lets it run at once, it still waits for the first tone.
    if (context.state === 'running') context.suspend();
    return state;
  }

  // Once for a context: its pending resume fails as it closes, after the timer that gave up on it.
  function giveUp(state) {
    if (audio !== state) return;
    unplayable = true;
    clearTimeout(state.suspendTimer);
    clearTimeout(state.resumeTimer);
    state.context.close();
    audio = null;
  }

  // Whether the context was last asked to run: its own state lags behind the asking.
  function run(state) {
    clearTimeout(state.suspendTimer);
    state.suspendTimer = 0;
    if (state.running) return;
    state.running = true;
    state.resumeTimer = setTimeout(() => giveUp(state), resume_limit_ms);
    state.context.resume().then(() => clearTimeout(state.resumeTimer), () => giveUp(state));
  }

  function suspendWhenQuiet(state) {
    if (state.sounding > 0 || state.suspendTimer || audio !== state) return;
    state.suspendTimer = setTimeout(() => {
      state.suspendTimer = 0;
      if (state.sounding > 0 || !state.running || audio !== state) return;
      state.running = false;
      clearTimeout(state.resumeTimer);
      state.context.suspend();
    }, suspend_after_ms);
  }

  // Making the context takes tens of milliseconds, too long to spend on the first key. A browser
  // without Web Audio (some turn it off for privacy) runs the programs in silence.
  function prepare() {
    if (!audio && !unplayable && typeof AudioContext !== 'undefined') audio = open();
  }

  // At a key: some engines unlock audio only by a resume from within a key's own handler.
  function start() {
    prepare();
    if (!audio || unlocked) return;
    unlocked = true;
    run(audio);
    suspendWhenQuiet(audio);
  }

  // The context that plays the next tone, asked to run.
  function ready() {
    prepare();
    if (audio) run(audio);
    return audio;
  }

  function play(state, frequency, begin, seconds) {
    const oscillator = new OscillatorNode(state.context, { type: 'square', frequency });
    oscillator.connect(state.output);
    oscillator.addEventListener('ended', () => {
      oscillator.disconnect();
      --state.sounding;
      suspendWhenQuiet(state);
    });
    ++state.sounding;
    oscillator.start(begin);
    oscillator.stop(begin + seconds);
  }

  muteButton.addEventListener('click', () => {
    muted = !muted;
    muteButton.setAttribute('aria-pressed', String(muted));
    if (audio) audio.output.gain.value = muted ? 0 : volume;
  });

  return {
    prepare,
    start,
    tone(frequency, seconds) {
      const state = ready();
      if (!state) return;
      const now = state.context.currentTime;
      // Back to back with the tone before, but never behind the program's clock.
      let begin = Math.max(now, state.nextStart);
      if (begin > now + 0.05) begin = now;
      play(state, frequency, begin, seconds);
      state.nextStart = begin + seconds;
    },
    bell() {
      const state = ready();
      if (state) play(state, bell_frequency, state.context.currentTime, bell_seconds);
    },
  };
}
