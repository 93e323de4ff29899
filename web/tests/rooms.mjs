// The rooms people show the page in: windows, laptops at their display scaling, browser zoom (a
// 1920 x 1040 window at each zoom is a window of 1920 / zoom x 1040 / zoom CSS pixels at that
// many device pixels to one), phones and a tablet. Each with the share of the room its text has.

export const rooms = [
  { name: 'desktop 1920 x 1040 @1', width: 1920, height: 1040, ratio: 1 },
  { name: 'laptop 1536 x 760 @1.25', width: 1536, height: 760, ratio: 1.25 },
  { name: 'laptop 1280 x 620 @1.5', width: 1280, height: 620, ratio: 1.5 },
  { name: '200% zoom 960 x 520 @2', width: 960, height: 520, ratio: 2 },
  { name: 'phone sideways 844 x 390 @3', width: 844, height: 390, ratio: 3, touch: true },
  { name: 'phone upright 390 x 844 @3', width: 390, height: 844, ratio: 3, touch: true },
  { name: 'tablet 820 x 1180 @2', width: 820, height: 1180, ratio: 2, touch: true },
];

// Rooms too narrow for the screen's width: a 1280 x 620 window at 400% zoom, a small phone.
export const narrow = [
  { name: '1280 x 620 at 400% zoom, 320 x 155 @4', width: 320, height: 155, ratio: 4 },
  { name: 'small phone upright 320 x 568 @2', width: 320, height: 568, ratio: 2, touch: true },
];

// The 1920 x 1040 window from 50% to 400% zoom.
export const zooms = [0.5, 1, 1.5, 2, 3, 4].map((zoom) => ({
  name: `${zoom * 100}% zoom`, zoom, width: Math.round(1920 / zoom), height: Math.round(1040 / zoom), ratio: zoom,
}));

// A browser context's options for a room.
export const roomOptions = ({ width, height, ratio, touch }) => ({
  viewport: { width, height }, deviceScaleFactor: ratio, ...(touch ? { isMobile: true, hasTouch: true } : {}),
});

// The text's rectangle, the room's size and how far the page scrolls across, in CSS pixels, and
// the text's share of the room: held upright, of its width; otherwise of its height, or of its
// width where the text spans the room's width. Runs in the page.
export function measureRoom() {
  const text = document.getElementById('page-text').getBoundingClientRect();
  const width = document.documentElement.clientWidth;
  const height = document.documentElement.clientHeight;
  const upright = height > width;
  const share = upright ? text.width / width : Math.max(text.height / height, text.width / width);
  // How deep the focus ring reaches into the screen from its edge: the outline drawn inside it and
  // an inset shadow's spread.
  const style = getComputedStyle(document.getElementById('screen'));
  const inset = style.boxShadow.includes('inset') ? Math.max(0, ...[...style.boxShadow.matchAll(/(-?[\d.]+)px/g)].map((m) => Number(m[1]))) : 0;
  const ring = Math.max(inset, -parseFloat(style.outlineOffset) || 0);
  const screen = document.getElementById('screen').getBoundingClientRect();
  const keypad = document.getElementById('keypad').getBoundingClientRect();
  const margin = Math.min(text.left - screen.left, text.top - screen.top, screen.right - text.right, screen.bottom - text.bottom);
  return {
    // Where the keypad is, if it shows: beside the screen or below it.
    keypad: keypad.width ? (keypad.left >= screen.right && keypad.top < screen.bottom ? 'beside' : keypad.top >= screen.bottom ? 'below' : 'over') : 'none',
    ring, margin, focused: document.getElementById('screen').matches(':focus-within'),
    text: { x: text.left, y: text.top, width: text.width, height: text.height }, width, height, upright, share,
    scrollsAcross: document.documentElement.scrollWidth > width,
  };
}
