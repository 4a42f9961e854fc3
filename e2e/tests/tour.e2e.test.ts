import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { composerValue, openConversation, runEnded, saveShot, sendAsDemo, typeIntoComposer } from "../harness/chat";
import { useApp } from "../harness/fixture";
import { serviceOrigin } from "../harness/paths";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const INTRO = ".tsw-onboarding-overlay[role=dialog]";

async function demoUserId(): Promise<number> {
  const state = (await (await fetch(`${serviceOrigin}/__control/state`)).json()) as {
    users: { id: number; username: string }[];
  };
  return state.users.find((user) => user.username === "demo")!.id;
}

function storedRecord(browser: Browser, key: string): Promise<string | null> {
  return browser.execute((name: string) => window.localStorage.getItem(name), key);
}

describe("the onboarding tour in the real program", () => {
  const app = useApp({ tour: true });

  it("introduces the workspace to a new user once", async () => {
    await control("reset");
    const key = `tessary:onboarding:v1:desktop:${await demoUserId()}`;
    const { browser } = app.current;
    await startSignedOut(browser);
    expect(await storedRecord(browser, key)).toBeNull();
    await signInWithSchool(browser);

    const intro = await shown(browser, INTRO, 30_000);
    const titles: string[] = [];
    for (let step = 1; step <= 5; step++) {
      await browser.waitUntil(async () => (await intro.getText()).includes(`${step} / 5`), { timeout: 10_000 });
      titles.push(await intro.$("h2").getText());
      if (step === 1) await saveShot(browser, "tour-first-step");
      await intro.$(`button=${step === 5 ? "完成" : "下一步"}`).click();
    }
    expect(titles).toEqual(["从问题开始", "附上材料", "按需选择能力", "准备好再发送", "回来继续"]);
    await browser.waitUntil(async () => !(await browser.$(INTRO).isExisting()), { timeout: 10_000 });
    expect(JSON.parse((await storedRecord(browser, key)) ?? "null")).toMatchObject({ version: 1, intro: "completed" });

    // The page boots again on the same record: the workspace is there and usable, with no introduction.
    await browser.url("tessary://localhost/");
    await shown(browser, 'nav[aria-label="对话列表"]');
    await typeIntoComposer(browser, "你好");
    expect(await composerValue(browser)).toBe("你好");
    expect(await browser.$(INTRO).isExisting()).toBe(false);
  });

  it("keeps the highlight on a step's target while the target changes size in place", async () => {
    await control("reset");
    const key = `tessary:onboarding:v1:desktop:${await demoUserId()}`;
    const { browser } = app.current;
    await startSignedOut(browser);
    await browser.execute((name: string) => window.localStorage.removeItem(name), key);
    await signInWithSchool(browser);
    const intro = await shown(browser, INTRO, 30_000);
    await browser.waitUntil(async () => (await intro.getText()).includes("1 / 5"), { timeout: 10_000 });
    /** The highlight's box less the target's: the frame stands 5 px around its target on every side. */
    const margins = () =>
      browser.execute(() => {
        const frame = document.querySelector(".tsw-onboarding-highlight")!.getBoundingClientRect();
        const target = document.querySelector('[data-onboarding-target="input"]')!.getBoundingClientRect();
        return [
          Math.round(target.left - frame.left),
          Math.round(target.top - frame.top),
          Math.round(frame.right - target.right),
          Math.round(frame.bottom - target.bottom),
        ];
      });
    await browser.waitUntil(async () => (await margins()).every((margin) => margin === 5), {
      timeout: 10_000,
      timeoutMsg: "the highlight never framed the question field",
    });
    // The field grows downwards from where it stands: its corner stays, so the card need not move.
    await browser.execute(() => {
      const target = document.querySelector<HTMLElement>('[data-onboarding-target="input"]')!;
      target.style.transformOrigin = "top left";
      target.style.transform = "scaleY(1.5)";
    });
    await browser.waitUntil(async () => (await margins()).every((margin) => margin === 5), {
      timeout: 10_000,
      timeoutMsg: `the highlight kept the field's old size: margins ${JSON.stringify(await margins())}`,
    });
    await saveShot(browser, "tour-highlight-follows-target");
    await browser.execute(() => {
      document.querySelector<HTMLElement>('[data-onboarding-target="input"]')!.style.transform = "";
    });
    await intro.$("button=跳过").click();
  });

  it("stops guiding when the stored record cannot be read", async () => {
    await control("reset");
    const key = `tessary:onboarding:v1:desktop:${await demoUserId()}`;
    const { browser } = app.current;
    await startSignedOut(browser);
    await browser.execute((name: string) => window.localStorage.setItem(name, '{"version":1,"intro":'), key);
    await signInWithSchool(browser);

    const notice = await shown(browser, ".tsw-onboarding-notice", 30_000);
    expect(await notice.getText()).toContain("未能读取本机教程记录，已停止自动引导。");
    expect(await browser.$(INTRO).isExisting()).toBe(false);
    await saveShot(browser, "tour-unreadable-record");
    // The broken record is left as it was: nothing is overwritten on a guess.
    expect(await storedRecord(browser, key)).toBe('{"version":1,"intro":');
  });

  it("points 查看本次文件 at the files of the newest reply, below an earlier reply's files", async () => {
    await control("reset");
    const key = `tessary:onboarding:v1:desktop:${await demoUserId()}`;
    const first = await sendAsDemo({ content: "菌群与情绪综述", script: { kind: "research", eventDelayMs: 1 } });
    await runEnded(first.runId);
    const { browser } = app.current;
    await startSignedOut(browser);
    // Only the files hint is left to show.
    const record = { version: 1, intro: "completed", seen: ["progress", "attachments", "preview"] };
    await browser.execute(
      (name: string, value: string) => window.localStorage.setItem(name, value),
      key,
      JSON.stringify(record),
    );
    await signInWithSchool(browser);
    await openConversation(browser, "菌群与情绪综述");
    await shown(browser, '[data-onboarding-target="reply-files"]');

    await control("run-script", { kind: "research", eventDelayMs: 5 });
    await typeIntoComposer(browser, "再补充最近三年的研究");
    await browser.keys("Enter");
    // The new reply grows below the fold as it streams: bring its files button into view, as a reader does.
    await browser.waitUntil(
      () => browser.execute(() => document.querySelectorAll('[data-onboarding-target="reply-files"]').length === 2),
      { timeout: 90_000, timeoutMsg: "the new reply's files never showed" },
    );
    await browser.execute(() =>
      [...document.querySelectorAll('[data-onboarding-target="reply-files"]')]
        .at(-1)!
        .scrollIntoView({ block: "center" }),
    );
    const card = await shown(browser, ".tsw-onboarding-hint", 30_000);
    expect(await card.getText()).toContain("查看本次文件");
    const placed = await browser.execute(() => {
      const buttons = [...document.querySelectorAll('[data-onboarding-target="reply-files"]')];
      const frame = document.querySelector(".tsw-onboarding-hint-highlight")?.getBoundingClientRect();
      const centre = (box: DOMRect) => [box.left + box.width / 2, box.top + box.height / 2];
      return {
        buttons: buttons.length,
        frame: frame ? centre(frame) : null,
        newest: centre(buttons.at(-1)!.getBoundingClientRect()),
      };
    });
    expect(placed.buttons).toBe(2);
    expect(placed.frame).not.toBeNull();
    expect(Math.abs(placed.frame![0]! - placed.newest[0]!)).toBeLessThan(2);
    expect(Math.abs(placed.frame![1]! - placed.newest[1]!)).toBeLessThan(2);
    await saveShot(browser, "tour-files-hint-newest");
    await card.$("button=知道了").click();
    await browser.waitUntil(
      async () => JSON.parse((await storedRecord(browser, key)) ?? "{}").seen?.includes("files"),
      {
        timeout: 10_000,
        timeoutMsg: "the files hint was not remembered",
      },
    );
  }, 180_000);
});
