// Where the keyboard is, in the real program, with the keys an X keyboard sends (Shift+Tab arrives as
// ISO_Left_Tab, which the driver's own keys never send): Shift+Tab goes back after a click, also in the
// settings' section list; a dialog keeps Shift+Tab inside; Escape leaves the settings and closes the
// sidebar's delete confirmation; the composer shows that it has the focus.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { layoutFaults } from "../harness/layoutCheck";
import { pressKeys } from "../harness/pressKeys";
import { paintedBoxes } from "../harness/screenPixels";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const SECTIONS = ["个人资料", "积分与使用", "充值与订单", "邀请与奖励", "积分提现", "应用设置", "支持"];
const COMPOSER = "textarea[data-onboarding-target=input]";

/** What holds the focus, in a few words: a button by its name, or the element's tag. */
function focused(browser: Browser): Promise<string> {
  return browser.execute(() => {
    const active = document.activeElement as HTMLElement | null;
    if (!active || active === document.body) return "body";
    if (active.matches("textarea[data-onboarding-target=input]")) return "composer";
    if (active.matches(".account-trigger")) return "account-trigger";
    const name = active.getAttribute("aria-label") ?? active.querySelector("strong")?.textContent ?? active.innerText;
    return `${active.tagName.toLowerCase()}:${name.replace(/\s+/g, " ").trim()}`;
  });
}

/** Presses the keys, then waits for the focus to be on `expected`; names where it is instead. */
async function focusAfter(browser: Browser, keys: string[], expected: string, what: string) {
  pressKeys(...keys);
  let at = "";
  try {
    await browser.waitUntil(async () => (at = await focused(browser)) === expected, { timeout: 10_000 });
  } catch {
    throw new Error(`${what}: the focus is on ${at}, not ${expected}`);
  }
}

async function openSettings(browser: Browser) {
  await (await shown(browser, ".account-trigger")).click();
  const item = browser.$('div[role="menu"]').$("button=设置");
  await item.waitForDisplayed();
  await item.click();
  await shown(browser, 'nav[aria-label="设置分类"]');
}

function section(browser: Browser, label: string) {
  return browser.$('nav[aria-label="设置分类"]').$(`button*=${label}`);
}

const THEMES = ["light", "dark"] as const;

/** Starts signed out, stores the theme, and signs in to the frame. */
async function startInTheme(browser: Browser, theme: (typeof THEMES)[number]) {
  await startSignedOut(browser);
  await browser.execute((value: string) => localStorage.setItem("tessary.desktop.theme", value), theme);
  await signInWithSchool(browser);
  expect(await browser.$(".tsw-shell").getAttribute("data-theme")).toBe(theme);
}

describe("the keyboard, with real key presses", () => {
  const app = useAppOnResetService();

  it.each(THEMES)(
    "goes back with Shift+Tab from each settings section after a click on it, and Escape leaves the settings (%s theme)",
    async (theme) => {
      const { browser } = app.current;
      await startInTheme(browser, theme);
      await openSettings(browser);
      const toggle = await browser.$(".settings-theme-toggle").getAttribute("aria-label");
      for (const [i, label] of SECTIONS.entries()) {
        await section(browser, label).click();
        await browser.waitUntil(async () => (await focused(browser)) === `button:${label}`, {
          timeoutMsg: `the click on ${label} did not focus it`,
        });
        const before = i === 0 ? `button:${toggle}` : `button:${SECTIONS[i - 1]}`;
        await focusAfter(browser, ["shift+Tab"], before, `Shift+Tab after a click on ${label}`);
        await focusAfter(browser, ["Tab"], `button:${label}`, `Tab back onto ${label}`);
      }
      await saveShot(browser, `keyboard-settings-sections-${theme}`);

      // Escape from a field of a section closes the settings, the focus back where they were opened from.
      await section(browser, "支持").click();
      await (await shown(browser, ".settings-content textarea")).click();
      await focusAfter(browser, ["Escape"], "account-trigger", "Escape in the settings");
      expect(await browser.$(".settings-workspace").isDisplayed()).toBe(false);
      expect(await browser.$(COMPOSER).isDisplayed()).toBe(true);
    },
  );

  it("keeps Shift+Tab inside a dialog of the settings; Escape closes the dialog, then the settings", async () => {
    const { browser } = app.current;
    await control("wechat", { bound: false, configured: true, holdBinding: true });
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openSettings(browser);
    await section(browser, "积分提现").click();
    await (await shown(browser, "button=绑定微信")).click();
    await shown(browser, 'div[role="dialog"] img[alt="微信扫码绑定"]');
    await browser.waitUntil(async () => (await focused(browser)) === "button:关闭", {
      timeoutMsg: "the dialog's 关闭 never took the focus",
    });
    // From its first control Shift+Tab goes round to its last, never to the page behind it.
    await focusAfter(browser, ["shift+Tab"], "button:我已完成，刷新状态", "Shift+Tab from the dialog's first control");
    await focusAfter(browser, ["Tab"], "button:关闭", "Tab from the dialog's last control");
    await saveShot(browser, "keyboard-settings-dialog");
    await focusAfter(browser, ["Escape"], "button:绑定微信", "Escape in the dialog");
    expect(await browser.$(".settings-workspace").isDisplayed()).toBe(true);
    await focusAfter(browser, ["Escape"], "account-trigger", "Escape in the settings");
  });

  it.each(THEMES)(
    "closes the sidebar's delete confirmation with Escape, the focus back on the row's × (%s theme)",
    async (theme) => {
      const { browser } = app.current;
      await control("seed-conversation", { title: "留着的对话", exchanges: 1 });
      await startInTheme(browser, theme);
      const row = browser.$('nav[aria-label="对话列表"]').$("li*=留着的对话");
      await (await row.$("button.tsw-sidebar-select")).click();
      await (await row.$("button[aria-label=删除对话]")).click();
      await shown(browser, ".inline-confirm");
      expect(await focused(browser)).toBe("button:取消");
      await saveShot(browser, `keyboard-delete-confirmation-${theme}`);
      const unreadable = (await layoutFaults(browser)).filter((fault) => fault.where.includes("inline-confirm"));
      expect(unreadable).toEqual([]);
      await focusAfter(browser, ["Escape"], "button:删除对话", "Escape in the delete confirmation");
      await saveShot(browser, `keyboard-delete-cancelled-${theme}`);
      expect(await browser.$(".inline-confirm").isExisting()).toBe(false);
      const titles = await browser.execute(() =>
        Array.from(document.querySelectorAll(".tsw-sidebar-entry-title"), (title) => title.textContent),
      );
      expect(titles).toEqual(["留着的对话"]);
    },
  );
});

describe("the introduction, with real key presses", () => {
  const app = useAppOnResetService({ tour: true });

  it("keeps Shift+Tab among its own buttons", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await shown(browser, ".tsw-onboarding-overlay[role=dialog]", 30_000);
    await browser.waitUntil(async () => (await focused(browser)) === "button:下一步", {
      timeout: 10_000,
      timeoutMsg: "the introduction's main button never took the focus",
    });
    // Round its buttons backwards, past the first one to the last, never into the page behind it.
    for (const [i, name] of ["跳过", "关闭教程", "下一步", "跳过"].entries()) {
      await focusAfter(browser, ["shift+Tab"], `button:${name}`, `Shift+Tab number ${i + 1} in the introduction`);
    }
  });
});

describe.each(THEMES)("the composer's focus mark in the %s theme", (theme) => {
  const app = useAppOnResetService();

  it("rings the composer while it has the focus, as every control is ringed", async () => {
    const { browser } = app.current;
    await startInTheme(browser, theme);
    const box = await browser.execute((selector: string) => {
      const rect = document.querySelector(selector)!.closest(".tsw-composer")!.getBoundingClientRect();
      return { x: rect.left, y: rect.top, width: rect.width, height: rect.height };
    }, COMPOSER);
    // A band just outside the composer's top edge, where a ring is drawn and nothing else is.
    const band = { x: box.x + 40, y: box.y - 7, width: box.width - 80, height: 6 };
    const ink = async (name: string) => (await paintedBoxes(browser, name, [band]))[0]!.ink;
    // A ring is at least one line of strong pixels the band's whole width; the page behind it has none.
    async function ringShows(shows: boolean, name: string) {
      let last = -1;
      await browser
        .waitUntil(async () => (last = await ink(name)) >= band.width === shows && (shows || last === 0), {
          timeout: 10_000,
        })
        .catch(() => undefined);
      expect({ ring: shows, ink: last >= band.width, none: last === 0 }).toEqual({
        ring: shows,
        ink: shows,
        none: !shows,
      });
    }

    await browser.execute(() => (document.activeElement as HTMLElement | null)?.blur());
    await ringShows(false, `keyboard-composer-${theme}-unfocused`);
    await (await shown(browser, COMPOSER)).click();
    expect(await focused(browser)).toBe("composer");
    await ringShows(true, `keyboard-composer-${theme}-focused`);
    await saveShot(browser, `keyboard-composer-focus-${theme}`);
  });
});
