import type { remote } from "webdriverio";

/** A WebDriver session on the program's window. */
export type Browser = Awaited<ReturnType<typeof remote>>;

/**
 * Resizes the window and waits until the page sees the new size: the X server applies a resize after
 * WebDriver answers, so a page read straight after may still see the old one.
 */
export async function resizeWindow(browser: Browser, width: number, height: number): Promise<void> {
  await browser.setWindowRect(null, null, width, height);
  await browser.waitUntil(
    async () => {
      const [w, h] = await browser.execute(() => [window.innerWidth, window.innerHeight]);
      return w === width && h === height;
    },
    { timeout: 10_000, interval: 100, timeoutMsg: `the page never saw a ${width} × ${height} window` },
  );
}
