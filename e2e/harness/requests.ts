// Steps of the clarification-request tests: asking from the composer, waiting for a text, and what the
// stand-in holds of requests, runs and tasks.
import type { Browser } from "./browser";
import { typeIntoComposer } from "./chat";
import { serviceOrigin } from "./paths";
import { shown } from "./signIn";

export interface RequestState {
  request_id: string;
  status: string;
  revision: number;
  task_id: string | null;
  retry_of_task_id?: string | null;
  /** What the page asked for: its text, and the chapters and action for a paper's chapter. */
  input: { content?: string; section_keys?: string[]; chapter_action?: string } & Record<string, unknown>;
  reads: number;
}

export interface RequestServiceState {
  requests: RequestState[];
  runs: { run_id: string; status: string; finished_at: string | null }[];
  /** Calls the stand-in holds until it is told to release them. */
  held: number;
}

export async function serviceState(): Promise<RequestServiceState> {
  return (await (await fetch(`${serviceOrigin}/__control/state`)).json()) as never;
}

/** Types the question and presses 发送 once it is enabled. */
export async function ask(browser: Browser, text: string) {
  await typeIntoComposer(browser, text);
  const send = await shown(browser, "button[aria-label=发送]");
  await send.waitForEnabled({ timeout: 10_000 });
  await send.click();
}

/** Waits until the window shows the text; on a time-out says what it showed and what the stand-in held. */
export async function textShown(browser: Browser, text: string, timeout = 20_000) {
  try {
    await browser.waitUntil(async () => (await browser.$("body").getText()).includes(text), { timeout });
  } catch {
    const body = (await browser.$("body").getText()).replace(/\s+/g, " ");
    throw new Error(
      `never showed ${text}; the window showed: ${body}; service: ${JSON.stringify(await serviceState())}`,
    );
  }
}

/**
 * Waits until a reply shows the stand-in's research report, by its own heading: the run's plan names the
 * summary too ("已形成结论摘要与局限说明"), and shows long before the report is handed over.
 */
export async function researchReportShown(browser: Browser, timeout = 20_000) {
  await browser.$(".message-list").$("h2=结论摘要").waitForDisplayed({ timeout });
}

/** A call of the service API as a signed-in user (token) or anonymously (null); answers the JSON body. */
export async function api(path: string, token: string | null, body?: unknown) {
  const response = await fetch(`${serviceOrigin}${path}`, {
    method: body === undefined ? "GET" : "POST",
    headers: { "content-type": "application/json", ...(token && { authorization: `Bearer ${token}` }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
  return (await response.json()) as Record<string, unknown>;
}
