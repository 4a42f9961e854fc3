// @vitest-environment node
// The paper store against the stand-in service over real HTTP: the real paper client, real jobs moving
// stage by stage, faults injected through the control API.
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { timerScheduler, type Scheduler } from "../runs/transport/timerScheduler";
import { signedInStandInPerFile } from "../test/standInClients";
import { untilStore } from "../test/untilStore";
import { createPaperRuntime, type PaperRuntime } from "./paperRuntime";

const standIn = signedInStandInPerFile(["--event-delay-ms", "5"]);
let runtime: PaperRuntime;
let conversationId: number;

/** Real timers, twenty times faster, so the retry waits stay short. */
const quickTimers: Scheduler = { wait: (ms) => timerScheduler.wait(ms / 20) };

beforeEach(async () => {
  const conversation = (await standIn.clients.conversation.createConversation("论文", "academic", null)) as {
    id: number;
  };
  conversationId = conversation.id;
  runtime = createPaperRuntime(standIn.clients.paper, { intervalMs: 50, scheduler: quickTimers });
});

afterEach(() => runtime.deactivate());

const until = (condition: () => boolean, timeoutMs?: number) =>
  untilStore(runtime, condition, timeoutMs, () => JSON.stringify(runtime.getSnapshot().issue));

async function createPaper(): Promise<void> {
  await runtime.selectConversation(conversationId);
  await runtime.loadSetup();
  const template = runtime.getSnapshot().options!.templates[0]!;
  await runtime.createPaper("肠道菌群与抑郁", template.template_id, [], "已有的研究记录");
}

const job = () => runtime.getSnapshot().workspace?.latest_auto_draft_job;

describe("paper store over HTTP", () => {
  it("follows a paper from creation to its Word file, through a run of failed reads", async () => {
    await standIn.service.control("POST", "paper-script", { stepDelayMs: 60 });
    await createPaper();
    await until(() => job()?.stage === "drafting_body");
    const messages: string[] = [];
    const off = runtime.subscribe(() => {
      const message = runtime.getSnapshot().issue?.message;
      if (message && messages.at(-1) !== message) messages.push(message);
    });
    await standIn.service.control("POST", "faults", { method: "GET", path: "re:/workspace$", status: 503, count: 4 });
    await until(() => job()?.status === "succeeded", 20_000);
    off();
    expect(messages.slice(0, 3).map((m) => m.split("：")[0])).toEqual([
      "论文进度连接中断，正在重新同步（1/3）",
      "论文进度连接中断，正在重新同步（2/3）",
      "论文进度连接中断，正在重新同步（3/3）",
    ]);
    expect(runtime.getSnapshot().issue).toBeNull();
    const { project, latest_artifact } = runtime.getSnapshot().workspace!;
    expect(runtime.getSnapshot().progress?.stages.map((s) => s.status)).toEqual([
      "completed",
      "completed",
      "completed",
      "completed",
      "completed",
    ]);
    const file = await runtime.exportContent(project!, latest_artifact!, crypto.randomUUID());
    expect(new Uint8Array(await file.arrayBuffer()).slice(0, 2)).toEqual(new Uint8Array([0x50, 0x4b]));
  }, 30_000);

  it("stops a job and continues it to the end", async () => {
    await standIn.service.control("POST", "paper-script", { stepDelayMs: 150 });
    await createPaper();
    await until(() => job()?.status === "running");
    // The stand-in bumps the job's version on every step, so a stop sent with a version read a moment
    // before may meet a conflict; the user then presses again, as here.
    for (let attempt = 0; job()?.status === "running" && attempt < 5; attempt += 1) {
      await runtime.cancelGeneration(job()!.job_id).catch(() => runtime.refresh());
    }
    await until(() => job()?.status === "cancelled");
    await until(() => !runtime.getSnapshot().loading);
    expect(runtime.getSnapshot()).toMatchObject({ cancelling: false, issue: null });
    await runtime.continueGeneration();
    expect(runtime.getSnapshot().continuing).toBe(false);
    await until(() => job()?.status === "succeeded", 20_000);
  }, 30_000);

  it("writes chosen chapters and assembles a version from them", async () => {
    await standIn.service.control("POST", "paper-script", { stepDelayMs: 5 });
    await createPaper();
    await until(() => job()?.status === "succeeded", 20_000);
    const project = runtime.getSnapshot().workspace!.project!;
    await runtime.writeChapters(project, [project.sections[0]!.section_key]);
    await until(() => job()?.operation_type === "draft_sections" && job()?.status === "succeeded", 20_000);
    const artifact = await runtime.assemble(runtime.getSnapshot().workspace!.project!);
    expect(artifact.version_number).toBe(2);
    await until(() => runtime.getSnapshot().workspace?.latest_artifact?.version_number === 2);
  }, 30_000);
});
