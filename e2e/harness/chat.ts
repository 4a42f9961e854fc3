// Chat steps of the end-to-end tests: posting through the stand-in on the user's behalf, waiting for a
// run to end, and opening a conversation from the sidebar.
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import type { Browser } from "./browser";
import { serviceOrigin } from "./paths";
import { saveWindowShot } from "./screenshot";
import { shown } from "./signIn";

const COMPOSER_INPUT = "textarea[data-onboarding-target=input]";

/** Types into the chat composer key by key, as a user would. */
export async function typeIntoComposer(browser: Browser, text: string) {
  const input = await shown(browser, COMPOSER_INPUT);
  await input.click();
  await browser.keys(Array.from(text));
}

/** What the chat composer holds. */
export async function composerValue(browser: Browser): Promise<string> {
  return (await shown(browser, COMPOSER_INPUT)).getValue();
}

export const shotsDir = process.env.TESSARY_SHOTS_DIR ?? join(__dirname, "../artifacts/shots");

export interface SendOnBehalf {
  conversationId?: number;
  source?: "clinical" | "academic";
  content: string;
  attachments?: { filename: string; mimeType?: string; text?: string }[];
  script?: Record<string, unknown>;
}

export async function sendAsDemo(body: SendOnBehalf): Promise<{ conversationId: number; runId: string }> {
  const response = await fetch(`${serviceOrigin}/__control/send`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`control send: ${response.status} ${await response.text()}`);
  return (await response.json()) as { conversationId: number; runId: string };
}

export async function patchMessage(body: {
  conversationId: number;
  messageId: number;
  set: Record<string, unknown>;
  taskSet?: Record<string, unknown>;
}) {
  const response = await fetch(`${serviceOrigin}/__control/patch-message`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`control patch-message: ${response.status} ${await response.text()}`);
}

interface ServiceState {
  runs: { run_id: string; status: string }[];
}

export async function runEnded(runId: string): Promise<void> {
  const deadline = Date.now() + 30_000;
  while (Date.now() < deadline) {
    const state = (await (await fetch(`${serviceOrigin}/__control/state`)).json()) as ServiceState;
    const run = state.runs.find((candidate) => candidate.run_id === runId);
    if (run && run.status !== "queued" && run.status !== "running") return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`run ${runId} did not end`);
}

/** Opens the conversation whose sidebar title starts with the text. */
export async function openConversation(browser: Browser, title: string) {
  const list = await shown(browser, 'nav[aria-label="对话列表"]');
  const entry = list.$(`button*=${title}`);
  await entry.waitForDisplayed({ timeout: 20_000 });
  await entry.click();
  await shown(browser, `h1*=${title}`);
}

/**
 * Chooses files in the composer's file picker, as "＋ 添加文件" lets a user do, once that button takes a click:
 * while the conversation still loads the page refuses new files, and a choice made on the input behind the
 * disabled button would come to nothing. Through the element, not its bare id: the composer is keyed by the
 * active conversation and mounted anew when it changes, so an id found right after opening one can name an
 * input that is gone; the element is found again when its node went stale.
 */
export async function chooseFiles(browser: Browser, paths: string[]) {
  await browser.$(".tsw-composer-actions button.attach-button").waitForEnabled({ timeout: 20_000 });
  await browser.$(".tsw-composer-actions input[type=file]").addValue(paths.join("\n"));
}

/**
 * Clicks an element of the conversation canvas. The canvas scrolls smoothly, so the driver's own scroll into
 * view can still be under way when it checks that the element is in view; bring it there at once first.
 */
export async function clickInCanvas(browser: Browser, selector: string) {
  const element = await shown(browser, selector);
  await browser.execute(
    (target: HTMLElement) => target.scrollIntoView({ block: "center", behavior: "instant" }),
    element as unknown as HTMLElement,
  );
  await element.click();
}

export async function saveShot(browser: Browser, name: string) {
  mkdirSync(shotsDir, { recursive: true });
  // The driver's snapshot can lag the window by a frame or two: let the page paint first. A loaded machine
  // can hold frames back past the driver's script limit, so the wait is bounded by a timer of its own.
  await browser.executeAsync((done: () => void) => {
    setTimeout(done, 1_000);
    requestAnimationFrame(() => requestAnimationFrame(() => done()));
  });
  await saveWindowShot(browser, join(shotsDir, `${name}.png`));
}
