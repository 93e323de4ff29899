// The speaker as WebAudio square waves. The program keeps the time; this only plays the tones
// one after another, each for its own length. Browsers let audio start only at a user's key; the
// context is made beforehand, once the first frame is up, and only resumed at the key.

const volume = 0.08;
// The PC's beep: its BIOS tone for a short moment.
const bell_frequency = 896;
const bell_seconds = 0.12;

export function createSound(muteButton) {
  let context = null;
  let output = null;
  let muted = false;
  let nextStart = 0;

  // Making the context takes tens of milliseconds, too long to spend on the first key.
  function prepare() {
    if (context) return;
    context = new AudioContext();
    output = new GainNode(context, { gain: muted ? 0 : volume });
    output.connect(context.destination);
  }

  function start() {
    prepare();
    if (context.state === 'suspended') context.resume();
  }

  function play(frequency, seconds, begin) {
    const oscillator = new OscillatorNode(context, { type: 'square', frequency });
    oscillator.connect(output);
    oscillator.start(begin);
    oscillator.stop(begin + seconds);
  }

  muteButton.addEventListener('click', () => {
    muted = !muted;
    muteButton.setAttribute('aria-pressed', String(muted));
    if (output) output.gain.value = muted ? 0 : volume;
  });

  return {
    prepare,
    start,
    tone(frequency, seconds) {
      if (!context) return;
      const now = context.currentTime;
      // Back to back with the tone before, but never behind the program's clock.
      let begin = Math.max(now, nextStart);
      if (begin > now + 0.05) begin = now;
      play(frequency, seconds, begin);
      nextStart = begin + seconds;
    },
    bell() {
      if (context) play(bell_frequency, bell_seconds, context.currentTime);
    },
  };
}
