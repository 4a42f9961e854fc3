// What the conversation canvas shows, read from the page: which rows are in view, whether it has stopped
// moving (counted in frames, so a loaded machine only makes it take longer), and a user's jump with the
// scroll bar made at the moment the list is being drawn.
import type { Browser } from "./browser";

export const CANVAS = ".tsw-conversation-canvas";

/** The ids of the rows any of which is inside the canvas's visible part, top to bottom. */
export function rowsInView(browser: Browser): Promise<number[]> {
  return browser.execute((canvas: string) => {
    const view = document.querySelector(canvas)!.getBoundingClientRect();
    return [...document.querySelectorAll<HTMLElement>(`${canvas} article[data-message-id]`)]
      .filter((row) => {
        const box = row.getBoundingClientRect();
        return box.bottom > view.top && box.top < view.bottom;
      })
      .map((row) => Number(row.dataset.messageId));
  }, CANVAS);
}

/** Whether the canvas stands within a few pixels of its end. */
export function atCanvasEnd(browser: Browser): Promise<boolean> {
  return browser.execute((canvas: string) => {
    const element = document.querySelector<HTMLElement>(canvas);
    return !!element && element.scrollHeight - element.scrollTop - element.clientHeight < 2;
  }, CANVAS);
}

/**
 * Waits until the canvas has neither moved nor changed what it draws for `frames` frames in a row: the
 * conversation is drawn and stands where it will stay.
 */
export async function canvasSettled(browser: Browser, frames = 8, timeout = 60_000): Promise<void> {
  await browser.waitUntil(
    () =>
      browser.executeAsync(
        (canvas: string, count: number, done: (still: boolean) => void) => {
          const element = document.querySelector<HTMLElement>(canvas);
          if (!element) return done(false);
          let changed = false;
          const observer = new MutationObserver(() => (changed = true));
          observer.observe(element, { childList: true, subtree: true, attributes: true, characterData: true });
          const place = () => `${element.scrollTop}:${element.scrollHeight}`;
          const start = place();
          // A frame held back past the script's limit answers "not yet"; the next try waits again.
          const timer = setTimeout(() => finish(false), 10_000);
          const finish = (still: boolean) => {
            clearTimeout(timer);
            observer.disconnect();
            done(still);
          };
          let left = count;
          const frame = () => {
            if (changed || place() !== start) return finish(false);
            if (--left === 0) return finish(true);
            requestAnimationFrame(frame);
          };
          requestAnimationFrame(frame);
        },
        CANVAS,
        frames,
      ),
    { timeout, interval: 100, timeoutMsg: `the conversation was still moving or being drawn after ${timeout} ms` },
  );
}

/**
 * Arms the user's jump to the top with the scroll bar (pressed on the canvas, moved, let go): once a
 * conversation shows, it is made in the first frame after what the canvas draws changed while it stood at its
 * end, so the list is laid out again in that frame, before the canvas tells of the move. From then on the
 * page notes whether the canvas came back to its end (`jumpOutcome`).
 */
export async function armJumpToTop(browser: Browser) {
  await browser.execute((canvas: string) => {
    const seen = { jumped: false, backAtEnd: false };
    (window as unknown as { __jump: typeof seen }).__jump = seen;
    let watched: HTMLElement | null = null;
    let changed = false;
    const observer = new MutationObserver(() => (changed = true));
    const frame = () => {
      const element = document.querySelector<HTMLElement>(canvas);
      if (element !== watched) {
        observer.disconnect();
        watched = element;
        changed = false;
        if (element) observer.observe(element, { childList: true, subtree: true });
      }
      const atEnd = (of: HTMLElement) => of.scrollHeight - of.scrollTop - of.clientHeight < 2;
      if (!element || !changed || element.scrollTop === 0 || !atEnd(element)) {
        changed = false;
        return requestAnimationFrame(frame);
      }
      observer.disconnect();
      element.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
      element.scrollTop = 0;
      element.dispatchEvent(new PointerEvent("pointerup", { bubbles: true }));
      seen.jumped = true;
      element.addEventListener("scroll", () => {
        if (atEnd(element)) seen.backAtEnd = true;
      });
    };
    requestAnimationFrame(frame);
  }, CANVAS);
}

/** Whether the armed jump was made, and whether the canvas came back to its end since. */
export function jumpOutcome(browser: Browser): Promise<{ jumped: boolean; backAtEnd: boolean }> {
  return browser.execute(() => (window as unknown as { __jump: { jumped: boolean; backAtEnd: boolean } }).__jump);
}

/** The text of the first row in view. */
export function firstRowInView(browser: Browser): Promise<string | null> {
  return browser.execute((canvas: string) => {
    const view = document.querySelector(canvas)!.getBoundingClientRect();
    const row = [...document.querySelectorAll<HTMLElement>(`${canvas} article[data-message-id]`)].find((candidate) => {
      const box = candidate.getBoundingClientRect();
      return box.bottom > view.top && box.top < view.bottom;
    });
    return row?.textContent ?? null;
  }, CANVAS);
}
