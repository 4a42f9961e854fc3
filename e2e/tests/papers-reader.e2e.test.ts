// Reading a paper in the real program: outline links, a cited source beside the reader and in the
// desktop's browser, and switching between versions.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { headingShows, openChattedConversation, startPaperFromDialog } from "../harness/papers";
import { control } from "../harness/service";
import { shown } from "../harness/signIn";

const READER = 'section[aria-label="论文内容"]';
const SOURCE = "aside.paper-source-detail";

async function readerShowsVersion(browser: Browser, label: string) {
  await browser.$(READER).$(`option=${label}`).waitForExist({ timeout: 30_000 });
}

/** Where the element stands in the reader's scrolling area, in pixels from its top. */
async function offsetInReader(browser: Browser, selector: string): Promise<number> {
  return browser.execute((target: string) => {
    const scroll = document.querySelector(".paper-content-scroll")!.getBoundingClientRect();
    return document.querySelector(target)!.getBoundingClientRect().top - scroll.top;
  }, selector);
}

async function readerHeight(browser: Browser): Promise<number> {
  return browser.execute(() => document.querySelector(".paper-content-scroll")!.clientHeight);
}

describe("reading a paper", () => {
  const app = useAppOnResetService({ desktopApps: ["browser"], onlyOurApps: true });

  it("follows outline links, opens a cited source beside the reader and in the browser, and switches versions", async () => {
    const { browser, defaultBrowser } = app.current;
    await control("paper-script", { stepDelayMs: 150 });
    await openChattedConversation(browser, "阅读论文讨论");
    await startPaperFromDialog(browser, "阅读用的队列研究");
    await headingShows(browser, /论文已生成/, 90_000);
    const toggle = browser.$(".task-panel-toggle");
    if ((await toggle.isExisting()) && (await toggle.getAttribute("aria-expanded")) === "false") await toggle.click();
    await (await shown(browser, "button=查看论文与导出")).click();
    await readerShowsVersion(browser, "v1 · 当前版本");
    const reader = browser.$(READER);

    // An outline link brings its chapter, out of view at first, into the top half of the reading area.
    const targets = await reader
      .$('nav[aria-label="论文大纲"]')
      .$$("a")
      .map(async (link) => String(await link.getAttribute("href")).replace(/^[^#]*/, ""));
    expect(targets.length).toBeGreaterThan(2);
    const target = targets[targets.length - 1]!;
    const last = reader.$(`nav[aria-label="论文大纲"] a[href$="${target}"]`);
    expect(await offsetInReader(browser, target)).toBeGreaterThan(await readerHeight(browser));
    await last.click();
    await browser.waitUntil(
      async () => {
        const offset = await offsetInReader(browser, target);
        return offset >= -1 && offset < (await readerHeight(browser)) / 2;
      },
      { timeout: 10_000, timeoutMsg: `the outline link left ${target} out of view` },
    );
    // The reader scrolls; the page's own address stays as it was, and the links wear the theme's colour.
    expect(await browser.execute(() => window.location.hash)).toBe("");
    const [linkColour, accent] = await browser.execute((selector: string) => {
      const link = document.querySelector(selector)!;
      const probe = document.createElement("span");
      probe.style.color = "var(--accent)";
      link.parentElement!.append(probe);
      const colours = [getComputedStyle(link).color, getComputedStyle(probe).color];
      probe.remove();
      return colours;
    }, `${READER} nav[aria-label="论文大纲"] a`);
    expect(linkColour).toBe(accent);

    // A citation opens its source beside the reader; the chat column narrows to make room.
    const citation = reader.$('button[aria-label^="查看来源"]');
    await citation.scrollIntoView({ block: "center" });
    const number = (await citation.getAttribute("aria-label"))!.replace("查看来源 ", "");
    await citation.click();
    const source = await shown(browser, SOURCE);
    expect(await source.$(".paper-source-number").getText()).toBe(`[${number}]`);
    expect(await browser.$(".paper-source-open main.tsw-chat-workspace").isExisting()).toBe(true);
    await saveShot(browser, "paper-15-source-beside-reader");

    // "打开来源 ↗" hands the address to the desktop's browser, outside the window.
    await (await source.$("button=打开来源 ↗")).click();
    await browser.waitUntil(async () => defaultBrowser.openedUrls().length > 0, {
      timeout: 20_000,
      timeoutMsg: "the browser was never asked to open the source",
    });
    expect(defaultBrowser.openedUrls()).toEqual([`https://doi.org/10.5555/tessary.${number}`]);
    expect(await source.$(".paper-source-open-error").isExisting()).toBe(false);

    // A second version from the chapters; the earlier one stays readable as a past version.
    await (await reader.$("button=返回论文章节")).click();
    const chapters = browser.$("section.paper-outline-panel");
    const assemble = chapters.$(".paper-outline-footer").$("button=生成论文");
    await assemble.waitForEnabled({ timeout: 30_000 });
    await assemble.click();
    await readerShowsVersion(browser, "v2 · 当前版本");
    const versions = reader.$('select[aria-label="内容版本"]');
    expect(await versions.$$("option").map((option) => option.getText())).toEqual(["v2 · 当前版本", "v1 · 历史版本"]);
    await (await reader.$('button[aria-label^="查看来源"]')).click();
    await shown(browser, SOURCE);
    await versions.selectByVisibleText("v1 · 历史版本");
    await browser.waitUntil(async () => !(await browser.$(SOURCE).isExisting()), {
      timeout: 10_000,
      timeoutMsg: "the source of the other version stayed open",
    });
    expect(await browser.$(".paper-source-open").isExisting()).toBe(false);
    expect(
      await browser.execute(
        (select: string) => document.querySelector<HTMLSelectElement>(select)!.selectedOptions[0]!.text,
        `${READER} select[aria-label="内容版本"]`,
      ),
    ).toBe("v1 · 历史版本");
    await saveShot(browser, "paper-16-earlier-version");
  }, 240_000);
});
