// From a reply to its files and back, in the real program: "查看本次文件" opens the shelf on that reply's
// group (focused, at the top, highlighted), and a group's "查看对应回复" closes the shelf and brings the
// reply that stands for it (a retried reply's own row) to the middle of the conversation, highlighted.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { clickInCanvas, openConversation, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { fixture, seedFiles } from "../harness/conversationFiles";
import { useAppOnResetService } from "../harness/fixture";
import { serviceState } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const SHELF = "div[role=dialog][aria-label=当前会话文件]";

/** A text file of its own name, as a reply's generated file. */
function note(name: string) {
  return fixture(name, "text/plain", Buffer.from(`${name}\n`));
}

/** Where the element stands against the scrolling box that holds it, once it has stopped moving. */
async function settledPlace(browser: Browser, selector: string, box: string) {
  let last = "";
  let place = { top: 0, centre: 0, boxTop: 0, boxCentre: 0, atStart: false, atEnd: false };
  await browser.waitUntil(
    async () => {
      place = await browser.execute(
        (target: string, scroller: string) => {
          const element = document.querySelector(target)!.getBoundingClientRect();
          const holder = document.querySelector(scroller)!;
          const frame = holder.getBoundingClientRect();
          return {
            top: element.top,
            centre: element.top + element.height / 2,
            boxTop: frame.top + holder.clientTop,
            boxCentre: frame.top + holder.clientTop + holder.clientHeight / 2,
            atStart: holder.scrollTop === 0,
            atEnd: Math.abs(holder.scrollHeight - holder.clientHeight - holder.scrollTop) < 1,
          };
        },
        selector,
        box,
      );
      const now = JSON.stringify(place);
      const still = now === last;
      last = now;
      return still;
    },
    { timeout: 10_000, interval: 200, timeoutMsg: `${selector} kept moving` },
  );
  return place;
}

describe("a reply and its files, in the real program", () => {
  const app = useAppOnResetService();

  it("opens the shelf on a reply's files and leads from a file group back to the reply that stands for it", async () => {
    // A: a research reply with many files; B: a reply that failed with files of its own, then regenerated.
    const first = await sendAsDemo({ content: "肠道菌群文件跳转", script: { kind: "research", eventDelayMs: 1 } });
    await runEnded(first.runId);
    await seedFiles(
      first.conversationId,
      Array.from({ length: 8 }, (_, i) => note(`菌群表-${i + 1}.txt`)),
    );
    const second = await sendAsDemo({
      conversationId: first.conversationId,
      content: "补充一次会失败的分析",
      script: { kind: "assistant", outcome: "failed", eventDelayMs: 1 },
    });
    await runEnded(second.runId);
    await seedFiles(first.conversationId, [note("失败前的草稿-1.txt"), note("失败前的草稿-2.txt")]);

    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "肠道菌群文件跳转");
    await control("run-script", { kind: "research", eventDelayMs: 1 });
    const regenerate = await shown(browser, "button.agent-regenerate", 30_000);
    await regenerate.click();
    await browser.waitUntil(
      async () => (await serviceState()).runs.filter((run) => run.status === "completed").length === 2,
      { timeout: 60_000, timeoutMsg: "the regeneration never ran" },
    );
    // The failed reply has files too: wait for the regenerated reply's own report in its place.
    await browser.waitUntil(() => browser.execute(() => document.querySelectorAll(".message-list h2").length === 2), {
      timeout: 30_000,
      timeoutMsg: "the regenerated reply never showed its report",
    });
    const rows: number[] = await browser.execute(() =>
      Array.from(document.querySelectorAll('.message-list [data-side="assistant"][data-message-id]'), (row) =>
        Number(row.getAttribute("data-message-id")),
      ),
    );
    expect(rows.length).toBe(2);
    const [replyA, shownForB] = rows as [number, number];

    // Reply → files: the shelf opens on A's group, focused, at the top of the shelf, highlighted alone.
    // The conversation scrolls to its end after the run; once it rests, bring A's button into view.
    await settledPlace(browser, ".message-list", ".tsw-conversation-canvas");
    const filesButton = `[data-message-id="${replyA}"] [data-onboarding-target="reply-files"]`;
    expect(await browser.$(filesButton).getText()).toContain("查看本次文件（9）");
    await clickInCanvas(browser, filesButton);
    const shelf = await shown(browser, SHELF);
    const groupA = shelf.$(`[data-file-group="${replyA}"]`);
    await browser.waitUntil(async () => (await groupA.getAttribute("data-highlighted")) === "true", {
      timeout: 10_000,
    });
    const groups: { id: string; highlighted: boolean }[] = await browser.execute(() =>
      Array.from(document.querySelectorAll("[data-file-group]"), (group) => ({
        id: group.getAttribute("data-file-group") ?? "",
        highlighted: group.getAttribute("data-highlighted") === "true",
      })),
    );
    expect(groups.length).toBe(3);
    expect(groups.filter((group) => group.highlighted).map((group) => group.id)).toEqual([String(replyA)]);
    expect(await browser.execute(() => document.activeElement?.getAttribute("data-file-group") ?? null)).toBe(
      String(replyA),
    );
    const inShelf = await settledPlace(browser, `[data-file-group="${replyA}"]`, SHELF);
    expect(inShelf.atStart).toBe(false);
    expect(Math.abs(inShelf.top - inShelf.boxTop)).toBeLessThanOrEqual(1);
    await saveShot(browser, "files-locate-01-group");

    // Files → reply: B's group leads to the row that shows B's retry, in the middle of the conversation.
    const groupB = groups.map((group) => Number(group.id)).find((id) => id !== replyA && id !== shownForB);
    expect(groupB).toBeDefined();
    const locate = shelf.$(`[data-file-group="${groupB}"]`).$("button*=查看对应回复");
    await locate.scrollIntoView({ block: "center" });
    await locate.click();
    await browser.waitUntil(async () => !(await browser.$(SHELF).isExisting()), {
      timeout: 10_000,
      timeoutMsg: "the shelf stayed open",
    });
    const row = browser.$(`[data-message-id="${shownForB}"]`);
    await browser.waitUntil(async () => (await row.getAttribute("data-highlighted")) === "true", { timeout: 10_000 });
    expect(await browser.execute(() => document.activeElement?.getAttribute("data-message-id") ?? null)).toBe(
      String(shownForB),
    );
    const inCanvas = await settledPlace(browser, `[data-message-id="${shownForB}"]`, ".tsw-conversation-canvas");
    if (!inCanvas.atStart && !inCanvas.atEnd) {
      expect(Math.abs(inCanvas.centre - inCanvas.boxCentre)).toBeLessThanOrEqual(1);
    }
    expect(await browser.$$("[data-highlighted=true]").length).toBe(1);
    await saveShot(browser, "files-locate-02-reply");

    // The highlight goes by itself.
    await browser.waitUntil(async () => (await row.getAttribute("data-highlighted")) === null, {
      timeout: 15_000,
      timeoutMsg: "the reply stayed highlighted",
    });
  }, 180_000);
});
