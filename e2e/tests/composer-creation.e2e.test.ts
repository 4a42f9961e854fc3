// Typing while "新建对话" is still being created, in the real program: the stand-in holds the creation,
// the user types on, and the new conversation's composer holds what they typed, with the focus and the
// caret where they were; the conversation shown before keeps its own draft.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { composerValue, openConversation, saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { serviceState } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const COMPOSER = "textarea[data-onboarding-target=input]";

/** Whether the composer has the focus, and its caret or selection. */
function composerCaret(browser: Browser) {
  return browser.execute((selector: string) => {
    const area = document.querySelector<HTMLTextAreaElement>(selector);
    return {
      focused: area !== null && document.activeElement === area,
      start: area?.selectionStart ?? null,
      end: area?.selectionEnd ?? null,
    };
  }, COMPOSER);
}

async function switchTheme(browser: Browser, to: "light" | "dark") {
  const label = to === "dark" ? "切换到深色主题" : "切换到浅色主题";
  const button = browser.$(`button[aria-label="${label}"]`);
  if (await button.isExisting()) await button.click();
}

describe("typing while a new conversation is created", () => {
  const app = useAppOnResetService();

  it.each<["light" | "dark"]>([["light"], ["dark"]])(
    "keeps the text, the focus and the caret in the new conversation's composer (%s theme)",
    async (theme) => {
      await control("seed-conversation", { title: "先前的对话", exchanges: 1 });
      const { browser } = app.current;
      await startSignedOut(browser);
      await signInWithSchool(browser);
      await switchTheme(browser, theme);
      await openConversation(browser, "先前的对话");

      await control("faults", { method: "POST", path: "/api/conversations", hold: true });
      await browser.$("button*=新建对话").click();
      await browser.waitUntil(async () => (await serviceState()).held === 1, {
        timeout: 20_000,
        timeoutMsg: "the stand-in never held the creation",
      });
      // The creation is still held: the user clicks into the composer and types, then moves the caret back.
      const typed = "新对话的问题";
      await (await shown(browser, COMPOSER)).click();
      await browser.keys(Array.from(typed));
      await browser.keys("ArrowLeft");
      await browser.keys("ArrowLeft");
      expect(await composerValue(browser)).toBe(typed);
      const caret = { focused: true, start: typed.length - 2, end: typed.length - 2 };
      expect(await composerCaret(browser)).toEqual(caret);
      expect((await serviceState()).held).toBe(1);
      await saveShot(browser, `creation-typing-${theme}`);

      await control("release-held");
      await shown(browser, "h1*=新对话", 20_000);
      await browser.waitUntil(async () => (await composerValue(browser)) === typed, {
        timeout: 10_000,
        timeoutMsg: `the new conversation's composer reads "${await composerValue(browser)}"`,
      });
      expect(await composerCaret(browser)).toEqual(caret);
      // Typing goes on where the caret was.
      await browser.keys(["，"]);
      expect(await composerValue(browser)).toBe("新对话的，问题");
      await saveShot(browser, `creation-carried-${theme}`);

      // The conversation shown before did not get the text; the new one keeps it.
      await openConversation(browser, "先前的对话");
      await browser.waitUntil(async () => (await composerValue(browser)) === "", {
        timeout: 10_000,
        timeoutMsg: `the conversation shown before reads "${await composerValue(browser)}"`,
      });
      await openConversation(browser, "新对话");
      await browser.waitUntil(async () => (await composerValue(browser)) === "新对话的，问题", { timeout: 10_000 });
    },
    180_000,
  );
});
