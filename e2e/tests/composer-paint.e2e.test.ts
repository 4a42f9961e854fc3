// The composer's own buttons are painted on the real screen (the X server's pixels) once a clarification
// question was answered and the composer came back.
import { describe, expect, it } from "vitest";

import { useApp, useAppOnResetService } from "../harness/fixture";
import { ask, textShown } from "../harness/requests";
import { paintedElements } from "../harness/screenPixels";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const BUTTONS = ["button.attach-button", "button.composer-skill-trigger"];

async function expectButtonsPainted(app: ReturnType<typeof useApp>, shot: string) {
  const regions = await paintedElements(app.current.browser, shot, BUTTONS);
  regions.forEach((region, i) => {
    // A label of four or five glyphs paints far more than 40 pixels of ink; a blank button none.
    expect({ button: BUTTONS[i], ink: region.ink > 40 }).toEqual({ button: BUTTONS[i], ink: true });
  });
}

describe("the composer's buttons on the screen", () => {
  const app = useAppOnResetService();

  it.each([
    ["chosen from the options", "option"],
    ["typed and sent with Enter", "typed"],
  ])("paints 添加文件 and 功能与工具 after a clarification question was answered: %s", async (_name, way) => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await expectButtonsPainted(app, "composer-paint-home");
    await control("request-script", { interpretingReads: 1, question: "选择哪种分析？", options: ["A", "B"] });
    await control("run-script", { mode: "stream", eventDelayMs: 60, deltas: 30 });

    await ask(browser, "比较两组的差异");
    const card = await shown(browser, 'section[aria-label="需求确认"]');
    await textShown(browser, "选择哪种分析？");
    if (way === "option") {
      await (await card.$("button*=B")).click();
      await (await card.$("button=发送")).click();
    } else {
      await (await card.$("input[aria-label=描述你的想法]")).click();
      await browser.keys([..."两组都分析", "Enter"]);
    }

    // Every state the composer passes through on its way back: as soon as it is back, while the run
    // streams, and once the run ended.
    await browser.$("button.attach-button").waitForExist({ timeout: 30_000, interval: 50 });
    await expectButtonsPainted(app, "composer-paint-answered");
    await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), { timeout: 60_000 });
    await expectButtonsPainted(app, "composer-paint-ended");
  });
});
