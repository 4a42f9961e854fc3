// A conversation's paper as the tests reach it: a chatted conversation, the header's paper dialog, the
// task panel's heading.
import type { Browser } from "./browser";
import { openConversation, runEnded, saveShot, sendAsDemo } from "./chat";
import { shown, signInWithSchool, startSignedOut } from "./signIn";

export const PANEL = "section.task-panel";

/** The task panel's heading and one-line summary. */
export async function panelHeading(browser: Browser): Promise<string> {
  return browser.execute((panel: string) => {
    const label = document.querySelector(`${panel} .task-panel-toggle strong`)?.textContent ?? "";
    const summary = document.querySelector(`${panel} .task-panel-summary`)?.textContent ?? "";
    return label === "" ? "" : `${label} ${summary}`;
  }, PANEL);
}

export async function headingShows(browser: Browser, pattern: RegExp, timeout = 60_000) {
  const seen = new Set<string>();
  try {
    await browser.waitUntil(
      async () => {
        const heading = await panelHeading(browser);
        seen.add(heading);
        return pattern.test(heading);
      },
      { timeout, interval: 100 },
    );
  } catch {
    throw new Error(`the task panel never showed ${pattern}; it showed in turn: ${[...seen].join(" | ")}`);
  }
}

export async function bodyShows(browser: Browser, text: string, timeout = 30_000) {
  try {
    await browser.waitUntil(async () => (await browser.$("body").getText()).includes(text), { timeout, interval: 100 });
  } catch {
    const body = (await browser.$("body").getText()).replace(/\s+/g, " ");
    throw new Error(`the window never showed ${text}; it showed: ${body}`);
  }
}

/** An element inside the task panel, once it shows. */
export async function inPanel(browser: Browser, selector: string, timeout = 30_000) {
  const element = browser.$(PANEL).$(selector);
  await element.waitForDisplayed({ timeout });
  return element;
}

/**
 * A signed-in program showing a conversation that has a reply and no paper yet. With research, the paper
 * draws on finished research instead of the conversation's text as the user's own material; a plain
 * reply follows it, so the task panel follows the paper rather than the research's plan.
 */
export async function openChattedConversation(browser: Browser, title: string, withResearch = false) {
  const sent = await sendAsDemo({
    content: title,
    script: { kind: withResearch ? "research" : "assistant", eventDelayMs: 1 },
  });
  await runEnded(sent.runId);
  if (withResearch) {
    const reply = await sendAsDemo({
      conversationId: sent.conversationId,
      content: "谢谢",
      script: { kind: "assistant", eventDelayMs: 1 },
    });
    await runEnded(reply.runId);
  }
  await startSignedOut(browser);
  await signInWithSchool(browser);
  await openConversation(browser, title);
}

/** Header "生成论文" → dialog → template and topic → "继续". */
export async function startPaperFromDialog(browser: Browser, topic: string, template = "临床研究论著") {
  // The button waits while the run that came before still settles its request (a re-read that a loaded
  // machine can stretch to seconds); a press on it then is lost, so press only once it takes presses.
  const entry = await shown(browser, "button.paper-entry-button=生成论文");
  await entry.waitForEnabled({ timeout: 60_000 });
  await entry.click();
  const dialog = browser.$("div.paper-setup-popover");
  try {
    await dialog.waitForDisplayed({ timeout: 60_000 });
  } catch (error) {
    // Seen once under heavy load and not reproduced: keep what the window held when the dialog never came.
    await saveShot(browser, "paper-setup-never-opened");
    const state = await browser.execute(() => {
      const entry = document.querySelector("button.paper-entry-button");
      return JSON.stringify({
        entry: entry && {
          text: entry.textContent,
          pressed: entry.getAttribute("aria-pressed"),
          disabled: (entry as HTMLButtonElement).disabled,
        },
        decisionCards: document.querySelectorAll("section.request-decision-card").length,
        footer: document.querySelector("footer.tsw-composer-wrap")?.textContent?.slice(0, 300),
      });
    });
    throw new Error(`the paper setup dialog never opened; the window held ${state}`, { cause: error });
  }
  const select = dialog.$("select");
  await browser.waitUntil(async () => (await select.$$("option").length) > 1, { timeout: 20_000 });
  await saveShot(browser, "paper-01-setup-dialog");
  await select.selectByVisibleText(template);
  await dialog.$("input").setValue(topic);
  const next = dialog.$("button=继续");
  await next.waitForEnabled({ timeout: 20_000 });
  await next.click();
}

/** In the open paper setup dialog: the first template offered and the topic, then "继续". */
export async function chooseFirstTemplate(browser: Browser, topic: string) {
  const dialog = await shown(browser, "div.paper-setup-popover");
  const select = dialog.$("select");
  await browser.waitUntil(async () => (await select.$$("option").length) > 1, { timeout: 20_000 });
  await select.selectByIndex(1);
  await dialog.$("input").setValue(topic);
  const next = dialog.$("button=继续");
  await next.waitForEnabled({ timeout: 20_000 });
  await next.click();
}
