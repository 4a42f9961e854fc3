import type { Browser } from "./browser";

/**
 * Saves the window's picture. The driver answers with the first frame the page draws after the request,
 * and a page painted on the CPU draws no frame while nothing on it changes: a still page (a sign-in form
 * with no caret) would keep the request waiting until the driver gives up. So the page keeps drawing until
 * the picture is taken, by a one-pixel square whose opacity steps between two values too faint to show.
 */
export async function saveWindowShot(browser: Browser, path: string) {
  await browser.execute(() => {
    const square = document.createElement("div");
    square.id = "e2e-frame-pump";
    square.setAttribute("aria-hidden", "true");
    square.style.cssText =
      "position:fixed;left:0;top:0;width:1px;height:1px;background:#000;opacity:0.001;pointer-events:none;z-index:2147483647";
    document.body.append(square);
    // Bounded, should the call that removes it never come; as long as the driver may take to answer on a
    // loaded machine (the harness's connection limit), so the picture never waits on a stopped square.
    const until = performance.now() + 120_000;
    const step = () => {
      if (!square.isConnected) return;
      if (performance.now() > until) return square.remove();
      square.style.opacity = square.style.opacity === "0.001" ? "0.002" : "0.001";
      setTimeout(step, 50);
    };
    step();
  });
  try {
    await browser.saveScreenshot(path);
  } finally {
    await browser.execute(() => document.getElementById("e2e-frame-pump")?.remove());
  }
}
