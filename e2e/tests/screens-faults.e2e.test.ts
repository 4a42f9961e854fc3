// Screens that once drew wrongly, each in both themes: a failed upload's chip, the update notice over the
// settings' header, the chapter choice's check boxes. Pictures stay in e2e/artifacts/screens-faults/.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { openConversation, runEnded, sendAsDemo } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { artifactsDir } from "../harness/paths";
import { chooseFirstTemplate } from "../harness/papers";
import { ask, textShown } from "../harness/requests";
import { paintedElements } from "../harness/screenPixels";
import { saveWindowShot } from "../harness/screenshot";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const THEMES = ["light", "dark"] as const;
type Theme = (typeof THEMES)[number];

/** Signs in with the theme stored as a user who picked it earlier would have it. */
async function signInWithTheme(browser: Browser, theme: Theme) {
  await startSignedOut(browser);
  await browser.execute((value: string) => localStorage.setItem("tessary.desktop.theme", value), theme);
  await signInWithSchool(browser);
  expect(await browser.$(".tsw-shell").getAttribute("data-theme")).toBe(theme);
}

async function picture(browser: Browser, name: string) {
  const dir = join(artifactsDir, "screens-faults");
  mkdirSync(dir, { recursive: true });
  await saveWindowShot(browser, join(dir, `${name}.png`));
}

/** How many lines each element's text takes, and whether its box hides part of it. */
async function textLines(browser: Browser, selectors: string[]) {
  return browser.execute((wanted: string[]) => {
    return wanted.map((selector) => {
      const element = document.querySelector(selector);
      if (!element) return { selector, lines: 0, cut: false };
      const range = document.createRange();
      range.selectNodeContents(element);
      const tops = new Set(
        Array.from(range.getClientRects())
          .filter((rect) => rect.width >= 1)
          .map((rect) => Math.round(rect.top)),
      );
      return { selector, lines: tops.size, cut: element.scrollWidth > element.clientWidth + 1 };
    });
  }, selectors);
}

describe.each(THEMES)("screens that drew wrongly, in the %s theme", (theme) => {
  const app = useAppOnResetService();

  it("shows a failed upload's name, state and retry whole, each on one line, in a 780-px row", async () => {
    const { browser } = app.current;
    const folder = join(app.current.dataHome, "to-upload");
    mkdirSync(folder, { recursive: true });
    const name = "随访数据汇总-第二批.txt";
    const path = join(folder, name);
    writeFileSync(path, "随访记录\n");
    await sendAsDemo({ content: "上传版面" }).then(({ runId }) => runEnded(runId));
    await signInWithTheme(browser, theme);
    await openConversation(browser, "上传版面");

    // A window whose composer row is 780 px wide.
    const rowWidth = () =>
      browser.execute(() => document.querySelector(".tsw-composer")?.getBoundingClientRect().width ?? 0);
    // The row follows the window only once the column is narrower than the composer's widest.
    for (let tries = 0; tries < 6 && Math.abs((await rowWidth()) - 780) > 1; tries += 1) {
      const { width, height } = await browser.getWindowRect();
      await browser.setWindowRect(null, null, Math.round(width + 780 - (await rowWidth())), height);
      await browser.pause(200);
    }
    expect(Math.round(await rowWidth())).toBe(780);

    await control("faults", { method: "POST", path: "/api/upload", status: 500, count: 1 });
    await browser.$(".tsw-composer-actions input[type=file]").addValue(path);
    await shown(browser, '.tsw-composer-chip[data-upload-state="failed"]', 30_000);
    await picture(browser, `failed-upload-${theme}`);

    const chip = '.tsw-composer-chip[data-upload-state="failed"]';
    expect(await textLines(browser, [`${chip} .tsw-composer-chip-name`])).toEqual([
      { selector: `${chip} .tsw-composer-chip-name`, lines: 1, cut: false },
    ]);
    expect(
      await browser.execute(
        (selector: string) => document.querySelector(selector)?.textContent ?? "",
        `${chip} .tsw-composer-chip-name`,
      ),
    ).toBe(`▣ ${name}`);
    for (const part of [`${chip} .tsw-composer-chip-state`, `${chip} button[aria-label^="重试"]`]) {
      expect(await textLines(browser, [part])).toEqual([{ selector: part, lines: 1, cut: false }]);
    }
    // The chip itself is one row: its state and buttons beside the name.
    const chipHeight = await browser.execute(
      (selector: string) => document.querySelector(selector)!.getBoundingClientRect().height,
      chip,
    );
    expect(chipHeight).toBeLessThan(40);
  }, 180_000);

  it("keeps the settings' back button and title clear of a required-update notice", async () => {
    const { browser } = app.current;
    await signInWithTheme(browser, theme);
    await (await shown(browser, ".account-trigger")).click();
    const settings = browser.$('div[role="menu"]').$("button=设置");
    await settings.waitForDisplayed();
    await settings.click();
    await shown(browser, ".settings-back");
    // A local build does not turn updates on, so the frame never shows its notice here; the notice's own
    // markup is put where the frame puts it, to see how the frame's stylesheet lays it out.
    await browser.execute(() => {
      const notice = document.createElement("div");
      notice.className = "desktop-update-notice";
      notice.setAttribute("role", "alert");
      notice.innerHTML =
        "<strong>需要更新至 9.0.0 或更高版本</strong><p>当前版本已停止服务，请更新后继续使用。</p>" +
        '<button type="button" class="desktop-update-primary">前往更新</button>';
      document.querySelector(".tsw-workspace-stack")!.append(notice);
    });
    await picture(browser, `update-notice-settings-${theme}`);
    const covered = await browser.execute(() => {
      const notice = document.querySelector(".desktop-update-notice")!.getBoundingClientRect();
      const parts = [".settings-back", ".settings-header-bar h1, .settings-header-bar h2"];
      return parts.flatMap((selector) => {
        const element = document.querySelector(selector);
        if (!element) return [`${selector} missing`];
        const box = element.getBoundingClientRect();
        const overlaps =
          box.left < notice.right && notice.left < box.right && box.top < notice.bottom && notice.top < box.bottom;
        return overlaps ? [`${selector} under the notice`] : [];
      });
    });
    expect(covered).toEqual([]);
    // The notice is readable and its button takes presses.
    const button = await shown(browser, ".desktop-update-notice .desktop-update-primary");
    expect(await button.isClickable()).toBe(true);
    // Back to the chat: its header is clear of the notice too.
    await (await shown(browser, ".settings-back")).click();
    const header = await browser.execute(() => {
      const notice = document.querySelector(".desktop-update-notice")!.getBoundingClientRect();
      const box = document.querySelector("main.tsw-chat-workspace .tsw-workspace-header")!.getBoundingClientRect();
      return { noticeBottom: notice.bottom, headerTop: box.top };
    });
    expect(header.headerTop).toBeGreaterThanOrEqual(header.noticeBottom);
  }, 180_000);

  it("draws the chapter choice's check boxes in the page's accent, not the toolkit's grey", async () => {
    const { browser } = app.current;
    await signInWithTheme(browser, theme);
    await control("request-script", { researchThenPaper: true, chapterSelection: true });
    await control("run-script", { mode: "stream", eventDelayMs: 20, deltas: 10 });
    await control("paper-script", { stepDelayMs: 150 });
    await ask(browser, "研究效应量并撰写论文");
    const card = await shown(browser, 'section[aria-label="需求确认"]');
    await textShown(browser, "是否使用本次研究结果生成论文？", 60_000);
    await (await card.$("button*=选择论文模板")).click();
    await chooseFirstTemplate(browser, "效应量研究");

    const chapters = await shown(browser, 'section[aria-label="章节范围"]');
    await textShown(browser, "这次先写哪些章节？");
    const boxes = await chapters.$$(".chapter-selection-options input[type=checkbox]");
    expect(boxes.length).toBeGreaterThan(1);
    // The first box checked, the second not.
    if (!(await boxes[0]!.isSelected())) await boxes[0]!.click();
    if (await boxes[1]!.isSelected()) await boxes[1]!.click();
    await picture(browser, `chapter-choice-${theme}`);

    const accent = await browser.execute(() => {
      const value = getComputedStyle(document.querySelector(".tsw-shell")!).getPropertyValue("--accent").trim();
      const hex = /^#([0-9a-f]{6})$/i.exec(value)![1]!;
      return [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16));
    });
    const [checked] = await paintedElements(browser, `chapter-choice-pixels-${theme}`, [
      ".chapter-selection-options li:first-child input[type=checkbox]",
    ]);
    // The checked box is filled with the accent: its most frequent colour is the accent's.
    const distance = Math.max(...checked!.background.map((channel, i) => Math.abs(channel - accent[i]!)));
    expect(distance, `checked box painted ${JSON.stringify(checked)} for accent ${accent}`).toBeLessThanOrEqual(24);
    const box = await browser.execute(() => {
      const rect = document.querySelector(".chapter-selection-options input[type=checkbox]")!.getBoundingClientRect();
      return [Math.round(rect.width), Math.round(rect.height)];
    });
    expect(box).toEqual([16, 16]);
    // Its cancel button is drawn in the theme, like the rest of the card.
    const [cancel, surface] = await browser.execute(() => {
      const probe = document.createElement("span");
      probe.style.color = "var(--surface)";
      document.querySelector(".chapter-selection-card")!.append(probe);
      const colours = [
        getComputedStyle(document.querySelector(".chapter-selection-footer .secondary-button")!).backgroundColor,
        getComputedStyle(probe).color,
      ];
      probe.remove();
      return colours;
    });
    expect(cancel).toBe(surface);
  }, 240_000);
});
