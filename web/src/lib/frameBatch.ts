// A reply can stream thousands of pieces a second; telling the page of each would redraw the window per
// piece and freeze it. Stores tell of such growth through one batch shared by every store: each store's
// snapshot is already current, only the telling waits, and all stores waiting are told in the same frame.

export interface FrameClock {
  /** Calls back at the next frame; answers the cancel. */
  next(callback: () => void): () => void;
}

/** Waits longer than a frame only when frames stop (a hidden window draws none). */
const FRAME_FALLBACK_MS = 100;

/** Animation frames, with a timer in case frames stop (or where there are none, as in a test's Node). */
export const animationFrames: FrameClock = {
  next(callback) {
    const frames = typeof requestAnimationFrame === "function";
    let done = false;
    const cancel = () => {
      done = true;
      if (frames) cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
    const run = () => {
      if (done) return;
      cancel();
      callback();
    };
    const frame = frames ? requestAnimationFrame(run) : 0;
    const timer = setTimeout(run, frames ? FRAME_FALLBACK_MS : 16);
    return cancel;
  },
};

/** Calls waiting to be made at the next frame, each once however often it was asked for. */
export class FrameBatch {
  private readonly waiting = new Set<() => void>();
  private cancelFrame: (() => void) | null = null;

  constructor(private readonly clock: FrameClock) {}

  /** Makes `call` at the next frame, together with every other call waiting. */
  defer(call: () => void): void {
    this.waiting.add(call);
    this.cancelFrame ??= this.clock.next(this.flush);
  }

  /** Forgets a waiting call (its store has told its listeners itself). */
  drop(call: () => void): void {
    if (!this.waiting.delete(call) || this.waiting.size > 0) return;
    this.cancelFrame?.();
    this.cancelFrame = null;
  }

  get pending(): number {
    return this.waiting.size;
  }

  /** Makes every waiting call now; calls deferred while it runs wait for the next frame. */
  readonly flush = (): void => {
    this.cancelFrame?.();
    this.cancelFrame = null;
    const due = [...this.waiting];
    this.waiting.clear();
    for (const call of due) call();
  };
}

/** The one batch of the page's stores, so growth deferred in several stores is drawn in one frame. */
export const sharedFrameBatch = new FrameBatch(animationFrames);
