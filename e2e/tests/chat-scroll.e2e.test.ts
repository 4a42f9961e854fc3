// Where a long conversation stands, in the real program: coming back from the settings it is where the
// user left it, and "查看对应回复" on an early reply's files brings that reply into view and keeps it there.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { openConversation, saveShot } from "../harness/chat";
import { fixture, openFileShelf, seedFiles } from "../harness/conversationFiles";
import { useAppOnResetService } from "../harness/fixture";
import { serviceOrigin } from "../harness/paths";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const CANVAS = ".tsw-conversation-canvas";

/** Seeds question-and-reply pairs, into a new conversation or after those of an existing one. */
async function seedExchanges(body: { title: string; exchanges: number; conversationId?: number }): Promise<number> {
  const response = await fetch(`${serviceOrigin}/__control/seed-conversation`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`control seed-conversation: ${response.status} ${await response.text()}`);
  return ((await response.json()) as { conversationId: number }).conversationId;
}

function scrollTop(browser: Browser): Promise<number> {
  return browser.execute((s: string) => document.querySelector(s)!.scrollTop, CANVAS);
}

/** Waits until the canvas's scroll position has stayed the same for a moment; answers it. */
async function settledScroll(browser: Browser): Promise<number> {
  let last = -1;
  let now = 0;
  await browser.waitUntil(
    async () => {
      now = await scrollTop(browser);
      const still = now === last;
      last = now;
      return still;
    },
    { timeout: 15_000, interval: 300, timeoutMsg: "the conversation kept scrolling" },
  );
  return now;
}

/** How far the row stands outside the canvas's visible part, in pixels (0 when any of it is in view). */
function distanceFromView(browser: Browser, messageId: number): Promise<number | null> {
  return browser.execute(
    (id: number, canvas: string) => {
      const row = document.querySelector(`article[data-message-id="${id}"]`);
      if (!row) return null;
      const box = row.getBoundingClientRect();
      const view = document.querySelector(canvas)!.getBoundingClientRect();
      if (box.bottom < view.top) return view.top - box.bottom;
      if (box.top > view.bottom) return box.top - view.bottom;
      return 0;
    },
    messageId,
    CANVAS,
  );
}

describe("a long conversation's place, in the real program", () => {
  const app = useAppOnResetService();

  it("is where the user left it after the settings", async () => {
    await seedExchanges({ title: "设置往返的长对话", exchanges: 40 });
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "设置往返的长对话");
    await settledScroll(browser);
    // The user scrolls up to somewhere in the middle, as with the wheel.
    await browser.execute((s: string) => {
      const canvas = document.querySelector(s)!;
      canvas.dispatchEvent(new WheelEvent("wheel", { deltaY: -1200, bubbles: true }));
      canvas.scrollTop = Math.round((canvas.scrollHeight - canvas.clientHeight) / 2);
    }, CANVAS);
    const before = await settledScroll(browser);
    expect(before).toBeGreaterThan(0);

    await (await shown(browser, ".account-trigger")).click();
    const item = browser.$('div[role="menu"]').$("button=设置");
    await item.waitForDisplayed();
    await item.click();
    const back = await shown(browser, "button*=返回对话");
    await back.click();
    await shown(browser, CANVAS);
    const after = await settledScroll(browser);
    await saveShot(browser, "scroll-after-settings");
    expect(Math.abs(after - before)).toBeLessThanOrEqual(2);
  }, 120_000);

  it("brings an early reply of a 300-message conversation into view from its files, and keeps it there", async () => {
    const id = await seedExchanges({ title: "三百条消息的定位", exchanges: 1 });
    await seedFiles(id, [fixture("早期回复的表格.txt", "text/plain", Buffer.from("早期\n"))]);
    await seedExchanges({ title: "三百条消息的定位", exchanges: 149, conversationId: id });

    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "三百条消息的定位");
    await settledScroll(browser);
    await openFileShelf(browser);
    const group = await shown(browser, "[data-file-group]");
    const replyId = Number(await group.getAttribute("data-file-group"));
    await group.$("button*=查看对应回复").click();

    // While highlighted, the early reply is in view, and it stays there once the highlight is gone.
    const row = browser.$(`article[data-message-id="${replyId}"]`);
    await browser.waitUntil(async () => (await row.getAttribute("data-highlighted")) === "true", { timeout: 10_000 });
    await settledScroll(browser);
    expect(await distanceFromView(browser, replyId)).toBe(0);
    expect(await browser.execute(() => document.activeElement?.getAttribute("data-message-id") ?? null)).toBe(
      String(replyId),
    );
    await saveShot(browser, "scroll-early-reply-located");
    await browser.waitUntil(async () => (await row.getAttribute("data-highlighted")) === null, {
      timeout: 15_000,
      timeoutMsg: "the reply stayed highlighted",
    });
    await settledScroll(browser);
    expect(await distanceFromView(browser, replyId)).toBe(0);
  }, 180_000);
});
