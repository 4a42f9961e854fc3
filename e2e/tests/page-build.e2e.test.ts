import { describe, expect, it } from "vitest";

import { useApp } from "../harness/fixture";

describe("the page the program serves", () => {
  const app = useApp();

  it("carries React's production build", async () => {
    // Answered as JSON text: the driver's script callback carries a string.
    const answer = await app.current.browser.executeAsync((done: (found: string) => void) => {
      const element = document.querySelector<HTMLScriptElement>("script[type=module][src]");
      if (!element) return done(JSON.stringify("no module script"));
      fetch(element.src).then(
        (response) => response.text().then((text) => done(JSON.stringify({ src: element.src, text }))),
        (error: unknown) => done(JSON.stringify(String(error))),
      );
    });
    const script = JSON.parse(answer) as { src: string; text: string } | string;
    if (typeof script === "string") throw new Error(script);
    expect(script.src).toMatch(/^tessary:\/\/localhost\/assets\/index-[\w-]+\.js$/);
    // The production build replaces React's error texts by numbered codes; the development build greets
    // the console with a hint about the developer tools instead.
    expect(script.text).toContain("Minified React error");
    expect(script.text).not.toContain("Download the React DevTools");
  });
});
