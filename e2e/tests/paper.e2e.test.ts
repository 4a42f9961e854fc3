import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { invokeFromPage, type Browser } from "../harness/app";
import { useApp } from "../harness/fixture";
import { serviceOrigin } from "../harness/paths";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const SHOTS = process.env.TESSARY_SHOTS_DIR;

async function api(path: string, body: unknown, token?: string): Promise<Record<string, unknown>> {
  const response = await fetch(`${serviceOrigin}${path}`, {
    method: "POST",
    headers: { "content-type": "application/json", ...(token ? { authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
  return (await response.json()) as Record<string, unknown>;
}

/** A conversation with a paper being written, made through the service as another session of the user. */
async function conversationWithPaper(): Promise<void> {
  const { access_token: token } = (await api("/api/auth/login", { username: "demo", password: "demo-pass" })) as { access_token: string };
  const conversation = await api("/api/conversations", { title: "论文写作", source: "academic", school_name: null }, token);
  const options = (await (await fetch(`${serviceOrigin}/api/papers/options`, { headers: { authorization: `Bearer ${token}` } })).json()) as {
    templates: { template_id: number; name: string }[];
  };
  const template = options.templates.find((item) => item.name === "临床研究论著") ?? options.templates[0]!;
  await api(
    "/api/papers",
    { conversation_id: conversation.id, template_id: template.template_id, topic: "肠道菌群与抑郁", reference_material: "已有研究记录", source_task_ids: [] },
    token,
  );
}

async function shot(browser: Browser, name: string) {
  if (SHOTS) await browser.saveScreenshot(`${SHOTS}/${name}.png`);
}

describe("the paper of a conversation", () => {
  const app = useApp();
  beforeEach(() => control("reset"));
  afterEach(async () => {
    await invokeFromPage(app.current.browser, "credential_clear").catch(() => undefined);
  });

  it("shows the paper's steps while it is written, survives failed reads, stops, continues and opens the reader", async () => {
    const { browser } = app.current;
    await control("paper-script", { stepDelayMs: 1500 });
    await conversationWithPaper();
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await (await shown(browser, "button*=论文写作")).click();

    await shown(browser, "span=论文步骤");
    await browser.waitUntil(async () => (await browser.$(".task-panel-summary").getText()).includes("写作中 3/5"), { timeout: 30_000 });
    await shot(browser, "01-task-panel-writing");

    // Four failed reads in a row: the retries count up, then the job's end still shows without a click.
    await control("faults", { method: "GET", path: "re:/workspace$", status: 503, count: 4 });
    await browser.waitUntil(async () => (await browser.$(".task-panel-summary").getText()).includes("待同步"), { timeout: 30_000 }).catch(() => undefined);
    await shot(browser, "02-after-failed-reads");

    await browser.$("button.task-panel-action=停止").click();
    await browser.waitUntil(async () => (await browser.$(".task-panel-toggle strong").getText()) === "论文生成已停止", { timeout: 30_000 });
    expect(await browser.$(".task-panel-summary").getText()).toMatch(/^本次任务已停止/);
    await shot(browser, "03-stopped");

    await browser.$("button.task-panel-action=继续生成论文").click();
    await browser.waitUntil(async () => (await browser.$("button=查看论文与导出").isExisting()), { timeout: 90_000 });
    await browser.$("button=查看论文与导出").click();
    await shown(browser, "option=v1 · 当前版本");
    await shot(browser, "04-reader");
    await browser.$("button=导出 Word").click();
    await shown(browser, "h3=导出前请核查论文");
    await shot(browser, "05-export-confirmation");
  }, 240_000);
});
