import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

import { launchApp } from "../harness/app";
import type { Browser } from "../harness/browser";
import { startSignedOut } from "../harness/signIn";

interface GlyphProbe {
  fontSize: number;
  characters: string[];
  /** How many different pictures the characters were drawn as. */
  distinctPictures: number;
  /** Advance of each character, in ems. */
  advances: number[];
}

/**
 * Draws each Han character of an element's text in the element's own font and compares the pictures.
 * Without a face that has the glyphs, every character comes out as the same missing-glyph box.
 */
async function probeGlyphs(browser: Browser, selector: string): Promise<GlyphProbe> {
  return browser.execute((selector: string) => {
    const element = document.querySelector(selector) as HTMLElement;
    const style = getComputedStyle(element);
    const fontSize = parseFloat(style.fontSize);
    const characters = [...new Set([...(element.textContent ?? "")].filter((c) => /\p{Script=Han}/u.test(c)))];
    const side = Math.ceil(fontSize * 2);
    const canvas = document.createElement("canvas");
    canvas.width = side;
    canvas.height = side;
    const context = canvas.getContext("2d", { willReadFrequently: true }) as CanvasRenderingContext2D;
    context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const pictures = characters.map((character) => {
      context.clearRect(0, 0, side, side);
      context.fillText(character, fontSize / 2, fontSize * 1.5);
      const { data } = context.getImageData(0, 0, side, side);
      let picture = "";
      for (let i = 3; i < data.length; i += 4) picture += data[i] > 127 ? "#" : ".";
      return picture;
    });
    return {
      fontSize,
      characters,
      distinctPictures: new Set(pictures).size,
      advances: characters.map((c) => context.measureText(c).width / fontSize),
    };
  }, selector);
}

async function loginHeading(env?: NodeJS.ProcessEnv) {
  const app = await launchApp({ env });
  try {
    await startSignedOut(app.browser);
    const probe = await probeGlyphs(app.browser, "h1");
    await app.screenshot(env ? "chinese-text-without-cjk-face" : "chinese-text");
    return probe;
  } finally {
    await app.close();
  }
}

describe("Chinese text on the page", () => {
  it("draws every character of the login heading as its own full-width glyph", async () => {
    const probe = await loginHeading();
    expect(probe.characters.length).toBe(7);
    expect(probe.distinctPictures).toBe(probe.characters.length);
    for (const advance of probe.advances) expect(advance).toBeCloseTo(1, 1);
  });

  it("tells the missing-glyph boxes apart when no face has the glyphs", async () => {
    // The same probe on a font configuration that hides every face with Simplified Chinese glyphs.
    const dir = mkdtempSync(join(tmpdir(), "tessary-fonts-"));
    const config = join(dir, "fonts.conf");
    writeFileSync(
      config,
      `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><pattern><patelt name="lang"><string>zh-cn</string></patelt></pattern></rejectfont></selectfont>
</fontconfig>
`,
    );
    const probe = await loginHeading({ FONTCONFIG_FILE: config });
    expect(probe.distinctPictures).toBeLessThan(probe.characters.length);
  });
});
