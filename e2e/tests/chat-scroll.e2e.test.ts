// Where a long conversation stands, in the real program: coming back from the settings it is where the
// user left it, "查看对应回复" on an early reply's files brings that reply into view and keeps it there, and
// where the user moves it while it is still being drawn, it stays.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { armJumpToTop, CANVAS, canvasSettled, firstRowInView, jumpOutcome, rowsInView } from "../harness/canvasView";
import { openConversation, saveShot } from "../harness/chat";
import { fixture, openFileShelf, seedFiles } from "../harness/conversationFiles";
import { useAppOnResetService } from "../harness/fixture";
import { serviceOrigin } from "../harness/paths";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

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
    await canvasSettled(browser);
    const atEnd = await rowsInView(browser);
    // The user scrolls up to somewhere in the middle, as with the wheel.
    await browser.execute((s: string) => {
      const canvas = document.querySelector(s)!;
      canvas.dispatchEvent(new WheelEvent("wheel", { deltaY: -1200, bubbles: true }));
      canvas.scrollTop = Math.round((canvas.scrollHeight - canvas.clientHeight) / 2);
    }, CANVAS);
    // The rows drawn in around the new place keep the row read in place: the rows in view tell where it is.
    await canvasSettled(browser);
    const before = await rowsInView(browser);
    expect(before.length).toBeGreaterThan(0);
    expect(before.some((id) => atEnd.includes(id))).toBe(false);

    await (await shown(browser, ".account-trigger")).click();
    const item = browser.$('div[role="menu"]').$("button=设置");
    await item.waitForDisplayed();
    await item.click();
    const back = await shown(browser, "button*=返回对话");
    await back.click();
    await shown(browser, CANVAS);
    await canvasSettled(browser);
    await saveShot(browser, "scroll-after-settings");
    expect(await rowsInView(browser)).toEqual(before);
  }, 120_000);

  it("brings an early reply of a 300-message conversation into view from its files, and keeps it there", async () => {
    const id = await seedExchanges({ title: "三百条消息的定位", exchanges: 1 });
    await seedFiles(id, [fixture("早期回复的表格.txt", "text/plain", Buffer.from("早期\n"))]);
    await seedExchanges({ title: "三百条消息的定位", exchanges: 149, conversationId: id });

    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "三百条消息的定位");
    await canvasSettled(browser);
    await openFileShelf(browser);
    const group = await shown(browser, "[data-file-group]");
    const replyId = Number(await group.getAttribute("data-file-group"));
    await group.$("button*=查看对应回复").click();

    // While highlighted, the early reply is in view, and it stays there once the highlight is gone.
    const row = browser.$(`article[data-message-id="${replyId}"]`);
    await browser.waitUntil(async () => (await row.getAttribute("data-highlighted")) === "true", { timeout: 10_000 });
    await canvasSettled(browser, 4);
    expect(await distanceFromView(browser, replyId)).toBe(0);
    expect(await browser.execute(() => document.activeElement?.getAttribute("data-message-id") ?? null)).toBe(
      String(replyId),
    );
    await saveShot(browser, "scroll-early-reply-located");
    await browser.waitUntil(async () => (await row.getAttribute("data-highlighted")) === null, {
      timeout: 15_000,
      timeoutMsg: "the reply stayed highlighted",
    });
    await canvasSettled(browser);
    expect(await distanceFromView(browser, replyId)).toBe(0);
  }, 180_000);

  it.each<[string, { title: string; exchanges: number; reply?: string; repeat?: number }]>([
    ["a conversation of 300 exchanges whose rows are drawn in", { title: "三百轮的开头", exchanges: 300 }],
    [
      "replies of megabytes whose text is drawn in",
      { title: "兆字节的回复", exchanges: 2, reply: "第一行的文字。\n", repeat: 100_000 },
    ],
  ])(
    "stays at the start of %s once the user jumps there with the scroll bar",
    async (_name, seed) => {
      await seedExchanges(seed);
      const { browser } = app.current;
      await startSignedOut(browser);
      await signInWithSchool(browser);
      await armJumpToTop(browser);
      await openConversation(browser, seed.title);
      await browser.waitUntil(async () => (await jumpOutcome(browser)).jumped, {
        timeout: 60_000,
        timeoutMsg: "the conversation never stood at its end while it was drawn",
      });
      // The rest is drawn (the replies' text, the rows near the view): the start stays in view all along.
      await browser.waitUntil(
        () => browser.execute(() => document.querySelector(".agent-markdown-stand-in") === null),
        { timeout: 120_000, timeoutMsg: "the replies were still drawn in two minutes after the jump" },
      );
      await canvasSettled(browser);
      await saveShot(browser, `scroll-start-${seed.exchanges}`);
      expect(await jumpOutcome(browser)).toEqual({ jumped: true, backAtEnd: false });
      expect(await firstRowInView(browser)).toMatch(/问题 1(?!\d)/);
    },
    240_000,
  );
});
