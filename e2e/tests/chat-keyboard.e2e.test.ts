// The chat from the keyboard, in the real program: the next question can be typed while an agent works
// (the focus stays in the composer at the send), and a new user goes from the introduction through a
// question, its clarification card and the reply without the mouse, the focus always where work goes on.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { composerValue, saveShot, typeIntoComposer } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { serviceState } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const INTRO = ".tsw-onboarding-overlay[role=dialog]";

/** What holds the focus, told in a few words: the composer, a button by its text, or the tag. */
function focused(browser: Browser): Promise<string> {
  return browser.execute(() => {
    const active = document.activeElement as HTMLElement | null;
    if (!active || active === document.body) {
      const composer = document.querySelector<HTMLTextAreaElement>("textarea[data-onboarding-target=input]");
      return composer?.disabled ? "body (the composer is disabled)" : "body";
    }
    if (active.matches("textarea[data-onboarding-target=input]")) return "composer";
    if (active.matches("button")) return `button:${active.innerText.replace(/\s+/g, " ").trim()}`;
    const classes =
      typeof active.className === "string" && active.className ? `.${active.className.split(/\s+/).join(".")}` : "";
    return active.tagName.toLowerCase() + classes;
  });
}

/** Waits for the focus to be where `expected` says, and names where it is instead when it never gets there. */
async function focusReaches(browser: Browser, expected: (at: string) => boolean, what: string, timeout = 10_000) {
  let at = "";
  try {
    await browser.waitUntil(async () => expected((at = await focused(browser))), { timeout });
  } catch {
    throw new Error(`${what}: the focus is on ${at}`);
  }
}

async function newestRunStatus(): Promise<string | undefined> {
  return (await serviceState()).runs.at(-1)?.status;
}

/** Waits until the newest run of the stand-in is running. */
async function runRunning(browser: Browser) {
  await browser.waitUntil(async () => (await newestRunStatus()) === "running", {
    timeout: 30_000,
    timeoutMsg: "no run started",
  });
}

/** Types key by key wherever the focus is, as a user who keeps on writing. */
async function typeOn(browser: Browser, text: string) {
  await browser.keys(Array.from(text));
}

describe("the chat from the keyboard, in the real program", () => {
  describe("while an agent works", () => {
    const app = useAppOnResetService();

    // Each run waits at the stand-in after a few events until the test has looked, however slow the machine.
    it.each([
      { kind: "a streaming reply", script: { kind: "assistant", eventDelayMs: 400, stallAfterEvents: 3 } },
      {
        kind: "a research run followed in the background",
        script: { kind: "research", mode: "background", eventDelayMs: 400, stallAfterEvents: 3 },
      },
    ])(
      "takes the next question during $kind, the focus staying in the composer",
      async ({ kind, script }) => {
        const { browser } = app.current;
        await startSignedOut(browser);
        await signInWithSchool(browser);
        await control("run-script", script);
        await typeIntoComposer(browser, "第一个问题");
        await browser.keys("Enter");
        await runRunning(browser);
        // The reply is being written: what the user types goes on into the composer.
        await focusReaches(browser, (at) => at === "composer", `the composer lost the focus at the send (${kind})`);
        await typeOn(browser, "接着问");
        expect(await composerValue(browser)).toBe("接着问");
        expect(await focused(browser)).toBe("composer");
        expect(await newestRunStatus()).toBe("running");
        // Sending stays held while the run goes on.
        expect(await browser.$("button[aria-label=发送]").isEnabled()).toBe(false);
        await saveShot(browser, `keyboard-typing-during-${script.kind}`);
        await control("resume-runs");
        await browser.waitUntil(async () => (await newestRunStatus()) === "completed", { timeout: 90_000 });
        await browser.$("button[aria-label=发送]").waitForEnabled({ timeout: 20_000 });
        expect(await composerValue(browser)).toBe("接着问");
      },
      180_000,
    );
  });

  describe("a new user", () => {
    const app = useAppOnResetService({ tour: true });

    it("goes from the introduction through a question, its card and the reply without the mouse", async () => {
      const { browser } = app.current;
      await startSignedOut(browser);
      await signInWithSchool(browser);

      // The introduction: its main button has the focus at each step; Tab stays inside; Escape skips.
      const intro = await shown(browser, INTRO, 30_000);
      await browser.waitUntil(async () => (await focused(browser)) === "button:下一步", {
        timeout: 10_000,
        timeoutMsg: "the introduction's main button never took the focus",
      });
      await saveShot(browser, "keyboard-01-introduction");
      await browser.keys("Enter");
      await browser.waitUntil(async () => (await intro.getText()).includes("2 / 5"), { timeout: 10_000 });
      await browser.waitUntil(async () => (await focused(browser)) === "button:下一步", { timeout: 10_000 });
      const walked: string[] = [];
      for (let i = 0; i < 5; i++) {
        await browser.keys("Tab");
        walked.push(await focused(browser));
      }
      expect(new Set(walked)).toEqual(new Set(["button:×", "button:跳过", "button:上一步", "button:下一步"]));
      await browser.keys("Escape");
      await browser.waitUntil(async () => !(await browser.$(INTRO).isExisting()), {
        timeout: 10_000,
        timeoutMsg: "Escape did not skip the introduction",
      });
      expect(await focused(browser)).toBe("composer");

      // A question the service asks about: the card's first option takes the focus.
      await control("request-script", { question: "选择哪种分析？", options: ["组间比较", "趋势分析"] });
      await control("run-script", { kind: "assistant", eventDelayMs: 200 });
      await typeOn(browser, "比较两组随访数据");
      await browser.keys("Enter");
      await shown(browser, "section.request-decision-card", 30_000);
      await browser.waitUntil(async () => (await focused(browser)).startsWith("button:A"), {
        timeout: 10_000,
        timeoutMsg: "the card's first option never took the focus",
      });
      expect(await focused(browser)).toContain("组间比较");
      await saveShot(browser, "keyboard-02-card");

      // Choose it, go to 发送 and press it: the card goes and the composer has the focus again.
      await browser.keys("Enter");
      const steps: string[] = [];
      for (let i = 0; i < 6 && !(await focused(browser)).startsWith("button:发送"); i++) {
        await browser.keys("Tab");
        steps.push(await focused(browser));
      }
      expect(await focused(browser)).toBe("button:发送");
      await browser.keys("Enter");
      await browser.waitUntil(async () => !(await browser.$("section.request-decision-card").isExisting()), {
        timeout: 30_000,
        timeoutMsg: "the card stayed",
      });
      await focusReaches(
        browser,
        (at) => at === "composer",
        "the composer never took the focus back after the card",
        15_000,
      );

      // The reply streams in; the next question is typed meanwhile.
      await runRunning(browser);
      await typeOn(browser, "下一步");
      expect(await composerValue(browser)).toBe("下一步");
      await browser.waitUntil(async () => (await newestRunStatus()) === "completed", { timeout: 60_000 });
      expect(await focused(browser)).toBe("composer");
      await saveShot(browser, "keyboard-03-reply");
    }, 240_000);
  });
});
