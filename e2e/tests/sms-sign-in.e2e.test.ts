// The production sign-in screen, the first screen of every user: the "+86" before the phone number is
// never drawn over the number typed, at each window size.
import { beforeAll, describe, expect, it } from "vitest";

import { resizeWindow } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { useApp } from "../harness/fixture";
import { shown } from "../harness/signIn";
import { ensureProductionBuild } from "./production/productionBuild";

const SIZES = [
  [900, 620],
  [1280, 800],
  [1920, 1080],
] as const;

interface PhoneBoxes {
  prefixRight: number;
  textLeft: number;
  textRight: number;
  contentRight: number;
}

describe("the SMS sign-in screen", () => {
  let program: string;
  beforeAll(() => {
    program = ensureProductionBuild();
  }, 900_000);
  const app = useApp(() => ({ program }));

  it("keeps +86 clear of the typed phone number at every window size", async () => {
    const { browser } = app.current;
    const input = await shown(browser, 'input[type="tel"]');
    await input.click();
    await browser.keys(Array.from("13912345678"));
    expect(await input.getValue()).toBe("13912345678");

    for (const [width, height] of SIZES) {
      await resizeWindow(browser, width, height);
      // Where "+86" is drawn, and where the typed digits are drawn in the field's own font.
      const boxes: PhoneBoxes = await browser.execute(() => {
        const field = document.querySelector<HTMLInputElement>('input[type="tel"]')!;
        const prefix = field.parentElement!.querySelector("span")!;
        const style = getComputedStyle(field);
        const box = field.getBoundingClientRect();
        const context = document.createElement("canvas").getContext("2d")!;
        context.font = style.font;
        const textLeft = box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
        return {
          prefixRight: prefix.getBoundingClientRect().right,
          textLeft,
          textRight: textLeft + context.measureText(field.value).width,
          contentRight: box.right - parseFloat(style.borderRightWidth) - parseFloat(style.paddingRight),
        };
      });
      await saveShot(browser, `sms-sign-in-${width}x${height}`);
      expect(boxes.prefixRight, `+86 reaches into the number at ${width} × ${height}`).toBeLessThanOrEqual(
        boxes.textLeft - 4,
      );
      expect(boxes.textRight, `the number is cut at ${width} × ${height}`).toBeLessThanOrEqual(boxes.contentRight);
    }
  }, 120_000);
});
