// The chat hub's screens in both themes, as a new user meets them: the introduction, a clarification card,
// a reply while it streams, and the paper's pieces (header entry, task panel, chapters). Every text a person
// reads stands out from its background (WCAG AA); each picture and what the check found stay in the shots
// folder.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

import { saveShot, shotsDir, typeIntoComposer } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { layoutFaults, type LayoutFault } from "../harness/layoutCheck";
import { headingShows, startPaperFromDialog } from "../harness/papers";
import { serviceState } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const INTRO = ".tsw-onboarding-overlay[role=dialog]";

async function newestRunStatus(): Promise<string | undefined> {
  return (await serviceState()).runs.at(-1)?.status;
}

describe.each(["light", "dark"] as const)("the chat hub's screens in the %s theme", (theme) => {
  const app = useAppOnResetService({ tour: true });

  it("keeps every text readable from the introduction to the paper", async () => {
    const { browser } = app.current;
    const found: (LayoutFault & { screen: string })[] = [];
    async function check(screen: string) {
      await saveShot(browser, `chat-hub-${theme}-${screen}`);
      for (const fault of await layoutFaults(browser)) found.push({ screen, ...fault });
      mkdirSync(shotsDir, { recursive: true });
      writeFileSync(join(shotsDir, `chat-hub-${theme}-faults.json`), JSON.stringify(found, null, 2));
    }

    await startSignedOut(browser);
    await browser.execute((value: string) => localStorage.setItem("tessary.desktop.theme", value), theme);
    await signInWithSchool(browser);
    expect(await browser.$(".tsw-shell").getAttribute("data-theme")).toBe(theme);

    await shown(browser, INTRO, 30_000);
    await check("01-introduction");
    await browser.keys("Escape");
    await browser.waitUntil(async () => !(await browser.$(INTRO).isExisting()), { timeout: 10_000 });

    await control("request-script", { question: "选择哪种分析？", options: ["组间比较", "趋势分析"] });
    // A long reply in many small pieces, so the picture catches it while it streams.
    await control("run-script", { kind: "assistant", eventDelayMs: 600, deltas: 100 });
    await typeIntoComposer(browser, "比较两组随访数据");
    await browser.keys("Enter");
    const card = await shown(browser, "section.request-decision-card", 30_000);
    await check("02-clarification-card");

    await (await card.$("button*=组间比较")).click();
    await (await card.$("button=发送")).click();
    await browser.waitUntil(async () => (await newestRunStatus()) === "running", { timeout: 30_000 });
    // Some of the reply's pieces have arrived and more are on their way.
    await browser.waitUntil(async () => (await browser.$("main").getText()).includes("第3段 delta 3"), {
      timeout: 30_000,
    });
    expect(await newestRunStatus()).toBe("running");
    await check("03-streaming-reply");
    await browser.waitUntil(async () => (await newestRunStatus()) === "completed", { timeout: 90_000 });

    await control("paper-script", { stepDelayMs: 50 });
    await startPaperFromDialog(browser, "随访数据论文");
    await headingShows(browser, /论文已生成/, 90_000);
    const chapters = await shown(browser, "button.paper-entry-button=查看章节");
    if ((await chapters.getAttribute("aria-pressed")) !== "true") await chapters.click();
    await shown(browser, "h2=论文章节");
    await check("04-paper-pieces");

    expect(found.filter((fault) => fault.kind === "contrast")).toEqual([]);
  }, 420_000);
});
